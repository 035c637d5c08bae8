#pragma once

// Views of the file system in which libraries open like folders.
//
// An item is a property set with the texts "URL", "Type" (browse_type) and "Label". Its URL is "file://path", or
// "kzl://library?object=name" for an application; "file://" alone stands for the computer.

#include "kz/devservices/selection.h"
#include "kz/shared/collections.h"
#include "kz/shared/service_table.h"

namespace kz {

namespace browse_type {
constexpr wchar_t Drive[] = L"Drive";
constexpr wchar_t Folder[] = L"Folders";
constexpr wchar_t Library[] = L"Library";
constexpr wchar_t Application[] = L"Application";
constexpr wchar_t File[] = L"File";
} // namespace browse_type

// Published through the selection service of the view's table, with the item or null.
namespace event {
constexpr EventCode BrowseSelectionChanged = 0x70000000;
constexpr EventCode BrowseItemActivated = 0x70000002;
} // namespace event

struct IKZ_BrowseView : IUnknown {
    // Shows what is inside the item.
    virtual HRESULT KZ_CALL ShowItem(IKZ_PropertySet* item) = 0;
    // The files to show, as patterns separated by ";".
    virtual HRESULT KZ_CALL SetFilter(const wchar_t* patterns) = 0;
    // Fails when the view has no such item.
    virtual HRESULT KZ_CALL Select(IKZ_String* url, BOOL expand) = 0;
    virtual HRESULT KZ_CALL EnumSelection(IEnumUnknown** items) = 0;
    // The window to place, and the tree or list in it.
    virtual HRESULT KZ_CALL GetWindows(HWND* frame, HWND* control) = 0;
    // Makes a folder in the one shown, and lets the user name it. Only a list can.
    virtual HRESULT KZ_CALL NewFolder() = 0;
};
KZ_INTERFACE_ID(IKZ_BrowseView, "{C025C041-9402-11D1-9847-0060B01AC697}")

// A tree. With `applications` its libraries open, and show the application objects in them.
KZ_API HRESULT lib_CreateBrowseView(IKZ_ServiceTable* services, HWND parent, BOOL applications, IKZ_BrowseView** view);
// A list of one folder, with five columns.
KZ_API HRESULT lib_CreateBrowseViewEx(IKZ_ServiceTable* services, HWND parent, IKZ_BrowseView** view);

// Fails when there is no such thing.
KZ_API HRESULT lib_BindUrl(IKZ_String* url, IKZ_PropertySet** item);

} // namespace kz
