// The navigation bar's window: its lists' places, the splitters between them and the drawing of entries.
#include "kz/shell/util.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/navigation_bar.h"
#include "scripteditor/editor/resources.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kWindowClass[] = L"CQN_Combo";
// The ids run in the order of Lists(), because GetListId adds the list's number to the first one.
constexpr int kObjectListId = 207;
constexpr int kScriptListId = 208;
constexpr int kAncestorListId = 209;
constexpr int kFontHeight = 13;
constexpr int kRowsInOpenList = 15;
constexpr int kMarkLeft = 3;
constexpr int kMarkGap = 2;
constexpr int kDragBarWidth = 6;
constexpr UINT kMarkPictures[] = {editor_picture::ScriptedHere, editor_picture::ScriptedHereAndAbove,
                                  editor_picture::ScriptedAbove};

HCURSOR SplitterCursor()
{
    return LoadCursorW(ThisModule(), MAKEINTRESOURCEW(editor_picture::SplitterCursor));
}

// A mark is stretched from its bitmap to the entry's text height; its background, the colour of its first pixel, lets
// the entry show through.
void DrawMark(HDC target, HBITMAP mark, const RECT& place)
{
    BITMAP size{};
    // A bitmap that failed to load is simply not drawn.
    if (!mark || !GetObjectW(mark, sizeof size, &size))
        return;
    const UniqueDC source(CreateCompatibleDC(target));
    const SelectedObject chosen(source.get(), mark);
    TransparentBlt(target, place.left, place.top, place.right - place.left, place.bottom - place.top, source.get(), 0,
                   0, size.bmWidth, size.bmHeight, GetPixel(source.get(), 0, 0));
}

} // namespace

void CQN_Combo::CreateBar(HWND parent)
{
    RegisterClass(kWindowClass, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ThisModule(), nullptr, SplitterCursor(),
                  COLOR_BTNFACE);
    Create(kWindowClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, 0, parent, 0,
           ThisModule());
    m_listOrder = ListOrderSetting();
    CreateLists();
}

void CQN_Combo::OnFinalMessage()
{
    m_callback = nullptr;
    // Release comes last, since it may delete this object.
    Release();
}

