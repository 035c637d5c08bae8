/*
 * Answers questions about a class by walking its chain of ancestors, and carries out the edits to
 * its content. Each block's text is stored as given along with what could be parsed from it, and
 * scripts are found by key through an index of positions in the scripts vector. Slots of the
 * script table point into that vector, so an edit ends with Touch on the group, and one that moves
 * or renames scripts also has to forget or update the positions.
 */
#include "platform/runtime/model/class.h"

#include "platform/runtime/model/conversion.h"
#include "platform/runtime/model/declaration_parser.h"
#include "platform/runtime/model/session.h"

namespace kz::vm {

Session& Class::GetSession() const
{
    return m_group.GetSession();
}

ClassHandle Class::Handle() const
{
    return {m_group.Id(), m_index};
}

std::wstring Class::FullName() const
{
    return IsMain() ? Name() : m_group.Name() + kNestingMark + Name();
}

Class* Class::Enclosing() const
{
    return m_group.ClassAt(m_content.enclosing);
}

bool Class::IsCounterpart() const
{
    // True for a nested cb_ok whose ancestor name is, say, w_base, the nesting mark and cb_ok; a
    // nested class with an ancestor of another name is no counterpart.
    return !IsMain() && m_content.ancestorName.ends_with(kNestingMark + Name());
}

TypeId Class::SystemType()
{
    Class* cls = this;
    while (cls && !cls->IsSystem())
        cls = cls->Ancestor();
    return cls ? cls->Index() : kNoType;
}

bool Class::DescendsFrom(const Class& other)
{
    // The walk starts at the class itself, so a class descends from itself; Ancestor relies on
    // this to detect circles.
    Class* cls = this;
    while (cls && cls != &other)
        cls = cls->Ancestor();
    return cls != nullptr;
}

bool Class::IsA(TypeId systemType)
{
    Class* cls = this;
    while (cls && cls->Index() != systemType)
        cls = cls->Ancestor();
    return cls != nullptr;
}

bool Class::IsAutoInstantiate()
{
    Class* cls = this;
    while (cls && !cls->m_content.autoInstantiate)
        cls = cls->Ancestor();
    return cls != nullptr;
}

void Class::IndexScripts()
{
    m_scriptPositions.clear();
    // Of two scripts with the same key, emplace keeps the first, which is also the one the search
    // in OwnScript would find.
    for (size_t position = 0; position < m_content.scripts.size(); ++position)
        m_scriptPositions.emplace(m_content.scripts[position].prototype.Key(), position);
    m_positionsOf = m_content.scripts.data();
    m_positionsCount = m_content.scripts.size();
    m_positionsValid = true;
}

Script* Class::OwnScript(std::wstring_view key)
{
    if (!m_positionsValid || m_positionsOf != m_content.scripts.data() || m_positionsCount != m_content.scripts.size())
        IndexScripts();
    // An event key loses its one-character prefix, a function key everything from the parenthesis
    // on. Comparing the bare names first spares building the full key for scripts that cannot
    // match.
    const std::wstring_view name = key.starts_with(EventKey({})) ? key.substr(1) : key.substr(0, key.find(L'('));
    const auto matches = [&](const Script& script) {
        return EqualsNoCase(script.prototype.name, name) && EqualsNoCase(script.prototype.Key(), key);
    };
    // A miss is final while the index counts as valid. Renaming a script in place changes neither
    // the address nor the count checked above, so whoever does it must call ForgetScriptPositions.
    const auto found = m_scriptPositions.find(key);
    if (found == m_scriptPositions.end())
        return nullptr;
    Script& script = m_content.scripts[found->second];
    if (matches(script))
        return &script;
    // The index is behind a change it was not told of.
    IndexScripts();
    const auto again = std::ranges::find_if(m_content.scripts, matches);
    return again == m_content.scripts.end() ? nullptr : &*again;
}

Script* Class::OwnScriptAt(ScriptIndex index)
{
    const Slot* slot = Scripts().At(index);
    if (!slot)
        return nullptr;
    // Without a text of its own, a script that this class declares is looked up by key; one merely
    // inherited gives null.
    return slot->holder == this ? slot->body : slot->declarer == this ? OwnScript(slot->prototype->Key()) : nullptr;
}

void Class::Replace(ClassContent content)
{
    m_content = std::move(content);
    ForgetScriptPositions();
    for (Script& script : m_content.scripts)
        script.compiled = {};
    m_group.Touch();
}

void Class::SetEnclosing(const Class& enclosing)
{
    m_content.enclosing = enclosing.Index();
    m_group.Touch();
}

void Class::SetTypeSource(std::wstring_view text)
{
    Diagnostics ignored;
    // A text that cannot be parsed counts as an empty declaration: members and descriptors are
    // cleared, while the ancestor's name stays as it was.
    TypeDecl type = text.empty() ? TypeDecl{} : ParseTypeBlock(text, ignored).value_or(TypeDecl{});
    m_content.typeSource = text;
    // The name and the place are not taken from the text: a painter writes the new ones before it renames.
    if (!type.ancestor.empty())
        m_content.ancestorName = type.ancestor;
    m_content.autoInstantiate = type.autoInstantiate;
    m_content.descriptors = std::move(type.descriptors);
    m_content.members = std::move(type.members);

    // Events lose their mark here and regain it below if the new text lists them. Afterwards an
    // unlisted event survives only if it has a text; functions keep their mark throughout.
    for (Script& script : m_content.scripts)
        script.isDeclared = script.isDeclared && !script.prototype.IsEvent();
    for (const Prototype& event : type.events)
        Declare(event.Key(), event);
    std::erase_if(m_content.scripts, [](const Script& script) { return !script.isDeclared && script.source.empty(); });
    ForgetScriptPositions();
    m_group.Touch();
}

void Class::SetVariablesSource(std::wstring_view text)
{
    Diagnostics ignored;
    m_content.variablesSource = text;
    m_content.variables = ParseVariablesBlock(text, ignored);
    m_group.Touch();
}

void Class::SetPrototypesSource(std::wstring_view text)
{
    Diagnostics ignored;
    m_content.prototypesSource = text;
    // Only external functions come from this block, so other functions and all events stay.
    std::erase_if(m_content.scripts,
                  [](const Script& script) { return script.prototype.isExternal && !script.prototype.IsEvent(); });
    ForgetScriptPositions();
    for (Prototype& function : ParsePrototypesBlock(text, ignored)) {
        // A key that is already present wins, so a repeated prototype is dropped and a function
        // with a text is not displaced.
        if (!OwnScript(function.Key()))
            m_content.scripts.push_back({.prototype = std::move(function), .isDeclared = true});
    }
    m_group.Touch();
}

void Class::SetScriptSource(const Prototype& header, std::wstring text)
{
    // The header may be part of the script that is replaced.
    Script stored{.prototype = header, .source = std::move(text), .isDeclared = !header.IsEvent()};
    if (header.IsEvent())
        m_content.lastStoredEvent = header.name;
    // A declared event keeps its prototype and takes over just the text. Any other script found is
    // replaced whole, which also drops its compiled code.
    Script* script = OwnScript(header.Key());
    if (!script) {
        m_content.scripts.push_back(std::move(stored));
        // Growing moves the scripts but keeps their positions.
        if (m_positionsValid && m_positionsCount + 1 == m_content.scripts.size()) {
            // The old count is the new script's position: with three scripts indexed, the fourth
            // is entered at 3 and the count becomes 4.
            m_scriptPositions.emplace(m_content.scripts.back().prototype.Key(), m_positionsCount++);
            m_positionsOf = m_content.scripts.data();
        }
    } else if (header.IsEvent() && script->isDeclared)
        script->source = std::move(stored.source);
    else
        *script = std::move(stored);
    m_group.Touch();
}

void Class::Declare(std::wstring_view key, Prototype prototype)
{
    // The index moves along to the new key, so a function renamed from f_old to f_new keeps its
    // slot number for those who hold it.
    if (const auto known = m_knownIndexes.find(key); known != m_knownIndexes.end()) {
        const ScriptIndex index = known->second;
        m_knownIndexes.erase(known);
        m_knownIndexes[prototype.Key()] = index;
    }
    Script* script = OwnScript(key);
    if (!script)
        script = &m_content.scripts.emplace_back();
    script->prototype = std::move(prototype);
    script->isDeclared = true;
    ForgetScriptPositions();
    m_group.Touch();
}

void Class::ClearScriptSource(std::wstring_view key)
{
    Script* script = OwnScript(key);
    // A declared event remains as a declaration without text; anything else has nothing left to
    // keep and is removed.
    if (!script || !script->isDeclared || !script->prototype.IsEvent())
        return DeleteScript(key);
    script->source.clear();
    m_group.Touch();
}

void Class::DeleteScript(std::wstring_view key)
{
    if (const Script* script = OwnScript(key)) {
        m_content.scripts.erase(m_content.scripts.begin() + (script - m_content.scripts.data()));
        ForgetScriptPositions();
        m_group.Touch();
    }
}

Type DeclaredType(Group& scope, const VariableDecl& variable)
{
    Type type = scope.GetSession().FindType(variable.typeName, &scope).value_or(Type{datatype::Any});
    type.precision = variable.precision;
    type.isArray = variable.isArray;
    type.bounds = variable.bounds;
    return type;
}

ScriptIndex GlobalFunctionScript(Class& functionObject)
{
    for (const Script& script : functionObject.Content().scripts) {
        // Prototypes without a text are passed over. The result is an index into the script table,
        // which is not the position in the content.
        if (!script.prototype.IsEvent() && !script.source.empty())
            return functionObject.Scripts().Find(script.prototype.Key());
    }
    return kNoScript;
}

Type TypeOf(Class& cls)
{
    return {cls.IsEnum() ? kEnumValue : kObjectValue, &cls};
}

std::wstring TypeName(const Type& type)
{
    // The class name goes before the type code, so an array of u_item gives "u_item[]".
    const std::wstring name = type.cls                      ? type.cls->Name()
                              : type.code == datatype::Void ? L"nothing"
                                                            : OrEmpty(BuiltInTypeName(type.code));
    return type.isArray ? name + L"[]" : name;
}

} // namespace kz::vm
