// What the script view does when its editor reports the focus, keys, drops and changed options.

#include "kz/shell/help.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/view/script_view.h"
#include "support/window.h"

namespace kz {

HRESULT CKZWS_ScriptView::OnCaretLine(int line)
{
    if (std::exchange(m_caretLine, line) == line)
        return S_OK;
    return m_errorList->SelectLine(line);
}

HRESULT CKZWS_ScriptView::OnSetFocus()
{
    ActivateUnlessRefreshing();
    // While m_quiet is set, as during an in-place open request or a save under another name,
    // gaining the focus does not announce the shown event again.
    if (!m_quiet && m_document.Section() == SectionKind::Event && OwnObject()) {
        ScriptSelection listed = m_host.Select(SectionKind::Event, OwnObject());
        // The code addresses the event list. OnOpenScript accepts requests for the script view
        // alone, so no script view opens anything because of this one.
        listed.viewCode = view_code::EventList;
        Publish(event::OpenScript, &listed);
    }
    return S_OK;
}

HRESULT CKZWS_ScriptView::OnKillFocus()
{
    // Posted, not checked here, because the focus is still on its way and may be going to the
    // popup itself. The message is handled once the focus has settled.
    if (m_popup.IsOpen() && m_popup.FollowsTyping())
        PostMessageW(Window(), kCheckPopupFocus, 0, 0);
    return S_OK;
}

HRESULT CKZWS_ScriptView::OnContextMenu()
{
    ShowContextMenu(0);
    return S_OK;
}

HRESULT CKZWS_ScriptView::OnModifiedChanged()
{
    // Text that the view itself loads while m_filling is set is no edit by the user. The change
    // back to unmodified is not announced either.
    if (!m_filling && m_editor.IsModified())
        Publish(event::Modified);
    return S_OK;
}

HRESULT CKZWS_ScriptView::OnTrackingTimer()
{
    // A pause in typing brings up suggestions in an editable script, but not in a declaration
    // section.
    if (IsEditable() && !m_document.IsDeclaration())
        m_completion.FindCompletions(AutoCompletion::Trigger::Pause);
    return S_OK;
}

HRESULT CKZWS_ScriptView::OnDragOver(DWORD kind, void*, DWORD keys, DWORD allowed, DWORD* effect)
{
    // For a script dragged over a view that takes it, the editor works out the effect from the
    // keys; everything else is shown as not droppable.
    return IsScriptDrag(kind) && !IsDeclareView() ? m_editor->GetDropEffect(keys, allowed, effect)
                                                  : Answer(effect, DROPEFFECT_NONE);
}

HRESULT CKZWS_ScriptView::OnDrop(DWORD kind, void* data, DWORD* effect)
{
    // The kind has to be tested before the cast, since data points to a ScriptSelection for script
    // drags alone.
    if (IsScriptDrag(kind))
        OpenDroppedScript(*static_cast<const ScriptSelection*>(data));
    // Link tells the drag source that the script was merely opened here, so it has nothing to
    // remove as it would after a move.
    return Answer(effect, IsScriptDrag(kind) ? DROPEFFECT_LINK : DROPEFFECT_NONE);
}

HRESULT CKZWS_ScriptView::OnBeforeEdit(UINT message, WPARAM wParam, BOOL hasSelection)
{
    // What the view fills in itself must not become a step that the user can undo.
    if (!m_filling)
        m_history.AfterInput(message, wParam, hasSelection);
    return S_OK;
}

HRESULT CKZWS_ScriptView::OnUndoKey()
{
    m_history.OnUndoKey();
    return S_OK;
}

HRESULT CKZWS_ScriptView::SetMicroHelp(const wchar_t* text)
{
    // Kept even when another view owns the pane, because Activate writes it from here later. A
    // null text is kept as an empty one.
    m_position = OrEmpty(text);
    if (m_holdsEditCommands)
        KZ_MicroBarSetItem(m_context, m_host.PainterWindow(), 0, text);
    m_completion.FilterCompletionList();
    return S_OK;
}

// While another view was in front, the pane was not the script's to write: it catches up here.
void CKZWS_ScriptView::Activate()
{
    // Read before the base class activates the view, which may change the flag. The pane is
    // written just on the change from not holding the commands to holding them.
    const bool wasHolding = m_holdsEditCommands;
    CKZWS_View::Activate();
    if (!wasHolding && !m_position.empty())
        KZ_MicroBarSetItem(m_context, m_host.PainterWindow(), 0, m_position.c_str());
}

HRESULT CKZWS_ScriptView::OnDrawLineMarker(const QN_LineData* record, HDC dc, const RECT* bounds)
{
    StopMarkers::DrawLineMarker(record, dc, *bounds);
    return S_OK;
}

HRESULT CKZWS_ScriptView::PreTranslateKey(UINT message, WPARAM key, BOOL* handled)
{
    // What the painter's Undo took back, only the painter can redo.
    if (message == WM_KEYDOWN && key == 'Y' && IsKeyDown(VK_CONTROL) && m_host.CanRedo()) {
        // Posted, so that the painter's redo runs after the editor has finished with this key and
        // not in the middle of it.
        PostMessageW(m_host.PainterWindow(), WM_COMMAND, cmd::Redo, 0);
        // Marking the key as handled keeps the editor from running a redo of its own as well.
        return Answer(handled, TRUE);
    }
    return Answer(handled, m_completion.PreTranslateKey(message, key));
}

HRESULT CKZWS_ScriptView::OnLinesChanged()
{
    m_stops->Renumber();
    return S_OK;
}

// Without a sender, so that this view gets it too.
HRESULT CKZWS_ScriptView::SpreadOption(const EditorOptionChange& change)
{
    // The pointer leads to the caller's temporary, so a receiver must call the change during the
    // notification and must not keep it.
    m_host.Publish(event::EditorOptionChanged, &change);
    return S_OK;
}

HRESULT CKZWS_ScriptView::OnIndentingChanged(BOOL on)
{
    // The lambda holds the new value by copy. FollowEvent calls it in each view that gets the
    // event, with that view's own editor; the other option handlers below work the same way.
    return SpreadOption([=](IQN_Editor& editor) { return editor.SetIndenting(on); });
}

HRESULT CKZWS_ScriptView::OnTabSizeChanged(int size)
{
    return SpreadOption([=](IQN_Editor& editor) { return editor.SetTabSize(size); });
}

HRESULT CKZWS_ScriptView::OnFontChanged(HFONT font)
{
    return SpreadOption([=](IQN_Editor& editor) { return editor.SetFont(font); });
}

HRESULT CKZWS_ScriptView::Reserved2(LPARAM value)
{
    return SpreadOption([=](IQN_Editor& editor) { return editor.Reserved2(value); });
}

HRESULT CKZWS_ScriptView::OnTextColorChanged(BOOL useDefault, COLORREF color)
{
    return SpreadOption([=](IQN_Editor& editor) { return editor.SetDefaultTextColor(useDefault, color); });
}

HRESULT CKZWS_ScriptView::OnBackColorChanged(BOOL useDefault, COLORREF color)
{
    return SpreadOption([=](IQN_Editor& editor) { return editor.SetDefaultBackColor(useDefault, color); });
}

HRESULT CKZWS_ScriptView::OnColoringChanged(BOOL script, BOOL sql)
{
    return SpreadOption([=](IQN_Editor& editor) { return editor.SetColoring(script, sql); });
}

HRESULT CKZWS_ScriptView::OnStyleColorChanged(int style, BOOL useDefault, COLORREF color, BOOL text)
{
    return SpreadOption([=](IQN_Editor& editor) { return editor.SetStyleColor(style, useDefault, color, text); });
}

// A function painter and the declaration sections show no script lists to sort.
HRESULT CKZWS_ScriptView::OnListOrderChanged(int)
{
    // The new order is not sent along. Each receiver makes the same test in FollowEvent before its
    // combo sorts again.
    if (!m_host.Function() && !m_document.IsDeclaration())
        m_host.Publish(event::ListOrderChanged);
    return S_OK;
}

} // namespace kz
