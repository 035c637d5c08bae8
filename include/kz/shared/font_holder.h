#pragma once

// The installed fonts, for a pair of combo boxes: an owner-drawn one with the faces and one with a face's sizes.

#include "kz/base.h"

namespace kz {

struct FontHolder;

enum class FontSource { Screen = 1, ScreenAndPrinter = 3 };

KZ_API FontHolder* shr_FontHolderCreate(FontSource source);
KZ_API void shr_FontHolderFree(FontHolder* holder);

KZ_API void shr_FontHolderFillFaces(FontHolder* holder, HWND faces);
// Refills the list with the point sizes of the face, and keeps its text.
KZ_API void shr_FontFaceSelect(FontHolder* holder, HWND sizes, const wchar_t* face);
// Sets the font's character set, pitch and family to those of its face, if that is installed.
KZ_API void shr_FontHolderSetFace(FontHolder* holder, LOGFONTW* font);

KZ_API void shr_FontHolderMeasureItem(MEASUREITEMSTRUCT* item);
KZ_API void shr_FontHolderDrawItem(const DRAWITEMSTRUCT* item);

} // namespace kz
