// Table windows: Ravelin controls with a header band that names the table and a row per column, selected while the
// statement selects the column. A window is found from its table by its control id; the header moves it, its menu
// closes it.

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "kz/runtime/units.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/computed_columns.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/unions/unions.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kz {

namespace {

// The library whose pointers the table windows show.
HINSTANCE g_tableModule = nullptr;
constexpr wchar_t kColumnListObject[] = L"KZSQL_COL_LIST";
constexpr int kDefaultRows = 8;
// The object's measures, in thousandths of an inch: its rows, and the middle of the first below the header band.
constexpr int kRowHeight = 135;
constexpr int kFirstRowMiddle = 223;
constexpr int kNameIndent = 42;
// A column that holds more than this much is shown cut.
constexpr int kWidestName = 2500;
constexpr int kWidestNote = 2000;
constexpr UINT kSelectAll = PDV_TEXT_SELECT_ALL_COLUMNS;
constexpr UINT kDeselectAll = PDV_TEXT_DESELECT_ALL_COLUMNS;
constexpr UINT kHoldlock = PDV_TEXT_HOLDLOCK;
constexpr UINT kCloseTable = PDV_CMD_CLOSE_TABLE;

// The columns of the object's rows.
namespace row_column {
constexpr int Name = 1;
constexpr int Entry = 2; // the column's entry, as a number
constexpr int Table = 3; // the table's entry, as a number
constexpr int Comment = 4;
constexpr int Label = 5;
constexpr int Type = 6;
} // namespace row_column

// The texts of the header band: what lies there moves the window.
constexpr const wchar_t* kHeaderObjects[] = {L"header",       L"tablename",       L"table_comment",
                                             L"header_label", L"header_datatype", L"column_label"};

int PixelsPerInch(int axis)
{
    const WindowDC screen(nullptr);
    const int perInch = GetDeviceCaps(screen, axis);
    return perInch > 0 ? perInch : 96;
}

bool Selected(const tagPDVColumn* column, tagPDVContext* context)
{
    return PDV_ListIndexOf(context->statement->selection, column) > 0;
}

bool IsDml(const tagPDVContext* context)
{
    return context->dmlStatement || context->statementKind == stmt::Insert || context->statementKind == stmt::Update
           || context->statementKind == stmt::Delete;
}

// A catalog text inside the quotes of a modify command.
std::wstring Escaped(std::wstring_view text)
{
    std::wstring escaped;
    for (const wchar_t c : text) {
        if (c == L'\'' || c == L'"' || c == L'~')
            escaped += L'~';
        escaped += c;
    }
    return escaped;
}

// A command that the control refuses is shown with what it found wrong; the work goes on.
void Apply(HWND window, const std::wstring& command, tagPDVContext* context)
{
    wchar_t* error = rve_Modify(window, command.c_str());
    if (!error)
        return;
    MessageBoxW(context->painterWindow, command.c_str(), error, MB_OK | MB_ICONWARNING);
    rve_FreeString(error);
}

std::wstring Describe(HWND window, const std::wstring& property)
{
    wchar_t* text = rve_Describe(window, property.c_str());
    std::wstring value = text ? text : L"";
    rve_FreeString(text);
    return value;
}

int DescribeNumber(HWND window, const std::wstring& property)
{
    return ParseInt(Describe(window, property)).value_or(0);
}

struct ShownColumns {
    bool comments;
    bool labels;
    bool types;
};

ShownColumns Shown(const tagPDVTable* table, const tagPDVContext* context)
{
    return {!context->hideComments && (table->flags & table_flag::HasComment) != 0,
            !context->hideLabels && (table->flags & table_flag::HasLabels) != 0, !context->hideDatatypes};
}

// Each column as wide as its widest text, the names at least as wide as the table's name; in thousandths of an inch.
struct ColumnWidths {
    int name;
    int comment;
    int label;
    int type;
};

ColumnWidths MeasureTexts(const tagPDVTable* table, tagPDVContext* context)
{
    const WindowDC dc(nullptr);
    const SelectedObject font(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
    const int perInch = PixelsPerInch(LOGPIXELSX);
    // The control sets its texts off by a few pixels each side.
    const auto width = [&](const wchar_t* text, int most) {
        SIZE size{};
        if (text)
            GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
        return std::min(MulDiv(size.cx + 12, 1000, perInch), most);
    };
    ColumnWidths widths{width(table->name, kWidestName) + kNameIndent, 0, 0, 0};
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
        widths.name = std::max(widths.name, width(column->name, kWidestName));
        widths.comment = std::max(widths.comment, width(column->comment, kWidestNote));
        widths.label = std::max(widths.label, width(column->label, kWidestNote));
        widths.type = std::max(widths.type, width(PDV_ColumnTypeText(column, context).c_str(), kWidestNote));
    }
    return widths;
}

// An entry's address as the engine's number: a double holds every user-space address exactly, where a 32-bit
// number would cut a 64-bit address.
double EntryNumber(const void* entry)
{
    return static_cast<double>(reinterpret_cast<std::uintptr_t>(entry));
}

} // namespace

