/*
 * Names the numbers by which the code refers to texts, commands, dialogs, menus, pictures and
 * dialog controls. The namespaces keep equal names apart, and they also allow equal numbers,
 * because an id has to be unique only among resources of its own type or within its own dialog.
 * Many of the values are plain labels that must match the resource script. Some are also used in
 * arithmetic or as the ends of a range, and those blocks have to stay contiguous and in order.
 */
#pragma once

// The ids of editor.rc.

#include "kz/base.h"
#include "kz/shared/buttons.h"
#include "kz/sqlpainter/query_model.h"

namespace kz {

namespace text {
constexpr TextId CannotFindText = 10001;
constexpr TextId CannotCreateFile = 10002;
constexpr TextId CannotOpenFile = 10003;
constexpr TextId CannotWriteFile = 10004;
constexpr TextId ReplaceExistingFile = 10005;
constexpr TextId SaveChangesToFile = 10008;
constexpr TextId RevertSource = 10013;
constexpr TextId ItemsReplaced = 10021;
constexpr TextId IgnoreWarnings = 10022;
constexpr TextId PrintingScript = 10033;
// The base for the templates of Paste Statement. QN_PasteStatement adds the button's distance from
// paste_statement::IfThen, so DoWhile, 4647 - 4642 = 5, loads 10039, which is DoWhileTemplate.
constexpr TextId FirstStatementTemplate = 10034;
constexpr TextId IfThenElseTemplate = FirstStatementTemplate + 1;
constexpr TextId IfThenElseIfTemplate = FirstStatementTemplate + 2;
constexpr TextId IfThenElseIfElseTemplate = FirstStatementTemplate + 3;
constexpr TextId DoUntilTemplate = FirstStatementTemplate + 4;
constexpr TextId DoWhileTemplate = FirstStatementTemplate + 5;
constexpr TextId DoLoopUntilTemplate = FirstStatementTemplate + 6;
constexpr TextId DoLoopWhileTemplate = FirstStatementTemplate + 7;
constexpr TextId ForNextTemplate = FirstStatementTemplate + 8;
constexpr TextId ForNextStepTemplate = FirstStatementTemplate + 9;
constexpr TextId ChooseCaseTemplate = FirstStatementTemplate + 10;
// The last of twelve templates, 10034 to 10045. A statement added to the dialog needs its template
// at the same offset, or the later buttons paste the wrong text.
constexpr TextId ChooseCaseElseTemplate = FirstStatementTemplate + 11;
constexpr TextId UntitledScript = 10088;
constexpr TextId FileEditorTitle = 10093;
constexpr TextId SourceEditorTitle = 10095;
constexpr TextId EditorFileFilter = 10103;
constexpr TextId ScriptStyleNames = 10107;
constexpr TextId EditorOptionsCaption = 10108;
constexpr TextId SqlStyleNames = 10109;
constexpr TextId BadTabSize = 10110;
constexpr TextId ObjectListTip = 10276;
constexpr TextId ScriptListTip = 10277;
constexpr TextId AncestorListTip = 10278;
constexpr TextId NewEventEntry = 10283;
constexpr TextId NewFunctionEntry = 10284;
constexpr TextId CannotWriteSource = 10295;
constexpr TextId CannotReadSource = 10296;
constexpr TextId ModifiedSourceEditorTitle = 10300;
constexpr TextId ModifiedFileEditorTitle = 10301;
constexpr TextId SourceCheckedOutByOther = 10303;
constexpr TextId SourceNotCheckedOut = 10304;
constexpr TextId FileNeedsUnicode = 10308;
constexpr TextId ReadOnlySourceEditorTitle = 10324;
constexpr TextId LineNumberRange = 22000;
constexpr TextId NoSqlPainter = 22001;
constexpr TextId UserHelpMissing = 22002;
constexpr TextId PrintStartFailed = 22003;
} // namespace text

namespace cmd {
constexpr CommandId OpenFilePicture = 2508;
constexpr CommandId OpenTextFile = 5509;
constexpr CommandId SaveTextFileAs = 5511;
constexpr CommandId ImportText = 5512;
constexpr CommandId ExportText = 5513;
constexpr CommandId EditorNothing = 5539;
constexpr CommandId GoToLine = 5548;
constexpr CommandId ClearLines = 5596;
constexpr CommandId FocusEditor = 5607;
// Shares its name with text::RevertSource, which is 10013; code has to qualify which one it means.
constexpr CommandId RevertSource = 5626;
} // namespace cmd

namespace dialog {
constexpr UINT ColoringPage = 401;
constexpr UINT ScriptPage = 402;
constexpr UINT Find = 4501;
constexpr UINT Replace = 4502;
constexpr UINT GoToLine = 4503;
// The statement buttons of this dialog and the next have no names in this header: their ids are
// the `stmt` values that paste_sql_dialog.cpp lists in kIconOfKind.
constexpr UINT SqlStatementType = 4507;
constexpr UINT NonCursorSqlStatementType = 4508;
constexpr UINT PasteFunction = 4515;
constexpr UINT PasteStatement = 4516;
constexpr UINT EncodingRow = 10305;
} // namespace dialog

namespace editor_menu {
// The same number as SourceEditorKeys below, so the two can only be told apart by their resource
// type. Whoever loads one must ask for the right type.
constexpr UINT FileEditor = 4504;
constexpr UINT SourceEditor = 5000;
constexpr UINT Context = 4999;
constexpr UINT FileEditorKeys = 4503;
constexpr UINT SourceEditorKeys = 4504;
} // namespace editor_menu

namespace editor_picture {
constexpr UINT SourceEditor = 4500;
constexpr UINT FileEditor = 9000;
// The marks of the script lists: scripted here, here and in an ancestor, only in an ancestor.
constexpr UINT ScriptedHere = 4602;
constexpr UINT ScriptedHereAndAbove = 4603;
constexpr UINT ScriptedAbove = 4604;
// The cursor over the splitters between the navigation bar's lists.
constexpr UINT SplitterCursor = 440;
// The kinds of SQL statement.
constexpr UINT DeclareCursor = 4502;
// Equal to dialog::GoToLine and editor_menu::FileEditorKeys. Icons, dialogs and menus are looked
// up by type as well as number, so these don't collide.
constexpr UINT FetchCursor = 4503;
constexpr UINT UpdateCursor = 4504;
constexpr UINT DeleteCursor = 4505;
// There is no picture for stmt::Select; kIconOfKind gives it the one of DeclareCursor.
constexpr UINT SingletonSelect = 4506;
constexpr UINT Insert = 4507;
constexpr UINT Update = 4508;
constexpr UINT Delete = 4509;
constexpr UINT DeclareProcedure = 4510;
constexpr UINT FetchProcedure = 4511;
} // namespace editor_picture

// The controls of the dialogs and pages. Find Text and Replace Text share theirs.
namespace find_text {
// Control ids count within one dialog only. 100 is also go_to_line::Line, paste_function::NameList
// and paste_statement::IfGroup.
constexpr int Search = 100;
constexpr int MatchCase = 101;
constexpr int Replacement = 102;
constexpr int ReplaceAll = 103;
constexpr int FindNext = 407;
constexpr int RegularExpression = 408;
constexpr int Backwards = 410;
constexpr int Wrap = 411;
constexpr int SelectionOnly = 412;
constexpr int Replace = 414;
} // namespace find_text

namespace go_to_line {
constexpr int Line = 100;
} // namespace go_to_line

namespace script_page {
constexpr int Indenting = 405;
constexpr int TabSize = 426;
constexpr int Dashes = 432;
constexpr int CompilerWarnings = 433;
constexpr int DatabaseWarnings = 434;
constexpr int Information = 435;
constexpr int Obsolete = 436;
constexpr int ScriptedFirst = 10298;
constexpr int Alphabetical = 10299;
constexpr int InheritedLast = 10302;
} // namespace script_page

namespace coloring_page {
// Equal to dialog::ColoringPage without harm, as one is a control and the other a dialog template.
constexpr int StyleList = 401;
constexpr int TextColorList = 402;
constexpr int BackColorList = 403;
constexpr int Coloring = 404;
constexpr int Sample = 428;
constexpr int SqlNote = 430;
constexpr int ScriptNote = 431;
} // namespace coloring_page

namespace encoding_row {
constexpr int Label = 10306;
constexpr int List = 10307;
} // namespace encoding_row

namespace paste_function {
constexpr int NameList = 100;
// BuiltIn to External are the ends of the range given to CheckRadioButton, which clears every
// other button between them. The three ids must stay adjacent, with no other control's id among
// them.
constexpr int BuiltIn = 101;
constexpr int UserDefined = 102;
constexpr int External = 103;
} // namespace paste_function

// Its groups, and its statements in their order.
namespace paste_statement {
// The group ids index kFirstButtonOfGroup after IfGroup is subtracted, so 100 to 103 may have no
// gap and must keep that table's order.
constexpr int IfGroup = 100;
constexpr int DoGroup = 101;
constexpr int ForGroup = 102;
constexpr int ChooseGroup = 103;
// IfThen to ChooseCaseElse serve as one range: an id from 4642 to 4653 counts as a choice, and its
// offset selects the template. An unrelated control numbered inside the range would be taken for a
// statement.
constexpr int IfThen = 4642;
constexpr int IfThenElse = 4643;
constexpr int IfThenElseIf = 4644;
constexpr int IfThenElseIfElse = 4645;
constexpr int DoUntil = 4646;
constexpr int DoWhile = 4647;
constexpr int DoLoopUntil = 4648;
constexpr int DoLoopWhile = 4649;
constexpr int ForNext = 4650;
constexpr int ForNextStep = 4651;
constexpr int ChooseCase = 4652;
constexpr int ChooseCaseElse = 4653;
} // namespace paste_statement

} // namespace kz
