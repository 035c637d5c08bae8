// The instruction loop, variables and exceptions.

#include "kz/runtime/system_types.h"
#include "platform/runtime/interpreter/embedded_sql.h"
#include "platform/runtime/interpreter/runtime.h"
#include "platform/runtime/model/conversion.h"

namespace kz::vm {
namespace {

// `Raw` is used as a number only after this test, so nulls of whole types take the slower paths.
[[gnu::always_inline]] inline bool IsPlainWhole(const Value& value)
{
    return !value.IsNull() && IsWholeType(value.Type());
}

const wchar_t* ExceptionClassOf(ErrorNumber number)
{
    switch (number) {
    case ErrorNumber::DivisionByZero: return L"dividebyzeroerror";
    case ErrorNumber::NullObject: return L"nullobjecterror";
    default: return L"runtimeerror";
    }
}

// Takes the innermost frame that runs a script, passing over frames without one, such as those of
// initializers. With no such frame the error keeps its fields unchanged.
void StampPlace(Object& error, std::span<const Frame> frames)
{
    const auto frame =
        std::ranges::find_if(frames.rbegin(), frames.rend(), [](const Frame& f) { return f.script != kNoScript; });
    if (frame == frames.rend())
        return;
    const Slot* slot = frame->holder->Scripts().At(frame->script);
    error.Set(L"line", Value::Whole(frame->line));
    error.Set(L"objectname", Value::Text(frame->holder->Owner().Name()));
    error.Set(L"class", Value::Text(frame->holder->Name()));
    error.Set(L"routinename", Value::Text(slot ? slot->prototype->name : std::wstring()));
}

} // namespace

// The instruction loop tests these two flags instead of asking the debugger each time, which lets
// it stay in its fast path while both are off.
void Interpreter::SetAttention(bool atStatements, bool atStores)
{
    m_attendsStatements = atStatements;
    m_attendsStores = atStores;
}

// Pops one by one instead of just lowering `m_top`, because a slot may hold a counted reference
// that has to be released.
void Interpreter::DropTo(Value* top)
{
    while (m_top > top)
        Pop();
}

namespace {

// The result takes the left operand's place. False, with nothing changed, unless both are whole numbers and the
// operator adds, subtracts, multiplies or compares.
[[gnu::always_inline]] inline bool ApplyWhole(Op op, Value& left, const Value& right)
{
    // Relies on the order of `Op`: arithmetic stands before `Equal`, comparisons from there up to
    // `And`. Division and power are left to `ApplyBinary`.
    if (!IsPlainWhole(left) || !IsPlainWhole(right) || op == Op::Divide || op == Op::Power || op >= Op::And)
        return false;
    // Arithmetic gives a longlong whatever the operand types, so 7 + 5 is a longlong 12 and is cut
    // to a narrower type only by a later conversion; 7 < 5 is a boolean false.
    left = op < Op::Equal ? Value::Whole(WholeResult(op, left.Raw(), right.Raw()), datatype::LongLong)
                          : Value::Boolean(Holds(op, left.Raw(), right.Raw()));
    return true;
}

} // namespace

// Expects left below right on the stack and leaves the result in left's slot. Whole numbers hold
// nothing counted, so lowering the top is enough; otherwise `Pop` takes the right operand out.
[[gnu::always_inline]] inline bool Interpreter::Binary(Op op)
{
    Value& left = m_top[-2];
    if (ApplyWhole(op, left, m_top[-1])) {
        --m_top;
        return true;
    }
    return Check(ApplyBinary(op, left, Pop()));
}

// A null condition counts as false and jumps; a value that is neither null nor boolean is a
// mismatch.
[[gnu::always_inline]] inline bool Interpreter::JumpUnless(Frame& frame, int target)
{
    const Value condition = Pop();
    if (!condition.IsNull() && condition.Type() != datatype::Boolean)
        return Check(Outcome::Mismatch);
    if (condition.IsNull() || condition.Raw() == 0)
        frame.next = frame.code->instructions.data() + target;
    return true;
}

// What loops are made of; the rest is in RareStep. A step that stays in its frame and can run no other script goes on
// to the next instruction here, with the position and the stack's top kept in locals; they are written back before
// anything else reads them, and any other step returns to Execute, which finds the innermost frame again.
[[gnu::always_inline]] inline bool Interpreter::Step(Frame& frame, Instruction instruction)
{
    const Instruction* next = frame.next;
    Value* top = m_top;
    const auto writeBack = [&] {
        frame.next = next;
        m_top = top;
    };
    // Needed after a helper that works on `m_top`; with the old local top the loop would go on
    // above operands that are already gone.
    const auto reread = [&] {
        next = frame.next;
        top = m_top;
    };
    for (;; instruction = *next++) {
        switch (instruction.op) {
        case Op::Statement:
            // Set before the debugger is called and before anything in the statement can fail,
            // since `StampPlace` reports this line.
            frame.line = instruction.a;
            // A nonzero `b` leads to the debugger even when statements in general are not
            // attended.
            if (instruction.b == 0 && !m_attendsStatements)
                continue;
            writeBack();
            m_runtime.profiler.CountLine(frame);
            m_runtime.debugger.BeforeStatement(frame, instruction.b != 0);
            // The debugger may have asked for a jump, which changes `frame.next`, so the local
            // copies are no longer used.
            return AfterStop();
        case Op::Constant: *top++ = frame.code->constants[instruction.a]; continue;
        // For `a + 1` the load and the constant take one round. The second instruction remains in
        // the code, so a jump straight to it still works.
        case Op::LoadLocal:
            *top++ = frame.locals[instruction.a];
            // Variables and constants make most operands; a second one is taken in the same go.
            if (next->op == Op::Constant)
                *top++ = frame.code->constants[next++->a];
            else if (next->op == Op::LoadLocal)
                *top++ = frame.locals[next++->a];
            continue;
        case Op::StoreLocal:
            frame.locals[instruction.a] = std::move(*--top);
            // A watch may stop the run or move the position, so with watches on each store goes
            // back to `Execute`.
            if (m_attendsStores) {
                writeBack();
                return AfterStore();
            }
            // Most statements end in a store, and the next one begins.
            if (next->op == Op::Statement && next->b == 0 && !m_attendsStatements)
                frame.line = next++->a;
            continue;
        case Op::LoadThis: *top++ = Value::Of(frame.self); continue;
        case Op::Convert: {
            const Type& type = frame.code->types[instruction.a];
            // Only whole to whole is done here, and it wraps instead of failing: 40000 cut to a
            // signed 16-bit type becomes -25536. Other conversions may make instances and run
            // their scripts, so they return to `Execute`.
            if (type.isArray || !IsWholeType(type.code) || !IsPlainWhole(top[-1])) {
                writeBack();
                return Convert(m_top[-1], type);
            }
            top[-1] = Value::Whole(WrapWhole(top[-1].Raw(), type.code), type.code);
            continue;
        }
        case Op::Add... Op::Or:
            if (ApplyWhole(instruction.op, top[-2], top[-1])) {
                --top;
                // A result stored in a variable of a narrower whole type is cut to it at once.
                if (const Instruction convert = *next; convert.op == Op::Convert && instruction.op < Op::Equal) {
                    // The conversion is passed over only when it has been done here. For any other
                    // target type `next` still points at it and it runs as its own step.
                    // Comparisons are left out because they yield booleans.
                    const Type& type = frame.code->types[convert.a];
                    if (Value& result = top[-1]; !type.isArray && IsWholeType(type.code)) {
                        result = Value::Whole(WrapWhole(result.Raw(), type.code), type.code);
                        ++next;
                    }
                }
                continue;
            }
            // Division, powers, nulls, text and fractions come here. `Binary` stays in this frame
            // when it succeeds, so the loop can go on.
            writeBack();
            if (!Binary(instruction.op))
                return false;
            reread();
            continue;
        case Op::WithinLimit: {
            // counter limit step; a counter that wraps around is the slow way's to report.
            Value& counter = top[-3];
            const Value& limit = top[-2];
            const Value& step = top[-1];
            if (IsPlainWhole(counter) && IsPlainWhole(limit) && IsPlainWhole(step)) {
                const std::int64_t count = counter.Raw();
                const bool within = step.Raw() < 0 ? count >= limit.Raw() : count <= limit.Raw();
                // The counter arrives uncut. With a signed 16-bit counter and a limit of 40000,
                // 32768 is still within the limit but would wrap to -32768, so it goes the slow
                // way. A counter past its limit ends the loop and need not fit.
                if (!within || WrapWhole(count, static_cast<TypeId>(instruction.a)) == count) {
                    counter = Value::Boolean(within);
                    top -= 2;
                    continue;
                }
            }
            writeBack();
            if (!WithinLimit(static_cast<TypeId>(instruction.a)))
                return false;
            reread();
            continue;
        }
        case Op::Jump: next = frame.code->instructions.data() + instruction.a; continue;
        case Op::JumpUnless:
            // A null or a boolean holds nothing counted, so it leaves the stack without being moved out.
            if (const Value& condition = top[-1]; condition.IsNull() || condition.Type() == datatype::Boolean) {
                if (condition.IsNull() || condition.Raw() == 0)
                    next = frame.code->instructions.data() + instruction.a;
                --top;
                continue;
            }
            // What is left is neither null nor boolean, so `JumpUnless` reports the mismatch.
            writeBack();
            return JumpUnless(frame, instruction.a);
        case Op::StoreElement: {
            // Storing a whole number in an array of them converts nothing and runs no other script.
            const Array* array = top[-instruction.b - 2].AsArray();
            const bool stays = array && IsWholeType(array->type.code) && IsPlainWhole(top[-1]);
            writeBack();
            if (!StoreElement(instruction.b))
                return false;
            if (m_attendsStores || !stays)
                return AfterStore();
            reread();
            continue;
        }
        case Op::Return:
            writeBack();
            // Steps back so that `Execute` reads the `Return` again and leaves the frame there.
            --frame.next;
            return true;
        default:
            writeBack();
            switch (instruction.op) {
            case Op::LoadField: return LoadField(instruction.a);
            case Op::StoreField: return StoreField(instruction.a) && AfterStore();
            case Op::LoadElement: return LoadElement(instruction.b, instruction.a != 0);

            case Op::Call: return Call(frame.code->sites[instruction.a]);
            default: return RareStep(frame, instruction);
            }
        }
    }
}

// Runs until the frames are back to `depth`, so a script started from inside another one ends here
// without touching the frames below. True leaves the result in `m_result`; false means that the
// frames above `depth` were unwound.
bool Interpreter::Execute(size_t depth)
{
    for (;;) {
        // Looked up anew each round, because the last step may have entered or left a frame.
        Frame& frame = m_frames.back();
        const Instruction instruction = *frame.next++;
        if (instruction.op == Op::Return) [[unlikely]] {
            // Site and receiver slot are read before `Leave` removes the frame, and the result is
            // popped while it is still on top.
            const CallSite* site = frame.site;
            Value* receiver = frame.locals - 1;
            m_result = Pop();
            Leave();
            // The frame this call began with has returned; it has no calling instruction here to
            // finish, so the result stays in `m_result`.
            if (m_frames.size() == depth)
                return true;
            FinishCall(*site, receiver);
        } else if (!Step(frame, instruction) && !Unwind(depth)) {
            return false;
        }
    }
}

bool Interpreter::RareStep(Frame& frame, Instruction instruction)
{
    const Code& code = *frame.code;
    const Instruction* start = code.instructions.data();
    const int a = instruction.a;
    switch (instruction.op) {
    case Op::Line: frame.line = a; return true;
    // Code that did not compile is passed over at design time. In a run, reaching it raises an
    // error with the text kept among the constants.
    case Op::Invalid: return m_isDesigning || Raise(ErrorNumber::NotCompiled, code.constants[a].AsText());
    case Op::Default: return PushResult(DefaultValue(code.types[a]));
    case Op::Pop: Pop(); return true;
    case Op::LoadStatic: {
        const Value* variable = Static(instruction.b, a);
        return variable && PushResult(*variable);
    }
    // The variable is found before the value is popped, since finding it may run the group's
    // initializers, which work above the value on the stack.
    case Op::StoreStatic: {
        Value* variable = Static(instruction.b, a);
        return variable && (*variable = Pop(), AfterStore());
    }
    case Op::LoadParent: {
        const Value child = Pop();
        return Dereference(child) && PushResult(Value::Of(child.AsObject()->parent.Get()));
    }
    case Op::FieldChanged:
        if (const Value owner = Pop(); owner.AsObject())
            owner.AsObject()->NotifyWritten(a);
        return !m_runtime.IsEnding();
    // The last `a` values become the elements in the order they were pushed: 1, 2, 3 gives a list
    // of 1, 2, 3.
    case Op::MakeList: {
        const Ref<Array> list = new Array({.code = datatype::Any, .isArray = true});
        list->items.assign(m_top - a, m_top);
        DropTo(m_top - a);
        return PushResult(Value::Of(*list));
    }
    case Op::Negate:
    case Op::Not: return Check(ApplyUnary(instruction.op, m_top[-1]));
    // Null and destroyed objects are instances of nothing, so the answer is false and not an
    // error.
    case Op::IsInstance: {
        const Object* object = m_top[-1].AsObject();
        m_top[-1] = Value::Boolean(object && !object->destroyed && object->cls.DescendsFrom(*code.types[a].cls));
        return true;
    }
    // Leaves the operand on the stack as the result when it settles the expression: with `b` zero
    // a false jumps, with `b` nonzero a true. A null settles nothing, so the other operand is
    // evaluated.
    case Op::JumpDecided:
        if (!m_top[-1].IsNull() && m_top[-1].AsBoolean() == (instruction.b != 0))
            frame.next = start + a;
        return true;
    // `frame.next` is already past this instruction, so a `Gosub` at position 10 stores 11 in its
    // local, and `GoBack` continues there.
    case Op::Gosub:
        frame.locals[instruction.b] = Value::Whole(frame.next - start);
        frame.next = start + a;
        return true;
    case Op::GoBack:
        // The debugger may have jumped into the block.
        if (const Value way = std::move(frame.locals[instruction.b]); !way.IsNull())
            frame.next = start + way.Raw();
        return true;
    case Op::Create: return Create(*code.types[a].cls, frame.self);
    case Op::CreateUsing: return CreateUsing(frame);
    // Destroying a null reference does nothing and succeeds.
    case Op::Destroy: {
        const Value victim = Pop();
        return !victim.AsObject() || Destroy(*victim.AsObject());
    }
    case Op::Sql: return RunSql(code.sqlStatements[a]);
    // A column the last row does not have reads as null.
    case Op::SqlColumn: Push(static_cast<size_t>(a) < m_sqlRow.size() ? m_sqlRow[a] : Value::Null()); return true;
    case Op::Throw: {
        const Value thrown = Pop();
        // Nonzero `a` passes an exception on as it is, without stamping it or telling the debugger
        // again. With null there is nothing to pass on and the script continues.
        if (a != 0) {
            exception = thrown.AsObject();
            return !exception;
        }
        // Only an object without a line is stamped, so one that is thrown again keeps the place
        // where it was first thrown.
        if (Dereference(thrown) && thrown.AsObject()->Get(L"line").AsInt() == 0)
            StampPlace(*thrown.AsObject(), m_frames);
        return !exception && Throw(thrown.AsObject());
    }
    default: m_runtime.run.Halt(a != 0); return false;
    }
}

bool Interpreter::RunSql(const SqlStatement& statement)
{
    // The transaction lies just below the inputs; both are dropped once the statement has run.
    Value* inputs = m_top - statement.inputs;
    const Value transaction = inputs[-1];
    Object* object = ValidObject(transaction);
    if (!object || !object->IsA(systype::Transaction))
        return Raise(ErrorNumber::NullObject, L"The SQL statement's transaction is not a valid transaction object.");
    // Otherwise `SqlColumn` could read values of an earlier row.
    m_sqlRow.clear();
    const bool fetched = sql::Run(*object, statement, {inputs, m_top}, m_sqlRow);
    DropTo(inputs - 1);
    // Just these two kinds leave a value on the stack; for the others code must not expect one.
    // Fetching nothing is a false here, not an exception.
    if (statement.kind == SqlStatement::Kind::Select || statement.kind == SqlStatement::Kind::Fetch)
        Push(Value::Boolean(fetched));
    return true;
}

// An empty optional is a failure and pushes nothing, while a null `Value` is a proper result.
bool Interpreter::PushResult(std::optional<Value> value)
{
    if (value)
        Push(std::move(*value));
    return value.has_value();
}

// A counter that wraps around before it reaches the limit would never end its loop.
bool Interpreter::WithinLimit(TypeId counterType)
{
    const Value step = Pop();
    const bool isFalling = IsPlainWhole(step) ? step.Raw() < 0 : step.AsDouble() < 0;
    const Value& next = m_top[-2];
    // Computed before `Binary` puts its result in the counter's slot. Wrapping is an error only if
    // the loop would have gone on.
    const bool wraps = IsPlainWhole(next) && WrapWhole(next.Raw(), counterType) != next.Raw();
    if (!Binary(isFalling ? Op::GreaterOrEqual : Op::LessOrEqual))
        return false;
    return !wraps || !m_top[-1].AsBoolean() || Check(Outcome::Overflow);
}

// Static variables are prepared on first use. The slot was fixed when the code was generated, so
// it is checked against the values present before it is used.
Value* Interpreter::Static(GroupId id, int slot)
{
    Group& group = *m_runtime.Groups()[id];
    if (group.staticValues.empty() && !PrepareStatics(group))
        return nullptr;
    if (static_cast<size_t>(slot) < group.staticValues.size())
        return &group.staticValues[slot];
    Raise(ErrorNumber::NotCompiled, Format(L"The variables of %s have changed during the run.", group.Name()));
    return nullptr;
}

// A script that has destroyed its own object may still finish.
Object* Interpreter::Dereference(const Value& value)
{
    Object* object = value.AsObject();
    if (object && (!object->destroyed || object == m_frames.back().self))
        return object;
    Raise(ErrorNumber::NullObject, L"Null object reference");
    return nullptr;
}

// The field's position comes from compiled code, while the object keeps the fields it was made
// with; an instance too short for that position is reported instead of read past its end.
Object* Interpreter::FieldOwner(const Value& value, int field)
{
    Object* object = Dereference(value);
    if (!object || static_cast<size_t>(field) < object->fields.size())
        return object;
    Raise(ErrorNumber::NotCompiled, Format(L"The class %s has changed during the run.", object->cls.Name()));
    return nullptr;
}

bool Interpreter::LoadField(int field)
{
    Object* object = FieldOwner(m_top[-1], field);
    if (!object)
        return false;
    if (const Field& declared = object->layout->fields[field]; declared.flags & variableflag::Indirect) {
        std::optional<Value> value = ReadIndirect(*object, declared);
        if (!value)
            return false;
        m_top[-1] = std::move(*value);
        return true;
    }
    // The peer is told first, so a value it puts in the field at this moment is the one loaded.
    if (object->peer)
        object->NotifyRead(field);
    m_top[-1] = object->fields[field];
    return true;
}

bool Interpreter::StoreField(int field)
{
    Value value = Pop();
    const Value owner = Pop();
    Object* object = FieldOwner(owner, field);
    if (!object)
        return false;
    // An indirect field has no direct store: its setter gets the value, and the field's own slot
    // is left alone.
    if (const Field& declared = object->layout->fields[field]; declared.flags & variableflag::Indirect) {
        Value arguments[] = {std::move(value)};
        return CallAccessor(*object, declared.setter, arguments) && !m_runtime.IsEnding();
    }
    // Stored before the peer is told, so that the peer finds the new value.
    object->fields[field] = std::move(value);
    if (object->peer)
        object->NotifyWritten(field);
    return !m_runtime.IsEnding();
}

// The operands are the array and its subscripts.
Value* Interpreter::Element(Value* operands, int dimensions, bool mayGrow)
{
    const auto outside = [this] {
        Raise(ErrorNumber::Subscript, L"Array boundary exceeded");
        return nullptr;
    };
    Array* array = operands[0].AsArray();
    // An unbounded array has no bounds listed but takes one subscript.
    if (!array || static_cast<size_t>(dimensions) != std::max<size_t>(array->type.bounds.size(), 1))
        return outside();

    const bool grows = array->type.bounds.empty();
    size_t position = 0;
    // Going from the last subscript to the first makes the first one vary fastest. In an array of
    // 3 by 4, element [2, 3] gives 0 * 4 + 2 = 2, then 2 * 3 + 1 = 7.
    for (int i = dimensions - 1; i >= 0; --i) {
        const ArrayBound bound = grows ? ArrayBound{1, kMaxArrayElements} : array->type.bounds[i];
        const Value& operand = operands[1 + i];
        const std::int64_t subscript = IsPlainWhole(operand) ? operand.Raw() : operand.AsWhole();
        if (operand.IsNull() || !IsNumberType(operand.Type()) || subscript < bound.lower || subscript > bound.upper)
            return outside();
        position = position * (bound.upper - bound.lower + 1) + static_cast<size_t>(subscript - bound.lower);
    }
    if (position < array->items.size())
        return &array->items[position];
    if (!mayGrow)
        return outside();
    // Setting element 5 of an array of two also adds defaults for 3 and 4. The pointer holds only
    // until the array grows again.
    return Grow(*array, position + 1) ? &array->items[position] : nullptr;
}

bool Interpreter::LoadElement(int dimensions, bool mayGrow)
{
    Value* operands = m_top - dimensions - 1;
    const Value* element = Element(operands, dimensions, mayGrow);
    if (!element)
        return false;
    operands[0] = *element;
    // The element has taken the array's slot, so only the subscripts are left to remove.
    DropTo(operands + 1);
    return true;
}

bool Interpreter::StoreElement(int dimensions)
{
    Value* operands = m_top - dimensions - 2;
    // The value is converted before the element is looked up, because a conversion may run scripts
    // that grow the array and so move its elements. Without an array nothing is converted and
    // `Element` raises the error.
    if (const Array* array = operands[0].AsArray()) {
        const TypeId element = array->type.code;
        Value& value = m_top[-1];
        if (IsWholeType(element) && IsPlainWhole(value))
            value = Value::Whole(WrapWhole(value.Raw(), element), element);
        else if (!Convert(value, array->type.Element()))
            return false;
    }
    Value* element = Element(operands, dimensions, true);
    if (!element)
        return false;
    *element = Pop();
    DropTo(operands);
    return true;
}

bool Interpreter::AfterStore()
{
    if (!m_attendsStores)
        return true;
    m_runtime.debugger.CheckWatches();
    return AfterStop();
}

// False when the run is ending, which sends `Execute` to `Unwind`; a requested jump by itself
// counts as success.
bool Interpreter::AfterStop()
{
    TakeRequestedJump();
    return !m_runtime.IsEnding();
}

bool Interpreter::TakeRequestedJump()
{
    // While the debugger evaluates, the innermost frame is not the one that was meant.
    if (!m_jump || m_runtime.debugger.IsStopped())
        return false;
    Frame& frame = m_frames.back();
    // A jump discards half-evaluated operands but keeps the locals, and goes on just behind the
    // instruction at the requested position.
    DropTo(frame.locals + frame.code->locals.size());
    frame.next = &frame.code->instructions.at(*std::exchange(m_jump, std::nullopt) + 1);
    return true;
}

bool Interpreter::Check(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done: return true;
    case Outcome::DivisionByZero: return Raise(ErrorNumber::DivisionByZero, L"Divide by zero");
    case Outcome::Overflow: return Raise(ErrorNumber::Overflow, L"The result is out of range");
    default: return Raise(ErrorNumber::Mismatch, L"A value has the wrong type for this operation");
    }
}