// Rows one per column: its name, its entry, its table's entry, its comment, label and type.
void PDV_FillTableRows(tagPDVContext* context, HWND window, tagPDVTable* table, bool refreshOnly)
{
    if ((!context->hideComments || !context->hideLabels) && !(table->flags & table_flag::NoCatalog)
        && !PDV_LoadTableComments(context, table))
        PDV_ShowDbError(context);
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    if (!refreshOnly)
        Apply(window, L"tablename.text='" + Escaped(table->name ? table->name : L"") + L"'", context);
    if (table->comment && *table->comment) {
        Apply(window, L"table_comment.text='" + Escaped(table->comment) + L"'", context);
        table->flags |= table_flag::HasComment;
    }
    int row = 0;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
        ++row;
        if (!refreshOnly) {
            if (SendMessageW(window, rvm::InsertRow, 0, 0) != row)
                break;
            rve_SetItem(window, row, row_column::Name, column->name);
            rve_SetItemNumber(window, row, row_column::Entry, EntryNumber(column));
            rve_SetItemNumber(window, row, row_column::Table, EntryNumber(table));
        }
        if (column->comment && *column->comment) {
            rve_SetItem(window, row, row_column::Comment, column->comment);
            table->flags |= table_flag::HasComment;
        }
        if (column->label && *column->label) {
            rve_SetItem(window, row, row_column::Label, column->label);
            table->flags |= table_flag::HasLabels;
        }
        rve_SetItem(window, row, row_column::Type, PDV_ColumnTypeText(column, context).c_str());
        if (!refreshOnly) {
            SendMessageW(window, rvm::SelectRow, (column->flags & column_flag::Marked) != 0, row);
            column->rowNumber = row;
        }
    }
    for (const int shown : {row_column::Type, row_column::Label, row_column::Comment})
        rve_SetColumnRows(window, shown, 1, row, 0, L" ");
    rve_SetColumnRows(window, row_column::Name, 1, row, 0, nullptr);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
}

// Comments, labels and data types shown as the Show settings and the table's catalog texts ask, side by side after
// the names, each as wide as it needs; the header's texts stand over them.
void PDV_ShowTableColumns(tagPDVContext* context, HWND window)
{
    tagPDVTable* table = PDV_TableFromWindow(window, context);
    if (!table)
        return;
    const ShownColumns shown = Shown(table, context);
    const ColumnWidths widths = MeasureTexts(table, context);
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    std::wstring command = Format(L"#1.width=%d column_label.width=%d tablename.width=%d", widths.name, widths.name,
                                  widths.name - kNameIndent);
    int x = widths.name;
    const auto place = [&](int column, const wchar_t* heading, bool visible, int width) {
        const bool was = Describe(window, Format(L"#%d.visible", column)) != L"0";
        if (was != visible)
            command += Format(L" #%d.visible=%d %s.visible=%d", column, visible ? 1 : 0, heading, visible ? 1 : 0);
        command +=
            Format(L" #%d.x=%d #%d.width=%d %s.x=%d %s.width=%d", column, x, column, width, heading, x, heading, width);
        if (visible)
            x += width;
    };
    place(row_column::Comment, L"table_comment", shown.comments, std::max(widths.comment, 600));
    place(row_column::Label, L"header_label", shown.labels, std::max(widths.label, 600));
    place(row_column::Type, L"header_datatype", shown.types, std::max(widths.type, 400));
    Apply(window, command, context);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
}

// The table colours of the settings, passed on as they are.
void PDV_ColorTableWindow(tagPDVContext* context, HWND window)
{
    const long header = static_cast<long>(context->tableHeaderColor);
    const long headerText = static_cast<long>(context->tableHeaderTextColor);
    const long detail = static_cast<long>(context->tableDetailColor);
    const long detailText = static_cast<long>(context->tableDetailTextColor);
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    Apply(window, Format(L"ravelin.header.color=\"%ld\"", header), context);
    for (const wchar_t* text : {L"tablename", L"header_label", L"header_datatype", L"column_label", L"table_comment"}) {
        Apply(window, Format(L"%s.color=\"%ld\"", text, headerText), context);
        Apply(window, Format(L"%s.background.color=\"%ld\"", text, header), context);
    }
    Apply(window, Format(L"ravelin.color=%ld", detail), context);
    Apply(window, Format(L"#%d.color=\"%ld\"", row_column::Name, static_cast<long>(context->columnNameTextColor)),
          context);
    Apply(window, Format(L"#%d.background.color=\"%ld\"", row_column::Name, detail), context);
    for (const int column : {row_column::Comment, row_column::Label, row_column::Type}) {
        Apply(window, Format(L"#%d.color=\"%ld\"", column, detailText), context);
        Apply(window, Format(L"#%d.background.color=\"%ld\"", column, detail), context);
    }
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
}

