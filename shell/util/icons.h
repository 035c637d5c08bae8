#pragma once

#include "support/handles.h"

#include <string>

namespace kz {

enum class IconSize { Small, Large };

// A stock name such as "Information!", or an icon file. Null for "none!" and for what cannot be loaded.
UniqueIcon KZ_UtilLoadIconByName(const std::wstring& name, IconSize size);

} // namespace kz
