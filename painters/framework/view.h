#pragma once

#include "kz/devservices/view.h"
#include "kz/painters/events.h"
#include "support/services.h"
#include "support/winbase/window.h"

#include <string>

namespace kz {

struct tagThis;

// The base of every view in a painter's panes: its window, its side of the view service's protocol, and the passing
// of commands between views. The edit commands (Cut, Copy ...) belong to the view activated last; the commands of a
// kind of view belong to one view of each code.
//
// The interface's SetFocus and SetParent hide the window functions of those names: call these as ::SetFocus.
class CKZWS_View : public ComObject<IVS_ViewWindow, IKZ_Subscriber>, public KZWnd {
public:
    CKZWS_View(IKZ_ServiceTable* services, IVS_ViewPane* pane, std::wstring code);

    virtual HRESULT Create(HWND parent);
    // Takes the edit commands and the view commands.
    virtual void Activate();
    // The same, and brings the pane forward with the focus.
    virtual HRESULT ActivateAndNotify();

    HRESULT KZ_CALL GetStatus(DWORD* status) override;
    HRESULT KZ_CALL Commit() override { return S_OK; }
    HRESULT KZ_CALL Destroy() override;
    HRESULT KZ_CALL Refresh() override { return S_OK; }
    HRESULT KZ_CALL Move(const RECT* bounds) override;
    HRESULT KZ_CALL GetRect(RECT* bounds) override;
    HRESULT KZ_CALL SetParent(HWND parent) override;
    HRESULT KZ_CALL SetFocus() override;
    HRESULT KZ_CALL BringToTop() override;
    HRESULT KZ_CALL GetViewCode(IKZ_String** code) override;
    HRESULT KZ_CALL GetViewState(IKZ_String** state) override;
    HRESULT KZ_CALL SetViewState(IKZ_String*) override { return S_OK; }

    // Runs the command protocol, and answers event::IsViewPresent for the view's own code.
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Publishes with this view as the sender, and gives the answer.
    LONG Publish(EventCode code, const void* data = nullptr) { return kz::Publish(*m_events.Get(), this, code, data); }

protected:
    // The base subscribes and unsubscribes; an override calls it.
    virtual LRESULT OnCreate();
    virtual void OnDestroy();
    virtual LRESULT OnMouseWheel(UINT keys, int delta);
    // The base posts the command to the frame.
    virtual LRESULT OnCommand(CommandId command, HWND control, UINT notification);

    // A view that owns commands appends each with its state, and runs it. Unless overridden, the two Disable
    // operations give the same commands as disabled.
    virtual void GetEditCommandStates(KZWS_CommandStateList&) {}
    virtual void GetViewCommandStates(KZWS_CommandStateList&) {}
    virtual void DisableEditCommands(KZWS_CommandStateList& list);
    virtual void DisableViewCommands(KZWS_CommandStateList& list);
    virtual bool DoEditCommand(CommandId) { return false; }
    virtual bool DoViewCommand(CommandId) { return false; }

    // Creates the view's window with a class of the subclass's own, which it registers.
    HRESULT CreateViewWindow(HWND parent, const wchar_t* className, int background, DWORD addedStyle = 0);
    // Publishes the states of the commands that the view holds.
    void PublishCommandStates();
    // Whether the data of an event is this view's code.
    bool IsOwnCode(const void* code) const;

    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IVS_ViewPane> m_pane;
    ComPtr<ISelectionService> m_events;
    tagThis* m_context;
    std::wstring m_code;
    bool m_holdsEditCommands = false;
    bool m_holdsViewCommands = false;
    bool m_scriptViewActive = false; // of a script or declaration view: the one of them activated last

private:
    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override { Release(); }
    void PublishStates(const KZWS_CommandStateList& list);
    void YieldCommands(const wchar_t* activatedCode);
    bool RunCommand(CommandId command);
    void Scroll(int& remainder, int delta, UINT message);

    int m_horizontalRemainder = 0; // wheel units that have not made a notch yet
    int m_verticalRemainder = 0;
};

// The view factory's entry for a class of view.
template <class View>
HRESULT CreateViewOf(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view)
{
    const ComPtr<View> made = MakeCom<View>(services, pane);
    KZ_RETURN_IF_FAILED(static_cast<CKZWS_View&>(*made.Get()).Create(parent));
    return HandOut(static_cast<CKZWS_View*>(made.Get()), view);
}

} // namespace kz
