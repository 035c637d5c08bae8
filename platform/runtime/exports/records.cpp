/*
 * Translates between the model's values and fields and the plain records that callers receive.
 * CellOf and ValueOf are counterparts, one writing a value into a tagged cell and the other
 * rebuilding it. DescribeVariable fills the part of a record that comes from the declaration, and
 * DescribeField and DescribeStatic add the value to it. Whether the debugger has stopped the run
 * decides if getters are called and static values are read.
 */
#include "platform/runtime/exports/records.h"

namespace kz::vm {

const wchar_t** NameBlock(RuntimeSession* session, const std::vector<std::wstring>& names, int* count)
{
    std::vector<const wchar_t*> texts;
    for (const std::wstring& name : names)
        texts.push_back(ModelOf(session).Intern(name));
    return ListBlock(session, texts, count);
}

const wchar_t* TextOrNull(const std::wstring& text)
{
    // The pointer leads into `text` itself, so that string must outlive its use.
    return text.empty() ? nullptr : text.c_str();
}

ClassHandle HandleOf(const Class* cls)
{
    return cls ? cls->Handle() : kNoClass;
}

ClassHandle HandleOf(const Type& type)
{
    // A type with a class takes that class's handle; any other is looked up as a system class by
    // its code.
    return type.cls ? type.cls->Handle() : SystemClassHandle(type.code);
}

tagValueCell CellOf(Runtime& runtime, const Value& value)
{
    // The cell owns nothing, its array, object and text being bare pointers. The value is
    // therefore given to the debugger first: the getter's result in DescribeField, for one, is a
    // local that ends with that function.
    runtime.debugger.KeepUntilResumed(value);
    tagValueCell cell;
    // An enumerated value carries the number of its enumeration as type. ValueOf knows it again
    // because that number lies above datatype::Last.
    cell.type = value.Type() == kEnumValue ? value.Enumeration() : value.Type();
    cell.isNull = value.IsNull();
    cell.scale = static_cast<std::uint8_t>(value.Scale());
    if (Array* array = value.AsArray()) {
        cell.array = array;
        cell.type = HandleOf(array->type).index;
        cell.isArray = true;
    } else if (value.Type() == kObjectValue) {
        cell.object = ValidObject(value);
        // An object that is no longer valid becomes a null pointer of the root class, and the cell
        // still counts as an object.
        cell.type = cell.object ? cell.object->cls.Index() : kRootClass;
        cell.isObject = true;
    } else if (value.Type() == datatype::String || value.Type() == datatype::Blob) {
        cell.text = value.AsText().c_str();
    } else if (IsFloatType(value.Type())) {
        cell.real = value.AsDouble();
    } else {
        // A decimal is carried as this raw integer together with the scale set above; ValueOf
        // needs both to rebuild it.
        cell.integer = value.Raw();
    }
    return cell;
}

Value ValueOf(const tagValueCell& cell)
{
    // The type is dropped here, so a null integer comes back as a plain empty value.
    if (cell.isNull)
        return {};
    // Arrays and objects must be recognised before the type is tested. Their type is a class
    // index, which could exceed datatype::Last and pass for an enumeration.
    if (cell.isArray)
        return cell.array ? Value::Of(*cell.array) : Value();
    if (cell.isObject)
        return Value::Of(cell.object);
    if (cell.type > datatype::Last)
        return Value::Enumerated(cell.type, cell.integer);
    if (cell.type == datatype::String || cell.type == datatype::Blob)
        return Value::Text(OrEmpty(cell.text), cell.type);
    if (IsFloatType(cell.type))
        return Value::Float(cell.real, cell.type);
    return cell.type == datatype::Decimal ? Value::Decimal(cell.integer, cell.scale)
                                          : Value::Whole(cell.integer, cell.type);
}

tagVariableInfo DescribeVariable(Session& session, const Field& field, int id)
{
    tagVariableInfo info;
    info.id = static_cast<std::uint16_t>(id);
    info.name = session.Intern(field.name);
    info.type = HandleOf(field.type);
    // Until a caller fills in a value, the record holds a null of the declared type.
    info.value.type = info.type.index;
    info.value.isNull = true;
    info.access = field.access;
    info.readAccess = field.readAccess;
    info.writeAccess = field.writeAccess;
    // Adds to the declared flags what follows from the type and the declarer. A two-dimensional
    // array declared by a system class gains Array, MultiDimensional and Inherited.
    info.flags = field.flags | (field.type.isArray ? variableflag::Array : 0)
                 | (field.type.code == kEnumValue ? variableflag::Enumerated : 0)
                 | (field.type.isArray && field.type.bounds.size() > 1 ? variableflag::MultiDimensional : 0)
                 | (field.declarer->IsSystem() ? variableflag::Inherited : 0);
    info.precision = field.type.precision;
    info.bounds = field.type.isArray ? session.Intern(BoundsText(field.type.bounds)) : nullptr;
    info.home = field.home;
    info.group = field.declarer->Owner().Id();
    info.setter = field.setter.empty() ? nullptr : session.Intern(field.setter);
    // A getter is named here for arrays only; for other fields it is left out of the record.
    info.elementGetter = field.type.isArray && !field.getter.empty() ? session.Intern(field.getter) : nullptr;
    info.counter = field.counter.empty() ? nullptr : session.Intern(field.counter);
    return info;
}

std::optional<Value> ReadIndirect(Runtime& runtime, Object& object, const Field& field, std::wstring& failure)
{
    std::optional<Value> value;
    runtime.debugger.Quietly([&] {
        value = runtime.interpreter.ReadIndirect(object, field);
        if (!value) {
            // The exception is read inside the quiet call, because the one that was pending before
            // is back in place afterwards. Without an exception, or without a `text` field in it,
            // the fixed sentence serves as reason.
            Object* thrown = runtime.interpreter.exception.Get();
            const int text = thrown ? thrown->FindField(L"text") : -1;
            failure = text >= 0 ? thrown->Get(text).AsText() : L"The value could not be read.";
        }
        return value.has_value();
    });
    return value;
}

tagVariableInfo DescribeField(Runtime& runtime, Object& object, int field)
{
    const Field& declared = object.layout->fields[field];
    tagVariableInfo info = DescribeVariable(runtime, declared, field);
    // DescribeVariable marks fields of system classes; this adds those declared by any other
    // ancestor.
    if (declared.declarer != &object.cls)
        info.flags |= variableflag::Inherited;
    info.value = CellOf(runtime, object.Get(field));
    // An indirect field's own slot holds nothing: its value is what the getter gives, while the run is stopped.
    if ((declared.flags & variableflag::Indirect) && runtime.debugger.IsStopped()) {
        std::wstring failure;
        const std::optional<Value> value = ReadIndirect(runtime, object, declared, failure);
        // A failed getter leaves an empty cell and its reason in `message`, replacing the slot's
        // value set above.
        info.value = value ? CellOf(runtime, *value) : tagValueCell{};
        info.message = value ? nullptr : runtime.Intern(failure);
    }
    // vm_ObjectFieldObject uses the owner and the id to find the field again.
    info.owner = &object;
    return info;
}

tagVariableInfo DescribeStatic(Runtime& runtime, Group& group, int slot)
{
    // Preparing the statics can run code, so it happens only during a stop, and quietly.
    if (runtime.debugger.IsStopped())
        runtime.debugger.Quietly([&] { return runtime.interpreter.PrepareStatics(group); });
    tagVariableInfo info = DescribeVariable(runtime, group.Statics().fields[slot], slot);
    // A built-in type is given the group that holds the variable; other types keep the group of
    // their class.
    if (info.type.IsBuiltIn())
        info.type.group = group.Id();
    // The layout can list more variables than there are values yet. Such a slot, or a run that
    // isn't stopped, keeps the typed null from DescribeVariable.
    if (runtime.debugger.IsStopped() && static_cast<size_t>(slot) < group.staticValues.size())
        info.value = CellOf(runtime, group.staticValues[slot]);
    return info;
}

} // namespace kz::vm
