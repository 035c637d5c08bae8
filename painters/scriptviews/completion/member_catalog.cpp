/*
 * Keeps members in the order taken in, with an index from each name to their positions, and
 * settles which one a name stands for by the nearness of its scope. Add allows one member for each
 * name and scope, Find picks the nearest, and Offered lists just those that Find would pick.
 */
#include "painters/scriptviews/completion/member_catalog.h"

#include "support/string_ptr.h"

#include <algorithm>

namespace kz {
namespace {

// Lower is nearer to the script.
int ScopeOf(MemberQualifier qualifier)
{
    switch (qualifier) {
    case MemberQualifier::Local:
    case MemberQualifier::Argument: return 0;
    case MemberQualifier::ObjectField:
    case MemberQualifier::ObjectInstance:
    case MemberQualifier::ObjectEvent:
    case MemberQualifier::ObjectFunction: return 1;
    case MemberQualifier::Global: return 3;
    default: return 2;
    }
}

} // namespace

bool MemberCatalog::Add(std::wstring name, ComPtr<IUnknown> item, MemberQualifier qualifier)
{
    std::vector<size_t>& named = m_byName[name];
    const int scope = ScopeOf(qualifier);
    // The same name in another scope is let in: a local and a global of one name are both held, at
    // scopes 0 and 3, and the global comes forward once the local is removed.
    if (std::ranges::any_of(named, [&](size_t at) { return ScopeOf(m_members[at].qualifier) == scope; }))
        return false;
    named.push_back(m_members.size());
    m_members.push_back({std::move(name), std::move(item), qualifier});
    return true;
}

const MemberCatalog::Member* MemberCatalog::Find(std::wstring_view name) const
{
    const auto named = m_byName.find(name);
    if (named == m_byName.end())
        return nullptr;
    const Member* found = nullptr;
    for (const size_t at : named->second) {
        if (!found || ScopeOf(m_members[at].qualifier) < ScopeOf(found->qualifier))
            found = &m_members[at];
    }
    return found;
}

void MemberCatalog::RemoveAll(std::initializer_list<MemberQualifier> qualifiers)
{
    std::erase_if(m_members, [&](const Member& member) { return std::ranges::count(qualifiers, member.qualifier); });
    // Erasing shifts the members behind the gap, so every stored position has to be worked out
    // again.
    m_byName.clear();
    for (size_t at = 0; at < m_members.size(); ++at)
        m_byName[m_members[at].name].push_back(at);
}

void MemberCatalog::Clear()
{
    m_members.clear();
    m_byName.clear();
}

std::vector<const MemberCatalog::Member*> MemberCatalog::Offered() const
{
    std::vector<const Member*> offered;
    for (const Member& member : m_members) {
        // Compares addresses, not names, so a member hidden by a nearer one of its name is left
        // out.
        if (Find(member.name) == &member)
            offered.push_back(&member);
    }
    return offered;
}

std::wstring TypeNameOf(const TypePtr& type)
{
    KZStringPtr name;
    if (type)
        type->GetName(name.Out());
    return name.ToString();
}

} // namespace kz
