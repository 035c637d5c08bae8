#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace kz {

// The size box in a dialog's lower right corner: its side, and its scroll bar styles.
struct SizeGrip {
    int size = 12;
    DWORD style = SBS_SIZEGRIP;
};

// Makes a dialog's controls follow its size. It gives the dialog a size grip, and keeps it from shrinking below a
// limit.
class AnchorLayout {
public:
    enum Follow : UINT { MoveX = 1, MoveY = 2, GrowX = 4, GrowY = 8, Move = MoveX | MoveY, Grow = GrowX | GrowY };

    // The dialog's present size, less the slack, becomes its smallest.
    void Attach(HWND dialog, SIZE slack = {}, SizeGrip grip = {});
    void Add(HWND control, UINT follow);
    void Add(std::initializer_list<int> ids, UINT follow);

    // Hand it every message of the dialog. True when it took the message.
    bool OnMessage(UINT message, LPARAM lParam);

private:
    void Arrange();

    HWND m_dialog = nullptr;
    SIZE m_client{};
    POINT m_smallest{};
    std::vector<std::pair<HWND, UINT>> m_controls;
};

} // namespace kz
