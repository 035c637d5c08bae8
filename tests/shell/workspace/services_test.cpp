// What other libraries ask of the workspace, its targets and the messaging service.

#include "kz/devservices/application.h"
#include "kz/shared/list_controls.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/messaging.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "kz/shell/targets.h"
#include "kz/shell/tools.h"
#include "kz/shell/util.h"
#include "kz/sourcecontrol/library_manager.h"
#include "shell/toolwindows/output_commands.h"
#include "support/clipboard.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/path.h"
#include "support/window.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/screenshot.h"
#include "tests/shell/workspace/workspace_fixture.h"

#include <shlobj.h>

namespace kz::test {
namespace {

// The sample workspace, to which the suite adds the target "second".
HostedIde& TheIde()
{
    // The tests share this one environment and folder, so what a test changes stays for those
    // after it. Several take TargetsOf(...).front() as "sample" and back() as "second", an order
    // that rests on the workspace entries written here.
    return HostedIde::Shared([](HostedIde& ide) {
        QuietStartProfile();
        const SampleWorkspace sample(ide.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        // Both project files are empty: the deploy tests need the names p_a and p_b to be found
        // beside the library, not a project that can be deployed.
        sample.Write(L"p_a.srj", L"");
        sample.Write(L"p_b.srj", L"");
        dev_ApplicationCreate(L"second", ide.Folder().Path(L"second.kzl").c_str());
        // The second target starts as a copy of the sample's file and then differs in three
        // values: its own application name, its own library, and no library list. What else the
        // sample's file holds is the same for both.
        const Key target = ReadKeyFile(ide.Folder().Write(L"second.kzt", ide.Folder().Read(L"sample.kzt")));
        target.SetText(L"appname", L"second");
        target.SetText(L"applib", L"second.kzl");
        target.DeleteValue(L"liblist");
        target.Flush();
        const Key workspace = ReadKeyFile(ide.Folder().Path(L"sample.kzw"));
        // The entries under Targets are numbered texts, and the path is relative to the workspace
        // file. Entry 1 puts "second" after the sample's own target, which makes it the last one
        // read.
        workspace.Create(L"Targets").SetText(L"1", L"second.kzt");
        workspace.Flush();
        return sample.Arguments();
    });
}

// Fixture for tests that act inside the shared environment. The work runs in lambdas given to
// ide.Run, or to ide.Begin where a dialog has to be answered meanwhile, and the test body then
// looks at files, windows and registry. A test that changes targets, settings or open painters has
// to put back what later tests count on.
class Services : public testing::Test {
protected:
    std::wstring Path(std::wstring_view name) const { return ide.Folder().Path(name); }

    void WithWorkspace(const std::function<void(IKZ_Workspace& workspace, tagThis* root)>& action) const
    {
        // The workspace is looked up anew for each call, so a test that reopens it needs a second
        // WithWorkspace to see the new one. The temporary pointer lives until the action returns,
        // which keeps the reference valid that long and no longer.
        ide.Run([&](tagThis* root) { action(*FindService<IKZ_Workspace>(root->services).Get(), root); });
    }

    // Gives the messaging view of the tab with this name. Asking for a name that has no tab yet
    // makes one, as the test of the thirteenth tab shows, so a mistyped name gives a new tab and
    // no failure.
    static ComPtr<IKZ_MessagingView> View(tagThis* root, const std::wstring& tab)
    {
        ComPtr<IKZ_MessagingView> view;
        FindService<IKZ_MessagingService>(root->services)->GetView(KZStringPtr(tab), nullptr, &view);
        return view;
    }

    // Packs texts into the list object that the target setters take, in the same order. The order
    // matters to callers, since SetTargetList stores the targets as they are listed.
    static ComPtr<IKZ_List> ListOf(const Texts& texts)
    {
        const auto list = MakeList();
        for (const std::wstring& text : texts)
            list->Add(KZStringPtr(text));
        return list;
    }

    HostedIde& ide = TheIde();
};

TEST_F(Services, TargetsFailForTheirOwnReasonsAndLeaveTheActiveOneAlone)
{
    // Writes a key file: the header line, the given values, one to a line, and the closing "end".
    // A case can thus be wrong in its values while the file itself is well formed, unlike
    // damaged.kzt, which lacks even the header.
    const auto file = [&](const wchar_t* name, const std::string& values) {
        return ide.Folder().Write(name, "Korvane keys 1\n" + values + "\nend\n");
    };
    // Each file fails at another point. SAMPLE.kzt differs from the open target in case alone and
    // still counts as the same file. nolib.kzt names no library, while noapp.kzt names one that
    // exists but holds no application "x", which is why the two give different results.
    const std::pair<std::wstring, HRESULT> kCases[] = {
        {Path(L"SAMPLE.kzt"), kTargetAlreadyOpen},
        {Path(L"absent.kzt"), kTargetFileMissing},
        {ide.Folder().Write(L"damaged.kzt", "garbage"), E_FAIL},
        {file(L"nolib.kzt", "type = \"kz\"\nappname = \"x\""), E_FAIL},
        {file(L"noapp.kzt", "type = \"KZ\"\nappname = \"x\"\napplib = \"sample.kzl\""), kTargetBadLibrary},
        {file(L"forms.kzt", "type = \"dnweb\""), kTargetWebFormsUnsupported},
        // Only "web" names a kind of target that is made from its file.
        {file(L"jsp.kzt", "type = \"jspweb\"\nroot = \".\""), E_FAIL},
    };
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis* root) {
        const auto active = ActiveTargetOf(&workspace);
        // The exported name function and the workspace have to agree on the active target before
        // the failures begin.
        EXPECT_STREQ(KZ_UtilGetKZTargetName(), NameOf(active.Get()).c_str());
        for (const auto& [path, expected] : kCases) {
            ComPtr<IKZ_Target> target;
            EXPECT_EQ(KZ_CreateTarget(KZStringPtr(path), root->services, &target, Migration::Ask), expected) << path;
            // Compares the pointers and not the names, so a target that was closed and opened
            // again under the same name would be noticed.
            EXPECT_EQ(ActiveTargetOf(&workspace).Get(), active.Get());
        }
    });
}

// A target file written for an application gets settings keys of its own, emptied of an earlier target's.
TEST_F(Services, AWrittenTargetFileGetsFreshSettingsKeys)
{
    const std::wstring path = Path(L"written.kzt");
    // The settings key is named after the file's path with both kinds of slash turned into "$",
    // because a backslash would separate registry keys. For example C:\t\written.kzt becomes
    // C:$t$written.kzt.
    std::wstring name = path;
    std::ranges::replace(name, L'\\', L'$');
    std::ranges::replace(name, L'/', L'$');
    ide.Run([&](tagThis* root) {
        const Key user(FindService<IKZ_Key>(root->services, service::UserKey));
        // Plants a value under the name the new target will use, as if an earlier target file had
        // stood at this path. It has to be gone after the write.
        user.Create(L"Target").Create(name).SetText(L"Earlier", L"left over");
        // The environment's own target keys are held here because KZ_TargetFileWrite puts others
        // under the same two ids. The last steps of the lambda register these again.
        const auto writable = FindService<IKZ_Key>(root->services, service::TargetKeyWrite);
        const auto readable = FindService<IKZ_Key>(root->services, service::TargetKeyRead);

        EXPECT_EQ(KZ_TargetFileWrite(root, path.c_str(), Path(L"sample.kzl").c_str(), L"sample", nullptr), S_OK);
        const Key written(FindService<IKZ_Key>(root->services, service::TargetKeyWrite));
        const Key read(FindService<IKZ_Key>(root->services, service::TargetKeyRead));
        ASSERT_TRUE(written && read);
        EXPECT_EQ(read.Text(L"Earlier"), std::nullopt);
        // Written through one key, the value is looked for through the other and through the path
        // below the user key. All three have to lead to the same place in the registry.
        written.SetText(L"Later", L"kept");
        EXPECT_EQ(read.Text(L"Later"), L"kept");
        EXPECT_EQ(user.Open(L"Target").Open(name).Text(L"Later"), L"kept");

        // Takes the new key away before the former one is registered. If nothing was registered
        // under the id before the test, it stays without a service.
        const auto restore = [&](REFGUID id, const ComPtr<IKZ_Key>& key) {
            root->services->Revoke(id);
            if (key)
                root->services->Register(id, key.Get());
        };
        restore(service::TargetKeyWrite, writable);
        restore(service::TargetKeyRead, readable);
    });
    EXPECT_EQ(ReadKeyFile(path).Text(L"appname"), L"sample");
}

// Every file of the active web target's tree is the web painter's, whatever its extension; a file elsewhere is not.
TEST_F(Services, AFileOfTheActiveWebTargetsTreeIsOpenedByTheWebPainter)
{
    // The same file name with the same contents lies once inside the folder "site", the web
    // target's root, and once beside it. Only the place can therefore decide who opens it.
    const std::wstring page = ide.Folder().Write(L"site\\pages\\home.webpart", "<p>home</p>");
    const std::wstring elsewhere = ide.Folder().Write(L"home.webpart", "<p>home</p>");
    const std::wstring file = ide.Folder().Write(L"site.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"site\"\nend\n");
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis* root) {
        const auto active = ActiveTargetOf(&workspace);
        EXPECT_FALSE(KZ_OpenFile(page.c_str(), FALSE)) << "the application target takes no such file";
        ComPtr<IKZ_Target> web;
        // KZ_CreateTarget only makes the target object. It joins the workspace with AddTarget,
        // which also makes it the active one.
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &web, Migration::Ask), S_OK);
        ASSERT_EQ(workspace.AddTarget(web.Get()), S_OK);
        EXPECT_EQ(ActiveTargetOf(&workspace).Get(), web.Get()) << "a target is active once it is open";
        EXPECT_TRUE(KZ_OpenFile(page.c_str(), FALSE));
        EXPECT_FALSE(KZ_OpenFile(elsewhere.c_str(), FALSE));
        // The web target is still open here but no longer active, which parts the two conditions:
        // the page that opened a moment ago is now refused.
        workspace.SetActiveTarget(active.Get());
        EXPECT_FALSE(KZ_OpenFile(page.c_str(), FALSE)) << "only while the web target is the active one";
        // Later tests expect the workspace to hold two targets, so the third is taken out again.
        EXPECT_EQ(workspace.RemoveTarget(web.Get()), S_OK);
    });
}

