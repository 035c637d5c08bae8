/*
 * Checks the declarations and scripts of a group and gathers what it finds as diagnostics.
 * CheckGroup runs a GroupChecker over the forward declarations, the global and shared variables
 * and then the classes in use, and each batch of diagnostics is tagged with its section and class.
 * The block checks can also be called one by one and then give plain Diagnostics. They read what
 * the class or group holds at that moment, so a new text has to be stored before it is checked.
 */
#include "platform/compiler/checker.h"

#include "platform/compiler/generator.h"
#include "platform/runtime/model/declaration_parser.h"
#include "platform/runtime/model/session.h"

namespace kz::vm {
namespace {

using NameSet = std::unordered_set<std::wstring, NameHash, NameEqual>;

bool IsError(const Diagnostic& diagnostic)
{
    return diagnostic.kind == MessageKind::Error;
}

// A name that resolves to void is refused like an unknown one, because nothing can be stored in
// it. A routine without a result has an empty return type instead, which CheckPrototype does not
// pass on to here.
void CheckTypeName(Group& scope, const std::wstring& name, int line, Diagnostics& errors)
{
    const auto type = scope.GetSession().FindType(name, &scope);
    if (!type || type->code == datatype::Void)
        errors.push_back({Fault::UnknownType, Format(L"Illegal data type: %s", name), line});
}

// `taken` collects the names.
void CheckVariable(Group& scope, const VariableDecl& variable, NameSet& taken, Diagnostics& errors)
{
    // The four tests are independent, so one declaration can give several messages.
    CheckTypeName(scope, variable.typeName, variable.line, errors);
    if (IsReservedWord(variable.name))
        errors.push_back({Fault::Syntax, Format(L"'%s' is a reserved word.", variable.name), variable.line});
    // The insertion is the test: it fails when the name is there already, either from an earlier
    // declaration or because the caller put it in beforehand.
    if (!taken.insert(variable.name).second)
        errors.push_back({Fault::Duplicate, Format(L"Duplicate variable: %s", variable.name), variable.line});
    if (variable.isConstant && variable.initializer.empty())
        errors.push_back({Fault::Syntax, Format(L"The constant %s needs a value.", variable.name), variable.line});
}

// Making an instance of such a class would never end.
bool ContainsInstanceOf(Class& container, const Class& sought, std::set<Class*>& seen)
{
    // Searches depth first through the fields. The caller passes an empty `seen`, which is shared
    // by the whole search.
    return std::ranges::any_of(container.Fields().fields, [&](const Field& field) {
        Class* member = field.type.cls;
        // These fields build no instance along with their container: plain values, arrays without
        // bounds and classes that are held by reference. An array with bounds does build its
        // elements and is followed.
        if (!member || (field.type.isArray && field.type.bounds.empty()) || !member->HasValueSemantics())
            return false;
        // The comparison comes before the insertion, so the sought class is recognized whenever it
        // turns up. `seen` ends the search in cycles that do not involve it: if A holds B, and B
        // and C hold each other, the search from A enters B, then C, finds B already seen there
        // and gives false.
        return member == &sought || (seen.insert(member).second && ContainsInstanceOf(*member, sought, seen));
    });
}

void CheckContainment(Class& cls, Diagnostics& errors)
{
    if (std::set<Class*> seen; cls.HasValueSemantics() && ContainsInstanceOf(cls, cls, seen))
        errors.push_back({Fault::Misplaced, Format(L"%s cannot contain itself.", cls.Name()), 1});
}

void CheckOverride(Class& cls, const Prototype& function, Diagnostics& errors)
{
    const ScriptTable* inherited = cls.Ancestor() ? &cls.Ancestor()->Scripts() : nullptr;
    // The ancestor's table is searched, not the class's own, where the function would find itself.
    // Without an ancestor or a match there is nothing to override.
    const Slot* original = inherited ? inherited->At(inherited->Find(function.Key())) : nullptr;
    if (!original)
        return;
    // No return type becomes a default Type, so that it can be compared with the inherited result
    // like any other.
    const Type result =
        function.returnType.empty() ? Type{} : DeclaredType(cls.Owner(), {.typeName = function.returnType});
    const auto isReference = [](const VariableDecl& parameter) { return parameter.passing == Passing::Reference; };
    // Parameters are compared only by whether they are passed by reference; other ways of passing
    // count as equal. A first parameter by reference against one by value compares true with false
    // and is an error.
    if (!result.SameAs(original->result)
        || !std::ranges::equal(function.parameters, *original->parameters, {}, isReference, isReference))
        errors.push_back(
            {Fault::BadOverride,
             Format(L"%s differs from the function of %s only in its return type or in how arguments are passed.",
                    function.name, original->declarer->Name()),
             function.line});
}

class GroupChecker {
public:
    GroupChecker(Group& group, bool warnsOfUnused) : m_group(group), m_warnsOfUnused(warnsOfUnused) {}

