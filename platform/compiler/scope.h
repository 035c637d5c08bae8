#pragma once

// What names mean in one piece of code: its locals, its object and those around it, shared and global variables.

#include "platform/compiler/code_builder.h"
#include "platform/compiler/expression.h"
#include "platform/runtime/model/session.h"

namespace kz::vm {

class Scope {
public:
    // Global functions and the initial values of a group's variables have no instance.
    Scope(Class& holder, bool hasInstance, CodeBuilder& code);

    Class& Holder() const { return m_holder; }
    Group& Owner() const { return m_holder.Owner(); }
    Session& GetSession() const { return m_holder.GetSession(); }
    CodeBuilder& Builder() const { return m_code; }
    std::uint32_t Options() const { return Owner().options.value_or(GetSession().languageOptions); }
    bool HasOption(std::uint32_t option) const { return (Options() & option) != 0; }

    // False when the name is taken.
    bool Bind(std::wstring_view name, int slot);
    void Unbind(std::wstring_view name);
    bool IsUsed(int slot) const { return m_usedSlots.contains(slot); }

    std::optional<Expression> FindVariable(std::wstring_view name);
    std::optional<Expression> FindGlobalVariable(std::wstring_view name);
    // Nothing when the object has no such field, or it may not be read from here.
    std::optional<Expression> FindField(const Expression& object, std::wstring_view name);
    // `this`, then each object around it.
    std::vector<Expression> Instances() const;
    static Expression ParentOf(Expression object);
    bool MayAccess(Access access, Class& declarer) const;
    void NoteReference(const Class& cls) const;

private:
    std::optional<Expression> FindStatic(Group* group, std::wstring_view name, bool globalOnly);
    std::optional<Expression> FindDeclaredStatic(std::wstring_view name);
    std::optional<Expression> FindInstanceVariable(std::wstring_view name);

    Class& m_holder;
    bool m_hasInstance;
    CodeBuilder& m_code;
    NameMap<int> m_locals;
    std::unordered_set<int> m_usedSlots;
};

} // namespace kz::vm