// Returns false in every case, so callers can return it directly.
bool Interpreter::Raise(ErrorNumber number, std::wstring text)
{
    Class* cls = m_runtime.FindSystemClass(ExceptionClassOf(number));
    // Making the error object runs code that can fail in turn; `m_isRaising` stops that from
    // raising errors without end. An exception already on its way is not replaced by a later one.
    if (!cls || m_isRaising || exception || m_runtime.IsEnding())
        return false;
    ObjectRef error;
    {
        const ScopedValue raising(m_isRaising, true);
        error = Instantiate(*cls);
    }
    if (!error)
        return false;
    error->Set(L"number", Value::Whole(static_cast<int>(number)));
    error->Set(L"text", Value::Text(std::move(text)));
    StampPlace(*error, m_frames);
    return Throw(std::move(error));
}

bool Interpreter::Throw(ObjectRef thrown)
{
    // The debugger can hold the exception back. It is also dropped when a jump is requested that
    // can be taken now, so that `Unwind` follows the jump instead of looking for a handler.
    if (m_runtime.debugger.BeforeThrow(*thrown) && (!m_jump || m_runtime.debugger.IsStopped()))
        exception = std::move(thrown);
    return false;
}

// True when a frame above `depth` goes on.
bool Interpreter::Unwind(size_t depth)
{
    // A jump requested by the debugger goes on in the innermost frame, so no frame is left.
    if (!exception && !m_runtime.IsEnding() && TakeRequestedJump())
        return true;
    for (; m_frames.size() > depth; Leave()) {
        Frame& frame = m_frames.back();
        const Code& code = *frame.code;
        // `next` is already past the instruction that failed, or past the call in an outer frame.
        // Without the step back, a failure in the last instruction of a guarded range would miss
        // its handler.
        const auto position = frame.next - 1 - code.instructions.data();
        // The first match counts, so for nested ranges the order in the list decides which handler
        // runs.
        const auto handler = std::ranges::find_if(code.handlers, [&](const Handler& candidate) {
            return position >= candidate.begin && position < candidate.end;
        });
        // The class of the exception is not looked at here, only the position. While the run is
        // ending no handler gets control and the frames are simply left.
        if (exception && !m_runtime.IsEnding() && handler != code.handlers.end()) {
            DropTo(frame.locals + code.locals.size());
            // Clears `exception` as it hands it to the handler's local; left set, it would make
            // the next `Raise` do nothing.
            frame.locals[handler->slot] = Value::Of(std::exchange(exception, nullptr).Get());
            frame.next = code.instructions.data() + handler->target;
            return true;
        }
    }
    return false;
}

} // namespace kz::vm
