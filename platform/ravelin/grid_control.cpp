/*
 * Runs a grid control's window: it turns window messages into changes of the rows, the current
 * cell and the field that edits it, and tells the parent of them by WM_COMMAND. Typed text stays
 * in m_editor until AcceptText checks it and writes it to m_rows, so sorting, filtering, moving
 * rows and changing cells call AcceptText first. OpenEditor goes the other way and fills the field
 * from the stored value. Rows and columns are numbered from 1, and a current row of 0 means that
 * there is none. The GridControl belongs to its window, but outlives it while accesses are held.
 */
#include "platform/ravelin/grid_control.h"

#include "kz/runtime/window_host.h"

#include "kz/ravelin/control.h"
#include "platform/ravelin/data/row_context.h"
#include "platform/ravelin/rich_text_presentation.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

using ravelin::Buffer;
using ravelin::CellValue;

// A sort criterion: "emp_name A", "#2 D".
struct SortKey {
    // Numbered from 1, as in "#2".
    int column;
    bool descending;
};

std::vector<SortKey> SortKeys(const RavelinObject& object, std::wstring_view text)
{
    std::vector<SortKey> keys;
    for (const std::wstring& part : Split(text, L',')) {
        // The first word names the column and the last one gives the direction. Only a D, in
        // either case, sorts downwards; a lone name or any other word sorts upwards.
        const std::vector<std::wstring> words = Split(std::wstring(Trim(part)), L' ');
        if (words.empty() || words[0].empty())
            continue;
        const int column =
            words[0].starts_with(L'#') ? ParseInt(words[0].substr(1)).value_or(0) : object.ColumnNumber(words[0]);
        // A criterion whose column is not found is left out, and the others still apply.
        if (column > 0)
            keys.push_back({column, words.size() > 1 && EqualsNoCase(words.back(), L"D")});
    }
    return keys;
}

} // namespace

HWND GridControl::Create(DWORD exStyle, DWORD style, RECT bounds, HWND parent, UINT id, RavelinObject* object)
{
    WNDCLASSW windowClass{.lpfnWndProc = Procedure, .hInstance = ThisModule(), .lpszClassName = kRavelinControlClass};
    // Windows sends WM_LBUTTONDBLCLK only to classes with this style.
    windowClass.style = CS_DBLCLKS;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // From the second control on this fails because the class exists already, which does no harm,
    // so the result is not looked at.
    RegisterClassW(&windowClass);
    const HWND window =
        CreateWindowExW(exStyle, kRavelinControlClass, L"", style | WS_CLIPCHILDREN, bounds.left, bounds.top,
                        Width(bounds), Height(bounds), parent, FromParam<HMENU__>(UINT_PTR{id}), ThisModule(), nullptr);
    if (window) {
        // The grid is attached only after the window exists. Messages sent during creation, the
        // first WM_SIZE among them, find no grid and go to DefWindowProcW. From here on Procedure
        // is what deletes it.
        auto* grid = new GridControl(window, object);
        SetWindowLongPtrW(window, GWLP_USERDATA, AsParam(grid));
        if (RichTextPresentation::Wanted(*object))
            grid->m_richText = RichTextPresentation::Create(window, *object);
    }
    return window;
}

GridControl::GridControl(HWND window, RavelinObject* object)
    : m_window(window), m_object(object), m_definition(*object), m_rows(object->TableColumns().size())
{
    // The field has to read the same way as the control; OnStyleChanged keeps the two alike later.
    m_editor.Create(window, GetWindowLongW(window, GWL_STYLE) & rvs::RightToLeft);
    const RavelinObject::Element* table = m_definition.Table();
    // The object's own filter is what applies until SetFilter gives another.
    m_filter = table ? table->Text(L"filter") : L"";
}

GridControl* GridControl::Of(HWND window)
{
    // Another module's window may keep anything in its user data, so that is taken for a
    // GridControl only when this module registered the class.
    const bool ours = GetClassLongPtrW(window, GCLP_HMODULE) == reinterpret_cast<ULONG_PTR>(ThisModule());
    return ours ? FromParam<GridControl>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

LRESULT GridControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    GridControl* grid = Of(window);
    // WM_NCDESTROY is the last message a window gets, so the grid is let go there and not earlier.
    if (grid && message != WM_NCDESTROY)
        return grid->OnMessage(message, wParam, lParam);
    // Cleared before the grid may be deleted, so that Of finds nothing for this window any more.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (grid && grid->m_accesses > 0)
        grid->m_windowGone = true; // the last access given back deletes it
    else
        delete grid;
    return DefWindowProcW(window, message, wParam, lParam);
}

int GridControl::ReleaseAccess(GridControl* grid)
{
    // With two accesses held when the window goes, the first release returns 1 and the second
    // returns 0 and deletes the grid. After a result of 0 the caller must not use the grid unless
    // it knows that the window still exists. The count is copied first because the member may be
    // gone by the return.
    const int held = grid->m_accesses > 0 ? --grid->m_accesses : 0;
    if (held == 0 && grid->m_windowGone)
        delete grid;
    return held;
}

