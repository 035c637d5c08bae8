/*
 * Decides before statements, after stores and before throws whether a running script has to stop,
 * and holds it while the client looks around. Checks lead to Stop, which lists the visible frames,
 * calls the client and turns its answer into the next step. Most inspection works on the frame
 * selected during a stop. Marks in the code and attention flags in the interpreter keep the checks
 * away from code that does not need them, so they have to be refreshed whenever breakpoints, steps
 * or watches change.
 */
#include "platform/runtime/interpreter/debugger.h"

#include "platform/runtime/interpreter/runtime.h"
#include "platform/runtime/model/code_generator.h"

namespace kz::vm {

void Debugger::Register(const DebugCallbacks& callbacks, void* client)
{
    m_callbacks = callbacks;
    m_client = client;
}

void Debugger::Unregister(void* client)
{
    // A client that has since been replaced must not clear the state of its successor.
    if (client != m_client)
        return;
    Register({}, nullptr);
    m_breakpoints.clear();
    m_watches.clear();
    m_step = Resume::Continue;
    // The lists are emptied first, so this also removes the marks from code that is running.
    BreakpointsChanged();
    UpdateAttention();
}

void Debugger::UpdateAttention()
{
    // The first flag asks for attention at statements, the second at stores. The comparison relies
    // on the order of Resume: the values from StepIn on are the ones that watch statements.
    m_runtime.interpreter.SetAttention(m_step >= Resume::StepIn || m_runtime.profiler.CountsLines(),
                                       !m_watches.empty());
}

bool Debugger::IsListening()
{
    // Excluding stops and evaluations keeps an expression run by the debugger from causing a stop
    // inside a stop.
    return m_callbacks.onBreak && m_runtime.isRunning && !m_isStopped && !m_isEvaluating && !m_runtime.IsEnding()
           && !m_runtime.interpreter.IsDesigning();
}

tagVmBreakpoint* Debugger::SetBreakpoint(const Class& holder, ScriptIndex script, int line, int passCount,
                                         const wchar_t* condition)
{
    // Setting a breakpoint again on the same line updates the existing one and keeps its count of
    // passes. The returned pointer belongs to the map and does not outlive the entry there.
    auto& breakpoint = m_breakpoints[{holder.Handle().Pack(), script, line}];
    if (!breakpoint)
        breakpoint = std::make_shared<Breakpoint>();
    breakpoint->line = line;
    breakpoint->passCount = passCount;
    breakpoint->condition = condition;
    BreakpointsChanged();
    return breakpoint.get();
}

void Debugger::ClearBreakpoint(ClassHandle holder, ScriptIndex script, int line)
{
    m_breakpoints.erase({holder.Pack(), script, line});
    BreakpointsChanged();
}

void Debugger::BreakpointsChanged()
{
    // The new stamp makes the marks in all code outdated. Code on the stack is marked at once,
    // because its frames have already been entered.
    ++m_stamp;
    for (const Frame& frame : m_runtime.interpreter.Frames())
        MarkBreakpoints(frame);
}

// With the breakpoints written into the code, a statement without one costs nothing.
void Debugger::Mark(const Frame& frame)
{
    frame.code->breakpointStamp = m_stamp;
    for (Instruction& instruction : frame.code->instructions) {
        // For a statement, operand a is the line and operand b the flag that says whether a
        // breakpoint lies there.
        if (instruction.op == Op::Statement)
            instruction.b = m_breakpoints.contains({frame.holder->Handle().Pack(), frame.script, instruction.a});
    }
}

// A condition that cannot be evaluated stops, so that its author finds out.
bool Debugger::IsDue(Breakpoint& breakpoint, const Frame& frame)
{
    if (const std::wstring_view condition = OrEmpty(breakpoint.condition); !condition.empty()) {
        // The condition is compiled again only when its text or the runtime's generation has
        // changed, not at each hit.
        if (condition != breakpoint.compiledCondition || breakpoint.test.generation != m_runtime.Generation()) {
            breakpoint.compiledCondition = condition;
            breakpoint.test.generation = m_runtime.Generation();
            LoadedCompiler().generateExpression(*frame.holder, *frame.code, breakpoint.condition, breakpoint.test.code);
        }
        // Breakpoints in functions called by the condition do not stop while this is set.
        const ScopedValue evaluating(m_isEvaluating, true);
        const auto result =
            breakpoint.test.code ? m_runtime.interpreter.Evaluate(frame, *breakpoint.test.code) : std::nullopt;
        if (result && !result->AsBoolean())
            return false;
    }
    // Only hits whose condition holds are counted. With a passCount of 3, two hits go by and the
    // third stops; the count then stays at 3, so later hits stop as well.
    if (breakpoint.passes < breakpoint.passCount)
        ++breakpoint.passes;
    return breakpoint.passes >= breakpoint.passCount;
}

bool Debugger::EndsStep(const Frame& frame) const
{
    // Depth counts frames from 1. For a step begun at depth 3, StepOver ends at depth 3 or less,
    // so calls made on the line run through, and StepOut ends at 2 or less.
    const size_t depth = m_runtime.interpreter.Frames().size();
    switch (m_step) {
    case Resume::StepIn: return true;
    case Resume::StepOver: return depth <= m_stepDepth;
    case Resume::StepOut: return depth < m_stepDepth;
    case Resume::RunToLine: return frame.code.Get() == m_stepCode.Get() && frame.line == m_runtime.runToLine;
    default: return false;
    }
}

void Debugger::BeforeStatement(Frame& frame, bool hasBreakpoint)
{
    if (!IsListening())
        return;
    // A breakpoint that is not due does not hide a step: the step may still end on the same line.
    const auto found = hasBreakpoint ? m_breakpoints.find({frame.holder->Handle().Pack(), frame.script, frame.line})
                                     : m_breakpoints.end();
    // Held here, because the client may clear it during the stop.
    if (const auto breakpoint = found == m_breakpoints.end() ? nullptr : found->second;
        breakpoint && IsDue(*breakpoint, frame)) {
        Stop(*breakpoint);
    } else if (EndsStep(frame)) {
        tagBreakHit hit{.line = frame.line, .kind = m_step == Resume::RunToLine ? StopKind::RunTo : StopKind::Step};
        Stop(hit);
    }
}

bool Debugger::BeforeThrow(Object& thrown)
{
    if (!IsListening())
        return true;
    const ScopedValue current(m_runtime.currentException, &thrown);
    tagBreakHit hit{.kind = StopKind::Thrown};
    Stop(hit);
    // The client can clear currentException during the stop; false then tells the caller that the
    // exception was dismissed.
    return m_runtime.currentException != nullptr;
}

void Debugger::Stop(tagBreakHit& hit)
{
    const auto frames = m_runtime.interpreter.Frames();
    // Innermost first, so that cursor 0 is the place of the stop and higher positions are its
    // callers.
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        if (frame->IsVisible())
            m_visibleFrames.push_back(&*frame);
    }
    // With no visible frame there is nothing to show, and the script goes on without a call to the
    // client.
    if (m_visibleFrames.empty())
        return;
    // Kept apart, since the client gets the hit by address and may change it.
    const StopKind kind = hit.kind;
    hit.line = m_visibleFrames.front()->line;
    m_isStopped = m_runtime.evaluationAllowed = true;
    m_stopWasShown = false;
    Select(0);

