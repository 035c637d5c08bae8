/*
 * Turns a graph's settings into script assignments, and such assignments back into settings.
 * Tables of Field rows drive both directions: a row holds the name of an attribute and the
 * functions that write, read and, where needed, compare it. Writing takes a second GraphSettings
 * as the reference and puts out the lines that differ from it; reading splits a line into owner,
 * name and value and overwrites that one value. CDS_GraphWriteCreateEvent sets the written lines
 * between the header and the end of the event and stores the result as source of the graph's
 * class.
 */
#include "painters/designobjects/graph_source.h"

#include <cwchar>
#include <span>

#include "painters/designobjects/date_text.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/object_flags.h"
#include "painters/designobjects/resources.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/source_text.h"
#include "painters/surface/source_writer.h"
#include "painters/surface/surface_context.h"

namespace kz {
namespace {

// The names of enumerated values, by number.
using Names = std::span<const wchar_t* const>;

// Here and in the name tables below, the position is the number that the settings store: Dot is 2.
// A changed order would change the meaning of stored numbers.
constexpr const wchar_t* kLineNames[] = {L"Continuous", L"Dash", L"Dot", L"DashDot", L"DashDotDot", L"Transparent"};
constexpr const wchar_t* kScaleTypeNames[] = {L"Linear", L"Log10", L"LogE"};
constexpr const wchar_t* kScaleValueNames[] = {L"Actual", L"Cumulative", L"Percentage", L"CumulativePercent"};
constexpr const wchar_t* kTicNames[] = {L"NoTic", L"Inside", L"Outside", L"Straddle"};
constexpr const wchar_t* kDataTypeNames[] = {L"adtDefault",  L"adtText", L"adtDouble",
                                             L"adtDateTime", L"adtDate", L"adtTime"};
constexpr const wchar_t* kRoundToNames[] = {L"rndDefault", L"rndYears",   L"rndMonths",       L"rndDays",  L"rndHours",
                                            L"rndMinutes", L"rndSeconds", L"rndMicroSeconds", L"rndNumber"};
constexpr const wchar_t* kFillNames[] = {L"Solid",     L"Horizontal", L"Vertical", L"FDiagonal",
                                         L"BDiagonal", L"Square",     L"Diamond"};
constexpr const wchar_t* kFamilyNames[] = {L"AnyFont", L"Roman", L"Swiss", L"Modern", L"Script", L"Decorative"};
// The pitch takes two bits, so four entries cover its range. 2 and 3 are both written as
// Variable!, and reading finds the first match, so a 3 comes back as 2.
constexpr const wchar_t* kPitchNames[] = {L"Default", L"Fixed", L"Variable", L"Variable"};
constexpr const wchar_t* kAlignmentNames[] = {L"Left", L"Center", L"Right"};

struct CharSetName {
    BYTE number;
    const wchar_t* name;
};

// The numbers have gaps, so this table is searched by number or by name, not indexed.
constexpr CharSetName kCharSets[] = {
    {0, L"Ansi"},
    {1, L"DefaultCharSet"},
    {2, L"Symbol"},
    {77, L"MacCharSet"},
    {128, L"ShiftJIS"},
    {129, L"Hangeul"},
    {130, L"JohabCharSet"},
    {134, L"GB2312CharSet"},
    {136, L"ChineseBig5"},
    {161, L"GreekCharSet"},
    {162, L"TurkishCharSet"},
    {163, L"VietnameseCharSet"},
    {177, L"HebrewCharSet"},
    {178, L"ArabicCharSet"},
    {186, L"BalticCharSet"},
    {204, L"RussianCharSet"},
    {222, L"ThaiCharSet"},
    {238, L"EastEuropeCharSet"},
    {255, L"Oem"},
};

// The cast makes a negative value huge, so one bounds test catches both ends: with kLineNames 2
// gives Dot!, while -1 and 6 give the fallback, Continuous!. The fallback itself is not tested and
// must be an index of the table.
std::wstring Enumerated(Names names, int value, int fallback = 0)
{
    const auto index = static_cast<size_t>(value) < names.size() ? static_cast<size_t>(value) : fallback;
    return std::wstring(names[index]) + L'!';
}

// The reverse of Enumerated, without regard to case: dot! gives 2 with kLineNames. Text without
// the exclamation mark, or a name that the table lacks, gives no value instead of a fallback.
std::optional<int> ReadEnumerated(Names names, std::wstring_view text)
{
    if (!text.ends_with(L'!'))
        return std::nullopt;
    text.remove_suffix(1);
    for (size_t i = 0; i < names.size(); ++i) {
        if (EqualsNoCase(names[i], text))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::wstring Boolean(bool value)
{
    return value ? L"true" : L"false";
}

std::optional<bool> ReadBoolean(std::wstring_view text)
{
    if (EqualsNoCase(text, L"true"))
        return true;
    if (EqualsNoCase(text, L"false"))
        return false;
    return std::nullopt;
}

std::wstring Quoted(std::wstring_view text)
{
    return L'"' + KZWS_SourceEscapeString(text) + L'"';
}

// A string literal of the script language, its tilde escapes undone.
std::optional<std::wstring> ReadQuoted(std::wstring_view text)
{
    // A lone quote would pass as both the first and the last character, so the length is tested
    // first; this also keeps front() and back() off an empty view.
    if (text.size() < 2 || text.front() != L'"' || text.back() != L'"')
        return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::wstring value;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'~' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        const wchar_t next = text[++i];
        constexpr std::wstring_view kLetters = L"abtnvr";
        constexpr std::wstring_view kControls = L"\a\b\t\n\v\r";
        const size_t letter = kLetters.find(next);
        // The two tables run in parallel: n is the fourth letter and yields the fourth control
        // character, the line feed. Any other character stands for itself, so ~~ gives one tilde.
        value += letter == kLetters.npos ? next : kControls[letter];
    }
    return value;
}

// Fifteen digits leave out the rounding digits of the binary form, so 0.1 is written as 0.1.
// Fields written this way are compared as text: values that agree in fifteen digits count as
// equal.
std::wstring Number(double value)
{
    return Format(L"%.15g", value);
}

std::optional<int> ReadInt(std::wstring_view text)
{
    return ParseInt(text);
}

std::optional<double> ReadDouble(std::wstring_view text)
{
    // wcstod needs a terminated string, which a view does not promise, hence the copy. Trimming
    // comes first because the parse must end at the terminator: 2.5 with a blank after it passes,
    // 12x and blank text do not.
    const std::wstring copy(Trim(text));
    wchar_t* end = nullptr;
    const double value = std::wcstod(copy.c_str(), &end);
    return !copy.empty() && end && *end == 0 ? std::optional(value) : std::nullopt;
}

// A number missing from the table is written as DefaultCharSet!, the name of 1. Since the written
// texts are compared, such a number does not count as different from 1, and it reads back as 1.
std::wstring CharSetText(BYTE charSet)
{
    for (const CharSetName& row : kCharSets) {
        if (row.number == charSet)
            return std::wstring(row.name) + L'!';
    }
    return L"DefaultCharSet!";
}

std::optional<int> ReadCharSet(std::wstring_view text)
{
    for (const CharSetName& row : kCharSets) {
        if (EqualsNoCase(std::wstring(row.name) + L'!', text))
            return row.number;
    }
    return std::nullopt;
}

// One assignment of a display attribute or an axis: how its value is written, compared and read back.
template <class Owner>
struct Field {
    const wchar_t* name;
    std::wstring (*write)(const Owner&);
    // False when the text is no value of the field; the owner is then unchanged.
    bool (*read)(Owner&, std::wstring_view);
    // Null compares the written texts.
    bool (*differs)(const Owner&, const Owner&) = nullptr;
};

// T is named by the caller because the reader's type can differ from the field's: ReadBoolean
// yields a bool for lfItalic, which is a BYTE. When the parse fails, store is not called.
template <class T, class Read, class Store>
bool Take(std::wstring_view text, Read read, Store store)
{
    const auto value = read(text);
    if (value)
        store(static_cast<T>(*value));
    return value.has_value();
}

// Makes the read function of a row whose target is a plain member. The outer lambda must capture
// nothing, or it would not convert to the function pointer in Field.
#define KZ_FIELD_READ(type, reader, target)                                                                            \
    [](auto& o, std::wstring_view v) { return Take<type>(v, reader, [&](type x) { o.target = x; }); }

// The order of the rows is the order of the lines in the event. Colours are read with ReadDouble
// although they are whole numbers: they are written unsigned, and a double holds every 32-bit
// number exactly, even those above the range of int.
constexpr Field<GraphDispAttr> kAttrFields[] = {
    {L"TextSize", [](const GraphDispAttr& a) { return Format(L"%i", a.font.lfHeight); },
     KZ_FIELD_READ(LONG, ReadInt, font.lfHeight)},
    {L"Weight", [](const GraphDispAttr& a) { return Format(L"%i", a.font.lfWeight); },
     KZ_FIELD_READ(LONG, ReadInt, font.lfWeight)},
    {L"FaceName", [](const GraphDispAttr& a) { return Quoted(a.font.lfFaceName); },
     [](GraphDispAttr& a, std::wstring_view v) {
         const auto face = ReadQuoted(v);
         // lfFaceName holds LF_FACESIZE characters including the terminator, so a longer name is
         // cut to 31.
         if (face)
             CopyText(a.font.lfFaceName, face->substr(0, LF_FACESIZE - 1));
         return face.has_value();
     },
     [](const GraphDispAttr& a, const GraphDispAttr& b) {
         return !EqualsNoCase(a.font.lfFaceName, b.font.lfFaceName);
     }},
    {L"Italic", [](const GraphDispAttr& a) { return Boolean(a.font.lfItalic); },
     KZ_FIELD_READ(BYTE, ReadBoolean, font.lfItalic)},
    {L"Underline", [](const GraphDispAttr& a) { return Boolean(a.font.lfUnderline); },
     KZ_FIELD_READ(BYTE, ReadBoolean, font.lfUnderline)},
    {L"FontCharSet", [](const GraphDispAttr& a) { return CharSetText(a.font.lfCharSet); },
     KZ_FIELD_READ(BYTE, ReadCharSet, font.lfCharSet)},
    // Family and pitch share a byte: when it differs both lines are written.
    {L"FontFamily", [](const GraphDispAttr& a) { return Enumerated(kFamilyNames, a.font.lfPitchAndFamily >> 4, 5); },
     [](GraphDispAttr& a, std::wstring_view v) {
         return Take<int>(
             v, [](std::wstring_view t) { return ReadEnumerated(kFamilyNames, t); },
             [&](int family) {
                 // Replaces the upper four bits and keeps the pitch: 0x22 (Swiss, Variable) read
                 // with Roman! becomes 0x12. The pitch row likewise keeps the family, so the two
                 // lines can come in either order.
                 a.font.lfPitchAndFamily = static_cast<BYTE>((a.font.lfPitchAndFamily & 0x0F) | family << 4);
             });
     },
     [](const GraphDispAttr& a, const GraphDispAttr& b) { return a.font.lfPitchAndFamily != b.font.lfPitchAndFamily; }},
    {L"FontPitch", [](const GraphDispAttr& a) { return Enumerated(kPitchNames, a.font.lfPitchAndFamily & 3); },
     [](GraphDispAttr& a, std::wstring_view v) {
         return Take<int>(
             v, [](std::wstring_view t) { return ReadEnumerated(kPitchNames, t); },
             [&](int pitch) { a.font.lfPitchAndFamily = static_cast<BYTE>((a.font.lfPitchAndFamily & ~3) | pitch); });
     },
     [](const GraphDispAttr& a, const GraphDispAttr& b) { return a.font.lfPitchAndFamily != b.font.lfPitchAndFamily; }},
    {L"Alignment", [](const GraphDispAttr& a) { return Enumerated(kAlignmentNames, static_cast<int>(a.alignment)); },
     [](GraphDispAttr& a, std::wstring_view v) {
         return Take<GraphTextAlignment>(
             v, [](std::wstring_view t) { return ReadEnumerated(kAlignmentNames, t); },
             [&](GraphTextAlignment x) { a.alignment = x; });
     },
     [](const GraphDispAttr& a, const GraphDispAttr& b) { return a.alignment != b.alignment; }},
    {L"TextColor", [](const GraphDispAttr& a) { return Format(L"%lu", a.textColor); },
     KZ_FIELD_READ(RuntimeColor, ReadDouble, textColor)},
    {L"BackColor", [](const GraphDispAttr& a) { return Format(L"%lu", a.backColor); },
     KZ_FIELD_READ(RuntimeColor, ReadDouble, backColor)},
    {L"FillPattern", [](const GraphDispAttr& a) { return Enumerated(kFillNames, a.fillPattern); },
     [](GraphDispAttr& a, std::wstring_view v) {
         return Take<int>(
             v, [](std::wstring_view t) { return ReadEnumerated(kFillNames, t); }, [&](int x) { a.fillPattern = x; });
     }},
    {L"Format", [](const GraphDispAttr& a) { return Quoted(a.format.c_str()); },
     [](GraphDispAttr& a, std::wstring_view v) {
         return Take<std::wstring>(v, ReadQuoted, [&](const std::wstring& x) { a.format = x.c_str(); });
     }},
    {L"DisplayExpression", [](const GraphDispAttr& a) { return Quoted(a.displayExpression.c_str()); },
     [](GraphDispAttr& a, std::wstring_view v) {
         return Take<std::wstring>(v, ReadQuoted, [&](const std::wstring& x) { a.displayExpression = x.c_str(); });
     }},
    {L"AutoSize", [](const GraphDispAttr& a) { return Boolean(a.autoSize); },
     KZ_FIELD_READ(bool, ReadBoolean, autoSize)},
    {L"Escapement", [](const GraphDispAttr& a) { return Format(L"%i", a.font.lfEscapement); },
     KZ_FIELD_READ(LONG, ReadInt, font.lfEscapement)},
};

// The member is a template argument, not a parameter: a lambda that captured it could not become a
// function pointer. EnumField takes its names in the same way.
template <auto Member>
constexpr Field<GraphAxis> LineField(const wchar_t* name)
{
    return {name, [](const GraphAxis& a) { return Enumerated(kLineNames, static_cast<int>(a.*Member)); },
            [](GraphAxis& a, std::wstring_view v) {
                return Take<GraphLine>(
                    v, [](std::wstring_view t) { return ReadEnumerated(kLineNames, t); },
                    [&](GraphLine x) { a.*Member = x; });
            }};
}

template <auto Member, auto Names>
constexpr Field<GraphAxis> EnumField(const wchar_t* name)
{
    using T = std::remove_cvref_t<decltype(std::declval<GraphAxis>().*Member)>;
    return {name, [](const GraphAxis& a) { return Enumerated(*Names, static_cast<int>(a.*Member)); },
            [](GraphAxis& a, std::wstring_view v) {
                return Take<T>(
                    v, [](std::wstring_view t) { return ReadEnumerated(*Names, t); }, [&](T x) { a.*Member = x; });
            }};
}

// EnumField takes the addresses of these spans as template arguments, so they must have static
// storage.
constexpr Names kScaleTypes = kScaleTypeNames;
constexpr Names kScaleValues = kScaleValueNames;
constexpr Names kTics = kTicNames;
constexpr Names kDataTypes = kDataTypeNames;
constexpr Names kRoundTos = kRoundToNames;

constexpr Field<GraphAxis> kAxisFields[] = {
    {L"Label", [](const GraphAxis& a) { return Quoted(a.label.c_str()); },
     [](GraphAxis& a, std::wstring_view v) {
         return Take<std::wstring>(v, ReadQuoted, [&](const std::wstring& x) { a.label = x.c_str(); });
     }},
    {L"AutoScale", [](const GraphAxis& a) { return Boolean(a.autoScale); },
     KZ_FIELD_READ(bool, ReadBoolean, autoScale)},
    {L"ShadeBackEdge", [](const GraphAxis& a) { return Boolean(a.shadeBackEdge); },
     KZ_FIELD_READ(bool, ReadBoolean, shadeBackEdge)},
    {L"MinimumValue", [](const GraphAxis& a) { return Number(a.minimumValue); },
     KZ_FIELD_READ(double, ReadDouble, minimumValue)},
    {L"MaximumValue", [](const GraphAxis& a) { return Number(a.maximumValue); },
     KZ_FIELD_READ(double, ReadDouble, maximumValue)},
    {L"RoundTo", [](const GraphAxis& a) { return Number(a.roundTo); }, KZ_FIELD_READ(double, ReadDouble, roundTo)},
    {L"MajorDivisions", [](const GraphAxis& a) { return Format(L"%i", a.majorDivisions); },
     KZ_FIELD_READ(int, ReadInt, majorDivisions)},
    {L"MinorDivisions", [](const GraphAxis& a) { return Format(L"%i", a.minorDivisions); },
     KZ_FIELD_READ(int, ReadInt, minorDivisions)},
    LineField<&GraphAxis::frame>(L"Frame"),
    LineField<&GraphAxis::primaryLine>(L"PrimaryLine"),
    LineField<&GraphAxis::secondaryLine>(L"SecondaryLine"),
    LineField<&GraphAxis::majorGridLine>(L"MajorGridLine"),
    LineField<&GraphAxis::minorGridLine>(L"MinorGridLine"),
    LineField<&GraphAxis::dropLines>(L"DropLines"),
    LineField<&GraphAxis::originLine>(L"OriginLine"),
    EnumField<&GraphAxis::scaleType, &kScaleTypes>(L"ScaleType"),
    EnumField<&GraphAxis::scaleValue, &kScaleValues>(L"ScaleValue"),
    EnumField<&GraphAxis::majorTic, &kTics>(L"MajorTic"),
    EnumField<&GraphAxis::minorTic, &kTics>(L"MinorTic"),
    EnumField<&GraphAxis::dataType, &kDataTypes>(L"DataType"),
    {L"DisplayEveryNLabels", [](const GraphAxis& a) { return Format(L"%i", a.displayEveryNLabels); },
     KZ_FIELD_READ(int, ReadInt, displayEveryNLabels)},
    EnumField<&GraphAxis::roundToUnit, &kRoundTos>(L"RoundToUnit"),
};

#undef KZ_FIELD_READ

// The date-time bounds count only on an axis of dates or times with a fixed scale.
constexpr Field<GraphAxis> kDateTimeFields[] = {
    {L"MinValDateTime", [](const GraphAxis& a) { return GraphDateTimeText(a.minimumDateTime); },
     [](GraphAxis& a, std::wstring_view v) {
         return Take<GraphDateTime>(v, ReadGraphDateTime, [&](const GraphDateTime& x) { a.minimumDateTime = x; });
     }},
    {L"MaxValDateTime", [](const GraphAxis& a) { return GraphDateTimeText(a.maximumDateTime); },
     [](GraphAxis& a, std::wstring_view v) {
         return Take<GraphDateTime>(v, ReadGraphDateTime, [&](const GraphDateTime& x) { a.maximumDateTime = x; });
     }},
};

// Each row is tested on its own. With the prefix TitleDispAttr., a TextSize of -12 against -10
// gives the line TitleDispAttr.TextSize=-12. Callers name Owner because it cannot be deduced from
// an array passed for a span.
template <class Owner>
void WriteFields(std::wstring& out, std::span<const Field<Owner>> fields, const Owner& value, const Owner& reference,
                 std::wstring_view prefix)
{
    for (const Field<Owner>& field : fields) {
        const std::wstring text = field.write(value);
        const bool differs = field.differs ? field.differs(value, reference) : text != field.write(reference);
        if (differs)
            out.append(prefix).append(field.name).append(L"=").append(text).append(L"\r\n");
    }
}

struct AxisPrefixes {
    GraphAxisKind kind;
    const wchar_t* axis;
};

// In the order of the event: category, value, series.
constexpr AxisPrefixes kAxes[] = {
    {GraphAxisKind::Category, L"Category."},
    {GraphAxisKind::Value, L"Values."},
    {GraphAxisKind::Series, L"Series."},
};

// An axis has two sets of display attributes, so the category axis can write both
// Category.DispAttr.Weight and Category.LabelDispAttr.Weight. These prefixes must stay the same as
// those in ReadLine, or the lines are not read back.
void WriteAxis(std::wstring& out, const GraphAxis& axis, const GraphAxis& reference, const std::wstring& prefix)
{
    WriteFields<GraphAxis>(out, kAxisFields, axis, reference, prefix);
    WriteFields<GraphDispAttr>(out, kAttrFields, axis.text, reference.text, prefix + L"DispAttr.");
    WriteFields<GraphDispAttr>(out, kAttrFields, axis.title, reference.title, prefix + L"LabelDispAttr.");
    // The tests look at the axis and not at the reference: an axis changed from Date to Double
    // writes no date bounds, even where they differ.
    const bool dates = axis.dataType == AxisDataType::DateTime || axis.dataType == AxisDataType::Date
                       || axis.dataType == AxisDataType::Time;
    if (dates && !axis.autoScale)
        WriteFields<GraphAxis>(out, kDateTimeFields, axis, reference, prefix);
}

// The first row of that name decides, so names must be unique within a table. False means an
// unknown name or a refused value.
template <class Owner>
bool ReadField(std::span<const Field<Owner>> fields, Owner& owner, std::wstring_view name, std::wstring_view value)
{
    for (const Field<Owner>& field : fields) {
        if (EqualsNoCase(field.name, name))
            return field.read(owner, value);
    }
    return false;
}

void ReadLine(std::wstring_view line, GraphSettings& settings)
{
    // The first equals sign divides the line, so later ones stay in the value:
    // Category.Label="a=b" keeps a=b whole. The last dot then divides the target:
    // Values.LabelDispAttr.Weight gives the owner Values.LabelDispAttr. and the name Weight.
    const size_t equals = line.find(L'=');
    if (equals == line.npos)
        return;
    const std::wstring_view target = Trim(line.substr(0, equals));
    const std::wstring_view value = Trim(line.substr(equals + 1));
    const size_t dot = target.rfind(L'.');
    if (dot == target.npos)
        return;
    const std::wstring_view owner = target.substr(0, dot + 1);
    const std::wstring_view name = target.substr(dot + 1);
    constexpr std::pair<const wchar_t*, GraphText> kTexts[] = {
        {L"TitleDispAttr.", GraphText::Title},
        {L"LegendDispAttr.", GraphText::Legend},
        {L"PieDispAttr.", GraphText::PieLabels},
        {L"Category.DispAttr.", GraphText::CategoryText},
        {L"Values.DispAttr.", GraphText::ValueText},
        {L"Series.DispAttr.", GraphText::SeriesText},
        {L"Category.LabelDispAttr.", GraphText::CategoryLabel},
        {L"Values.LabelDispAttr.", GraphText::ValueLabel},
        {L"Series.LabelDispAttr.", GraphText::SeriesLabel},
    };
    for (const auto& [prefix, text] : kTexts) {
        if (EqualsNoCase(owner, prefix)) {
            ReadField<GraphDispAttr>(kAttrFields, *settings.Text(text), name, value);
            return;
        }
    }
    for (const AxisPrefixes& axis : kAxes) {
        if (EqualsNoCase(owner, axis.axis)) {
            GraphAxis& settingsOf = settings.Axis(axis.kind);
            // The date-time rows are tried here whatever the data type and scale of the axis, so
            // the bounds do not depend on the DataType line having been read before. The result is
            // not used: a line that cannot be read changes nothing.
            ReadField<GraphAxis>(kAxisFields, settingsOf, name, value)
                || ReadField<GraphAxis>(kDateTimeFields, settingsOf, name, value);
            return;
        }
    }
}

} // namespace

// Empty when nothing differs, which the storing of an inherited event relies on.
std::wstring GraphCreateLines(const GraphSettings& settings, const GraphSettings& reference)
{
    std::wstring out;
    WriteFields<GraphDispAttr>(out, kAttrFields, settings.titleText, reference.titleText, L"TitleDispAttr.");
    for (const AxisPrefixes& axis : kAxes)
        WriteAxis(out, settings.Axis(axis.kind), reference.Axis(axis.kind), axis.axis);
    WriteFields<GraphDispAttr>(out, kAttrFields, settings.legendText, reference.legendText, L"LegendDispAttr.");
    WriteFields<GraphDispAttr>(out, kAttrFields, settings.pieText, reference.pieText, L"PieDispAttr.");
    return out;
}

// Overwrites just what the lines name; when a value is set twice, the last line wins. Because
// written source holds only differences, the settings must carry the values of the reference
// beforehand.
void ReadGraphCreateLines(std::wstring_view source, GraphSettings& settings)
{
    for (const std::wstring& line : SplitLines(source))
        ReadLine(line, settings);
}

void CDS_GraphWriteCreateEvent(SurfaceContext& surface, CDS_Object& graph, const GraphSettings& settings,
                               const GraphSettings& reference)
{
    const bool inherited = graph.HasState(state_bit::Inherited | state_bit::HasCounterpart);
    const std::wstring& name = graph.m_szName;
    // An inherited event starts with the call of the ancestor's event, so the assignments after it
    // are applied over what that one set.
    std::wstring create = inherited
                              ? FormatText(text::SourceOnCreate, name) + LoadText(text::SourceCallSuperCreate)
                              : FormatText(text::GraphCreateHeader, name, LoadText(text::GraphCreateSeries),
                                           LoadText(text::GraphCreateCategory), LoadText(text::GraphCreateValues));
    // Where the fixed part ends. Text beyond it, be it assignments or the lines of non-visual
    // objects, means that an inherited event has something to store.
    const size_t header = create.size();
    create += GraphCreateLines(settings, reference);
    std::wstring destroy = FormatText(text::GraphDestroyHeader, name, LoadText(text::GraphDestroyMiddle),
                                      LoadText(text::GraphDestroyAxes));
    if (graph.IsPaintedObject()) {
        NonVisualObjects(surface).WriteCreateLines(create);
        NonVisualObjects(surface).WriteDestroyLines(destroy);
    }
    if (inherited && create.size() == header) {
        // The block is stored empty, not left alone, so that an earlier event does not stay behind
        // once the last difference is gone.
        StoreSource(surface, graph.m_hClass, SourceBlock::CreateEvent, {});
        return;
    }
    StoreSource(surface, graph.m_hClass, SourceBlock::CreateEvent, create + LoadText(text::SourceEndOn));
    if (!inherited)
        StoreSource(surface, graph.m_hClass, SourceBlock::DestroyEvent, destroy + LoadText(text::SourceEndOn));
}

} // namespace kz
