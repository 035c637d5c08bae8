#pragma once

// Picture files read into bitmaps, for those who draw them themselves.

#include "kz/base.h"

namespace kz {

// A picture file (BMP, PNG, JPEG, GIF, ICO) as a bitmap of its own size, transparent parts on white; the caller's to
// delete. Null when it cannot be read.
KZ_API HBITMAP shr_PictureLoad(const wchar_t* file);

} // namespace kz
