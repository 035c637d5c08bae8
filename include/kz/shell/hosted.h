#pragma once

// The shell started by another environment instead of by its own program. Each start answers the root block, or null
// when one exists already; the host ends it once, with the block that the start gave.

#include "kz/base.h"

namespace kz {

struct tagThis;

// The host's window stands in for the frame.
KZ_API tagThis* KZ_EclipseInit(HWND host);
KZ_API void KZ_EclipseEnd(tagThis* context);

// The designer plug-in of another environment: no frame at all.
KZ_API tagThis* RVD_VSNETStart();
KZ_API void RVD_VSNETStop(tagThis* context);

// The plug-out server: a hidden frame inside the host's window. With `reporting` the block runs as the reporting
// product, under its key and title.
KZ_API tagThis* KZVSX_Start(HWND host, BOOL reporting);
KZ_API void KZVSX_Stop(tagThis* context);

// The file dialogs of the environment that hosts the shell (mode::EclipseHosted), which the host registers in the
// context block's service table under this interface's id. Each answers the chosen path, or fails when the user chose
// none.
struct IKZ_HostFileDialogs : IUnknown {
    virtual HRESULT KZ_CALL OpenFile(BSTR title, BSTR filter, BSTR extension, BSTR* path) = 0;
    virtual HRESULT KZ_CALL SaveFile(BSTR name, BSTR extension, BSTR* path) = 0;
};
KZ_INTERFACE_ID(IKZ_HostFileDialogs, "{8D91C866-A486-4796-969B-56B37223193D}")

} // namespace kz
