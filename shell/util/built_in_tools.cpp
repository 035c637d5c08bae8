// The tools that come with the product.

#include "shell/util/tool_icons.h"
#include "shell/util/tool_registry.h"
#include "support/text.h"

namespace kz {
namespace {

struct ToolIcon {
    UINT id = 0;
    const wchar_t* file = L"";
};

struct Tool {
    const wchar_t* id;
    const wchar_t* name;
    // A URL, or the name of a wizard's window.
    const wchar_t* launch;
    // A picture of the shell, or none and "file,icon".
    ToolIcon icon;
    // Both are names separated by blanks.
    const wchar_t* lists;
    const wchar_t* targets;
    const wchar_t* server = nullptr;
    const wchar_t* createFunction = nullptr;
    const wchar_t* iconText = nullptr;
};

constexpr wchar_t kEveryTarget[] =
    L"AppTarget CVXTarget AppServerTarget DNWinTarget DNWebTarget DNWSTarget DNATarget NWWSTarget";

// clang-format off
constexpr Tool kTools[] = {
    {L"{1e00f02f-675a-11d2-bca5-000086095dda}", L"Workspace", L"system:?action=newworkspace",
     {tool_icon::Workspace}, L"WorkspaceTool", L""},
    {L"{bb0dd545-b36e-11d1-bb47-000086095dda}", L"Application", L"k01_genericapplication/0",
     {tool_icon::Application}, L"StartTool Workspace", L""},
    {L"{77770001-0000-1000-8000-000086095dda}", L"Template Application", L"k01_application/0",
     {tool_icon::TemplateApplication}, L"StartTool Workspace", L""},
    {L"{1e00f030-675a-11d2-bca5-000086095dda}", L"Existing Application", L"k00_existingapplication/0",
     {tool_icon::ExistingApplication}, L"StartTool Workspace", L""},
    {L"{77770006-0000-1000-8000-000086095dda}", L"Corvex Component", L"k04_ocelle_component/0",
     {tool_icon::CorvexComponent}, L"StartTool Workspace", L""},
    {L"{2D354FB6-B9AF-4378-9DBC-96F690FD71B3}", L"Application Server Component", L"k05_appserver_component/0",
     {tool_icon::ApplicationServerComponent}, L"StartTool Workspace", L""},
    {L"{1e00f038-675a-11d2-bca5-000086095dda}", L".NET Web Forms Application", L"k30_webformapp/0",
     {tool_icon::DotNetWebFormsApplication}, L"StartTool Workspace", L""},
    {L"{1e00f036-675a-11d2-bca5-000086095dda}", L".NET Windows Forms Application", L"k30_winformapp/0",
     {tool_icon::DotNetWindowsFormsApplication}, L"StartTool Workspace", L""},
    {L"{1e00f039-675a-11d2-bca5-000086095dda}", L".NET Web Service", L"k30_nvo_webservice_app/0",
     {tool_icon::DotNetWebService}, L"StartTool Workspace", L""},
    {L"{1e00f03a-675a-11d2-bca5-000086095dda}", L".NET Assembly", L"k30_dotnet_assembly_app/0",
     {tool_icon::DotNetAssembly}, L"StartTool Workspace", L""},
    {L"{bb0dd553-b36e-11d1-bb47-000086095dda}", L"Library", L"k50_library/0",
     {tool_icon::Library}, L"NXLibraryTool", L""},
    {L"{bb0dd558-b36e-11d1-bb47-000086095dda}", L"Project", L"k50_rvb_project/0",
     {0, L"system,1076"}, L"RVBProjectTool", L""},
    {L"{bb0dd535-b36e-11d1-bb47-000086095dda}", L"Custom Class", L"userobject://?action=new&udotype=cnv",
     {tool_icon::CustomClass}, L"ObjectTool", L"KZTarget"},
    {L"{bb0dd554-b36e-11d1-bb47-000086095dda}", L"Standard Class", L"userobject://?action=new&udotype=snv",
     {tool_icon::StandardClass}, L"ObjectTool", L"KZTarget"},
    {L"{bb0dd555-b36e-11d1-bb47-000086095dda}", L"Custom Visual", L"userobject://?action=new&udotype=cv",
     {tool_icon::CustomVisual}, L"ObjectTool", L"KZTarget"},
    {L"{bb0dd556-b36e-11d1-bb47-000086095dda}", L"External Visual", L"userobject://?action=new&udotype=ev",
     {tool_icon::ExternalVisual}, L"ObjectTool", L"KZTarget"},
    {L"{bb0dd557-b36e-11d1-bb47-000086095dda}", L"Standard Visual", L"userobject://?action=new&udotype=sv",
     {tool_icon::StandardVisual}, L"ObjectTool", L"KZTarget"},
    {L"{bb0dd536-b36e-11d1-bb47-000086095dda}", L"Window", L"window://?action=new",
     {tool_icon::Window}, L"ObjectTool", L"KZTarget"},
    {L"{bb0dd532-b36e-11d1-bb47-000086095dda}", L"Menu", L"menu://?action=new",
     {tool_icon::Menu}, L"ObjectTool", L"KZTarget"},
    {L"{bb0dd531-b36e-11d1-bb47-000086095dda}", L"Structure", L"structure://?action=new",
     {tool_icon::Structure}, L"ObjectTool", L"KZTarget"},
    {L"{bb0dd533-b36e-11d1-bb47-000086095dda}", L"Function", L"function://?action=new",
     {tool_icon::Function}, L"ObjectTool", L"KZTarget"},
    {L"{bb0dd534-b36e-11d1-bb47-000086095dda}", L"Form", L"form://?action=new",
     {tool_icon::Form}, L"ObjectTool NXObjectTool", L"KZTarget"},
    {L"{77770014-0000-1000-8000-000086095dda}", L"Connection Object Wizard", L"k01_application/1",
     {tool_icon::ConnectionObjectWizard}, L"ObjectTool", L"KZTarget"},
    {L"{77770007-0000-1000-8000-000086095dda}", L"Corvex Component Wizard", L"k04_ocelle_component/1",
     {tool_icon::CorvexComponentWizard}, L"ObjectTool", L"AppTarget CVXTarget"},
    {L"{2D354FB7-B9AF-4378-9DBC-96F690FD71B3}", L"Application Server Component Wizard", L"k05_appserver_component/1",
     {tool_icon::ApplicationServerComponentWizard}, L"ObjectTool", L"AppTarget AppServerTarget"},
    {L"{1e00f03b-675a-11d2-bca5-000086095dda}", L"Library", L"kz_newlibrary/0",
     {tool_icon::Library}, L"LibraryTool", L"kztarget apptarget dnwintarget dnwebtarget dnwstarget dnatarget cvxtarget appservertarget nwwstarget"},
    {L"{77770020-0000-1000-8000-000086095dda}", L"Composite", L"k12_rvcomposite/1",
     {tool_icon::Composite}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770030-0000-1000-8000-000086095dda}", L"Crosstab", L"k13_rvcrosstab/1",
     {tool_icon::Crosstab}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770031-0000-1000-8000-000086095dda}", L"Freeform", L"k14_rvfreeform/1",
     {tool_icon::Freeform}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770032-0000-1000-8000-000086095dda}", L"Graph", L"k15_rvgraph/1",
     {tool_icon::Graph}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770033-0000-1000-8000-000086095dda}", L"Grid", L"k16_rvgrid/1",
     {tool_icon::Grid}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770034-0000-1000-8000-000086095dda}", L"Group", L"k17_rvgroup/1",
     {tool_icon::Group}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770035-0000-1000-8000-000086095dda}", L"Label", L"k18_rvlabel/1",
     {tool_icon::Label}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770036-0000-1000-8000-000086095dda}", L"N-Up", L"k19_rvnup/1",
     {tool_icon::NUp}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770037-0000-1000-8000-000086095dda}", L"OLE 2.0", L"k20_rvole2/1",
     {tool_icon::Ole}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770038-0000-1000-8000-000086095dda}", L"RichText", L"k21_rvrichtext/1",
     {tool_icon::RichText}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770039-0000-1000-8000-000086095dda}", L"Tabular", L"k22_rvtabular/1",
     {tool_icon::Tabular}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{77770040-0000-1000-8000-000086095dda}", L"TreeView", L"k23_rvtree/1",
     {tool_icon::TreeView}, L"RavelinTool NXObjectTool", L"KZTarget"},
    {L"{bb0dd537-b36e-11d1-bb47-000086095dda}", L"Database Painter", L"database://",
     {tool_icon::DatabasePainter}, L"DatabaseTool NXDatabaseTool RVBDatabaseTool", L""},
    {L"{bb0dd53e-b36e-11d1-bb47-000086095dda}", L"Query", L"query://?action=new",
     {tool_icon::Query}, L"DatabaseTool NXDatabaseTool RVBDatabaseTool", L"KZTarget"},
    {L"{bb0dd540-b36e-11d1-bb47-000086095dda}", L"Data Pipeline", L"datapipeline://?action=new",
     {tool_icon::DataPipeline}, L"DatabaseTool NXDatabaseTool", L"KZTarget"},
    {L"{1e00f037-675a-11d2-bca5-000086095dda}", L"Qx Synclet Synchronization", L"k87_dbsnsync/1",
     {tool_icon::QxSyncletSynchronization}, L"DatabaseTool", L"KZTarget"},
    {L"{bb0dd54f-b36e-11d1-bb47-000086095dda}", L"Migration Assistant", L"k80_migasst/0",
     {tool_icon::MigrationAssistant}, L"Tool", L""},
    {L"{bb0dd53a-b36e-11d1-bb47-000086095dda}", L"Library Painter", L"library://",
     {tool_icon::LibraryPainter}, L"Tool NXTool RVTool", L""},
    {L"{bb0dd53c-b36e-11d1-bb47-000086095dda}", L"File Editor", L"fileedit://?action=new",
     {tool_icon::FileEditor}, L"Tool NXTool RVTool", L""},
    {L"{bb0dd54b-b36e-11d1-bb47-000086095dda}", L"Ravelin Syntax", L"k60_rvsyntax_sheet",
     {tool_icon::RavelinSyntax}, L"Tool RVTool", L""},
    {L"{bb0dd54c-b36e-11d1-bb47-000086095dda}", L"Profiling Class View", L"k70_profileclass",
     {tool_icon::ProfilingClassView}, L"Tool", L""},
    {L"{bb0dd54d-b36e-11d1-bb47-000086095dda}", L"Profiling Routine View", L"k70_profileroutine",
     {tool_icon::ProfilingRoutineView}, L"Tool", L""},
    {L"{bb0dd54e-b36e-11d1-bb47-000086095dda}", L"Profiling Trace View", L"k70_profiletrace",
     {tool_icon::ProfilingTraceView}, L"Tool", L""},
    {L"{FBE48525-0FD6-11d4-8C4A-00C04F7947D3}", L"Web Ravelin Java Script Generator", L"w_javascriptfile/0",
     {tool_icon::WebRavelinJavaScriptGenerator}, L"Tool", L""},
    {L"{77770002-0000-1000-8000-000086095dda}", L"Application Wizard", L"k01_application/2",
     {tool_icon::ApplicationWizard}, L"ProjectTool", L"AppTarget"},
    {L"{70e5d400-94ba-11d0-98a8-00805f8a0da5}", L"Application",
     L"project://?action=new&guid={70e5d400-94ba-11d0-98a8-00805f8a0da5}",
     {tool_icon::ApplicationProject}, L"ProjectTool", L"AppTarget", L"kzapl170.dll"},
    {L"{77770009-0000-1000-8000-000086095dda}", L"Corvex Proxy Wizard", L"k10_ocelleproxy/2",
     {tool_icon::CorvexProxyWizard}, L"ProjectTool", kEveryTarget},
    {L"{1B1DCEE1-E514-11D1-B30A-006008925BD4}", L"Corvex Proxy",
     L"project://?action=new&guid={1B1DCEE1-E514-11D1-B30A-006008925BD4}",
     {0, L"%2\\kzjpg170.dll,0"}, L"ProjectTool", kEveryTarget, L"kzjpg170.dll"},
    {L"{F99EA8DB-BC3E-4637-B02E-D3CBB8E4A543}", L"Application Server Proxy Wizard", L"k12_appserverproxy/2",
     {tool_icon::ApplicationServerProxyWizard}, L"ProjectTool", kEveryTarget},
    {L"{8FCA1AD3-2139-4bb0-AA92-95317C4DC058}", L"Application Server Proxy",
     L"project://?action=new&guid={8FCA1AD3-2139-4bb0-AA92-95317C4DC058}",
     {tool_icon::ApplicationServerProxy}, L"ProjectTool", kEveryTarget, L"kzjpg170.dll"},
    {L"{26FEF055-D7E9-408e-B528-869BBCC2ABFB}", L".NET Web Forms Application Wizard", L"k30_webformapp/2",
     {0, L"%2\\kzwebf170.dll,1"}, L"ProjectTool", L"DNWebTarget"},
    {L"{B2862E0E-86F1-493e-85A0-173B0DE22A37}", L".NET Web Forms Application",
     L"project://?action=new&guid={B2862E0E-86F1-493e-85A0-173B0DE22A37}",
     {0, L"%2\\kzwebf170.dll,0"}, L"ProjectTool", L"DNWebTarget", L"kzwebf170.dll"},
    {L"{62A6856F-3A5E-449c-B675-2278093CD26B}", L".NET Windows Forms Application Wizard", L"k30_winformapp/2",
     {0, L"%2\\kzWinFrm170.dll,1"}, L"ProjectTool", L"DNWinTarget"},
    {L"{BC707035-5C76-4FF9-A7CF-A30D600FED21}", L".NET Windows Forms Application",
     L"project://?action=new&guid={BC707035-5C76-4FF9-A7CF-A30D600FED21}",
     {0, L"%2\\kzWinFrm170.dll,0"}, L"ProjectTool", L"DNWinTarget", L"kzWinFrm170.dll"},
    {L"{EEDD6574-496D-43c8-9864-53DEF3C085B5}", L".NET Web Service Wizard", L"k30_nvo_webservice_app/2",
     {tool_icon::DotNetWebServiceWizard}, L"ProjectTool", L"DNWSTarget"},
    {L"{8008E5F2-833D-4D59-8B89-923ADF14D4CE}", L".NET Web Service",
     L"project://?action=new&guid={8008E5F2-833D-4D59-8B89-923ADF14D4CE}",
     {tool_icon::DotNetWebServiceProject}, L"ProjectTool", L"DNWSTarget", L"kzNVOWeb170.dll"},
    {L"{BAFA7341-822D-4e39-A8A7-DB0F5200EABB}", L".NET Assembly Wizard", L"k30_dotnet_assembly_app/2",
     {tool_icon::DotNetAssemblyWizard}, L"ProjectTool", L"DNATarget"},
    {L"{3DB3D5BD-3352-4ee9-BD0A-1C510AB3F431}", L".NET Assembly",
     L"project://?action=new&guid={3DB3D5BD-3352-4ee9-BD0A-1C510AB3F431}",
     {tool_icon::DotNetAssemblyProject}, L"ProjectTool", L"DNATarget", L"kzNVOAss170.dll"},
    {L"{1e00f033-675a-11d2-bca5-000086095dda}", L"Web Service Proxy Wizard", L"wsw_frame/2",
     {tool_icon::WebServiceProxyWizard}, L"ProjectTool", kEveryTarget},
    {L"{1B1DCEE2-E514-11D1-B30A-006008925BD4}", L"Web Service Proxy",
     L"project://?action=new&guid={1B1DCEE2-E514-11D1-B30A-006008925BD4}",
     {tool_icon::WebServiceProxy}, L"ProjectTool", kEveryTarget, L"kzwpg170.dll"},
    {L"{1e00f034-675a-11d2-bca5-000086095dda}", L"EJB Client Proxy Wizard", L"ejb_frame/2",
     {tool_icon::EJBClientProxyWizard}, L"ProjectTool", L"AppTarget CVXTarget AppServerTarget"},
    {L"{1B1DCEE3-E514-11D1-B30A-006008925BD4}", L"EJB Client Proxy",
     L"project://?action=new&guid={1B1DCEE3-E514-11D1-B30A-006008925BD4}",
     {tool_icon::EJBClientProxy}, L"ProjectTool", L"AppTarget CVXTarget AppServerTarget", L"kzepg170.dll"},
    {L"{77770017-0000-1000-8000-000086095dda}", L"Corvex Component Wizard", L"k04_ocelle_component/2",
     {tool_icon::CorvexComponentProjectWizard}, L"ProjectTool", L"AppTarget CVXTarget"},
    {L"{DF93F2A2-E504-11D1-B30A-006008925BD4}", L"Corvex Component",
     L"project://?action=new&guid={DF93F2A2-E504-11D1-B30A-006008925BD4}",
     {0, L"%2\\kzjcg170.dll,0"}, L"ProjectTool", L"AppTarget CVXTarget", L"kzjcg170.dll"},
    {L"{BF66CB08-4DB3-4e53-A200-1F357B62C12E}", L"Application Server Component Wizard", L"k05_appserver_component/2",
     {tool_icon::ApplicationServerComponentProjectWizard}, L"ProjectTool", L"AppTarget AppServerTarget"},
    {L"{2AB2376B-D545-43d5-8373-0F9B4D90C771}", L"Application Server Component",
     L"project://?action=new&guid={2AB2376B-D545-43d5-8373-0F9B4D90C771}",
     {tool_icon::ApplicationServerComponentProject}, L"ProjectTool", L"AppTarget AppServerTarget", L"kzjcg170.dll"},
    {L"{1e00f027-675a-11d2-bca5-000086095dda}", L"Web RV Container Wizard", L"wrv_webrv_project/2",
     {0, L"%2\\kzrvg170.dll,2"}, L"ProjectTool", L"AppTarget"},
    {L"{93e9fd66-138b-11d3-bf8d-00c04f7947c2}", L"Web RV Container",
     L"project://?action=new&guid={93e9fd66-138b-11d3-bf8d-00c04f7947c2}",
     {tool_icon::WebRVContainer}, L"ProjectTool", L"AppTarget", L"kzrvg170.dll"},
    {L"{00e541b8-af00-11d1-bb3e-000086095dda}", L"File Provider", L"",
     {}, L"Browser", L"", L"kzlib170.dll", L"PL_CreateFileProvider"},
    {L"{1A2A6035-D948-11d1-988E-0060B01AC697}", L"Library Provider", L"",
     {}, L"Browser", L"", L"kzlib170.dll", L"PL_CreateLibraryProvider"},
    {L"{bb0dd547-b36e-11d1-bb47-000086095dda}", L"COM/MTS", L"",
     {tool_icon::ComMts}, L"CodeAssistMainNonVisualCustom", L"", L"kzdev170.dll", L"KZ_CreateCOMCodeAsst", L"COM/MTS"},
    {L"{bb0dd54a-b36e-11d1-bb47-000086095dda}", L"Ocelle", L"",
     {tool_icon::CorvexComponentWizard}, L"CodeAssistMainNonVisualCustom", L"", L"kzdev170.dll", L"KZ_CreateOczCodeAsst", L"Corvex"},
    {L"{1e00f051-675a-11d2-bca5-000086095dda}", L".NET Web Service", L"",
     {tool_icon::CorvexComponentWizard}, L"CodeAssistMainNonVisualCustom", L"", L"kzdev170.dll", L"KZ_CreateDotnetWebserviceCodeAsst", L".NET Web Service"},
};
// clang-format on

