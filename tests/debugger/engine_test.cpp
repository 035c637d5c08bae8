// The debugger engine over the real interpreter. Each test lists what to do at each stop.

#include "kz/debugger/session.h"
#include "kz/scripteditor/source_mapping.h"
#include "kz/shell/context.h"
#include "support/text.h"
#include "tests/harness/script_session.h"

#include <deque>

namespace kz::test {
namespace {

constexpr wchar_t kApplicationBlocks[] = LR"(global variables
long gl_list[] = {1, 2, 3}
end variables
shared variables
string ss_name = "app"
end variables
event open;n_box box
long i, total

// Line 4 is a comment.
box = create n_box
for i = 1 to 5
	total += box.of_add(i)
next
total = f_divide(total, gl_list[1])
total = total + box.il_slots[2] + gl_list[2]
end event
)";

constexpr wchar_t kBox[] = LR"(type variables
long il_slots[3]
string is_grid[2, 0 to 2]
time it_start = 09:05:00
boolean ib_ready
any ia_value = 5
real ir_part
double idb_rate
longlong ill_big
objhandle ioh_peer
long il_store = 4
indirect long il_size {of_setsize(*value), of_getsize()}
indirect long il_broken {of_setbroken(*value), of_getbroken()}
indirect string is_label {of_nosuch(*value), of_getlabel()}
indirect long il_cells[] {of_setcell(*dims, *subscripts, *value), of_getcell(*dims, *subscripts), of_countcells()}
long __count
constant long LIMIT = 9
end variables
public function long of_add (long n);ulong twice = n * 2
il_slots[1] = twice
return n
end function
public function long of_getsize ();return il_store * 10
end function
public function long of_resize (long n);il_size = n
return il_size
end function
public function integer of_setsize (long value);il_store = value
return 1
end function
public function long of_getbroken ();long zero
return 1 / zero
end function
public function integer of_setbroken (long value);return 1
end function
public function string of_getlabel ();return "box"
end function
public function long of_countcells ();return 3
end function
public function long of_getcell (unsignedinteger dims, long subscripts[]);return il_store + subscripts[dims]
end function
public function integer of_setcell (unsignedinteger dims, long subscripts[], long value);il_store = value - subscripts[1]
return 1
end function
)";

// The reference counting is a formality: the fixture holds this object as a member, so Release
// must not free it.
struct Context final : tagThis {
    HRESULT KZ_CALL QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG KZ_CALL AddRef() override { return 1; }
    ULONG KZ_CALL Release() override { return 1; }
};

// The fixture is also the session's event sink. Run queues the expected stops and runs the
// program; while that call lasts the session calls OnBreak at each stop, which takes the next
// closure from the queue and lets it inspect the program and choose how to go on.
class Engine : public testing::Test, public IKZ_Debugger {
protected:
    using Stop = std::function<void()>;

    void SetUp() override
    {
        scripts.Write(L"sample.sra", ApplicationSource(kApplicationBlocks));
        scripts.WriteObject(L"n_box", L"nonvisualobject", kBox);
        scripts.WriteFunction(L"long f_divide (long a, long b)",
                              L"try\nreturn a / b\ncatch (runtimeerror e)\nreturn -1\nend try");
        ASSERT_EQ(scripts.Rebuild(), L"");
        context.session = scripts;
        context.windowHost = scripts.Host();
        const DebugSessionRecord record{&context};
        session = KZ_CreateDebugSession(&record);
        session->SetEventSink(this);
    }

    void TearDown() override
    {
        if (session)
            session->Release();
    }

    // A null breakpoint, the answer for a place that cannot take one, is recorded as a failure and
    // handed back. Enabling is a separate step: the variable breakpoints that tests add without it
    // cause no stop.
    IKZX_RoutineBreakpoint* BreakAt(const wchar_t* routine, int line)
    {
        IKZX_RoutineBreakpoint* breakpoint = session->AddRoutineBreakpoint(routine, line);
        EXPECT_TRUE(breakpoint && breakpoint->SetEnabled(true));
        return breakpoint;
    }

