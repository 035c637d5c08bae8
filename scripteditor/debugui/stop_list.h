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
    // The rows are updated in place, so the selection stays. Each row knows its stop.
    void Show(RuntimeSession* session, std::span<PD_StopRecord* const> stops) const;
    // The stop's row is shown again; a stop without one gets one at the end when `add` says so.
    void ShowStop(RuntimeSession* session, const PD_StopRecord& stop, bool add) const;
    void RemoveStop(const PD_StopRecord& stop) const;
    PD_StopRecord* StopAt(int row) const;

    int Selection() const { return ListView_GetNextItem(m_list, kNone, LVNI_SELECTED); }
    void Select(int row) const;
    // The row whose picture a click has hit.
    int RowOfClickedImage(const NMHDR& click) const;

private:
    int RowOf(const PD_StopRecord& stop) const;
    void Put(RuntimeSession* session, const PD_StopRecord& stop, int row, bool insert) const;
    // As wide as the widest text.
    void FitColumn() const;

    HWND m_list;
};

} // namespace kz
