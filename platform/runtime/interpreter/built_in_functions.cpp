// The system functions that need no window (docs/quillon.md).

#include "platform/runtime/interpreter/host_hooks.h"
#include "platform/runtime/interpreter/runtime.h"
#include "platform/runtime/model/conversion.h"

#include <cmath>

namespace kz::vm {
namespace {

const std::wstring& TextArgument(const NativeCall& call, size_t index = 0)
{
    return call.arguments[index].AsText();
}

// A length, or a position counted from `first`, within the text of the first argument.
size_t CountArgument(const NativeCall& call, size_t index, int first = 0)
{
    // The size is held as a signed 64-bit number so that a negative count clamps to 0 instead of
    // wrapping. With the text "abcd", a count of 9 becomes 4 and a count of -1 becomes 0. An
    // argument that was not passed gives the whole size, which lets the short form of Mid share
    // the code of the long one.
    const std::int64_t size = TextArgument(call).size();
    return index < call.arguments.size() ? std::clamp<std::int64_t>(call.arguments[index].AsWhole() - first, 0, size)
                                         : size;
}

// Object functions may also be called with the object as their first argument.
Object* Target(const NativeCall& call)
{
    // Argument 0 is read only when there is no self, because a member call such as ClassName() has
    // no arguments.
    return call.self ? call.self : ValidObject(call.arguments[0]);
}

// 1 when the event has a script, else -1.
template <bool IsPosted>
void RunEvent(NativeCall& call)
{
    Runtime& runtime = RuntimeOf(&call.session);
    Object* target = Target(call);
    // The name is the last argument both with and without a leading target, so back() finds it in
    // either form.
    const ScriptIndex script = target ? target->cls.Scripts().FindEvent(call.arguments.back().AsText()) : kNoScript;
    const Slot* slot = target && script >= kFirstEventEntry ? target->cls.Scripts().At(script) : nullptr;
    // The result is set before the event runs, and what the event itself returns is dropped.
    // Invoke runs the script to its end here; CallNative checks for a pending exception once this
    // function returns.
    call.result = Value::Whole(slot && slot->body ? 1 : -1);
    if (slot && IsPosted)
        runtime.run.Post(*target, script, {});
    else if (slot)
        runtime.interpreter.Invoke(*target, script);
}

void ClassName(NativeCall& call)
{
    const Class* cls = Target(call) ? &Target(call)->cls : nullptr;
    if (!cls && call.arguments[0].Type() == kEnumValue)
        cls = call.session.SystemClassAt(call.arguments[0].Enumeration());
    // Argument 0 may be read only once cls is known to be null, since the member form has no
    // arguments. A value of type Void is reported under the name of `any`.
    const TypeId type = cls || call.arguments[0].Type() == datatype::Void ? datatype::Any : call.arguments[0].Type();
    call.result = Value::Text(cls ? cls->Name() : OrEmpty(BuiltInTypeName(type)));
}

// Bound picks the upper or the lower member, so one body serves UpperBound and LowerBound.
// Dimensions count from 1, and 1 is the default. The range test guards the index dimension - 1:
// asking for dimension 3 of a two-dimensional array gives -1.
template <std::int32_t ArrayBound::*Bound>
void ArrayLimit(NativeCall& call)
{
    const Array* array = call.arguments[0].AsArray();
    const std::int64_t dimension = call.arguments.size() > 1 ? call.arguments[1].AsWhole() : 1;
    const tagArrayBounds bounds = array ? array->Bounds() : tagArrayBounds{};
    call.result =
        Value::Whole(dimension >= 1 && dimension <= bounds.dimensions ? bounds.bounds[dimension - 1].*Bound : -1);
}

void ToText(NativeCall& call)
{
    const Value& value = call.arguments[0];
    std::wstring text = ValueText(value);
    // A moment on a whole second loses its empty fraction, so 10:15:00.000000 becomes 10:15:00,
    // while 10:15:00.500000 keeps all six digits. The type test is needed because an ordinary text
    // may end in the same characters and must come back unchanged.
    constexpr std::wstring_view kNoFraction = L".000000";
    if (IsMomentType(value.Type()) && text.ends_with(kNoFraction))
        text.resize(text.size() - kNoFraction.size());
    call.result = Value::Text(std::move(text));
}

// The declared return type does the rest. A text that is no number gives 0.
void ToNumber(NativeCall& call)
{
    const Value& value = call.arguments[0];
    // A number passes through with its own type. CallNative then converts it to the type in the
    // signature, which is why six functions, from Integer to Dec, can share this body.
    call.result = IsNumberType(value.Type()) ? value : ParseNumber(ValueText(value)).value_or(Value::Whole(0));
}

template <TypeId Moment>
void ToMoment(NativeCall& call)
{
    const Value& value = call.arguments[0];
    if (!IsMomentType(value.Type())) {
        call.result = ParseMoment(ValueText(value), Moment).value_or(Value::Whole(0, Moment));
        return;
    }
    // A raw moment counts microseconds. TimeOfDay splits off the part within the day: Time keeps
    // that part, Date keeps the rest, and DateTime keeps both.
    const std::int64_t time = TimeOfDay(value.Raw());
    call.result = Value::Whole(Moment == datatype::Time   ? time
                               : Moment == datatype::Date ? value.Raw() - time
                                                          : value.Raw(),
                               Moment);
}

void DateOfParts(NativeCall& call)
{
    const auto date = MakeDate(call.arguments[0].AsWhole(), call.arguments[1].AsWhole(), call.arguments[2].AsWhole());
    // Parts that make no date give raw 0, the same value that ToMoment gives for a text it cannot
    // read.
    call.result = date.value_or(Value::Whole(0, datatype::Date));
}

template <TypeId Moment>
void Clock(NativeCall& call)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    // At 10:15:30.250 this is 36,930,250 milliseconds. A whole day of them fits an int, but the
    // multiplication by 1000 below does not, so the variable has 64 bits.
    const std::int64_t milliseconds = ((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds;
    call.result = Moment == datatype::Time ? Value::Whole(milliseconds * 1000, Moment)
                                           : MakeDate(now.wYear, now.wMonth, now.wDay).value_or(Value());
}

void Mid(NativeCall& call)
{
    // Mid("abcdef", 3, 2) starts at offset 3 - 1 = 2 and gives "cd". A start past the end clamps
    // to the size, where substr returns an empty text; any larger offset would make it throw.
    call.result = Value::Text(TextArgument(call).substr(CountArgument(call, 1, 1), CountArgument(call, 2)));
}

void Pos(NativeCall& call)
{
    const size_t start = call.arguments.size() > 2 ? CountArgument(call, 2, 1) : 0;
    // An empty sought text counts as not found, although find would report a match at the start
    // position.
    const size_t found =
        TextArgument(call, 1).empty() ? std::wstring::npos : TextArgument(call).find(TextArgument(call, 1), start);
    // Positions count from 1, which leaves 0 to mean not found. Pos("banana", "an", 3) searches
    // from offset 2, finds offset 3 and returns 4.
    call.result = Value::Whole(found == std::wstring::npos ? 0 : found + 1);
}

// Exact for whole numbers and decimals: in floating point, 0.3 is no multiple of 0.1.
Value Remainder(const Value& dividend, const Value& divisor)
{
    if (!IsFloatType(dividend.Type()) && !IsFloatType(divisor.Type())) {
        // Both operands are brought to the larger scale so that their digits can be divided as
        // integers. For 7.5 and 2 the scale is 1, and 75 % 20 = 15 gives 1.5. If either one cannot
        // be rescaled, the floating-point remainder below is used.
        const int scale = std::max(dividend.Scale(), divisor.Scale());
        const auto first = WithScale(dividend, scale);
        const auto second = WithScale(divisor, scale);
        if (first && second) {
            // The smallest 64-bit number % -1 overflows, and the remainder by -1 is 0 for every
            // whole number, so the division is skipped. Mod has already turned a zero divisor
            // away.
            const std::int64_t digits = second->Raw() == -1 ? 0 : first->Raw() % second->Raw();
            return scale == 0 ? Value::Whole(digits, datatype::LongLong) : Value::Decimal(digits, scale);
        }
    }
    return Value::Float(std::fmod(dividend.AsDouble(), divisor.AsDouble()));
}

// Abs and Mod take `any`, so the compiler lets every value through.
bool RequireNumbers(const NativeCall& call)
{
    // Null needs no test here: both functions take their arguments by value, and CallNative does
    // not run a system function that gets null that way.
    return std::ranges::all_of(call.arguments, IsNumberType, &Value::Type)
           || RuntimeOf(&call.session).interpreter.Raise(ErrorNumber::Mismatch, L"A number is expected");
}

void Abs(NativeCall& call)
{
    // The result starts as a copy of the argument, so it keeps the number's type and is negated in
    // place.
    call.result = call.arguments[0];
    if (RequireNumbers(call) && call.result.AsDouble() < 0)
        ApplyUnary(Op::Negate, call.result);
}

void Mod(NativeCall& call)
{
    if (!RequireNumbers(call))
        return;
    if (call.arguments[1].AsDouble() == 0)
        RuntimeOf(&call.session).interpreter.Raise(ErrorNumber::DivisionByZero, L"Divide by zero");
    else
        call.result = Remainder(call.arguments[0], call.arguments[1]);
}

// Negative places round to tens, hundreds and so on.
void Round(NativeCall& call)
{
    const Value& number = call.arguments[0];
    const int places = call.arguments[1].AsInt();
    if (places >= 0) {
        // If the number cannot be held with that many places, it comes back unchanged.
        call.result = WithScale(number, places).value_or(number);
        return;
    }
    // For Round(1270, -2), zeros is 2: the digits 1270 are read as 12.70, rounded to 13 at scale
    // 0, and multiplied by 100 to give 1300. The count is capped at the largest decimal scale.
    const int zeros = std::min(-places, kMaxDecimalScale);
    call.result = *WithScale(Value::Decimal(number.AsWhole(), zeros), 0);
    ApplyBinary(Op::Multiply, call.result, Value::Whole(PowerOfTen(zeros), datatype::LongLong));
}

// Functions called on an object, which arrives as call.self. The global table repeats most of them
// with the object as an argument and uses the same bodies.
constexpr SystemFunction kRootFunctions[] = {
    {L"string ClassName()", ClassName},
    {L"rootling GetParent()",
     [](NativeCall& call) { call.result = Value::Of(call.self ? call.self->parent.Get() : nullptr); }},
    {L"integer TriggerEvent(string name)", RunEvent<false>},
    {L"integer PostEvent(string name)", RunEvent<true>},
};

// How a parameter is passed decides whether the body sees null, because CallNative skips the body
// when a by-value argument is null. IsNull, IsValid and SetNull therefore take readonly or ref
// parameters; with a plain `any`, IsNull could not answer for null.
constexpr SystemFunction kGlobalFunctions[] = {
    {L"string ClassName(readonly any value)", ClassName},
    {L"integer TriggerEvent(rootling target, string name)", RunEvent<false>},
    {L"integer PostEvent(rootling target, string name)", RunEvent<true>},
    {L"boolean IsValid(readonly any target)",
     [](NativeCall& call) { call.result = Value::Boolean(ValidObject(call.arguments[0])); }},
    {L"boolean IsNull(readonly any value)",
     [](NativeCall& call) { call.result = Value::Boolean(call.arguments[0].IsNull()); }},
    {L"integer SetNull(ref any target)",
     [](NativeCall& call) {
         // This writes to the argument's slot on the stack. FinishCall copies the slot back to the
         // caller's variable through the call site's write-backs.
         call.arguments[0] = Value();
         call.result = Value::Whole(1);
     }},
    {L"long UpperBound(readonly any list)", ArrayLimit<&ArrayBound::upper>},
    {L"long UpperBound(readonly any list, long dimension)", ArrayLimit<&ArrayBound::upper>},
    {L"long LowerBound(readonly any list)", ArrayLimit<&ArrayBound::lower>},
    {L"long LowerBound(readonly any list, long dimension)", ArrayLimit<&ArrayBound::lower>},

    {L"string String(any value)", ToText},
    {L"integer Integer(any value)", ToNumber},
    {L"long Long(any value)", ToNumber},
    {L"longlong LongLong(any value)", ToNumber},
    {L"real Real(any value)", ToNumber},
    {L"double Double(any value)", ToNumber},
    {L"decimal Dec(any value)", ToNumber},
    {L"boolean IsNumber(string text)",
     [](NativeCall& call) { call.result = Value::Boolean(ParseNumber(TextArgument(call)).has_value()); }},
    {L"character Char(unsignedinteger code)",
     [](NativeCall& call) { call.result = Value::Whole(call.arguments[0].Raw(), datatype::Character); }},
    {L"unsignedinteger Asc(character letter)",
     [](NativeCall& call) { call.result = Value::Whole(call.arguments[0].Raw()); }},

    {L"date Date(any value)", ToMoment<datatype::Date>},
    {L"date Date(long year, long month, long day)", DateOfParts},
    {L"time Time(any value)", ToMoment<datatype::Time>},
    {L"datetime DateTime(any value)", ToMoment<datatype::DateTime>},
    {L"datetime DateTime(date day, time moment)",
     [](NativeCall& call) {
         // Both raw values count microseconds and a date has no part within the day, so their sum
         // is the combined moment.
         call.result = Value::Whole(call.arguments[0].Raw() + call.arguments[1].Raw(), datatype::DateTime);
     }},
    {L"date Today()", Clock<datatype::Date>},
    {L"time Now()", Clock<datatype::Time>},

    {L"long Len(string text)", [](NativeCall& call) { call.result = Value::Whole(TextArgument(call).size()); }},
    {L"string Left(string text, long count)",
     [](NativeCall& call) { call.result = Value::Text(TextArgument(call).substr(0, CountArgument(call, 1))); }},
    {L"string Right(string text, long count)",
     [](NativeCall& call) {
         // Right("abcdef", 2) cuts from 6 - 2 = 4 and gives "ef". The count is clamped to the
         // size, so the subtraction cannot wrap.
         call.result = Value::Text(TextArgument(call).substr(TextArgument(call).size() - CountArgument(call, 1)));
     }},
    {L"string Mid(string text, long start)", Mid},
    {L"string Mid(string text, long start, long count)", Mid},
    {L"long Pos(string text, string sought)", Pos},
    {L"long Pos(string text, string sought, long start)", Pos},
    {L"string Trim(string text)",
     [](NativeCall& call) { call.result = Value::Text(std::wstring(Trim(TextArgument(call)))); }},
    {L"string Upper(string text)", [](NativeCall& call) { call.result = Value::Text(ToUpper(TextArgument(call))); }},
    {L"string Lower(string text)", [](NativeCall& call) { call.result = Value::Text(ToLower(TextArgument(call))); }},

    {L"any Abs(any number)", Abs},
    {L"any Mod(any dividend, any divisor)", Mod},
    {L"decimal Round(decimal number, integer places)", Round},
};

} // namespace

const LanguageFunctions& BuiltInFunctions()
{
    // Static storage keeps the returned reference valid after the function returns.
    static constexpr LanguageFunctions functions{kRootFunctions, kGlobalFunctions};
    return functions;
}

} // namespace kz::vm
