// Scripts that call functions of other DLLs: the fixture library's and the system's.

#include "support/encoding.h"
#include "tests/harness/script_session.h"

namespace kz::test {
namespace {

// Runs scripts that call functions in the fixture DLL and in kernel32, and compares the text of
// each result. These declarations are handed to Evaluate by the table tests and cover plain calls,
// an alias, references and the "system library" form, where the function gets a call record
// instead of native arguments. Two of them name a missing function and a missing DLL, yet the
// other scripts run with them in place, as a declaration is resolved by the call.
constexpr wchar_t kExternals[] =
    LR"(function double ext_mix (integer a, double b, real c, longlong d, long e, double f) library "external_functions.dll"
function real ext_half (real x) library "external_functions.dll"
function integer negate (integer x) library "external_functions.dll" alias for "ext_negate"
function long ext_shout (ref string text, ref long length) library "external_functions.dll"
function string ext_greet (string name) library "external_functions.dll"
function string ext_describe (string name, long count, string parts[], ref string echo, ref string pieces[]) system library "external_functions.dll"
function long ext_refuse () system library "external_functions.dll"
function long ext_absent () library "external_functions.dll"
function long ext_nowhere () library "no_such_library.dll"
function ulong lstrlenW (string text) library "kernel32.dll")";

struct Case {
    const wchar_t* script;
    // The value as text, or "!class: message" when the script ends in an uncaught error.
    const wchar_t* result;
};

TEST(ExternalCalls, PassNumbersTextsAndReferences)
{
    ScriptSession session;
    // ext_mix adds 1 + 0.5 + 0.25 + 10000000000 - 2 + 0.125, so an argument taken from the wrong
    // place or cut to 32 bits changes the sum. ext_shout changes the text in place and gives 5
    // both through the reference and as its result, hence QUIET55. A null string arrives as a null
    // pointer, and the null pointer returned becomes a null string.
    const Case cases[] = {
        {L"return ext_mix(1, 0.5, 0.25, 10000000000, -2, 0.125)", L"9999999999.875"},
        {L"return ext_half(3)", L"1.5"},
        {L"return negate(-32767)", L"32767"},
        {L"return lstrlenW('four')", L"4"},
        {L"string s = 'quiet'; long n; long r; r = ext_shout(s, n); return s + String(n) + String(r)", L"QUIET55"},
        {L"return ext_greet('you')", L"hello, you"},
        {L"string s; SetNull(s); return IsNull(ext_greet(s))", L"true"},
    };
    for (const auto& [script, result] : cases)
        EXPECT_EQ(session.Evaluate(script, L"", kExternals), result) << ToUtf8(script);
}

TEST(ExternalCalls, SystemLibraryFunctionsUseTheCallRecord)
{
    ScriptSession session;
    // The parts a, b, c come back reversed, so pieces[1] is c, pieces[3] is a and the upper bound
    // is 3. With a null name the result is null, but echo is still set, to a bare "!". A function
    // that returns 0 has refused the call, which the script sees as a runtime error.
    const Case cases[] = {
        {L"string echo, pieces[], parts[] = {'a', 'b', 'c'}\nstring r = ext_describe('n', 3, parts, echo, pieces)\n"
         L"return r + ' ' + echo + ' ' + pieces[1] + pieces[3] + String(UpperBound(pieces))",
         L"n/3/abc n! ca3"},
        {L"string echo, pieces[], parts[], name\nSetNull(name)\nreturn IsNull(ext_describe(name, 0, parts, echo, "
         L"pieces)) and echo = '!'",
         L"true"},
        {L"return ext_refuse()", L"!runtimeerror: Error calling external function ext_refuse"},
    };
    for (const auto& [script, result] : cases)
        EXPECT_EQ(session.Evaluate(script, L"", kExternals), result) << ToUtf8(script);
}

TEST(ExternalCalls, MissingLibrariesAndFunctionsAreRuntimeErrors)
{
    ScriptSession session;
    // A DLL that can't be opened and a DLL without the named export give different messages.
    EXPECT_EQ(session.Evaluate(L"return ext_nowhere()", L"", kExternals),
              L"!runtimeerror: Error opening DLL library no_such_library.dll for external function ext_nowhere");
    EXPECT_EQ(session.Evaluate(L"return ext_absent()", L"", kExternals),
              L"!runtimeerror: Error calling external function ext_absent: external_functions.dll does not export "
              L"ext_absent");
}

TEST(ExternalCalls, ASystemLibraryFunctionOpensAWindowWithAParameter)
{
    ScriptSession session;
    session.Write(L"w_probe.srw", WindowSource(L"w_probe"));
    // The text goes to StringParm and the number to NumberParm. The second opening leaves
    // StringParm as it was, so both can be read at the end: 1, true, hello, 42.
    EXPECT_EQ(session.Evaluate(L"w_probe w\nstring s = String(ext_open(w, 'hello')) + String(IsValid(w))\nClose(w)\n"
                               L"ext_open(w, 42)\nClose(w)\nreturn s + Message.StringParm + String(Message.NumberParm)",
                               L"",
                               L"function integer ext_open (ref w_probe w, any parm) system library "
                               L"\"external_functions.dll\""),
              L"1truehello42");
}

TEST(ExternalCalls, ObjectsCallTheirLocalExternalFunctions)
{
    ScriptSession session;
    session.WriteObject(
        L"n_text", L"nonvisualobject",
        L"type prototypes\nfunction ulong lstrlenW (string text) library \"kernel32.dll\"\n"
        L"end prototypes\npublic function long of_length (string s);return lstrlenW(s)\nend function\n");
    // The declaration serves the object's own function (3 characters) and a call through the
    // object from outside (2 characters), 5 together.
    EXPECT_EQ(session.Evaluate(L"n_text n\nn = create n_text\nreturn n.of_length('abc') + n.lstrlenW('de')"), L"5");
}

} // namespace
} // namespace kz::test
