// Finds the script that the keys of an entry URL name, and has the views open it.

#include "kz/runtime/classes.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/shared_painter.h"
#include "painters/scriptviews/script_selection.h"
#include "painters/typemodel/method.h"
#include "support/collections.h"

namespace kz {
namespace {

// The leading blank is part of the text, because WithReturns appends it directly after a closing
// parenthesis.
constexpr wchar_t kReturnsNothing[] = L" returns (none)";

// Window is also the answer for a painter kind that has no case of its own here.
ScriptKind ScriptKindOf(PainterKind kind)
{
    switch (kind) {
    case PainterKind::UserObject: return ScriptKind::UserObject;
    case PainterKind::Application: return ScriptKind::Application;
    case PainterKind::Menu: return ScriptKind::Menu;
    default: return ScriptKind::Window;
    }
}

// Makes a prototype without a return part equal to one that spells it out: "f(integer a)" becomes
// "f(integer a) returns (none)". A text that already contains the word in either case is left
// alone.
std::wstring WithReturns(const std::wstring& prototype)
{
    return FindNoCase(prototype, L"returns") == std::wstring::npos ? prototype + kReturnsNothing : prototype;
}

// Serves one URL and is then thrown away. The finder gathers its result in m_script, whose object
// starts as the main class and moves to a control when FindControl succeeds.
class LocationFinder {
public:
    // Reads the main object's class at once, so the document must have a main object;
    // KZWS_PainterGotoLocation tests that first.
    LocationFinder(CKZWS_SharedPainter& painter, UrlKeys keys)
        : m_painter(painter),
          m_session(painter.context->session),
          m_keys(std::move(keys)),
          m_mainClass(painter.document.Main()->m_hClass)
    {
        m_script.object = m_mainClass;
        m_script.viewCode = view_code::Script;
        m_script.scriptKind = ScriptKindOf(painter.painterKind);
    }

    void Open()
    {
        // A structure is tried only when no key asks for a function or an event. If it isn't
        // found, the search goes on with the remaining keys.
        if (!Has(L"functionproto") && !Has(L"function") && !Has(L"event") && OpenStructure())
            return;
        // A URL may name just a control, and a function or event that isn't found still opens the
        // control beside it. With neither found, no view is told anything.
        if (!FindScript() && !FindControl())
            return;
        m_script.explicitRoutine = m_script.routine != kNoScript;
        m_painter.BroadcastTo(view_code::Script, event::OpenScript, &m_script);
        // The number itself travels in the pointer argument: line=12 arrives as the pointer value
        // 12, which receivers must not dereference. A missing or unreadable number gives 0.
        const intptr_t line = Has(L"line") ? ParseInt(m_keys[L"line"]).value_or(0) : 0;
        m_painter.Broadcast(event::GotoLine, reinterpret_cast<void*>(line));
    }

private:
    bool Has(const wchar_t* key) const { return m_keys.contains(key); }

    // The keys are tried in a fixed order, and the first one present decides. Only the function
    // and event branches look at the control key; a full prototype and a variables section are
    // sought in the main class.
    bool FindScript()
    {
        if (Has(L"functionproto"))
            return FindFunction(m_keys[L"functionproto"]);
        if (Has(L"function")) {
            // The result is ignored on purpose: without a usable control, m_script.object is still
            // the main class and the function is sought there.
            FindControl();
            // A menu item's label is always a prototype.
            return Has(L"itemlabel") ? FindFunction(m_keys[L"itemlabel"], false) : FindFunction(m_keys[L"function"]);
        }
        if (Has(L"event")) {
            FindControl();
            m_script.routine = vm_ScriptFindByName(m_session, m_script.object, m_keys[L"event"].c_str());
            return m_script.routine != kNoScript;
        }
        if (!Has(L"view"))
            return false;
        // A value other than INSTANCE, in either case, selects the shared variables.
        m_script.kind =
            EqualsNoCase(m_keys[L"view"], L"INSTANCE") ? SectionKind::InstanceVariables : SectionKind::SharedVariables;
        return true;
    }

    bool FindControl()
    {
        if (!Has(L"control"))
            return false;
        const wchar_t* name = m_keys[L"control"].c_str();
        ClassHandle control = vm_ClassFind(m_session, m_mainClass.group, name);
        // The second lookup isn't bound to the main class's group, so the group is compared
        // afterwards and a type from elsewhere is refused.
        if (!control)
            control = vm_TypeFind(m_session, name, nullptr);
        if (!control || control.group != m_mainClass.group)
            return false;
        m_script.object = control;
        return true;
    }

    // By its prototype, or by its name alone when no argument list is given and that is allowed.
    bool FindFunction(const std::wstring& sought, bool mayBeName = true)
    {
        // "of_save" is compared with the bare names, while "of_save(integer a)" has a parenthesis
        // and is compared with whole prototypes.
        const bool byName = mayBeName && sought.find(L'(') == std::wstring::npos;
        for (const ScriptIndex routine : RuntimeList(vm_ClassListFunctions, m_session, m_script.object, false, false)) {
            // Kept in the member, not in a local, because routineText points into it and is read
            // after this method has returned.
            m_prototype = PrototypeOf(routine);
            const bool matches = byName ? EqualsNoCase(vm_ScriptGetName(m_session, m_script.object, routine), sought)
                                        : EqualsNoCase(WithReturns(m_prototype), WithReturns(sought));
            if (matches) {
                m_script.routine = routine;
                m_script.kind = SectionKind::ObjectFunction;
                m_script.routineText = m_prototype.c_str();
                return true;
            }
        }
        return false;
    }

    std::wstring PrototypeOf(ScriptIndex routine) const
    {
        ScriptInfo info;
        const auto arguments = ReadScript(m_session, m_script.object, routine, info);
        return PrototypeText(info.name, arguments, info.returnType);
    }

    bool OpenStructure()
    {
        // A selection of its own, so that a failed search leaves m_script as the constructor set
        // it.
        ScriptSelection structure;
        if (Has(L"structure"))
            structure.object = vm_ClassFind(m_session, m_mainClass.group, m_keys[L"structure"].c_str());
        if (!structure.object || vm_ClassGetType(m_session, structure.object) != systype::Structure)
            return false;
        structure.kind = SectionKind::Structure;
        structure.viewCode = view_code::Structure;
        // Zero means that no view took the structure. A structure view is then shown, told which
        // class is open, and sent the request again; the view has to exist before either message
        // can reach it.
        if (!m_painter.Broadcast(event::OpenScript, &structure)) {
            const ObjectOpenedRecord opened{Number(PainterCommand::NestedStructure), m_mainClass};
            m_painter.Views().ShowView(view_code::Structure, ViewPlacement::Bottom, nullptr);
            m_painter.Broadcast(event::ObjectOpened, &opened);
            m_painter.Broadcast(event::OpenScript, &structure);
        }
        return true;
    }

    CKZWS_SharedPainter& m_painter;
    RuntimeSession* m_session;
    UrlKeys m_keys;
    ClassHandle m_mainClass;
    ScriptSelection m_script;
    // Holds the characters behind m_script.routineText; changing it after a match would invalidate
    // that pointer.
    std::wstring m_prototype;
};

} // namespace

void KZWS_PainterGotoLocation(SurfaceContext& surface, const wchar_t* location)
{
    // A null location, a document without a main object and a URL that doesn't parse all end here
    // without effect.
    if (auto keys = location && surface.document.Main() ? ParseUrl(location) : std::nullopt)
        LocationFinder(*surface.painter, std::move(*keys)).Open();
}

} // namespace kz
