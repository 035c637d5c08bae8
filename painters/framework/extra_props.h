#pragma once

#include "kz/devservices/properties.h"
#include "kz/devservices/selection.h"
#include "kz/devservices/undo.h"
#include "painters/surface/surface_context.h"
#include "support/com_object.h"

namespace kz {

// A painter's callback for the properties view, through which rows that are no variables are added and followed.
class CKZWS_ExtraProps : public ComObject<IKZ_PropertyCallBack, IKZ_Subscriber> {
public:
    CKZWS_ExtraProps(ISelectionService& events, IUndoService& undo);
    ~CKZWS_ExtraProps() override;

    // Becomes the record's callback and keeps its list.
    void Attach(PropertiesViewRecord& record);

    HRESULT KZ_CALL PropertyChanged(IKZ_PropertyItem*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL PropertyDialog(IKZ_PropertyItem*, BOOL, IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Notify(EventCode, void*, LONG*) override { return S_OK; }
    HRESULT KZ_CALL OnSelection(IUnknown*) override { return E_NOTIMPL; }

protected:
    ComPtr<IKZ_PropertyList> m_list;
    ComPtr<ISelectionService> m_events;
    ComPtr<IUndoService> m_undo;
};

// Passes the list to the selected design objects, or to the painted object when none is selected.
class CKZWS_WinExtraProps : public CKZWS_ExtraProps {
public:
    explicit CKZWS_WinExtraProps(SurfaceContext& surface);

    // For event::BindExtraProperties. A record that shows some other object is ignored.
    void BindIfShown(PropertiesViewRecord& record);

    HRESULT KZ_CALL PropertyChanged(IKZ_PropertyItem* item) override;
    HRESULT KZ_CALL PropertyDialog(IKZ_PropertyItem* item, BOOL button, IKZ_String** value) override;

protected:
    virtual void Bind(PropertiesViewRecord& record);

    SurfaceContext& m_surface;

private:
    ObjectList BoundObjects() const;

    ObjectList m_bound; // only compared until BoundObjects has found them on the surface still
};

using CKZWS_UOExtraProps = CKZWS_WinExtraProps;

} // namespace kz
