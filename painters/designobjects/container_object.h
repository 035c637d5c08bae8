// What the design objects of windows and of visual user objects have in common: scrolling, the surface's colour,
// and laying the controls out in a grid.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

template <class Block>
constexpr std::array<PropertyRule, 4> ScrollUnitRules()
{
    return {{
        {name::UnitsPerLine, store::Field<&Block::scroll, &ScrollUnits::unitsPerLine>},
        {name::LinesPerPage, store::Field<&Block::scroll, &ScrollUnits::linesPerPage>},
        {name::UnitsPerColumn, store::Field<&Block::scroll, &ScrollUnits::unitsPerColumn>},
        {name::ColumnsPerPage, store::Field<&Block::scroll, &ScrollUnits::columnsPerPage>},
    }};
}

class CDS_Container : public CDS_DragObject {
public:
    using CDS_DragObject::CDS_DragObject;

    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

protected:
    // Asked before a grid rearranges the controls that are there.
    virtual bool ConfirmGridLayout() { return true; }
    void TakeSurfaceWindow();

private:
    // False when the user refuses the layout.
    bool OnGridChanged(IKZ_String* property, int count);
    void StartGridLayout();
};

} // namespace kz