TEST_F(Services, UncheckedTargetsAreStoredAndSkipped)
{
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis*) {
        // The first character of an entry is its check mark and the rest is the full path. Here
        // "second" is checked and comes first, "sample" is unchecked, and BuildFull has to build
        // the one and pass over the other.
        workspace.SetTargetList(ListOf({L"1" + Path(L"second.kzt"), L"0" + Path(L"sample.kzt")}).Get());
        EXPECT_EQ(workspace.BuildFull(), S_OK);
    });
    // The stored paths are relative to the workspace, so the folder is gone from them. Targets
    // keeps both entries in the new order, and Unchecked repeats those whose mark was "0".
    EXPECT_EQ(ReadKeyFile(Path(L"sample.kzw")).Open(L"Targets").NumberedTexts(), (Texts{L"second.kzt", L"sample.kzt"}));
    EXPECT_EQ(ReadKeyFile(Path(L"sample.kzw")).Open(L"Unchecked").NumberedTexts(), Texts{L"sample.kzt"});
    const std::wstring output = Join(OutputList(ide).Items(), L"\n");
    EXPECT_TRUE(Contains(output, L"Done Building target second"));
    EXPECT_FALSE(Contains(output, L"target sample"));

    WithWorkspace([&](IKZ_Workspace& workspace, tagThis*) {
        // Checks both targets again and restores the order in which "sample" is first, on which
        // other tests rely when they call front() and back().
        workspace.SetTargetList(ListOf({L"1" + Path(L"sample.kzt"), L"1" + Path(L"second.kzt")}).Get());
    });
    // With nothing left unchecked the key itself is gone, not merely empty.
    EXPECT_FALSE(ReadKeyFile(Path(L"sample.kzw")).Open(L"Unchecked"));
}

