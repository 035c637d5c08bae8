#pragma once

// The libraries in which an application's objects are looked for.

#include "kz/runtime/context.h"
#include "support/key.h"

namespace kz {

using Libraries = std::vector<std::wstring>;

// The file of the block's target; null outside a target.
Key TargetStore(const RuntimeContext* context);
std::wstring TargetFolder(const RuntimeContext* context);
// Tells the user when it fails.
HRESULT FlushTargetStore(RuntimeContext* context);

Libraries SessionLibraries(const RuntimeContext* context);
// The list is separated by ";". Duplicates are dropped, and the application's library is put first if it is lacking.
void SetSessionLibraries(const RuntimeContext* context, std::wstring_view list, const std::wstring& applicationLibrary);

} // namespace kz