    // The application goes on after a stop unless that chooses another way.
    void Run(std::initializer_list<Stop> expected)
    {
        stops = expected;
        scripts.Run();
        EXPECT_EQ(stops.size(), 0u) << "stops that did not come";
    }

    // A stop at that place, followed by a step.
    Stop At(std::wstring location, int (KZ_CALL IKZX_DebugSession::*step)() = &IKZX_DebugSession::Continue)
    {
        // The place and the step are captured by value because the closure runs during a later
        // stop, when the arguments of At are gone.
        return [=, this] {
            EXPECT_EQ(Location(), location);
            (session->*step)();
        };
    }

    std::wstring Location() const { return session->GetFrame(0)->GetLocation(); }
    IKZX_Variable* Node(const wchar_t* text) const { return session->AddExpression(text, VariableScope::Any); }
    // An expression without a value, such as 1 / 0, compares equal to the empty text. Blank text
    // gives no node at all and must not be passed here.
    std::wstring Value(const wchar_t* text) const { return OrEmpty(Node(text)->GetValueText()); }
    // The cast is unchecked, so the path has to name a simple variable. The result is 0 when the
    // value was taken and -1 when it was refused.
    int Set(const wchar_t* path, const wchar_t* value) const
    {
        return static_cast<IKZX_SimpleVariable*>(Node(path))->SetValue(value);
    }

    int KZ_CALL OnBreak(IKZX_BreakBase* stoppedBy) override
    {
        reason = stoppedBy;
        // Going on is chosen first as the default, and a step or Stop called by the closure
        // afterwards takes its place.
        session->Continue();
        if (stops.empty()) {
            ADD_FAILURE() << "an unexpected stop at line " << session->GetFrame(0)->GetLine();
            return session->Stop();
        }
        // The closure is taken off the queue before it runs, and session is not touched after it,
        // because a closure may release the session and leave the pointer null.
        const Stop stop = stops.front();
        stops.pop_front();
        stop();
        return 0;
    }
    int KZ_CALL OnRun(RunEnd) override { return 0; }
    int KZ_CALL OnModuleEvent(const wchar_t*) override { return 0; }
    int KZ_CALL OnDebuggeeExited() override { return 0; }
    int KZ_CALL OnStopsChanged(int, IKZX_Breakpoint*) override { return 0; }

    ScriptSession scripts;
    Context context;
    // Released in TearDown; null if the build in SetUp failed or a test has released it itself.
    IKZX_DebugSession* session = nullptr;
    IKZX_BreakBase* reason = nullptr;
    std::deque<Stop> stops;
};

TEST_F(Engine, BreakpointsMoveToTheNextStatement)
{
    EXPECT_FALSE(session->IsBreakableLine(L"sample.open", 2));
    EXPECT_EQ(BreakAt(L"sample.open", 1)->GetLine(), 5);
    EXPECT_EQ(session->AddRoutineBreakpoint(L"sample.open", 4), nullptr);
    EXPECT_EQ(session->AddRoutineBreakpoint(L"sample.open", 11), nullptr);
    EXPECT_EQ(session->AddRoutineBreakpoint(L"sample.nothing", 1), nullptr);
    Run({At(L"sample.open.5")});
    Run({At(L"sample.open.5")});
}

