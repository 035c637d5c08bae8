#pragma once

// Paths as workspace and target files store them, and the product's folders. Results are freed with shr_Delete;
// support/path.h has the same as standard strings.

#include "kz/base.h"

namespace kz {

// Without a trailing backslash, unless it is a drive's root.
KZ_API wchar_t* shr_PathGetFolder(const wchar_t* path);

// Both take one path or a list separated by ";". A path on another drive stays absolute; an empty folder means the
// current one.
KZ_API wchar_t* shr_PathMakeRelative(const wchar_t* paths, const wchar_t* folder);
KZ_API wchar_t* shr_PathMakeAbsolute(const wchar_t* paths, const wchar_t* folder);

enum class ProductFolder { Product, Samples, Install };

// All three are the folder of the DLLs, unless the machine's product key names others.
KZ_API BOOL shr_GetProductFolder(wchar_t* buffer, int size, ProductFolder kind);

} // namespace kz
