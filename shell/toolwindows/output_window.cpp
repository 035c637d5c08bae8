#include "shell/toolwindows/output_window.h"

#include "kz/runtime/toolbar.h"
#include "kz/shared/list_controls.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "shell/core/texts.h"
#include "shell/toolwindows/output_commands.h"
#include "shell/toolwindows/panes.h"
#include "shell/toolwindows/texts.h"
#include "shell/toolwindows/tool_windows.h"
#include "shell/util/message_list_dialog.h"
#include "support/clipboard.h"
#include "support/file.h"
#include "support/path.h"
#include "support/services.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kTabControl = 1000;
constexpr int kFirstList = 100;
constexpr size_t kMaxTabs = 12;

// Lines are shown in batches, so that a flood of them costs little more than storing it.
constexpr UINT_PTR kCatchUpTimer = 1;
constexpr UINT kCatchUpDelay = 50;

using namespace output_command;

// The lists are the tab control's children, and what they tell their owner is passed on from here. A list that is
// cleared reports every line as deleted, which the window has no use for: to let each of those reach it would cost a
// flood of output as much again.
WNDPROC g_tabControlProcedure = nullptr;

LRESULT CALLBACK ListOwnerProc(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DELETEITEM: return TRUE;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_COMMAND:
    case WM_CTLCOLORLISTBOX: return SendMessageW(GetParent(tabs), message, wParam, lParam);
    default: return CallWindowProcW(g_tabControlProcedure, tabs, message, wParam, lParam);
    }
}

COLORREF LinkColor()
{
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    return (GetRValue(text) + GetGValue(text) + GetBValue(text)) / 3 <= 128 ? RGB(0, 0, 128) : RGB(0, 255, 255);
}

} // namespace

COutput::COutput(tagThis* context) : PaneWindow(context, L"COutput") {}

COutput::~COutput() = default;

HRESULT COutput::Create(int id)
{
    KZ_RETURN_IF_FAILED(CreatePane(id));
    // Rows of tabs end where their labels end.
    m_tabControl = CreateChild(kSharedTabClass, WS_VISIBLE | WS_CLIPCHILDREN | TCS_RAGGEDRIGHT, 0, kTabControl);
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_tabControl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListOwnerProc)));
    if (previous != &ListOwnerProc)
        g_tabControlProcedure = previous;
    UpdateFont();
    AddTab(KZ_UtilGetDefaultMessageTabName());
    ShowTab(0);
    EnableMessageNavigation(m_context, false);
    return S_OK;
}

COutput* COutput::Find(IKZ_ServiceTable* services)
{
    HWND window = nullptr;
    const auto dock = FindService<IKZ_Dock>(services);
    if (!dock || FAILED(dock->GetDockedWindow(dock::Output, &window)))
        return nullptr;
    // The window answers its object.
    return static_cast<COutput*>(FromParam<PaneWindow>(SendMessageW(window, WM_USER, 0, 0)));
}

OutputTab* COutput::FindTab(std::wstring_view name) const
{
    return m_view ? TabNamed(name) : nullptr;
}

OutputTab* COutput::TabNamed(std::wstring_view name) const
{
    const auto found = std::ranges::find_if(m_tabs, [&](const auto& tab) { return tab->Name() == name; });
    return found == m_tabs.end() ? nullptr : found->get();
}

size_t COutput::IndexOf(const OutputTab& tab) const
{
    return std::ranges::find(m_tabs, &tab, &std::unique_ptr<OutputTab>::get) - m_tabs.begin();
}

OutputTab& COutput::SelectOrMakeTab(const std::wstring& name)
{
    if (!m_view)
        return CurrentTab();
    if (!FindTab(name) && m_tabs.size() < kMaxTabs)
        AddTab(name);
    const OutputTab* tab = FindTab(name);
    if (const size_t index = tab ? IndexOf(*tab) : 0; index != m_current)
        ShowTab(index);
    return CurrentTab();
}

void COutput::AddTab(std::wstring name)
{
    const int index = static_cast<int>(m_tabs.size());
    const TCITEMW item{.mask = TCIF_TEXT, .pszText = name.data()};
    TabCtrl_InsertItem(m_tabControl, index, &item);
    constexpr DWORD kStyle =
        WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY;
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr, WS_CHILD | WS_CLIPSIBLINGS | kStyle, 0, 0, 0, 0,
                                m_tabControl, FromParam<HMENU__>(INT_PTR{kFirstList + index}), ThisModule(), nullptr);
    m_tabs.push_back(std::make_unique<OutputTab>(std::move(name), list));
    m_tabs.back()->SetFont(m_font.get(), m_metrics.tmHeight);
    Layout();
}

