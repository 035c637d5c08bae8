/*
 * Writes prototypes into the runtime session and gives global functions their object, name and
 * library. Events are updated through a declaration record, while functions are recomposed as
 * text, deleted and compiled again. A global function is a group with a class inside it, and the
 * helpers give both the same name, along with the source that declares the class.
 * FunctionDocument::isNew decides how such a function is renamed: a new one changes in place, a
 * stored one is copied and its old group dropped from the session.
 */
#include "painters/scriptviews/prototype/prototype_commit.h"

#include "kz/compiler/compiler.h"
#include "kz/runtime/groups.h"
#include "painters/function/function_document.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_host.h"
#include "painters/scriptviews/script_text.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr int kMaxNameAttempts = 1000;

// Numbers names from the tick count: at tick 5000 it tries u5000, then u5001, and so on. A name
// must be free both as a group in the session and as a .udo entry in the library. After
// kMaxNameAttempts failures the result is empty, which the caller has to test.
std::wstring UniqueFunctionName(RuntimeSession* session, const std::wstring& library)
{
    const DWORD now = GetTickCount();
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const std::wstring name = L'u' + std::to_wstring(now + attempt);
        if (vm_GroupFind(session, library.c_str(), name.c_str(), objectkind::Function) == kNoGroup
            && vm_LibraryFindEntry(session, library.c_str(), (name + L".udo").c_str()) < 0)
            return name;
    }
    return {};
}

// The class is renamed only if its name differs by more than case, but the source is set either
// way. A class just created under the right name therefore still gets its declaration.
bool NameFunctionClass(RuntimeSession* session, ClassHandle type, const std::wstring& name)
{
    if (!EqualsNoCase(ClassNameOf(session, type), name) && !vm_ClassRename(session, type, name.c_str()))
        return false;
    vm_GroupSetSource(session, type, Format(L"global type %s from function_object\r\nend type\r\n", name).c_str());
    return true;
}

bool RenameInPlace(RuntimeSession* session, ClassHandle type, const std::wstring& name)
{
    return vm_GroupRename(session, type.group, name.c_str()) && NameFunctionClass(session, type, name);
}

// Saves the group under the new name, then names the class in the copy and opens the copy. The
// original is left alone, so the caller can give up on kNoClass and still have it.
ClassHandle CopyFunction(RuntimeSession* session, ClassHandle type, const std::wstring& name,
                         const std::wstring& library)
{
    if (!vm_GroupSaveAs(session, type.group, name.c_str(), library.c_str()))
        return kNoClass;
    const GroupId group = vm_GroupFind(session, library.c_str(), name.c_str(), objectkind::Function);
    // The copied class still has the old name at this point, so it is looked up by that and
    // renamed afterwards.
    const ClassHandle copy = vm_ClassFind(session, group, ClassNameOf(session, type).c_str());
    return copy && NameFunctionClass(session, copy, name) && vm_GroupOpen(session, group, true) ? copy : kNoClass;
}

// A global function's header is compiled alone; an object function is compiled whole, which declares it under a sound
// header whatever its body holds. Either way a body that still uses the old arguments does not stand in the way of
// the new ones: its messages come when the script is left.
ScriptIndex DeclareFunction(const ScriptHost& host, ClassHandle object, const std::wstring& text, bool isGlobal)
{
    // Keeps the text up to the first semicolon and closes it with an empty body: "global function
    // integer f (integer a);return a" becomes the part up to the semicolon, followed by "end
    // function".
    const std::wstring header = text.substr(0, text.find(L';')) + L";\r\nend function\r\n";
    cmp_CompileScript(host.Context()->compiler, object, isGlobal ? header.c_str() : text.c_str());
    const ScriptIndex index = vm_LastCompiledScript(host.Session());
    // The full text is stored after the compile, because a global function was compiled from its
    // header only. A refusal skips cmp_CompileEnd, which leaves the messages for the error list.
    if (index != kNoScript) {
        vm_ScriptSetFullText(host.Session(), object, index, text.c_str());
        cmp_CompileEnd(host.Context()->compiler);
    }
    return index;
}

} // namespace