// Parameter types decide which function is meant, while parameter names and letter case do not:
// of_add(long count) is found though the source says n, and of_add(string s) is not. A single name
// before the line is taken as a global function, as in F_Divide.1, so sample.5 finds no object.
TEST_F(Engine, LocationsNameTheirFaults)
{
    const struct {
        const wchar_t* location;
        TextId error;
    } cases[] = {
        {L"n_box.of_add(long count).2", 0},
        {L"SAMPLE.Open.5", 0},
        {L"F_Divide.1", 0},
        {L"f_divide.open.1", mapping_error::NoSuchObject},
        {L"sample.open.x", mapping_error::BadLineNumber},
        {L"sample", mapping_error::BadLineNumber},
        {L"sample.5", mapping_error::NoSuchObject},
        {L"nothing.open.5", mapping_error::NoSuchObject},
        {L"sample.nothing.5", mapping_error::NoSuchEvent},
        {L"n_box.of_add(string s).2", mapping_error::NoSuchFunction},
        {L"n_box.of_add(long n.2", mapping_error::UnmatchedParentheses},
    };
    for (const auto& [location, expected] : cases) {
        // Declared inside the loop so that the result of one case cannot pass for that of the
        // next. Success has to give both an owner and a script, and a failure must not.
        ClassHandle owner;
        ScriptIndex script = kNoScript;
        int line = 0;
        TextId error = 0;
        PD_SourceMapping_ParseLocationString(location, &owner, &script, &line, &error, scripts);
        EXPECT_EQ(error, expected) << testing::PrintToString(location);
        EXPECT_EQ(error == 0, owner && script != kNoScript) << testing::PrintToString(location);
    }
}

TEST_F(Engine, Steps)
{
    using Session = IKZX_DebugSession;
    // Without a stop there is no routine to find a line in.
    EXPECT_EQ(session->RunToLine(5), -1);
    EXPECT_EQ(session->SetNextStatement(5), -1);
    BreakAt(L"sample.open", 5);
    Run({At(L"sample.open.5", &Session::StepIn), At(L"sample.open.6", &Session::StepOver),
         At(L"sample.open.7", &Session::StepIn), At(L"n_box.of_add(long n).2", &Session::StepOut),
         At(L"sample.open.8", &Session::StepOver), At(L"sample.open.7", &Session::StepOver),
         [&] {
             EXPECT_EQ(session->RunToLine(11), -1);
             EXPECT_EQ(session->SetNextStatement(11), -1);
             EXPECT_EQ(Location(), L"sample.open.8");
             EXPECT_EQ(session->RunToLine(9), 0);
         },
         At(L"sample.open.9", &Session::StepIn), At(L"f_divide.2")});
}

TEST_F(Engine, SetNextStatementLeavesALoop)
{
    BreakAt(L"sample.open", 8);
    BreakAt(L"sample.open", 10);
    Run({[&] {
             EXPECT_EQ(session->SetNextStatement(9), 0);
             EXPECT_EQ(Location(), L"sample.open.9");
         },
         [&] { EXPECT_EQ(Value(L"total"), L"1"); }});
}

TEST_F(Engine, ConditionsAndPassCounts)
{
    IKZX_RoutineBreakpoint* breakpoint = BreakAt(L"sample.open", 7);
    std::wstring condition = L"i = 2 and total >= 0";
    breakpoint->SetCondition(condition.c_str());
    // The caller's text is its own.
    condition[4] = L'4';
    Run({[&] { EXPECT_EQ(Value(L"total"), L"1"); }});

    breakpoint->SetCondition(L"");
    EXPECT_EQ(breakpoint->SetPassCount(-5), 0);
    breakpoint->SetPassCount(4);
    Run({[&] {
        EXPECT_EQ(Value(L"i"), L"4");
        EXPECT_EQ(session->RemoveBreakpoint(breakpoint), 0);
        EXPECT_EQ(session->RemoveBreakpoint(breakpoint), -1);
        EXPECT_EQ(session->GetRoutineBreakpointCount(), 0);
        // The breakpoint being reported goes once the stop has ended.
        EXPECT_TRUE(breakpoint->IsEnabled());
        EXPECT_EQ(reason->GetLine(), 7);
    }});
    Run({});
}