TEST_F(Services, DeployProjectsFollowTheLibraries)
{
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis*) {
        const auto target = QueryAs<IKZ_KZTarget>(TargetsOf(&workspace).front());
        // An entry is a flag, a project and a library, joined by "&". Of these two, p_gone names
        // no project that exists, and p_a, which does exist, is left out on purpose.
        target->SetDeployProjects(ListOf({L"1&p_gone&sample.kzl", L"0&p_b&sample.kzl"}).Get());
        const auto projects = MakeList();
        target->GetDeployProjects(projects.Get());
        Texts items;
        for (const auto& item : ItemsOf<IKZ_String>(projects.Get()))
            items.emplace_back(TextOf(item.Get()));
        // The list read back is the stored one matched with the projects that exist: p_gone is
        // dropped, p_b keeps its place and its flag 0, and p_a, which was not mentioned, is
        // appended with flag 1.
        EXPECT_EQ(items, (Texts{L"0&p_b&sample.kzl", L"1&p_a&sample.kzl"}));
        // The count says whether there are projects, and whether one of them is to be deployed.
        BOOL any = FALSE;
        BOOL enabled = FALSE;
        EXPECT_EQ(KZ_TargetCountDeployProjects(target.Get(), &any, &enabled), S_OK);
        EXPECT_EQ(std::pair(any, enabled), std::pair(TRUE, TRUE));
        // With both flags 0 there are still projects, so the first answer stays TRUE and only the
        // second turns FALSE. Both projects are named because an unlisted one would come back
        // enabled.
        target->SetDeployProjects(ListOf({L"0&p_a&sample.kzl", L"0&p_b&sample.kzl"}).Get());
        KZ_TargetCountDeployProjects(target.Get(), &any, &enabled);
        EXPECT_EQ(std::pair(any, enabled), std::pair(TRUE, FALSE));
    });
}

TEST_F(Services, TheTargetComboOffersWhatItsFilterAsksFor)
{
    using namespace target_filter;
    const std::wstring folder = L" (" + ide.Folder().Path() + L")";
    // The counts add up from the two targets and one item for each extra flag: Every with three
    // extra items gives 2 + 3 = 5, Applications with the workspace item 2 + 1 = 3. A filter that
    // finds nothing leaves one placeholder. In the last case both Select flags are set, and the
    // current target wins over the workspace.
    const std::tuple<UINT, size_t, std::wstring> kCases[] = {
        {0, 1, L"(Not Applicable)"},
        {Web, 1, L"(No Web Targets)"},
        {Every, 2, L"second" + folder},
        {Every | AllItemsItem | NoTargetItem | WorkspaceItem | SelectWorkspace, 5, L"(Current Workspace)"},
        {Applications | WorkspaceItem | SelectWorkspace | SelectCurrent, 3, L"sample" + folder},
    };
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis* root) {
        // The current and the active target are made different so that the selected text tells
        // which one was used: without a Select flag it is the active "second", with SelectCurrent
        // it is "sample".
        workspace.SetCurrentTarget(TargetsOf(&workspace).front().Get());
        workspace.SetActiveTarget(TargetsOf(&workspace).back().Get());
        const Unique<HWND, DestroyWindow> box(
            CreateWindowW(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST, 0, 0, 9, 9, 0, 0, 0, 0));
        ComPtr<IKZ_TargetCombo> combo;
        KZ_CreateTargetCombo(root->services, &combo);
        for (const auto& [filter, count, selected] : kCases) {
            // The same box is filled again for each case. The counts hold only if Fill removes the
            // earlier items first.
            combo->Fill(nullptr, box.get(), filter);
            EXPECT_EQ(SendMessageW(box.get(), CB_GETCOUNT, 0, 0), static_cast<LRESULT>(count));
            EXPECT_EQ(WindowText(box.get()), selected);
        }
    });
}

TEST_F(Services, TheUserChoosesAmongSeveralTargets)
{
    ComPtr<IKZ_Target> chosen;
    // Begin is used because the call does not return until the dialog is answered, and the answer
    // comes from this thread below. The result is written to a local of the test, which therefore
    // has to outlive the call.
    ide.Begin([&](tagThis* root) {
        KZ_SelectTargetDlg(root->services, L"w_x", L"Which?", nullptr, target_filter::Applications, &chosen);
    });
    const Control dialog = WaitForDialog(L"Select Target For w_x");
    dialog.OfClass(L"ListBox").Select(L"second (" + ide.Folder().Path() + L")");
    dialog.Push(L"OK");
    // The choice is also stored as the workspace's default target. The file is written some time
    // after OK is pushed, so the value is waited for.
    EXPECT_BECOMES(ReadKeyFile(Path(L"sample.kzw")).Text(L"DefaultTarget"), L"second.kzt");
    // The exchange moves the pointer into the lambda, so the target is released there and not at
    // the end of the test body.
    ide.Run([&](tagThis*) { EXPECT_EQ(NameOf(std::exchange(chosen, nullptr).Get()), L"second"); });
}

TEST_F(Services, SettingTheCurrentTargetKeepsTheSettingThatPinsIt)
{
    ide.Run([](tagThis* context) { PutSetting(context, L"AutoSetCurrentTarget", L"0"); });
    // "sample" comes last so that the workspace ends with its usual default target, after the
    // choice of "second" here and in the test before.
    for (const wchar_t* name : {L"second", L"sample"}) {
        ide.Command(cmd::SetCurrentTarget);
        const Control dialog = WaitForDialog(L"Set the current target for the workspace:");
        // The inner parentheses are needed: name is a plain pointer, and two pointers to
        // characters cannot be added, so the text in brackets has to become a std::wstring first.
        dialog.OfClass(L"ListBox").Select(name + (L" (" + ide.Folder().Path() + L")"));
        dialog.Push(L"OK");
        EXPECT_BECOMES(ReadKeyFile(Path(L"sample.kzw")).Text(L"DefaultTarget"), name + std::wstring(L".kzt"));
    }
    // Setting the target by command must not have switched the setting back on. It is then set to
    // "1" for the tests that follow.
    ide.Run([](tagThis* context) {
        EXPECT_EQ(SettingText(L"AutoSetCurrentTarget"), L"0");
        PutSetting(context, L"AutoSetCurrentTarget", L"1");
    });
}

TEST_F(Services, AnOperationIsBracketedAndCanBeStopped)
{
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis* root) {
        const auto view = View(root, L"Default");
        view->BeginOperation(KZStringPtr(L"Search"), KZStringPtr(L"everything"));
        view->BeginStep(KZStringPtr(L"Search"), KZStringPtr(L"part one"));
        view->AddLine(KZStringPtr(L"found"));
        // Starts as TRUE so that the check below fails unless the call really writes FALSE.
        BOOL stop = TRUE;
        view->IsStopRequested(&stop);
        EXPECT_FALSE(stop);
        // The command is posted, not sent, so it waits in the frame's message queue while this
        // lambda goes on. The next IsStopRequested has to report it nevertheless, since a long
        // search asks in just this way without returning to the message loop.
        PostMessageW(root->hwndFrame, WM_COMMAND, cmd::StopOperation, 0);
        view->IsStopRequested(&stop);
        EXPECT_TRUE(stop);
        // The step is closed before the operation that holds it. The closing lines come out in
        // that order, and both say "Stop" because the stop was requested.
        view->EndStep();
        view->EndOperation();
        EXPECT_EQ(TargetsOf(&workspace).size(), 2u);
    });
    EXPECT_EQ(OutputList(ide).Items(), (Texts{L" ---------- Search: everything", L" ---------- part one", L"found",
                                              L" ---------- Stop part one", L" ---------- Stop everything"}));

    // Copy ends each line with a line break, the last one included, which is why the expected text
    // ends with one.
    ide.Frame().Item(dock::Output).Command(output_command::CopyTab);
    EXPECT_TRUE(
        Clipboard(nullptr).GetText().value_or(L"").ends_with(L"Stop part one\r\n ---------- Stop everything\r\n"));
}

