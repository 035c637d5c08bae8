#pragma once

// Pages of properties that an object describes and a host edits in a property grid. The object makes a described
// property for each thing it shows (shr_PropDescCreate), gives each its value or its choices, and hands them as one
// page to the host's sink (shr_PropPageBuild). The page keeps the properties alive, so the object may keep plain
// pointers to them and read the values back when the host asks it to apply them. The grid window of the shared
// utilities (shr_PropGridCreate) is such a sink.

#include "kz/base.h"
#include "kz/shared/string_object.h"

namespace kz {

namespace prop_kind {
constexpr int Text = 1;
constexpr int Choice = 3;
} // namespace prop_kind

// A property: its name, its kind, the attributes of its description and its value. A description is a list of
// "Key=value" attributes separated by tabs: DataType, Group, Order, Style (EditText, SingleChoice, MultiChoice),
// ReadOnly, Password and Sort ("true" or "false"), and Label.
struct IKZ_PropDesc : IUnknown {
    virtual HRESULT KZ_CALL GetName(IKZ_String** name) = 0;
    virtual HRESULT KZ_CALL GetKind(int* kind) = 0;
    // S_FALSE, with a null out, when the description has no such attribute.
    virtual HRESULT KZ_CALL GetAttribute(const wchar_t* key, IKZ_String** value) = 0;
    // Null takes the value away.
    virtual HRESULT KZ_CALL SetValue(IKZ_String* value) = 0;
    // The value as an item that answers IKZ_String; S_FALSE, with a null out, while it has none.
    virtual HRESULT KZ_CALL GetValue(IUnknown** value) = 0;
    // A choice property's choices, joined by "|", and how many they are; selected is its value: null for none, one
    // choice, or for a multiple choice the chosen ones joined by "|".
    virtual HRESULT KZ_CALL SetChoices(IKZ_String* choices, int count, IKZ_String* selected) = 0;
    virtual HRESULT KZ_CALL GetChoices(IKZ_String** choices, int* count) = 0;
};
KZ_INTERFACE_ID(IKZ_PropDesc, "{D6D741F3-06F3-49D6-AC7F-6EEEB604F811}")

// The properties of one page, in the order they are shown.
struct IKZ_PropPage : IUnknown {
    virtual HRESULT KZ_CALL GetCount(int* count) = 0;
    virtual HRESULT KZ_CALL GetProperty(int index, IKZ_PropDesc** property) = 0;
};
KZ_INTERFACE_ID(IKZ_PropPage, "{0EF976B7-1171-4746-9133-36A88C7D8BAE}")

// Where a page is shown. The sink holds the page as long as it shows it.
struct IKZ_PropPageSink : IUnknown {
    virtual HRESULT KZ_CALL ShowPage(IKZ_PropPage* page) = 0;
};
KZ_INTERFACE_ID(IKZ_PropPageSink, "{F8CD6114-873F-4D0B-9E62-9534CD22CCF1}")

// kind: prop_kind. The new property has no value.
KZ_API HRESULT shr_PropDescCreate(int kind, const wchar_t* name, const wchar_t* description, IKZ_PropDesc** property);
// Hands the properties to the sink as one page; flags must be 0. The answer is the sink's.
KZ_API HRESULT shr_PropPageBuild(IKZ_PropDesc** properties, int count, int flags, IKZ_PropPageSink* sink);

// The property grid: a child window that shows the page its sink was handed, a label and an editor per property
// under a heading per group. An edit sets the property's value at once (an emptied text is an empty value), and the
// grid then sends its parent WM_COMMAND with its id and prop_grid::Changed.
namespace prop_grid {
constexpr WORD Changed = 1;
}
KZ_API HWND shr_PropGridCreate(HWND parent, int id, const RECT* bounds);
// The grid's sink, with a reference for the caller; null for a window that is no grid.
KZ_API HRESULT shr_PropGridGetSink(HWND grid, IKZ_PropPageSink** sink);

} // namespace kz