// A breakpoint names a place or a variable: any breakpoint object that names the same removes it.
TEST_F(Engine, BreakpointsGoByWhatTheyName)
{
    IKZX_RoutineBreakpoint* first = BreakAt(L"sample.open", 5);
    BreakAt(L"sample.open", 6);
    session->AddVariableBreakpoint(L"long total", VariableScope::Local);
    session->AddVariableBreakpoint(L"total", VariableScope::Shared);
    first->Destroy();
    EXPECT_EQ(session->GetRoutineBreakpointCount(), 1);
    Run({At(L"sample.open.6")});

    // A session needs a context with a runtime session.
    const DebugSessionRecord empty;
    EXPECT_EQ(KZ_CreateDebugSession(&empty), nullptr);
    EXPECT_EQ(KZ_CreateDebugSession(nullptr), nullptr);
    const DebugSessionRecord record{&context};
    IKZX_DebugSession* other = KZ_CreateDebugSession(&record);
    const ScopeExit release([&] { other->Release(); });
    IKZX_Breakpoint* place = other->AddRoutineBreakpoint(L"sample.open", 6);
    IKZX_Breakpoint* variable = other->AddVariableBreakpoint(L"TOTAL", VariableScope::Local);
    EXPECT_EQ(session->RemoveBreakpoint(other->AddRoutineBreakpoint(L"sample.open", 7)), -1);
    EXPECT_EQ(session->RemoveBreakpoint(place), 0);
    EXPECT_EQ(session->RemoveBreakpoint(place), -1);
    EXPECT_EQ(session->RemoveBreakpoint(variable), 0);
    EXPECT_EQ(session->RemoveBreakpoint(variable), -1);
    EXPECT_EQ(session->GetRoutineBreakpointCount(), 0);
    EXPECT_EQ(other->GetRoutineBreakpointCount(), 2);
    // The shared one is still there.
    EXPECT_EQ(session->AddVariableBreakpoint(L"total", VariableScope::Shared), nullptr);
    EXPECT_NE(session->AddVariableBreakpoint(L"total", VariableScope::Local), nullptr);
}

// The operations held for engines of other kinds answer as they are held.
TEST_F(Engine, BreaksOfAStopStayUntilTheNextOfTheirKind)
{
    EXPECT_EQ(session->Reserved(), -2);
    IKZX_RoutineBreakpoint* breakpoint = BreakAt(L"sample.open", 5);
    EXPECT_EQ(breakpoint->Reserved(), 0);
    EXPECT_TRUE(breakpoint->IsReserved());
    EXPECT_TRUE(session->AddVariableBreakpoint(L"total", VariableScope::Local)->IsReserved());
    IKZX_BreakBase* step = nullptr;
    Run({At(L"sample.open.5", &IKZX_DebugSession::StepOver), [&] {
             // Kept past the end of the run to show that a step's break can still be asked for its
             // kind and line.
             step = reason;
             EXPECT_EQ(step->Reserved(), 0);
         }});
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetKind(), BreakKind::Temporary);
    EXPECT_EQ(step->GetLine(), 6);
    step->Destroy();
}

TEST_F(Engine, FramesHaveTheirOwnVariables)
{
    // The condition picks the last pass, when n is 5, twice is 10 and total holds 1+2+3+4 = 10.
    BreakAt(L"n_box.of_add(long n)", 3)->SetCondition(L"n = 5");
    BreakAt(L"sample.open", 10);
    Run({[&] {
             ASSERT_EQ(session->GetFrameCount(), 2);
             ASSERT_EQ(session->GetLocalCount(), 2);
             auto* argument = static_cast<IKZX_SimpleVariable*>(session->GetLocal(0));
             EXPECT_STREQ(session->GetThisObject()->GetType()->GetName(), L"n_box");
             EXPECT_EQ(Value(L"twice + LIMIT"), L"19");
             // twice is an unsigned long, so a negative value is refused.
             EXPECT_EQ(Set(L"twice", L"-1"), -1);
             EXPECT_EQ(Set(L"twice", L"7"), 0);
             EXPECT_TRUE(Node(L"total + 1")->IsUnevaluated());

             EXPECT_STREQ(session->SetCurrentFrameIndex(1)->GetLocation(), L"sample.open.7");
             EXPECT_EQ(session->GetLocalCount(), 4);
             EXPECT_EQ(Value(L"long total"), L"10");
             // The next statement can be moved in the frame that is running, not in its caller.
             EXPECT_EQ(session->SetNextStatement(9), -1);
             EXPECT_EQ(argument->SetValue(L"100"), 0);
         },
         [&] { EXPECT_EQ(Value(L"total"), L"110"); }});
}

