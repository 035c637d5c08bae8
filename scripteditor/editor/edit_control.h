#pragma once

#include "kz/editcontrol/edit_control.h"

#include <string>

namespace kz {

// Speaks to a "wedit" window in typed terms. It does not own the window, and does nothing without one.
class EditControl {
public:
    struct Selection {
        int start = 0;
        int end = 0;

        bool Empty() const { return start == end; }
        bool operator==(const Selection&) const = default;
    };

    explicit EditControl(HWND window) : m_window(window) {}

    // Null when it fails.
    static HWND Create(HWND parent);

    HWND Window() const { return m_window; }

    int Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return m_window ? static_cast<int>(SendMessageW(m_window, message, wParam, lParam)) : 0;
    }

    int SendText(UINT message, const std::wstring& text, WPARAM wParam = 0) const
    {
        return Send(message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
    }

    template <typename Record>
    int SendRecord(UINT message, Record&& record, WPARAM wParam = 0) const
    {
        return Send(message, wParam, reinterpret_cast<LPARAM>(&record));
    }

    int CaretLine() const { return Send(wed::GetCaretLine); }
    int CaretColumn() const { return Send(wed::GetCaretColumn); }
    int LineCount() const { return Send(wed::GetLineCount); }
    bool HasSelection() const { return Send(wed::HasSelection); }
    bool IsReadOnly() const { return Send(wed::IsReadOnly); }
    POINT CaretPoint() const;
    void SetCaret(int line, int column) const { Send(wed::SetCaret, column, line); }
    void SelectLine(int line) const;

    Selection GetSelection() const;
    void Select(Selection selection) const { Send(EM_SETSEL, selection.start, selection.end); }
    void SelectAndShow(Selection selection) const;
    // Moves the caret to the point as a click does.
    void Click(LPARAM point, WPARAM keys = 0) const;

    std::wstring Text() const;
    std::wstring SelectedText() const;
    std::wstring LineText(int line) const;
    // The selected text, or else the word at the caret.
    std::wstring TextAtCaret() const;
    // The selected text when the screen point is over it, or else the word there.
    std::wstring TextAtPoint(POINT point) const;
    bool SelectionCovers(POINT screenPoint) const;

    void* LineData(int line) const;
    void SetLineData(int line, void* data) const { SendRecord(wed::SetLineData, wed::LineData{line, data}); }
    void SetTabSize(int size) const;

private:
    HWND m_window;
};

} // namespace kz