TEST_F(Services, TheThirteenthTabSharesTheFirst)
{
    ide.Run([&](tagThis* root) {
        View(root, L"Default")->BeginOperation(KZStringPtr(L"Fill"), nullptr);
        View(root, L"Default")->EndOperation();
        // Default is the first tab, and the names 2 to 12 bring the number to the limit of 12. The
        // name 13 gets no tab of its own but writes into the first, where its line is then the
        // only one.
        for (int tab = 2; tab <= 13; ++tab)
            View(root, std::to_wstring(tab))->AddLine(KZStringPtr(L"line " + std::to_wstring(tab)));
    });
    const Control tabs = ide.Frame().Item(dock::Output).OfClass(kSharedTabClass);
    EXPECT_EQ(tabs.Items().size(), 12u);
    EXPECT_EQ(OutputList(ide).Items(), Texts{L"line 13"});

    ide.Run([&](tagThis* root) {
        const auto messaging = FindService<IKZ_MessagingService>(root->services);
        // Names 2 to 12 have tabs and close. Closing 13 fails because the shared tab kept the name
        // Default, and so that tab is the one left.
        for (int tab = 2; tab <= 13; ++tab)
            EXPECT_EQ(messaging->CloseTab(KZStringPtr(std::to_wstring(tab))), tab <= 12 ? S_OK : E_FAIL);
    });
    EXPECT_EQ(tabs.Items(), Texts{L"Default"});
}

TEST_F(Services, AChangedSourceFileOffersToReloadItsPainter)
{
    tagThis* context = nullptr;
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis*) {
        // Kept outside the lambda because later steps open and inspect painters through the same
        // target. It can be used as long as that target stays open.
        context = ContextOf(TargetsOf(&workspace).front().Get());
        KZ_Hyperlink(context, (L"window://" + Path(L"sample.kzl") + L"?entry=w_main").c_str());
    });
    // The window handle identifies this very painter. The test later tells a painter that stayed
    // from one that was closed and opened again by comparing handles.
    const HWND before = ide.Sheet(L"w_main");
    // An untitled painter on top is passed over.
    ide.Run([&](tagThis*) { KZ_Hyperlink(context, L"window://?action=new"); });
    const HWND untitled = ide.Sheet(L"Untitled");
    ide.Run([&](tagThis* root) {
        int count = 0;
        // The function hands over an array together with its length, and the caller gives it back
        // through KZ_FreePainters_SrcCtrl. The library entry's window and the untitled one are
        // both in it.
        HWND* sheets = KZ_GetPainters_SrcCtrl(FindService<IKZ_Workspace>(root->services).Get(), &count);
        EXPECT_EQ(std::count(sheets, sheets + count, before) + std::count(sheets, sheets + count, untitled), 2);
        EXPECT_TRUE(KZ_FreePainters_SrcCtrl(sheets, 0));
        wchar_t path[MAX_PATH] = {};
        EXPECT_TRUE(KZ_GetPainterFullPath_SrcCtrl(before, path, MAX_PATH));
        EXPECT_TRUE(EqualsNoCase(path, Path(L"sample.kzl.src\\w_main.srw"))) << path;
        // An untitled painter belongs to no source file, so there is no path to give.
        EXPECT_FALSE(KZ_GetPainterFullPath_SrcCtrl(untitled, path, MAX_PATH));
    });
    // Used in two ways: through Run while file and library agree and no question is expected, and
    // through Begin once they differ, because the question has to be answered from the test.
    const auto refresh = [&](tagThis* root) {
        KZ_Refresh_Painter_SrcCtrl(FindService<IKZ_Workspace>(root->services).Get(),
                                   Path(L"sample.kzl.src\\w_main.srw").c_str());
    };

    std::wstring source;
    Library(Path(L"sample.kzl"), LibMode::Read).ReadSource(L"w_main.srw", source);
    // Writes the file as an export does: the three bytes of the UTF-8 mark, then the library's
    // source in UTF-8. This is the state in which file and library count as the same.
    ide.Folder().Write(L"sample.kzl.src\\w_main.srw", "\xEF\xBB\xBF" + ToUtf8(source));
    const auto isSame = [&] {
        return KZ_IsObjectSrcSame(nullptr, Path(L"sample.kzl").c_str(), nullptr, L"w_main.srw");
    };
    EXPECT_TRUE(isSame());
    // Asking the painters what they show leaves the active sheet as it was.
    ide.Run([&](tagThis* root) {
        const HWND active = context->hwndActiveSheet;
        refresh(root);
        EXPECT_EQ(context->hwndActiveSheet, active);
    });

    // Only the bytes of an export are the same source.
    for (const auto& [content, same] : {std::pair("\xEF\xBB\xBF" + ToUtf8(source), true),
                                        {ToUtf8(source), false},
                                        {"\xEF\xBB\xBF" + ToUtf8(source) + "\r\n", false},
                                        {"\xEF\xBB\xBF" + ToUtf8(source).substr(1), false}}) {
        // Traced through the cases: mark and source match; without the mark, with one more line
        // break at the end, or with the first byte of the source cut off, they do not.
        ide.Folder().Write(L"sample.kzl.src\\w_main.srw", content);
        EXPECT_EQ(isSame(), same) << content.size();
    }
    ide.Folder().Write(L"sample.kzl.src\\w_main.srw", "changed");
    EXPECT_FALSE(isSame());
    ide.Begin(refresh);
    AnswerDialog(L"load the updated file now?", L"No");
    EXPECT_TRUE(IsWindow(before));

    // Yes takes the file into the library first. A source that does not compile is said, and the painter stays with
    // what it shows; one that compiles is in the library when the painter opens again. A file whose bytes are not
    // UTF-8 (here an encoded surrogate after the mark and 20 bytes) is not taken in at all, and where is said: its
    // replacement characters would compile.
    const std::wstring updated = ReplaceAll(WindowSource(L"w_main"), L"Sample window", L"Updated window");
    const std::wstring failure = L"Import file: " + Path(L"sample.kzl") + L"(w_main.srw) fail";
    // The bad bytes go in after 20 bytes of source, and the loop below puts the 3 bytes of the
    // mark in front. The position in the file is thus 3 + 20 = 23, the number expected in the
    // message.
    const std::string notUtf8 = ToUtf8(updated).substr(0, 20) + "\xED\xA0\x80" + ToUtf8(updated).substr(20);
    for (const auto& [content, imported, said] :
         {std::tuple<std::string, bool, std::wstring>("changed", false, failure),
          {notUtf8, false, failure + L"\r\n" + SourceNotUtf8Line(L"w_main.srw", 23)},
          {ToUtf8(updated), true, L""}}) {
        ide.Folder().Write(L"sample.kzl.src\\w_main.srw", "\xEF\xBB\xBF" + content);
        // The question is the same in all three cases. Only after Yes is the file read, so a
        // failure shows as a second dialog, which has to be closed before the next case.
        ide.Begin(refresh);
        AnswerDialog(L"load the updated file now?", L"Yes");
        if (!imported) {
            AnswerDialog(said, L"OK");
            // WM_MDIACTIVATE goes to the sheet's parent, the MDI client window, and brings the
            // sheet back on top before its property is read.
            ide.Run([&](tagThis*) { SendMessageW(GetParent(before), WM_MDIACTIVATE, AsParam(before), 0); });
            EXPECT_TRUE(IsWindow(before));
            EXPECT_EQ(PainterDriver(ide, L"w_main").Property(L"Title"), L"Sample window");
            std::wstring kept;
            Library(Path(L"sample.kzl"), LibMode::Read).ReadSource(L"w_main.srw", kept);
            // The order of the cases matters here. The first stores "changed" although it does not
            // compile; the second is refused before it reaches the library, so the text found is
            // still the one from the first.
            EXPECT_EQ(kept, L"changed");
            continue;
        }
        // The old window has to be gone before the sheet is looked up by name, or the lookup could
        // still find it. The painter that opens again then has another handle.
        EXPECT_EVENTUALLY(!IsWindow(before));
        std::wstring stored;
        Library(Path(L"sample.kzl"), LibMode::Read).ReadSource(L"w_main.srw", stored);
        EXPECT_EQ(stored, updated);
        EXPECT_NE(ide.Sheet(L"w_main"), before);
    }
    // Both sheets are closed because an open object painter would make the later deploy test fail.
    ide.Sheet(L"w_main").Command(cmd::CloseSheet);
    Control(untitled).Command(cmd::CloseSheet);
}