TEST_F(Engine, ShowsValuesByTheirKind)
{
    BreakAt(L"sample.open", 9);
    Run({[&] {
        // Array fields show their sizes, so 2 by 0 to 2 gives [2, 3]. The empty results stand for
        // a subscript out of bounds, one subscript too many, a division by zero and an object,
        // which has no text of its own.
        for (const auto& [text, value] :
             std::initializer_list<std::pair<const wchar_t*, const wchar_t*>>{{L"box.is_grid", L" [2, 3]"},
                                                                              {L"box.it_start", L"9:05:00.000000"},
                                                                              {L"::gl_list[ 3 ]", L"3"},
                                                                              {L"sample(app)::ss_name", L"\"app\""},
                                                                              {L"this.appname", L"\"sample\""},
                                                                              {L"not IsValid(box)", L"false"},
                                                                              {L"gl_list[0]", L""},
                                                                              {L"gl_list[1, 1]", L""},
                                                                              {L"1 / 0", L""},
                                                                              {L"box", L""}})
            EXPECT_EQ(Value(text), value) << testing::PrintToString(text);
        // Elements count from 0 with the first subscript changing fastest: [1, 0], [2, 0], [1, 1],
        // [2, 1].
        EXPECT_STREQ(static_cast<IKZX_ArrayVariable*>(Node(L"box.is_grid"))->GetElement(3)->GetName(), L"[2, 1]");
        // A field is shown whatever its name; only what the runtime marks hidden is left out.
        EXPECT_NE(static_cast<IKZX_ObjectVariable*>(Node(L"box"))->FindChild(L"__count"), nullptr);
        EXPECT_EQ(Node(L" "), nullptr);
        EXPECT_EQ(Value(L"constant long total"), L"15");
        EXPECT_STREQ(Node(L"constant nothing")->GetName(), L"constant nothing");

        Set(L"ss_name", std::wstring(127, L'x').c_str());
        EXPECT_EQ(Value(L"ss_name"), L'"' + std::wstring(120, L'x') + L"\"(more)");
        IKZX_Variable* shared = static_cast<IKZX_SharedHeader*>(Node(L"For application sample"))->GetChild(0);
        EXPECT_EQ(shared->GetOwnerType(), session->FindType(L"sample"));

        ASSERT_EQ(session->GetGlobalCount(), 7);
        EXPECT_STREQ(session->GetGlobal(0)->GetName(), L"sample");
        ASSERT_EQ(session->GetInstanceTypeCount(), 2);
        auto* instance = static_cast<IKZX_ObjectVariable*>(session->GetInstanceType(1)->GetChild(0));
        EXPECT_TRUE(instance->FindChild(L"limit")->IsConstant());
    }});
}

