#include "platform/ravelin/cell_editor.h"

#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kListHeight = 260;
// An edit box's border and the margin inside it, above and below its line.
constexpr int kEditFrame = 6;

// The field is as tall as its line and stands in the middle of a taller cell, where the cell's own text sits.
int FieldTop(const RECT& cell, int fieldHeight)
{
    return cell.top + std::max(0, (Height(cell) - fieldHeight) / 2);
}

int LineHeight(HWND field)
{
    const WindowDC dc(field);
    const SelectedObject font(dc, FontOf(field));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

} // namespace

void CellEditor::Create(HWND grid, bool rightToLeft)
{
    m_grid = grid;
    m_rightToLeft = rightToLeft;
    CreateFields();
}

void CellEditor::SetRightToLeft(bool rightToLeft)
{
    if (rightToLeft == m_rightToLeft)
        return;
    Close();
    DestroyWindow(m_edit);
    DestroyWindow(m_combo);
    m_values.clear();
    m_rightToLeft = rightToLeft;
    CreateFields();
}

void CellEditor::CreateFields()
{
    const auto create = [this](const wchar_t* windowClass, DWORD style, DWORD exStyle) {
        const HWND field = CreateWindowExW(m_rightToLeft ? exStyle : 0, windowClass, L"", WS_CHILD | style, 0, 0, 0,
                                           kListHeight, m_grid, nullptr, ThisModule(), nullptr);
        SendMessageW(field, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
        return field;
    };
    m_edit = create(WC_EDITW, WS_BORDER | ES_AUTOHSCROLL | (m_rightToLeft ? ES_RIGHT : 0), WS_EX_RTLREADING);
    // A drop-down list is mirrored whole, so that its button stands at the left and its texts from the right.
    m_combo = create(WC_COMBOBOXW, WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, WS_EX_LAYOUTRTL);
    m_comboEdit = GetWindow(m_combo, GW_CHILD);
    for (const HWND edit : {m_edit, m_comboEdit})
        SetWindowSubclass(edit, KeyFilter, 0, AsParam(this));
}

void CellEditor::Open(const ravelin::Element& column, const std::wstring& text,
                      const std::vector<ravelin::CodeEntry>& entries)
{
    const bool hadFocus = HasFocus() || GetFocus() == m_grid;
    const ravelin::EditStyle style = ravelin::EditStyleOf(column);
    const bool isList = style == ravelin::EditStyle::DropDownList || style == ravelin::EditStyle::DropDownObject;
    const HWND previous = std::exchange(m_shown, isList ? m_combo : m_edit);
    if (isList && entries != m_values) {
        m_values = entries;
        SendMessageW(m_combo, CB_RESETCONTENT, 0, 0);
        for (const ravelin::CodeEntry& value : m_values)
            SendMessageW(m_combo, CB_ADDSTRING, 0, AsParam(value.display.c_str()));
    }
    SendMessageW(EditWindow(), EM_LIMITTEXT, ravelin::TextLimit(column), 0);
    SetWindowTextW(m_shown, text.c_str());
    ShowWindow(m_shown, SW_SHOWNA);
    if (hadFocus)
        SetFocus(EditWindow());
    SendMessageW(EditWindow(), EM_SETSEL, 0, -1);
    if (previous && previous != m_shown)
        ShowWindow(previous, SW_HIDE);
}

void CellEditor::Place(const RECT& bounds) const
{
    if (!m_shown)
        return;
    const int oldWidth = Width(ClientRect(m_shown));
    if (m_shown == m_combo) {
        // A drop-down box keeps the height of its own field, which it is known by once placed.
        MoveWindow(m_combo, bounds.left, bounds.top, Width(bounds), kListHeight, TRUE);
        if (const int field = Height(ScreenRect(m_combo)); field < Height(bounds))
            SetWindowPos(m_combo, nullptr, bounds.left, FieldTop(bounds, field), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        const int height = std::min(Height(bounds), LineHeight(m_edit) + kEditFrame);
        MoveWindow(m_edit, bounds.left, FieldTop(bounds, height), Width(bounds), height, TRUE);
    }
    if (Width(ClientRect(m_shown)) != oldWidth)
        ScrollToStart();
}

// A field that took its text while it was narrower keeps the scroll that showed the caret then.
void CellEditor::ScrollToStart() const
{
    const HWND edit = EditWindow();
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, AsParam(&start), AsParam(&end));
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    SendMessageW(edit, EM_SETSEL, start, end);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void CellEditor::Close()
{
    const HWND shown = std::exchange(m_shown, nullptr);
    if (HasFocus())
        SetFocus(m_grid);
    if (shown)
        ShowWindow(shown, SW_HIDE);
}

std::wstring CellEditor::Text() const
{
    return WindowText(EditWindow());
}

bool CellEditor::IsGridKey(WPARAM key) const
{
    if (SendMessageW(m_combo, CB_GETDROPPEDSTATE, 0, 0))
        return key == VK_TAB;
    if ((key == VK_LEFT || key == VK_RIGHT) && !IsKeyDown(VK_SHIFT))
        return IsAtEdge((key == VK_RIGHT) != m_rightToLeft);
    return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_UP || key == VK_DOWN || key == VK_PRIOR
           || key == VK_NEXT;
}

// Left and Right lead out of the field once the caret stands at that end of the text, or while the text that the
// field opened with is still selected whole.
bool CellEditor::IsAtEdge(bool forward) const
{
    const HWND edit = EditWindow();
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, AsParam(&start), AsParam(&end));
    const DWORD length = static_cast<DWORD>(GetWindowTextLengthW(edit));
    if (start == 0 && end == length)
        return true;
    return start == end && start == (forward ? length : 0);
}

LRESULT CellEditor::KeyFilter(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    const CellEditor& editor = *FromParam<CellEditor>(self);
    if (message == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    if (message == WM_CHAR && (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE))
        return 0;
    if ((message == WM_KEYDOWN && editor.IsGridKey(wParam)) || message == WM_CONTEXTMENU || message == WM_MOUSEWHEEL)
        return SendMessageW(editor.m_grid, message, wParam, lParam);
    // The common controls keep a subclass's record until it is removed, even past the window's end.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(edit, KeyFilter, 0);
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace kz
