/*
 * Reads what the runtime holds about the events and functions of a class and turns it into the
 * forms that the script views show and edit. A Routine fetches its record and arguments once, on
 * construction, and builds its prototype and signature text from them; source, ancestors and code
 * are asked of the runtime on each call. A Routine that tests false gives an empty prototype and
 * empty texts. The free functions convert argument lists in both directions, find a function by
 * its displayed line and choose the event to show first.
 */
#include "painters/scriptviews/routines.h"

#include "kz/library/prototype_text.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/system_types.h"
#include "painters/scriptviews/script_text.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

// Pairs an event name with the system types for which ChooseDefaultEvent falls back on it.
struct UsualEvent {
    const wchar_t* name;
    std::initializer_list<TypeId> types;
};

const wchar_t* UsualEventOf(TypeId type)
{
    using namespace systype;
    // Static, so the table is built once and the arrays behind its initializer lists live as long
    // as it does.
    static const UsualEvent kUsualEvents[] = {
        {L"open", {Application, Window}},
        {L"clicked",
         {CheckBox, CommandButton, Graph, HProgressBar, Menu, Picture, PictureHyperLink, PictureButton, RadioButton,
          StaticText, StaticHyperLink, VProgressBar}},
        {L"itemchanged", {Ravelin, DataStore, ListView}},
        {L"selectionchanged", {DropDownListBox, DropDownPictureListBox, ListBox, PictureListBox, Tab, TreeView}},
        {L"modified", {EditMask, MultiLineEdit, RichTextEdit, SingleLineEdit}},
        {L"constructor", {GroupBox, Line, Oval, systype::Rectangle, RoundRectangle}},
        {L"moved", {HScrollBar, HTrackBar, VScrollBar, VTrackBar}},
        {L"recognitionresult", {InkEdit}},
        {L"stroke", {InkPicture}},
        {L"datechanged", {MonthCalendar}},
        {L"valuechanged", {DatePicker}},
        {L"doubleclicked", {OleControl, OleCustomControl}},
        {L"dragdrop", {UserObject}},
    };
    for (const UsualEvent& usual : kUsualEvents) {
        if (std::ranges::count(usual.types, type))
            return usual.name;
    }
    // An empty text and not null, so the caller can compare names with it directly.
    return L"";
}

std::wstring ThrowsText(RuntimeSession* session, ClassHandle owner, ScriptIndex index)
{
    std::vector<std::wstring> names;
    for (const ClassHandle exception :
         TakeList(session, [&](int* count) { return vm_ScriptGetThrows(session, owner, index, count); }))
        names.push_back(ClassNameOf(session, exception));
    // Uses the same bare comma that the prototype pane puts before a dropped exception.
    return Join(names, L",");
}

} // namespace

Routine::Routine(RuntimeSession* session, ClassHandle owner, ScriptIndex index)
    : m_session(session), m_owner(owner), m_index(index)
{
    // Without an owner or an index the runtime is not asked, and the argument list stays empty.
    if (owner && index != kNoScript)
        m_arguments = TakeList(session, [&](int* count) {
            // One call fills m_info and returns the arguments, so the count can be read only after
            // it.
            ArgumentInfo* arguments = vm_ScriptGetInfo(session, owner, index, &m_info);
            *count = m_info.argumentCount;
            return arguments;
        });
}

bool Routine::IsVariadic() const
{
    return std::ranges::count(m_arguments, Passing::VariableList, &ArgumentInfo::passing) > 0;
}

ScriptPrototype Routine::Prototype() const
{
    if (!*this)
        return {};
    ScriptPrototype prototype{m_info.name, ShownReturnType(OrEmpty(m_info.returnType))};
    // System access is presented as public, so the prototype never carries Access::System.
    prototype.access = m_info.access == Access::System ? Access::Public : m_info.access;
    prototype.arguments = ToArgumentList(m_arguments);
    prototype.throws = ThrowsText(m_session, m_owner, m_index);
    if (IsEvent()) {
        prototype.eventId = m_info.eventId == kNoEventId ? L"" : OrEmpty(vm_EventIdName(m_session, m_info.eventId));
        // The flag and the event id's name come from separate calls. For functions both keep their
        // defaults.
        prototype.external = vm_ScriptGetEventId(m_session, m_owner, m_index) != 0;
    }
    return prototype;
}