TEST_F(Engine, TheProgramUsesWrittenValues)
{
    BreakAt(L"sample.open", 10);
    Run({[&] {
             EXPECT_EQ(Set(L"total", L"1000"), 0);
             EXPECT_EQ(Set(L"box.il_slots[2]", L"200"), 0);
             EXPECT_EQ(Set(L"gl_list[2]", L"30"), 0);
             EXPECT_EQ(Set(L"box.ib_ready", L"TRUE"), 0);
             EXPECT_EQ(Value(L"box.ib_ready"), L"true");
             for (const auto& [path, value, shown] :
                  {std::tuple(L"box.ir_part", L"2.5e1", L"25"), std::tuple(L"box.idb_rate", L" -0.125 ", L"-0.125"),
                   std::tuple(L"box.ill_big", L"9223372036854775807", L"9223372036854775807"),
                   std::tuple(L"box.ill_big", L"-9223372036854775808", L"-9223372036854775808"),
                   std::tuple(L"box.ioh_peer", L"4294967295", L"4294967295")}) {
                 EXPECT_EQ(Set(path, value), 0) << testing::PrintToString(value);
                 EXPECT_EQ(Value(path), shown);
             }
             // Refused are whole numbers past the range of their type, such as 9999999999 for a
             // 32-bit long, a real too large for a double, a fraction for a whole number, text of
             // the wrong form, the constant, and the field of type any.
             for (const auto& [path, value] :
                  {std::pair(L"i", L"many"), std::pair(L"i", L"9999999999"), std::pair(L"box.limit", L"1"),
                   std::pair(L"box.ib_ready", L"yes"), std::pair(L"box.ia_value", L"6"),
                   std::pair(L"box.idb_rate", L"abc"), std::pair(L"box.idb_rate", L"1e999"),
                   std::pair(L"box.ir_part", L"2,5"), std::pair(L"box.ill_big", L"9223372036854775808"),
                   std::pair(L"box.ill_big", L"1.5"), std::pair(L"box.ioh_peer", L"4294967296")})
                 EXPECT_EQ(Set(path, value), -1) << testing::PrintToString(value);
             session->AddVariableBreakpoint(L"long total", VariableScope::Local)->SetEnabled(true);
         },
         [&] { EXPECT_EQ(Value(L"total"), L"1230"); }});
}

// An indirect field is what its functions make of it, for the program and for the debugger.
TEST_F(Engine, IndirectFieldsGoThroughTheirFunctions)
{
    BreakAt(L"sample.open", 9);
    Run({[&] {
        // The checks depend on their order, because il_store changes along the way: it starts at
        // 4, of_resize(2) makes it 2 and the write of 7 makes it 7, so il_size reads 40, 20 and
        // 70.
        EXPECT_EQ(Value(L"box.il_size"), L"40");
        EXPECT_EQ(Value(L"box.il_size + 1"), L"41");
        EXPECT_EQ(Value(L"box.of_resize(2)"), L"20");
        EXPECT_EQ(Set(L"box.il_size", L"7"), 0);
        EXPECT_EQ(Value(L"box.il_store"), L"7");
        EXPECT_EQ(Value(L"box.il_size"), L"70");
        EXPECT_EQ(Value(L"box.is_label"), L"\"box\"");
        // The write fails because the setter named for the field does not exist; reading goes
        // through of_getlabel and still works.
        EXPECT_EQ(Set(L"box.is_label", L"other"), -1);
        EXPECT_STREQ(static_cast<IKZX_SimpleVariable*>(Node(L"box.is_label"))->GetStringValue(), L"box");

        auto* box = static_cast<IKZX_ObjectVariable*>(Node(L"box"));
        EXPECT_STREQ(box->FindChild(L"il_size")->GetValueText(), L"70");
        auto* broken = static_cast<IKZX_SimpleVariable*>(box->FindChild(L"il_broken"));
        ASSERT_NE(broken, nullptr);
        // The getter's error message takes the place of the value, and the field then counts as
        // read-only although it has a setter.
        EXPECT_STREQ(broken->GetValueText(), L"Divide by zero!");
        EXPECT_FALSE(broken->CanModify());
        EXPECT_EQ(broken->SetValue(L"1"), -1);
        auto* cells = static_cast<IKZX_ArrayVariable*>(Node(L"box.il_cells"));
        EXPECT_STREQ(cells->GetValueText(), L"[3]");
        EXPECT_EQ(cells->GetDimensionCount(), 1);
        EXPECT_EQ(cells->GetLowerBound(0), 1);
        EXPECT_EQ(cells->GetUpperBound(0), 3);
        // Elements are asked for from 0 while subscripts start at 1, so 3 is past the end and
        // element 1 is [2]. Its value is 7 + 2 = 9; writing 12 stores 12 - 2 = 10, and [3] then
        // reads 10 + 3 = 13.
        EXPECT_EQ(cells->GetElement(3), nullptr);
        auto* second = static_cast<IKZX_SimpleVariable*>(cells->GetElement(1));
        ASSERT_NE(second, nullptr);
        EXPECT_STREQ(second->GetName(), L"[2]");
        EXPECT_STREQ(second->GetValueText(), L"9");
        EXPECT_EQ(second->SetValue(L"12"), 0);
        EXPECT_EQ(Value(L"box.il_store"), L"10");
        EXPECT_EQ(Value(L"box.il_cells[3]"), L"13");
    }});
}

