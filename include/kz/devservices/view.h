#pragma once

// The view service: divides a sheet into panes and keeps one view in each (docs/view-layouts.md).

#include "kz/base.h"

namespace kz {

struct IKZ_ServiceTable;
struct IKZ_String;

// The view service takes these commands in PreTranslate.
namespace cmd {
constexpr CommandId NextViewPane = 122;
constexpr CommandId PreviousViewPane = 123;
constexpr CommandId NextViewTab = 124;
constexpr CommandId PreviousViewTab = 125;
constexpr CommandId DefaultLayout = 23000;
// A sheet's menu item that UpdateLayoutsMenu turns into the list of layouts.
constexpr CommandId Layouts = 121;
} // namespace cmd

// Bits of IVS_ViewWindow::GetStatus.
namespace view_status {
constexpr DWORD Closable = 1;
constexpr DWORD Movable = 2;
constexpr DWORD HoldsEditCommands = 4;
constexpr DWORD HoldsViewCommands = 8;
} // namespace view_status

// A view as the view service drives it.
struct IVS_ViewWindow : IUnknown {
    virtual HRESULT KZ_CALL GetStatus(DWORD* status) = 0;
    // Asked before the pane closes; a failure keeps it open.
    virtual HRESULT KZ_CALL Commit() = 0;
    virtual HRESULT KZ_CALL Destroy() = 0;
    // The view's tab has come to the front.
    virtual HRESULT KZ_CALL Refresh() = 0;
    virtual HRESULT KZ_CALL Move(const RECT* bounds) = 0;
    virtual HRESULT KZ_CALL GetRect(RECT* bounds) = 0;
    virtual HRESULT KZ_CALL SetParent(HWND parent) = 0;
    virtual HRESULT KZ_CALL SetFocus() = 0;
    virtual HRESULT KZ_CALL BringToTop() = 0;
    virtual HRESULT KZ_CALL GetViewCode(IKZ_String** code) = 0;
    virtual HRESULT KZ_CALL GetViewState(IKZ_String** state) = 0;
    virtual HRESULT KZ_CALL SetViewState(IKZ_String* state) = 0;
};
KZ_INTERFACE_ID(IVS_ViewWindow, "{393A53A2-9BE7-11D1-985C-00805F8A8869}")

// The pane that hosts a view (also called its site). It stays safe to call after the pane closed.
struct IVS_ViewPane : IUnknown {
    // Closes the pane, without asking the view to commit, once the current message has been handled.
    virtual HRESULT KZ_CALL ClosePane() = 0;
    // Nonzero while the view is shown, so that it can take over the edit commands; 0 behind another tab and after
    // closing.
    virtual HRESULT KZ_CALL QueryActivate(int32_t* shown) = 0;
    virtual HRESULT KZ_CALL GetCaption(IKZ_String** caption) = 0;
    virtual HRESULT KZ_CALL SetCaption(const wchar_t* caption) = 0;
    virtual HRESULT KZ_CALL GetView(IVS_ViewWindow** view) = 0;
    // Brings the pane's tab to the front and leaves the focus where it is.
    virtual HRESULT KZ_CALL ShowPane() = 0;
    virtual HRESULT KZ_CALL StatusChanged() = 0;
    virtual HRESULT KZ_CALL Reserved10() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL ViewDestroyed() = 0;
    virtual HRESULT KZ_CALL Reserved12() { return E_NOTIMPL; }
    // Brings the pane's tab to the front and gives its view the focus.
    virtual HRESULT KZ_CALL ActivatePane() = 0;
    // The tab shows the caption until it is given a text of its own.
    virtual HRESULT KZ_CALL SetTabText(const wchar_t* text) = 0;
};
KZ_INTERFACE_ID(IVS_ViewPane, "{393A53A1-9BE7-11D1-985C-00805F8A8869}")

inline bool IsPaneShown(IVS_ViewPane& pane)
{
    int32_t shown = 0;
    pane.QueryActivate(&shown);
    return shown != 0;
}

struct IVS_ViewFactory : IUnknown {
    virtual HRESULT KZ_CALL CreateView(IVS_ViewPane* pane, HWND parent, IKZ_String* code, IVS_ViewWindow** view) = 0;
};
KZ_INTERFACE_ID(IVS_ViewFactory, "{393A53A4-9BE7-11D1-985C-00805F8A8869}")

// Where a new pane goes when the default layout gives it no tab to join.
enum class ViewPlacement : int32_t {
    Top = 0,
    Main = 1, // a tab of the largest pane
    Side = 2,
    Bottom = 3,
};

struct IViewService : IUnknown {
    virtual HRESULT KZ_CALL SetViewFactory(IVS_ViewFactory* factory) = 0;
    // Destroys every view without asking it to commit, as the destruction of the host window does.
    virtual HRESULT KZ_CALL CloseAll() = 0;
    // Activates the view of the code, creating it when there is none. `view` may be null.
    virtual HRESULT KZ_CALL ShowView(const wchar_t* code, ViewPlacement placement, IVS_ViewWindow** view) = 0;
    // Replaces the panes. A text that is no layout fails and changes nothing, except that a sheet
    // which has no panes yet gets the default layout.
    virtual HRESULT KZ_CALL LoadLayout(const wchar_t* layout) = 0;
    virtual HRESULT KZ_CALL GetLayout(IKZ_String** layout) = 0;
    // Sees every message of the host window first; `result` is non-zero when that ends the message.
    virtual HRESULT KZ_CALL PreTranslate(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    // The first view of the code; S_FALSE and null when there is none.
    virtual HRESULT KZ_CALL FindView(const wchar_t* code, IVS_ViewWindow** view) = 0;
    virtual HRESULT KZ_CALL Reserved10() { return E_NOTIMPL; }
    // Compares pointers only, so a view that no longer exists may be asked about.
    virtual HRESULT KZ_CALL HasView(IVS_ViewWindow* view, BOOL* present) = 0;
    // The layout that cmd::DefaultLayout returns to.
    virtual HRESULT KZ_CALL SetLayout(const wchar_t* name, const wchar_t* defaultLayout) = 0;
    virtual HRESULT KZ_CALL UpdateLayoutsMenu(HMENU menu) = 0;
};
KZ_INTERFACE_ID(IViewService, "{393A53A3-9BE7-11D1-985C-00805F8A8869}")

KZ_API HRESULT dev_CreateViewService(IKZ_ServiceTable* services, HWND host, IViewService** service);

// A pane for a view that is hosted by a dialog instead of a sheet.
KZ_API HRESULT dev_CreateDebugService(HWND dialog, IVS_ViewPane** pane);

} // namespace kz
