#pragma once

#include "painters/scriptviews/script_prototype.h"

namespace kz {

// What one undo step of the prototype pane changed. Each value is the id of the step's description.
enum class PrototypeUndoKind : TextId {
    Access = 51359,
    ReturnType = 51360,
    Name = 51361,
    PassBy = 51362,
    ArgumentType = 51363,
    ArgumentName = 51364,
    External = 51365,
    EventId = 51366,
    RowAdded = 51367,
    RowInserted = 51368,
    RowDeleted = 51369,
    Throws = 51563,
};

// The most telling difference between two prototypes that differ.
PrototypeUndoKind ClassifyChange(const ScriptPrototype& before, const ScriptPrototype& after);

std::wstring DescribeChange(PrototypeUndoKind kind, bool isEvent);

} // namespace kz
