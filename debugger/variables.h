#pragma once

// The nodes for simple variables, arrays and objects.

#include "debugger/engine_object.h"
#include "kz/runtime/debug.h"
#include "kz/shared/memory.h"
#include "support/handles.h"

#include <optional>
#include <string>
#include <vector>

namespace kz {

// The runtime's record of a variable, and where the session came upon it.
struct tagDebugVar {
    // Nothing when the record is no array or lacks the element. `number` counts from 1.
    std::optional<tagDebugVar> Element(RuntimeSession* session, int number) const;
    // An element of an indirect array, from its element getter.
    std::optional<tagDebugVar> IndirectElement(RuntimeSession* session, int number) const;

    tagVariableInfo info;
    VariableScope scope = VariableScope::Any;
    VariableStorage storage = VariableStorage::List;
    std::wstring displayName; // empty: the declared name
    int frame = 0;            // of a local variable
    bool isReachable = true;  // the runtime can write it
};

// A simple, array or object node, which lives as long as the store, by default until the stop ends.
IKZX_Variable* MakeNode(CKZX_DebugSession& session, tagDebugVar record, ObjectStore& store);
IKZX_Variable* MakeNode(CKZX_DebugSession& session, tagDebugVar record);
// A node for an object that is no variable's value: this, parent, an instance, an exception.
IKZX_ObjectVariable* MakeRootNode(CKZX_DebugSession& session, RuntimeObject* object, VariableScope scope,
                                  std::wstring name, ObjectStore& store);
IKZX_ObjectVariable* MakeRootNode(CKZX_DebugSession& session, RuntimeObject* object, VariableScope scope,
                                  std::wstring name);

// Null when there is none.
std::optional<std::wstring> CellText(RuntimeSession* session, const tagValueCell& cell);
// For an indirect field, the value that its getter gives now.
tagValueCell CurrentCell(CKZX_DebugSession& session, const tagVariableInfo& variable);
std::optional<std::wstring> NodeText(CKZX_DebugSession& session, const tagVariableInfo& variable);
IKZX_Type* NodeType(CKZX_DebugSession& session, const tagDebugVar& record);
IKZX_Type* NodeOwnerType(CKZX_DebugSession& session, const tagDebugVar& record);
Heap* SessionHeap(CKZX_DebugSession& session);

template <typename Interface, VariableKind Kind>
class VariableNode : public Implements<Interface> {
public:
    VariableNode(CKZX_DebugSession& session, tagDebugVar record)
        : Implements<Interface>(session), m_record(std::move(record))
    {
    }

    const tagDebugVar& Record() const { return m_record; }

    VariableKind KZ_CALL GetKind() override { return Kind; }
    VariableScope KZ_CALL GetScope() override { return m_record.scope; }
    VariableStorage KZ_CALL GetStorage() override { return m_record.storage; }
    bool KZ_CALL IsConstant() override
    {
        return Kind == VariableKind::Simple && (m_record.info.flags & variableflag::Constant);
    }
    bool KZ_CALL IsUnevaluated() override { return false; }
    const wchar_t* KZ_CALL GetName() override
    {
        return m_record.displayName.empty() ? m_record.info.name : m_record.displayName.c_str();
    }
    IKZX_Type* KZ_CALL GetType() override { return NodeType(this->m_session, m_record); }
    bool KZ_CALL IsNull() override { return Cell().isNull; }
    IKZX_Type* KZ_CALL GetOwnerType() override { return NodeOwnerType(this->m_session, m_record); }
    // The text is kept on the runtime session's heap, as the session's other texts are.
    const wchar_t* KZ_CALL GetValueText() override
    {
        if (!std::exchange(m_hasText, true)) {
            if (const auto text = NodeText(this->m_session, m_record.info))
                m_text.reset(shr_StrDup(SessionHeap(this->m_session), text->c_str()));
        }
        return m_text.get();
    }
    void KZ_CALL Destroy() override { this->Discard(); }

protected:
    const tagValueCell& Cell() const { return m_record.info.value; }

    const tagDebugVar m_record;

private:
    bool m_hasText = false;
    HeapBlock<wchar_t> m_text;
};

class CKZX_SimpleVariable final : public VariableNode<IKZX_SimpleVariable, VariableKind::Simple> {
public:
    using VariableNode::VariableNode;

    bool KZ_CALL HasChildren() override { return false; }
    bool KZ_CALL CanModify() override;
    int KZ_CALL SetValue(const wchar_t* text) override;
    int KZ_CALL SetNull() override;
    const wchar_t* KZ_CALL GetStringValue() override;

private:
    int Write(const tagValueCell& value);
};

class CKZX_ArrayVariable final : public VariableNode<IKZX_ArrayVariable, VariableKind::Array> {
public:
    using VariableNode::VariableNode;

    bool KZ_CALL HasChildren() override { return GetElementCount() > 0; }
    int KZ_CALL GetDimensionCount() override { return Bounds().dimensions; }
    int KZ_CALL GetLowerBound(int dimension) override { return Bound(dimension).lower; }
    int KZ_CALL GetUpperBound(int dimension) override { return Bound(dimension).upper; }
    int KZ_CALL GetElementCount() override { return Bounds().elementCount; }
    IKZX_Variable* KZ_CALL GetElement(int index) override;

private:
    tagArrayBounds Bounds() const;
    ArrayBound Bound(int dimension) const;

    ObjectStore m_children;
};

class CKZX_ObjectVariable : public VariableNode<IKZX_ObjectVariable, VariableKind::Object> {
public:
    using VariableNode::VariableNode;

    // Asked of every row that a view shows, so it makes no children.
    bool KZ_CALL HasChildren() override;
    bool KZ_CALL IsValid() override { return !IsNull() && Target(); }
    int KZ_CALL GetChildCount() override { return static_cast<int>(Children().size()); }
    IKZX_Variable* KZ_CALL GetChild(int index) override;
    IKZX_Variable* KZ_CALL FindChild(const wchar_t* name) override;
    VariableStorage KZ_CALL GetChildStorage() override { return VariableStorage::Field; }

private:
    // Null when there is no valid object to show.
    RuntimeObject* Target();
    // Both are read once: the node shows the object as it was at the stop.
    const std::vector<tagVariableInfo>& Fields();
    const std::vector<IKZX_Variable*>& Children();

    std::optional<std::vector<tagVariableInfo>> m_fields;
    std::optional<std::vector<IKZX_Variable*>> m_children;
    ObjectStore m_childStore;
};

// The current object and its parent.
class CKZX_SpecialObjectVariable final : public CKZX_ObjectVariable {
public:
    using CKZX_ObjectVariable::CKZX_ObjectVariable;

    VariableStorage KZ_CALL GetChildStorage() override { return VariableStorage::Root; }
};

} // namespace kz
