#include "kz/runtime/debug.h"
#include "kz/runtime/objects.h"
#include "platform/runtime/exports/records.h"
#include "platform/runtime/model/conversion.h"

namespace kz {

using namespace vm;

namespace {

Debugger& DebuggerOf(RuntimeSession* session)
{
    return RuntimeOf(session).debugger;
}

tagVariableInfo DescribeLocal(Runtime& runtime, const Frame& frame, int slot)
{
    const Local& local = frame.code->locals[slot];
    const Field field{.name = local.name,
                      .type = local.type,
                      .declarer = frame.holder,
                      .flags = local.isConstant ? variableflag::Constant : 0,
                      .home = VariableHome::Local};
    tagVariableInfo info = DescribeVariable(runtime, field, slot);
    info.value = CellOf(runtime, frame.locals[slot]);
    return info;
}

tagVariableInfo DescribeInstance(Runtime& runtime, Object& object, std::wstring_view name)
{
    tagVariableInfo info;
    info.name = runtime.Intern(name);
    info.type = object.cls.Handle();
    info.value = CellOf(runtime, Value::Of(&object));
    return info;
}

tagVariableInfo* FindStatic(RuntimeSession* session, Group* group, const wchar_t* name, VariableHome home)
{
    const int slot = group && group->Id() != kSystemGroup ? group->Statics().Find(OrEmpty(name)) : -1;
    if (slot < 0 || group->Statics().fields[slot].home != home)
        return nullptr;
    return RecordBlock(session, DescribeStatic(RuntimeOf(session), *group, slot));
}

// The instances of main classes in the run, oldest first.
std::vector<Object*> LiveInstances(RuntimeSession* session)
{
    std::vector<Object*> instances;
    for (Object* object : ModelOf(session).objects) {
        if (!object->designTime && !object->destroyed && !object->cls.IsSystem() && object->cls.IsMain())
            instances.push_back(object);
    }
    std::ranges::sort(instances, {}, &Object::serial);
    return instances;
}

// `number` is that of an element, or 0 for the variable itself.
bool Write(RuntimeSession* session, Value& variable, const Type& type, int number, const tagValueCell* cell)
{
    Array* array = variable.AsArray();
    if (!cell || (number != 0 && (!array || number < 1 || number > std::ssize(array->items))))
        return false;
    Value value = ValueOf(*cell);
    const Type wanted = number == 0 ? type : array->type.Element();
    // A script's arithmetic wraps around, but a number that is typed in should arrive as typed or not at all.
    if (IsWholeType(wanted.code) && IsNumberType(value.Type())
        && WrapWhole(value.AsWhole(), wanted.code) != value.AsWhole())
        return false;
    if (!DebuggerOf(session).Quietly([&] { return RuntimeOf(session).interpreter.Convert(value, wanted); }))
        return false;
    (number == 0 ? variable : array->items[number - 1]) = std::move(value);
    return true;
}

} // namespace

void vm_DebugRegister(RuntimeSession* session, const DebugCallbacks* callbacks, void* debugger)
{
    DebuggerOf(session).Register(*callbacks, debugger);
}

void vm_DebugUnregister(RuntimeSession* session, void* debugger)
{
    DebuggerOf(session).Unregister(debugger);
}

void vm_DebugSetBreakState(RuntimeSession* session, bool stopped)
{
    session->breakState = stopped;
    if (stopped)
        DebuggerOf(session).NoteStopShown();
}

int vm_NextBreakableLine(RuntimeSession* session, ClassHandle type, ScriptIndex script, int line)
{
    Class* cls = ModelOf(session).ClassOf(type);
    Script* own = cls ? cls->OwnScriptAt(script) : nullptr;
    if (!own || own->source.empty())
        return -1;
    const auto& lines = RuntimeOf(session).interpreter.CodeOf(*cls, *own).breakableLines;
    const auto next = lines.lower_bound(line);
    return next == lines.end() ? -1 : next->first;
}

bool vm_IsBreakableLine(RuntimeSession* session, ClassHandle type, ScriptIndex script, int line)
{
    return line > 0 && vm_NextBreakableLine(session, type, script, line) == line;
}

bool vm_SetNextLine(RuntimeSession* session, int line)
{
    return DebuggerOf(session).SetNextLine(line);
}

tagVmBreakpoint* vm_SetBreakpoint(RuntimeSession* session, bool on, ClassHandle type, ScriptIndex script, int line,
                                  int passCount, const wchar_t* condition)
{
    if (on && vm_IsBreakableLine(session, type, script, line))
        return DebuggerOf(session).SetBreakpoint(*ModelOf(session).ClassOf(type), script, line, passCount, condition);
    if (!on)
        DebuggerOf(session).ClearBreakpoint(type, script, line);
    return nullptr;
}

int vm_WatchAdd(RuntimeSession* session, const tagVariableInfo* variable)
{
    return variable ? DebuggerOf(session).AddWatch(*variable) : 0;
}

void vm_WatchRemove(RuntimeSession* session, int watchId)
{
    DebuggerOf(session).RemoveWatch(watchId);
}

tagFrameInfo* vm_FrameGetInfo(RuntimeSession* session)
{
    const Frame* frame = DebuggerOf(session).SelectedFrame();
    return frame ? RecordBlock(session, tagFrameInfo{frame->holder->Handle(), frame->script, frame->line}) : nullptr;
}

bool vm_FrameUp(RuntimeSession* session, int frames)
{
    return DebuggerOf(session).MoveCursor(frames);
}

bool vm_FrameDown(RuntimeSession* session, int frames)
{
    return DebuggerOf(session).MoveCursor(-frames);
}

tagVariableInfo* vm_FindLocalVariable(RuntimeSession* session, const wchar_t* name)
{
    const Frame* frame = *OrEmpty(name) ? DebuggerOf(session).SelectedFrame() : nullptr;
    for (int slot = 0; frame && slot < std::ssize(frame->code->locals); ++slot) {
        if (EqualsNoCase(frame->code->locals[slot].name, name))
            return RecordBlock(session, DescribeLocal(RuntimeOf(session), *frame, slot));
    }
    return nullptr;
}

tagVariableInfo* vm_ListLocalVariables(RuntimeSession* session, int* count)
{
    std::vector<tagVariableInfo> records;
    const Frame* frame = DebuggerOf(session).SelectedFrame();
    for (int slot = 0; frame && slot < std::ssize(frame->code->locals); ++slot) {
        if (!frame->code->locals[slot].name.empty())
            records.push_back(DescribeLocal(RuntimeOf(session), *frame, slot));
    }
    return ListBlock(session, records, count);
}

tagVariableInfo* vm_FindSharedVariable(RuntimeSession* session, GroupId group, const wchar_t* name)
{
    return FindStatic(session, ModelOf(session).GroupAt(group), name, VariableHome::Shared);
}

tagVariableInfo* vm_FindGlobalVariable(RuntimeSession* session, const wchar_t* name)
{
    Session& model = ModelOf(session);
    tagVariableInfo* declared = FindStatic(session, model.Application(), name, VariableHome::Global);
    return declared ? declared
                    : FindStatic(session, model.FindGroup({}, OrEmpty(name), kNoType), name, VariableHome::Global);
}

tagVariableInfo* vm_FindSpecialVariable(RuntimeSession* session, const wchar_t* name)
{
    Object* object = session->currentObject;
    if (object && EqualsNoCase(OrEmpty(name), L"parent"))
        object = object->parent.Get();
    else if (!EqualsNoCase(OrEmpty(name), L"this"))
        object = nullptr;
    return object ? RecordBlock(session, DescribeInstance(RuntimeOf(session), *object, ToLower(name))) : nullptr;
}

tagVariableInfo* vm_ObjectGetFields(RuntimeSession* session, RuntimeObject* object, int* count)
{
    const int systemFields = ModelOf(session).objects.contains(object) ? object->layout->systemFields : 0;
    for (int field = 0; field < systemFields; ++field)
        object->NotifyRead(field);
    return vm_ObjectListVariables(session, object, count);
}

tagVariableInfo* vm_ListOpenWindows(RuntimeSession* session, int* count)
{
    std::vector<tagVariableInfo> records;
    for (const ObjectRef& window : RuntimeOf(session).run.openWindows)
        records.push_back(DescribeInstance(RuntimeOf(session), *window, window->cls.Name()));
    return ListBlock(session, records, count);
}

tagVariableInfo* vm_ListOpenMenus(RuntimeSession* session, int* count)
{
    std::vector<tagVariableInfo> records;
    for (Object* object : LiveInstances(session)) {
        if (object->IsA(objectkind::Menu))
            records.push_back(DescribeInstance(RuntimeOf(session), *object, object->cls.Name()));
    }
    return ListBlock(session, records, count);
}

void vm_GroupPrepare(RuntimeSession* session, GroupId id)
{
    Group* group = id != kSystemGroup && DebuggerOf(session).IsStopped() ? ModelOf(session).GroupAt(id) : nullptr;
    if (group)
        DebuggerOf(session).Quietly([&] { return RuntimeOf(session).interpreter.PrepareStatics(*group); });
}

GroupId* vm_ListInstantiatedGroups(RuntimeSession* session, int* count)
{
    std::vector<GroupId> groups;
    for (const Object* object : LiveInstances(session)) {
        if (std::ranges::count(groups, object->cls.Owner().Id()) == 0)
            groups.push_back(object->cls.Owner().Id());
    }
    return ListBlock(session, groups, count);
}

RuntimeObject** vm_ListInstances(RuntimeSession* session, GroupId group, int* count)
{
    std::vector<Object*> instances = LiveInstances(session);
    std::erase_if(instances, [&](const Object* object) { return object->cls.Owner().Id() != group; });
    return ListBlock(session, instances, count);
}

void vm_ObjectKeep(RuntimeSession* session, RuntimeObject* object)
{
    DebuggerOf(session).KeepUntilResumed(Value::Of(object));
}

bool vm_ArrayGetInfo(RuntimeSession*, const tagValueCell* array, tagArrayBounds* bounds)
{
    const bool isArray = array && array->isArray && array->array;
    *bounds = isArray ? array->array->Bounds() : tagArrayBounds{};
    return isArray;
}

tagValueCell vm_ArrayGetValue(RuntimeSession* session, RuntimeArray* array, int number)
{
    return vm_ArrayGetElement(session, array, number);
}

int vm_ArrayFlatIndex(const tagArrayBounds* bounds, const std::int32_t* subscripts, int count)
{
    if (count != bounds->dimensions)
        return -1;
    int position = 0;
    for (int i = count - 1; i >= 0; --i) {
        const auto [lower, upper] = bounds->bounds[i];
        if (subscripts[i] < lower || subscripts[i] > upper)
            return -1;
        position = position * (upper - lower + 1) + (subscripts[i] - lower);
    }
    return position;
}

tagValueCell vm_ObjectGetVariable(RuntimeSession* session, RuntimeObject* object, const tagVariableInfo* variable)
{
    if (!variable || !ModelOf(session).objects.contains(object) || variable->id >= object->fields.size())
        return {};
    object->NotifyRead(variable->id);
    return DescribeField(RuntimeOf(session), *object, variable->id).value;
}

bool vm_ValueIsObject(const tagValueCell* value)
{
    return value && value->isObject && !value->isNull && value->object;
}

bool vm_MethodFind(RuntimeSession* session, const wchar_t* name, const tagCallTarget* target,
                   const tagValueCell* arguments, int count, int, bool deferred)
{
    Debugger& debugger = DebuggerOf(session);
    Object* object = target && ModelOf(session).objects.contains(target->object) ? target->object : nullptr;
    const bool callable = debugger.IsStopped() || RuntimeOf(session).run.IsResident();
    const ScriptIndex script =
        object && callable ? Interpreter::FindFunction(*object, OrEmpty(name), std::max(count, 0)) : kNoScript;
    if (script == kNoScript)
        return false;
    std::vector<Value> values;
    for (const tagValueCell& argument : std::span(arguments, arguments ? std::max(count, 0) : 0))
        values.push_back(ValueOf(argument));
    debugger.pendingCall = {ObjectRef(object), script, std::move(values)};
    return deferred || vm_MethodInvoke(session, nullptr);
}

bool vm_MethodInvoke(RuntimeSession* session, tagValueCell* result)
{
    Runtime& runtime = RuntimeOf(session);
    auto call = std::exchange(runtime.debugger.pendingCall, {});
    if (!call.object || (!runtime.debugger.IsStopped() && !runtime.run.IsResident()))
        return false;
    std::optional<Value> value;
    const auto invoke = [&] {
        value = runtime.interpreter.Invoke(*call.object, call.script, call.arguments);
        return value.has_value();
    };
    // An application that stays between calls reports what its scripts do not catch, as it would while it runs.
    if (runtime.debugger.IsStopped())
        runtime.debugger.Quietly(invoke);
    else
        runtime.run.Guard([&] { invoke(); });
    if (value && result)
        *result = CellOf(runtime, *value);
    return value.has_value();
}

bool vm_ValueToText(RuntimeSession* session, const tagValueCell* value, wchar_t* buffer, int capacity)
{
    if (!value || capacity <= 0 || value->isArray || value->isObject || value->type == datatype::Blob
        || (value->type == datatype::Void && !value->isNull))
        return false;
    std::wstring text = value->isNull ? L"null" : ValueText(ValueOf(*value));
    if (!value->isNull && value->type > datatype::Last) {
        const Class* enumeration = session ? ModelOf(session).SystemClassAt(value->type) : nullptr;
        if (!enumeration)
            return false;
        const auto item = std::ranges::find(enumeration->enumerators, value->integer, &Enumerator::value);
        text = item == enumeration->enumerators.end() ? std::to_wstring(value->integer) : item->name + L'!';
    }
    CopyText(buffer, capacity, text);
    return true;
}

bool vm_ValueFromText(const wchar_t* text, TypeId type, tagValueCell* value)
{
    auto read = IsMomentType(type)   ? ParseMoment(OrEmpty(text), type)
                : IsNumberType(type) ? ParseNumber(OrEmpty(text))
                                     : std::nullopt;
    if (!read || !ConvertSimple(*read, {type}))
        return false;
    *value = {};
    value->type = type;
    value->scale = static_cast<std::uint8_t>(read->Scale());
    if (IsFloatType(type))
        value->real = read->AsDouble();
    else
        value->integer = read->Raw();
    return true;
}

bool vm_EvaluateExpression(RuntimeSession* session, const wchar_t* text, tagValueCell* value)
{
    const auto result = DebuggerOf(session).Evaluate(OrEmpty(text));
    if (result)
        *value = CellOf(RuntimeOf(session), *result);
    return result.has_value();
}

bool vm_SetLocalArrayElement(RuntimeSession* session, int id, int number, const tagValueCell* value)
{
    const Frame* frame = DebuggerOf(session).SelectedFrame();
    return frame && id >= 0 && id < std::ssize(frame->code->locals)
           && Write(session, frame->locals[id], frame->code->locals[id].type, number, value);
}

bool vm_SetGroupArrayElement(RuntimeSession* session, GroupId groupId, int id, int number, const tagValueCell* value)
{
    Group* group = ModelOf(session).GroupAt(groupId);
    return group && id >= 0 && id < std::ssize(group->staticValues) && id < std::ssize(group->Statics().fields)
           && Write(session, group->staticValues[id], group->Statics().fields[id].type, number, value);
}

bool vm_SetObjectArrayElement(RuntimeSession* session, RuntimeObject* object, int id, int number,
                              const tagValueCell* value)
{
    const bool isIndirect = ModelOf(session).objects.contains(object) && id >= 0 && id < std::ssize(object->fields)
                            && (object->layout->fields[id].flags & variableflag::Indirect);
    if (isIndirect) {
        const Field& field = object->layout->fields[id];
        Runtime& runtime = RuntimeOf(session);
        Value element = value ? ValueOf(*value) : Value();
        return value && number >= 1 && runtime.debugger.IsStopped() && runtime.debugger.Quietly([&] {
            return runtime.interpreter.Convert(element, field.type.Element())
                   && runtime.interpreter.WriteIndirectElement(*object, field, number, std::move(element));
        });
    }
    return ModelOf(session).objects.contains(object) && id >= 0 && id < std::ssize(object->fields)
           && Write(session, object->fields[id], object->layout->fields[id].type, number, value);
}

bool vm_SetLocalVariable(RuntimeSession* session, int id, const tagValueCell* value)
{
    return vm_SetLocalArrayElement(session, id, 0, value);
}

bool vm_SetGroupVariable(RuntimeSession* session, GroupId group, int id, const tagValueCell* value)
{
    return vm_SetGroupArrayElement(session, group, id, 0, value);
}

bool vm_SetObjectField(RuntimeSession* session, RuntimeObject* object, int id, const tagValueCell* value)
{
    return vm_SetObjectArrayElement(session, object, id, 0, value);
}

void vm_ObjectFieldChanged(RuntimeSession* session, RuntimeObject* object, int id)
{
    if (ModelOf(session).objects.contains(object) && id >= 0)
        object->NotifyWritten(id);
}

} // namespace kz
