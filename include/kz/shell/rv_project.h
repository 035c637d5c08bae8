#pragma once

// A Ravelin builder project: a file naming one application and its library, for which the designer variant opens a
// runtime session. While one is open it is a service of the root table, and plays the workspace's role.

#include "kz/shared/service_table.h"
#include "kz/shared/string_object.h"

namespace kz {

struct tagThis;

struct IKZ_RVProject : IUnknown {
    // Closes the painters first; E_FAIL, with everything open, when one refuses.
    virtual HRESULT KZ_CALL Close() = 0;
    virtual HRESULT KZ_CALL Save() = 0;
    virtual HRESULT KZ_CALL GetPath(IKZ_String** path) = 0;
    virtual HRESULT KZ_CALL GetServiceContainer(IKZ_ServiceTable** services) = 0;
    // A full build of the application.
    virtual HRESULT KZ_CALL Build() = 0;
    // Every path followed by ";".
    virtual HRESULT KZ_CALL GetLibraryList(IKZ_String** paths) = 0;
    virtual HRESULT KZ_CALL QueryClose() = 0;
    virtual HRESULT KZ_CALL CloseAll(BOOL query) = 0;
    // Tells the views that the project changed.
    virtual HRESULT KZ_CALL NotifyChanged() = 0;
};
KZ_INTERFACE_ID(IKZ_RVProject, "{4D291CC6-070B-11D3-810B-00104BA05E59}")

struct IKZ_RVProjectUI : IUnknown {
    virtual HRESULT KZ_CALL GetName(IKZ_String** name) = 0;
    // "name (folder)"
    virtual HRESULT KZ_CALL GetTitle(IKZ_String** title) = 0;
    virtual HRESULT KZ_CALL GetIconIndex(int* index) = 0;
    virtual HRESULT KZ_CALL ShowLibraryList() = 0;
    virtual HRESULT KZ_CALL ShowBuildDialog() = 0;
};
KZ_INTERFACE_ID(IKZ_RVProjectUI, "{4D291CC7-070B-11D3-810B-00104BA05E59}")

// Both register the project in the table. New also shows it in the caption and the recent projects.
KZ_API HRESULT KZ_OpenRVProject(IKZ_String* path, IKZ_ServiceTable* services, IKZ_RVProject** project);
KZ_API HRESULT KZ_NewRVProject(IKZ_String* path, IKZ_ServiceTable* services, IKZ_RVProject** project);
// Asks for a project file without a path. 0 when a project was opened, else 1 after saying why.
KZ_API int OpenRVProject(tagThis* context, const wchar_t* path);
// E_FAIL when a painter refuses to close.
KZ_API HRESULT KZ_SysCloseRVProject(tagThis* context);

} // namespace kz
