// What the compiler refuses, and what compiling a single text declares.

#include "kz/compiler/sql_declarations.h"
#include "kz/runtime/build.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/debug.h"
#include "kz/runtime/objects.h"
#include "support/encoding.h"
#include "support/text.h"
#include "tests/harness/script_session.h"

#include <random>

namespace kz::test {
namespace {

// Fixture that compiles single texts into a class and compares the messages word for word.
// GoogleTest builds a new fixture for each test, so what one test declares or deletes in its
// session never reaches the next. SetUp supplies an object with restricted members, a window and
// the window's button; most texts then go through Compile or CompileClicked, while tests of whole
// objects write an entry and rebuild the session. Further checks ask the vm_ and cmp_ functions
// what a compile left behind.
class Compiling : public testing::Test {
protected:
    void SetUp() override
    {
        // The fault cases depend on the access of these members: il_hidden may not be read from
        // the button, il_shown may be read but not assigned, of_inner may not be called, and
        // of_bump takes its argument by reference and so refuses the literal 5.
        session.WriteObject(L"n_safe", L"nonvisualobject",
                            L"type variables\nprivate long il_hidden\nprivatewrite long il_shown\nend variables\n"
                            L"protected function long of_inner ();return 0\nend function\npublic subroutine of_bump "
                            L"(ref long n);n++\nend subroutine");
        session.Write(L"w_main.srw", WindowSource(L"w_main"));
        window = session.Class(L"w_main");
        // The button is a class nested in the window, named with a backquote between the two
        // names. Scripts compiled here reach the window as parent.
        button = session.Class(L"w_main`cb_1");
    }

    // Returns the messages, so an empty string means the text compiled. The check inside ties the
    // returned flag to the messages: a refusal without a message, a message with success, or a
    // message left over from an earlier compile fails the test.
    std::wstring Compile(ClassHandle type, const std::wstring& text)
    {
        const bool compiled = cmp_CompileScript(session.Compiler(), type, text.c_str());
        EXPECT_EQ(compiled, session.Messages().empty());
        return session.Messages();
    }

    std::wstring CompileClicked(const std::wstring& body)
    {
        return Compile(button, L"event clicked;" + body + L"\r\nend event\r\n");
    }

    ScriptSession session;
    ClassHandle window;
    ClassHandle button;
};

TEST_F(Compiling, ReportsEachFaultAtItsLine)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"\n\nz = 1", L"(0003): Error C0015: Undefined variable: z"},
        {L"long n\nn = 'text'", L"(0002): Error C0020: Incompatible types: expected long, but found string."},
        {L"Text = Text + 1", L"(0001): Error C0020: Incompatible types in expression: string and long."},
        {L"n_missing n\nn = 1", L"(0001): Error C0010: Illegal data type: n_missing"},
        {L"long n, n", L"(0001): Error C0016: Duplicate variable: n"},
        {L"f_missing()", L"(0001): Error C0011: Unknown function name: f_missing"},
        {L"Len(1, 2)", L"(0001): Error C0021: Bad argument list for Len: (long, long)"},
        {L"n_safe n; n.of_bump(5)", L"(0001): Error C0022: A variable is needed here."},
        {L"n_safe n; long v = n.il_hidden", L"(0001): Error C0023: il_hidden of n_safe is not accessible from here."},
        {L"n_safe n; n.il_shown = n.il_shown", L"(0001): Error C0022: The variable is constant or read-only."},
        {L"n_safe n; n.of_inner()", L"(0001): Error C0023: The function of_inner is not accessible from here."},
        {L"parent.WindowState = Right!",
         L"(0001): Error C0020: Incompatible types: expected windowstate, but found alignment."},
        {L"long a[2, 2]\na[1] = 0", L"(0002): Error C0021: The number of subscripts does not match the array."},
        {L"exit", L"(0001): Error C0024: 'exit' and 'continue' must stand in a loop."},
        {L"long i\nfor i = 1 to 2\nif true then\nnext",
         L"(0003): Error C0003: 'end if' is missing for the statement that starts here."},
        {L"\nloop", L"(0002): Error C0024: 'loop' belongs to no statement."},
        {L"Text = 'open\nText = 5 5", L"(0001): Error C0003: The string does not end.\n(0002): Error C0020: "
                                      L"Incompatible types: expected string, but found long."},
        {L"/* open", L"(0001): Error C0003: The comment does not end."},
        {L"date d = 2023-02-30", L"(0001): Error C0002: 2023-02-30 is not a valid number, date or time."},
        {L"select a into :b from c;", L"(0001): Error C0015: Undefined variable: b"},
        {L"long b\nselect a from c\n  where d = :b;", L"(0002): Error C0001: A SELECT in a script needs INTO and the "
                                                      L"variables that take its row."},
        {L"long n\ndeclare p procedure for sp_x @a = :n;",
         L"(0002): Error C0004: Named procedure arguments (@name = value) are not supported in embedded SQL; give the "
         L"arguments in the procedure's order."},
        {L"declare p procedure for sp_x;\nopen p;", L"(0002): Error C0001: p is a procedure: EXECUTE runs it."},
        {L"declare c cursor for select 1;\nexecute c;", L"(0002): Error C0001: c is a cursor: OPEN runs it."},
        {L"open c1;", L"(0001): Error C0015: The cursor or procedure c1 is not declared in this script."},
        {L"long n\nfetch c1 into :n;",
         L"(0002): Error C0015: The cursor or procedure c1 is not declared in this script."},
        {L"execute p1;", L"(0001): Error C0015: The cursor or procedure p1 is not declared in this script."},
        {L"if 1 then\nz = 1\nend if", L"(0001): Error C0020: Incompatible types: expected boolean, but found "
                                      L"long.\n(0002): Error C0015: Undefined variable: z"},
    };
    // The comparison is exact, so a follow-on message fails a row as much as a missing one. The
    // rows with two messages show that the compiler goes on after a fault and reports in line
    // order.
    for (const auto& [body, messages] : cases)
        EXPECT_EQ(CompileClicked(body), messages) << ToUtf8(body);
}

