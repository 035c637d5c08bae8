// Linking a class: its ancestor, the layout of its instances and its table of scripts.

#include "platform/runtime/model/class.h"
#include "platform/runtime/model/session.h"
#include "platform/runtime/model/system_group.h"

namespace kz::vm {
namespace {

// The nested class of that name in the object or in the nearest ancestor that has one.
Class* FindInheritedClass(Class* owner, std::wstring_view name)
{
    // Find may also return the main class of a group, hence the check for a nested one. For a dw_1
    // that w_child lacks but its ancestor w_base has, the second round returns the one in w_base.
    for (; owner && !owner->IsSystem(); owner = owner->Ancestor()) {
        if (Class* nested = owner->Owner().Find(name); nested && !nested->IsMain())
            return nested;
    }
    return nullptr;
}

void AddControl(Layout& layout, Class& enclosing, Class& control)
{
    // A new name becomes a field. A counterpart keeps the inherited field's index and only narrows
    // its type; a field of the system class with the same name is left alone, so with 20 system
    // fields index 25 can be retyped, but index 5 cannot.
    const int index = layout.Find(control.Name());
    if (index < 0)
        layout.Add({.name = control.Name(), .type = TypeOf(control), .declarer = &enclosing});
    else if (control.IsCounterpart() && index >= layout.systemFields)
        layout.fields[index].type = TypeOf(control);
}

} // namespace

bool IsControlMember(const VariableDecl& member)
{
    return member.initializer.empty() && !member.isArray && EqualsNoCase(member.name, member.typeName);
}

Field MakeField(Class& declarer, const VariableDecl& variable)
{
    return {.name = variable.name,
            .type = DeclaredType(declarer.Owner(), variable),
            .declarer = &declarer,
            .access = variable.access,
            .readAccess = variable.readAccess,
            .writeAccess = variable.writeAccess,
            .flags = (variable.isConstant ? variableflag::Constant : 0)
                     | (variable.getter.empty() ? 0 : variableflag::Indirect),
            .setter = variable.setter,
            .getter = variable.getter,
            .counter = variable.counter};
}

void Layout::Add(Field field)
{
    // The first field of a name wins: a member that repeats an inherited name adds nothing, and
    // the inherited index stands.
    if (indexes.emplace(field.name, static_cast<int>(fields.size())).second)
        fields.push_back(std::move(field));
}

std::span<const ScriptIndex> ScriptTable::Overloads(std::wstring_view name) const
{
    const auto found = functions.find(name);
    return found == functions.end() ? std::span<const ScriptIndex>() : found->second;
}

unsigned Class::Generation() const
{
    // The constant lets a system class keep its ancestor and tables across edits in the session.
    return IsSystem() ? Session::kFirstGeneration : GetSession().Generation();
}

Class* Class::Ancestor()
{
    if (m_ancestorGeneration == Generation())
        return m_ancestor;
    m_group.Load();
    // Noted before the search, so that a call that comes back to this class returns at the top
    // with null instead of recursing without end.
    m_ancestorGeneration = Generation();
    m_ancestor = nullptr;
    // While m_ancestor is null, a circle of ancestors ends here and is cut.
    Class* found = FindAncestor();
    // If A names B and B names A, asking A first finds B, and B in turn takes A as its ancestor. B
    // then descends from A, so A is left without one.
    if (found && !found->IsEnum() && !found->DescendsFrom(*this))
        m_ancestor = found;
    return m_ancestor;
}

Class* Class::FindAncestor()
{
    const std::wstring_view name = m_content.ancestorName;
    if (const size_t mark = name.find(kNestingMark); mark != name.npos)
        return FindInheritedClass(GetSession().FindGlobal(name.substr(0, mark), &m_group), name.substr(mark + 1));
    Class* global = name.empty() ? nullptr : GetSession().FindGlobal(name, &m_group);
    // A nested class may also name another class of its group, but a global one goes first; a main
    // class finds global ones only.
    return global || IsMain() ? global : m_group.Find(name);
}

const std::shared_ptr<const Layout>& Class::SharedLayout()
{
    Link();
    return m_layout;
}

const ScriptTable& Class::Scripts()
{
    // The reference lasts until the class is linked again after a change; do not hold it across
    // edits.
    Link();
    return *m_scripts;
}

void Class::Link()
{
    if (m_linkGeneration == Generation())
        return;
    m_group.Load();
    if (const SystemClass* unread = std::exchange(row, nullptr))
        ReadSystemMembers(*unread, m_content);
    m_layout = MakeLayout();
    m_scripts = MakeScriptTable();
    m_linkGeneration = Generation();
}

std::shared_ptr<const Layout> Class::MakeLayout()
{
    const auto inherited = Ancestor() ? Ancestor()->SharedLayout() : std::make_shared<const Layout>();
    std::vector<Class*> controls = m_group.ClassesWithin(*this);
    std::erase_if(controls, [](Class* nested) { return nested->IsStructure() || nested->IsOrphan(); });
    const auto isInherited = [&](const VariableDecl& member) { return inherited->Find(member.name) >= 0; };
    // Instances share the ancestor's layout when the class adds nothing. Any control, even a
    // counterpart, rules this out, as it may retype a field.
    if (controls.empty() && m_content.variables.empty() && std::ranges::all_of(m_content.members, isInherited))
        return inherited;

    // Starting from a copy keeps the index of each inherited field, so an index found for the
    // ancestor also fits its descendants.
    auto layout = std::make_shared<Layout>(*inherited);
    for (const VariableDecl& member : m_content.members) {
        Class* control = m_group.Find(member.name);
        if (IsSystem() || IsStructure() || !IsControlMember(member))
            layout->Add(MakeField(*this, member));
        else if (control && control->Enclosing() == this && !control->IsOrphan())
            AddControl(*layout, *this, *control);
    }
    // Scripts may name a control before the painter has written the declaration that lists it.
    for (Class* control : controls)
        AddControl(*layout, *this, *control);
    for (const VariableDecl& variable : m_content.variables) {
        Field field = MakeField(*this, variable);
        field.flags |= variableflag::Instance;
        layout->Add(std::move(field));
    }
    if (IsSystem())
        layout->systemFields = static_cast<int>(layout->fields.size());
    return layout;
}

std::shared_ptr<const ScriptTable> Class::MakeScriptTable()
{
    Class* ancestor = Ancestor();
    // A class that has lost its ancestor still has the two scripts that every list starts with.
    Class* base = ancestor || IsSystem() ? ancestor : GetSession().SystemClassAt(kRootClass);
    // The base's table is read directly below, so it must be linked first.
    if (base)
        base->Link();
    if (base && m_content.scripts.empty())
        return base->m_scripts;

    auto table = base ? std::make_shared<ScriptTable>(*base->m_scripts) : std::make_shared<ScriptTable>();
    const size_t inheritedCount = table->slots.size();
    size_t nextFree = inheritedCount;
    // Starts beyond every index ever given out here, so a deleted script's number does not pass to
    // another script.
    for (const auto& [key, index] : m_knownIndexes)
        nextFree = std::max<size_t>(nextFree, index + 1);

    for (Script& script : m_content.scripts) {
        const std::wstring key = script.prototype.Key();
        size_t index = table->Find(key);
        if (index == kNoScript) {
            index = Lookup(m_knownIndexes, key, kNoScript);
            // A remembered index is given up when the ancestor has grown over it. With index 10
            // remembered as the highest and 12 slots now inherited, the script moves to 12.
            if (index == kNoScript || index < inheritedCount || table->At(static_cast<ScriptIndex>(index)))
                index = nextFree++;
            // From kNoScript on, an index could not be told from "none", so the script gets no
            // slot.
            if (index >= kNoScript)
                continue;
            m_knownIndexes[key] = table->indexes[key] = static_cast<ScriptIndex>(index);
        }
        AddSlot(*table, static_cast<ScriptIndex>(index), script);
    }
    return table;
}

void Class::AddSlot(ScriptTable& table, ScriptIndex index, Script& script)
{
    // Gaps left by deleted scripts become empty slots, which At reports as null. Resizing can move
    // the slots, so the reference is taken afterwards.
    table.slots.resize(std::max<size_t>(table.slots.size(), index + 1));
    Slot& slot = table.slots[index];
    const Prototype& prototype = script.prototype;
    if (!slot) {
        slot.declarer = this;
        if (!prototype.IsEvent())
            table.functions[prototype.name].push_back(index);
    }
    // An event that is already in the table keeps the inherited signature; a function brings its
    // own.
    if (!slot || !prototype.IsEvent()) {
        const Prototype* mapped = GetSession().System().FindEventId(prototype.eventId);
        const Prototype& shape = mapped ? *mapped : prototype;
        slot.prototype = &prototype;
        slot.parameters = &shape.parameters;
        slot.parameterTypes.clear();
        for (const VariableDecl& parameter : shape.parameters)
            slot.parameterTypes.push_back(DeclaredType(m_group, parameter));
        slot.result = shape.returnType.empty() ? Type{} : DeclaredType(m_group, {.typeName = shape.returnType});
    }
    // A declaration alone leaves the ancestor's holder and body in place, so the inherited text
    // still runs.
    if (script.native || !script.source.empty()) {
        slot.holder = this;
        slot.body = &script;
    }
}

} // namespace kz::vm
