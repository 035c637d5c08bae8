// The form painter's exports for the objects inside form controls. The statements are the ones that the style bar,
// the keyboard and the menus send for the object the user picked.

#include "kz/formpainter/editing.h"

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/control_record.h"
#include "kz/shared/memory.h"
#include "painters/designobjects/object_flags.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/formpainter/form_painter.h"
#include "painters/surface/surface_context.h"
#include "painters/surface/surface_resources.h"
#include "support/ravelin_text.h"

namespace kz {
namespace {

using namespace form;

CKZWS_FormPainter* FormPainterOf(SurfaceContext* surface)
{
    return surface ? dynamic_cast<CKZWS_FormPainter*>(surface->painter) : nullptr;
}

// The painter and the object when the object lies inside one of its form controls.
struct Inside {
    CKZWS_FormPainter* painter = nullptr;
    CDS_RVObject* object = nullptr;
    explicit operator bool() const { return object != nullptr; }
    int Kind() const { return static_cast<int>(object->m_innerKind); }
    const std::wstring& Name() const { return object->m_szName; }
    bool Apply(const std::wstring& statement) const { return painter->ApplyToInner(*object, statement); }
};

Inside InsideOf(SurfaceContext* surface, CDS_Object* object)
{
    CKZWS_FormPainter* painter = FormPainterOf(surface);
    CDS_RVObject* inner = painter ? painter->FormObject(object) : nullptr;
    return {painter, inner};
}

bool IsFilled(int kind)
{
    return kind == object_kind::Oval || kind == object_kind::Rectangle || kind == object_kind::RoundRectangle;
}

// A form control of the painter, with its window.
CDS_Object* FormControlOf(CKZWS_FormPainter* painter, CDS_Object* object)
{
    return painter && object && painter->RecordOf(object) && object->ControlWindow() ? object : nullptr;
}

} // namespace

void PF_FormRVObjMove(SurfaceContext* surface, CDS_Object* object, int x, int y)
{
    const Inside inside = InsideOf(surface, object);
    if (!inside || !object->m_pRecord)
        return;
    const ControlRecord& record = *object->m_pRecord;
    if (inside.Apply(MoveStatement(inside.Name(), inside.Kind(), {x, y}, {record.width, record.height}))) {
        object->m_pRecord->x = x;
        object->m_pRecord->y = y;
    }
}

void PF_FormRVObjResize(SurfaceContext* surface, CDS_Object* object)
{
    const Inside inside = InsideOf(surface, object);
    if (!inside || !object->m_pRecord)
        return;
    const ControlRecord& record = *object->m_pRecord;
    inside.Apply(ResizeStatement(inside.Name(), inside.Kind(), {record.x, record.y, record.width, record.height}));
}

void PF_FormRVObjSetColor(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record)
{
    const Inside inside = InsideOf(surface, object);
    if (!inside || !record || inside.Kind() == object_kind::Picture)
        return;
    // Inside a control the record keeps the text colour where a window keeps its background.
    ObjectColors colors = inside.painter->ColorsOf(*inside.object);
    colors.text = record->backColor;
    colors.back = record->textColor;
    if (inside.Kind() == object_kind::Line || IsFilled(inside.Kind())) {
        colors.pen = record->backColor;
        colors.brush = record->textColor;
    }
    inside.painter->SetColors(*inside.object, colors);
}

void PF_FormRVObjSetBorder(SurfaceContext* surface, CDS_Object* object, int border)
{
    if (const Inside inside = InsideOf(surface, object))
        inside.painter->SetBorder(*inside.object, border);
}

void PF_FormRVObjSetFont(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record)
{
    const Inside inside = InsideOf(surface, object);
    if (inside && record)
        inside.Apply(FontStatement(inside.Name(), record->font));
}

void PF_FormRVObjSetText(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record)
{
    const Inside inside = InsideOf(surface, object);
    if (inside && record)
        inside.Apply(TextStatement(inside.Name(), record->text.c_str()));
}

void PF_FormRVObjSetFill(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record, int fill)
{
    const Inside inside = InsideOf(surface, object);
    const int hatch = HatchOfFill(fill);
    if (!inside || !record || !IsFilled(inside.Kind()) || hatch < 0)
        return;
    const ObjectColors colors = inside.painter->ColorsOf(*inside.object);
    inside.Apply(FillStatement(inside.Name(), hatch, colors.pen, colors.brush));
}

void PF_FormRVObjSetLineStyle(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record, int penStyle,
                              int penWidth)
{
    const Inside inside = InsideOf(surface, object);
    if (inside && record)
        inside.Apply(LineStyleStatement(inside.Name(), penStyle, penWidth));
}

void PF_FormRVObjSetPicture(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record,
                            const wchar_t* file)
{
    const Inside inside = InsideOf(surface, object);
    if (inside && record && inside.Kind() == object_kind::Picture)
        inside.Apply(PictureStatement(inside.Name(), file ? file : L""));
}

void PF_FormRVObjSetInvert(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record, int value)
{
    const Inside inside = InsideOf(surface, object);
    if (inside && record && inside.Kind() == object_kind::Picture)
        inside.Apply(InvertStatement(inside.Name(), value != 0));
}

void PF_FormRVObjSetAlignment(SurfaceContext* surface, CDS_Object* object)
{
    const Inside inside = InsideOf(surface, object);
    if (!inside)
        return;
    const int alignment = object->m_style & style_bit::AlignRight    ? 1
                          : object->m_style & style_bit::AlignCenter ? 2
                                                                     : 0;
    inside.Apply(AlignmentStatement(inside.Name(), alignment));
}

int PF_FormRVObjGetEdit(SurfaceContext* surface, CDS_Object* object, int* overrideEdit, int* required)
{
    if (overrideEdit)
        *overrideEdit = 0;
    if (required)
        *required = 0;
    const Inside inside = InsideOf(surface, object);
    if (!inside)
        return 0;
    const std::wstring& name = inside.Name();
    const std::wstring described =
        RavelinDescribe(object->m_pParent->ControlWindow(),
                        name + L".edit.style\t" + name + L".criteria.override_edit\t" + name + L".criteria.required");
    if (described.empty())
        return 0;
    const ColumnEdit edit = ReadColumnEdit(described);
    if (overrideEdit)
        *overrideEdit = edit.overrideEdit ? 1 : 0;
    if (required)
        *required = edit.required ? 1 : 0;
    return edit.code;
}

void PF_FormRVObjDelete(SurfaceContext* surface, CDS_Object* object)
{
    if (const Inside inside = InsideOf(surface, object))
        inside.painter->DeleteInside(*inside.object);
}

void PF_FormRVBringToTop(SurfaceContext* surface, CDS_Object* object)
{
    if (const Inside inside = InsideOf(surface, object))
        inside.painter->Reorder(*inside.object, true);
}

int PF_FormRVSendToBack(SurfaceContext* surface, CDS_Object* object)
{
    if (const Inside inside = InsideOf(surface, object))
        inside.painter->Reorder(*inside.object, false);
    return 1;
}

void PF_FormRVSetTabOrder(SurfaceContext* surface)
{
    if (CKZWS_FormPainter* painter = FormPainterOf(surface))
        painter->WriteColumnTabOrder();
}

bool CKZWS_FormPainter::PassesMouseOn(const CDS_Object& control) const
{
    const auto row = m_records.find(&control);
    return row != m_records.end() && (row->second.kind & form::kind::Grid);
}

void CKZWS_FormPainter::ControlPressed(CDS_Object& control)
{
    PF_FormRVSetCurrent(this, &control);
}

void PF_FormRVSetCurrent(SurfaceContext* surface, CDS_Object* object)
{
    CKZWS_FormPainter* painter = FormPainterOf(surface);
    if (CDS_Object* control = FormControlOf(painter, object))
        painter->SetCurrentFormControl(*control);
    if (painter)
        painter->ShowInnerStyle();
}

void PF_FormRVSetPointer(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record)
{
    CKZWS_FormPainter* painter = FormPainterOf(surface);
    CDS_Object* control = FormControlOf(painter, object);
    if (!control || !record)
        return;
    painter->ApplyEdit(*control, L"ravelin.pointer='" + QuoteForModify(record->pointer.c_str()) + L"'",
                       kz::text::UndoPropertyChange);
}

void PF_FormRVSetColor(SurfaceContext* surface, CDS_Object* object, const ControlRecord* record)
{
    CKZWS_FormPainter* painter = FormPainterOf(surface);
    CDS_Object* control = FormControlOf(painter, object);
    if (!control || !record)
        return;
    painter->ApplyEdit(*control, Format(L"ravelin.color=%lu", static_cast<unsigned long>(record->backColor)),
                       kz::text::UndoPropertyChange);
}

void PF_FormRVSetStyle(SurfaceContext* surface)
{
    if (CKZWS_FormPainter* painter = FormPainterOf(surface))
        painter->ShowFormControlMenu();
}

INT_PTR PF_FormRVSetAction(SurfaceContext* surface)
{
    CKZWS_FormPainter* painter = FormPainterOf(surface);
    CDS_Object* button = painter ? painter->selection.Single() : nullptr;
    if (!button || (button->m_typeId != systype::CommandButton && button->m_typeId != systype::PictureButton))
        return 0;
    return RunActionDialog(*painter, *button);
}

// The record and its copy of the column's name are on the session heap, as the painter's other records are; a record
// given again is used again.
BOOL PF_EditStyleContextInit(SurfaceContext* surface, CDS_Object* column, RavelinEditStyleContext** context)
{
    const Inside inside = InsideOf(surface, column);
    if (!inside || !context || inside.Kind() != object_kind::Column)
        return FALSE;
    Heap* heap = surface->context->heap;
    RavelinEditStyleContext* record = *context;
    if (record) {
        shr_MemFree(heap, record->column);
        rvp_EditStyleFree(record);
    } else {
        record = static_cast<RavelinEditStyleContext*>(shr_MemAlloc(heap, sizeof(RavelinEditStyleContext)));
        if (!record)
            return FALSE;
    }
    *record = {.context = surface->context,
               .control = column->m_pParent->ControlWindow(),
               .column = shr_StrDup(heap, inside.Name().c_str()),
               .owner = surface->windows.painter};
    *context = record;
    return rvp_EditStyleBegin(record);
}

BOOL PF_EditStyleContextCommit(RavelinEditStyleContext* context)
{
    return context && rvp_EditStyleEnd(context);
}

// For column -1, the number of the column of the object's name; 0 for a computed field.
BOOL PF_FormatContextInit(SurfaceContext* surface, CDS_Object* object, RavelinFormatContext** context, int column)
{
    const Inside inside = InsideOf(surface, object);
    if (context)
        *context = nullptr;
    if (!inside || !context)
        return FALSE;
    Heap* heap = surface->context->heap;
    auto* record = static_cast<RavelinFormatContext*>(shr_MemAlloc(heap, sizeof(RavelinFormatContext)));
    if (!record)
        return FALSE;
    const HWND control = object->m_pParent->ControlWindow();
    *record = {.context = surface->context,
               .control = control,
               .object = shr_StrDup(heap, inside.Name().c_str()),
               .column = column >= 0 ? column : std::max(0, rve_ColumnNumber(control, inside.Name().c_str()))};
    *context = record;
    return rvp_FormatBegin(record);
}

BOOL PF_FormatContextCommit(RavelinFormatContext* context)
{
    return context && rvp_FormatEnd(context);
}

void PF_ToggleCriteriaOverride(SurfaceContext* surface)
{
    if (CKZWS_FormPainter* painter = FormPainterOf(surface))
        painter->ToggleCriteria(L"criteria.override_edit");
}

void PF_ToggleCriteriaRequired(SurfaceContext* surface)
{
    if (CKZWS_FormPainter* painter = FormPainterOf(surface))
        painter->ToggleCriteria(L"criteria.required");
}

} // namespace kz
