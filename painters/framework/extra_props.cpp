#include "painters/framework/extra_props.h"

#include "painters/designobjects/design_object.h"

namespace kz {

CKZWS_ExtraProps::CKZWS_ExtraProps(ISelectionService& events, IUndoService& undo) : m_events(&events), m_undo(&undo)
{
    m_events->Subscribe(this);
}

CKZWS_ExtraProps::~CKZWS_ExtraProps()
{
    m_events->Unsubscribe(this);
}

void CKZWS_ExtraProps::Attach(PropertiesViewRecord& record)
{
    m_list = record.list;
    record.callback = this;
}

CKZWS_WinExtraProps::CKZWS_WinExtraProps(SurfaceContext& surface)
    : CKZWS_ExtraProps(*surface.events, *surface.undo), m_surface(surface)
{
}

void CKZWS_WinExtraProps::BindIfShown(PropertiesViewRecord& record)
{
    ObjectList shown = m_surface.selection.Shown(m_surface.document.Main());
    if (shown.empty() || !shown.front()->ShownType() || shown.front()->ShownType() != record.objects[0])
        return;
    m_bound = std::move(shown);
    Bind(record);
}

void CKZWS_WinExtraProps::Bind(PropertiesViewRecord& record)
{
    Attach(record);
    for (CDS_Object* object : ObjectList(m_bound))
        object->AddExtraProperties(*record.list, record.ShowsSeveral());
}

HRESULT CKZWS_WinExtraProps::PropertyChanged(IKZ_PropertyItem* item)
{
    const ObjectList objects = BoundObjects();
    for (CDS_Object* object : objects)
        object->OnExtraPropertyChanged(*m_list.Get(), *item, objects.size() > 1);
    return S_OK;
}

HRESULT CKZWS_WinExtraProps::PropertyDialog(IKZ_PropertyItem* item, BOOL button, IKZ_String** value)
{
    const ObjectList objects = BoundObjects();
    for (CDS_Object* object : objects)
        object->OnExtraPropertyDialog(*m_list.Get(), *item, objects.size() > 1, button, value);
    return S_OK;
}

// An edit that is finished by clicking another control still belongs to the objects that the list was made for.
ObjectList CKZWS_WinExtraProps::BoundObjects() const
{
    ObjectList objects = m_bound;
    std::erase_if(objects, [&](CDS_Object* object) {
        return !m_surface.selection.ContainsInner(*object) && !m_surface.document.Contains(object);
    });
    return objects;
}

} // namespace kz
