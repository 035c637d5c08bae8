// The pages that a tools component adds to the system tree. The tree is made once, when its pane is first shown, so
// this case has an IDE of its own whose pane starts hidden.

#include "kz/plugins/generic.h"
#include "kz/runtime/window_host.h"
#include "kz/shared/profile.h"
#include "kz/shell/docking.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "shell/plugins/bstr.h"
#include "support/services.h"
#include "support/untyped_dispatch.h"
#include "support/window.h"
#include "tests/harness/ide.h"
#include "tests/harness/input.h"
#include "tests/shell/plugins/sample_plugin.h"
#include "tests/shell/workspace/workspace_fixture.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

constexpr int kTabHost = 1000;
constexpr int kTree = 1001;

// A page with a window of its own, or without one; with a caption, or none.
class View final : public UntypedDispatch<IGSView, IOleWindow> {
public:
    View(const wchar_t* caption, HWND parent) : m_caption(caption)
    {
        if (parent)
            m_window = CreateWindowExW(0, L"STATIC", L"page", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                                       nullptr, nullptr);
    }
    HRESULT KZ_CALL GetName(BSTR* name) override
    {
        *name = nullptr;
        return E_NOTIMPL;
    }
    HRESULT KZ_CALL GetCaption(BSTR* caption) override
    {
        *caption = m_caption ? SysAllocString(m_caption) : nullptr;
        return S_OK;
    }
    HRESULT KZ_CALL GetIcon(IPicture** icon) override
    {
        *icon = nullptr;
        return E_NOTIMPL;
    }
    HRESULT KZ_CALL Reserved1() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved2() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved3() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved4() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Close() override
    {
        ++closed;
        return S_OK;
    }
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (id == __uuidof(IOleWindow) && !m_window) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return UntypedDispatch::QueryInterface(id, object);
    }
    HRESULT KZ_CALL GetWindow(HWND* window) override
    {
        *window = m_window;
        return S_OK;
    }
    HRESULT KZ_CALL ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    HWND Window() const { return m_window; }
    int closed = 0;

private:
    const wchar_t* m_caption;
    HWND m_window = nullptr;
};

