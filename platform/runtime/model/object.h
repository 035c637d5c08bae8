#pragma once

// An instance of a class: its fields, its parent, and the window that may stand behind it.

#include <memory>

#include "platform/runtime/model/value.h"

namespace kz::vm {

class Session;
struct Layout;

// Keeps the system properties of an instance and its window in step. It is let go when the
// instance is destroyed, and is held for the time of each call.
class ObjectPeer {
public:
    virtual ~ObjectPeer() = default;

    // A script is about to read a system property: store the window's current value.
    virtual void BeforeRead(Object& object, int field) = 0;
    // A script wrote a system property, or an element of one.
    virtual void AfterWrite(Object& object, int field) = 0;
};

} // namespace kz::vm

namespace kz {

struct RuntimeObject final : vm::Counted {
    RuntimeObject(vm::Session& owner, vm::Class& instanceOf);
    ~RuntimeObject() override;

    // The nearest system class.
    TypeId SystemType() const;
    bool IsA(TypeId systemType) const;

    // The fields of the system classes come first, in table order from the root down. -1: none.
    int FindField(std::wstring_view name) const;
    const std::wstring& FieldName(int field) const;
    // These bypass the peer. An absent field reads as null and ignores a write; a simple value is
    // converted to the field's type.
    const vm::Value& Get(int field) const;
    const vm::Value& Get(std::wstring_view name) const { return Get(FindField(name)); }
    void Set(int field, vm::Value value);
    void Set(std::wstring_view name, vm::Value value) { Set(FindField(name), std::move(value)); }

    void NotifyRead(int field);
    void NotifyWritten(int field);
    // Makes every reference to the instance invalid and lets go of the instances it holds.
    void Invalidate();

    vm::Session* session; // null once the session has ended
    vm::Class& cls;
    const std::shared_ptr<const vm::Layout> layout;
    std::vector<vm::Value> fields;
    vm::ObjectRef parent;
    std::shared_ptr<vm::ObjectPeer> peer;
    std::uint64_t serial;
    bool designTime = false;
    bool handedOut = false; // vm_ObjectCreate's caller holds a reference
    bool destroying = false;
    bool destroyed = false;
};

} // namespace kz

namespace kz::vm {

// Null also for an instance that has been destroyed.
inline Object* ValidObject(const Value& value)
{
    Object* object = value.AsObject();
    return object && !object->destroyed ? object : nullptr;
}

} // namespace kz::vm
