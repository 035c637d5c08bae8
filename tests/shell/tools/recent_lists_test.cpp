/*
 * Checks the lists of recently used items, first through the store on a bare key and then through
 * whole runs of the IDE. A list keeps its entries in one-character slots, and the MRUList value
 * holds the slot names in order, newest first. The tests on the IDE prepare the profile and
 * registry before the start, and read the stored lists after the exit.
 */
#include "kz/runtime/commands.h"
#include "shell/tools/recent_list_store.h"
#include "shell/tools/recent_lists.h"
#include "support/profile.h"
#include "tests/harness/sample_workspace.h"

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

TEST(RecentListStore, ReusesSlotsAndShrinksToItsMaximum)
{
    Key key;
    shr_KeyFileOpen(L"", KEY_WRITE, key.Out());
    // An order that names no existing slot must be taken as an empty list.
    key.SetText(L"MRUList", L"??");
    const tools::RecentListStore list(key, 3);
    // With room for three, a, b and c fill slots 0, 1 and 2. A matches a regardless of case, so it
    // takes over slot 0 and moves to the front. Then d replaces the oldest entry, b, in slot 1,
    // which gives the order 102.
    for (const wchar_t* url : {L"a", L"b", L"c", L"A", L"d"})
        list.AddEntry(url);
    EXPECT_EQ(list.Entries(), (Texts{L"d", L"A", L"c"}));
    EXPECT_EQ(key.Text(L"MRUList"), L"102");

    list.RemoveEntry(L"a");
    // After the removal d and c are left. A maximum of -5 works as 1, so c goes, and its slot
    // value must be deleted along with its place in the order.
    EXPECT_EQ(tools::RecentListStore(key, -5).Entries(), Texts{L"d"});
    EXPECT_EQ(key.ValueNames(), (Texts{L"MRUList", L"1"}));
}

TEST(RecentLists, ReopenTheOlderWorkspaceAndItsObject)
{
    const CommandId newestObject = tools::RecentListOf(tools::RecentKind::Objects).firstCommand;
    const CommandId secondWorkspace = tools::RecentListOf(tools::RecentKind::Workspaces).firstCommand + 1;
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.StartWithWindow(ide, L"w_main");
    ide.Command(cmd::CloseSheet);
    ASSERT_EQ(ide.Exit(), 0u);

    // Starting with another workspace pushes the sample to second place, which is why the command
    // after the first one reopens it.
    ide.Start(L"/w " + ide.Folder().Write(L"other.kzw", "Korvane keys 1\nend\n"));
    EXPECT_BECOMES(ide.Frame().Text(), L"other - Tamsley Korvane");
    ide.Command(secondWorkspace);
    EXPECT_BECOMES(ide.Frame().Text(), L"sample - Tamsley Korvane");
    ide.Command(newestObject);
    ide.Sheet(L"w_main");
}

TEST(ReportingVariant, ListsItsLibraryAndLeavesAbsentOptionsAlone)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Build();
    // Set before the start, so that confirming the sheet in this variant would show up as a
    // changed value if the page wrote an option it does not offer.
    shr_ProfilePutString(L"kz", L"UseZp1", L"1");
    ide.Start(L"-reporting /appname sample /library " + workspace.LibraryPath());
    ide.Command(cmd::SystemOptions);
    AnswerDialog(L"System Options");
    ASSERT_EQ(ide.Exit(), 0u);

    EXPECT_EQ(ReadProfileText(L"kz", L"UseZp1"), L"1");
    const Key product = Key::Registry(HKEY_CURRENT_USER, L"Software\\Orlwick\\Nexmire\\17.0", KEY_READ);
    const Key recent = product.Open(L"Application").Open(L"MRUList");
    // A missing value turns into an empty text, so the check fails cleanly instead of reading an
    // empty optional.
    EXPECT_NE(recent.Text(L"0").value_or(L"").find(L"sample.kzl"), std::wstring::npos);
}

// The pages store at most ten connections, but a longer length set in the profile is kept as far as the menu goes.
TEST(RecentLists, ConnectionsKeepTheLengthThatTheProfileGives)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    workspace.Build();
    shr_ProfilePutString(L"kz", L"RecentConnections", L"12");
    const Key product = Key::Registry(HKEY_CURRENT_USER, L"Software\\Orlwick\\Nexmire\\17.0", KEY_ALL_ACCESS);
    const Key list = product.Create(L"Connection").Create(L"MRUList");
    // Fourteen slots against a length of 12: the two oldest, C and D, must drop off the end,
    // leaving 0123456789AB.
    const std::wstring order = L"0123456789ABCD";
    for (const wchar_t slot : order)
        list.SetText({&slot, 1}, L"dbprofile:" + std::wstring(1, slot));
    list.SetText(L"MRUList", order);
    ide.Start(L"-reporting /appname sample /library " + workspace.LibraryPath());
    ASSERT_EQ(ide.Exit(), 0u);
    EXPECT_EQ(list.Text(L"MRUList"), order.substr(0, 12));
    product.Open(L"Connection").DeleteKey(L"MRUList");
    shr_ProfilePutString(L"kz", L"RecentConnections", L"5");
}

} // namespace
} // namespace kz::test
