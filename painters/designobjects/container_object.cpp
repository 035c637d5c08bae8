/*
 * Handles the properties that windows and visual user objects share: the surface's colour and the
 * control grid. A changed row or column count is stored and then, for the object being painted,
 * switches the grid off, resizes it or starts it, depending on the count and on
 * surface.grid.cells. Starting the grid works out a missing count and assigns the controls to
 * cells row by row.
 */
#include "painters/designobjects/container_object.h"

#include "kz/devservices/cell_grid.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_services.h"

namespace kz {
namespace {

// Rounds up and gives at least 1: 7 controls in 3 columns need (7 + 2) / 3 = 3 rows, and no
// controls still need one. The divisor must not be 0; StartGridLayout is reached only with a
// positive new count, so one dimension is always usable.
int DivideUp(int count, int parts)
{
    return std::max((count + parts - 1) / parts, 1);
}

} // namespace

// The container's window is the surface itself, so its position within it is the origin.
void CDS_Container::TakeSurfaceWindow()
{
    m_pRecord->window = Surface().windows.surface;
    m_pRecord->x = m_pRecord->y = 0;
}

HRESULT CDS_Container::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    // A layout that the user calls off leaves no trace, not even in the history.
    if (NameIsAnyOf(property, {name::GridRows, name::GridColumns}))
        return OnGridChanged(property, GetShort(variable)) ? S_OK : E_ABORT;
    // The base class goes first, and the surface then takes the colour from the record.
    const HRESULT result = CDS_DragObject::OnPropertyChanged(variable, property);
    if (NameEquals(property, name::BackColor) && IsPaintedObject())
        KZWS_SurfaceSetBackColor(&Surface(), m_pRecord->backColor);
    return result;
}

bool CDS_Container::OnGridChanged(IKZ_String* property, int count)
{
    SurfaceContext& surface = Surface();
    const bool isRows = NameEquals(property, name::GridRows);
    int& stored = isRows ? m_pRecord->gridRows : m_pRecord->gridColumns;
    // An object that is not the painted one only keeps the number; no grid is touched for it.
    stored = count;
    if (!IsPaintedObject())
        return true;
    if (count <= 0) {
        surface.grid.cells = false;
    } else if (surface.grid.cells) {
        (isRows ? uis_GridSetRows : uis_GridSetColumns)(surface.windows.surface, count);
    } else if (surface.document.Count() <= 1 || !IsUserEdit() || ConfirmGridLayout()) {
        // The question is skipped when the document holds at most one object or when the change is
        // not a user's edit.
        StartGridLayout();
    } else {
        return false;
    }
    return true;
}

void CDS_Container::StartGridLayout()
{
    SurfaceContext& surface = Surface();
    ObjectList controls;
    // Children without a control window take no cell and are not counted.
    std::ranges::copy_if(CKZWS_ChildIterator(surface, this), std::back_inserter(controls), &CDS_Object::ControlWindow);
    const int count = static_cast<int>(controls.size());
    int& rows = m_pRecord->gridRows;
    int& columns = m_pRecord->gridColumns;
    {
        // Callbacks are muted only while the missing count is filled in. The assignment inside
        // each call also updates the record through the reference, so the code below sees the
        // final numbers.
        const MuteCallbacks mute;
        if (rows < 1)
            SetShortProperty(name::GridRows, rows = DivideUp(count, columns));
        if (columns < 1)
            SetShortProperty(name::GridColumns, columns = DivideUp(count, rows));
    }

    surface.grid.cells = true;
    uis_GridResize(surface.windows.surface, rows, columns);
    for (int index = 0; index < count; ++index) {
        // Cells count from 0 and the properties from 1: with 3 columns, the control at index 4
        // goes to cell (1, 1) and stores row 2, column 2.
        uis_GridPlaceControl(surface.windows.surface, controls[index]->ControlWindow(), index / columns,
                             index % columns);
        controls[index]->SetShortProperty(name::GridRow, index / columns + 1);
        controls[index]->SetShortProperty(name::GridColumn, index % columns + 1);
    }
}

} // namespace kz
