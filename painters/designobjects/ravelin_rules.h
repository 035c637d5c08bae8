// What the properties of a data presentation object's columns and computed fields offer and how their texts are
// made: window-free, so that the design objects and their tests share it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "kz/base.h"

namespace kz::rvrules {

// The edit masks that a column offers, by its data type: text, numbers, date and time, date, time, any other.
inline constexpr wchar_t kTextMasks[] =
    L"Style=EditMenu\tItems=! - Upper case|^ - Lower case|# - Number|a - Alphanumeric|x - Any character|"
    L"###-##-####|#####|None\tValues=!|^|#|a|x|###-##-####|#####|None";
inline constexpr wchar_t kNumberMasks[] =
    L"Style=EditMenu\tItems=# - Number|[currency(7)] - International|###,###.00|#####\tValues=#|[currency(7)]|"
    L"###,###.00|#####";
inline constexpr wchar_t kDateTimeMasks[] =
    L"Style=EditMenu\tItems=dd - Day of Month|mm - Month Number|yy - Year|jjj - Julian day|"
    L"mmm - Month Abbreviation|yyyy - Century and Year|hh:mm:ss:fff - Hour:Minute:Second:Fraction|"
    L"[date] [time] - International|mm/dd/yy hh:mm:ss|mm/dd/yyyy hh:mm:ss|dd/mm/yyyy hh:mm:ss|jjj/yy hh:mm:ss|"
    L"jjj/yyyy hh:mm:ss|mm/dd/yy hh:mm:ss:ffffff\tValues=dd|mm|yy|jjj|mmm|yyyy|hh:mm:ss:fff|[date] [time]|"
    L"mm/dd/yy hh:mm:ss|mm/dd/yyyy hh:mm:ss|dd/mm/yyyy hh:mm:ss|jjj/yy hh:mm:ss|jjj/yyyy hh:mm:ss|"
    L"mm/dd/yy hh:mm:ss:ffffff";
inline constexpr wchar_t kDateMasks[] =
    L"Style=EditMenu\tItems=dd - Day of Month|mm - Month Number|yy - Year|jjj - Julian Day|"
    L"mmm - Month Abbreviation|yyyy - Century and Year|[date] - International|mm/dd/yy|dd/mm/yy|mm/dd/yyyy|"
    L"dd/mm/yyyy|dd/mmm/yy|jjj/yy|jjj/yyyy\tValues=dd|mm|yy|jjj|mmm|yyyy|[date]|mm/dd/yy|dd/mm/yy|mm/dd/yyyy|"
    L"dd/mm/yyyy|dd/mmm/yy|jjj/yy|jjj/yyyy";
inline constexpr wchar_t kTimeMasks[] =
    L"Style=EditMenu\tItems=hh:mm:ss:fff - Hour:Minute:Second:Fraction|[time] - International|hh:mm:ss|"
    L"hh:mm:ss:fff|hh:mm:ss:ffffff\tValues=hh:mm:ss:fff|[time]|hh:mm:ss|hh:mm:ss:fff|hh:mm:ss:ffffff";
inline constexpr wchar_t kOtherMasks[] =
    L"Style=EditMenu\tItems=XXXXXXXXXXXXXXXXXXXX|###,###.00|mm/dd/yy|hh:mm:ss:fff|"
    L"mm/dd/yy hh:mm:ss:fff\tValues=XXXXXXXXXXXXXXXXXXXX|###,###.00|mm/dd/yy|hh:mm:ss:fff|mm/dd/yy hh:mm:ss:fff";

// The "EditStyle" value of a set of style flags: the first style bit in the order the choice list gives them.
std::wstring StyleTypeValue(DWORD flags);

// The kind digit that an edit mask style of the database carries for a column's data type code: 1 numbers, 2
// dates, 3 times, 4 date and times, 0 texts and the rest.
int MaskKindDigit(int dataType);
// Whether a style of the database with that type text is offered for a column of the data type code.
bool OffersStyle(int styleType, std::wstring_view styleDataType, int dataType);

// The mask choices of a column's data type code, its default mask (empty when none) and the SpinMin descriptor
// ("Label=Spin Max" for SpinMax).
struct MaskChoices {
    const wchar_t* choices;
    const wchar_t* defaultMask;
    const wchar_t* spinDescriptor;
};
const MaskChoices& MaskChoicesFor(int dataType);

// "min~~max"; the bounds when the text has a "~" after its first character.
std::optional<std::pair<std::wstring, std::wstring>> ParseSpinRange(std::wstring_view text);

// The display format kinds: 80 text, 81 number, 82 date, 83 time, 84 date and time, 0 other.
int FormatKind(std::wstring_view columnType, bool computed);
// The sample text and default format of a kind.
const wchar_t* SampleText(int kind);
const wchar_t* DefaultFormat(int kind);

// An entry of the database's display formats.
struct DisplayFormat {
    std::wstring name;
    std::wstring format;
    int kind;
};
// The Format item's choice list for the kind and current format (empty when none).
std::wstring FormatChoices(std::span<const DisplayFormat> formats, int kind, const std::wstring& current);

// The 27 factoid rows of InkEdit, as one choice list.
std::wstring FactoidChoices();

// "name.attribute='value'" with the value's quotes and tildes escaped.
std::wstring Assignment(std::wstring_view object, std::wstring_view attribute, std::wstring_view value);

} // namespace kz::rvrules
