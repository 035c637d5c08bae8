#pragma once

#include "kz/base.h"

#include <optional>
#include <string_view>

namespace kz {

struct ConditionFault {
    TextId message;
    wchar_t character = 0; // its argument, when one character is at fault

    bool operator==(const ConditionFault&) const = default;
};

// Looks at the characters, strings and brackets of a stop's condition; whether it compiles shows only at the stop.
std::optional<ConditionFault> CheckCondition(std::wstring_view condition);

} // namespace kz