TEST_F(Services, ApplicationSettingsAreKeptInTheLibrary)
{
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis*) {
        tagThis* context = ContextOf(TargetsOf(&workspace).front().Get());
        // A copy is edited, so the context's own record stays as it was. The new values can appear
        // there only by way of the library.
        AppRecord edited = *context->appRecord;
        CopyText(edited.icon, L"sales.ico");
        edited.fonts[AppRecord::LabelFont].weight = FW_BOLD;
        EXPECT_EQ(dev_AppStoreInfo(context, &edited), S_OK);
        // Opening the application again reads the record back from the library, which makes the
        // checks below about what was stored.
        EXPECT_EQ(dev_ApplicationOpen(context, edited.name, edited.library), S_OK);
        EXPECT_STREQ(context->appRecord->icon, L"sales.ico");
        EXPECT_EQ(context->appRecord->fonts[AppRecord::LabelFont].weight, FW_BOLD);
    });
}

std::wstring ShellFolder(int id)
{
    // The buffer starts empty, so if the folder cannot be found the result is an empty string.
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

// The user's folder of the product, with the mark of the first run taken away.
std::wstring ForgetFirstRun()
{
    const std::wstring user = JoinPath(ShellFolder(CSIDL_LOCAL_APPDATA), L"Orlwick\\Korvane 17.0");
    const std::wstring marker = JoinPath(user, L"InitFDCC.ini");
    // The first run leaves its marker read-only, and Windows does not delete a read-only file, so
    // the attribute is cleared first. If there is no marker, both calls fail without effect, which
    // is the wanted state anyway.
    SetFileAttributesW(marker.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(marker.c_str());
    return user;
}

// The installation's files come from the folder while it lives.
class InstalledFrom : NonCopyable {
public:
    explicit InstalledFrom(const std::wstring& folder)
    {
        // The size is in bytes and includes the closing zero: a path of 10 characters gives (10 +
        // 1) * 2 = 22.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kProductKey, L"InstallLocation", REG_SZ, folder.c_str(),
                        static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    }
    // Tests put the object in a scope of its own or let it end with the test, so that the value
    // does not point to a scratch folder that has been deleted.
    ~InstalledFrom() { RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kProductKey, L"InstallLocation"); }
};

TEST_F(Services, TheFirstRunHappensOnce)
{
    const std::wstring user = ForgetFirstRun();
    const std::wstring marker = JoinPath(user, L"InitFDCC.ini");
    // Stands for a profile left from earlier whose data source the machine does not have. The
    // first run has to remove it.
    ProductKey().Create(L"DatabaseProfiles\\Korvane\\CVX Demo DB V170 Unicode");
    const ScratchFolder install;
    const InstalledFrom installed(install.Path());
    const auto initPath = [] { return ProductKey().Text(L"InitPath").value_or(L""); };
    // Points the setting at the installation, so that finding the user's folder there afterwards
    // proves that the first run moved it.
    ProductKey().SetText(L"InitPath", install.Path());

    // An installation without files to copy: the marker and the profile file are what the count counts.
    const bool hadProfile = FileExists(JoinPath(user, L"kz.ini"));
    EXPECT_EQ(CheckFirstTimeUser(nullptr, L"kz170"), hadProfile ? 1 : 2);
    EXPECT_TRUE(IsFileReadOnly(marker));
    // The machine has the demo data source but not its Unicode one.
    EXPECT_EQ(ProductKey().Open(L"DatabaseProfiles\\Korvane").KeyNames(),
              std::vector<std::wstring>{L"CVX Demo DB V170"});
    EXPECT_EQ(initPath(), user);

    // Afterwards only a lost profile folder is put back.
    for (const std::wstring& stored : {install.Path(), std::wstring()}) {
        if (stored.empty())
            ProductKey().DeleteValue(L"InitPath");
        else
            ProductKey().SetText(L"InitPath", stored);
        // The marker now exists, so nothing is done and the count is 0. In the first pass the
        // setting holds the install folder and stays; in the second it is missing and becomes the
        // user's folder.
        EXPECT_EQ(CheckFirstTimeUser(nullptr, L"kz170"), 0);
        EXPECT_EQ(initPath(), stored.empty() ? user : stored);
    }
    // Sets the user's folder for the tests that follow, even if one of the checks above has
    // failed, since a failed EXPECT does not end the test.
    ProductKey().SetText(L"InitPath", user);
}

TEST_F(Services, TheFirstRunMarksTheTimeOfTheUsersProfile)
{
    const std::wstring profile = JoinPath(ForgetFirstRun(), L"kz.ini");
    // Gives the time of the last write as one 64-bit number in units of 100 nanoseconds. The
    // structure starts zeroed, so a file that cannot be read gives 0.
    const auto written = [&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExW(profile.c_str(), GetFileExInfoStandard, &data);
        return ULARGE_INTEGER{{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}}.QuadPart;
    };
    {
        // Changing a file's times needs no more than the right to write attributes. OPEN_EXISTING
        // makes the test depend on a profile already being there, which the assertion checks. The
        // block closes the handle before the first run touches the file.
        const UniqueHandle file = AdoptFile(
            CreateFileW(profile.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        constexpr FILETIME kLongAgo{0, 0x01C00000};
        SetFileTime(file.get(), nullptr, nullptr, &kLongAgo);
    }
    const uint64_t before = written();
    const ScratchFolder install;
    const InstalledFrom installed(install.Path());
    CheckFirstTimeUser(nullptr, L"kz170");
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const uint64_t current = ULARGE_INTEGER{{now.dwLowDateTime, now.dwHighDateTime}}.QuadPart;
    EXPECT_GT(written(), before);
    // In units of 100 nanoseconds, 600,000,000 are 60 seconds. The clock is read after the run,
    // and as the numbers are unsigned, a time in the future would wrap to a huge difference and
    // fail as well.
    EXPECT_LT(current - written(), 600'000'000u) << "a minute";
}

TEST_F(Services, ADeployNeedsAProjectAndNoOpenObjectPainter)
{
    // E_PENDING stands for "not finished": the operation runs on while the test answers its
    // dialogs, and EXPECT_BECOMES waits for another value.
    HRESULT result = E_PENDING;
    const auto deploy = [&](const wchar_t* name, HRESULT (IKZ_Target::*operation)()) {
        result = E_PENDING;
        // name and operation are copied because they are parameters of deploy, which may return
        // before the lambda has run. result is taken by reference and lives as long as the test.
        // If no target has the name, it stays E_PENDING and the wait fails.
        ide.Begin([&, name, operation](tagThis* root) {
            for (const auto& target : TargetsOf(FindService<IKZ_Workspace>(root->services).Get())) {
                if (NameOf(target.Get()) == name)
                    result = (target.Get()->*operation)();
            }
        });
    };
    const auto output = [&] { return Join(OutputList(ide).Items(), L"\n"); };
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis*) {
        QueryAs<IKZ_KZTarget>(TargetsOf(&workspace).front())
            ->SetDeployProjects(ListOf({L"1&p_a&sample.kzl", L"1&p_b&sample.kzl"}).Get());
    });

    // "second" has no project, so the target asks whether to make one. Answering No is not a
    // failure: the result is S_OK.
    deploy(L"second", &IKZ_Target::Deploy);
    AnswerDialog(L"There are no deployable projects in this target", L"No");
    EXPECT_BECOMES(result, S_OK);
    EXPECT_TRUE(Contains(output(), L"Creating deployment project for target: second"));

    // The project service cannot open a project that its library does not hold, so the step stops at the first.
    deploy(L"sample", &IKZ_Target::DeployStep);
    EXPECT_BECOMES(result, E_FAIL);
    EXPECT_TRUE(Contains(output(), L" --------- Deploying project p_a"));
    EXPECT_FALSE(Contains(output(), L"project p_b"));
    // Unlike DeployStep, Deploy goes on after a project that fails. It reaches p_b and reports
    // S_OK, although p_a could not be deployed this time either.
    deploy(L"sample", &IKZ_Target::Deploy);
    EXPECT_BECOMES(result, S_OK);
    EXPECT_TRUE(Contains(output(), L"project p_b"));

    WithWorkspace([&](IKZ_Workspace& workspace, tagThis*) {
        KZ_Hyperlink(ContextOf(TargetsOf(&workspace).front().Get()),
                     (L"window://" + Path(L"sample.kzl") + L"?entry=w_main").c_str());
    });
    deploy(L"sample", &IKZ_Target::Deploy);
    AnswerDialog(L"Cannot deploy workspace while an object painter is open.");
    // S_FALSE keeps this refusal apart from the E_FAIL of a project that could not be deployed.
    EXPECT_BECOMES(result, S_FALSE);
    ide.Sheet(L"w_main").Command(cmd::CloseSheet);
}

// A target's folder is often the current one; what it holds must not pass for the installation's files.
TEST_F(Services, TheFirstRunCopiesFromTheInstallFolderOnly)
{
    const std::wstring user = ForgetFirstRun();
    const std::wstring visualizers = JoinPath(ShellFolder(CSIDL_PERSONAL), L"Orlwick\\Korvane .NET\\17.0\\Visualizers");
    // Pairs each file with the folder it has to arrive in. The visualizer goes below the user's
    // documents, the other two into the product's local folder.
    const std::pair<std::wstring, std::wstring> kCopies[] = {
        {L"Orlwick.Korvane.TypeVisualizer.dll", visualizers},
        {L"kzodb170.ini", user},
        {L"WCFAttributes.xml", user},
    };
    const ScratchFolder install;
    const ScratchFolder current;
    // Both folders offer the same names, and the contents tell which was used. Copies from earlier
    // runs are deleted so that what is read later was made by this one.
    for (const auto& [name, destination] : kCopies) {
        install.Write(name, "installed");
        current.Write(name, "planted");
        DeleteFileW(JoinPath(destination, name).c_str());
    }
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(current.Path().c_str());

    {
        const InstalledFrom installed(install.Path());
        CheckFirstTimeUser(nullptr, L"kz170");
    }
    // The current folder belongs to the whole process, so it is put back before anything else can
    // depend on it. Windows also refuses to remove a folder that is a process's current one, and
    // the scratch folder goes at the end of the test.
    SetCurrentDirectoryW(previous);
    for (const auto& [name, destination] : kCopies) {
        std::string copied;
        // If the file was not copied, the text stays empty and the comparison fails.
        LoadFile(JoinPath(destination, name), copied);
        EXPECT_EQ(copied, "installed") << name;
    }
}

// The demo profiles follow the machine's data sources: the installation registers the sample database's, and the
// user's profile reaches it by that name.
TEST_F(Services, TheFirstRunMakesTheDemoProfileOfTheMachinesDataSource)
{
    const std::wstring user = ForgetFirstRun();
    ProductKey().Create(L"DatabaseProfiles\\Korvane\\CVX Demo DB V170 Unicode");
    // Removes the stored choice of profile, so that the last check can tell whether the first run
    // made one.
    shr_ProfilePutString(L"Database", L"Profile", nullptr);
    const ScratchFolder install;
    install.Write(L"cvxdemo170.db", "sample rows");
    {
        const InstalledFrom installed(install.Path());
        CheckFirstTimeUser(nullptr, L"kz170");
    }

    // The sample database is in the installation but is not copied to the user: the profile
    // reaches it through the data source's name in the connect string.
    EXPECT_FALSE(FileExists(JoinPath(user, L"cvxdemo170.db")));
    const Key profiles = ProductKey().Open(L"DatabaseProfiles\\Korvane");
    EXPECT_EQ(profiles.KeyNames(), std::vector<std::wstring>{L"CVX Demo DB V170"});
    const Key demo = profiles.Open(L"CVX Demo DB V170");
    EXPECT_EQ(demo.Text(L"DBMS"), L"ODBC");
    EXPECT_EQ(demo.Text(L"DBParm"), L"ConnectString='DSN=CVX Demo DB V170;UID=dba'");
    EXPECT_EQ(demo.Text(L"NewLogic"), L"CVX");
    EXPECT_EQ(demo.Text(L"LogId"), L"dba");
    // The shipped password is kept as the setting says, but protected.
    const std::string password = demo.Bytes(L"LogPassword").value_or("");
    EXPECT_FALSE(password.empty());
    EXPECT_EQ(password.find("9f3c71e0"), std::string::npos);
    // Which profile to connect with stays the user's choice.
    EXPECT_EQ(ReadProfileText(L"Database", L"Profile"), L"");
}

TEST_F(Services, AWorkspaceWhoseOpenIsCancelledLeavesNoServiceBehind)
{
    // The workspace file is well formed but lists a target that does not exist, which brings up
    // the dialog about targets that were not found.
    const Key broken = ReadKeyFile(ide.Folder().Write(L"broken.kzw", "Korvane keys 1\nend\n"));
    broken.Create(L"Targets").SetText(L"0", L"gone.kzt");
    broken.Flush();
    HRESULT opened = S_OK;
    ide.Begin([&](tagThis* root) {
        // The pointer is taken before the service is revoked, because afterwards the workspace can
        // no longer be looked up to be closed. The id is then free for the workspace about to be
        // opened.
        const auto open = FindService<IKZ_Workspace>(root->services);
        root->services->Revoke(IID_IKZ_Workspace);
        ASSERT_EQ(open->Close(), S_OK);
        ComPtr<IKZ_Workspace> workspace;
        opened = KZ_OpenWorkspace(KZStringPtr(Path(L"broken.kzw")), root->services, &workspace);
    });
    // KZ_OpenWorkspace is still running in the lambda above and returns only after this answer, so
    // its result is checked in the next Run.
    WaitForDialog(L"Targets Not Found").Push(L"Cancel");
    ide.Run([&](tagThis* root) {
        EXPECT_EQ(opened, E_FAIL);
        // The workspace is registered under its own id and its stores and keys under four more.
        // All five have to be free again after the cancelled open.
        for (const GUID& id : {IID_IKZ_Workspace, service::WorkspaceStoreRead, service::WorkspaceStoreWrite,
                               service::WorkspaceKeyRead, service::WorkspaceKeyWrite})
            EXPECT_FALSE(FindService<IUnknown>(root->services, id));
        // The sample workspace was closed for this test and is opened again for those that follow.
        EXPECT_TRUE(KZ_OpenWorkspace_SrcCtrl(root, Path(L"sample.kzw").c_str()));
    });
}

TEST_F(Services, AnOpenedWorkspacesStoredTargetsAreNamedInTheFramesMenus)
{
    // The copy lies in the same folder, so the relative paths of its targets still lead to the
    // same files. Only the default target differs.
    const Key other = ReadKeyFile(ide.Folder().Write(L"other.kzw", ide.Folder().Read(L"sample.kzw")));
    other.SetText(L"DefaultTarget", L"second.kzt");
    other.Flush();
    ide.Run([&](tagThis* root) {
        const auto open = FindService<IKZ_Workspace>(root->services);
        root->services->Revoke(IID_IKZ_Workspace);
        ASSERT_EQ(open->Close(), S_OK);
        ComPtr<IKZ_Workspace> workspace;
        ASSERT_EQ(KZ_OpenWorkspace(KZStringPtr(Path(L"other.kzw")), root->services, &workspace), S_OK);
        const auto itemText = [&](CommandId command) {
            // If the menu has no such command, the text stays empty and the check on its beginning
            // fails.
            wchar_t text[200] = L"";
            GetMenuStringW(root->frameBlock->runMenu, command, text, 200, MF_BYCOMMAND);
            return std::wstring(text);
        };
        EXPECT_TRUE(itemText(cmd::Run).starts_with(L"&Run second")) << itemText(cmd::Run);
        EXPECT_TRUE(KZ_OpenWorkspace_SrcCtrl(root, Path(L"sample.kzw").c_str()));
    });
}

TEST_F(Services, TheLastChosenTargetIsActiveAgainWhenTheWorkspaceReopens)
{
    // Finds an open target by name, or gives an empty pointer. Both returns have to be of the same
    // type for the lambda's result to be deduced, hence the spelled-out ComPtr and not nullptr.
    const auto named = [](IKZ_Workspace& workspace, const wchar_t* name) {
        for (const auto& target : TargetsOf(&workspace)) {
            if (NameOf(target.Get()) == name)
                return target;
        }
        return ComPtr<IKZ_Target>();
    };
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis* root) {
        workspace.SetActiveTarget(named(workspace, L"second").Get());
        EXPECT_TRUE(KZ_OpenWorkspace_SrcCtrl(root, Path(L"sample.kzw").c_str()));
    });
    // A second lookup is needed: the reference in the block above belongs to the workspace as it
    // was before the reopening.
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis*) {
        EXPECT_EQ(NameOf(ActiveTargetOf(&workspace).Get()), L"second");
        workspace.SetActiveTarget(named(workspace, L"sample").Get());
    });
}

