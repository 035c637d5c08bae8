#pragma once

// Where the parts of a row of the properties view lie, and how they look.

#include "platform/devservices/properties/property_item.h"

#include <uxtheme.h>

namespace kz {

// A property, the heading of a group, or the divider that a property's descriptor puts above it.
struct GridRow {
    std::wstring group;
    ComPtr<PropertyItem> item;
    bool collapsed = false;
    std::optional<std::wstring> divider;

    bool IsHeading() const { return !item && !divider; }
    const std::wstring& Label() const { return item ? item->Description().label : divider ? *divider : group; }
    std::wstring DisplayedValue() const;
};

// The buttons are those of the current row, and are empty where it has none.
struct RowParts {
    RowParts(const GridRow& row, const RECT& bounds, int labelWidth, bool current);

    RECT label{};
    RECT labelText{};
    RECT mark{}; // the check box, the colour or the choice's picture
    RECT value{};
    RECT listButton{};
    RECT dialogButton{};
};

int RowHeight();

// What the value part shows, on one line.
std::wstring ShownValue(const GridRow& row);

enum class RowEmphasis { None, Current, Focused };

// Check boxes are drawn plain without the buttons' theme.
void PaintRow(HTHEME buttons, HDC dc, const GridRow& row, const RECT& bounds, int labelWidth, RowEmphasis emphasis);
// A choice of the list that a row drops down, with its colour or its picture.
void PaintChoice(const DRAWITEMSTRUCT& item, const Choice& choice, const Descriptor& descriptor);

} // namespace kz
