#pragma once

// The ids of insert_object.rc: the dialog that chooses a registered object to insert, and its list.

#include "kz/base.h"

namespace kz::insert_object {

constexpr UINT Dialog = 20300;
constexpr int List = 100;

} // namespace kz::insert_object
