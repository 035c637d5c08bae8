// What the SQL text's editor tells the painter: its right-button menu, that the text was changed, and where the caret
// is. The painter has no use for the editor's other notices.

#include "kz/scripteditor/editor.h"
#include "kz/shell/help.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

namespace {

class CPDV_EditorCallback : public ComObject<IQN_EditorCB> {
public:
    explicit CPDV_EditorCallback(tagPDVContext* context) : m_context(context) {}

    HRESULT KZ_CALL OnCaretLine(int) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnSetFocus() override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnKillFocus() override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnContextMenu() override;
    HRESULT KZ_CALL OnModifiedChanged() override;
    HRESULT KZ_CALL OnTrackingTimer() override { return E_NOTIMPL; }
    // Nothing from outside is dropped into the text.
    HRESULT KZ_CALL OnDragOver(DWORD, void*, DWORD, DWORD, DWORD* effect) override { return NoDrop(effect); }
    HRESULT KZ_CALL OnDrop(DWORD, void*, DWORD* effect) override { return NoDrop(effect); }
    HRESULT KZ_CALL OnBeforeEdit(UINT, WPARAM, BOOL) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnUndoKey() override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetMicroHelp(const wchar_t* text) override;
    HRESULT KZ_CALL OnDrawLineMarker(const QN_LineData*, HDC, const RECT*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL PreTranslateKey(UINT, WPARAM, BOOL*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved1() override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnLinesChanged() override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnIndentingChanged(BOOL) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnTabSizeChanged(int) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnFontChanged(HFONT) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved2(LPARAM) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnTextColorChanged(BOOL, COLORREF) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnBackColorChanged(BOOL, COLORREF) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnColoringChanged(BOOL, BOOL) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnStyleColorChanged(int, BOOL, COLORREF, BOOL) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnListOrderChanged(int) override { return E_NOTIMPL; }

private:
    static HRESULT NoDrop(DWORD* effect)
    {
        if (effect)
            *effect = DROPEFFECT_NONE;
        return S_OK;
    }

    tagPDVContext* m_context;
};

// The edit commands at the pointer, in the states the Edit menu shows; the command chosen reaches the painter as
// the menu's would.
HRESULT CPDV_EditorCallback::OnContextMenu()
{
    HWND owner = m_context->painterWindow;
    const UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(PDV_MENU_EDITOR_CONTEXT)));
    HMENU popup = menu ? GetSubMenu(menu.get(), 0) : nullptr;
    if (!popup || !owner)
        return S_OK;
    PDV_UpdateEditMenu(popup, m_context);
    POINT cursor{};
    GetCursorPos(&cursor);
    ShowPopupMenu(popup, cursor, owner);
    return S_OK;
}

// A query's title shows from the first change of its text on that it has changes to save.
HRESULT CPDV_EditorCallback::OnModifiedChanged()
{
    BOOL modified = FALSE;
    IQN_Editor* editor = m_context->syntaxEditor;
    if (editor && SUCCEEDED(editor->GetModified(&modified)) && modified && m_context->syntaxMode
        && m_context->statementKind == stmt::Query && m_context->titleModified != 1) {
        m_context->titleModified = 1;
        PDV_Retitle(m_context);
    }
    return S_OK;
}

// The caret's line and column, in the pane that the text's micro-help layout gave it.
HRESULT CPDV_EditorCallback::SetMicroHelp(const wchar_t* text)
{
    if (m_context->syntaxMode && m_context->shellContext && m_context->painterWindow)
        KZ_MicroBarSetItem(m_context->shellContext, m_context->painterWindow, 0, text);
    return S_OK;
}

} // namespace

void PDV_ListenToEditor(tagPDVContext* context)
{
    if (!context->syntaxEditor)
        return;
    const ComPtr<IQN_EditorCB> callback = MakeCom<CPDV_EditorCallback>(context);
    context->syntaxEditor->SetCallback(callback.Get());
}

} // namespace kz
