/*
 * Keeps the classes and source sections of one library object, reads them when needed and drops
 * them again. Load fetches the stored text and LoadFrom has ReadObjectSource fill this group from
 * it. Class objects stay at fixed positions in m_classes while their contents come and go, so a
 * TypeId or a Class pointer outlasts unloading, deletion and Restore. m_content.order holds the
 * source order, and m_content.classes gives the one class that a name means. Edits end in Touch,
 * which tells the session, and Statics rebuilds its layout when the session's generation has moved
 * on.
 */
#include "platform/runtime/model/group.h"

#include "platform/runtime/model/declaration_parser.h"
#include "platform/runtime/model/object_source.h"
#include "platform/runtime/model/session.h"
#include "platform/runtime/model/stored_object.h"

namespace kz::vm {

Group::Group(Session& session, GroupId id, std::wstring name, std::wstring library, TypeId kind)
    : m_session(session), m_id(id), m_name(std::move(name)), m_library(std::move(library)), m_kind(kind)
{
    // Load reads only an Unloaded group, so starting as Loaded keeps the system group, which
    // AddSystemClass fills, from being looked for in a library.
    if (id == kSystemGroup)
        m_state = State::Loaded;
}

bool Group::Load()
{
    // A call that arrives while the source is being read finds Loading and returns true with
    // partial content. A Missing group returns false at once instead of going to the library
    // again.
    if (m_state == State::Unloaded) {
        Diagnostics errors;
        const auto stored = ReadStoredObject(m_library, m_name, m_kind, &m_isDamaged);
        if (stored) {
            LoadFrom(stored->source, errors);
            // Set behind LoadFrom, whose Clear resets the options.
            options = stored->options;
        }
        // A single error discards everything, even the parts that were read well.
        if (!stored || !errors.empty()) {
            Clear();
            m_state = State::Missing;
        }
    }
    return m_state != State::Missing;
}

void Group::LoadFrom(std::wstring_view source, Diagnostics& errors)
{
    Clear();
    // While Loading, Touch does nothing, so what the reader adds neither marks the group as
    // modified nor notifies the session. The state ends as Loaded even with errors; Load is what
    // turns them into a failure.
    m_state = State::Loading;
    ReadObjectSource(source, *this, errors);
    m_state = State::Loaded;
}

void Group::Unload(State state)
{
    Clear();
    m_state = state;
    m_session.Changed();
}

void Group::StartNew()
{
    // Unload clears both flags, so they have to be set after it.
    Unload(State::Loaded);
    m_isModified = m_isNew = true;
}

void Group::Clear()
{
    // Has to run before m_content is replaced: it saves the slot that each name meant, and
    // FreeClass uses that to put a class read again into the same Class object.
    for (const auto& [name, index] : m_content.classes)
        m_formerClasses[name] = index;
    // The objects remain, reduced to name and enclosing class. As they are no longer live, ClassAt
    // does not give them out.
    for (const auto& cls : m_classes)
        cls->m_content = {.name = cls->Name(), .enclosing = cls->m_content.enclosing};
    m_content = {};
    m_isModified = m_isNew = false;
    options.reset();
    references.clear();
}

void Group::Touch()
{
    if (m_state == State::Loading || m_id == kSystemGroup)
        return;
    m_isModified = true;
    m_session.Changed();
}

GroupSnapshot Group::Snapshot() const
{
    GroupSnapshot snapshot{.group = m_content, .isModified = m_isModified, .isNew = m_isNew};
    // Classes that are not live are copied too, so that an entry's place in the snapshot equals
    // its slot in m_classes, which Restore relies on.
    for (const auto& cls : m_classes)
        snapshot.classes.push_back(cls->Content());
    return snapshot;
}

void Group::Restore(GroupSnapshot snapshot)
{
    m_state = State::Loaded;
    // Slots are added where needed but not removed. With a snapshot of 3 classes and a group that
    // has grown to 5, the resize below supplies two empty contents, and the last two classes stop
    // being live.
    while (m_classes.size() < snapshot.classes.size())
        m_classes.push_back(std::make_unique<Class>(*this, static_cast<TypeId>(kFirstGroupType + m_classes.size())));
    snapshot.classes.resize(m_classes.size());
    for (size_t i = 0; i < m_classes.size(); ++i)
        m_classes[i]->Replace(std::move(snapshot.classes[i]));
    m_content = std::move(snapshot.group);
    m_isModified = snapshot.isModified;
    m_isNew = snapshot.isNew;
    m_session.Changed();
}

Class* Group::ClassAt(TypeId index) const
{
    // An index below the group's first type turns into a very high position, which the bounds test
    // rejects. The null test is for the gaps that AddSystemClass can leave.
    const size_t position = static_cast<TypeId>(index - (m_id == kSystemGroup ? kFirstSystemType : kFirstGroupType));
    Class* cls = position < m_classes.size() ? m_classes[position].get() : nullptr;
    return cls && cls->m_content.isLive ? cls : nullptr;
}

std::vector<Class*> Group::Classes() const
{
    std::vector<Class*> classes;
    for (const TypeId index : m_content.order) {
        // A class whose name now means another one is left out. The main class stays in the list
        // even when a later class has taken its name.
        if (Class* cls = ClassAt(index); cls && (cls->IsMain() || Find(cls->Name()) == cls))
            classes.push_back(cls);
    }
    return classes;
}

std::vector<Class*> Group::ClassesWithin(const Class& enclosing) const
{
    std::vector<Class*> classes;
    for (const auto& cls : m_classes) {
        // This walks the slots, not the source order. Classes that are not live keep their
        // enclosing index, and it is Find that filters them out.
        if (cls && cls->m_content.enclosing == enclosing.Index() && Find(cls->Name()) == cls.get())
            classes.push_back(cls.get());
    }
    return classes;
}

std::vector<Class*> Group::ClassesInUse() const
{
    std::vector<Class*> classes = Classes();
    std::erase_if(classes, [&](Class* cls) {
        if (cls->IsMain())
            return false;
        if (!cls->Enclosing())
            return true;
        // Without a list every class counts as listed, whereas an empty list covers none.
        // Counterparts of inherited controls and structures are kept even when unlisted.
        const bool isListed = !m_content.listedClasses || m_content.listedClasses->contains(cls->Name());
        return !isListed && !cls->IsCounterpart() && !cls->IsStructure();
    });
    return classes;
}

Class* Group::FreeClass(std::wstring_view name)
{
    // The saved entry is used up either way. If its slot has become live again in the meantime,
    // the class gets a new slot below.
    if (const auto former = m_formerClasses.find(name); former != m_formerClasses.end()) {
        Class* cls = m_classes[former->second - kFirstGroupType].get();
        m_formerClasses.erase(former);
        if (!cls->m_content.isLive)
            return cls;
    }
    const size_t index = kFirstGroupType + m_classes.size();
    // kNoType marks "no class", so an index may not reach it.
    if (index >= kNoType)
        return nullptr;
    return m_classes.emplace_back(std::make_unique<Class>(*this, static_cast<TypeId>(index))).get();
}

Class* Group::AddClass(std::wstring_view name, std::wstring ancestorName, const Class* enclosing)
{
    Class* cls = FreeClass(name);
    if (!cls)
        return nullptr;
    // Main is asked before the new class enters the order. For the first class it is therefore
    // null, and that class gets kNoType rather than itself as its enclosing class.
    if (!enclosing)
        enclosing = Main();
    cls->m_content = {.isLive = true,
                      .name = ToLower(name),
                      .ancestorName = std::move(ancestorName),
                      .enclosing = enclosing ? enclosing->Index() : kNoType};
    m_content.order.push_back(cls->Index());
    // The newest class takes the name, even from a live class that already has it.
    Prefer(*cls);
    Touch();
    return cls;
}

Class& Group::AddSystemClass(TypeId index, std::wstring_view name, std::wstring_view ancestorName)
{
    // The caller fixes the index, which must not lie below kFirstSystemType. Positions skipped by
    // the resize hold null, and a class already at this position is replaced.
    const size_t position = index - kFirstSystemType;
    m_classes.resize(std::max(m_classes.size(), position + 1));
    Class& cls = *(m_classes[position] = std::make_unique<Class>(*this, index));
    cls.m_content = {.isLive = true, .name = ToLower(name), .ancestorName = std::wstring(ancestorName)};
    m_content.order.push_back(index);
    Prefer(cls);
    return cls;
}

// An older class of that name, if there is one, gets the name back.
void Group::ForgetName(const Class& cls)
{
    // When the name means another class, there is nothing to take away.
    if (Find(cls.Name()) != &cls)
        return;
    m_content.classes.erase(cls.Name());
    for (const auto& other : m_classes) {
        if (other.get() != &cls && other->m_content.isLive && other->Name() == cls.Name())
            Prefer(*other);
    }
}

void Group::RenameClass(Class& cls, std::wstring_view name)
{
    // Has to come before the new name is set, because ForgetName looks the class up by its current
    // one.
    ForgetName(cls);
    cls.m_content.name = ToLower(name);
    Prefer(cls);
    Touch();
}

void Group::DeleteClass(Class& cls)
{
    ForgetName(cls);
    std::erase(m_content.order, cls.Index());
    // The slot stays occupied by an object that is not live, so references to the class remain
    // valid and later indexes do not shift.
    cls.m_content = {.name = cls.Name(), .enclosing = cls.m_content.enclosing};
    Touch();
}

std::vector<Class*> Group::MissingCounterparts() const
{
    std::vector<Class*> missing;
    std::set<std::wstring> seen;
    // Goes through one ancestor's nested classes depth first, each before its own children. It
    // descends even into classes that exist here, since something inside them may be missing.
    // Structures and classes without a system type are skipped with all they contain.
    const auto collect = [&](const auto& self, Class& enclosing) -> void {
        for (Class* nested : enclosing.Owner().ClassesWithin(enclosing)) {
            if (nested->IsStructure() || nested->SystemType() == kNoType)
                continue;
            if (!Find(nested->Name()) && seen.insert(nested->Name()).second)
                missing.push_back(nested);
            self(self, *nested);
        }
    };
    // Starts at the nearest ancestor, so of a name found in several ancestors, `seen` keeps the
    // nearest one's class.
    for (Class* ancestor = Main() ? Main()->Ancestor() : nullptr; ancestor && !ancestor->IsSystem();
         ancestor = ancestor->Ancestor())
        collect(collect, *ancestor);
    return missing;
}

void Group::AddCounterparts()
{
    const bool wasModified = m_isModified;
    for (Class* original : MissingCounterparts()) {
        // Parents precede children in the list, so an enclosing class that was missing has been
        // added by the time it is looked up here.
        const Class* enclosing = original->Enclosing()->IsMain() ? Main() : Find(original->Enclosing()->Name());
        // The ancestor name is built on the main class's direct ancestor, even if the control
        // comes from further up: with the ancestor w_base, cb_ok gets "w_base`cb_ok".
        AddClass(original->Name(), Main()->Content().ancestorName + kNestingMark + original->Name(), enclosing);
    }
    // AddClass has marked the group as modified. Filling in inherited classes does not count as an
    // edit, so the earlier flag is put back.
    m_isModified = wasModified;
}

void Group::SetForwardSource(std::wstring_view text, bool listsAllControls)
{
    Diagnostics ignored;
    ForwardDecls forward = ParseForwardDecls(text, ignored);
    m_content.forwardSource = text;
    m_content.forwardGlobals = std::move(forward.globals);
    // No list means that ClassesInUse does not filter by it; that is also the result for an empty
    // text.
    m_content.listedClasses.reset();
    if (listsAllControls && !text.empty()) {
        m_content.listedClasses.emplace();
        for (const TypeDecl& type : forward.types)
            m_content.listedClasses->insert(type.name);
    }
    Touch();
}

void Group::SetSharedSource(std::wstring_view text)
{
    Diagnostics ignored;
    m_content.sharedSource = text;
    // The text is kept as given beside what could be parsed of it; errors are dropped here.
    m_content.shared = ParseVariablesBlock(text, ignored);
    Touch();
}

void Group::SetGlobalSource(std::wstring_view text)
{
    Diagnostics ignored;
    m_content.globalSource = text;
    m_content.globals = ParseVariablesBlock(text, ignored);
    Touch();
}

void Group::SetNamespaceSource(std::wstring_view text)
{
    m_content.namespaceSource = text;
    Touch();
}

bool Group::HasOwnVariable() const
{
    return Main() && m_kind != objectkind::Function && !Main()->HasValueSemantics();
}

const Layout& Group::Statics()
{
    if (m_staticsGeneration == m_session.Generation())
        return m_statics;
    m_statics = {};
    // Recorded before the fields are made, so a call that comes back here meanwhile gets the
    // layout as far as it is built instead of starting over. An unsuccessful Load likewise leaves
    // an empty layout cached for this generation.
    m_staticsGeneration = m_session.Generation();
    if (!Load() || !Main())
        return m_statics;

    if (HasOwnVariable())
        m_statics.Add(
            {.name = Main()->Name(), .type = TypeOf(*Main()), .declarer = Main(), .home = VariableHome::Global});
    // The order of the sections decides the order of the fields, behind the object's own variable.
    // Only the shared section gets VariableHome::Shared.
    for (const VariableDecls* section : {&m_content.forwardGlobals, &m_content.globals, &m_content.shared}) {
        for (const VariableDecl& variable : *section) {
            Field field = MakeField(*Main(), variable);
            field.home = section == &m_content.shared ? VariableHome::Shared : VariableHome::Global;
            m_statics.Add(std::move(field));
        }
    }
    return m_statics;
}

} // namespace kz::vm
