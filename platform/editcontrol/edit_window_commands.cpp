// The messages that change the control's selection, text and settings.
#include "platform/editcontrol/edit_window.h"
#include "platform/editcontrol/text_file.h"
#include "platform/editcontrol/text_motion.h"
#include "support/clipboard.h"

#include <algorithm>
#include <utility>

namespace kz::wed {

namespace {

// Callers give either the exact length or the size of the buffer.
std::wstring_view CountedText(const wchar_t* text, int length)
{
    return text ? std::wstring_view(text, wcsnlen(text, length)) : std::wstring_view();
}

} // namespace

EditWindow::Answer EditWindow::OnSelectionMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_SETSEL: SetSelection(static_cast<int>(wParam), static_cast<int>(lParam)); break;
    case EM_SCROLLCARET: RevealCaretIf(true); break;
    case SelectRange:
        m_model.Select(SpanOf(RecordAt<Range>(lParam)));
        m_rangeJustSelected = m_model.Selection();
        break;
    case Deselect: m_model.MoveCaret(m_model.Caret()); break;
    case SetCaret: PlaceCaret({static_cast<int>(lParam), static_cast<int>(wParam)}); break;
    case SetTopLine: ScrollLineToTop(RecordAt<TopLine>(lParam)); break;
    case MoveDropCaret: PlaceDropCaret({static_cast<short>(HIWORD(lParam)), static_cast<short>(LOWORD(lParam))}); break;
    case SetSearchStart: m_search.SetScopeStart(PositionOrCaret(wParam)); break;
    case BeginSearch: m_search.SetScopeStart(std::nullopt); break;
    case Find: {
        const bool found = m_search.Find(TextAt(lParam), wParam);
        RevealCaretIf(found);
        return found;
    }
    default: return std::nullopt;
    }
    return TRUE;
}

EditWindow::Answer EditWindow::OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const Span selection = m_model.Selection();
    switch (message) {
    case WM_COPY: CopySelection(); return 0;
    case WM_CUT:
        if (CopySelection())
            Edit(selection, L"");
        return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR: Edit(selection, L""); return 0;
    case WM_UNDO:
    case EM_UNDO: {
        const bool undone = m_model.Undo();
        RevealCaretIf(undone);
        return undone;
    }
    case EM_REPLACESEL: return Edit(selection, TextAt(lParam));
    case EM_SETMODIFY: m_modified = wParam; return 0;
    case MarkSaved:
        m_modified = false;
        m_model.EndStep();
        return 0;
    case InsertAtCaret: return Edit({m_model.Caret(), m_model.Caret()}, TextAt(lParam));
    case DeleteRange: return Edit(SpanOf(RecordAt<Range>(lParam)), L"");
    case DeleteLine: RemoveLine(static_cast<int>(lParam)); return 0;
    case InsertLine: AddLine(RecordAt<NewLine>(lParam)); return 0;
    case InsertText: {
        const auto& request = RecordAt<NewText>(lParam);
        const Position at = m_document.Clamp({request.line, request.column});
        return Edit({at, at}, CountedText(request.text, request.length));
    }
    case ReplaceMatch: return m_search.ReplaceMatch(TextAt(lParam), wParam);
    case ReplaceAll: {
        auto& request = RecordAt<Replacement>(lParam);
        request.count = m_search.ReplaceAll(request.search, request.replacement, wParam);
        RevealCaretIf(request.count > 0);
        return request.count;
    }
    case LoadFile: return Load(TextAt(lParam));
    case InsertFile: return Insert(TextAt(lParam));
    case SetLineData: {
        const auto& [line, data] = RecordAt<LineData>(lParam);
        if (!m_document.HasLine(line))
            return FALSE;
        m_model.SetLineData(line, data);
        InvalidateLines(line, line);
        return TRUE;
    }
    default: return std::nullopt;
    }
}

