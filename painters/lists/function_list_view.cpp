#include "painters/framework/painter.h"
#include "painters/lists/list_ids.h"
#include "painters/lists/script_list_view.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/script_views.h"
#include "painters/surface/group_save.h"

namespace kz {
namespace {

// The prototype pane is asked to be ready for a function with 2.
constexpr std::int32_t kAddFunction = 2;

bool IsListed(const Routine& function)
{
    const ScriptInfo& info = function.Info();
    const std::wstring_view name = info.name;
    const bool internal = name.starts_with(L"__") && name.size() > 2 && function.ComesFromSystemClass();
    return !info.external && !internal && !(info.inherited && info.access == Access::Private);
}

// Lists the functions of the painted object.
class CKZWS_FunctionListView : public ScriptListView {
public:
    CKZWS_FunctionListView(IKZ_ServiceTable* services, IVS_ViewPane* pane) : ScriptListView(services, pane, kKind)
    {
        m_location = m_host.PainterCommandCode();
        m_painterCode = ScriptKind::ObjectFunction;
    }

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override
    {
        switch (code) {
        // Members changed: a notice that names the listed class refills the list.
        case event::MembersChanged:
            if (data && *static_cast<const ClassHandle*>(data) == m_class)
                ListClass(m_class);
            break;
        // A request to list a class's functions is answered by the list that holds the view commands.
        case event::OpenScript:
            if (const auto& request = *static_cast<const ScriptSelection*>(data);
                m_holdsViewCommands && IsOwnCode(request.viewCode)) {
                *answer = TRUE;
                m_location = request.ownerCommand;
                ListClass(request.object);
            }
            break;
        case event::RefreshList:
            if (IsOwnCode(static_cast<const ListRefresh*>(data)->viewCode))
                ListClass(m_class);
            break;
        case event::GetListedClass:
            if (m_holdsViewCommands) {
                *static_cast<ClassHandle*>(data) = m_class;
                *answer = TRUE;
            }
            break;
        case event::AfterSave: ListClass(static_cast<SaveNotification*>(data)->classHandle); break;
        // Nobody asks whether a function list is there.
        case event::IsViewPresent: return S_OK;
        }
        return ScriptListView::Notify(code, data, answer);
    }

private:
    static int CALLBACK Compare(LPARAM first, LPARAM second, LPARAM order)
    {
        return KZWS_FunctionCompare(reinterpret_cast<const ScriptListRow*>(first),
                                    reinterpret_cast<const ScriptListRow*>(second), order);
    }

    static constexpr Kind kKind{.section = SectionKind::ObjectFunction,
                                .viewCode = view_code::FunctionList,
                                .caption = text::FunctionListCaption,
                                .menu = list_menu::FunctionList,
                                .clipboardFormat = FunctionListClipboardFormat,
                                .undoDelete = text::UndoFunctionDelete,
                                .undoCreate = text::UndoFunctionCreate,
                                .listStyle = LVS_SORTASCENDING,
                                .compare = Compare,
                                .newScript = new_script::Function,
                                .addPane = kAddFunction};

    LPARAM ItemOf(const ScriptRow& row) const override { return reinterpret_cast<LPARAM>(&row.functionItem); }

    std::vector<ScriptRow> ReadRows() const override
    {
        std::vector<ScriptRow> rows;
        for (const ScriptIndex index : FunctionsOf(m_host.Session(), m_class)) {
            const Routine function(m_host.Session(), m_class, index);
            if (!function || !IsListed(function))
                continue;
            const bool codeHere = function.HasBody();
            rows.push_back({index, function.AncestorDeclares() && !codeHere,
                            MarkOf(codeHere, function.AncestorHasCode()), RowText(function)});
        }
        return rows;
    }

    // A function goes by its prototype, which the class may have changed since the list was filled.
    ScriptIndex ScriptOfRow(const ScriptRow& row) const override
    {
        for (const ScriptIndex index : FunctionsOf(m_host.Session(), m_class)) {
            if (const Routine function(m_host.Session(), m_class, index);
                function && EqualsNoCase(RowText(function), row.text))
                return index;
        }
        return kNoScript;
    }
};

} // namespace

HRESULT CreateFunctionListView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view)
{
    return CreateViewOf<CKZWS_FunctionListView>(services, pane, parent, view);
}

} // namespace kz
