#pragma once

#include "scripteditor/debugui/resources.h"
#include "scripteditor/editor/edit_control.h"
#include "tests/harness/sample_workspace.h"

namespace kz::test {

using Texts = std::vector<std::wstring>;

// Works the debugger's sheet of a running IDE as a user does.
class DebuggerDriver {
public:
    explicit DebuggerDriver(const IdeDriver& ide) : m_ide(ide) {}

    void Open() const;
    // The one that is open already.
    Control Sheet() const { return m_ide.Sheet(L"Debugger - "); }
    Control Source() const { return Sheet().OfClass(wed::kWindowClass); }
    // Makes the source the view in use, as a click in it does.
    void FocusSource() const;
    // From 1.
    int CaretLine() const { return EditControl(Source()).CaretLine() + 1; }
    void PutCaretOn(int line) const { EditControl(Source()).SetCaret(line - 1, 0); }

    // Brings the view with that caption to the front, and gives its tree or list.
    Control View(const std::wstring& caption) const;
    // As from the context menu of the view that has this control.
    void ViewCommand(const Control& control, CommandId command) const { Control(GetParent(control)).Command(command); }

    void ToggleStop(int line) const;
    bool IsStopped() const { return IsOffered(cmd::StepOver); }
    // Whether the frame's menu offers the command now.
    bool IsOffered(CommandId command) const;
    // Gives a command that lets the application run, and waits for its next stop or for its end.
    void RunToStop(CommandId command) const;
    void RunToEnd(CommandId command) const;
    // The lines of the output window's tab that is in front.
    std::wstring Output() const;

    void SetVariable(const Control& tree, const std::wstring& item, const std::wstring& value) const;
    void AddWatch(const std::wstring& expression) const;

private:
    const IdeDriver& m_ide;
};

} // namespace kz::test