void COutput::ShowTab(size_t index)
{
    CatchUp();
    m_current = index;
    TabCtrl_SetCurSel(m_tabControl, index);
    SetWindowPos(CurrentTab().List(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    for (const auto& tab : m_tabs) {
        if (tab.get() != &CurrentTab())
            ShowWindow(tab->List(), SW_HIDE);
    }
}

void COutput::SetHasLinks(bool hasLinks)
{
    m_hasLinks = hasLinks;
    EnableMessageNavigation(m_context, hasLinks);
    if (m_view)
        m_view->SetHasLinks(hasLinks);
}

void COutput::AddLineToTab(const wchar_t* text, const OutputLineRecord* record, const std::wstring& name)
{
    OutputTab& tab = SelectOrMakeTab(name);
    tab.Add(text, record);
    if (record)
        SetHasLinks(true);
    if (!std::exchange(m_catchingUp, true))
        SetTimer(m_window, kCatchUpTimer, kCatchUpDelay, nullptr);
}

// Only the current tab can be behind.
void COutput::CatchUp()
{
    if (std::exchange(m_catchingUp, false)) {
        KillTimer(m_window, kCatchUpTimer);
        CurrentTab().CatchUp();
    }
}

void COutput::ClearTab(OutputTab& tab)
{
    tab.Clear();
    SetHasLinks(false);
}

// Closing any tab ends the running operation, which may have written to it.
void COutput::RemoveTab(OutputTab& tab)
{
    ShowTab(IndexOf(tab));
    if (BOOL running = FALSE; m_view && SUCCEEDED(m_view->IsInOperation(&running)) && running) {
        m_view->EndOperation();
        ShowTab(IndexOf(tab));
    }
    CatchUp();
    ClearTab(tab);
    const size_t index = IndexOf(tab);
    if (index == 0)
        return;

    TabCtrl_DeleteItem(m_tabControl, index);
    m_tabs.erase(m_tabs.begin() + index);
    for (size_t later = index; later < m_tabs.size(); ++later)
        SetWindowLongPtrW(m_tabs[later]->List(), GWLP_ID, kFirstList + later);
    m_current = std::min(m_current, m_tabs.size() - 1);
    ShowTab(index - 1);
}

void COutput::UpdateFont()
{
    LOGFONTW description{};
    GetObjectW(KZ_UtilGetProfFont(m_context), sizeof description, &description);
    UniqueFont font(CreateFontIndirectW(&description));
    {
        const WindowDC dc(m_window);
        const SelectedObject selected(dc, font.get());
        GetTextMetricsW(dc, &m_metrics);
    }
    SendMessageW(m_tabControl, WM_SETFONT, AsParam(font.get()), TRUE);
    for (const auto& tab : m_tabs)
        tab->SetFont(font.get(), m_metrics.tmHeight);
    m_font = std::move(font);
    Layout();
}

void COutput::Layout()
{
    if (!m_tabControl)
        return;
    const RECT area = ContentRect();
    MoveTo(m_tabControl, area);
    // The lists sit one pixel inside the tab control, below its row of tabs.
    RECT row{};
    TabCtrl_GetItemRect(m_tabControl, 0, &row);
    const RECT page{1, row.bottom + 1, Width(area) - 2, Height(area) - 3};
    for (const auto& tab : m_tabs)
        MoveTo(tab->List(), page);
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT COutput::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER: CatchUp(); return 0;
    case WM_DRAWITEM: DrawLine(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_CONTEXTMENU: OnContextMenu(PointFrom(lParam)); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY:
        if (FromParam<NMHDR>(lParam)->code == TCN_SELCHANGE)
            ShowTab(TabCtrl_GetCurSel(m_tabControl));
        return 0;
    default: return PaneWindow::OnMessage(message, wParam, lParam);
    }
}

void COutput::OnCommand(CommandId command, int code)
{
    switch (command) {
    case Stop:
    case cmd::StopOperation: stopRequested = skipRequested = true; break;
    case Skip:
    case cmd::SkipOperation: skipRequested = true; break;
    case Next:
    case cmd::NextMessage: SelectRecord(1); break;
    case Previous:
    case cmd::PreviousMessage: SelectRecord(-1); break;
    case Edit: OpenSelected(false); break;
    case EditSource: OpenSelected(true); break;
    case Clear: ClearTab(CurrentTab()); break;
    case CloseTab: RemoveTab(CurrentTab()); break;
    case PrintTab: Print(); break;
    case SaveTab: Save(); break;
    case CopyTab:
        if (const WaitCursor wait; CurrentTab().Count() > 0)
            CopyTextToClipboard(m_window, CurrentTab().Text());
        break;
    default:
        if (command == kFirstList + m_current && code == LBN_DBLCLK)
            OpenSelected(false);
    }
}

void COutput::OnContextMenu(POINT point)
{
    const UniqueMenu bar(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(tool_window_res::OutputMenu)));
    const HMENU menu = GetSubMenu(bar.get(), 0);
    const auto enable = [menu](std::initializer_list<CommandId> commands, bool enabled) {
        for (const CommandId command : commands)
            EnableMenuItem(menu, command, enabled ? MF_ENABLED : MF_GRAYED);
    };
    const OutputTab& tab = CurrentTab();
    enable({Skip, Stop}, false);
    enable({Next, Previous}, m_hasLinks);
    enable({Edit, EditSource}, tab.SelectedRecord());
    enable({Clear, PrintTab, CopyTab, SaveTab}, tab.Count() > 0);
    enable({CloseTab}, m_current > 0);

    if (const RECT list = ScreenRect(tab.List()); point.x == -1 && point.y == -1)
        point = {list.left, list.top};
    ShowPopupMenu(menu, point, m_window);
}

void COutput::DrawLine(const DRAWITEMSTRUCT& item) const
{
    const bool disabled = item.itemState & ODS_DISABLED;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &item.rcItem,
             GetSysColorBrush(selected   ? COLOR_HIGHLIGHT
                              : disabled ? COLOR_BTNFACE
                                         : COLOR_WINDOW));
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
    if (static_cast<int>(item.itemID) < 0)
        return;

    const COLORREF plain = item.itemData ? LinkColor() : GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(item.hDC, disabled   ? GetSysColor(COLOR_GRAYTEXT)
                           : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                      : plain);
    SetBkMode(item.hDC, TRANSPARENT);
    const std::wstring line = ListBoxText(item.hwndItem, item.itemID);
    TextOutW(item.hDC, item.rcItem.left + m_metrics.tmAveCharWidth, item.rcItem.top, line.c_str(),
             static_cast<int>(line.size()));
}