namespace {

// The widths of the names and of the columns shown beside them, as the control holds them.
int ShownWidths(tagPDVContext* context, HWND window, const tagPDVTable* table)
{
    const ShownColumns shown = Shown(table, context);
    int widths = DescribeNumber(window, L"#1.width");
    for (const auto& [column, visible] :
         {std::pair{row_column::Type, shown.types}, std::pair{row_column::Label, shown.labels},
          std::pair{row_column::Comment, shown.comments}}) {
        if (visible)
            widths += DescribeNumber(window, Format(L"#%d.width", column));
    }
    return widths;
}

} // namespace

// The widths of the shown columns and at most the Columns setting's rows, with the frame and a vertical bar.
void PDV_MeasureTableWindow(tagPDVContext* context, HWND window, tagPDVTable* table, int* width, int* height)
{
    const int widths = ShownWidths(context, window, table);
    const int most = context->tableCount > 0 ? context->tableCount : kDefaultRows;
    const int rows = std::min(most, PDV_ListCount(table->columns));
    *width = (widths * PixelsPerInch(LOGPIXELSX) + 999) / 1000 + 3 * GetSystemMetrics(SM_CXVSCROLL) / 2
             + 2 * GetSystemMetrics(SM_CXSIZEFRAME);
    // The header band, the rows and half a row more, the frame and the horizontal bar.
    *height = (rows * kRowHeight + kFirstRowMiddle) * PixelsPerInch(LOGPIXELSY) / 1000
              + 2 * GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CXHSCROLL);
}

// After a Show setting changed: the window keeps its place and height and takes the width of what it shows now.
void PDV_SizeTableWindow(tagPDVContext* context, HWND window, tagPDVTable* table)
{
    PDV_ShowTableColumns(context, window);
    const int widths = ShownWidths(context, window, table);
    const RECT frame = ScreenRect(window);
    const RECT client = ClientRect(window);
    const int width = (Width(frame) - Width(client)) + 4 * GetSystemMetrics(SM_CXSIZEFRAME)
                      + GetSystemMetrics(SM_CXHSCROLL) + widths * PixelsPerInch(LOGPIXELSX) / 1000;
    SetWindowPos(window, nullptr, 0, 0, width, Height(frame), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
}

void PDV_RefreshTableWindows(tagPDVContext* context)
{
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement ? context->statement->tables : nullptr)) {
        if (!table->tableWindow)
            continue;
        if ((!context->hideComments || !context->hideLabels) && !(table->flags & table_flag::NoCatalog))
            PDV_FillTableRows(context, table->tableWindow, table, true);
        PDV_SizeTableWindow(context, table->tableWindow, table);
        PDV_ShowColumnMarks(table);
    }
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
}

void PDV_ShowColumnMarks(tagPDVTable* table)
{
    if (!table->tableWindow)
        return;
    int row = 0;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
        ++row;
        const bool marked = (column->flags & column_flag::Marked) != 0;
        if ((SendMessageW(table->tableWindow, rvm::IsSelected, 0, row) != 0) != marked)
            SendMessageW(table->tableWindow, rvm::SelectRow, marked, row);
    }
}

