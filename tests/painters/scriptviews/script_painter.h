#pragma once

#include <gtest/gtest.h>

#include "painters/scriptviews/prototype/prototype_fields.h"
#include "painters/scriptviews/script_commands.h"
#include "tests/harness/sample_workspace.h"

namespace kz::test {

// The real IDE with one painter open, and the parts of its script view.
class ScriptPainterTest : public ::testing::Test {
protected:
    // Compiles what the test wrote into the workspace first.
    void Open(const std::wstring& entry);
    // Opens w_main, as WindowSource makes it, on its script view.
    void OpenWindow(std::wstring_view blocks = L"", std::wstring_view buttonEvents = L"");

    // The script view or declaration view that is in front.
    Control View() const { return m_ide.Sheet().ScriptView(); }
    Control Editor() const { return View().OfClass(L"wedit"); }
    Control ObjectList() const { return View().Item(navigation_bar::ObjectList); }
    Control ScriptList() const { return View().Item(navigation_bar::ScriptList); }
    Control ErrorList() const { return View().WithText(L"Errors").OfClass(L"ListBox"); }
    Control Field(int id) const { return View().OfClass(L"CKZWS_PrototypeView").Item(id); }
    Control ArgumentField(int row, int column) const { return Field(prototype_field::FirstRow + 3 * row + column); }
    // The completion list or a paste list.
    Control Popup() const;

    // Picks the object, then the first script whose row starts with the name.
    void Choose(const std::wstring& object, const std::wstring& script) const;
    void TypeIntoEditor(std::wstring_view text) const;
    // Types at the end of the caret's line.
    void TypeAtLineEnd(std::wstring_view text) const;
    // Replaces the field's text and leaves it with Enter.
    void Enter(const Control& field, std::wstring_view text) const;
    // Saves, and gives the stored source.
    std::wstring Saved(const std::wstring& entry = L"w_main.srw") const;

    Ide m_ide;
    SampleWorkspace m_workspace{m_ide.Folder()};
};

// The first row of the list that starts with the text, or nothing.
std::wstring RowStartingWith(const Control& list, std::wstring_view text);

::testing::AssertionResult Contains(const std::wstring& text, const std::wstring& part);

} // namespace kz::test
