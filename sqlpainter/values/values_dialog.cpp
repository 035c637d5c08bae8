// Column Values: the value of each column that an INSERT fills or an UPDATE sets, four rows at a time; and Into
// Variables: the program variable that receives each selected column of a singleton SELECT or a FETCH.

#include "sqlpainter/values/values_dialog.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "sqlpainter/dialogs/argument_dialog.h"
#include "sqlpainter/dialogs/row_marker.h"
#include "sqlpainter/dialogs/row_scroll.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/procedures/host_variables.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/unions/unions.h"
#include "sqlpainter/values/plain_table.h"
#include "sqlpainter/values/resources.h"
#include "support/text.h"
#include "support/window.h"

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace kz {

namespace {

constexpr int kRows = 4;
constexpr UINT kInsertHelpTopic = 181;
constexpr UINT kUpdateHelpTopic = 182;
constexpr UINT kIntoHelpTopic = 191;
constexpr wchar_t kStateProperty[] = L"KZ.ColumnValues";

struct ValueRow {
    tagPDVColumn* column; // null while the row has none yet
    std::wstring value;
};

struct ValuesState {
    tagPDVContext* context;
    tagPDVTable* table; // the dialog's own copy of the statement's table while it shows, else the statement's
    bool insert;
    std::vector<ValueRow> rows;
    // An INSERT's source SELECT: its selected columns give the rows' values, one by one.
    tagPDVStatement* source = nullptr;
    int top = 0;
    int current = 0; // index in rows
    bool showing = false;
    PDV_RowMarker marker;
};

template <typename State>
State* StateOf(HWND dialog)
{
    return reinterpret_cast<State*>(GetPropW(dialog, kStateProperty));
}

HWND RowItem(HWND dialog, int row, int part)
{
    return GetDlgItem(dialog, PDV_VALUES_ROW_FIRST + 4 * row + part);
}

// The spare row after the last takes a column that no row has yet.
int RowCount(const ValuesState* state)
{
    return static_cast<int>(state->rows.size()) + 1;
}

void SaveRows(HWND dialog, ValuesState* state)
{
    if (state->source)
        return;
    for (int i = 0; i < kRows; ++i) {
        const size_t index = static_cast<size_t>(state->top + i);
        if (index < state->rows.size())
            state->rows[index].value = WindowText(RowItem(dialog, i, 3));
    }
}

// The program variables (or arguments) the rows may take. Into Variables always has the list; the values dialogs
// leave it out for a script's statement and for a host's statement that takes no arguments.
void InitHostList(HWND dialog, tagPDVContext* context)
{
    // A host's statement takes the host's retrieval arguments, which are edited here.
    HWND edit = GetDlgItem(dialog, PDV_VALUES_EDIT_ARGUMENTS);
    if (edit)
        ShowWindow(edit,
                   context->conversionOnly && context->startOption && context->sourceKind != source_kind::Arguments
                       ? SW_SHOW
                       : SW_HIDE);
    const bool into = !GetDlgItem(dialog, PDV_VALUES_TABLE_AREA);
    const bool offered =
        into || (context->callerKind != caller_kind::Script && !(context->conversionOnly && !context->startOption));
    SendDlgItemMessageW(dialog, PDV_HOST_LIST, LB_RESETCONTENT, 0, 0);
    if (offered)
        PDV_FillHostVariables(dialog, context, PDV_HOST_LIST);
    for (int id : {PDV_HOST_LABEL, PDV_HOST_LIST})
        ShowWindow(GetDlgItem(dialog, id), offered ? SW_SHOW : SW_HIDE);
}

void EditArguments(HWND dialog, tagPDVContext* context)
{
    tagPDVArgList* edited = PDV_EditArguments(dialog, context);
    if (!edited)
        return;
    shr_MemFree(context->heap, context->retrievalArgs);
    context->retrievalArgs = edited == kPDVNoArguments ? nullptr : edited;
    InitHostList(dialog, context);
    PDV_UpdateCommandState(1, context);
}

// The chosen program variable, and the list ready for the next choice.
std::wstring TakeHostChoice(HWND dialog)
{
    HWND list = GetDlgItem(dialog, PDV_HOST_LIST);
    const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return at < 0 ? std::wstring() : ListBoxText(list, static_cast<int>(at));
}

// The source SELECT's selected column at a row's place, or nothing past its end.
std::wstring SourceColumnName(const ValuesState* state, int index)
{
    const auto* column = static_cast<const tagPDVColumn*>(PDV_ListItemAt(state->source->selection, index + 1));
    return column ? PDV_ColumnRefName(column, state->context) : std::wstring();
}

void ShowSource(HWND dialog, ValuesState* state)
{
    SetDlgItemTextW(dialog, PDV_VALUES_HEADER,
                    LoadText(state->source ? PDV_TEXT_SELECT_COLUMN : PDV_TEXT_VALUE).c_str());
}

void ShowRows(HWND dialog, ValuesState* state)
{
    state->showing = true;
    state->top = PDV_ShowRowScroll(GetDlgItem(dialog, PDV_VALUES_SCROLL), RowCount(state), kRows, state->top);
    for (int i = 0; i < kRows; ++i) {
        const int index = state->top + i;
        const bool used = index < static_cast<int>(state->rows.size());
        const bool spare = index == static_cast<int>(state->rows.size());
        const tagPDVColumn* column = used ? state->rows[static_cast<size_t>(index)].column : nullptr;
        SetWindowTextW(RowItem(dialog, i, 1), column ? column->name : L"");
        SetWindowTextW(RowItem(dialog, i, 3), !used           ? L""
                                              : state->source ? SourceColumnName(state, index).c_str()
                                                              : state->rows[static_cast<size_t>(index)].value.c_str());
        EnableWindow(RowItem(dialog, i, 3), !state->source);
        const bool valued = used && column;
        for (int part : {0, 1})
            ShowWindow(RowItem(dialog, i, part), used || spare ? SW_SHOW : SW_HIDE);
        for (int part : {2, 3})
            ShowWindow(RowItem(dialog, i, part), valued ? SW_SHOW : SW_HIDE);
        InvalidateRect(RowItem(dialog, i, 0), nullptr, TRUE);
    }
    state->showing = false;
}

void DropEmptyRow(ValuesState* state)
{
    const auto empty = std::ranges::find_if(state->rows, [](const ValueRow& row) { return !row.column; });
    if (empty != state->rows.end())
        state->rows.erase(empty);
}

bool HasColumnlessRow(const ValuesState* state)
{
    return std::ranges::any_of(state->rows, [](const ValueRow& row) { return !row.column; });
}

void SelectRow(HWND dialog, ValuesState* state, int index, bool focus)
{
    state->current = std::clamp(index, 0, static_cast<int>(state->rows.size()));
    if (state->current < state->top)
        state->top = state->current;
    if (state->current >= state->top + kRows)
        state->top = state->current - kRows + 1;
    ShowRows(dialog, state);
    for (int i = 0; i < kRows; ++i)
        state->marker.Show(RowItem(dialog, i, 0), state->top + i == state->current);
    const int row = state->current - state->top;
    const bool valued = state->current < static_cast<int>(state->rows.size())
                        && state->rows[static_cast<size_t>(state->current)].column;
    EnableWindow(GetDlgItem(dialog, PDV_VALUES_NULL), valued && !state->source);
    for (int op = 0; op < 6; ++op)
        EnableWindow(GetDlgItem(dialog, PDV_VALUES_OP_FIRST + op), valued);
    // A row without a column can only go: Delete then takes the first such row.
    EnableWindow(GetDlgItem(dialog, PDV_VALUES_DELETE), valued || HasColumnlessRow(state));
    EnableWindow(GetDlgItem(dialog, PDV_VALUES_INSERT), valued);
    EnableWindow(GetDlgItem(dialog, PDV_VALUES_CLEAR), valued || !state->rows.empty());
    EnableWindow(GetDlgItem(dialog, PDV_VALUES_SELECT), valued || !state->rows.empty());
    if (focus)
        SetFocus(valued && !state->source ? RowItem(dialog, row, 3) : GetDlgItem(dialog, IDOK));
}

// The table's marks follow the rows: a column is marked while a row has it.
void MarkRowColumns(ValuesState* state)
{
    if (!state->context->currentTable || state->table != state->context->currentTable)
        return;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(state->table->columns))
        column->flags &= ~column_flag::Marked;
    for (const ValueRow& row : state->rows) {
        if (row.column)
            row.column->flags |= column_flag::Marked;
    }
    PDV_RedrawPlainTable(state->context);
}

// A column of the table into a row: the row at that place, or a new one after the last.
void PutColumnInRow(HWND dialog, ValuesState* state, tagPDVColumn* column, int index)
{
    if (index >= static_cast<int>(state->rows.size())) {
        state->rows.push_back({column, L""});
        index = static_cast<int>(state->rows.size()) - 1;
    } else {
        state->rows[static_cast<size_t>(index)] = {column, L""};
    }
    SelectRow(dialog, state, index, true);
}

// A text from a button into the current row: an INSERT's value is replaced, an UPDATE's expression grows.
void PutText(HWND dialog, ValuesState* state, const std::wstring& text)
{
    const int row = state->current - state->top;
    if (state->source || state->current >= static_cast<int>(state->rows.size()) || row < 0 || row >= kRows) {
        MessageBeep(MB_OK);
        SetFocus(GetDlgItem(dialog, IDOK));
        return;
    }
    HWND edit = RowItem(dialog, row, 3);
    if (state->insert) {
        SetWindowTextW(edit, text.c_str());
        SendMessageW(edit, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
    } else {
        const std::wstring inserted = text + L" ";
        SendMessageW(edit, EM_REPLACESEL, TRUE, AsParam(inserted.c_str()));
    }
    SetFocus(edit);
    SaveRows(dialog, state);
}

void Store(ValuesState* state)
{
    tagPDVContext* context = state->context;
    tagPDVStatement* statement = context->statement;
    // The rows name the dialog's copy of the table: the pairs take the statement's own columns of those names.
    auto* first = static_cast<tagPDVTable*>(PDV_ListFirst(statement->tables));
    std::vector<std::pair<tagPDVColumn*, std::wstring>> pairs;
    for (const ValueRow& row : state->rows) {
        if (tagPDVColumn* column = row.column && first ? PDV_ListFindByName(first->columns, row.column->name) : nullptr)
            pairs.emplace_back(column, row.value);
    }
    state->rows.clear();
    ItemList** target = state->insert ? &statement->insertValues : &statement->updateValues;
    PDV_FreeList(target, PDV_FreePair, context);
    PDV_ResetStatement(1, context);
    // A source SELECT cleared in the dialog: the rows' typed values stand instead.
    if (state->insert && !state->source && statement->linked) {
        if (context->insertSelect == statement->linked)
            context->insertSelect = nullptr;
        PDV_ReleaseStatement(std::exchange(statement->linked, nullptr), context);
    }
    for (const auto& [column, typed] : pairs) {
        auto* pair = PDV_NewPair(context);
        pair->column = column;
        const std::wstring value(PDV_Trim(typed));
        pair->value = PDV_HeapText(context, value.empty() ? LoadText(PDV_TEXT_NULL) : value);
        PDV_ListAppend(target, pair, context->heap);
    }
    context->syntaxModified = 1;
    context->designModified = 1;
}

WNDPROC Subclass(HWND window, WNDPROC procedure)
{
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

// Keys in a value edit move between the rows: Tab and Down to the next, Shift+Tab and Up to the previous, scrolling
// the rows past the four shown; Tab after the last row and Shift+Tab before the first leave the rows.
LRESULT CALLBACK ValueEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(edit);
    auto* state = StateOf<ValuesState>(dialog);
    const WNDPROC previous = state ? state->context->savedEditProc : nullptr;
    if (!previous)
        return DefWindowProcW(edit, message, wParam, lParam);
    const bool moving = wParam == VK_TAB || wParam == VK_UP || wParam == VK_DOWN;
    switch (message) {
    case WM_GETDLGCODE:
        return CallWindowProcW(previous, edit, message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_KEYDOWN: {
        if (!moving)
            break;
        const int index = state->top + (GetDlgCtrlID(edit) - PDV_VALUES_ROW_FIRST) / 4;
        const int count = static_cast<int>(state->rows.size());
        const bool back = wParam == VK_UP || (wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
        const int next = back ? index - 1 : index + 1;
        SaveRows(dialog, state);
        if (next >= 0 && next < count)
            SelectRow(dialog, state, next, true);
        else if (wParam == VK_TAB)
            SetFocus(back ? GetDlgItem(dialog, PDV_VALUES_INSERT) : GetNextDlgTabItem(dialog, edit, FALSE));
        return 0;
    }
    case WM_KEYUP:
    case WM_CHAR:
        if (moving || wParam == L'\t')
            return 0;
        break;
    default: break;
    }
    return CallWindowProcW(previous, edit, message, wParam, lParam);
}

bool IsShown(HWND dialog, int id)
{
    // Asked while the dialog is being made, before it shows.
    return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

RECT PlaceOf(HWND dialog, int id)
{
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Takes the band from the top of the first control to the bottom of the last off the dialog's foot, and gives its
// height.
int CutBand(HWND dialog, int first, int last)
{
    const int cut = static_cast<int>(PlaceOf(dialog, last).bottom - PlaceOf(dialog, first).top);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - cut,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return cut;
}

// Without the program variables (and the arguments' button) the dialog ends below its buttons, and the table area
// with it.
void FitToRows(HWND dialog)
{
    if (IsShown(dialog, PDV_HOST_LIST) || IsShown(dialog, PDV_VALUES_EDIT_ARGUMENTS))
        return;
    const int cut = CutBand(dialog, PDV_HOST_LABEL, PDV_HOST_LIST);
    const RECT area = PlaceOf(dialog, PDV_VALUES_TABLE_AREA);
    SetWindowPos(GetDlgItem(dialog, PDV_VALUES_TABLE_AREA), nullptr, 0, 0, area.right - area.left,
                 area.bottom - area.top - cut, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Into Variables without the cursor's source has the program variables where the source would be.
void FitIntoToShown(HWND dialog)
{
    if (IsShown(dialog, PDV_INTO_SOURCE))
        return;
    const int lift = static_cast<int>(PlaceOf(dialog, PDV_HOST_LABEL).top - PlaceOf(dialog, PDV_INTO_SOURCE_LABEL).top);
    for (int id : {PDV_HOST_LABEL, PDV_HOST_LIST}) {
        const RECT place = PlaceOf(dialog, id);
        SetWindowPos(GetDlgItem(dialog, id), nullptr, place.left, place.top - lift, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT frame{};
    GetWindowRect(dialog, &frame);
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - lift,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The statement's table inside the table area, as the dialog's own copy whose lines choose the rows' columns.
void ShowTable(HWND dialog, ValuesState* state)
{
    HWND area = GetDlgItem(dialog, PDV_VALUES_TABLE_AREA);
    RECT place{};
    GetWindowRect(area, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    const DWORD position = MAKELONG(static_cast<WORD>(place.left), static_cast<WORD>(place.top));
    if (tagPDVTable* shown =
            PDV_CreateTableControl(state->table, dialog, static_cast<int>(place.bottom - place.top),
                                   static_cast<int>(place.right - place.left), position, state->context))
        state->table = shown;
}

void InitValues(HWND dialog, ValuesState* state)
{
    tagPDVContext* context = state->context;
    tagPDVStatement* statement = context->statement;
    InitHostList(dialog, context);
    FitToRows(dialog);
    ShowTable(dialog, state);
    ItemList* stored = state->insert ? statement->insertValues : statement->updateValues;
    // The statement's pairs, else those a parsed text left, else for an INSERT every column of its table.
    const bool fromStatement = PDV_ListCount(stored) > 0;
    ItemList* source = fromStatement ? stored : context->editList;
    for (tagPDVValue* pair : PDV_Items<tagPDVValue>(source)) {
        tagPDVColumn* column = pair->column ? PDV_ListFindByName(state->table->columns, pair->column->name) : nullptr;
        // A stored value is edited with a blank after it, which storing trims again.
        if (column)
            state->rows.push_back(
                {column, std::wstring(pair->value ? pair->value : L"") + (fromStatement ? L" " : L"")});
    }
    if (state->rows.empty() && state->insert) {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(state->table->columns))
            state->rows.push_back({column, L""});
    }
    MarkRowColumns(state);
    for (int i = 0; i < kRows; ++i) {
        const WNDPROC previous = Subclass(RowItem(dialog, i, 3), ValueEditProc);
        if (!context->savedEditProc)
            context->savedEditProc = previous;
    }
    if (state->insert && statement->linked && PDV_ListCount(statement->insertValues) > 0)
        state->source = statement->linked;
    ShowSource(dialog, state);
    KZ_UtilDlgBoxCenter(context->shellContext, dialog);
    SelectRow(dialog, state, 0, true);
}

INT_PTR CALLBACK ValuesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* state = FromParam<ValuesState>(lParam);
        SetPropW(dialog, kStateProperty, reinterpret_cast<HANDLE>(state));
        PDV_ShareMainProp(dialog, state->context->painterWindow);
        state->context->valuesList = dialog;
        InitValues(dialog, state);
        return FALSE;
    }
    auto* state = StateOf<ValuesState>(dialog);
    if (!state)
        return FALSE;
    switch (message) {
    case WM_VSCROLL:
        if (const std::optional<int> top = PDV_ScrolledTop(wParam, state->top, kRows)) {
            SaveRows(dialog, state);
            // A move by a line, a page or the end of a drag gives up one row that has no column.
            if (LOWORD(wParam) != SB_THUMBTRACK)
                DropEmptyRow(state);
            state->top = std::clamp(*top, 0, std::max(RowCount(state) - kRows, 0));
            SelectRow(dialog, state, state->top, false);
        }
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (state->showing)
            return TRUE;
        if (id >= PDV_VALUES_ROW_FIRST && id < PDV_VALUES_ROW_FIRST + 4 * kRows) {
            const int row = (id - PDV_VALUES_ROW_FIRST) / 4;
            const int part = (id - PDV_VALUES_ROW_FIRST) % 4;
            if ((part == 3 && code == EN_SETFOCUS) || (part == 0 && code == STN_CLICKED)
                || (part == 1 && code == STN_CLICKED)) {
                SaveRows(dialog, state);
                if (state->current != state->top + row)
                    SelectRow(dialog, state, state->top + row, part == 0);
            } else if (part == 3 && code == EN_CHANGE) {
                SaveRows(dialog, state);
            }
            return TRUE;
        }
        if (id >= PDV_VALUES_OP_FIRST && id < PDV_VALUES_OP_FIRST + 6) {
            PutText(dialog, state, WindowText(GetDlgItem(dialog, id)));
            return TRUE;
        }
        switch (id) {
        case PDV_HOST_LIST:
            if (code == LBN_SELCHANGE) {
                const std::wstring variable = TakeHostChoice(dialog);
                if (!variable.empty())
                    PutText(dialog, state, variable);
            }
            return TRUE;
        case PDV_VALUES_NULL: PutText(dialog, state, LoadText(PDV_TEXT_NULL)); return TRUE;
        case PDV_VALUES_EDIT_ARGUMENTS: EditArguments(dialog, state->context); return TRUE;
        case PDV_VALUES_INSERT:
            SaveRows(dialog, state);
            state->rows.insert(state->rows.begin() + std::min(state->current, static_cast<int>(state->rows.size())),
                               ValueRow{nullptr, L""});
            SelectRow(dialog, state, state->current, true);
            return TRUE;
        case PDV_VALUES_DELETE: {
            SaveRows(dialog, state);
            // The current row, or on a row without a column the first row that has none.
            const bool valued = state->current < static_cast<int>(state->rows.size())
                                && state->rows[static_cast<size_t>(state->current)].column;
            const auto gone = valued
                                  ? state->rows.begin() + state->current
                                  : std::ranges::find_if(state->rows, [](const ValueRow& row) { return !row.column; });
            if (gone != state->rows.end()) {
                if (gone->column && (gone->column->flags & column_flag::Marked))
                    PDV_ToggleColumnMark(gone->column, state->context);
                state->rows.erase(gone);
            }
            // The first row shown is current; nothing is inserted in the deleted row's place.
            SelectRow(dialog, state, state->top, true);
            EnableWindow(GetDlgItem(dialog, PDV_VALUES_INSERT), FALSE);
            return TRUE;
        }
        case PDV_VALUES_CLEAR:
            SaveRows(dialog, state);
            if (state->rows.empty() && !state->source)
                return TRUE;
            if (PDV_MessageBox(dialog, state->source ? PDV_TEXT_CLEAR_SELECT : PDV_TEXT_CLEAR_VALUES, nullptr,
                               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, state->context)
                != IDYES) {
                SetFocus(GetDlgItem(dialog, IDOK));
                return TRUE;
            }
            if (state->source) {
                // The rows take typed values again; the SELECT goes when the values are stored.
                state->source = nullptr;
                ShowSource(dialog, state);
            }
            for (ValueRow& row : state->rows)
                row.value.clear();
            state->top = 0;
            SelectRow(dialog, state, 0, true);
            return TRUE;
        case PDV_VALUES_HELP:
            KZ_HelpForDialogEx(state->context->shellContext, state->insert ? kInsertHelpTopic : kUpdateHelpTopic);
            return TRUE;
        case PDV_VALUES_SELECT: {
            // The rows' columns stay; a SELECT painted next gives them their values.
            SaveRows(dialog, state);
            DropEmptyRow(state);
            const bool valued = !state->source && std::ranges::any_of(state->rows, [&](const ValueRow& row) {
                return !PDV_Trim(row.value).empty();
            });
            if (valued
                && PDV_MessageBox(dialog, PDV_TEXT_CLEAR_VALUES, nullptr, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                  state->context)
                       != IDYES) {
                SetFocus(GetDlgItem(dialog, IDOK));
                return TRUE;
            }
            for (ValueRow& row : state->rows)
                row.value.clear();
            Store(state);
            EndDialog(dialog, PDV_VALUES_SELECT);
            return TRUE;
        }
        case IDOK:
            SaveRows(dialog, state);
            DropEmptyRow(state);
            if (state->source && PDV_ListCount(state->source->selection) != static_cast<int>(state->rows.size())) {
                ShowRows(dialog, state);
                PDV_MessageBox(dialog, PDV_TEXT_INSERT_SELECT_MISMATCH, nullptr, MB_OK | MB_ICONWARNING,
                               state->context);
                SetFocus(GetDlgItem(dialog, IDOK));
                return TRUE;
            }
            Store(state);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            PDV_ResetStatement(1, state->context);
            EndDialog(dialog, 0);
            return TRUE;
        default: return FALSE;
        }
    }
    case WM_DESTROY:
        for (int i = 0; i < kRows && state->context->savedEditProc; ++i)
            Subclass(RowItem(dialog, i, 3), state->context->savedEditProc);
        state->context->savedEditProc = nullptr;
        state->context->valuesList = nullptr;
        PDV_ReleaseCurrentTable(state->context);
        RemovePropW(dialog, kStateProperty);
        PDV_RemoveMainProp(dialog);
        return FALSE;
    default: return FALSE;
    }
}

// ---- Into Variables

struct IntoState {
    tagPDVContext* context;
    std::vector<tagPDVColumn*> columns;
    std::vector<std::wstring> variables;
    int top = 0;
    int current = 0; // the row whose variable edit had the focus last
    PDV_RowMarker marker;
};

HWND IntoItem(HWND dialog, int row, int part)
{
    return GetDlgItem(dialog, PDV_INTO_ROW_FIRST + 3 * row + part);
}

void SaveInto(HWND dialog, IntoState* state)
{
    for (int i = 0; i < kRows; ++i) {
        const size_t index = static_cast<size_t>(state->top + i);
        if (index < state->variables.size())
            state->variables[index] = WindowText(IntoItem(dialog, i, 2));
    }
}

void ShowInto(HWND dialog, IntoState* state)
{
    const int count = static_cast<int>(state->columns.size());
    state->top = PDV_ShowRowScroll(GetDlgItem(dialog, PDV_VALUES_SCROLL), count, kRows, state->top);
    const bool fetch =
        state->context->statementKind == stmt::FetchCursor || state->context->statementKind == stmt::FetchProcedure;
    for (int i = 0; i < kRows; ++i) {
        const int index = state->top + i;
        const bool used = index < count;
        const tagPDVColumn* column = used ? state->columns[static_cast<size_t>(index)] : nullptr;
        const std::wstring name = !column ? L""
                                  : (fetch || (column->flags & column_flag::Computed))
                                      ? std::wstring(column->name)
                                      : PDV_ColumnRefName(column, state->context);
        SetWindowTextW(IntoItem(dialog, i, 1), name.c_str());
        SetWindowTextW(IntoItem(dialog, i, 2), used ? state->variables[static_cast<size_t>(index)].c_str() : L"");
        for (int part = 0; part < 3; ++part)
            ShowWindow(IntoItem(dialog, i, part), used ? SW_SHOW : SW_HIDE);
        state->marker.Show(IntoItem(dialog, i, 0), index == state->current);
    }
}

// Tab in the last edit and Shift+Tab in the first scroll the rows by one while there are more that way; otherwise the
// focus moves on as in any dialog.
LRESULT CALLBACK IntoEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(edit);
    auto* state = StateOf<IntoState>(dialog);
    const WNDPROC previous = state ? state->context->savedEditProc : nullptr;
    if (!previous)
        return DefWindowProcW(edit, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE: return CallWindowProcW(previous, edit, message, wParam, lParam) | DLGC_WANTTAB;
    case WM_KEYDOWN: {
        if (wParam != VK_TAB)
            break;
        const int row = (GetDlgCtrlID(edit) - PDV_INTO_ROW_FIRST) / 3;
        const bool back = GetKeyState(VK_SHIFT) < 0;
        const bool scrolls =
            back ? row == 0 && state->top > 0 : row == kRows - 1 && state->top + kRows < std::ssize(state->columns);
        if (!scrolls) {
            SetFocus(GetNextDlgTabItem(dialog, edit, back));
            return 0;
        }
        SaveInto(dialog, state);
        state->top += back ? -1 : 1;
        state->current = state->top + row;
        ShowInto(dialog, state);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        return 0;
    }
    case WM_KEYUP:
    case WM_CHAR:
        if (wParam == VK_TAB || wParam == L'\t')
            return 0;
        break;
    default: break;
    }
    return CallWindowProcW(previous, edit, message, wParam, lParam);
}

// The cursor's or procedure's source is there to be read: Tab and the arrows do nothing in it.
LRESULT CALLBACK SourceTextProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(edit, kStateProperty));
    if (!previous)
        return DefWindowProcW(edit, message, wParam, lParam);
    const bool still =
        wParam == VK_TAB || wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN;
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && still)
        return 0;
    if (message == WM_CHAR && wParam == L'\t')
        return 0;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(edit, kStateProperty);
    }
    return CallWindowProcW(previous, edit, message, wParam, lParam);
}

// Every selected column of a FETCH needs a variable once a cursor or procedure is chosen.
INT_PTR CALLBACK IntoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* state = FromParam<IntoState>(lParam);
        SetPropW(dialog, kStateProperty, reinterpret_cast<HANDLE>(state));
        PDV_ShareMainProp(dialog, state->context->painterWindow);
        tagPDVContext* context = state->context;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->statement->selection)) {
            state->columns.push_back(column);
            state->variables.emplace_back(column->intoVariable ? column->intoVariable : L"");
        }
        const bool singleton = context->statementKind == stmt::SingletonSelect;
        for (UINT id : {PDV_INTO_SOURCE_LABEL, PDV_INTO_SOURCE})
            ShowWindow(GetDlgItem(dialog, id), singleton ? SW_HIDE : SW_SHOW);
        if (context->statementKind == stmt::FetchProcedure)
            SetDlgItemTextW(dialog, PDV_INTO_SOURCE_LABEL, LoadText(PDV_TEXT_PROCEDURE_SOURCE).c_str());
        SetDlgItemTextW(dialog, PDV_INTO_SOURCE, context->procedureName ? context->procedureName : L"");
        HWND source = GetDlgItem(dialog, PDV_INTO_SOURCE);
        SetPropW(source, kStateProperty, reinterpret_cast<HANDLE>(Subclass(source, SourceTextProc)));
        ShowInto(dialog, state);
        // With more columns than rows, the first and last edits scroll on at Tab.
        if (state->columns.size() > static_cast<size_t>(kRows)) {
            for (int row : {0, kRows - 1}) {
                const WNDPROC previous = Subclass(IntoItem(dialog, row, 2), IntoEditProc);
                if (!context->savedEditProc)
                    context->savedEditProc = previous;
            }
        }
        InitHostList(dialog, context);
        FitIntoToShown(dialog);
        KZ_UtilDlgBoxCenter(context->shellContext, dialog);
        SetFocus(IntoItem(dialog, 0, 2));
        return FALSE;
    }
    auto* state = StateOf<IntoState>(dialog);
    if (!state)
        return FALSE;
    switch (message) {
    case WM_VSCROLL:
        if (const std::optional<int> top = PDV_ScrolledTop(wParam, state->top, kRows)) {
            SaveInto(dialog, state);
            state->top = *top;
            state->current = std::clamp(*top, 0, std::max(0, static_cast<int>(state->columns.size()) - kRows));
            ShowInto(dialog, state);
        }
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id >= PDV_INTO_ROW_FIRST && id < PDV_INTO_ROW_FIRST + 3 * kRows) {
            const int row = (id - PDV_INTO_ROW_FIRST) / 3;
            const int part = (id - PDV_INTO_ROW_FIRST) % 3;
            // A click on a row's marker takes the focus to its edit, which makes the row current.
            if (part == 0 && HIWORD(wParam) == STN_CLICKED) {
                SetFocus(IntoItem(dialog, row, 2));
            } else if (part == 2 && HIWORD(wParam) == EN_SETFOCUS) {
                state->current = state->top + row;
                for (int i = 0; i < kRows; ++i)
                    state->marker.Show(IntoItem(dialog, i, 0), i == row);
            }
            return TRUE;
        }
        switch (id) {
        case PDV_HOST_LIST: {
            if (HIWORD(wParam) != LBN_SELCHANGE)
                return TRUE;
            const std::wstring variable = TakeHostChoice(dialog);
            const int row = state->current - state->top;
            if (variable.empty() || row < 0 || row >= kRows || state->current >= std::ssize(state->columns)) {
                MessageBeep(MB_OK);
                return TRUE;
            }
            HWND edit = IntoItem(dialog, row, 2);
            SetWindowTextW(edit, variable.c_str());
            SendMessageW(edit, EM_SETSEL, variable.size(), static_cast<LPARAM>(variable.size()));
            SetFocus(edit);
            SaveInto(dialog, state);
            return TRUE;
        }
        case IDOK: {
            SaveInto(dialog, state);
            tagPDVContext* context = state->context;
            for (size_t i = 0; i < state->columns.size(); ++i) {
                tagPDVColumn* column = state->columns[i];
                shr_MemFree(context->heap, column->intoVariable);
                std::wstring variable = state->variables[i];
                while (!variable.empty() && variable.back() == L' ')
                    variable.pop_back();
                column->intoVariable = variable.empty() ? nullptr : PDV_HeapText(context, variable);
            }
            context->syntaxModified = 1;
            const bool fetch =
                context->statementKind == stmt::FetchCursor || context->statementKind == stmt::FetchProcedure;
            if (fetch && !PDV_CheckIntoVariables(context, dialog)) {
                SetFocus(GetDlgItem(dialog, IDOK));
                return TRUE;
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case PDV_VALUES_HELP: KZ_HelpForDialogEx(state->context->shellContext, kIntoHelpTopic); return TRUE;
        default: return FALSE;
        }
    }
    case WM_DESTROY:
        if (WNDPROC previous = std::exchange(state->context->savedEditProc, nullptr)) {
            for (int row : {0, kRows - 1})
                Subclass(IntoItem(dialog, row, 2), previous);
        }
        RemovePropW(dialog, kStateProperty);
        PDV_RemoveMainProp(dialog);
        return FALSE;
    default: return FALSE;
    }
}