TEST_F(Compiling, RefusesTextsThatWouldOverflowTheStack)
{
    // Joins 20000 copies of a part with nothing between them.
    const auto repeated = [](std::wstring_view part) { return Join(std::vector(20000, std::wstring(part)), L""); };
    // The bodies go deep in different ways: brackets, a sum of 20001 terms, signs, nested blocks
    // and one-line ifs. The space after the minus keeps two of them from standing together as one
    // "--". Only the sum is grammatically complete, so its refusal cannot come from a missing
    // bracket or end. The wording of the message is left open.
    for (const std::wstring& body : {L"X = " + repeated(L"("), L"X = 1" + repeated(L"+1"), L"X = " + repeated(L"- "),
                                     repeated(L"do\n"), repeated(L"if true then ")})
        EXPECT_NE(CompileClicked(body), L"");
}

TEST_F(Compiling, DeclaresFunctionsWhoseHeaderIsSound)
{
    // The header is sound but the body returns an unknown name. The compile reports that and still
    // leaves the function declared, which the lines below rely on.
    EXPECT_NE(Compile(window, L"public function long wf_sum (long a, int b[]);return nothing\r\nend function"), L"");
    // This has to be read before the next compile, which replaces the answer with its own script
    // or with kNoScript.
    const ScriptIndex sum = vm_LastCompiledScript(session);
    EXPECT_STREQ(vm_ScriptGetName(session, window, sum), L"wf_sum");
    // The subroutine is closed with 'end function', and this is expected to compile without a
    // message.
    EXPECT_EQ(Compile(window, L"private subroutine wf_other ();\r\nend function\r\n"), L"");
    const ScriptIndex other = vm_LastCompiledScript(session);
    // The button's script finds wf_other of the window by its bare name and wf_sum through parent.
    // The call of wf_sum compiles although its body did not.
    EXPECT_EQ(CompileClicked(L"wf_other(); parent.wf_sum(1, {2})"), L"");

    // Here the fault is in the header, an unknown return type, so no function is declared and no
    // script index results.
    EXPECT_NE(Compile(window, L"public function n_missing wf_bad ();\r\nend function"), L"");
    EXPECT_EQ(vm_LastCompiledScript(session), kNoScript);

    // The types are those of wf_sum, but x is passed by reference where wf_sum takes a by value.
    // Parameter names and the letter case of the function name differ too and must not matter.
    const ArgumentInfo arguments[] = {{L"x", L"long", Passing::Reference}, {L"y", L"integer", Passing::Value, true}};
    OverloadConflict conflict{};
    ScriptIndex found = kNoScript;
    // The search succeeds although the passing differs: the difference comes back in conflict,
    // next to the index of the function that was found.
    EXPECT_TRUE(vm_ClassFindFunction(session, window, L"WF_SUM", L"long", arguments, 2, &conflict, &found));
    EXPECT_EQ(std::pair(conflict, found), std::pair(OverloadConflict::PassingDiffers, sum));

    // Deleting wf_sum must not shift other scripts: the index taken for wf_other earlier still
    // names it, while a call of wf_sum no longer compiles.
    EXPECT_TRUE(vm_ScriptDelete(session, window, sum));
    EXPECT_STREQ(vm_ScriptGetName(session, window, other), L"wf_other");
    EXPECT_NE(CompileClicked(L"wf_sum(1, {2})"), L"");
}