// Makes a page with a window under "SysTree.Page", one without window or caption under "SysTree.Language", and none
// under "SysTree.Components".
class Views final : public UntypedDispatch<IGSFileService> {
public:
    HRESULT KZ_CALL CreateView(BSTR name, IOleWindow* window, long reserved, IGSView** view) override
    {
        asked.push_back(name);
        reserveds.push_back(reserved);
        window->GetWindow(&host);
        const std::wstring given = name;
        if (given == L"SysTree.Components") {
            *view = nullptr;
            return E_FAIL;
        }
        const bool page = given == L"SysTree.Page";
        made.push_back(MakeCom<View>(page ? L"Pages of the site" : nullptr, page ? host : nullptr));
        *view = made.back().Get();
        (*view)->AddRef();
        return S_OK;
    }
    HRESULT KZ_CALL CanOpen(ITargetObject*, long*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Close(ITargetObject*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Open(ITargetObject*, BSTR*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetFilter(long, BSTR*) override { return E_NOTIMPL; }

    Texts asked;
    std::vector<long> reserveds;
    HWND host = nullptr;
    std::vector<ComPtr<View>> made;
};

Texts Labels(HWND tabs)
{
    Texts labels;
    for (int index = 0, count = TabCtrl_GetItemCount(tabs); index < count; ++index) {
        wchar_t text[100] = L"";
        TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 100};
        TabCtrl_GetItem(tabs, index, &item);
        labels.push_back(text);
    }
    return labels;
}

int TabWidth(HWND tabs, int index)
{
    RECT item{};
    TabCtrl_GetItemRect(tabs, index, &item);
    return item.right - item.left;
}

TEST(SystemTreePages, AToolsComponentsViewsBecomeTabsThatSwitchThePage)
{
    HostedIde& ide = HostedIde::Shared([](HostedIde& hosted) {
        QuietStartProfile();
        RegisterHostAndSample();
        // The system tree is not made at the start.
        shr_ProfilePutString(L"kz", L"Dock", L"1 2001 0 0 25 68 0 0 0 0 2003 0 1 25 32 0 0 0 0");
        const SampleWorkspace sample(hosted.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        return sample.Arguments();
    });
    const auto views = MakeCom<Views>();
    HWND host = nullptr;
    ide.Run([&](tagThis* root) {
        const auto table = FindService<IGSServiceTable>(root->services, generic::ServiceTable);
        ASSERT_TRUE(table) << "the sample is a tools component";
        wchar_t id[40] = {};
        StringFromGUID2(generic::FileService, id, 40);
        const UniqueBstr key(SysAllocString(id));
        ASSERT_EQ(table->RegisterService(key.get(), static_cast<IGSFileService*>(views.Get())), S_OK);
        const auto dock = FindService<IKZ_Dock>(root->services);
        HWND pane = nullptr;
        ASSERT_TRUE(FAILED(dock->GetDockedWindow(dock::SystemTree, &pane))) << "the tree was made at the start";
        ASSERT_EQ(dock->SetVisible(dock::SystemTree, TRUE), S_OK);
        table->RevokeService(key.get());
        ASSERT_EQ(dock->GetDockedWindow(dock::SystemTree, &pane), S_OK);
        host = GetDlgItem(KZ_GetSheet(pane)->workWindow, kTabHost);
    });
    ASSERT_TRUE(host);
    EXPECT_EQ(views->asked, (Texts{L"SysTree.Page", L"SysTree.Language", L"SysTree.Components"}));
    EXPECT_EQ(views->reserveds, (std::vector<long>{0, 0, 0}));
    EXPECT_EQ(views->host, host) << "the views are made over the tab control";
    ASSERT_EQ(views->made.size(), 2u);
    EXPECT_EQ(Labels(host), (Texts{L"Workspace", L"Pages of the site", L"Language"}));
    EXPECT_EQ(TabCtrl_GetCurSel(host), 0);
    EXPECT_TRUE(GetWindowLongW(host, GWL_STYLE) & TCS_RAGGEDRIGHT);

    const HWND page = views->made[0]->Window();
    const HWND tree = GetDlgItem(host, kTree);
    EXPECT_FALSE(IsWindowVisible(page));
    EXPECT_TRUE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(IsWindowVisible(tree));

    // WM_USER goes on to the next tab, and from the last back to the first; a tab without a window shows nothing.
    const struct {
        int tab;
        bool pageShown, treeShown;
    } kSteps[] = {{1, true, false}, {2, false, false}, {0, false, true}};
    for (const auto& [tab, pageShown, treeShown] : kSteps) {
        SendMessageW(host, WM_USER, 0, 0);
        EXPECT_EQ(TabCtrl_GetCurSel(host), tab);
        EXPECT_EQ(IsWindowVisible(page) != FALSE, pageShown) << tab;
        EXPECT_EQ(IsWindowVisible(tree) != FALSE, treeShown) << tab;
    }
    // Shown, the page fills the tabs' display area.
    SendMessageW(host, WM_USER, 0, 0);
    RECT area = ClientRect(host);
    TabCtrl_AdjustRect(host, FALSE, &area);
    RECT placed{};
    GetWindowRect(page, &placed);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_TRUE(EqualRect(&placed, &area));

    // Too narrow for the labels, the tabs show their pictures alone, and each label as its tip.
    ide.Settle();
    SaveScreenshot(L"SystemTreePages.Labelled");
    const int labelled = TabWidth(host, 1);
    RECT pane = ClientRect(host);
    SetWindowPos(host, nullptr, 0, 0, 90, Height(pane), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_LT(TabWidth(host, 1), labelled);
    EXPECT_EQ(Labels(host), (Texts{L"Workspace", L"Pages of the site", L"Language"})) << "still answered";
    HWND tips = nullptr;
    for (HWND each = nullptr; (each = FindWindowExW(nullptr, each, TOOLTIPS_CLASSW, nullptr));) {
        TTTOOLINFOW tool{.cbSize = sizeof tool};
        if (SendMessageW(each, TTM_ENUMTOOLSW, 0, AsParam(&tool)) && tool.hwnd == host)
            tips = each;
    }
    ide.Settle();
    SaveScreenshot(L"SystemTreePages.PicturesAlone");
    ASSERT_TRUE(tips);
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 3);
    SetWindowPos(host, nullptr, 0, 0, Width(pane), Height(pane), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(TabWidth(host, 1), labelled);

    // Ctrl+Tab inside the system tree goes to the next tab, Ctrl+Shift+Tab from the first to the last; elsewhere the
    // keys are not the tree's.
    while (TabCtrl_GetCurSel(host) != 0)
        SendMessageW(host, WM_USER, 0, 0);
    ide.Run([&](tagThis*) {
        SetForegroundWindow(ide.Frame());
        SetFocus(tree);
    });
    Press(VK_TAB, {VK_CONTROL});
    EXPECT_EQ(TabCtrl_GetCurSel(host), 1);
    EXPECT_TRUE(IsWindowVisible(page));
    ide.Run([&](tagThis*) { SetFocus(tree); });
    Press(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(TabCtrl_GetCurSel(host), 0);
    Press(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(TabCtrl_GetCurSel(host), 2) << "from the first tab to the last";
    ide.Run([&](tagThis*) { SetFocus(ide.Frame()); });
    Press(VK_TAB, {VK_CONTROL});
    EXPECT_EQ(TabCtrl_GetCurSel(host), 2);

    // A new display font reaches the tabs.
    ide.Run([&](tagThis* root) {
        const HFONT before = KZ_UtilGetProfFont(root);
        shr_ProfilePutString(L"kz", L"FontHeight", L"14");
        SendMessageW(root->hwndFrame, msg::ProfileChanged, 0, 0);
        EXPECT_NE(KZ_UtilGetProfFont(root), before);
        EXPECT_EQ(FromParam<HFONT__>(SendMessageW(host, WM_GETFONT, 0, 0)), KZ_UtilGetProfFont(root));
    });
}

} // namespace
} // namespace kz::test
