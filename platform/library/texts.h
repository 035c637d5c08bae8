/*
 * Numbers the message texts, captions and column titles of the library dialogs and tree commands,
 * in blocks that start at 21000, 21020, 21040 and 21060.
 */
#pragma once

#include "kz/base.h"

namespace kz::text {

constexpr TextId CannotReadLibrary = 21000;
// Takes the library and a description of the failed status.
constexpr TextId CannotWriteLibrary = 21001;
constexpr TextId ObjectNotInLibrary = 21002;
constexpr TextId ObjectNotInLibraries = 21003;
constexpr TextId ObjectNotLoaded = 21004;
constexpr TextId AncestorHidden = 21005;
constexpr TextId InvalidObjectName = 21006;
constexpr TextId AskReplaceObject = 21007;
constexpr TextId NameTakenByOtherKind = 21008;
constexpr TextId AskSaveDuplicate = 21009;

constexpr TextId SelectCaption = 21020;
constexpr TextId InheritFromCaption = 21021;
constexpr TextId SaveCaption = 21022;
constexpr TextId AnyObject = 21023;
constexpr TextId NameColumn = 21024;
constexpr TextId CommentColumn = 21025;
constexpr TextId SizeColumn = 21026;
constexpr TextId TypeColumn = 21027;
constexpr TextId ModifiedColumn = 21028;
constexpr TextId AttributesColumn = 21029;
constexpr TextId NewFolderName = 21030;
constexpr TextId FolderType = 21031;
constexpr TextId FileType = 21032;
constexpr TextId DeleteCaption = 21033;

// Shown when lib_RunToolDialog finds the name in neither of its tables.
constexpr TextId WizardAbsent = 21040;
// This number and the next belong to the run that starts at 21060, which goes on with 21068 at the
// end of the list. Look through all blocks before giving out a new number.
constexpr TextId LibraryPainterAbsent = 21066;
constexpr TextId ReportsAbsent = 21067;
constexpr TextId LibraryFileFilter = 21041;
constexpr TextId TargetFileTypes = 21042;
constexpr TextId LibraryFileCaption = 21043;
constexpr TextId TargetFileTitle = 21044;
constexpr TextId FileExistsAlready = 21045;
constexpr TextId ApplicationExists = 21046;
constexpr TextId FileNotWritten = 21047;
constexpr TextId PathNeeded = 21048;
constexpr TextId PropertiesCaption = 21049;
constexpr TextId ApplicationLibraryStays = 21050;
constexpr TextId LibraryInUse = 21051;
constexpr TextId PathHasSeparator = 21052;

constexpr TextId NoWorkspace = 21060;
// Takes the object's name, then its library.
constexpr TextId AskDeleteObject = 21061;
constexpr TextId ObjectIsOpen = 21062;
constexpr TextId ApplicationObjectStays = 21063;
constexpr TextId AskRemoveTarget = 21064;
// Takes the name of an application object that is not the one its target runs.
constexpr TextId ForeignApplication = 21065;
constexpr TextId NoProject = 21068;

} // namespace kz::text
