#pragma once

#include "kz/painters/events.h"
#include "support/services.h"
#include "support/winbase/view_base.h"

#include <string>

namespace kz {

struct tagThis;

// The base of every view in a painter's panes: the view protocol of every sheet, the painter's frame that takes the
// commands a view does not run, and the wheel that scrolls it. Of the script and declaration views, the one activated
// last takes the script commands.
class CKZWS_View : public ViewBase {
public:
    CKZWS_View(IKZ_ServiceTable* services, IVS_ViewPane* pane, std::wstring code);

    HRESULT Create(HWND parent) override;
    void Activate() override;

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDestroy() override;
    virtual LRESULT OnMouseWheel(UINT keys, int delta);
    // The base posts the command to the frame.
    virtual LRESULT OnCommand(CommandId command, HWND control, UINT notification);

    tagThis* m_context;
    bool m_scriptViewActive = false; // of a script or declaration view: the one of them activated last

private:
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
