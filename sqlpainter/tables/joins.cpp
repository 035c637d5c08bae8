// Joins in the workspace: a line from a column's row in one table window to a column's row in another, with a label
// that shows the operator and opens the Join dialog. Joins come from the tables' keys when a table is added, else
// from one shared column name, and from two clicks in join mode.

#include "kz/database/catalog.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/page_grid.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kz {

namespace {

constexpr wchar_t kJoinClass[] = L"kzsqljn40";
constexpr COLORREF kJoinColor = RGB(255, 0, 0);
constexpr COLORREF kAssumedJoinColor = RGB(0, 0, 255);
constexpr UINT kJoinHelpTopic = 180;
constexpr int kOuterCapability = 173;
constexpr wchar_t kJoinObject[] = L"KZSQL_JOIN";
// A click on a row of the Join dialog's control, as a control reports it before its button press on the row.
constexpr UINT kRowClicked = 1280;

// The join a first click started, per painter, until a second click completes it or it is dropped.
std::map<tagPDVContext*, tagPDVJoin*>& Pending()
{
    static std::map<tagPDVContext*, tagPDVJoin*> pending;
    return pending;
}

const wchar_t* DatabaseName(const tagPDVTable* table)
{
    return table->realName ? table->realName : table->name;
}

// Whether a foreign key refers to the table: the table has a primary key and its name (with owner, or without one
// for the user's own tables) is the one the key names.
bool References(const db::tagDBForeignKeyInfo* key, const tagPDVTable* table, tagPDVContext* context)
{
    if (!table->primaryKey || !key->referencedTable[0])
        return false;
    const std::wstring_view name = DatabaseName(table);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos)
        return PDV_EqualNoCase(name.substr(dot + 1), key->referencedTable)
               && PDV_EqualNoCase(name.substr(0, dot), key->referencedOwner);
    if (!PDV_EqualNoCase(name, key->referencedTable))
        return false;
    if (table->owner && key->referencedOwner[0])
        return PDV_EqualNoCase(table->owner, key->referencedOwner);
    return PDV_IsOwnOwner(context, key->referencedOwner);
}

// Joins for the key of `from` that refers to `to`, one per key column; 0 when no key of `from` does.
int KeyJoins(tagPDVTable* from, tagPDVTable* to, tagPDVTable* added, tagPDVContext* context)
{
    int made = 0;
    for (db::tagDBForeignKeyInfo* key : PDV_Items<db::tagDBForeignKeyInfo>(from->foreignKeys)) {
        if (!References(key, to, context))
            continue;
        const int count = std::min({static_cast<int>(key->keyCount), static_cast<int>(to->primaryKey->keyCount),
                                    db::kForeignKeyColumns, db::kKeyColumns});
        for (int i = 0; i < count; ++i) {
            // Both records number their columns from 1.
            auto* referencing = static_cast<tagPDVColumn*>(PDV_ListItemAt(from->columns, key->columns[i]));
            auto* referenced = static_cast<tagPDVColumn*>(PDV_ListItemAt(to->columns, to->primaryKey->columns[i]));
            if (!referencing || !referenced)
                continue;
            if (from == added)
                PDV_NewJoin(context, referencing, referenced, FALSE);
            else
                PDV_NewJoin(context, referenced, referencing, FALSE);
            ++made;
        }
        if (made)
            return made;
    }
    return made;
}

bool Matchable(const tagPDVColumn* column)
{
    if (column->flags & column_flag::Computed)
        return false;
    if (std::wcslen(column->name) >= 130)
        return false;
    switch (column->dataType) {
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16: return false;
    case 1:
    case 2: return column->length <= 40;
    default: return true;
    }
}

COLORREF ProfileColor(tagPDVContext* context, const wchar_t* key, COLORREF fallback)
{
    (void)context;
    return static_cast<COLORREF>(shr_ProfileGetInt(L"Database", key, static_cast<int>(fallback)));
}

// Sides of a label on which an outer join's mark is drawn.
namespace marker_side {
constexpr int Left = 3;
constexpr int Above = 4;
constexpr int Right = 5;
constexpr int Below = 6;
} // namespace marker_side

struct Route {
    POINT points[6];
    int count;
    POINT anchor;
    // The side of the label that faces the line's start, and the one that faces its end.
    int startSide;
    int endSide;
};

