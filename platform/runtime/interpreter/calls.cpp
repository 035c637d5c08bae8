// Calls and frames. A call finds the receiver and the arguments on the stack; they become the callee's first slots.

#include "platform/runtime/interpreter/runtime.h"
#include "platform/runtime/model/code_generator.h"
#include "platform/runtime/model/conversion.h"

namespace kz::vm {
namespace {

// The value stack has a fixed size of 131,072 values, shared by all frames and by the arguments of
// system functions.
constexpr size_t kStackValues = 128 * 1024;
// Limits calls from script to script, which add a frame but do not enter Execute again.
constexpr size_t kMaxFrames = 4000;
// Limits how often Invoke and Run enter Execute inside one another. Each such level also uses the
// native stack, so the limit is far lower than the one for frames.
constexpr int kMaxNesting = 150;
// Kept free for making the error that says a limit was reached.
constexpr int kSpareDepth = 16;
// Ordinary code is refused beyond 131,072 - 1,024 = 130,048 values; the rest is open only while an
// error is being raised.
constexpr size_t kSpareValues = 1024;

constexpr wchar_t kTooDeep[] = L"Too many nested calls";

} // namespace

Interpreter::Interpreter(Runtime& runtime) : m_runtime(runtime) {}

// Checks for room and raises an error if there is none, but does not move m_top. Callers reserve
// first and push afterwards. The first call allocates both stacks.
bool Interpreter::Reserve(size_t values)
{
    // Neither may move afterwards: frames and system functions point into them.
    if (m_stack.empty()) {
        m_stack.resize(kStackValues);
        m_top = m_stack.data();
        m_frames.reserve(kMaxFrames + kSpareDepth);
    }
    const size_t used = m_top - m_stack.data();
    // While an error is raised, the spare part may be used up to the real ends. The test against
    // capacity() matters because one push_back beyond it would move the frames.
    const bool fits = m_isRaising ? used + values <= kStackValues && m_frames.size() < m_frames.capacity()
                                  : used + values + kSpareValues <= kStackValues && m_frames.size() < kMaxFrames;
    return fits || Raise(ErrorNumber::Recursion, kTooDeep);
}

bool Interpreter::MayNest()
{
    return m_nesting < kMaxNesting + (m_isRaising ? kSpareDepth : 0) || Raise(ErrorNumber::Recursion, kTooDeep);
}

// Scripts are compiled when first needed and again when the runtime's generation has changed
// since. The generation is stored after the code is made, so a match means that the code belongs
// to the current one.
Code& Interpreter::CodeOf(Class& holder, Script& script)
{
    if (script.compiled.generation != m_runtime.Generation()) {
        LoadedCompiler().generateScript(holder, script, script.compiled.code);
        script.compiled.generation = m_runtime.Generation();
    }
    return *script.compiled.code;
}

bool Interpreter::Enter(Code& code, Class& holder, ScriptIndex script, Value* receiver, const CallSite* site)
{
    if (!Reserve(code.locals.size() + code.stackDepth))
        return false;
    // The arguments already fill the first slots, so initial values are pushed only for the rest.
    // With two arguments and five locals, the loop fills slots 2 to 4.
    for (size_t slot = m_top - receiver - 1; slot < code.locals.size(); ++slot)
        Push(code.initialValues[slot]);
    // The locals begin just above the receiver. The new serial lets the debugger tell this frame
    // from an earlier one at the same depth.
    m_frames.push_back({&code, code.instructions.data(), receiver + 1, receiver->AsObject(), &holder, script, site,
                        ++m_lastFrameSerial});
    m_runtime.debugger.MarkBreakpoints(m_frames.back());
    m_runtime.profiler.Enter(m_frames.back());
    return true;
}

// The receiver and the arguments stay for the caller.
void Interpreter::Leave()
{
    // The frame is a reference into m_frames, so everything that needs it has to happen before
    // pop_back.
    const Frame& frame = m_frames.back();
    m_runtime.profiler.Leave(frame);
    // FinishCall and Invoke still read reference parameters from these slots after the frame is
    // gone.
    DropTo(frame.locals + frame.code->parameterCount);
    // Watches on this frame's locals are dead only once the frame is popped, so they are dropped
    // after this.
    m_frames.pop_back();
    if (m_attendsStores)
        m_runtime.debugger.DropDeadWatches();
}

// Runs when the callee has no frame any more, so m_frames.back() is the caller. Reference
// arguments go back to the caller's locals first; then the receiver and arguments are replaced by
// the single result.
void Interpreter::FinishCall(const CallSite& site, Value* receiver)
{
    for (const CallSite::WriteBack& back : site.writeBacks)
        m_frames.back().locals[back.slot] = std::move(receiver[1 + back.argument]);
    DropTo(receiver);
    Push(std::move(m_result));
}

ScriptIndex Interpreter::FindByName(Class& cls, const CallSite& site)
{
    const ScriptTable& table = cls.Scripts();
    if (site.isEvent)
        return table.FindEvent(site.name);
    ScriptIndex found = kNoScript;
    // The first overload with the right number of parameters is the fallback. A later one replaces
    // it only if every argument suits its types, so the last such match wins.
    for (const ScriptIndex index : table.Overloads(site.name)) {
        const auto& types = table.At(index)->parameterTypes;
        if (types.size() != static_cast<size_t>(site.argumentCount))
            continue;
        // The value is taken as a copy because ConvertSimple may change it, and trying an overload
        // must not alter the arguments on the stack.
        const auto isAlike = [](const Type& type, Value value) {
            return type.isArray ? value.AsArray() != nullptr : ConvertSimple(value, type);
        };
        if (found == kNoScript || std::ranges::equal(types, std::span(m_top - site.argumentCount, m_top), isAlike))
            found = index;
    }
    return found;
}

bool Interpreter::Call(const CallSite& site)
{
    Value* receiver = m_top - site.argumentCount - 1;
    Class* cls = site.cls;
    // A fixed call uses the class stored in the site. Other calls look at the object itself, so a
    // missing object ends the call here.
    if (site.binding != CallSite::Binding::Fixed) {
        const Object* object = Dereference(*receiver);
        if (!object)
            return false;
        cls = &object->cls;
    }
    const bool byName = site.binding == CallSite::Binding::ByName;
    const ScriptIndex script = byName ? FindByName(*cls, site) : site.script;
    const Slot* slot = cls->Scripts().At(script);
    // An event called by name may be absent: the call does nothing and yields an empty value. An
    // absent function is an error, raised below.
    if (!slot && byName && site.isEvent) {
        DropTo(receiver);
        return PushResult(Value());
    }
    if (!slot || (!byName && slot->parameterTypes.size() != static_cast<size_t>(site.argumentCount)))
        return Raise(ErrorNumber::UnknownName,
                     Format(L"The class %s has no such function: %s", cls->Name(), site.name));
    if (site.isPosted)
        return Post(receiver->AsObject(), script, receiver);
    if (byName && !FitArguments(*slot, receiver + 1))
        return false;

    const size_t depth = m_frames.size();
    if (!Begin(*slot, script, receiver, &site))
        return false;
    // An unchanged depth means that Begin has already left the result in m_result, so the call
    // ends here. Otherwise the new frame carries the site and the call is finished later.
    if (m_frames.size() == depth)
        FinishCall(site, receiver);
    return true;
}

bool Interpreter::Post(Object* self, ScriptIndex script, Value* receiver)
{
    // Post reads its arguments from the stack, so it must come before DropTo. Without an object
    // nothing is posted, but a result is still pushed to keep the stack balanced.
    if (self)
        m_runtime.run.Post(*self, script, {receiver + 1, m_top});
    DropTo(receiver);
    return PushResult(Value());
}

// For arguments that the compiler has not seen.
bool Interpreter::FitArguments(const Slot& slot, Value* arguments)
{
    const auto& types = slot.parameterTypes;
    if (!Reserve(types.size()))
        return false;
    // Surplus arguments are dropped; missing ones get the default of their type in the loop. A
    // script with two parameters called with three loses the third, and called with one it gets a
    // default second.
    DropTo(arguments + types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        if (arguments + i < m_top ? !Convert(arguments[i], types[i]) : !PushResult(DefaultValue(types[i])))
            return false;
    }
    return true;
}

// Either enters a frame or, for a system function and a script without text, leaves the result in m_result.
bool Interpreter::Begin(const Slot& slot, ScriptIndex script, Value* receiver, const CallSite* site)
{
    if (slot.body && slot.body->native)
        return CallNative(slot, receiver);
    if (slot.prototype->isExternal && !slot.prototype->IsEvent())
        return CallExternal(slot, receiver);
    // While events are switched off, an event script is not entered and the call gives null, as
    // for a script without a body.
    const bool isMuted = slot.prototype->IsEvent() && script >= kFirstEventEntry && !m_runtime.EventsRun();
    if (slot.body && !isMuted)
        return Enter(CodeOf(*slot.holder, *slot.body), *slot.holder, script, receiver, site);
    m_result = Value::Null();
    return true;
}

bool Interpreter::CallNative(const Slot& slot, Value* receiver)
{
    NativeCall call{m_runtime, receiver->AsObject(), {receiver + 1, m_top}};
    // Copied first, so that the conversion below does not depend on the slot after the function
    // has run.
    const Type result = slot.result;
    // Null passed by value keeps the function from running at all: Len of null leaves call.result
    // as it was created.
    const bool hasNull =
        !std::ranges::equal(call.arguments, *slot.parameters, [](const Value& argument, const VariableDecl& parameter) {
            return !argument.IsNull() || parameter.passing != Passing::Value;
        });
    if (!hasNull)
        slot.body->native(call);
    // The function may have run scripts, so an error, the end of the run or a requested jump must
    // stop the caller too. During a debugger stop a jump may be pending for the stopped frame, and
    // it does not count as a failure here.
    if (exception || m_runtime.IsEnding() || (m_jump && !m_runtime.debugger.IsStopped()))
        return false;
    if (result.code != datatype::Void && !Convert(call.result, result))
        return false;
    m_result = std::move(call.result);
    return true;
}

bool Interpreter::RunFrom(size_t depth)
{
    // Begin added no frame, so the result is ready and there is nothing to execute.
    if (m_frames.size() == depth)
        return true;
    const ScopedValue nested(m_nesting, m_nesting + 1);
    return Execute(depth);
}

// Runs a script to its end from native code. An empty optional means failure; a script without a
// body gives an empty value and is no failure.
std::optional<Value> Interpreter::Invoke(Object& self, ScriptIndex script, std::span<Value> arguments)
{
    const Slot* slot = self.cls.Scripts().At(script);
    if (!slot || !slot->body)
        return Value();
    if (!MayNest() || !Reserve(arguments.size() + 1))
        return std::nullopt;

    Value* receiver = m_top;
    // Whatever way the function is left, the stack returns to the height it had on entry.
    const ScopeExit drop([&] { DropTo(receiver); });
    Push(Value::Of(&self));
    std::vector<size_t> references;
    for (size_t i = 0; i < std::min(arguments.size(), slot->parameters->size()); ++i) {
        Push(arguments[i]);
        if ((*slot->parameters)[i].passing == Passing::Reference)
            references.push_back(i);
    }
    const size_t depth = m_frames.size();
    if (!FitArguments(*slot, receiver + 1) || !Begin(*slot, script, receiver, nullptr) || !RunFrom(depth))
        return std::nullopt;
    // Leave has kept the arguments on the stack, so the final values of reference parameters can
    // be read here. After a failure nothing is copied back.
    for (const size_t i : references)
        arguments[i] = receiver[1 + i];
    return std::move(m_result);
}

ScriptIndex Interpreter::FindFunction(const Object& object, std::wstring_view name, size_t argumentCount)
{
    const ScriptTable& table = object.cls.Scripts();
    // Only the number of parameters counts; the first overload that has it is taken.
    for (const ScriptIndex index : table.Overloads(name)) {
        if (table.At(index)->parameterTypes.size() == argumentCount)
            return index;
    }
    return kNoScript;
}

std::optional<Value> Interpreter::CallAccessor(Object& object, const std::wstring& name, std::span<Value> arguments)
{
    const ScriptIndex script = FindFunction(object, name, arguments.size());
    if (script == kNoScript) {
        Raise(ErrorNumber::UnknownName,
              Format(L"The class %s has no function %s for an indirect variable.", object.cls.Name(), name));
        return std::nullopt;
    }
    return Invoke(object, script, arguments);
}

namespace {

// The first arguments of an indirect array's getter and setter: one subscript, and the subscripts.
std::vector<Value> SubscriptArguments(std::int64_t number)
{
    // For element 3 the result is the count 1 and an array holding 3.
    const Ref<Array> subscripts = new Array({.code = datatype::Long, .isArray = true});
    subscripts->items.push_back(Value::Whole(number, datatype::Long));
    return {Value::Whole(1, datatype::UnsignedInteger), Value::Of(*subscripts)};
}

} // namespace

std::optional<Value> Interpreter::ReadIndirect(Object& object, const Field& field)
{
    if (!field.type.isArray) {
        std::optional<Value> value = CallAccessor(object, field.getter);
        return value && Convert(*value, field.type) ? value : std::nullopt;
    }
    const std::optional<Value> count = CallAccessor(object, field.counter);
    if (!count)
        return std::nullopt;
    const Ref<Array> array = new Array(field.type);
    // The array is built by one getter call for each element, after one call for the count. A
    // failure in any of them abandons the whole array.
    for (std::int64_t number = 1; number <= std::min(count->AsWhole(), static_cast<std::int64_t>(kMaxArrayElements));
         ++number) {
        std::vector<Value> arguments = SubscriptArguments(number);
        std::optional<Value> element = CallAccessor(object, field.getter, arguments);
        if (!element || !Convert(*element, field.type.Element()))
            return std::nullopt;
        array->items.push_back(std::move(*element));
    }
    return Value::Of(*array);
}

bool Interpreter::WriteIndirectElement(Object& object, const Field& field, int number, Value value)
{
    std::vector<Value> arguments = SubscriptArguments(number);
    arguments.push_back(std::move(value));
    return CallAccessor(object, field.setter, arguments).has_value();
}

// Runs code that has no entry in a script table, hence kNoScript. The arguments are not converted;
// they become the first locals as they are.
std::optional<Value> Interpreter::Run(Code& code, Class& holder, Object* self, std::span<const Value> arguments)
{
    if (!MayNest() || !Reserve(arguments.size() + 1))
        return std::nullopt;
    Value* receiver = m_top;
    const ScopeExit drop([&] { DropTo(receiver); });
    Push(Value::Of(self));
    for (const Value& argument : arguments)
        Push(argument);
    const size_t depth = m_frames.size();
    if (!Enter(code, holder, kNoScript, receiver, nullptr) || !RunFrom(depth))
        return std::nullopt;
    return std::move(m_result);
}

std::optional<Value> Interpreter::Evaluate(const Frame& frame, Code& code)
{
    // A pending exception would make calls inside the expression fail, so it is set aside and
    // restored afterwards. An error in the expression itself shows only as an empty result.
    const ScopedValue pending(exception, nullptr);
    // All locals of the frame are passed as arguments, so the expression finds them in the same
    // slots. They are copies: assigning to one does not change the frame.
    return Run(code, *frame.holder, frame.self, {frame.locals, frame.code->locals.size()});
}

} // namespace kz::vm