namespace {

tagPDVColumn* ColumnOfRow(HWND window, tagPDVTable* table, int row)
{
    // The number is only taken for an entry of this table's own list: the row never hands over an address blindly.
    double entry = 0;
    if (rve_GetItemValue(window, row, row_column::Entry, &entry) != 0)
        return nullptr;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
        if (EntryNumber(column) == entry)
            return column;
    return nullptr;
}

std::wstring ObjectName(const wchar_t* answer)
{
    const std::wstring_view text = answer;
    return std::wstring(text.substr(0, text.find(L'\t')));
}

bool OnHeader(const std::wstring& object)
{
    return std::ranges::any_of(kHeaderObjects, [&](const wchar_t* name) { return EqualsNoCase(object, name); });
}

bool PointerOnHeader(HWND window)
{
    wchar_t answer[128] = L"";
    return rve_GetObjectAtPointer(window, answer, static_cast<int>(std::size(answer))) > 0
           && OnHeader(ObjectName(answer));
}

// Every column of the table into the selection, or every one out of it.
void SelectAllColumns(tagPDVTable* table, bool select, tagPDVContext* context)
{
    std::vector<tagPDVColumn*> columns;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
        // Select All leaves out the columns that cannot be selected here.
        if (Selected(column, context) != select && (!select || PDV_FilterPasteItem(column->dataType, context)))
            columns.push_back(column);
    }
    for (tagPDVColumn* column : columns) {
        if (!PDV_ToggleSelection(column, context))
            break;
    }
    PDV_PostPagesMessage(select ? PDV_MSG_COLUMN_SELECTED : PDV_MSG_COLUMNS_REMOVED, context);
    context->syntaxModified = 1;
    // The command states follow without the workspace mode's command: join mode stays.
    PDV_DesignChanged(context);
}

void PDV_SelectAllColumns(tagPDVTable* table, tagPDVContext* context)
{
    SelectAllColumns(table, true, context);
}

void PDV_DeselectAllColumns(tagPDVTable* table, tagPDVContext* context)
{
    SelectAllColumns(table, false, context);
}

void PDV_ToggleHoldlock(tagPDVTable* table, tagPDVContext* context)
{
    table->flags ^= table_flag::Holdlock;
    context->syntaxModified = 1;
    PDV_DesignChanged(context);
}

// The header band works as a caption: a press there moves the window.
void HeaderPressed(HWND window, tagPDVContext* context)
{
    wchar_t answer[128] = L"";
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (rve_GetCurrentObject(window, answer, static_cast<int>(std::size(answer))) <= 0 || !OnHeader(ObjectName(answer)))
        return;
    POINT at{};
    GetCursorPos(&at);
    SendMessageW(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(at.x, at.y));
    PDV_RepaintJoins(context);
}

void PDV_TableClick(HWND window, tagPDVContext* context)
{
    tagPDVTable* table = PDV_TableFromWindow(window, context);
    const int row = static_cast<int>(SendMessageW(window, rvm::GetClickedRow, 0, 0));
    tagPDVColumn* column = table && row > 0 ? ColumnOfRow(window, table, row) : nullptr;
    if (!column || IsDml(context))
        return;
    if (context->workspaceMode == workspace_mode::Join) {
        PDV_JoinClick(column, context);
        PDV_RedrawJoinMarks(context, context->workspaceMode);
        return;
    }
    if (!PDV_FilterPasteItem(column->dataType, context)) {
        PDV_MessageBox(context->painterWindow, PDV_TEXT_EMBEDDED_TYPE, nullptr, MB_OK | MB_ICONWARNING, context);
        return;
    }
    if (PDV_ToggleSelection(column, context))
        PDV_PostPagesMessage(Selected(column, context) ? PDV_MSG_COLUMN_SELECTED : PDV_MSG_COLUMN_DESELECTED, context);
}

// The menu of the header band; its commands come back to the workspace for the table it was opened on.
void PDV_TableContextMenu(HWND window, tagPDVContext* context)
{
    tagPDVTable* table = PDV_TableFromWindow(window, context);
    POINT at{};
    GetCursorPos(&at);
    RECT area = ClientRect(context->workspaceWindow);
    MapWindowPoints(context->workspaceWindow, nullptr, reinterpret_cast<POINT*>(&area), 2);
    if (!table || !PtInRect(&area, at) || !PointerOnHeader(window))
        return;
    bool anyOut = false;
    bool anyIn = false;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
        (Selected(column, context) ? anyIn : anyOut) = true;
    // The columns of an INSERT, UPDATE or DELETE are not chosen here; a nested select is not filled wholesale.
    const bool dml = IsDml(context);
    const auto state = [](bool on) { return MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED); };
    context->joinTable = table;
    const UniqueMenu bar(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(PDV_MENU_TABLE)));
    HMENU menu = bar ? GetSubMenu(bar.get(), 0) : nullptr;
    if (!menu)
        return;
    EnableMenuItem(menu, kSelectAll, state(anyOut && !dml && context->statementKind != stmt::NestedSelect));
    EnableMenuItem(menu, kDeselectAll, state(anyIn && !dml));
    if (context->dbHoldlock)
        AppendMenuW(menu, MF_STRING | ((table->flags & table_flag::Holdlock) ? MF_CHECKED : 0), kHoldlock,
                    LoadText(PDV_TEXT_HOLDLOCK).c_str());
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, context->workspaceWindow, nullptr);
}