std::wstring Routine::PrototypeText() const
{
    if (!*this)
        return {};
    const auto format = [this](wchar_t* buffer, int capacity) {
        return lib_FormatPrototype(buffer, capacity, m_info.name, m_info.argumentCount, m_arguments.data(),
                                   m_info.returnType);
    };
    // The first pass has no buffer and just measures. The second gets one more than the length for
    // the terminator: 20 characters need a capacity of 21, and the string has room for that null
    // behind its text.
    const int length = format(nullptr, 0);
    std::wstring text(length, L'\0');
    format(text.data(), length + 1);
    return text;
}

std::wstring Routine::PrototypeLine() const
{
    const std::wstring text = PrototypeText();
    // A text that ends with the closing parenthesis names no return type, so the line says that
    // nothing is returned. One with a return type is left as it is, and so is the empty text.
    return text.ends_with(L')') ? text + L" returns " + kReturnedNothing : text;
}

// Gives a view and not a copy, so use it before the script's source can change.
std::wstring_view Routine::StoredText() const
{
    return *this ? OrEmpty(vm_ScriptGetSource(m_session, m_owner, m_index)) : L"";
}

bool Routine::HasBody() const
{
    // The section wrapper is taken off first, since a script that holds just its wrapper would
    // otherwise count as having a body.
    return !IsBlankScript(StripSectionWrapper(StoredText()));
}

bool Routine::AncestorDeclares() const
{
    return m_info.inherited;
}

std::vector<ClassHandle> Routine::AncestorsWithScript() const
{
    if (!AncestorDeclares())
        return {};
    std::vector<ClassHandle> ancestors = UserAncestorsOf(m_session, m_owner);
    // The script has the same index in its ancestors, so the one index serves for all of them.
    // Those without the script drop out, and the rest stay nearest first.
    std::erase_if(ancestors, [this](ClassHandle type) { return !vm_ClassHasScript(m_session, type, m_index); });
    return ancestors;
}

bool Routine::AncestorHasCode() const
{
    return std::ranges::any_of(AncestorsWithScript(),
                               [this](ClassHandle type) { return vm_ScriptHasCode(m_session, type, m_index); });
}

// Asked separately because UserAncestorsOf stops before the system classes, so AncestorsWithScript
// cannot tell.
bool Routine::ComesFromSystemClass() const
{
    return *this && vm_ClassHasScript(m_session, SystemClassHandle(vm_ClassGetType(m_session, m_owner)), m_index);
}

ArgumentList ToArgumentList(std::span<const ArgumentInfo> records)
{
    ArgumentList arguments;
    for (const ArgumentInfo& record : records) {
        // Starts as the variable list's entry, which is complete with that name; the other kinds
        // overwrite it below.
        PrototypeArgument& argument = arguments.emplace_back(L"...");
        if (record.passing == Passing::VariableList)
            continue;
        // Array bounds go behind the name, where ToArgumentRecords looks for the bracket that
        // marks an array.
        argument.name = std::wstring(OrEmpty(record.name)) + (record.isArray ? OrEmpty(record.bounds) : L"");
        argument.type = OrEmpty(record.typeName);
        if (record.passing != Passing::Value)
            argument.passBy = record.passing == Passing::Reference ? PassBy::Reference : PassBy::ReadOnly;
    }
    return arguments;
}

// The records point into the strings of the given list, so the list must outlive them and stay
// unchanged while they are used.
std::vector<ArgumentInfo> ToArgumentRecords(const ArgumentList& arguments)
{
    // Indexed by the value of PassBy, so the order here must follow that enumeration.
    constexpr Passing kPassing[] = {Passing::Value, Passing::Reference, Passing::ReadOnly};
    std::vector<ArgumentInfo> records;
    for (const PrototypeArgument& argument : arguments) {
        records.push_back({argument.name.c_str(), argument.type.c_str(), kPassing[static_cast<int>(argument.passBy)],
                           argument.name.find(L'[') != std::wstring::npos});
    }
    return records;
}

