#include "kz/devservices/images.h"
#include "kz/shell/entry.h"
#include "kz/shell/sheets.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/texts.h"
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

// Added to the cache each time, under no key.
int ProjectIcon(IKZ_ServiceTable* services)
{
    int index = 0;
    if (const auto images = FindService<IKZ_ImageListService>(services))
        images->AddIconResource(ThisModule(), tool_window_res::ProjectIcon, &index);
    return index;
}

// The tab control around the library manager's tree. The further pages belong to the web tools.
class CSystemTreeTab : public KZWnd {
public:
    CSystemTreeTab(tagThis* context, HWND tree) : m_tree(tree)
    {
        Subclass(GetParent(tree));
        SendMessageW(m_window, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
        TabCtrl_SetImageList(m_window, SmallImages(context->services));

        const bool designer = context->InMode(mode::Designer);
        std::wstring label = LoadText(designer ? text::ProjectColumn : text::WorkspaceTab);
        const TCITEMW tab{.mask = TCIF_TEXT | TCIF_IMAGE,
                          .pszText = label.data(),
                          .iImage = designer ? ProjectIcon(context->services) : WorkspaceIcon(context->services)};
        TabCtrl_InsertItem(m_window, 0, &tab);

        s_tabControl = m_window;
        s_context = context;
        s_systemTree = nullptr;
        m_hook.reset(SetWindowsHookExW(WH_KEYBOARD, KeyboardHook, nullptr, GetCurrentThreadId()));
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER)
            return SelectNextTab();
        const LRESULT result = KZWnd::WindowProc(message, wParam, lParam);
        if (message == WM_SIZE) {
            RECT page = ClientRect(m_window);
            TabCtrl_AdjustRect(m_window, FALSE, &page);
            MoveTo(m_tree, page);
        }
        return result;
    }

private:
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

    LRESULT SelectNextTab() const
    {
        const int count = TabCtrl_GetItemCount(m_window);
        return TabCtrl_SetCurSel(m_window,
                                 (TabCtrl_GetCurSel(m_window) + (IsKeyDown(VK_SHIFT) ? count - 1 : 1)) % count);
    }

    static inline HWND s_tabControl = nullptr;
    static inline tagThis* s_context = nullptr;
    static inline HWND s_systemTree = nullptr;

    HWND m_tree;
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
