#pragma once

// The form painter's operations on the objects inside a form control (columns, computed fields, texts, pictures,
// lines, ovals, rectangles and round rectangles) and on form controls themselves, for the design surface and the
// design objects. Each takes the form painter's surface and the design object; an object that lies in no form
// control with content is left alone. Positions and sizes are pixels. Each change is one modify statement on the
// owning control, marks the form changed and is one undo step; an engine error is shown in two boxes.

#include "kz/base.h"

namespace kz {

struct SurfaceContext;
struct ControlRecord;
class CDS_Object;
struct RavelinEditStyleContext;
struct RavelinFormatContext;

// To the new place; a line's second end stays where its record has it (x2 in width, y2 in height).
KZ_API void PF_FormRVObjMove(SurfaceContext* surface, CDS_Object* object, int x, int y);
// To the place and size of the object's record.
KZ_API void PF_FormRVObjResize(SurfaceContext* surface, CDS_Object* object);
// The record's colours, as the records of objects inside a control keep them: the text colour in backColor and the
// background in textColor; a line or a shape takes the first as its pen and the second as its brush. On a grid every
// object of the kind, and the band behind them, take them.
KZ_API void PF_FormRVObjSetColor(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record);
// On a grid every object of the kind takes the border.
KZ_API void PF_FormRVObjSetBorder(SurfaceContext* surface, CDS_Object* object, int border);
KZ_API void PF_FormRVObjSetFont(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record);
KZ_API void PF_FormRVObjSetText(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record);
// Ovals, rectangles and round rectangles: the style bar's fill index 0 (solid) to 6.
KZ_API void PF_FormRVObjSetFill(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record, int fill);
KZ_API void PF_FormRVObjSetLineStyle(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record,
                                     int penStyle, int penWidth);
// Pictures only; a null file empties it.
KZ_API void PF_FormRVObjSetPicture(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record,
                                   const wchar_t* file);
KZ_API void PF_FormRVObjSetInvert(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record, int value);
// By the object's alignment flags: right, centred, else left.
KZ_API void PF_FormRVObjSetAlignment(SurfaceContext* surface, CDS_Object* object);
// A column's edit style: 1 edit, 2 drop-down list box, 4 check box, 8 radio buttons, 16 drop-down Ravelin object,
// 32 edit mask, 64 ink edit, 0 none; and whether its criteria override the edit style and are required.
KZ_API int PF_FormRVObjGetEdit(SurfaceContext* surface, CDS_Object* object, int* overrideEdit, int* required);
// A grid's column goes with its heading.
KZ_API void PF_FormRVObjDelete(SurfaceContext* surface, CDS_Object* object);
KZ_API void PF_FormRVBringToTop(SurfaceContext* surface, CDS_Object* object);
KZ_API int PF_FormRVSendToBack(SurfaceContext* surface, CDS_Object* object);
// Writes the tab values of the columns of every freeform control; a grid keeps its order.
KZ_API void PF_FormRVSetTabOrder(SurfaceContext* surface);
// A form control becomes the one that the form's commands work on; the style bar shows the object at its place.
KZ_API void PF_FormRVSetCurrent(SurfaceContext* surface, CDS_Object* object);
// The form control's pointer, and its colour, from the record.
KZ_API void PF_FormRVSetPointer(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record);
KZ_API void PF_FormRVSetColor(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record);
// The right-button menu of the current form control, at the centre of the painter.
KZ_API void PF_FormRVSetStyle(SurfaceContext* surface);
// What the current button does when clicked (the action dialog); its result.
KZ_API INT_PTR PF_FormRVSetAction(SurfaceContext* surface);
// Turn the picked column's criteria settings over.
KZ_API void PF_ToggleCriteriaOverride(SurfaceContext* surface);
KZ_API void PF_ToggleCriteriaRequired(SurfaceContext* surface);

// The contexts in which the Ravelin painter edits a column's edit style and a column's or computed field's display
// format (rvp_EditStyleBegin, rvp_FormatBegin), for the design objects of those columns. An edit-style context given
// again is used again; a new one, and every format context, is made on the session heap. FALSE when the painter
// library cannot read the object. The commits write the context back into the object (rvp_EditStyleEnd,
// rvp_FormatEnd).
KZ_API BOOL PF_EditStyleContextInit(SurfaceContext* surface, CDS_Object* column, RavelinEditStyleContext** context);
KZ_API BOOL PF_EditStyleContextCommit(RavelinEditStyleContext* context);
KZ_API BOOL PF_FormatContextInit(SurfaceContext* surface, CDS_Object* object, RavelinFormatContext** context,
                                 int column);
KZ_API BOOL PF_FormatContextCommit(RavelinFormatContext* context);

} // namespace kz
