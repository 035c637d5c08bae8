/*
 * Guards access to the fields of script objects and takes the objects apart when they are
 * destroyed. Fields are checked against the layout taken from the class at construction. The peer
 * hears only of the leading system fields. An object stays registered with its session until its
 * destructor runs or the session ends.
 */
#include "platform/runtime/model/object.h"

#include "platform/runtime/model/conversion.h"
#include "platform/runtime/model/session.h"

namespace kz {

using namespace vm;

namespace {

bool HasField(const Object& object, int field)
{
    return field >= 0 && static_cast<size_t>(field) < object.fields.size();
}

// Descends into nested arrays, so an instance held at any depth is let go.
void DropInstances(Value& value)
{
    if (value.AsObject()) {
        value = Value::Of(nullptr);
    } else if (Array* array = value.AsArray()) {
        for (Value& item : array->items)
            DropInstances(item);
    }
}

} // namespace

RuntimeObject::RuntimeObject(Session& owner, Class& instanceOf)
    : session(&owner), cls(instanceOf), layout(instanceOf.SharedLayout()), serial(++owner.lastObjectSerial)
{
    owner.objects.insert(this);
}

RuntimeObject::~RuntimeObject()
{
    if (session)
        session->objects.erase(this);
}

TypeId RuntimeObject::SystemType() const
{
    return session ? cls.SystemType() : kNoType;
}

bool RuntimeObject::IsA(TypeId systemType) const
{
    return session && cls.IsA(systemType);
}

int RuntimeObject::FindField(std::wstring_view name) const
{
    return layout->Find(name);
}

const std::wstring& RuntimeObject::FieldName(int field) const
{
    static const std::wstring none;
    return HasField(*this, field) ? layout->fields[field].name : none;
}

const Value& RuntimeObject::Get(int field) const
{
    static const Value none;
    return HasField(*this, field) ? fields[field] : none;
}

void RuntimeObject::Set(int field, Value value)
{
    if (!session || !HasField(*this, field))
        return;
    const Type& type = layout->fields[field].type;
    // A value that cannot be converted leaves the old one in place; an array field takes only an
    // array.
    if (type.isArray ? value.AsArray() != nullptr : ConvertSimple(value, type))
        fields[field] = std::move(value);
}

void RuntimeObject::NotifyRead(int field)
{
    // The local copy keeps the peer alive if the call leads to Invalidate, which clears the
    // member.
    if (const auto held = peer; held && field < layout->systemFields)
        held->BeforeRead(*this, field);
}

void RuntimeObject::NotifyWritten(int field)
{
    if (const auto held = peer; held && field < layout->systemFields)
        held->AfterWrite(*this, field);
}

// The simple fields stay, for the script that destroyed its own object and is still running.
void RuntimeObject::Invalidate()
{
    // Dropping the fields may release the last other reference to this object, as in a cycle, so
    // it holds itself until the loop is done.
    const ObjectRef keep(this);
    destroyed = true;
    std::exchange(peer, nullptr).reset();
    for (Value& field : fields)
        DropInstances(field);
}

} // namespace kz
