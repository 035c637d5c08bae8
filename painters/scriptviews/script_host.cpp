/*
 * Works out, from a service table, which painter a script view sits in, and gives the views one
 * place to reach it: window, classes, selections, events, undo history and messages. The
 * constructor looks up the services and the painter's data once, and the other methods read what
 * it found. Where both could answer, an open global function takes precedence over the object
 * surface for the window, the main class and the script kind. Undo steps go through RecordUndo
 * into the undo service as CKZWS_ScriptUndoItem objects, which run their action only while their
 * view still exists.
 */
#include "painters/scriptviews/script_host.h"

#include "kz/runtime/session.h"
#include "kz/shell/entry.h"
#include "kz/shell/help.h"
#include "painters/designobjects/design_object.h"
#include "painters/function/function_document.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/surface/surface_context.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

struct PainterCodes {
    PainterKind painter;
    ScriptKind events;
    PainterCommand command;
};

// The first row is also the fallback of CodesOf, so Window has to stay on top.
constexpr PainterCodes kPainterCodes[] = {
    {PainterKind::Window, ScriptKind::Window, PainterCommand::Window},
    {PainterKind::UserObject, ScriptKind::UserObject, PainterCommand::UserObject},
    {PainterKind::Form, ScriptKind::Form, PainterCommand::Form},
    {PainterKind::Application, ScriptKind::Application, PainterCommand::Application},
    {PainterKind::Menu, ScriptKind::Menu, PainterCommand::Menu},
};

// A null surface or a kind without a row gets Window's codes. A caller that must tell those cases
// apart has to test for them first, as PainterCommandCode does.
const PainterCodes& CodesOf(const SurfaceContext* surface)
{
    for (const PainterCodes& codes : kPainterCodes) {
        if (surface && surface->painterKind == codes.painter)
            return codes;
    }
    return kPainterCodes[0];
}

// One step of typing, of a prototype or of a list, replayed by the view that recorded it.
class CKZWS_ScriptUndoItem : public ComObject<IKZ_Undo> {
public:
    using Action = std::function<void()>;

    CKZWS_ScriptUndoItem(IKZ_ServiceTable* services, IVS_ViewWindow* view, std::wstring description, Action undo,
                         Action redo)
        : m_services(services),
          m_view(view),
          m_description(std::move(description)),
          m_undo(std::move(undo)),
          m_redo(std::move(redo))
    {
    }

    HRESULT KZ_CALL Undo() override { return Replay(m_undo); }
    HRESULT KZ_CALL Redo() override { return Replay(m_redo); }
    HRESULT KZ_CALL GetDescription(IKZ_String** description) override { return ReturnText(m_description, description); }

private:
    HRESULT Replay(const Action& action) const
    {
        // Stays FALSE when there is no view service, so the step then fails just as it does for a
        // closed view.
        BOOL present = FALSE;
        if (const auto views = FindService<IViewService>(m_services.Get()))
            views->HasView(m_view.Get(), &present);
        // The actions can hold plain pointers into the view's parts, as those of EditHistory do,
        // so they must not run once the view is gone.
        if (!present)
            return E_FAIL;
        action();
        return S_OK;
    }

    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IVS_ViewWindow> m_view; // held, so that no later view can be mistaken for it
    std::wstring m_description;
    Action m_undo;
    Action m_redo;
};

} // namespace

// The context, surface and function are kept as plain pointers that the host does not own, so they
// have to outlive it.
ScriptHost::ScriptHost(IKZ_ServiceTable* services)
    : m_services(services),
      m_events(FindService<ISelectionService>(services)),
      m_undo(FindService<IUndoService>(services)),
      m_context(FindService<tagThis>(services).Get()),
      m_surface(SurfaceOf(services))
{
    // Only the function painter offers this service; elsewhere m_function stays null, which is how
    // the other methods tell the two cases apart.
    if (const auto functionPainter = FindService<IKZWS_FunctionPainter>(services))
        m_function = functionPainter->GetFunction();
}

HWND ScriptHost::PainterWindow() const
{
    if (m_function)
        return m_function->painterWindow;
    return m_surface ? m_surface->windows.painter : nullptr;
}

ClassHandle ScriptHost::MainObject() const
{
    if (m_function)
        return m_function->functionClass;
    return m_surface && m_surface->document.Main() ? m_surface->document.Main()->m_hClass : kNoClass;
}

ClassHandle ScriptHost::ApplicationClass() const
{
    return Session()->applicationClass;
}

SectionKind ScriptHost::FunctionSection() const
{
    return m_function ? SectionKind::GlobalFunction : SectionKind::ObjectFunction;
}

// With a global function open, the section is ignored. Otherwise both function sections give
// ObjectFunction, while events and declaration sections take the painter's own kind: in the menu
// painter, Event gives ScriptKind::Menu.
ScriptKind ScriptHost::ScriptKindOf(SectionKind section) const
{
    if (m_function)
        return ScriptKind::GlobalFunction;
    return IsFunction(section) ? ScriptKind::ObjectFunction : CodesOf(m_surface).events;
}

std::int32_t ScriptHost::PainterCommandCode() const
{
    // Tested before the lookup because CodesOf would answer with Window's command for a missing
    // surface.
    const bool painted = !m_function && m_surface && m_surface->painterKind != PainterKind::None;
    return painted ? Number(CodesOf(m_surface).command) : 0;
}

ScriptSelection ScriptHost::Select(SectionKind section, ClassHandle object, ScriptIndex routine) const
{
    // explicitRoutine follows from the routine: leaving it at kNoScript lets the receiver choose a
    // default event.
    return {.object = object,
            .routine = routine,
            .kind = section,
            .viewCode = view_code::Script,
            .ownerCommand = Number(CodesOf(m_surface).command),
            .scriptKind = ScriptKindOf(section),
            .explicitRoutine = routine != kNoScript};
}

LONG ScriptHost::Publish(EventCode code, const void* data, IKZ_Subscriber* sender) const
{
    // Qualified, since the member of the same name hides the free function.
    return kz::Publish(*m_events.Get(), sender, code, data);
}

void ScriptHost::RefreshLists(SectionKind section, ClassHandle object) const
{
    // Any section other than Event goes to the function lists. The record is a local, so its
    // address is good only until Publish returns.
    const ListRefresh refresh{section == SectionKind::Event ? view_code::EventList : view_code::FunctionList, object};
    Publish(event::RefreshListOf, &refresh);
}

void ScriptHost::RecordUndo(IVS_ViewWindow* view, std::wstring description, std::function<void()> undo,
                            std::function<void()> redo) const
{
    m_undo->Add(
        MakeCom<CKZWS_ScriptUndoItem>(Services(), view, std::move(description), std::move(undo), std::move(redo))
            .Get());
}

bool ScriptHost::CanRedo() const
{
    // Preset, so the answer is no if the service leaves it untouched.
    BOOL can = FALSE;
    m_undo->CanRedo(&can);
    return can;
}

void ScriptHost::Explain(TextId id, const std::wstring& argument) const
{
    ShowStatus(m_context, micro::Highlighted, id, argument);
}

int ScriptHost::ShowMessage(UINT type, TextId id, const std::wstring& argument) const
{
    return _KZ_UtilMsgBox(m_context, nullptr, LoadText(text::ScriptCaption).c_str(), type, ThisModule(), id,
                          argument.c_str());
}

bool ScriptHost::Confirm(TextId question) const
{
    // Any answer other than Yes counts as a refusal.
    return ShowMessage(MB_YESNO | MB_ICONQUESTION, question) == IDYES;
}

} // namespace kz
