/*
 * Answers the questions a view asks about nodes that have no variable record behind them. The base
 * template gives fixed answers, and the concrete classes override those that differ. An expression
 * is computed in its constructor, so later calls read stored text. A heading asks its subclass for
 * its children when a view first asks about them, and then keeps the list. The list functions
 * build the top level of the views, and MakeWatchNode turns typed text into a node.
 */
#pragma once

// The nodes that stand for no variable: expressions, and the headings over shared variables and instances.

#include "debugger/types.h"
#include "debugger/variables.h"

namespace kz {

// Kind, scope and storage are template arguments, so a node carries no fields for them and a new
// node class states them once in its base list.
template <typename Interface, VariableKind Kind, VariableScope Scope, VariableStorage Storage>
class DerivedNode : public Implements<Interface> {
public:
    using Implements<Interface>::Implements;

    VariableKind KZ_CALL GetKind() override { return Kind; }
    VariableScope KZ_CALL GetScope() override { return Scope; }
    VariableStorage KZ_CALL GetStorage() override { return Storage; }
    bool KZ_CALL IsConstant() override { return false; }
    bool KZ_CALL IsUnevaluated() override { return false; }
    IKZX_Type* KZ_CALL GetType() override { return nullptr; }
    bool KZ_CALL IsNull() override { return false; }
    bool KZ_CALL HasChildren() override { return false; }
    const wchar_t* KZ_CALL GetValueText() override { return nullptr; }
    IKZX_Type* KZ_CALL GetOwnerType() override { return nullptr; }
    // The explicit this-> is needed because Discard sits in a base class that depends on
    // Interface.
    void KZ_CALL Destroy() override { this->Discard(); }
};

// Evaluated once, when it is made.
class CKZX_Expression final
    : public DerivedNode<IKZX_Expression, VariableKind::Expression, VariableScope::Expression, VariableStorage::Root> {
public:
    CKZX_Expression(CKZX_DebugSession& session, std::wstring text);

    // An empty m_value covers an evaluation that was not allowed, one that failed and a result
    // without text. GetValueText returns null in the same cases.
    bool KZ_CALL IsUnevaluated() override { return !m_value; }
    const wchar_t* KZ_CALL GetName() override { return m_text.c_str(); }
    const wchar_t* KZ_CALL GetValueText() override { return m_value ? m_value->c_str() : nullptr; }

private:
    std::wstring m_text;
    std::optional<std::wstring> m_value;
};

template <typename Interface, VariableKind Kind, VariableScope Scope>
class HeadingNode : public DerivedNode<Interface, Kind, Scope, VariableStorage::List> {
public:
    using DerivedNode<Interface, Kind, Scope, VariableStorage::List>::DerivedNode;

    // Asking whether there are children already lists them, as the number is known only from the
    // list.
    bool KZ_CALL HasChildren() override { return GetChildCount() > 0; }
    int KZ_CALL GetChildCount() override
    {
        // The optional tells "not listed yet" from "listed and empty", so a heading without
        // children is not listed again at the next call.
        if (!m_children)
            m_children = MakeChildren();
        return static_cast<int>(m_children->size());
    }
    IKZX_Variable* KZ_CALL GetChild(int index) override
    {
        // GetChildCount also fills m_children, so it has to run before the dereference. With three
        // children, 0 to 2 give a node, and -1 and 3 give null.
        return index >= 0 && index < GetChildCount() ? (*m_children)[index] : nullptr;
    }

private:
    // The heading keeps plain pointers and does not free them.
    virtual std::vector<IKZX_Variable*> MakeChildren() = 0;

    std::optional<std::vector<IKZX_Variable*>> m_children;
};

class CKZX_SharedHeader final
    : public HeadingNode<IKZX_SharedHeader, VariableKind::SharedHeader, VariableScope::Shared> {
public:
    CKZX_SharedHeader(CKZX_DebugSession& session, IKZX_Type* namedType, CKZX_Type& classType)
        : HeadingNode(session), m_namedType(namedType), m_classType(classType)
    {
    }

    const wchar_t* KZ_CALL GetName() override { return m_classType.GetName(); }
    IKZX_Type* KZ_CALL GetType() override { return m_namedType; }

private:
    std::vector<IKZX_Variable*> MakeChildren() override;

    IKZX_Type* m_namedType;
    CKZX_Type& m_classType;
};

class CKZX_InstantiatedType final
    : public HeadingNode<IKZX_InstantiatedType, VariableKind::InstantiatedType, VariableScope::Instance> {
public:
    CKZX_InstantiatedType(CKZX_DebugSession& session, GroupId group) : HeadingNode(session), m_group(group) {}

    const wchar_t* KZ_CALL GetName() override;

private:
    std::vector<IKZX_Variable*> MakeChildren() override;

    GroupId m_group;
};

// The roots of the variable views.
std::vector<IKZX_Variable*> ListLocals(CKZX_DebugSession& session);
std::vector<IKZX_Variable*> ListShared(CKZX_DebugSession& session);
std::vector<IKZX_Variable*> ListGlobals(CKZX_DebugSession& session);
std::vector<IKZX_InstantiatedType*> ListInstanceTypes(CKZX_DebugSession& session);

// What a watch text stands for; null for a blank one.
IKZX_Variable* MakeWatchNode(CKZX_DebugSession& session, std::wstring_view text, VariableScope preference);

} // namespace kz
