// Dragging text into, within and out of the editor.
#include "scripteditor/editor/editor.h"
#include "scripteditor/editor/script_text.h"
#include "support/encoding.h"
#include "support/string_ptr.h"

#include <windowsx.h>

namespace kz {
namespace {

// The order is the preference: a source that offers both is read as Unicode, which spares the text
// a trip through the ANSI code page.
constexpr CLIPFORMAT kTextFormats[] = {CF_UNICODETEXT, CF_TEXT};

FORMATETC InGlobalMemory(CLIPFORMAT format)
{
    // An index of -1 asks for the whole content, and the null means no particular target device.
    return {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

ComPtr<IDataObject> DataObjectOf(DragKind kind, void* data)
{
    return kind == drag::OleData ? QueryAs<IDataObject>(static_cast<IUnknown*>(data)) : nullptr;
}

IKZ_String* EntryTextOf(DragKind kind, void* data)
{
    return kind == drag::LibraryEntry && data ? static_cast<LibraryEntryDrag*>(data)->text : nullptr;
}

std::optional<CLIPFORMAT> TextFormatOf(IDataObject* object)
{
    for (const CLIPFORMAT format : kTextFormats) {
        FORMATETC request = InGlobalMemory(format);
        // Only S_OK counts as a yes, since other success codes such as S_FALSE do not promise the
        // format. A null object simply has no format.
        if (object && object->QueryGetData(&request) == S_OK)
            return format;
    }
    return std::nullopt;
}

std::optional<std::wstring> TextOfDrag(DragKind kind, void* data)
{
    if (IKZ_String* text = EntryTextOf(kind, data))
        return std::wstring(TextOf(text));
    const ComPtr<IDataObject> object = DataObjectOf(kind, data);
    const auto format = TextFormatOf(object.Get());
    // With no format the request holds 0 and is not used: the test below stops at !format before
    // it touches the object, which may then be null.
    FORMATETC request = InGlobalMemory(format.value_or(0));
    STGMEDIUM medium{};
    if (!format || FAILED(object->GetData(&request, &medium)))
        return std::nullopt;

    // Whoever receives a medium from GetData must release it; the guard also covers the early
    // return below.
    const ScopeExit release([&medium] { ReleaseStgMedium(&medium); });
    const auto* bytes = static_cast<const char*>(medium.tymed == TYMED_HGLOBAL ? GlobalLock(medium.hGlobal) : nullptr);
    if (!bytes)
        return std::nullopt;
    // The bytes must be decoded while the memory is locked. GlobalSize may be larger than the
    // text, so the result is cut at its first null character afterwards.
    const std::wstring text =
        Decode({bytes, GlobalSize(medium.hGlobal)}, format == CF_TEXT ? Encoding::Ansi : Encoding::Utf16LE);
    GlobalUnlock(medium.hGlobal);
    return text.substr(0, text.find(L'\0'));
}

} // namespace

HRESULT CQN_Editor::RegisterDropTarget(IDragDropService* site)
{
    // There are two registrations, one with the program's own drag service and one for OLE, and
    // RevokeDropTarget has to take back both.
    site->RegisterTarget(m_window, this);
    site->RegisterOleTarget(m_window, this);
    return Send(wed::SetDropTarget, TRUE);
}

HRESULT CQN_Editor::RevokeDropTarget(IDragDropService* site)
{
    site->RevokeTarget(m_window);
    site->RevokeOleTarget(m_window);
    return Send(wed::SetDropTarget, FALSE);
}

HRESULT CQN_Editor::GetDropEffect(DWORD keys, DWORD allowed, DWORD* effect)
{
    // The first row that is both wanted and allowed wins. Shift over a source that allows only
    // copying falls through to copy; with no key held, the editor's own selection is moved and
    // foreign text is copied. Shift beats Ctrl when both are down.
    const std::pair<bool, DWORD> preferences[] = {
        {keys & MK_SHIFT, DROPEFFECT_MOVE},
        {keys & MK_CONTROL, DROPEFFECT_COPY},
        {m_draggingOwnSelection, DROPEFFECT_MOVE},
        {true, DROPEFFECT_COPY},
        {true, DROPEFFECT_MOVE},
        {true, DROPEFFECT_LINK},
    };
    for (const auto& [wanted, candidate] : preferences) {
        if (wanted && (allowed & candidate))
            return Answer(effect, candidate);
    }
    return Answer(effect, DROPEFFECT_NONE);
}

void CQN_Editor::DragSelectionOut()
{
    // The flag is up only while the drag runs. GetDropEffect, Drop and InsertDropped read it to
    // tell the editor's own text from foreign text.
    const ScopedValue dragging(m_draggingOwnSelection, true);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result =
        dev_DragText(Control().SelectedText().c_str(), DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    // A move within this editor has taken the text away already, and cleared the flag.
    if (result != DRAGDROP_S_DROP || !m_draggingOwnSelection || effect != DROPEFFECT_MOVE || Control().IsReadOnly())
        return;
    // No key or message caused this edit, so both go as 0; the last argument says that a selection
    // is affected, as in TellBeforeEdit. The host is called on both sides of the change.
    Tell(&IQN_EditorCB::OnBeforeEdit, 0, 0, TRUE);
    ReplaceSelection(L"");
    Tell(&IQN_EditorCB::OnBeforeEdit, 0, 0, TRUE);
}

HRESULT CQN_Editor::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
{
    // A drag without usable text leaves this empty, and DragOver and Drop then pass the drag to
    // the host. For text, the old selection is kept for DragLeave and the line height for the
    // length of the mark.
    m_incoming.reset();
    if (EntryTextOf(kind, data) || TextFormatOf(DataObjectOf(kind, data).Get()))
        m_incoming = IncomingDrag{Control().GetSelection(), LineHeight()};
    return DragOver(kind, data, keys, x, y, allowed, effect);
}

HRESULT CQN_Editor::DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
{
    if (Control().IsReadOnly())
        return S_FALSE;
    // This runs on both ways out below, whether the host or the editor handles the step.
    const ScopeExit done([this] { Send(wed::EndDragStep); });
    if (!m_incoming)
        return Tell(&IQN_EditorCB::OnDragOver, kind, data, keys, allowed, effect);
    // The old mark must go before its position is overwritten below, or it would stay on the
    // screen.
    EraseDropMark();
    Send(wed::MoveDropCaret, 0, MAKELPARAM(y, x));
    m_incoming->mark = Control().CaretPoint();
    InvertDropMark();
    return GetDropEffect(keys, allowed, effect);
}

HRESULT CQN_Editor::DragLeave(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
{
    // The host owns a drag the editor did not take up, and hears of its end through the same call
    // as of its movement.
    if (!m_incoming)
        return DragOver(kind, data, keys, x, y, allowed, effect);
    EraseDropMark();
    Control().Select(std::exchange(m_incoming, std::nullopt)->selectionBefore);
    return GetDropEffect(keys, allowed, effect);
}

HRESULT CQN_Editor::Drop(DragKind kind, void* data, DWORD keys, int, int, DWORD allowed, DWORD* effect)
{
    // This must come before m_incoming is emptied, because the mark's position is stored there.
    EraseDropMark();
    const bool taken = std::exchange(m_incoming, std::nullopt).has_value();
    POINT caret = Control().CaretPoint();
    ClientToScreen(m_window, &caret);
    // Until something has taken the text, its source must not take the drop for a move.
    *effect = DROPEFFECT_NONE;
    // Text dropped onto the selection itself is not inserted.
    if (!taken || Control().IsReadOnly() || Control().SelectionCovers(caret)) {
        Send(WM_CHAR, VK_ESCAPE);
        return Tell(&IQN_EditorCB::OnDrop, kind, data, effect);
    }
    // If the text cannot be read, the effect stays at none and the source keeps its text.
    if (const auto text = TextOfDrag(kind, data)) {
        GetDropEffect(keys, allowed, effect);
        InsertDropped(*text, m_draggingOwnSelection && *effect == DROPEFFECT_MOVE);
    }
    return S_OK;
}

void CQN_Editor::InsertDropped(const std::wstring& text, bool moveOwnSelection)
{
    const EditControl control = Control();
    // The dragged range must be read before the deselect below, which leaves only the drop
    // position.
    const EditControl::Selection dragged = control.GetSelection();
    Tell(&IQN_EditorCB::OnBeforeEdit, 0, 0, TRUE);
    control.Send(wed::Deselect);
    int start = control.GetSelection().start;
    if (moveOwnSelection) {
        control.Select(dragged);
        ReplaceSelection(L"");
        // Removing text ahead of the drop position shifts it. In "abcdef", dragging 1 to 3 and
        // dropping at 5 leaves "adef" and a start of 5 - 2 = 3, which gives "adebcf". A drop
        // before the range needs no shift.
        if (start >= dragged.end)
            start -= dragged.end - dragged.start;
        control.Select({start, start});
        // This tells DragSelectionOut that the text is already gone. Otherwise it would delete the
        // current selection, which by then is the text just inserted.
        m_draggingOwnSelection = false;
    }
    control.SendText(wed::InsertAtCaret, text);
    control.Select({start, control.GetSelection().end});
    // A comment in a dropped template marks what is to be filled in.
    if (const auto comment = FirstEnclosed(control.SelectedText(), L"/*", L"*/"))
        control.Select({start + comment->start, start + comment->end});
    Tell(&IQN_EditorCB::OnBeforeEdit, 0, 0, TRUE);
    Tell(&IQN_EditorCB::OnLinesChanged);
    SetFocus();
}

int CQN_Editor::LineHeight() const
{
    const WindowDC screen(nullptr);
    // Without the control's own font selected, the metrics would describe the default font of the
    // screen's device context.
    const SelectedObject font(screen, GetWindowFont(m_window));
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    return metrics.tmHeight;
}

// Drawn with the inverting mix, a second stroke at the same place takes the mark away.
void CQN_Editor::InvertDropMark() const
{
    // The mark must be set before this is called. LineTo leaves out its end point, so a line
    // height of 16 from y 40 paints 40 to 55.
    const WindowDC dc(m_window);
    const int previousMix = SetROP2(dc, R2_NOT);
    const POINT mark = *m_incoming->mark;
    MoveToEx(dc, mark.x, mark.y, nullptr);
    LineTo(dc, mark.x, mark.y + m_incoming->lineHeight);
    SetROP2(dc, previousMix);
}

void CQN_Editor::EraseDropMark()
{
    if (!m_incoming || !m_incoming->mark)
        return;
    // Clearing the position matters as much as the stroke: a second erase would otherwise draw the
    // mark again.
    InvertDropMark();
    m_incoming->mark.reset();
}

} // namespace kz