TEST_F(Services, WithoutAStoredChoiceTheLastTargetReadIsActive)
{
    // The workspace's key is named like a target's, with each backslash of the path replaced by
    // "$".
    std::wstring keyName = Path(L"sample.kzw");
    std::ranges::replace(keyName, L'\\', L'$');
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis* root) {
        workspace.SetActiveTarget(nullptr);
        // The active target is cleared first and the stored choice deleted after it, so the
        // reopened workspace finds no choice to follow.
        ProductKey().Open(L"Workspace").Open(keyName).DeleteValue(L"LastChosenTarget");
        EXPECT_TRUE(KZ_OpenWorkspace_SrcCtrl(root, Path(L"sample.kzw").c_str()));
    });
    WithWorkspace([&](IKZ_Workspace& workspace, tagThis* root) {
        // The active and the current target are chosen separately. Without a stored choice,
        // "second" is active as the last one in the list, while the current target is still the
        // workspace's default, "sample".
        EXPECT_EQ(NameOf(ActiveTargetOf(&workspace).Get()), L"second");
        EXPECT_EQ(NameOf(CurrentTargetOf(&workspace).Get()), L"sample");

        // The standard read access also hands out the key that is made when it is missing.
        ComPtr<IKZ_Key> key;
        const KZStringPtr fresh(Path(L"never_opened.kzw"));
        EXPECT_EQ(KZ_GetWorkspaceRegistry(fresh, root->services, KEY_READ, &key), S_OK);
        ASSERT_TRUE(key);
        // The key was asked for with KEY_READ, yet the write has to succeed because the key was
        // newly made for a workspace that had none.
        EXPECT_EQ(key->SetText(KZStringPtr(L"Seen"), KZStringPtr(L"yes")), S_OK);
    });
}