// Where a column's line meets its table window: beside its row while the row is in sight, else above the window's
// top edge, one point further right and higher for each later join so that such lines stay apart.
struct Attachment {
    LONG left; // the window's edges
    LONG right;
    LONG y; // the row's middle, or the point above the window
    bool inSight;
    POINT above; // the point above the top edge, and where it meets the edge
    POINT edge;
};

Attachment AttachmentOf(const tagPDVColumn* column, int k, tagPDVContext* context)
{
    Attachment at{};
    POINT left{}, right{};
    at.inSight = PDV_ColumnRowPoint(column, false, &left, context);
    PDV_ColumnRowPoint(column, true, &right, context);
    at.left = left.x;
    at.right = right.x;
    at.y = left.y;
    if (at.inSight)
        return at;
    RECT frame = ScreenRect(column->table->tableWindow);
    MapWindowPoints(nullptr, context->workspaceWindow, reinterpret_cast<POINT*>(&frame), 2);
    const int h = PDV_CharUnit(context);
    LONG x = frame.left + (h / 2) * (k + 1);
    if (x > frame.right)
        x = frame.right - h;
    at.above = {x, frame.top - (2 * k + 2)};
    at.edge = {x, frame.top};
    at.y = at.above.y;
    return at;
}

// The line from the left column's row to the right column's: out of the nearer edges, with a vertical piece
// staggered per join; round the left of both windows when they overlap. A row out of sight is met above its window.
Route RouteOf(const tagPDVJoin* join, tagPDVContext* context)
{
    Route route{};
    const int k = static_cast<int>(join->windowId);
    const int caption = GetSystemMetrics(SM_CXSIZE);
    const int offset = caption + (caption / 3) * k;
    const Attachment a = AttachmentOf(join->leftColumn, k, context);
    const Attachment b = AttachmentOf(join->rightColumn, k, context);
    const auto point = [](const Attachment& end, LONG x) { return end.inSight ? POINT{x, end.y} : end.above; };
    POINT start{}, end{};
    int x = 0;
    // A line that leaves or enters a window at its right starts one pixel beyond the client's edge.
    if (a.left < b.left && a.right + offset + 3 < b.left) {
        start = point(a, a.right + 1);
        end = point(b, b.left);
        x = a.right + 1 + offset;
    } else if (a.left >= b.left && b.right + offset + 3 < a.left) {
        start = point(a, a.left);
        end = point(b, b.right + 1);
        x = a.left - offset;
    } else {
        start = point(a, a.left);
        end = point(b, b.left);
        x = std::min(start.x, b.left) - offset;
    }
    if (!a.inSight)
        route.points[route.count++] = a.edge;
    route.points[route.count++] = start;
    route.points[route.count++] = {x, start.y};
    route.points[route.count++] = {x, end.y};
    route.points[route.count++] = end;
    if (!b.inSight)
        route.points[route.count++] = b.edge;
    const int first = std::abs(x - start.x);
    const int middle = std::abs(end.y - start.y);
    const int last = std::abs(end.x - x);
    const auto horizontal = [&](LONG towardsStart, LONG towardsEnd) {
        route.startSide = towardsStart < towardsEnd ? marker_side::Left : marker_side::Right;
        route.endSide = towardsStart < towardsEnd ? marker_side::Right : marker_side::Left;
    };
    if (middle == 0) {
        // A straight line carries its label at its middle.
        route.anchor = {(start.x + end.x) / 2, start.y};
        horizontal(start.x, end.x);
    } else if (first >= middle && first >= last) {
        route.anchor = {(start.x + x) / 2, start.y};
        horizontal(start.x, x);
    } else if (middle >= last) {
        route.anchor = {x, (start.y + end.y) / 2};
        route.startSide = start.y < end.y ? marker_side::Above : marker_side::Below;
        route.endSide = start.y < end.y ? marker_side::Below : marker_side::Above;
    } else {
        route.anchor = {(x + end.x) / 2, end.y};
        horizontal(x, end.x);
    }
    return route;
}

