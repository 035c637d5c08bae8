/*
 * Works the debugger through its menu commands, views and dialogs, so that tests can speak of
 * stops, watches and runs. A command is sent to the IDE and, where its effect comes later, a wait
 * on the focus, a dialog or the menu's state follows. The views are found through the focus:
 * showing one moves the focus into it, and the focused control is what the tests then work on.
 */
#include "tests/scripteditor/debugui/debugger_driver.h"

#include "kz/devservices/view.h"
#include "scripteditor/debugui/resources.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz::test {
namespace {

// Captions that are not listed here are taken by View for tabs of the variables pane.
constexpr std::pair<const wchar_t*, CommandId> kViewCommands[] = {
    {L"Watch", cmd::ShowWatch},
    {L"Call Stack", cmd::ShowCallStack},
    {L"Breakpoints", cmd::ShowBreakpoints},
    {L"Source Browser", cmd::ShowSourceBrowser},
    {L"Source History", cmd::ShowSourceHistory},
    {L"Objects in Memory", cmd::ShowMemoryObjects},
};

} // namespace

void DebuggerDriver::Open() const
{
    m_ide.Command(cmd::Debug);
    Source();
}

void DebuggerDriver::FocusSource() const
{
    m_ide.Command(cmd::ShowSource);
    WaitFor(L"the source", [&] { return static_cast<HWND>(FocusedControl()) == static_cast<HWND>(Source()); });
}

Control DebuggerDriver::View(const std::wstring& caption) const
{
    const auto* row = std::ranges::find_if(kViewCommands, [&](const auto& each) { return each.first == caption; });
    m_ide.Command(row != std::end(kViewCommands) ? row->second : cmd::ShowVariables);
    // The variables views are tabs of one pane.
    WaitFor(L"the view " + caption, [&] {
        // The caption is on the window two levels above the focused control. Each look that does
        // not match moves one tab on, so repeated tries walk through the pane until the wanted tab
        // has the focus.
        if (WindowText(GetParent(GetParent(FocusedControl()))) == caption)
            return true;
        m_ide.Command(cmd::NextViewTab);
        return false;
    });
    return FocusedControl();
}

void DebuggerDriver::ToggleStop(int line) const
{
    PutCaretOn(line);
    ViewCommand(Source(), cmd::ToggleStopAtCaret);
}

bool DebuggerDriver::IsOffered(CommandId command) const
{
    const HMENU menu = GetMenu(m_ide.Frame());
    // The frame sets its items' states when a menu is about to open, so it is told so before they
    // are read. A command missing from the menu gives -1, which has the grayed bit set and so
    // counts as not offered.
    m_ide.Frame().Send(WM_INITMENU, AsParam(menu));
    return !(GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED);
}

void DebuggerDriver::RunToStop(CommandId command) const
{
    m_ide.Command(command);
    WaitFor(L"a stop", [this] { return IsStopped(); });
}

void DebuggerDriver::RunToEnd(CommandId command) const
{
    m_ide.Command(command);
    // Starting is offered again only once no run is under way, which marks the end.
    WaitFor(L"the end of the run", [this] { return IsOffered(cmd::DebugStart); });
}

std::wstring DebuggerDriver::Output() const
{
    return Join(m_ide.Frame().OfClass(L"ListBox").Items(), L"\n");
}

void DebuggerDriver::SetVariable(const Control& tree, const std::wstring& item, const std::wstring& value) const
{
    tree.Select(item);
    ViewCommand(tree, cmd::EditVariable);
    const Control dialog = WaitForDialog(L"Modify Variable");
    dialog.Item(modify_variable::NewValue).SetText(value);
    dialog.Push(L"OK");
}

void DebuggerDriver::AddWatch(const std::wstring& expression) const
{
    ViewCommand(View(L"Watch"), cmd::InsertWatch);
    WaitForDialog(L"New Expression");
    // The line break at the end confirms the dialog.
    Type(expression + L"\n");
}

} // namespace kz::test
