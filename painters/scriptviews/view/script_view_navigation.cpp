// How the script view moves from one script to another, and shows the scripts of ancestors.

#include "painters/function/function_document.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/view/script_view.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

// What a kind word of the lists chooses: none is an object's event, "(Functions)" and "Function" the functions.
SectionKind SectionOfKindWord(const wchar_t* kindWord, SectionKind functions)
{
    const std::wstring_view word = OrEmpty(kindWord);
    if (EqualsNoCase(word, navigation::kFunctions) || EqualsNoCase(word, navigation::kFunctionKind))
        return functions;
    return SectionNamed(word).value_or(SectionKind::Event);
}

} // namespace

ScriptSelection CKZWS_ScriptView::SectionOfObject(SectionKind section) const
{
    const ClassHandle main = m_host.MainObject();
    if (section == SectionKind::LocalExternalFunctions && main == m_host.ApplicationClass())
        section = SectionKind::GlobalExternalFunctions;
    return m_host.Select(section, IsGlobalSection(section) ? m_host.ApplicationClass() : main);
}

// Fills in what a request leaves open.
ScriptSelection CKZWS_ScriptView::Resolve(const ScriptSelection& request) const
{
    if (!IsRoutine(request.kind))
        return SectionOfObject(request.kind);
    if (const FunctionDocument* function = m_host.Function())
        return m_host.Select(SectionKind::GlobalFunction, function->functionClass, function->script);

    const ClassHandle object = request.object ? request.object : m_host.MainObject();
    ScriptIndex routine = request.routine;
    if (request.kind == SectionKind::Event) {
        if (routine == kNoScript && !request.explicitRoutine)
            routine = ChooseDefaultEvent(m_host.Session(), object);
        return m_host.Select(SectionKind::Event, object, routine);
    }
    if (routine == kNoScript && request.routineText)
        routine = FindFunctionByLine(m_host.Session(), object, request.routineText);
    return m_host.Select(SectionKind::ObjectFunction, object, routine);
}

// False when this view does not show the script afterwards.
bool CKZWS_ScriptView::OpenScript(const ScriptSelection& request)
{
    ScriptSelection script = Resolve(request);
    if (m_restoreGlobalDeclarations && script.kind == SectionKind::GlobalFunction) {
        m_restoreGlobalDeclarations = false;
        script = SectionOfObject(SectionKind::GlobalVariables);
    }
    script.routineUnknown = m_quiet;
    if (!script.object || IsDeletedName(ClassNameOf(m_host.Session(), script.object)))
        return false;
    if (!m_document.Is(script) || IsAncestorView()) {
        if (Publish(event::ScriptWanted, &script))
            return false;
        if (!NavigateTo(script)) {
            ActivateAndNotify();
            return false;
        }
    }
    if (!m_quiet)
        ActivateAndNotify();
    return true;
}

bool CKZWS_ScriptView::CheckOpenScript(const ScriptSelection& script)
{
    const bool isOwn = m_document.Is(script) && !IsAncestorView();
    if (!isOwn || (m_document.IsUntitled() && !m_host.Function()))
        return false;
    if (!script.routineUnknown)
        m_host.Explain(text::ScriptOpenElsewhere);
    if (!m_quiet)
        ActivateAndNotify();
    return true;
}

bool CKZWS_ScriptView::NavigateTo(const ScriptSelection& script)
{
    if (IsFunction(script.kind) && Routine(m_host.Session(), script.object, script.routine).IsVariadic()) {
        m_host.Explain(text::VariadicNotOverridable);
        return false;
    }
    if (!LeaveScript())
        return false;
    if (script.kind == SectionKind::GlobalExternalFunctions) {
        ScriptDocument section(m_host);
        section.Open(script.kind, script.object, kNoScript);
        if (!section.ConfirmApplicationEdit())
            return false;
    }
    Show(script);
    return true;
}

