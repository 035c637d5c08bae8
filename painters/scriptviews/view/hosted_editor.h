/*
 * Gives a script view one object that holds its editor service and answers questions by value.
 * Simple questions go through the Ask template, while those with several out parameters have
 * methods of their own. The methods are const because they leave the held pointer alone, though
 * some of them change the editor's text or selection.
 */
#pragma once

#include "kz/scripteditor/editor.h"
#include "painters/scriptviews/completion/call_template.h"
#include "support/com_object.h"

namespace kz {

// Both count from 0.
struct CaretLine {
    std::wstring text;
    int number = 0;
    size_t column = 0;

    // The view points into text, so it must not outlive this object. For "abc.de" and column 4 it
    // is "abc.".
    std::wstring_view Before() const { return std::wstring_view(text).substr(0, column); }
};

// A script view's editor service, with its answers as values.
class HostedEditor {
public:
    bool Create(tagThis* context, HWND parent, bool editsFunction);
    IQN_Editor* Get() const { return m_editor.Get(); }
    // Reaches the service calls that have no wrapper here. The pointer is borrowed, and null until
    // Create succeeds.
    IQN_Editor* operator->() const { return m_editor.Get(); }

    std::wstring Text() const;
    int Length() const { return Ask(&IQN_Editor::GetTextLength); }
    int LineCount() const { return Ask(&IQN_Editor::GetLineCount); }
    bool IsModified() const { return Ask(&IQN_Editor::GetModified); }
    bool HasSelection() const { return Ask(&IQN_Editor::HasSelection); }
    bool HasSearchText() const { return Ask(&IQN_Editor::HasSearchText); }
    bool IsFindActive() const { return Ask(&IQN_Editor::IsFindActive); }
    bool CanUndo() const { return Ask(&IQN_Editor::CanUndo); }
    HFONT Font() const { return Ask(&IQN_Editor::GetFont); }
    POINT CaretOnScreen() const { return Ask(&IQN_Editor::GetCaretScreenPosition); }
    CaretLine Caret() const;
    TextSpan Selection() const;

    void Select(TextSpan span) const;
    void Replace(TextSpan span, const std::wstring& text) const;
    // Pastes over the selection and selects the text's first placeholder.
    void PasteTemplate(const std::wstring& text) const;
    // Puts in "name ()" with the caret between the parentheses.
    void InsertFunctionCall(const std::wstring& name) const;
    void SelectNextPlaceholder() const;

private:
    template <typename T>
    T Ask(HRESULT (KZ_CALL IQN_Editor::*question)(T*)) const
    {
        // Starts at zero, so a question that fails without writing an answer gives 0, false or a
        // null font.
        T answer{};
        (m_editor.Get()->*question)(&answer);
        return answer;
    }

    ComPtr<IQN_Editor> m_editor;
};

} // namespace kz
