#include "painters/framework/painter.h"
#include "painters/lists/list_ids.h"
#include "painters/lists/script_list_view.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/script_views.h"
#include "painters/surface/group_save.h"
#include "support/text.h"

namespace kz {
namespace {

// Lists the events of the painted object, or of the control whose scripts are being looked at.
class CKZWS_EventListView : public ScriptListView {
public:
    CKZWS_EventListView(IKZ_ServiceTable* services, IVS_ViewPane* pane) : ScriptListView(services, pane, kKind)
    {
        m_painterCode = m_host.ScriptKindOf(SectionKind::Event);
        if (ClassHandle current; Publish(event::GetCurrentClass, &current) && current)
            m_class = current;
    }

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override
    {
        if (code == event::OpenScript && m_holdsViewCommands) {
            const auto& request = *static_cast<const ScriptSelection*>(data);
            *answer = IsOwnCode(request.viewCode);
            if (*answer && request.object != m_class) {
                m_location = request.ownerCommand;
                m_painterCode = request.scriptKind;
                ListClass(request.object);
            }
        } else if (code == event::RefreshList) {
            const auto& refresh = *static_cast<const ListRefresh*>(data);
            if (IsOwnCode(refresh.viewCode) && (refresh.object != m_class || !refresh.onlyIfOtherClass))
                ListClass(refresh.object);
        } else if (code == event::GetListedClass && m_holdsViewCommands) {
            *static_cast<ClassHandle*>(data) = m_class;
            *answer = TRUE;
        } else if (code == event::BeforeSave) {
            // A control's class comes back from the save under another handle: it is found again by its name.
            RuntimeSession* session = m_host.Session();
            m_nameDuringSave = vm_ClassGetParent(session, m_class) ? ClassNameOf(session, m_class) : L"";
        } else if (code == event::AfterSave) {
            const ClassHandle main = static_cast<SaveNotification*>(data)->classHandle;
            ListClass(m_nameDuringSave.empty() ? main
                                               : vm_ClassFind(m_host.Session(), main.group, m_nameDuringSave.c_str()));
        }
        return ScriptListView::Notify(code, data, answer);
    }

private:
    static int CALLBACK Compare(LPARAM first, LPARAM second, LPARAM order)
    {
        const auto& left = *reinterpret_cast<const EventListItem*>(first);
        const auto& right = *reinterpret_cast<const EventListItem*>(second);
        if (order & list_order::InheritedLast && bool(left.otherClass) != bool(right.otherClass))
            return left.otherClass ? 1 : -1;
        if (order & list_order::ScriptedFirst && bool(left.noCode) != bool(right.noCode))
            return left.noCode ? 1 : -1;
        return lstrcmpiW(left.text, right.text);
    }

    static constexpr Kind kKind{.section = SectionKind::Event,
                                .viewCode = view_code::EventList,
                                .caption = text::EventListCaption,
                                .menu = list_menu::EventList,
                                .clipboardFormat = EventListClipboardFormat,
                                .undoDelete = text::UndoEventDelete,
                                .undoCreate = text::UndoEventCreate,
                                .listStyle = 0,
                                .compare = Compare,
                                .newScript = new_script::Event,
                                .addPane = 0};

    // The listed class's events first (bit 2), those with code first (bit 1), then by their texts.

    LPARAM ItemOf(const ScriptRow& row) const override { return reinterpret_cast<LPARAM>(&row.eventItem); }

    std::vector<ScriptRow> ReadRows() const override
    {
        std::vector<ScriptRow> rows;
        for (const EventEntry& entry : EventsOf(m_host.Session(), m_class)) {
            const Routine event(m_host.Session(), m_class, entry.script);
            rows.push_back({entry.script, entry.declaringClass != m_class,
                            MarkOf(event.HasCode(), event.AncestorHasCode()), RowText(event)});
            if (*OrEmpty(entry.eventId))
                rows.back().text += Format(L" [%s]", entry.eventId);
        }
        return rows;
    }
};

} // namespace

HRESULT CreateEventListView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view)
{
    return CreateViewOf<CKZWS_EventListView>(services, pane, parent, view);
}

} // namespace kz