void COutput::OpenSelected(bool editSource) const
{
    if (const OutputLineRecord* record = CurrentTab().SelectedRecord(); record && m_view)
        ComPtr<IKZ_MessagingView>(m_view)->OpenLink(record, editSource);
}

void COutput::SelectRecord(int step)
{
    CatchUp();
    if (!CurrentTab().SelectRecord(step))
        MessageBeep(MB_OK);
}

void COutput::Print() const
{
    std::vector<std::wstring> lines = CurrentTab().Lines();
    std::erase(lines, L"");
    PrintLines(m_context, m_window, L"", lines);
}

void COutput::Save() const
{
    wchar_t path[MAX_PATH] = {};
    const std::wstring caption = LoadText(text::SaveOutputCaption);
    if (!KZ_FileSaveDlg(m_context, nullptr, caption.c_str(), LoadText(text::SaveOutputExtension).c_str(),
                        LoadText(text::SaveOutputFilter).c_str(), path, nullptr))
        return;
    if (FileExists(path)
        && _KZ_UtilMsgBox(m_context, nullptr, caption.c_str(), MB_ICONQUESTION | MB_YESNO, ThisModule(),
                          text::AskReplaceOutputFile, path)
               != IDYES)
        return;
    if (FAILED(SaveFile(path, Encode(CurrentTab().Text(), Encoding::Utf16LE))))
        ShowError(m_context, text::CannotCreateFile, FileNameOf(path));
}

HRESULT KZ_CreateOutputWindow(tagThis* context, int id)
{
    std::unique_ptr<COutput> window(new (std::nothrow) COutput(context));
    if (!window)
        return E_OUTOFMEMORY;
    KZ_RETURN_IF_FAILED(window->Create(id));
    // It now goes with its window.
    window.release();
    return S_OK;
}

void ToolWindowFontChanged(tagThis* context)
{
    if (COutput* output = COutput::Find(context->services))
        output->UpdateFont();
    SystemTreeFontChanged(context);
}

void EnableMessageNavigation(const tagThis* context, bool enable)
{
    const UINT state = enable ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(context->frameBlock->runMenu, cmd::NextMessage, state);
    if (EnableMenuItem(context->frameBlock->runMenu, cmd::PreviousMessage, state) != static_cast<BOOL>(state))
        vm_ToolbarRefresh(context->toolThis, FALSE);
}

} // namespace kz
