/*
 * Keeps the type descriptions of the non-visual objects that belong to the painted object, and
 * turns them back into source. Attach finds them among the owner's variables by a marker
 * descriptor, which CreateObject puts on each new class; a created object joins the list only
 * through Insert. The Write methods that append text cover just the objects declared here, while
 * WriteTypes also visits inherited ones. Detach drops all references.
 */
#include "painters/surface/nvo_list.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shared/collections.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/source_text.h"
#include "painters/surface/type_access.h"
#include "support/services.h"

namespace kz {
namespace {

constexpr wchar_t kMarkerDescriptor[] = L"kz_nvo";

bool IsMarked(IMT_TypeQuery& type)
{
    // Only the presence of the descriptor counts; its value is not looked at.
    const auto descriptors = QueryAs<IKZ_PropertySet>(&type);
    KZStringPtr value;
    return descriptors && SUCCEEDED(descriptors->Get(KZStringPtr(kMarkerDescriptor), value.Out()));
}

RuntimeObject* FieldObject(RuntimeSession* session, RuntimeObject* owner, const std::wstring& name)
{
    const tagVariableInfo* field = vm_ObjectFindField(session, owner, name.c_str());
    RuntimeObject* object = field ? vm_ObjectFieldObject(session, field) : nullptr;
    // The field description belongs to the caller and is freed only after the object has been read
    // through it.
    vm_MemFree(session, field);
    return object;
}

// The values that the object's own are compared with when its source is written.
void LoadAncestorValues(RuntimeSession* session, IMT_TypeQuery& object, RuntimeObject* counterpart)
{
    // Without a counterpart, a temporary instance of the ancestor class supplies the values. It
    // lives until LoadValues returns, so no pointer to it may be kept.
    if (const auto ancestor = AncestorOf(object))
        LoadValues(*ancestor.Get(),
                   counterpart ? counterpart : CreateInstance(session, HandleOf(*ancestor.Get())).get());
}

} // namespace

void CKZWS_NVOList::Attach(ClassHandle ownerClass, IMT_TypeQuery* ownerType, RuntimeObject* instance,
                           RuntimeObject* ancestorInstance)
{
    RuntimeSession* session = SessionOf(m_surface);
    m_owner = ownerType;
    // An object's class has the same name as its variable, so the variable's name finds the class
    // in the owner's group. Variables without such a class, without the marker or without a live
    // object are passed over. The list is added to, not replaced, so Detach has to come before a
    // second Attach.
    for (const auto& variable : VariablesOf(*ownerType)) {
        const std::wstring name = NameOf(*variable.Get());
        const auto type = TypeOf(m_surface.services, vm_ClassFind(session, ownerClass.group, name.c_str()));
        RuntimeObject* object = type && IsMarked(*type.Get()) ? FieldObject(session, instance, name) : nullptr;
        if (!object)
            continue;
        LoadValues(*type.Get(), object);
        LoadAncestorValues(session, *type.Get(), FieldObject(session, ancestorInstance, name));
        m_objects.push_back(type);
    }
}

void CKZWS_NVOList::Detach()
{
    m_objects.clear();
    m_owner = nullptr;
}

ComPtr<IMT_TypeQuery> CKZWS_NVOList::CreateObject(const std::wstring& name, const std::wstring& className,
                                                  ClassHandle owner)
{
    RuntimeSession* session = SessionOf(m_surface);
    // A global class takes precedence over one of the same name in the owner's group.
    ClassHandle ancestor = vm_ClassFindGlobal(session, className.c_str(), nullptr);
    if (!ancestor)
        ancestor = vm_ClassFind(session, owner.group, className.c_str());
    // The ancestor is instantiated before anything is declared, so a class that cannot be created
    // leaves no new declaration in the owner.
    const UniqueInstance instance = ancestor ? CreateInstance(session, ancestor) : nullptr;
    if (!instance)
        return nullptr;

    auto type =
        TypeOf(m_surface.services, vm_ClassCreateInherited(session, owner.group, name.c_str(), ancestor, owner.index));
    if (!type)
        return nullptr;
    // The new class starts with its ancestor's values. The same instance then serves as the
    // ancestor's side of the comparison, so at first nothing differs.
    LoadValues(*type.Get(), instance.get());
    LoadAncestorValues(session, *type.Get(), instance.get());
    // Without the marker, Attach would pass over this object the next time the owner is opened.
    if (const auto descriptors = QueryAs<IKZ_PropertySet>(type))
        descriptors->Put(KZStringPtr(kMarkerDescriptor), KZStringPtr(L"true"));
    return type;
}

void CKZWS_NVOList::Insert(IMT_TypeQuery* object, size_t position)
{
    // In a list a, b, c, position 1 puts the object between a and b, while 0, 3 or more append it.
    // Nothing can be inserted ahead of the first object.
    m_objects.emplace(position > 0 && position < m_objects.size() ? m_objects.begin() + position : m_objects.end(),
                      object);
}

void CKZWS_NVOList::Remove(IMT_TypeQuery* object)
{
    // Compares pointers, so it needs the very interface pointer that is listed; another one
    // removes nothing.
    std::erase_if(m_objects, [object](const auto& listed) { return listed.Get() == object; });
}

HRESULT CKZWS_NVOList::QueryOwner(REFIID iid, void** owner) const
{
    // There is no owner before Attach or after Detach.
    return m_owner ? m_owner->QueryInterface(iid, owner) : E_NOINTERFACE;
}

// The declaration, create and destroy lines all draw on this, so they name the same objects in
// list order. Inherited ones are left out because the ancestor's source already has them.
std::vector<std::wstring> CKZWS_NVOList::OwnNames() const
{
    std::vector<std::wstring> names;
    for (const auto& object : m_objects) {
        if (!vm_ClassIsInherited(SessionOf(m_surface), HandleOf(*object.Get())))
            names.push_back(NameOf(*object.Get()));
    }
    return names;
}

void CKZWS_NVOList::WriteForwardDecls(std::wstring& out, const std::wstring& ownerName) const
{
    for (const auto& object : m_objects) {
        if (!vm_ClassIsInherited(SessionOf(m_surface), HandleOf(*object.Get()))) {
            // Needs the ancestor's name as well, hence the loop of its own. An object declared
            // here must have an ancestor, which is used unchecked.
            AppendLine(out, text::SourceForwardType, NameOf(*object.Get()), NameOf(*AncestorOf(*object.Get()).Get()),
                       ownerName);
        }
    }
}

void CKZWS_NVOList::WriteInstanceDecls(std::wstring& out) const
{
    for (const std::wstring& name : OwnNames())
        AppendLine(out, text::SourceMember, name, name);
}

void CKZWS_NVOList::WriteCreateLines(std::wstring& out) const
{
    for (const std::wstring& name : OwnNames())
        AppendLine(out, text::SourceCreateMember, name, name);
}

void CKZWS_NVOList::WriteDestroyLines(std::wstring& out) const
{
    for (const std::wstring& name : OwnNames())
        AppendLine(out, text::SourceDestroyMember, name);
}

void CKZWS_NVOList::WriteTypes(const std::wstring& ownerName) const
{
    for (const auto& object : m_objects)
        WriteType(*object.Get(), ownerName);
}

void CKZWS_NVOList::WriteType(IMT_TypeQuery& object, const std::wstring& ownerName) const
{
    RuntimeSession* session = SessionOf(m_surface);
    const ClassHandle handle = HandleOf(object);
    const bool inherited = vm_ClassIsInherited(session, handle);
    const std::wstring name = NameOf(object);

    std::wstring body;
    WriteUserEvents(body, session, handle);
    KZWS_WriteInitialValue(body, object);
    // An inherited object with no events or values of its own needs no block, and null clears its
    // source.
    if (inherited && body.empty())
        return vm_GroupSetSource(session, handle, nullptr);

    const auto ancestor = AncestorOf(object);
    // An inherited type is declared from the one of the same name inside the painted object's
    // ancestor. For n_timer in w_main, derived from w_base, the arguments are n_timer, w_base,
    // n_timer, w_main.
    std::wstring block = inherited ? FormatText(text::SourceInheritedType, name,
                                                m_surface.document.Main()->m_szAncestorName, name, ownerName)
                                   : FormatText(text::SourceType, name, NameOf(*ancestor.Get()), ownerName);
    // The descriptors go into the header, so they have to be added before the body is joined on.
    AddDescriptorsToHeader(block, object);
    vm_GroupSetSource(session, handle, (block + body + LoadText(text::SourceEndType)).c_str());

    if (!inherited) {
        vm_ClassSetCreateSource(session, handle, NonVisualCreateEvent(name, L"", true).c_str());
        vm_ClassSetDestroySource(session, handle, NonVisualDestroyEvent(name, L"", true).c_str());
    }
}

ComPtr<CKZWS_NVOList> KZWS_NVOListCreate(SurfaceContext& surface)
{
    // The list keeps a reference to the surface, which therefore has to outlive it.
    return MakeCom<CKZWS_NVOList>(surface);
}

CKZWS_NVOList& NonVisualObjects(const SurfaceContext& surface)
{
    // The list must already be registered, as the result is used unchecked, and the cast relies on
    // the service under this id being a CKZWS_NVOList. The returned reference is not counted; it
    // holds only while the service table keeps the list.
    return static_cast<CKZWS_NVOList&>(*FindService<IKZWS_NVOList>(surface.services).Get());
}

} // namespace kz
