#pragma once

#include "kz/painters/exports.h"

// The dialogs with which user objects are made and styled.

#include "painters/surface/surface_context.h"

#include <optional>

namespace kz {

class CKZWS_UserObjectPainter;

// Lets the user choose the system class on which a new standard user object is built, from the visual or the
// non-visual ones. Nothing when the user cancels.
std::optional<TypeId> ChooseStandardClass(CKZWS_UserObjectPainter& painter, bool visual);

decltype(&PU_MainCompNextChar) PU_MainCompSetSource(const wchar_t* text);

} // namespace kz