// The outer join's mark beside the label, half the label's height across, on the side given.
RECT MarkerRect(HWND label, int side, tagPDVContext* context)
{
    RECT r = ScreenRect(label);
    MapWindowPoints(nullptr, context->workspaceWindow, reinterpret_cast<POINT*>(&r), 2);
    const LONG e = r.bottom - r.top;
    const LONG left = r.left;
    const LONG top = r.top;
    const LONG width = r.right - r.left;
    switch (side) {
    case marker_side::Left: return {left - e / 2, top + e / 4, left, top + 3 * (e / 4)};
    case marker_side::Above: return {left + e / 4, top - e / 2, left + 3 * (e / 4), top};
    case marker_side::Right: return {left + width, top + e / 4, left + width + e / 2, top + 3 * (e / 4)};
    default: return {left + e / 4, top + e, left + 3 * (e / 4), top + e + e / 2};
    }
}

void PDV_PlaceJoinLabel(tagPDVJoin* join, POINT anchor, tagPDVContext* context)
{
    if (!join->labelWindow)
        return;
    HDC dc = GetDC(join->labelWindow);
    HGDIOBJ old = SelectObject(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, join->opText, static_cast<int>(std::wcslen(join->opText)), &size);
    SelectObject(dc, old);
    ReleaseDC(join->labelWindow, dc);
    // The operator with a quarter of its height either side, the anchor at its middle.
    const int width = size.cx + size.cy / 2;
    const int height = size.cy + 1;
    join->labelX = anchor.x;
    join->labelY = anchor.y;
    join->labelWidth = width;
    SetWindowPos(join->labelWindow, HWND_TOP, anchor.x - size.cx / 2 - size.cy / 4, anchor.y - size.cy / 2, width,
                 height, SWP_NOACTIVATE);
}

void SetOperator(tagPDVJoin* join, UINT id)
{
    join->opId = id;
    const std::wstring text = LoadText(id);
    std::wcsncpy(join->opText, text.c_str(), 2);
    join->opText[2] = 0;
}

// The Join dialog's rows: what the row says and the operator it stands for, as its hidden column holds it.
struct JoinRow {
    std::wstring text;
    const wchar_t* op;
};

std::vector<JoinRow> JoinRows(const tagPDVJoin* join, tagPDVContext* context)
{
    const std::wstring left = PDV_ColumnRefName(join->leftColumn, context);
    const std::wstring right = PDV_ColumnRefName(join->rightColumn, context);
    const std::wstring leftTable = join->leftColumn->table ? join->leftColumn->table->name : L"";
    const std::wstring rightTable = join->rightColumn->table ? join->rightColumn->table->name : L"";
    const auto format = [](UINT id, std::initializer_list<std::wstring> parts) {
        std::wstring pattern = LoadText(id);
        std::wstring out;
        auto part = parts.begin();
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] == L's' && part != parts.end()) {
                out += *part++;
                ++i;
            } else {
                out += pattern[i];
            }
        }
        return out;
    };
    std::vector<JoinRow> rows;
    rows.push_back({format(PDV_TEXT_JOIN_EQUAL, {left, right}), L"="});
    const bool outerAllowed = context->queryGovernor.rules[governor_rule::NoOuterJoins] == 0 || join->outerKind != 0;
    if (PDV_SiteCapability(context, kOuterCapability, 1) && outerAllowed) {
        rows.push_back({format(PDV_TEXT_JOIN_OUTER_LEFT, {left, right, leftTable, rightTable}), L"o="});
        rows.push_back({format(PDV_TEXT_JOIN_OUTER_RIGHT, {left, right, rightTable, leftTable}), L"=o"});
    }
    constexpr const wchar_t* kOthers[] = {L"<", L">", L"<=", L">=", L"<>"};
    for (UINT i = 0; i < std::size(kOthers); ++i)
        rows.push_back({format(PDV_TEXT_JOIN_LESS + i, {left, right}), kOthers[i]});
    return rows;
}

// What a row's operator stands for: its string id and outer kind. False for a text no row has.
bool OperatorOf(std::wstring_view op, UINT* id, int* outerKind)
{
    struct Known {
        const wchar_t* op;
        UINT id;
        int outerKind;
    };
    static constexpr Known kKnown[] = {
        {L"=", PDV_TEXT_OP_EQUAL, outer_kind::Inner},      {L"o=", PDV_TEXT_OP_EQUAL, outer_kind::KeepLeft},
        {L"=o", PDV_TEXT_OP_EQUAL, outer_kind::KeepRight}, {L"<", PDV_TEXT_OP_EQUAL + 1, outer_kind::Inner},
        {L">", PDV_TEXT_OP_EQUAL + 2, outer_kind::Inner},  {L"<=", PDV_TEXT_OP_EQUAL + 3, outer_kind::Inner},
        {L">=", PDV_TEXT_OP_EQUAL + 4, outer_kind::Inner}, {L"<>", PDV_TEXT_OP_EQUAL + 5, outer_kind::Inner},
    };
    for (const Known& known : kKnown) {
        if (op == known.op) {
            *id = known.id;
            *outerKind = known.outerKind;
            return true;
        }
    }
    return false;
}

