// Calls of ordinary exported functions: the arguments become machine words, and `ref` arguments point to copies that
// are read back.

#include "platform/runtime/interpreter/external_calls.h"
#include "platform/runtime/model/class.h"
#include "support/text.h"

#include <bit>
#include <cstring>

namespace kz::vm {
namespace {

constexpr int kMaxArguments = 16;

enum class Kind { Word, Wide, Float, Double, Text, Unsupported };

Kind KindOf(const Type& type)
{
    using namespace datatype;
    if (type.isArray)
        return Kind::Unsupported;
    switch (type.code) {
    case Integer:
    case Long:
    case UnsignedInteger:
    case UnsignedLong:
    case Boolean:
    case Character:
    case Byte:
    case ObjHandle: return Kind::Word;
    case LongLong: return Kind::Wide;
    case Real: return Kind::Float;
    case Double:
    case Decimal: return Kind::Double;
    case String: return Kind::Text;
    default: return Kind::Unsupported;
    }
}

// A whole number as the callee sees a value of that type.
std::int64_t Narrowed(std::int64_t word, TypeId type)
{
    using namespace datatype;
    switch (type) {
    case Integer: return static_cast<std::int16_t>(word);
    case Long: return static_cast<std::int32_t>(word);
    case UnsignedInteger:
    case Character: return static_cast<std::uint16_t>(word);
    case UnsignedLong: return static_cast<std::uint32_t>(word);
    case Byte: return static_cast<std::uint8_t>(word);
    case Boolean: return static_cast<std::int32_t>(word) != 0;
    case ObjHandle: return static_cast<std::intptr_t>(word);
    default: return word;
    }
}

// The storage behind a `ref` argument, and the text buffer of a string.
struct Argument {
    Kind kind = Kind::Word;
    bool byReference = false;
    std::uint64_t bits = 0; // what is passed
    std::uint64_t cell = 0; // what a reference points to
    std::vector<wchar_t> text;
};

std::uint64_t FloatBits(float number)
{
    return std::bit_cast<std::uint32_t>(number);
}

void Prepare(Argument& argument, const Value& value)
{
    const bool byReference = argument.byReference;
    switch (argument.kind) {
    case Kind::Word:
    case Kind::Wide: argument.cell = static_cast<std::uint64_t>(value.IsNull() ? 0 : value.AsWhole()); break;
    case Kind::Float: argument.cell = FloatBits(value.IsNull() ? 0.0f : static_cast<float>(value.AsDouble())); break;
    case Kind::Double: argument.cell = std::bit_cast<std::uint64_t>(value.IsNull() ? 0.0 : value.AsDouble()); break;
    case Kind::Text:
        argument.text.assign(value.AsText().begin(), value.AsText().end());
        argument.text.push_back(L'\0');
        argument.bits = value.IsNull() && !byReference ? 0 : reinterpret_cast<std::uintptr_t>(argument.text.data());
        return;
    case Kind::Unsupported: return;
    }
    argument.bits = byReference ? reinterpret_cast<std::uintptr_t>(&argument.cell) : argument.cell;
}

Value ReadBack(const Argument& argument, const Type& type)
{
    switch (argument.kind) {
    case Kind::Text: return Value::Text(argument.text.data());
    case Kind::Float: return Value::Float(std::bit_cast<float>(static_cast<std::uint32_t>(argument.cell)), type.code);
    case Kind::Double: return Value::Float(std::bit_cast<double>(argument.cell), type.code);
    default: return Value::Whole(Narrowed(static_cast<std::int64_t>(argument.cell), type.code), type.code);
    }
}

enum class Returns { Word, Float, Double };

struct Outcome {
    std::uint64_t word = 0;
    double real = 0;
};

#if defined(__x86_64__)

// On x64 every argument takes one slot, and a floating one of the first four also its vector register, which a
// variadic call fills as well. Passing more slots than the callee reads is harmless: the caller clears them away.
template <typename R, typename... First>
R CallSlots(FARPROC function, const std::uint64_t* s)
{
    using Variadic = R (*)(...);
    const auto target = reinterpret_cast<Variadic>(reinterpret_cast<void*>(function));
    const auto first = [s]<typename T>(int i) {
        if constexpr (std::is_same_v<T, double>)
            return std::bit_cast<double>(s[i]);
        else
            return s[i];
    };
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return target(first.template operator()<First>(static_cast<int>(I))..., s[4], s[5], s[6], s[7], s[8], s[9],
                      s[10], s[11], s[12], s[13], s[14], s[15]);
    }
    (std::index_sequence_for<First...>{});
}

template <typename R>
R CallByMask(FARPROC function, const std::uint64_t* s, unsigned floating)
{
    using W = std::uint64_t;
    using D = double;
    switch (floating & 0xF) {
    case 0x0: return CallSlots<R, W, W, W, W>(function, s);
    case 0x1: return CallSlots<R, D, W, W, W>(function, s);
    case 0x2: return CallSlots<R, W, D, W, W>(function, s);
    case 0x3: return CallSlots<R, D, D, W, W>(function, s);
    case 0x4: return CallSlots<R, W, W, D, W>(function, s);
    case 0x5: return CallSlots<R, D, W, D, W>(function, s);
    case 0x6: return CallSlots<R, W, D, D, W>(function, s);
    case 0x7: return CallSlots<R, D, D, D, W>(function, s);
    case 0x8: return CallSlots<R, W, W, W, D>(function, s);
    case 0x9: return CallSlots<R, D, W, W, D>(function, s);
    case 0xA: return CallSlots<R, W, D, W, D>(function, s);
    case 0xB: return CallSlots<R, D, D, W, D>(function, s);
    case 0xC: return CallSlots<R, W, W, D, D>(function, s);
    case 0xD: return CallSlots<R, D, W, D, D>(function, s);
    case 0xE: return CallSlots<R, W, D, D, D>(function, s);
    default: return CallSlots<R, D, D, D, D>(function, s);
    }
}

Outcome Invoke(FARPROC function, std::span<const Argument> arguments, Returns returns)
{
    std::uint64_t slots[kMaxArguments] = {};
    unsigned floating = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        slots[i] = arguments[i].bits;
        if (i < 4 && (arguments[i].kind == Kind::Float || arguments[i].kind == Kind::Double))
            floating |= 1u << i;
    }
    Outcome outcome;
    switch (returns) {
    case Returns::Word: outcome.word = CallByMask<std::uint64_t>(function, slots, floating); break;
    case Returns::Float: outcome.real = CallByMask<float>(function, slots, floating); break;
    case Returns::Double: outcome.real = CallByMask<double>(function, slots, floating); break;
    }
    return outcome;
}

