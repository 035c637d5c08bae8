/*
 * Works out which variables, functions and events may follow the text at the caret, and what to
 * insert for a chosen one. Catalogues of members, globals, arguments and locals are filled ahead
 * by the constructor and the reload methods. A completion request analyses the line, then hands
 * out either those catalogues or the members of the type in front of the dot. What the analysis
 * found is kept until the insertion text is asked for, so the two requests belong together. Listed
 * members carry a mark of their origin, from which their kind is told later.
 */
#include "painters/scriptviews/completion/intellisense_helper.h"

#include "kz/runtime/classes.h"
#include "kz/scripteditor/editor.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/target.h"
#include "painters/designobjects/names.h"
#include "painters/scriptviews/completion/argument_list_service.h"
#include "painters/scriptviews/completion/call_template.h"
#include "painters/scriptviews/completion/completion_options.h"
#include "painters/scriptviews/completion/local_declarations.h"
#include "painters/scriptviews/completion/member_catalog.h"
#include "painters/scriptviews/completion/qualifier_chain.h"
#include "painters/scriptviews/prototype/prototype_names.h"
#include "painters/scriptviews/routines.h"
#include "painters/typemodel/variable.h"
#include "support/collections.h"
#include "support/services.h"
#include "support/string_ptr.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>

namespace kz {
namespace {

using Q = MemberQualifier;

// Indexed by the numeric value of MemberQualifier, so the order has to match that enumeration. The
// texts are stored on the members as a property, and QualifierOf compares them to get the value
// back; entry 0 is the empty text for None.
constexpr const wchar_t* kQualifierTexts[] = {
    L"",       L"argument", L"local",       L"class field",  L"object field",   L"object instance", L"class instance",
    L"shared", L"global",   L"class event", L"object event", L"class function", L"object function",
};

// Which members a list takes in.
enum class Mode { Globals, OwnObject, AfterDot, NoContext };

bool IsInstance(Q q)
{
    return q == Q::ClassInstance || q == Q::ObjectInstance;
}

bool IsField(Q q)
{
    return q == Q::ClassField || q == Q::ObjectField;
}

KZStringPtr Attribute(IKZ_PropertySet* attributes, IKZ_String* key)
{
    KZStringPtr value;
    if (attributes)
        attributes->Get(key, value.Out());
    return value;
}

bool Has(IKZ_PropertySet* attributes, InternedName key, InternedName value)
{
    return EqualsNoCase(Attribute(attributes, key).View(), value.Text());
}

template <typename Described>
std::wstring NameOf(Described& described)
{
    KZStringPtr name;
    described.GetName(name.Out());
    return name.ToString();
}

// Hidden members never are; private ones only in the lists of the type that declares them.
template <typename Member>
bool IsVisibleFrom(Member& member, IKZ_PropertySet* attributes, const TypePtr& listed)
{
    // A member that cannot carry attributes cannot be marked hidden or private either, so it is
    // listed.
    if (!attributes)
        return true;
    if (Attribute(attributes, qualifier::Hidden))
        return false;
    if (!Has(attributes, qualifier::AccessQualifier, qualifier::Private))
        return true;
    TypePtr owner;
    member.QueryOwner(IID_PPV_ARGS(&owner));
    // Types are compared by identity. An inherited private member is refused even when the owner
    // it reports is the listed type.
    return owner.Get() == listed.Get() && !Has(attributes, qualifier::IsInherited, qualifier::True);
}

template <typename Interface>
std::vector<ComPtr<Interface>> Enumerate(const TypePtr& type, bool methods)
{
    ComPtr<IEnumUnknown> items;
    if (type
        && SUCCEEDED(methods ? type->EnumMethods(__uuidof(Interface), &items)
                             : type->EnumVariables(__uuidof(Interface), &items)))
        return ItemsOf<Interface>(items.Get());
    return {};
}

// Sets held but never clears it, so one flag can be passed for several slots and tells afterwards
// whether one of them had a list.
void ReleaseList(IKZ_List** slot, bool& held)
{
    if (slot && *slot) {
        held = true;
        (*slot)->Release();
        *slot = nullptr;
    }
}

// The caller's slot takes over the reference. What the slot held before is not released here, so
// ReleaseList has to come first; with a null slot the list goes away with its ComPtr.
void HandOutList(ComPtr<IKZ_List>& list, IKZ_List** slot)
{
    if (slot)
        *slot = list.Detach();
}

bool IsWordCharacter(wchar_t character)
{
    // wcschr also finds the terminating zero of its string, so the null character is ruled out
    // first. Letters beyond ASCII end a word.
    return (character < 128 && iswalnum(character)) || (character && wcschr(L"_#$%-", character));
}

// The name that typing completes: a variable's after its last blank.
std::wstring_view CompletedName(std::wstring_view name)
{
    const size_t blank = name.find_last_of(L' ');
    return blank == std::wstring_view::npos ? name : name.substr(blank + 1);
}

// Passes itself as the NameResolver to AnalyseQualifierChain, so questions about names are
// answered from the same m_variables catalogue that fills the lists. What is missing there can
// also cost the list after the name's dot.
class CDS_IntelliSenseHelper final : public ComObject<IKZ_IntelliSenseHelper, IQN_UserDataCB>, private NameResolver {
public:
    // Reads context->session straight away, so context must not be null; CreateIntelliSenseHelper
    // checks that. Services without an IDS_EditableSession are accepted: ClassType then finds no
    // types and the catalogues stay empty.
    CDS_IntelliSenseHelper(IKZ_ServiceTable* services, IQN_Editor* editor, tagThis* context, ClassHandle object,
                           int autoScript, int autoScriptType)
        : m_services(services),
          m_editor(editor),
          m_session(FindService<IDS_EditableSession>(services)),
          m_context(context),
          m_class(object),
          m_globalsClass(context->session->applicationClass),
          m_autoScript(autoScript),
          m_autoScriptType(autoScriptType),
          m_qualifierName(L"MemberQualifier")
    {
        for (size_t each = 0; each < std::size(kQualifierTexts); ++each)
            m_qualifiers[each] = KZStringPtr(kQualifierTexts[each]);
        if (m_editor)
            m_editor->SetUserDataCallback(this);
        // BuildCatalogs uses the four forms and m_classType, so both are set before it runs.
        UseClassForms();
        m_classType = ClassType(m_class);
        BuildCatalogs();
    }

