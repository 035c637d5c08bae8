/*
 * Puts a Name row for a non-visual object into the properties view and carries out a rename typed
 * there. AddNameProperty binds the object and creates the row, and RefreshName fills it. An edit
 * comes back through PropertyChanged, which validates and applies the name in Rename, records it
 * for undo and then refreshes the row from the object. The object and row last bound are the
 * shared state, so AddNameProperty has to come before the rest has any effect.
 */
#include "painters/framework/nvo_extra_props.h"
#include "painters/designobjects/resources.h"

#include "kz/devservices/editable_session.h"
#include "kz/library/entries.h"
#include "kz/painters/events.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shell/message_boxes.h"
#include "painters/framework/framework_resources.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/undo_items.h"
#include "support/string_ptr.h"

namespace kz {

std::wstring NameOfType(IMT_TypeQuery& type)
{
    KZStringPtr name;
    type.GetName(name.Out());
    return name.ToString();
}

ClassHandle HandleOfType(IMT_TypeQuery& type)
{
    ClassHandle handle;
    if (const auto values = QueryAs<IDS_InitialValues>(&type))
        values->GetClassHandle(&handle);
    return handle;
}

CKZWS_NVOExtraProps::CKZWS_NVOExtraProps(SurfaceContext& surface)
    : CKZWS_ExtraProps(*surface.events, *surface.undo), m_surface(surface)
{
}

void CKZWS_NVOExtraProps::AddNameProperty(PropertiesViewRecord& record)
{
    Attach(record);
    // With several objects shown no new row is made, and the emptied pointer makes RefreshName
    // return at once instead of writing to the row of an earlier object.
    m_nameRow.Reset();
    m_object = QueryAs<IMT_TypeQuery>(record.objects[0]);
    if (!record.ShowsSeveral())
        m_list->AddProperty(name::Name.Text(), LoadText(text::NameRow).c_str(), &m_nameRow);
    RefreshName();
}

void CKZWS_NVOExtraProps::RefreshName() const
{
    if (!m_nameRow)
        return;
    // An inherited object is shown with its parent type's name and cannot be edited: n_log placed
    // by w_base reads "w_base::n_log" in a disabled row. Without a parent type the bare name is
    // shown.
    const bool inherited = vm_ClassIsInherited(SessionOf(m_surface), HandleOfType(*m_object.Get()));
    ComPtr<IMT_TypeQuery> ownerType;
    if (inherited)
        m_object->GetParentType(IID_PPV_ARGS(&ownerType));
    const std::wstring owner = ownerType ? NameOfType(*ownerType.Get()) + L"::" : L"";
    m_nameRow->SetText((owner + NameOfType(*m_object.Get())).c_str());
    m_nameRow->Enable(!inherited);
}

// No design object watches these variables, so every change is reported from here.
HRESULT CKZWS_NVOExtraProps::PropertyChanged(IKZ_PropertyItem* item)
{
    if (KZStringPtr name; item == m_nameRow.Get() && SUCCEEDED(item->GetText(name.Out()))) {
        Rename(std::wstring(name.View()));
        // The row is read back from the object even when Rename refused the name, so a rejected
        // entry is replaced by the name still in force.
        RefreshName();
    }
    Publish(*m_events.Get(), this, event::Modified);
    return S_OK;
}

void CKZWS_NVOExtraProps::Rename(const std::wstring& name)
{
    const std::wstring oldName = NameOfType(*m_object.Get());
    // The comparison ignores case, so changing n_log to N_Log is no rename and gives no undo item.
    if (EqualsNoCase(name, oldName))
        return;
    TextId objection = ValidateName(name);
    // SetName is tried only when validation found nothing; its failure is reported like an invalid
    // name, and no undo item is added.
    if (!objection && FAILED(QueryAs<IMT_TypeModify>(m_object)->SetName(KZStringPtr(name))))
        objection = text::InvalidObjectName;
    if (objection) {
        _KZ_UtilMsgBox(m_surface.context, GetActiveWindow(), LoadText(text::NameCheckCaption).c_str(), MB_ICONWARNING,
                       ThisModule(), objection, name.c_str());
        return;
    }
    m_undo->Add(KZWS_UndoNVOClassNameCreate(m_surface, m_object.Get(), oldName, name).Get());
    Publish(*m_events.Get(), this, event::NonVisualObjectsChanged);
}

TextId CKZWS_NVOExtraProps::ValidateName(const std::wstring& name) const
{
    const CDS_Object& painted = *m_surface.document.Main();
    if (!lib_IsValidName(m_surface.context, name.c_str(), 0, TRUE))
        return text::InvalidObjectName;
    // The painted object, its ancestor and its menu are compared by name here; the classes
    // declared in its group follow below.
    if (EqualsNoCase(name, painted.m_szName) || EqualsNoCase(name, painted.m_szAncestorName)
        || EqualsNoCase(name, painted.m_szMenuName))
        return text::DuplicateObjectName;
    RuntimeSession* session = SessionOf(m_surface);
    const auto declared = TakeList(
        session, [&](int* count) { return vm_GroupListClasses(session, painted.m_groupId, kRootClass, count); });
    // The painted class is skipped, its name having been checked above. The renamed object's own
    // class needs no exception, because Rename has already returned when the name is unchanged.
    const bool taken = std::ranges::any_of(declared, [&](const NamedClass& other) {
        return other.handle != painted.m_hClass && EqualsNoCase(name, OrEmpty(other.name));
    });
    return taken ? text::DuplicateObjectName : 0;
}

} // namespace kz
