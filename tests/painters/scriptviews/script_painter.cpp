/*
 * Drives one painter of the real IDE for the script view tests: it opens an entry of a sample
 * workspace, then works the lists, the editor and the prototype fields as a user would. Opening
 * has to come first, because the helpers look up their controls anew in the sheet in front. A
 * script is reached through the object list and then the script list. Typed text goes to the
 * control with the focus, so the typing helpers set that first.
 */
#include "tests/painters/scriptviews/script_painter.h"

#include "support/text.h"
#include "tests/harness/input.h"

namespace kz::test {

void ScriptPainterTest::Open(const std::wstring& entry)
{
    m_workspace.Build();
    m_ide.Start(m_workspace.ArgumentsToOpen(entry));
    // The sheet goes by the entry's name up to the first dot: w_main.srw is looked for as w_main.
    m_ide.Sheet(entry.substr(0, entry.find(L'.')));
}

void ScriptPainterTest::OpenWindow(std::wstring_view blocks, std::wstring_view buttonEvents)
{
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main", blocks, buttonEvents));
    Open(L"w_main.srw");
    m_ide.Command(cmd::EditScript);
}

Control ScriptPainterTest::Popup() const
{
    Control list;
    // A popup list is a top-level window of its own, so the frame, which has list boxes too, is
    // passed over.
    WaitFor(L"a popup list", [&] {
        for (const Control& window : TopLevelWindows()) {
            if (const auto lists = window.AllOfClass(L"ListBox"); !lists.empty() && window != HWND{m_ide.Frame()})
                list = lists.front();
        }
        return list != nullptr;
    });
    return list;
}

void ScriptPainterTest::Choose(const std::wstring& object, const std::wstring& script) const
{
    if (ObjectList().SelectedItem() != object)
        ObjectList().Select(object);
    // Choosing the object changes what the script list holds, so the row is awaited before it is
    // picked.
    WaitFor(L"the script " + script, [&] { return !RowStartingWith(ScriptList(), script).empty(); });
    ScriptList().Select(RowStartingWith(ScriptList(), script));
}

void ScriptPainterTest::TypeIntoEditor(std::wstring_view text) const
{
    // A click would move the caret and drop the selection. Skipping it when the editor has the
    // focus lets text typed after Select All replace everything.
    if (FocusedControl() != HWND{Editor()})
        Editor().Click();
    Type(text);
}

void ScriptPainterTest::TypeAtLineEnd(std::wstring_view text) const
{
    // Types nothing; it is called to give the editor the focus, without which End would go to
    // another control.
    TypeIntoEditor(L"");
    Press(VK_END);
    Type(text);
}

void ScriptPainterTest::Enter(const Control& field, std::wstring_view text) const
{
    field.Click();
    // Home and then Shift+End select the whole line, so the new text replaces the old one.
    Press(VK_HOME);
    Press(VK_END, {VK_SHIFT});
    Type(std::wstring(text) + L'\n');
}

std::wstring ScriptPainterTest::Saved(const std::wstring& entry) const
{
    Press('S', {VK_CONTROL});
    return m_workspace.Read(entry);
}

std::wstring RowStartingWith(const Control& list, std::wstring_view text)
{
    for (const std::wstring& row : list.Items()) {
        if (StartsWithNoCase(row, text))
            return row;
    }
    // Callers take the empty string to mean that there is no such row.
    return {};
}

::testing::AssertionResult Contains(const std::wstring& text, const std::wstring& part)
{
    const bool found = text.find(part) != text.npos;
    return ::testing::AssertionResult(found) << part << (found ? " is in\n" : " is not in\n") << text;
}

} // namespace kz::test
