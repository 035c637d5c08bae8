// The group "Docking" of a window's properties. Three selector rows choose which of its many properties show.
#pragma once

#include "painters/designobjects/design_object.h"
#include "painters/designobjects/property_rows.h"

namespace kz {

class DockingRows {
public:
    void Add(IKZ_PropertyList& list);
    // Shows the properties that the selectors choose.
    void ShowChosen(IKZ_PropertyList& list) const;
    bool IsSelector(const IKZ_PropertyItem& item) const;
    // The properties count only for a frame with docking, and its tab colours only without the theme's.
    void Enable(const CDS_Object& window, bool docking) const;
    // Of one docking kind, counted from 1.
    void EnableTabColors(const CDS_Object& window, int kind, bool docking) const;
    // The docking kind of a property that switches the theme's tab colours on or off.
    static std::optional<int> ThemeSwitchKind(IKZ_String* property);

private:
    PropertyRows m_rows;
};

} // namespace kz
