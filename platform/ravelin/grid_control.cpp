#include "platform/ravelin/grid_control.h"

#include "kz/ravelin/control.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {

HWND GridControl::Create(DWORD exStyle, DWORD style, RECT bounds, HWND parent, UINT id, RavelinObject* object)
{
    WNDCLASSW windowClass{.lpfnWndProc = Procedure, .hInstance = ThisModule(), .lpszClassName = kRavelinControlClass};
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&windowClass);
    const HWND window =
        CreateWindowExW(exStyle, kRavelinControlClass, L"", style | WS_CLIPCHILDREN, bounds.left, bounds.top,
                        Width(bounds), Height(bounds), parent, FromParam<HMENU__>(UINT_PTR{id}), ThisModule(), nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, AsParam(new GridControl(window, object)));
    return window;
}

GridControl::GridControl(HWND window, RavelinObject* object) : m_window(window), m_object(object), m_definition(*object)
{
    m_editor.Create(window);
}

GridControl* GridControl::Of(HWND window)
{
    const bool ours = GetClassLongPtrW(window, GCLP_HMODULE) == reinterpret_cast<ULONG_PTR>(ThisModule());
    return ours ? FromParam<GridControl>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

LRESULT GridControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    GridControl* grid = Of(window);
    if (grid && message != WM_NCDESTROY)
        return grid->OnMessage(message, wParam, lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete grid;
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT GridControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Relayout();
        Paint();
        break;
    case WM_SIZE: Relayout(); break;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam)); break;
    case WM_COMMAND: OnEditorNotification(HIWORD(wParam)); break;
    case WM_KEYDOWN: OnKey(wParam); break;
    case WM_LBUTTONDOWN: OnPress(PointFrom(lParam)); break;
    case WM_MOUSEMOVE: Notify(rvn::MouseMoved); break;
    case WM_LBUTTONUP: Notify(rvn::ButtonReleased); break;
    case WM_CONTEXTMENU: Notify(rvn::RightClicked); break;
    case WM_DESTROY: m_current = {}; break;
    case WM_SETFOCUS:
        if (m_editor.IsOpen())
            SetFocus(m_editor.EditWindow());
        break;
    default:
        if (message >= rvm::DeleteRow && message <= rvm::GetEditWindow)
            return OnRowMessage(message, wParam, static_cast<int>(lParam));
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
    return 0;
}

LRESULT GridControl::OnRowMessage(UINT message, WPARAM wParam, int row)
{
    switch (message) {
    case rvm::InsertRow: return InsertRow(row);
    case rvm::DeleteRow: DeleteRow(row ? row : m_current.row); break;
    case rvm::GetRow: return m_current.row;
    case rvm::GetColumn: return m_current.column;
    case rvm::GetRowCount: return RowCount();
    case rvm::GetClickedRow: return m_clicked.row;
    case rvm::GetClickedColumn: return m_clicked.column;
    case rvm::IsSelected: return IsRow(row) && m_rows[row - 1].selected;
    case rvm::AcceptText: AcceptText(); break;
    case rvm::GetEditWindow: return AsParam(m_editor.EditWindow());
    case rvm::Reset:
        m_rows.clear();
        m_current = {};
        m_editor.Close();
        InvalidateRect(m_window, nullptr, FALSE);
        break;
    case rvm::SelectRow:
        for (int number = row ? row : 1; IsRow(number) && (!row || number == row); ++number)
            m_rows[number - 1].selected = wParam != 0;
        InvalidateRect(m_window, nullptr, FALSE);
        break;
    case rvm::GetSelectedRow:
        while (IsRow(++row)) {
            if (m_rows[row - 1].selected)
                return row;
        }
        break;
    }
    return 0;
}

void GridControl::OnEditorNotification(UINT code)
{
    if (m_fillingEditor || !IsRow(m_current.row))
        return;
    if (code == EN_CHANGE || code == CBN_EDITCHANGE || code == CBN_SELCHANGE)
        Notify(rvn::EditChanged);
    else if (code == EN_SETFOCUS || code == CBN_SETFOCUS)
        Notify(rvn::GotFocus);
    else if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS)
        AcceptText();
}

