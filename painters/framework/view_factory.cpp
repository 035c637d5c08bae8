/*
 * Turns a view code into a view by looking it up in a table of creation functions, and passes the
 * painter's services, the pane and the parent window on to the one found.
 */
#include "painters/framework/view_factory.h"

#include "kz/devservices/properties.h"
#include "painters/framework/control_list_view.h"
#include "painters/framework/nvo_list_view.h"
#include "painters/framework/window_layout_view.h"
#include "painters/menupainter/bar_view.h"
#include "painters/menupainter/tree_view.h"
#include "painters/scriptviews/script_views.h"
#include "painters/structure/structure_list_view.h"
#include "painters/structure/structure_view.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

// The rows share one signature: views made through CreateViewOf need nothing else, while the
// others bring a function of their own.
struct ViewClass {
    std::wstring_view code;
    HRESULT (*create)(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view);
};

const ViewClass kViews[] = {
    {view_code::Layout, CreateViewOf<CKZWS_WindowLayoutView>},
    {view_code::ControlList, CreateViewOf<CKZWS_ControlListView>},
    {view_code::MenuBar, CreateViewOf<CKZWS_BarMenuLayoutView>},
    {view_code::MenuTree, CreateViewOf<CKZWS_TreeMenuLayoutView>},
    {view_code::Structure, CreateViewOf<CKZWS_StructureView>},
    {view_code::StructureList, CreateViewOf<CKZWS_StructureListView>},
    {view_code::Script, CreateScriptView},
    {view_code::Variables, CreateDeclareView},
    {view_code::EventList, CreateEventListView},
    {view_code::FunctionList, CreateFunctionListView},
    {view_code::NonVisualList, CreateViewOf<CKZWS_NVOControlListView>},
    {view_code::Properties, dev_CreatePropertiesView},
    {view_code::Services, dev_CreateServicesView},
};

} // namespace

HRESULT CKZWS_ViewFactory::CreateView(IVS_ViewPane* pane, HWND parent, IKZ_String* code, IVS_ViewWindow** view)
{
    // The match is exact, including case, unlike the test for script codes in CKZWS_View. An
    // unknown code gives E_FAIL and leaves the view pointer unwritten.
    const auto* row = std::ranges::find(kViews, TextOf(code), &ViewClass::code);
    return row == std::end(kViews) ? E_FAIL : row->create(m_services, pane, parent, view);
}

} // namespace kz
