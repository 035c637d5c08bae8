// An embedded OLE object or an ActiveX control, with the storage in memory that it lives in.
#pragma once

#include <ocidl.h>

#include <string>

#include "kz/runtime/ole.h"
#include "support/com_object.h"

namespace kz {

struct OleObject {
    // Each makes a new storage, and leaves `object` null when it fails.
    HRESULT NewStorage();
    HRESULT Create(REFCLSID classId);
    HRESULT Load(std::string_view bytes);
    // A compound file that names the object's class.
    HRESULT Save(std::string& bytes) const;
    bool IsControl() const { return QueryAs<IOleControl>(object) != nullptr; }

    ComPtr<ILockBytes> memory;
    ComPtr<IStorage> storage;
    ComPtr<IOleObject> object;
    DWORD aspect = DVASPECT_CONTENT;

private:
    HRESULT StartControl(IUnknown& control, bool stored);
};

} // namespace kz
