// The windows that hold controls: an application's windows, custom user objects and tab controls.
#pragma once

#include <optional>

#include "kz/runtime/control_record.h"

namespace kz::vm {

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Colours and draws a container's controls for them. Nothing for any other message.
std::optional<LRESULT> ServeChild(UINT message, WPARAM wParam, LPARAM lParam);

// Answers msg::PaintBackground by having the container print itself under the child.
void PrintBehindChild(HWND container, HWND child, HDC dc);

// Puts a control's window where its record, its container's grid and its container's scrolling say.
void PlaceControl(const ControlRecord& control);
// Places the container's controls, and fits its scroll bars to them.
void LayOutContainer(const ControlRecord& container);

} // namespace kz::vm
