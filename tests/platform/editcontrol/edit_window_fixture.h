#pragma once

#include "scripteditor/editor/edit_control.h"
#include "support/handles.h"
#include "support/text.h"
#include "tests/harness/ui_thread.h"

#include <initializer_list>

namespace kz::test {

// A "wedit" control in a window of the test's own thread, with a fixed font.
class TestEditWindow : public EditControl, NonCopyable {
public:
    TestEditWindow() : EditControl(Make())
    {
        Send(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()));
        Send(wed::SetMarginWidth, wed::kMarkerMarginWidth);
        MoveWindow(Window(), 0, 0, 780, 560, TRUE);
        SetFocus(Window());
        PumpMessages();
    }

    ~TestEditWindow()
    {
        DestroyWindow(GetParent(Window()));
        wed_Detach(ThisModule());
    }

    void SetText(const std::wstring& text) const { SendText(WM_SETTEXT, text); }

    void Key(UINT key, std::initializer_list<int> held = {}) const
    {
        BYTE state[256]{};
        for (const int modifier : held)
            state[modifier] = 0x80;
        SetKeyboardState(state);
        Send(WM_KEYDOWN, key);
        const BYTE released[256]{};
        SetKeyboardState(const_cast<BYTE*>(released));
    }

    void Type(std::wstring_view text) const
    {
        for (const wchar_t character : text) {
            if (character == L'\n')
                Key(VK_RETURN);
            Send(WM_CHAR, character == L'\n' ? L'\r' : character);
        }
    }

private:
    static HWND Make()
    {
        wed_Attach(ThisModule());
        return Create(CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 600,
                                      nullptr, nullptr, ThisModule(), nullptr));
    }

    UniqueFont m_font{
        CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, L"Courier New")};
};

} // namespace kz::test
