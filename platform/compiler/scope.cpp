/*
 * Resolves a name in a script to an expression that the parser and emitter can work with.
 * FindVariable asks the locals first, then the variables of the objects and groups within reach;
 * each finder returns nothing when it has no match, which lets the next place be tried. Finding a
 * variable that another group declares adds that group to the owner's references, and the rebuild
 * takes an object's dependencies from there. Slots belong to the CodeBuilder; the scope only maps
 * names to them and remembers which were looked up.
 */
#include "platform/compiler/scope.h"

namespace kz::vm {

Scope::Scope(Class& holder, bool hasInstance, CodeBuilder& code)
    : m_holder(holder), m_hasInstance(hasInstance), m_code(code)
{
}

bool Scope::Bind(std::wstring_view name, int slot)
{
    // A name that is taken keeps its first slot, as emplace does not overwrite.
    return m_locals.emplace(name, slot).second;
}

void Scope::Unbind(std::wstring_view name)
{
    // Only the name is freed. The slot and the mark that it was used remain.
    m_locals.erase(std::wstring(name));
}

std::optional<Expression> Scope::FindVariable(std::wstring_view name)
{
    if (const int slot = Lookup(m_locals, name, -1); slot >= 0) {
        // Any lookup counts as a use, an assignment to the variable included. The warning about
        // unused variables rests on this.
        m_usedSlots.insert(slot);
        Expression local = MakeLocal(slot, m_code.LocalAt(slot).type);
        local.isReadOnly = m_code.LocalAt(slot).isReadOnly;
        return local;
    }
    // The system classes' initial values are compiled once, whatever the application declares.
    if (m_holder.IsSystem())
        return FindInstanceVariable(name);
    // With the option, a field of the object hides a shared or global variable of the same name;
    // without it, the variable hides the field. Globals reached through a group of the same name
    // come last either way.
    const bool instanceFirst = HasOption(compileroption::RationalVariableSearch);
    auto found = instanceFirst ? FindInstanceVariable(name) : FindDeclaredStatic(name);
    if (!found)
        found = instanceFirst ? FindDeclaredStatic(name) : FindInstanceVariable(name);
    return found ? found : FindGlobalVariable(name);
}

std::optional<Expression> Scope::FindDeclaredStatic(std::wstring_view name)
{
    // The own group offers its shared and global variables, the application its global ones only.
    const auto own = FindStatic(&Owner(), name, false);
    return own ? own : FindStatic(GetSession().Application(), name, true);
}

std::optional<Expression> Scope::FindGlobalVariable(std::wstring_view name)
{
    // The last group is the one that bears the variable's own name, as with a global w_main
    // declared by the object w_main.
    for (Group* group : {&Owner(), GetSession().Application(), GetSession().FindGroup({}, name, kNoType)}) {
        if (auto found = FindStatic(group, name, true))
            return found;
    }
    return std::nullopt;
}

std::optional<Expression> Scope::FindStatic(Group* group, std::wstring_view name, bool globalOnly)
{
    const int slot = group ? group->Statics().Find(name) : -1;
    // A variable that is not global counts as not found here, so the search moves on to the next
    // group.
    if (slot < 0 || (globalOnly && group->Statics().fields[slot].home != VariableHome::Global))
        return std::nullopt;
    const Field& variable = group->Statics().fields[slot];
    NoteReference(*variable.declarer);
    return Expression{.kind = Expression::Kind::Static,
                      .type = variable.type,
                      .index = slot,
                      .group = group->Id(),
                      .isReadOnly = (variable.flags & variableflag::Constant) != 0};
}

std::optional<Expression> Scope::FindInstanceVariable(std::wstring_view name)
{
    // The nearest object wins: a field of a control hides one of the same name in the window
    // around it.
    for (const Expression& instance : Instances()) {
        if (auto field = FindField(instance, name))
            return field;
    }
    return std::nullopt;
}

std::optional<Expression> Scope::FindField(const Expression& object, std::wstring_view name)
{
    const Layout& layout = object.type.cls->Fields();
    const int index = layout.Find(name);
    if (index < 0)
        return std::nullopt;
    const Field& field = layout.fields[index];
    // A field that may not be read counts as absent, so FindInstanceVariable goes on to the outer
    // objects. Lacking write access merely makes the result read-only.
    if (!MayAccess(field.access, *field.declarer) || !MayAccess(field.readAccess, *field.declarer))
        return std::nullopt;
    NoteReference(*field.declarer);
    // Changing a field of a structure changes the structure's value, so being read-only passes
    // down. For an object held by reference, only the variable itself is fixed.
    const bool isPartOfReadOnly = object.isReadOnly && object.type.cls->HasValueSemantics();
    Expression result{.kind = Expression::Kind::Field,
                      .type = field.type,
                      .index = index,
                      // A script reads an indirect array as a copy, so it calls the setter to change it.
                      .isReadOnly = isPartOfReadOnly || (field.flags & variableflag::Constant)
                                    || ((field.flags & variableflag::Indirect) && field.type.isArray)
                                    || !MayAccess(field.writeAccess, *field.declarer),
                      .isSystemField = index < layout.systemFields};
    result.Add(object);
    return result;
}

std::vector<Expression> Scope::Instances() const
{
    std::vector<Expression> instances;
    if (m_hasInstance)
        instances.push_back({.kind = Expression::Kind::This, .type = TypeOf(m_holder)});
    // Each step adds the object around the last one. With no instance the list is empty, and a
    // structure sees only itself.
    while (!instances.empty() && instances.back().type.cls->Enclosing() && !m_holder.IsStructure())
        instances.push_back(ParentOf(instances.back()));
    return instances;
}

// Around a main class, such as a user object on some window, there may be any object.
Expression Scope::ParentOf(Expression object)
{
    // The class is fetched first because `object` is moved from below.
    Class& cls = *object.type.cls;
    Expression parent{.kind = Expression::Kind::Parent,
                      .type = TypeOf(cls.Enclosing() ? *cls.Enclosing() : *cls.GetSession().SystemClassAt(kRootClass))};
    parent.Add(std::move(object));
    return parent;
}

// Public is open to everyone, and code of the same group may use anything except System. Beyond
// the group, Protected is open when the holder or a class around it descends from the declarer, so
// a button on a derived window may use the window's protected members.
bool Scope::MayAccess(Access access, Class& declarer) const
{
    if (access == Access::Public || (access != Access::System && &declarer.Owner() == &Owner()))
        return true;
    for (Class* cls = &m_holder; cls && access == Access::Protected; cls = cls->Enclosing()) {
        if (cls->DescendsFrom(declarer))
            return true;
    }
    return false;
}

void Scope::NoteReference(const Class& cls) const
{
    if (!cls.IsSystem() && &cls.Owner() != &Owner())
        Owner().references.insert(cls.Owner().Id());
}

} // namespace kz::vm