EditWindow::Answer EditWindow::OnSettingMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_SETREADONLY:
    case SetReadOnly: m_model.SetReadOnly(wParam); return TRUE;
    case SetNotifyTarget: m_target = RecordAt<NotifyTarget>(lParam); return TRUE;
    case SetIndenting: m_keyboard.SetAutoIndent(_wcsicmp(TextAt(lParam), kScriptIndenting) == 0); return TRUE;
    case SetIndentSize: m_keyboard.SetIndentSize(static_cast<int>(wParam)); return TRUE;
    case SetTabSize: m_viewport.Metrics().SetTabSize(static_cast<int>(wParam)); break;
    case SetMarginWidth: m_viewport.SetMarginWidth(static_cast<int>(wParam)); break;
    case SetColoring: m_colorizer.SetLanguage(FindLanguage(TextAt(lParam))); break;
    case SetTextColor: m_colorizer.Defaults().text = RecordAt<Color>(lParam); break;
    case SetBackColor: m_colorizer.Defaults().back = RecordAt<Color>(lParam); break;
    case SetStyleTextColor:
    case SetStyleBackColor: {
        Colorizer::Colors* colors = m_colorizer.StyleColors(wParam);
        if (!colors)
            return FALSE;
        (message == SetStyleTextColor ? colors->text : colors->back) = RecordAt<Color>(lParam);
        break;
    }
    default: return std::nullopt;
    }
    Invalidate();
    return TRUE;
}

Span EditWindow::SpanOf(const Range& range) const
{
    const auto positionOf = [this](int line, int column) {
        return m_document.Clamp({line == kEnd ? INT_MAX : line, column == kEnd ? INT_MAX : column});
    };
    const Position start = positionOf(range.startLine, range.startColumn);
    const Position end = positionOf(range.endLine, range.endColumn);
    return {std::min(start, end), std::max(start, end)};
}

void EditWindow::SetText(std::wstring_view text)
{
    m_model.SetText(text);
    m_colorizer.Reset();
    m_viewport.Reset();
    m_modified = false;
    Invalidate();
}

void EditWindow::SetSelection(int anchor, int caret)
{
    m_rangeJustSelected.reset();
    if (anchor < 0)
        m_model.MoveCaret(m_model.Caret());
    else
        m_model.Select(m_document.PositionAt(anchor), caret < 0 ? m_document.End() : m_document.PositionAt(caret));
}

void EditWindow::PlaceCaret(Position position)
{
    position = m_document.Clamp(position);
    const Span selection = m_model.Selection();
    if (std::exchange(m_rangeJustSelected, std::nullopt) != selection)
        m_model.MoveCaret(position);
    else if (position == selection.start)
        m_model.Select(selection.end, position);
    else
        m_model.DetachCaret(position);
    RevealCaretIf(true);
}

void EditWindow::PlaceDropCaret(POINT point)
{
    ScreenToClient(m_window, &point);
    // Hovering over the first or last visible line scrolls.
    const int row = m_viewport.LineAt(point.y) - m_viewport.TopLine();
    m_viewport.ScrollBy((row >= m_viewport.LinesPerPage() - 1) - (row <= 0), 0);
    m_model.DetachCaret(m_viewport.NearestPosition(point));
    UpdateWindow(m_window); // the owner draws its drop mark over the result
}

void EditWindow::ScrollLineToTop(const TopLine& request)
{
    m_viewport.ScrollToLine(request.line);
    if (request.column != kEnd)
        m_model.MoveCaret({request.line, request.column});
}

bool EditWindow::Edit(Span span, std::wstring_view text)
{
    const bool edited = m_model.Edit(span, text);
    RevealCaretIf(edited);
    return edited;
}

bool EditWindow::CopySelection()
{
    return !m_model.Selection().Empty() && CopyTextToClipboard(m_window, m_document.Text(m_model.Selection()));
}

void EditWindow::Paste()
{
    const auto text = Clipboard(m_window).GetText();
    if (text)
        Edit(m_model.Selection(), *text);
}

void EditWindow::RemoveLine(int line)
{
    if (!m_document.HasLine(line))
        return;
    Span span = WholeLine(m_document, line);
    // The last line has no break of its own and takes the one before it.
    if (span.end.line == line)
        span.start = PreviousCharacter(m_document, span.start);
    Edit(span, L"");
}

void EditWindow::AddLine(const NewLine& request)
{
    const std::wstring text(CountedText(request.text, request.length));
    const Position start{std::max(request.line, 0), 0};
    if (m_document.HasLine(start.line))
        Edit({start, start}, text + L"\n");
    else
        Edit({m_document.End(), m_document.End()}, L"\n" + text);
}

LRESULT EditWindow::Load(const wchar_t* path)
{
    const auto file = ReadTextFile(path);
    if (!file)
        return 0;
    SetText(file->text);
    return file->encoding;
}

bool EditWindow::Insert(const wchar_t* path)
{
    const auto file = ReadTextFile(path);
    return file && Edit(m_model.Selection(), file->text);
}

} // namespace kz::wed
