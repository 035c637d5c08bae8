/*
 * Names the numbers by which the debugger's code finds its texts, commands, bitmaps, menus,
 * dialogs and dialog controls. Nothing here runs: code loads a text by its id, compares a command
 * id with an incoming WM_COMMAND, or hands a menu or dialog id to the view or dialog that uses it.
 * The same values stand in the resource script, so a number changed only here would find another
 * resource or none. Some text ids are bases to which code adds an index, and those runs have to
 * stay unbroken and in order.
 */
#pragma once

// The ids of debugger.rc.

#include "kz/runtime/commands.h"
#include "kz/shared/buttons.h"

namespace kz {

namespace text {
constexpr TextId DebuggerAlreadyOpen = 10028;
constexpr TextId ExpandingItem = 10049;
constexpr TextId ContractingItem = 10050;
// The source browser shows this text under DebugCaption when it finds no class for an object being
// opened. That object then gets no children.
constexpr TextId InvalidObject = 10061;
constexpr TextId DebugCaption = 10075;
constexpr TextId SourceCaption = 10170;
constexpr TextId WatchCaption = 10171;
constexpr TextId AllVariablesCaption = 10172;
constexpr TextId CallStackCaption = 10173;
constexpr TextId MemoryObjectsCaption = 10174;
constexpr TextId BreakpointsCaption = 10175;
constexpr TextId SourceHistoryCaption = 10176;
constexpr TextId SourceBrowserCaption = 10177;
constexpr TextId DebuggerTitle = 10216;
constexpr TextId UnclosedString = 10217;
constexpr TextId BadOccurrence = 10218;
constexpr TextId LocationNotFound = 10219;
constexpr TextId NotExecutable = 10220;
constexpr TextId VariableNotFound = 10221;
constexpr TextId WhenChanges = 10236;
constexpr TextId EditBreakpointsCaption = 10237;
constexpr TextId DebuggerOptionsCaption = 10238;
constexpr TextId EditExpressionCaption = 10242;
constexpr TextId OneInstance = 10246;
constexpr TextId ManyInstances = 10247;
// Base of a run of five. The source browser adds the index of a category, 0 to 4, so 10248 to
// 10252 belong to the categories and must follow the order of kCategories.
constexpr TextId FirstBrowserCategory = 10248;
constexpr TextId StopOccurrence = 10260;
constexpr TextId StopCondition = 10261;
constexpr TextId ConditionParentheses = 10262;
constexpr TextId ConditionBrackets = 10263;
constexpr TextId ConditionCharacter = 10264;
constexpr TextId NameInNumber = 10265; // says nothing: the beep and the focus tell
constexpr TextId InstancesCaption = 10268;
constexpr TextId InstanceNumberColumn = 10269;
constexpr TextId ComponentColumn = 10270;
constexpr TextId PackageColumn = 10271;
constexpr TextId StateColumn = 10272;
// Base of a run of three: the states below add 1 and 2, which takes up 10274 and 10275 as well.
constexpr TextId FirstInstanceState = 10273;
constexpr TextId NoOpenEventToDebug = 10279;
constexpr TextId InsertBreakpointItem = 10291;
constexpr TextId ClearBreakpointItem = 10292;
constexpr TextId EnableBreakpointItem = 10293;
constexpr TextId DisableBreakpointItem = 10294;
constexpr TextId BuildInterrupted = 10310;
constexpr TextId CannotAttach = 10311;
constexpr TextId AttachErrorCaption = 10312;
constexpr TextId NoMemoryObjects = 10313;
constexpr TextId NotWatchable = 10314;
constexpr TextId DebugSessionStarted = 10315;
constexpr TextId AttachSessionStarted = 10316;
constexpr TextId DebuggeeExited = 10317;
constexpr TextId CannotLaunch = 10319;
constexpr TextId NoExecutable = 10320;
constexpr TextId DebuggerErrorCaption = 10321;
constexpr TextId CannotStartDebugging = 10322;
constexpr TextId DebuggeeMissing = 10323;
constexpr TextId DebugStoppedByUser = 10325;
constexpr TextId AttachStoppedByUser = 10326;
constexpr TextId DebugProcessEnded = 10327;
constexpr TextId AttachProcessEnded = 10328;
constexpr TextId DebugStarted = 10329;
constexpr TextId AttachStarted = 10330;
constexpr TextId WorkerAttached = 10331;
constexpr TextId WorkerNotFound = 10332;
constexpr TextId WorkerWaitCancelled = 10333;
constexpr TextId NeedsAdministrator = 10334;

// The captions of the variables view, by the lists it shows.
constexpr TextId NoVariablesCaption = 10178;
// Up to LocalGlobalInstanceCaption the ids are NoVariablesCaption plus a weight for each list
// shown: global 1, local 2, parent 4, shared 8, instance 16. Local with global and shared is 2 + 1
// + 8 = 11, and 10178 + 11 = 10189 is LocalGlobalSharedCaption. A new id put in between would
// shift the sums.
constexpr TextId GlobalCaption = 10179;
constexpr TextId LocalCaption = 10180;
constexpr TextId LocalGlobalCaption = 10181;
constexpr TextId ParentCaption = 10182;
constexpr TextId GlobalParentCaption = 10183;
constexpr TextId LocalParentCaption = 10184;
constexpr TextId LocalGlobalParentCaption = 10185;
constexpr TextId SharedCaption = 10186;
constexpr TextId GlobalSharedCaption = 10187;
constexpr TextId LocalSharedCaption = 10188;
constexpr TextId LocalGlobalSharedCaption = 10189;
constexpr TextId ParentSharedCaption = 10190;
constexpr TextId GlobalParentSharedCaption = 10191;
constexpr TextId LocalParentSharedCaption = 10192;
constexpr TextId LocalGlobalParentSharedCaption = 10193;
constexpr TextId InstanceCaption = 10194;
constexpr TextId GlobalInstanceCaption = 10195;
constexpr TextId LocalInstanceCaption = 10196;
constexpr TextId LocalGlobalInstanceCaption = 10197;
// The sum of weights ends before this id. Local, parent and instance would add up to 22 and give
// 10200, but the caption is 10198 and 10200 is InstanceSharedCaption. From here on a caption has
// to be picked by name, not computed.
constexpr TextId LocalParentInstanceCaption = 10198;
constexpr TextId LocalGlobalInstanceParentCaption = 10199;
constexpr TextId InstanceSharedCaption = 10200;
constexpr TextId GlobalInstanceSharedCaption = 10201;
constexpr TextId LocalInstanceSharedCaption = 10202;
constexpr TextId LocalGlobalInstanceSharedCaption = 10203;
constexpr TextId InstanceParentSharedCaption = 10204;
constexpr TextId GlobalInstanceParentSharedCaption = 10205;
constexpr TextId LocalInstanceParentSharedCaption = 10206;
// This id and the next stand outside the run that ends at 10206. They are 56 and 57 above
// NoVariablesCaption, while the weights of all five lists add up to only 31.
constexpr TextId InstanceParentCaption = 10234;
constexpr TextId GlobalInstanceParentCaption = 10235;

// The categories of the source browser after the first, and the states of an instance after the first.
constexpr TextId WindowsCategory = FirstBrowserCategory + 1;
// The offset is the position of the kind in the source browser's kCategories: menus are at index
// 2, hence 10250. Moving a kind there without moving its text here would put the wrong name on a
// category.
constexpr TextId MenusCategory = FirstBrowserCategory + 2;
constexpr TextId UserObjectsCategory = FirstBrowserCategory + 3;
constexpr TextId FunctionsCategory = FirstBrowserCategory + 4;
constexpr TextId RunningState = FirstInstanceState + 1;
constexpr TextId StoppedState = FirstInstanceState + 2;
} // namespace text

namespace cmd {
// Views override IsEnabled and RunCommand for the commands they know and pass the others on to
// PDView. One number can therefore act differently from view to view, and a command that is
// handled in one override usually needs its case in the other.
constexpr CommandId ShowSource = 4910;
constexpr CommandId ShowSourceBrowser = 4912;
constexpr CommandId ShowSourceHistory = 4914;
constexpr CommandId ShowVariables = 4916;
constexpr CommandId ShowWatch = 4917;
constexpr CommandId ShowCallStack = 4920;
constexpr CommandId DebuggerOptions = 4922;
constexpr CommandId ListGlobal = 4924;
constexpr CommandId ListLocal = 4925;
constexpr CommandId ListParent = 4927;
constexpr CommandId ListShared = 4928;
constexpr CommandId ListInstance = 4929;
constexpr CommandId ShowBreakpoints = 4930;
constexpr CommandId BreakOnChange = 4931;
constexpr CommandId EditVariable = 4932;
constexpr CommandId CloseView = 4933;
constexpr CommandId ShowMemoryObjects = 4934;
constexpr CommandId SwitchStop = 4936;
constexpr CommandId EnableAllStops = 4938;
constexpr CommandId DisableAllStops = 4939;
constexpr CommandId ClearAllItems = 4940;
// Shared by the script trees and the source history. Both enable it only while the selection
// stands for something that can be opened. The script dialog also sends it to the view inside it,
// as if it had been chosen from a menu.
constexpr CommandId OpenSource = 4941;
constexpr CommandId InsertWatch = 4946;
constexpr CommandId SwitchStopAtCaret = 4947;
constexpr CommandId ToggleStopAtCaret = 4948;
constexpr CommandId GoToSourceLine = 4949;
constexpr CommandId CurrentLocation = 4951;
constexpr CommandId AncestorScript = 4955;
constexpr CommandId DescendantScript = 4956;
constexpr CommandId HistoryForward = 4957;
constexpr CommandId HistoryBack = 4958;
constexpr CommandId SetContext = 4979;
constexpr CommandId EditExpression = 4980;
constexpr CommandId WatchVariable = 5035;
constexpr CommandId ShowInstances = 5039;
constexpr CommandId CopySource = 5527;
// In the source history this clears the whole history, not just the selected item, so it is
// enabled as soon as the list has any item.
constexpr CommandId ClearItem = 5529;
// The debugger's Ctrl+S, which its sheet leaves to the frame.
constexpr CommandId DebuggerCtrlS = 1294;
} // namespace cmd

namespace debug_picture {
// The icons of the exception settings (exception_settings.cpp).
constexpr UINT Stop = 30000;
constexpr UINT Continue = 30026;
constexpr UINT UseParent = 30027;
} // namespace debug_picture

// The bitmaps of the views' image lists (images.h).
namespace debug_strip {
constexpr UINT Margin = 4909;
constexpr UINT Variables = 4911;
constexpr UINT Frames = 4913;
constexpr UINT Stops = 4942;
// The same number as menu::MemoryObjects. The two do not collide, because Windows looks up bitmaps
// and menus as separate resource types; only ids of one type must differ.
constexpr UINT Browser = 4971;
constexpr UINT Instances = 5047;
} // namespace debug_strip

namespace menu {
constexpr UINT Debugger = 4503;
constexpr UINT Variables = 4923;
constexpr UINT Breakpoints = 4935;
constexpr UINT CallStack = 4943;
constexpr UINT Watch = 4944;
constexpr UINT Source = 4945;
constexpr UINT SourceHistory = 4969;
constexpr UINT SourceBrowser = 4970;
constexpr UINT MemoryObjects = 4971;
constexpr UINT Instances = 4998;
constexpr UINT DebuggerKeys = 4500;
} // namespace menu

namespace dialog {
constexpr UINT NewExpression = 451;
constexpr UINT ExceptionSetting = 454;
constexpr UINT ExceptionThrown = 455;
constexpr UINT WorkerWait = 464;
constexpr UINT QuickWatch = 470;
constexpr UINT SelectScript = 4511;
constexpr UINT ModifyVariable = 4513;
constexpr UINT ModifyString = 4514;
constexpr UINT VariableStopsPage = 5033;
constexpr UINT LocationStopsPage = 5034;
} // namespace dialog

// The controls of the dialogs.
namespace new_expression {
// Control ids need to be unique only within their own dialog. 462 is the expression field both
// here and in quick_watch, and 470 is a tree control in exception_setting as well as the id of the
// QuickWatch dialog.
constexpr int Expression = 462;
} // namespace new_expression

namespace exception_setting {
constexpr int Tree = 470;
constexpr int Break = 486;
constexpr int Continue = 487;
constexpr int UseParent = 488;
constexpr int Help = 473;
} // namespace exception_setting

namespace exception_thrown {
constexpr int Icon = 463;
constexpr int Ignore = 478;
constexpr int Break = 479;
constexpr int Type = 484;
constexpr int Text = 489;
} // namespace exception_thrown

namespace worker_wait {
constexpr int Countdown = 490;
} // namespace worker_wait

namespace quick_watch {
constexpr int Expression = 462;
constexpr int AddWatch = 471;
constexpr int Change = 472;
constexpr int Tree = 473;
constexpr int Reevaluate = 474;
} // namespace quick_watch

namespace select_script {
// Marks the place in the dialog where the source browser view is created.
constexpr int Placeholder = 449;
// The dialog compares this with the whole wParam of WM_COMMAND. It matches when the notification
// code in the high word is 0, as it is for a button click.
constexpr int Open = 450;
} // namespace select_script

namespace modify_variable {
constexpr int Name = 100;
constexpr int CurrentValue = 101;
constexpr int Null = 102;
constexpr int NewValue = 103;
} // namespace modify_variable

// The pages of the breakpoints dialog.
namespace stops_page {
constexpr int Location = 451;
constexpr int Occurrence = 452;
constexpr int Condition = 453;
constexpr int New = 454;
constexpr int Clear = 455;
constexpr int Variable = 457;
constexpr int List = 459;
constexpr int MessageLine = 463;
constexpr int VariableLabel = 475;
constexpr int DotNetNote = 476;
constexpr int ClearAll = 105;
} // namespace stops_page

} // namespace kz
