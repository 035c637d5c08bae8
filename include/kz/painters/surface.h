#pragma once

// The paint surface's exports. The surface is a handle: its record belongs to the painter that made it and is laid
// out in no header of this folder, so whoever calls these holds it only as that painter handed it over. Every record
// and argument here is of C types. Texts are the caller's.

#include "kz/runtime/types.h"

namespace kz {

struct SurfaceContext;
struct tagThis;
class CDS_Object;
struct IKZ_ServiceTable;
struct IMT_TypeQuery;
struct OleObject;
struct ControlRecord;

// What the window property "PROP_KZWSSURFACE" of a surface window (class "kzwssurface170") points at.
struct KZWS_SurfaceBinding {
    HWND window;
    SurfaceContext* surface;
};

// How KZWS_CreatePaintSurface comes by the object it paints.
enum class CreationMode {
    None,
    New,               // a window or a custom visual user object
    NewStandardVisual, // a user object built on a control class
    NewExternalVisual,
    NewCustomClass,
    NewStandardClass, // a user object built on a non-visual system class
    Inherit,
    Open,
    OpenAndRun,
    Copy, // a new object that starts as a copy of a stored one
};

struct SurfaceSource {
    TypeId ancestorKind; // for New, NewStandardVisual and NewStandardClass
    // For Inherit, Open and OpenAndRun; null is empty.
    const wchar_t* name;
    const wchar_t* library;
};

// Loads or creates the object, builds its design objects and has the views made. On failure the sheet closes and the
// surface has no painted object. `data` is the system type id in its low word for New, NewStandardVisual and
// NewStandardClass, and the entry's name for Inherit, Open, OpenAndRun and Copy, whose library is `library`.
KZ_API void KZWS_CreatePaintSurface(SurfaceContext* surface, CreationMode mode, UINT_PTR data, const wchar_t* library);

// Saves the painted object, asking for its name and library when it has none or `saveAs` is set. Without `full` the
// object is only compiled, for a preview: nothing is asked and no library is written. A save that fails has told the
// user why, and leaves the painter as it was.
KZ_API bool KZWS_GroupSave(SurfaceContext* surface, bool saveAs, bool full);

// Titles the sheet with the object, its target and its library. A null name stands for an untitled object.
KZ_API void KZWS_UtilSetCaption(SurfaceContext* surface, const wchar_t* objectName, const wchar_t* ancestorName);

// The object's parent design object; null for null and for the painted object.
KZ_API CDS_Object* KZWS_UtilObjectParent(const SurfaceContext* surface, const CDS_Object* object);

// Adds the object to the selection or removes it. With no object it only refreshes. `how` is a set of selecting flags.
KZ_API void KZWS_UtilSelectObject(SurfaceContext* surface, CDS_Object* object, unsigned how);
// Selects or deselects one object and repaints it.
KZ_API void KZWS_SelectObject(SurfaceContext* surface, CDS_Object* object, bool select);

// Shows the menu of whatever lies under the point, and makes that the current object.
KZ_API void KZWS_RightMouse(SurfaceContext* surface, POINT screenPoint);

// Lets the user choose an OLE object or control and arms its placement.
KZ_API void KZWS_UtilSelectOLE(SurfaceContext* surface);

KZ_API void KZWS_UtilSetCurrentAlign(SurfaceContext* surface);
// Takes the pictures of the alignment, spacing and sizing commands from the toolbar engine; the menu painter has
// none.
KZ_API void KZWS_PainterLoadBitmaps(SurfaceContext* surface);
// Shows the selection's name and geometry in the status bar.
KZ_API void KZWS_UtilStatusReset(SurfaceContext* surface);

// Repaints an object inside a data presentation control, with the margin in which its handles lie, in that control's
// window. With handles, only the strips above and below the object are repainted.
KZ_API void KZWS_SurfaceInvalidateRVObj(SurfaceContext* surface, CDS_Object* object, BOOL erase, BOOL withHandles,
                                        BOOL hideSelection, BOOL updateNow);

// Turns the painted window's outer size into the size of its client area.
KZ_API void KZWS_GetMainObjectSize(const CDS_Object* window, int* height, int* width);
// Releases an object that has left the control list, and its counterpart in the ancestor.
KZ_API void KZWS_ObjectControlDelete(SurfaceContext* surface, CDS_Object* object, bool closeGroup);
// Give a new control the font and the border that the style bar shows.
KZ_API void KZWS_ObjectInitFonts(SurfaceContext* surface, CDS_Object* object, ControlRecord* record, LPARAM unused);
KZ_API void KZWS_ObjectDefaultBorder(SurfaceContext* surface, CDS_Object* object);
// Puts the control's window into design mode and routes its messages to the design object.
KZ_API void KZWS_ObjectSubClass(SurfaceContext* surface, CDS_Object* object);
KZ_API void KZWS_SurfaceSetBackColor(SurfaceContext* surface, DWORD color);
// The window style of a Ravelin control.
KZ_API DWORD KZWS_SetRVStyle(const SurfaceContext* surface, const CDS_Object* object);
// Opens the default script of a class in the script view.
KZ_API void KZWS_ScriptInvoke(SurfaceContext* surface, const ClassHandle* handle);

// What the name check of the surface's current object needs: the caption of its message box, the module whose
// texts the box shows, the context and the surface.
struct NameCheck {
    const wchar_t* caption;
    HINSTANCE instance;
    tagThis* context;
    SurfaceContext* surface;
};
// Whether the surface's current object may take the name. It tells the user why not.
KZ_API bool KZWS_DlgVerObjectNameCallBack(const wchar_t* name, const NameCheck* check);

// What the dialog that renames a pasted object whose name is taken works on, given as its creation parameter. On
// entry the name is the one taken; when the dialog ends with IDOK it is the one the user chose.
struct PasteNameRecord {
    SurfaceContext* surface;
    wchar_t name[390];
    wchar_t oldName[390];
};
// The dialog procedure of that dialog (its template is this library's paste_name::Dialog).
KZ_API INT_PTR CALLBACK KZWS_ClipNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The painter of a surface, as its service table and its painter window's word 0 offer it: the surface's handle, and
// what the surface shows, in C types. The objects stay the painter's.
struct IKZWS_Surface : IUnknown {
    virtual SurfaceContext* KZ_CALL GetSurface() = 0;
    virtual IKZ_ServiceTable* KZ_CALL GetServices() = 0;
    // The painted object; null while there is none.
    virtual CDS_Object* KZ_CALL GetMainObject() = 0;
    // The control list in its order: a container after what it holds, the painted object last.
    virtual int KZ_CALL GetControlCount() = 0;
    virtual CDS_Object* KZ_CALL GetControl(int index) = 0;
    // The selected objects in the order of selecting: the controls, then the objects selected inside controls.
    virtual int KZ_CALL GetSelectedCount() = 0;
    virtual CDS_Object* KZ_CALL GetSelected(int index) = 0;
    // The non-visual objects placed on the painted object, in their order.
    virtual int KZ_CALL GetNonVisualCount() = 0;
    virtual IMT_TypeQuery* KZ_CALL GetNonVisual(int index) = 0;
    // The picture that the painter keeps of an alignment, spacing or sizing command; null for another command and
    // in a painter that keeps none.
    virtual HBITMAP KZ_CALL GetArrangingPicture(CommandId command) = 0;
    // What the next click on the surface places: a tool, and for an OLE tool the object chosen for it, which the
    // surface takes over.
    virtual void KZ_CALL PlaceNext(CommandId tool, OleObject* chosen) = 0;
    // The object picked inside a data presentation control, whose properties are shown; null when none is.
    virtual CDS_Object* KZ_CALL GetPickedInner() = 0;
};
KZ_INTERFACE_ID(IKZWS_Surface, "00E541A1-AF00-11D1-BB3E-000086095DDA")

} // namespace kz