void AddTool(const Key& key, const Tool& tool)
{
    key.SetText(L"", tool.name);
    if (const std::wstring_view launch = tool.launch; !launch.empty())
        key.SetText(launch.find(L':') != launch.npos ? L"URL" : L"AppWindow", launch);
    if (tool.icon.id)
        key.SetText(L"DefaultIcon", L"%2\\kzsys170.dll,-" + std::to_wstring(tool.icon.id));
    else if (*tool.icon.file)
        key.SetText(L"DefaultIcon", tool.icon.file);
    for (const wchar_t* marks : {tool.lists, tool.targets}) {
        for (const std::wstring& mark : Split(marks, L' '))
            key.SetText(mark, L"");
    }
    if (tool.server)
        key.SetText(L"InProcServer32", std::wstring(L"%2\\") + tool.server);
    if (tool.createFunction)
        key.SetText(L"CreateFunc", tool.createFunction);
    else if (tool.server)
        key.SetText(L"KZObjectType", L"0");
    if (tool.iconText)
        key.SetText(L"IconText", tool.iconText);
}

void AddProvider(const Key& root, const wchar_t* kind, std::wstring_view name)
{
    const Key key = root.Create(L"Browser").Create(kind);
    key.SetText(L"", name);
    key.SetText(L"CLSID", std::ranges::find(kTools, name, &Tool::name)->id);
}

} // namespace

HRESULT KZ_SysApplyToolRegistry(IKZ_Key** key)
{
    if (!key)
        return E_POINTER;
    *key = nullptr;
    Key root;
    if (FAILED(shr_KeyFileOpen(L"", KEY_ALL_ACCESS, root.Out())) || !root)
        return E_FAIL;
    AddProvider(root, L"file", L"File Provider");
    AddProvider(root, L"kzl", L"Library Provider");
    const Key classes = root.Create(L"CLSID");
    for (const Tool& tool : kTools)
        AddTool(classes.Create(tool.id), tool);
    *key = root.Get();
    (*key)->AddRef();
    return S_OK;
}

} // namespace kz
