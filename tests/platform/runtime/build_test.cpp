// Rebuilding, references, delivery without sources, and profiling.

#include "kz/runtime/build.h"
#include "support/file.h"
#include "support/library.h"
#include "support/text.h"
#include "tests/harness/script_session.h"

namespace kz::test {
namespace {

// Checks the build from library sources to a program delivered without them. The fixture fills a
// fresh session with two functions, a window that calls one of them and a window that descends
// from it, so the tests know in advance who depends on whom. Incremental and full rebuilds are
// judged by the entries they compile and by the messages they leave. The link tests turn the same
// library into an output file, then run or read that file by itself, or see that a faulty source
// yields none.
class Building : public testing::Test {
protected:
    void SetUp() override
    {
        // The body holds a comment and a statement continued over a line end with &, so both must
        // get through the build for f_twice to work.
        session.WriteFunction(L"long f_twice (long n)", L"// A comment.\nreturn n * &\n\t2");
        // The unused variable is what the warning test looks for, and nothing else uses this
        // function.
        session.WriteFunction(L"long f_alone ()", L"long ll_unused\nreturn 0");
        session.Write(L"w_a.srw", WindowSource(L"w_a", L"", L"event clicked;X = f_twice(X)\nend event\n"));
        session.Write(L"w_b.srw", DescendantWindowSource(L"w_b", L"w_a"));
    }

    // Gives the names of the entries that an incremental build regenerated, in build order and
    // joined by blanks; an empty text means that nothing was compiled.
    std::wstring CompiledIncrementally()
    {
        struct Progress : RebuildProgress {
            std::vector<std::wstring> names;
        } progress;
        // The callback captures nothing: it reaches the list by casting the step's progress
        // pointer down to Progress, which holds because that very object is handed to cmp_Rebuild
        // below.
        progress.report = [](const RebuildStep* step) {
            if (step->stage == RebuildStage::Regenerating)
                const_cast<Progress*>(static_cast<const Progress*>(step->progress))->names.push_back(step->entry);
            return 1;
        };
        intptr_t result = -1;
        const RebuildOutcome outcome = cmp_Rebuild(session, RebuildMode::Incremental, &progress, &result);
        EXPECT_EQ(result, static_cast<intptr_t>(outcome)) << "the outcome is also in the result word";
        const auto& names = progress.names;
        return Join(names, L" ");
    }

