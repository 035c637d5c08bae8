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
constexpr TextId ExtendAncestorRestored = 51598;
constexpr TextId ApplicationNotCheckedOut = 51189;
constexpr TextId ApplicationCheckedOutByOther = 50014;
constexpr TextId GlobalSectionSaveFailed = 26001;
constexpr TextId SqlPainterMissing = 26002;

constexpr TextId UndoScriptChange = 51396;
constexpr TextId UndoEventDelete = 51378;
constexpr TextId UndoFunctionDelete = 51379;
constexpr TextId UndoEventCreate = 51385;
constexpr TextId UndoFunctionCreate = 51386;

} // namespace kz::text

namespace kz::icon {

constexpr UINT PrototypeButton = 26000;
constexpr UINT ErrorButton = 26001;
constexpr UINT EnabledStop = 26002;
constexpr UINT DisabledStop = 26003;
constexpr UINT FirstCompletionKind = 26010; // one for each ItemKind
constexpr UINT FirstScriptMark = 26020;     // code here, here and in an ancestor, only in an ancestor

} // namespace kz::icon
