#include "painters/scriptviews/completion/member_catalog.h"

#include "painters/designobjects/names.h"
#include "support/collections.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

KZStringPtr Attribute(IKZ_PropertySet* attributes, InternedName key)
{
    KZStringPtr value;
    if (attributes)
        attributes->Get(key, value.Out());
    return value;
}

bool Has(IKZ_PropertySet* attributes, InternedName key, InternedName value)
{
    return EqualsNoCase(Attribute(attributes, key).View(), value.Text());
}

template <typename Member>
bool IsVisibleFrom(Member& member, IKZ_PropertySet* attributes, const TypePtr& type)
{
    if (Attribute(attributes, qualifier::Hidden))
        return false;
    if (!Has(attributes, qualifier::AccessQualifier, qualifier::Private))
        return true;
    TypePtr owner;
    member.QueryOwner(IID_PPV_ARGS(&owner));
    return owner.Get() == type.Get() && !Has(attributes, qualifier::IsInherited, qualifier::True);
}

ItemKind VariableKind(IKZ_PropertySet* attributes)
{
    constexpr std::pair<InternedName, ItemKind> kScopes[] = {
        {qualifier::Instance, ItemKind::Instance},
        {qualifier::Shared, ItemKind::Shared},
        {qualifier::Global, ItemKind::Global},
    };
    const KZStringPtr scope = Attribute(attributes, qualifier::ScopeQualifier);
    for (const auto& [name, kind] : kScopes) {
        if (EqualsNoCase(scope.View(), name.Text()))
            return kind;
    }
    return ItemKind::Property;
}

template <typename Described>
std::wstring NameOf(Described& described)
{
    KZStringPtr name;
    described.GetName(name.Out());
    return name.ToString();
}

void AddVariables(const TypePtr& type, CompletionItems& items)
{
    ComPtr<IEnumUnknown> variables;
    type->EnumVariables(IID_IMT_VariableQuery, &variables);
    for (const auto& variable : ItemsOf<IMT_VariableQuery>(variables.Get())) {
        const auto attributes = QueryAs<IKZ_PropertySet>(variable);
        CompletionItem item{VariableKind(attributes.Get()), NameOf(*variable.Get())};
        if (item.name.starts_with(L'\x01') || !IsVisibleFrom(*variable.Get(), attributes.Get(), type))
            continue;
        variable->QueryType(IID_PPV_ARGS(&item.type));
        items.push_back(std::move(item));
    }
}

void AddMethods(const TypePtr& type, CompletionItems& items)
{
    ComPtr<IEnumUnknown> methods;
    type->EnumMethods(IID_IMT_MethodQuery, &methods);
    for (const auto& method : ItemsOf<IMT_MethodQuery>(methods.Get())) {
        const auto attributes = QueryAs<IKZ_PropertySet>(method);
        if (!IsVisibleFrom(*method.Get(), attributes.Get(), type))
            continue;
        KZStringPtr prototype;
        method->GetPrototypeText(prototype.Out());
        const bool isEvent = Has(attributes.Get(), qualifier::RoutineType, qualifier::Event);
        items.push_back({isEvent ? ItemKind::Event : ItemKind::Function, NameOf(*method.Get()), prototype.ToString()});
        method->QueryReturnType(IID_PPV_ARGS(&items.back().type));
    }
}

} // namespace

const CompletionItems& MemberCatalog::MembersOf(const TypePtr& type)
{
    const auto [position, isNew] = m_members.try_emplace(type.Get(), type);
    CompletionItems& members = position->second.members;
    const auto reloadable = isNew ? QueryAs<IDS_InitialValues>(type) : nullptr;
    if (reloadable) {
        // The description may be older than the class's last compile.
        reloadable->SetVariablesLoaded(FALSE);
        reloadable->SetMethodsLoaded(FALSE);
        AddVariables(type, members);
        AddMethods(type, members);
    }
    return members;
}

std::wstring TypeNameOf(const TypePtr& type)
{
    return type ? NameOf(*type.Get()) : std::wstring();
}

} // namespace kz
