#pragma once

// Executes code on an explicit stack of frames. Scripts call scripts without recursion; a system function that fires an
// event, or a debugger that evaluates, enters the interpreter again.
//
// An operation that fails gives false or nothing. An exception is then pending, or the run is ending.

#include "platform/runtime/interpreter/operators.h"
#include "platform/runtime/model/class.h"
#include "platform/runtime/model/object.h"

#include <optional>

namespace kz::vm {

class Runtime;

struct Frame {
    // Not the generated create, destroy and initial value code.
    bool IsVisible() const { return script != kNoScript && script >= kFirstEventEntry; }

    Ref<Code> code;
    const Instruction* next;
    Value* locals;
    Object* self;
    Class* holder;
    ScriptIndex script;
    const CallSite* site; // null when called from outside
    std::uint64_t serial;
    int line = 0;
};

// Scripts read these as the number of a runtime error.
enum class ErrorNumber : int {
    DivisionByZero = 1,
    NullObject = 2,
    Subscript = 3,
    Mismatch = 4,
    Overflow = 5,
    Recursion = 6,
    NotCompiled = 7,
    UnknownName = 8,
    SystemFunction = 9,
    ExternalFunction = 10,
};

class Interpreter {
public:
    explicit Interpreter(Runtime& runtime);

    // Converts the arguments, fills up missing ones and writes `ref` arguments back.
    std::optional<Value> Invoke(Object& self, ScriptIndex script, std::span<Value> arguments = {});
    // The object's function of that name that takes that many arguments; kNoScript when it has none.
    static ScriptIndex FindFunction(const Object& object, std::wstring_view name, size_t argumentCount);
    // Calls the getter or setter of an indirect field.
    std::optional<Value> CallAccessor(Object& object, const std::wstring& name, std::span<Value> arguments = {});
    // What an indirect field's functions give now, converted to its type; an array comes as a copy.
    std::optional<Value> ReadIndirect(Object& object, const Field& field);
    // Hands an element of an indirect array (`number` from 1) to its setter.
    bool WriteIndirectElement(Object& object, const Field& field, int number, Value value);
    // Code from the compiler's generateExpression. A failure leaves nothing pending.
    std::optional<Value> Evaluate(const Frame& frame, Code& code);
    Code& CodeOf(Class& holder, Script& script);

    ObjectRef Instantiate(Class& cls, Object* parent = nullptr);
    bool Destroy(Object& object);
    std::optional<Value> DefaultValue(const Type& type);
    // Arrays and structures come out as copies.
    bool Convert(Value& value, const Type& type);
    // Gives a group's variables their initial values, once.
    bool PrepareStatics(Group& group);
    void ClearStatics();
    // Builds the instance with no event running, and with global variables of its own.
    ObjectRef InstantiateForDesign(Class& cls);
    bool IsDesigning() const { return m_isDesigning; }

    // Always false, to be returned.
    bool Raise(ErrorNumber number, std::wstring text);
    // The pending exception.
    ObjectRef exception;

    std::span<Frame> Frames() { return m_frames; }
    // Asks for the debugger or profiler before every statement, and after every store.
    void SetAttention(bool atStatements, bool atStores);
    // The innermost frame goes on behind that instruction once the debugger has resumed.
    void RequestJump(int position) { m_jump = position; }

private:
    bool Execute(size_t depth);
    bool Step(Frame& frame, Instruction instruction);
    bool RareStep(Frame& frame, Instruction instruction);
    bool Unwind(size_t depth);
    bool TakeRequestedJump();
    bool AfterStop();
    bool AfterStore();
    bool Throw(ObjectRef thrown);
    bool Check(Outcome outcome);

    void Push(Value value) { *m_top++ = std::move(value); }
    Value Pop() { return std::move(*--m_top); }
    void DropTo(Value* top);
    bool Reserve(size_t values);

    bool Binary(Op op);
    bool RunSql(const SqlStatement& statement);
    bool WithinLimit(TypeId counterType);
    bool JumpUnless(Frame& frame, int target);
    Value* Static(GroupId group, int slot);
    Object* Dereference(const Value& value);
    Object* FieldOwner(const Value& value, int field);
    bool LoadField(int field);
    bool StoreField(int field);
    Value* Element(Value* operands, int dimensions, bool mayGrow);
    bool LoadElement(int dimensions, bool mayGrow);
    bool StoreElement(int dimensions);
    bool PushResult(std::optional<Value> value);

    bool Call(const CallSite& site);
    bool FitArguments(const Slot& slot, Value* arguments);
    bool Post(Object* self, ScriptIndex script, Value* receiver);
    ScriptIndex FindByName(Class& cls, const CallSite& site);
    bool Begin(const Slot& slot, ScriptIndex script, Value* receiver, const CallSite* site);
    bool CallNative(const Slot& slot, Value* receiver);
    bool CallExternal(const Slot& slot, Value* receiver);
    bool Enter(Code& code, Class& holder, ScriptIndex script, Value* receiver, const CallSite* site);
    void Leave();
    void FinishCall(const CallSite& site, Value* receiver);
    bool RunFrom(size_t depth);
    std::optional<Value> Run(Code& code, Class& holder, Object* self, std::span<const Value> arguments = {});

    bool Create(Class& cls, Object* creator);
    bool CreateUsing(Frame& frame);
    bool InitializeFields(Object& object, Class& cls);
    bool ConvertArray(Value& value, const Type& type);
    bool ConvertObject(Value& value, const Type& type);
    bool CopyInstance(Value& value);
    bool Grow(Array& array, size_t size);
    bool MayNest();

    Runtime& m_runtime;
    std::vector<Value> m_stack;
    Value* m_top = nullptr;
    // The row that the last SQL statement fetched, until the script has stored it.
    std::vector<Value> m_sqlRow;
    std::vector<Frame> m_frames;
    Value m_result;
    std::uint64_t m_lastFrameSerial = 0;
    int m_nesting = 0;
    bool m_isRaising = false;
    bool m_isDesigning = false;
    bool m_attendsStatements = false;
    bool m_attendsStores = false;
    std::optional<int> m_jump;
    std::vector<Group*> m_prepared;
};

} // namespace kz::vm
