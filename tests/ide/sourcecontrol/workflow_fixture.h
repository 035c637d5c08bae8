#pragma once

// What the workflow suites share: the sample workspace in a running IDE, its system tree, its library, its object
// folder and the source-control output.

#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "kz/shell/docking.h"
#include "kz/shell/entry.h"
#include "kz/sourcecontrol/library_manager.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "platform/library/source_control_resources.h"
#include "platform/library/tree_source_control.h"
#include "platform/vcsclient/runner/program_runner.h"
#include "support/collections.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "tests/harness/sample_workspace.h"
#include "tests/platform/vcsclient/host_git.h"

#include <gtest/gtest.h>

#include <functional>

namespace kz::test {

constexpr int kOk = IDOK;

// A host program's output; empty when it failed.
inline std::string RunTool(const std::wstring& folder, std::vector<std::string> arguments)
{
    const auto result = RunInFolder(folder, std::move(arguments));
    return result.Succeeded() ? result.output : std::string();
}

// Keys go to the field only once the click has given it the focus: typed into the tree, a space would tick a box.
inline void TypeInto(const Control& dialog, int id, const std::wstring& text)
{
    const Control field = dialog.Item(id);
    field.Click();
    WaitFor(L"the focus in the field", [&] {
        GUITHREADINFO info{sizeof info};
        return GetGUIThreadInfo(GetWindowThreadProcessId(field, nullptr), &info) && info.hwndFocus == field;
    });
    Press('A', {VK_CONTROL});
    Type(text);
}

// The sample workspace with two windows, w_main and w_help; built, when asked.
inline std::wstring PrepareSampleWorkspace(HostedIde& ide, bool build)
{
    ResetSettings();
    const SampleWorkspace sample(ide.Folder());
    sample.Write(L"w_main.srw", WindowSource(L"w_main"));
    sample.Write(L"w_help.srw", WindowSource(L"w_help"));
    if (build)
        sample.Build();
    return sample.Arguments();
}

class Workflow : public testing::Test {
protected:
    explicit Workflow(HostedIde& ide) : ide(ide) {}

    std::wstring Path(const std::wstring& name) const { return ide.Folder().Path(name); }
    std::wstring Library() const { return Path(L"sample.kzl"); }
    std::wstring Source(const std::wstring& name) const { return Path(L"ws_objects\\sample.kzl.src\\" + name); }
    std::wstring SettingsKey() const
    {
        std::wstring key = Path(L"sample.kzw");
        std::replace(key.begin(), key.end(), L'\\', L'$');
        return std::wstring(kProductKey) + L"\\Workspace\\" + key + L"\\SourceControlVersion2";
    }