    ~CDS_IntelliSenseHelper() override = default;

    // IKZ_IntelliSenseHelper

    HRESULT KZ_CALL Reset(int autoScript, int autoScriptType, ClassHandle object) override
    {
        // Refused before anything is touched, so the helper keeps serving the previous object.
        if (object.IsNone())
            return E_INVALIDARG;
        ClearCatalogs();
        m_locals.Forget();
        m_localVariables.clear();
        m_autoScript = autoScript;
        m_autoScriptType = autoScriptType;
        m_class = object;
        UseClassForms();
        m_classType = ClassType(m_class);
        // The old catalogues are gone by now, so a class without a type leaves nothing to offer,
        // and GetCompletionLists answers E_UNEXPECTED until a later call finds a type.
        if (!m_classType)
            return E_INVALIDARG;
        BuildCatalogs();
        return S_OK;
    }

    HRESULT KZ_CALL UpdateLocals(const wchar_t* script) override
    {
        if (!IsOn(auto_script::Locals))
            return S_OK;
        if (!m_classType)
            return E_UNEXPECTED;
        // Runs even when the text is unchanged. GetInsertText needs the context from
        // GetCompletionLists, so UpdateLocals belongs in front of that pair, not between the two;
        // and with no qualifier remembered, the next request builds its lists anew.
        ForgetContext();
        const std::wstring_view text = script ? script : L"";
        // Asked again for the same text, as each pause of the typing does.
        if (m_localsRead && text == m_localsText)
            return S_OK;
        m_variables.RemoveAll({Q::Local});
        if (text.size() > 2)
            AddLocals(text, m_variables);
        m_localsText = text;
        m_localsRead = true;
        return S_OK;
    }

    HRESULT KZ_CALL GetCompletionLists(const wchar_t* line, int, int column, IKZ_List** variables, IKZ_List** functions,
                                       IKZ_List** events, BOOL* unchanged, int wordCapacity, wchar_t* word,
                                       int* prefixLength, int* suffixLength) override
    {
        if (!line || !m_classType)
            return E_UNEXPECTED;
        // Returns with the slots, the word and the lengths untouched, so the caller has to give
        // them their starting values.
        if (!*line || m_autoScript == 0 || column <= 0)
            return S_OK;
        const size_t caret = std::min<size_t>(column, std::wcslen(line));
        const CompletionContext analysis = AnalyseQualifierChain(line, caret, *this);
        const bool afterDot = analysis.afterDot;
        const bool suppress = !analysis.offersLists || (m_autoScript & auto_script::OnlyAfterDot && !afterDot);
        // The caller that holds no lists wants them filled.
        bool same =
            !suppress && analysis.qualifier && analysis.qualifier == m_last.qualifier && variables && *variables;
        const bool hasWord = !suppress && !analysis.word.empty();
        m_last.word = hasWord ? std::wstring(analysis.word.substr(0, 63)) : std::wstring();
        m_last.column = column;
        m_last.prefix = hasWord ? static_cast<int>(caret - std::min(caret, analysis.wordStart)) : 0;
        // With wordStart 5, wordEnd 9 and the caret at 7, prefix is 2 and suffix 1; with the caret
        // at 9 they are 4 and -1. The suffix is one less than the distance to wordEnd, and -1
        // means that nothing is left behind the caret.
        m_last.suffix = hasWord ? std::max(-1, static_cast<int>(analysis.wordEnd) - static_cast<int>(caret) - 1) : -1;
        if (suppress) {
            bool held = false;
            for (IKZ_List** slot : {variables, functions, events})
                ReleaseList(slot, held);
            same = !held;
            m_last.qualifier = nullptr;
        } else {
            bool held = false;
            // Lists for the same type after a dot stay with the caller. Without a qualifier same
            // is false, so lists from the catalogues are built anew at each request and show what
            // has been reloaded.
            if (!same) {
                for (IKZ_List** slot : {variables, functions, events})
                    ReleaseList(slot, held);
                m_last.qualifier = analysis.qualifier;
                if (analysis.qualifier)
                    FillMembersOf(analysis.qualifier, variables, functions, events);
                else
                    FillFromCatalogs(variables, functions, events);
            }
            // Lists kept from the last call are matched against the word too.
            if (NeedsMatch() && !m_last.word.empty() && !AnyStartsWith(m_last.word, {variables, functions, events})) {
                // One matching name in one of the lists keeps all three whole; they are not
                // narrowed to the matches.
                for (IKZ_List** slot : {variables, functions, events})
                    ReleaseList(slot, held);
                same = false;
                // Forgetting the type makes the next request fill the lists again, for instance
                // after a wrong letter has been deleted.
                m_last.qualifier = nullptr;
            }
        }
        if (unchanged)
            *unchanged = same;
        if (word && wordCapacity > 0) {
            const size_t copied = std::min<size_t>(m_last.word.size(), wordCapacity - 1);
            std::copy_n(m_last.word.data(), copied, word);
            word[copied] = L'\0';
        }
        if (prefixLength)
            *prefixLength = m_last.prefix;
        if (suffixLength)
            *suffixLength = m_last.suffix;
        return S_OK;
    }

