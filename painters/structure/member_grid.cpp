/*
 * Wraps a Ravelin control as an editable list of structure members that ends its input in an entry
 * row. Create must succeed before the other methods are of use, as they work by messages and calls
 * on its window. Content travels in and out as a whole through Show and Read, while
 * CompleteCurrentRow tidies a row after an edit and moves the entry marker on. A drag runs from
 * OnRowPressed, which captures the mouse, through OnMouseMoved, which tracks the target row, to
 * EndDrag, which returns that row and resets the state.
 */
#include "painters/structure/member_grid.h"

#include "kz/ravelin/control.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kEntryMarker[] = L"\u00E8";
constexpr wchar_t kFirstType[] = L"string";

using RavelinText = Unique<wchar_t*, rve_FreeString>;

} // namespace

void MemberGrid::Create(HWND parent)
{
    RavelinObject* body = rve_ObjectLoad(nullptr, 0, L"structure_body");
    m_grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0, parent, 0,
                               nullptr, body);
    // No control took the body over, so it is destroyed here.
    if (!m_grid)
        return rve_ObjectDestroy(body);
    Modify(L"dragline.visible=FALSE");
    // The two heights place the drag line later.
    m_headerHeight = Describe(L"ravelin.header.height");
    m_detailHeight = Describe(L"ravelin.detail.height");
    Show({});
}

LRESULT MemberGrid::Send(UINT message, int row, WPARAM wParam) const
{
    return SendMessageW(m_grid, message, wParam, row);
}

HWND MemberGrid::EditWindow() const
{
    return FromParam<HWND__>(Send(rvm::GetEditWindow));
}

int MemberGrid::Describe(const wchar_t* property) const
{
    // RavelinText frees the string that rve_Describe returns. A value that is not a number counts
    // as 0.
    return ParseInt(RavelinText(rve_Describe(m_grid, property)).get()).value_or(0);
}

void MemberGrid::Modify(const std::wstring& assignments) const
{
    rve_FreeString(rve_Modify(m_grid, assignments.c_str()));
}

// Widths go by the height of the view's font. A wide grid gives its room to spare mostly to the comment, then to the
// name.
void MemberGrid::Place(const RECT& bounds, int unit) const
{
    constexpr int kRule = 3; // what each column leaves to the line between
    MoveTo(m_grid, bounds);
    int name = 8 * unit;
    int type = 4 * unit;
    int comment = kRule;
    // The fixed 14 units are 2 for the row buttons, 8 for the name and 4 for the type. With unit
    // 16 and a width of 304, spare is 80 and share 10: name 148, type 74, comment 50, which with
    // 32 for the buttons makes 304. Without spare room the comment's width comes to 0.
    if (const int spare = Width(ClientRect(m_grid)) - 14 * unit; spare > 0) {
        const int share = spare / 8;
        name += 2 * share;
        type += share;
        comment = spare - 3 * share;
    }
    // Painting is off so that the four width changes show as one. Turning it on again does not
    // repaint by itself, hence the InvalidateRect below.
    SendMessageW(m_grid, WM_SETREDRAW, FALSE, 0);
    Modify(Format(L"var_row.width=%d", 2 * unit - kRule));
    Modify(Format(L"var_name.width=%d", name - kRule));
    Modify(Format(L"var_type.width=%d", type - kRule));
    Modify(Format(L"var_comment.width=%d", comment - kRule));
    SendMessageW(m_grid, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_grid, nullptr, TRUE);
    UpdateWindow(m_grid);
}

