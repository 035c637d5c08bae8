/*
 * Gathers the names that a statement can use from its surroundings, and the declarations of
 * cursors and procedures, from one of three places: the retrieval arguments, the calling script's
 * object in the runtime session, or the SQL provider of a plug-out host. PDV_HostVariableNames
 * chooses among them by the context's start settings, and the list box and paste helpers build on
 * it. The runtime's arrays are held in VariableList and the host's string arrays pass through
 * TakeTexts, so each is released once its texts are copied. Where a source cannot be reached, the
 * name lists and declarations come back empty rather than as an error.
 */
#include "sqlpainter/procedures/host_variables.h"

#include "kz/compiler/sql_declarations.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/session.h"
#include "kz/shared/service_table.h"
#include "kz/shell/context.h"
#include "kz/shell/service_ids.h"
#include "sqlpainter/procedures/resources.h"
#include "support/com_object.h"
#include "support/text.h"
#include "support/window.h"

#include <kzvsx_plugout.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <unordered_set>

namespace kz {

namespace {

constexpr UINT kDesignerMode = 0x20000;
// Variables whose names begin with this character are kept out of the lists of host variables.
constexpr wchar_t kInternalMark = L'\x0001';

// Owns an array that the runtime allocated and gives it back through the same session. A copy
// would free the array a second time, so the list is filled in place and never passed by value.
// Null items with a count of 0 make an empty range.
struct VariableList {
    RuntimeSession* session;
    tagVariableInfo* items = nullptr;
    int count = 0;

    ~VariableList() { vm_MemFree(session, items); }
    const tagVariableInfo* begin() const { return items; }
    const tagVariableInfo* end() const { return items + count; }
};

// A structure: a type declared in the object's own group.
bool IsGroupClass(RuntimeSession* session, ClassHandle type, GroupId group)
{
    // The type is resolved before its group is compared. A structure declared in another group
    // fails the test, so its variable is listed as a simple one.
    const ClassHandle resolved = vm_TypeResolve(session, type);
    return !resolved.IsNone() && !resolved.IsBuiltIn() && !resolved.IsSystem() && resolved.group == group;
}

bool IsInternal(const wchar_t* name)
{
    return !name || !*name || name[0] == kInternalMark;
}

// Appends to the caller's vector, which must outlive the collector. Instance has to run after the
// Scope calls, because it leaves out names that are already in the vector.
class HostVariableCollector {
public:
    HostVariableCollector(RuntimeSession* session, std::vector<std::wstring>& names)
        : m_session(session), m_names(names)
    {
    }

    // The shared or global variables of a group: simple ones as ":name", structures member by member unless asked
    // not to.
    void Scope(GroupId group, bool shared, bool global)
    {
        VariableList variables{m_session};
        variables.items = vm_ScopeListVariables(m_session, group, shared, global, &variables.count);
        // Covers this call only; names added by an earlier Scope call are not compared.
        std::unordered_set<std::wstring> seen;
        for (const tagVariableInfo& variable : variables) {
            if (IsInternal(variable.name))
                continue;
            // A shared structure emp with members id and name gives ":emp.id" and ":emp.name".
            // Among globals, a variable whose type is a structure of the group is passed over
            // entirely.
            if (!IsGroupClass(m_session, variable.type, group)) {
                Add(L":" + std::wstring(variable.name), seen);
            } else if (!global) {
                std::unordered_set<std::wstring> members;
                Members(variable, members);
            }
        }
    }

    // The instance variables of the object's main class, qualified by the object's name.
    void Instance(GroupId group)
    {
        const wchar_t* object = vm_GroupGetName(m_session, group);
        if (!object)
            return;
        // The main class is the one that bears the group's own name; without it there are no
        // instance variables to list.
        const ClassHandle main = vm_ClassFind(m_session, group, object);
        if (main.IsNone())
            return;
        VariableList variables{m_session};
        variables.items = vm_ClassGetVariableDecls(m_session, main, &variables.count);
        // Starts from everything collected so far, so a simple variable already listed is not
        // added again.
        std::unordered_set<std::wstring> seen(m_names.begin(), m_names.end());
        for (const tagVariableInfo& variable : variables) {
            if (IsInternal(variable.name))
                continue;
            if (!IsGroupClass(m_session, variable.type, group)) {
                // For an object w_emp the variable id becomes ":w_emp.id". An object with a name
                // such as w1 gives no simple variables, though the members of its structures are
                // still listed, since they are not qualified by the object's name.
                if (!PDV_IsUntitledObjectName(object, m_session, main))
                    Add(L":" + std::wstring(object) + L"." + variable.name, seen);
            } else if (!EqualsNoCase(variable.name, L"menuid")) {
                std::unordered_set<std::wstring> members;
                Members(variable, members);
            }
        }
    }

private:
    // Goes one level deep: a member that is itself a structure is listed by its name and not
    // opened.
    void Members(const tagVariableInfo& structure, std::unordered_set<std::wstring>& seen)
    {
        VariableList members{m_session};
        members.items = vm_ClassListVariables(m_session, vm_TypeResolve(m_session, structure.type), &members.count);
        for (const tagVariableInfo& member : members) {
            if (!IsInternal(member.name))
                Add(L":" + std::wstring(structure.name) + L"." + member.name, seen);
        }
    }

