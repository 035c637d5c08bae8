#include "platform/devservices/properties/descriptor.h"

#include "kz/runtime/named_colors.h"
#include "support/text.h"

#include <algorithm>
#include <map>

namespace kz {
namespace {

using Keys = std::map<std::wstring, std::wstring, LessNoCase>;

constexpr std::pair<std::wstring_view, RowStyle> kStyles[] = {
    {L"Edit", RowStyle::Text},
    {L"EditText", RowStyle::Text},
    {L"Number", RowStyle::Number},
    {L"Boolean", RowStyle::Boolean},
    {L"SingleChoice", RowStyle::Choice},
    {L"Enum", RowStyle::Choice},
    {L"EditMenu", RowStyle::EditMenu},
    {L"Color", RowStyle::Color},
    {L"FontName", RowStyle::FontName},
    {L"File", RowStyle::File},
    {L"DateTime", RowStyle::DateTime},
    {L"Grid", RowStyle::Table},
    {L"Command", RowStyle::Command},
    {L"Hidden", RowStyle::Hidden},
    {L"EditDialog", RowStyle::EditDialog},
    {L"StaticText", RowStyle::StaticText},
};

// A font row is edited as the part of the font that it stands for; a part that is one of a few values takes them
// from the runtime enumeration of its own name.
struct FontPart {
    std::wstring_view property;
    RowStyle style;
    bool enumerated = false;
};

constexpr FontPart kFontParts[] = {
    {L"FaceName", RowStyle::FontName},        {L"TextSize", RowStyle::EditMenu},
    {L"Weight", RowStyle::Boolean},           {L"Italic", RowStyle::Boolean},
    {L"UnderLine", RowStyle::Boolean},        {L"TextColor", RowStyle::Color},
    {L"BackColor", RowStyle::Color},          {L"Escapement", RowStyle::Number},
    {L"FontCharSet", RowStyle::Choice, true}, {L"FontPitch", RowStyle::Choice, true},
    {L"FontFamily", RowStyle::Choice, true},
};

// The sizes a font size row suggests, in points.
constexpr std::wstring_view kFontSizes = L"8|9|10|11|12|14|16|18|20|24|28|36";

constexpr NamedColor kFurtherColors[] = {
    {L"Transparent", color::Transparent},
    {L"Highlight", color::System(COLOR_HIGHLIGHT)},
    {L"Highlight Text", color::System(COLOR_HIGHLIGHTTEXT)},
    {L"Gray Text", color::System(COLOR_GRAYTEXT)},
    {L"Active Caption", color::System(COLOR_ACTIVECAPTION)},
    {L"Menu", color::System(COLOR_MENU)},
    {L"Menu Text", color::System(COLOR_MENUTEXT)},
    {L"Button Text", color::System(COLOR_BTNTEXT)},
};

constexpr int64_t kLargestRgb = 0xFFFFFF;

// The characters of a string that the source writes behind a tilde, and the letters that stand for them.
constexpr std::wstring_view kEscaped = L"\r\n\t\f\b\v\"'~";
constexpr std::wstring_view kEscapeLetters = L"rntfbv\"'~";

RowStyle StyleNamed(std::wstring_view name, RowStyle fallback)
{
    const auto* found = std::ranges::find_if(kStyles, [&](const auto& row) { return EqualsNoCase(row.first, name); });
    return found == std::end(kStyles) ? fallback : found->second;
}

Keys ReadKeys(std::wstring_view text)
{
    Keys keys;
    for (std::wstring pair : Split(text, L'\t')) {
        if (StartsWithNoCase(pair, L"Extra="))
            pair.erase(0, pair.find(L'=') + 1);
        if (const size_t equals = pair.find(L'='); equals != pair.npos)
            keys[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    return keys;
}

std::optional<int64_t> ParseWhole(std::wstring_view typed, int base = 10)
{
    const std::wstring text(Trim(typed));
    wchar_t* rest = nullptr;
    errno = 0;
    const int64_t number = _wcstoi64(text.c_str(), &rest, base);
    return text.empty() || *rest || errno ? std::nullopt : std::optional(number);
}

// "red, green, blue", "#RRGGBB" or the number itself.
std::optional<int64_t> ParseColor(std::wstring_view typed)
{
    constexpr size_t kHexDigits = 6;
    if (typed.starts_with(L'#')) {
        const auto hex = typed.size() == 1 + kHexDigits ? ParseWhole(typed.substr(1), 16) : std::nullopt;
        return hex ? std::optional<int64_t>(RGB(GetBValue(*hex), GetGValue(*hex), GetRValue(*hex))) : hex;
    }
    const std::vector<std::wstring> parts = Split(typed, L',');
    if (parts.size() != 3)
        return ParseWhole(typed);
    int64_t value = 0;
    for (int shift = 0; const std::wstring& part : parts) {
        const auto level = ParseWhole(part);
        if (!level || *level < 0 || *level > UCHAR_MAX)
            return std::nullopt;
        value |= *level << std::exchange(shift, shift + CHAR_BIT);
    }
    return value;
}

// Font sizes are stored as negative points and spoken of as positive ones.
bool ShowsNegated(const Descriptor& descriptor)
{
    return !descriptor.choices.empty() && std::ranges::all_of(descriptor.choices, [](const Choice& choice) {
        return choice.value == L'-' + choice.text;
    });
}

std::optional<std::wstring> ParseNumber(const Descriptor& descriptor, const std::wstring& typed)
{
    if (descriptor.fraction) {
        const std::wstring text(Trim(typed));
        wchar_t* rest = nullptr;
        wcstod(text.c_str(), &rest);
        const bool plain = text.find_first_not_of(L"0123456789+-.eE") == text.npos;
        return plain && !text.empty() && !*rest ? std::optional(text) : std::nullopt;
    }
    auto number = descriptor.style == RowStyle::Color ? ParseColor(Trim(typed)) : ParseWhole(typed);
    if (number && *number > 0 && ShowsNegated(descriptor))
        number = -*number;
    if (!number || *number < descriptor.minimum || *number > descriptor.maximum)
        return std::nullopt;
    return std::to_wstring(*number);
}

std::vector<std::wstring> ReadArrayLiteral(std::wstring_view literal)
{
    std::vector<std::wstring> elements;
    bool quoted = false, begun = false;
    for (size_t at = 1; at + 1 < literal.size(); ++at) {
        wchar_t character = literal[at];
        if (!quoted && (character == L',' || character == L' ')) {
            begun = begun && character != L',';
            continue;
        }
        if (!std::exchange(begun, true))
            elements.emplace_back();
        if (character == L'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted && character == L'~') {
            character = literal[++at];
            if (const size_t letter = kEscapeLetters.find(character); letter != kEscapeLetters.npos)
                character = kEscaped[letter];
        }
        elements.back() += character;
    }
    return elements;
}

std::wstring Quoted(std::wstring_view text)
{
    std::wstring quoted = L"\"";
    for (const wchar_t character : text) {
        const size_t escaped = kEscaped.find(character);
        quoted += escaped == kEscaped.npos ? std::wstring{character} : std::wstring{L'~', kEscapeLetters[escaped]};
    }
    return quoted + L'"';
}

void ApplyFontPart(Descriptor& descriptor, Keys& keys)
{
    const auto* part = std::ranges::find_if(
        kFontParts, [&](const FontPart& row) { return EqualsNoCase(row.property, descriptor.fontProperty); });
    descriptor.style = part == std::end(kFontParts) ? RowStyle::Text : part->style;
    if (part != std::end(kFontParts) && part->enumerated && descriptor.systemType.empty())
        descriptor.systemType = part->property;
    if (descriptor.style == RowStyle::EditMenu && !keys.contains(L"Items"))
        keys[L"Items"] = kFontSizes;
}

void ApplyPictures(Descriptor& descriptor)
{
    for (size_t index = 0; index < descriptor.choices.size(); ++index)
        descriptor.choices[index].picture = index < descriptor.pictures.size() ? descriptor.pictures[index] : -1;
}

// "set|width|picture of the first choice|...".
void ReadPictures(Descriptor& descriptor, const std::wstring& text)
{
    std::vector<int> numbers;
    for (const std::wstring& part : Split(text, L'|'))
        numbers.push_back(ParseInt(part).value_or(-1));
    if (numbers.size() < 2)
        return;
    descriptor.pictureSet = numbers[0];
    descriptor.pictureWidth = std::max(numbers[1], 0);
    descriptor.pictures.assign(numbers.begin() + 2, numbers.end());
}

void ApplyChoices(Descriptor& descriptor, Keys& keys)
{
    if (keys.contains(L"Items")) {
        const std::vector<std::wstring> values = Split(keys[L"Values"], L'|');
        descriptor.choices.clear();
        for (const std::wstring& text : Split(keys[L"Items"], L'|')) {
            const size_t index = descriptor.choices.size();
            descriptor.choices.push_back({text, index < values.size() ? values[index] : text});
        }
    } else if (descriptor.style == RowStyle::Color && descriptor.choices.empty()) {
        // The colour of a part of a font is transparent only where the row says it may be.
        const bool transparent = descriptor.fontProperty.empty() || EqualsNoCase(keys[L"ShowTransparent"], L"true");
        for (const auto& list :
             {std::span<const NamedColor>(kNamedColors), std::span<const NamedColor>(kFurtherColors)}) {
            for (const NamedColor& named : list) {
                if (transparent || named.value != color::Transparent)
                    descriptor.choices.push_back({named.name, std::to_wstring(named.value)});
            }
        }
    }
}

void ApplyTable(Descriptor& descriptor, Keys& keys)
{
    descriptor.pipeTable = EqualsNoCase(keys[L"Values"], L"Pipe");
    descriptor.reorderOnly = EqualsNoCase(keys[L"UI"], L"DragOnly");
    descriptor.rowNumbers = !EqualsNoCase(keys[L"RowNumbers"], L"false");
    const std::vector<std::wstring> headers = Split(keys[L"Headers"], L'|'), styles = Split(keys[L"Styles"], L'|');
    descriptor.columns.resize(std::max<size_t>(headers.size(), 1));
    for (size_t index = 0; index < headers.size(); ++index)
        descriptor.columns[index] = {headers[index], StyleNamed(index < styles.size() ? styles[index] : L"", {})};
}

} // namespace

void Descriptor::Apply(std::wstring_view text)
{
    Keys keys = ReadKeys(text);
    const auto take = [&](const wchar_t* key, std::wstring& setting) {
        if (keys.contains(key))
            setting = keys[key];
    };
    const auto isOn = [&](const wchar_t* key) { return EqualsNoCase(keys[key], L"true"); };
    take(L"Group", group);
    if (keys.contains(L"Divider"))
        divider = keys[L"Divider"];
    take(L"Label", label);
    take(L"Help", help);
    take(L"Filter", filter);
    take(L"true", trueValue);
    take(L"false", falseValue);
    std::erase(label, L'&');
    order = ParseInt(keys[L"Order"]).value_or(order);
    style = StyleNamed(keys[L"Style"], style);
    take(L"SystemType", systemType);
    take(L"FontProperty", fontProperty);
    if (EqualsNoCase(keys[L"Style"], L"Font"))
        ApplyFontPart(*this, keys);
    if (keys.contains(L"Images"))
        ReadPictures(*this, keys[L"Images"]);
    sorted = isOn(L"Sort");
    replaceSelection = isOn(L"ReplaceSel");
    lowerCase = isOn(L"Lower");
    multiLine = isOn(L"MultiLine");
    readOnly = isOn(L"ReadOnly");
    if (keys.contains(L"UI") && style == RowStyle::DateTime)
        dateKind = keys[L"UI"] == L"Date"   ? DateKind::Date
                   : keys[L"UI"] == L"Time" ? DateKind::Time
                                            : DateKind::DateTime;

    const bool numeric = style == RowStyle::Number || style == RowStyle::Color
                         || EqualsNoCase(keys[L"DataType"], L"Integer") || EqualsNoCase(keys[L"DataType"], L"Long");
    wholeNumber = !fraction && (wholeNumber || numeric);
    minimum = ParseWhole(keys[L"Min"]).value_or(minimum);
    if (wholeNumber)
        maximum = ParseWhole(keys[L"Max"]).value_or(maximum);
    else
        maxLength = std::max(ParseInt(keys[L"Max"]).value_or(static_cast<int>(maxLength)), 0);

    if (style == RowStyle::Table)
        ApplyTable(*this, keys);
    else
        ApplyChoices(*this, keys);
    ApplyPictures(*this);
}

void Descriptor::TakeEnumeration(const std::vector<EnumeratedValue>& values)
{
    choices.clear();
    for (const auto& [name, number] : values) {
        const std::wstring value = std::to_wstring(number);
        // A name given later for a value already named is the name the value is written with.
        const auto same = std::ranges::find(choices, value, &Choice::value);
        if (same == choices.end())
            choices.push_back({name + L'!', value});
        else
            same->text = name + L'!';
    }
    ApplyPictures(*this);
}

std::wstring Descriptor::Display(const std::wstring& value) const
{
    // The choices of a text that is typed are explanations ("# - Number"), not names.
    const bool named = style == RowStyle::Choice || wholeNumber;
    for (const Choice& choice : choices) {
        if (named && EqualsNoCase(choice.value, value))
            return choice.text;
    }
    // A value that is none of the choices is no value the row can show.
    if (style == RowStyle::Choice && !choices.empty())
        return L"";
    const std::optional<int64_t> number = wholeNumber ? ParseWhole(value) : std::nullopt;
    if (style == RowStyle::Color && number && *number >= 0 && *number <= kLargestRgb)
        return Format(L"%d, %d, %d", GetRValue(*number), GetGValue(*number), GetBValue(*number));
    if (number && *number < 0 && ShowsNegated(*this))
        return std::to_wstring(-*number);
    if (style == RowStyle::Table) {
        std::vector<std::wstring> firstCells;
        for (const auto& row : ReadTable(*this, value))
            firstCells.push_back(row.front());
        return Join(firstCells, L", ");
    }
    return lowerCase ? ToLower(value) : value;
}

std::optional<std::wstring> Descriptor::Parse(const std::wstring& typed) const
{
    for (const Choice& choice : choices) {
        if ((style == RowStyle::Choice || wholeNumber) && EqualsNoCase(choice.text, Trim(typed)))
            return choice.value;
    }
    if (style == RowStyle::Choice || (maxLength && typed.size() > maxLength))
        return std::nullopt;
    if (wholeNumber || fraction)
        return ParseNumber(*this, typed);
    return lowerCase ? ToLower(typed) : typed;
}

bool Descriptor::IsTypable() const
{
    return !readOnly && style != RowStyle::Boolean && style != RowStyle::Choice && style != RowStyle::Table
           && style != RowStyle::Command && style != RowStyle::StaticText;
}

bool Descriptor::HasList() const
{
    return style == RowStyle::FontName || (!choices.empty() && style != RowStyle::Boolean);
}

bool Descriptor::HasDialog() const
{
    return multiLine || style == RowStyle::Color || style == RowStyle::File || style == RowStyle::DateTime
           || style == RowStyle::Table || style == RowStyle::EditDialog || style == RowStyle::Command;
}

TableRows ReadTable(const Descriptor& descriptor, std::wstring_view value)
{
    TableRows rows;
    const size_t width = descriptor.columns.size();
    size_t index = 0;
    for (std::wstring& cell : descriptor.pipeTable ? Split(value, L'|') : ReadArrayLiteral(value)) {
        if (index % width == 0)
            rows.emplace_back(width);
        rows.back()[index++ % width] = std::move(cell);
    }
    return rows;
}

std::wstring WriteTable(const Descriptor& descriptor, const TableRows& rows)
{
    std::vector<std::wstring> cells;
    for (const auto& row : rows) {
        for (size_t column = 0; column < row.size(); ++column) {
            if (descriptor.pipeTable)
                cells.push_back(row[column]);
            else if (descriptor.columns[column].style == RowStyle::Number)
                cells.push_back(std::to_wstring(ParseInt(row[column]).value_or(0)));
            else
                cells.push_back(Quoted(row[column]));
        }
    }
    return descriptor.pipeTable ? Join(cells, L"|") : L'{' + Join(cells, L",") + L'}';
}

} // namespace kz
