#include "painters/designobjects/names.h"

#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

// The edit masks that a Ravelin column offers, by its data type.
constexpr wchar_t kMaskDate[] =
    L"Style=EditMenu\tItems=dd - Day of Month|mm - Month Number|yy - Year|jjj - Julian Day|"
    L"mmm - Month Abbreviation|yyyy - Century and Year|[date] - International|mm/dd/yy|dd/mm/yy|mm/dd/yyyy|"
    L"dd/mm/yyyy|dd/mmm/yy|jjj/yy|jjj/yyyy\tValues=dd|mm|yy|jjj|mmm|yyyy|[date]|mm/dd/yy|dd/mm/yy|mm/dd/yyyy|"
    L"dd/mm/yyyy|dd/mmm/yy|jjj/yy|jjj/yyyy";
constexpr wchar_t kMaskDateTime[] =
    L"Style=EditMenu\tItems=dd - Day of Month|mm - Month Number|yy - Year|jjj - Julian day|"
    L"mmm - Month Abbreviation|yyyy - Century and Year|hh:mm:ss:fff - Hour:Minute:Second:Fraction|"
    L"[date] [time] - International|mm/dd/yy hh:mm:ss|mm/dd/yyyy hh:mm:ss|dd/mm/yyyy hh:mm:ss|jjj/yy hh:mm:ss|"
    L"jjj/yyyy hh:mm:ss|mm/dd/yy hh:mm:ss:ffffff\tValues=dd|mm|yy|jjj|mmm|yyyy|hh:mm:ss:fff|[date] [time]|"
    L"mm/dd/yy hh:mm:ss|mm/dd/yyyy hh:mm:ss|dd/mm/yyyy hh:mm:ss|jjj/yy hh:mm:ss|jjj/yyyy hh:mm:ss|"
    L"mm/dd/yy hh:mm:ss:ffffff";
constexpr wchar_t kMaskOther[] =
    L"Style=EditMenu\tItems=XXXXXXXXXXXXXXXXXXXX|###,###.00|mm/dd/yy|hh:mm:ss:fff|"
    L"mm/dd/yy hh:mm:ss:fff\tValues=XXXXXXXXXXXXXXXXXXXX|###,###.00|mm/dd/yy|hh:mm:ss:fff|mm/dd/yy hh:mm:ss:fff";
constexpr wchar_t kMaskNumber[] =
    L"Style=EditMenu\tItems=# - Number|[currency(7)] - International|###,###.00|#####\tValues=#|[currency(7)]|"
    L"###,###.00|#####";
constexpr wchar_t kMaskString[] =
    L"Style=EditMenu\tItems=! - Upper case|^ - Lower case|# - Number|a - Alphanumeric|x - Any character|"
    L"###-##-####|#####|None\tValues=!|^|#|a|x|###-##-####|#####|None";
constexpr wchar_t kMaskTime[] =
    L"Style=EditMenu\tItems=hh:mm:ss:fff - Hour:Minute:Second:Fraction|[time] - International|hh:mm:ss|"
    L"hh:mm:ss:fff|hh:mm:ss:ffffff\tValues=hh:mm:ss:fff|[time]|hh:mm:ss|hh:mm:ss:fff|hh:mm:ss:ffffff";

#define KZ_SAME_TEXT(id) L"" #id,
#define KZ_NAMED_TEXT(id, text) text,
constexpr const wchar_t* kTypeTexts[] = {KZ_TYPE_NAMES(KZ_SAME_TEXT, KZ_NAMED_TEXT)};
constexpr const wchar_t* kQualifierTexts[] = {KZ_QUALIFIER_NAMES(KZ_SAME_TEXT, KZ_NAMED_TEXT)};
constexpr const wchar_t* kPropertyTexts[] = {KZ_PROPERTY_NAMES(KZ_SAME_TEXT, KZ_NAMED_TEXT)};

struct Table {
    std::span<const wchar_t* const> texts;
    std::vector<KZStringPtr> objects;
};

Table& TableOf(NameTable table)
{
    static Table tables[] = {{kTypeTexts, {}}, {kQualifierTexts, {}}, {kPropertyTexts, {}}};
    return tables[static_cast<size_t>(table)];
}

void Build(NameTable which)
{
    Table& table = TableOf(which);
    table.objects.clear();
    for (const wchar_t* text : table.texts)
        table.objects.emplace_back(text);
}

} // namespace

InternedName::operator IKZ_String*() const
{
    const auto& objects = TableOf(table).objects;
    return index < objects.size() ? objects[index].Get() : nullptr;
}

const wchar_t* InternedName::Text() const
{
    return TableOf(table).texts[index];
}

bool NameEquals(IKZ_String* name, InternedName other)
{
    return EqualsNoCase(TextOf(name), other.Text());
}

void CDS_InitTypeNames()
{
    Build(NameTable::Type);
}

void CDS_FreeTypeNames()
{
    TableOf(NameTable::Type).objects.clear();
}

void CDS_InitQualifierNames()
{
    Build(NameTable::Qualifier);
}

void CDS_FreeQualifierNames()
{
    TableOf(NameTable::Qualifier).objects.clear();
}

void CDS_InitPropertyNames()
{
    Build(NameTable::Property);
}

void CDS_FreePropertyNames()
{
    TableOf(NameTable::Property).objects.clear();
}

} // namespace kz
