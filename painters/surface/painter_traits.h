// What differs between the kinds of painter when they open, save and name their object.
#pragma once

#include "kz/library/object_kinds.h"
#include "painters/surface/surface_context.h"

namespace kz {

struct PainterTraits {
    TypeId objectKind;
    ObjectKind dialogKind;
    const wchar_t* namePrefix; // of an untitled object's temporary name
    const wchar_t* entrySuffix;
    TextId kindWord;
    TextId titleFormat;
    TextId opening;
    TextId saving;
    TextId alreadyOpen;
};

const PainterTraits& TraitsOf(const SurfaceContext& surface);

} // namespace kz