// A statement on a cursor or procedure is painted in steps: the last one done returns to the script, announced in
// the micro-help as the menu would; a step cancelled goes back to choosing the cursor or procedure. The return needs
// a script, or the host that stands for it: a painter with neither would close and drop the statement unasked.
void FollowCursorStep(bool done, UINT back, tagPDVContext* context, bool announceBack = false)
{
    if (done && !context->callerPainter && !PDV_InPlugOutHost(context))
        return;
    const UINT command = done ? PDV_CMD_RETURN_TO_PAINTER : back;
    if ((done || announceBack) && context->shellContext && context->shellContext->hwndFrame)
        PostMessageW(context->shellContext->hwndFrame, WM_MENUSELECT, command, 0);
    PostMessageW(context->painterWindow, WM_COMMAND, command, 0);
}

} // namespace

void PDV_InsertColumnClicked(tagPDVColumn* column, tagPDVContext* context)
{
    HWND dialog = context->valuesList;
    auto* state = dialog ? StateOf<ValuesState>(dialog) : nullptr;
    if (!state || column->table != state->table)
        return;
    // A column has one row: a click that took the mark away is undone.
    if (!(column->flags & column_flag::Marked)) {
        PDV_ToggleColumnMark(column, context);
        MessageBeep(MB_OK);
        return;
    }
    SaveRows(dialog, state);
    for (int i = 0; i < kRows; ++i) {
        const int index = state->top + i;
        if (index > static_cast<int>(state->rows.size()))
            break;
        if (index == static_cast<int>(state->rows.size()) || !state->rows[static_cast<size_t>(index)].column) {
            PutColumnInRow(dialog, state, column, index);
            return;
        }
    }
    // Every row shown has a column: the column goes after the last, and the rows scroll to it.
    state->top = std::max(0, RowCount(state) + 1 - kRows);
    PutColumnInRow(dialog, state, column, static_cast<int>(state->rows.size()));
}