TEST_F(Services, TheToDoExportsWithoutAnOpenList)
{
    ide.Run([&](tagThis* root) {
        // Closing when no list is open counts as success, while saving and loading need one and
        // return a negative HRESULT, that is, a failure.
        EXPECT_EQ(KZ_ToDoListClose(root->services), S_OK);
        EXPECT_LT(KZ_ToDoListSave(root->services), 0);
        EXPECT_LT(KZ_ToDoListLoad(root->services), 0);
    });
}

// What the wizards are given to reach the environment.
TEST_F(Services, TheWizardHelperOpensEntriesAndAddsToDoItems)
{
    const std::wstring url = L"window://" + Path(L"sample.kzl") + L"?entry=w_main";
    std::wstring stored;
    ide.Run([&](tagThis* root) {
        const auto helper = FindService<ICVX_WizardHelper>(root->services);
        ASSERT_TRUE(helper);
        IKZ_Workspace& workspace = *FindService<IKZ_Workspace>(root->services).Get();
        // To-do items are kept with a target, so without an active one there is no place for them
        // and the call fails.
        workspace.SetActiveTarget(nullptr);
        EXPECT_EQ(helper->AddToDoItem(L"Nowhere to go", url.c_str()), E_FAIL);
        for (const auto& target : TargetsOf(&workspace)) {
            if (NameOf(target.Get()) == L"sample")
                workspace.SetActiveTarget(target.Get());
        }
        EXPECT_EQ(helper->AddToDoItem(L"Look at what the wizard made", url.c_str()), S_OK);
        EXPECT_EQ(helper->OpenURL(url.c_str()), S_OK);
    });
    std::wstring keyName = Path(L"sample.kzt");
    std::ranges::replace(keyName, L'\\', L'$');
    // The items lie in the registry below the target's own key, which is named after the path of
    // its file.
    const Key toDo = ProductKey().Open(L"Target").Open(keyName).Open(L"ToDo");
    // The names of the values are not assumed: all texts are gathered and searched together. An
    // item is stored as its text, a tab and its link.
    for (const std::wstring& name : toDo.ValueNames())
        stored += toDo.Text(name).value_or(L"") + L"\n";
    EXPECT_TRUE(Contains(stored, L"Look at what the wizard made\t" + url)) << stored;
    EXPECT_FALSE(Contains(stored, L"Nowhere to go")) << stored;
    // OpenURL has opened this painter, and it would be in the way of later tests.
    ide.Sheet(L"w_main").Command(cmd::CloseSheet);
}