LRESULT GridControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        // Without ValidateRect the area would stay invalid and Windows would keep sending
        // WM_PAINT.
        if (m_richText) {
            ValidateRect(m_window, nullptr); // the document covers the control
            break;
        }
        Relayout();
        Paint();
        break;
    // Reports the background as erased, so that Windows does not clear the control before each
    // painting and make it flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PRINTCLIENT:
        if (!m_richText)
            PaintTo(FromParam<HDC__>(wParam));
        break;
    case msg::BackgroundChanged:
        if (m_transparency > 0)
            Invalidate();
        break;
    case WM_SIZE:
        if (m_richText)
            MoveWindow(m_richText, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        Relayout();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam)); break;
    // Each wheel message scrolls three lines, whatever the size of its delta; only the direction
    // is read.
    case WM_MOUSEWHEEL:
        for (int step = 0; step < 3; ++step)
            OnScroll(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
        break;
    // The notifications come from the field inside the control. Its id is not needed, because only
    // one cell is edited at a time.
    case WM_COMMAND: OnEditorNotification(HIWORD(wParam)); break;
    case WM_KEYDOWN: OnKey(wParam); break;
    case WM_LBUTTONDOWN: OnPress(PointFrom(lParam)); break;
    // Windows sends this in place of the second WM_LBUTTONDOWN, so it is handled as a press too
    // before the double click is reported.
    case WM_LBUTTONDBLCLK:
        OnPress(PointFrom(lParam));
        if (!m_designTime && IsRow(m_clicked.row))
            Notify(rvn::DoubleClicked);
        break;
    case WM_MOUSEMOVE: Notify(rvn::MouseMoved); break;
    case WM_LBUTTONUP: Notify(rvn::ButtonReleased); break;
    case WM_RBUTTONDOWN: Notify(rvn::RightPressed); break;
    case WM_CONTEXTMENU: Notify(rvn::RightClicked); break;
    case WM_SETCURSOR:
        return OnSetCursor(FromParam<HWND__>(wParam), static_cast<short>(LOWORD(lParam)))
                   ? TRUE
                   : DefWindowProcW(m_window, message, wParam, lParam);
    // What changed while redrawing was off has not been drawn, so turning it on again has to
    // invalidate the whole control.
    case WM_SETREDRAW: {
        const LRESULT result = DefWindowProcW(m_window, message, wParam, lParam);
        if (wParam)
            InvalidateRect(m_window, nullptr, FALSE);
        return result;
    }
    // The default handling is what sends WM_SIZE and WM_MOVE; if it were left out, the WM_SIZE
    // case above would not run.
    case WM_WINDOWPOSCHANGED: {
        // Moved or sized, the window shows its rows elsewhere on its parent.
        const LRESULT result = DefWindowProcW(m_window, message, wParam, lParam);
        const auto* place = FromParam<const WINDOWPOS>(lParam);
        if (!(place->flags & SWP_NOMOVE) || !(place->flags & SWP_NOSIZE))
            Notify(rvn::RowsScrolled);
        return result;
    }
    // The field is destroyed after this message. With no current row, its last notifications are
    // ignored by OnEditorNotification.
    case WM_DESTROY: m_current = {}; break;
    // The control keeps the focus itself only when no field is open, for instance on a check box.
    case WM_SETFOCUS:
        if (m_editor.IsOpen())
            SetFocus(m_editor.EditWindow());
        break;
    // Within a dialog, the arrow keys would otherwise move between its controls and never reach
    // OnKey.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_STYLECHANGED:
        if (wParam == static_cast<WPARAM>(GWL_STYLE))
            OnStyleChanged(FromParam<const STYLESTRUCT>(lParam)->styleOld);
        break;
    default:
        // The range takes in whatever lies between the two numbers, so a new row message must be
        // numbered between them to reach OnRowMessage.
        if (message >= rvm::DeleteRow && message <= rvm::DesignTime)
            return OnRowMessage(message, wParam, lParam);
        // Slots in which a sender leaves values by index and reads them again. An index beyond the
        // last gives 0 both ways, and a value that is set gives 1.
        if (message == rvm::SetEventArgument || message == rvm::GetEventArgument) {
            if (wParam >= m_eventArguments.size())
                return 0;
            if (message == rvm::GetEventArgument)
                return m_eventArguments[wParam];
            m_eventArguments[wParam] = lParam;
            return 1;
        }
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
    return 0;
}

