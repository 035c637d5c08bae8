#pragma once

// What the compiler makes of a script and the interpreter executes: flat code for a stack machine.

#include "platform/runtime/model/value.h"

#include <map>

namespace kz::vm {

// The comments give the operands `a` and `b`, and what the stack holds before and after.
enum class Op : std::uint16_t {
    Statement, // a: line; b: a breakpoint stands here
    Line,      // a: line of something at which no debugger stops
    Invalid,   // a statement that did not compile; a: constant with the reason
    Constant,  // a: constant; -> value
    Default,   // a: type; -> value
    Pop,

    LoadLocal,    // a: slot; -> value
    StoreLocal,   // a: slot; value ->
    LoadStatic,   // a: slot, b: group; -> value
    StoreStatic,  // a: slot, b: group; value ->
    LoadThis,     // -> object
    LoadParent,   // object -> object
    LoadField,    // a: field; object -> value
    StoreField,   // a: field; object value ->
    FieldChanged, // a: field of which an element was stored; object ->
    LoadElement,  // a: the array may grow, b: dimensions; array subscripts -> value
    StoreElement, // b: dimensions; array subscripts value ->
    MakeList,     // a: count; values -> array
    Convert,      // a: type; value -> value. Arrays and structures are copied.

    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    And,
    Or,
    Negate,
    Not,
    WithinLimit, // counter limit step -> boolean
    IsInstance,  // a: type; object -> boolean, false when not valid

    Jump,        // a: target
    JumpUnless,  // a: target; boolean ->
    JumpDecided, // a: target, b: the value that decides; boolean -> boolean
    Gosub,       // a: a finally block, b: slot for the way back
    GoBack,      // b: slot

    Call,        // a: call site; receiver arguments -> result
    Return,      // value ->
    Create,      // a: type; -> object
    CreateUsing, // class name -> object
    Destroy,     // object ->
    Throw,       // a: it has been thrown before; object ->
    Halt,        // a: trigger the application's close event

    Sql,       // a: SQL statement; transaction inputs -> boolean, a row came, for a statement that fetches
    SqlColumn, // a: column of the row that the last SQL statement fetched; -> value
};

// An embedded SQL statement. Its host variables are "?" marks in the text, bound to the inputs in their order.
struct SqlStatement {
    enum class Kind : std::uint8_t {
        Connect,
        Disconnect,
        Commit,
        Rollback,
        Immediate, // the one input is the text
        Run,       // insert, update, delete
        Select,    // a single row, into the outputs
        Open,      // a cursor
        Fetch,
        Close,
    };

    Kind kind;
    std::wstring text;
    std::wstring cursor;
    int inputs = 0;
    int outputs = 0;
};

struct Instruction {
    Op op;
    std::uint16_t b = 0;
    std::int32_t a = 0;
};

struct CallSite {
    enum class Binding { Virtual, Fixed, ByName };

    // After the call the argument's value is put into the caller's slot.
    struct WriteBack {
        int argument;
        int slot;
    };

    Binding binding = Binding::Virtual;
    Class* cls = nullptr; // Fixed: whose script runs
    ScriptIndex script = 0;
    std::wstring name;
    bool isEvent = false;
    bool isPosted = false;
    int argumentCount = 0;
    std::vector<WriteBack> writeBacks;
};

// An exception within [begin, end) is stored in the slot, and the code goes on at the target.
struct Handler {
    int begin;
    int end;
    int target;
    int slot;
};

struct Local {
    std::wstring name; // empty for the compiler's own slots
    Type type;
    bool isReadOnly = false;
    bool isConstant = false;
};

struct Code final : Counted {
    std::vector<Instruction> instructions;
    std::vector<Value> constants;
    std::vector<Type> types;
    std::vector<CallSite> sites;
    std::vector<SqlStatement> sqlStatements;
    std::vector<Handler> handlers; // inner before outer
    std::vector<Local> locals;     // the parameters first
    std::vector<Value> initialValues;
    std::map<int, int> breakableLines; // to the first statement's position
    int parameterCount = 0;
    int stackDepth = 0;
    // Which set of breakpoints the Statement instructions show.
    unsigned breakpointStamp = 0;
};

// Code, and the state of the class model for which it was made.
struct CachedCode {
    Ref<Code> code;
    unsigned generation = 0;
};

} // namespace kz::vm
