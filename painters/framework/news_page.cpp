/*
 * Shows the product news in a sheet that hosts a web browser, or a label with the address when no
 * browser control can be made. ShowProductNews is the entry point: it keeps one CIBDImp in a
 * static, brings its sheet forward if that is visible, and otherwise calls Open and marks the news
 * as seen. Open creates the sheet window around a CIBDPainter and then tells the page to load the
 * address from the profile. CIBDImp remembers the sheet, so the next call can find it.
 */
#include "painters/framework/news_page.h"

#include "kz/painters/commands.h"
#include "kz/painters/exports.h"
#include "kz/runtime/ole.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "painters/framework/framework_resources.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/label.h"
#include "support/text.h"
#include "support/winbase/window.h"
#include "support/window.h"

#include <exdisp.h>
#include <new>

namespace kz {
namespace {

constexpr wchar_t kWelcomeSection[] = L"KZ Welcome";
constexpr wchar_t kNewsSeenKey[] = L"LatestProductNews";

// The shell's.
constexpr TextId kMenuText = 10481;
constexpr TextId kSheetTitle = 10482;

// The work window of the page: a web browser, or the reason why there is none.
class CIBDPainter : public KZWnd {
public:
    void ShowPage(const std::wstring& address)
    {
        ComPtr<IUnknown> control;
        // The control's window goes straight into m_content, so a null there afterwards means that
        // there is nothing to show and the label is made instead.
        vm_OleCreateControlWindow(Window(), L"shell.Explorer.2", &m_content, &control);
        if (const auto browser = QueryAs<IWebBrowser2>(control)) {
            const Unique<BSTR, SysFreeString> text(SysAllocString(address.c_str()));
            VARIANT location{}, none{};
            // The VARIANT merely borrows the string: text frees it at the end of the block, so
            // location must not be cleared with VariantClear as well.
            location.vt = VT_BSTR;
            location.bstrVal = text.get();
            browser->Navigate2(&location, &none, &none, &none, &none);
        } else if (!m_content) {
            m_content = CreateWindowW(LabelClass(), FormatText(text::NoWebBrowser, address).c_str(),
                                      WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 0, 0, 0, 0,
                                      Window(), nullptr, ThisModule(), nullptr);
            SendMessageW(m_content, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
        }
        MoveTo(m_content, ClientRect(Window()));
    }

private:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
    {
        // WM_SIZE can come before ShowPage has made the content, hence the null check; ShowPage
        // does the first layout itself.
        if (message == WM_SIZE && m_content)
            MoveTo(m_content, ClientRect(Window()));
        // Answers 1 to these three queries and 0 to any other message, WM_SIZE included.
        return message == msg::IsPainterOpen || message == msg::IsObjectPainterOpen
               || message == msg::MayCloseWorkspace;
    }

    HWND m_content = nullptr;
};

class CIBDImp final : public IIBD {
public:
    HWND Open(tagThis** contextOf, int, int, tagLibEntry*) override
    {
        tagThis* const context = *contextOf;
        const std::wstring title = LoadText(kSheetTitle, context->resInstance);
        const tagSheetCreate request{.title = title.c_str(),
                                     .menuId = painter_res::NewsMenu,
                                     .secondMenuId = menu::Shortcuts,
                                     .backgroundIndex = COLOR_APPWORKSPACE,
                                     .procedure = KZ_WndProc,
                                     .instance = ThisModule(),
                                     .kind = SheetKind::Window,
                                     .iconId = painter_res::NewsIcon};
        // Once it has a window, the page goes with that.
        auto page = std::make_unique<CIBDPainter>();
        // The request has no field for the page, so the page is put in g_pWaitingWnd before the
        // sheet is created and stays there until this method returns.
        const ScopedValue waiting(g_pWaitingWnd, page.get());
        const HWND window = KZ_SheetCreateEx(context, &request);
        // On failure the unique_ptr still owns the page and deletes it, and GetWindow gives null
        // again.
        if (!window)
            return m_sheet = nullptr;
        // As every painter is told once it opens; the page has nothing kept to open.
        PostMessageW(window, WM_COMMAND, cmd::OpenKeptEntry, 0);
        page.release()->ShowPage(ReadProfileText(kWelcomeSection, L"WebLink"));
        // What is kept is the parent of the created window, because ShowProductNews restores and
        // activates that one.
        return m_sheet = GetParent(window);
    }

    BOOL IsEnabled(tagThis** context) override
    {
        return KZ_UtilGetProfInt(*context, kWelcomeSection, L"IsEnable", 0) != 0;
    }
    BOOL IsNewsPending(tagThis**) override { return SettingInt(kNewsSeenKey, 0) == 0; }
    BOOL SetNewsPending(tagThis** context, BOOL pending) override
    {
        // The key holds "seen", the reverse of pending: FALSE stores 1, and a missing key reads as
        // 0, which IsNewsPending takes as pending.
        return PutSettingInt(*context, kNewsSeenKey, !pending);
    }
    void Reserved(void*, void*) override {}
    HWND GetWindow() override { return m_sheet; }

    BOOL InsertMenuItem(tagThis** context, HINSTANCE* texts, HMENU* menu) override
    {
        if (!IsEnabled(context))
            return FALSE;
        // Both inserts go directly before About, so the second lands between the first and About:
        // news, separator, About.
        InsertMenuW(*menu, cmd::About, MF_STRING, cmd::ShowProductNews, LoadText(kMenuText, *texts).c_str());
        return InsertMenuW(*menu, cmd::About, MF_SEPARATOR, 0, nullptr);
    }

private:
    HWND m_sheet = nullptr;
};

} // namespace

IIBD* CreateUDOInterface(int kind)
{
    // The low word alone decides: 0 and 0x10000 both give an object, 1 gives null.
    return LOWORD(kind) == 0 ? new (std::nothrow) CIBDImp : nullptr;
}

HWND ShowProductNews(tagThis* context, int painterKind, int flag, tagLibEntry* entry)
{
    // The painter factory's own, kept for the life of the process.
    static IIBD* const s_news = CreateUDOInterface(0);
    if (!s_news)
        return nullptr;
    // Before the first Open the handle is null, which IsWindowVisible answers with FALSE, so
    // control goes on to Open.
    if (const HWND open = s_news->GetWindow(); IsWindowVisible(open)) {
        SendMessageW(open, WM_SYSCOMMAND, SC_RESTORE, 0);
        SendMessageW(context->hwndClient, WM_MDIACTIVATE, AsParam(open), 0);
        return nullptr;
    }
    const HWND sheet = s_news->Open(&context, painterKind, flag, entry);
    // The news counts as seen only once a sheet has really opened; a failed Open leaves it
    // pending.
    if (sheet && s_news->IsNewsPending(&context))
        s_news->SetNewsPending(&context, FALSE);
    return sheet;
}

} // namespace kz
