#pragma once

#include "kz/base.h"

namespace kz::text {

// Workspace commands
constexpr TextId NewWorkspaceCaption = 10252;
constexpr TextId OpenWorkspaceCaption = 10253;
constexpr TextId WorkspaceFilter = 10254;
constexpr TextId AskReplaceFile = 10258;
constexpr TextId AddTargetCaption = 10418;
constexpr TextId WorkspaceMissing = 10421;
constexpr TextId NotAWorkspace = 10422;
constexpr TextId WorkspaceNameTooLong = 10425;
constexpr TextId WorkspaceHasWebTargets = 10427;
constexpr TextId AddTargetFilter = 21010;
constexpr TextId CannotReadWorkspace = 21011;
constexpr TextId CleanUpCaption = 61805;
constexpr TextId NothingToCleanUp = 61806;

// The New dialog
constexpr TextId NewTabsRavelin = 10204;
constexpr TextId NewTabsReporting = 10241;
constexpr TextId ObjectPainterIsOpen = 10244;
constexpr TextId NewTabs = 10315;
constexpr TextId NewTabsDesigner = 10447;
constexpr TextId ItemNotForTarget = 61808;
constexpr TextId ItemNeedsWorkspace = 61809;
constexpr TextId ItemNeedsEditableWorkspace = 61810;
constexpr TextId ItemNeedsWorkspaceAndTarget = 61811;
constexpr TextId ItemNeedsTarget = 61813;

// Selecting an application or adding a target
constexpr TextId CannotStartWizard = 10203;
constexpr TextId ExitButton = 10205;
constexpr TextId ApplicationRequired = 10206;
constexpr TextId LibraryColumn = 10208;
constexpr TextId SelectApplication = 10209;
constexpr TextId ApplicationSection = 10210;
constexpr TextId CannotDeleteCurrentApplication = 10232;
constexpr TextId SelectLibrary = 10242;
constexpr TextId ReportingLibraryRequired = 10248;
constexpr TextId DesignerLibraryRequired = 10249;
constexpr TextId TargetFileNeeded = 10321;
constexpr TextId TargetColumn = 10326;
constexpr TextId WorkspaceRefusedTarget = 10348;
constexpr TextId TargetBadLibrary = 10349;
constexpr TextId TargetFileMissing = 10350;
constexpr TextId TargetNotCreated = 10351;
constexpr TextId TargetAlreadyOpen = 10352;
constexpr TextId ChosenLibraryMissing = 10428;
constexpr TextId ProjectColumn = 10454;
constexpr TextId SelectProject = 10455;
constexpr TextId TargetWebForms = 61829;
constexpr TextId ApplicationColumn = 21014;

// Targets
constexpr TextId NoApplicationTargets = 10261;
constexpr TextId NoWebTargets = 10262;
constexpr TextId NoTargets = 10263;
constexpr TextId NotApplicable = 10264;
constexpr TextId SelectTargetFor = 10308;
constexpr TextId AllItems = 10311;
constexpr TextId SelectATarget = 10312;
constexpr TextId CurrentWorkspace = 10318;
constexpr TextId SpecifyTargetFile = 10322;
constexpr TextId TargetFileCaption = 10323;
constexpr TextId TargetFileExtension = 10324;
constexpr TextId TargetFileFilter = 10325;
constexpr TextId NoTarget = 10341;
constexpr TextId OperationNeedsTarget = 10383;
constexpr TextId OperationNeedsWorkspace = 10384;
constexpr TextId MigrateOperation = 10416;
constexpr TextId MigrateOfTargets = 10417;
constexpr TextId CannotWriteTarget = 21012;

// The Open dialog
constexpr TextId LibrariesLabel = 10270;
constexpr TextId ObjectNameLabel = 10271;
constexpr TextId ObjectTypeLabel = 10272;
constexpr TextId LookInLabel = 10273;
constexpr TextId FileNameLabel = 10274;
constexpr TextId FileTypeLabel = 10275;
constexpr TextId OpenCaption = 10276;
constexpr TextId Applications = 10277;
constexpr TextId Menus = 10279;
constexpr TextId Windows = 10281;
constexpr TextId UserObjects = 10283;
constexpr TextId Functions = 10285;
constexpr TextId Structures = 10287;
constexpr TextId Ravelins = 10289;
constexpr TextId Queries = 10291;
constexpr TextId Pipelines = 10293;
constexpr TextId Projects = 10295;
constexpr TextId ObjectColumn = 10297;
constexpr TextId CommentsColumn = 10298;
constexpr TextId AllObjects = 10304;
constexpr TextId RunCaption = 10305;
constexpr TextId InheritCaption = 10306;
constexpr TextId NotTheTargetsApplication = 10316;
constexpr TextId AllFilesFilter = 10342;
constexpr TextId UsingPainter = 10353;
constexpr TextId UsingSourceEditor = 10354;
constexpr TextId FileNotFound = 10372;
constexpr TextId MyComputer = 21013;
constexpr TextId ToolNotThere = 21099;
constexpr TextId ToolInReporting = 21100;

} // namespace kz::text
