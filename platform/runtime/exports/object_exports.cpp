/*
 * Creates and destroys design-time objects for callers outside the runtime and reads their fields.
 * Object pointers pass through Known before they are used, directly or by way of FieldOf, so a
 * pointer the model no longer holds reads as absent. An object from vm_ObjectCreate carries a
 * reference for the caller, which vm_ObjectDestroy gives back. Fields are addressed by the id
 * found in the records of vm_ObjectListVariables or vm_ObjectFindField.
 */
#include "kz/runtime/objects.h"
#include "platform/runtime/exports/records.h"
#include "platform/runtime/model/conversion.h"

namespace kz {

using namespace vm;

namespace {

// Painters keep pointers to instances that went with their owner; those read as absent.
Object* Known(RuntimeSession* session, Object* object)
{
    return ModelOf(session).objects.contains(object) ? object : nullptr;
}

// An unknown object gives the shared empty value, so the typed getters below need no check of
// their own.
const Value& FieldOf(RuntimeSession* session, Object* object, int field)
{
    static const Value none;
    return Known(session, object) ? object->Get(field) : none;
}

void CollectHeld(const Value& value, std::vector<ObjectRef>& held)
{
    // Objects that were handed out are left alone, since their receiver still has a reference and
    // destroys them separately.
    if (Object* object = ValidObject(value); object && object->designTime && !object->handedOut)
        held.emplace_back(object);
    if (const Array* array = value.AsArray()) {
        for (const Value& item : array->items)
            CollectHeld(item, held);
    }
}

} // namespace

RuntimeObject* vm_ObjectCreate(RuntimeSession* session, ClassHandle type)
{
    Class* cls = ModelOf(session).ClassOf(type);
    // An unknown handle and an enumerated type both end here as null, and are reported through the
    // session's error flag.
    const ObjectRef object =
        cls && !cls->IsEnum() ? RuntimeOf(session).interpreter.InstantiateForDesign(*cls) : nullptr;
    if (!object) {
        session->error = true;
        return nullptr;
    }
    object->handedOut = true;
    // The local reference ends with this function, so the caller needs one of its own.
    object->AddRef();
    return object.Get();
}

RuntimeObject* vm_ObjectCreateSystem(RuntimeSession* session, TypeId type)
{
    return vm_ObjectCreate(session, SystemClassHandle(type));
}

void vm_ObjectDestroy(RuntimeSession* session, RuntimeObject* object)
{
    // The exchange clears the mark while testing it, so a second call for the same object returns
    // before it could release a reference that the caller no longer has.
    if (!Known(session, object) || !std::exchange(object->handedOut, false))
        return;
    // The list takes its own reference before the caller's is released, which keeps the object
    // alive during the walk.
    std::vector<ObjectRef> doomed{object};
    object->Release();
    // CollectHeld appends to the list while it is walked. That rules out iterators, and `next` is
    // a copy because growth can move the elements. The fields are read before Invalidate.
    for (size_t i = 0; i < doomed.size(); ++i) {
        const ObjectRef next = doomed[i];
        for (const Value& field : next->fields)
            CollectHeld(field, doomed);
        next->Invalidate();
    }
}

ClassHandle vm_ObjectGetClass(RuntimeSession* session, RuntimeObject* object)
{
    return Known(session, object) ? object->cls.Handle() : kNoClass;
}

const wchar_t* vm_ObjectGetClassName(RuntimeSession* session, RuntimeObject* object)
{
    return Known(session, object) ? ModelOf(session).Intern(object->cls.Name()) : nullptr;
}

RuntimeObject* vm_ObjectGetParent(RuntimeSession* session, RuntimeObject* object)
{
    return Known(session, object) ? object->parent.Get() : nullptr;
}

tagVariableInfo* vm_ObjectListVariables(RuntimeSession* session, RuntimeObject* object, int* count)
{
    std::vector<tagVariableInfo> records;
    // An unknown object counts as having no fields, which gives a null block and a count of 0.
    const size_t fields = Known(session, object) ? object->fields.size() : 0;
    for (size_t field = 0; field < fields; ++field)
        records.push_back(DescribeField(RuntimeOf(session), *object, static_cast<int>(field)));
    return ListBlock(session, records, count);
}

tagVariableInfo* vm_ObjectFindField(RuntimeSession* session, RuntimeObject* object, const wchar_t* name)
{
    const int field = Known(session, object) ? object->FindField(OrEmpty(name)) : -1;
    if (field < 0)
        return nullptr;
    // A lookup by name announces the read to the object before the value is described; the listing
    // above doesn't.
    object->NotifyRead(field);
    return RecordBlock(session, DescribeField(RuntimeOf(session), *object, field));
}

RuntimeObject* vm_ObjectFieldObject(RuntimeSession* session, const tagVariableInfo* field)
{
    // Reads the field anew through the record's owner and id, so the result is what the field
    // holds now, not what it held when the record was made.
    return field ? ValidObject(FieldOf(session, field->owner, field->id)) : nullptr;
}

std::int16_t vm_ObjectGetInt(RuntimeSession* session, RuntimeObject* object, int field)
{
    // The narrower getters keep the low bits and report no overflow: 70000 comes out as 4464 here,
    // and 300 as 44 from vm_ObjectGetByte.
    return static_cast<std::int16_t>(FieldOf(session, object, field).AsWhole());
}

std::uint16_t vm_ObjectGetUInt(RuntimeSession* session, RuntimeObject* object, int field)
{
    return static_cast<std::uint16_t>(FieldOf(session, object, field).AsWhole());
}

std::int32_t vm_ObjectGetLong(RuntimeSession* session, RuntimeObject* object, int field)
{
    return static_cast<std::int32_t>(FieldOf(session, object, field).AsWhole());
}

std::uint32_t vm_ObjectGetULong(RuntimeSession* session, RuntimeObject* object, int field)
{
    return static_cast<std::uint32_t>(FieldOf(session, object, field).AsWhole());
}

std::uint8_t vm_ObjectGetByte(RuntimeSession* session, RuntimeObject* object, int field)
{
    return static_cast<std::uint8_t>(FieldOf(session, object, field).AsWhole());
}

float vm_ObjectGetReal(RuntimeSession* session, RuntimeObject* object, int field)
{
    return static_cast<float>(FieldOf(session, object, field).AsDouble());
}

const wchar_t* vm_ObjectGetString(RuntimeSession* session, RuntimeObject* object, int field)
{
    const Value& value = FieldOf(session, object, field);
    // Null values, and types past the built-in ones such as enumerated values and objects, have no
    // text here.
    if (value.IsNull() || value.Type() > datatype::Last)
        return nullptr;
    if (value.Type() == datatype::String)
        return value.AsText().c_str();
    // Converted text sits in one buffer of the runtime. The next conversion overwrites it, so a
    // caller must copy the text before reading another field.
    return (RuntimeOf(session).fieldText = ValueText(value)).c_str();
}

RuntimeArray* vm_ObjectGetArray(RuntimeSession* session, RuntimeObject* object, int field, int* count)
{
    Array* array = FieldOf(session, object, field).AsArray();
    if (count)
        *count = array ? static_cast<int>(array->items.size()) : 0;
    return array;
}

tagValueCell vm_ArrayGetElement(RuntimeSession* session, RuntimeArray* array, int number)
{
    // Numbers start at 1: in an array of three items, 3 reads items[2], while 0 and 4 give the
    // cell of an empty value.
    const bool isInside = array && number >= 1 && number <= std::ssize(array->items);
    return CellOf(RuntimeOf(session), isInside ? array->items[number - 1] : Value());
}

} // namespace kz