    Findings Run()
    {
        // The later steps dereference Main(), so a group without a main class ends here with this
        // one finding.
        if (!m_group.Main())
            return {{{Fault::Misplaced, Format(L"%s has no class.", m_group.Name())}, Section::Outline}};
        Diagnostics forward;
        ParseForwardDecls(m_group.Content().forwardSource, forward);
        for (const VariableDecl& variable : m_group.Content().forwardGlobals)
            CheckTypeName(m_group, variable.typeName, variable.line, forward);
        // Findings about the group itself are filed under the main class, which leaves their
        // nestedClass empty.
        Add(std::move(forward), Section::Outline, *m_group.Main());
        Add(CheckGroupVariables(m_group, VariableHome::Global), Section::GlobalVariables, *m_group.Main());
        Add(CheckGroupVariables(m_group, VariableHome::Shared), Section::SharedVariables, *m_group.Main());
        for (Class* cls : m_group.ClassesInUse())
            CheckClass(*cls);
        // The list is moved out, so a checker is good for one run.
        return std::move(m_findings);
    }

private:
    // The diagnostics come by value so that each can be moved into its finding.
    void Add(Diagnostics diagnostics, Section section, const Class& cls, const std::wstring& script = {})
    {
        for (Diagnostic& diagnostic : diagnostics)
            m_findings.push_back({std::move(diagnostic), section, cls.IsMain() ? std::wstring() : cls.Name(), script});
    }

    void CheckClass(Class& cls)
    {
        // This comes first because it reports a missing ancestor itself, as a warning or an error.
        // The early return below therefore never leaves a class without a message.
        Add(CheckTypeBlock(cls), Section::Type, cls);
        // Without its ancestors, everything else in the class would be an error too.
        if (cls.SystemType() == kNoType)
            return;
        Add(CheckPrototypes(cls), Section::Prototypes, cls);
        Add(CheckInstanceVariables(cls), Section::InstanceVariables, cls);
        for (const Script& script : cls.Content().scripts) {
            if (!script.source.empty())
                Add(CheckScript(cls, script), script.prototype.IsEvent() ? Section::Event : Section::Function, cls,
                    script.prototype.name);
        }
    }

    Diagnostics CheckScript(Class& cls, const Script& script)
    {
        Diagnostics errors;
        const Prototype& prototype = script.prototype;
        const Slot* slot = cls.Scripts().At(cls.Scripts().Find(prototype.Key()));
        // Tells whether the script's own header declares the routine. That holds for functions,
        // and for an event only if this class introduced its slot and it was not declared
        // elsewhere. The header of an inherited event is not checked.
        const bool isDeclaredByText = !prototype.IsEvent() || (!script.isDeclared && slot && slot->declarer == &cls);
        if (isDeclaredByText && !prototype.hasParameterList)
            return {{Fault::UnknownEvent, Format(L"%s has no event %s.", cls.Name(), prototype.name), 1}};
        if (isDeclaredByText)
            CheckPrototype(cls, prototype, errors);
        // An empty event name marks a function. The code is checked even if the header had errors,
        // so both kinds are reported together.
        CheckScriptCode(cls, prototype.IsEvent() ? prototype.name : std::wstring_view(), script.source, errors,
                        m_warnsOfUnused);
        return errors;
    }

