/*
 * Feeds mouse and keyboard input to the system through SendInput and SetCursorPos, then waits for
 * the windows concerned to handle it. The public calls are built from a few steps: HeldKeys keeps
 * modifiers down for the length of a scope, StartGesture moves the pointer and advances the click
 * time, and SendButtons sends the button changes. Mouse gestures share g_clickTime, which decides
 * whether clicks can join into a double click.
 */
#include "tests/harness/input.h"

#include "support/handles.h"
#include "tests/harness/ui_thread.h"

#include <algorithm>

namespace kz::test {
namespace {

void SettleForeground()
{
    Settle(GetForegroundWindow());
}

void SendKey(WORD key, DWORD flags)
{
    // Arrows, Home, End, Page Up, Page Down, Insert and Delete share scan codes with the numeric
    // keypad; the extended flag tells them apart.
    const bool extended = (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE;
    INPUT input{INPUT_KEYBOARD};
    input.ki = {key, static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)),
                flags | (extended ? KEYEVENTF_EXTENDEDKEY : 0)};
    SendInput(1, &input, sizeof input);
}

void SendCharacter(wchar_t character)
{
    for (const DWORD flags : {KEYEVENTF_UNICODE, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}) {
        INPUT input{INPUT_KEYBOARD};
        // Unicode input carries the character in the scan code field and needs a key code of 0, so
        // it does not depend on the keyboard layout.
        input.ki = {0, character, flags};
        SendInput(1, &input, sizeof input);
    }
}

// Time stamps run ahead of the clock, so that two clicks in one place are not taken for a double click.
DWORD g_clickTime = GetTickCount();

void StartGesture(POINT point)
{
    MoveMouseTo(point);
    // With a double-click time of 500 ms, a new gesture is stamped at least 1000 ms after the
    // last. The changes within one gesture are 1 ms apart, so the two clicks of DoubleClickAt
    // still join.
    g_clickTime += 2 * GetDoubleClickTime();
}

void SendButtons(std::initializer_list<DWORD> changes)
{
    for (const DWORD change : changes) {
        INPUT input{INPUT_MOUSE};
        input.mi = {0, 0, 0, change, ++g_clickTime};
        SendInput(1, &input, sizeof input);
    }
}

void SettleTracking()
{
    constexpr DWORD kTrackingPatienceMs = 250;
    // The result is ignored: a thread that is tracking the mouse may not come to rest, so the wait
    // is short and running out of time is no failure.
    TrySettle(GetWindowThreadProcessId(GetForegroundWindow(), nullptr), kTrackingPatienceMs);
}

// Releases the keys in its destructor, so that an exception between press and release leaves no
// modifier down for later input.
class HeldKeys : NonCopyable {
public:
    explicit HeldKeys(Held keys) : m_keys(keys)
    {
        for (const WORD key : m_keys)
            SendKey(key, 0);
    }
    ~HeldKeys()
    {
        for (const WORD key : m_keys)
            SendKey(key, KEYEVENTF_KEYUP);
    }

private:
    std::vector<WORD> m_keys;
};

void Tap(WORD key, Held held)
{
    const HeldKeys keys(held);
    SendKey(key, 0);
    SendKey(key, KEYEVENTF_KEYUP);
}

void Click(POINT point, Held held, std::initializer_list<DWORD> changes)
{
    const HeldKeys keys(held);
    StartGesture(point);
    // Looked up before the click, which may close, move or cover the window at that point.
    const HWND target = WindowFromPoint(point);
    SendButtons(changes);
    Settle(target);
    SettleForeground();
}

} // namespace

void ClickAt(POINT point, Held held)
{
    Click(point, held, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
}

void DoubleClickAt(POINT point)
{
    Click(point, {}, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
}

void RightClickAt(POINT point)
{
    Click(point, {}, {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP});
}

void MoveMouseTo(POINT point)
{
    SetCursorPos(point.x, point.y);
    SettleTracking();
}

void Drag(POINT from, POINT to, Held held)
{
    const HeldKeys keys(held);
    DragAndLook(from, to, [] {});
}

void DragAndLook(POINT from, POINT to, const std::function<void()>& look)
{
    StartGesture(from);
    SendButtons({MOUSEEVENTF_LEFTDOWN});
    SettleTracking();
    constexpr int kSteps = 4;
    // Multiplying before dividing makes the last step land exactly on the target: from 100 to 200
    // the stops are 125, 150, 175 and 200.
    for (int step = 1; step <= kSteps; ++step)
        MoveMouseTo({from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
    look();
    SendButtons({MOUSEEVENTF_LEFTUP});
    SettleForeground();
}

void Press(WORD key, Held held)
{
    Tap(key, held);
    SettleForeground();
}

void Type(std::wstring_view text)
{
    constexpr int kNeedsShift = 1;
    for (const wchar_t character : text) {
        // The high byte holds the modifiers the layout needs: 0 for "a" and 1 for "A" on a US
        // layout. Other combinations, and the -1 for a character without a key, go to
        // SendCharacter.
        const SHORT key = character == L'\n' ? VK_RETURN : VkKeyScanW(character);
        if (HIBYTE(key) == 0)
            Tap(LOBYTE(key), {});
        else if (HIBYTE(key) == kNeedsShift)
            Tap(LOBYTE(key), {VK_SHIFT});
        else
            SendCharacter(character);
        // These may move the focus.
        if (character < L' ')
            SettleForeground();
    }
    SettleForeground();
}

bool PutTextOnTheClipboard(std::wstring_view text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* copy = static_cast<wchar_t*>(block ? GlobalLock(block) : nullptr);
    if (copy) {
        std::copy_n(text.data(), text.size(), copy);
        copy[text.size()] = L'\0';
        GlobalUnlock(block);
    }
    // Once SetClipboardData succeeds the system owns the block, so it is freed here only when it
    // was not handed over.
    const bool put = copy && SetClipboardData(CF_UNICODETEXT, block);
    if (!put && block)
        GlobalFree(block);
    CloseClipboard();
    return put;
}

} // namespace kz::test
