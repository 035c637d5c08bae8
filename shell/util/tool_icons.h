#pragma once

// The icons of the built-in tools (tool_icons.rc), which the tools' registry entries name by their ids.

#include "kz/base.h"

namespace kz::tool_icon {

constexpr UINT WebRavelinJavaScriptGenerator = 625;
constexpr UINT DotNetWindowsFormsApplication = 626;
constexpr UINT DotNetWebFormsApplication = 627;
constexpr UINT ApplicationServerComponent = 631;
constexpr UINT ApplicationServerComponentWizard = 632;
constexpr UINT ApplicationServerComponentProject = 633;
constexpr UINT ApplicationServerComponentProjectWizard = 634;
constexpr UINT ApplicationServerProxy = 635;
constexpr UINT ApplicationServerProxyWizard = 636;
constexpr UINT ComMts = 20102;
constexpr UINT CorvexComponent = 20104;
constexpr UINT CorvexComponentWizard = 20108;
constexpr UINT CorvexProxyWizard = 20113;
constexpr UINT CorvexComponentProjectWizard = 20116;
constexpr UINT Workspace = 20185;
constexpr UINT Application = 20186;
constexpr UINT TemplateApplication = 20187;
constexpr UINT ExistingApplication = 20188;
constexpr UINT DotNetWebService = 20189;
constexpr UINT DotNetAssembly = 20190;
constexpr UINT Library = 20191;
constexpr UINT CustomClass = 20192;
constexpr UINT StandardClass = 20193;
constexpr UINT CustomVisual = 20194;
constexpr UINT ExternalVisual = 20195;
constexpr UINT StandardVisual = 20196;
constexpr UINT Window = 20197;
constexpr UINT Menu = 20198;
constexpr UINT Structure = 20199;
constexpr UINT Function = 20200;
constexpr UINT ConnectionObjectWizard = 20201;
constexpr UINT Composite = 20202;
constexpr UINT Crosstab = 20203;
constexpr UINT Freeform = 20204;
constexpr UINT Graph = 20205;
constexpr UINT Grid = 20206;
constexpr UINT Group = 20207;
constexpr UINT Label = 20208;
constexpr UINT NUp = 20209;
constexpr UINT Ole = 20210;
constexpr UINT RichText = 20211;
constexpr UINT Tabular = 20212;
constexpr UINT TreeView = 20213;
constexpr UINT DatabasePainter = 20214;
constexpr UINT Query = 20215;
constexpr UINT DataPipeline = 20216;
constexpr UINT QxSyncletSynchronization = 20217;
constexpr UINT ApplicationWizard = 20218;
constexpr UINT ApplicationProject = 20219;
constexpr UINT DotNetWebServiceWizard = 20220;
constexpr UINT DotNetWebServiceProject = 20221;
constexpr UINT DotNetAssemblyWizard = 20222;
constexpr UINT DotNetAssemblyProject = 20223;
constexpr UINT WebServiceProxyWizard = 20224;
constexpr UINT WebServiceProxy = 20225;
constexpr UINT EJBClientProxyWizard = 20226;
constexpr UINT EJBClientProxy = 20227;
constexpr UINT WebRVContainer = 20228;
constexpr UINT MigrationAssistant = 20230;
constexpr UINT LibraryPainter = 20231;
constexpr UINT FileEditor = 20232;
constexpr UINT RavelinSyntax = 20233;
constexpr UINT ProfilingClassView = 20234;
constexpr UINT ProfilingRoutineView = 20235;
constexpr UINT ProfilingTraceView = 20236;
constexpr UINT Form = 20237;

} // namespace kz::tool_icon