    const Resume answer = m_callbacks.onBreak(&hit, m_client);

    // An exception that the client did not care to show leaves a step under way.
    if (m_callbacks.onBreak && (m_stopWasShown || kind != StopKind::Thrown || answer >= Resume::StepIn)) {
        m_step = answer;
        // The index plus one is the depth that EndsStep compares with the number of frames: the
        // frame at index 2 has depth 3.
        m_stepDepth = m_visibleFrames.front() - frames.data() + 1;
        m_stepCode = m_visibleFrames.front()->code;
    }
    if (answer == Resume::End)
        m_runtime.run.Halt(false);
    // The pointers in m_visibleFrames are good only during the stop, so m_isStopped falls before
    // the list is cleared.
    m_isStopped = m_runtime.evaluationAllowed = false;
    m_runtime.currentObject = nullptr;
    m_visibleFrames.clear();
    m_kept.clear();
    // What the user wrote during the stop is no change that the application made.
    for (auto& [id, watch] : m_watches) {
        if (const Value* value = WatchedValue(watch))
            watch.last = *value;
    }
    UpdateAttention();
}

void Debugger::RunEnded()
{
    // Each run counts its passes from zero.
    for (const auto& [place, breakpoint] : m_breakpoints)
        breakpoint->passes = 0;
    m_step = Resume::Continue;
    m_stepCode = nullptr;
    DropDeadWatches();
}

int Debugger::AddWatch(const tagVariableInfo& variable)
{
    const Frame* frame = SelectedFrame();
    // A variable can be watched only during a stop; 0 means that the watch was refused.
    if (!frame)
        return 0;
    const size_t depth = frame - m_runtime.interpreter.Frames().data();
    Watch watch{variable, variable.owner, depth, frame->serial};
    const Value* value = WatchedValue(watch);
    // A whole array is refused, but a single element can be watched.
    if (!value || value->AsArray())
        return 0;
    watch.last = *value;
    m_watches.emplace(++m_lastWatchId, std::move(watch));
    UpdateAttention();
    return m_lastWatchId;
}

void Debugger::RemoveWatch(int id)
{
    m_watches.erase(id);
    UpdateAttention();
}

