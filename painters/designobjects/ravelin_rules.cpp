/*
 * Turns data type codes, style flags and column type names into the choice lists, descriptors and
 * texts of the property rows. The functions keep no state and work from constant tables, so a
 * result depends on the arguments alone. Two numberings run side by side: MaskKindDigit sorts type
 * codes into 0 to 4, while FormatKind sorts type names into 0 and 80 to 84, the kind that
 * SampleText, DefaultFormat and FormatChoices take. Choice lists pair Items with Values by
 * position, so both have to grow in step.
 */
#include "painters/designobjects/ravelin_rules.h"

#include <algorithm>
#include <vector>

#include "kz/ravelin/painter.h"
#include "support/text.h"

namespace kz::rvrules {
namespace {

// Tabs part the keys, and only the UI key tells the three date and time descriptors apart. The
// literal breaks inside the label, so the blank before the break is needed: without it the joined
// text would read "SpinMin".
constexpr wchar_t kSpinDateTime[] = L"DataType=Long\tGroup=Edit\tOrder=0\tStyle=DateTime\tUI=DateTime\tLabel=Spin "
                                    L"Min\tHelp=911\tExtra=Min=1\tMax=2147483647";
constexpr wchar_t kSpinDate[] = L"DataType=Long\tGroup=Edit\tOrder=0\tStyle=DateTime\tUI=Date\tLabel=Spin "
                                L"Min\tHelp=911\tExtra=Min=1\tMax=2147483647";
constexpr wchar_t kSpinTime[] = L"DataType=Long\tGroup=Edit\tOrder=0\tStyle=DateTime\tUI=Time\tLabel=Spin "
                                L"Min\tHelp=911\tExtra=Min=1\tMax=2147483647";

constexpr MaskChoices kText{kTextMasks, L"XXXXXXXXXXXXXXXXXXXX", L""};
constexpr MaskChoices kNumber{
    kNumberMasks, L"###,###.00",
    L"DataType=Long\tGroup=Edit\tOrder=0\tStyle=Number\tLabel=Spin Min\tHelp=911\tExtra=Min=1\tMax=2147483647"};
constexpr MaskChoices kDateTime{kDateTimeMasks, L"mm/dd/yy hh:mm:ss:fff", kSpinDateTime};
constexpr MaskChoices kDate{kDateMasks, L"mm/dd/yy", kSpinDate};
constexpr MaskChoices kTime{kTimeMasks, L"hh:mm:ss:fff", kSpinTime};
constexpr MaskChoices kOther{kOtherMasks, L"", L""};

struct Factoid {
    const wchar_t* label;
    const wchar_t* keyword;
};

// A new row needs both texts, since FactoidChoices passes over a row in which either is empty.
constexpr Factoid kFactoids[] = {
    {L"Default", L"DEFAULT"},
    {L"None", L"NONE"},
    {L"Currency", L"CURRENCY"},
    {L"Date", L"DATE"},
    {L"E-mail", L"EMAIL"},
    {L"Filename", L"FILENAME"},
    {L"Number", L"NUMBER"},
    {L"Percent", L"PERCENT"},
    {L"Postal Code", L"POSTALCODE"},
    {L"System Dictionary", L"SYSDICT"},
    {L"Telephone", L"TELEPHONE"},
    {L"Time", L"TIME"},
    {L"Web", L"WEB"},
    {L"Word List", L"WORDLIST"},
    {L"Digit", L"DIGIT"},
    {L"One Char", L"ONECHAR"},
    {L"Upper Char", L"UPPERCHAR"},
    {L"Bopomofo", L"BOPOMOFO"},
    {L"Hangul Common", L"HANGUL_COMMON"},
    {L"Hiragana", L"HIRAGANA"},
    {L"Jamo", L"JAMO"},
    {L"Japanese Common", L"JPN_COMMON"},
    {L"Kanji Common", L"KANJI_COMMON"},
    {L"Katakana", L"KATAKANA"},
    {L"Korean Common", L"KOR_COMMON"},
    {L"Simplified Chinese Common", L"CHS_COMMON"},
    {L"Traditional Chinese Common", L"CHT_COMMON"},
};

// Codes 10 and 13 both belong to the range. MaskKindDigit and MaskChoicesFor share this test, so a
// code that gets digit 1 also gets the number masks.
bool IsNumberType(int dataType)
{
    return dataType == rvdt::Number || (dataType >= 10 && dataType <= 13);
}

} // namespace

std::wstring StyleTypeValue(DWORD flags)
{
    // The order decides when several bits are set: CheckBox together with EditMask gives CheckBox.
    // The result is the bit's own value in decimal, and flags with none of these bits give "1".
    constexpr DWORD kOrder[] = {rves::CheckBox,     rves::DropDownObject, rves::DropDownList, rves::EditMask,
                                rves::RadioButtons, rves::InkEdit,        rves::RichText};
    for (const DWORD bit : kOrder) {
        if (flags & bit)
            return std::to_wstring(bit);
    }
    return L"1";
}

int MaskKindDigit(int dataType)
{
    if (IsNumberType(dataType))
        return 1;
    switch (dataType) {
    case rvdt::Date: return 2;
    case rvdt::Time: return 3;
    case rvdt::DateTime: return 4;
    default: return 0;
    }
}

bool OffersStyle(int styleType, std::wstring_view styleDataType, int dataType)
{
    constexpr int kEditMaskStyle = 90;
    if (styleType != kEditMaskStyle)
        return true;
    // Only the first character counts. "4" matches date and time columns, an empty text counts as
    // 0, and a letter such as A gives 17, which MaskKindDigit never returns.
    const int digit = styleDataType.empty() ? 0 : styleDataType[0] - L'0';
    return digit == MaskKindDigit(dataType);
}

// The reference is to a constant that lasts as long as the program, so the caller may keep it.
const MaskChoices& MaskChoicesFor(int dataType)
{
    if (dataType == rvdt::Text)
        return kText;
    if (IsNumberType(dataType))
        return kNumber;
    switch (dataType) {
    case rvdt::DateTime: return kDateTime;
    case rvdt::Date: return kDate;
    case rvdt::Time: return kTime;
    default: return kOther;
    }
}

std::optional<std::pair<std::wstring, std::wstring>> ParseSpinRange(std::wstring_view text)
{
    if (text.empty())
        return std::nullopt;
    // The search starts at the second character, so a tilde in first place is not taken for the
    // separator. "1~~100" splits at index 1 into "1" and, once the run of tildes is dropped,
    // "100"; "5~" gives "5" and an empty maximum.
    const size_t tilde = text.find(L'~', 1);
    if (tilde == text.npos)
        return std::nullopt;
    std::wstring_view rest = text.substr(tilde);
    while (rest.starts_with(L'~'))
        rest.remove_prefix(1);
    return std::pair{std::wstring(text.substr(0, tilde)), std::wstring(rest)};
}

int FormatKind(std::wstring_view columnType, bool computed)
{
    // Types that may carry a size are matched by their beginning, so "char(20)" gives 80 and
    // "decimal(2)" gives 81. The others must match whole, and case counts.
    if (columnType.starts_with(L"char") || columnType == L"timestamp")
        return 80;
    if (columnType == L"datetime")
        return 84;
    if (columnType == L"date")
        return 82;
    if (columnType == L"time")
        return 83;
    if (columnType == L"number" || columnType == L"long" || columnType.starts_with(L"decimal"))
        return 81;
    if (columnType == L"real")
        return computed ? 0 : 81;
    return 0;
}

const wchar_t* SampleText(int kind)
{
    switch (kind) {
    case 81: return L"1234567890";
    case 82: return L"1/2/34";
    case 83: return L"1:2:34";
    case 84: return L"1/2/34 5:6:7";
    default: return L"ABCDEFG";
    }
}

const wchar_t* DefaultFormat(int kind)
{
    switch (kind) {
    case 82: return L"[SHORTDATE]";
    case 83: return L"[TIME]";
    case 84: return L"[SHORTDATE] [TIME]";
    default: return L"[GENERAL]";
    }
}

std::wstring FormatChoices(std::span<const DisplayFormat> formats, int kind, const std::wstring& current)
{
    std::vector<std::wstring> names;
    std::vector<std::wstring> values;
    for (const DisplayFormat& format : formats) {
        if (format.kind == kind) {
            names.push_back(format.name);
            values.push_back(format.format);
        }
    }
    if (names.empty()) {
        if (!current.empty() && current != L"[General]")
            return Format(L"Style=EditMenu\tItems=%s|[General]\tValues=%s|[General]", current.c_str(), current.c_str());
        return L"Style=EditMenu\tItems=[General]\tValues=[General]";
    }
    // The current format is sought among the values, not the names, and is added under its own
    // text so that the list still contains it. With one entry Short for "m/d/yy" and "yyyy" as
    // current, Items becomes "Short|yyyy" and Values "m/d/yy|yyyy".
    if (!current.empty() && std::ranges::find(values, current) == values.end()) {
        names.push_back(current);
        values.push_back(current);
    }
    return L"Style=EditMenu\tItems=" + Join(names, L"|") + L"\tValues=" + Join(values, L"|");
}

std::wstring FactoidChoices()
{
    std::vector<std::wstring> labels;
    std::vector<std::wstring> keywords;
    for (const Factoid& factoid : kFactoids) {
        if (*factoid.label && *factoid.keyword) {
            labels.push_back(factoid.label);
            keywords.push_back(factoid.keyword);
        }
    }
    if (labels.empty())
        return L"Style=EditMenu\tItems=Default\tValues=DEFAULT";
    return L"Style=EditMenu\tItems=" + Join(labels, L"|") + L"\tValues=" + Join(keywords, L"|");
}

std::wstring Assignment(std::wstring_view object, std::wstring_view attribute, std::wstring_view value)
{
    // TildeQuoted supplies the quotes as well as the escapes, so callers pass the bare value:
    // salary, format and 0.00 give salary.format='0.00'.
    return std::wstring(object) + L"." + std::wstring(attribute) + L"=" + TildeQuoted(value);
}

} // namespace kz::rvrules
