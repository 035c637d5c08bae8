#pragma once

#include "painters/framework/object_list_control.h"
#include "support/window.h"

namespace kz {

// A view that an object list fills: the list takes the view's size and focus, and its notifications become the
// view's operations. A click may change several rows: the view takes the selection once, after the last of them.
template <class View>
class ObjectListPane : public View {
public:
    using View::View;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_SIZE: m_list.FillParent(); break;
        case WM_DESTROY: m_list.Release(); break;
        case WM_SETFOCUS: ::SetFocus(m_list.Window()); break;
        case WM_NOTIFY: OnListNotify(*FromParam<NMHDR>(lParam)); return 0;
        case WM_CONTEXTMENU: ShowContextMenu(m_list.MenuPoint(lParam)); return 0;
        case kTakeSelectionMessage: TakeSelectionFromRows(); return 0;
        }
        return View::WindowProc(message, wParam, lParam);
    }

    // The first message id that a subclass may give its own.
    static constexpr UINT kFirstFreeMessage = WM_APP + 2;

protected:
    virtual void Fill() = 0;
    virtual void TakeSelectionFromRows() = 0;
    virtual void OpenScript() = 0;
    virtual void ShowContextMenu(POINT point) = 0;
    // The class whose scripts a drag that starts on the row takes, or kNoClass for none.
    virtual ClassHandle ClassToDrag(int row) const = 0;

    // A drag that starts on a row takes the scripts of the row's object.
    void DragRow(const NMHDR& header) const
    {
        if (const ClassHandle dragged = ClassToDrag(reinterpret_cast<const NMLISTVIEW&>(header).iItem))
            m_list.DragScripts(dragged);
    }

    ObjectListControl m_list;
    bool m_sorted = false;

private:
    static constexpr UINT kTakeSelectionMessage = WM_APP + 1;

    void OnListNotify(const NMHDR& header)
    {
        if (header.hwndFrom != m_list.Window())
            return;
        if (m_list.BeginsSelectionChange(header))
            PostMessageW(this->Window(), kTakeSelectionMessage, 0, 0);
        switch (header.code) {
        case NM_SETFOCUS: this->Activate(); break;
        case NM_CLICK: TakeSelectionFromRows(); break;
        case NM_DBLCLK:
        case NM_RETURN: OpenScript(); break;
        case LVN_COLUMNCLICK:
            m_sorted = !m_sorted;
            Fill();
            break;
        case LVN_BEGINDRAG:
        case LVN_BEGINRDRAG: DragRow(header); break;
        }
    }
};

} // namespace kz