// A compiler message far wider than the pane: the list scrolls sideways to its end and Copy gives the whole line.
TEST_F(Services, ALongSearchLineScrollsSidewaysAndCopiesWhole)
{
    std::wstring line = L"w_main.of_find(12): ";
    // The first part has 20 characters, so the first piece added reads "the text 20 of a long
    // message". Because each piece carries its own position, a line that was cut or joined wrongly
    // would differ.
    while (line.size() < 600)
        line += L"the text " + std::to_wstring(line.size()) + L" of a long message, ";
    ide.Run([&](tagThis* root) {
        FindService<IKZ_Dock>(root->services)->SetVisible(dock::Output, TRUE);
        const auto view = View(root, L"Search");
        // Earlier searches may have left lines in this tab, and the list is compared as a whole.
        view->Clear();
        view->AddLine(KZStringPtr(L"short"));
        view->AddLine(KZStringPtr(line));
    });
    const Control list = OutputList(ide);
    EXPECT_EQ(list.Items(), (Texts{L"short", line}));
    SaveScreenshot(L"output_long_line");
    list.Send(WM_HSCROLL, SB_RIGHT);
    // GetScrollInfo needs both the size of the structure and the mask that says which fields are
    // wanted. A position above 0 shows that the list has a sideways range and has moved in it.
    SCROLLINFO bar{.cbSize = sizeof(bar), .fMask = SIF_POS};
    ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &bar));
    EXPECT_GT(bar.nPos, 0);
    SaveScreenshot(L"output_long_line_end");

    ide.Frame().Item(dock::Output).Command(output_command::CopyTab);
    EXPECT_BECOMES(Clipboard(nullptr).GetText().value_or(L""), L"short\r\n" + line + L"\r\n");
    ide.Run([&](tagThis* root) { View(root, L"Search")->Clear(); });
}

} // namespace
} // namespace kz::test