TEST_F(Compiling, KeepsTheOldSectionWhenTheNewOneHasErrors)
{
    const std::wstring section = L"type variables\r\nlong il_a = 1\r\nend variables";
    EXPECT_EQ(Compile(window, section), L"");
    // Lines in a section count from the one after its header, so title, on the third line of the
    // text, is reported at 0002. The window already has a title, hence the duplicate. The sound
    // il_b does not save the section: one fault refuses all of it.
    EXPECT_EQ(Compile(window, L"type variables\r\nlong il_b\r\nstring title\r\nlong il_c = 'x'\r\nend variables"),
              L"(0002): Error C0016: Duplicate variable: title\n(0003): Error C0020: Incompatible types: expected "
              L"long, but found string.");
    // The text comes back exactly as first compiled, header and line breaks included, and il_a is
    // still there for scripts to use.
    EXPECT_EQ(vm_ClassGetInstanceVariablesText(session, window), section);
    EXPECT_EQ(CompileClicked(L"il_a++"), L"");

    EXPECT_EQ(
        Compile(window, L"type prototypes\r\nfunction ulong GetTickCount () library \"kernel32\"\r\nend prototypes"),
        L"");
    // The declared external function is called from the button by its bare name, and its argument
    // list is checked like that of a built-in function.
    EXPECT_EQ(CompileClicked(L"GetTickCount()"), L"");
    EXPECT_EQ(CompileClicked(L"GetTickCount(1)"), L"(0001): Error C0021: Bad argument list for GetTickCount: (long)");
}

TEST_F(Compiling, ChecksWholeObjects)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"global type n_bad from n_gone\nend type", L"n_bad.type.0: Error C0014"},
        {L"global type n_bad from n_bad\nend type", L"n_bad.type.0: Error C0014"},
        {L"global type n_bad from n_safe\nend type\npublic function string of_inner ();return ''\nend function",
         L"n_bad.of_inner.1: Error C0025"},
        {L"global type n_bad from n_safe\nend type\nevent ue_typo;\nend event", L"n_bad.ue_typo.1: Error C0012"},
        {L"global type n_bad from n_safe autoinstantiate\nend type\ntype variables\nn_bad inner\nend variables",
         L"n_bad.variables.1: Error C0024"},
        {L"global type n_other from n_safe\nend type", L"n_bad.source.1: Error C0024"},
        {L"global type n_bad from n_safe\nend type\n\nevent constructor;", L"n_bad.source.4: Error C0003"},
    };
    // Each source replaces the one before it under the same entry, so a rebuild meets one bad
    // object at a time.
    for (const auto& [source, message] : cases) {
        session.Write(L"n_bad.sru", source);
        // Only the start is compared, which fixes place and code of the first message but leaves
        // its wording and any later messages open.
        EXPECT_TRUE(session.Rebuild().starts_with(message)) << ToUtf8(session.Messages());
    }
}

