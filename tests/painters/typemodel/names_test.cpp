// The ready-made names that the design objects and the type model compare and pass.

#include "painters/designobjects/names.h"
#include "support/string_ptr.h"

#include <gtest/gtest.h>

#include <set>

namespace kz {
namespace {

// One expected text at one place of a table. Positions count from 1 and are turned into table
// indexes by At.
struct Entry {
    NameTable table;
    int position; // 1-based, in build order
    std::wstring_view text;
};

// The ends of each table, and the entries that other code finds by their place.
constexpr Entry kEntries[] = {
    {NameTable::Type, 1, L"integer"},
    {NameTable::Type, 15, L"character"},
    {NameTable::Type, 17, L"(array)"},
    {NameTable::Type, 23, L"basictype"},
    {NameTable::Qualifier, 1, L"QN_ArgumentType"},
    {NameTable::Qualifier, 18, L"kz_nvo"},
    {NameTable::Qualifier, 22, L"local"},
    {NameTable::Qualifier, 55, L"hidden"},
    {NameTable::Property, 1, L"Tag"},
    {NameTable::Property, 212, L"Init_Pointer"},
    {NameTable::Property, 236, L"Init_DocumentName"},
    {NameTable::Property, 263, L"color"},
    {NameTable::Property, 331, L"Format"},
    {NameTable::Property, 359, L"Format"},
    {NameTable::Property, 360, L"FontWeight"},
    {NameTable::Property, 473, L"TabbedWindowMouseoverTabTextColor"},
};

// The tables are indexed from 0, so position 473 becomes index 472.
InternedName At(NameTable table, int position)
{
    return {table, static_cast<std::uint16_t>(position - 1)};
}

// Every test gets freshly built tables and frees them afterwards, so a test may free and rebuild
// one without affecting the next.
class InternedNames : public testing::Test {
protected:
    void SetUp() override
    {
        CDS_InitTypeNames();
        CDS_InitQualifierNames();
        CDS_InitPropertyNames();
    }

    void TearDown() override
    {
        CDS_FreeQualifierNames();
        CDS_FreePropertyNames();
        CDS_FreeTypeNames();
    }
};

TEST_F(InternedNames, EachTableHoldsItsEntriesInBuildOrderEachAnObjectOfItsOwn)
{
    // Each size is the last index plus one, which gives 23, 55 and 473 and so the total of 551.
    const std::pair<NameTable, int> sizes[] = {
        {NameTable::Type, static_cast<int>(type_name::Index::BasicType) + 1},
        {NameTable::Qualifier, static_cast<int>(qualifier::Index::Hidden) + 1},
        {NameTable::Property, static_cast<int>(name::Index::TabbedWindowMouseoverTabTextColor) + 1},
    };
    EXPECT_EQ(sizes[0].second + sizes[1].second + sizes[2].second, 551);
    // The set compares addresses, not texts. Two entries that shared an object would collapse into
    // one and leave fewer than 551, even where the texts are equal, as with the two "Format"
    // entries at 331 and 359.
    std::set<IKZ_String*> objects;
    for (const auto& [table, size] : sizes) {
        for (int position = 1; position <= size; ++position) {
            IKZ_String* object = At(table, position);
            ASSERT_NE(object, nullptr) << position;
            EXPECT_EQ(KZStringPtr(object).View(), At(table, position).Text()) << position;
            objects.insert(object);
        }
    }
    EXPECT_EQ(objects.size(), 551u);

    for (const Entry& entry : kEntries)
        EXPECT_EQ(At(entry.table, entry.position).Text(), entry.text) << entry.position;
    // Between the validation names and the first "Format": the edit-mask choices of the column types.
    for (int position = 325; position <= 330; ++position)
        EXPECT_TRUE(std::wstring_view(At(NameTable::Property, position).Text()).starts_with(L"Style=EditMenu\tItems="))
            << position;
    // The first and the last of the six choices are told apart by a piece of their contents, which
    // fixes the order of the group.
    EXPECT_NE(std::wstring_view(At(NameTable::Property, 325).Text()).find(L"jjj - Julian Day|"),
              std::wstring_view::npos);
    EXPECT_NE(std::wstring_view(At(NameTable::Property, 330).Text()).find(L"[time] - International"),
              std::wstring_view::npos);
}

// Identity and text are separate questions here: the pointers differ, while NameEquals goes by the
// text and accepts a third object that merely reads "Format".
TEST_F(InternedNames, TheTwoFormatEntriesAreTwoObjectsThatBothMatchAVariableNamedFormat)
{
    IKZ_String* columnFormat = name::ColumnFormat;
    IKZ_String* pickerFormat = name::Format;
    EXPECT_NE(columnFormat, pickerFormat);
    const KZStringPtr variable(L"Format");
    EXPECT_TRUE(NameEquals(variable, name::ColumnFormat));
    EXPECT_TRUE(NameEquals(variable, name::Format));
    EXPECT_FALSE(NameEquals(variable, name::FontWeight));
}

TEST_F(InternedNames, FreedTablesHoldNothingAndABuildAfterwardsMakesNewObjects)
{
    // Holding the old object across the free keeps its address in use, so the rebuilt name cannot
    // land there and make the comparison below fail by chance.
    const KZStringPtr kept(static_cast<IKZ_String*>(name::Width));
    CDS_FreePropertyNames();
    // The constant looks its object up at each conversion, so it yields null once its table is
    // freed and the new object after the rebuild. The type names are untouched, as each table is
    // freed on its own.
    EXPECT_EQ(static_cast<IKZ_String*>(name::Width), nullptr);
    EXPECT_NE(static_cast<IKZ_String*>(type_name::Integer), nullptr);
    CDS_InitPropertyNames();
    EXPECT_NE(static_cast<IKZ_String*>(name::Width), kept.Get());
    EXPECT_EQ(KZStringPtr(static_cast<IKZ_String*>(name::Width)).View(), L"Width");
}

} // namespace
} // namespace kz
