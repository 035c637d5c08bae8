#pragma once

#include "kz/devservices/view.h"
#include "scripteditor/debugui/notifications.h"
#include "support/com_object.h"
#include "support/winbase/view_base.h"

#include <commctrl.h>

#include <optional>
#include <string>

namespace kz {

class PDDebugger;
struct tagThis;

namespace view_code {
constexpr wchar_t Source[] = L"PDS";
constexpr wchar_t Variables[] = L"PDV";
constexpr wchar_t Watch[] = L"PDW";
constexpr wchar_t CallStack[] = L"PDCS";
constexpr wchar_t SourceBrowser[] = L"PDSB";
constexpr wchar_t SourceHistory[] = L"PDSH";
constexpr wchar_t MemoryObjects[] = L"PDMO";
constexpr wchar_t Breakpoints[] = L"PDBP";
constexpr wchar_t Instances[] = L"PDI";
} // namespace view_code

// What all views of the debugger share. A view is a window filled by one control, whose notifications it gets; it
// hears the sheet's notes, has a context menu and may take drops.
class PDView : public ComExtension<ViewWindow, IKZ_DropTarget> {
public:
    void CreateIn(HWND parent, PDDebugger& sheet, IVS_ViewPane* pane, std::wstring_view code);
    // Takes the place, and the id, of a dialog's control. Such a view is not among the sheet's.
    void CreateInDialog(HWND placeholder, PDDebugger& sheet);

    std::wstring_view Code() const { return m_code; }
    // Names the view in notes, where a 32-bit word must do in both builds; 0 for a view outside the sheet's.
    LONG Id() const { return m_id; }

    // The subscriber and view-window parts; the drop target too for a view that takes drops.
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override;
    HRESULT KZ_CALL GetStatus(DWORD* status) override;
    // The focus goes to the control that fills the view.
    HRESULT KZ_CALL SetFocus() override;
    HRESULT KZ_CALL GetViewCode(IKZ_String** code) override;

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) final;

    HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) final;
    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) final;
    HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) final;

protected:
    // A menu of 0 means none.
    PDView(TextId caption, UINT contextMenu) : m_caption(caption), m_contextMenu(contextMenu) {}

    virtual HWND CreateControl() = 0;
    // The control is there and the view is registered.
    virtual void OnCreated() {}
    // The view is about to become the current one of its kind, which another may have been until now.
    virtual void OnBecomingCurrent() {}
    // The view has taken the current role of its kind over from one that went away.
    virtual void OnClaimedCurrent() {}
    // The window is going away; the control is still there.
    virtual void OnDestroying() {}
    virtual void OnNote(EventCode /*code*/, const void* /*data*/) {}
    // A note that asks: a view that answers nonzero ends it.
    virtual LONG OnAsk(EventCode /*code*/) { return 0; }
    virtual std::optional<LRESULT> OnControlNotify(const NMHDR& /*header*/) { return std::nullopt; }
    // These two pass what they do not know on to the sheet.
    virtual void RunCommand(CommandId command);
    virtual bool IsEnabled(CommandId command) const;
    virtual void PrepareMenu(HMENU /*menu*/) const {}
    virtual DWORD EffectOfDrop(DragKind /*kind*/, const void* /*data*/, DWORD /*keys*/, DWORD /*allowed*/) const
    {
        return DROPEFFECT_NONE;
    }
    // `effect` is what EffectOfDrop gave, never none.
    virtual void OnDrop(DragKind /*kind*/, const void* /*data*/, DWORD /*effect*/) {}

    PDDebugger& Sheet() const { return *m_sheet; }
    tagThis* Context() const { return m_context; }
    // Makes every view, this one too, work in the target of `context`.
    void TakeContext(tagThis* context);
    IVS_ViewPane& Pane() const { return *m_pane.Get(); }
    bool IsShown() const { return m_code.empty() || IsPaneShown(Pane()); }
    bool IsCurrent() const;
    bool TakesDrops() const;
    HWND CreateCommonControl(const wchar_t* windowClass, DWORD style) const;
    HWND CreateTree(HIMAGELIST images, bool nested) const;
    void OnFocus();
    void ShowContextMenu(POINT screenPoint);
    DWORD StartDrag(DragKind kind, const void* data, DWORD allowed) const;
    void StartScriptDrag(const ScriptToShow& script) const;

    HWND m_control = nullptr;

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) final;
    void OnDestroy();

    TextId m_caption;
    UINT m_contextMenu;
    PDDebugger* m_sheet = nullptr;
    // The target the view works in: the sheet's, until a view shows a script of another.
    tagThis* m_context = nullptr;
    ComPtr<IVS_ViewPane> m_pane;
    std::wstring_view m_code;
    LONG m_id = 0;
};

void SetMenuItemText(HMENU menu, CommandId command, TextId text);
// Where the cursor was when the message being handled was sent.
TVHITTESTINFO HitTestAtCursor(HWND tree);

} // namespace kz
