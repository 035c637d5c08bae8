#pragma once

#include "kz/painters/exports.h"

// The dialogs with which user objects are made and styled.

#include "painters/surface/surface_context.h"

#include <optional>

namespace kz {

// Lets the user choose the system class on which a new standard user object is built.
// Nothing when the user cancels.
std::optional<TypeId> ChooseStandardClass(SurfaceContext& surface, CreationMode mode);

// The data of that dialog.
struct StandardClassChoice {
    SurfaceContext& surface;
    bool visual;
    CreationMode mode;
    TypeId type = kNoType;
};

decltype(&PU_MainCompNextChar) PU_MainCompSetSource(const wchar_t* text);

} // namespace kz