// The operator a join's row shows: an outer join's side is part of it.
const wchar_t* RowOperator(const tagPDVJoin* join)
{
    if (join->outerKind == outer_kind::KeepLeft)
        return L"o=";
    if (join->outerKind == outer_kind::KeepRight)
        return L"=o";
    constexpr const wchar_t* kOperators[] = {L"=", L"<", L">", L"<=", L">=", L"<>"};
    const UINT index = join->opId - PDV_TEXT_OP_EQUAL;
    return index < std::size(kOperators) ? kOperators[index] : L"=";
}

struct JoinDialogState {
    tagPDVContext* context;
    tagPDVJoin* join;
    HWND rows;
};

void ShowCurrentRow(HWND grid, int row)
{
    SendMessageW(grid, rvm::SelectRow, FALSE, 0);
    SendMessageW(grid, rvm::SelectRow, TRUE, row);
    rve_SetCurrentCell(grid, row, 1);
}

// The rows stand in a Ravelin control of the join object, one column wide across the control's width.
HWND MakeJoinRows(HWND dialog, JoinDialogState* state)
{
    HWND place = GetDlgItem(dialog, PDV_JOIN_ROWS);
    RECT r = ScreenRect(place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    RavelinObject* object = rve_ObjectLoad(nullptr, 0, kJoinObject);
    if (!object)
        return nullptr;
    const std::wstring named = WindowText(place);
    DestroyWindow(place);
    HWND grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
                                  r.left, r.top, Width(r), Height(r), dialog, PDV_JOIN_ROWS, ThisModule(), object);
    if (!grid) {
        rve_ObjectDestroy(object);
        return nullptr;
    }
    SetWindowPos(grid, GetDlgItem(dialog, PDV_JOIN_HEADING), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The control carries the name of its object, as the template's control gives it.
    SetWindowTextW(grid, named.c_str());
    int bullet = 1;
    if (wchar_t* answer = rve_Describe(grid, L"bullet.width")) {
        if (const std::optional<int> width = ParseInt(answer))
            bullet = *width == 0 ? 135 : *width;
        rve_FreeString(answer);
    }
    const int perInch = GetDeviceCaps(WindowDC(grid), LOGPIXELSX);
    const RECT client = ClientRect(grid);
    const int inner = client.right * 1000 / perInch
                      - (2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXVSCROLL)) * 1000 / perInch - bullet;
    rve_FreeString(rve_Modify(grid, Format(L"#1.width = '%d'", std::max(inner, 100)).c_str()));
    SendMessageW(grid, rvm::Reset, 0, 0);
    for (const JoinRow& row : JoinRows(state->join, state->context)) {
        const int number = static_cast<int>(SendMessageW(grid, rvm::InsertRow, 0, 0));
        rve_SetItem(grid, number, 1, row.text.c_str());
        rve_SetItem(grid, number, 2, row.op);
    }
    ShowCurrentRow(grid, std::max(PDV_GridFindText(grid, 2, RowOperator(state->join)), 1));
    return grid;
}

// The current row's operator becomes the join's; a row outside 1 to 99 changes nothing.
void ReadChosenRow(JoinDialogState* state)
{
    state->context->structureModified = 1;
    PDV_DesignChanged(state->context);
    const int row = state->rows ? static_cast<int>(SendMessageW(state->rows, rvm::GetRow, 0, 0)) : 0;
    if (row < 1 || row > 99)
        return;
    UINT id = state->join->opId;
    int outerKind = outer_kind::Inner;
    if (!OperatorOf(PDV_GridText(state->rows, row, 2), &id, &outerKind))
        id = state->join->opId;
    if (id != state->join->opId || outerKind != state->join->outerKind) {
        SetOperator(state->join, id);
        state->join->outerKind = outerKind;
    }
}