TEST_F(Engine, AWatchStopsAtTheWriteAndDiesWithItsVariable)
{
    IKZX_RoutineBreakpoint* first = BreakAt(L"n_box.of_add(long n)", 3);
    IKZX_VariableBreakpoint* slot = session->AddVariableBreakpoint(L"il_slots[1]", VariableScope::This);
    IKZX_VariableBreakpoint* local = session->AddVariableBreakpoint(L"twice", VariableScope::Local);
    EXPECT_EQ(session->AddVariableBreakpoint(L"ulong TWICE", VariableScope::Local), nullptr);
    Run({[&] { EXPECT_TRUE(slot->SetEnabled(true) && local->SetEnabled(true) && !first->SetEnabled(false)); },
         [&] {
             EXPECT_EQ(reason, slot);
             EXPECT_EQ(Location(), L"n_box.of_add(long n).2");
             EXPECT_FALSE(local->IsValid());
             slot->SetEnabled(false);
         }});
}

TEST_F(Engine, StopsAtThrowsByClass)
{
    // n_box is no exception class, so it is refused. With nothing after the slash the setting
    // holds for the runtime's exceptions in general, and the one for runtimeerror overrides it for
    // the classes below.
    EXPECT_EQ(session->SetExceptionBreak(L"Quillon/n_box", ExceptionMode::Break), -1);
    session->SetExceptionBreak(L"Quillon/", ExceptionMode::Break);
    session->SetExceptionBreak(L"Quillon/runtimeerror", ExceptionMode::Continue);
    // Only the runtime's own exceptions have settings.
    EXPECT_EQ(session->SetExceptionBreak(L"dividebyzeroerror", ExceptionMode::Break), 0);
    BreakAt(L"sample.open", 9);
    const Stop divideByZero = [&] {
        Set(L"gl_list[1]", L"0");
        session->StepOver();
    };
    // An exception that is passed over does not end the step.
    Run({divideByZero, [&] { EXPECT_EQ(Value(L"total"), L"-1"); }});

    session->SetExceptionBreak(L"Quillon/runtimeerror", ExceptionMode::UseParent);
    Run({divideByZero, [&] {
             ASSERT_EQ(reason->GetKind(), BreakKind::Exception);
             IKZX_ObjectVariable* thrown = static_cast<IKZX_ExceptionBreak*>(reason)->GetExceptionObject();
             EXPECT_STREQ(thrown->GetType()->GetName(), L"dividebyzeroerror");
             EXPECT_EQ(thrown->GetName(), nullptr);
             EXPECT_EQ(thrown->GetType(), session->FindType(L"dividebyzeroerror"));
             EXPECT_STREQ(thrown->FindChild(L"text")->GetValueText(), L"\"Divide by zero\"");
             EXPECT_EQ(Location(), L"f_divide.2");
         }});
    auto* thrown = static_cast<IKZX_ExceptionBreak*>(reason);
    EXPECT_EQ(thrown->GetLine(), 2);
    EXPECT_STREQ(thrown->GetExceptionObject()->FindChild(L"text")->GetValueText(), L"\"Divide by zero\"");
}

