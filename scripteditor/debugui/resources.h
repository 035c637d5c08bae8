#pragma once

// The ids of debugger.rc.

#include "kz/runtime/commands.h"

namespace kz {

namespace text {
constexpr TextId DebuggerAlreadyOpen = 10028;
constexpr TextId ExpandingItem = 10049;
constexpr TextId ContractingItem = 10050;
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
constexpr TextId FirstBrowserCategory = 10248;
constexpr TextId StopOccurrence = 10260;
constexpr TextId StopCondition = 10261;
constexpr TextId ConditionParentheses = 10262;
constexpr TextId ConditionBrackets = 10263;
constexpr TextId ConditionCharacter = 10264;
constexpr TextId InstancesCaption = 10268;
constexpr TextId InstanceNumberColumn = 10269;
constexpr TextId ComponentColumn = 10270;
constexpr TextId PackageColumn = 10271;
constexpr TextId StateColumn = 10272;
constexpr TextId FirstInstanceState = 10273;
constexpr TextId NoOpenEventToDebug = 10279;
constexpr TextId InsertBreakpointItem = 10291;
constexpr TextId ClearBreakpointItem = 10292;
constexpr TextId EnableBreakpointItem = 10293;
constexpr TextId DisableBreakpointItem = 10294;
constexpr TextId BuildInterrupted = 10310;
constexpr TextId CannotAttach = 10311;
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
} // namespace text

namespace cmd {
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
constexpr CommandId ClearItem = 5529;
} // namespace cmd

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

} // namespace kz