ScriptIndex CommitEvent(const ScriptHost& host, const ScriptSelection& script, const ScriptPrototype& prototype)
{
    RuntimeSession* session = host.Session();
    const std::vector<ArgumentInfo> arguments = ToArgumentRecords(prototype.arguments);
    // The record holds pointers into the prototype and the local argument vector, so both must
    // live until the runtime calls below are done. Null marks a missing event id or return type.
    const EventDeclaration declaration{.name = prototype.name.c_str(),
                                       .eventId = prototype.eventId.empty() ? nullptr : prototype.eventId.c_str(),
                                       .returnType = prototype.ReturnsValue() ? prototype.returnType.c_str() : nullptr,
                                       .arguments = arguments.data(),
                                       .argumentCount = static_cast<int>(arguments.size()),
                                       .external = prototype.external,
                                       .throws = prototype.throws.c_str()};
    if (script.routine == kNoScript)
        return vm_EventDeclare(session, script.object, &declaration);

    // The body is copied before the update and put back under the new header after it. An event
    // without a body gets no source written.
    const std::wstring body = StripSectionWrapper(Routine(session, script.object, script.routine).StoredText());
    if (!vm_EventUpdate(session, script.object, script.routine, &declaration))
        return kNoScript;
    if (!body.empty()) {
        const EventHeader header{prototype, prototype.eventId.empty()};
        vm_ScriptSetSource(session, script.object, script.routine, ComposeEventScript(header, body).c_str());
    }
    return script.routine;
}

ScriptIndex CommitFunction(const ScriptHost& host, ScriptSelection& script, const ScriptPrototype& prototype)
{
    RuntimeSession* session = host.Session();
    const bool isGlobal = script.kind == SectionKind::GlobalFunction;
    // A new global function takes the typed name, in lower case, before its text is compiled. If
    // that fails, nothing has been deleted yet.
    if (isGlobal && host.Function()->isNew && !RenameInPlace(session, script.object, ToLower(prototype.name)))
        return kNoScript;

    const std::wstring oldText(Routine(session, script.object, script.routine).StoredText());
    const std::wstring newText = ComposeFunctionScript(prototype, isGlobal, StripSectionWrapper(oldText));
    // The old function goes first, because the new one may have the same name and arguments. Its
    // text was copied above, since a refusal has to declare it again.
    if (script.routine != kNoScript)
        vm_ScriptDelete(session, script.object, script.routine);
    const ScriptIndex index = DeclareFunction(host, script.object, newText, isGlobal);
    // If routine 7 was deleted and the old text comes back as 9, the script now says 9 while the
    // caller still gets kNoScript for the refused prototype. The last compile is there for its
    // messages, and its result is not read.
    if (index == kNoScript && !oldText.empty()) {
        script.routine = DeclareFunction(host, script.object, oldText, isGlobal);
        // Putting the old function back has dropped the messages about the new one.
        cmp_CompileScript(host.Context()->compiler, script.object, newText.c_str());
    }
    return index;
}

bool CreateGlobalFunction(RuntimeSession* session, FunctionDocument& function)
{
    const std::wstring name = UniqueFunctionName(session, function.library);
    if (name.empty())
        return false;
    const GroupId group = vm_GroupCreate(session, function.library.c_str(), name.c_str(), objectkind::Function);
    const ClassHandle type = vm_ClassCreate(session, group, name.c_str(), objectkind::Function, kNoType);
    if (!type || !vm_GroupOpen(session, group, true))
        return false;
    // The document is filled in only once the group is open. isNew lets the later commit or rename
    // change this object in place.
    function.functionClass = type;
    function.isNew = true;
    return NameFunctionClass(session, type, name);
}

bool RenameGlobalFunction(const ScriptHost& host, const std::wstring& name, const std::wstring& library)
{
    RuntimeSession* session = host.Session();
    const FunctionDocument& function = *host.Function();
    const ClassHandle oldClass = function.functionClass;
    const GroupId namesake = vm_GroupFind(session, library.c_str(), name.c_str(), objectkind::Function);
    // A namesake that is open for reading blocks the move, unless it is the function's own group.
    if (namesake != kNoGroup && namesake != oldClass.group && vm_GroupIsOpenForRead(session, namesake))
        return false;

    if (function.isNew)
        return vm_GroupSetLibrary(session, oldClass.group, library.c_str()) && RenameInPlace(session, oldClass, name);

    const ClassHandle copy = CopyFunction(session, oldClass, name, library);
    if (!copy)
        return false;
    // The old group is given up only after the copy has succeeded, so a failure above leaves the
    // painter's function in place. The event carries the address of a local handle, so a receiver
    // has to copy the handle before Publish returns.
    vm_GroupClose(session, oldClass.group);
    vm_GroupDestroy(session, oldClass.group);
    host.Publish(event::FunctionClassChanged, &copy);
    return true;
}

} // namespace kz
