#pragma once

// The ids of toolbar.rc: the menu of a toolbar's right button and its items. The dock items follow ToolbarDock.

#include "kz/base.h"

namespace kz::toolbar_menu {

constexpr UINT Menu = 20000;
constexpr UINT Left = 1;
constexpr UINT Top = 2;
constexpr UINT Right = 3;
constexpr UINT Bottom = 4;
constexpr UINT Floating = 5;
constexpr UINT ShowText = 6;
constexpr UINT ShowTips = 7;
constexpr UINT Customize = 8;
constexpr UINT New = 9;
// The toolbar's id is added.
constexpr UINT Toolbar = 100;

} // namespace kz::toolbar_menu
