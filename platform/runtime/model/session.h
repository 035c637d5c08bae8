#pragma once

// The class model of one session: its groups, and how names and handles lead to them.

#include "kz/runtime/session.h"
#include "platform/runtime/model/catalog.h"
#include "platform/runtime/model/group.h"
#include "platform/runtime/model/object.h"
#include "platform/runtime/model/system_group.h"

#include <unordered_set>

namespace kz::vm {

class Session : public RuntimeSession {
public:
    static constexpr unsigned kFirstGeneration = 1;

    Session(const SystemTable& table, const LanguageFunctions& language);
    virtual ~Session();

    // Counts the changes of the model; tables and code of another generation are stale.
    unsigned Generation() const { return m_generation; }
    void Changed() { ++m_generation; }

    const SystemGroup& System() const { return *m_system; }
    Class* SystemClassAt(TypeId index) const { return m_groups.front()->ClassAt(index); }
    Class* FindSystemClass(std::wstring_view name) const { return m_groups.front()->Find(name); }
    const std::vector<std::unique_ptr<Group>>& Groups() const { return m_groups; }

    // These load what they find, and give null when that fails.
    Group* GroupAt(GroupId id);
    Class* ClassOf(ClassHandle handle);
    // An empty library means the list, and kNoType any kind. Objects that were never saved come first.
    Group* FindGroup(std::wstring_view library, std::wstring_view name, TypeId kind);
    // A system class or a main class. What is found counts as a reference of `from`.
    Class* FindGlobal(std::wstring_view name, Group* from = nullptr);
    // Also built-in types, the classes of the scope, and "object`class".
    std::optional<Type> FindType(std::wstring_view name, Group* scope);
    Class* FindClass(std::wstring_view name, Group* scope);
    Group* Application();

    // The one group for that place, loaded or not. Null when the session has no id left.
    Group* GroupFor(std::wstring_view library, std::wstring_view name, TypeId kind);
    // The group takes the place of any other that has that library and name.
    void MoveGroup(Group& group, std::wstring_view library, std::wstring_view name);
    // Writes both entries in one commit.
    LibStatus Save(Group& group, const wchar_t* comment);

    Catalog& Libraries() { return m_catalog; }
    void SetLibraryList(std::vector<std::wstring> libraries);
    void SetApplication(std::wstring_view library, std::wstring_view name);
    const std::wstring& ApplicationName() const { return m_applicationName; }
    // Unloads what has changed in its library and is neither open nor modified.
    void Synchronize();
    void ReleaseUnused();

    // A copy that lives as long as the session.
    const wchar_t* Intern(std::wstring_view text) { return m_texts.emplace(text).first->c_str(); }

    int mode = 0;
    bool isRunning = false; // nothing is unloaded meanwhile
    std::uint32_t languageOptions = compileroption::DashesInIdentifiers;
    CompilerSession* compiler = nullptr;
    ScriptIndex lastCompiledScript = kNoScript;
    GroupId backedUpGroup = kNoGroup;
    std::unordered_set<Object*> objects;
    std::uint64_t lastObjectSerial = 0;

private:
    Group* ExistingGroup(const std::wstring& library, std::wstring_view name, TypeId kind) const;
    bool MayUnload(const Group& group) const;

    unsigned m_generation = kFirstGeneration;
    std::vector<std::unique_ptr<Group>> m_groups;
    NameMap<std::vector<Group*>> m_groupsByName;
    std::optional<SystemGroup> m_system;
    Catalog m_catalog;
    std::wstring m_applicationName;
    std::wstring m_applicationLibrary;
    std::unordered_set<std::wstring> m_texts;
};

inline Session& ModelOf(RuntimeSession* session)
{
    return *static_cast<Session*>(session);
}

// The spelling under which a session knows a library.
std::wstring LibraryKey(std::wstring_view path);

} // namespace kz::vm
