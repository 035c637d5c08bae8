/*
 * Turns the body that an editor shows into the stored form of a script or declaration section and
 * back, through the runtime session and the compiler. Open sets the section, object and index that
 * the other methods read, and returns the body without its header. Commit runs Compile, lets the
 * caller read the messages, ends the compile and then calls Store; Compile and Store both build
 * their text with Compose. A global section goes on from Store to SaveApplication, which writes
 * the application object and loads it again.
 */
#include "painters/scriptviews/view/script_document.h"

#include "kz/compiler/compiler.h"
#include "kz/devservices/application.h"
#include "kz/library/entries.h"
#include "kz/painters/document.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/groups.h"
#include "kz/scripteditor/navigation_bar.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/sheets.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/script_text.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

struct SectionInfo {
    SectionKind kind;
    const wchar_t* name;
    TextId title;
};

// Read in both directions: InfoOf looks up a row by kind, SectionNamed by name. A new declaration
// section needs a row here, or InfoOf has nothing to return for it.
constexpr SectionInfo kSections[] = {
    {SectionKind::GlobalVariables, navigation::kGlobalVariables, text::GlobalVariablesTitle},
    {SectionKind::SharedVariables, navigation::kSharedVariables, text::SharedVariablesTitle},
    {SectionKind::InstanceVariables, navigation::kInstanceVariables, text::InstanceVariablesTitle},
    {SectionKind::LocalExternalFunctions, navigation::kLocalExternalFunctions, text::LocalExternalsTitle},
    {SectionKind::GlobalExternalFunctions, navigation::kGlobalExternalFunctions, text::GlobalExternalsTitle},
    {SectionKind::Namespace, navigation::kNamespace, text::NamespaceTitle},
};

// The kind must have a row in the table, because the search result is dereferenced as it is;
// events and functions have none.
const SectionInfo& InfoOf(SectionKind section)
{
    return *std::ranges::find(kSections, section, &SectionInfo::kind);
}

// Only a class without a parent can be shown as untitled. A control that still has its default
// name keeps that name, and so does an application object.
std::wstring ShownName(RuntimeSession* session, ClassHandle type)
{
    const bool unnamed = !vm_ClassGetParent(session, type) && IsDefaultObjectName(session, type)
                         && vm_ClassGetType(session, type) != objectkind::Application;
    return unnamed ? LoadText(text::UntitledScript) : ClassNameOf(session, type);
}

} // namespace

const wchar_t* SectionName(SectionKind section)
{
    return InfoOf(section).name;
}

std::optional<SectionKind> SectionNamed(std::wstring_view name)
{
    // Case is ignored, and a name that matches no row, such as that of an event, gives nullopt.
    for (const SectionInfo& section : kSections) {
        if (EqualsNoCase(name, section.name))
            return section.kind;
    }
    return std::nullopt;
}

std::wstring ScriptDocument::Open(SectionKind section, ClassHandle object, ScriptIndex routine)
{
    // The section, object and index have to be set before the next lines, as IsInherited and
    // StoredText work from these members.
    m_section = section;
    Rebind(object, routine);
    // Only an event of an inherited class is searched for a call of the ancestor's script; the
    // flag found here decides later whether Compose writes that call again.
    const bool extensible = section == SectionKind::Event && IsInherited();
    EventBody body = ExtractScriptBody(StoredText(), extensible);
    m_extendsAncestor = body.callsAncestor;
    return std::move(body.text);
}

void ScriptDocument::Rebind(ClassHandle object, ScriptIndex routine)
{
    m_object = object;
    m_routine = routine;
}

bool ScriptDocument::Is(const ScriptSelection& script) const
{
    // The function kinds count as one, so a global function matches a selection of another
    // function kind if object and index agree. Other sections have to be of the same kind. A
    // document without an object matches nothing.
    const bool sameKind = IsFunction(m_section) ? IsFunction(script.kind) : m_section == script.kind;
    return m_object && sameKind && m_object == script.object && m_routine == script.routine;
}

bool ScriptDocument::IsInherited() const
{
    RuntimeSession* session = m_host.Session();
    return m_object && (vm_ClassIsInherited(session, m_object) || vm_ClassIsInheritedControl(session, m_object));
}

std::vector<ClassHandle> ScriptDocument::Ancestors() const
{
    if (!m_object || IsGlobalSection(m_section) || m_section == SectionKind::Namespace)
        return {};
    // A declaration section offers the user-defined ancestors whether or not they declare
    // something there; a routine offers only those that have a script for it.
    return IsDeclaration() ? UserAncestorsOf(m_host.Session(), m_object) : Script().AncestorsWithScript();
}

bool ScriptDocument::PrototypeChangedInAncestor() const
{
    const Routine script = Script();
    return script && script.IsEvent() && script.AncestorDeclares() && !script.ComesFromSystemClass()
           && vm_ScriptPrototypeChangedInAncestor(m_host.Session(), m_object, m_routine);
}