void GridControl::OnPress(POINT point)
{
    AcceptText();
    SetFocus(m_window);
    m_clicked = CellAt(point);
    if (IsRow(m_clicked.row)) {
        GoTo(m_clicked);
        Notify(rvn::RowPressed);
    }
}

// The parent may add a row for the text that is accepted, so the way is found after that.
void GridControl::OnKey(WPARAM key)
{
    if (key == VK_ESCAPE)
        return OpenEditor();
    AcceptText();
    const std::vector<int> columns = EditableColumns();
    if (!IsRow(m_current.row) || columns.empty())
        return;
    if (key == VK_TAB) {
        const int count = static_cast<int>(columns.size());
        const int here = (m_current.row - 1) * count
                         + static_cast<int>(std::ranges::find(columns, m_current.column) - columns.begin());
        const int next = std::max(here + (IsKeyDown(VK_SHIFT) ? -1 : 1), 0);
        return GoTo({next / count + 1, columns[next % count]});
    }
    const int distance = key == VK_PRIOR || key == VK_NEXT ? RowsPerPage() : 1;
    GoTo({std::clamp(m_current.row + (key == VK_UP || key == VK_PRIOR ? -distance : distance), 1, RowCount()),
          m_current.column});
}

void GridControl::Notify(UINT code) const
{
    SendMessageW(GetParent(m_window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), code), AsParam(m_window));
}

std::wstring GridControl::Modify(std::wstring_view assignments)
{
    const std::wstring error = m_definition.Modify(assignments);
    Relayout();
    return error;
}

const std::wstring* GridControl::Item(Cell cell) const
{
    const bool exists = IsRow(cell.row) && cell.column >= 1 && cell.column <= std::ssize(m_rows[cell.row - 1].items);
    return exists ? &m_rows[cell.row - 1].items[cell.column - 1] : nullptr;
}

bool GridControl::SetItem(Cell cell, std::wstring text)
{
    if (!Item(cell))
        return false;
    m_rows[cell.row - 1].items[cell.column - 1] = std::move(text);
    if (cell == m_current)
        OpenEditor();
    InvalidateRect(m_window, nullptr, FALSE);
    return true;
}

int GridControl::InsertRow(int before)
{
    const int row = IsRow(before) ? before : RowCount() + 1;
    m_rows.insert(m_rows.begin() + row - 1, Row{std::vector<std::wstring>(m_definition.TableColumns().size())});
    m_current.row += m_current.row >= row;
    InvalidateRect(m_window, nullptr, FALSE);
    return row;
}

void GridControl::DeleteRow(int row)
{
    if (!IsRow(row))
        return;
    const bool wasCurrent = row == m_current.row;
    m_rows.erase(m_rows.begin() + row - 1);
    m_current.row = std::min(m_current.row - (m_current.row > row), RowCount());
    if (wasCurrent)
        OpenEditor();
    Relayout();
}

void GridControl::AcceptText()
{
    if (!Item(m_current) || m_editor.Text() == *Item(m_current))
        return;
    m_rows[m_current.row - 1].items[m_current.column - 1] = m_editor.Text();
    Notify(rvn::ItemChanged);
}

bool GridControl::SetCurrentCell(Cell cell)
{
    AcceptText();
    if (!IsRow(cell.row) || std::ranges::count(EditableColumns(), cell.column) == 0)
        return false;
    m_current = cell;
    OpenEditor();
    Reveal(cell);
    return true;
}

void GridControl::GoTo(Cell cell)
{
    if (cell != m_current && SetCurrentCell(cell))
        Notify(rvn::CellChanged);
}

void GridControl::OpenEditor()
{
    const ScopedValue filling(m_fillingEditor, true);
    if (const std::wstring* text = Item(m_current))
        m_editor.Open(*m_definition.Column(m_current.column), *text);
    else
        m_editor.Close();
}

// From left to right.
std::vector<int> GridControl::EditableColumns() const
{
    std::vector<int> ids;
    for (const ravelin::Element* column : m_definition.Columns()) {
        if (ravelin::IsVisible(*column) && !column->IsYes(L"marker"))
            ids.push_back(column->Number(L"id"));
    }
    return ids;
}

} // namespace kz
