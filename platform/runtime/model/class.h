#pragma once

// A class: what its source declares, and the tables that follow from that and from its ancestors.
//
// A Class object lives as long as its session, also when the class is deleted or its group unloaded, so pointers to it
// are always safe. The tables are made again when next asked for after any change in the session.

#include "platform/runtime/model/code.h"
#include "platform/runtime/model/declarations.h"
#include "platform/runtime/model/names.h"
#include "platform/runtime/model/system_table.h"

#include <memory>

namespace kz::vm {

class Group;

// A field of a class, or a shared or global variable of a group.
struct Field {
    std::wstring name;
    Type type;
    Class* declarer = nullptr;
    Access access = Access::Public;
    Access readAccess = Access::Public;
    Access writeAccess = Access::Public;
    std::uint32_t flags = 0;
    VariableHome home = VariableHome::Field;
    // Of an indirect field (flag Indirect): the functions of its object that write and read it, and of an indirect
    // array the one that counts its elements. Those of an array take the number of subscripts and the subscripts
    // first: setter(uint, long[], value), getter(uint, long[]), counter().
    std::wstring setter;
    std::wstring getter;
    std::wstring counter;
};

struct Layout {
    int Find(std::wstring_view name) const { return Lookup(indexes, name, -1); }
    void Add(Field field);

    std::vector<Field> fields;
    NameMap<int> indexes;
    int systemFields = 0;
};

// A function or event of which a class has the declaration, the text, or both.
struct Script {
    Prototype prototype;
    std::wstring source;
    bool isDeclared = false; // false: only the text of an event
    NativeFunction native = nullptr;
    CachedCode compiled;
};

// A script as one class sees it.
struct Slot {
    explicit operator bool() const { return prototype != nullptr; }

    const Prototype* prototype = nullptr;
    const VariableDecls* parameters = nullptr; // of a mapped event, those of its id
    std::vector<Type> parameterTypes;
    Type result;
    Class* declarer = nullptr;
    // The nearest class with a text or a native function.
    Class* holder = nullptr;
    Script* body = nullptr;
};

struct ScriptTable {
    const Slot* At(ScriptIndex index) const { return index < slots.size() && slots[index] ? &slots[index] : nullptr; }
    ScriptIndex Find(std::wstring_view key) const { return Lookup(indexes, key, kNoScript); }
    ScriptIndex FindEvent(std::wstring_view name) const { return Find(EventKey(name)); }
    std::span<const ScriptIndex> Overloads(std::wstring_view name) const;

    std::vector<Slot> slots;
    NameMap<ScriptIndex> indexes;
    NameMap<std::vector<ScriptIndex>> functions;
};

// Everything that is edited and saved.
struct ClassContent {
    bool isLive = false;
    std::wstring name;
    std::wstring ancestorName;
    TypeId enclosing = kNoType;
    bool autoInstantiate = false;
    Descriptors descriptors;
    std::wstring typeSource;
    std::wstring variablesSource;
    std::wstring prototypesSource;
    VariableDecls members;
    VariableDecls variables;
    std::vector<Script> scripts;
    std::wstring lastStoredEvent;
};

struct Enumerator {
    std::wstring name;
    std::int32_t value;
};

class Class {
public:
    Class(Group& group, TypeId index) : m_group(group), m_index(index) {}

    Group& Owner() const { return m_group; }
    Session& GetSession() const;
    TypeId Index() const { return m_index; }
    ClassHandle Handle() const;
    const ClassContent& Content() const { return m_content; }
    const std::wstring& Name() const { return m_content.name; }
    std::wstring FullName() const;

    bool IsSystem() const { return m_index < kFirstGroupType; }
    bool IsEnum() const { return !enumerators.empty(); }
    bool IsMain() const { return m_content.enclosing == kNoType; }
    Class* Enclosing() const;
    // Taken over from the object's ancestor; an orphan when the ancestor no longer has it.
    bool IsCounterpart() const;
    bool IsOrphan() { return IsCounterpart() && !Ancestor(); }

    Class* Ancestor();
    // kNoType when an ancestor is missing.
    TypeId SystemType();
    bool DescendsFrom(const Class& other);
    bool IsA(TypeId systemType);
    bool IsStructure() { return IsA(objectkind::Structure); }
    bool IsAutoInstantiate();
    // Variables hold the instance itself, and assignment copies it.
    bool HasValueSemantics() { return IsStructure() || IsAutoInstantiate(); }

    const std::shared_ptr<const Layout>& SharedLayout();
    const Layout& Fields() { return *SharedLayout(); }
    const ScriptTable& Scripts();
    Script* OwnScript(std::wstring_view key);
    Script* OwnScriptAt(ScriptIndex index);

    // Changes. An empty text clears its block; what cannot be read of a text is left out until it is compiled.
    void Replace(ClassContent content);
    void SetEnclosing(const Class& enclosing);
    void SetTypeSource(std::wstring_view text);
    void SetVariablesSource(std::wstring_view text);
    void SetPrototypesSource(std::wstring_view text);
    // Stores a script's text. A function takes the header as its prototype.
    void SetScriptSource(const Prototype& header, std::wstring text);
    // Puts a prototype in the place of the script with that key, which may be absent. The index and text stay.
    void Declare(std::wstring_view key, Prototype prototype);
    void ClearScriptSource(std::wstring_view key);
    void DeleteScript(std::wstring_view key);

    std::vector<Enumerator> enumerators;
    const SystemClass* row = nullptr; // until its members have been read
    CachedCode initializer;

private:
    friend class Group;

    void Link();
    Class* FindAncestor();
    std::shared_ptr<const Layout> MakeLayout();
    std::shared_ptr<const ScriptTable> MakeScriptTable();
    void AddSlot(ScriptTable& table, ScriptIndex index, Script& script);
    void IndexScripts();
    void ForgetScriptPositions() { m_positionsValid = false; }
    unsigned Generation() const;

    Group& m_group;
    const TypeId m_index;
    ClassContent m_content;
    // Outlives the content, so that views and breakpoints may hold an index across edits and reloads.
    NameMap<ScriptIndex> m_knownIndexes;
    // Where each own script stands by its key, for a class of thousands of functions; made again once the scripts
    // have moved, grown or shrunk, or been renamed.
    NameMap<size_t> m_scriptPositions;
    const Script* m_positionsOf = nullptr;
    size_t m_positionsCount = 0;
    bool m_positionsValid = false;

    Class* m_ancestor = nullptr;
    unsigned m_ancestorGeneration = 0;
    std::shared_ptr<const Layout> m_layout;
    std::shared_ptr<const ScriptTable> m_scripts;
    unsigned m_linkGeneration = 0;
};

// The type of a declaration as seen from a group; `any` in the place of one that is unknown.
Type DeclaredType(Group& scope, const VariableDecl& variable);
Type TypeOf(Class& cls);
std::wstring TypeName(const Type& type);
Field MakeField(Class& declarer, const VariableDecl& variable);
// The function that a function object stands for.
ScriptIndex GlobalFunctionScript(Class& functionObject);
// "cb_ok cb_ok" in a type declaration: it only says where the control stands among the fields.
bool IsControlMember(const VariableDecl& member);

} // namespace kz::vm
