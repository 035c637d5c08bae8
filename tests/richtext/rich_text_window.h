#pragma once

// A rich text window on a frame of its own, as the runtime holds one, and the helpers that drive it.

#include "kz/ravelin/control.h"
#include "kz/richtext/rich_text.h"
#include "tests/harness/wait.h"

#include <gtest/gtest.h>

#include <prsht.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace kz::test {

// A rich text window on a frame of its own, with what the runtime hears from it.
class RichTextWindow {
public:
    explicit RichTextWindow(tagRTCCreate record = Defaults())
    {
        m_record = record;
        WNDCLASSW type{};
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"RichTextTestFrame";
        type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        RegisterClassW(&type);
        m_frame = CreateWindowExW(0, L"RichTextTestFrame", L"Rich text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 900,
                                  640, nullptr, nullptr, type.hInstance, nullptr);
        RECT client;
        GetClientRect(m_frame, &client);
        window = CreateWindowExW(0, kRichTextClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                                 m_frame, nullptr, type.hInstance, &m_record);
        SetPropW(window, L"RichTextTest", this);
        m_procedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RichTextWindow::Runtime)));
        SetForegroundWindow(m_frame);
        Pump();
    }

    ~RichTextWindow() { DestroyWindow(m_frame); }

    static tagRTCCreate Defaults()
    {
        tagRTCCreate record{};
        record.vScrollBar = 1;
        record.wordWrap = 1;
        record.inputFieldsVisible = 1;
        record.popMenu = 1;
        record.rulerVisible = 1;
        record.statusBarVisible = 1;
        record.toolBarVisible = 1;
        record.unit = 1000;
        record.inputFieldBackColor = static_cast<int>(RGB(255, 255, 160));
        record.backColor = static_cast<int>(RGB(255, 255, 255));
        return record;
    }

    static void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    std::wstring Text() const
    {
        std::wstring text(static_cast<size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
        text.resize(SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
        return text;
    }

    void Select(int start, int length) const
    {
        RTC_Attr_SelectStart(window, &start, 1);
        RTC_Attr_SelectLength(window, &length, 1);
    }

    // The creation record as the window left it: some defaults are written back.
    const tagRTCCreate& Record() const { return m_record; }

    int Count(int code) const { return static_cast<int>(std::count(notices.begin(), notices.end(), code)); }

    void Focus() const
    {
        SetForegroundWindow(m_frame);
        SendMessageW(window, WM_SETFOCUS, 0, 0);
        Pump();
    }

    HWND window = nullptr;
    std::vector<int> notices;
    // What the runtime's script answers to a notification.
    std::map<int, int> answers;

private:
    // The runtime wraps the window procedure: its notification runs the script event and answers through
    // RTC_SetWndProcRC before the send returns.
    static LRESULT CALLBACK Runtime(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = static_cast<RichTextWindow*>(GetPropW(window, L"RichTextTest"));
        if (message == WM_COMMAND && wParam == kRichTextNotify) {
            self->notices.push_back(static_cast<int>(lParam));
            const auto answer = self->answers.find(static_cast<int>(lParam));
            RTC_SetWndProcRC(answer == self->answers.end() ? 0 : answer->second);
            return 0;
        }
        return CallWindowProcW(self->m_procedure, window, message, wParam, lParam);
    }

    tagRTCCreate m_record;
    HWND m_frame = nullptr;
    WNDPROC m_procedure = nullptr;
};

// Works a dialog of the window from another thread while the window's thread runs it.
// The window and all in it painted now, as the screen shows them once the window's thread has caught up.
inline void PaintedNow(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

class DialogHand {
public:
    DialogHand(const wchar_t* caption, std::function<void(HWND)> work)
    {
        m_thread = std::thread([this, caption = std::wstring(caption), work = std::move(work)] {
            const DWORD until = GetTickCount() + kPatienceMs;
            while (GetTickCount() < until) {
                // A dialog is shown once it has set itself up.
                if (HWND dialog = FindWindowW(L"#32770", caption.c_str()); dialog && IsWindowVisible(dialog)) {
                    // Said before the work: its last step may end the dialog, and the window's thread goes on at
                    // once.
                    done = true;
                    PaintedNow(dialog);
                    work(dialog);
                    return;
                }
                Sleep(50);
            }
            // Whatever the window's thread shows instead is cancelled, so that the test fails rather than waits.
            EnumWindows(
                [](HWND each, LPARAM) {
                    DWORD process = 0;
                    GetWindowThreadProcessId(each, &process);
                    wchar_t type[16] = L"";
                    GetClassNameW(each, type, 16);
                    if (process == GetCurrentProcessId() && IsWindowVisible(each) && std::wstring(type) == L"#32770")
                        PostMessageW(each, WM_COMMAND, IDCANCEL, 0);
                    return TRUE;
                },
                0);
        });
    }
    ~DialogHand() { m_thread.join(); }
    // The dialog came up and was worked.
    std::atomic<bool> done = false;

private:
    std::thread m_thread;
};

// A Ravelin control with three customers, their names and cities; more statements may add to its object.
inline HWND Customers(HWND parent, const std::wstring& more = {})
{
    RavelinObject* object = rve_ObjectCreate((LR"(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=char(20) name=name update=yes) column=(type=char(20) name=city))
column(band=detail id=1 name=name x=0 width=120)
column(band=detail id=2 name=city x=120 width=120)
)" + more)
                                                 .c_str(),
                                             nullptr, 0);
    EXPECT_TRUE(object);
    const HWND grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD, 0, 0, 300, 200, parent, 9, nullptr, object);
    const wchar_t* rows[][2] = {{L"Ada", L"Lisbon"}, {L"Bram", L"Utrecht"}, {L"Cleo", L"Tarragona"}};
    for (const auto& [name, city] : rows) {
        const int row = static_cast<int>(SendMessageW(grid, rvm::InsertRow, 0, 0));
        rve_SetItem(grid, row, 1, name);
        rve_SetItem(grid, row, 2, city);
    }
    return grid;
}

// The page of a sheet at an index, made current; null when the sheet has none there.
inline HWND SheetPage(HWND sheet, int index)
{
    SendMessageW(sheet, PSM_SETCURSEL, index, 0);
    HWND page = nullptr;
    const DWORD until = GetTickCount() + kPatienceMs;
    while (!page && GetTickCount() < until) {
        page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        Sleep(20);
    }
    PaintedNow(sheet);
    return page;
}

} // namespace kz::test
