// The drawn button of the New Form dialog (window class "kzdrawbt170"): an icon over a text, pressed in while it is
// checked. It tells its parent through WM_COMMAND what the user did, and leaves the choosing to the parent.
#pragma once

#include "kz/base.h"

namespace kz::form {

inline constexpr wchar_t kDrawButtonClass[] = L"kzdrawbt170";

namespace drawbt {
// Messages.
constexpr UINT SetCheck = 1025; // wParam 1 or 0
constexpr UINT GetCheck = 1026;
constexpr UINT SetIcon = 1027; // lParam the icon, which stays the caller's
// Notification codes.
constexpr UINT Clicked = 1;
constexpr UINT Down = 2;
constexpr UINT Left = 3;
constexpr UINT Right = 4;
constexpr UINT Up = 5;
constexpr UINT Chosen = 6;
constexpr UINT Confirmed = 7;
} // namespace drawbt

// Registers the class once per process, in the module that holds the dialog.
void RegisterDrawButton();

} // namespace kz::form