// Cursors and procedures declared in the variable sections are variables of their own types that keep their
// declarations: the instance ones in the main class, the shared and global ones listed by kind.
TEST_F(Compiling, DeclaresCursorAndProcedureVariablesWithTheirDeclarations)
{
    session.Write(
        L"sample.sra",
        ApplicationSource(L"global variables\ndeclare c_all cursor for select id from emp;\nend variables\n"));
    // One object declares cursors in both its sections, so the lists below can be checked for
    // keeping shared and instance ones apart. The procedure's argument names the shared variable
    // declared above it.
    session.WriteObject(L"n_sql", L"nonvisualobject",
                        L"shared variables\nlong il_count\ndeclare c_shared cursor for\n  select id, name from emp;\n"
                        L"declare p_shared procedure for staff_of(:il_count);\nend variables\n"
                        L"type variables\nstring is_name\ndeclare c_inst cursor for select a, b, c from t;\n"
                        L"end variables\nsubroutine of_use ();il_count = 1\nend subroutine");
    // The handle, the group and the lists below come from the rebuilt objects, so the test stops
    // here if the rebuild reports anything.
    ASSERT_EQ(session.Rebuild(), L"");
    const ClassHandle object = session.Class(L"n_sql");
    const GroupId group = object.group;
    // Takes over the list: the names are copied into strings first, because freeing the list ends
    // the life of what its items point to.
    const auto names = [&](tagVariableInfo* items, int count) {
        std::vector<std::wstring> found;
        for (int i = 0; i < count; ++i)
            found.emplace_back(items[i].name);
        vm_MemFree(session, items);
        return found;
    };
    int count = 0;
    tagVariableInfo* decls = vm_ClassGetVariableDecls(session, object, &count);
    std::vector<std::wstring> cursors;
    for (int i = 0; i < count; ++i) {
        // The type's name starts with the character 1. The literal is split because a hexadecimal
        // escape takes as many hex digits as follow, and the c of cursor is one.
        if (std::wstring(vm_ClassGetName(session, decls[i].type))
            == L"\x01"
               L"cursor")
            cursors.emplace_back(decls[i].name);
    }
    vm_MemFree(session, decls);
    EXPECT_EQ(cursors, std::vector<std::wstring>{L"c_inst"});
    // The list is fetched in a statement of its own so that count is set before names reads it.
    // Inside one call the order of evaluating the arguments would be unspecified.
    tagVariableInfo* shared = vm_ScopeListByKind(session, group, true, false, datatype::Cursor, &count);
    EXPECT_EQ(names(shared, count), std::vector<std::wstring>{L"c_shared"});
    tagVariableInfo* procedures = vm_ScopeListByKind(session, group, true, false, datatype::DbProc, &count);
    EXPECT_EQ(names(procedures, count), std::vector<std::wstring>{L"p_shared"});
    tagVariableInfo* globals = vm_GlobalListByKind(session, datatype::Cursor, &count);
    EXPECT_EQ(names(globals, count), std::vector<std::wstring>{L"c_all"});

    // Instance, shared and global declarations are all found through the same group and object.
    // C_SHARED shows that the search ignores letter case while the text keeps its own spelling,
    // with the line break given back as carriage return and line feed. A procedure has 0 columns.
    const struct {
        const wchar_t* name;
        const wchar_t* text;
        int columns;
    } cases[] = {
        {L"c_inst", L"declare c_inst cursor for select a, b, c from t;", 3},
        {L"C_SHARED", L"declare c_shared cursor for\r\n  select id, name from emp;", 2},
        {L"c_all", L"declare c_all cursor for select id from emp;", 1},
        {L"p_shared", L"declare p_shared procedure for staff_of(:il_count);", 0},
    };
    for (const auto& each : cases) {
        // Starting at -1 shows whether the call wrote a count at all, as 0 is a real answer for a
        // procedure.
        int columns = -1;
        wchar_t* text = cmp_GetCursorSource(session, group, each.name, &columns, object);
        // The test stops on null, since a string cannot be built from it. The text belongs to the
        // caller, who frees it below.
        ASSERT_NE(text, nullptr) << ToUtf8(each.name);
        EXPECT_EQ(std::wstring(text), each.text);
        EXPECT_EQ(columns, each.columns) << ToUtf8(each.name);
        vm_MemFree(session, text);
    }
    // is_name exists but is an ordinary string, so there is no source, and the count is set to 0
    // rather than left at -1.
    int columns = -1;
    EXPECT_EQ(cmp_GetCursorSource(session, group, L"is_name", &columns, object), nullptr);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(Compile(window, L"type variables\r\ndeclare c_bad cursor select a from t;\r\nend variables"),
              L"(0001): Error C0001: Syntax error: expected 'for', but found 'select'.");
}

// KZ_MUTATIONS asks for more rounds.
int Rounds(int usual)
{
    // The variable replaces the usual number instead of adding to it. Text that atoi cannot read
    // as a number counts as 0 rounds.
    const char* rounds = getenv("KZ_MUTATIONS");
    return rounds ? atoi(rounds) : usual;
}

