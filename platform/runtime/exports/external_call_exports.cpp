// What a "system library" function reads and writes through its call record.

#include "kz/runtime/debug.h"
#include "kz/runtime/external_calls.h"
#include "platform/runtime/exports/records.h"
#include "platform/runtime/interpreter/host_hooks.h"
#include "platform/runtime/model/conversion.h"

namespace kz {

using namespace vm;

namespace {

ExternalCallRecord& RecordOf(tagExternalCall* call)
{
    return *static_cast<ExternalCallRecord*>(call);
}

// The next argument, or null when all were read.
Value* NextArgument(tagExternalCall* call)
{
    if (!call)
        return nullptr;
    ExternalCallRecord& record = RecordOf(call);
    const int index = record.nextArgument;
    if (index < 0 || index >= std::ssize(record.arguments))
        return nullptr;
    ++record.nextArgument;
    return &record.arguments[index];
}

std::int64_t NextWhole(tagExternalCall* call, bool* isNull)
{
    const Value* value = NextArgument(call);
    const bool none = !value || value->IsNull();
    if (isNull)
        *isNull = none;
    return none ? 0 : value->AsWhole();
}

// Stores into a `ref` argument, converted to the variable's type.
bool StoreReference(tagExternalCall* call, const tagValueRef* reference, Value value)
{
    if (!call || !reference)
        return false;
    ExternalCallRecord& record = RecordOf(call);
    const int index = reference->argument;
    if (index < 0 || index >= std::ssize(record.arguments)
        || (*record.slot->parameters)[index].passing != Passing::Reference)
        return false;
    if (!RuntimeOf(call->session).interpreter.Convert(value, record.slot->parameterTypes[index]))
        return false;
    record.arguments[index] = std::move(value);
    return true;
}

// The application's global Message object, when it has made one.
Object* MessageObject(Session& session)
{
    Group* application = session.Application();
    const int slot = application ? application->Statics().Find(L"message") : -1;
    if (slot < 0 || static_cast<size_t>(slot) >= application->staticValues.size())
        return nullptr;
    Object* message = ValidObject(application->staticValues[static_cast<size_t>(slot)]);
    const Class* messageClass = session.FindSystemClass(L"message");
    return message && messageClass && message->cls.DescendsFrom(*messageClass) ? message : nullptr;
}

// A string goes to StringParm, a number to NumberParm and an object to ObjectParm.
void PassParameter(Session& session, const Value& parameter)
{
    Object* message = MessageObject(session);
    if (!message || parameter.IsNull())
        return;
    if (IsTextType(parameter.Type()))
        message->Set(L"StringParm", parameter);
    else if (IsNumberType(parameter.Type()))
        message->Set(L"NumberParm", Value::Float(parameter.AsDouble()));
    else if (parameter.Type() == kObjectValue)
        message->Set(L"ObjectParm", parameter);
}

std::optional<Type> ArrayTypeOf(Session& session, ClassHandle element)
{
    if (element.IsBuiltIn())
        return Type{.code = element.index, .isArray = true};
    Class* cls = session.ClassOf(element);
    if (!cls || cls->IsEnum())
        return std::nullopt;
    return Type{.code = kObjectValue, .cls = cls, .isArray = true};
}

} // namespace

const wchar_t* vm_ValueGetString(tagExternalCall* call, bool* isNull)
{
    const Value* value = NextArgument(call);
    const bool none = !value || value->IsNull();
    if (isNull)
        *isNull = none;
    return none ? nullptr : value->AsText().c_str();
}

std::int32_t vm_ValueGetLong(tagExternalCall* call, bool* isNull)
{
    return static_cast<std::int32_t>(NextWhole(call, isNull));
}

std::uint32_t vm_ValueGetULong(tagExternalCall* call, bool* isNull)
{
    return static_cast<std::uint32_t>(NextWhole(call, isNull));
}

std::int16_t vm_ValueGetInt(tagExternalCall* call, bool* isNull)
{
    return static_cast<std::int16_t>(NextWhole(call, isNull));
}

tagValueCell vm_ValueGetArray(tagExternalCall* call)
{
    tagValueCell cell;
    cell.isArray = true;
    const Value* value = NextArgument(call);
    cell.array = value ? value->AsArray() : nullptr;
    cell.isNull = cell.array == nullptr;
    if (cell.array)
        cell.type = HandleOf(cell.array->type.Element()).index;
    return cell;
}

bool vm_ValueGetRefTarget(tagExternalCall* call, tagValueRef* reference)
{
    if (!reference)
        return false;
    *reference = {};
    const int index = call ? call->nextArgument : -1;
    const Value* value = NextArgument(call);
    if (!value || (*RecordOf(call).slot->parameters)[index].passing != Passing::Reference)
        return false;
    reference->argument = index;
    reference->flags = value->IsNull() ? kValueRefNull : 0;
    return true;
}

RuntimeArray* vm_ArrayFromValue(const tagValueCell* value, int* count)
{
    RuntimeArray* array = value && value->isArray ? value->array : nullptr;
    if (count)
        *count = array ? static_cast<int>(array->items.size()) : 0;
    return array;
}

void vm_SetReturnValue(tagExternalCall* call, const tagValueCell* value)
{
    if (call && value)
        RecordOf(call).result = ValueOf(*value);
}

bool vm_RefSetString(tagExternalCall* call, const tagValueRef* reference, const wchar_t* text, std::uint32_t flags)
{
    const bool isNull = (flags & kValueRefNull) != 0 || !text;
    return StoreReference(call, reference, isNull ? Value::Null(datatype::String) : Value::Text(text));
}

bool vm_RefSetArray(tagExternalCall* call, const tagValueRef* reference, RuntimeArray* array)
{
    return array && StoreReference(call, reference, Value::Of(*array));
}

RuntimeArray* vm_ArrayCreate(RuntimeSession* session, ClassHandle elementType, const tagArrayBounds* bounds)
{
    if (!session)
        return nullptr;
    Runtime& runtime = RuntimeOf(session);
    std::optional<Type> type = ArrayTypeOf(runtime, elementType);
    if (!type)
        return nullptr;
    if (bounds && bounds->dimensions > 0)
        type->bounds.assign(bounds->bounds, bounds->bounds + bounds->dimensions);
    Ref<Array> array(new Array(std::move(*type)));
    const std::optional<Value> empty = runtime.interpreter.DefaultValue(array->type.Element());
    if (const size_t size = ElementCount(array->type.bounds); !array->type.bounds.empty()) {
        if (size > kMaxArrayElements || !empty)
            return nullptr;
        array->items.assign(size, *empty);
    }
    if (ExternalCallRecord* record = CurrentExternalCall(session))
        record->created.push_back(array);
    else
        runtime.keptArrays.push_back(array);
    return array.Get();
}

bool vm_ArrayElementAt(RuntimeSession* session, RuntimeArray* array, int index, const tagValueCell* value)
{
    if (!session || !array || !value || index < 0 || static_cast<size_t>(index) >= kMaxArrayElements)
        return false;
    Runtime& runtime = RuntimeOf(session);
    const Type element = array->type.Element();
    Value stored = ValueOf(*value);
    if (!runtime.interpreter.Convert(stored, element))
        return false;
    if (static_cast<size_t>(index) >= array->items.size()) {
        if (!array->type.bounds.empty())
            return false;
        const std::optional<Value> empty = runtime.interpreter.DefaultValue(element);
        if (!empty)
            return false;
        array->items.resize(index + 1, *empty);
    }
    array->items[index] = std::move(stored);
    return true;
}

int vm_OpenWithParm(RuntimeSession* session, int argumentCount)
{
    ExternalCallRecord* record = CurrentExternalCall(session);
    if (!record)
        return 0;
    if (argumentCount < 1 || record->arguments.empty()) {
        record->result = Value::Whole(-1, datatype::Integer);
        return 1;
    }
    Runtime& runtime = RuntimeOf(session);
    Value& target = record->arguments[0];
    Object* window = ValidObject(target);
    const Type& declared = record->slot->parameterTypes[0];
    if (!window && declared.cls && declared.cls->IsA(objectkind::Window)) {
        const ObjectRef made = runtime.interpreter.Instantiate(*declared.cls);
        if (made) {
            target = Value::Of(made.Get());
            window = made.Get();
        }
    }
    if (argumentCount >= 2 && record->arguments.size() >= 2)
        PassParameter(runtime, record->arguments[1]);
    const bool opened = window && window->cls.IsA(objectkind::Window) && OpenWindow(runtime, *window);
    record->result = Value::Whole(opened ? 1 : -1, datatype::Integer);
    return 1;
}

} // namespace kz