// The pointer of the part of the table window under the mouse: the header band counts as a caption, the rows
// take the pointer of the workspace's mode.
void PDV_TableSetCursor(HWND window, tagPDVContext* context)
{
    POINT at{};
    GetCursorPos(&at);
    RECT client = ClientRect(window);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (PtInRect(&client, at)) {
        if (PointerOnHeader(window))
            return rve_SetCursorForHitTest(window, HTCAPTION, 0);
        if (IsDml(context))
            return rve_SetCursorForHitTest(window, HTCLIENT, 0);
        SetCursor(PDV_TableCursor(context));
        return;
    }
    SCROLLBARINFO vertical{.cbSize = sizeof(vertical)};
    SCROLLBARINFO horizontal{.cbSize = sizeof(horizontal)};
    const bool hasVertical = GetScrollBarInfo(window, OBJID_VSCROLL, &vertical)
                             && !(vertical.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
    const bool hasHorizontal = GetScrollBarInfo(window, OBJID_HSCROLL, &horizontal)
                               && !(horizontal.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
    const RECT& v = vertical.rcScrollBar;
    const RECT& h = horizontal.rcScrollBar;
    int code = static_cast<int>(SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)));
    if (hasVertical && hasHorizontal && at.x >= v.left && at.x < v.right && at.y >= h.top && at.y < h.bottom)
        code = HTBOTTOMRIGHT;
    else if (hasVertical && PtInRect(&v, at))
        code = HTVSCROLL;
    else if (hasVertical && at.x >= v.left && at.x < v.right)
        code = at.y < v.top ? HTTOPRIGHT : at.y >= v.bottom ? HTBOTTOMRIGHT : HTRIGHT;
    else if (hasHorizontal && PtInRect(&h, at))
        code = HTHSCROLL;
    else if (hasHorizontal && at.y >= h.top && at.y < h.bottom)
        code = at.x < h.left ? HTBOTTOMLEFT : at.x >= h.right ? HTBOTTOMRIGHT : HTBOTTOM;
    rve_SetCursorForHitTest(window, code, 0);
}

bool TableHasJoins(const tagPDVTable* table, tagPDVContext* context)
{
    for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(context->statement->joins)) {
        if ((join->leftColumn && join->leftColumn->table == table)
            || (join->rightColumn && join->rightColumn->table == table))
            return true;
    }
    return false;
}

} // namespace

bool PDV_TableHasJoins(HWND window, tagPDVContext* context)
{
    const tagPDVTable* table = PDV_TableFromWindow(window, context);
    return table && TableHasJoins(table, context);
}

LRESULT PDV_TableNotification(HWND window, UINT code, tagPDVContext* context)
{
    tagPDVTable* table = PDV_TableFromWindow(window, context);
    if (!table || table->tableWindow != window)
        return 0;
    switch (code) {
    case rvn::CursorWanted: PDV_TableSetCursor(window, context); return 1;
    case rvn::RightPressed: PDV_TableContextMenu(window, context); return 0;
    case rvn::RowPressed: PDV_TableClick(window, context); return 0;
    case rvn::Clicked: HeaderPressed(window, context); return 0;
    case rvn::RowsScrolled:
    case rvn::DbError:
    case rvn::RetrieveEnd:
        // Many moves and scrolls of the table windows make one repaint of the join lines; a retrieval's end or
        // failure may have moved the rows as well.
        if (PDV_TableHasJoins(window, context) && !context->workspaceFrozen && !context->workspaceState
            && context->workspaceWindow) {
            context->workspaceState = 1;
            PostMessageW(context->workspaceWindow, PDV_MSG_REPAINT_JOINS, 0, 0);
        }
        return 0;
    default: return 0;
    }
}

bool PDV_TableMenuCommand(UINT command, tagPDVContext* context)
{
    tagPDVTable* table = context->joinTable;
    if (command != kSelectAll && command != kDeselectAll && command != kHoldlock && command != kCloseTable)
        return false;
    if (!table || PDV_ListIndexOf(context->statement->tables, table) <= 0)
        return true;
    switch (command) {
    case kSelectAll: PDV_SelectAllColumns(table, context); break;
    case kDeselectAll: PDV_DeselectAllColumns(table, context); break;
    case kHoldlock: PDV_ToggleHoldlock(table, context); break;
    default:
        context->joinTable = nullptr;
        PDV_RemoveTable(table, context);
        PDV_PostPagesMessage(PDV_MSG_COLUMNS_REMOVED, context);
        if (context->workspaceWindow && !context->workspaceState) {
            context->workspaceState = 1;
            PostMessageW(context->workspaceWindow, PDV_MSG_REPAINT_JOINS, 0, 0);
        }
        break;
    }
    return true;
}

