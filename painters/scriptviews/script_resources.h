/*
 * Names the numeric ids under which the script views find their strings, icons, menus and option
 * boxes. An id means something only together with the kind of resource it is used for:
 * ScriptHost::ShowMessage takes a text id and looks it up in this module, and SmallIcon loads an
 * icon id from the same module. Each number therefore has to agree with the module's resources,
 * and changing one here alone breaks the lookup.
 */
#pragma once

// The ids of the script views' strings and pictures.

#include "kz/base.h"

namespace kz::text {

constexpr TextId ScriptCaption = 51203;
constexpr TextId UntitledScript = 51280;
constexpr TextId EventCaption = 51202;
constexpr TextId FunctionCaptionPrefix = 51464;
constexpr TextId InheritedFromAncestor = 51214;
constexpr TextId AncestorScriptSuffix = 51463;
constexpr TextId PrototypeButtonTip = 51527;
constexpr TextId ErrorButtonTip = 51526;
constexpr TextId ScriptFileFilter = 51213;
constexpr TextId FunctionFileFilter = 50088;
constexpr TextId PrototypesFileFilter = 50087;
constexpr TextId PastePrototypesTitle = 50099;
constexpr TextId DeleteEventItem = 51524;
constexpr TextId DeleteFunctionItem = 51525;

// Titles of the declaration sections. The numbers do not follow the order of SectionKind, where
// shared variables come before instance variables, so a title has to be chosen by case and not by
// adding an offset.
constexpr TextId GlobalVariablesTitle = 40048;
constexpr TextId InstanceVariablesTitle = 40049;
constexpr TextId SharedVariablesTitle = 40051;
constexpr TextId GlobalExternalsTitle = 50021;
constexpr TextId LocalExternalsTitle = 50022;
constexpr TextId NamespaceTitle = 51607;

constexpr TextId PrototypeNeeded = 51327;
constexpr TextId DiscardAndClose = 51328;
// Scripts and structures paste only into the process that cut or copied them.
constexpr TextId ObjectsFromOtherProcess = 51424;
constexpr TextId AskSaveScript = 50004;
constexpr TextId ScriptOpenElsewhere = 51398;
constexpr TextId CannotCloseFunctionScript = 51475;
constexpr TextId ScriptBlocksLayoutChange = 51517;
constexpr TextId NoAncestorScript = 50096;
constexpr TextId VariadicNotOverridable = 51589;
constexpr TextId AncestorPrototypeChanged = 51592;
constexpr TextId DiscardScriptChanges = 51594;
constexpr TextId ExtendAncestorRestored = 51598;
constexpr TextId ApplicationNotCheckedOut = 51189;
constexpr TextId ApplicationCheckedOutByOther = 50014;
// The numbers 26001 to 26003 occur again among the icons below. They do not clash, because strings
// and icons are separate resource types.
constexpr TextId GlobalSectionSaveFailed = 26001;
constexpr TextId SqlPainterMissing = 26002;
constexpr TextId ScriptNotStored = 26003;
constexpr TextId ScriptNotDeleted = 26004;

// Descriptions of undo steps. EditHistory passes the first one to ScriptHost::RecordUndo, and the
// undo item hands it out through GetDescription.
constexpr TextId UndoScriptChange = 51396;
constexpr TextId UndoEventDelete = 51378;
constexpr TextId UndoFunctionDelete = 51379;
constexpr TextId UndoEventCreate = 51385;
constexpr TextId UndoFunctionCreate = 51386;

constexpr TextId DelayOutOfRange = 51596;
constexpr TextId AutoScriptCaption = 51597;

} // namespace kz::text

namespace kz::icon {

constexpr UINT PrototypeButton = 26000;
constexpr UINT ErrorButton = 26001;
constexpr UINT EnabledStop = 26002;
constexpr UINT DisabledStop = 26003;
// One for each ItemKind: local, argument, instance, property, shared, global, function, event, template.
constexpr UINT FirstCompletionKind = 26010;
// The offsets must keep to the order of ItemKind given above: an item in the third place,
// instance, has the icon 26010 + 2 = 26012. The last, template, is 26018, which leaves only 26019
// free before the script marks start at 26020.
constexpr UINT ArgumentCompletion = FirstCompletionKind + 1;
constexpr UINT InstanceCompletion = FirstCompletionKind + 2;
constexpr UINT PropertyCompletion = FirstCompletionKind + 3;
constexpr UINT SharedCompletion = FirstCompletionKind + 4;
constexpr UINT GlobalCompletion = FirstCompletionKind + 5;
constexpr UINT FunctionCompletion = FirstCompletionKind + 6;
constexpr UINT EventCompletion = FirstCompletionKind + 7;
constexpr UINT TemplateCompletion = FirstCompletionKind + 8;
// Code here, here and in an ancestor, only in an ancestor.
constexpr UINT FirstScriptMark = 26020;
// Counts on from FirstScriptMark, so the three pictures have to stay consecutive, 26020 to 26022,
// in the order named above.
constexpr UINT ScriptMarkWithAncestor = FirstScriptMark + 1;
constexpr UINT ScriptMarkAncestorOnly = FirstScriptMark + 2;

} // namespace kz::icon

namespace kz::script_menu {

constexpr UINT Context = 6202;
constexpr UINT AutoScriptPage = 6221;

} // namespace kz::script_menu

// The AutoScript page's boxes: what completes a partial name, what follows a dot, what shows without a context, and
// the options.
namespace kz::autoscript_page {

// The boxes fill 7538 to 7556 without a gap, but their numbers are mixed across the groups: the
// three boxes for what follows a dot are 7540, 7551 and 7545. A group therefore cannot be handled
// as a range of ids.
constexpr int Arguments = 7547;
constexpr int Locals = 7538;
constexpr int Instance = 7539;
constexpr int Shared = 7549;
constexpr int Globals = 7550;
constexpr int Properties = 7548;
constexpr int Methods = 7542;
constexpr int DotInstance = 7540;
constexpr int DotProperties = 7551;
constexpr int DotMethods = 7545;
constexpr int NoContextArguments = 7552;
constexpr int NoContextLocals = 7541;
constexpr int NoContextInstance = 7553;
constexpr int NoContextProperties = 7554;
constexpr int NoContextMethods = 7555;
constexpr int Templates = 7543;
constexpr int OnlyAfterDot = 7544;
constexpr int ReturnTypes = 7556;
constexpr int Popup = 7546;
// Lies outside the run of the other boxes and next to the text ids DelayOutOfRange and
// AutoScriptCaption, yet it is a control id and not a string.
constexpr int Delay = 51595;

} // namespace kz::autoscript_page
