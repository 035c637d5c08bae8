// The messages that only read from the control.
#include "platform/editcontrol/edit_window.h"
#include "platform/editcontrol/text_file.h"
#include "platform/editcontrol/text_motion.h"

#include <algorithm>

namespace kz::wed {

namespace {

LRESULT CopyOut(std::wstring_view text, wchar_t* buffer, LPARAM count)
{
    if (!buffer || count <= 0)
        return 0;
    const size_t length = text.copy(buffer, count - 1);
    buffer[length] = L'\0';
    return static_cast<LRESULT>(length);
}

LRESULT CopyOut(std::wstring_view text, const TextBuffer& buffer)
{
    return CopyOut(text, buffer.text, buffer.count);
}

LRESULT ReadStyleColor(const Colorizer::Colors* colors, bool text, Color& color)
{
    if (colors)
        color = text ? colors->text : colors->back;
    return colors != nullptr;
}

} // namespace

EditWindow::Answer EditWindow::OnQuery(UINT message, WPARAM wParam, LPARAM lParam)
{
    const Position caret = m_model.Caret();
    const Span selection = m_model.Selection();
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_givenFont);
    case WM_GETTEXTLENGTH: return m_document.Length();
    case WM_GETTEXT: return CopyOut(m_document.Text(m_document.Whole()), reinterpret_cast<wchar_t*>(lParam), wParam);
    case WM_SETCURSOR: {
        if (LOWORD(lParam) != HTCLIENT)
            return std::nullopt;
        POINT point{};
        GetCursorPos(&point);
        ScreenToClient(m_window, &point);
        SetCursor(m_mouse.CursorAt(point));
        return TRUE;
    }
    case EM_GETSEL: return ReadSelection(reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    case EM_CANUNDO: return m_model.CanUndo();
    case EM_GETMODIFY: return m_modified;
    case EM_GETFIRSTVISIBLELINE: return m_viewport.TopLine();
    case EM_LINEFROMCHAR: return PositionOrCaret(wParam).line;
    case EM_LINELENGTH: return m_document.LineLength(PositionOrCaret(wParam).line);
    case EM_LINEINDEX: {
        const int line = static_cast<int>(wParam) < 0 ? caret.line : static_cast<int>(wParam);
        return m_document.HasLine(line) ? m_document.OffsetOf({line, 0}) : -1;
    }
    case EM_GETLINE: return ReadLine(static_cast<int>(wParam), reinterpret_cast<wchar_t*>(lParam));
    case EM_GETLINECOUNT:
    case GetLineCount: return m_document.LineCount();
    case GetCaretLine: return caret.line;
    case GetCaretColumn: return caret.column;
    case GetCaretLineLength: return m_document.LineLength(caret.line);
    case GetCaretPoint: RecordAt<POINT>(lParam) = m_viewport.PointOf(caret); return TRUE;
    case GetLineLength: return LineOrEmpty(lParam).size();
    case GetLineText: {
        const auto& request = RecordAt<LineBuffer>(lParam);
        return CopyOut(LineOrEmpty(request.line), request.text, request.count);
    }
    case GetLineData: {
        const int line = static_cast<int>(lParam);
        return m_document.HasLine(line) ? reinterpret_cast<LRESULT>(m_document.LineData(line)) : 0;
    }
    case HasSelection: return !selection.Empty();
    case GetSelectedText: return CopyOut(m_document.Text(selection), RecordAt<TextBuffer>(lParam));
    case GetSelectionBounds: return ReadSelectionBounds(RecordAt<RECT>(lParam));
    case GetSelectedRange:
        RecordAt<Range>(lParam) = {selection.start.line, selection.start.column, selection.end.line,
                                   selection.end.column};
        return TRUE;
    case GetWordLengthAt: return WordAtScreenPoint(RecordAt<POINT>(lParam)).size();
    case GetWordAt: {
        const auto& request = RecordAt<WordAtPoint>(lParam);
        return CopyOut(WordAtScreenPoint({request.x, request.y}), request.text, request.count);
    }
    case GetCaretWordLength: return WordAtCaret().size();
    case GetCaretWord: return CopyOut(WordAtCaret(), RecordAt<TextBuffer>(lParam));
    case IsReadOnly: return m_model.IsReadOnly();
    case GetStyleCount: return m_colorizer.StyleCount();
    case GetStyleTextColor:
    case GetStyleBackColor:
        return ReadStyleColor(m_colorizer.StyleColors(wParam), message == GetStyleTextColor, RecordAt<Color>(lParam));
    case SaveFile: return WriteTextFile(TextAt(lParam), m_document.TextWithOwnBreaks(), static_cast<int>(wParam));
    default: return std::nullopt;
    }
}

LRESULT EditWindow::ReadSelection(DWORD* start, DWORD* end) const
{
    const int first = m_document.OffsetOf(m_model.Selection().start);
    const int last = m_document.OffsetOf(m_model.Selection().end);
    if (start)
        *start = first;
    if (end)
        *end = last;
    return last > MAXWORD ? -1 : MAKELONG(first, last);
}

// As with the system's edit control, the buffer holds its own size and gets no terminator.
LRESULT EditWindow::ReadLine(int line, wchar_t* buffer) const
{
    return buffer ? static_cast<LRESULT>(LineOrEmpty(line).copy(buffer, *buffer)) : 0;
}

bool EditWindow::ReadSelectionBounds(RECT& bounds) const
{
    const Span selection = m_model.Selection();
    if (selection.Empty())
        return false;
    bounds = m_viewport.BoundsOfLines(selection.start.line, selection.end.line - (selection.end.column == 0));
    if (selection.start.line == selection.end.line) {
        bounds.left = m_viewport.PointOf(selection.start).x;
        bounds.right = m_viewport.PointOf(selection.end).x;
    }
    --bounds.bottom; // callers count the borders in, and the next line is not selected
    MapWindowPoints(m_window, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
    return true;
}

std::wstring_view EditWindow::LineOrEmpty(LPARAM line) const
{
    const int index = static_cast<int>(line);
    return m_document.HasLine(index) ? std::wstring_view(m_document.LineText(index)) : std::wstring_view();
}

Position EditWindow::PositionOrCaret(WPARAM offset) const
{
    return static_cast<int>(offset) < 0 ? m_model.Caret() : m_document.PositionAt(static_cast<int>(offset));
}

std::wstring EditWindow::WordAtScreenPoint(POINT point) const
{
    ScreenToClient(m_window, &point);
    Position position;
    if (!m_viewport.CharacterAt(point, position)
        || !IsWordCharacter(m_document.LineText(position.line)[position.column]))
        return {};
    return m_document.Text(WordAround(m_document, position));
}

std::wstring EditWindow::WordAtCaret() const
{
    return m_document.Text(WordAround(m_document, m_model.Caret()));
}

} // namespace kz::wed