void PDV_RepaintJoins(tagPDVContext* context)
{
    // The workspace's paint draws every line again and puts each label on its line.
    context->workspaceState = 0;
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
}

void PDV_RegisterTableClasses(HINSTANCE module)
{
    // The workspace's table windows are Ravelin controls; the values dialogs register their own table's class.
    g_tableModule = module;
    void PDV_RegisterJoinClass(HINSTANCE module);
    PDV_RegisterJoinClass(module);
}

void PDV_UnregisterTableClasses(HINSTANCE module)
{
    void PDV_UnregisterJoinClass(HINSTANCE module);
    PDV_UnregisterJoinClass(module);
}

HCURSOR PDV_TableCursor(const tagPDVContext* context)
{
    if (context->workspaceMode != workspace_mode::Join && context->selectCursor)
        return context->selectCursor;
    const int id = context->workspaceMode == workspace_mode::Join ? PDV_CURSOR_JOIN : PDV_CURSOR_SELECT;
    // Loaded from the library's resources, the pointer is shared and never destroyed.
    HCURSOR cursor = LoadCursorW(g_tableModule, MAKEINTRESOURCEW(id));
    return cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
}

void PDV_SetTableCursors(tagPDVContext* context)
{
    POINT point{};
    if (!context->statement || !GetCursorPos(&point))
        return;
    const HWND under = WindowFromPoint(point);
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (table->tableWindow && table->tableWindow == under) {
            PDV_TableSetCursor(under, context);
            return;
        }
    }
}

tagPDVTable* PDV_TableFromWindow(HWND window, tagPDVContext* context)
{
    if (context->currentTable && context->currentTable->tableWindow == window)
        return context->currentTable;
    const UINT id = static_cast<UINT>(GetDlgCtrlID(window));
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (table->tableWindow && table->windowId == id)
            return table;
    }
    return nullptr;
}

bool PDV_ColumnRowPoint(const tagPDVColumn* column, bool rightEdge, POINT* point, tagPDVContext* context)
{
    tagPDVTable* table = column->table;
    if (!table || !table->tableWindow)
        return false;
    HWND window = table->tableWindow;
    const int first = DescribeNumber(window, L"ravelin.firstrowonpage");
    const int last = DescribeNumber(window, L"ravelin.lastrowonpage");
    const int row = PDV_ListIndexOf(table->columns, column);
    RECT frame = ScreenRect(window);
    MapWindowPoints(nullptr, context->workspaceWindow, reinterpret_cast<POINT*>(&frame), 2);
    if (first <= 0 || row < first || row > last) {
        point->x = rightEdge ? frame.right : frame.left;
        point->y = frame.top + MulDiv(kFirstRowMiddle - kRowHeight / 2, PixelsPerInch(LOGPIXELSY), 1000);
        return false;
    }
    // The client's edges: the line runs on under the window's frame, which hides that piece.
    const RECT client = ClientRect(window);
    POINT inside{rightEdge ? client.right : 0,
                 PixelsPerInch(LOGPIXELSY) * ((row - first) * kRowHeight + kFirstRowMiddle) / 1000};
    MapWindowPoints(window, context->workspaceWindow, &inside, 1);
    *point = inside;
    return true;
}

namespace {

void ShowCaption(tagPDVTable* table, tagPDVContext* context)
{
    if (!table->tableWindow)
        return;
    SetWindowTextW(table->tableWindow, table->name);
    Apply(table->tableWindow, L"tablename.text='" + Escaped(table->name ? table->name : L"") + L"'", context);
}

// Makes the window of a table of the statement, right of the rightmost one.
bool MakeTableWindow(tagPDVTable* table, tagPDVContext* context)
{
    if (!context->workspaceWindow)
        return false;
    const int character = PDV_CharUnit(context);
    int x = character / 2;
    for (tagPDVTable* other : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (other == table || !other->tableWindow)
            continue;
        RECT frame = ScreenRect(other->tableWindow);
        MapWindowPoints(nullptr, context->workspaceWindow, reinterpret_cast<POINT*>(&frame), 2);
        x = std::max(x, static_cast<int>(frame.right) + 2 * GetSystemMetrics(SM_CXSIZE));
    }
    RavelinObject* object = rve_ObjectLoad(nullptr, 0, kColumnListObject);
    if (!object)
        return false;
    const UINT id = context->nextTableId + 1;
    HWND window = rve_CreateControl(kRavelinControlClass, 0,
                                    WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL
                                        | rvs::LiveScroll,
                                    0, 0, 0, 0, context->workspaceWindow, id, ThisModule(), object);
    if (!window) {
        rve_ObjectDestroy(object);
        return false;
    }
    context->nextTableId = id;
    table->windowId = id;
    table->tableWindow = window;
    // The caption is the window's text too, so that the table can be told by it.
    SetWindowTextW(window, table->name);
    if (IsDml(context))
        Apply(window, L"ravelin.pointer='Arrow!'", context);
    PDV_FillTableRows(context, window, table, false);
    PDV_ShowTableColumns(context, window);
    PDV_ColorTableWindow(context, window);
    int width = 0;
    int height = 0;
    PDV_MeasureTableWindow(context, window, table, &width, &height);
    table->windowWidth = width;
    table->windowHeight = height;
    x = PDV_ScrollForTableWindow(x, width, context);
    SetWindowPos(window, nullptr, x, character / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window, WM_NCACTIVATE, TRUE, 0);
    ShowWindow(window, SW_SHOWNA);
    return true;
}

} // namespace

