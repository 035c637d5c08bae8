// The OLE container behind the OLE controls, and the host window for an ActiveX control on its own.
#pragma once

#include "kz/runtime/control_blocks.h"

namespace kz {

// An object or control that was chosen but lies in no container yet.
struct OleObject;

// The dialogs answer S_FALSE when they are cancelled.
KZ_API HRESULT vm_OleChooseObject(HWND owner, bool* isControl, OleObject** chosen);
KZ_API HRESULT vm_OleCreateControlObject(REFCLSID classId, OleObject** object);
KZ_API void vm_OleDescribeObject(const OleObject* object, OleBlock* block);
KZ_API void vm_OleRelease(OleObject* object);
// Moves the content into the container; the caller still releases `object`.
KZ_API HRESULT vm_OleTakeObject(OleContainer* container, OleObject* object);

// All of these accept a null container (ControlRecord::ole) as an empty one.
KZ_API bool vm_OleHasObject(const OleContainer* container);
// Whether the container's object is open in its server.
KZ_API bool vm_OleQueryState(const OleContainer* container);
KZ_API bool vm_OleCanPasteSpecial(const OleContainer* container);
KZ_API HRESULT vm_OleClear(OleContainer* container);
KZ_API HRESULT vm_OleInsertDialog(OleContainer* container, HWND owner, OleDisplayType* displayType);
KZ_API HRESULT vm_OlePasteSpecial(OleContainer* container, HWND owner);
// Opens an object in its server, or shows a control's property pages.
KZ_API HRESULT vm_OleOpen(OleContainer* container, HWND owner);
KZ_API HRESULT vm_OleShowHelp(OleContainer* container, HWND owner);
KZ_API void vm_OleGetControlName(const OleContainer* container, wchar_t* name, int capacity);

// The object as the library keeps it. An object whose server is missing gives the bytes that it was loaded from.
struct OleData {
    BYTE* bytes = nullptr;
    DWORD size = 0;
};

KZ_API HRESULT vm_OleGetData(OleContainer* container, OleData* data);
KZ_API void vm_OleReleaseData(OleData* data);

KZ_API void vm_OleRestoreState(OleContainer* container, DWORD aspect);
KZ_API void vm_OleSetContentsAllowed(OleContainer* container, OleContents contents);
KZ_API void vm_OleSetDisplayType(OleContainer* container, OleDisplayType displayType);
KZ_API void vm_OleSetSizeMode(OleContainer* container, OleSizeMode sizeMode);
KZ_API void vm_OleSetDesignMode(OleContainer* container, bool designMode);
KZ_API void vm_OleUpdateTransparency(OleContainer* container);

// What an embedded object's server tells or asks the owner of the container.
enum class OleNotice {
    ViewChanged = 0,
    Saved = 6,
    Shown = 7,
    Closed = 8,
    Inserted = 23,
    Cleared = 24,
    CanResize = 30,
    Resized = 31,
    GetWindow = 50,
    GetRectangle = 53,
    GetTextColor = 60,
    GetBackColor = 61,
    GetFont = 62,
    GetAlignment = 63,
};

struct OleNotification {
    OleNotice code{};
    ULONG_PTR value = 0; // the answer to a question
    RECT rectangle{};    // given with Resized, the answer to GetRectangle
};

using OleNotifyProc = int (*)(OleNotification* notification, ControlRecord* record);
KZ_API void vm_OleSetNotify(OleContainer* container, OleNotifyProc notify);

// What an ActiveX control asks of the place where it lies. Every operation sets `status` to 0.
struct IROIControlSite : IUnknown {
    virtual HRESULT KZ_CALL Repaint(int* status) = 0;
    virtual HRESULT KZ_CALL ContentChanged(int* status) = 0;
    virtual HRESULT KZ_CALL RequestSize(const RECT* rectangle, int* status) = 0;
    virtual HRESULT KZ_CALL GetWindow(HWND* window, int* status) = 0;
    virtual HRESULT KZ_CALL GetRectangle(RECT* rectangle, int* status) = 0;
    virtual HRESULT KZ_CALL GetTextColor(RuntimeColor* value, int* status) = 0;
    virtual HRESULT KZ_CALL GetBackColor(RuntimeColor* value, int* status) = 0;
    virtual HRESULT KZ_CALL GetFont(const LOGFONTW** font, int* status) = 0;
    virtual HRESULT KZ_CALL GetAlignment(Alignment* alignment, int* status) = 0;
};
KZ_INTERFACE_ID(IROIControlSite, "296AC320-8D30-11D1-AC8C-0060088BB1AB")

// The container keeps a reference.
KZ_API void vm_OleSetSite(OleContainer* container, IROIControlSite* site);

// Makes a child window that fills `parent` and holds a running control of the programmatic identifier.
KZ_API HRESULT vm_OleCreateControlWindow(HWND parent, const wchar_t* progId, HWND* window, IUnknown** control);

} // namespace kz
