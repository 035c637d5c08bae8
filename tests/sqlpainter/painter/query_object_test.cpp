// Query objects in a real library file: what a save stores, what an open gives back, and what damage does.

#include "kz/shared/library_file.h"
#include "sqlpainter/painter/query_object.h"
#include "tests/harness/scratch.h"
#include "tests/sqlpainter/model_fixture.h"

namespace kz::test {
namespace {

// Runs query text through a library file created anew for each test. The constructor creates an
// empty library in a scratch folder, the tests write entries to it by name, and StoredBytes reads
// them back as raw text. That text is then compared directly or handed to PDV_LoadQueryText, which
// fills the fixture's context.
class QueryObjectTest : public ModelFixture {
protected:
    QueryObjectTest() : m_library(m_folder.Path(L"queries.kzl"))
    {
        EXPECT_EQ(shr_LibCreate(nullptr, m_library.c_str(), L""), LibStatus::Ok);
    }

    std::wstring StoredBytes(const wchar_t* name)
    {
        std::wstring text;
        // A fatal ASSERT needs a void function, so a failed read is only recorded here and the
        // caller still receives whatever text holds.
        EXPECT_EQ(PDV_ReadQueryEntry(m_library.c_str(), name, text), QueryIo::Ok);
        return text;
    }

    // Must stay declared before m_library, whose initializer takes its path from this folder;
    // members are initialized in declaration order.
    ScratchFolder m_folder;
    std::wstring m_library;
};

TEST_F(QueryObjectTest, SyntaxTextAndArgumentsComeBackAsSaved)
{
    m_context.syntaxMode = 1;
    Argument(L"low", arg_type::Number);
    Argument(L"who", arg_type::String);
    const std::wstring sql = L"select emp.name\r\n  from emp\r\n where emp.id > :low and emp.name <> :who";
    const std::wstring stored = PDV_QueryText(&m_context, sql.c_str());
    // The character U+0001 divides the SQL from its arguments. The space after \x0001 also ends
    // the escape, which would otherwise take in the A of ARG as a hex digit.
    EXPECT_EQ(stored, sql + L"\x0001 ARG(NAME = \"low\" TYPE = number)  ARG(NAME = \"who\" TYPE = string) ");
    ASSERT_EQ(PDV_WriteQueryEntry(m_library.c_str(), L"q_emp", stored), QueryIo::Ok);
    // The entry holds the characters and nothing more: no terminator, no byte order mark.
    LibraryFile* file = shr_LibOpen(nullptr, m_library.c_str(), LibMode::Read, 0);
    LibEntryInfo info{};
    ASSERT_EQ(shr_LibEntryGetInfo(file, L"q_emp.srq", &info), LibStatus::Ok);
    EXPECT_EQ(info.size, stored.size() * sizeof(wchar_t));
    shr_LibClose(file);

    // Dropping the arguments first means those checked below can come only from the load.
    shr_MemFree(m_heap, m_context.retrievalArgs);
    m_context.retrievalArgs = nullptr;
    std::wstring syntax, message;
    ASSERT_TRUE(PDV_LoadQueryText(&m_context, StoredBytes(L"q_emp"), &syntax, &message)) << message;
    EXPECT_EQ(syntax, sql);
    ASSERT_NE(m_context.retrievalArgs, nullptr);
    ASSERT_EQ(m_context.retrievalArgs->count, 2);
    EXPECT_STREQ(m_context.retrievalArgs->args[1].name, L"who");
    EXPECT_EQ(m_context.retrievalArgs->args[1].type, arg_type::String);
}

TEST_F(QueryObjectTest, UnreadableKZSelectFailsAndLeavesNothingToSave)
{
    const std::wstring damaged = L"KZSELECT( VERSION(400) TABLE(NAME=\"emp\" ) COLUMN(NAME= )";
    ASSERT_EQ(PDV_WriteQueryEntry(m_library.c_str(), L"q_bad", damaged), QueryIo::Ok);
    std::wstring syntax, message;
    EXPECT_FALSE(PDV_LoadQueryText(&m_context, StoredBytes(L"q_bad"), &syntax, &message));
    // The TABLE clause ahead of the broken COLUMN is well formed, so zero tables shows that a
    // failed load keeps no partial result.
    EXPECT_EQ(PDV_ListCount(m_context.statement->tables), 0);
    EXPECT_EQ(PDV_ListCount(m_context.statement->selection), 0);
    // The stored text is as it was.
    EXPECT_EQ(StoredBytes(L"q_bad"), damaged);
}

TEST_F(QueryObjectTest, LongNamesAndMissingEntries)
{
    const std::wstring longName(120, L'q');
    // The 120-character name is cut to 99 before the four-character suffix is added, giving 103.
    EXPECT_EQ(PDV_QueryEntryName(longName.c_str()), std::wstring(99, L'q') + L".srq");
    std::wstring text;
    // A library that lacks the entry and a library file that does not exist give different
    // results.
    EXPECT_EQ(PDV_ReadQueryEntry(m_library.c_str(), L"nothing", text), QueryIo::OpenEntryFailed);
    EXPECT_EQ(PDV_ReadQueryEntry(m_folder.Path(L"absent.kzl").c_str(), L"q", text), QueryIo::OpenLibraryFailed);
    // Only the first eight characters, exactly, tell KZSELECT text.
    EXPECT_TRUE(PDV_IsKZSelectText(L"KZSELECT( VERSION(400) )"));
    EXPECT_FALSE(PDV_IsKZSelectText(L"kzselect( VERSION(400) )"));
}

} // namespace
} // namespace kz::test
