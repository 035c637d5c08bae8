#pragma once

// The libraries in which an application's objects are looked for.

#include "kz/shell/context.h"
#include "support/key.h"

namespace kz {

using Libraries = std::vector<std::wstring>;

// The file of the block's target; null outside a target.
Key TargetStore(const tagThis* context);
std::wstring TargetFolder(const tagThis* context);
// Tells the user when it fails.
HRESULT FlushTargetStore(tagThis* context);

Libraries SessionLibraries(const tagThis* context);
// The list is separated by ";". Duplicates are dropped, and the application's library is put first if it is lacking.
void SetSessionLibraries(const tagThis* context, std::wstring_view list, const std::wstring& applicationLibrary);

} // namespace kz
