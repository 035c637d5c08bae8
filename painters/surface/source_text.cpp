#include "painters/surface/source_text.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/control_blocks.h"
#include "kz/runtime/scripts.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/type_access.h"
#include "support/collections.h"

namespace kz {
namespace {

constexpr std::wstring_view kLineEnd = L"\r\n";
constexpr std::wstring_view kEmptyArray = L"{}";

std::wstring Escape(std::wstring_view text, std::wstring_view special)
{
    // The letters of the control characters BEL to CR.
    constexpr std::wstring_view kLetters = L"abtnvfr";
    std::wstring escaped;
    for (const wchar_t character : text) {
        const bool needsTilde = special.find(character) != special.npos;
        if (needsTilde)
            escaped += L'~';
        escaped += needsTilde && character <= L'\r' ? kLetters[character - L'\a'] : character;
    }
    return escaped;
}

std::wstring Literal(const std::wstring& typeName, const std::wstring& value)
{
    if (EqualsNoCase(typeName, L"string") || EqualsNoCase(typeName, L"character"))
        return L'"' + KZWS_SourceEscapeString(value) + L'"';
    if (EqualsNoCase(typeName, L"date"))
        return Format(L"Date(\"%s\")", value);
    if (EqualsNoCase(typeName, L"time"))
        return Format(L"Time(\"%s\")", value);
    if (EqualsNoCase(typeName, L"datetime")) {
        const size_t blank = value.find(L' ');
        return Format(L"DateTime(Date(\"%s\"), Time(\"%s\"))", value.substr(0, blank),
                      blank == value.npos ? L"00:00:00" : value.substr(blank + 1));
    }
    return value;
}

std::wstring ElementTypeName(IMT_TypeQuery& array)
{
    uint32_t dimensions = 0;
    array.GetArrayDimensionCount(&dimensions);
    std::vector<ArrayBounds> bounds(std::max(dimensions, 1U));
    ComPtr<IMT_TypeQuery> element;
    array.GetArrayBounds(static_cast<uint32_t>(bounds.size()), bounds.data(), IID_PPV_ARGS(&element));
    return element ? NameOf(*element.Get()) : L"";
}

void WriteValueLine(std::wstring& out, IMT_VariableQuery& variable, const std::wstring& value, ValueLines form)
{
    ComPtr<IMT_TypeQuery> type;
    if (FAILED(variable.QueryType(IID_PPV_ARGS(&type))))
        return;
    const std::wstring name = NameOf(variable);
    const std::wstring typeName = NameOf(*type.Get());
    const bool isArray = typeName.empty();

    if (form == ValueLines::Assignments)
        out += L"this." + name + L" = " + (isArray ? value : Literal(typeName, value));
    else if (isArray)
        out += ElementTypeName(*type.Get()) + L' ' + name + L"[]" + (value == kEmptyArray ? L"" : L" = " + value);
    else
        out += typeName + L' ' + name + L" = " + Literal(typeName, value);
    out += kLineEnd;
}

std::wstring ArgumentText(const ArgumentInfo& argument)
{
    std::wstring written;
    if (argument.passing == Passing::Reference || argument.passing == Passing::ReadOnly)
        written = LoadText(argument.passing == Passing::Reference ? text::SourceByReference : text::SourceReadOnly);
    AppendLine(written, text::SourceArgument, argument.typeName, argument.name, OrEmpty(argument.bounds));
    return written;
}

bool IsVoid(std::wstring_view typeName)
{
    return typeName.empty() || EqualsNoCase(typeName, kVoidTypeName) || EqualsNoCase(typeName, L"void");
}

template <class Value>
void WriteProperty(const PropertyLine& line, bool differs, const Value& value)
{
    if (!differs && !line.force)
        return;
    line.out += line.prefix;
    AppendLine(line.out, line.formatId, value);
}

} // namespace

std::wstring KZWS_SourceEscapeString(std::wstring_view text)
{
    return Escape(text, L"\a\b\t\n\v\f\r\"'~");
}

void KZWS_WriteInitialValue(std::wstring& out, IMT_TypeQuery& type, ValueLines form)
{
    const auto ancestor = AncestorOf(type);
    if (!ancestor)
        return;
    for (const auto& variable : VariablesOf(type)) {
        KZStringPtr name, value, inheritedValue;
        ComPtr<IMT_VariableQuery> inherited;
        variable->GetName(name.Out());
        if (FAILED(variable->GetValue(value.Out())) || FAILED(ancestor->GetVariable(name, IID_PPV_ARGS(&inherited))))
            continue;
        inherited->GetValue(inheritedValue.Out());
        if (value.View() != inheritedValue.View())
            WriteValueLine(out, *variable.Get(), value.ToString(), form);
    }
}

void KZWS_WriteDescriptors(std::wstring& out, IMT_TypeQuery& type, IMT_TypeQuery* ancestor)
{
    const auto own = QueryAs<IKZ_PropertySet>(&type);
    const auto inherited = QueryAs<IKZ_PropertySet>(ancestor);
    ComPtr<IEnumUnknown> keys;
    if (!own || FAILED(own->EnumerateKeys(&keys)))
        return;
    for (const auto& key : ItemsOf<IKZ_String>(keys.Get())) {
        KZStringPtr value, inheritedValue;
        own->Get(key.Get(), value.Out());
        if (inherited && SUCCEEDED(inherited->Get(key.Get(), inheritedValue.Out()))
            && inheritedValue.View() == value.View())
            continue;
        out += Format(L" descriptor \"%s\" = \"%s\" ", KZWS_SourceEscapeString(TextOf(key.Get())),
                      KZWS_SourceEscapeString(value.View()));
    }
}

void AddDescriptorsToHeader(std::wstring& header, IMT_TypeQuery& type)
{
    std::wstring descriptors;
    KZWS_WriteDescriptors(descriptors, type, AncestorOf(type).Get());
    header.insert(header.size() - kLineEnd.size(), descriptors);
}

std::wstring NonVisualCreateEvent(const std::wstring& name, const std::wstring& createLines, bool triggers)
{
    return FormatText(text::SourceOnCreate, name) + LoadText(text::SourceCallSuperCreate) + createLines
           + (triggers ? LoadText(text::SourceTriggerConstructor) : L"") + LoadText(text::SourceEndOn);
}

std::wstring NonVisualDestroyEvent(const std::wstring& name, const std::wstring& destroyLines, bool triggers)
{
    return FormatText(text::SourceOnDestroy, name) + (triggers ? LoadText(text::SourceTriggerDestructor) : L"")
           + LoadText(text::SourceCallSuperDestroy) + destroyLines + LoadText(text::SourceEndOn);
}

std::wstring ThrownClasses(RuntimeSession* session, const EventEntry& event)
{
    std::vector<std::wstring> names;
    for (const ClassHandle thrown : TakeList(session, [&](int* count) {
             return vm_ScriptGetThrows(session, event.declaringClass, event.script, count);
         }))
        names.emplace_back(OrEmpty(vm_ClassGetName(session, thrown)));
    return Join(names, L",");
}

void KZWS_WriteEventDecl(std::wstring& out, RuntimeSession* session, const EventEntry& event)
{
    if (*OrEmpty(event.eventId))
        return AppendLine(out, text::SourceMappedEvent, event.name, event.eventId);

    const wchar_t* returnType = nullptr;
    std::vector<std::wstring> arguments;
    for (const ArgumentInfo& argument : TakeList(session, [&](int* count) {
             return vm_ScriptGetSignature(session, event.declaringClass, event.script, count, &returnType, nullptr);
         }))
        arguments.push_back(ArgumentText(argument));

    if (IsVoid(OrEmpty(returnType)))
        AppendLine(out, text::SourceEventOpen, event.name);
    else
        AppendLine(out, text::SourceTypedEventOpen, returnType, event.name);
    out += Join(arguments, L", ");

    const bool external = vm_ScriptGetEventId(session, event.declaringClass, event.script) != 0;
    if (const std::wstring thrown = ThrownClasses(session, event); !thrown.empty())
        AppendLine(out, external ? text::SourceEventThrowsExternal : text::SourceEventThrows, thrown);
    else
        AppendLine(out, external ? text::SourceEventExternal : text::SourceEventClose);
}

void WriteUserEvents(std::wstring& out, RuntimeSession* session, ClassHandle handle)
{
    if (!vm_ClassHasEventEntries(session, handle))
        return;
    for (const EventEntry& event : EventsOf(session, handle)) {
        if (event.declaringClass == handle)
            KZWS_WriteEventDecl(out, session, event);
    }
}

std::vector<EventEntry> EventsOf(RuntimeSession* session, ClassHandle handle)
{
    auto events = TakeList(session, [&](int* count) { return vm_ClassListEventEntries(session, handle, count); });
    events.erase(events.begin(), events.begin() + std::min<size_t>(events.size(), kFirstEventEntry));
    return events;
}

void KZWS_WritePropLong(const PropertyLine& line, DWORD value)
{
    const bool isBackColor = line.formatId == text::SourceLongBackColor || line.formatId == text::SourceBackColor
                             || line.formatId == text::SourceInputFieldBackColor;
    WriteProperty(line, isBackColor ? !(value & color::Window) : value != 0, value);
}

void KZWS_WritePropInt(const PropertyLine& line, int value)
{
    WriteProperty(line, value != 0, value);
}

void KZWS_WritePropBool(const PropertyLine& line, bool value, bool defaultValue)
{
    WriteProperty(line, value != defaultValue, LoadText(value ? text::SourceTrue : text::SourceFalse));
}

void KZWS_WritePropString(const PropertyLine& line, const std::wstring& value)
{
    WriteProperty(line, !value.empty(), value);
}

void KZWS_WritePropQuoted(const PropertyLine& line, std::wstring_view value)
{
    WriteProperty(line, !value.empty(), Escape(value, L"\n\r\"~"));
}

void KZWS_WritePropAlignment(const PropertyLine& line, Alignment value, Alignment defaultValue)
{
    constexpr TextId kNames[] = {text::SourceAlignLeft, text::SourceAlignCenter, text::SourceAlignRight};
    WriteProperty(line, value != defaultValue, LoadText(kNames[static_cast<size_t>(value)]));
}

void KZWS_WritePropFillPattern(const PropertyLine& line, int pattern)
{
    constexpr const wchar_t* kNames[] = {L"solid",     L"horizontal", L"vertical", L"fdiagonal",
                                         L"bdiagonal", L"square",     L"diamond"};
    const bool hatched = pattern > 0 && pattern < std::ssize(kNames);
    WriteProperty(line, hatched, kNames[hatched ? pattern : 0]);
}

void KZWS_WritePropFontCharSet(const PropertyLine& line, BYTE charSet)
{
    constexpr std::pair<BYTE, const wchar_t*> kNames[] = {
        {ANSI_CHARSET, L"Ansi"},
        {SYMBOL_CHARSET, L"Symbol"},
        {MAC_CHARSET, L"MacCharSet"},
        {SHIFTJIS_CHARSET, L"ShiftJIS"},
        {HANGEUL_CHARSET, L"Hangeul"},
        {JOHAB_CHARSET, L"JohabCharSet"},
        {GB2312_CHARSET, L"GB2312CharSet"},
        {CHINESEBIG5_CHARSET, L"ChineseBig5"},
        {GREEK_CHARSET, L"GreekCharSet"},
        {TURKISH_CHARSET, L"TurkishCharSet"},
        {VIETNAMESE_CHARSET, L"VietnameseCharSet"},
        {HEBREW_CHARSET, L"HebrewCharSet"},
        {ARABIC_CHARSET, L"ArabicCharSet"},
        {BALTIC_CHARSET, L"BalticCharSet"},
        {RUSSIAN_CHARSET, L"RussianCharSet"},
        {THAI_CHARSET, L"ThaiCharSet"},
        {EASTEUROPE_CHARSET, L"EastEuropeCharSet"},
        {OEM_CHARSET, L"Oem"},
    };
    const auto found = std::ranges::find(kNames, charSet, &std::pair<BYTE, const wchar_t*>::first);
    WriteProperty(line, charSet != DEFAULT_CHARSET, found == std::end(kNames) ? L"DefaultCharSet" : found->second);
}

void KZWS_WritePropFontFamily(const PropertyLine& line, BYTE pitchAndFamily)
{
    constexpr const wchar_t* kNames[] = {L"AnyFont", L"Roman", L"Swiss", L"Modern", L"Script", L"Decorative"};
    const size_t family = std::min<size_t>(pitchAndFamily >> 4, std::size(kNames) - 1);
    WriteProperty(line, family != 0, kNames[family]);
}

void KZWS_WritePropFontPitch(const PropertyLine& line, BYTE pitchAndFamily)
{
    constexpr const wchar_t* kNames[] = {L"Default", L"Fixed", L"Variable", L"Variable"};
    const size_t pitch = pitchAndFamily % std::size(kNames);
    WriteProperty(line, pitch != 0, kNames[pitch]);
}

} // namespace kz