    void Add(std::wstring text, std::unordered_set<std::wstring>& seen)
    {
        // The set takes a copy and the vector then takes the text itself, so the insert must come
        // first. The names keep the order in which they were first met.
        if (seen.insert(text).second)
            m_names.push_back(std::move(text));
    }

    RuntimeSession* m_session;
    std::vector<std::wstring>& m_names;
};

// With the prefix ":" the argument id becomes ":id". For the Arguments kind a name that already
// starts with the prefix is left as it is, so ":id" does not become "::id". The name must not be
// null.
std::wstring ArgumentText(const tagPDVContext* context, const wchar_t* name)
{
    const std::wstring_view argument = name;
    if (context->sourceKind == source_kind::Arguments && !argument.empty() && argument.front() == context->hostPrefix)
        return std::wstring(argument);
    return std::wstring(1, context->hostPrefix) + std::wstring(argument);
}

// Null without a shell context or a session; callers test for it before they ask the runtime
// anything.
RuntimeSession* SessionOf(const tagPDVContext* context)
{
    return context->shellContext ? context->shellContext->session : nullptr;
}

bool FromScript(const tagPDVContext* context)
{
    return context->startFlag && !PDV_InPlugOutHost(context);
}

// The SQL provider of the host's document window that holds the painter's sheet.
ComPtr<IKZVSX_SQLProvider> SqlProvider(const tagPDVContext* context)
{
    // The provider stays null if any step fails: no shell, no services, no document window, or a
    // document that does not offer the interface.
    ComPtr<IUnknown> document;
    ComPtr<IKZVSX_SQLProvider> provider;
    if (context->shellContext && context->shellContext->services
        && SUCCEEDED(context->shellContext->services->Query(service::HostDocumentWindow, document.GetAddressOf())))
        document.As(&provider);
    return provider;
}

// The texts of a one-dimensional array of strings, which is destroyed.
std::vector<std::wstring> TakeTexts(SAFEARRAY* array)
{
    std::vector<std::wstring> texts;
    LONG lower = 0;
    LONG upper = -1;
    VARTYPE type = VT_EMPTY;
    // An array of another shape or element type gives no texts, but it is still destroyed below.
    if (array && SafeArrayGetDim(array) == 1 && SUCCEEDED(SafeArrayGetVartype(array, &type)) && type == VT_BSTR
        && SUCCEEDED(SafeArrayGetLBound(array, 1, &lower)) && SUCCEEDED(SafeArrayGetUBound(array, 1, &upper))) {
        // The upper bound is inclusive: bounds 0 and 2 give three texts, and an empty array has
        // its upper bound below the lower, so the loop does not run.
        for (LONG index = lower; index <= upper; ++index) {
            BSTR text = nullptr;
            if (SUCCEEDED(SafeArrayGetElement(array, &index, &text)) && text) {
                // SafeArrayGetElement hands out a copy of the string, which must be freed here.
                // The length is taken from the BSTR, so embedded null characters survive.
                texts.emplace_back(text, SysStringLen(text));
                SysFreeString(text);
            }
        }
    }
    if (array)
        SafeArrayDestroy(array);
    return texts;
}

} // namespace

// True for the type's letter followed by digits alone, case included. For a window "w12" matches,
// while "w" is too short and "w_main" has other characters.
bool PDV_IsUntitledObjectName(std::wstring_view name, RuntimeSession* session, ClassHandle type)
{
    // Without a session or a type no kind matches, and the letter expected falls back to u.
    const auto is = [&](TypeId kind) {
        return session && !type.IsNone() && vm_ClassIsDescendant(session, SystemClassHandle(kind), type);
    };
    const wchar_t letter = is(objectkind::Window) ? L'w' : is(objectkind::Menu) ? L'm' : L'u';
    if (name.size() < 2 || name.front() != letter)
        return false;
    return std::all_of(name.begin() + 1, name.end(), [](wchar_t c) { return std::iswdigit(c) != 0; });
}

std::vector<std::wstring> PDV_HostVariableNames(tagPDVContext* context)
{
    std::vector<std::wstring> names;
    // The retrieval arguments take precedence over host and script; when there are none the list
    // is empty, and the other sources are not tried.
    if (context->startOption) {
        for (int i = 0; context->retrievalArgs && i < context->retrievalArgs->count; ++i)
            names.push_back(ArgumentText(context, context->retrievalArgs->args[i].name));
        return names;
    }
    if (context->startFlag && PDV_InPlugOutHost(context))
        return PDV_HostScriptNames(context, PDV_HostNames::Variables);
    RuntimeSession* session = SessionOf(context);
    if (!FromScript(context) || !session || context->callerId == kNoGroup)
        return names;
    HostVariableCollector collect(session, names);
    // Shared variables come first, then the globals of the application's group, then the instance
    // variables, which are checked against both.
    collect.Scope(context->callerId, true, false);
    if (session->applicationClass.group != kNoGroup)
        collect.Scope(session->applicationClass.group, false, true);
    collect.Instance(context->callerId);
    return names;
}

int PDV_FillHostVariables(HWND dialog, tagPDVContext* context, int listId)
{
    HWND list = GetDlgItem(dialog, listId);
    if (!list)
        return 0;
    // A converting host names its own kind of arguments; otherwise the label speaks of retrieval arguments only once
    // there are some, and keeps the template's wording until then.
    if (HWND label = GetDlgItem(dialog, PDV_HOST_LABEL); label && context->startOption) {
        const UINT converting =
            context->sourceKind == source_kind::Arguments ? PDV_TEXT_ARGUMENTS_LABEL : PDV_TEXT_PARAMETERS_LABEL;
        // The argument or parameter wording is used only for a host that does nothing but convert.
        if (context->conversionOnly)
            SetWindowTextW(label, LoadText(converting).c_str());
        else if (context->retrievalArgs)
            SetWindowTextW(label, LoadText(PDV_TEXT_RETRIEVAL_ARGUMENTS_LABEL).c_str());
    }
    // Emptied first, so the dialog can fill the list again without doubling the names.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const std::vector<std::wstring> names = PDV_HostVariableNames(context);
    for (const std::wstring& name : names)
        SendMessageW(list, LB_ADDSTRING, 0, AsParam(name.c_str()));
    FitListBoxWidth(list);
    return static_cast<int>(names.size());
}

// A plug-out host is answered for without being asked, so the list may still turn out empty there.
// For a script the whole list is gathered just to see whether it has a name.
bool PDV_HasPasteArguments(tagPDVContext* context)
{
    if (context->startOption)
        return context->retrievalArgs && context->retrievalArgs->count > 0;
    if (context->startFlag && PDV_InPlugOutHost(context))
        return true;
    return !PDV_HostVariableNames(context).empty();
}

void PDV_InsertPasteText(HWND dialog, int editId, const wchar_t* text, const wchar_t* table, bool caret)
{
    HWND edit = GetDlgItem(dialog, editId);
    if (!edit || !text)
        return;
    std::wstring inserted = table ? std::wstring(table) + L"." + text : std::wstring(text);
    // The space keeps the next pasted text apart, and the test for a closing parenthesis below
    // counts on it. Table emp and text id give "emp.id ".
    inserted += L' ';
    SendMessageW(edit, EM_REPLACESEL, TRUE, AsParam(inserted.c_str()));
    // Puts the caret inside the parentheses of a pasted function. Pasting "count()" into an empty
    // edit inserts 8 characters, so the selection ends at 8 and the caret moves to 6, just before
    // the closing parenthesis.
    if (caret && inserted.size() >= 2 && inserted.ends_with(L") ")) {
        DWORD start = 0;
        DWORD end = 0;
        // The replacement leaves the caret behind the inserted text, so the selection's end marks
        // where that text stops, wherever it was pasted.
        SendMessageW(edit, EM_GETSEL, AsParam(&start), AsParam(&end));
        SendMessageW(edit, EM_SETSEL, end - 2, end - 2);
    }
    SetFocus(edit);
}

namespace {

// The main class of the caller's object: the class of the group's own name.
ClassHandle CallerMainClass(RuntimeSession* session, GroupId group)
{
    const wchar_t* object = vm_GroupGetName(session, group);
    return object ? vm_ClassFind(session, group, object) : ClassHandle{};
}

} // namespace

// Lists the object's instance variables first, then shared ones, then globals. The runtime filters
// the last two by kind, while instance variables are picked here by the name of their class.
std::vector<std::wstring> PDV_DeclaredVariableNames(tagPDVContext* context, bool procedures)
{
    constexpr size_t kLongestName = 120;
    std::vector<std::wstring> names;
    RuntimeSession* session = SessionOf(context);
    if (!session || context->callerId == kNoGroup)
        return names;
    const TypeId kind = procedures ? datatype::DbProc : datatype::Cursor;
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // unsplit, the c of cursor would become part of the character.
    const std::wstring typeName = procedures ? L"dbproc"
                                             : L"\x01"
                                               L"cursor";
    // Names are cut to 120 characters before they are compared, so two that differ only beyond
    // that count as one. Null and empty names are dropped.
    const auto add = [&names](const wchar_t* name) {
        std::wstring text = std::wstring(OrEmpty(name)).substr(0, kLongestName);
        if (!text.empty() && std::find(names.begin(), names.end(), text) == names.end())
            names.push_back(std::move(text));
    };
    const ClassHandle main = CallerMainClass(session, context->callerId);
    VariableList instance{session};
    // Without a main class the list stays empty, and only shared and global variables are found.
    if (!main.IsNone())
        instance.items = vm_ClassGetVariableDecls(session, main, &instance.count);
    for (const tagVariableInfo& variable : instance) {
        const wchar_t* type = vm_ClassGetName(session, variable.type);
        if (type && typeName == type)
            add(variable.name);
    }
    VariableList shared{session};
    shared.items = vm_ScopeListByKind(session, context->callerId, true, false, kind, &shared.count);
    for (const tagVariableInfo& variable : shared)
        add(variable.name);
    VariableList globals{session};
    globals.items = vm_GlobalListByKind(session, kind, &globals.count);
    for (const tagVariableInfo& variable : globals)
        add(variable.name);
    return names;
}

// The column count is written by the compiler's call alone; when there is no session or caller,
// the early return leaves the caller's value as it was.
std::wstring PDV_DeclaredVariableSource(tagPDVContext* context, const std::wstring& name, int* columns)
{
    RuntimeSession* session = SessionOf(context);
    if (!session || context->callerId == kNoGroup)
        return {};
    wchar_t* text = cmp_GetCursorSource(session, context->callerId, name.c_str(), columns,
                                        CallerMainClass(session, context->callerId));
    std::wstring source = OrEmpty(text);
    // The text belongs to the session's memory, so it is copied before it is given back.
    vm_MemFree(session, text);
    return source;
}

bool PDV_InPlugOutHost(const tagPDVContext* context)
{
    return context->shellContext && context->shellContext->InMode(kDesignerMode);
}

std::vector<std::wstring> PDV_HostScriptNames(tagPDVContext* context, PDV_HostNames which)
{
    const ComPtr<IKZVSX_SQLProvider> provider = SqlProvider(context);
    SAFEARRAY* names = nullptr;
    if (provider) {
        const HRESULT answer = which == PDV_HostNames::Cursors      ? provider->GetCursors(&names)
                               : which == PDV_HostNames::Procedures ? provider->GetProcedures(&names)
                                                                    : provider->GetVariables(&names);
        // After a failed call the pointer is not relied on, and TakeTexts turns the null into an
        // empty list.
        if (FAILED(answer))
            names = nullptr;
    }
    return TakeTexts(names);
}

namespace {

// The declaration that the host's provider gives for a name; empty when it gives none.
std::wstring HostDeclaration(tagPDVContext* context, const std::wstring& name, bool procedure)
{
    const ComPtr<IKZVSX_SQLProvider> provider = SqlProvider(context);
    if (!provider)
        return {};
    BSTR asked = SysAllocString(name.c_str());
    BSTR text = nullptr;
    std::wstring declaration;
    const HRESULT answer = procedure ? provider->GetProcedureText(asked, &text) : provider->GetCursorText(asked, &text);
    // A call that succeeds without giving a text counts as no declaration.
    if (SUCCEEDED(answer) && text)
        declaration.assign(text, SysStringLen(text));
    // Both strings belong to this function once the call returns, and they are freed whether or
    // not it succeeded; freeing a null BSTR does nothing.
    SysFreeString(text);
    SysFreeString(asked);
    return declaration;
}

} // namespace

std::wstring PDV_HostCursorText(tagPDVContext* context, const std::wstring& name)
{
    return HostDeclaration(context, name, false);
}

std::wstring PDV_HostProcedureText(tagPDVContext* context, const std::wstring& name)
{
    return HostDeclaration(context, name, true);
}

} // namespace kz