LRESULT GridControl::OnRowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int row = static_cast<int>(lParam);
    switch (message) {
    case rvm::InsertRow: return InsertRow(row);
    // Row 0 stands for the current row.
    case rvm::DeleteRow: DeleteRow(row ? row : m_current.row); break;
    case rvm::Sort: Sort(); return 1;
    case rvm::SetFilter: {
        // A null pointer checks the present filter again, and an empty text removes it. The rows
        // stay as they are until the Filter message applies it. On failure the old filter is kept,
        // the reason is in m_lastError and the result is -1.
        const std::wstring filter = lParam ? FromParam<const wchar_t>(lParam) : m_filter;
        std::wstring error;
        const auto expression = filter.empty() ? std::nullopt : ravelin::Expression::Parse(filter, &error);
        if (!filter.empty() && !expression) {
            m_lastError = error;
            return -1;
        }
        // A name that is no column would be null in every row, and the filter would hide them all.
        if (std::wstring unknown;
            expression && !expression->NamesOnlyKnownColumns(ravelin::RowContext(m_definition, m_rows, 0), &unknown)) {
            m_lastError = unknown + L" is not a column of the rows.";
            return -1;
        }
        m_filter = filter;
        return 0;
    }
    case rvm::Filter: ApplyFilter(); return RowCount();
    case rvm::GetRow: return m_current.row;
    case rvm::GetColumn: return m_current.column;
    case rvm::GetRowCount: return RowCount();
    case rvm::GetClickedRow: return m_clicked.row;
    case rvm::GetClickedColumn: return m_clicked.column;
    case rvm::IsSelected: return IsRow(row) && m_rows.At(row).selected;
    case rvm::AcceptText: return AcceptText();
    case rvm::HasChanges: return m_rows.HasChanges();
    case rvm::GetEditWindow: return AsParam(m_editor.EditWindow());
    case rvm::Reset: Reset(); break;
    case rvm::SelectRow:
        // Row 0 selects or deselects all rows. For row 3 the loop starts at 3 and stops at 4, so
        // just that row changes; a row that does not exist changes nothing.
        for (int number = row ? row : 1; IsRow(number) && (!row || number == row); ++number)
            m_rows.At(number).selected = wParam != 0;
        Invalidate();
        break;
    case rvm::GetSelectedRow:
        // Looks below the given row, so a caller starts with 0 and passes each result back in
        // until it gets 0.
        for (int next = row + 1; IsRow(next); ++next) {
            if (m_rows.At(next).selected)
                return next;
        }
        break;
    case rvm::DesignTime:
        m_designTime = true;
        m_editor.Close();
        // A rich text document shows its fields by name while it is designed.
        if (m_richText)
            SendMessageW(m_richText, 3070, 3079, 1);
        break;
    }
    return 0;
}

void GridControl::OnEditorNotification(UINT code)
{
    // While OpenEditor fills the field, its changes are the control's own and must not be reported
    // as typing.
    if (m_fillingEditor || !IsRow(m_current.row))
        return;
    // The codes of edit fields and combo boxes do not overlap, so they can be compared without
    // asking which kind of field sent them.
    if (code == EN_CHANGE || code == CBN_EDITCHANGE || code == CBN_SELCHANGE)
        Notify(rvn::EditChanged);
    else if (code == EN_SETFOCUS || code == CBN_SETFOCUS)
        Notify(rvn::GotFocus);
    else if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS)
        AcceptText();
}

void GridControl::OnPress(POINT point)
{
    // Found before anything can end the press, so it is also known at design time and when the
    // typed text is refused.
    m_clickedObject = ObjectAt(point);
    if (m_designTime) {
        Notify(rvn::Clicked);
        return;
    }
    // Refused text keeps its cell: the press goes no further, and the parent hears of the error
    // but not of a click.
    if (AcceptText() < 0)
        return;
    SetFocus(m_window);
    m_clicked = CellAt(point);
    if (IsRow(m_clicked.row)) {
        // The cell is made current before Toggle changes it, so a parent that handles ItemChanged
        // finds the current cell on the pressed one, if its column can be edited.
        GoTo(m_clicked);
        Toggle(m_clicked, point);
        Notify(rvn::RowPressed);
    }
    Notify(rvn::Clicked);
}

// Turned the other way, the control lays its object out again and gives the current cell a field that reads its way.
// A restyled window shows the scroll bars of its style again: they are set anew, so that those with nothing to
// scroll go again.
void GridControl::OnStyleChanged(DWORD before)
{
    const DWORD now = GetWindowLongW(m_window, GWL_STYLE);
    const bool turned = ((before ^ now) & rvs::RightToLeft) != 0;
    if (m_restyling || !((before ^ now) & (WS_HSCROLL | WS_VSCROLL) || turned))
        return;
    // Setting the scroll bars can change the window's style and lead back here; the flag ends that
    // inner call at once.
    const ScopedValue restyling(m_restyling, true);
    if (turned) {
        // Taken while the field still stands as it was typed into; OpenEditor below fills it anew
        // from the stored value.
        AcceptText();
        m_editor.SetRightToLeft(RightToLeft());
        if (m_current.row)
            OpenEditor();
    }
    for (const int bar : {SB_HORZ, SB_VERT}) {
        const SCROLLINFO reset{sizeof reset, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 1, 0, 0, 0};
        SetScrollInfo(m_window, bar, &reset, FALSE);
    }
    Relayout();
}

