#include "kz/runtime/groups.h"
#include "kz/runtime/scripts.h"
#include "platform/runtime/exports/records.h"
#include "platform/runtime/model/lexer.h"
#include "platform/runtime/model/object_source.h"

namespace kz {

using namespace vm;

namespace {

// Also one that is not loaded.
Group* KnownGroup(RuntimeSession* session, GroupId id)
{
    const auto& groups = ModelOf(session).Groups();
    return id != kSystemGroup && id < groups.size() ? groups[id].get() : nullptr;
}

Group* UserGroup(RuntimeSession* session, GroupId id)
{
    return id == kSystemGroup ? nullptr : ModelOf(session).GroupAt(id);
}

Class* UserClass(RuntimeSession* session, ClassHandle type)
{
    return type.IsSystem() ? nullptr : ModelOf(session).ClassOf(type);
}

bool IsOpenIn(const Group& group, GroupMode mode)
{
    return mode == GroupMode::Write ? group.isEdited : group.readers > 0;
}

// Whether an open group's main class stands in the relation to the given group's.
template <typename Relation>
bool IsRelativeOpen(RuntimeSession* session, GroupId id, GroupMode mode, Relation relation)
{
    const Group* group = UserGroup(session, id);
    const auto& groups = ModelOf(session).Groups();
    // Following ancestors may add groups.
    for (size_t i = 0; group && group->Main() && i < groups.size(); ++i) {
        if (IsOpenIn(*groups[i], mode) && groups[i]->Main() && relation(*groups[i]->Main(), *group->Main()))
            return true;
    }
    return false;
}

template <typename Filter>
NamedClass* ListClasses(RuntimeSession* session, GroupId id, int* count, Filter filter)
{
    std::vector<NamedClass> classes;
    const Group* group = ModelOf(session).GroupAt(id);
    for (Class* cls : group ? group->Classes() : std::vector<Class*>()) {
        if (filter(*cls))
            classes.push_back({ModelOf(session).Intern(cls->Name()), cls->Handle()});
    }
    return ListBlock(session, classes, count);
}

void SetLifetimeScript(RuntimeSession* session, ClassHandle type, const wchar_t* name, const wchar_t* text)
{
    Class* cls = UserClass(session, type);
    if (cls && *OrEmpty(text))
        cls->SetScriptSource({.kind = RoutineKind::Event, .name = name}, text);
    else if (cls)
        cls->DeleteScript(EventKey(name));
}

void SetSection(RuntimeSession* session, GroupId id, void (Group::*set)(std::wstring_view), const wchar_t* text)
{
    if (Group* group = UserGroup(session, id))
        (group->*set)(std::wstring(OrEmpty(text)));
}

void SetSection(RuntimeSession* session, ClassHandle type, void (Class::*set)(std::wstring_view), const wchar_t* text)
{
    if (Class* cls = UserClass(session, type))
        (cls->*set)(std::wstring(OrEmpty(text)));
}

const wchar_t* SectionText(RuntimeSession* session, GroupId id, std::wstring GroupContent::*section)
{
    const Group* group = UserGroup(session, id);
    return group ? TextOrNull(group->Content().*section) : nullptr;
}

const wchar_t* SectionText(RuntimeSession* session, ClassHandle type, std::wstring ClassContent::*section)
{
    const Class* cls = UserClass(session, type);
    return cls ? TextOrNull(cls->Content().*section) : nullptr;
}

} // namespace

GroupId vm_GroupFind(RuntimeSession* session, const wchar_t* library, const wchar_t* name, TypeId kind)
{
    ModelOf(session).Synchronize();
    const Group* group = ModelOf(session).FindGroup(OrEmpty(library), OrEmpty(name), kind);
    return group ? group->Id() : kNoGroup;
}

ClassHandle vm_GroupLoad(RuntimeSession* session, const wchar_t* name, const wchar_t* library, GroupId* id, TypeId kind)
{
    const Group* group = UserGroup(session, vm_GroupFind(session, library, name, kind));
    if (id)
        *id = group ? group->Id() : kNoGroup;
    return HandleOf(group ? group->Main() : nullptr);
}

int vm_GroupFindInLibrary(RuntimeSession* session, const wchar_t* name, const wchar_t* library,
                          ClassHandle* functionClass)
{
    Class* cls = UserClass(session, vm_GroupLoad(session, name, library, nullptr, objectkind::Function));
    if (functionClass)
        *functionClass = HandleOf(cls);
    const ScriptIndex script = cls ? GlobalFunctionScript(*cls) : kNoScript;
    return script == kNoScript ? -1 : script;
}

GroupId vm_GroupCreate(RuntimeSession* session, const wchar_t* library, const wchar_t* name, TypeId kind)
{
    const bool isSound = *OrEmpty(name) && !SourceEntryName(name, kind).empty();
    Group* group = isSound ? ModelOf(session).GroupFor(OrEmpty(library), name, kind) : nullptr;
    if (!group)
        return kNoGroup;
    group->StartNew();
    return group->Id();
}

void vm_GroupDestroy(RuntimeSession* session, GroupId id)
{
    if (Group* group = KnownGroup(session, id))
        group->Unload();
}

void vm_GroupDrop(RuntimeSession* session, const wchar_t* library, const wchar_t* name, TypeId kind)
{
    vm_GroupDestroy(session, vm_GroupFind(session, library, name, kind));
}

bool vm_GroupOpen(RuntimeSession* session, GroupId id, bool edit)
{
    Group* group = UserGroup(session, id);
    if (!group || (edit && group->isEdited))
        return false;
    if (edit)
        group->isEdited = true;
    else
        ++group->readers;
    return true;
}

void vm_GroupClose(RuntimeSession* session, GroupId id)
{
    Group* group = KnownGroup(session, id);
    if (group && group->readers > 0)
        --group->readers;
    else if (group)
        group->isEdited = false;
}

bool vm_GroupIsOpenForRead(RuntimeSession* session, GroupId id)
{
    return KnownGroup(session, id) && KnownGroup(session, id)->IsOpen();
}

bool vm_GroupIsOpenForWrite(RuntimeSession* session, GroupId id)
{
    return KnownGroup(session, id) && KnownGroup(session, id)->isEdited;
}

bool vm_GroupIsOpenInMode(RuntimeSession* session, GroupId id, GroupMode mode)
{
    return IsRelativeOpen(session, id, mode, [](Class& open, Class& own) { return open.DescendsFrom(own); });
}

bool vm_GroupIsOpenForModify(RuntimeSession* session, GroupId id, GroupMode mode)
{
    return IsRelativeOpen(session, id, mode, [](Class& open, Class& own) { return own.DescendsFrom(open); });
}

int vm_GroupCountInUse(RuntimeSession* session)
{
    return static_cast<int>(std::ranges::count_if(ModelOf(session).Groups(), &Group::IsOpen));
}

const wchar_t* vm_GroupGetName(RuntimeSession* session, GroupId id)
{
    const auto& groups = ModelOf(session).Groups();
    return id < groups.size() ? ModelOf(session).Intern(groups[id]->Name()) : nullptr;
}

const wchar_t* vm_GroupGetLibrary(RuntimeSession* session, GroupId id)
{
    const auto& groups = ModelOf(session).Groups();
    return id < groups.size() ? ModelOf(session).Intern(groups[id]->LibraryPath()) : nullptr;
}

bool vm_GroupRename(RuntimeSession* session, GroupId id, const wchar_t* name)
{
    Group* group = IsName(OrEmpty(name)) ? UserGroup(session, id) : nullptr;
    if (group)
        ModelOf(session).MoveGroup(*group, group->LibraryPath(), name);
    return group != nullptr;
}

bool vm_GroupSetLibrary(RuntimeSession* session, GroupId id, const wchar_t* library)
{
    Group* group = *OrEmpty(library) ? UserGroup(session, id) : nullptr;
    if (group)
        ModelOf(session).MoveGroup(*group, library, group->Name());
    return group != nullptr;
}

void vm_GroupRefresh(RuntimeSession* session, GroupId id)
{
    ModelOf(session).Synchronize();
    if (Group* group = UserGroup(session, id))
        group->AddCounterparts();
}

NamedClass* vm_GroupListClasses(RuntimeSession* session, GroupId id, TypeId kind, int* count)
{
    return ListClasses(session, id, count, [&](Class& cls) { return cls.IsA(kind); });
}

NamedClass* vm_GroupListOrphans(RuntimeSession* session, GroupId id, int* count)
{
    return ListClasses(session, id, count, [](Class& cls) { return cls.IsOrphan(); });
}

bool vm_LibraryEntryHasOrphans(RuntimeSession* session, const wchar_t* library, const wchar_t* entry)
{
    const auto object = ObjectOfEntry(OrEmpty(entry));
    const Group* group =
        object ? UserGroup(session, vm_GroupFind(session, library, object->name.c_str(), object->kind)) : nullptr;
    return group && std::ranges::any_of(group->Classes(), &Class::IsOrphan);
}

bool vm_GroupSave(RuntimeSession* session, GroupId id, const wchar_t* library, const wchar_t* comment)
{
    Group* group = UserGroup(session, id);
    if (!group || !group->Main())
        return false;
    const std::wstring formerLibrary = group->LibraryPath();
    vm_GroupSetLibrary(session, id, library);
    if (ModelOf(session).Save(*group, comment) == LibStatus::Ok)
        return true;
    vm_GroupSetLibrary(session, id, formerLibrary.c_str());
    return false;
}

bool vm_GroupSaveAs(RuntimeSession* session, GroupId id, const wchar_t* name, const wchar_t* library)
{
    const Group* group = UserGroup(session, id);
    Group* copy =
        group && IsName(OrEmpty(name)) ? ModelOf(session).GroupFor(OrEmpty(library), name, group->Kind()) : nullptr;
    if (!copy || copy == group || copy->IsOpen())
        return copy && copy == group;
    GroupSnapshot content = group->Snapshot();
    content.isModified = content.isNew = true;
    copy->Unload();
    copy->Restore(std::move(content));
    return true;
}

void vm_GroupBackup(RuntimeSession* session, GroupId id)
{
    const Group* group = UserGroup(session, id);
    RuntimeOf(session).backup = group ? group->Snapshot() : GroupSnapshot{};
    RuntimeOf(session).backedUpGroup = group ? id : kNoGroup;
}

void vm_GroupBackupRestore(RuntimeSession* session)
{
    if (Group* group = KnownGroup(session, RuntimeOf(session).backedUpGroup))
        group->Restore(std::move(RuntimeOf(session).backup));
    vm_GroupBackupDiscard(session);
}

void vm_GroupBackupDiscard(RuntimeSession* session)
{
    vm_GroupBackup(session, kNoGroup);
}

wchar_t* vm_GroupGetSource(RuntimeSession* session, GroupId id)
{
    Group* group = UserGroup(session, id);
    return group ? shr_StrDup(session->heap, WriteObjectSource(*group).c_str()) : nullptr;
}

void vm_GroupSetScriptSource(RuntimeSession* session, GroupId id, const wchar_t* text)
{
    if (Group* group = UserGroup(session, id))
        group->SetForwardSource(OrEmpty(text), true);
}

void vm_GroupSetSource(RuntimeSession* session, ClassHandle type, const wchar_t* text)
{
    if (const Class* cls = UserClass(session, type))
        cls->Owner().Prefer(*cls);
    SetSection(session, type, &Class::SetTypeSource, text);
}

void vm_ClassSetCreateSource(RuntimeSession* session, ClassHandle type, const wchar_t* text)
{
    SetLifetimeScript(session, type, kCreateScriptName, text);
}

void vm_ClassSetDestroySource(RuntimeSession* session, ClassHandle type, const wchar_t* text)
{
    SetLifetimeScript(session, type, kDestroyScriptName, text);
}

void vm_GroupSetSectionSource(RuntimeSession* session, ClassHandle type, const wchar_t* text)
{
    SetSection(session, type, &Class::SetVariablesSource, text);
}

const wchar_t* vm_ClassGetInstanceVariablesText(RuntimeSession* session, ClassHandle type)
{
    return SectionText(session, type, &ClassContent::variablesSource);
}

void vm_GroupSetPrototypesSource(RuntimeSession* session, ClassHandle type, const wchar_t* text)
{
    SetSection(session, type, &Class::SetPrototypesSource, text);
}

const wchar_t* vm_GroupGetPrototypesText(RuntimeSession* session, ClassHandle type)
{
    return SectionText(session, type, &ClassContent::prototypesSource);
}

void vm_GroupSetSharedVariablesSource(RuntimeSession* session, GroupId id, const wchar_t* text)
{
    SetSection(session, id, &Group::SetSharedSource, text);
}

const wchar_t* vm_GroupGetSharedVariablesText(RuntimeSession* session, GroupId id)
{
    return SectionText(session, id, &GroupContent::sharedSource);
}

void vm_GroupSetGlobalVariablesSource(RuntimeSession* session, GroupId id, const wchar_t* text)
{
    SetSection(session, id, &Group::SetGlobalSource, text);
}

const wchar_t* vm_GroupGetGlobalVariablesText(RuntimeSession* session, GroupId id)
{
    return SectionText(session, id, &GroupContent::globalSource);
}

void vm_GroupSetNamespaceSource(RuntimeSession* session, GroupId id, const wchar_t* text)
{
    SetSection(session, id, &Group::SetNamespaceSource, text);
}

const wchar_t* vm_GroupGetNamespaceText(RuntimeSession* session, GroupId id)
{
    return SectionText(session, id, &GroupContent::namespaceSource);
}

} // namespace kz