namespace {

// A described table as a new table of the statement with its window.
tagPDVTable* OpenDescribed(db::tagDBTableInfo* desc, tagPDVContext* context, int assumeJoins, const wchar_t* database)
{
    tagPDVTable* table = PDV_TableFromDesc(context, desc);
    if (desc->comment && *desc->comment)
        table->comment = shr_StrDup(context->heap, desc->comment);
    // A connection that names another database's tables by the database's name has that name as their owner
    // already: the statement names the database once.
    if (database && *database && !table->database && !PDV_EqualNoCase(desc->owner ? desc->owner : L"", database))
        table->database = shr_StrDup(context->heap, database);
    if (!PDV_ResolveTable(table, context)) {
        PDV_MessageBox(context->painterWindow, PDV_TEXT_TOO_MANY_ALIASES, nullptr, MB_OK | MB_ICONWARNING, context);
        PDV_FreeTable(table, context);
        return nullptr;
    }
    PDV_ListAppend(&context->statement->tables, table, context->heap);
    if (context->graphicsMode && !MakeTableWindow(table, context)) {
        PDV_ListRemove(context->statement->tables, table);
        PDV_FreeTable(table, context);
        return nullptr;
    }
    // The empty design's hint goes with its first table, also where the new table window does not cover it.
    if (PDV_ListCount(context->statement->tables) == 1 && context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
    // Repeated tables took aliases: their captions follow.
    for (tagPDVTable* other : PDV_Items<tagPDVTable>(context->statement->tables))
        ShowCaption(other, context);
    if (assumeJoins && PDV_ListCount(context->statement->tables) >= 2)
        PDV_AssumeJoins(table, context);
    context->structureModified = 1;
    PDV_DesignChanged(context);
    return table;
}

} // namespace

tagPDVTable* PDV_OpenTableWindow(const wchar_t* owner, const wchar_t* name, tagPDVContext* context, int assumeJoins)
{
    db::tagDBTableInfo* desc = PDV_DescribeTable(context, owner, name);
    if (!desc) {
        // The server's message, as when its end of the connection went while the columns were read.
        PDV_ShowDbError(context);
        return nullptr;
    }
    return OpenDescribed(desc, context, assumeJoins, nullptr);
}

tagPDVTable* PDV_OpenTableWindow(const wchar_t* name, int position, tagPDVContext* context, int assumeJoins,
                                 ItemList* tables, const wchar_t* database, db::tagDBRequest* source)
{
    const db::tagDBTableInfo* table = PDV_FindSiteTable(name, position, tables, context);
    if (!table)
        return nullptr;
    const std::wstring owner = table->owner ? table->owner : L"";
    if (!source || source == PDV_Request(context)) {
        db::tagDBTableInfo* desc = PDV_DescribeTable(context, owner.c_str(), table->name);
        if (!desc) {
            PDV_ShowDbError(context);
            return nullptr;
        }
        return OpenDescribed(desc, context, assumeJoins, database);
    }
    // A table of a database reached through a connection of its own is described there: the painter's connection
    // has no such table, or another of that name.
    source->errorCode = 0;
    source->messageText[0] = 0;
    db::tagDBTableInfo* desc =
        db::shr_DbTableFind(source, (owner.empty() ? table->name : owner + L"." + table->name).c_str());
    if (!desc) {
        if (source->messageText[0])
            PDV_MessageBox(context->painterWindow, 0, source->messageText, MB_OK | MB_ICONWARNING, context);
        return nullptr;
    }
    return OpenDescribed(desc, context, assumeJoins, database);
}

int PDV_CharUnit(tagPDVContext* context)
{
    if (context->charUnit <= 0) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        context->charUnit = std::max(8, static_cast<int>(metrics.tmHeight));
    }
    return context->charUnit;
}

