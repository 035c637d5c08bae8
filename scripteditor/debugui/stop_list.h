#pragma once

#include "kz/scripteditor/debugger.h"

#include <commctrl.h>

#include <span>

namespace kz {

// A one-column list control that shows stops. It does not own the window.
class StopList {
public:
    static constexpr int kNone = -1;

    explicit StopList(HWND list) : m_list(list) {}

    void Prepare(HIMAGELIST marks) const;
    // The rows are updated in place, so the selection stays.
    void Show(RuntimeSession* session, std::span<PD_StopRecord* const> stops) const;

    int Selection() const { return ListView_GetNextItem(m_list, kNone, LVNI_SELECTED); }
    void Select(int row) const;
    // The row whose picture a click has hit.
    int RowOfClickedImage(const NMHDR& click) const;

private:
    HWND m_list;
};

} // namespace kz
