/*
 * Gives other parts of the program access to the compiler through the cmp_ functions and a table
 * of code generators. cmp_CompileScript classifies a text, stores and checks it as a routine or a
 * declaration section, and reports the diagnostics to the session; its result tells whether there
 * were errors. cmp_CompileGroup checks an object as it stands and stores nothing.
 * cmp_SessionCreate ties a compiler session to the runtime session's model, and cmp_SessionEnd
 * releases it.
 */
#include "kz/compiler/sql_declarations.h"
#include "kz/shared/memory.h"
#include "platform/compiler/compiler.h"
#include "platform/compiler/conditionals.h"
#include "platform/compiler/generator.h"
#include "platform/runtime/model/code_generator.h"
#include "platform/runtime/model/declaration_parser.h"

namespace kz {

using namespace vm;

namespace {

// The options that are handed on to the model. The other bits stay in the compiler session.
constexpr std::uint32_t kLanguageOptions =
    compileroption::DashesInIdentifiers | compileroption::ShortCircuit | compileroption::RationalVariableSearch;

Diagnostics CompileEvent(Class& cls, const Prototype& header, std::wstring_view text)
{
    Diagnostics errors;
    // An event that the class does not know yet can be introduced by its header, but only with a
    // parameter list. Without one, the name is taken for an event that should exist.
    if (cls.Scripts().FindEvent(header.name) == kNoScript) {
        if (header.hasParameterList)
            CheckPrototype(cls, header, errors);
        else
            errors.push_back({Fault::UnknownEvent, Format(L"%s has no event %s.", cls.Name(), header.name)});
        if (!errors.empty())
            return errors;
        // Declared before the code is checked, so that the lookup of the event below finds it. Any
        // diagnostic about the header, even a warning, prevents this.
        cls.Declare(header.Key(), header);
    }
    cls.GetSession().lastCompiledScript = cls.Scripts().FindEvent(header.name);
    CheckScriptCode(cls, header.name, text, errors);
    return errors;
}

// A function object stands for one function, which a new header replaces.
void DeclareFunction(Class& cls, const Prototype& header, std::wstring_view text)
{
    const auto& scripts = cls.Content().scripts;
    const auto isFunction = [](const Script& script) { return !script.prototype.IsEvent() && !script.source.empty(); };
    // Applies only if exactly one function has source; events and bare declarations do not count.
    // Declaring the new header under the old key turns f_a into f_b instead of leaving both.
    if (cls.Owner().Kind() == objectkind::Function && std::ranges::count_if(scripts, isFunction) == 1)
        cls.Declare(std::ranges::find_if(scripts, isFunction)->prototype.Key(), header);
    cls.SetScriptSource(header, std::wstring(text));
}

Diagnostics CompileFunction(Class& cls, const Prototype& header, std::wstring_view text)
{
    Diagnostics errors;
    CheckPrototype(cls, header, errors);
    const Script* existing = cls.OwnScript(header.Key());
    if (existing && existing->prototype.isExternal)
        errors.push_back({Fault::Duplicate, Format(L"%s is declared as an external function.", header.name)});
    if (!errors.empty())
        return errors;
    // A new function is stored before its code is checked, so it is already part of the class at
    // that point and stays there even if the code has errors.
    if (!existing)
        DeclareFunction(cls, header, text);
    CheckScriptCode(cls, {}, text, errors);
    // An existing function gets its new text only if the code has no errors; until then the old
    // source remains. Warnings do not prevent the change.
    if (existing && !HasErrors(errors))
        cls.SetScriptSource(header, std::wstring(text));
    // Looked up last, when a new function has its place in the table.
    cls.GetSession().lastCompiledScript = cls.Scripts().Find(header.Key());
    return errors;
}

Diagnostics CompileRoutine(Class& cls, std::wstring_view text)
{
    Diagnostics errors;
    const auto parts = SplitScript(text, errors);
    if (!parts)
        return errors;
    return parts->prototype.IsEvent() ? CompileEvent(cls, parts->prototype, text)
                                      : CompileFunction(cls, parts->prototype, text);
}

Diagnostics DeclareSection(Class& cls, BlockKind kind, std::wstring_view text)
{
    Group& group = cls.Owner();
    // Each case stores the text first, because the checks read what the class or group holds.
    // CompileSection undoes the change if needed.
    switch (kind) {
    case BlockKind::InstanceVariables: cls.SetVariablesSource(text); return CheckInstanceVariables(cls);
    case BlockKind::Prototypes: cls.SetPrototypesSource(text); return CheckPrototypes(cls);
    case BlockKind::SharedVariables:
        group.SetSharedSource(text);
        return CheckGroupVariables(group, VariableHome::Shared);
    case BlockKind::GlobalVariables:
        group.SetGlobalSource(text);
        return CheckGroupVariables(group, VariableHome::Global);
    case BlockKind::Namespace: group.SetNamespaceSource(text); return {};
    case BlockKind::Type: break;
    default: return {{Fault::Syntax, L"The text is neither a script nor a declaration section."}};
    }
    Diagnostics errors;
    const auto type = ParseTypeBlock(text, errors);
    // The block names its own class, which may be another one of the group than `cls`.
    Class* declared = type ? group.Find(type->name) : nullptr;
    // No type means that the text could not be parsed, and the parser's errors say why. Otherwise
    // the text was readable, but the group lacks the type.
    if (!declared)
        return type ? Diagnostics{{Fault::UnknownType, Format(L"%s has no type %s.", group.Name(), type->name)}}
                    : errors;
    declared->SetTypeSource(text);
    return CheckTypeBlock(*declared);
}

// A section is checked in place, and taken back when it has errors.
Diagnostics CompileSection(Class& cls, BlockKind kind, std::wstring_view text)
{
    // The snapshot covers the whole group, since some sections belong to the group and a type
    // block may change another class.
    GroupSnapshot before = cls.Owner().Snapshot();
    Diagnostics errors = DeclareSection(cls, kind, text);
    if (HasErrors(errors))
        cls.Owner().Restore(std::move(before));
    // The checks run one after another, so their messages are not in line order. The stable sort
    // keeps messages of the same line in the order in which they were found.
    std::ranges::stable_sort(errors, {}, &Diagnostic::line);
    return errors;
}

Session& BeginCompile(CompilerSession* compiler)
{
    // Messages of the previous compile go first, so pointers that a caller got from cmp_GetErrors
    // end here.
    CompilerOf(compiler)->Clear();
    ModelOf(compiler->session).Synchronize();
    return ModelOf(compiler->session);
}

} // namespace

CompilerSession* cmp_SessionCreate(RuntimeSession* session, Heap*, RuntimeContext* context, CompilerSignOn signOn,
                                   CompilerSignOff signOff, std::uint32_t options)
{
    if (!session)
        return nullptr;
    auto* compiler = new Compiler;
    compiler->session = session;
    compiler->options = options;
    compiler->context = context;
    compiler->signOn = signOn;
    compiler->signOff = signOff;
    Session& model = ModelOf(session);
    // The newest session takes the place of an earlier one in the model.
    model.compiler = compiler;
    model.languageOptions = options & kLanguageOptions;
    model.Changed();
    return compiler;
}

void cmp_SessionEnd(CompilerSession* compiler)
{
    // A later session may have taken over the model, and its pointer must then stay.
    if (compiler && ModelOf(compiler->session).compiler == compiler)
        ModelOf(compiler->session).compiler = nullptr;
    // Deleted as the derived type, so that its message lists are destroyed too. Null is accepted.
    delete CompilerOf(compiler);
}

bool cmp_CompileScript(CompilerSession* compiler, ClassHandle type, const wchar_t* text)
{
    // The text may be one that the class holds and is about to replace.
    const std::wstring source = OrEmpty(text);
    Session& session = BeginCompile(compiler);
    // Reset first, so that a section, or a routine that fails early, does not leave the script of
    // an earlier compile behind.
    session.lastCompiledScript = kNoScript;
    Class* cls = type.IsSystem() ? nullptr : session.ClassOf(type);
    const BlockKind kind = ClassifyBlock(source);
    const Diagnostics errors = !cls ? Diagnostics{{Fault::UnknownType, L"The object of this script no longer exists."}}
                               : kind == BlockKind::Script ? CompileRoutine(*cls, source)
                                                           : CompileSection(*cls, kind, source);
    CompilerOf(compiler)->Report(errors);
    return !HasErrors(errors);
}

bool cmp_CompileGroup(CompilerSession* compiler, GroupId id)
{
    Group* group = id == kSystemGroup ? nullptr : BeginCompile(compiler).GroupAt(id);
    if (!group) {
        CompilerOf(compiler)->Report({{Fault::Library, L"The object no longer exists."}});
        return false;
    }
    const Findings findings = CheckGroup(*group);
    CompilerOf(compiler)->Report(*group, findings);
    return !HasErrors(findings);
}

void vm::FirstError(Group& group, std::wstring& firstError)
{
    // The first error in the order of CheckGroup: outline, variables, then the classes. Warnings
    // are passed over, and without an error the text becomes empty.
    const Findings findings = CheckGroup(group);
    const auto error = std::ranges::find_if(
        findings, [](const Finding& finding) { return finding.diagnostic.kind == MessageKind::Error; });
    firstError = error == findings.end() ? std::wstring() : Describe(group, *error);
}

const CompilerMessages* cmp_GetErrors(CompilerSession* compiler)
{
    return compiler ? CompilerOf(compiler)->Messages() : nullptr;
}

void cmp_AddMessage(CompilerSession* compiler, AddedMessage message, const wchar_t* first, const wchar_t* second)
{
    const int number = static_cast<int>(message);
    if (message == AddedMessage::StatementText)
        CompilerOf(compiler)->Add(MessageKind::Information, number, OrEmpty(first));
    else if (message == AddedMessage::BuildText)
        CompilerOf(compiler)->Add(MessageKind::Error, number, Format(L"Build: %s", OrEmpty(first)));
    else if (message == AddedMessage::AssistantHeading)
        CompilerOf(compiler)->Add(MessageKind::Information, number,
                                  L"Assistants: The object does not meet these checks:");
    else
        CompilerOf(compiler)->Add(MessageKind::Information, number,
                                  Format(L"Assistants: %s: %s", OrEmpty(first), OrEmpty(second)));
}

void cmp_CompileEnd(CompilerSession* compiler)
{
    if (compiler)
        CompilerOf(compiler)->Clear();
}

void cmp_DefineSymbol(CompilerSession* compiler, const wchar_t* name, bool defined)
{
    Session& model = ModelOf(compiler->session);
    const std::uint32_t option = OptionOfSymbol(OrEmpty(name));
    // Defining sets the symbol's bits and undefining clears just those: 5 without 4 leaves 1.
    model.languageOptions = defined ? model.languageOptions | option : model.languageOptions & ~option;
    model.Changed();
}

void cmp_RebuildOptionSet(CompilerSession* compiler)
{
    CompilerOf(compiler)->warnsOfUnused = true;
}

bool cmp_IsReservedWord(CompilerSession*, const wchar_t* word)
{
    return IsReservedWord(OrEmpty(word));
}

wchar_t* cmp_GetCursorSource(RuntimeSession* session, GroupId id, const wchar_t* name, int* columns,
                             ClassHandle mainClass)
{
    // Set before the early returns, so a caller reads 0 when no cursor is found.
    if (columns)
        *columns = 0;
    if (!session || !name || !*name)
        return nullptr;
    Session& model = ModelOf(session);
    // Only variables with an SQL source count, so an ordinary variable of the same name does not
    // hide a cursor further out.
    const auto declared = [&](const VariableDecls& variables) -> const VariableDecl* {
        for (const VariableDecl& variable : variables) {
            if (!variable.sqlSource.empty() && EqualsNoCase(variable.name, name))
                return &variable;
        }
        return nullptr;
    };
    // Searches from the inside out and stops at the first hit: instance variables of the main
    // class, then the group's shared and global variables, then the globals of all groups.
    const VariableDecl* found = nullptr;
    if (const Class* cls = mainClass.IsNone() ? nullptr : model.ClassOf(mainClass))
        found = declared(cls->Content().variables);
    Group* group = id == kSystemGroup ? nullptr : model.GroupAt(id);
    if (!found && group)
        found = declared(group->Content().shared);
    if (!found && group)
        found = declared(group->Content().globals);
    for (size_t other = 0; !found && other < model.Groups().size(); ++other) {
        if (Group* each =
                static_cast<GroupId>(other) == kSystemGroup ? nullptr : model.GroupAt(static_cast<GroupId>(other)))
            found = declared(each->Content().globals);
    }
    if (!found)
        return nullptr;
    if (columns) {
        tagSqlDeclarations* read = cmp_ListSqlDeclarations(model.compiler, found->sqlSource.c_str());
        // If the source holds several declarations, the columns of the last one remain.
        for (const tagSqlDeclaration& declaration : *read)
            *columns = declaration.columns;
        cmp_FreeSqlDeclarations(read);
    }
    // The caller gets a copy from the session's heap, independent of later changes to the model.
    return shr_StrDup(session->heap, found->sqlSource.c_str());
}

const CodeGenerator* vm::cmp_CodeGenerator()
{
    // Static, so the pointer stays valid after the return and is the same on each call.
    static constexpr CodeGenerator generator{ScriptCode,     FieldInitializerCode, StaticInitializerCode,
                                             ExpressionCode, FirstError,           CompileEntries};
    return &generator;
}

} // namespace kz