#elif defined(__i386__)

// On x86 the arguments are pushed as 32-bit words, last first. The stack pointer is put back from a register that
// the callee keeps, so that both a callee that clears its arguments and one that leaves them are called right. A
// floating result is taken off the x87 stack only when `floating` asks for it, since nothing else may pop it.
std::uint64_t PushAndCall(FARPROC function, const std::uint32_t* words, int count, double* floating)
{
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    __asm__ volatile("movl %%esp, %%edi\n\t"
                     "testl %%ecx, %%ecx\n\t"
                     "jz 2f\n"
                     "1:\n\t"
                     "pushl -4(%%esi,%%ecx,4)\n\t"
                     "decl %%ecx\n\t"
                     "jnz 1b\n"
                     "2:\n\t"
                     "call *%%ebx\n\t"
                     "movl %%edi, %%esp\n\t"
                     "movl %5, %%ecx\n\t"
                     "testl %%ecx, %%ecx\n\t"
                     "jz 3f\n\t"
                     "fstpl (%%ecx)\n"
                     "3:"
                     : "=a"(low), "=d"(high), "+c"(count)
                     : "S"(words), "b"(function), "m"(floating)
                     : "edi", "memory", "cc");
    return std::uint64_t{high} << 32 | low;
}

Outcome Invoke(FARPROC function, std::span<const Argument> arguments, Returns returns)
{
    std::uint32_t words[kMaxArguments * 2] = {};
    int count = 0;
    for (const Argument& argument : arguments) {
        words[count++] = static_cast<std::uint32_t>(argument.bits);
        if ((argument.kind == Kind::Wide || argument.kind == Kind::Double) && !argument.byReference)
            words[count++] = static_cast<std::uint32_t>(argument.bits >> 32);
    }
    Outcome outcome;
    outcome.word = PushAndCall(function, words, count, returns == Returns::Word ? nullptr : &outcome.real);
    return outcome;
}

#else
#error "External calls are made for x86 and x64 only."
#endif

} // namespace

std::optional<Value> CallPlatformFunction(FARPROC function, const Slot& slot, std::span<Value> values,
                                          std::wstring& error)
{
    const Prototype& prototype = *slot.prototype;
    if (values.size() > kMaxArguments) {
        error = Format(L"The external function %s has more than %d arguments.", prototype.name, kMaxArguments);
        return std::nullopt;
    }
    std::vector<Argument> arguments(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        arguments[i].kind = KindOf(slot.parameterTypes[i]);
        if (arguments[i].kind == Kind::Unsupported) {
            error = Format(L"The argument %s of the external function %s has a type that cannot be passed.",
                           (*slot.parameters)[i].name, prototype.name);
            return std::nullopt;
        }
        arguments[i].byReference = (*slot.parameters)[i].passing == Passing::Reference;
        Prepare(arguments[i], values[i]);
    }
    const Type& result = slot.result;
    const Kind resultKind = result.code == datatype::Void ? Kind::Word : KindOf(result);
    if (resultKind == Kind::Unsupported) {
        error = Format(L"The external function %s returns a type that cannot be passed back.", prototype.name);
        return std::nullopt;
    }
    const Returns returns = resultKind == Kind::Float    ? Returns::Float
                            : resultKind == Kind::Double ? Returns::Double
                                                         : Returns::Word;
    const Outcome outcome = Invoke(function, arguments, returns);

    for (size_t i = 0; i < values.size(); ++i) {
        if (arguments[i].byReference)
            values[i] = ReadBack(arguments[i], slot.parameterTypes[i]);
    }
    switch (resultKind) {
    case Kind::Float:
    case Kind::Double: return result.code == datatype::Void ? Value() : Value::Float(outcome.real, result.code);
    case Kind::Text: {
        const auto* text = reinterpret_cast<const wchar_t*>(static_cast<std::uintptr_t>(outcome.word));
        return text ? Value::Text(text) : Value::Null(datatype::String);
    }
    default:
        return result.code == datatype::Void
                   ? Value()
                   : Value::Whole(Narrowed(static_cast<std::int64_t>(outcome.word), result.code), result.code);
    }
}

} // namespace kz::vm