void PDV_ShowTableWindows(tagPDVContext* context)
{
    if (!context->graphicsMode || !context->statement)
        return;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (!table->tableWindow)
            MakeTableWindow(table, context);
    }
    for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(context->statement->joins)) {
        if (!join->labelWindow && join->leftColumn && join->rightColumn)
            PDV_CreateJoinWindow(join, context);
    }
}

bool PDV_ToggleSelection(tagPDVColumn* column, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    // In join mode the rows mark the joined columns: the selection's marks come back with select mode.
    const bool marks = context->workspaceMode != workspace_mode::Join;
    if (PDV_ListFind(statement->selection, column)) {
        PDV_ListRemove(statement->selection, column);
        PDV_DropColumnAlias(column, context);
        // The column is still sorted by and grouped on: the Sort and Group pages offer every column of the tables,
        // but for the sort of a statement with unions, which names selected columns only.
        if (marks)
            column->flags &= ~column_flag::Marked;
        PDV_KeepUnionSorts(context);
    } else {
        PDV_KeepSingleSelection(context);
        if (!PDV_AssignColumnAlias(column, context))
            return false;
        if (marks)
            column->flags |= column_flag::Marked;
        PDV_ListAppend(&statement->selection, column, context->heap);
    }
    if (column->table && marks)
        PDV_ShowColumnMarks(column->table);
    context->designModified = 1;
    context->syntaxModified = 1;
    PDV_DesignChanged(context);
    return true;
}

void PDV_RemoveTable(tagPDVTable* table, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    const auto ofTable = [table](void* item) { return static_cast<tagPDVColumn*>(item)->table == table; };
    const auto drop = [&](ItemList* list, auto belongs) {
        std::vector<void*> gone;
        for (void* item : PDV_Items<void>(list)) {
            if (belongs(item))
                gone.push_back(item);
        }
        for (void* item : gone)
            PDV_ListRemove(list, item);
        return gone;
    };
    for (void* column : drop(statement->selection, ofTable))
        PDV_DropColumnAlias(static_cast<tagPDVColumn*>(column), context);
    drop(statement->groupBy, ofTable);
    drop(statement->orderBy, ofTable);
    PDV_DropPendingJoin(context);
    const auto joins = drop(statement->joins, [table](void* item) {
        auto* j = static_cast<tagPDVJoin*>(item);
        return (j->leftColumn && j->leftColumn->table == table) || (j->rightColumn && j->rightColumn->table == table);
    });
    for (void* join : joins)
        PDV_FreeJoin(join, context);
    for (void* value : drop(statement->insertValues, [table](void* item) {
             auto* v = static_cast<tagPDVValue*>(item);
             return v->column && v->column->table == table;
         }))
        PDV_FreePair(value, context);
    for (void* value : drop(statement->updateValues, [table](void* item) {
             auto* v = static_cast<tagPDVValue*>(item);
             return v->column && v->column->table == table;
         }))
        PDV_FreePair(value, context);
    PDV_FreeList(
        &statement->unions,
        [](void* member, tagPDVContext* c) { PDV_ReleaseStatement(static_cast<tagPDVStatement*>(member), c); },
        context);
    const bool last = PDV_ListCount(statement->tables) == 1;
    if (last && (statement->kind == stmt::Update || statement->kind == stmt::Delete || statement->kind == stmt::Select))
        PDV_FreeList(&statement->where, PDV_FreeCriterion, context);
    // The SELECT that gave an INSERT its rows was made for what the statement held: it goes too.
    PDV_ReleaseStatement(statement->linked, context);
    statement->linked = nullptr;
    PDV_ListRemove(statement->tables, table);
    PDV_FreeTable(table, context);
    if (!joins.empty())
        PDV_RefreshJoinMode(context);
    // Repeated tables gave their aliases back: their captions follow.
    for (tagPDVTable* other : PDV_Items<tagPDVTable>(statement->tables))
        ShowCaption(other, context);
    if (PDV_ListCount(statement->tables) < 2 && context->workspaceMode == workspace_mode::Join)
        PDV_SetJoinMode(context, false);
    context->structureModified = 1;
    PDV_DesignChanged(context);
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
    if (PDV_ListCount(statement->tables) == 0)
        PostMessageW(context->painterWindow, WM_COMMAND, PDV_CMD_SELECT_TABLES, 0);
}

void PDV_DesignChanged(tagPDVContext* context)
{
    PDV_MarkQueryTitle(context);
    PDV_UpdateCommandState(0, context);
    PDV_PostPagesChanged(context);
}

} // namespace kz
