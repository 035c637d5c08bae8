#pragma once

// The ids of the message list and the message boxes that lay out their own controls (dialogs.rc).

#include "kz/base.h"

namespace kz::util_dialog {

constexpr UINT MessageList = 412;
constexpr UINT OptionalMessageBox = 428;
constexpr UINT NonStandardMessageBox = 1029;

} // namespace kz::util_dialog

namespace kz::message_list {

constexpr int List = 400;
constexpr int CopyTo = 401;
constexpr int Print = 402;
constexpr int Clipboard = 403;

} // namespace kz::message_list

// The controls of both message boxes; their buttons are the standard ones, or custom_button::First and those after it
// (kz/shell/message_box_ids.h).
namespace kz::message_box {

constexpr int CheckBox = 1028;
constexpr int Text = 1029;
constexpr int Icon = 1030;

} // namespace kz::message_box
