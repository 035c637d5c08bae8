#pragma once

// What the debugger's sheet and views tell each other through the selection service, and what they drag.

#include "kz/debugger/session.h"
#include "kz/devservices/drag_drop.h"
#include "kz/devservices/selection.h"
#include "scripteditor/debugui/source_history.h"

namespace kz {

// The data of each is given in brackets. A note that asks for a view is answered with the view's id.
namespace note {
// When the last used source view goes away, the first other source view takes the role.
constexpr EventCode ClaimLastSource = 1;
constexpr EventCode WhichLastSource = 2;    // the last used source view answers
constexpr EventCode WhichCurrentSource = 3; // the current source view answers
constexpr EventCode ShowLocation = 4;       // the current source view shows it [ScriptToShow]
constexpr EventCode HasSourceView = 5;      // asks: 1 when there is one
constexpr EventCode QuickWatch = 6;         // asks: nonzero when a view ran it with its own expression
constexpr EventCode CanCopy = 7;            // asks
constexpr EventCode Copy = 8;
// What happened to an entry of the source history [HistoryVisit].
constexpr EventCode HistoryAdded = 9;
constexpr EventCode HistoryChanged = 10; // how many source views show it
constexpr EventCode HistoryDropped = 11;
constexpr EventCode HistoryCleared = 12;  // no data
constexpr EventCode ValuesChanged = 14;   // the variables views refresh
constexpr EventCode Reevaluate = 16;      // after a change of value: the watches and QuickWatch evaluate again
constexpr EventCode NothingRuns = 17;     // the watches' values are out of date
constexpr EventCode AddWatch = 18;        // [WatchRequest]
constexpr EventCode RemoveWatch = 19;     // the selected one
constexpr EventCode FramesFetched = 20;   // the stack frames were fetched anew
constexpr EventCode LocationChanged = 21; // a new stop, or another frame of it
constexpr EventCode Resumed = 22;         // the engine's variables and frames are gone
constexpr EventCode RunEnded = 23;        // likewise
// What happened to a stop [PD_StopRecord].
constexpr EventCode StopAdded = 24;
constexpr EventCode StopRemoved = 25;
constexpr EventCode StopDisabled = 26;  // its engine breakpoint was taken away
constexpr EventCode StopEnabled = 27;   // and given again
constexpr EventCode StopBound = 28;     // the engine set it, perhaps on another line
constexpr EventCode StopDuplicate = 29; // the engine dropped it as a second stop at its place; it is removed
constexpr EventCode StopChanged = 30;
constexpr EventCode StopsAnnounced = 13; // a stop list announced a change
constexpr EventCode StateChanged = 31;
constexpr EventCode DebuggingStopped = 32; // by the user [the views' enabled state: LONG 0]
constexpr EventCode Refresh = 34;          // a variables or objects-in-memory view was shown
constexpr EventCode Enable = 35;           // [ViewEnabling], when debugging starts
// A view that goes away hands on its roles: the next view of its kind takes the current one [the kind's code, a
// null-terminated text], the next view in use the active one.
constexpr EventCode ClaimActive = 36;
constexpr EventCode ClaimCurrent = 37;
constexpr EventCode FocusMoved = 38;
constexpr EventCode ContextChanged = 39;    // every view works in the given target context from now on [tagThis]
constexpr EventCode DeleteAllItems = 40;    // the breakpoints views empty their lists; the stops stay
constexpr EventCode AppearanceChanged = 41; // the editor's font or colours
} // namespace note

namespace drag {
constexpr DragKind Variable = 2; // a PDTreeNode
constexpr DragKind Script = 3;   // a ScriptToShow
constexpr DragKind Stop = 4;     // a PD_StopRecord
constexpr DragKind Frame = 5;    // a FrameDrag
} // namespace drag

inline bool IsStopNote(EventCode code)
{
    return code >= note::StopAdded && code <= note::StopChanged;
}

struct ViewEnabling {
    LONG enabled;
    LONG reserved;
};

struct FrameDrag {
    int index;        // 0 for the executing frame
    int currentIndex; // the sheet's context when the drag began
    const DebugSessionRecord* context;
};

struct ScriptToShow {
    SourceLocation location;
    HistoryEntry entry; // null for a new visit
};

} // namespace kz