// Null when the variable no longer exists.
const Value* Debugger::WatchedValue(const Watch& watch)
{
    const tagVariableInfo& variable = watch.variable;
    const auto frames = m_runtime.interpreter.Frames();
    std::span<const Value> home;
    if (variable.home == VariableHome::Field) {
        if (watch.owner && !watch.owner->destroyed)
            home = watch.owner->fields;
    } else if (variable.home == VariableHome::Local) {
        // The depth alone is not enough: another call may have a frame at the same place, and its
        // serial differs.
        if (watch.depth < frames.size() && frames[watch.depth].serial == watch.frameSerial)
            home = {frames[watch.depth].locals, frames[watch.depth].code->locals.size()};
    } else if (variable.group < m_runtime.Groups().size()) {
        home = m_runtime.Groups()[variable.group]->staticValues;
    }
    if (variable.id >= home.size())
        return nullptr;
    // Element 0 stands for the variable itself. Elements count from 1, so element 3 is items[2].
    if (variable.elementNumber == 0)
        return &home[variable.id];
    const Array* array = home[variable.id].AsArray();
    const size_t position = variable.elementNumber - 1;
    return array && position < array->items.size() ? &array->items[position] : nullptr;
}

void Debugger::CheckWatches()
{
    if (!IsListening())
        return;
    DropDeadWatches();
    const auto changed = std::ranges::find_if(m_watches, [&](const auto& entry) {
        const Value* value = WatchedValue(entry.second);
        return value && !IsSameValue(*value, entry.second.last);
    });
    if (changed == m_watches.end())
        return;
    // One stop covers all changes made so far, because Stop records the present value of every
    // watch when it ends.
    tagBreakHit hit{.watchId = changed->first, .kind = StopKind::Watch};
    Stop(hit);
}

void Debugger::DropDeadWatches()
{
    if (m_runtime.interpreter.IsDesigning())
        return;
    // The ids are collected first, because erasing inside the loop would invalidate its iterator.
    std::vector<int> dead;
    for (const auto& [id, watch] : m_watches) {
        if (!WatchedValue(watch))
            dead.push_back(id);
    }
    for (const int id : dead) {
        m_watches.erase(id);
        if (m_callbacks.onWatchDropped)
            m_callbacks.onWatchDropped(id, m_client);
    }
    UpdateAttention();
}

Frame* Debugger::SelectedFrame()
{
    // Stop does not set m_isStopped unless a frame is visible, so the list has an entry here.
    return m_isStopped ? m_visibleFrames[m_cursor] : nullptr;
}

void Debugger::Select(size_t cursor)
{
    m_cursor = cursor;
    m_runtime.currentObject = SelectedFrame()->self;
}

bool Debugger::MoveCursor(int frames)
{
    // Computed with a sign, so that moving below 0 is noticed instead of wrapping to a huge
    // position.
    const std::int64_t cursor = static_cast<std::int64_t>(m_cursor) + frames;
    if (!m_isStopped || cursor < 0 || cursor >= std::ssize(m_visibleFrames))
        return false;
    Select(static_cast<size_t>(cursor));
    return true;
}

bool Debugger::SetNextLine(int line)
{
    Frame* frame = m_isStopped ? m_visibleFrames.front() : nullptr;
    // The jump applies to the frame that is executing, so it is refused if a hidden frame lies
    // above the first visible one.
    if (!frame || frame != &m_runtime.interpreter.Frames().back() || !frame->code->breakableLines.contains(line))
        return false;
    frame->line = line;
    // The jump is only requested here and stays pending during the stop; CallNative allows for
    // that.
    m_runtime.interpreter.RequestJump(frame->code->breakableLines.at(line));
    return true;
}

std::optional<Value> Debugger::Evaluate(const wchar_t* text)
{
    const Frame* frame = SelectedFrame();
    Ref<Code> code;
    // The text is compiled against the selected frame, so names mean what they mean there, even in
    // a caller.
    if (frame)
        LoadedCompiler().generateExpression(*frame->holder, *frame->code, text, code);
    if (!code)
        return std::nullopt;
    const ScopedValue evaluating(m_isEvaluating, true);
    return m_runtime.interpreter.Evaluate(*frame, *code);
}

bool Debugger::Quietly(const std::function<bool()>& action)
{
    // Runs the action without stops and with the pending exception set aside; both are restored
    // when it returns.
    const ScopedValue evaluating(m_isEvaluating, true);
    const ScopedValue pending(m_runtime.interpreter.exception, nullptr);
    return action();
}

void Debugger::KeepUntilResumed(const Value& value)
{
    // Holds values for the client until Stop clears m_kept; outside a stop nothing would release
    // them.
    if (m_isStopped)
        m_kept.push_back(value);
}

} // namespace kz::vm
