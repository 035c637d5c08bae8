#pragma once

// The drag-and-drop service: drags between windows of the environment, and its bridge to OLE.

#include "kz/base.h"

namespace kz {

struct IKZ_String;

// What the data of a drag is. Kinds between the two given here belong to the painter that drags.
using DragKind = uint32_t;
namespace drag {
constexpr DragKind OleData = 0;               // an IDataObject
constexpr DragKind LibraryEntry = 0x10000000; // a LibraryEntryDrag
} // namespace drag

struct LibraryEntryDrag {
    IKZ_String* address; // the entry's URL, or null
    IKZ_String* text;    // what an editor inserts for it, or null
};

// x and y are screen coordinates, `keys` the MK_ bits, the effects DROPEFFECT_ bits.
struct IKZ_DropTarget : IUnknown {
    virtual HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                      DWORD* effect) = 0;
    virtual HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                     DWORD* effect) = 0;
    virtual HRESULT KZ_CALL DragLeave(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
    {
        return DragOver(kind, data, keys, x, y, allowed, effect);
    }
    virtual HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) = 0;
};
KZ_INTERFACE_ID(IKZ_DropTarget, "{4E8BE2D1-A27B-11D1-BB1D-000086095DDA}")

// Each painter has an instance under this interface's id, for drags among its views; the shell has
// one under kShellDragDropService, for drags that cross sheets and for OLE.
struct IDragDropService : IUnknown {
    // The target serves the window and its descendants. It is held until it is revoked.
    virtual HRESULT KZ_CALL RegisterTarget(HWND window, IKZ_DropTarget* target) = 0;
    virtual HRESULT KZ_CALL RevokeTarget(HWND window) = 0;
    // Follows the mouse until its button is released. S_FALSE, with no effect, when nothing took the drop.
    virtual HRESULT KZ_CALL BeginDrag(DragKind kind, void* data, HCURSOR cursor, DWORD allowed, DWORD* effect) = 0;
    // OLE drags over the window reach the target with the kind drag::OleData.
    virtual HRESULT KZ_CALL RegisterOleTarget(HWND window, IKZ_DropTarget* target) = 0;
    virtual HRESULT KZ_CALL RevokeOleTarget(HWND window) = 0;
};
KZ_INTERFACE_ID(IDragDropService, "{4E8BE2D2-A27B-11D1-BB1D-000086095DDA}")

inline constexpr GUID kShellDragDropService = MakeGuid("{3AEBBF41-7739-11D3-8194-00104BA05ED8}");

KZ_API HRESULT dev_CreateSelectionChangeService(IDragDropService** service);

// Runs an OLE drag of a text; the result is that of DoDragDrop.
KZ_API HRESULT dev_DragText(const wchar_t* text, DWORD allowed, DWORD* effect);

} // namespace kz