    Group& m_group;
    bool m_warnsOfUnused;
    Findings m_findings;
};

} // namespace

bool HasErrors(const Diagnostics& diagnostics)
{
    return std::ranges::any_of(diagnostics, IsError);
}

bool HasErrors(const Findings& findings)
{
    return std::ranges::any_of(findings, IsError, &Finding::diagnostic);
}

void CheckPrototype(Class& cls, const Prototype& prototype, Diagnostics& errors)
{
    Group& scope = cls.Owner();
    Session& session = cls.GetSession();
    const int line = std::max(prototype.line, 1);
    if (!prototype.returnType.empty())
        CheckTypeName(scope, prototype.returnType, line, errors);
    // Starts empty, so parameters can clash only with each other, not with variables of the class.
    NameSet names;
    for (const VariableDecl& parameter : prototype.parameters)
        CheckVariable(scope, parameter, names, errors);
    for (const std::wstring& name : prototype.throws) {
        Class* thrown = session.FindClass(name, &scope);
        // If the throwable class cannot be found, no name can be shown to descend from it, and
        // each one is refused.
        if (const Class* throwable = session.FindSystemClass(L"throwable");
            !thrown || !throwable || !thrown->DescendsFrom(*throwable))
            errors.push_back({Fault::UnknownType, Format(L"%s is not an exception class.", name), line});
    }
    if (!prototype.eventId.empty() && !session.System().FindEventId(prototype.eventId))
        errors.push_back({Fault::UnknownEvent, Format(L"Unknown event id: %s", prototype.eventId), line});
    if (!prototype.IsEvent())
        CheckOverride(cls, prototype, errors);
}

// The library of a group by that name whose last load failed for damage.
const std::wstring* DamagedLibraryOf(const Session& session, std::wstring_view name)
{
    // The first match wins. The result points to the group's own path instead of a copy, and null
    // means that no damaged group has the name.
    for (const auto& group : session.Groups()) {
        if (group->IsDamaged() && EqualsNoCase(group->Name(), name))
            return &group->LibraryPath();
    }
    return nullptr;
}

Diagnostics CheckTypeBlock(Class& cls)
{
    const ClassContent& content = cls.Content();
    // The next three cases all concern a class whose system type is unknown, with the most
    // specific first. This one is only a warning, so HasErrors stays false for a class that has
    // nothing else wrong.
    if (cls.IsCounterpart() && cls.SystemType() == kNoType)
        return {{Fault::Orphan,
                 Format(L"%s was inherited from %s, which no longer exists.", cls.Name(), content.ancestorName), 0, 0,
                 MessageKind::Warning}};
    if (const std::wstring* library =
            cls.SystemType() == kNoType ? DamagedLibraryOf(cls.GetSession(), content.ancestorName) : nullptr)
        return {{Fault::UnknownAncestor,
                 Format(L"The ancestor %s cannot be read: %s is damaged.", content.ancestorName, *library)}};
    if (cls.SystemType() == kNoType)
        return {{Fault::UnknownAncestor, Format(L"The ancestor %s cannot be found, or descends from %s itself.",
                                                content.ancestorName, cls.Name())}};

    // From here on the ancestor is known, which the loop over the members relies on when it
    // dereferences Ancestor().
    Diagnostics errors;
    const auto type = content.typeSource.empty() ? std::nullopt : ParseTypeBlock(content.typeSource, errors);
    for (const Prototype& event : type ? type->events : std::vector<Prototype>())
        CheckPrototype(cls, event, errors);
    NameSet names;
    for (const VariableDecl& member : content.members) {
        // A member with the name of an inherited field gives that field a value and declares
        // nothing new, so it is passed over. So are controls, except in a structure.
        if (cls.Ancestor()->Fields().Find(member.name) < 0 && (cls.IsStructure() || !IsControlMember(member)))
            CheckVariable(cls.Owner(), member, names, errors);
    }
    // A nested class should appear in the enclosing class as a field of its own name and type. If
    // that name leads to a field of another type, say an integer called cb_ok beside a control
    // cb_ok, the name was already taken.
    if (Class* enclosing = cls.IsStructure() ? nullptr : cls.Enclosing();
        enclosing && enclosing->SystemType() != kNoType) {
        const int field = enclosing->Fields().Find(cls.Name());
        if (field >= 0 && enclosing->Fields().fields[field].type.cls != &cls)
            errors.push_back({Fault::Duplicate, Format(L"%s already has a property or variable named %s.",
                                                       enclosing->Name(), cls.Name())});
    }
    if (cls.IsStructure())
        CheckContainment(cls, errors);
    // Called for its errors alone: this compiles the initial values, and the result is dropped.
    GenerateFieldInitializer(cls, {&content.members}, errors);
    return errors;
}

Diagnostics CheckInstanceVariables(Class& cls)
{
    Diagnostics errors;
    if (cls.Content().variablesSource.empty())
        return errors;
    // Parsed again only for the syntax errors. The declarations checked below are those the class
    // already holds.
    ParseVariablesBlock(cls.Content().variablesSource, errors);
    NameSet names;
    for (const Field& field : cls.Fields().fields) {
        // Collects inherited fields and those of the type block. The class's own instance
        // variables must stay out, or each would be reported as a duplicate of itself in the loop
        // below.
        if (field.declarer != &cls || !(field.flags & variableflag::Instance))
            names.insert(field.name);
    }
    for (const VariableDecl& variable : cls.Content().variables)
        CheckVariable(cls.Owner(), variable, names, errors);
    CheckContainment(cls, errors);
    GenerateFieldInitializer(cls, {&cls.Content().variables}, errors);
    return errors;
}

Diagnostics CheckPrototypes(Class& cls)
{
    Diagnostics errors;
    NameSet keys;
    for (const Prototype& function : ParsePrototypesBlock(cls.Content().prototypesSource, errors)) {
        CheckPrototype(cls, function, errors);
        const Script* script = cls.OwnScript(function.Key());
        // The key is inserted in any case, so a third declaration is caught like the second. A
        // script of the class under the same key also clashes, unless it is external.
        if (!keys.insert(function.Key()).second || (script && !script->prototype.isExternal))
            errors.push_back(
                {Fault::Duplicate, Format(L"The function %s already exists.", function.name), function.line});
    }
    return errors;
}

Diagnostics CheckGroupVariables(Group& group, VariableHome home)
{
    const GroupContent& content = group.Content();
    const bool isShared = home == VariableHome::Shared;
    const VariableDecls& variables = isShared ? content.shared : content.globals;
    Diagnostics errors;
    ParseVariablesBlock(isShared ? content.sharedSource : content.globalSource, errors);
    if (!isShared && !variables.empty() && group.Kind() != objectkind::Application)
        errors.push_back({Fault::Misplaced, L"Only an application can declare global variables.", 1});

    // Seeded with the group's name, which no variable may take.
    NameSet names{group.Name()};
    // The other home's names count as taken too. A name that is both shared and global is thus
    // reported in each of the two sections when both are checked.
    for (const VariableDecls* others : {&content.forwardGlobals, isShared ? &content.globals : &content.shared}) {
        for (const VariableDecl& other : *others)
            names.insert(other.name);
    }
    for (const VariableDecl& variable : variables)
        CheckVariable(group, variable, names, errors);
    GenerateStaticInitializer(group, {&variables}, errors);
    return errors;
}

Findings CheckGroup(Group& group, bool warnsOfUnused)
{
    return GroupChecker(group, warnsOfUnused).Run();
}

} // namespace kz::vm