    // The workspace's item in the system tree.
    void* WorkspaceItem() const
    {
        void* item = nullptr;
        ide.Run([&](tagThis*) {
            const Control tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
            item = reinterpret_cast<void*>(tree.Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
        });
        return item;
    }
    // The workspace's first target in the system tree.
    void* TargetItem() const
    {
        void* item = nullptr;
        ide.Run([&](tagThis*) {
            const Control tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
            item = reinterpret_cast<void*>(TreeView_GetChild(tree, TreeView_GetRoot(tree)));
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
    // The mark that the system tree shows on an item, as it stands, without the tree being clicked or refreshed.
    int MarkOf(const std::wstring& label) const
    {
        int mark = -1;
        ide.Run([&](tagThis*) {
            const HWND tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
            if (const auto item = static_cast<HTREEITEM>(FindItem(label)))
                mark = static_cast<int>(TreeView_GetItemState(tree, item, TVIS_STATEIMAGEMASK) >> 12);
        });
        return mark;
    }
    // As the system tree's menus ask; the tree may be filled again at any moment, so its item is taken at the
    // request.
    void RequestOnItem(const std::wstring& label, uint32_t command) const
    {
        ide.Settle();
        ide.Begin([command, label](tagThis* context) { RequestHandle(FindItem(label), context->services, command); });
    }
    void RequestOn(void* item, uint32_t command) const
    {
        ide.Begin([command, item](tagThis* context) { RequestHandle(item, context->services, command); });
    }
    // As a painter saves it; the tree then writes its source file again.
    void Save(const std::wstring& entry, const std::wstring& source) const
    {
        ide.Run([&](tagThis*) {
            kz::Library library(Library(), LibMode::Write);
            ASSERT_EQ(library.WriteSource(entry, source), LibStatus::Ok);
            ASSERT_EQ(library.Commit(), LibStatus::Ok);
        });
        RefreshTree();
    }
    void RefreshTree() const
    {
        ide.Run([](tagThis*) {
            const auto notify = FindExport<int(void*)>(GetModuleHandleW(L"kzlib170.dll"), "KZ_TreeBrowser_OnNotify");
            ASSERT_TRUE(notify);
            notify(GetKZTreeview());
        });
        ide.Settle();
    }
    // w_main in its painter, opened as its entry URL opens it.
    Control OpenMainWindow() const
    {
        ide.Run([&](tagThis* context) {
            const auto hyperlink =
                FindExport<decltype(KZ_Hyperlink)>(GetModuleHandleW(L"kzsys170.dll"), "KZ_Hyperlink");
            ASSERT_TRUE(hyperlink);
            hyperlink(
                context,
                FormatUrl({{L"service", L"Window"}, {L"action", L"open"}, {L"entry", L"w_main"}, {L"path", Library()}})
                    .c_str());
        });
        return ide.Sheet(L"w_main");
    }
    std::wstring Stored(const std::wstring& entry) const
    {
        std::wstring source;
        kz::Library(Library(), LibMode::Read).ReadSource(entry, source);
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
    // Confirms the selection dialog once its files are found.
    void ConfirmSelection(const std::wstring& comment = L"") const
    {
        const Control selection = WaitForDialog(L"Tick the files to include.");
        WaitFor(L"the files", [&] { return selection.Item(kOk).IsEnabled(); });
        if (!comment.empty())
            TypeInto(selection, IDC_SCC_COMMENT, comment);
        selection.Item(kOk).Click();
    }
    // Whether the item's source-control submenu offers each command, as its context menu opens under the mouse.
    std::vector<bool> Offered(const std::wstring& label, std::initializer_list<UINT> commands) const
    {
        ide.Settle();
        const Control tree = ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
        RightClickAt(tree.ItemPoint(label));
        Control popup(nullptr);
        WaitFor(L"the context menu", [&] {
            for (const Control& window : TopLevelWindows())
                if (window.ClassName() == L"#32768" && IsWindowVisible(window))
                    return (popup = window), true;
            return false;
        });
        std::vector<bool> offered;
        const auto menu = reinterpret_cast<HMENU>(popup.Send(MN_GETHMENU));
        const HMENU commandsMenu = GetSubMenu(menu, GetMenuItemCount(menu) - 1);
        for (const UINT command : commands)
            offered.push_back(!(GetMenuState(commandsMenu, command, MF_BYCOMMAND) & MF_GRAYED));
        // The source-control submenu, the last item, open for the picture.
        Press(VK_UP);
        Press(VK_RIGHT);
        WaitFor(L"the submenu", [] { return ShownMenus() == 2; });
        SaveScreenshot(L"Workflow.ContextMenu");
        Press(VK_ESCAPE);
        Press(VK_ESCAPE);
        return offered;
    }
    // The bytes of an object's source file.
    std::string File(const std::wstring& name) const
    {
        std::string bytes;
        LoadFile(Source(name), bytes);
        return bytes;
    }
    // The source file written in the second that its object was stored, as a pull may write it, and the tree asked
    // to write the sources of saved objects again.
    void DateLikeItsObjectAndRefresh(const std::wstring& name) const
    {
        uint32_t stored = 0;
        for (const auto& entry : kz::Library(Library(), LibMode::Read).Entries())
            if (EqualsNoCase(entry.name, name))
                stored = entry.time;
        ASSERT_NE(stored, 0u);
        const uint64_t ticks = (uint64_t{stored} * 10 + 5) * 1000000 + 116444736000000000ULL;
        const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        {
            const UniqueHandle file(CreateFileW(Source(name).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(file && SetFileTime(file.get(), nullptr, nullptr, &time));
        }
        RefreshTree();
    }
    // The other copy changes w_main so that its bytes are not UTF-8 and publishes it; this copy takes it in, with the
    // workspace and then alone, by `command`, whose output ends with `completed`, `success` or `failure`. The library
    // keeps its object and the output says where, the file stays as it came, even when its object was stored in the
    // same second, and the mended form that the other copy publishes next comes in without a conflict.
    void BringSourcesThatAreNotUtf8(const std::wstring& theirs, const std::function<void(const std::string&)>& publish,
                                    uint32_t command, const std::wstring& completed, const std::wstring& success,
                                    const std::wstring& failure) const
    {
        struct Case {
            const char* what;
            std::string bad;
            bool alone;
            std::wstring failed;
        };
        const Case cases[] = {
            {"an encoded surrogate", "\xED\xA0\x80", false, L"Import file: " + Library() + L"(w_main.srw) fail"},
            {"a lone continuation byte", "\x80", true,
             L"Failed to import file. Error code: Failed to import the KZL object file."}};
        for (const Case& test : cases) {
            SCOPED_TRACE(test.what);
            const auto bring = [&] {
                if (test.alone)
                    RequestOnItem(L"w_main", command);
                else
                    RequestOn(WorkspaceItem(), command);
                WaitForOutput(completed);
            };
            const std::wstring before = Stored(L"w_main.srw");
            const std::string head = "\xEF\xBB\xBF" + ToUtf8(before) + "// ";
            const std::string brought = head + test.bad + " theirs\r\n";
            ASSERT_TRUE(SUCCEEDED(SaveFile(theirs, brought)));
            publish(test.what);
            bring();
            EXPECT_TRUE(OutputHas(SourceNotUtf8Line(L"w_main.srw", head.size()))) << ToUtf8(Join(Output(), L"\n"));
            EXPECT_TRUE(OutputHas(test.failed));
            // An object brought alone names its file in a line of its own.
            EXPECT_EQ(OutputHas(L"Failed to import file: " + Source(L"w_main.srw") + L". Error code: -1"), test.alone);
            EXPECT_TRUE(OutputHas(failure));
            EXPECT_FALSE(OutputHas(success));
            EXPECT_EQ(Stored(L"w_main.srw"), before);
            DateLikeItsObjectAndRefresh(L"w_main.srw");
            Sleep(kSccStatusSettleMs);
            ide.Settle();
            EXPECT_EQ(File(L"w_main.srw"), brought);

            const std::wstring mended = before + L"// theirs, mended\r\n";
            ASSERT_TRUE(SUCCEEDED(SaveTextFile(theirs, mended, Encoding::Utf8)));
            publish(std::string("Mended ") + test.what);
            bring();
            EXPECT_TRUE(OutputHas(success)) << ToUtf8(Join(Output(), L"\n"));
            EXPECT_EQ(Stored(L"w_main.srw"), mended);
            EXPECT_EQ(File(L"w_main.srw"), "\xEF\xBB\xBF" + ToUtf8(mended));
            WaitForStatus(L"w_main.srw", 4);
        }
    }
    // The lines of the output window's panes.
    std::vector<std::wstring> Output() const
    {
        std::vector<std::wstring> lines;
        for (const Control& list : ide.Frame().Item(dock::Output).AllOfClass(WC_LISTBOXW))
            for (auto& line : list.Items())
                lines.push_back(std::move(line));
        return lines;
    }
    bool OutputHas(const std::wstring& line) const { return std::ranges::count(Output(), line) != 0; }
    void WaitForOutput(const std::wstring& line) const
    {
        WaitFor(L"the line " + line, [&] { return OutputHas(line); });
    }

    HostedIde& ide;
};

} // namespace kz::test
