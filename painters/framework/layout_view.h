/*
 * Declares a base class that gives its derived views one way to handle commands, notifications and
 * drops on the painter's surface. Calls come in through the overrides, and the private helpers
 * check the conditions and do the steps. A drag passes from DragEnter through DragOver to Drop,
 * with m_dropped carrying the classified entry between the calls.
 */
#pragma once

#include "painters/framework/dropped_entry.h"
#include "painters/framework/view.h"
#include "painters/surface/surface_context.h"

namespace kz {

// The base of the views that work on the painted object's controls: the edit and layout commands on the surface's
// selection, and the drop of library entries and ActiveX controls.
class CKZWS_LayoutView : public ComExtension<CKZWS_View, IKZ_DropTarget> {
public:
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override;
    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                             DWORD* effect) override;
    HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) override;

protected:
    CKZWS_LayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane, const wchar_t* code);

    LRESULT OnCreate() override;
    void OnDestroy() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;

    void GetEditCommandStates(KZWS_CommandStateList& list) override;
    void GetViewCommandStates(KZWS_CommandStateList& list) override;
    void DisableEditCommands(KZWS_CommandStateList& list) override;
    void DisableViewCommands(KZWS_CommandStateList& list) override;
    // True means that the command was recognized, not that it changed anything.
    bool DoEditCommand(CommandId command) override;
    bool DoViewCommand(CommandId command) override;

    bool IsOverSurface(POINT screenPoint) const;

    // Must stay declared before m_surface: members are initialized in this order, and the
    // reference is obtained through this pointer. It also keeps the painter referenced while the
    // view uses its surface.
    ComPtr<IKZWS_Surface> m_painter;
    SurfaceContext& m_surface;

private:
    bool CanEditSelection() const;
    bool CanDuplicateSelection() const;
    bool CanPaste() const;
    bool ChooseTool(CommandId command);
    bool RunObjectCommand(CommandId command);
    void ShowSurface();
    void ToggleTabOrder(CDS_Object* container);
    void CopyAndDelete(bool copy, bool remove, bool wholeSelection);
    void Paste(bool atPopupPoint);

    bool Accepts(DropKind kind);

    // Valid from one DragEnter to the next; empty when the dragged data isn't accepted.
    DroppedEntry m_dropped;
    // Written by the SetCurrentClass notification and read by GetCurrentClass, each only if the
    // view holds the matching group of commands.
    ClassHandle m_currentClass;
};

} // namespace kz
