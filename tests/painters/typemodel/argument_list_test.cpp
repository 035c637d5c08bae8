/*
 * Argument records, written by hand or read from a compiled function, go through
 * FuncGetArgsServiceImp::Run, and the block that comes back is compared entry by entry. The
 * Entries helper sits between the two: it copies the block into strings of its own, checks the
 * block's end and gives the memory back. The script session supplies the heap for all of this, and
 * the context passes the session on to the service.
 */
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "painters/scriptviews/completion/argument_list_service.h"
#include "painters/typemodel/runtime_list.h"

#include "tests/harness/script_session.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

// The counts are constant because the fixture owns the object as a plain member, so no Release may
// delete it.
struct Context final : tagThis {
    HRESULT KZ_CALL QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG KZ_CALL AddRef() override { return 1; }
    ULONG KZ_CALL Release() override { return 1; }
};

// Holds copies of the texts, since the block they come from is freed before a test compares them.
struct Entry {
    std::wstring name;
    std::wstring typeName;
    ArgumentPassing passing;
};

class ArgumentList : public testing::Test {
protected:
    void SetUp() override { context.session = session; }

    kz::Heap* Heap() const { return static_cast<RuntimeSession*>(session)->heap; }

    // The block's entries, which must be followed by one of zeros; the block goes back to the session's heap.
    std::vector<Entry> Entries(ArgumentInfo* records, int count)
    {
        // A null block gives an empty vector, the same as a block that counts no entries, so
        // callers cannot tell the two apart.
        tagArgumentList* block = FuncGetArgsServiceImp::Run(&context, records, count);
        std::vector<Entry> entries;
        if (!block)
            return entries;
        EXPECT_EQ(block->reserved, 0);
        EXPECT_EQ(block->reserved2, 0);
        for (const tagArgumentEntry& entry : block->Entries())
            entries.push_back({entry.name, entry.typeName, entry.passing});
        // The closing entry lies at index count, just behind the counted ones: with 4 records it
        // is entry 4. It is reached by pointer because the count leaves it out.
        const tagArgumentEntry& end = *(block->Entries().data() + block->count);
        EXPECT_TRUE(!end.name[0] && !end.typeName[0] && end.passing == ArgumentPassing::Value);
        shr_MemFree(Heap(), block);
        return entries;
    }

    test::ScriptSession session;
    Context context;
};

// Names and types are cut to 40 characters, an array's name has its bounds, and where a variable argument list
// begins there is only "...".
TEST_F(ArgumentList, EachRecordBecomesAnEntryOfFixedWidth)
{
    // Both lengths, 50 and 45, exceed the limit of 40, so the name and the type are each cut once.
    const std::wstring longName(50, L'n'), longType(45, L't');
    const ArgumentInfo given[] = {
        {longName.c_str(), L"long", Passing::Value, false, nullptr},
        {L"values", L"integer", Passing::Reference, true, L"[0 to 2, 4]"},
        {L"rest", L"string", Passing::VariableList, true, L"[9]"},
        {L"fixed", longType.c_str(), Passing::ReadOnly, false, nullptr},
    };
    // Only the records are copied to the heap; their text pointers still lead to the literals and
    // to the two long strings, which outlive the call.
    auto* records = static_cast<ArgumentInfo*>(shr_MemAlloc(Heap(), sizeof(given)));
    std::copy(std::begin(given), std::end(given), records);

    const std::vector<Entry> entries = Entries(records, 4);
    ASSERT_EQ(entries.size(), 4u);
    // The third record loses its name, its type, its bounds and its passing: "rest", "string" and
    // "[9]" leave "..." and an empty type passed by value.
    const Entry expected[] = {
        {longName.substr(0, 40), L"long", ArgumentPassing::Value},
        {L"values[0 to 2, 4]", L"integer", ArgumentPassing::Reference},
        {L"...", L"", ArgumentPassing::Value},
        {L"fixed", longType.substr(0, 40), ArgumentPassing::ReadOnly},
    };
    for (size_t index = 0; index < entries.size(); ++index) {
        EXPECT_EQ(entries[index].name, expected[index].name) << index;
        EXPECT_EQ(entries[index].typeName, expected[index].typeName) << index;
        EXPECT_EQ(entries[index].passing, expected[index].passing) << index;
    }

    // Having no records and having a block with a count of zero both lead to no entries.
    EXPECT_TRUE(Entries(nullptr, 0).empty());
    EXPECT_TRUE(Entries(static_cast<ArgumentInfo*>(shr_MemAlloc(Heap(), 8)), 0).empty());
}

TEST_F(ArgumentList, ReadsAScriptsSignature)
{
    // One argument for each way of passing; b is also an array without bounds, so its brackets
    // stay empty and follow the name, not the type.
    session.WriteFunction(L"long f_three (long a, ref integer b[], readonly string c)", L"return a");
    session.WriteFunction(L"long f_none ()", L"return 0");
    ASSERT_EQ(session.Rebuild(), L"");
    const auto signature = [&](const wchar_t* name) {
        const ClassHandle function = session.Class(name);
        const auto scripts = RuntimeList(vm_ClassListFunctions, session, function, true, false);
        EXPECT_GT(scripts.size(), 0u);
        int count = -1;
        ArgumentInfo* records = vm_ScriptGetSignature(session, function, scripts[0], &count, nullptr, nullptr);
        return Entries(records, count);
    };

    const std::vector<Entry> entries = signature(L"f_three");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name + L' ' + entries[0].typeName, L"a long");
    EXPECT_EQ(entries[1].name + L' ' + entries[1].typeName, L"b[] integer");
    EXPECT_EQ(entries[2].name + L' ' + entries[2].typeName, L"c string");
    EXPECT_EQ(entries[0].passing, ArgumentPassing::Value);
    EXPECT_EQ(entries[1].passing, ArgumentPassing::Reference);
    EXPECT_EQ(entries[2].passing, ArgumentPassing::ReadOnly);
    EXPECT_TRUE(signature(L"f_none").empty());
}

} // namespace
} // namespace kz
