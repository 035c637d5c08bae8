#pragma once

// The ids of the painter framework's texts, and of the shortcut popups that the sheets share. A sheet's own menus are
// named where the sheet is made.

#include "kz/base.h"

namespace kz::text {

constexpr TextId MenuUndo = 51339;
constexpr TextId MenuRedo = 51340;
constexpr TextId MenuCannotUndo = 51341;
constexpr TextId MenuCannotRedo = 51342;
constexpr TextId MenuPasteControls = 51416;
constexpr TextId MenuPasteStructure = 51417;
constexpr TextId MenuPasteFunction = 51418;
constexpr TextId MenuPasteEvent = 51419;
constexpr TextId MenuPasteText = 51420;
constexpr TextId MenuPasteUnknown = 51421;
constexpr TextId MenuInsertBreakpoint = 51553;
constexpr TextId MenuClearBreakpoint = 51554;
constexpr TextId MenuEnableBreakpoint = 51555;
constexpr TextId MenuDisableBreakpoint = 51556;

constexpr TextId UndoViewIsGone = 51481;
constexpr TextId LibraryMissing = 51570;
constexpr TextId LibraryMissingCaption = 51571;
constexpr TextId SaveObjectName = 51184;
constexpr TextId SaveChangesTo = 51185;
constexpr TextId SaveWindowCaption = 51187;
constexpr TextId SaveUserObjectCaption = 51153;
constexpr TextId DefaultFaceName = 50264;

constexpr TextId LayoutViewCaption = 51317;
constexpr TextId ControlListCaption = 51318;
constexpr TextId NonVisualListCaption = 51319;
constexpr TextId ControlColumn = 23010;
constexpr TextId AncestorColumn = 23011;
constexpr TextId ReportsNotInstalled = 23012;
constexpr TextId NoWebBrowser = 23013;

constexpr TextId OnlyNonVisual = 51534;
constexpr TextId OnlyNotAutoInstantiated = 51535;
constexpr TextId SelectClassType = 51154;
constexpr TextId SelectVisualType = 51155;
constexpr TextId SelectControlLibrary = 51149;
constexpr TextId ControlLibraryFilter = 51144;

} // namespace kz::text

namespace kz::menu {

// The popups of further painter shortcuts that a sheet names beside its menu bar.
constexpr UINT Shortcuts = 6252;
constexpr UINT VisualShortcuts = 7506;

} // namespace kz::menu

// The style dialog of an external or custom visual object, whose template its caller gives.
namespace kz::style_dialog {

constexpr int Border = 7390;
constexpr int ClassName = 7392;
constexpr int Browse = 7396;
constexpr int Library = 7397;
constexpr int Style = 7398;
constexpr int HScrollBar = 7405;
constexpr int OkAndScript = 7412;
constexpr int Text = 7413;
constexpr int VScrollBar = 7418;

} // namespace kz::style_dialog

// The painters' menus, keys and pictures, and the dialog of the standard classes to inherit from.
namespace kz::painter_res {

constexpr UINT WindowMenu = 6198;
constexpr UINT VisualUserObjectMenu = 6197;
constexpr UINT CustomClassMenu = 6219;
constexpr UINT StandardClassMenu = 6220;
constexpr UINT NewsMenu = 7557;
constexpr UINT WindowKeys = 6008;
constexpr UINT VisualUserObjectKeys = 6007;
constexpr UINT NonVisualUserObjectKeys = 6048;
constexpr UINT UserObjectIcon = 9001;
constexpr UINT WindowIcon = 9002;
constexpr UINT NewsIcon = 9006;
constexpr UINT StandardClassDialog = 6154;

} // namespace kz::painter_res

namespace kz::standard_class {

constexpr int Help = 7403;
constexpr int Types = 7408;

} // namespace kz::standard_class

// The non-visual objects of the Insert menu.
namespace kz::cmd {

constexpr CommandId InsertDataStore = 40045;
constexpr CommandId InsertAdoResultSet = 40327;
constexpr CommandId InsertConnection = 40328;
constexpr CommandId InsertDynamicDescriptionArea = 40329;
constexpr CommandId InsertDynamicStagingArea = 40330;
constexpr CommandId InsertError = 40331;
constexpr CommandId InsertInternetResult = 40332;
constexpr CommandId InsertOcelleOrb = 40333;
constexpr CommandId InsertMailSession = 40334;
constexpr CommandId InsertMessage = 40335;
constexpr CommandId InsertOleObject = 40336;
constexpr CommandId InsertOleStorage = 40337;
constexpr CommandId InsertOleStream = 40338;
constexpr CommandId InsertOleTxnObject = 40339;
constexpr CommandId InsertPipeline = 40340;
constexpr CommandId InsertProfiling = 40341;
constexpr CommandId InsertTiming = 40342;
constexpr CommandId InsertTraceFile = 40343;
constexpr CommandId InsertTraceTree = 40344;
constexpr CommandId InsertTransaction = 40345;
constexpr CommandId InsertSslCallback = 40347;
constexpr CommandId InsertUserObject = 40349;
constexpr CommandId InsertHttpClient = 42000;
constexpr CommandId InsertJsonParser = 42001;
constexpr CommandId InsertJsonGenerator = 42002;
constexpr CommandId InsertRestClient = 42003;
constexpr CommandId InsertCoderObject = 42004;
constexpr CommandId InsertCrypterObject = 42005;
constexpr CommandId InsertJsonPackage = 42006;
constexpr CommandId InsertOAuthClient = 42007;
constexpr CommandId InsertSnSync = 51637;
constexpr CommandId InsertFbSync = 51638;

} // namespace kz::cmd
