#include "scripteditor/editor/edit_control.h"

#include "support/text.h"
#include "support/window.h"

namespace kz {

HWND EditControl::Create(HWND parent)
{
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE
                             | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
    constexpr UINT_PTR kControlId = 100;
    return CreateWindowExW(0, wed::kWindowClass, nullptr, kStyle, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(kControlId), ThisModule(), nullptr);
}

POINT EditControl::CaretPoint() const
{
    POINT point{};
    SendRecord(wed::GetCaretPoint, point);
    return point;
}

void EditControl::SelectLine(int line) const
{
    Send(wed::Deselect);
    SendRecord(wed::SelectRange, wed::Range{line, 0, line, wed::kEnd});
    SetCaret(line, 0);
}

EditControl::Selection EditControl::GetSelection() const
{
    DWORD start = 0;
    DWORD end = 0;
    Send(EM_GETSEL, AsParam(&start), AsParam(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

void EditControl::SelectAndShow(Selection selection) const
{
    Select(selection);
    Send(EM_SCROLLCARET);
}

void EditControl::Click(LPARAM point, WPARAM keys) const
{
    Send(WM_LBUTTONDOWN, keys, point);
    Send(WM_LBUTTONUP, keys, point);
}

std::wstring EditControl::Text() const
{
    std::wstring text(Send(WM_GETTEXTLENGTH), L'\0');
    Send(WM_GETTEXT, text.size() + 1, AsParam(text.data()));
    return text;
}

std::wstring EditControl::SelectedText() const
{
    const auto [start, end] = GetSelection();
    std::wstring text(end - start, L'\0');
    SendRecord(wed::GetSelectedText, wed::TextBuffer{text.data(), end - start + 1});
    return text;
}

std::wstring EditControl::LineText(int line) const
{
    const int length = Send(wed::GetLineLength, 0, line);
    std::wstring text(length, L'\0');
    SendRecord(wed::GetLineText, wed::LineBuffer{line, 0, text.data(), length + 1});
    return text;
}

std::wstring EditControl::TextAtCaret() const
{
    if (HasSelection())
        return SelectedText();
    const int length = Send(wed::GetCaretWordLength);
    std::wstring word(length, L'\0');
    SendRecord(wed::GetCaretWord, wed::TextBuffer{word.data(), length + 1});
    return word;
}

std::wstring EditControl::TextAtPoint(POINT point) const
{
    if (SelectionCovers(point))
        return SelectedText();
    const int length = SendRecord(wed::GetWordLengthAt, point);
    std::wstring word(length, L'\0');
    SendRecord(wed::GetWordAt, wed::WordAtPoint{point.x, point.y, word.data(), length + 1});
    return word;
}

bool EditControl::SelectionCovers(POINT point) const
{
    RECT bounds{};
    return SendRecord(wed::GetSelectionBounds, bounds) && point.x >= bounds.left && point.x <= bounds.right
           && point.y >= bounds.top && point.y <= bounds.bottom;
}

void* EditControl::LineData(int line) const
{
    return m_window ? FromParam<void>(SendMessageW(m_window, wed::GetLineData, 0, line)) : nullptr;
}

void EditControl::SetTabSize(int size) const
{
    Send(wed::SetTabSize, size);
    Send(wed::SetIndentSize, size);
}

} // namespace kz