    ScriptSession session;
};

TEST_F(Building, AnIncrementalBuildCompilesWhatChangedAndWhatUsesIt)
{
    // The first build compiles everything, the second nothing. A new argument type for f_twice
    // then pulls in its caller w_a, but not w_b, which just descends from w_a.
    EXPECT_EQ(CompiledIncrementally(), L"f_alone f_twice sample w_a w_b");
    EXPECT_EQ(CompiledIncrementally(), L"");
    session.WriteFunction(L"long f_twice (string n)", L"return 0");
    EXPECT_EQ(CompiledIncrementally(), L"f_twice w_a");
    EXPECT_EQ(session.Messages(), L"w_a.cb_1.clicked.1: Error C0021: Bad argument list for f_twice: (integer)");
    // The error item's text also carries the place of the error as key=value pairs.
    const std::wstring link = cmp_GetErrors(session.Compiler())->items->text;
    for (const wchar_t* key : {L"entry=w_a", L"control=cb_1", L"event=clicked", L"line=1"})
        EXPECT_NE(link.find(key), link.npos) << ToUtf8(link);
    // An entry that failed is compiled again although no source changed; f_twice, which succeeded,
    // is left out.
    EXPECT_EQ(CompiledIncrementally(), L"w_a");
}

TEST_F(Building, WarnsOfUnusedVariablesWhenAsked)
{
    // The option holds for one rebuild: the second full build compiles the same sources and comes
    // out clean.
    cmp_RebuildOptionSet(session.Compiler());
    EXPECT_EQ(cmp_Rebuild(session, RebuildMode::Full, nullptr, nullptr), RebuildOutcome::Warnings);
    EXPECT_EQ(session.Messages(), L"f_alone.f_alone.1: Warning C0041: The variable ll_unused is never used.");
    EXPECT_EQ(cmp_Rebuild(session, RebuildMode::Full, nullptr, nullptr), RebuildOutcome::Clean);
}

TEST_F(Building, ListsReferences)
{
    // A call counts as a plain reference (0), inheritance as an ancestor (1).
    for (const auto& [name, expected] : {std::pair(L"w_a", L"f_twice 0"), std::pair(L"w_b", L"w_a 1")}) {
        int count = 0;
        const HeapBlock<ObjectReference> references(
            vm_GetObjectReferences(session, session.LibraryPath(), name, objectkind::Window, &count));
        ASSERT_EQ(count, 1);
        EXPECT_EQ(Format(L"%s %d", references->name, references->isAncestor), expected);
    }
}

TEST_F(Building, ALinkedLibraryRunsWithoutSources)
{
    session.Write(
        L"sample.sra",
        ApplicationSource(L"event open;/* two\nlines */ if f_twice(4) <> 8 then halt\nlong n = 1 / 0\nend event\n"
                          L"event systemerror;if error.Line = 3 then error.Line = f_twice(1)\nend event"));
    const std::wstring output = session.Folder().Path(L"sample.kzd");
    const wchar_t* library = session.LibraryPath();
    ASSERT_TRUE(vm_LinkLibraries(session, &library, 1, output.c_str()));
    EXPECT_EQ(vm_LibraryFindEntry(session, output.c_str(), L"sample.sra"), -1);

    // A second session whose library list is replaced by the linked file, so the run can't fall
    // back on the sources.
    const ScriptSession delivered;
    const wchar_t* linked = output.c_str();
    const std::wstring report = delivered.Folder().Path(L"run.kzp");
    vm_LibListSet(delivered, &linked, 1);
    ASSERT_TRUE(vm_ProfStart(delivered, report.c_str(), 0));
    vm_ProfEnableActivity(delivered, 1);
    ASSERT_TRUE(vm_RunApplicationLibrary(delivered.Host(), linked, L"sample", nullptr, nullptr, 0));
    ASSERT_TRUE(vm_ProfFlush(delivered));
    EXPECT_NE(delivered.Folder().Read(L"run.kzp").find("f_twice.f_twice\t\t2\t"), std::string::npos);
}

// A program's Ravelin controls read their data objects from it: each object goes in as stored, and the first library
// of the list that holds one gives it.
TEST_F(Building, ALinkedLibraryCarriesTheRavelinObjects)
{
    const std::wstring staff = L"ravelin(style=grid) table(select=\"SELECT emp_id FROM employee\")";
    session.Write(L"d_staff.srd", staff);
    const std::wstring second = session.Folder().Path(L"second.kzl");
    ASSERT_EQ(shr_LibCreate(nullptr, second.c_str(), L""), LibStatus::Ok);
    {
        // The inner block ends the writing Library before the link opens the file.
        Library library(second, LibMode::Write);
        ASSERT_EQ(library.WriteSource(L"d_staff.rvo", L"ravelin(style=freeform)"), LibStatus::Ok);
        ASSERT_EQ(library.WriteSource(L"d_other.rvo", L"ravelin(style=tabular)"), LibStatus::Ok);
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }
    const std::wstring output = session.Folder().Path(L"sample.kzd");
    // The order matters: both libraries hold d_staff, under different extensions, and the first
    // one's must win. The duplicate is recognised by name without extension, so d_staff.rvo is
    // absent from the output while d_other.rvo comes through.
    const wchar_t* libraries[] = {session.LibraryPath(), second.c_str()};
    ASSERT_TRUE(vm_LinkLibraries(session, libraries, 2, output.c_str()));

    const Library linked(output, LibMode::Read);
    std::wstring source;
    EXPECT_EQ(linked.ReadSource(L"d_staff.srd", source), LibStatus::Ok);
    EXPECT_EQ(source, staff);
    EXPECT_FALSE(linked.Has(L"d_staff.rvo"));
    EXPECT_EQ(linked.ReadSource(L"d_other.rvo", source), LibStatus::Ok);
    EXPECT_EQ(source, L"ravelin(style=tabular)");
}

TEST_F(Building, AnObjectWithErrorsStopsTheLink)
{
    // No rebuild precedes the link, so the link itself has to find the undefined variable; it then
    // leaves no output file behind.
    session.WriteFunction(L"long f_alone ()", L"return x");
    const std::wstring output = session.Folder().Path(L"sample.kzd");
    const wchar_t* library = session.LibraryPath();
    EXPECT_FALSE(vm_LinkLibraries(session, &library, 1, output.c_str()));
    int count = 0;
    EXPECT_STREQ(*vm_GetLinkErrors(session, &count), L"f_alone.f_alone.1: Error C0015: Undefined variable: x");
    EXPECT_FALSE(FileExists(output));
}

} // namespace
} // namespace kz::test
