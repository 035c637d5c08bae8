#pragma once

// The private window messages between the frame, the sheets and their painters. Those that the platform's windows
// take too are in kz/runtime/commands.h.

#include "kz/runtime/commands.h"

namespace kz {
namespace msg {

// Sheet queries: each painter gets them in turn until one answers nonzero (KZ_SheetQuery).
constexpr UINT ProfileChanged = 1026;
constexpr UINT DatabaseChanged = 1028;
constexpr UINT PrinterChanged = 1029;
constexpr UINT RecentChanged = 1033; // wParam: recent::; the frame takes it too, for the context's lastEntry
constexpr UINT FindPainter = 1037;   // wParam: SheetKind; the painter of a sheet of that kind answers its window
constexpr UINT RunStarting = 1044;
constexpr UINT RunEnded = 1045;
constexpr UINT TransactionChanged = 1049; // running forms get it too
constexpr UINT GlobalsSaved = 1072;
constexpr UINT Reload = 1073;
constexpr UINT IsVisualPainterOpen = 1074;
constexpr UINT GetEntry = 1079;   // lParam: a zeroed tagLibEntry to fill; nonzero when filled
constexpr UINT ShowsEntry = 1080; // lParam: tagLibEntry; the painter comes forward and answers its sheet
constexpr UINT StopsChanged = 1081;
constexpr UINT PrepareToRun = 1082;   // nonzero refuses
constexpr UINT PrepareToDebug = 1083; // nonzero refuses
constexpr UINT IsPainterOpen = 1084;
constexpr UINT IsObjectPainterOpen = 1085;
constexpr UINT ScriptOptionsChanged = 1089;
constexpr UINT EditorColorsChanged = 1090;
constexpr UINT MayCloseWorkspace = 1095; // lParam: tagThis**; zero refuses
constexpr UINT GetContext = 1096;        // lParam: tagThis**; the frame hands it to the active sheet
constexpr UINT ServerProfileChanged = 1116;
constexpr UINT DebuggingEnded = 1117;
constexpr UINT DebuggingBegun = 1118;

// To one sheet, and so to its painter.
constexpr UINT ReleaseFocus = 1027;    // commit pending edits; the frame takes it too
constexpr UINT PlaceUserObject = 1030; // lParam: its name
constexpr UINT ApplyNamed = 1032;      // wParam: 1 a display format, 2 a function; lParam: its name
constexpr UINT MicroBarLayout = 1039;  // wParam: the bar's width
constexpr UINT SheetLinked = 1061;     // wParam: the sheet opened from this one
constexpr UINT LinkedSheetText = 1062;
constexpr UINT SheetUnlinked = 1063;
constexpr UINT ToolbarsChanged = 1064;
constexpr UINT FrameResized = 1071;
constexpr UINT PasteCall = 1075;   // the clipboard holds a call for the script editor
constexpr UINT PainterHelp = 1098; // nonzero: the painter has shown its help itself
// Asked before MayCloseWorkspace: nonzero when the sheet may close and would ask nothing, so that it is neither
// brought to the front nor sent MayCloseWorkspace. A sheet that does not answer is asked in view.
constexpr UINT ClosesUnasked = 1102;

// To a sheet that another environment's document window holds (the SQL painter answers them; others leave them).
constexpr UINT HostIsModified = 1104;  // answers the painter's modified flag
constexpr UINT HostSetModified = 1105; // wParam: the new flag
constexpr UINT HostGetDocument = 1106; // lParam: wchar_t**, the type on entry, a text on the session heap on return
constexpr UINT HostMayClose = 1107;    // wParam: save, lParam: prompt; nonzero lets the host go on
constexpr UINT HostGetContext = 1109;  // lParam: tagThis**; the sheet's block
constexpr UINT HostCheckSave = 1120;   // nonzero when the changes are saved or may be dropped

// To the SQL painter's work window while it hands a statement back (LinkedSheetText): what the user changed since it
// opened or was last saved, as returned_change bits.
constexpr UINT ReturnedChanges = 1121;

// To a toolbar's owner, about its own controls (wParam: the command). OwnerControlText fills kOwnerTextSize characters
// at lParam, with the tip when the high word of wParam is set.
constexpr UINT AddOwnerControl = 1092; // lParam: the toolbar's id
constexpr UINT OwnerControlText = 1093;
constexpr UINT OwnerControlSize = 1094;   // lParam: SIZE*
constexpr UINT OwnerControlBitmap = 1097; // lParam: HBITMAP*
constexpr size_t kOwnerTextSize = 512;

// To the frame.
constexpr UINT OpenEntry = 1031; // wParam: the painter command; lParam: tagLibEntry, which is taken over
constexpr UINT SheetClassUnused = 1034;
constexpr UINT SheetMinimized = 1035;
constexpr UINT SheetRestored = 1036;
constexpr UINT MinimizeFrame = 1038;
constexpr UINT LockRunCommands = 1068;    // wParam: 1 or 0; the active sheet gets it around a build
constexpr UINT LockObjectCommands = 1076; // wParam: 1 or 0
constexpr UINT ShowShortcuts = 1078;
constexpr UINT ReleaseRuntimeRecord = 1086;
constexpr UINT SheetMenuUnused = 1088;
constexpr UINT ReloadSheets = 1101;
constexpr UINT ProcessAttached = 1113;
constexpr UINT ProcessDetached = 1114;
constexpr UINT LibraryChanged = 1119;
constexpr UINT CloseWelcome = 2149; // from the frame to the start dialog
constexpr UINT CloseFrame = 2150;
constexpr UINT AnnounceSaved = 3024;
constexpr UINT AnnounceRemoved = 3025;

} // namespace msg

namespace returned_change {
constexpr LRESULT Syntax = 1;    // the statement's text or its selection
constexpr LRESULT Design = 2;    // an option such as Distinct
constexpr LRESULT Structure = 4; // tables, joins, clauses or unions
constexpr LRESULT Arguments = 8; // the retrieval arguments
} // namespace returned_change

// What has happened to the context's lastEntry (msg::RecentChanged).
namespace recent {
constexpr WPARAM Opened = 1;
constexpr WPARAM Saved = 2;
constexpr WPARAM Removed = 3;
} // namespace recent

} // namespace kz
