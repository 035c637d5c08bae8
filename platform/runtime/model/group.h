#pragma once

// One library object in a session: its classes and the sections that belong to no single class.
//
// Like a Class, a Group lives as long as its session. Unloading only drops the content; it is read again, into the
// same classes, when next needed.

#include "platform/runtime/model/class.h"
#include "platform/runtime/model/diagnostics.h"

#include <optional>
#include <set>

namespace kz::vm {

struct GroupContent {
    std::wstring forwardSource;
    std::wstring sharedSource;
    std::wstring globalSource;
    std::wstring namespaceSource;
    VariableDecls forwardGlobals;
    VariableDecls shared;
    VariableDecls globals;
    // The controls that the painter listed last; others only wait in its undo history.
    std::optional<std::set<std::wstring>> listedClasses;
    std::vector<TypeId> order; // the main class first
    NameMap<TypeId> classes;
};

struct GroupSnapshot {
    GroupContent group;
    std::vector<ClassContent> classes;
    bool isModified = false;
    bool isNew = false;
};

class Group {
public:
    enum class State { Unloaded, Loading, Loaded, Missing };

    Group(Session& session, GroupId id, std::wstring name, std::wstring library, TypeId kind);

    Session& GetSession() const { return m_session; }
    GroupId Id() const { return m_id; }
    TypeId Kind() const { return m_kind; }
    const std::wstring& Name() const { return m_name; }
    const std::wstring& LibraryPath() const { return m_library; }
    const GroupContent& Content() const { return m_content; }

    // False when the library lacks the object or its source cannot be read.
    bool Load();
    // Takes the content from a source text; with errors, what could be read of it.
    void LoadFrom(std::wstring_view source, Diagnostics& errors);
    void Unload(State state = State::Unloaded);
    // Empty, and not yet in its library.
    void StartNew();
    bool IsLoaded() const { return m_state == State::Loaded; }
    bool IsModified() const { return m_isModified; }
    // Its last load failed because its library or entry is damaged.
    bool IsDamaged() const { return m_isDamaged; }
    bool IsOpen() const { return isEdited || readers > 0; }
    void MarkSaved() { m_isModified = m_isNew = false; }
    bool IsNew() const { return m_isNew; }
    // Every change ends with it.
    void Touch();

    GroupSnapshot Snapshot() const;
    void Restore(GroupSnapshot snapshot);

    // Live classes only.
    Class* ClassAt(TypeId index) const;
    Class* Find(std::wstring_view name) const { return ClassAt(Lookup(m_content.classes, name, kNoType)); }
    Class* Main() const { return m_content.order.empty() ? nullptr : ClassAt(m_content.order.front()); }
    // In the order of the source; of classes that share a name, the one that the name means.
    std::vector<Class*> Classes() const;
    std::vector<Class*> ClassesWithin(const Class& enclosing) const;
    // Those that are compiled and saved.
    std::vector<Class*> ClassesInUse() const;

    // The first class is the main class, whatever `enclosing` says. Null when the group is full.
    Class* AddClass(std::wstring_view name, std::wstring ancestorName, const Class* enclosing);
    Class& AddSystemClass(TypeId index, std::wstring_view name, std::wstring_view ancestorName);
    void RenameClass(Class& cls, std::wstring_view name);
    void DeleteClass(Class& cls);
    // Makes its name mean this class.
    void Prefer(const Class& cls) { m_content.classes[cls.Name()] = cls.Index(); }
    // The ancestors' controls and items that have no class here, each before those within it.
    std::vector<Class*> MissingCounterparts() const;
    void AddCounterparts();

    void SetForwardSource(std::wstring_view text, bool listsAllControls);
    void SetSharedSource(std::wstring_view text);
    void SetGlobalSource(std::wstring_view text);
    void SetNamespaceSource(std::wstring_view text);

    // The variable named like the object, the global and the shared variables.
    const Layout& Statics();
    bool HasOwnVariable() const;

    bool isEdited = false;
    int readers = 0;
    // The language options that a compiled entry was made with.
    std::optional<std::uint32_t> options;
    // The other objects whose names were looked up for this one.
    std::set<GroupId> references;
    // While an application runs.
    std::vector<Value> staticValues;
    CachedCode initializer;

private:
    friend class Session;

    void Clear();
    Class* FreeClass(std::wstring_view name);
    void ForgetName(const Class& cls);

    Session& m_session;
    const GroupId m_id;
    std::wstring m_name;
    std::wstring m_library;
    TypeId m_kind;
    State m_state = State::Unloaded;
    bool m_isModified = false;
    bool m_isNew = false;
    bool m_isDamaged = false;
    GroupContent m_content;
    std::vector<std::unique_ptr<Class>> m_classes;
    // Emptied by unloading; a class of that name goes back into the same object.
    NameMap<TypeId> m_formerClasses;

    Layout m_statics;
    unsigned m_staticsGeneration = 0;
};

} // namespace kz::vm
