#pragma once

// The ids of the System Options pages, their controls, pictures and texts (options.rc).

#include "kz/base.h"

namespace kz::option_page {

constexpr int General = 421;
constexpr int Profiling = 423;
// The General page of the IDE variants without debugging and tracing.
constexpr int VariantGeneral = 424;
constexpr int Firewall = 613;
constexpr int Java = 1058;
constexpr int Workspaces = 1067;
constexpr int JdkLocation = 518;
constexpr int JvmClassPath = 519;

} // namespace kz::option_page

// The General pages and the Workspaces page.
namespace kz::general_page {

constexpr int PromptOnExit = 400;
constexpr int InitPath = 401;
constexpr int BrowseInitPath = 1114;
constexpr int JustInTimeDebugging = 1018;
constexpr int AutoConnect = 1019;
constexpr int AutoClearOutput = 1089;
constexpr int HorizontalDominant = 1090;
constexpr int FreeDatabaseLibraries = 1091;
constexpr int NoSignOnWhileBuilding = 1112;
constexpr int ByteAlignment = 1115;
constexpr int OldControls = 1111;
constexpr int Tracing = 1020;
constexpr int PromptOverwriteTrace = 1081;
constexpr int TraceFile = 1021;
constexpr int BrowseTraceFile = 1022;
constexpr int Redeploy = 1113;
constexpr int RecentObjects = 1038;
constexpr int RecentApplications = 1039;
constexpr int RecentConnections = 1040;
constexpr int RecentWorkspaces = 1043;
constexpr int StartDialog = 1045;
constexpr int ReopenWorkspace = 1044;
constexpr int ReloadPainters = 1082;
constexpr int AutoSetCurrentTarget = 1108;
constexpr int CleanUp = 1085;

} // namespace kz::general_page

namespace kz::profiling_page {

constexpr int Enable = 1000;
constexpr int Prompt = 1001;
constexpr int File = 1002;
constexpr int Browse = 404;
constexpr int Label = 1017;
// The radio buttons of the timer kinds 1 to 4 follow this one.
constexpr int NoTimer = 1004;
constexpr int ClockTimer = 1005;
constexpr int ProcessTimer = 1006;
constexpr int ThreadTimer = 1007;
constexpr int RoutineEntries = 1008;
constexpr int RoutineLines = 1009;
constexpr int EmbeddedSql = 1010;
constexpr int ObjectLifetimes = 1011;
constexpr int UserActivities = 1012;
constexpr int SystemErrors = 1013;
constexpr int GarbageCollection = 1014;
constexpr int Default = 1015;
constexpr int All = 1016;

} // namespace kz::profiling_page

namespace kz::firewall_page {

constexpr int Host = 614;
constexpr int Port = 615;
constexpr int UserName = 616;
constexpr int Password = 617;
constexpr int UseProxy = 618;

} // namespace kz::firewall_page

// The Java page, and the dialogs it opens.
namespace kz::java_page {

constexpr int List = 1059;
constexpr int New = 1060;
constexpr int Delete = 1063;
constexpr int Up = 1065;
constexpr int Down = 1067;
constexpr int ViewClassPath = 1100;
constexpr int SetJdk = 1091;
constexpr int Status = 1098;
constexpr int Version = 1099;

constexpr int JdkFolder = 1092;
constexpr int BrowseJdkFolder = 1095;
constexpr int JreFolder = 1093;
constexpr int BrowseJreFolder = 1096;
constexpr int RestoreDefault = 1097;
constexpr int Help = 1094;

constexpr int ClassPathText = 1103;

} // namespace kz::java_page

// The pictures of a file list's buttons, and the ids of the buttons that browse.
namespace kz::file_list_picture {

constexpr int BrowseFolder = 10395;
constexpr int BrowseFile = 10396;
// Strips of 16 by 16 pictures: new, delete, down, up; and folder, file.
constexpr int Toolbar = 10385;
constexpr int Browse = 511;

} // namespace kz::file_list_picture

namespace kz::text {

constexpr TextId SystemOptionsTitle = 10022;
constexpr TextId SystemFontTitle = 29003;
constexpr TextId PrinterFontTitle = 29004;
constexpr TextId MustRestartFor = 61819;
constexpr TextId RestartInformation = 61820;

constexpr TextId BadInitPath = 10143;
constexpr TextId TraceFileTitle = 10197;
constexpr TextId TraceFileFilter = 10198;
constexpr TextId TraceFileExtension = 10199;
// The choices of "ProjectOutOfDate", by its value.
constexpr TextId RedeployAsk = 29000;
constexpr TextId RedeployAlways = 29001;
constexpr TextId RedeployNever = 29002;

constexpr TextId ProfileFileTitle = 10088;
constexpr TextId ProfileFileExtension = 10089;
constexpr TextId ProfileFileFilter = 10095;

constexpr TextId ClassPathFileMissing = 10386;
constexpr TextId NotAClassPath = 10387;
constexpr TextId ChooseClassPathFile = 10392;
constexpr TextId ChooseFolder = 10393;
constexpr TextId ClassPathArchiveFilter = 10394;
constexpr TextId RestartForJdk = 10437;
constexpr TextId JvmLoaded = 10439;
constexpr TextId JvmUnloaded = 10440;
constexpr TextId JdkNotStored = 29005;

constexpr TextId NewItemTip = 10432;
constexpr TextId DeleteItemTip = 10433;
constexpr TextId MoveItemUpTip = 10434;
constexpr TextId MoveItemDownTip = 10435;
constexpr TextId BrowseFolderTip = 29006;

} // namespace kz::text
