// The content and the look of list boxes, drop-down list boxes, list views and tree views.
#pragma once

#include <string>

#include "kz/runtime/control_blocks.h"

namespace kz::vm {

// The items of any of them but the tree view, counted from 0.
class ItemList {
public:
    explicit ItemList(const ControlRecord& record) : m_record(record) {}

    int Count() const;
    std::wstring Text(int index) const;
    int PictureIndex(int index) const;
    // -1 appends, or sorts the item in. Gives the item's place, or -1.
    int Insert(int index, const wchar_t* itemText, int pictureIndex) const;
    void Delete(int index) const;
    void Clear() const;
    // The first selected item, or -1.
    int Selected() const;
    bool IsSelected(int index) const;
    void Select(int index) const;

private:
    LRESULT Send(UINT toList, UINT toCombo, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool IsListView() const { return m_record.kind == systype::ListView; }
    bool SelectsSeveral() const;

    const ControlRecord& m_record;
};

void RefreshList(ControlRecord& record);
void RefreshListView(ControlRecord& record);
void RefreshTreeView(ControlRecord& record);
// Selects the item that has the record's text, or else shows the text as if it were typed.
void ShowDropDownText(const ControlRecord& record);
// After a change of font or colours; does nothing for other kinds.
void UpdateListLook(const ControlRecord& record);
void DrawListItem(const ControlRecord& record, const DRAWITEMSTRUCT& item);

} // namespace kz::vm
