#include "kz/devservices/images.h"
#include "kz/plugins/generic.h"
#include "kz/runtime/window_host.h"
#include "kz/shell/entry.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/texts.h"
#include "shell/plugins/bstr.h"
#include "shell/toolwindows/panes.h"
#include "shell/toolwindows/texts.h"
#include "shell/toolwindows/tool_windows.h"
#include "shell/workspace/presentation.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/text.h"
#include "support/winbase/window.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kPageCount = 4;

// The pages that a tools component may add, in the order of their tabs, with what stands in for their own look.
constexpr struct {
    const wchar_t* name;
    const wchar_t* label;
    UINT icon;
} kViews[] = {
    {L"SysTree.Page", L"Page", tool_window_res::PageIcon},
    {L"SysTree.Language", L"Language", tool_window_res::LanguageIcon},
    {L"SysTree.Components", L"Components", tool_window_res::ComponentsIcon},
};

// The style words of the product's tab control: ragged right, and pictures alone with tips once the tabs overflow.
constexpr DWORD kFittingTabs = 0x40800;
constexpr DWORD kOverflowingTabs = 0x9040800;

// Added to the cache each time, under no key.
int IconResource(IKZ_ServiceTable* services, UINT icon)
{
    int index = 0;
    if (const auto images = FindService<IKZ_ImageListService>(services))
        images->AddIconResource(ThisModule(), icon, &index);
    return index;
}

// The view's own icon added to the cache; else its stand-in.
int ViewIcon(IKZ_ServiceTable* services, IGSView& view, UINT standIn)
{
    ComPtr<IPicture> picture;
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_NONE;
    int index = 0;
    const auto images = FindService<IKZ_ImageListService>(services);
    if (images && SUCCEEDED(view.GetIcon(picture.GetAddressOf())) && picture && SUCCEEDED(picture->get_Type(&type))
        && type == PICTYPE_ICON && SUCCEEDED(picture->get_Handle(&handle)) && handle
        && SUCCEEDED(images->AddIcon(reinterpret_cast<HICON>(static_cast<UINT_PTR>(handle)), &index)))
        return index;
    return IconResource(services, standIn);
}

std::wstring ViewCaption(IGSView& view, const wchar_t* standIn)
{
    BSTR caption = nullptr;
    const HRESULT result = view.GetCaption(&caption);
    const UniqueBstr owner(caption);
    return SUCCEEDED(result) && caption && *caption ? std::wstring(caption) : standIn;
}

// The tab control around the library manager's tree, with a page for each view of the web tools.
class CSystemTreeTab : public KZWnd {
public:
    CSystemTreeTab(tagThis* context, HWND tree) : m_context(context)
    {
        Subclass(GetParent(tree));
        SendMessageW(m_window, WM_SETFONT, AsParam(KZ_UtilGetProfFont(context)), FALSE);
        TabCtrl_SetImageList(m_window, SmallImages(context->services));

        m_pages[0] = tree;
        const bool designer = context->InMode(mode::Designer);
        AddTab(LoadText(designer ? text::ProjectColumn : text::WorkspaceTab),
               designer ? IconResource(context->services, tool_window_res::ProjectIcon)
                        : WorkspaceIcon(context->services));
        AddViews();

        s_tabControl = m_window;
        s_context = context;
        s_systemTree = nullptr;
        m_hook.reset(SetWindowsHookExW(WH_KEYBOARD, KeyboardHook, nullptr, GetCurrentThreadId()));
    }

    ~CSystemTreeTab() override
    {
        s_tabControl = nullptr;
        for (ComPtr<IGSView>& view : m_views) {
            if (view)
                view->Close();
        }
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER)
            return SelectNextTab();
        if (message == WM_NOTIFY && FromParam<NMHDR>(lParam)->hwndFrom == m_window
            && FromParam<NMHDR>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE)) {
            ShowPage(TabCtrl_GetCurSel(m_window));
            return 0;
        }
        const LRESULT result = KZWnd::WindowProc(message, wParam, lParam);
        if (message == WM_SIZE)
            Layout();
        return result;
    }

    // The tabs take the new display font: the shell has deleted the one they had.
    static void FontChanged(tagThis* context)
    {
        if (!s_tabControl)
            return;
        SendMessageW(s_tabControl, WM_SETFONT, AsParam(KZ_UtilGetProfFont(context)), TRUE);
        SendMessageW(s_tabControl, WM_SIZE, 0, 0);
    }

