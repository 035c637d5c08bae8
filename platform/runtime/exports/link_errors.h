#pragma once

// The errors of a link or a delivery, which vm_GetLinkErrors hands out until vm_BuildEnd.

#include "kz/runtime/build.h"

#include <string>

namespace kz::vm {

void AddLinkError(RuntimeSession* session, const std::wstring& text);

} // namespace kz::vm