void PDV_UpdateColumnClicked(tagPDVColumn* column, tagPDVContext* context)
{
    HWND dialog = context->valuesList;
    auto* state = dialog ? StateOf<ValuesState>(dialog) : nullptr;
    if (!state || column->table != state->table)
        return;
    const bool valued = state->current < static_cast<int>(state->rows.size())
                        && state->rows[static_cast<size_t>(state->current)].column;
    const bool marked = (column->flags & column_flag::Marked) != 0;
    if (valued) {
        // Into the current row's expression; the column's own mark stays as it was.
        PDV_ToggleColumnMark(column, context);
        PutText(dialog, state, column->name);
    } else if (marked) {
        SaveRows(dialog, state);
        PutColumnInRow(dialog, state, column, state->current);
    } else {
        PDV_ToggleColumnMark(column, context);
        MessageBeep(MB_OK);
    }
}

bool PDV_TakesColumnValues(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    return kind == stmt::Insert || kind == stmt::Update || kind == stmt::UpdateCursor;
}

bool PDV_InsertSelectFits(int selectColumns, const tagPDVStatement* insert)
{
    return insert && selectColumns == PDV_ListCount(insert->insertValues);
}

bool PDV_TakesIntoVariables(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    return kind == stmt::SingletonSelect || kind == stmt::FetchCursor || kind == stmt::FetchProcedure;
}

