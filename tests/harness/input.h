#pragma once

// The real mouse and keyboard. Points are on the screen. Each call returns when the input has been handled.

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string_view>

namespace kz::test {

// Keys held while the input is given: VK_CONTROL, VK_SHIFT, VK_MENU.
using Held = std::initializer_list<WORD>;

void ClickAt(POINT point, Held held = {});
void DoubleClickAt(POINT point);
void RightClickAt(POINT point);
void MoveMouseTo(POINT point);
void Drag(POINT from, POINT to, Held held = {});
// As Drag, with a look at the screen before the button is let go.
void DragAndLook(POINT from, POINT to, const std::function<void()>& look);

// Press('S', {VK_CONTROL})
void Press(WORD key, Held held = {});
// "\n" is Enter and "\t" is Tab.
void Type(std::wstring_view text);

// The text on the clipboard, as another program puts it there; false when the clipboard could not be opened.
bool PutTextOnTheClipboard(std::wstring_view text);

} // namespace kz::test
