// What scripts compute, run by the real interpreter.

#include "kz/runtime/objects.h"
#include "support/encoding.h"
#include "support/text.h"
#include "tests/harness/script_session.h"

namespace kz::test {
namespace {

// Pairs a script with the text its result must have; the tests run such pairs through one fixture
// and compare. A script is compiled as the function f_test, together with the global variables it
// is given. The expected text is the returned value, "!class: message" for an uncaught error, or
// the compiler's message if the script does not compile. Classes and functions that the scripts
// use are written into the session first, and those that name a global depend on the test passing
// its declaration along.
struct Case {
    const wchar_t* script;
    const wchar_t* result;
};

class Language : public testing::Test {
protected:
    // Runs the cases one after another with the same declarations of globals; a mismatch is
    // reported with its script and the next case still runs.
    void Expect(std::initializer_list<Case> cases, std::wstring_view globals = L"")
    {
        for (const auto& [script, result] : cases)
            EXPECT_EQ(session.Evaluate(script, globals), result) << ToUtf8(script);
    }

    ScriptSession session;
};

TEST_F(Language, Arithmetic)
{
    // The power binds tighter than the minus sign, so -2 ^ 2 is -4. Division of integers keeps its
    // fraction until it is assigned to an integer, which cuts 3.5 to 3, while decimals round half
    // away from zero: -0.25 becomes -0.3. Mod takes the sign of its first argument. A dash may be
    // part of a name: in the last case a-b is a variable holding 4, and a is 7 after the
    // subtraction, so 4 * 10 + 7 - 2 gives 45.
    Expect({
        {L"return 2 + 3 * 4 - -1", L"15"},
        {L"return -2 ^ 2", L"-4"},
        {L"return 7 / 2", L"3.5"},
        {L"integer i = 7 / 2; return i", L"3"},
        {L"integer i = 32767; i++; return i", L"-32768"},
        {L"ulong u = -1; return u", L"4294967295"},
        {L"return 0.1 + 0.2 = 0.3", L"true"},
        {L"return 1.10 * 3", L"3.30"},
        {L"decimal{2} d = 2 / 3; return d", L"0.67"},
        {L"decimal{1} d = -0.25; return d", L"-0.3"},
        {L"return 1.0 / 8", L"0.125"},
        {L"real r = 0.1; return String(r) + String(r = 0.1)", L"0.1true"},
        {L"return 1e3 + Mod(7, 4) + Abs(-2)", L"1005"},
        {L"return Mod(0.3, 0.1) + Mod(-7.25, 2)", L"-1.25"},
        {L"return String(Round(2.345, 2)) + String(Round(-1250.5, -2))", L"2.35-1300"},
        {L"long a-b = 4, a = 9, b = 2; a -= b; return a-b * 10 + a - b", L"45"},
    });
}

TEST_F(Language, TextsDatesAndNull)
{
    // In a text ~065 is a decimal and ~h42 a hexadecimal character code, giving A and B. Comments
    // nest, and & continues a line even inside a text. Positions count from 1, so the search from
    // 4 finds the second l of hello. Text that is no number converts to 0, as in Long('4x'). Null
    // spreads through sums and comparisons, but "or true" and "and false" still decide, and a null
    // condition takes the else branch. An any variable takes on the type of what it last received.
    Expect({
        {L"return 'a~tb~\"~~~065~h42' + \"it's\"", L"a\tb\"~ABit's"},
        {L"return \"one &\ntwo\" + &  // more\n '!' /* a /* nested */ comment */", L"one two!"},
        {L"return Left('hello', 2) + Mid('hello', 3, 99) + Right('hello', 1) + String(Pos('hello', 'l', 4) + Len(''))",
         L"helloo4"},
        {L"char c = 'xyz'; return c + Upper(c)", L"xX"},
        {L"return Integer(' 42 ') + Dec('0.5') + Long('4x')", L"42.5"},
        {L"return DateTime(2024-02-29, 10:20:30.5)", L"2024-02-29 10:20:30.500000"},
        {L"return Date('1899-12-31') < Date(1900, 1, 1)", L"true"},
        {L"long n; SetNull(n); return n + 1", L"null"},
        {L"string s; SetNull(s); return IsNull(Len(s))", L"true"},
        {L"boolean b; SetNull(b); return String(b or true) + String(b and false) + String(IsNull(not b))",
         L"truefalsetrue"},
        {L"long n; SetNull(n); if n = 0 or n <> 0 then return 'known' else return 'unknown'", L"unknown"},
        {L"any a = 5; a = String(a + 1) + 'x'; return ClassName(a) + a", L"string6x"},
        {L"Alignment a = Right!; return a = Right! and a <> Left!", L"true"},
    });
}

TEST_F(Language, Statements)
{
    // The counted loop passes 9, 7, 5, 3, 1, skips 7 and leaves at 1, hence 953. A byte counter
    // may run up to 255, the top of its range, and still end after 6 passes. The four loop forms
    // stop at 3, 2, 1 and 4; the third runs once because its test comes last. The six choose
    // values give a, -, a, c, c, b. The #if branch not taken may hold text that is no valid
    // script. After halt there is no result to give.
    Expect({
        {L"long n = 5\nif n < 3 then\nreturn 'a'\nelseif n < 6 then\nreturn 'b'\nelse\nreturn 'c'\nend if", L"b"},
        {L"long i; string s\nfor i = 9 to 1 step -2\nif i = 7 then continue\nif i = 1 then exit\ns += "
         L"String(i)\nnext\nreturn s",
         L"953"},
        {L"byte b; long n\nfor b = 250 to 255\nn++\nend for\nreturn n", L"6"},
        {L"long a, b, c, d\ndo while a < 3\na++\nloop\ndo until b = 2\nb++\nloop\ndo\nc++\nloop while "
         L"false\ndo\nd++\nloop until d > 3\n"
         L"return a * 1000 + b * 100 + c * 10 + d",
         L"3214"},
        {L"long i; string s\nfor i = 1 to 6\nchoose case i\ncase 1, 3\ns += 'a'\ncase is > 5\ns += 'b'\ncase 4 to 5\ns "
         L"+= 'c'\ncase else\ns += '-'\nend choose\nnext\nreturn s",
         L"a-accb"},
        {L"#if defined DEBUG then\nnonsense here\n#elseif defined KZNATIVE and not DEBUG then\nreturn 1\n#else\nreturn "
         L"2\n#end if",
         L"1"},
        {L"halt\nreturn 1", L"(the run did not reach its end)"},
    });
}

TEST_F(Language, ArraysAndStructuresAreValues)
{
    session.Write(L"s_point.srs", L"global type s_point from structure\nlong x\nstring tags[]\nend type");
    // One structure goes by reference and one by value, so the change to byvalue must not reach
    // the caller.
    session.WriteFunction(L"long f_change (ref s_point byref, s_point byvalue, ref long n)",
                          L"byref.x = 1; byvalue.x = 2; n += 10; return 0");
    // Counts its own calls, which reveals how often an index expression is evaluated.
    session.WriteFunction(L"long f_next ()", L"gl_calls++; return gl_calls");
    // Writing a[3] of an unbounded array makes it 3 long with zeros before: 300 + 0 + 7. Assigning
    // an array or structure copies it, nested arrays included, so p and q keep x and y. In the
    // call, p.x becomes 1, q.x stays 0 and n[1] grows from 5 to 15, which makes 115. The index of
    // a compound assignment is evaluated once: gl_calls is 1 and a[1] is 5, so 15.
    Expect(
        {
            {L"long a[]; a[3] = 7; return UpperBound(a) * 100 + a[2] + a[3]", L"307"},
            {L"long g[-1 to 1, 2]; g[-1, 2] = 5; return String(LowerBound(g)) + String(UpperBound(g, 2)) + "
             L"String(g[-1, 2] + g[1, 1])",
             L"-125"},
            {L"long a[] = {1, 2}, b[]; b = a; b[1] = 9; a[] = {a[1], 3, 4}; return a[1] * 10 + UpperBound(a)", L"13"},
            {L"s_point p, q; p.tags[2] = 'x'; q = p; q.tags[2] = 'y'; return p.tags[2] + q.tags[2]", L"xy"},
            {L"s_point all[]; all[2].tags[1] = 'deep'; return all[2].tags[1] + String(UpperBound(all))", L"deep2"},
            {L"s_point p, q; long n[] = {5}; f_change(p, q, ref n[1]); return p.x * 100 + q.x + n[1]", L"115"},
            {L"long a[3]; a[f_next()] += 5; return gl_calls * 10 + a[1]", L"15"},
        },
        L"long gl_calls");
}

TEST_F(Language, ObjectsInheritAndDispatch)
{
    // The destroy script writes to gs_log, so each script run with this class needs that global
    // declared. constructor2 is declared but has no script, which lets TriggerEvent show its
    // answer for that case.
    session.WriteObject(
        L"n_base", L"nonvisualobject\nevent type long ue_add (long n)\nevent ue_note ( )\nevent constructor2 ( )", LR"(
shared variables
long sl_made
end variables
type variables
string is_log = "b"
private long il_secret = 7
end variables
public function string of_name ();return "base"
end function
public function string of_greet ();sl_made++; return of_name() + String(il_secret + sl_made)
end function
public function string of_pick (long n);return "long"
end function
public function string of_pick (string s);return "string"
end function
event ue_add;return n + 1
end event
event ue_note;is_log += "note"
end event
on n_base.destroy
gs_log += "destroyed"
end on)");
    // Overrides the function, the event and the initial value of is_log, each of which a case
    // below reads through a variable of the ancestor's type.
    session.WriteObject(L"n_derived", L"n_base\nstring is_log = \"d\"", LR"(
public function string of_name ();return "derived of " + super::of_name()
end function
event ue_add;call super::ue_add;return AncestorReturnValue * 10
end event)");
    // The shared counter spans both objects: m's call makes it 1 and n's makes it 2, so 7 + 2
    // gives 9, and of_greet in the ancestor calls the descendant's of_name. ue_add(4) gives 5 in
    // the ancestor and 50 in the descendant. Of the two of_pick functions, 1.5 selects the one
    // taking a long. TriggerEvent gives 1 for an event with a script and -1 for one without.
    // Destroying through n makes m invalid too. A posted event has not yet run when the next
    // statement reads is_log.
    Expect(
        {
            {L"n_base n = create n_derived, m = create n_base; m.of_greet(); return n.is_log + n.of_greet()",
             L"dderived of base9"},
            {L"n_base n = create using 'n_derived'; return n.event ue_add(4)", L"50"},
            {L"n_base n = create n_base; return n.of_pick(1.5) + n.of_pick('x')", L"longstring"},
            {L"nonvisualobject n = create n_derived; return n.dynamic of_pick('x') + String(n.event dynamic ue_add(1))",
             L"string20"},
            {L"n_base n = create n_base; return String(n.TriggerEvent('ue_note')) + String(TriggerEvent(n, "
             L"'constructor2')) + n.is_log",
             L"1-1bnote"},
            {L"n_base n = create n_derived, m; m = n; destroy n; return gs_log + String(IsValid(m))",
             L"destroyedfalse"},
            {L"n_base n = create n_base; n.post event ue_note(); return n.is_log", L"b"},
        },
        L"string gs_log");
}

// An indirect field is read and written by its object's functions; only an instance variable can be one.
TEST_F(Language, IndirectFieldsAreReadAndWrittenByTheirFunctions)
{
    // Reading and writing use different formulas, so a result shows which function ran and how
    // often. il_lost names a setter that doesn't exist and a getter that fails; the class still
    // compiles, and the missing function is found when the field is written.
    session.WriteObject(L"n_gauge", L"nonvisualobject", LR"(
type variables
long il_raw = 2
indirect long il_level {of_setlevel(*value), of_getlevel()}
indirect long il_lost {of_nowhere(*value), of_getlost()}
indirect long il_steps[] {of_setstep(*dims, *subscripts, *value), of_getstep(*dims, *subscripts), of_countsteps()}
end variables
public function long of_countsteps ();return 3
end function
public function long of_getstep (unsignedinteger dims, long subscripts[]);return il_raw * dims + subscripts[1]
end function
public function long of_getlevel ();return il_raw * 10
end function
public function integer of_setlevel (long value);il_raw = value + 1
return 1
end function
public function long of_getlost ();long zero
return 1 / zero
end function
)");
    // The raw value starts at 2, so the level reads 20. Setting 4 stores 5, which reads back as
    // 50. The compound assignment reads 20, adds 1 and hands 21 to the setter, which stores 22.
    // Copying il_steps asks for the count, 3, and then for the elements: the third is 2 * 1 + 3 =
    // 5.
    Expect({
        {L"n_gauge g = create n_gauge; return g.il_level", L"20"},
        {L"n_gauge g = create n_gauge; g.il_level = 4; return String(g.il_raw) + ' ' + String(g.il_level)", L"5 50"},
        {L"n_gauge g = create n_gauge; g.il_level += 1; return g.il_raw", L"22"},
        {L"n_gauge g = create n_gauge; return g.il_lost", L"!dividebyzeroerror: Divide by zero"},
        {L"n_gauge g = create n_gauge; g.il_lost = 1",
         L"!runtimeerror: The class n_gauge has no function of_nowhere for an indirect variable."},
        {L"n_gauge g = create n_gauge; long l[]; l = g.il_steps; return String(UpperBound(l)) + ' ' + String(l[3])",
         L"3 5"},
    });
    // A script reads an indirect array as a copy, so it changes it only through the setter.
    EXPECT_EQ(session.Evaluate(L"n_gauge g = create n_gauge; g.il_steps[1] = 4"),
              L"f_test.f_test.1: Error C0022: The variable is constant or read-only.");
    // Both rules are about the declaration, so a rebuild is enough to show them and no script has
    // to use n_bad.
    session.WriteObject(L"n_bad", L"nonvisualobject",
                        L"shared variables\nindirect long sl_x {of_set(*value), of_get()}\nend variables\n");
    EXPECT_NE(session.Rebuild().find(L"Only instance variables can be indirect."), std::wstring::npos);
    // Replaces n_bad under the same name, so the next rebuild meets the second faulty declaration
    // instead of the first.
    session.WriteObject(L"n_bad", L"nonvisualobject",
                        L"type variables\nindirect long il_x[3] {of_set(*value), of_get()}\nend variables\n");
    EXPECT_NE(session.Rebuild().find(L"An indirect array has no bounds of its own."), std::wstring::npos);
}

TEST_F(Language, ExceptionsAndFinally)
{
    session.WriteObject(L"e_mine", L"exception", L"");
    // Throws with no catch of its own: the finally part runs, and the exception then goes on to
    // the caller.
    session.WriteFunction(
        L"long f_throw ()",
        L"e_mine e = create e_mine; e.SetMessage('mine')\ntry\nthrow e\nfinally\ngs_log += 'inner '\nend try");
    // The first pass finds gs_log empty and leaves both try blocks by continue, the second by
    // return. Both ways run the inner and then the outer finally part, so each pass adds "ab".
    session.WriteFunction(L"long f_leave ()", L"do\ntry\ntry\nif gs_log = '' then continue\nreturn 5\nfinally\ngs_log "
                                              L"+= 'a'\nend try\nfinally\ngs_log += 'b'\nend try\nloop");
    Expect(
        {
            {L"try\nf_throw()\ncatch (runtimeerror r)\nreturn 'wrong'\ncatch (exception e)\nreturn gs_log + "
             L"e.GetMessage()\nend try",
             L"inner mine"},
            {L"return String(f_leave()) + gs_log", L"5abab"},
            {L"try\ntry\nf_throw()\ncatch (e_mine e)\nreturn 1 / 0\nfinally\ngs_log += 'outer '\nend try\ncatch "
             L"(dividebyzeroerror e)\nreturn gs_log + String(e.Line) + e.RoutineName\nend try",
             L"inner outer 5f_test"},
            {L"return f_throw()", L"!e_mine: mine"},
        },
        L"string gs_log");
}

TEST_F(Language, FaultsAreScriptErrors)
{
    // Recursion without end, here through a function and in n_node through an event, must end in a
    // script error and not in a crash of the interpreter.
    session.WriteFunction(L"long f_forever (long n)", L"return f_forever(n + 1)");
    session.WriteObject(
        L"n_node", L"nonvisualobject\nevent ue_again ( )",
        L"type variables\nn_node link\nend variables\nevent ue_again;TriggerEvent('ue_again')\nend event");
    // An array with bounds refuses an index beyond them, and one without refuses a size that is
    // out of reach. A null object and a destroyed one give the same error. The counter of the
    // integer loop can't get past 32767 on its way to 40000. The last case is no fault: 100000
    // linked objects must be handled without trouble, and the counter ends one past the limit.
    Expect({
        {L"long n; return 1 / n", L"!dividebyzeroerror: Divide by zero"},
        {L"return Mod(1, 0)", L"!dividebyzeroerror: Divide by zero"},
        {L"n_node n; return n.link", L"!nullobjecterror: Null object reference"},
        {L"n_node n = create n_node; destroy n; return n.ClassName()", L"!nullobjecterror: Null object reference"},
        {L"long a[2]; return a[3]", L"!runtimeerror: Array boundary exceeded"},
        {L"long a[]; a[2000000000] = 1", L"!runtimeerror: Array boundary exceeded"},
        {L"return f_forever(1)", L"!runtimeerror: Too many nested calls"},
        {L"n_node n = create n_node; n.event ue_again()", L"!runtimeerror: Too many nested calls"},
        {L"any a = 'x'; long n = a", L"!runtimeerror: The value cannot be converted to long"},
        {L"n_node n = create using 'timing'",
         L"!runtimeerror: Cannot assign an object of type timing to a variable of type n_node"},
        {L"return 1e300 * 1e300", L"!runtimeerror: The result is out of range"},
        {L"real r = 1e300", L"!runtimeerror: The result is out of range"},
        {L"integer i\nfor i = 1 to 40000\nnext", L"!runtimeerror: The result is out of range"},
        {L"return Abs('x')", L"!runtimeerror: A number is expected"},
        {L"n_node head, n; long i\nfor i = 1 to 100000\nn = create n_node; n.link = head; head = n\nnext\nreturn i",
         L"100001"},
    });
}

TEST_F(Language, OptionsChangeTheMeaning)
{
    const wchar_t* script = L"long zero\nif zero = 0 or 1 / zero > 1 then return 'decided'";
    // By default both sides of "or" are evaluated, so the division fails although the left side is
    // already true.
    EXPECT_EQ(session.Evaluate(script), L"!dividebyzeroerror: Divide by zero");
    // Options belong to a session from its construction, so another meaning takes another session.
    const ScriptSession other(compileroption::ShortCircuit);
    EXPECT_EQ(other.Evaluate(script), L"decided");
    // Defined in lower case and tested in upper case, so the case of a symbol doesn't matter. No
    // variable called a-b exists here, and the expression is 3 - 1.
    cmp_DefineSymbol(other.Compiler(), L"debug", true);
    EXPECT_EQ(other.Evaluate(L"long a = 3, b = 1\n#if defined DEBUG then\nreturn a-b\n#end if"), L"2");
}

TEST_F(Language, RationalSearchPutsInstanceVariablesBeforeGlobals)
{
    // Gives the class an instance variable with the same name as a global. The function reads the
    // plain name first and then ::name, which means the global under either order of search.
    const auto nameSeenBy = [](const ScriptSession& owner) {
        owner.WriteObject(L"n_own", L"nonvisualobject",
                          L"type variables\nstring name = 'instance'\nend variables\n"
                          L"public function string of_name ();return name + ' ' + ::name\nend function");
        return owner.Evaluate(L"n_own n = create n_own; return n.of_name()", L"string name = 'global'");
    };
    // Without the option the plain name finds the global even inside the object that has its own.
    EXPECT_EQ(nameSeenBy(session), L"global global");
    EXPECT_EQ(nameSeenBy(ScriptSession(compileroption::RationalVariableSearch | compileroption::SuppressInformation)),
              L"instance global");
}

// The close event shows that it ran by its error.
TEST_F(Language, OnlyHaltCloseTriggersTheCloseEvent)
{
    RuntimeSession* runtime = session;
    for (const bool closes : {false, true}) {
        // The close event reads beyond an empty array, so the session's error flag tells whether
        // it ran: clear after plain halt, set after halt close. The run itself counts as done in
        // both cases.
        session.Write(L"sample.sra", ApplicationSource(Format(L"event open;halt %s\nend event\n"
                                                              L"event close;long a[]\na[1] = a[2]\nend event",
                                                              closes ? L"close" : L"")));
        EXPECT_TRUE(session.Run());
        EXPECT_EQ(runtime->error, closes);
    }
}

TEST_F(Language, EveryRunStartsWithFreshGlobals)
{
    // A value kept from an earlier run would make the second result 12.
    EXPECT_EQ(session.Evaluate(L"gl_count++; return gl_count", L"long gl_count = 10"), L"11");
    EXPECT_TRUE(session.Run());
    EXPECT_EQ(session.Evaluate(L"gl_count++; return gl_count", L"long gl_count = 10"), L"11");
}

TEST_F(Language, AnUncaughtErrorEndsTheRunUnlessTheApplicationHandlesIt)
{
    RuntimeSession* runtime = session;
    const std::wstring open = L"event open;long a[]\na[1] = a[2]\nend event\n";
    session.Write(L"sample.sra", ApplicationSource(open));
    EXPECT_TRUE(session.Run());
    // Without a systemerror event the run still returns true, and the failure shows in the flag
    // alone.
    EXPECT_TRUE(runtime->error);

    // The handler does nothing if the line is right and divides by zero if it is not, so a clear
    // flag proves both that the error was handled and that its line was 2.
    session.Write(
        L"sample.sra",
        ApplicationSource(open + L"event systemerror;if error.Line <> 2 then error.Number = 1 / 0\nend event"));
    EXPECT_TRUE(session.Run());
    EXPECT_FALSE(runtime->error);
}

// At design time an initial value that does not compile is skipped; in a run it would be an error.
TEST_F(Language, EverySystemClassCanBeCreated)
{
    int count = 0;
    const HeapBlock<NamedClass> classes(vm_GroupListClasses(session, kSystemGroup, kRootClass, &count));
    // Guards against an empty or cut list, with which the script would pass while creating little
    // or nothing.
    ASSERT_GT(count, 90);
    // One variable of this type receives all the objects in turn, so the script needs no
    // declaration for the separate classes.
    std::wstring script = L"rootling created\n";
    for (const NamedClass& cls : std::span(classes.get(), count))
        script += Format(L"created = create %s\n", cls.name);
    // The text comes back just when the statements before it succeeded; otherwise the result holds
    // the error, which differs from it.
    EXPECT_EQ(session.Evaluate(script + L"return 'all'"), L"all");
}

} // namespace
} // namespace kz::test