// The parent may add a row for the text that is accepted, so the way is found after that.
void GridControl::OnKey(WPARAM key)
{
    // Opening the field again fills it with the stored value, which drops what was typed.
    if (key == VK_ESCAPE)
        return OpenEditor();
    if (AcceptText() < 0)
        return;
    const std::vector<int> columns = EditableColumns();
    if (!IsRow(m_current.row) || columns.empty())
        return;
    // In an open field a space belongs to the text. The point outside the control tells Toggle
    // that no place was pressed.
    if (key == VK_SPACE && !m_editor.IsOpen())
        return Toggle(m_current, {-1, -1});
    // Below the last row the parent may want another; the way down then leads into it.
    if (key == VK_DOWN && m_current.row == RowCount())
        Notify(rvn::FurtherRow);
    if (key == VK_LEFT || key == VK_RIGHT) {
        // Along the row, in the order that the columns are shown: a right-to-left control shows them from the right.
        const auto here = std::ranges::find(columns, m_current.column);
        const bool forward = (key == VK_RIGHT) != RightToLeft();
        // The current column may have been hidden since; then the first one that can be edited is
        // taken.
        if (here == columns.end())
            return GoTo({m_current.row, columns.front()});
        if (forward ? here + 1 != columns.end() : here != columns.begin())
            GoTo({m_current.row, *(forward ? here + 1 : here - 1)});
        return;
    }
    if (key == VK_TAB) {
        const int count = static_cast<int>(columns.size());
        // The cells are counted as one line through all rows. With three columns, the second cell
        // of row 2 is number 4; Tab leads to 5, the third cell, and then to 6, the first of row 3.
        // Going back stops at 0, and past the last row SetCurrentCell refuses the cell.
        const int here = (m_current.row - 1) * count
                         + static_cast<int>(std::ranges::find(columns, m_current.column) - columns.begin());
        const int next = std::max(here + (IsKeyDown(VK_SHIFT) ? -1 : 1), 0);
        return GoTo({next / count + 1, columns[next % count]});
    }
    const int distance = key == VK_PRIOR || key == VK_NEXT ? RowsPerPage() : 1;
    // The clamp lets a page key that would go beyond either end stop at the first or last row.
    GoTo({std::clamp(m_current.row + (key == VK_UP || key == VK_PRIOR ? -distance : distance), 1, RowCount()),
          m_current.column});
}

void GridControl::Invalidate() const
{
    // A hidden window is painted when it is shown, so it needs no request now.
    if (IsWindowVisible(m_window))
        InvalidateRect(m_window, nullptr, FALSE);
}

LRESULT GridControl::Notify(UINT code) const
{
    // Has the form of a standard control's notification: id and code in wParam, the window in
    // lParam. It returns only once the parent has handled it, and the parent may change rows or
    // the current cell meanwhile, so look those up again afterwards.
    return SendMessageW(GetParent(m_window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), code), AsParam(m_window));
}

// The fields inside the control show their own pointers.
bool GridControl::OnSetCursor(HWND over, int hitTest)
{
    if (over != m_window)
        return false;
    // The parent can answer CursorWanted in two ways: by a result other than 0, or by calling
    // SetHitTestCursor, which raises this flag. It is lowered first so that an earlier answer does
    // not count.
    m_cursorSet = false;
    {
        const ScopedValue asking(m_askingCursor, true);
        if (Notify(rvn::CursorWanted) != 0)
            return true;
    }
    if (m_cursorSet)
        return true;
    // Borders and scroll bars are left to DefWindowProcW, which knows their pointers.
    if (hitTest != HTCLIENT)
        return false;
    // A pointer set by SetHitTestCursor goes before the one that the object names.
    SetCursor(m_cursor ? m_cursor : ObjectPointer());
    return true;
}

HCURSOR GridControl::ObjectPointer() const
{
    static const struct {
        const wchar_t* name;
        const wchar_t* shape;
    } kStock[] = {{L"arrow!", IDC_ARROW},     {L"cross!", IDC_CROSS},       {L"hourglass!", IDC_WAIT},
                  {L"ibeam!", IDC_IBEAM},     {L"hand!", IDC_HAND},         {L"sizens!", IDC_SIZENS},
                  {L"sizewe!", IDC_SIZEWE},   {L"sizenesw!", IDC_SIZENESW}, {L"sizenwse!", IDC_SIZENWSE},
                  {L"uparrow!", IDC_UPARROW}, {L"sizeall!", IDC_SIZEALL}};
    const ravelin::Element* general = m_definition.Find(L"ravelin");
    const std::wstring pointer = general ? general->Text(L"pointer") : L"";
    for (const auto& [name, shape] : kStock) {
        if (EqualsNoCase(pointer, name))
            return LoadCursorW(nullptr, shape);
    }
    if (pointer.empty())
        return LoadCursorW(nullptr, IDC_ARROW);
    // A cursor file, named as it stands or beside the libraries that the object came from; read once.
    auto found = m_pointers.find(pointer);
    // A file that cannot be loaded is entered as well, with an empty cursor, so it is not sought
    // again at each move of the mouse. The map owns the cursors; callers must not destroy what
    // they get.
    if (found == m_pointers.end())
        found =
            m_pointers.emplace(pointer, UniqueCursor(LoadCursorFromFileW(FileBesideLibraries(pointer).c_str()))).first;
    return found->second ? found->second.get() : LoadCursorW(nullptr, IDC_ARROW);
}

void GridControl::Fail(UINT code, std::wstring error)
{
    // Stored before the parent is told, so that its handler can already read the reason.
    m_lastError = std::move(error);
    Notify(code);
}

