#pragma once

// The ids of editor.rc.

#include "kz/base.h"
#include "kz/shared/buttons.h"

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
constexpr TextId FirstStatementTemplate = 10034;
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
constexpr CommandId HelpOnWord = 5595;
constexpr CommandId ClearLines = 5596;
constexpr CommandId FocusEditor = 5607;
constexpr CommandId RevertSource = 5626;
} // namespace cmd

namespace dialog {
constexpr UINT ColoringPage = 401;
constexpr UINT ScriptPage = 402;
constexpr UINT Find = 4501;
constexpr UINT Replace = 4502;
constexpr UINT GoToLine = 4503;
constexpr UINT SqlStatementType = 4507;
constexpr UINT NonCursorSqlStatementType = 4508;
constexpr UINT PasteFunction = 4515;
constexpr UINT PasteStatement = 4516;
constexpr UINT EncodingRow = 10305;
} // namespace dialog

} // namespace kz
