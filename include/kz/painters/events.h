#pragma once

// What painters and their views publish to one another, beside the events of the view framework.
// The data that travels with each is given in brackets.

#include "kz/devservices/selection.h"
#include "kz/runtime/types.h"

namespace kz {

namespace event {
constexpr EventCode OpenScript = 0;           // [ScriptSelection]
constexpr EventCode ShowPane = 1;             // [PaneRequest]
constexpr EventCode HasCuttableSelection = 2; // [LONG* to fill: nonzero when a view holds a selection to cut]
constexpr EventCode ObjectOpened = 3;         // [ObjectOpenedRecord]
constexpr EventCode PasteText = 200;          // [text]
constexpr EventCode GetPasteSource = 201;     // [HWND* to fill]
constexpr EventCode GotoLine = 202;           // [the line number itself]
constexpr EventCode PopupMenuOpening = 204;
constexpr EventCode CollectOptionPages = 205;
constexpr EventCode BreakpointChanged = 206;
constexpr EventCode DescribeEntry = 207;      // [tagLibEntry]
constexpr EventCode DropNavigationList = 211; // [CommandRecord]
constexpr EventCode ReloadBreakpoints = 216;
constexpr EventCode SaveBreakpoints = 217;
constexpr EventCode SheetActivated = 218;
constexpr EventCode SetCurrentClass = 504; // [ClassHandle*]
constexpr EventCode GetCurrentClass = 505; // [ClassHandle* to fill]
constexpr EventCode Modified = 507;
constexpr EventCode SelectionChanged = 900;
constexpr EventCode AddNonVisualObject = 1001;   // [class name]
constexpr EventCode PlaceNonVisualObject = 1010; // [TypeId* of a system class]
} // namespace event

namespace view_code {
inline constexpr wchar_t Layout[] = L"WSL";
inline constexpr wchar_t ControlList[] = L"WSCL";
inline constexpr wchar_t NonVisualList[] = L"WSNC";
inline constexpr wchar_t MenuBar[] = L"WSBM";
inline constexpr wchar_t MenuTree[] = L"WSTM";
inline constexpr wchar_t Structure[] = L"WSX";
inline constexpr wchar_t Script[] = L"WSS";
inline constexpr wchar_t Variables[] = L"WSV";
inline constexpr wchar_t Prototype[] = L"WSP";
inline constexpr wchar_t EventList[] = L"WSEL";
inline constexpr wchar_t FunctionList[] = L"WSFL";
inline constexpr wchar_t StructureList[] = L"WSSL";
inline constexpr wchar_t Ravelin[] = L"WSRV";
inline constexpr wchar_t Browser[] = L"WSBR";
} // namespace view_code

// Asks the view of a code to come forward and start something new.
struct PaneRequest {
    const wchar_t* viewCode;
    int32_t scriptKind; // for the prototype pane: the kind of script, as in ScriptSelection
};

struct ObjectOpenedRecord {
    int32_t painterCommand;
    ClassHandle objectClass;
};

} // namespace kz