// Replaces the shown script without asking.
void CKZWS_ScriptView::Show(const ScriptSelection& script, ClassHandle descendant)
{
    ++m_scriptsShown;
    m_popup.Close();
    m_stops->Clear();
    m_descendant = descendant;
    if (!IsAncestorView())
        m_ancestorTrail.clear();
    LoadEditor(m_document.Open(script.kind, script.object, script.routine));
    m_editor->SetReadOnly(IsAncestorView());
    // A function being made in the function painter takes its body once the prototype pane has declared it.
    const bool functionBeingMade =
        m_host.Function() && m_document.Section() == SectionKind::GlobalFunction && m_document.IsUntitled();
    m_editor->Enable(!script.object.IsNone() && !functionBeingMade);
    m_stops->Show(script.object, script.routine);
    m_errorList->ClearList();
    m_panes.ShowErrorPane(false);

    if (m_document.IsUntitled())
        m_prototypeView->NewPrototype(script.kind, script.object);
    else if (m_document.Script())
        m_prototypeView->ShowScript(script, IsAncestorView());
    else
        m_prototypeView->ClearScript();
    m_newPrototypeShown = m_document.IsUntitled();
    UpdatePrototypePane();

    m_completion.PointAt(script.object, script.routine);
    PrepareCompletionSoon();
    m_pasteLists.RefreshPasteAvailability();
    UpdateCaption();
    SyncNavigation();
    if (IsEditable() && script.kind == SectionKind::Event) {
        const ListRefresh follow{view_code::EventList, script.object, true};
        Publish(event::RefreshList, &follow);
    }
    if (IsEditable() && m_document.PrototypeChangedInAncestor()) {
        m_editor->SetModified(TRUE);
        m_history.SetStoredText(std::nullopt);
        m_host.Explain(text::AncestorPrototypeChanged, m_document.TabText());
    }
}

void CKZWS_ScriptView::LoadEditor(std::wstring body)
{
    const ScopedValue loading(m_filling, true);
    m_stops->Clear();
    m_editor->SetText(body.c_str());
    m_editor->SetModified(FALSE);
    m_loadedText = std::move(body);
    m_history.Restart(m_editor.Text());
    m_history.SetStoredText(m_editor.Text());
}

void CKZWS_ScriptView::ShowNoScript()
{
    Show({});
}

bool CKZWS_ScriptView::StartNewScript(SectionKind kind, ClassHandle object)
{
    ScriptSelection script = m_host.Select(kind, IsFunction(kind) ? m_host.MainObject() : object);
    script.explicitRoutine = true;
    if (!OpenScript(script))
        return false;
    m_newPrototypeShown = true;
    UpdatePrototypePane();
    m_prototypeView->FocusFirstField();
    return true;
}

// From the prototype pane. The text typed for a script still without a prototype is dropped only when the user says so.
void CKZWS_ScriptView::StartUntitledScript(SectionKind kind)
{
    if (IsDeclareView())
        return;
    if (m_document.IsUntitled() && m_editor.IsModified()) {
        m_host.Explain(text::PrototypeNeeded);
        if (!m_host.Confirm(text::DiscardScriptChanges))
            return;
        Show(m_document.Selection());
    }
    StartScriptOfListedObject(kind);
}

// A new event goes to the object whose events are being worked on: the listed class of a list that holds the view
// commands, or else the object of the shown event.
void CKZWS_ScriptView::StartScriptOfListedObject(SectionKind kind)
{
    ClassHandle object = kNoClass;
    if (!Publish(event::GetListedClass, &object) || !object)
        object = m_document.Section() == SectionKind::Event ? OwnObject() : kNoClass;
    StartNewScript(kind, object);
}

void CKZWS_ScriptView::DuplicateScript()
{
    if (!m_document.Script() || m_host.Function() || !LeaveScript())
        return;
    const ScriptPrototype prototype = m_document.Script().Prototype();
    const std::wstring body = m_editor.Text();
    Show(m_host.Select(m_document.Section(), OwnObject()));
    m_prototypeView->PrepareNewScript(prototype);
    LoadEditor(body);
    m_editor->SetModified(!body.empty());
    m_prototypeView->FocusFirstField();
}

void CKZWS_ScriptView::OpenDroppedScript(const ScriptSelection& script)
{
    if (!IsDeclareView())
        OpenScript(script);
}