INT_PTR CALLBACK JoinDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<JoinDialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<JoinDialogState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        tagPDVJoin* join = state->join;
        std::wstring heading = LoadText(PDV_TEXT_JOIN_HEADING);
        const std::wstring leftTable = join->leftColumn->table ? join->leftColumn->table->name : L"";
        const std::wstring rightTable = join->rightColumn->table ? join->rightColumn->table->name : L"";
        if (size_t at = heading.find(L"%s"); at != std::wstring::npos)
            heading.replace(at, 2, leftTable);
        if (size_t at = heading.find(L"%s"); at != std::wstring::npos)
            heading.replace(at, 2, rightTable);
        if (state->context->tableFont)
            SendDlgItemMessageW(dialog, PDV_JOIN_HEADING, WM_SETFONT, AsParam(state->context->tableFont), FALSE);
        SetDlgItemTextW(dialog, PDV_JOIN_HEADING, heading.c_str());
        state->rows = MakeJoinRows(dialog, state);
        KZ_UtilDlgBoxCenter(state->context->shellContext, dialog);
        if (state->rows)
            SetFocus(state->rows);
        return state->rows == nullptr;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case PDV_JOIN_DELETE:
            ReadChosenRow(state);
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case PDV_JOIN_HELP: KZ_HelpForDialogEx(state->context->shellContext, kJoinHelpTopic); return TRUE;
        case PDV_JOIN_ROWS:
            // A click on a row chooses it; moving through the rows by the keys shows the current one chosen.
            if ((HIWORD(wParam) == kRowClicked || HIWORD(wParam) == rvn::RowPressed) && state->rows) {
                const int row = static_cast<int>(SendMessageW(state->rows, rvm::GetClickedRow, 0, 0));
                if (row > 0) {
                    ShowCurrentRow(state->rows, row);
                    ReadChosenRow(state);
                    EndDialog(dialog, IDOK);
                }
            } else if (HIWORD(wParam) == rvn::FurtherRow && state->rows) {
                // Down in the last row accepts the row the keys chose.
                rve_SetCursorForHitTest(state->rows, HTCLIENT, 0);
                ReadChosenRow(state);
                EndDialog(dialog, IDOK);
            } else if (HIWORD(wParam) == rvn::RowFocusChanged && state->rows) {
                const int row = static_cast<int>(SendMessageW(state->rows, rvm::GetRow, 0, 0));
                if (row > 0) {
                    SendMessageW(state->rows, rvm::SelectRow, FALSE, 0);
                    SendMessageW(state->rows, rvm::SelectRow, TRUE, row);
                }
            }
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

void InvertLabel(HWND label)
{
    const WindowDC dc(label);
    const RECT client = ClientRect(label);
    InvertRect(dc, &client);
}

// Answers whether the label went or was painted again.
bool EditJoin(tagPDVJoin* join, tagPDVContext* context)
{
    const UINT opId = join->opId;
    const int outerKind = join->outerKind;
    JoinDialogState state{context, join, nullptr};
    const INT_PTR answer =
        PDV_RunDialog(context->painterWindow, PDV_DIALOG_JOIN, 0, JoinDialogProc, context, AsParam(&state));
    if (answer == PDV_JOIN_DELETE) {
        PDV_ListRemove(context->statement->joins, join);
        PDV_FreeJoin(join, context);
        if (PDV_ListCount(context->statement->joins) == 0)
            PDV_ListDestroy(&context->statement->joins);
        PDV_RefreshJoinMode(context);
        context->structureModified = 1;
        PDV_DesignChanged(context);
        if (context->workspaceWindow) {
            InvalidateRect(context->workspaceWindow, nullptr, TRUE);
            UpdateWindow(context->workspaceWindow);
        }
        return true;
    }
    if (answer != IDOK || !join->labelWindow || (join->opId == opId && join->outerKind == outerKind))
        return false;
    if (!IsRectEmpty(&join->markerRect) && context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, &join->markerRect, TRUE);
    PDV_CreateJoinWindow(join, context);
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
    UpdateWindow(join->labelWindow);
    return true;
}

