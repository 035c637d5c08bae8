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

// Carries the step from `from` to `to` over to `target`, which keeps whatever the step did not change: a field that
// was typed into since is left as it is. A row that the step added or removed is added or removed at its place; an
// event id brings its arguments and return type with it.
ScriptPrototype ApplyStep(ScriptPrototype target, const ScriptPrototype& from, const ScriptPrototype& to);

} // namespace kz
