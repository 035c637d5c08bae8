#include "platform/runtime/windowhost/form_menu.h"

#include "kz/ravelin/control.h"
#include "kz/runtime/form_run.h"
#include "kz/runtime/system_types.h"
#include "platform/runtime/windowhost/form_prompt.h"
#include "platform/runtime/windowhost/live_window.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

struct FormMenuItem {
    UINT command; // 0: a separator
    const wchar_t* text;
};

struct FormPopup {
    const wchar_t* title;
    std::initializer_list<FormMenuItem> items;
};

// A host puts its own File items around the form's, and its own Window and Help popups in the place of these.
const FormPopup kFormMenu[] = {
    {L"&File",
     {{form_cmd::Close, L"&Close"},
      {form_cmd::SaveChanges, L"&Save Changes\tCtrl+S"},
      {form_cmd::CloseAll, L"Close &All"},
      {0, nullptr},
      {form_cmd::Print, L"&Print..."},
      {0, nullptr},
      {form_cmd::Exit, L"E&xit"}}},
    {L"&Edit", {{form_cmd::Cut, L"Cu&t"}, {form_cmd::Copy, L"&Copy"}, {form_cmd::Paste, L"&Paste"}}},
    {L"&Window",
     {{form_cmd::Cascade, L"&Cascade"}, {form_cmd::Tile, L"&Tile"}, {form_cmd::ArrangeIcons, L"&Arrange Icons"}}},
    {L"&Help", {{form_cmd::About, L"&About..."}}},
    {L"&Rows",
     {{form_cmd::Retrieve, L"&Retrieve"},
      {form_cmd::InsertRow, L"&Insert Row"},
      {form_cmd::DeleteRow, L"&Delete Row"},
      {0, nullptr},
      {form_cmd::Filter, L"&Filter..."},
      {form_cmd::Sort, L"&Sort..."},
      {0, nullptr},
      {form_cmd::Update, L"&Update"}}},
};

// The one that has the focus, else the first.
HWND CurrentGrid(const std::vector<HWND>& grids)
{
    const HWND focus = GetFocus();
    const auto holding =
        std::ranges::find_if(grids, [focus](HWND grid) { return grid == focus || IsChild(grid, focus); });
    return holding != grids.end() ? *holding : grids.empty() ? nullptr : grids.front();
}

// What the Edit items act on: the control with the focus, else the field of the current grid's cell, which shows the
// cell the user sees chosen while the focus is on the window itself.
HWND EditTarget(HWND window, HWND grid)
{
    if (const HWND focus = GetFocus(); IsChild(window, focus))
        return focus;
    const auto field = grid ? FromParam<HWND__>(SendMessageW(grid, rvm::GetEditWindow, 0, 0)) : nullptr;
    return field && IsWindowVisible(field) ? field : nullptr;
}

// Takes the cell that is being typed in first. The control tells the user of a failure itself.
bool Save(HWND grid)
{
    return SendMessageW(grid, rvm::AcceptText, 0, 0) >= 0 && rve_Update(grid) > 0;
}

// What the user's expressions and sort orders name the columns by.
std::wstring ColumnNames(HWND grid)
{
    std::vector<std::wstring> names;
    const int columns = ParseInt(RavelinValue(grid, L"ravelin.column.count")).value_or(0);
    for (int column = 1; column <= columns; ++column)
        names.push_back(RavelinValue(grid, L"ravelin.table.column." + std::to_wstring(column) + L".name"));
    return L"\nThe columns: " + Join(names, L", ") + L".";
}

void Tell(HWND window, const std::wstring& text)
{
    MessageBoxW(window, text.c_str(), WindowText(window).c_str(), MB_OK | MB_ICONWARNING);
}

void AddControlWindows(const ControlRecord* record, TypeId kind, std::vector<HWND>& windows)
{
    for (; record; record = record->nextSibling) {
        if (record->kind == kind && record->window)
            windows.push_back(record->window);
        AddControlWindows(record->firstChild, kind, windows);
    }
}

} // namespace

std::vector<HWND> ControlWindowsOfKind(const ControlRecord* first, TypeId kind)
{
    std::vector<HWND> windows;
    AddControlWindows(first, kind, windows);
    return windows;
}

HMENU CreateFormMenu()
{
    const HMENU bar = CreateMenu();
    for (const FormPopup& popup : kFormMenu) {
        const HMENU items = CreatePopupMenu();
        for (const FormMenuItem& item : popup.items)
            AppendMenuW(items, item.command ? MF_STRING : MF_SEPARATOR, item.command, item.text);
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(items), popup.title);
    }
    return bar;
}

HACCEL CreateFormAccelerators()
{
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(form_cmd::SaveChanges)}};
    return CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

