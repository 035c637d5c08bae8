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
// The names of the standard classes, visual and non-visual, in the order of their types' tables.
constexpr TextId AnimationClass = 4330;
constexpr TextId CheckBoxClass = 4331;
constexpr TextId CommandButtonClass = 4332;
constexpr TextId RavelinClass = 4333;
constexpr TextId DropDownListBoxClass = 4334;
constexpr TextId EditMaskClass = 4335;
constexpr TextId GraphClass = 4336;
constexpr TextId GroupBoxClass = 4337;
constexpr TextId HScrollBarClass = 4338;
constexpr TextId ListBoxClass = 4339;
constexpr TextId MultiLineEditClass = 4340;
constexpr TextId PictureClass = 4341;
constexpr TextId PictureButtonClass = 4342;
constexpr TextId RadioButtonClass = 4343;
constexpr TextId SingleLineEditClass = 4344;
constexpr TextId StaticTextClass = 4345;
constexpr TextId VScrollBarClass = 4346;
constexpr TextId OleControlClass = 4347;
constexpr TextId TreeViewClass = 4348;
constexpr TextId PictureListBoxClass = 4349;
constexpr TextId RichTextEditClass = 4350;
constexpr TextId DropDownPictureListBoxClass = 4351;
constexpr TextId ListViewClass = 4352;
constexpr TextId TabClass = 4353;
constexpr TextId StaticHyperLinkClass = 4354;
constexpr TextId PictureHyperLinkClass = 4355;
constexpr TextId HProgressBarClass = 4356;
constexpr TextId VProgressBarClass = 4357;
constexpr TextId HTrackBarClass = 4358;
constexpr TextId VTrackBarClass = 4359;
constexpr TextId MonthCalendarClass = 4360;
constexpr TextId DatePickerClass = 4361;
constexpr TextId InkEditClass = 4362;
constexpr TextId InkPictureClass = 4363;
constexpr TextId AdoResultSetClass = 4364;
constexpr TextId ConnectionClass = 4365;
constexpr TextId ContextInformationClass = 4366;
constexpr TextId ContextKeywordClass = 4367;
constexpr TextId DataStoreClass = 4368;
constexpr TextId DynamicDescriptionAreaClass = 4369;
constexpr TextId DynamicStagingAreaClass = 4370;
constexpr TextId ErrorClass = 4371;
constexpr TextId ErrorLoggingClass = 4372;
constexpr TextId InetClass = 4373;
constexpr TextId InternetResultClass = 4374;
constexpr TextId OcelleOrbClass = 4375;
constexpr TextId MailSessionClass = 4376;
constexpr TextId MessageClass = 4377;
constexpr TextId OleObjectClass = 4378;
constexpr TextId OleStorageClass = 4379;
constexpr TextId OleStreamClass = 4380;
constexpr TextId OleTxnObjectClass = 4381;
constexpr TextId PipelineClass = 4382;
constexpr TextId ProfilingClass = 4383;
constexpr TextId ServiceClass = 4384;
constexpr TextId SslCallbackClass = 4385;
constexpr TextId SslServiceProviderClass = 4386;
constexpr TextId TimingClass = 4387;
constexpr TextId TraceFileClass = 4388;
constexpr TextId TraceTreeClass = 4389;
constexpr TextId TransactionClass = 4390;
constexpr TextId TransactionServerClass = 4391;
constexpr TextId ExceptionClass = 4392;
constexpr TextId RuntimeErrorClass = 4393;
constexpr TextId ThrowableClass = 4394;
constexpr TextId CorbaUnionClass = 4395;
constexpr TextId SnSyncClass = 4396;
constexpr TextId FbSyncClass = 4397;
constexpr TextId HttpClientClass = 4398;
constexpr TextId JsonParserClass = 4399;
constexpr TextId JsonGeneratorClass = 4400;
constexpr TextId RestClientClass = 4401;
constexpr TextId CoderObjectClass = 4402;
constexpr TextId CrypterObjectClass = 4403;
constexpr TextId JsonPackageClass = 4404;
constexpr TextId OAuthClientClass = 4405;
constexpr TextId FirstVisualClass = AnimationClass;
constexpr TextId FirstNonVisualClass = AdoResultSetClass;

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
