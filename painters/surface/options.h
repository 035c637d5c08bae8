// The Options sheet of the painters, and the settings that it keeps in the profile.
#pragma once

#include "kz/painters/exports.h"

#include <prsht.h>

#include "painters/surface/surface_context.h"

namespace kz {

constexpr wchar_t kPainterSection[] = L"Window";

// `firstPage` replaces the General page: the menu painter has one of its own.
void KZWS_PainterOptions(SurfaceContext& surface, const PROPSHEETPAGEW* firstPage = nullptr);

void KZWS_PainterReadGrid(SurfaceContext& surface);
void KZWS_PainterReadDefault3D(SurfaceContext& surface);
void KZWS_PainterWriteGrid(const SurfaceContext& surface);
void KZWS_PainterWriteDefault3D(const SurfaceContext& surface);

} // namespace kz
