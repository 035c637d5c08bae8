/*
 * Keeps three lists in step, where the chosen object decides the scripts and the chosen script
 * decides the ancestors. A pick by the user runs through OnListChosen to the callback, and the
 * lists go back to their former state when it does not accept. In the other direction the view
 * reports its script through methods such as SyncToScript and SelectScript, which move the lists
 * without asking the callback. Refilling the script list drops its selection, so a refill is
 * normally followed by selecting a script and calling FillAncestors again.
 */
#include "scripteditor/editor/navigation_bar.h"

#include "kz/shell/context.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/runtime_lists.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <new>

namespace kz {
namespace {

bool IsKind(const wchar_t* kind, std::wstring_view expected)
{
    return OrEmpty(kind) == expected;
}

} // namespace

HRESULT CreateQNComboService(tagThis* context, BOOL eventMode, BOOL functionMode, BOOL menu, const wchar_t* kindWord,
                             const wchar_t* defaultValue, HWND parent, ClassHandle edited, ScriptIndex script,
                             BOOL application, BOOL localFunction, BOOL globalFunction, IQN_Editor* editor,
                             IQN_Combo** out)
{
    // Without memory there is no bar, and still no error.
    ComPtr<CQN_Combo> bar;
    *bar.GetAddressOf() = new (std::nothrow) CQN_Combo(context, editor);
    if (!bar) {
        Answer(out, nullptr);
        return S_OK;
    }
    // ResetSettings takes the class only for a global function, so it is set here first. Both
    // calls come before CreateBar, whose CreateLists reads the kind word and the default value and
    // fills the object list from these settings.
    bar->SetEditedClass(edited);
    bar->ResetSettings(eventMode, functionMode, menu, kindWord, defaultValue, edited, script, application,
                       localFunction, globalFunction);
    bar->CreateBar(parent);
    return HandOut(bar.Get(), out);
}

HRESULT CQN_Combo::ResetSettings(BOOL, BOOL, BOOL menu, const wchar_t* kindWord, const wchar_t* defaultValue,
                                 ClassHandle edited, ScriptIndex script, BOOL application, BOOL, BOOL globalFunction)
{
    // The ancestor code flag is carried over, because SetShowAncestorCode sets it separately and a
    // reset would otherwise lose it.
    m_settings = {menu != 0, application != 0, globalFunction != 0, m_settings.showAncestorCode};
    m_kindWord = OrEmpty(kindWord);
    m_defaultValue = OrEmpty(defaultValue);
    m_current = script;
    if (globalFunction)
        m_edited = edited;
    FillObjectList();
    return S_OK;
}

void CQN_Combo::FillObjectList()
{
    // There is no window before CreateBar, nor when CreateLists has made no lists; CreateLists
    // fills the list itself once it exists.
    if (!m_objects.Window())
        return;
    m_objects.Fill(Contents().Objects(m_edited, m_current));
    m_objects.Select(0);
}

void CQN_Combo::SetScripts(std::vector<ScriptEntry> entries)
{
    m_scripts.Fill(std::move(entries));
    FillAncestors();
}

// Leaves the list without a selection.
void CQN_Combo::FillScriptList()
{
    if (ShowsDeclarations())
        SetScripts(Contents().Sections());
    else if (m_settings.globalFunction || m_objects.Selection() == CQN_ComboChild::kNone)
        SetScripts({});
    else if (ShowsFunctions())
        SetScripts(Contents().Functions(m_edited));
    else
        SetScripts(Contents().Events(m_objects.Chosen().type));
    // A global function has no events; the view enables the list again for its declarations (EnableLists).
    if (m_settings.globalFunction && !ShowsDeclarations())
        m_scripts.Enable(false);
}

HRESULT CQN_Combo::FillAncestors()
{
    // While an ancestor is being chosen the list stays as it is, so a callback that syncs the bar
    // does not throw away the user's pick.
    if (m_ancestorsBusy)
        return S_OK;
    const ScriptEntry script = m_scripts.Chosen();
    const bool applies = !m_settings.globalFunction && !script.text.empty() && !IsGlobalSection(script.text);
    m_ancestors.Fill(applies ? Contents().Ancestors(m_objects.Chosen().type, script.script, ShowsDeclarations())
                             : std::vector<ScriptEntry>());
    m_ancestors.Enable(m_ancestors.Select(0));
    m_ancestorsStale = true;
    return S_OK;
}

bool CQN_Combo::Relist()
{
    // The text is read before the refill clears the selection. The ancestors are filled last,
    // since the fill inside FillScriptList ran with no script chosen.
    const std::wstring chosen = m_scripts.Chosen().text;
    FillScriptList();
    const bool found = m_scripts.SelectText(chosen);
    FillAncestors();
    return found;
}

void CQN_Combo::RelistKeepingAncestor()
{
    if (m_scripts.Selection() == CQN_ComboChild::kNone)
        return;
    // Relist goes back to the first ancestor, so the class is noted before and selected again
    // after. Clearing the stale flag lets the next SyncToScript leave that choice alone, provided
    // it need not refill the scripts.
    const ClassHandle ancestor = m_ancestors.Chosen().type;
    if (!Relist()) {
        ChooseScript();
        return;
    }
    m_ancestors.SelectType(ancestor);
    m_ancestorsStale = false;
}

std::wstring CQN_Combo::GetFullPrototype(const ScriptEntry& entry) const
{
    // A listed prototype that ends in dots was shortened, so the whole text is fetched by its
    // script index.
    return entry.text.ends_with(L"...") ? ListedPrototype(m_context->session, m_edited, entry.script) : entry.text;
}

bool CQN_Combo::Offer(const wchar_t* text, ClassHandle owner, ScriptIndex script, const wchar_t* prototype,
                      bool* refused)
{
    BOOL leaveRefused = FALSE;
    BOOL accepted = FALSE;
    // The local reference keeps the callback alive if m_callback is replaced or cleared during the
    // call. Without a callback the answer is no.
    if (const ComPtr<IQN_ComboCB> callback = m_callback)
        callback->OnScriptSelected(text, owner, script, prototype, &leaveRefused, &accepted);
    Answer(refused, leaveRefused);
    return accepted;
}

bool CQN_Combo::OfferChosenScript()
{
    const ScriptEntry object = m_objects.Chosen();
    const ScriptEntry script = m_scripts.Chosen();
    const std::wstring prototype = GetFullPrototype(script);
    // An offer made outside an ancestor choice may bring another script, so the ancestors count as
    // stale; during an ancestor choice the flag keeps its value.
    m_ancestorsStale = m_ancestorsStale || !m_ancestorsBusy;
    return Offer((ShowsDeclarations() ? script : object).text.c_str(), object.type, script.script,
                 ShowsFunctions() ? prototype.c_str() : nullptr);
}

// Picks a first script for the chosen object and offers it. An entry with no class and none of the
// special cases offers nothing and counts as not accepted.
bool CQN_Combo::ChooseScript()
{
    FillScriptList();
    const ScriptEntry object = m_objects.Chosen();
    bool accepted = false;
    if (ShowsFunctions()) {
        m_scripts.Select(m_scripts.Count() > 1 ? 1 : 0);
        accepted = OfferChosenScript();
    } else if (ShowsDeclarations()) {
        m_scripts.SelectText(m_settings.globalFunction ? navigation::kGlobalVariables : navigation::kInstanceVariables);
        accepted = OfferChosenScript();
    } else if (m_settings.globalFunction) {
        accepted = Offer(navigation::kFunctionKind, m_edited, object.script, object.text.c_str());
    } else if (object.type) {
        const ScriptIndex event = Contents().ChooseDefaultEvent(object.type);
        bool refused = false;
        accepted = Offer(nullptr, object.type, event, nullptr, &refused);
        // The view took the event: the list names it.
        if (accepted && !refused)
            m_scripts.SelectScript(event);
    }
    FillAncestors();
    return accepted;
}

void CQN_Combo::OnListChosen(CQN_ComboChild& list)
{
    const int previous = list.Selection();
    const int pick = list.TakePick();
    if (pick == CQN_ComboChild::kNone) {
        m_editor->SetFocus();
        if (m_callback)
            m_callback->OnDeclareSelected();
        return;
    }
    // Picking the same entry again does nothing, unless OnAncestorChosen has made the list forget
    // it.
    if (pick == CQN_ComboChild::kCancelled || (pick == previous && !list.IsForgotten()))
        return;
    list.Select(pick);
    if (&list == &m_objects) {
        OnObjectChosen(previous);
    } else if (&list == &m_ancestors) {
        OnAncestorChosen(previous);
    } else {
        // After a refusal the list returns to the script in m_current, and failing that, or among
        // declarations, to the former entry.
        if (!OfferChosenScript() && (ShowsDeclarations() || !m_scripts.SelectScript(m_current)))
            m_scripts.Select(previous);
        FillAncestors();
    }
}

void CQN_Combo::OnObjectChosen(int previous)
{
    // Noted as text, because ChooseScript refills the script list for the new object.
    const std::wstring previousScript = m_scripts.Chosen().text;
    if (ChooseScript() || !m_callback)
        return;
    // The view keeps its script, so the lists go back to naming it.
    m_objects.Select(previous);
    FillScriptList();
    m_scripts.SelectText(previousScript);
    FillAncestors();
}

void CQN_Combo::OnAncestorChosen(int previous)
{
    const ComPtr<IQN_ComboCB> callback = m_callback;
    if (!callback)
        return;
    const ScopedValue busy(m_ancestorsBusy, true);
    // Whichever script the view now shows, choosing the listed one again goes back to it.
    m_scripts.Forget();
    const int position = m_ancestors.Selection();
    const auto& chain = m_ancestors.Entries();
    // Entry 0 offers the chosen script. A further one is passed with the entry just before it:
    // position 2 sends the classes at 2 and 1. A result other than S_OK, even S_FALSE, counts as a
    // refusal.
    const bool accepted = position == 0
                              ? OfferChosenScript()
                              : callback->OnListRequest(chain[position].type, chain[position - 1].type) == S_OK;
    if (!accepted)
        m_ancestors.Select(previous);
}

HRESULT CQN_Combo::ReloadEvents()
{
    Relist();
    return S_OK;
}

HRESULT CQN_Combo::SelectScript(ClassHandle owner, ScriptIndex script)
{
    m_objects.SelectType(owner);
    FillScriptList();
    m_scripts.Select(0);
    m_scripts.SelectScript(script);
    return FillAncestors();
}

HRESULT CQN_Combo::SelectFunction(ScriptIndex script)
{
    m_objects.SelectText(navigation::kFunctions);
    FillScriptList();
    m_scripts.SelectScript(script);
    return FillAncestors();
}

HRESULT CQN_Combo::SelectNewScript(ClassHandle owner, BOOL event)
{
    return event ? SelectScript(owner, kNoScript) : SelectFunction(kNoScript);
}

HRESULT CQN_Combo::SelectCurrentObject()
{
    if (!m_settings.globalFunction) {
        m_objects.SelectType(m_edited);
        FillScriptList();
    }
    return S_OK;
}

HRESULT CQN_Combo::ReloadObjects(ClassHandle edited)
{
    const ScriptEntry chosen = m_objects.Chosen();
    const int object = m_objects.Selection();
    const int ancestor = m_ancestors.Selection();
    // Lifts the guard, so that FillAncestors works even when the reload comes from within an
    // ancestor choice.
    m_ancestorsBusy = false;
    m_edited = edited;
    FillObjectList();
    // A renamed control may have moved in the list.
    if (!m_objects.SelectText(chosen.text) && !m_objects.SelectType(chosen.type))
        m_objects.Select(object);
    FillAncestors();
    if (ancestor != CQN_ComboChild::kNone)
        m_ancestors.Select(ancestor);
    return S_OK;
}

HRESULT CQN_Combo::SetEditedObject(ClassHandle edited)
{
    const std::wstring chosen = m_objects.Chosen().text;
    const bool wasMainObject = m_objects.Selection() == 0;
    const int count = m_objects.Count();
    if (edited)
        m_edited = edited;
    FillObjectList();
    // The main object is matched by position, whatever its text is now, and FillObjectList has
    // selected it already. If the number of entries differs, or another object was chosen, the
    // text decides.
    if ((wasMainObject && m_objects.Count() == count) || m_objects.SelectText(chosen))
        return S_OK;
    // The former object is gone: the view is offered a script of the first one.
    m_objects.Select(0);
    ChooseScript();
    return S_OK;
}

HRESULT CQN_Combo::SyncToScript(ClassHandle owner, ScriptIndex script, const wchar_t* kind, const wchar_t* name)
{
    if (IsKind(kind, navigation::kFunctionKind)) {
        SyncToFunction(name);
    } else if (IsKind(kind, navigation::kEventKind)) {
        m_objects.SelectType(owner);
        FillScriptList();
        if (script != kNoScript)
            m_scripts.SelectScript(script);
    } else if (script == kNoScript) {
        // For declarations the kind is the section's name. The list is tried as it stands, and
        // refilled only when it lacks that section.
        m_objects.SelectText(navigation::kDeclare);
        if (!m_scripts.SelectText(OrEmpty(kind))) {
            FillScriptList();
            m_scripts.SelectText(OrEmpty(kind));
        }
    }
    // A refill above has set the flag, so the ancestors follow the script now selected. The flag
    // is cleared afterwards because FillAncestors sets it itself.
    if (m_ancestorsStale)
        FillAncestors();
    m_ancestorsStale = false;
    return S_OK;
}

void CQN_Combo::SyncToFunction(const wchar_t* name)
{
    if (m_settings.globalFunction) {
        m_objects.Select(0);
        FillScriptList();
        return;
    }
    if (!ShowsFunctions() && m_objects.SelectText(navigation::kFunctions))
        FillScriptList();
    // Without a current script or a name, the entry that has no script index is selected.
    if (m_current == kNoScript || !name || !*name) {
        m_current = kNoScript;
        m_scripts.SelectScript(kNoScript);
        return;
    }
    // A prototype that the view has changed but not yet saved is listed by its new text.
    if (m_scripts.SelectFirst([&](const ScriptEntry& entry) { return EqualsNoCase(GetFullPrototype(entry), name); }))
        return;
    const ScriptEntry unsaved{name};
    // A prototype still not found gets an entry of its own at its place in the list order; with a
    // negative position the name is selected as listed.
    const int position =
        m_scripts.Count() == 0 ? 0 : FindInsertPosition(m_scripts.Entries(), unsaved, ListOrderSetting());
    if (position >= 0)
        m_scripts.Insert(position, unsaved);
    else
        m_scripts.SelectText(name);
}

HRESULT CQN_Combo::RefreshScripts(ClassHandle owner, ScriptIndex script, const wchar_t* kind)
{
    // News of a class or kind that is not listed changes nothing.
    if (m_objects.Chosen().type != owner || ShowsDeclarations()
        || ShowsFunctions() != IsKind(kind, navigation::kFunctionKind))
        return S_OK;
    // When the named script is the one selected, the view is offered a script anew; otherwise only
    // the list changes.
    if (m_scripts.Selection() != CQN_ComboChild::kNone && m_scripts.Chosen().script == script)
        ChooseScript();
    else
        Relist();
    return S_OK;
}

HRESULT CQN_Combo::RefreshFunctions()
{
    if (ShowsFunctions())
        RelistKeepingAncestor();
    return S_OK;
}

HRESULT CQN_Combo::RefreshEvents()
{
    if (!ShowsFunctions() && !ShowsDeclarations())
        RelistKeepingAncestor();
    return S_OK;
}

HRESULT CQN_Combo::OnSortOrderChanged(BOOL, ClassHandle)
{
    const int order = ListOrderSetting();
    // The order comes from the settings, not the arguments, and a repeated notice with the same
    // order costs no refill.
    if (std::exchange(m_listOrder, order) != order)
        Relist();
    return S_OK;
}

HRESULT CQN_Combo::GetSelectionKind(int* kind)
{
    return Answer(kind, ShowsFunctions()      ? navigation::kFunctionsEntry
                        : ShowsDeclarations() ? navigation::kDeclareEntry
                                              : navigation::kObjectEntry);
}

HRESULT CQN_Combo::SelectEntry(int kind)
{
    if (kind == navigation::kObjectEntry) {
        if (m_objects.Selection() == 0)
            return S_OK;
        m_objects.Select(0);
    } else if (kind == navigation::kFunctionsEntry || kind == navigation::kDeclareEntry) {
        m_objects.SelectText(kind == navigation::kFunctionsEntry ? navigation::kFunctions : navigation::kDeclare);
    }
    ChooseScript();
    return S_OK;
}

HRESULT CQN_Combo::NavigateCommand(const wchar_t* command)
{
    const wchar_t* listNames[] = {L"Control", L"Script", L"Ancestor"};
    for (size_t list = 0; list < std::size(listNames); ++list) {
        if (IsKind(command, listNames[list]) && (Lists()[list] != &m_ancestors || m_ancestors.IsEnabled()))
            Lists()[list]->Open();
    }
    const bool toEvents = IsKind(command, L"Events") && (ShowsFunctions() || ShowsDeclarations());
    const bool toFunctions = IsKind(command, L"Functions") && !ShowsFunctions();
    if ((toEvents && m_objects.Select(0)) || (toFunctions && m_objects.SelectText(navigation::kFunctions))) {
        FillScriptList();
        m_scripts.Select(1);
    }
    return S_OK;
}

HRESULT CQN_Combo::SelectAncestor(ClassHandle ancestor, int* position)
{
    // Position 0 answers both for the first entry and for a class that is not listed.
    return Answer(position, m_ancestors.SelectType(ancestor) ? m_ancestors.Selection() : 0);
}

HRESULT CQN_Combo::SetAncestorSelection(ClassHandle ancestor)
{
    if (!m_ancestors.SelectType(ancestor))
        m_ancestors.Select(CQN_ComboChild::kNone);
    return S_OK;
}

HRESULT CQN_Combo::IsAncestorListEnabled(BOOL* enabled)
{
    return Answer(enabled, m_ancestors.IsEnabled());
}

HRESULT CQN_Combo::SetShowAncestorCode(BYTE show)
{
    m_settings.showAncestorCode = show;
    return S_OK;
}

HRESULT CQN_Combo::SetNavigationCallback(IQN_ComboCB* callback)
{
    m_callback = callback;
    return S_OK;
}

HRESULT CQN_Combo::SetCurrentScript(ScriptIndex script)
{
    m_current = script;
    return S_OK;
}

HRESULT CQN_Combo::SetEditedClass(ClassHandle edited)
{
    m_edited = edited;
    return S_OK;
}

HRESULT CQN_Combo::GetLayout(IKZ_String** layout)
{
    return ReturnText(m_widths.ToText(), layout);
}

} // namespace kz
