/*
 * Compiles scripts, initial values and single expressions into Code. Each path opens a CodeBuilder
 * with a Scope on top, binds parameters if there are any, and then lets the parser and the emitter
 * or the statement compiler fill the builder until Finish hands over the result. Faults in scripts
 * and initial values are collected as diagnostics, and code comes back all the same, with the
 * failing part invalidated. ExpressionCode differs: it leaves a null result when the text does not
 * compile.
 */
#include "platform/compiler/generator.h"

#include "platform/compiler/conditionals.h"
#include "platform/compiler/statement_compiler.h"
#include "platform/runtime/model/code_generator.h"
#include "platform/runtime/model/declaration_parser.h"

namespace kz::vm {
namespace {

// The code of a function object runs without a current object, so its scope is made without one.
bool HasInstance(const Class& holder)
{
    return holder.Owner().Kind() != objectkind::Function;
}

// Whether a-b is one name or a subtraction depends on an option, so the texts compiled here are
// all split by this one function. The first line lets a fault in an initial value point to the
// line of its declaration.
std::vector<Token> TokensOf(std::wstring_view text, const Scope& scope, int firstLine = 1)
{
    return Tokenize(text,
                    {.firstLine = firstLine, .dashesInNames = scope.HasOption(compileroption::DashesInIdentifiers)});
}

Ref<Code> FinishWithoutResult(CodeBuilder& code)
{
    // Return takes a value, so an initializer, which has none to give, supplies an empty one.
    code.EmitConstant({});
    code.Emit(Op::Return);
    return code.Finish();
}

// For an event the slot decides the result, the parameters and their types, and the script's own
// header is passed over. Parameters are bound in order, so the running count is also the index of
// the next type.
Routine DeclareParameters(Scope& scope, const Prototype& header, const Slot* event)
{
    Routine routine{.isEvent = event != nullptr};
    if (event)
        routine.result = event->result;
    else if (!header.returnType.empty())
        routine.result = DeclaredType(scope.Owner(), {.typeName = header.returnType});
    for (const VariableDecl& parameter : event ? *event->parameters : header.parameters) {
        const Type type =
            event ? event->parameterTypes[routine.parameterCount] : DeclaredType(scope.Owner(), parameter);
        scope.Bind(parameter.name,
                   scope.Builder().AddParameter({parameter.name, type, parameter.passing == Passing::ReadOnly}));
        ++routine.parameterCount;
    }
    return routine;
}

void EmitInitialValue(Scope& scope, const Expression& target, const VariableDecl& variable, Diagnostics& errors)
{
    // An array that is named again without a value starts empty, whatever the ancestor put in.
    if (variable.initializer.empty() && !(variable.isArray && target.type.isArray))
        return;
    CodeBuilder& code = scope.Builder();
    code.BeginLine(variable.line);
    // Remembered so that a fault invalidates the code from this variable on and leaves the
    // variables before it alone.
    const int start = code.Position();
    try {
        // Without a value, only an array gets this far, and it is compiled as if {} had been
        // written.
        TokenReader reader(TokensOf(variable.initializer.empty() ? std::wstring_view(L"{}") : variable.initializer,
                                    scope, variable.line));
        const Expression value = ExpressionParser(reader, scope).Parse(target.type);
        reader.ExpectStatementEnd();
        ExpressionEmitter(scope).EmitAssignment(target, value);
    } catch (Diagnostic& error) {
        // The message has to be formatted before the error is moved into the list.
        code.Invalidate(start, Format(L"The initial value of %s does not compile: %s", variable.name, error.text));
        errors.push_back(std::move(error));
    }
}

Ref<Code> GenerateInitializer(Class& holder, const Layout& layout, Sections sections, bool areFields,
                              Diagnostics& errors)
{
    CodeBuilder code(false);
    // One flag settles both questions: initial values of fields are computed with a current
    // object, those of statics without one.
    Scope scope(holder, areFields, code);
    for (const VariableDecls* section : sections) {
        for (const VariableDecl& variable : *section) {
            const int index = layout.Find(variable.name);
            // An indirect variable's value is what its getter gives: it has none to start with.
            if (index < 0 || !variable.getter.empty())
                continue;
            Expression target{.kind = areFields ? Expression::Kind::Field : Expression::Kind::Static,
                              .type = layout.fields[index].type,
                              .index = index,
                              .group = holder.Owner().Id()};
            // A field is stored through its object, which has to be the first operand. The group
            // set above matters only for a static.
            if (areFields)
                target.Add({.kind = Expression::Kind::This, .type = TypeOf(holder)});
            EmitInitialValue(scope, target, variable, errors);
        }
    }
    return FinishWithoutResult(code);
}

Ref<Code> GenerateScript(Class& holder, std::wstring_view event, std::wstring_view source, Diagnostics& errors,
                         bool warnsOfUnused, CodeRoom* room = nullptr)
{
    const ScriptIndex index = event.empty() ? kNoScript : holder.Scripts().FindEvent(event);
    CodeBuilder code(index >= kFirstEventEntry, room);
    Scope scope(holder, HasInstance(holder), code);
    // The list may already hold faults of other scripts. This count keeps them out of the test and
    // the sorting below.
    const size_t knownErrors = errors.size();
    const auto parts = SplitScript(source, errors);
    // A script that cannot be split is compiled with an empty header and body, so that there is
    // still code to return.
    Routine routine = DeclareParameters(scope, parts ? parts->prototype : Prototype{}, holder.Scripts().At(index));
    routine.warnsOfUnused = warnsOfUnused;

    TokenReader reader(ApplyConditionals(TokensOf(parts ? parts->body : L"", scope), scope.Options(), errors));
    // Faults found up to here lie outside the statements, so the script is invalidated ahead of
    // its first statement, with the latest fault as the message.
    if (errors.size() > knownErrors)
        code.Invalidate(code.Position(), Format(L"The script does not compile: %s", errors.back().text));
    // The name is passed only when the script calls its ancestor; an empty one stands for no such
    // call.
    StatementCompiler(reader, scope, routine, errors)
        .CompileBody(parts && parts->callsAncestor ? event : std::wstring_view());
    // Splitting, conditionals and statements report one after another, so a late step may add a
    // fault on an early line. Only this script's faults are sorted, and those on one line keep
    // their order.
    std::ranges::stable_sort(errors.begin() + knownErrors, errors.end(), {}, &Diagnostic::line);
    return code.Finish();
}

} // namespace

// A check of many objects compiles script after script and drops each one's code. The next script's code is built in
// the room of the last one, so that the check does not leave the heap a trail of freed blocks of every size, which the
// long-lived blocks made in between would split and keep, and which every later request for a large block would walk.
void CheckScriptCode(Class& holder, std::wstring_view event, std::wstring_view source, Diagnostics& errors,
                     bool warnsOfUnused)
{
    // Each thread has a room of its own, so two checks running at once do not build in the same
    // storage.
    thread_local CodeRoom room;
    const Ref<Code> code = GenerateScript(holder, event, source, errors, warnsOfUnused, &room);
    room.Reclaim(*code);
}

Ref<Code> GenerateFieldInitializer(Class& cls, Sections sections, Diagnostics& errors)
{
    return GenerateInitializer(cls, cls.Fields(), sections, true, errors);
}

Ref<Code> GenerateStaticInitializer(Group& group, Sections sections, Diagnostics& errors)
{
    // Statics belong to the whole group, so its main class acts as the holder and must exist.
    return GenerateInitializer(*group.Main(), group.Statics(), sections, false, errors);
}

void ScriptCode(Class& holder, const Script& script, Ref<Code>& code)
{
    Diagnostics ignored;
    // Only an event passes its name. With an empty one, the parameters and the result come from
    // the script's own header.
    code = GenerateScript(holder, script.prototype.IsEvent() ? script.prototype.name : std::wstring_view(),
                          script.source, ignored, false);
}

void FieldInitializerCode(Class& cls, Ref<Code>& code)
{
    Diagnostics ignored;
    // Values are set in the order of the sections, so those of the variables are computed after
    // the members have theirs.
    code = GenerateFieldInitializer(cls, {&cls.Content().members, &cls.Content().variables}, ignored);
}

void StaticInitializerCode(Group& group, Ref<Code>& code)
{
    Diagnostics ignored;
    // The globals are set before the shared variables.
    code = GenerateStaticInitializer(group, {&group.Content().globals, &group.Content().shared}, ignored);
}

void ExpressionCode(Class& holder, const Code& frame, const wchar_t* text, Ref<Code>& result)
{
    CodeBuilder code(false);
    Scope scope(holder, HasInstance(holder), code);
    // The frame's locals become parameters in the same order, so the value of its third local
    // belongs in the third parameter.
    for (const Local& local : frame.locals)
        scope.Bind(local.name, code.AddParameter(local));
    // Cleared first, so that both a fault and the early return below leave null.
    result = nullptr;
    try {
        TokenReader reader(TokensOf(Trim(text), scope));
        const Expression expression = ExpressionParser(reader, scope).Parse({datatype::Any});
        // Text left over after a complete expression, as in `a b`, gives no result rather than the
        // value of its first part.
        if (!reader.AtEnd())
            return;
        ExpressionEmitter(scope).Emit(expression);
        code.Emit(Op::Return);
        result = code.Finish();
    } catch (const Diagnostic&) {
        // The debugger shows such an expression as not evaluated.
    }
}

} // namespace kz::vm
