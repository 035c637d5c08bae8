#pragma once

#include <optional>

#include "kz/devservices/drag_drop.h"
#include "painters/framework/view.h"
#include "painters/menupainter/menu_pictures.h"
#include "painters/menupainter/menu_text_editor.h"
#include "support/window.h"

namespace kz {

// The base of the two panes that show the menu: the commands on its items, selecting, and drag and drop.
// Both have the bar view's code, so that they hand the view commands to each other.
class CKZWS_MenuLayoutView : public ComExtension<CKZWS_View, IKZ_DropTarget> {
public:
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;

    HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override;
    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                             DWORD* effect) override;
    HRESULT KZ_CALL DragLeave(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override;
    HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) override;

protected:
    static constexpr DragKind kDragMenuItems = 3;

    struct DropPlace {
        CKZWS_MenuItemInfo* target;
        MenuPosition position;
        RECT mark;                            // the line that shows it
        CKZWS_MenuItemInfo* marked = nullptr; // the item it is drawn at
        bool told = true;                     // the status bar says that the items go in as the first child
    };

    CKZWS_MenuLayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane);

    LRESULT OnCreate() override;
    void OnDestroy() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    void GetEditCommandStates(KZWS_CommandStateList& list) override;
    void GetViewCommandStates(KZWS_CommandStateList& list) override;
    bool DoEditCommand(CommandId command) override;
    bool DoViewCommand(CommandId command) override;

    // Points and rectangles are in the client area of the view's window.
    virtual std::optional<DropPlace> DropPlaceAt(POINT point) = 0;
    // A place that may be pointed at but where the items are not let go.
    virtual bool RefusesDrop(const DropPlace&) const { return false; }
    // Brings the item into sight and gives the place of its label.
    virtual RECT RevealLabel(CKZWS_MenuItemInfo& item) = 0;
    // The window that the drop mark is drawn on, and the colour that takes it away again.
    virtual HWND DropMarkWindow() const { return Window(); }
    virtual int DropMarkBackground() const { return COLOR_WINDOW; }

    virtual void BeginTextEdit(bool inserted);
    // False while the view shows no current item, when the item commands have nothing to act on.
    virtual bool ShowsCurrent() const { return true; }
    // Of the text box.
    virtual HFONT EditFont() const { return InterfaceFont(); }
    // As a click does: with Shift the range from the anchor, with Ctrl one item more or less.
    void SelectByClick(CKZWS_MenuItemInfo& item);
    // Leaves a multi-selection alone that has the item.
    void EnsureSelected(CKZWS_MenuItemInfo& item);
    bool IsMarked(const CKZWS_MenuItemInfo& item) const;
    void DragSelection();
    void OpenScript() const;
    // At a point of the screen; (-1, -1) stands for the keyboard.
    void ShowContextMenu(POINT point, UINT resource);

    ComPtr<IKZWS_Surface> m_painter;
    CKZWS_MenuDocument& m_document;
    MenuPictures m_pictures;
    CKZWS_MenuTextEditor m_editor;

private:
    void ShowCaption() const;
    void SelectRange(CKZWS_MenuItemInfo& item);
    void ToggleSelect(CKZWS_MenuItemInfo& item);
    void ShowJoinedStatus(const CKZWS_MenuItemInfo& item) const;
    bool CanChangeSelection() const;
    bool CanActOnSelection() const;
    void InsertAndEdit(CKZWS_MenuItemInfo& anchor, MenuPosition position);
    bool RunControlCommand(CommandId command);
    void PlaceControl(CommandId tool);
    std::optional<DropPlace> AllowedDrop(DragKind kind, DWORD keys, POINT screenPoint);
    void ShowDropMark(const std::optional<DropPlace>& place);

    RECT m_dropMark{};
    ComPtr<CKZWS_MenuItemInfo> m_rangeAnchor;
};

} // namespace kz