LRESULT CALLBACK JoinProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(window, 0));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (tagPDVJoin* join = context ? PDV_JoinFromWindow(window, context) : nullptr) {
            HGDIOBJ old = SelectObject(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SIZE size{};
            const int length = static_cast<int>(std::wcslen(join->opText));
            GetTextExtentPoint32W(dc, join->opText, length, &size);
            TextOutW(dc, size.cy / 4, -1, join->opText, length);
            SelectObject(dc, old);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONUP:
        if (tagPDVJoin* join = context ? PDV_JoinFromWindow(window, context) : nullptr) {
            // The label stays inverted while its join is edited.
            InvertLabel(window);
            if (!EditJoin(join, context))
                InvertLabel(window);
        }
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

void PDV_RegisterJoinClass(HINSTANCE module)
{
    const WNDCLASSW label{.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                          .lpfnWndProc = JoinProcedure,
                          .cbWndExtra = sizeof(void*),
                          .hInstance = module,
                          .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                          .hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                          .lpszClassName = kJoinClass};
    RegisterClassW(&label);
}

void PDV_UnregisterJoinClass(HINSTANCE module)
{
    UnregisterClassW(kJoinClass, module);
}

tagPDVJoin* PDV_NewJoin(tagPDVContext* context, tagPDVColumn* left, tagPDVColumn* right, BOOL assumed)
{
    auto* join = static_cast<tagPDVJoin*>(shr_MemAlloc(context->heap, sizeof(tagPDVJoin)));
    *join = {};
    SetOperator(join, PDV_TEXT_OP_EQUAL);
    join->leftColumn = left;
    join->rightColumn = right;
    join->assumed = assumed;
    PDV_ListAppend(&context->statement->joins, join, context->heap);
    PDV_CreateJoinWindow(join, context);
    return join;
}

void PDV_CreateJoinWindow(tagPDVJoin* join, tagPDVContext* context)
{
    if (!context->workspaceWindow || !join->leftColumn || !join->rightColumn || !join->leftColumn->table
        || !join->rightColumn->table || !join->leftColumn->table->tableWindow || !join->rightColumn->table->tableWindow)
        return;
    if (!join->labelWindow) {
        // The painter's join counter numbers the labels from 1 on; a label is found by its number among the joins.
        join->windowId = ++context->nextJoinId;
        join->labelWindow = CreateWindowExW(
            0, kJoinClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, 0, 0, context->workspaceWindow,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(join->windowId)), ThisModule(), context->painterWindow);
        if (!join->labelWindow)
            return;
        SetWindowLongPtrW(join->labelWindow, 0, reinterpret_cast<LONG_PTR>(context));
        ShowWindow(join->labelWindow, SW_SHOWNA);
    }
    PDV_DrawJoin(nullptr, join, context);
    UpdateWindow(join->labelWindow);
}

tagPDVJoin* PDV_JoinFromWindow(HWND window, tagPDVContext* context)
{
    const UINT id = static_cast<UINT>(GetDlgCtrlID(window));
    for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(context->statement ? context->statement->joins : nullptr)) {
        if (join->labelWindow && join->windowId == id)
            return join;
    }
    return nullptr;
}

void PDV_DrawJoin(HDC dc, tagPDVJoin* join, tagPDVContext* context)
{
    HWND workspace = context->workspaceWindow;
    if (!join->labelWindow || !workspace)
        return;
    const bool own = dc == nullptr;
    if (own && !(dc = GetDC(workspace)))
        return;
    // The user's joins and the keys' in one colour, the assumed ones in another; read at each drawing.
    const COLORREF color = join->assumed ? ProfileColor(context, L"AssumedJoinColor", kAssumedJoinColor)
                                         : ProfileColor(context, L"JoinColor", kJoinColor);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    const Route route = RouteOf(join, context);
    Polyline(dc, route.points, route.count);
    PDV_PlaceJoinLabel(join, route.anchor, context);
    join->markerRect = {};
    if (join->outerKind != outer_kind::Inner) {
        // A round mark on the side of the label that faces the table keeping all its rows.
        join->markerSide = join->outerKind == outer_kind::KeepLeft ? route.startSide : route.endSide;
        join->markerRect = MarkerRect(join->labelWindow, join->markerSide, context);
        Ellipse(dc, join->markerRect.left, join->markerRect.top, join->markerRect.right, join->markerRect.bottom);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
    if (own)
        ReleaseDC(workspace, dc);
}

void PDV_DrawJoins(HDC dc, tagPDVContext* context)
{
    for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(context->statement ? context->statement->joins : nullptr))
        PDV_DrawJoin(dc, join, context);
}