bool LiveWindow::OnFormCommand(UINT command)
{
    const HWND window = Window();
    const std::vector<HWND> grids = ControlWindowsOfKind(m_record.firstChild, systype::Ravelin);
    const HWND grid = CurrentGrid(grids);
    const bool isSheet = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
    switch (command) {
    case form_cmd::Close: SendMessageW(window, WM_CLOSE, 0, 0); return true;
    case form_cmd::SaveChanges:
        for (const HWND each : grids) {
            if (!Save(each))
                break;
        }
        return true;
    case form_cmd::CloseAll:
        for (const ObjectRef& object : std::vector(OpenWindows(RunSession()))) {
            if (const auto open = Of(object.Get()); open && !open->Close())
                break;
        }
        return true;
    case form_cmd::Print:
        for (const HWND each : grids) {
            if (rve_Print(each, WindowText(window).c_str()) < 0) {
                MessageBoxW(window, L"The rows could not be printed.", WindowText(window).c_str(),
                            MB_OK | MB_ICONWARNING);
                break;
            }
        }
        return true;
    case form_cmd::Exit: vm_RunRequestStop(&m_host); return true;
    case form_cmd::Cut:
    case form_cmd::Copy:
    case form_cmd::Paste:
        if (const HWND target = EditTarget(window, grid))
            SendMessageW(target,
                         command == form_cmd::Cut    ? WM_CUT
                         : command == form_cmd::Copy ? WM_COPY
                                                     : WM_PASTE,
                         0, 0);
        return true;
    case form_cmd::Cascade:
    case form_cmd::Tile:
    case form_cmd::ArrangeIcons:
        if (isSheet) {
            const UINT arrange = command == form_cmd::Cascade ? WM_MDICASCADE
                                 : command == form_cmd::Tile  ? WM_MDITILE
                                                              : WM_MDIICONARRANGE;
            SendMessageW(GetParent(window), arrange, 0, 0);
        }
        return true;
    case form_cmd::About: {
        const Object* application = ApplicationObject(RunSession());
        const std::wstring name = application ? application->Get(L"AppName").AsText() : L"";
        const std::wstring text = WindowText(window) + L"\n" + name;
        MessageBoxW(window, text.c_str(), L"About", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    case form_cmd::Retrieve:
        if (grid)
            rve_Retrieve(grid, nullptr, 0);
        return true;
    case form_cmd::InsertRow:
        if (grid) {
            const LRESULT row = SendMessageW(grid, rvm::InsertRow, 0, SendMessageW(grid, rvm::GetRow, 0, 0));
            // What is typed next goes into the new row.
            if (row > 0) {
                rve_SetCurrentCell(grid, static_cast<int>(row), 1);
                SetFocus(grid);
            }
        }
        return true;
    case form_cmd::DeleteRow:
        if (grid && SendMessageW(grid, rvm::GetRowCount, 0, 0) > 0)
            SendMessageW(grid, rvm::DeleteRow, 0, 0);
        return true;
    case form_cmd::Update:
        if (grid)
            Save(grid);
        return true;
    case form_cmd::Filter:
        if (grid)
            FilterRows(grid);
        return true;
    case form_cmd::Sort:
        if (grid)
            SortRows(grid);
        return true;
    default: return false;
    }
}

bool LiveWindow::MayDiscardRows()
{
    if (!IsHosted())
        return true;
    const std::vector<HWND> grids = ControlWindowsOfKind(m_record.firstChild, systype::Ravelin);
    const auto changed = [](HWND grid) {
        SendMessageW(grid, rvm::AcceptText, 0, 0);
        return SendMessageW(grid, rvm::HasChanges, 0, 0) != 0;
    };
    if (std::ranges::none_of(grids, changed))
        return true;
    switch (MessageBoxW(Window(), L"The rows have changes that were never updated. Update the database with them?",
                        WindowText(Window()).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return std::ranges::all_of(grids, [&](HWND grid) { return !changed(grid) || Save(grid); });
    case IDNO: return true;
    default: return false;
    }
}

// The rows that fail the expression go out of sight until another filter, or an empty one, brings them back.
void LiveWindow::FilterRows(HWND grid)
{
    std::wstring typed = m_filters[grid];
    if (!AskFormText(Window(), L"Filter",
                     L"Show only the rows where this expression holds; leave it empty to show every row:"
                         + ColumnNames(grid),
                     typed))
        return;
    if (SendMessageW(grid, rvm::SetFilter, 0, AsParam(typed.c_str())) < 0) {
        Tell(Window(), L"The filter " + typed + L" is not an expression of the rows' columns:\n"
                           + RavelinTaken(rve_GetLastError(grid)));
        return;
    }
    m_filters[grid] = typed;
    SendMessageW(grid, rvm::Filter, 0, 0);
}

void LiveWindow::SortRows(HWND grid)
{
    std::wstring typed = RavelinValue(grid, L"ravelin.table.sort");
    if (!AskFormText(Window(), L"Sort",
                     L"Sort by these columns, each followed by A (ascending) or D (descending), between commas:"
                         + ColumnNames(grid),
                     typed))
        return;
    std::wstring wrong;
    const std::wstring order = RavelinSortOrder(grid, typed, &wrong);
    if (!wrong.empty()) {
        Tell(Window(), wrong + L" names no column of the rows. Write a column's name or #number, then A or D.");
        return;
    }
    if (const std::wstring error =
            RavelinTaken(rve_Modify(grid, (L"ravelin.table.sort=" + TildeQuoted(order, L'"')).c_str()));
        !error.empty()) {
        Tell(Window(), error);
        return;
    }
    SendMessageW(grid, rvm::Sort, 0, 0);
}

} // namespace kz::vm
