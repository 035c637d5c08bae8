// A developer puts his workspace on a Subversion server from the IDE; a second working copy competes with his.

#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "platform/vcsclient/runner/program_runner.h"
#include "support/collections.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "tests/harness/sample_workspace.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

constexpr int kOk = IDOK;

std::string Svn(const std::wstring& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"svn", "--non-interactive"});
    const auto result = vcs::RunProgram({arguments, folder});
    EXPECT_TRUE(result.Succeeded()) << result.errors;
    return result.output;
}

std::wstring RegistryText(const std::wstring& key, const wchar_t* name)
{
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size);
    return buffer;
}

HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        ResetSettings();
        const SampleWorkspace sample(ide.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        sample.Write(L"w_help.srw", WindowSource(L"w_help"));
        sample.Build();
        const std::wstring repository = ide.Folder().Path(L"repository");
        const auto created = vcs::RunProgram({{"svnadmin", "create", vcs::HostPath(repository)}, ide.Folder().Path()});
        EXPECT_TRUE(created.Succeeded()) << created.errors;
        return sample.Arguments();
    });
}

void TypeInto(const Control& dialog, int id, const std::wstring& text)
{
    dialog.Item(id).Click();
    Press('A', {VK_CONTROL});
    Type(text);
}

class SvnWorkflow : public testing::Test {
protected:
    std::wstring Path(const std::wstring& name) const { return ide.Folder().Path(name); }
    std::wstring Source(const std::wstring& name) const { return Path(L"ws_objects\\sample.kzl.src\\" + name); }
    std::wstring Base() const
    {
        std::wstring url = L"file:///" + Path(L"repository");
        std::replace(url.begin(), url.end(), L'\\', L'/');
        return url;
    }
    std::wstring SettingsKey() const
    {
        std::wstring key = Path(L"sample.kzw");
        std::replace(key.begin(), key.end(), L'\\', L'$');
        return std::wstring(kProductKey) + L"\\Workspace\\" + key + L"\\SourceControlVersion2";
    }
    void* WorkspaceItem() const
    {
        void* item = nullptr;
        ide.Run([&](tagThis*) {
            const Control tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
            item = reinterpret_cast<void*>(tree.Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
        });
        return item;
    }
    // An item of the system tree, by its label; asked on the IDE's thread.
    static void* FindItem(const std::wstring& label)
    {
        const HWND tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
        std::vector<HTREEITEM> pending = {TreeView_GetRoot(tree)};
        while (!pending.empty()) {
            HTREEITEM item = pending.back();
            pending.pop_back();
            for (; item; item = TreeView_GetNextSibling(tree, item)) {
                wchar_t text[260] = {};
                TVITEMW record{TVIF_TEXT, item};
                record.pszText = text;
                record.cchTextMax = 260;
                TreeView_GetItem(tree, &record);
                if (label == text)
                    return item;
                if (HTREEITEM child = TreeView_GetChild(tree, item))
                    pending.push_back(child);
            }
        }
        return nullptr;
    }
    // The tree may be filled again at any moment, so its item is taken at the request.
    void RequestOnItem(const std::wstring& label, uint32_t command) const
    {
        ide.Settle();
        ide.Begin([command, label](tagThis* context) { RequestHandle(FindItem(label), context->services, command); });
    }
    void Request(void* item, uint32_t command) const
    {
        ide.Begin([command, item](tagThis* context) { RequestHandle(item, context->services, command); });
    }
    void Save(const std::wstring& entry, const std::wstring& source) const
    {
        ide.Run([&](tagThis*) {
            kz::Library library(Path(L"sample.kzl"), LibMode::Write);
            ASSERT_EQ(library.WriteSource(entry, source), LibStatus::Ok);
            ASSERT_EQ(library.Commit(), LibStatus::Ok);
            const auto notify = FindExport<int(void*)>(GetModuleHandleW(L"kzlib170.dll"), "KZ_TreeBrowser_OnNotify");
            notify(GetKZTreeview());
        });
        ide.Settle();
    }
    std::wstring Stored(const std::wstring& entry) const
    {
        std::wstring source;
        kz::Library(Path(L"sample.kzl"), LibMode::Read).ReadSource(entry, source);
        return source;
    }
    int32_t StatusOf(const std::wstring& name) const
    {
        int32_t status = -1;
        ide.Run([&](tagThis*) { status = GetStatus(Source(name).c_str()); });
        return status;
    }
    void WaitForStatus(const std::wstring& name, int32_t status) const
    {
        WaitFor(L"the status of " + name, [&] { return StatusOf(name) == status; });
    }
    void ConfirmSelection(const std::wstring& comment = L"") const
    {
        const Control selection = WaitForDialog(L"Tick the files to include.");
        WaitFor(L"the files", [&] { return selection.Item(kOk).IsEnabled(); });
        if (!comment.empty())
            TypeInto(selection, 111, comment);
        selection.Item(kOk).Click();
    }

    HostedIde& ide = TheIde();
};

TEST_F(SvnWorkflow, AddingTheWorkspacePutsItBelowTheBaseAddress)
{
    Request(WorkspaceItem(), kz::scc::kCommandAddWorkspace);
    const Control provider = WaitForDialog(L"Keep the workspace in:");
    provider.Item(102).Click();
    provider.Item(kOk).Click();
    const Control settings = WaitForDialog(L"Server URL:");
    EXPECT_TRUE(settings.Item(102).IsChecked());
    EXPECT_FALSE(settings.Item(101).IsEnabled());
    TypeInto(settings, 103, Base());
    SaveScreenshot(L"SvnWorkflow.Settings");
    settings.Item(kOk).Click();
    ConfirmSelection(L"The first objects");

    WaitFor(L"the settings", [&] { return RegistryText(SettingsKey(), L"Type") == L"Subversion (SVN)"; });
    EXPECT_EQ(RegistryText(SettingsKey(), L"ServerURL"), Base() + L"/sample");
    WaitForStatus(L"w_main.srw", 4);
    EXPECT_NE(Svn(Path(L"."), {"list", "-R", vcs::HostUrl(ToUtf8(Base() + L"/sample"))}).find("w_main.srw"),
              std::string::npos);
}

TEST_F(SvnWorkflow, ACommitThatAnotherCopyOvertookIsRefusedUntilUpdated)
{
    const std::wstring other = Path(L"other");
    Svn(Path(L"."), {"checkout", "-q", vcs::HostUrl(ToUtf8(Base() + L"/sample")), vcs::HostPath(other)});

    Save(L"w_main.srw", Stored(L"w_main.srw") + L"// mine\r\n");
    WaitForStatus(L"w_main.srw", 1);
    Request(WorkspaceItem(), kz::scc::kCommandSvnCommit);
    ConfirmSelection(L"Mine");
    WaitForStatus(L"w_main.srw", 4);

    // The other copy changes the help window and commits; this one, changing it too, is out of date.
    const std::wstring theirs = Stored(L"w_help.srw") + L"// theirs\r\n";
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_help.srw"), theirs, Encoding::Utf8)));
    Svn(other, {"commit", "-q", "-m", "Theirs"});
    Save(L"w_help.srw", Stored(L"w_help.srw") + L"// mine too\r\n");
    WaitForStatus(L"w_help.srw", 1);
    Request(WorkspaceItem(), kz::scc::kCommandSvnCommit);
    ConfirmSelection(L"Stale");
    ide.Settle();
    Sleep(1000);
    EXPECT_EQ(StatusOf(L"w_help.srw"), 1) << "the stale commit changed nothing";
    SaveScreenshot(L"SvnWorkflow.Stale");

    // Reverting the help window and updating brings the other copy's change into the library.
    Request(WorkspaceItem(), kz::scc::kCommandSvnRevert);
    ConfirmSelection();
    WaitForStatus(L"w_help.srw", 4);
    Request(WorkspaceItem(), kz::scc::kCommandSvnUpdate);
    WaitFor(L"the updated library", [&] { return Stored(L"w_help.srw") == theirs; });
}

TEST_F(SvnWorkflow, ALockMarksTheObjectUntilItIsReleased)
{
    ide.Settle();
    ide.Run([&](tagThis* context) {
        uint8_t canLock = 0, lockedHere = 0;
        EXPECT_EQ(GetObjectFolderCanLock(context->services, FindItem(L"w_main"), nullptr, &canLock, &lockedHere), 0);
        EXPECT_EQ(canLock, 1);
        EXPECT_EQ(lockedHere, 0);
    });
    RequestOnItem(L"w_main", kz::scc::kCommandSvnGetLock);
    ConfirmSelection(L"Mine for now");
    WaitForStatus(L"w_main.srw", 14);
    SaveScreenshot(L"SvnWorkflow.Locked");
    RequestOnItem(L"w_main", kz::scc::kCommandSvnReleaseLock);
    ConfirmSelection();
    WaitForStatus(L"w_main.srw", 4);
}

TEST_F(SvnWorkflow, ARevertWaitsUntilThePaintersAreClosed)
{
    Save(L"w_main.srw", Stored(L"w_main.srw") + L"// unsaved elsewhere\r\n");
    WaitForStatus(L"w_main.srw", 1);
    ide.Run([&](tagThis* context) {
        const auto hyperlink = FindExport<decltype(KZ_Hyperlink)>(GetModuleHandleW(L"kzsys170.dll"), "KZ_Hyperlink");
        ASSERT_TRUE(hyperlink);
        hyperlink(
            context,
            FormatUrl(
                {{L"service", L"Window"}, {L"action", L"open"}, {L"entry", L"w_main"}, {L"path", Path(L"sample.kzl")}})
                .c_str());
    });
    const Control painter = ide.Sheet(L"w_main");
    Request(WorkspaceItem(), kz::scc::kCommandSvnRevert);
    const Control warning = WaitForDialog(L"Please close all the open painters.");
    SaveScreenshot(L"SvnWorkflow.PaintersOpen");
    warning.Push(L"OK");
    EXPECT_EQ(StatusOf(L"w_main.srw"), 1) << "nothing was reverted";
    painter.Post(WM_CLOSE);
    WaitFor(L"the painter to close", [&] { return ide.Sheets().empty(); });
}

TEST_F(SvnWorkflow, DeletingAnObjectSchedulesItsSourceForDeletion)
{
    ide.Run([&](tagThis*) { EXPECT_EQ(DeleteObjectFile(Path(L"sample.kzl").c_str(), L"w_help.srw"), 0); });
    EXPECT_FALSE(FileExists(Source(L"w_help.srw")));
    EXPECT_NE(Svn(Path(L"."), {"status", vcs::HostPath(Source(L"w_help.srw"))}).find("D "), std::string::npos);
    ide.Run([&](tagThis*) {
        EXPECT_EQ(DeleteObjectFile(Path(L"sample.kzl").c_str(), L"w_main"), -1) << "a name without its kind";
    });
    EXPECT_TRUE(FileExists(Source(L"w_main.srw")));
}

} // namespace
} // namespace kz::test
