// The table columns of a control's object as the update and criteria dialogs list them.
#pragma once

#include <string>
#include <vector>

#include "kz/base.h"

namespace kz::rvp {

struct ObjectColumn {
    std::wstring name;   // in the object
    std::wstring dbName; // "table.column", or the column alone
    bool key = false;
    bool update = false;
    std::wstring Table() const;
};

std::wstring DescribeText(HWND control, const std::wstring& property);
// Applies the statement to the control's object; false, once a box on the owner has shown why, when the control
// refuses it.
bool ModifyOrTell(HWND owner, HWND control, const std::wstring& statement, const wchar_t* caption);
std::vector<ObjectColumn> ObjectColumns(HWND control);

// The selected entries of a multiple-selection list box.
std::vector<int> SelectedEntries(HWND list);

} // namespace kz::rvp
