/*
 * Resolves names and handles to groups and classes, loading groups on demand, and saves, moves and
 * unloads them. A group's id is its position in m_groups, which owns it; m_groupsByName holds
 * plain pointers to the same groups. Name lookups go from groups already known to the catalog and
 * then to Load. Changes to the library list or the application raise the generation before
 * Synchronize unloads outdated groups. Nothing is unloaded by Synchronize or ReleaseUnused while a
 * script runs.
 */
#include "platform/runtime/model/session.h"

#include "platform/runtime/model/conversion.h"
#include "platform/runtime/model/object_source.h"
#include "support/encoding.h"
#include "support/path.h"

namespace kz::vm {

// An empty path stays empty, because lookups give it a meaning of its own.
std::wstring LibraryKey(std::wstring_view path)
{
    return path.empty() ? std::wstring() : FullPath(std::wstring(path));
}

Session::Session(const SystemTable& table, const LanguageFunctions& language)
{
    // The system group must go in first: SystemClassAt and FindSystemClass take it from the front.
    m_groups.push_back(std::make_unique<Group>(*this, kSystemGroup, L"system", L"", kNoType));
    m_system.emplace(*m_groups.front(), table, language);
}

// Instances that others still hold outlive the session as empty shells.
Session::~Session()
{
    // The copied references keep every object alive through the loop, so no destructor changes the
    // set while it is walked. Clearing the session pointer then keeps later destructors away from
    // a set that is gone.
    for (const ObjectRef& object : std::vector<ObjectRef>(objects.begin(), objects.end())) {
        object->Invalidate();
        object->session = nullptr;
        if (std::exchange(object->handedOut, false))
            object->Release();
    }
}

Group* Session::GroupAt(GroupId id)
{
    return id < m_groups.size() && m_groups[id]->Load() ? m_groups[id].get() : nullptr;
}

Class* Session::ClassOf(ClassHandle handle)
{
    if (handle.IsSystem())
        return SystemClassAt(handle.index);
    const Group* group =
        handle.IsNone() || handle.IsBuiltIn() || handle.group == kSystemGroup ? nullptr : GroupAt(handle.group);
    return group ? group->ClassAt(handle.index) : nullptr;
}

// Looks only among known groups and loads nothing. An empty library matches just the groups that
// are new, not those of any library.
Group* Session::ExistingGroup(const std::wstring& library, std::wstring_view name, TypeId kind) const
{
    const auto named = m_groupsByName.find(name);
    if (named == m_groupsByName.end())
        return nullptr;
    const auto found = std::ranges::find_if(named->second, [&](const Group* group) {
        return (kind == kNoType || group->Kind() == kind)
               && (library.empty() ? group->IsNew() : EqualsNoCase(group->LibraryPath(), library));
    });
    return found == named->second.end() ? nullptr : *found;
}

Group* Session::GroupFor(std::wstring_view library, std::wstring_view name, TypeId kind)
{
    const std::wstring key = LibraryKey(library);
    if (Group* group = ExistingGroup(key, name, kind))
        return group;
    // The next id equals the current size and must stay below kNoGroup, which marks the absence of
    // a group.
    if (m_groups.size() >= kNoGroup)
        return nullptr;
    m_groups.push_back(std::make_unique<Group>(*this, static_cast<GroupId>(m_groups.size()), ToLower(name), key, kind));
    return m_groupsByName[ToLower(name)].emplace_back(m_groups.back().get());
}

Group* Session::FindGroup(std::wstring_view library, std::wstring_view name, TypeId kind)
{
    // With an empty library this first lookup can only hit a new group, which is why unsaved
    // objects win over the library list.
    std::optional<CatalogEntry> place = CatalogEntry{LibraryKey(library), kind};
    if (Group* group = ExistingGroup(place->library, name, kind); group && group->IsLoaded())
        return group;
    if (library.empty())
        place = m_catalog.Find(name, kind);
    else if (!m_catalog.Has(place->library, name, kind))
        place.reset();
    if (!place)
        return nullptr;
    // The catalog may have filled in the library and the kind, so the group is looked up again
    // under its full place before one is created.
    Group* group = ExistingGroup(place->library, name, place->kind);
    if (!group)
        group = GroupFor(place->library, name, place->kind);
    return group && group->Load() ? group : nullptr;
}

Class* Session::FindGlobal(std::wstring_view name, Group* from)
{
    if (Class* system = FindSystemClass(name))
        return system;
    const Group* group = FindGroup({}, name, kNoType);
    // A group does not count as a reference of itself.
    if (group && from && group != from)
        from->references.insert(group->Id());
    return group ? group->Main() : nullptr;
}

Class* Session::FindClass(std::wstring_view name, Group* scope)
{
    // For "a`b" the group that owns class a is searched for b. Only the first mark splits the
    // name, and a system class on the left gives null.
    if (const size_t mark = name.find(kNestingMark); mark != name.npos) {
        const Class* owner = FindClass(name.substr(0, mark), scope);
        return owner && !owner->IsSystem() ? owner->Owner().Find(name.substr(mark + 1)) : nullptr;
    }
    // The order decides which class wins: one of the scope hides a global one of the same name,
    // and a global one hides those of the ancestors' groups.
    if (Class* own = scope ? scope->Find(name) : nullptr)
        return own;
    if (Class* global = FindGlobal(name, scope))
        return global;
    // The structures and controls of the object's ancestors.
    Class* main = scope ? scope->Main() : nullptr;
    for (Class* ancestor = main ? main->Ancestor() : nullptr; ancestor; ancestor = ancestor->Ancestor()) {
        if (Class* inherited = ancestor->Owner().Find(name))
            return inherited;
    }
    return nullptr;
}

std::optional<Type> Session::FindType(std::wstring_view name, Group* scope)
{
    if (const auto builtIn = FindBuiltInType(name))
        return Type{*builtIn};
    Class* cls = FindClass(name, scope);
    return cls ? std::optional(TypeOf(*cls)) : std::nullopt;
}

Group* Session::Application()
{
    // The remembered handle counts only while its group still bears the application's name, since
    // MoveGroup can rename a group in place.
    if (Group* group = applicationClass ? GroupAt(applicationClass.group) : nullptr;
        group && EqualsNoCase(group->Name(), m_applicationName))
        return group;
    Group* group = m_applicationName.empty()
                       ? nullptr
                       : FindGroup(m_applicationLibrary, m_applicationName, objectkind::Application);
    // After a failed search the handle is kNoClass, so the next call searches again.
    applicationClass = group && group->Main() ? group->Main()->Handle() : kNoClass;
    return group;
}

void Session::MoveGroup(Group& group, std::wstring_view library, std::wstring_view name)
{
    const std::wstring key = LibraryKey(library);
    const std::wstring lowerName = ToLower(name);
    Group* occupant = ExistingGroup(key, lowerName, group.Kind());
    if (occupant == &group)
        return;
    if (occupant) {
        // The displaced group stays in m_groups, because erasing it would shift the ids of all
        // later groups; taking it out of the name map is enough to hide it from lookups.
        occupant->Unload(Group::State::Missing);
        occupant->m_library.clear();
        std::erase(m_groupsByName[lowerName], occupant);
    }
    // This needs the old name, so it comes before m_name is replaced.
    std::erase(m_groupsByName[group.m_name], &group);
    group.m_name = lowerName;
    group.m_library = key;
    group.m_isNew = true;
    m_groupsByName[lowerName].push_back(&group);
    group.Touch();
}

LibStatus Session::Save(Group& group, const wchar_t* comment)
{
    Synchronize();
    const ObjectName object{group.Name(), group.Kind()};
    const std::wstring source = WriteObjectSource(group);

    // What cannot be read back must not replace what can.
    Diagnostics errors;
    // The probe has no id of its own and enters neither m_groups nor the name map, so the trial
    // reading leaves lookups as they were.
    Group probe(*this, kNoGroup, object.name, {}, object.kind);
    probe.LoadFrom(source, errors);
    if (!errors.empty())
        return LibStatus::Damaged;

    Library library(group.LibraryPath(), LibMode::Write);
    LibStatus status = library.WriteSource(SourceEntryName(object.name, object.kind), source, comment);
    std::wstring condensed;
    CondenseSource(source, condensed);
    // The compiled entry carries a checksum of the source taken from the library, so the source
    // has to be written first. Any failed step skips the rest, including the commit.
    if (status == LibStatus::Ok)
        status = WriteCompiledEntry(library, object,
                                    {languageOptions, SourceChecksum(library, object), {}, ToUtf8(condensed)});
    if (status == LibStatus::Ok)
        status = library.Commit();
    // The catalog and the group are told only after the commit, so a failed save leaves the
    // group's modified state alone.
    if (status == LibStatus::Ok) {
        m_catalog.NoteWritten(group.LibraryPath(), object);
        group.MarkSaved();
    }
    return status;
}

void Session::SetLibraryList(std::vector<std::wstring> libraries)
{
    // ExistingGroup compares full paths, so the list is brought to the same spelling.
    std::ranges::transform(libraries, libraries.begin(), LibraryKey);
    m_catalog.SetLibraryList(std::move(libraries));
    Changed();
    Synchronize();
}

void Session::SetApplication(std::wstring_view library, std::wstring_view name)
{
    m_applicationLibrary = LibraryKey(library);
    m_applicationName = name;
    // Without this reset, Application could return a group of the same name from the former
    // library.
    applicationClass = kNoClass;
    Changed();
    Synchronize();
    Application();
}

bool Session::MayUnload(const Group& group) const
{
    return !isRunning && group.Id() != kSystemGroup && group.Id() != backedUpGroup && !group.IsOpen();
}

void Session::Synchronize()
{
    if (isRunning || mode == kSessionModeDesign)
        return;
    for (const std::wstring& library : m_catalog.Refresh()) {
        // Raised even if no group is unloaded, since names may now lead elsewhere.
        Changed();
        for (const auto& group : m_groups) {
            // Modified groups are passed over, so unsaved work survives a change of the library.
            // An unloaded group keeps its id and is loaded again by GroupAt or FindGroup.
            if (MayUnload(*group) && !group->IsModified() && EqualsNoCase(group->LibraryPath(), library))
                group->Unload();
        }
        // From now on the catalog notices the next change.
        m_catalog.Has(library, {}, kNoType);
    }
}

// Unloads modified groups that nobody has open; unmodified ones are left to Synchronize, which
// drops them once their library has changed.
void Session::ReleaseUnused()
{
    for (const auto& group : m_groups) {
        if (MayUnload(*group) && group->IsModified())
            group->Unload();
    }
    Synchronize();
}

} // namespace kz::vm
