#pragma once

#include "kz/shell/context.h"
#include "kz/shell/docking.h"
#include "support/com_object.h"
#include "support/winbase/window.h"

namespace kz {

// A tool window that leaves its border and caption to the dock manager. WM_USER answers the object.
class PaneWindow : public KZWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) final;

protected:
    PaneWindow(tagThis* context, const wchar_t* className);
    ~PaneWindow() override;

    // A child of the frame with the dock id as its control id, and the further styles given.
    HRESULT CreatePane(int id, DWORD style = 0);
    HWND CreateChild(const wchar_t* className, DWORD style, DWORD exStyle, int id) const;
    RECT ContentRect() const;

    virtual void Layout() = 0;
    // Whether the dock manager sees the message first.
    virtual bool OffersToDock(UINT) const { return true; }
    // The messages that neither the dock manager nor this class has taken.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    tagThis* m_context;

private:
    const wchar_t* m_className;
    ComPtr<IKZ_Dock> m_dock;
};

} // namespace kz