    HRESULT KZ_CALL GetInsertText(IUnknown* item, const wchar_t* line, int column, IKZ_String** text, int* prefixLength,
                                  int* suffixLength) override
    {
        if (!item)
            return E_POINTER;
        if (!text)
            return E_POINTER;
        *text = nullptr;
        std::wstring inserted;
        if (const auto variable = QueryAs<IMT_VariableQuery>(item)) {
            inserted = CompletedName(NameOf(*variable.Get()));
        } else if (const auto method = QueryAs<IMT_MethodQuery>(item)) {
            KZStringPtr prototype;
            method->GetPrototypeText(prototype.Out());
            inserted = MakeCallTemplate(prototype.View());
            const std::wstring_view lineText = line ? line : L"";
            // Walks back from the caret to the start of the name, since the keyword is looked for
            // in front of the name: in "event ue_s" with column 10, start becomes 6 and the word
            // event is found, so it is not inserted a second time.
            size_t start = std::min<size_t>(std::max(0, column), lineText.size());
            while (start > 0 && IsWordCharacter(lineText[start - 1]))
                --start;
            if (Has(QueryAs<IKZ_PropertySet>(method).Get(), qualifier::RoutineType, qualifier::Event)
                && !FollowsEventKeyword(lineText, start))
                inserted.insert(0, L"event ");
        } else {
            return E_UNEXPECTED;
        }
        // The caret may have moved since the analysis. A prefix of 2 and a suffix of 1 found at
        // column 7 become 4 and -1 when the insertion comes at column 9.
        const int moved = column - m_last.column;
        if (prefixLength)
            *prefixLength = std::max(0, m_last.prefix + moved);
        if (suffixLength)
            *suffixLength = std::max(-1, m_last.suffix - moved);
        // The column and the lengths serve one insertion; before the next, GetCompletionLists has
        // to run again.
        ForgetContext();
        return shr_StrObjCreateCounted(inserted.data(), inserted.size(), text);
    }

    HRESULT KZ_CALL RemoveLocals() override
    {
        // Otherwise UpdateLocals would take the same text for already read and leave the locals
        // out.
        m_localsRead = false;
        m_variables.RemoveAll({Q::Local});
        return S_OK;
    }

    // Builds its lists from the script and the objects passed in, and reads neither the lasting
    // catalogues nor the last context. What goes in is decided by m_autoScriptType alone.
    HRESULT KZ_CALL GetNoContextLists(const wchar_t* script, ClassHandle mainObject, ClassHandle object,
                                      ScriptIndex routine, IKZ_List** variables, IKZ_List** functions,
                                      IKZ_List** events) override
    {
        bool held = false;
        for (IKZ_List** slot : {variables, functions, events})
            ReleaseList(slot, held);
        m_scope.Clear();
        const TypePtr mainType = ClassType(mainObject);
        // AnyPlainList without Methods leaves 0x03C0, the four bits for variables; with none of
        // them set the slot stays null.
        if (variables && m_autoScriptType & auto_script_type::AnyPlainList & ~auto_script_type::Methods) {
            if (m_autoScriptType & (auto_script_type::Properties | auto_script_type::Instance)) {
                // The control's own members stand in front of the window's.
                if (!(object == mainObject))
                    AddVariables(ClassType(object), Mode::NoContext, m_scope, Q::ObjectField, Q::ObjectInstance);
                AddVariables(mainType, Mode::NoContext, m_scope, Q::ClassField, Q::ClassInstance);
            }
            if (m_autoScriptType & auto_script_type::Arguments)
                AddArguments(object.IsNone() ? mainObject : object, routine, m_scope);
            const std::wstring_view text = script ? script : L"";
            if (m_autoScriptType & auto_script_type::Locals && !text.empty())
                AddLocals(text, m_scope);
            auto list = ListOf(m_scope);
            HandOutList(list, variables);
        }
        // Methods come from the main object's type alone, also when a control's script is shown.
        if ((functions || events) && m_autoScriptType & auto_script_type::Methods)
            SplitMethods(mainType, functions, events);
        return S_OK;
    }