std::wstring_view ScriptDocument::StoredText() const
{
    // The result is a view and not a copy: whoever needs the text after a compile or store must
    // copy it first, as Commit does. Variables and namespace of a group are found by the group,
    // instance variables and external functions by the class.
    RuntimeSession* session = m_host.Session();
    switch (m_section) {
    case SectionKind::GlobalVariables: return OrEmpty(vm_GroupGetGlobalVariablesText(session, m_object.group));
    case SectionKind::SharedVariables: return OrEmpty(vm_GroupGetSharedVariablesText(session, m_object.group));
    case SectionKind::InstanceVariables: return OrEmpty(vm_ClassGetInstanceVariablesText(session, m_object));
    case SectionKind::Namespace: return OrEmpty(vm_GroupGetNamespaceText(session, m_object.group));
    case SectionKind::LocalExternalFunctions:
    case SectionKind::GlobalExternalFunctions: return OrEmpty(vm_GroupGetPrototypesText(session, m_object));
    default: return Script().StoredText();
    }
}

std::wstring ScriptDocument::StoredBody() const
{
    // Open overwrites m_extendsAncestor with what the stored text says. Working on a copy keeps
    // the choice that the user has made but not yet saved.
    return ScriptDocument(*this).Open(m_section, m_object, m_routine);
}

std::wstring ScriptDocument::Compose(std::wstring_view body, Purpose purpose) const
{
    if (IsDeclaration())
        return ComposeSection(m_section, body);
    if (IsFunction(m_section))
        return ComposeFunctionScript(Script().Prototype(), m_section == SectionKind::GlobalFunction, body);
    return ComposeEvent(body, purpose);
}

// Once the ancestor has changed the event's prototype, its call of the ancestor's script is left out of the compile,
// which checks the body alone under the new header; the stored script keeps the call.
std::wstring ScriptDocument::ComposeEvent(std::wstring_view body, Purpose purpose) const
{
    RuntimeSession* session = m_host.Session();
    const Routine script = Script();
    EventHeader header{script.Prototype()};
    // True only for an event that no ancestor declares and whose prototype has no event id.
    header.declaredHere = !script.AncestorDeclares() && header.prototype.eventId.empty();
    // The header names the class only for an inherited class that has a parent; otherwise
    // className stays empty.
    if (vm_ClassIsInherited(session, m_object) && vm_ClassGetParent(session, m_object))
        header.className = ClassNameOf(session, m_object);
    // The flag alone is not enough: it starts out true, so the class must also be inherited and
    // the ancestor must declare the event.
    header.callsAncestor = m_extendsAncestor && IsInherited() && script.AncestorDeclares()
                           && !(purpose == Purpose::Compile && PrototypeChangedInAncestor());
    return ComposeEventScript(header, body);
}

// An event without a line of its own has no script. An override goes only when emptied: one kept with blank lines still
// stands in for the ancestor's function.
bool ScriptDocument::RemovesScript(std::wstring_view body) const
{
    if (IsDeclaration())
        return false;
    // With a body of two spaces, an event is removed but an overriding function is kept. With an
    // empty body the override is removed too, while a function that no ancestor declares is stored
    // with its header and end line.
    return m_section == SectionKind::Event ? IsBlankScript(body) : body.empty() && Script().AncestorDeclares();
}

bool ScriptDocument::Compile(std::wstring_view body) const
{
    CompilerSession* compiler = m_host.Context()->compiler;
    // Ends a compile that may still be open before a new one begins.
    cmp_CompileEnd(compiler);
    if (IsGlobalSection(m_section) && !vm_GroupIsOpenForRead(m_host.Session(), m_object.group))
        vm_GroupRefresh(m_host.Session(), m_object.group);
    // There is nothing to compile when storing would remove the script, so this counts as a
    // success and Commit goes on to Store.
    if (RemovesScript(body))
        return true;
    if (m_section != SectionKind::GlobalFunction)
        return cmp_CompileScript(compiler, m_object, Compose(body, Purpose::Compile).c_str());
    // A global function is an object of its own, compiled whole as it will be saved: its text goes in first.
    vm_ScriptSetFullText(m_host.Session(), m_object, m_routine, Compose(body).c_str());
    // Sent before the compile, so listeners hear of the new text even if it then fails to compile.
    m_host.Publish(event::FunctionSourceStored);
    return cmp_CompileGroup(compiler, m_object.group);
}

CommitOutcome ScriptDocument::Commit(std::wstring_view body, const std::function<bool()>& review) const
{
    // The compiler takes a declaration section in as it accepts it: a declined edit gets the old text back.
    const bool asks = m_section == SectionKind::GlobalVariables;
    // Copied before Compile, since the view that StoredText returns would not keep the old text
    // once the compiler has replaced it.
    const std::wstring before = asks ? std::wstring(StoredText()) : std::wstring();
    const bool compiled = Compile(body);
    // Called after a failed compile as well, because that is when there are messages to read. It
    // must stay ahead of cmp_CompileEnd, which ends the compile that the messages belong to.
    const bool accepted = review();
    cmp_CompileEnd(m_host.Context()->compiler);
    if (!compiled || !accepted)
        return CommitOutcome::CompileFailed;
    // Reached only after a successful compile, so the user is not asked about an edit that could
    // not be saved anyway.
    if (asks && !ConfirmApplicationEdit()) {
        vm_GroupSetGlobalVariablesSource(m_host.Session(), m_object.group, before.c_str());
        return CommitOutcome::Declined;
    }
    return Store(body) ? CommitOutcome::Saved : CommitOutcome::WriteFailed;
}

