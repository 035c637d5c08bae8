#include "painters/scriptviews/completion/intellisense_helper.h"

#include "painters/scriptviews/completion/local_declarations.h"
#include "painters/scriptviews/prototype/prototype_names.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_host.h"
#include "support/string_ptr.h"

#include <algorithm>
#include <ranges>
#include <set>

namespace kz {
namespace {

void Append(CDS_IntelliSenseHelper::Offers& offers, const CompletionItems& items)
{
    for (const CompletionItem& item : items)
        offers.push_back(&item);
}

// An element of an array has the members of the array's type.
TypePtr ElementType(const TypePtr& type)
{
    TypePtr element;
    if (type)
        type->GetArrayBounds(0, nullptr, IID_PPV_ARGS(&element));
    return element ? element : type;
}

TypePtr TypeOfFirst(const CDS_IntelliSenseHelper::Offers& items, std::wstring_view name)
{
    const auto found = std::ranges::find_if(items, [name](const auto* item) { return EqualsNoCase(item->name, name); });
    return found == items.end() ? nullptr : ElementType((*found)->type);
}

} // namespace

CDS_IntelliSenseHelper::CDS_IntelliSenseHelper(const ScriptHost& host, const CompletionOptions& options)
    : m_host(host), m_options(options), m_types(FindService<IDS_EditableSession>(host.Services()))
{
}

void CDS_IntelliSenseHelper::LoadArguments(ClassHandle object, ScriptIndex script)
{
    // Another group knows other types.
    if (object != m_object)
        m_locals.Forget();
    m_object = object;
    m_script = script;
}

void CDS_IntelliSenseHelper::UpdateLocals(std::wstring_view textToCaret)
{
    m_typesByName.clear();
    m_variables.clear();
    const auto locals = m_locals.Find(textToCaret, [this](std::wstring_view name) { return IsTypeName(name); });
    for (const LocalDeclaration& local : locals | std::views::reverse)
        m_variables.push_back({ItemKind::Local, std::wstring(local.name), {}, TypeNamed(local.type)});
    for (const PrototypeArgument& argument : Routine(m_host.Session(), m_object, m_script).Prototype().arguments)
        m_variables.push_back(
            {ItemKind::Argument, std::wstring(WithoutBounds(argument.name)), {}, TypeNamed(argument.type)});
}

void CDS_IntelliSenseHelper::Prepare(std::wstring_view script)
{
    if (m_options.autoScript == 0)
        return;
    UpdateLocals(script);
    NamesInScope();
}

CDS_IntelliSenseHelper::Lists CDS_IntelliSenseHelper::GetCompletionLists(std::wstring_view lineToCaret)
{
    static constexpr Rule kPartialName[] = {
        {ItemKind::Local, auto_script::Locals},       {ItemKind::Argument, auto_script::Arguments},
        {ItemKind::Instance, auto_script::Instance},  {ItemKind::Property, auto_script::Properties},
        {ItemKind::Shared, auto_script::Shared},      {ItemKind::Global, auto_script::Globals},
        {ItemKind::Function, auto_script::Functions}, {ItemKind::Event, auto_script::Events},
    };
    static constexpr Rule kAfterDot[] = {
        {ItemKind::Instance, auto_script_type::DotInstance},
        {ItemKind::Property, auto_script_type::DotProperties},
        {ItemKind::Function, auto_script_type::DotMethods},
        {ItemKind::Event, auto_script_type::DotMethods},
    };
    const CompletionContext context = AnalyseQualifierChain(lineToCaret, *this);
    if (!context.offersLists || (m_options.autoScript & auto_script::OnlyAfterDot && !context.afterDot))
        return {context.prefix, {}};
    if (!context.qualifier)
        return {context.prefix, Filter(NamesInScope(), kPartialName, m_options.autoScript, context.prefix)};

    Offers members;
    Append(members, m_catalog.MembersOf(context.qualifier));
    return {context.prefix, Filter(members, kAfterDot, m_options.autoScriptType, context.prefix)};
}

CDS_IntelliSenseHelper::Offers CDS_IntelliSenseHelper::GetNoContextLists()
{
    static constexpr Rule kNoContext[] = {
        {ItemKind::Local, auto_script_type::Locals},      {ItemKind::Argument, auto_script_type::Arguments},
        {ItemKind::Instance, auto_script_type::Instance}, {ItemKind::Property, auto_script_type::Properties},
        {ItemKind::Function, auto_script_type::Methods},  {ItemKind::Event, auto_script_type::Methods},
    };
    return Filter(NamesInScope(), kNoContext, m_options.autoScriptType, {});
}

// Of the variables of one name, and of the methods of one prototype, the first wins.
CDS_IntelliSenseHelper::Offers CDS_IntelliSenseHelper::Filter(const Offers& items, std::span<const Rule> rules,
                                                              int options, std::wstring_view prefix)
{
    Offers offers;
    std::set<std::wstring_view, LessNoCase> seen;
    for (const CompletionItem* item : items) {
        const auto rule = std::ranges::find(rules, item->kind, &Rule::first);
        if (rule != rules.end() && options & rule->second && StartsWithNoCase(item->name, prefix)
            && seen.insert(item->IsMethod() ? item->text : item->name).second)
            offers.push_back(item);
    }
    return offers;
}

CDS_IntelliSenseHelper::Offers CDS_IntelliSenseHelper::NamesInScope()
{
    Offers names;
    Append(names, m_variables);
    Append(names, m_catalog.MembersOf(ThisType()));
    if (m_object != m_host.MainObject())
        Append(names, m_catalog.MembersOf(ClassType(m_host.MainObject())));
    for (const CompletionItem& item : m_catalog.MembersOf(ClassType(m_host.ApplicationClass()))) {
        if (item.kind == ItemKind::Global)
            names.push_back(&item);
    }
    return names;
}

TypePtr CDS_IntelliSenseHelper::ThisType()
{
    return ClassType(m_object);
}

TypePtr CDS_IntelliSenseHelper::TypeOfName(std::wstring_view name)
{
    if (TypePtr type = TypeOfFirst(NamesInScope(), name))
        return type;
    // A control that was placed since the last save is no variable yet; a window's name stands for its instance.
    const ClassHandle placed = vm_ClassFind(m_host.Session(), m_object.group, std::wstring(name).c_str());
    return placed ? ClassType(placed) : TypeNamed(name);
}

TypePtr CDS_IntelliSenseHelper::TypeOfMember(const TypePtr& owner, std::wstring_view name)
{
    Offers members;
    Append(members, m_catalog.MembersOf(owner));
    return TypeOfFirst(members, name);
}

TypePtr CDS_IntelliSenseHelper::ClassType(ClassHandle handle) const
{
    TypePtr type;
    m_types->GetClassType(handle, &type);
    return type;
}

const TypePtr& CDS_IntelliSenseHelper::TypeNamed(std::wstring_view name)
{
    auto known = m_typesByName.find(name);
    if (known == m_typesByName.end()) {
        known = m_typesByName.try_emplace(std::wstring(name)).first;
        m_types->GetTypeByHandle(vm_TypeFindByName(m_host.Session(), m_object.group, known->first.c_str()),
                                 &known->second);
    }
    return known->second;
}

} // namespace kz