std::wstring GridControl::Modify(std::wstring_view statements)
{
    // Remembered because a change in the number of table columns is how a new data source is
    // recognised below.
    const size_t columns = m_definition.TableColumns().size();
    const std::wstring error = m_definition.Modify(statements);
    if (error.empty() && m_definition.TableColumns().size() != columns) {
        // A new data source: the rows of the old one mean nothing to it.
        m_editor.Close();
        m_current = {};
        // The rows are emptied and given the new width, since ColumnType and Item go by the column
        // numbers of the new source.
        m_rows.Reset(m_definition.TableColumns().size());
    }
    if (error.empty() && m_definition.modified)
        Notify(rvn::ObjectModified);
    // The statements may have switched query mode on or off; the rows follow here.
    if (error.empty())
        SyncQueryMode();
    Relayout();
    // The current column may look or edit differently now, so its field is opened afresh.
    if (m_current.row)
        OpenEditor();
    return error;
}

std::wstring GridControl::Describe(const std::wstring& property) const
{
    const std::wstring_view name = Trim(property);
    // The first and last row on the page depend on how far the window is scrolled, so they are
    // answered here, and other properties by the definition.
    if (EqualsNoCase(name, L"ravelin.firstrowonpage"))
        return std::to_wstring(RowCount() ? std::min(m_rowsScrolled + 1, RowCount()) : 0);
    if (EqualsNoCase(name, L"ravelin.lastrowonpage")) {
        if (!RowCount())
            return L"0";
        // The last row wholly in sight, or the first when not even it is.
        const int room = Height(ClientRect(m_window)) - HeaderHeight() - BandPixels(L"footer");
        // With four rows scrolled away, 100 pixels of room and rows of 20, five rows fit and the
        // last is row 9, or row 7 if there are only seven.
        const int whole = HasGroupBands() ? RowsPerPage() : std::max(room / RowHeight(), 1);
        return std::to_wstring(std::min(m_rowsScrolled + whole, RowCount()));
    }
    return m_definition.Describe(property);
}

void GridControl::SyncQueryMode()
{
    constexpr int kCriteriaRows = 3;
    const bool wanted = EqualsNoCase(m_definition.Describe(L"ravelin.querymode"), L"yes");
    // Modify calls this after each success, so an unchanged mode must leave rows and criteria
    // alone.
    if (wanted == m_queryMode)
        return;
    // The mode is switched only at the end, so open text is still accepted by the rules of the
    // mode it was typed in.
    AcceptText();
    m_editor.Close();
    m_current = {};
    const size_t columns = m_definition.TableColumns().size();
    if (wanted) {
        // The data rows are set aside whole, and empty rows with the same columns take their place
        // for typing criteria.
        m_dataRows = std::exchange(m_rows, ravelin::RowBuffers(columns));
        for (int row = 0; row < kCriteriaRows; ++row)
            m_rows.Append(std::vector<ravelin::CellValue>(columns));
    } else {
        // Each row with something other than blanks becomes one criterion. It keeps a text for
        // every column, empty ones too, so that a text's position still tells its column. If only
        // the second row was filled in, one entry results.
        m_criteria.clear();
        for (int row = 1; row <= m_rows.Count(); ++row) {
            std::vector<std::wstring> texts;
            bool any = false;
            for (const ravelin::CellValue& value : m_rows.At(row).values) {
                texts.push_back(value.value_or(L""));
                any = any || !Trim(texts.back()).empty();
            }
            if (any)
                m_criteria.push_back(std::move(texts));
        }
        // The data rows return as they were set aside; the criteria are only collected here and do
        // not filter them.
        m_rows = std::move(m_dataRows);
        m_dataRows = ravelin::RowBuffers(columns);
    }
    m_queryMode = wanted;
    InvalidateRect(m_window, nullptr, TRUE);
}

const ravelin::CellValue* GridControl::Item(Cell cell) const
{
    // The pointer that is returned leads into m_rows. Do not keep it past a change to the rows or
    // a Notify, whose handler may make one.
    const bool exists = IsRow(cell.row) && cell.column >= 1 && cell.column <= static_cast<int>(m_rows.Columns());
    return exists ? &m_rows.At(cell.row).values[cell.column - 1] : nullptr;
}

RavelinType GridControl::ColumnType(int column) const
{
    // Each item set asks for its column's type: the types are worked out once for each state of the object.
    if (m_types.revision != m_definition.revision || !m_types.known) {
        m_types.types.clear();
        for (const ravelin::TableColumn& each : m_definition.TableColumns())
            m_types.types.push_back(each.type);
        m_types.revision = m_definition.revision;
        m_types.known = true;
    }
    // A number outside the table's columns has no type rather than being an error.
    return column >= 1 && column <= std::ssize(m_types.types) ? m_types.types[column - 1] : RavelinType::None;
}

bool GridControl::SetItem(Cell cell, std::wstring_view text)
{
    // Unlike AcceptText, this checks no validation rule and does not notify ItemChanged.
    if (!Item(cell))
        return false;
    const auto value = m_queryMode ? std::optional(ravelin::CellValue(std::wstring(text)))
                                   : ravelin::ToColumnValue(ColumnType(cell.column), text);
    if (!value || !m_rows.Set(cell.row, cell.column, *value))
        return false;
    // The field would otherwise go on showing the old text and write it back when it is accepted.
    if (cell == m_current)
        OpenEditor();
    Invalidate();
    RichTextPresentation::RowsChanged(m_richText);
    return true;
}