// Makes the drop-down lists show what the editor shows.
void CKZWS_ScriptView::SyncNavigation()
{
    const ClassHandle object = OwnObject();
    const ScriptIndex routine = m_document.Index();
    const SectionKind section = m_document.Section();
    m_combo->SetCurrentScript(routine);
    m_combo->SetShowAncestorCode(object && !UserAncestorsOf(m_host.Session(), object).empty());
    if (!object)
        m_combo->SelectCurrentObject();
    else if (m_document.IsDeclaration())
        m_combo->SyncToScript(object, kNoScript, SectionName(section), nullptr);
    else if (section == SectionKind::GlobalFunction)
        m_combo->SyncToScript(object, routine, navigation::kFunctionKind, nullptr);
    else if (routine == kNoScript)
        m_combo->SelectNewScript(object, section == SectionKind::Event);
    else if (section == SectionKind::Event)
        m_combo->SyncToScript(object, routine, navigation::kEventKind, nullptr);
    else
        m_combo->SyncToScript(object, routine, navigation::kFunctionKind, m_document.Script().PrototypeLine().c_str());

    m_combo->EnableLists();
    m_combo->FillAncestors();
    if (IsAncestorView())
        m_combo->SetAncestorSelection(m_document.Object());
    if (IsDeclareView())
        m_combo->DisableObjectList();
}

// A choice in the lists. Handled 0 tells the bar that the view keeps its script, so that the lists name it again.
HRESULT CKZWS_ScriptView::OnScriptSelected(const wchar_t* kindWord, ClassHandle owner, ScriptIndex script,
                                           const wchar_t* textValue, BOOL* leaveRefused, BOOL* handled)
{
    Answer(leaveRefused, FALSE);
    Answer(handled, TRUE);
    m_leaveRefused = false;
    const SectionKind section = SectionOfKindWord(kindWord, m_host.FunctionSection());
    // A new script whose prototype was started is dropped only when the user says so.
    const bool newScriptTyped =
        m_document.IsUntitled()
        && (m_prototypeView->IsModified() || (IsFunction(m_document.Section()) && m_editor.IsModified()));
    if (script == kNoScript && newScriptTyped && !DiscardUntitledScript())
        return Answer(handled, FALSE);

    ActivateUnlessRefreshing();
    if (script == kNoScript && IsRoutine(section)) {
        if (!m_editor.IsModified() || LeaveScript())
            StartNewScript(section, owner);
        return S_OK;
    }
    if (IsShownAgain(kindWord, section, owner, script))
        return Answer(handled, FALSE);

    ScriptSelection request = m_host.Select(section, owner, script);
    request.routineText = textValue;
    request.explicitRoutine = true;
    const unsigned shownBefore = m_scriptsShown;
    const bool shown = OpenScript(request);
    // The bar names an object's default event when the view went there.
    if (!kindWord)
        Answer(leaveRefused, m_leaveRefused);
    // A refused leave has put the lists back already; otherwise another view shows the script, or none may.
    if (!shown && !m_leaveRefused)
        Answer(handled, FALSE);
    if (m_scriptsShown == shownBefore)
        SyncNavigation();
    return S_OK;
}

// Choosing the shown event from the object list, or the shown object function from its list, changes nothing.
bool CKZWS_ScriptView::IsShownAgain(const wchar_t* kindWord, SectionKind section, ClassHandle owner,
                                    ScriptIndex routine) const
{
    if (m_document.Object() != owner || m_document.Index() != routine || m_document.Section() != section)
        return false;
    return section == SectionKind::Event ? kindWord == nullptr : section == SectionKind::ObjectFunction;
}

// A list closed without a chosen entry: the view leaves its script for a new function of the object. A declaration
// view stays on its sections, which are all it shows.
HRESULT CKZWS_ScriptView::OnDeclareSelected()
{
    if (IsDeclareView())
        SyncNavigation();
    else if (LeaveScript())
        Show(m_host.Select(m_host.FunctionSection(), OwnObject()));
    return S_OK;
}

// A script that cannot be left stays in front, and the lists name it again.
void CKZWS_ScriptView::OnLeaveRefused()
{
    m_leaveRefused = true;
    SyncNavigation();
    m_pane->ShowPane();
}

} // namespace kz
