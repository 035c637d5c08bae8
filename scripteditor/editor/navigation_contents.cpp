/*
 * Builds the rows of the navigation lists from the runtime's classes and decides how scripts and
 * sections are marked. Events and Functions turn each script into a row through Describe, then
 * place it with FindInsertPosition, which relies on the placeholder that both put in front. The
 * marks come from MarkOf, which runs one test on a class and, if the settings ask for it, on its
 * ancestors. No result is cached: the object keeps just the session pointer and the settings, and
 * each call asks the runtime anew.
 */
#include "scripteditor/editor/navigation_contents.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/scripteditor/navigation_bar.h"
#include "kz/shell/context.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/resources.h"
#include "scripteditor/editor/runtime_lists.h"
#include "scripteditor/editor/script_text.h"
#include "support/text.h"

#include <algorithm>
#include <map>

namespace kz {
namespace {

// A control that waits in the undo history has this before its name.
constexpr wchar_t kDeletedMark = 7;
// A text of up to 1024 characters stays whole. One of 1025 keeps its first 1019 and gets three
// dots, 1022 in all.
constexpr size_t kLongestEntry = 1024;
constexpr size_t kShortenedEntry = 1019;

constexpr TypeId kVisualObjects = 16513;
constexpr TypeId kNonVisualObjects = 16511;
constexpr TypeId kExternalObjects = 16592;

struct DefaultEvent {
    const wchar_t* name;
    std::initializer_list<TypeId> types;
};

// Fallback for ChooseDefaultEvent. No kind stands in two rows, so the order of the rows has no
// effect; a kind added to a second row would make it count.
const DefaultEvent kDefaultEvents[] = {
    {L"open", {16518, 16522}},
    {L"clicked", {16547, 16548, 16553, 16555, 16564, 16545, 16587, 16586, 16573, 16546, 16578, 16582}},
    {L"itemchanged", {16527, 16528, 16562}},
    {L"selectionchanged", {16551, 16552, 16559, 16560, 16579, 16581}},
    {L"modified", {16585, 16566, 16575, 16577}},
    {L"constructor", {16554, 16558, 16567, 16574, 16576}},
    {L"moved", {16556, 16557, 16583, 16584}},
    {L"recognitionresult", {16701}},
    {L"stroke", {16702}},
    {L"valuechanged", {16703}},
    {L"doubleclicked", {16571, 16572}},
    {L"dragdrop", {16517}},
};

bool IsUnlisted(std::wstring_view name)
{
    return name.empty() || name.front() == kDeletedMark || EqualsNoCase(name, L"MDI_1");
}

// True for the kind's letter followed by digits alone: for a window "w12" passes, while "w", "w1a"
// and "m12" do not.
bool IsUntitledName(TypeId kind, std::wstring_view name)
{
    const wchar_t letter = kind == objectkind::Window ? L'w' : kind == objectkind::Menu ? L'm' : L'u';
    return name.size() >= 2 && name.front() == letter && name.find_first_not_of(L"0123456789", 1) == name.npos;
}

void InsertSorted(std::vector<ScriptEntry>& entries, ScriptEntry entry, int listOrder)
{
    if (const int position = FindInsertPosition(entries, entry, listOrder); position >= 0)
        entries.insert(entries.begin() + position, std::move(entry));
}

} // namespace

bool IsGlobalSection(const std::wstring& section)
{
    return section == navigation::kGlobalVariables || section == navigation::kGlobalExternalFunctions;
}

// The search starts behind the placeholder, so entries must not be empty, and the rest must
// already be sorted under the same listOrder.
int FindInsertPosition(const std::vector<ScriptEntry>& entries, const ScriptEntry& entry, int listOrder)
{
    // Ranks go before the alphabet, false before true. With both flags set the order is own with
    // code (0,0), own without (0,1), inherited with code (1,0), inherited without (1,1). A flag
    // that is off makes its half equal for all rows.
    const auto rank = [listOrder](const ScriptEntry& script) {
        return std::pair((listOrder & list_order::InheritedLast) && script.inherited,
                         (listOrder & list_order::ScriptedFirst) && !script.hasCode);
    };
    if (std::ranges::any_of(entries, [&](const ScriptEntry& other) { return EqualsNoCase(other.text, entry.text); }))
        return -1;
    const auto place = std::upper_bound(entries.begin() + 1, entries.end(), entry, [&](const auto& a, const auto& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : CompareNoCase(a.text, b.text) < 0;
    });
    return static_cast<int>(place - entries.begin());
}

NavigationContents::NavigationContents(const tagThis* context, NavigationSettings settings)
    : m_session(context->session), m_settings(settings)
{
}

// The class that bears the name of its group; kNoClass when the group has no name.
ClassHandle NavigationContents::MainClass(GroupId group) const
{
    const wchar_t* name = vm_GroupGetName(m_session, group);
    return name ? vm_ClassFind(m_session, group, name) : kNoClass;
}

// The name and the kind both come from the group, so a nested type gives the name of the object
// around it. A name such as "w12" on a window is replaced by the untitled text.
std::wstring NavigationContents::ObjectName(ClassHandle type) const
{
    const std::wstring name = OrEmpty(vm_GroupGetName(m_session, type.group));
    return IsUntitledName(vm_ClassGetType(m_session, MainClass(type.group)), name) ? LoadText(text::UntitledScript)
                                                                                   : name;
}

// Empty for a class that is not listed, and for what lies within one that is deleted.
std::wstring NavigationContents::BuildNestedName(ClassHandle type) const
{
    const std::wstring name = ControlName(m_session, type);
    if (IsUnlisted(name))
        return {};
    // The outermost class is left out of the path: a control directly on it is just "tab_1", and
    // one inside that control "tab_1.page_1".
    const ClassHandle parent = vm_ClassGetParent(m_session, type);
    if (!parent || !vm_ClassGetParent(m_session, parent))
        return name;
    const std::wstring path = BuildNestedName(parent);
    return path.empty() ? path : path + L'.' + name;
}

std::vector<ScriptEntry> NavigationContents::Objects(ClassHandle edited, ScriptIndex current) const
{
    if (m_settings.globalFunction) {
        const wchar_t* name = edited && current != kNoScript ? vm_ScriptGetName(m_session, edited, current) : nullptr;
        return {{name ? name : LoadText(text::NewFunctionEntry), edited, name ? current : kNoScript},
                {navigation::kDeclare, edited}};
    }

    const auto kinds = m_settings.menu ? std::vector{objectkind::Menu, kVisualObjects}
                                       : std::vector{kVisualObjects, kNonVisualObjects, kExternalObjects};
    // Sorts without regard to case and keeps one class for a name. On a clash the kind that comes
    // earlier in kinds wins, as emplace does not overwrite.
    std::map<std::wstring, ClassHandle, LessNoCase> nested;
    for (const TypeId kind : kinds) {
        for (const NamedClass& item : ListOf(vm_GroupListClasses, m_session, edited.group, kind))
            nested.emplace(BuildNestedName(item.handle), item.handle);
    }
    // The classes that BuildNestedName refuses all share the one empty key, so a single erase
    // removes them.
    nested.erase(L"");

    // The edited object leads and the two fixed rows close the list, whatever the alphabet says;
    // only the nested names between them are sorted.
    std::vector<ScriptEntry> entries{{ObjectName(edited), edited}};
    for (const auto& [name, type] : nested)
        entries.push_back({name, type});
    entries.push_back({navigation::kFunctions, edited});
    entries.push_back({navigation::kDeclare, edited});
    return entries;
}

ScriptEntry NavigationContents::Describe(ClassHandle type, ScriptIndex script, const wchar_t* eventId) const
{
    ScriptInfo info;
    std::wstring text = ListedPrototype(m_session, type, script, &info);
    if (eventId && *eventId)
        text += Format(L" [%s]", eventId);
    if (text.size() > kLongestEntry)
        text.replace(kShortenedEntry, text.npos, L"...");
    // For an event, code in an ancestor counts as well when showAncestorCode is on; for a function
    // only a body in this class does.
    const bool hasCode = info.kind == RoutineKind::Event ? ChooseScriptMark(type, script, false) != ScriptMark::None
                                                         : FunctionHasBody(type, script);
    return {text, type, script, hasCode, info.inherited};
}

std::vector<ScriptEntry> NavigationContents::Events(ClassHandle type) const
{
    const auto events = ListOf(vm_ClassListEventEntries, m_session, type);
    if (events.empty())
        return {};
    const int order = ListOrderSetting();
    std::vector<ScriptEntry> entries{{LoadText(text::NewEventEntry)}};
    for (size_t i = kFirstEventEntry; i < events.size(); ++i)
        InsertSorted(entries, Describe(type, events[i].script, events[i].eventId), order);
    return entries;
}

std::vector<ScriptEntry> NavigationContents::Functions(ClassHandle type) const
{
    const int order = ListOrderSetting();
    std::vector<ScriptEntry> entries{{LoadText(text::NewFunctionEntry)}};
    for (const ScriptIndex script : ListOf(vm_ClassListFunctions, m_session, type, false, true))
        InsertSorted(entries, Describe(type, script, nullptr), order);
    return entries;
}

std::vector<ScriptEntry> NavigationContents::Sections() const
{
    if (m_settings.globalFunction)
        return {{navigation::kGlobalVariables}, {navigation::kGlobalExternalFunctions}};
    std::vector<ScriptEntry> sections{{navigation::kGlobalVariables},
                                      {navigation::kSharedVariables},
                                      {navigation::kInstanceVariables},
                                      {navigation::kGlobalExternalFunctions}};
    if (!m_settings.application)
        sections.push_back({navigation::kLocalExternalFunctions});
    return sections;
}

std::vector<ScriptEntry> NavigationContents::Ancestors(ClassHandle type, ScriptIndex script, bool section) const
{
    std::vector<ScriptEntry> entries{{ObjectName(type), type}};
    for (const ClassHandle ancestor : UserAncestors(m_session, type)) {
        if (!section && !vm_ClassHasScript(m_session, ancestor, script))
            continue;
        // An ancestor of its own is named as it is; one that lies within an object by that object.
        const wchar_t* own = vm_ClassGetParent(m_session, ancestor) ? nullptr : vm_ClassGetName(m_session, ancestor);
        entries.push_back({own ? own : ObjectName(ancestor), ancestor});
    }
    return entries.size() > 1 ? entries : std::vector<ScriptEntry>();
}

// Tries in turn the class's own default event if that has code, else the first event with code;
// then the event that kDefaultEvents gives for its kind; then the first event of all. The first
// step is skipped when the class has no default event, even if some event has code. A class
// without events gives kNoScript.
ScriptIndex NavigationContents::ChooseDefaultEvent(ClassHandle type) const
{
    std::vector<ScriptIndex> events = EventsOf(m_session, type);
    if (events.empty())
        return kNoScript;
    if (vm_ClassHasDefaultEvent(m_session, type)) {
        std::vector<ScriptIndex> scripted = events;
        std::erase_if(scripted, [&](ScriptIndex event) { return !vm_ScriptHasCode(m_session, type, event); });
        const ScriptIndex named = vm_ClassGetDefaultEvent(m_session, type);
        if (!scripted.empty())
            return std::ranges::count(scripted, named) ? named : scripted.front();
    }
    const TypeId kind = vm_ClassGetType(m_session, type);
    for (const auto& [name, types] : kDefaultEvents) {
        const ScriptIndex event =
            std::ranges::count(types, kind) ? vm_ScriptFindByName(m_session, type, name) : kNoScript;
        if (event != kNoScript)
            return event;
    }
    return events.front();
}

bool NavigationContents::FunctionHasBody(ClassHandle type, ScriptIndex script) const
{
    return !Trim(BodyOfScript(m_session, type, script)).empty();
}

bool NavigationContents::DeclarationHasText(ClassHandle type, const std::wstring& section) const
{
    // Global text is read from the application, whatever type is asked about. The rest goes
    // through the main class of the type's group, so a nested control gives the answer of its
    // object.
    const ClassHandle owner = IsGlobalSection(section) ? m_session->applicationClass : MainClass(type.group);
    const wchar_t* text = nullptr;
    if (section == navigation::kGlobalVariables)
        text = vm_GroupGetGlobalVariablesText(m_session, owner.group);
    else if (section == navigation::kSharedVariables)
        text = vm_GroupGetSharedVariablesText(m_session, owner.group);
    else if (section == navigation::kInstanceVariables)
        text = vm_ClassGetInstanceVariablesText(m_session, owner);
    else
        text = vm_GroupGetPrototypesText(m_session, owner);
    return !Trim(ScriptBody(OrEmpty(text))).empty();
}

// Code in both places gives HereAndInAncestor, code above alone InAncestor. With showAncestorCode
// off the ancestors are not asked, and a script that only an ancestor fills gives None.
template <typename HasCode>
ScriptMark NavigationContents::MarkOf(ClassHandle type, HasCode hasCode) const
{
    const bool here = hasCode(type);
    if (m_settings.showAncestorCode && std::ranges::any_of(UserAncestors(m_session, type), hasCode))
        return here ? ScriptMark::HereAndInAncestor : ScriptMark::InAncestor;
    return here ? ScriptMark::Here : ScriptMark::None;
}

ScriptMark NavigationContents::ChooseScriptMark(ClassHandle type, ScriptIndex script, bool function) const
{
    return MarkOf(type, [&](ClassHandle owner) {
        // A function has to pass a second test, as one whose body is only blanks must not be
        // marked.
        return vm_ScriptHasCode(m_session, owner, script) && (!function || FunctionHasBody(owner, script));
    });
}

ScriptMark NavigationContents::ChooseSectionMark(ClassHandle type, const std::wstring& section) const
{
    return MarkOf(type, [&](ClassHandle owner) {
        // The global text is the same for each class, so only the type itself may answer for it.
        // Otherwise an ancestor would repeat the answer and turn Here into HereAndInAncestor.
        return (owner == type || !IsGlobalSection(section)) && DeclarationHasText(owner, section);
    });
}

} // namespace kz
