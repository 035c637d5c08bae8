#pragma once

// The frame of Select Declared Cursor and Select Procedure: a resizable dialog with a list of names above the chosen
// one's source. The list widens and the source grows with the dialog, the buttons keep their distance to the right
// edge, a size grip sits in the corner, and the size is kept under a settings key of its own.

#include "kz/shell/context.h"

namespace kz {

class PDV_Picker {
public:
    PDV_Picker(tagThis* shell, const wchar_t* sizeKey) : m_shell(shell), m_sizeKey(sizeKey) {}

    void Init(HWND dialog);
    // Answers whether the message was the picker's.
    bool OnMessage(HWND dialog, UINT message, LPARAM lParam);

private:
    void Layout(HWND dialog);
    void Save(HWND dialog);

    tagThis* m_shell;
    const wchar_t* m_sizeKey;
    HWND m_grip = nullptr;
    RECT m_client{};
};

} // namespace kz
