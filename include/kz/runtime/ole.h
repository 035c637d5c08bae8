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
// Moves the content into the container, which names it to its server after `owner`, the class of the control that
// holds it; the caller still releases `object`.
KZ_API HRESULT vm_OleTakeObject(OleContainer* container, OleObject* object, ClassHandle owner);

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

// What an ActiveX control asks of the place where it lies, in the slots in which a running control's container
// expects them. Every operation but the last sets `status` to 0; those that a container at design time does without
// (the Reserved ones) answer E_NOTIMPL. The last frees the site when it is asked to.
struct IROIControlSite : IUnknown {
    virtual HRESULT KZ_CALL Repaint(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved4(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved5(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved6(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved7(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL RepaintWith(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL ContentChangedWith(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL ContentReplacedWith(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved11(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved12(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved13(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved14(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved15(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved16(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved17(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved18(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved19(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved20(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved21(ULONG_PTR first, ULONG_PTR second, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved22(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved23(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved24(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved25(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved26(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved27(int* status) = 0;
    virtual HRESULT KZ_CALL ContentChanged(int* status) = 0;
    virtual HRESULT KZ_CALL RequestSize(const RECT* rectangle, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved30(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL ContentUpdated(int* status) = 0;
    virtual HRESULT KZ_CALL Reserved32(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved33(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved34(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved35(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved36(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved37(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved38(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved39(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved40(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL GetWindow(HWND* window, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved42(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved43(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved44(ULONG_PTR first, ULONG_PTR second, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved45(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL GetRectangle(RECT* rectangle, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved47(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved48(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved49(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved50(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved51(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved52(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved53(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved54(ULONG_PTR argument, int* status) = 0;
    virtual HRESULT KZ_CALL GetAmbientFlag(int* value, int* status) = 0;
    virtual HRESULT KZ_CALL GetTextColor(RuntimeColor* value, int* status) = 0;
    virtual HRESULT KZ_CALL GetBackColor(RuntimeColor* value, int* status) = 0;
    virtual HRESULT KZ_CALL GetFont(const LOGFONTW** font, int* status) = 0;
    virtual HRESULT KZ_CALL GetAlignment(Alignment* alignment, int* status) = 0;
    virtual HRESULT KZ_CALL Reserved60(ULONG_PTR argument, int* status) = 0;
    virtual void KZ_CALL Destroy(BOOL free) = 0;
};
KZ_INTERFACE_ID(IROIControlSite, "296AC320-8D30-11D1-AC8C-0060088BB1AB")

// The container keeps a reference.
KZ_API void vm_OleSetSite(OleContainer* container, IROIControlSite* site);

// Makes a child window that fills `parent` and holds a running control of the programmatic identifier.
KZ_API HRESULT vm_OleCreateControlWindow(HWND parent, const wchar_t* progId, HWND* window, IUnknown** control);

} // namespace kz
