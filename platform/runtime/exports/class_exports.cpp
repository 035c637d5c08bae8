#include "kz/runtime/classes.h"
#include "kz/shared/collections.h"
#include "platform/runtime/exports/records.h"
#include "platform/runtime/model/conversion.h"
#include "platform/runtime/model/lexer.h"
#include "platform/runtime/model/names.h"
#include "support/string_ptr.h"

namespace kz {

using namespace vm;

namespace {

Class* ClassOf(RuntimeSession* session, ClassHandle type)
{
    return ModelOf(session).ClassOf(type);
}

Class* AddClass(RuntimeSession* session, GroupId id, const wchar_t* name, const Class* ancestor, TypeId enclosing)
{
    Group* group = id == kSystemGroup ? nullptr : ModelOf(session).GroupAt(id);
    if (!group || !ancestor || ancestor->IsEnum() || !*OrEmpty(name))
        return nullptr;
    // Within its own group a class goes by its bare name, which survives renaming the object.
    const std::wstring ancestorName = &ancestor->Owner() == group ? ancestor->Name() : ancestor->FullName();
    Class* namesake = group->Find(name);
    if (namesake && namesake->IsMain())
        return nullptr;
    if (namesake && namesake->IsStructure() && ancestor->Index() == objectkind::Structure) {
        namesake->SetTypeSource({});
        return namesake;
    }
    return group->AddClass(name, ancestorName, group->ClassAt(enclosing));
}

void PutDescriptors(const Descriptors& descriptors, IKZ_PropertySet& properties)
{
    for (const auto& [name, value] : descriptors)
        properties.Put(KZStringPtr(name.c_str()), KZStringPtr(value.c_str()));
}

// The root first, so that a descendant's descriptors replace its ancestors'.
std::vector<Class*> Lineage(Class* cls)
{
    std::vector<Class*> lineage;
    for (; cls; cls = cls->Ancestor())
        lineage.insert(lineage.begin(), cls);
    return lineage;
}

template <typename Filter>
tagVariableInfo* ListFields(RuntimeSession* session, ClassHandle type, int* count, Filter filter)
{
    std::vector<tagVariableInfo> records;
    if (Class* cls = ClassOf(session, type)) {
        for (int id = 0; const Field& field : cls->Fields().fields) {
            tagVariableInfo record = DescribeVariable(ModelOf(session), field, id++);
            record.flags |= field.declarer == cls ? 0 : variableflag::Inherited;
            if (filter(record))
                records.push_back(record);
        }
    }
    return ListBlock(session, records, count);
}

} // namespace

ClassHandle vm_ClassFind(RuntimeSession* session, GroupId id, const wchar_t* name)
{
    const Group* group = ModelOf(session).GroupAt(id);
    if (!group)
        return kNoClass;
    const Class* cls = group->Find(OrEmpty(name));
    return HandleOf(cls || !EqualsNoCase(OrEmpty(name), group->Name()) ? cls : group->Main());
}

ClassHandle vm_ClassFindGlobal(RuntimeSession* session, const wchar_t* name, GroupId* group)
{
    ModelOf(session).Synchronize();
    const ClassHandle found = HandleOf(ModelOf(session).FindGlobal(OrEmpty(name)));
    if (group)
        *group = found.group;
    return found;
}

ClassHandle vm_ClassFindOfKind(RuntimeSession* session, const wchar_t* name, TypeId kind)
{
    ModelOf(session).Synchronize();
    const Group* group = ModelOf(session).FindGroup({}, OrEmpty(name), kind);
    return HandleOf(group ? group->Main() : nullptr);
}

ClassHandle vm_TypeFindByName(RuntimeSession* session, GroupId scope, const wchar_t* name)
{
    const auto type = ModelOf(session).FindType(OrEmpty(name), ModelOf(session).GroupAt(scope));
    return type ? HandleOf(*type) : kNoClass;
}

ClassHandle vm_TypeFind(RuntimeSession* session, const wchar_t* name, bool* isEnum)
{
    const ClassHandle type = vm_TypeFindByName(session, kNoGroup, name);
    if (isEnum)
        *isEnum = vm_TypeIsEnum(session, type);
    return type;
}

ClassHandle vm_TypeResolve(RuntimeSession* session, ClassHandle type)
{
    return type.index <= datatype::Last ? SystemClassHandle(type.index) : HandleOf(ClassOf(session, type));
}

bool vm_TypeIsEnum(RuntimeSession* session, ClassHandle type)
{
    return type.IsSystem() && ClassOf(session, type) && ClassOf(session, type)->IsEnum();
}

const wchar_t* vm_TypeGetName(RuntimeSession* session, GroupId group, TypeId type)
{
    return vm_ClassGetName(session, {group, type});
}

EnumValueInfo* vm_EnumListValues(RuntimeSession* session, ClassHandle type, int* count)
{
    std::vector<EnumValueInfo> values;
    if (const Class* enumeration = ClassOf(session, type)) {
        for (const Enumerator& item : enumeration->enumerators)
            values.push_back({item.name.c_str(), item.value});
    }
    return ListBlock(session, values, count);
}

bool vm_IsSystemClassName(RuntimeSession* session, const wchar_t* name)
{
    const Class* cls = ModelOf(session).FindSystemClass(OrEmpty(name));
    return cls && !cls->IsEnum();
}

ClassHandle vm_ClassCreate(RuntimeSession* session, GroupId group, const wchar_t* name, TypeId kind, TypeId enclosing)
{
    return HandleOf(AddClass(session, group, name, ModelOf(session).SystemClassAt(kind), enclosing));
}

ClassHandle vm_ClassCreateInherited(RuntimeSession* session, GroupId group, const wchar_t* name, ClassHandle ancestor,
                                    TypeId enclosing)
{
    const Class* cls = AddClass(session, group, name, ClassOf(session, ancestor), enclosing);
    if (cls && cls->IsMain())
        cls->Owner().AddCounterparts();
    return HandleOf(cls);
}

bool vm_ClassRename(RuntimeSession* session, ClassHandle type, const wchar_t* name)
{
    // A painter frees the name of a deleted control or item by giving it one that no source can spell.
    const wchar_t* spelling = OrEmpty(name) + (*OrEmpty(name) == L'\a');
    Class* cls = type.IsSystem() || !IsName(spelling) ? nullptr : ClassOf(session, type);
    if (!cls || (!cls->IsMain() && (cls->IsCounterpart() || cls->Owner().Find(name) == cls->Owner().Main())))
        return false;
    cls->Owner().RenameClass(*cls, name);
    return true;
}

bool vm_ClassDelete(RuntimeSession* session, ClassHandle type)
{
    Class* cls = type.IsSystem() ? nullptr : ClassOf(session, type);
    if (cls)
        cls->Owner().DeleteClass(*cls);
    return cls != nullptr;
}

bool vm_ClassDeleteOrphan(RuntimeSession* session, ClassHandle type)
{
    return ClassOf(session, type) && ClassOf(session, type)->IsOrphan() && vm_ClassDelete(session, type);
}

bool vm_ClassNeedsUpdate(RuntimeSession* session, ClassHandle type)
{
    const Class* cls = type.IsSystem() ? nullptr : ClassOf(session, type);
    return cls && !cls->Owner().MissingCounterparts().empty();
}

void vm_ClassUpdate(RuntimeSession* session, ClassHandle type)
{
    if (vm_ClassNeedsUpdate(session, type))
        ClassOf(session, type)->Owner().AddCounterparts();
}

const wchar_t* vm_ClassGetName(RuntimeSession* session, ClassHandle type)
{
    const Class* cls = ClassOf(session, type);
    return cls ? ModelOf(session).Intern(cls->Name()) : BuiltInTypeName(type.index);
}

const wchar_t* vm_ClassGetFullName(RuntimeSession* session, ClassHandle type)
{
    const Class* cls = ClassOf(session, type);
    return cls ? ModelOf(session).Intern(cls->FullName()) : BuiltInTypeName(type.index);
}

TypeId vm_ClassGetType(RuntimeSession* session, ClassHandle type)
{
    Class* cls = ClassOf(session, type);
    return cls ? cls->SystemType() : kNoType;
}

ClassHandle vm_ClassGetAncestor(RuntimeSession* session, ClassHandle type)
{
    Class* cls = ClassOf(session, type);
    return HandleOf(cls ? cls->Ancestor() : nullptr);
}

ClassHandle vm_ClassGetParent(RuntimeSession* session, ClassHandle type)
{
    const Class* cls = ClassOf(session, type);
    return HandleOf(cls ? cls->Enclosing() : nullptr);
}

ClassHandle vm_ClassGetInheritedFrom(RuntimeSession* session, ClassHandle type)
{
    Class* cls = ClassOf(session, type);
    if (!cls || cls->IsMain())
        return kNoClass;
    while (cls && !cls->IsMain())
        cls = cls->Ancestor();
    return cls && !cls->IsSystem() ? cls->Handle() : kNoClass;
}

bool vm_ClassIsInherited(RuntimeSession* session, ClassHandle type)
{
    Class* cls = ClassOf(session, type);
    return cls && (cls->IsMain() ? cls->Ancestor() && !cls->Ancestor()->IsSystem() : cls->IsCounterpart());
}

bool vm_ClassIsInheritedControl(RuntimeSession* session, ClassHandle type)
{
    Class* cls = ClassOf(session, type);
    return cls && !cls->IsMain() && !cls->IsCounterpart() && cls->Ancestor() && !cls->Ancestor()->IsSystem();
}

bool vm_ClassIsAutoInstantiate(RuntimeSession* session, ClassHandle type)
{
    Class* cls = ClassOf(session, type);
    return cls && cls->IsAutoInstantiate();
}

bool vm_ClassIsDescendant(RuntimeSession* session, ClassHandle ancestor, ClassHandle type)
{
    const Class* older = ClassOf(session, ancestor);
    Class* cls = ClassOf(session, type);
    return older && cls && cls->DescendsFrom(*older);
}

bool vm_ClassEquals(RuntimeSession* session, ClassHandle first, ClassHandle second)
{
    return vm_TypeResolve(session, first) == vm_TypeResolve(session, second);
}

void vm_ClassFillProperties(RuntimeSession* session, ClassHandle type, IKZ_PropertySet* properties)
{
    for (const Class* cls : Lineage(properties ? ClassOf(session, type) : nullptr))
        PutDescriptors(cls->Content().descriptors, *properties);
}

tagVariableInfo* vm_ClassListVariables(RuntimeSession* session, ClassHandle type, int* count)
{
    return ListFields(session, type, count, [](const tagVariableInfo&) { return true; });
}

tagVariableInfo* vm_ClassGetVariableDecls(RuntimeSession* session, ClassHandle type, int* count)
{
    return ListFields(session, type, count, [](const tagVariableInfo& record) {
        return (record.flags & (variableflag::Instance | variableflag::Inherited)) == variableflag::Instance;
    });
}

tagVariableInfo* vm_ScopeListVariables(RuntimeSession* session, GroupId id, bool shared, bool global, int* count)
{
    std::vector<tagVariableInfo> records;
    if (Group* group = id == kSystemGroup ? nullptr : ModelOf(session).GroupAt(id)) {
        for (int slot = group->HasOwnVariable() ? 1 : 0; slot < std::ssize(group->Statics().fields); ++slot) {
            if (group->Statics().fields[slot].home == VariableHome::Shared ? shared : global)
                records.push_back(DescribeStatic(RuntimeOf(session), *group, slot));
        }
    }
    return ListBlock(session, records, count);
}

tagVariableInfo* vm_ScopeListByKind(RuntimeSession* session, GroupId id, bool shared, bool global, TypeId kind,
                                    int* count)
{
    std::vector<tagVariableInfo> records;
    if (Group* group = id == kSystemGroup ? nullptr : ModelOf(session).GroupAt(id)) {
        const std::vector<Field>& fields = group->Statics().fields;
        for (int slot = group->HasOwnVariable() ? 1 : 0; slot < std::ssize(fields); ++slot) {
            if ((fields[slot].home == VariableHome::Shared ? shared : global) && fields[slot].type.code == kind)
                records.push_back(DescribeStatic(RuntimeOf(session), *group, slot));
        }
    }
    return ListBlock(session, records, count);
}

tagVariableInfo* vm_GlobalListByKind(RuntimeSession* session, TypeId kind, int* count)
{
    std::vector<tagVariableInfo> records;
    NameMap<bool> seen;
    Session& model = ModelOf(session);
    for (size_t id = 0; id < model.Groups().size(); ++id) {
        Group* group = static_cast<GroupId>(id) == kSystemGroup ? nullptr : model.GroupAt(static_cast<GroupId>(id));
        if (!group)
            continue;
        const std::vector<Field>& fields = group->Statics().fields;
        for (int slot = group->HasOwnVariable() ? 1 : 0; slot < std::ssize(fields); ++slot) {
            if (fields[slot].home == VariableHome::Global && fields[slot].type.code == kind
                && seen.emplace(fields[slot].name, true).second)
                records.push_back(DescribeStatic(RuntimeOf(session), *group, slot));
        }
    }
    return ListBlock(session, records, count);
}

void vm_VariableFillProperties(RuntimeSession* session, ClassHandle type, const tagVariableInfo* variable,
                               IKZ_PropertySet* properties)
{
    const auto putFrom = [&](const VariableDecls& declarations) {
        for (const VariableDecl& declaration : declarations) {
            if (!declaration.descriptors.empty() && EqualsNoCase(declaration.name, OrEmpty(variable->name)))
                PutDescriptors(declaration.descriptors, *properties);
        }
    };
    if (!variable || !properties)
        return;
    if (variable->home == VariableHome::Field) {
        for (const Class* cls : Lineage(ClassOf(session, type))) {
            putFrom(cls->Content().members);
            putFrom(cls->Content().variables);
        }
    } else if (const Group* group = ModelOf(session).GroupAt(variable->group)) {
        putFrom(variable->home == VariableHome::Shared ? group->Content().shared : group->Content().globals);
    }
}

wchar_t* vm_VariableBoundsText(RuntimeSession* session, const tagVariableInfo* variable)
{
    return shr_StrDup(session->heap, OrEmpty(variable ? variable->bounds : nullptr));
}

VariableConflict vm_FindVariableConflict(RuntimeSession* session, ClassHandle type, const wchar_t* name,
                                         bool globalsOnly)
{
    Class* cls = globalsOnly ? nullptr : ClassOf(session, type);
    for (Group* group : {cls ? &cls->Owner() : nullptr, ModelOf(session).Application()}) {
        const int slot = group ? group->Statics().Find(OrEmpty(name)) : -1;
        if (slot >= 0 && group->Statics().fields[slot].home == VariableHome::Global)
            return VariableConflict::Global;
        if (slot >= 0 && cls && group == &cls->Owner())
            return VariableConflict::Shared;
    }
    return cls && cls->Fields().Find(OrEmpty(name)) >= 0 ? VariableConflict::Property : VariableConflict::None;
}

} // namespace kz