private:
    void AddTab(std::wstring label, int image)
    {
        const TCITEMW tab{.mask = TCIF_TEXT | TCIF_IMAGE, .pszText = label.data(), .iImage = image};
        TabCtrl_InsertItem(m_window, TabCtrl_GetItemCount(m_window), &tab);
    }

    // The pages of a tools component's view service, when it has one.
    void AddViews()
    {
        ComPtr<IGSFileService> service;
        if (FAILED(KZ_GetGenericService(m_context->services, generic::FileService, __uuidof(IGSFileService),
                                        reinterpret_cast<void**>(service.GetAddressOf()))))
            return;
        ComPtr<IOleWindow> host;
        if (FAILED(KZ_CreateOleWindow(m_context->services, m_window, host.GetAddressOf())))
            return;
        for (size_t index = 0; index < std::size(kViews); ++index) {
            const UniqueBstr name(MakeBstr(kViews[index].name));
            service->CreateView(name.get(), host.Get(), 0, m_views[index].GetAddressOf());
        }
        for (size_t index = 0; index < std::size(kViews); ++index) {
            IGSView* view = m_views[index].Get();
            if (!view)
                continue;
            const int tab = TabCtrl_GetItemCount(m_window);
            AddTab(ViewCaption(*view, kViews[index].label), ViewIcon(m_context->services, *view, kViews[index].icon));
            ComPtr<IOleWindow> window;
            HWND page = nullptr;
            if (SUCCEEDED(view->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void**>(window.GetAddressOf())))
                && SUCCEEDED(window->GetWindow(&page)) && page) {
                m_pages[tab] = page;
                SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                ShowWindow(page, SW_HIDE);
                SetWindowLongW(page, GWL_EXSTYLE, GetWindowLongW(page, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
            }
        }
    }

    // The shown page fills the display area; the tabs lose their labels once they no longer fit.
    void Layout() const
    {
        if (HWND page = m_pages[m_shown]) {
            RECT area = ClientRect(m_window);
            TabCtrl_AdjustRect(m_window, FALSE, &area);
            MapWindowPoints(m_window, GetParent(page), reinterpret_cast<POINT*>(&area), 2);
            MoveTo(page, area);
        }
        SendMessageW(m_window, msg::TabSetStyle, kFittingTabs, 0);
        int widths = 0;
        for (int tab = 0, count = std::min(TabCtrl_GetItemCount(m_window), kPageCount); tab < count; ++tab) {
            RECT item{};
            TabCtrl_GetItemRect(m_window, tab, &item);
            widths += item.right - item.left;
        }
        if (widths > ClientRect(m_window).right - 4)
            SendMessageW(m_window, msg::TabSetStyle, kOverflowingTabs, 0);
    }

    void ShowPage(int index)
    {
        if (index < 0 || index >= kPageCount)
            return;
        const HWND old = m_pages[m_shown];
        m_shown = index;
        if (HWND page = m_pages[index]) {
            Layout();
            SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            ShowWindow(page, SW_SHOW);
        }
        if (old && old != m_pages[index])
            ShowWindow(old, SW_HIDE);
    }

    // Inside the system tree's window, Ctrl+Tab is for its tabs and not for the sheets.
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM key, LPARAM flags)
    {
        if (const auto dock = s_systemTree ? nullptr : FindService<IKZ_Dock>(s_context->services))
            dock->GetDockedWindow(dock::SystemTree, &s_systemTree);
        if (code != HC_ACTION || key != VK_TAB || (HIWORD(flags) & KF_UP) || !IsKeyDown(VK_CONTROL) || !s_systemTree
            || !IsChild(s_systemTree, GetFocus()))
            return CallNextHookEx(nullptr, code, key, flags);
        SendMessageW(s_tabControl, WM_USER, 0, 0);
        return TRUE;
    }

    LRESULT SelectNextTab()
    {
        const int count = TabCtrl_GetItemCount(m_window);
        const int next = (m_shown + (IsKeyDown(VK_SHIFT) ? count - 1 : 1)) % std::max(count, 1);
        if (next == m_shown)
            return 0;
        TabCtrl_SetCurSel(m_window, next);
        ShowPage(next);
        return 0;
    }

    static inline HWND s_tabControl = nullptr;
    static inline tagThis* s_context = nullptr;
    static inline HWND s_systemTree = nullptr;

    tagThis* m_context;
    HWND m_pages[kPageCount] = {};
    int m_shown = 0;
    ComPtr<IGSView> m_views[std::size(kViews)];
    Unique<HHOOK, UnhookWindowsHookEx> m_hook;
};

} // namespace

HRESULT KZ_CreateSystemTree(tagThis* context)
{
    const WaitCursor wait;
    HWND tree = KZ_SysPainterCmd(context, cmd::LibraryPainter, Number(PainterCommand::SystemTree), nullptr);
    if (!tree)
        return E_FAIL;
    // It goes with its window.
    new CSystemTreeTab(context, tree);
    HWND host = GetParent(tree);
    TabCtrl_SetCurSel(host, 0);
    RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    KZ_FitSystemTreeWindow(context);
    return S_OK;
}

void SystemTreeFontChanged(tagThis* context)
{
    CSystemTreeTab::FontChanged(context);
}

void KZ_FitSystemTreeWindow(tagThis* context)
{
    const auto dock = FindService<IKZ_Dock>(context->services);
    HWND pane = nullptr;
    if (!dock || FAILED(dock->GetDockedWindow(dock::SystemTree, &pane)))
        pane = GetDlgItem(context->hwndFrame, dock::SystemTree);

    RECT area{};
    if (const tagSheet* sheet = KZ_GetSheet(pane); dock && sheet && SUCCEEDED(dock->GetPaneClientRect(pane, &area)))
        MoveTo(sheet->workWindow, area);
}

} // namespace kz