// Showing an object's fields runs their getters, whose failures leave the stop's own exception to its handler.
TEST_F(Engine, ListingFieldsAtAnExceptionStopKeepsTheException)
{
    session->SetExceptionBreak(L"Quillon/", ExceptionMode::Break);
    BreakAt(L"sample.open", 9);
    BreakAt(L"sample.open", 10);
    Run({[&] { Set(L"gl_list[1]", L"0"); },
         [&] {
             ASSERT_EQ(reason->GetKind(), BreakKind::Exception);
             ASSERT_NE(session->SetCurrentFrameIndex(1), nullptr);
             auto* box = static_cast<IKZX_ObjectVariable*>(Node(L"box"));
             // This getter divides by zero too, yet it adds no stop to the three listed, and
             // f_divide still catches the first error and returns -1.
             EXPECT_STREQ(box->FindChild(L"il_broken")->GetValueText(), L"Divide by zero!");
         },
         [&] { EXPECT_EQ(Value(L"total"), L"-1"); }});
}

// Without freeing it, the session lets go of its breakpoints and settings, and of the runtime.
TEST_F(Engine, DestroyingASessionEndsItsStops)
{
    BreakAt(L"sample.open", 5);
    session->AddVariableBreakpoint(L"total", VariableScope::Local);
    session->SetExceptionBreak(L"Quillon/", ExceptionMode::Break);
    session->Destroy(0);
    EXPECT_EQ(session->GetRoutineBreakpointCount(), 0);
    EXPECT_NE(session->AddVariableBreakpoint(L"total", VariableScope::Local), nullptr);
    BreakAt(L"sample.open", 6);
    Run({});
}

// A session has one object per type, whatever way it is reached.
TEST_F(Engine, TypesAreFoundByNameAndWalkToTheirAncestors)
{
    scripts.WriteObject(L"n_failure", L"exception", L"");
    ASSERT_EQ(scripts.Rebuild(), L"");
    IKZX_Type* failure = session->FindType(L"n_failure");
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(session->FindType(L"N_Failure"), failure);
    EXPECT_TRUE(failure->IsClass());
    std::vector<std::wstring> ancestors;
    for (IKZX_Type* type = failure->GetAncestor(); type; type = type->GetAncestor())
        ancestors.push_back(type->GetName());
    EXPECT_EQ(ancestors, (std::vector<std::wstring>{L"exception", L"throwable", L"nonvisualobject", L"rootling"}));
    EXPECT_EQ(failure->GetAncestor()->GetAncestor(), session->FindType(L"throwable"));
    EXPECT_EQ(session->SetExceptionBreak(L"Quillon/n_failure", ExceptionMode::Break), 0);

    IKZX_Type* number = session->FindType(L"long");
    ASSERT_NE(number, nullptr);
    EXPECT_FALSE(number->IsClass());
    EXPECT_EQ(number->GetAncestor(), nullptr);
    EXPECT_STREQ(number->GetFullName(), L"long");
    EXPECT_EQ(session->FindType(L"n_absent"), nullptr);
}

TEST_F(Engine, MayBeStoppedAndReleasedDuringAStop)
{
    BreakAt(L"n_box.of_add(long n)", 2);
    Run({[&] {
        session->Stop();
        // The pointer is cleared before the release, so TearDown does not release the session a
        // second time.
        std::exchange(session, nullptr)->Release();
    }});
    EXPECT_FALSE(vm_WindowHostIsBusy(scripts.Host()));
    EXPECT_TRUE(scripts.Run());
}

} // namespace
} // namespace kz::test
