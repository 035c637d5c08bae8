#pragma once

#include "kz/devservices/drag_drop.h"
#include "kz/devservices/images.h"
#include "kz/runtime/types.h"
#include "support/com_object.h"

#include <string>
#include <vector>

namespace kz {

// The list of the Control List and Non-Visual Object List panes: for each object a picture, its name and its ancestor.
// The rows are numbered in the order in which they were added.
class ObjectListControl {
public:
    void Create(HWND parent, IKZ_ServiceTable* services);
    HWND Window() const { return m_list; }
    // The two columns share the width, less that of a scroll bar.
    void FillParent() const;

    void Clear();
    // The data is the row's own: what the row stands for, read back by DataOf.
    void Append(std::wstring name, std::wstring ancestor, UINT picture, LPARAM data = 0);
    LPARAM DataOf(size_t row) const;
    // Puts the rows into the order that the list control gives them when every comparison answers "greater".
    void SortAsTheListDoes() const;
    // Before the list's window is destroyed: the rows go, and the shared pictures are left to their owner.
    void Release();

    std::vector<size_t> SelectedRows() const;
    // Rows that are right already are left alone, so that the focus and the anchor stay where the user put them.
    void Select(const std::vector<bool>& selected);
    // True for the first notification of a run by which the user has changed the selection.
    bool BeginsSelectionChange(const NMHDR& notification);
    bool IsSelectionChanging() const { return m_userIsSelecting; }
    void EndSelectionChange() { m_userIsSelecting = false; }

    // Where a context menu is to open, given the point of WM_CONTEXTMENU.
    POINT MenuPoint(LPARAM point) const;
    // Drags a reference to the scripts of a class.
    void DragScripts(ClassHandle object) const;

private:
    HWND m_list = nullptr;
    ComPtr<IKZ_PictureService> m_pictures;
    ComPtr<IDragDropService> m_dragDrop;
    bool m_updating = false;
    bool m_userIsSelecting = false;
};

} // namespace kz
