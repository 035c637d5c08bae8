#pragma once

// The properties view, and what painters and design objects may do with its list (docs/properties.md).

#include "kz/base.h"

namespace kz {

struct IKZ_ServiceTable;
struct IKZ_String;
struct IVS_ViewPane;
struct IVS_ViewWindow;

// The attribute of a variable that holds its descriptor text.
inline constexpr wchar_t kPropertyDescriptorKey[] = L"KZ_Property";

// One row. The setters change what the row shows and nothing else; Commit writes it through.
// An item that has left its list stays safe to call.
struct IKZ_PropertyItem : IUnknown {
    virtual HRESULT KZ_CALL Show(BOOL show) = 0;
    virtual HRESULT KZ_CALL IsShown(BOOL* shown) = 0;
    virtual HRESULT KZ_CALL Enable(BOOL enable) = 0;
    virtual HRESULT KZ_CALL IsEnabled(BOOL* enabled) = 0;
    // Shows the current value of the row's variable again.
    virtual HRESULT KZ_CALL Reset() = 0;
    virtual HRESULT KZ_CALL SetText(const wchar_t* value) = 0;
    virtual HRESULT KZ_CALL GetText(IKZ_String** value) = 0;
    virtual HRESULT KZ_CALL SetInt(int32_t value) = 0;
    virtual HRESULT KZ_CALL GetInt(int32_t* value) = 0;
    virtual HRESULT KZ_CALL SetBool(BOOL value) = 0;
    virtual HRESULT KZ_CALL GetBool(BOOL* value) = 0;
    // Takes the shown value as entered by the user: the variables are set and the callback is told.
    virtual HRESULT KZ_CALL Commit() = 0;
    virtual HRESULT KZ_CALL GetName(IKZ_String** name) = 0;
};
KZ_INTERFACE_ID(IKZ_PropertyItem, "{6FBC5249-9372-11D1-9B68-080009AC9138}")

// The choices of a row; every item answers this interface.
struct IKZ_PropertyChoices : IUnknown {
    // One choice, or a list "Style=EditMenu\tItems=a|b\tValues=1|2". `current` selects a single choice.
    virtual HRESULT KZ_CALL AddEntry(const wchar_t* text, BOOL current) = 0;
    virtual HRESULT KZ_CALL RemoveEntry(const wchar_t* text) = 0;
    virtual HRESULT KZ_CALL Clear() = 0;
};
KZ_INTERFACE_ID(IKZ_PropertyChoices, "{3643F6A0-F77A-11D1-9BE9-080009AC9138}")

// The rows shown for the current selection. Names ignore case.
struct IKZ_PropertyList : IUnknown {
    virtual HRESULT KZ_CALL Reserved3() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved4() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved5() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL ShowGroup(const wchar_t* group, BOOL show) = 0;
    // Fails, with a null item, when a row of that name was added before. A variable's row of the
    // same name is replaced. `item` may be null.
    virtual HRESULT KZ_CALL AddProperty(const wchar_t* name, const wchar_t* descriptor, IKZ_PropertyItem** item) = 0;
    virtual HRESULT KZ_CALL RemoveProperty(const wchar_t* name) = 0;
    virtual HRESULT KZ_CALL FindProperty(const wchar_t* name, IKZ_PropertyItem** item) = 0;
    virtual HRESULT KZ_CALL SetRedraw(BOOL redraw) = 0;
    virtual HRESULT KZ_CALL GetCount(uint32_t* count) = 0;
    // Fails past the last row.
    virtual HRESULT KZ_CALL GetItem(uint32_t index, IKZ_PropertyItem** item) = 0;
    // Scrolls to the group and opens it.
    virtual HRESULT KZ_CALL SelectGroup(const wchar_t* group) = 0;
};
KZ_INTERFACE_ID(IKZ_PropertyList, "{6FBC5248-9372-11D1-9B68-080009AC9138}")

struct IKZ_PropertyCallBack : IUnknown {
    // The user changed a row, added or not, inside the undo group of that change.
    virtual HRESULT KZ_CALL PropertyChanged(IKZ_PropertyItem* item) = 0;
    // The button of a Command or EditDialog row was pressed. A text left in `value` becomes the row's value.
    virtual HRESULT KZ_CALL PropertyDialog(IKZ_PropertyItem* item, BOOL button, IKZ_String** value) = 0;
    virtual HRESULT KZ_CALL Reserved5(void*) { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved6(void*) { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved7(void*, void*) { return E_NOTIMPL; }
};
KZ_INTERFACE_ID(IKZ_PropertyCallBack, "{6FBC524A-9372-11D1-9B68-080009AC9138}")

// A property list of its own, as a child window of a view that edits something other than the selection: the
// view adds the rows and is told of each change through its callback.
struct IKZ_PropertyControl : IUnknown {
    // Null stops the telling; the control holds the callback until then.
    virtual HRESULT KZ_CALL SetCallBack(IKZ_PropertyCallBack* callback) = 0;
    virtual HRESULT KZ_CALL GetWindow(HWND* window) = 0;
    virtual HRESULT KZ_CALL Reserved5() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved6() { return E_NOTIMPL; }
    // As IKZ_PropertyList::AddProperty. `item` may be null.
    virtual HRESULT KZ_CALL AddProperty(IKZ_String* name, IKZ_String* descriptor, IKZ_PropertyItem** item) = 0;
    virtual HRESULT KZ_CALL Reserved8() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved9() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved10() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved11() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved12() { return E_NOTIMPL; }
    // In the parent's client coordinates.
    virtual HRESULT KZ_CALL Move(int x, int y, int width, int height) = 0;
    // Takes what is being typed into a row; fails when the row refuses it.
    virtual HRESULT KZ_CALL FinishEditing() = 0;
    virtual HRESULT KZ_CALL Reserved15() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved16() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved17() { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved18() { return E_NOTIMPL; }
    // As ShowWindow.
    virtual HRESULT KZ_CALL Show(int command) = 0;
};
KZ_INTERFACE_ID(IKZ_PropertyControl, "{600B45C8-9CA6-4F88-A630-A5491D23C55B}")

// The data of event::BindExtraProperties.
struct PropertiesViewRecord {
    IUnknown* const* objects; // the IMT_TypeQuery of each object shown, ending with null
    IKZ_PropertyList* list;
    IKZ_PropertyCallBack* callback; // set by the subscriber, without a reference

    bool ShowsSeveral() const { return objects[0] && objects[1]; }
};

KZ_API HRESULT dev_CreatePropertiesView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent,
                                        IVS_ViewWindow** view);

// A property list control in `parent`, hidden until shown.
KZ_API HRESULT dev_CreatePropertyView(IKZ_ServiceTable* services, HWND parent, int x, int y, int width, int height,
                                      IKZ_PropertyControl** control);

// The view "KZPS": the same list, showing the keyed values of the selected object's class.
KZ_API HRESULT dev_CreateServicesView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent,
                                      IVS_ViewWindow** view);

} // namespace kz
