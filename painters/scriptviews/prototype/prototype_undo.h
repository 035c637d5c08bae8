#pragma once

#include "painters/scriptviews/prototype/prototype_ids.h"
#include "painters/scriptviews/script_prototype.h"

namespace kz {

// What one undo step of the prototype pane changed. Each value is the id of the step's description.
enum class PrototypeUndoKind : TextId {
    Access = text::AccessChange,
    ReturnType = text::ReturnTypeChange,
    Name = text::NameChange,
    PassBy = text::PassByChange,
    ArgumentType = text::ArgumentTypeChange,
    ArgumentName = text::ArgumentNameChange,
    External = text::ExternalChange,
    EventId = text::EventIdChange,
    RowAdded = text::RowAddedChange,
    RowInserted = text::RowInsertedChange,
    RowDeleted = text::RowDeletedChange,
    Throws = text::ThrowsChange,
};

// The most telling difference between two prototypes that differ.
PrototypeUndoKind ClassifyChange(const ScriptPrototype& before, const ScriptPrototype& after);

std::wstring DescribeChange(PrototypeUndoKind kind, bool isEvent);

} // namespace kz
