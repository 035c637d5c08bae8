#pragma once

#include "kz/devservices/selection.h"
#include "kz/devservices/view.h"
#include "kz/shared/service_table.h"
#include "support/com_object.h"
#include "support/text.h"
#include "support/winbase/window.h"

#include <string>

namespace kz {

// A view's window as the view service drives it: placed, parented, raised and destroyed with its pane, with no state
// of its own to keep. The object lives as long as its window.
//
// The interface's SetFocus and SetParent hide the window functions of those names: call these as ::SetFocus.
class ViewWindow : public ComObject<IVS_ViewWindow, IKZ_Subscriber>, public KZWnd {
public:
    HRESULT KZ_CALL Commit() override { return S_OK; }
    HRESULT KZ_CALL Destroy() override;
    HRESULT KZ_CALL Refresh() override { return S_OK; }
    HRESULT KZ_CALL Move(const RECT* bounds) override;
    HRESULT KZ_CALL GetRect(RECT* bounds) override;
    HRESULT KZ_CALL SetParent(HWND parent) override;
    HRESULT KZ_CALL SetFocus() override;
    HRESULT KZ_CALL BringToTop() override;
    HRESULT KZ_CALL GetViewState(IKZ_String** state) override;
    HRESULT KZ_CALL SetViewState(IKZ_String*) override { return S_OK; }

protected:
    // Added to the flags of the move that places the view in its pane.
    UINT m_moveFlags = 0;

private:
    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override { Release(); }
};

// The base of a view in a sheet's panes: its window, its side of the view service's protocol, and the passing of
// commands between the views of one selection service. The edit commands (Cut, Copy ...) belong to the view activated
// last; the commands of a kind of view belong to one view of each code. A view that owns no commands publishes none.
class ViewBase : public ViewWindow {
public:
    ViewBase(IKZ_ServiceTable* services, IVS_ViewPane* pane, std::wstring code);

    virtual HRESULT Create(HWND parent) = 0;
    // Takes the edit commands and the view commands.
    virtual void Activate();
    // The same, and brings the pane forward with the focus.
    virtual HRESULT ActivateAndNotify();

    HRESULT KZ_CALL GetStatus(DWORD* status) override;
    HRESULT KZ_CALL GetViewCode(IKZ_String** code) override;

    // Runs the command protocol, and answers event::IsViewPresent for the view's own code.
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Publishes with this view as the sender, and gives the answer; 0 without a selection service.
    LONG Publish(EventCode code, const void* data = nullptr);

protected:
    // The base subscribes and unsubscribes; an override calls it.
    virtual LRESULT OnCreate();
    virtual void OnDestroy();

    // A view that owns commands appends each with its state, and runs it. Unless overridden, the two Disable
    // operations give the same commands as disabled.
    virtual void GetEditCommandStates(KZWS_CommandStateList&) {}
    virtual void GetViewCommandStates(KZWS_CommandStateList&) {}
    virtual void DisableEditCommands(KZWS_CommandStateList& list);
    virtual void DisableViewCommands(KZWS_CommandStateList& list);
    virtual bool DoEditCommand(CommandId) { return false; }
    virtual bool DoViewCommand(CommandId) { return false; }

    // Creates the view's window with a class of the subclass's own, which it registers in its module.
    HRESULT CreateViewWindow(HWND parent, const wchar_t* className, int background, DWORD addedStyle = 0,
                             HICON icon = nullptr);
    // Publishes the states of the commands that the view holds.
    void PublishCommandStates();
    // Whether the data of an event is this view's code.
    bool IsOwnCode(const void* code) const;
    void SetCaption(TextId text) const;

    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IVS_ViewPane> m_pane;
    ComPtr<ISelectionService> m_events;
    std::wstring m_code;
    bool m_holdsEditCommands = false;
    bool m_holdsViewCommands = false;

private:
    void PublishStates(const KZWS_CommandStateList& list);
    void YieldCommands(const wchar_t* activatedCode);
    bool RunCommand(CommandId command);
};

} // namespace kz
