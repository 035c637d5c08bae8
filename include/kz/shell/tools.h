#pragma once

// The tools that the New dialog offers, and the automation object that runs their wizards.

#include "kz/base.h"

namespace kz {

struct IKZ_Key;
struct IKZ_ServiceTable;
struct IKZ_String;

struct IKZ_DevApp : IUnknown {
    // Runs a dialog by name, such as "k01_genericapplication/0" or "w_about". Fails when there is no such dialog.
    virtual HRESULT KZ_CALL DoDialog(IKZ_String* name, int* result) = 0;
    virtual HRESULT KZ_CALL CreateChildWindow(IKZ_String* name, HWND parent, int* result) = 0;
};
KZ_INTERFACE_ID(IKZ_DevApp, "{00E541B3-AF00-11D1-BB3E-000086095DDA}")

KZ_API HRESULT KZ_CreateDevApp(IKZ_ServiceTable* services, IKZ_DevApp** automation);

// The built-in tools as a key in memory: "Browser" with the library browser's providers, and "CLSID" with a key for
// each tool. Start-up lays it under the product's machine-wide key as the merged read-only root.
KZ_API HRESULT KZ_SysApplyToolRegistry(IKZ_Key** key);

// What wizards may ask of the shell.
struct ICVX_WizardHelper : IUnknown {
    virtual HRESULT KZ_CALL OpenURL(const wchar_t* url) = 0;
    virtual HRESULT KZ_CALL AddToDoItem(const wchar_t* text, const wchar_t* link) = 0;
    virtual HRESULT KZ_CALL ShowHelp(HWND window, UINT topic) = 0;
};
KZ_INTERFACE_ID(ICVX_WizardHelper, "{00E541CA-AF00-11D1-BB3E-000086095DDA}")

// The keys below "CLSID" of the merged registry root: the built-in tools, and those that plug-ins have registered.
// A tool's key has its name, an "AppWindow" or a "URL", and marks: the lists it is on and the targets it applies to.
struct IKZ_ComponentRegistry : IUnknown {
    // The tools on a list such as "ObjectTool", in order. Fails past the last.
    virtual HRESULT KZ_CALL EnumTools(IKZ_String* list, int index, GUID* tool) = 0;
    // The image is an index into the shared image lists, -1 when the tool has none.
    virtual HRESULT KZ_CALL GetToolInfo(REFGUID tool, IKZ_String** name, int* image) = 0;
    // The export that the value `valueName` names, in the tool's "InProcServer32".
    virtual HRESULT KZ_CALL GetEntryPoint(REFGUID tool, const wchar_t* valueName, FARPROC* function) = 0;
    virtual HRESULT KZ_CALL OpenToolKey(REFGUID tool, IKZ_Key** key) = 0;
    virtual HRESULT KZ_CALL HasMark(REFGUID tool, IKZ_String* mark, BOOL* present) = 0;
};
KZ_INTERFACE_ID(IKZ_ComponentRegistry, "{00E541AD-AF00-11D1-BB3E-000086095DDA}")

} // namespace kz