// Makes one to three edits. Each puts up to 11 characters from the original in place of up to 11
// others, so the result is made of real fragments; a length of 0 on one side turns the edit into a
// pure insertion or deletion. The text must be long enough that it is never empty, because
// positions are taken modulo its size.
std::wstring Garble(const std::wstring& text, std::mt19937& random)
{
    std::wstring garbled = text;
    for (int edits = 1 + random() % 3; edits > 0; --edits)
        garbled.replace(random() % garbled.size(), random() % 12, text.substr(random() % text.size(), random() % 12));
    return garbled;
}

TEST_F(Compiling, SurvivesGarbledObjects)
{
    const auto sources = ExampleSources();
    // All entries are written before any is garbled, so that objects that refer to each other find
    // whole partners.
    for (const auto& [entry, source] : sources)
        session.Write(entry, source);
    vm_ApplicationSet(session, session.LibraryPath(), L"orders");
    // The fixed seed makes a run repeatable.
    std::mt19937 random(1);
    for (const auto& [entry, source] : sources) {
        for (int round = Rounds(10); round > 0; --round) {
            // Each round garbles the original source, so the damage does not pile up from round to
            // round.
            session.Write(entry, Garble(source, random));
            vm_EntryRegenerate(session, session.LibraryPath(), entry.c_str());
            // The window is created whatever the regeneration answered. No result is checked, as
            // getting through the round is the test.
            vm_ObjectDestroy(session, vm_ObjectCreate(session, session.Class(L"w_rush_orders")));
        }
        session.Write(entry, source);
    }
    // With every entry restored, the rebuild must be clean, which shows that the garbled versions
    // left nothing behind.
    EXPECT_EQ(session.Rebuild(), L"");
}

// What compiles of a garbled script must run to a script error at worst.
TEST_F(Compiling, GarbledScriptsRunWithoutHarm)
{
    // The script crowds many features into a few lines so that small edits hit different ones. It
    // also meets errors when run unchanged: at i = 2 the divisor i - 2 is 0, and at i = 4 the
    // second subscript of g passes its upper bound 3.
    const std::wstring body = LR"(long i, a[], g[2, -1 to 3]; decimal{2} d = 1.5; string s = 'x'; any v; n_safe n
for i = 1 to 4 step 1
try
a[i] = i * 2 ^ i; g[1, i] += a[i] / (i - 2)
if i = 1 then continue else d *= -d
catch (runtimeerror e)
s += Mid(e.Text, i, 3) + String(Date(2000, i, 1))
finally
v = a; n = create n_safe; n.of_bump(a[1]); v[2] = {d, s}
end try
choose case Mod(i, 3)
case 0, is > 1
do while IsValid(n) and Len(s) < 9
destroy n; SetNull(d); exit
loop
case else
n.dynamic of_bump(v[1]); TriggerEvent(this, 'close')
end choose
next)";
    int steps = 0;
    // Stepping into each statement calls this again and again; the 501st stop ends the run. That
    // is how a garbled script that loops forever still finishes.
    const DebugCallbacks limit{
        [](tagBreakHit*, void* count) { return ++*static_cast<int*>(count) > 500 ? Resume::End : Resume::StepIn; },
        nullptr};
    session.Write(L"sample.sra", ApplicationSource(L"event systemerror;\nend event"));
    const ClassHandle application = session.Class(L"sample");
    const ScriptIndex open = vm_ScriptFindByName(session, application, L"open");
    // The script must compile before it is garbled, otherwise the rounds would start from a faulty
    // text.
    ASSERT_EQ(Compile(application, L"event open;" + body + L"\nend event"), L"");
    vm_DebugRegister(session, &limit, &steps);
    std::mt19937 random(1);
    for (int round = Rounds(1000); round > 0; --round) {
        const std::wstring garbled = Garble(body, random);
        // A loop on one line has no statement at which the limit could end it.
        if (std::ranges::count(garbled, L'\n') != std::ranges::count(body, L'\n'))
            continue;
        vm_ScriptSetSource(session, application, open,
                           (L"event open;appname = ''\n" + garbled + L"\nend event").c_str());
        // The breakpoint starts the stepping that the limit counts on. The argument steps = 0
        // passes 0 and also resets the counter, giving each round its own 500 steps.
        ASSERT_TRUE(vm_SetBreakpoint(session, true, application, open, 1, steps = 0, nullptr));
        ASSERT_TRUE(session.Run());
    }
}

} // namespace
} // namespace kz::test
