#pragma once

// The commands of the frame, and those that the painters' menus and toolbars have in common. The toolbar engine
// draws their pictures and glyphs; the shell has their texts. The frame's messages that the platform's windows take
// themselves are at the end.

#include "kz/base.h"

namespace kz {

namespace cmd {

// File and workspace commands of the frame.
constexpr CommandId Nothing = 101;
constexpr CommandId KeyboardShortcuts = 102;
constexpr CommandId PrinterSetup = 103;
constexpr CommandId NewWorkspace = 112;
constexpr CommandId OpenWorkspace = 113;
constexpr CommandId CloseWorkspace = 114;
constexpr CommandId StartDialog = 117;
constexpr CommandId NewWorkspaceThenTarget = 118;
constexpr CommandId NewWorkspaceThenAddTarget = 119;
constexpr CommandId SaveAll = 167;
constexpr CommandId NewDefault = 171;
constexpr CommandId OpenProject = 172;
constexpr CommandId CloseProject = 173;
constexpr CommandId NewLibrary = 175;
constexpr CommandId SetCurrentTarget = 176;
constexpr CommandId Exit = 1016;
constexpr CommandId New = 1108;
constexpr CommandId Open = 1110;
constexpr CommandId SelectLibrary = 1114;
constexpr CommandId Inherit = 1116;
constexpr CommandId LibraryList = 1118;
constexpr CommandId RunPreview = 1122;
constexpr CommandId ConnectToWorkspace = 1643;
constexpr CommandId SourceFileChanged = 1650;
constexpr CommandId OpenWorkspaceFromDialog = 8042;

// Placeholders in a File menu, which the shell replaces by its own groups of items.
constexpr CommandId FileObjectsGroup = 104;
constexpr CommandId FileWorkspaceGroup = 105;
constexpr CommandId FileRecentGroup = 106;

// The items that carry the recent lists, and the range of the commands in them.
constexpr CommandId RecentObjects = 107;
constexpr CommandId RecentApplications = 108;
constexpr CommandId RecentConnections = 109;
constexpr CommandId RecentWorkspaces = 116;
constexpr CommandId RecentProjects = 174;
constexpr CommandId FirstRecentItem = 420;
constexpr CommandId LastRecentItem = 594;

// Run and build.
constexpr CommandId Run = 1024;
constexpr CommandId Debug = 1026;
constexpr CommandId RunWindow = 1050;
constexpr CommandId IncrementalBuildWorkspace = 1128;
constexpr CommandId FullBuildWorkspace = 1130;
constexpr CommandId SelectAndRun = 1132;
constexpr CommandId SelectAndDebug = 1134;
constexpr CommandId SkipOperation = 1138;
constexpr CommandId StopOperation = 1140;
constexpr CommandId NextMessage = 1142;
constexpr CommandId PreviousMessage = 1144;
constexpr CommandId DeployWorkspace = 1146;
constexpr CommandId AttachToProcess = 1154;
constexpr CommandId IncrementalBuildTarget = 1156;
constexpr CommandId FullBuildTarget = 1158;
constexpr CommandId DeployTarget = 1160;
constexpr CommandId DetachFromProcess = 1162;

// Tools.
constexpr CommandId Toolbars = 400;
constexpr CommandId SystemOptions = 1010;
constexpr CommandId DatabaseProfile = 1054;
constexpr CommandId EnglishWizard = 1056;
constexpr CommandId EnglishQuery = 1068;
constexpr CommandId QueryGovernor = 1070;
constexpr CommandId Browser = 1078;
constexpr CommandId DatabaseAdministration = 1082;
constexpr CommandId Synchronizer = 1104;
constexpr CommandId ModellingTool = 1106;
constexpr CommandId ToDoList = 1120;
constexpr CommandId PluginManager = 1152;
constexpr CommandId ServerProfile = 1164;
constexpr CommandId ToolkitAbout = 2574;

// Windows and panes.
constexpr CommandId FirstSheet = 401;
constexpr CommandId LastSheet = 410;
constexpr CommandId CloseAll = 595;
constexpr CommandId TileVertical = 1038;
constexpr CommandId Layer = 1040;
constexpr CommandId Cascade = 1042;
constexpr CommandId ArrangeIcons = 1044;
constexpr CommandId TileHorizontal = 1074;
constexpr CommandId SystemTree = 1124;
constexpr CommandId OutputWindow = 1136;
constexpr CommandId ClipWindow = 1148;
constexpr CommandId CloseSheet = 2290;

// Help.
constexpr CommandId HelpWelcome = 411;
constexpr CommandId About = 413;
constexpr CommandId FirstWebLink = 415;
constexpr CommandId FourthWebLink = 418;
constexpr CommandId HelpOnPainter = 419;
constexpr CommandId FifthWebLink = 561;
constexpr CommandId ShowProductNews = 596;
constexpr CommandId HelpContents = 1012;
constexpr CommandId HelpSearch = 1048;
// Help on the word at the caret of a script or text editor.
constexpr CommandId HelpOnWord = 5595;

// Painters, as KZ_SysPainterCmd and entry records name them.
constexpr CommandId ApplicationPainter = 1000;
constexpr CommandId WindowPainter = 1002;
constexpr CommandId MenuPainter = 1004;
constexpr CommandId RavelinPainter = 1006;
constexpr CommandId StructurePainter = 1008;
constexpr CommandId DatabasePainter = 1014;
constexpr CommandId FunctionPainter = 1018;
constexpr CommandId LibraryPainter = 1020;
constexpr CommandId UserObjectPainter = 1022;
constexpr CommandId FormPainter = 1030;
constexpr CommandId QueryPainter = 1032;
constexpr CommandId ReportPainter = 1034;
constexpr CommandId EnvironmentPainter = 1036;
constexpr CommandId FileEditor = 1052;
constexpr CommandId RunReport = 1060;
constexpr CommandId PipelinePainter = 1064;
constexpr CommandId ProjectPainter = 1076;
constexpr CommandId PluginPainter = 1150;
constexpr CommandId ProductNews = 1176;
constexpr CommandId WebPainter = 1200;
constexpr CommandId HtmlPainter = 1201;
constexpr CommandId WebScriptPainter = 1202;
constexpr CommandId CssPainter = 1203;
constexpr CommandId FramesetPainter = 1204;
constexpr CommandId WebDebugger = 1205;
constexpr CommandId SqlPainter = 1274;

// Services that an entry can name in place of a painter.
constexpr CommandId WizardService = 8017;
constexpr CommandId HttpService = 8018;
constexpr CommandId FtpService = 8019;
constexpr CommandId MailService = 8020;
constexpr CommandId ExecuteService = 8021;
constexpr CommandId WorkspaceService = 8023;
constexpr CommandId TargetService = 8024;
constexpr CommandId SystemService = 8028;
constexpr CommandId ProjectService = 8043;

// What every painter's File and Edit menus have. The shell holds their micro-help, tips and pictures.
constexpr CommandId Undo = 1258;
constexpr CommandId Cut = 1260;
constexpr CommandId Copy = 1262;
constexpr CommandId Paste = 1264;
constexpr CommandId Delete = 1266;
constexpr CommandId SelectAll = 1268;
constexpr CommandId CommentSelection = 1270;
constexpr CommandId UncommentSelection = 1272;
constexpr CommandId PainterOptions = 1322;
constexpr CommandId Find = 1324;
constexpr CommandId FindNext = 1326;
constexpr CommandId Replace = 1328;
constexpr CommandId Redo = 1348;
constexpr CommandId Print = 1438;
constexpr CommandId NewObject = 1450;
constexpr CommandId Save = 1452;
constexpr CommandId SaveAs = 1454;
constexpr CommandId Properties = 1456;
constexpr CommandId SaveObject = 2308;

// Commands of the object painters whose pictures the toolbar engine draws.
constexpr CommandId PrintUserObject = 2310;
constexpr CommandId SaveForm = 2318;
constexpr CommandId PrintForm = 2320;
constexpr CommandId RunForm = 1428;
constexpr CommandId InsertRow = 1546;
constexpr CommandId DeleteRow = 1934;
constexpr CommandId ToolReport = 1430;
constexpr CommandId ToolComputedField = 1738;
constexpr CommandId ToolColumn = 1742;
constexpr CommandId ToolOleControl = 40072;
constexpr CommandId ToolSystemUserObject = 40059;

// The Return button of a painter that another painter opened, which takes the user back to that one, and the Close
// button of one that it opened on its own.
constexpr CommandId ReturnToApplicationPainter = 1280;
constexpr CommandId ReturnToWindowPainter = 1282;
constexpr CommandId ReturnToMenuPainter = 1284;
constexpr CommandId ReturnToUserObjectPainter = 1286;
constexpr CommandId ReturnToFunctionPainter = 1310;
constexpr CommandId ReturnToPainter = 1312;
constexpr CommandId ReturnToFormPainter = 1314;
constexpr CommandId ClosePainter = 2312;

// Scripts.
constexpr CommandId PasteStatement = 1276;
constexpr CommandId PasteFunction = 1330;
constexpr CommandId PasteSql = 1332;
constexpr CommandId Compile = 1334;
constexpr CommandId PasteSpecial = 1350;
constexpr CommandId PasteGlobal = 1352;
constexpr CommandId PasteShared = 1354;
constexpr CommandId PasteInstance = 1356;
constexpr CommandId PasteWindow = 1358;
constexpr CommandId PasteObject = 1360;
constexpr CommandId PasteArgument = 1362;
constexpr CommandId EditScript = 1414;
constexpr CommandId EditDefaultScript = 1416;

// Debugging.
constexpr CommandId DebugStart = 1292;
constexpr CommandId DebugContinue = 1296;
constexpr CommandId SelectScript = 1298;
constexpr CommandId Breakpoints = 1300;
constexpr CommandId AddWatch = 1304;
constexpr CommandId RemoveWatch = 1306;
constexpr CommandId StepIn = 1338;
constexpr CommandId StepOver = 1340;
constexpr CommandId StepOut = 1342;
constexpr CommandId RunToCursor = 1344;
constexpr CommandId SetNextStatement = 1346;
constexpr CommandId StartRemoteDebugging = 1364;
constexpr CommandId DebugStop = 1366;
constexpr CommandId SelectComponents = 1370;
constexpr CommandId QuickWatch = 1372;
constexpr CommandId StartWinformDebugging = 1374;
constexpr CommandId Exceptions = 1376;

// The style bar.
constexpr CommandId StyleText = 600;
constexpr CommandId StyleFontName = 602;
constexpr CommandId StyleFontSize = 604;
constexpr CommandId ParagraphStyle = 608;
constexpr CommandId StyleBold = 1084;
constexpr CommandId StyleItalic = 1086;
constexpr CommandId StyleUnderline = 1088;
constexpr CommandId StrikeOut = 1090;
constexpr CommandId BoldKey = 168;
constexpr CommandId ItalicKey = 169;
constexpr CommandId UnderlineKey = 170;
constexpr CommandId TextLeft = 1092;
constexpr CommandId TextCenter = 1094;
constexpr CommandId TextRight = 1096;

// Toolbar buttons that drop down. A colour button sends a ToolbarColorChoice, a palette the chosen command.
constexpr CommandId BackColorTool = 700;
constexpr CommandId TextColorTool = 702;
constexpr CommandId BorderColor = 704;
constexpr CommandId IdePalette = 720;
constexpr CommandId ReportingPalette = 722;
constexpr CommandId RavelinControlPalette = 724;
constexpr CommandId ControlsTool = 726;
constexpr CommandId BordersTool = 728;
constexpr CommandId ControlBordersTool = 730;
constexpr CommandId ArrangeTool = 732;
constexpr CommandId SlidePalette = 734;
constexpr CommandId FormControlsTool = 736;
constexpr CommandId DatabasePalette = 738;
constexpr CommandId WebControlPalette = 740;
constexpr CommandId ControlChangePalette = 800;

// The tools that place controls.
constexpr CommandId ToolSelect = 1386;
constexpr CommandId ToolCheckBox = 1388;
constexpr CommandId ToolDropDownListBox = 1390;
constexpr CommandId ToolCommandButton = 1392;
constexpr CommandId ToolGroupBox = 1394;
constexpr CommandId ToolHScrollBar = 1396;
constexpr CommandId ToolLine = 1398;
constexpr CommandId ToolListBox = 1400;
constexpr CommandId ToolMultiLineEdit = 1402;
constexpr CommandId ToolOval = 1404;
constexpr CommandId ToolPictureButton = 1406;
constexpr CommandId ToolRadioButton = 1408;
constexpr CommandId ToolRectangle = 1410;
constexpr CommandId ToolRoundRectangle = 1412;
constexpr CommandId ToolSingleLineEdit = 1418;
constexpr CommandId ToolStaticText = 1420;
constexpr CommandId ToolVScrollBar = 1422;
constexpr CommandId ToolRavelin = 1424;
constexpr CommandId ToolUserObject = 1426;
constexpr CommandId ToolGraph = 1432;
constexpr CommandId ToolPicture = 1436;
constexpr CommandId ToolEditMask = 1440;
constexpr CommandId ToolOle = 1442;
constexpr CommandId ToolTab = 1446;
constexpr CommandId ToolRichTextEdit = 1448;
constexpr CommandId ToolPictureListBox = 1460;
constexpr CommandId ToolDropDownPictureListBox = 1462;
constexpr CommandId ToolListView = 1464;
constexpr CommandId ToolTreeView = 1466;
constexpr CommandId ToolStaticHyperLink = 1474;
constexpr CommandId ToolPictureHyperLink = 1476;
constexpr CommandId ToolHProgressBar = 1478;
constexpr CommandId ToolVProgressBar = 1480;
constexpr CommandId ToolHTrackBar = 1482;
constexpr CommandId ToolVTrackBar = 1484;
constexpr CommandId ToolAnimation = 1486;
constexpr CommandId ToolMonthCalendar = 1488;
constexpr CommandId ToolInkEdit = 1490;
constexpr CommandId ToolInkPicture = 1492;
constexpr CommandId ToolDatePicker = 1494;

// Layout.
constexpr CommandId TabOrder = 1468;
constexpr CommandId BringToFront = 1470;
constexpr CommandId SendToBack = 1472;
constexpr CommandId BorderNone = 1760;
constexpr CommandId BorderUnderline = 1762;
constexpr CommandId BorderBox = 1764;
constexpr CommandId BorderShadowBox = 1766;
constexpr CommandId BorderRaised = 1768;
constexpr CommandId BorderLowered = 1770;
constexpr CommandId BorderResize = 1772;
constexpr CommandId AlignLeft = 1774;
constexpr CommandId AlignHorizontalCenter = 1776;
constexpr CommandId AlignRight = 1778;
constexpr CommandId AlignTop = 1780;
constexpr CommandId AlignVerticalCenter = 1782;
constexpr CommandId AlignBottom = 1784;
constexpr CommandId SpaceHorizontally = 1786;
constexpr CommandId SpaceVertically = 1788;
constexpr CommandId SizeWidth = 1790;
constexpr CommandId SizeHeight = 1792;
constexpr CommandId AutosizeHeight = 1808;
constexpr CommandId Preview = 1814;
constexpr CommandId SizeBoth = 1816;

// Ranges.
constexpr CommandId FirstShellButton = StyleText;
constexpr CommandId LastShellButton = 1256;
constexpr CommandId FirstCustom = 2410;
constexpr CommandId LastCustom = 2921;
constexpr CommandId FirstOwnerControl = 33000;
constexpr CommandId FirstPlugin = 33500;
constexpr CommandId LastOwnerControl = 33999;

// In a toolbar's list: the command that the owner names when asked, and a gap.
constexpr CommandId Placeholder = 1;
constexpr CommandId Separator = 0xFFFF;

} // namespace cmd

// Whether the command is the frame's. Its texts are then in the shell's string table, whichever menu it is on.
constexpr bool IsShellCommand(UINT command)
{
    return (command >= cmd::Nothing && command <= cmd::SetCurrentTarget)
           || (command >= cmd::Toolbars && command <= cmd::LastShellButton) || command == cmd::CloseSheet;
}

constexpr bool IsCustomCommand(UINT command)
{
    return command >= cmd::FirstCustom && command <= cmd::LastCustom;
}

constexpr bool IsOwnerControl(UINT command)
{
    return command >= cmd::FirstOwnerControl && command <= cmd::LastOwnerControl;
}

namespace msg {
// To a sheet, and so to its painter: wParam is a toolbar kind or toolbar:: (kz/runtime/toolbar.h).
constexpr UINT ToolbarCommands = 1054;
// To a sheet and its panes.
constexpr UINT SheetActivated = 1065;
constexpr UINT SheetDeactivated = 1066;
// To the window that a key is meant for, with the key's parameters. Nonzero keeps the key from the accelerators.
constexpr UINT ClaimKey = 1087;
} // namespace msg

} // namespace kz