std::vector<ScriptIndex> FunctionsOf(RuntimeSession* session, ClassHandle type)
{
    return TakeList(session, [&](int* count) { return vm_ClassListFunctions(session, type, true, true, count); });
}

bool HasOwnFunctions(RuntimeSession* session, ClassHandle type)
{
    return !TakeList(session, [&](int* count) {
                return vm_ClassListFunctions(session, type, false, true, count);
            }).empty();
}

std::vector<ClassHandle> UserAncestorsOf(RuntimeSession* session, ClassHandle type)
{
    std::vector<ClassHandle> ancestors;
    // The class itself is left out. For C from B from A from a system class, the result is B, A.
    for (type = vm_ClassGetAncestor(session, type); type && !type.IsSystem(); type = vm_ClassGetAncestor(session, type))
        ancestors.push_back(type);
    return ancestors;
}

ScriptIndex FindFunctionByLine(RuntimeSession* session, ClassHandle type, std::wstring_view prototypeLine)
{
    // Everything before the parenthesis is the name; a line without one is taken whole. Comparing
    // names first avoids fetching the full record of every function.
    const std::wstring_view name = Trim(prototypeLine.substr(0, prototypeLine.find(L'(')));
    for (const ScriptIndex index : FunctionsOf(session, type)) {
        if (!EqualsNoCase(OrEmpty(vm_ScriptGetName(session, type, index)), name))
            continue;
        const Routine function(session, type, index);
        // Overloads share a name, so the whole line decides. Either form matches, with or without
        // the added words for a function that returns nothing.
        if (EqualsNoCase(function.PrototypeLine(), prototypeLine)
            || EqualsNoCase(function.PrototypeText(), prototypeLine))
            return index;
    }
    return kNoScript;
}

ScriptIndex ChooseDefaultEvent(RuntimeSession* session, ClassHandle type)
{
    const std::vector<EventEntry> events = EventsOf(session, type);
    if (events.empty())
        return kNoScript;
    // The class's default event wins if it has code and is among the listed events, then the first
    // listed event with code. A class without a default event skips both and goes by the usual
    // event of its type, and the first event is the last resort.
    if (vm_ClassHasDefaultEvent(session, type)) {
        const ScriptIndex named = vm_ClassGetDefaultEvent(session, type);
        if (vm_ScriptHasCode(session, type, named) && std::ranges::count(events, named, &EventEntry::script))
            return named;
        for (const EventEntry& entry : events) {
            if (vm_ScriptHasCode(session, type, entry.script))
                return entry.script;
        }
    }
    const wchar_t* usual = UsualEventOf(vm_ClassGetType(session, type));
    for (const EventEntry& entry : events) {
        if (EqualsNoCase(OrEmpty(vm_ScriptGetName(session, type, entry.script)), usual))
            return entry.script;
    }
    return events.front().script;
}

std::wstring ClassNameOf(RuntimeSession* session, ClassHandle type)
{
    return OrEmpty(vm_ClassGetName(session, type));
}

ClassHandle MainClassOf(RuntimeSession* session, GroupId group)
{
    // The main class of a group is the one that bears the group's own name.
    return vm_ClassFind(session, group, OrEmpty(vm_GroupGetName(session, group)));
}

bool IsDeletedName(std::wstring_view className)
{
    return className.starts_with(L'\a');
}

bool IsDefaultObjectName(RuntimeSession* session, ClassHandle type)
{
    const TypeId kind = vm_ClassGetType(session, type);
    const wchar_t letter = kind == systype::Window ? L'w' : kind == systype::Menu ? L'm' : L'u';
    const std::wstring name = ClassNameOf(session, type);
    // One letter and then digits only: w3 passes for a window, while w, w_main and W3 do not.
    // Types other than windows and menus go by u, as in u12.
    return name.size() > 1 && name[0] == letter && name.find_first_not_of(L"0123456789", 1) == std::wstring::npos;
}

} // namespace kz