int GridControl::InsertRow(int before)
{
    const int row = m_rows.Insert(before);
    // Keeps the same row current: with row 3 current, a row inserted as row 2 makes it row 4. A
    // current row of 0 stays 0.
    m_current.row += m_current.row >= row;
    Invalidate();
    RichTextPresentation::RowsChanged(m_richText);
    return row;
}

void GridControl::DeleteRow(int row)
{
    if (!IsRow(row))
        return;
    const bool wasCurrent = row == m_current.row;
    m_rows.Delete(row);
    // With row 5 current, deleting row 2 makes it row 4. Deleting the current row leaves its
    // number to the row that moves up, or to the new last row if it was the last, and gives 0 when
    // no rows are left.
    m_current.row = std::min(m_current.row - (m_current.row > row), RowCount());
    // The number now stands for other values, so the field must be filled from them, or closed if
    // no row is left.
    if (wasCurrent)
        OpenEditor();
    Relayout();
    RichTextPresentation::RowsChanged(m_richText);
}

void GridControl::Reset()
{
    m_rows.Reset();
    // Cleared before the field closes, so that a loss of focus during the closing is not taken as
    // text to accept.
    m_current = {};
    m_editor.Close();
    Invalidate();
    RichTextPresentation::RowsChanged(m_richText);
}

std::wstring GridControl::TextMask(const ravelin::Element& column, int id) const
{
    // Only text columns store their value without the mask's fixed characters; for others the
    // result is empty and callers skip the mask.
    if (ravelin::EditStyleOf(column) != ravelin::EditStyle::EditMask || ColumnType(id) != RavelinType::String)
        return {};
    return column.Text(L"editmask.mask");
}

int GridControl::AcceptText()
{
    // The result is 1 when a new value is stored, 0 when there is nothing to store and -1 when the
    // text is refused. A refusal goes to the parent through Fail and leaves both the row and the
    // field as they are, so callers that would leave the cell must stop at a negative result.
    const CellValue* item = Item(m_current);
    if (!item || !m_editor.IsOpen())
        return 0;
    const ravelin::Element* column = m_definition.Column(m_current.column);
    std::wstring typed = m_editor.Text();
    // The field shows the display text of a code, while the row stores its data. The first entry
    // that fits is taken, and text that is in no entry goes on as typed.
    for (const ravelin::CodeEntry& entry : column ? Codes(*column) : std::vector<ravelin::CodeEntry>()) {
        if (entry.display == typed) {
            typed = entry.data;
            break;
        }
    }
    if (const std::wstring mask = column && !m_queryMode ? TextMask(*column, m_current.column) : L""; !mask.empty()) {
        const auto data = ravelin::StripTextMask(typed, mask);
        if (!data) {
            Fail(rvn::ItemError, Format(L"Item '%s' does not suit the edit mask %s.", typed.c_str(), mask.c_str()));
            return -1;
        }
        typed = *data;
    }
    // Compared only after codes and mask are undone, in the form in which the value is stored. An
    // empty field over a null value counts as unchanged, so the null stays.
    if (typed == item->value_or(L""))
        return 0;
    // A criterion is a text, whatever the column's type.
    const auto value =
        m_queryMode ? std::optional(CellValue(typed)) : ravelin::ToColumnValue(ColumnType(m_current.column), typed);
    if (!value) {
        Fail(rvn::ItemError, Format(L"Item '%s' does not suit the column's type.", typed.c_str()));
        return -1;
    }
    if (const std::wstring rule = column && !m_queryMode ? column->Text(L"validation") : L""; !rule.empty()) {
        // The rule ends at the first tab. A rule that cannot be parsed is passed over.
        const auto expression = ravelin::Expression::Parse(rule.substr(0, rule.find(L'\t')));
        // The new value stands in for the stored one while the rule is evaluated, so the row need
        // not change before the value has passed.
        const ravelin::RowContext row(m_definition, m_rows, m_current.row, m_current.column, &*value);
        if (expression && !expression->Evaluate(row).IsTrue()) {
            const std::wstring message = column->Text(L"validationmsg");
            Fail(rvn::ItemError,
                 message.empty() ? Format(L"Item '%s' does not pass the validation test.", typed.c_str()) : message);
            return -1;
        }
    }
    // Stored before the parent is told, so that its handler reads the new value.
    m_rows.Set(m_current.row, m_current.column, *value);
    m_lastError.clear();
    Notify(rvn::ItemChanged);
    Invalidate();
    return 1;
}

bool GridControl::SetCurrentCell(Cell cell)
{
    // Comes first because refused text must keep its cell, and because the parent may add or
    // delete rows on ItemChanged; the target is therefore checked afterwards.
    if (AcceptText() < 0)
        return false;
    if (!IsRow(cell.row) || std::ranges::count(EditableColumns(), cell.column) == 0)
        return false;
    // Has to be compared before m_current is overwritten.
    const bool otherRow = cell.row != m_current.row;
    m_current = cell;
    OpenEditor();
    Reveal(cell);
    if (otherRow)
        Notify(rvn::RowFocusChanged);
    return true;
}

