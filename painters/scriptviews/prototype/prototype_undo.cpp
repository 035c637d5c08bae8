#include "painters/scriptviews/prototype/prototype_undo.h"

#include "painters/scriptviews/prototype/prototype_ids.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

PrototypeUndoKind ClassifyRows(const ArgumentList& before, const ArgumentList& after)
{
    const auto [oldRow, newRow] = std::ranges::mismatch(before, after);
    if (after.size() < before.size())
        return PrototypeUndoKind::RowDeleted;
    if (after.size() > before.size())
        return oldRow == before.end() ? PrototypeUndoKind::RowAdded : PrototypeUndoKind::RowInserted;
    if (oldRow->passBy != newRow->passBy)
        return PrototypeUndoKind::PassBy;
    return oldRow->type != newRow->type ? PrototypeUndoKind::ArgumentType : PrototypeUndoKind::ArgumentName;
}

} // namespace

PrototypeUndoKind ClassifyChange(const ScriptPrototype& before, const ScriptPrototype& after)
{
    if (before.eventId != after.eventId)
        return PrototypeUndoKind::EventId;
    if (before.arguments != after.arguments)
        return ClassifyRows(before.arguments, after.arguments);
    if (before.name != after.name)
        return PrototypeUndoKind::Name;
    if (before.returnType != after.returnType)
        return PrototypeUndoKind::ReturnType;
    if (before.access != after.access)
        return PrototypeUndoKind::Access;
    return before.throws != after.throws ? PrototypeUndoKind::Throws : PrototypeUndoKind::External;
}

std::wstring DescribeChange(PrototypeUndoKind kind, bool isEvent)
{
    return FormatText(static_cast<TextId>(kind), LoadText(isEvent ? text::EventPrefix : text::FunctionPrefix));
}

} // namespace kz