bool ScriptDocument::Store(std::wstring_view body) const
{
    RuntimeSession* session = m_host.Session();
    // The compiler stores a section when it accepts it.
    if (IsDeclaration())
        return !IsGlobalSection(m_section) || SaveApplication();

    if (!RemovesScript(body)) {
        // A function is stored as full text and an event as source, so the two need different
        // calls; both get the composed text with its header.
        const auto store = IsFunction(m_section) ? vm_ScriptSetFullText : vm_ScriptSetSource;
        return store(session, m_object, m_routine, Compose(body).c_str());
    }
    // A function is deleted from the class, whereas an event only loses its source.
    if (IsFunction(m_section))
        vm_ScriptDelete(session, m_object, m_routine);
    else
        vm_ScriptClearSource(session, m_object, m_routine);
    return true;
}

bool ScriptDocument::ConfirmApplicationEdit() const
{
    if (!IsGlobalSection(m_section))
        return true;
    const AppRecord& application = *m_host.Context()->appRecord;
    int status = 0;
    lib_EntryOpenForEdit(m_host.Context(), m_host.PainterWindow(), application.library, application.name,
                         cmd::ApplicationPainter, &status, nullptr);
    // Only these two results lead to a question. Every other status, including the initial 0, lets
    // the edit go ahead.
    if (status != kEntryNotCheckedOut && status != kEntryCheckedOutByOther)
        return true;
    const TextId question =
        status == kEntryNotCheckedOut ? text::ApplicationNotCheckedOut : text::ApplicationCheckedOutByOther;
    return _KZ_UtilMsgBox(m_host.Context(), m_host.PainterWindow(), Caption().c_str(), MB_YESNO | MB_ICONQUESTION,
                          ThisModule(), question, application.name)
           == IDYES;
}

bool ScriptDocument::SaveApplication() const
{
    tagThis* context = m_host.Context();
    AppRecord& application = *context->appRecord;
    const CommitOutcome outcome =
        CommitGroup(context, {m_object.group, application.library, nullptr, m_host.PainterWindow()});
    // Only a failed write is reported here; another unsuccessful outcome returns false without a
    // message from this method.
    if (outcome == CommitOutcome::WriteFailed)
        m_host.ShowMessage(MB_ICONWARNING, text::GlobalSectionSaveFailed, application.library);
    if (outcome != CommitOutcome::Saved)
        return false;
    // The application is loaded again after the save and its new handle kept in the shared record,
    // where other code would otherwise find the handle from before.
    application.classHandle =
        vm_GroupLoad(context->session, application.name, application.library, nullptr, objectkind::Application).Pack();
    // Painters of user objects take the application object again for its variables; its external functions they
    // find when they compile.
    if (m_section == SectionKind::GlobalVariables)
        KZ_SheetQuery(context, msg::GlobalsSaved, TRUE);
    return true;
}

// A class that is not inherited gives its plain name, cut to 128 characters. A control cb_ok in an
// inherited w_main gives w_main::cb_ok. The remaining inherited classes are shown together with
// the name of their ancestor.
std::wstring ScriptDocument::ObjectTitle() const
{
    RuntimeSession* session = m_host.Session();
    const std::wstring name = ShownName(session, m_object);
    if (!IsInherited())
        return name.substr(0, 128);
    if (vm_ClassIsInherited(session, m_object) && vm_ClassGetParent(session, m_object))
        return ShownName(session, MainClassOf(session, m_object.group)) + L"::" + name;
    return FormatText(text::InheritedFromAncestor, name, ClassNameOf(session, vm_ClassGetAncestor(session, m_object)));
}

std::wstring ScriptDocument::Caption() const
{
    const Routine script = Script();
    if (!script)
        return TabText();
    if (IsFunction(m_section)) {
        // A caption holds at most 1023 characters.
        std::wstring caption = LoadText(text::FunctionCaptionPrefix) + script.PrototypeLine();
        if (caption.size() > 1024)
            caption.resize(1023);
        return caption;
    }
    // An event's caption joins the tab text, the object's title and the return type, with
    // kNoneChoice in place of the type when it returns nothing.
    const ScriptPrototype prototype = script.Prototype();
    return FormatText(text::EventCaption, TabText(), ObjectTitle(),
                      prototype.ReturnsValue() ? prototype.returnType : kNoneChoice);
}

std::wstring ScriptDocument::TabText() const
{
    if (!m_object)
        return LoadText(text::ScriptCaption);
    // Has to come before the routine cases: a declaration section has a title in the table but no
    // script to take a name from.
    if (IsDeclaration())
        return LoadText(InfoOf(m_section).title);
    return IsUntitled() ? LoadText(text::UntitledScript) : OrEmpty(Script().Info().name);
}

} // namespace kz
