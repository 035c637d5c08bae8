#pragma once

#include "kz/runtime/commands.h"
#include "kz/shell/docking.h"
#include "support/key.h"
#include "support/profile.h"
#include "support/text.h"
#include "tests/harness/sample_workspace.h"

namespace kz::test {

using Texts = std::vector<std::wstring>;

// No logo and no time stamps on output lines, for a suite's shared IDE.
inline void QuietStartProfile()
{
    shr_ProfilePutString(L"kz", L"Logo", L"0");
    shr_ProfilePutString(L"kz", L"OutputWindowTimestampEnd", L"0");
}

inline Key ReadKeyFile(const std::wstring& path)
{
    Key file;
    shr_KeyFileOpen(path.c_str(), KEY_READ, file.Out());
    return file;
}

inline Key ProductKey()
{
    return Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS);
}

inline bool Contains(std::wstring_view text, std::wstring_view part)
{
    return text.find(part) != std::wstring_view::npos;
}

// The lines of the output window's current tab.
inline Control OutputList(const IdeDriver& ide)
{
    return ide.Frame().Item(dock::Output).OfClass(L"ListBox");
}

// A build that is over has written its closing line in the tab in front, the one it began in.
inline bool BuildHasEnded(const IdeDriver& ide)
{
    const Texts lines = OutputList(ide).Items();
    return !lines.empty() && Contains(lines.back(), L" ---------- Finished");
}

// Fills in a file dialog of Windows.
inline void ChooseFile(const std::wstring& caption, const std::wstring& path)
{
    const Control dialog = WaitForDialog(caption);
    dialog.OfClass(L"Edit").SetText(path);
    dialog.Command(IDOK);
}

// Opens the New dialog and selects the tool on its tab.
inline Control ChooseTool(const IdeDriver& ide, const std::wstring& tab, const std::wstring& tool)
{
    ide.Command(cmd::New);
    const Control dialog = WaitForDialog(L"Target:");
    dialog.OfClass(WC_TABCONTROLW).Select(tab);
    dialog.OfClass(WC_LISTVIEWW).Select(tool);
    return dialog;
}

// The IDE as a process, beside the sample workspace with the windows w_main and w_other.
class WorkspaceFixture : public testing::Test {
protected:
    WorkspaceFixture()
    {
        shr_ProfilePutString(L"kz", L"Logo", L"0");
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        sample.Write(L"w_other.srw", WindowSource(L"w_other"));
    }

    std::wstring Path(std::wstring_view name) const { return ide.Folder().Path(name); }
    std::wstring Title(const std::wstring& name) const { return name + L" (" + ide.Folder().Path() + L")"; }
    Control Tree() const { return ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW); }

    // Chooses from a tree item's menu by the mnemonic.
    void UseMenu(const std::wstring& item, WORD mnemonic) const
    {
        RightClickAt(Tree().ItemPoint(item));
        Press(mnemonic);
    }

    Ide ide;
    SampleWorkspace sample{ide.Folder()};
};

} // namespace kz::test