HRESULT CQN_Combo::CreateLists()
{
    // Lists from an earlier call go first, before the font they use is replaced below.
    for (CQN_ComboChild* list : Lists())
        list->Destroy();
    // An empty setting for this kind word leaves the bar without lists, so other methods must cope
    // with lists that have no window.
    if (SettingText((L"EditorDropdowns" + m_kindWord).c_str(), m_defaultValue.c_str()).empty())
        return S_OK;

    m_font.reset(
        CreateFontW(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    const WindowDC screen(nullptr);
    const SelectedObject font(screen, m_font.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    // Measured before the lists are made, as an owner-drawn list sends WM_MEASUREITEM while it is
    // being created and the answer uses this height.
    m_textHeight = metrics.tmHeight;

    m_objects.CreateIn(m_window, kObjectListId, false, m_font.get(), text::ObjectListTip);
    m_scripts.CreateIn(m_window, kScriptListId, true, m_font.get(), text::ScriptListTip);
    m_ancestors.CreateIn(m_window, kAncestorListId, true, m_font.get(), text::AncestorListTip);
    for (size_t i = 0; i < m_marks.size(); ++i)
        m_marks[i].reset(static_cast<HBITMAP>(
            LoadImageW(ThisModule(), MAKEINTRESOURCEW(kMarkPictures[i]), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT)));
    LayoutLists(ClientRect(m_window).right);
    FillObjectList();
    return S_OK;
}

LRESULT CQN_Combo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: OnListNotification(FromParam<HWND__>(lParam), HIWORD(wParam)); return 0;
    case WM_MEASUREITEM: FromParam<MEASUREITEMSTRUCT>(lParam)->itemHeight = m_textHeight + 2; return TRUE;
    case WM_DRAWITEM: DrawEntry(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_PAINT: PaintSplitters(); return 0;
    case WM_LBUTTONDOWN: BeginSplitterDrag(PointFrom(lParam).x); return 0;
    case WM_MOUSEMOVE: MoveSplitterDrag(PointFrom(lParam).x); return 0;
    case WM_LBUTTONUP:
        // The last position counts even if no move message brought it.
        MoveSplitterDrag(PointFrom(lParam).x);
        EndSplitterDrag(true);
        return 0;
    // Both give up a drag and keep the former widths.
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE: EndSplitterDrag(false); return 0;
    case WM_SETCURSOR: {
        // The bar also gets the mouse where it lies over a disabled list.
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(m_window, &cursor);
        SetCursor(SplitterAt(cursor.x) || m_drag ? SplitterCursor() : LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    default: return KZWnd::WindowProc(message, wParam, lParam);
    }
}

void CQN_Combo::OnListNotification(HWND window, int code)
{
    for (CQN_ComboChild* list : Lists()) {
        if (list->Window() != window)
            continue;
        if (code == CBN_DROPDOWN || code == CBN_CLOSEUP)
            list->ShowTip(code == CBN_CLOSEUP);
        // In an open list the selection can change with each arrow key, so the choice counts when
        // the list closes. In a closed list a changed selection is the choice.
        if (code == CBN_CLOSEUP || (code == CBN_SELCHANGE && !list->IsOpen()))
            OnListChosen(*list);
    }
}

void CQN_Combo::LayoutLists(int width)
{
    // In a bar of 408 with 40%40%20 the lists run from 0 to 160, 164 to 324 and 328 to 408.
    const auto [first, second] = m_widths.Splitters(width);
    // The height of a combo box includes its opened part, so this sets how far it drops down, not
    // the height of the bar.
    const int height = kRowsInOpenList * m_textHeight;
    MoveTo(m_objects.Window(), {0, 0, first, height});
    MoveTo(m_scripts.Window(), {first + ListWidths::kSplitterWidth, 0, second, height});
    MoveTo(m_ancestors.Window(), {second + ListWidths::kSplitterWidth, 0, width, height});
    InvalidateRect(m_window, nullptr, TRUE);
}

HRESULT CQN_Combo::MoveBar(int left, int top, int right, int, int* height)
{
    // The lists are placed first, because the closed object list then gives the bar its height.
    // Without lists the height is 0.
    LayoutLists(right - left);
    const int listHeight = m_objects.Window() ? Height(ScreenRect(m_objects.Window())) : 0;
    MoveTo(m_window, {left, top, right, top + listHeight});
    RestrictGlobalFunctionLists();
    return Answer(height, listHeight);
}

HRESULT CQN_Combo::SetLayout(const wchar_t* layout)
{
    m_widths = ListWidths::Parse(OrEmpty(layout));
    LayoutLists(ClientRect(m_window).right);
    return S_OK;
}

void CQN_Combo::RestrictGlobalFunctionLists()
{
    if (!m_settings.globalFunction)
        return;
    // Among the declarations the script list names the sections, so it stays usable; ancestors do
    // not apply to a global function.
    m_scripts.Enable(ShowsDeclarations());
    m_ancestors.Enable(false);
    m_ancestorsStale = true;
}

HRESULT CQN_Combo::EnableLists()
{
    // Enabled first and then restricted, so a global function does not get back lists it cannot
    // use. The ancestor list is left to FillAncestors.
    m_objects.Enable(true);
    m_scripts.Enable(true);
    RestrictGlobalFunctionLists();
    return S_OK;
}

HRESULT CQN_Combo::DisableObjectList()
{
    m_objects.Enable(false);
    return S_OK;
}

HRESULT CQN_Combo::CloseLists()
{
    for (CQN_ComboChild* list : Lists())
        list->Close();
    return S_OK;
}

HRESULT CQN_Combo::OpenList(int list)
{
    // A number outside 1 to 3 does no more than this.
    CloseLists();
    // The object list always holds its fixed entries; the others open only with something to choose.
    if (list == 1 || (list >= 2 && list <= static_cast<int>(Lists().size()) && Lists()[list - 1]->Count() > 0))
        Lists()[list - 1]->Open();
    return S_OK;
}

HRESULT CQN_Combo::GetListId(int list, WORD* id)
{
    // Counted from 0: list 2 gives 209. A number out of range still answers S_OK and leaves id
    // untouched.
    return list >= 0 && list < static_cast<int>(Lists().size()) ? Answer(id, kObjectListId + list) : S_OK;
}

ScriptMark CQN_Combo::MarkOf(const CQN_ComboChild& list, const ScriptEntry& entry) const
{
    const bool ancestor = &list == &m_ancestors;
    // In the ancestor list the class varies from entry to entry and the script is fixed; in the
    // script list it is the other way round.
    const ClassHandle type = ancestor ? entry.type : m_objects.Chosen().type;
    const ScriptEntry script = ancestor ? m_scripts.Chosen() : entry;
    // Declarations are looked up by section name, before the test for a script index.
    if (ShowsDeclarations())
        return Contents().ChooseSectionMark(type, script.text);
    return script.script == kNoScript ? ScriptMark::None
                                      : Contents().ChooseScriptMark(type, script.script, ShowsFunctions());
}

void CQN_Combo::DrawEntry(const DRAWITEMSTRUCT& item)
{
    const CQN_ComboChild& list = item.CtlID == kScriptListId ? m_scripts : m_ancestors;
    const bool disabled = !list.IsEnabled();
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
    // An empty combo box asks with an item of -1, which as an unsigned number is past the end of
    // the entries, so only the background is drawn.
    if (item.itemID >= list.Entries().size())
        return;
    const ScriptEntry& entry = list.Entries()[item.itemID];
    // The pictures leave out None, hence the 1 taken from the mark.
    if (const ScriptMark mark = MarkOf(list, entry); mark != ScriptMark::None)
        DrawMark(item.hDC, m_marks[static_cast<size_t>(mark) - 1].get(),
                 {item.rcItem.left + kMarkLeft, item.rcItem.top, item.rcItem.left + kMarkLeft + m_textHeight,
                  item.rcItem.top + m_textHeight});

    const bool selected = item.itemState & ODS_SELECTED;
    RECT bounds = item.rcItem;
    // Room for a mark is kept even when there is none, so the texts line up: with a text height of
    // 13 they start 18 pixels in.
    bounds.left += kMarkLeft + m_textHeight + kMarkGap;
    bounds.top += 1;
    if (selected)
        FillRect(item.hDC, &bounds, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    DrawTextW(item.hDC, entry.text.c_str(), -1, &bounds, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The focus frame belongs to the closed field, not to the rows of the open list.
    if (selected && (item.itemState & ODS_COMBOBOXEDIT))
        DrawFocusRect(item.hDC, &bounds);
}

void CQN_Combo::PaintSplitters()
{
    const PaintDC dc(m_window);
    const RECT client = ClientRect(m_window);
    for (const int left : m_widths.Splitters(client.right)) {
        RECT splitter{left, 0, left + ListWidths::kSplitterWidth, client.bottom};
        DrawEdge(dc, &splitter, BDR_RAISEDINNER, BF_RECT);
    }
}

std::optional<int> CQN_Combo::SplitterAt(int x) const
{
    const auto splitters = m_widths.Splitters(ClientRect(m_window).right);
    for (size_t i = 0; i < splitters.size(); ++i) {
        // The right edge is excluded: a splitter at 160 takes 160 to 163.
        if (x >= splitters[i] && x < splitters[i] + ListWidths::kSplitterWidth)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

void CQN_Combo::BeginSplitterDrag(int x)
{
    if (const auto splitter = SplitterAt(x)) {
        m_drag = SplitterDrag{*splitter, x};
        // With the mouse captured, moves and the release reach the bar even outside it.
        SetCapture(m_window);
        InvertDragBar();
    }
}

void CQN_Combo::MoveSplitterDrag(int x)
{
    if (!m_drag)
        return;
    // Inverting the same place twice restores it, so the bar is erased at the old x before x
    // changes.
    InvertDragBar();
    m_drag->x = x;
    InvertDragBar();
}

void CQN_Combo::EndSplitterDrag(bool apply)
{
    if (!m_drag)
        return;
    // The bar must be erased while m_drag still holds its position.
    InvertDragBar();
    const auto [splitter, x] = *std::exchange(m_drag, std::nullopt);
    ReleaseCapture();
    if (apply) {
        m_widths.MoveSplitter(splitter, x, ClientRect(m_window).right);
        LayoutLists(ClientRect(m_window).right);
    }
}

void CQN_Combo::InvertDragBar() const
{
    // Not clipped by the lists, over which the bar is dragged.
    const HDC dc = GetDCEx(m_window, nullptr, DCX_CACHE | DCX_PARENTCLIP);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // The bar is centred on the mouse: an x of 200 covers 197 to 202. Callers must have m_drag
    // set.
    PatBlt(dc, m_drag->x - kDragBarWidth / 2, 0, kDragBarWidth, ClientRect(m_window).bottom, PATINVERT);
    ReleaseDC(m_window, dc);
}

} // namespace kz