void GridControl::GoTo(Cell cell)
{
    // SetCurrentCell does not notify CellChanged itself; this does, for moves made by key or
    // mouse.
    if (cell != m_current && SetCurrentCell(cell))
        Notify(rvn::CellChanged);
}

// Check boxes and radio buttons take a press themselves; other columns are typed into.
void GridControl::OpenEditor()
{
    // Filling the field makes it send change notifications; the flag has OnEditorNotification
    // ignore them until this method returns.
    const ScopedValue filling(m_fillingEditor, true);
    const CellValue* value = Item(m_current);
    const ravelin::Element* column = m_definition.Column(m_current.column);
    const ravelin::EditStyle style = column ? ravelin::EditStyleOf(*column) : ravelin::EditStyle::Edit;
    // With no current cell there is no value, so this is also how callers close the field after
    // the current row has gone.
    if (!value || !column || m_designTime || style == ravelin::EditStyle::CheckBox
        || style == ravelin::EditStyle::RadioButtons || column->IsYes(L"edit.displayonly")) {
        m_editor.Close();
        return;
    }
    std::wstring text = value->value_or(L"");
    const std::vector<ravelin::CodeEntry> codes = Codes(*column);
    // The reverse of AcceptText: stored data is looked up to show its display text, and data
    // without an entry is shown as it is.
    for (const ravelin::CodeEntry& entry : codes) {
        if (entry.data == text) {
            text = entry.display;
            break;
        }
    }
    if (const std::wstring mask = TextMask(*column, m_current.column); !mask.empty())
        text = ravelin::ApplyTextMask(text, mask);
    m_editor.Open(*column, text, codes);
}

void GridControl::Toggle(Cell cell, POINT point)
{
    const ravelin::Element* column = m_definition.Column(cell.column);
    const CellValue* value = Item(cell);
    if (!column || !value)
        return;
    std::wstring next;
    switch (ravelin::EditStyleOf(*column)) {
    case ravelin::EditStyle::CheckBox: {
        const std::wstring on = column->Text(L"checkbox.on");
        // Anything that is not the "on" value, null included, is switched on.
        next = value->value_or(L"") == on ? column->Text(L"checkbox.off") : on;
        break;
    }
    case ravelin::EditStyle::RadioButtons: {
        const auto entries = ravelin::CodeTable(*column);
        if (entries.empty())
            return;
        // The buttons follow each other from the start of the cell, its right end when it reads from right to left.
        const RECT bounds = Shown(CellRect(cell));
        const int along = RightToLeft() ? bounds.right - 1 - point.x : point.x - bounds.left;
        // The cell is divided evenly among the entries: 40 pixels into a cell 90 wide with three
        // entries gives 40 * 3 / 90 = 1, the second. A negative position, as OnKey passes for the
        // space bar, takes the first. The least width of 1 avoids a division by zero.
        const int index = point.x < 0 ? 0 : along * static_cast<int>(entries.size()) / std::max<int>(Width(bounds), 1);
        next = entries[std::clamp<size_t>(index, 0, entries.size() - 1)].data;
        break;
    }
    default: return;
    }
    // A code that does not convert to the column's type is set as its plain text.
    if (m_rows.Set(cell.row, cell.column, ravelin::ToColumnValue(ColumnType(cell.column), next).value_or(next))) {
        Notify(rvn::ItemChanged);
        Invalidate();
    }
}

// From left to right.
std::vector<int> GridControl::EditableColumns() const
{
    std::vector<int> ids;
    for (const ravelin::Element* column : m_definition.Columns()) {
        // What is left out here can be reached neither by key nor by press, since SetCurrentCell
        // accepts only these columns.
        if (ravelin::IsVisible(*column) && !column->IsYes(L"marker"))
            ids.push_back(column->Number(L"id"));
    }
    return ids;
}

void GridControl::AfterReorder(uint64_t currentId)
{
    // Row numbers change when rows are sorted, moved or filtered, but ids do not, so callers note
    // the id beforehand. An id of 0 means that there was no current row.
    m_current.row = currentId ? m_rows.Find(currentId) : 0;
    // The filter may have taken the row away; then its column is given up as well, and OpenEditor
    // closes the field.
    if (!m_current.row)
        m_current = {};
    OpenEditor();
    Relayout();
}

void GridControl::Sort()
{
    // The order goes by the stored values, so typed text has to be among them first.
    AcceptText();
    const RavelinObject::Element* table = m_definition.Table();
    const std::vector<SortKey> keys = SortKeys(m_definition, table ? table->Text(L"sort") : L"");
    if (keys.empty())
        return;
    const uint64_t current = IsRow(m_current.row) ? m_rows.At(m_current.row).id : 0;
    const auto columns = m_definition.TableColumns();
    m_rows.Sort([&](const ravelin::Row& a, const ravelin::Row& b) {
        // The first key that tells two rows apart decides, and later ones only break ties. Equal
        // rows must give false, because a sort needs a strict order.
        for (const SortKey& key : keys) {
            // A number such as #9 over three columns would reach past the end of the row's values.
            if (key.column > std::ssize(columns))
                continue;
            const int order = ravelin::CompareValues(columns[key.column - 1].type, a.values[key.column - 1],
                                                     b.values[key.column - 1]);
            if (order != 0)
                return key.descending ? order > 0 : order < 0;
        }
        return false;
    });
    AfterReorder(current);
}