std::wstring MemberGrid::Text(int row, Column column) const
{
    // A negative length counts as empty text. The call below is told one character more, for the
    // terminating null.
    std::wstring text(std::max(rve_GetItemStringLength(m_grid, row, column), 0), L'\0');
    rve_GetItemString(m_grid, row, column, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

MemberGrid::Content MemberGrid::Read() const
{
    Content content{{}, m_entryRow};
    for (int row = 1, count = static_cast<int>(Send(rvm::GetRowCount)); row <= count; ++row)
        content.rows.push_back({Text(row, kType), Text(row, kName), Text(row, kComment)});
    return content;
}

void MemberGrid::Show(const Content& content)
{
    Send(rvm::Reset);
    for (const KZWS_StructureRow& member : content.rows) {
        const int row = static_cast<int>(Send(rvm::InsertRow));
        rve_SetItem(m_grid, row, kType, member.type.c_str());
        rve_SetItem(m_grid, row, kName, member.name.c_str());
        rve_SetItem(m_grid, row, kComment, member.comment.c_str());
    }
    // The anchor is a row number of the old content, so it is forgotten. An entry row of 0 asks
    // for a new one after the last: with three rows, at row 4.
    m_entryRow = content.entryRow;
    m_anchorRow = 0;
    if (m_entryRow)
        rve_SetItem(m_grid, m_entryRow, kMarker, kEntryMarker);
    else
        AddEntryRow(static_cast<int>(content.rows.size()) + 1, L"");
    GoTo(m_entryRow, kName);
}

// A shown structure's entry row starts without a type; one that follows an accepted member proposes that
// member's type, or the first type after the first row.
void MemberGrid::AddEntryRow(int row, const std::wstring& type)
{
    m_entryRow = static_cast<int>(Send(rvm::InsertRow, row));
    rve_SetItem(m_grid, row, kType, type.c_str());
    rve_SetItem(m_grid, row, kMarker, kEntryMarker);
}

void MemberGrid::AcceptText() const
{
    Send(rvm::AcceptText);
}

void MemberGrid::GoTo(int row, Column column) const
{
    rve_SetCurrentCell(m_grid, row, column);
}

void MemberGrid::CompleteCurrentRow()
{
    const int row = static_cast<int>(Send(rvm::GetRow));
    // Writes a cell only when its text really changes.
    const auto tidy = [&](Column column, const std::wstring& text) {
        if (text != Text(row, column))
            rve_SetItem(m_grid, row, column, text.c_str());
    };
    const std::wstring type = ExpandTypeName(Trim(Text(row, kType)));
    // An empty type takes that of the row above, or the first type in row 1.
    tidy(kType, !type.empty() ? type : row > 1 ? Text(row - 1, kType) : kFirstType);
    // Blanks after a name are cut; blanks before it make it a name that is refused.
    std::wstring name = Text(row, kName);
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so all of it is
    // cut and the entry row counts as unused.
    name.erase(name.find_last_not_of(L' ') + 1);
    tidy(kName, name);
    if (row == m_entryRow && !Text(row, kName).empty()) {
        tidy(kMarker, L"");
        AddEntryRow(row + 1, row > 1 ? Text(row, kType) : kFirstType);
    }
}

std::vector<int> MemberGrid::SelectedRows() const
{
    std::vector<int> rows;
    // Each call is given the last row found and answers with the next selected one; 0 ends the
    // search.
    for (int row = 0; (row = static_cast<int>(Send(rvm::GetSelectedRow, row))) != 0;)
        rows.push_back(row);
    return rows;
}

std::vector<int> MemberGrid::RowsToActOn() const
{
    const std::vector<int> selected = SelectedRows();
    return selected.empty() ? std::vector{static_cast<int>(Send(rvm::GetRow))} : selected;
}

int MemberGrid::CurrentRow() const
{
    return static_cast<int>(Send(rvm::GetRow));
}

void MemberGrid::Select(int row) const
{
    Send(rvm::SelectRow, row, TRUE);
}

void MemberGrid::DeselectAll() const
{
    // Row 0 stands for all rows here.
    Send(rvm::SelectRow, 0, FALSE);
}

bool MemberGrid::OnRowPressed()
{
    if (Send(rvm::GetClickedColumn) != kMarker) {
        DeselectAll();
        return false;
    }
    const int row = static_cast<int>(Send(rvm::GetClickedRow));
    GoTo(m_entryRow, kName);
    SendMessageW(EditWindow(), EM_SETSEL, 0, 0);
    if (IsKeyDown(VK_SHIFT)) {
        // Without an anchor a Shift-press changes nothing, but still counts as handled. With
        // anchor 5 and a press on 2, rows 2 to 5 become the selection.
        if (!m_anchorRow)
            return true;
        DeselectAll();
        for (int between = std::min(row, m_anchorRow); between <= std::max(row, m_anchorRow); ++between)
            Send(rvm::SelectRow, between, TRUE);
        return true;
    }
    const bool wasSelected = Send(rvm::IsSelected, row);
    // A plain press on a selected row keeps the whole selection, so that several rows can be
    // dragged together. With Ctrl the pressed row alone is switched over.
    if (!wasSelected && !IsKeyDown(VK_CONTROL))
        DeselectAll();
    Send(rvm::SelectRow, row, !wasSelected || !IsKeyDown(VK_CONTROL));
    // Only a plain press anchors a Shift-press, and may start a drag.
    if (!IsKeyDown(VK_CONTROL)) {
        if (!wasSelected)
            m_anchorRow = row;
        m_pressedRow = row;
        SetCapture(m_grid);
    }
    return true;
}

bool MemberGrid::OnMouseMoved()
{
    int row = 0;
    int column = 0;
    rve_GetCellAtPointer(m_grid, &row, &column);
    // Capture tells that a button press is still held. Until there is a target, the pressed row
    // serves for comparison, so moving within it starts no drag.
    if (GetCapture() != m_grid || !row || row == (m_dragTarget ? m_dragTarget : m_pressedRow))
        return false;
    m_dragTarget = row;
    // The top edge of the row: with a header of 20 and rows of 16, row 3 begins at 52.
    const int y = m_headerHeight + (row - 1) * m_detailHeight;
    // Hidden while its two ends are set one after the other, or it could show slanted.
    Modify(L"dragline.visible=FALSE");
    Modify(Format(L"dragline.y1=%d", y));
    Modify(Format(L"dragline.y2=%d", y));
    Modify(L"dragline.visible=TRUE");
    return true;
}

// Rows dropped among themselves stay where they are.
int MemberGrid::EndDrag()
{
    if (GetCapture() == m_grid)
        ReleaseCapture();
    if (m_dragTarget)
        Modify(L"dragline.visible=FALSE");
    const int target = std::exchange(m_dragTarget, 0);
    const std::vector<int> selected = SelectedRows();
    // With rows 2 and 5 selected, targets 3 and 4 give 0, while 2 or 6 is returned as it is.
    // Without a drag the target is already 0.
    return selected.empty() || (target > selected.front() && target < selected.back()) ? 0 : target;
}

} // namespace kz
