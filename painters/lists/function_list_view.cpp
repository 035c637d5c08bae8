#include "painters/framework/painter.h"
#include "painters/lists/list_ids.h"
#include "painters/lists/script_list_view.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/script_views.h"

namespace kz {
namespace {

bool IsListed(const Routine& function)
{
    const ScriptInfo& info = function.Info();
    const bool internal = std::wstring_view(info.name).starts_with(L"__") && function.ComesFromSystemClass();
    return !info.external && !internal && !(info.inherited && info.access == Access::Private);
}

// Lists the functions of the painted object.
class CKZWS_FunctionListView : public ScriptListView {
public:
    CKZWS_FunctionListView(IKZ_ServiceTable* services, IVS_ViewPane* pane) : ScriptListView(services, pane, kKind) {}

    // Members changed: a notice that names the listed class refills the list.
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override
    {
        if (code == event::MembersChanged && data && *static_cast<const ClassHandle*>(data) == m_class)
            ListClass(m_class);
        return ScriptListView::Notify(code, data, answer);
    }

private:
    static constexpr Kind kKind{.section = SectionKind::ObjectFunction,
                                .viewCode = view_code::FunctionList,
                                .caption = text::FunctionListCaption,
                                .menu = list_menu::FunctionList,
                                .clipboardFormat = FunctionListClipboardFormat,
                                .undoDelete = text::UndoFunctionDelete,
                                .undoCreate = text::UndoFunctionCreate};

    std::vector<ScriptRow> ReadRows() const override
    {
        std::vector<ScriptRow> rows;
        for (const ScriptIndex index : FunctionsOf(m_host.Session(), m_class)) {
            const Routine function(m_host.Session(), m_class, index);
            if (!function || !IsListed(function))
                continue;
            const bool codeHere = function.HasBody();
            rows.push_back({index, function.AncestorDeclares() && !codeHere,
                            MarkOf(codeHere, function.AncestorHasCode()), function.PrototypeLine()});
        }
        return rows;
    }

    // A function goes by its prototype, which the class may have changed since the list was filled.
    ScriptIndex ScriptOfRow(const ScriptRow& row) const override
    {
        return FindFunctionByLine(m_host.Session(), m_class, row.text);
    }
};

} // namespace

HRESULT CreateFunctionListView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view)
{
    return CreateViewOf<CKZWS_FunctionListView>(services, pane, parent, view);
}

} // namespace kz