void PDV_AssumeJoins(tagPDVTable* added, tagPDVContext* context)
{
    std::vector<tagPDVTable*> others;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        if (table != added)
            others.insert(others.begin(), table);
    }
    int made = 0;
    for (tagPDVTable* other : others) {
        // Two aliases of one table are not joined by their keys.
        if (added->realName && other->realName && PDV_EqualNoCase(added->realName, other->realName))
            continue;
        const int keys = KeyJoins(other, added, added, context);
        made += keys ? keys : KeyJoins(added, other, added, context);
    }
    if (made)
        return;
    // No key relates them: the first column of an earlier table that shares a name and type with one of the new.
    for (tagPDVTable* other : others) {
        std::map<std::wstring, tagPDVColumn*> names;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(added->columns)) {
            if (Matchable(column))
                names.emplace(column->name, column);
        }
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(other->columns)) {
            const auto found = names.find(column->name);
            if (found != names.end() && found->second->dataType == column->dataType) {
                PDV_NewJoin(context, column, found->second, TRUE);
                return;
            }
        }
    }
}

void PDV_DropPendingJoin(tagPDVContext* context)
{
    const auto found = Pending().find(context);
    if (found == Pending().end())
        return;
    tagPDVColumn* start = found->second->leftColumn;
    shr_MemFree(context->heap, found->second);
    Pending().erase(found);
    if (start && start->table)
        PDV_RedrawJoinMarks(context, context->workspaceMode);
}

void PDV_JoinClick(tagPDVColumn* column, tagPDVContext* context)
{
    const auto found = Pending().find(context);
    if (found == Pending().end()) {
        auto* join = static_cast<tagPDVJoin*>(shr_MemAlloc(context->heap, sizeof(tagPDVJoin)));
        *join = {};
        SetOperator(join, PDV_TEXT_OP_EQUAL);
        join->leftColumn = column;
        Pending()[context] = join;
        return;
    }
    tagPDVJoin* join = found->second;
    if (join->leftColumn == column) {
        PDV_DropPendingJoin(context);
        return;
    }
    if (join->leftColumn->table == column->table) {
        join->leftColumn = column;
        return;
    }
    // Complete: only now does the join enter the statement.
    Pending().erase(found);
    join->rightColumn = column;
    PDV_ListAppend(&context->statement->joins, join, context->heap);
    PDV_CreateJoinWindow(join, context);
    context->structureModified = 1;
    PDV_DesignChanged(context);
    if (context->workspaceWindow)
        InvalidateRect(context->workspaceWindow, nullptr, TRUE);
}

void PDV_SetJoinMode(tagPDVContext* context, bool on)
{
    PDV_DropPendingJoin(context);
    PDV_SetWorkspaceMode(on ? workspace_mode::Join : workspace_mode::Select, context);
    if (!context->shellContext)
        return;
    if (HMENU menu = KZ_SheetGetMenu(context->shellContext, context->painterWindow))
        CheckMenuItem(menu, PDV_CMD_JOINS, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    KZ_ToolBarSetState(context->shellContext, context->painterWindow, PDV_CMD_JOINS,
                       on ? button_state::Checked : button_state::Normal);
}

void PDV_RefreshJoinMode(tagPDVContext* context)
{
    if (context->workspaceMode != workspace_mode::Join)
        return;
    context->workspaceMode = 0;
    PDV_SetWorkspaceMode(workspace_mode::Join, context);
}

void PDV_SetWorkspaceMode(int mode, tagPDVContext* context)
{
    if (context->workspaceMode == mode)
        return;
    context->workspaceMode = mode;
    PDV_RedrawJoinMarks(context, mode);
    PDV_SetTableCursors(context);
}

bool PDV_ColumnMarkedIn(int mode, const tagPDVColumn* column, tagPDVContext* context)
{
    if (!context->statement)
        return false;
    if (mode != workspace_mode::Join)
        return PDV_ListIndexOf(context->statement->selection, column) > 0;
    for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(context->statement->joins)) {
        if (join->leftColumn == column || join->rightColumn == column)
            return true;
    }
    const auto pending = Pending().find(context);
    return pending != Pending().end() && pending->second->leftColumn == column;
}

void PDV_RedrawJoinMarks(tagPDVContext* context, int mode)
{
    if (!context->statement)
        return;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        bool changed = false;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
            if (PDV_ColumnMarkedIn(mode, column, context) == ((column->flags & column_flag::Marked) != 0))
                continue;
            column->flags ^= column_flag::Marked;
            changed = true;
        }
        if (changed)
            PDV_ShowColumnMarks(table);
    }
}

} // namespace kz
