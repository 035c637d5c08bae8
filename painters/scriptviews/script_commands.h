#pragma once

// The commands that only the script views, the prototype pane and the script lists carry out.

#include "kz/painters/commands.h"
#include "kz/runtime/commands.h"

namespace kz::cmd {

// The editor's context menu has ids of its own for the edit commands.
constexpr CommandId ScriptCopy = 40235;
constexpr CommandId ScriptCut = 40236;
constexpr CommandId ScriptPaste = 40244;
constexpr CommandId ScriptSave = 40239;
constexpr CommandId PrintFunction = 40245;
constexpr CommandId ScriptUndo = 40247;
constexpr CommandId PrintScript = 6239;
constexpr CommandId DeleteScript = 40190;
constexpr CommandId ExtendAncestorScript = 40194;
constexpr CommandId ScriptHelp = 6251;
// The script's file commands, which the script toolbar shows with the pictures of the painter's own.
constexpr CommandId ScriptClose = 40234;
constexpr CommandId ScriptNew = 40237;
constexpr CommandId ScriptOpen = 40238;
constexpr CommandId ScriptOptions = 40243;
constexpr CommandId ScriptProperties = 40246;

// Go To
constexpr CommandId GoToEvent = 40285;
constexpr CommandId GoToFunction = 40286;
constexpr CommandId GoToControl = 40287;
constexpr CommandId GoToScriptLine = 40212;
constexpr CommandId NextMarker = 6228;
constexpr CommandId AncestorScript = 40168;
constexpr CommandId DescendantScript = 40277;
constexpr CommandId GoToGlobalExternals = 40183;
constexpr CommandId GoToLocalExternals = 40184;
constexpr CommandId GoToGlobalVariables = 40185;
constexpr CommandId GoToInstanceVariables = 40186;
constexpr CommandId GoToSharedVariables = 40188;
constexpr CommandId GoToNamespace = 51605;
constexpr CommandId UnusedGoTo = 40288; // listed among the script commands, and never enabled

// Paste Special
constexpr CommandId PasteBuiltinFunction = 40289;
constexpr CommandId PasteUserFunction = 40290;
constexpr CommandId PasteExternalFunction = 40291;
constexpr CommandId PasteFromFile = 40196;
constexpr CommandId PasteRemoteProcedure = 40276;
constexpr CommandId PasteNamespace = 51604;
constexpr CommandId PasteCursorDeclare = 6229; // the SQL statements run from here to PasteProcedureFetch
constexpr CommandId PasteCursorFetch = 6230;
constexpr CommandId PasteCursorUpdate = 6231;
constexpr CommandId PasteCursorDelete = 6232;
constexpr CommandId PasteSelect = 6233;
constexpr CommandId PasteInsert = 6234;
constexpr CommandId PasteUpdate = 6235;
constexpr CommandId PasteDelete = 6236;
constexpr CommandId PasteProcedureDeclare = 6237;
constexpr CommandId PasteProcedureFetch = 6238;
constexpr CommandId ChoosePopupRow = 40313;

// The statements of Paste Special.
constexpr CommandId PasteIfThen = 4738;
constexpr CommandId PasteIfThenElse = 4739;
constexpr CommandId PasteIfThenElseIf = 4740;
constexpr CommandId PasteIfThenElseIfElse = 4741;
constexpr CommandId PasteForNext = 4742;
constexpr CommandId PasteForNextStep = 4743;
constexpr CommandId PasteDoUntil = 4744;
constexpr CommandId PasteDoWhile = 4745;
constexpr CommandId PasteDoLoopUntil = 4746;
constexpr CommandId PasteDoLoopWhile = 4747;
constexpr CommandId PasteChooseCase = 4748;
constexpr CommandId PasteChooseCaseElse = 4749;
constexpr CommandId PasteTryCatch = 40355;
constexpr CommandId PasteTryFinally = 40356;
constexpr CommandId PasteTryCatchFinally = 40357;

// The preprocessor blocks of Paste Special, by their place after PasteIfDefined.
constexpr CommandId PasteIfDefined = 40360;
constexpr CommandId PasteIfDefinedElse = 40361;
constexpr CommandId PasteIfNative = 40363;
constexpr CommandId PasteIfDotNet = 40364;
constexpr CommandId PasteIfDebug = 40365;
constexpr CommandId PasteIfWebService = 40368;

// Panes and drop-down lists
constexpr CommandId TogglePrototypePane = 6243;
constexpr CommandId ToggleErrorPane = 6244;
constexpr CommandId OpenControlList = 6245;
constexpr CommandId OpenScriptList = 6246;
constexpr CommandId OpenAncestorList = 6247;
constexpr CommandId FocusPrototypePane = 6248;
constexpr CommandId FocusScriptEditor = 6249;
constexpr CommandId FocusErrorPane = 6250;
constexpr CommandId ReturnToEditor = 40206;

// The prototype pane
constexpr CommandId AddParameter = InsertRow;
constexpr CommandId InsertParameter = 40269;
constexpr CommandId DeleteParameter = 40270;
constexpr CommandId NextPrototypeField = 40271;
constexpr CommandId PreviousPrototypeField = 40272;
constexpr CommandId ShowPrototypeLabels = 40321;
// A field of the prototype pane, or the structure painter's name, was left: posted to the window that takes it.
constexpr CommandId FieldLeft = 40322;
constexpr CommandId PrototypeFieldEntered = 40348;

// The lists
constexpr CommandId OpenListedScript = 40275;
constexpr CommandId AddListedScript = InsertStructure;
constexpr CommandId CloseViewPane = 40173;

} // namespace kz::cmd
