/*
 * Turns the three compile-time name lists into string objects that an InternedName finds by table
 * and index. Build fills a table from its texts and the free functions empty it, all on one static
 * set of tables. Text and NameEquals read the constant texts and work without a build, while the
 * conversion to IKZ_String* gives null until its table is built.
 */
#include "painters/designobjects/names.h"

#include "painters/designobjects/ravelin_rules.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

// An entry without a text of its own uses its identifier, so an id Width would give L"Width". The
// header's Index enum expands the same lists, which keeps position and index equal.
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