    void TakeClassAgain(ClassHandle object, int autoScript)
    {
        m_class = object;
        m_autoScript = autoScript;
        m_classType = ClassType(m_class);
    }

    HRESULT KZ_CALL LoadArguments(ClassHandle object, ScriptIndex routine, int autoScript) override
    {
        m_autoScript = autoScript;
        if (!IsOn(auto_script::Arguments))
            return S_OK;
        m_variables.RemoveAll({Q::Argument});
        AddArguments(object, routine, m_variables);
        return S_OK;
    }

    HRESULT KZ_CALL ReloadMethods(ClassHandle object, int autoScript) override
    {
        TakeClassAgain(object, autoScript);
        if (IsOn(auto_script::Functions | auto_script::Events)) {
            // Clear also drops what SetOtherObject put in, and AddMethods brings back the given
            // class's methods only. SetOtherObject has to be called after this for those of a
            // control.
            m_events.Clear();
            m_functions.Clear();
            AddMethods(m_classType, Q::ClassEvent, Q::ClassFunction);
        }
        return S_OK;
    }

    HRESULT KZ_CALL ReloadVariables(ClassHandle object, int autoScript) override
    {
        TakeClassAgain(object, autoScript);
        if (IsOn(auto_script::Shared | auto_script::Instance | auto_script::Properties)) {
            UseClassForms();
            // Takes arguments, locals and the other object's members out as well. Own members and
            // globals return right here, the locals with the next UpdateLocals, the rest only
            // through LoadArguments and SetOtherObject.
            m_variables.Clear();
            m_localsRead = false;
            AddVariables(m_classType, Mode::OwnObject, m_variables, Q::ClassField, Q::ClassInstance);
            ReloadGlobals(m_autoScript);
        }
        return S_OK;
    }

    HRESULT KZ_CALL SetOtherObject(ClassHandle object, int autoScript) override
    {
        m_autoScript = autoScript;
        // m_class stays with the main object, so type names are still looked up in its group,
        // while ThisType answers with the other object until a reload takes the type of m_class
        // again.
        m_classType = ClassType(object);
        if (IsOn(auto_script::Instance | auto_script::Properties)) {
            m_variables.RemoveAll({Q::ObjectField, Q::ObjectInstance});
            AddVariables(m_classType, Mode::OwnObject, m_variables, Q::ObjectField, Q::ObjectInstance);
            if (m_autoScript & (auto_script::Functions | auto_script::Events)) {
                m_events.RemoveAll({Q::ObjectEvent});
                m_functions.RemoveAll({Q::ObjectFunction});
                AddMethods(m_classType, Q::ObjectEvent, Q::ObjectFunction);
            }
        }
        return S_OK;
    }

    HRESULT KZ_CALL ReloadGlobals(int autoScript) override
    {
        m_autoScript = autoScript;
        if (!IsOn(auto_script::Globals))
            return S_OK;
        m_variables.RemoveAll({Q::Global});
        const TypePtr globals = ClassType(m_globalsClass);
        m_globalsPass = true;
        AddVariables(globals, Mode::Globals, m_variables, Q::ClassField, Q::ClassInstance);
        m_globalsPass = false;
        // Goes back to the type of m_class, also after SetOtherObject has put another in its
        // place. A reload of the globals therefore belongs in front of SetOtherObject, not behind
        // it.
        m_classType = ClassType(m_class);
        return S_OK;
    }

    HRESULT KZ_CALL GetItemKind(IUnknown* item, int* kind) override
    {
        if (!kind)
            return S_OK;
        if (QueryAs<IKZ_String>(item)) {
            *kind = static_cast<int>(ItemKind::Text);
            return S_OK;
        }
        const bool variable = QueryAs<IMT_VariableQuery>(item) != nullptr;
        const bool method = !variable && QueryAs<IMT_MethodQuery>(item) != nullptr;
        if (!variable && !method) {
            *kind = 0;
            return S_OK;
        }
        // The interfaces only tell variables from methods. The finer kind comes from the mark
        // stored on the item when it was listed or made; class and object forms share one kind.
        const Q q = QualifierOf(item);
        if (variable) {
            switch (q) {
            case Q::Local: *kind = static_cast<int>(ItemKind::Local); break;
            case Q::Argument: *kind = static_cast<int>(ItemKind::Argument); break;
            case Q::ClassInstance:
            case Q::ObjectInstance: *kind = static_cast<int>(ItemKind::Instance); break;
            case Q::ClassField:
            case Q::ObjectField: *kind = static_cast<int>(ItemKind::Property); break;
            case Q::Shared: *kind = static_cast<int>(ItemKind::Shared); break;
            case Q::Global: *kind = static_cast<int>(ItemKind::Global); break;
            default: break;
            }
        } else if (q == Q::ClassFunction || q == Q::ObjectFunction) {
            *kind = static_cast<int>(ItemKind::Function);
        } else if (q == Q::ClassEvent || q == Q::ObjectEvent) {
            *kind = static_cast<int>(ItemKind::Event);
        }
        return S_OK;
    }

    // IQN_UserDataCB: the helper keeps nothing on the editor's lines.

