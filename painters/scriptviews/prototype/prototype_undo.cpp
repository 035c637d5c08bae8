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

namespace {

template <typename Value>
void TakeIfChanged(Value& target, const Value& from, const Value& to)
{
    if (from != to)
        target = to;
}

void ApplyRowStep(ArgumentList& target, const ArgumentList& from, const ArgumentList& to)
{
    if (from.size() == to.size() && target.size() == to.size()) {
        for (size_t row = 0; row < to.size(); ++row) {
            TakeIfChanged(target[row].passBy, from[row].passBy, to[row].passBy);
            TakeIfChanged(target[row].type, from[row].type, to[row].type);
            TakeIfChanged(target[row].name, from[row].name, to[row].name);
        }
        return;
    }
    const auto row = static_cast<size_t>(std::ranges::mismatch(from, to).in1 - from.begin());
    const auto at = [&](size_t index) { return target.begin() + static_cast<ptrdiff_t>(index); };
    if (to.size() == from.size() + 1 && row <= target.size())
        target.insert(at(row), to[row]);
    else if (from.size() == to.size() + 1 && row < target.size())
        target.erase(at(row));
    else
        target = to;
}

} // namespace

ScriptPrototype ApplyStep(ScriptPrototype target, const ScriptPrototype& from, const ScriptPrototype& to)
{
    if (from.eventId != to.eventId) {
        target.eventId = to.eventId;
        target.arguments = to.arguments;
        target.returnType = to.returnType;
    } else if (from.arguments != to.arguments) {
        ApplyRowStep(target.arguments, from.arguments, to.arguments);
    }
    TakeIfChanged(target.name, from.name, to.name);
    TakeIfChanged(target.returnType, from.returnType, to.returnType);
    TakeIfChanged(target.access, from.access, to.access);
    TakeIfChanged(target.throws, from.throws, to.throws);
    TakeIfChanged(target.external, from.external, to.external);
    return target;
}

std::wstring DescribeChange(PrototypeUndoKind kind, bool isEvent)
{
    return FormatText(static_cast<TextId>(kind), LoadText(isEvent ? text::EventPrefix : text::FunctionPrefix));
}

} // namespace kz