void GridControl::ApplyFilter()
{
    AcceptText();
    const uint64_t current = IsRow(m_current.row) ? m_rows.At(m_current.row).id : 0;
    // Without a filter, or with one that does not parse, every row passes, so an emptied filter
    // brings all rows back.
    const auto expression = m_filter.empty() ? std::nullopt : ravelin::Expression::Parse(m_filter);
    m_rows.Filter([&](const ravelin::Row& row) {
        return !expression || expression->Evaluate(ravelin::RowContext(m_definition, m_rows, row)).IsTrue();
    });
    AfterReorder(current);
}

int GridControl::Find(std::wstring_view text, int first, int last) const
{
    const auto expression = ravelin::Expression::Parse(text);
    if (!expression)
        return -1;
    // Returns the first row in the range that fits, 0 when none does and -1 when the text does not
    // parse. Bounds outside the rows are drawn in to them.
    for (int row = std::max(first, 1); row <= std::min(last, RowCount()); ++row) {
        if (expression->Evaluate(ravelin::RowContext(m_definition, m_rows, row)).IsTrue())
            return row;
    }
    return 0;
}

std::optional<std::wstring> GridControl::Evaluate(std::wstring_view text, int row) const
{
    const auto expression = ravelin::Expression::Parse(text);
    // Empty when the text does not parse or the row does not exist, which differs from an
    // expression whose text is empty.
    if (!expression || row < 1 || row > RowCount())
        return std::nullopt;
    return expression->Evaluate(ravelin::RowContext(m_definition, m_rows, row)).Text();
}

bool GridControl::MoveRows(int first, int last, int before)
{
    AcceptText();
    const uint64_t current = IsRow(m_current.row) ? m_rows.At(m_current.row).id : 0;
    if (!m_rows.Move(first, last, before))
        return false;
    AfterReorder(current);
    return true;
}

bool GridControl::SetCodeValue(int column, int index, std::wstring_view text)
{
    const ravelin::Element* display = m_definition.Column(column);
    if (!display || index < 1)
        return false;
    std::vector<ravelin::CodeEntry> entries = ravelin::CodeTable(*display);
    // One past the last entry is allowed and appends; a higher index would leave a gap and is
    // refused.
    if (index > std::ssize(entries) + 1)
        return false;
    // The text is display and data with a tab between. Without a tab the one text serves as both.
    const size_t tab = text.find(L'\t');
    const ravelin::CodeEntry entry{std::wstring(text.substr(0, tab)),
                                   std::wstring(tab == text.npos ? text : text.substr(tab + 1))};
    if (index == std::ssize(entries) + 1)
        entries.push_back(entry);
    else
        entries[index - 1] = entry;
    std::vector<std::wstring> written;
    // An entry with equal parts is written once, the form that is read above as standing for both.
    for (const ravelin::CodeEntry& each : entries)
        written.push_back(each.display == each.data ? each.display : each.display + L'\t' + each.data);
    // The whole list is written back through Modify, so the change is reported and the open field
    // renewed as for any other property.
    return Modify(Format(L"#%d.values=%s", column, TildeQuoted(Join(written, L"/"), L'"', true).c_str())).empty();
}

bool GridControl::ClearCodeValues(int column)
{
    // The column is looked up first, so that no statement is made for one that does not exist.
    return m_definition.Column(column) && Modify(Format(L"#%d.values=\"\"", column)).empty();
}

void GridControl::SetTransparency(int percent)
{
    // Values beyond the ends are drawn in to 0 or 100 rather than refused.
    m_transparency = std::clamp(percent, 0, 100);
    InvalidateRect(m_window, nullptr, TRUE);
}

void GridControl::Ready()
{
    m_ready = true;
    Relayout();
}

void GridControl::SetHitTestCursor(int hitTest)
{
    // Edges and corners get the arrows of the directions in which they size, and the caption the
    // one for moving. A code not listed gives the plain arrow.
    const wchar_t* shape = hitTest == HTCAPTION                               ? IDC_SIZEALL
                           : hitTest == HTLEFT || hitTest == HTRIGHT          ? IDC_SIZEWE
                           : hitTest == HTTOP || hitTest == HTBOTTOM          ? IDC_SIZENS
                           : hitTest == HTTOPLEFT || hitTest == HTBOTTOMRIGHT ? IDC_SIZENWSE
                           : hitTest == HTTOPRIGHT || hitTest == HTBOTTOMLEFT ? IDC_SIZENESW
                                                                              : IDC_ARROW;
    // Kept as well as set, because OnSetCursor shows m_cursor again at later moves of the mouse.
    m_cursor = hitTest == HTCLIENT ? ObjectPointer() : LoadCursorW(nullptr, shape);
    SetCursor(m_cursor);
    // Counts as an answer only while OnSetCursor is asking; a call at another time must not look
    // like one.
    m_cursorSet = m_askingCursor;
}

} // namespace kz
