// Makes design objects. A new object is bound to no class until one of its Init operations runs.
#pragma once

#include "kz/runtime/types.h"

namespace kz {

class CDS_Object;
struct IKZ_ServiceTable;

// Only the low word of the type id counts. For a type that has no design object the result is S_OK and `object`
// is left as it was.
HRESULT CDS_CreateByType(DWORD typeId, IKZ_ServiceTable* services, CDS_Object** object);

} // namespace kz
