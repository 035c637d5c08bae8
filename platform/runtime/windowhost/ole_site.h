// The interfaces through which an OLE object or an ActiveX control talks to the window that holds it. This base
// answers for a window without menus or toolbars to share; what it cannot know it asks its subclass.
#pragma once

#include <ocidl.h>

#include "support/com_object.h"

namespace kz {

class OleSite : public ComObject<IOleClientSite, IOleInPlaceSite, IOleInPlaceFrame, IAdviseSink, IDispatch> {
public:
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        const bool isBase = id == IID_IOleWindow || id == IID_IOleInPlaceUIWindow;
        return ComObject::QueryInterface(isBase ? IID_IOleInPlaceFrame : id, object);
    }

    // IOleClientSite
    HRESULT KZ_CALL GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetContainer(IOleContainer** container) override
    {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT KZ_CALL ShowObject() override { return S_OK; }

    // IOleInPlaceSite
    HRESULT KZ_CALL ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnInPlaceActivate() override { return S_OK; }
    HRESULT KZ_CALL OnUIActivate() override { return S_OK; }
    HRESULT KZ_CALL Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT KZ_CALL OnInPlaceDeactivate() override { return S_OK; }
    HRESULT KZ_CALL DiscardUndoState() override { return S_OK; }
    HRESULT KZ_CALL DeactivateAndUndo() override { return E_NOTIMPL; }

    // IOleInPlaceFrame
    HRESULT KZ_CALL GetBorder(RECT*) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT KZ_CALL RequestBorderSpace(const BORDERWIDTHS*) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT KZ_CALL SetBorderSpace(const BORDERWIDTHS* widths) override { return widths ? OLE_E_INVALIDRECT : S_OK; }
    HRESULT KZ_CALL SetActiveObject(IOleInPlaceActiveObject*, const wchar_t*) override { return S_OK; }
    HRESULT KZ_CALL InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT KZ_CALL RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetStatusText(const wchar_t*) override { return E_FAIL; }
    HRESULT KZ_CALL EnableModeless(BOOL) override { return S_OK; }
    HRESULT KZ_CALL TranslateAccelerator(MSG*, WORD) override { return S_FALSE; }

    // IAdviseSink
    void KZ_CALL OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void KZ_CALL OnRename(IMoniker*) override {}

    // IDispatch: the ambient properties are asked for by their ids.
    HRESULT KZ_CALL GetTypeInfoCount(UINT* count) override { return Answer(count, 0); }
    HRESULT KZ_CALL GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
    HRESULT KZ_CALL GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT KZ_CALL Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        return result ? GetAmbient(id, *result) : E_POINTER;
    }

protected:
    virtual HRESULT GetAmbient(DISPID id, VARIANT& value) = 0;
};

} // namespace kz