    HRESULT KZ_CALL OnDataDiscarded(void*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnLineSplit(LPARAM, void**, void**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnLineCopied(LPARAM, void**, void**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnLinesJoined(LPARAM, void*, void*, void**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OnLineLeft(int) override { return E_NOTIMPL; }

private:
    // What the last analysis found.
    struct Context {
        int column = 0;
        int prefix = 0;
        int suffix = -1;
        std::wstring word;
        TypePtr qualifier;
    };

    // The main switch and at least one of the bits are needed: 0x8004 passes for Locals (0x0004),
    // 0x0004 alone does not.
    bool IsOn(int bits) const { return m_autoScript & auto_script::On && m_autoScript & bits; }
    bool NeedsMatch() const
    {
        // The type settings hold two bits for this, 0x6000, and either is enough. A match demanded
        // by one of the two settings applies to all lists.
        return m_autoScript & auto_script::NeedsMatch || m_autoScriptType & auto_script_type::NeedsMatch;
    }

    // The forms tell a listing whether to mark members as the class's own or as those of an object
    // in front of a dot. FillMembersOf switches them for its own run; elsewhere the class forms
    // are expected.
    void UseClassForms()
    {
        m_field = Q::ClassField;
        m_instance = Q::ClassInstance;
        m_event = Q::ClassEvent;
        m_function = Q::ClassFunction;
    }

    void ForgetContext() { m_last = {}; }

    void ClearCatalogs()
    {
        // The locals go with m_variables, so UpdateLocals must not take its text for read. m_scope
        // is left out, as GetNoContextLists empties it itself.
        m_localsRead = false;
        m_variables.Clear();
        m_events.Clear();
        m_functions.Clear();
    }

    // Arguments and locals are not read here, since they depend on the routine and the script
    // text; LoadArguments and UpdateLocals add them afterwards.
    void BuildCatalogs()
    {
        ClearCatalogs();
        if (m_autoScript & (auto_script::Shared | auto_script::Instance | auto_script::Properties))
            AddVariables(m_classType, Mode::OwnObject, m_variables, m_field, m_instance);
        if (m_autoScript & (auto_script::Functions | auto_script::Events))
            AddMethods(m_classType, m_event, m_function);
        ReloadGlobals(m_autoScript);
    }

    TypePtr ClassType(ClassHandle handle) const
    {
        TypePtr type;
        // Null stands for a missing session, the none handle and a failed lookup alike, and
        // listings of a null type come out empty.
        if (m_session && !handle.IsNone())
            m_session->GetClassType(handle, &type);
        return type;
    }

    // Marks the member, and says whether the mode takes it.
    Q Classify(IKZ_PropertySet* attributes, Q field, Q instance)
    {
        // A scope that matches none of the four names stays None, which Passes accepts in no mode.
        Q q = Q::None;
        const KZStringPtr scope = Attribute(attributes, qualifier::ScopeQualifier);
        if (EqualsNoCase(scope.View(), qualifier::Shared.Text()))
            q = Q::Shared;
        else if (EqualsNoCase(scope.View(), qualifier::Global.Text()))
            q = Q::Global;
        else if (EqualsNoCase(scope.View(), qualifier::Field.Text()))
            q = field;
        else if (EqualsNoCase(scope.View(), qualifier::Instance.Text()))
            q = instance;
        // Stored on the member itself, for GetItemKind to read after the list has left the helper.
        if (attributes && q != Q::None)
            attributes->Put(m_qualifierName, m_qualifiers[static_cast<size_t>(q)]);
        return q;
    }

    // AfterDot takes object forms alone, so a listing in that mode has to classify with
    // ObjectField and ObjectInstance; with the class forms it would come out empty. Shared
    // variables pass in OwnObject only.
    bool Passes(Mode mode, Q q) const
    {
        switch (mode) {
        case Mode::Globals: return m_autoScript & auto_script::Globals && q == Q::Global;
        case Mode::OwnObject:
            return (m_autoScript & auto_script::Instance && IsInstance(q))
                   || (m_autoScript & auto_script::Shared && q == Q::Shared)
                   || (m_autoScript & auto_script::Properties && IsField(q));
        case Mode::AfterDot:
            return (m_autoScriptType & auto_script_type::DotInstance && q == Q::ObjectInstance)
                   || (m_autoScriptType & auto_script_type::DotProperties && q == Q::ObjectField);
        case Mode::NoContext:
            return (m_autoScriptType & auto_script_type::Instance && IsInstance(q))
                   || (m_autoScriptType & auto_script_type::Properties && IsField(q));
        }
        return false;
    }

    // Each listing reads the type's members again from the runtime.
    template <typename Take>
    void EachVariable(const TypePtr& type, Mode mode, Q field, Q instance, Take take)
    {
        if (const auto reloadable = QueryAs<IDS_InitialValues>(type))
            reloadable->SetVariablesLoaded(FALSE);
        for (const auto& variable : Enumerate<IMT_VariableQuery>(type, false)) {
            const auto attributes = QueryAs<IKZ_PropertySet>(variable);
            std::wstring name = NameOf(*variable.Get());
            // Nameless variables and those whose name starts with character 1 are left out in all
            // modes.
            if (name.empty() || name.starts_with(L'\x01') || !IsVisibleFrom(*variable.Get(), attributes.Get(), type))
                continue;
            const Q q = Classify(attributes.Get(), field, instance);
            if (Passes(mode, q))
                take(std::move(name), variable, q);
        }
    }

    void AddVariables(const TypePtr& type, Mode mode, MemberCatalog& catalog, Q field, Q instance)
    {
        EachVariable(type, mode, field, instance,
                     [&](std::wstring name, const ComPtr<IMT_VariableQuery>& variable, Q q) {
                         catalog.Add(std::move(name), variable, q);
                     });
    }

    template <typename Take>
    void EachMethod(const TypePtr& type, Q event, Q function, Take take)
    {
        if (const auto reloadable = QueryAs<IDS_InitialValues>(type))
            reloadable->SetMethodsLoaded(FALSE);
        for (const auto& method : Enumerate<IMT_MethodQuery>(type, true)) {
            const auto attributes = QueryAs<IKZ_PropertySet>(method);
            if (!IsVisibleFrom(*method.Get(), attributes.Get(), type))
                continue;
            const bool isEvent = Has(attributes.Get(), qualifier::RoutineType, qualifier::Event);
            const Q q = isEvent ? event : function;
            if (attributes)
                attributes->Put(m_qualifierName, m_qualifiers[static_cast<size_t>(q)]);
            take(NameOf(*method.Get()), method, isEvent, q);
        }
    }

    // Fills both catalogues even when just one of Functions and Events is on; FillFromCatalogs
    // then offers only the one that is.
    void AddMethods(const TypePtr& type, Q event, Q function)
    {
        EachMethod(type, event, function,
                   [&](std::wstring name, const ComPtr<IMT_MethodQuery>& method, bool isEvent, Q q) {
                       (isEvent ? m_events : m_functions).Add(std::move(name), method, q);
                   });
    }

    // Bypasses the catalogues and keeps the order of the type's enumeration. A slot that is given
    // receives a list even if there are no methods of its kind.
    void SplitMethods(const TypePtr& type, IKZ_List** functions, IKZ_List** events)
    {
        auto functionList = MakeList();
        auto eventList = MakeList();
        EachMethod(type, m_event, m_function,
                   [&](std::wstring, const ComPtr<IMT_MethodQuery>& method, bool isEvent, Q) {
                       (isEvent ? eventList : functionList)->Add(method.Get());
                   });
        HandOutList(functionList, functions);
        HandOutList(eventList, events);
    }

    // The members of a type that is named in front of a dot.
    void FillMembersOf(const TypePtr& type, IKZ_List** variables, IKZ_List** functions, IKZ_List** events)
    {
        if (m_autoScriptType & (auto_script_type::DotProperties | auto_script_type::DotInstance)) {
            m_field = Q::ObjectField;
            m_instance = Q::ObjectInstance;
            auto list = MakeList();
            EachVariable(
                type, Mode::AfterDot, m_field, m_instance,
                [&](std::wstring, const ComPtr<IMT_VariableQuery>& variable, Q) { list->Add(variable.Get()); });
            HandOutList(list, variables);
        }
        if (m_autoScriptType & auto_script_type::DotMethods) {
            m_event = Q::ObjectEvent;
            m_function = Q::ObjectFunction;
            SplitMethods(type, functions, events);
        }
        // GetNoContextLists marks methods with m_event and m_function as it finds them, so leaving
        // the object forms in place would mark the main object's methods wrongly.
        UseClassForms();
    }

    void FillFromCatalogs(IKZ_List** variables, IKZ_List** functions, IKZ_List** events)
    {
        // One of these six bits, 0x005F together, is enough to offer the whole m_variables
        // catalogue; the single bits have already been applied when it was filled.
        constexpr int kVariables = auto_script::Globals | auto_script::Shared | auto_script::Locals
                                   | auto_script::Instance | auto_script::Properties | auto_script::Arguments;
        const std::pair<MemberCatalog*, IKZ_List**> lists[] = {
            {m_autoScript & kVariables ? &m_variables : nullptr, variables},
            {m_autoScript & auto_script::Functions ? &m_functions : nullptr, functions},
            {m_autoScript & auto_script::Events ? &m_events : nullptr, events},
        };
        for (const auto& [catalog, slot] : lists) {
            if (catalog && slot) {
                auto list = ListOf(*catalog);
                HandOutList(list, slot);
            }
        }
    }

    static ComPtr<IKZ_List> ListOf(const MemberCatalog& catalog)
    {
        auto list = MakeList();
        for (const MemberCatalog::Member* member : catalog.Offered())
            list->Add(member->item.Get());
        return list;
    }

    static bool AnyStartsWith(std::wstring_view word, std::initializer_list<IKZ_List**> slots)
    {
        for (IKZ_List** slot : slots) {
            if (!slot || !*slot)
                continue;
            for (const auto& item : ItemsOf<IUnknown>(*slot)) {
                // Stays empty for an item that is neither variable nor method. Such a name cannot
                // start with the word, which the caller has checked not to be empty.
                std::wstring name;
                if (const auto variable = QueryAs<IMT_VariableQuery>(item))
                    name = NameOf(*variable.Get());
                else if (const auto method = QueryAs<IMT_MethodQuery>(item))
                    name = NameOf(*method.Get());
                if (StartsWithNoCase(CompletedName(name), word))
                    return true;
            }
        }
        return false;
    }

    Q QualifierOf(IUnknown* item) const
    {
        const KZStringPtr text = Attribute(QueryAs<IKZ_PropertySet>(item).Get(), m_qualifierName);
        // Entry 0 is skipped: an item without a mark has the empty text and ends at None below.
        for (size_t each = 1; each < std::size(kQualifierTexts); ++each) {
            if (text.View() == kQualifierTexts[each])
                return static_cast<Q>(each);
        }
        return Q::None;
    }

    // The descriptions of the locals found last time serve again while the declaration stands.
    ComPtr<IMT_VariableQuery> LocalVariable(std::wstring_view name, const TypePtr& type,
                                            std::map<std::wstring, ComPtr<IMT_VariableQuery>>& made)
    {
        std::wstring key(name);
        // Character 1 keeps the name and the number of the type's address from running together. A
        // local without a type gets 0 as its number, and the same name with another type gets a
        // description of its own.
        key.append(1, L'\x01').append(std::to_wstring(reinterpret_cast<uintptr_t>(type.Get())));
        ComPtr<IMT_VariableQuery>& variable = made[key];
        if (!variable) {
            const auto known = m_localVariables.find(key);
            variable = known != m_localVariables.end() ? known->second : MakeVariable(name, type, Q::Local);
        }
        return variable;
    }

    ComPtr<IMT_VariableQuery> MakeVariable(std::wstring_view name, const TypePtr& type, Q q)
    {
        ComPtr<IMT_VariableQuery> variable;
        CDS_Variable::Create(m_services.Get(), m_classType.Get(), type.Get(), KZStringPtr(name), nullptr, &variable);
        if (const auto attributes = QueryAs<IKZ_PropertySet>(variable))
            attributes->Put(m_qualifierName, m_qualifiers[static_cast<size_t>(q)]);
        return variable;
    }

    // An argument is offered by its name alone: it has no type, so nothing follows it after a dot. Where a variable
    // argument list begins there is no name to offer, and an array is named without its bounds.
    void AddArguments(ClassHandle object, ScriptIndex routine, MemberCatalog& catalog)
    {
        if (object.IsNone() || routine == kNoScript)
            return;
        int count = 0;
        ArgumentInfo* records = vm_ScriptGetSignature(m_context->session, object, routine, &count, nullptr, nullptr);
        tagArgumentList* block = FuncGetArgsServiceImp::Run(m_context, records, count);
        if (!block)
            return;
        for (const tagArgumentEntry& entry : block->Entries()) {
            const std::wstring name(WithoutBounds(entry.name));
            if (name.empty() || name == L"...")
                continue;
            catalog.Add(name, MakeVariable(name, nullptr, Q::Argument), Q::Argument);
        }
        // The entries live in this block, so it goes back to the session's heap only after the
        // names have been copied out of it.
        shr_MemFree(m_context->session->heap, block);
    }

    // A local of a member's name and type adds nothing; one of another type stands in front of the member.
    void AddLocals(std::wstring_view script, MemberCatalog& catalog)
    {
        // Types are looked up once per run; emptying the map first lets a type that has been
        // created, changed or removed since be noticed.
        m_typesByName.clear();
        std::map<std::wstring, ComPtr<IMT_VariableQuery>> made;
        const auto locals = m_locals.Find(script, [this](std::wstring_view name) { return IsTypeName(name); });
        for (const LocalDeclaration& local : locals) {
            const TypePtr& type = TypeNamed(local.type);
            // The catalogue also holds the locals added in earlier rounds, so a name declared
            // twice with the same known type is added once.
            if (const MemberCatalog::Member* known = catalog.Find(local.name)) {
                TypePtr knownType;
                if (const auto variable = QueryAs<IMT_VariableQuery>(known->item))
                    variable->QueryType(IID_PPV_ARGS(&knownType));
                // An argument has no type here, so a local of its name is added rather than
                // skipped.
                if (knownType && knownType.Get() == type.Get())
                    continue;
            }
            catalog.Add(std::wstring(local.name), LocalVariable(local.name, type, made), Q::Local);
        }
        m_localVariables = std::move(made);
    }

    const TypePtr& TypeNamed(std::wstring_view name)
    {
        auto known = m_typesByName.find(name);
        if (known == m_typesByName.end()) {
            // Entered before the lookup, with a null type, so an unknown name is also asked for
            // only once until AddLocals empties the map.
            known = m_typesByName.try_emplace(std::wstring(name)).first;
            // A dotted name goes to the .NET target alone; plain names are searched by the
            // session, from the group of m_class.
            if (known->first.find(L'.') != std::wstring::npos)
                known->second = DotNetType(known->first);
            else if (m_session)
                m_session->GetTypeByHandle(vm_TypeFindByName(m_context->session, m_class.group, known->first.c_str()),
                                           &known->second);
        }
        return known->second;
    }

    // What the .NET target resolves the dotted name to; nothing for any other target.
    TypePtr DotNetType(const std::wstring& dotted) const
    {
        const auto target = QueryAs<IKZ_DNTarget>(FindService<IKZ_Target>(m_services.Get()));
        ComPtr<IKZ_Collection> resolver;
        ComPtr<IUnknown> found;
        if (!target || FAILED(target->GetValueSet(&resolver)) || !resolver
            || FAILED(resolver->FindByText(dotted.c_str(), &found)))
            return nullptr;
        return QueryAs<IMT_TypeQuery>(found);
    }

    // NameResolver

    TypePtr ThisType() override { return m_classType; }

    // Two kinds of nothing are told apart: nullopt means that the name is no known variable, a
    // null type that it is known but leads nowhere, as with arguments.
    std::optional<TypePtr> TypeOfName(std::wstring_view name) override
    {
        if (const MemberCatalog::Member* member = m_variables.Find(name)) {
            TypePtr type;
            if (const auto variable = QueryAs<IMT_VariableQuery>(member->item))
                variable->QueryType(IID_PPV_ARGS(&type));
            return type;
        }
        // The class's own variables are looked at when the lists after a dot offer something and the properties are
        // not in the catalogue already.
        const int afterDot =
            auto_script_type::DotProperties | auto_script_type::DotInstance | auto_script_type::DotMethods;
        ComPtr<IMT_VariableQuery> variable;
        if (m_classType && m_autoScriptType & afterDot && !(m_autoScript & auto_script::Properties)
            && SUCCEEDED(m_classType->GetVariable(KZStringPtr(name), IID_PPV_ARGS(&variable))) && variable) {
            TypePtr type;
            variable->QueryType(IID_PPV_ARGS(&type));
            return type;
        }
        return std::nullopt;
    }

    // Variables are tried before functions and functions before events, and the first that knows
    // the name decides, even if its type is null.
    std::optional<TypePtr> TypeOfMember(const TypePtr& owner, std::wstring_view name) override
    {
        if (!owner)
            return std::nullopt;
        const KZStringPtr key(name);
        TypePtr type;
        ComPtr<IMT_VariableQuery> variable;
        if (SUCCEEDED(owner->GetVariable(key, IID_PPV_ARGS(&variable))) && variable) {
            variable->QueryType(IID_PPV_ARGS(&type));
            return type;
        }
        ComPtr<IEnumUnknown> functions;
        if (SUCCEEDED(owner->EnumFunctionsByName(key, IID_IMT_MethodQuery, &functions))) {
            // The loop ends in its first round: of several overloads the first enumerated gives
            // the return type. With no function of that name the events come next.
            for (const auto& method : ItemsOf<IMT_MethodQuery>(functions.Get())) {
                method->QueryReturnType(IID_PPV_ARGS(&type));
                return type;
            }
        }
        ComPtr<IMT_MethodQuery> event;
        if (SUCCEEDED(owner->GetEventByName(key, IID_PPV_ARGS(&event))) && event) {
            event->QueryReturnType(IID_PPV_ARGS(&type));
            return type;
        }
        return std::nullopt;
    }

    bool IsTypeName(std::wstring_view name) override { return TypeNamed(name).Get() != nullptr; }

    ComPtr<IKZ_ServiceTable> m_services;
    // Held without a reference; only the constructor calls through it.
    IQN_Editor* m_editor;
    ComPtr<IDS_EditableSession> m_session;
    tagThis* m_context;
    ClassHandle m_class;
    // Taken from the session when the helper is made; Reset keeps it.
    ClassHandle m_globalsClass;
    // The type of m_class, or of the object last given to SetOtherObject; null if none was found.
    TypePtr m_classType;
    Context m_last;
    int m_autoScript;
    int m_autoScriptType;
    MemberCatalog m_variables;
    // Used by GetNoContextLists alone. Kept apart from m_variables, because TypeOfName looks names
    // up there and must not meet the arguments and locals of another request.
    MemberCatalog m_scope;
    MemberCatalog m_events;
    MemberCatalog m_functions;
    bool m_globalsPass = false;
    KZStringPtr m_qualifierName;
    KZStringPtr m_qualifiers[std::size(kQualifierTexts)];
    Q m_field = Q::ClassField;
    Q m_instance = Q::ClassInstance;
    Q m_event = Q::ClassEvent;
    Q m_function = Q::ClassFunction;
    // Counts only while m_localsRead is set.
    std::wstring m_localsText;
    bool m_localsRead = false;
    LocalDeclarationCache m_locals;
    std::map<std::wstring, ComPtr<IMT_VariableQuery>> m_localVariables;
    // A null entry means that the name was looked up and is no type.
    std::map<std::wstring, TypePtr, LessNoCase> m_typesByName;
};

} // namespace

HRESULT CreateIntelliSenseHelper(IKZ_ServiceTable* services, IQN_Editor* editor, tagThis* context, ClassHandle object,
                                 int autoScript, int autoScriptType, IKZ_IntelliSenseHelper** helper)
{
    if (!helper)
        return E_POINTER;
    *helper = nullptr;
    // The constructor reads through context at once, which is why null is refused here. A class
    // whose type cannot be found is not refused, other than in Reset; the helper then starts
    // without members of its own.
    if (!context || object.IsNone())
        return E_INVALIDARG;
    *helper = new (std::nothrow) CDS_IntelliSenseHelper(services, editor, context, object, autoScript, autoScriptType);
    return *helper ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