int PDV_ColumnValuesDialog(tagPDVContext* context)
{
    if (!PDV_TakesColumnValues(context) || !context->statement)
        return 0;
    auto* table = static_cast<tagPDVTable*>(PDV_ListFirst(context->statement->tables));
    if (!table)
        return 0;
    ValuesState state{context, table, context->statementKind == stmt::Insert};
    const INT_PTR answer =
        PDV_RunDialog(context->painterWindow, state.insert ? PDV_DIALOG_INSERT_VALUES : PDV_DIALOG_UPDATE_VALUES, 0,
                      &ValuesProc, context, AsParam(&state));
    if (answer == PDV_VALUES_SELECT) {
        PDV_DesignChanged(context);
        // Insert From Select: the rows come from a SELECT painted in a painter of its own, the current one when
        // there is one.
        context->pendingStatement = context->statement->linked;
        context->nestedFromValues = PDV_OpenChildPainter(stmt::Select, 0, nullptr, context) ? 1 : 0;
        return 1;
    }
    if (answer == IDOK)
        PDV_DesignChanged(context);
    if (context->statementKind == stmt::UpdateCursor)
        FollowCursorStep(answer == IDOK, PDV_CMD_CURSORS, context, true);
    return answer == IDOK ? 1 : 0;
}

int PDV_CheckIntoVariables(tagPDVContext* context, HWND owner)
{
    const tagPDVStatement* statement = context->statement;
    if (!statement || PDV_ListCount(statement->tables) == 0)
        return 1;
    const int kind = context->statementKind;
    // A FETCH whose cursor or procedure the script does not declare reads as many columns as it is given.
    if ((kind == stmt::FetchCursor || kind == stmt::FetchProcedure) && context->cursorChosen == 0)
        return 1;
    bool complete = PDV_ListCount(statement->selection) > 0;
    for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->selection))
        complete = complete && column->intoVariable && *column->intoVariable;
    if (complete)
        return 1;
    PDV_MessageBox(owner ? owner : context->painterWindow, PDV_TEXT_NEEDS_INTO, nullptr, MB_OK | MB_ICONWARNING,
                   context);
    return 0;
}

int PDV_IntoVariablesDialog(tagPDVContext* context)
{
    if (!PDV_TakesIntoVariables(context) || !context->statement)
        return 0;
    IntoState state{context};
    const INT_PTR answer =
        PDV_RunDialog(context->painterWindow, PDV_DIALOG_INTO_VARIABLES, 0, &IntoProc, context, AsParam(&state));
    if (answer == IDOK)
        PDV_DesignChanged(context);
    if (context->statementKind == stmt::FetchCursor || context->statementKind == stmt::FetchProcedure)
        FollowCursorStep(answer == IDOK,
                         context->statementKind == stmt::FetchCursor ? PDV_CMD_CURSORS : PDV_CMD_PROCEDURES, context);
    return answer == IDOK ? 1 : 0;
}

} // namespace kz
