/*
 * Checks how a KZWnd object is tied to its window: when it attaches, when it is deleted, and who
 * sees a notification first. LoggingWindow appends a word to a string for what happens to it, and
 * the tests compare the whole string, so order counts as much as content. The objects are made
 * with new and not deleted here; the end of the window or of the subclassing deletes them.
 */
#include "support/text.h"
#include "support/winbase/window.h"
#include "support/window.h"
#include "tests/harness/control.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

constexpr wchar_t kClass[] = L"WindowTest";
constexpr UINT kDestroyCommand = 9;

// Writes what happens to it into a log.
class LoggingWindow : public KZWnd {
public:
    // The log is held by reference and the destructor still writes to it, so the string must
    // outlive the object.
    explicit LoggingWindow(std::string& log, bool takesReflected = false) : m_log(log), m_takesReflected(takesReflected)
    {
        RegisterClass(kClass, 0, ThisModule(), nullptr, nullptr, COLOR_WINDOW);
    }
    ~LoggingWindow() override { m_log += "deleted "; }

    HWND Open()
    {
        Create(kClass, L"", WS_POPUP | WS_VISIBLE, 0, 10, 10, 200, 200, nullptr, 0, ThisModule());
        return Window();
    }

    void OnAttach() override { m_log += "attached "; }

    bool OnReflectedMessage(UINT message, WPARAM, LPARAM, LRESULT*) override
    {
        m_log += message == WM_COMMAND ? "reflected " : "";
        return message == WM_COMMAND && m_takesReflected;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The window goes in the middle of the handler, yet the log and the base class are still
        // used below. Deletion therefore has to wait until this call has returned.
        if (message == WM_COMMAND && wParam == kDestroyCommand)
            DestroyWindow(Window());
        if (message == WM_COMMAND)
            m_log += "command ";
        return KZWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::string& m_log;
    bool m_takesReflected;
};

TEST(WindowBase, ObjectOutlivesTheHandlerThatDestroysItsWindow)
{
    std::string log;
    SendMessageW((new LoggingWindow(log))->Open(), WM_COMMAND, kDestroyCommand, 0);
    EXPECT_EQ(log, "attached command deleted ");
    // The lookup gives 0 when no global atom of that name is left.
    EXPECT_EQ(GlobalFindAtomW(L"PROP_KZWND"), 0);
}

TEST(WindowBase, WaitingObjectTakesAWindowMadeBySomebodyElse)
{
    std::string log;
    auto* object = new LoggingWindow(log);
    // The next window made of this class goes to the waiting object, and the pointer is cleared
    // once it is taken.
    g_pWaitingWnd = object;
    const HWND window = CreateWindowW(kClass, L"", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr, ThisModule(), nullptr);
    EXPECT_EQ(object->Window(), window);
    EXPECT_EQ(g_pWaitingWnd, nullptr);
    DestroyWindow(window);
    EXPECT_EQ(log, "attached deleted ");
}

TEST(WindowBase, ChildSeesItsNotificationFirstUntilItIsUnsubclassed)
{
    for (const bool takes : {false, true}) {
        std::string log;
        const HWND parent = (new LoggingWindow(log))->Open();
        const Control button = CreateWindowW(WC_BUTTONW, L"Go", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent,
                                             reinterpret_cast<HMENU>(1), nullptr, nullptr);
        auto* child = new LoggingWindow(log, takes);
        child->Subclass(button);
        // Drops the words of attaching, so that the log holds only the clicks and the
        // unsubclassing.
        log.clear();
        button.Click();
        EXPECT_EQ(child->Unsubclass(), S_OK);
        button.Click();
        // A reflected message that is taken stops at the child, so the parent logs no "command"
        // for the first click. After Unsubclass the child is deleted and the second click reaches
        // the parent in both rounds.
        EXPECT_EQ(log, takes ? "reflected deleted command " : "reflected command deleted command ");
        DestroyWindow(parent);
    }
}

} // namespace
} // namespace kz::test
