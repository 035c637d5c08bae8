/*
 * Keeps a control's rows in three lists of owned pointers and moves the pointers between them, so
 * a row keeps its id, status and original values wherever it goes. Append and Insert create rows,
 * Set records edits, and Delete and Filter shift rows to the other lists. ResetUpdate turns the
 * current values into the new baseline, so it belongs after a successful commit. Row numbers shift
 * with Insert, Delete, Move, Filter and Sort, while an id stays valid for Find.
 */
#include "platform/ravelin/data/row_buffers.h"

#include <algorithm>

namespace kz::ravelin {

void RowBuffers::Reset(size_t columns)
{
    m_columns = columns;
    m_primary.clear();
    m_filtered.clear();
    m_deleted.clear();
}

std::unique_ptr<Row> RowBuffers::MakeRow(RowStatus status, std::vector<CellValue> values)
{
    auto row = std::make_unique<Row>();
    row->values = std::move(values);
    // Both vectors get exactly m_columns entries, short input being padded and surplus dropped,
    // because Set checks a column against m_columns alone before it indexes them.
    row->values.resize(m_columns);
    row->changed.resize(m_columns);
    row->status = status;
    row->id = m_nextId++;
    return row;
}

int RowBuffers::Find(uint64_t id, Buffer buffer) const
{
    const RowList& rows = Rows(buffer);
    const auto found = std::ranges::find_if(rows, [id](const std::unique_ptr<Row>& row) { return row->id == id; });
    return found == rows.end() ? 0 : static_cast<int>(found - rows.begin()) + 1;
}

int RowBuffers::Insert(int before)
{
    // With three rows, Insert(0) and Insert(9) both yield row 4, at the end.
    const int row = IsRow(before) ? before : Count() + 1;
    m_primary.insert(m_primary.begin() + row - 1, MakeRow(RowStatus::New));
    return row;
}

void RowBuffers::Append(std::vector<CellValue> values, std::vector<bool> cut)
{
    auto row = MakeRow(RowStatus::NotModified, std::move(values));
    // Kept is allocated only when some value was really cut; an all-false vector costs the row
    // nothing.
    if (std::ranges::find(cut, true) != cut.end()) {
        cut.resize(m_columns);
        row->Keep().cut = std::move(cut);
    }
    m_primary.push_back(std::move(row));
}

bool RowBuffers::Delete(int row)
{
    if (!IsRow(row))
        return false;
    std::unique_ptr<Row> taken = std::move(m_primary[row - 1]);
    m_primary.erase(m_primary.begin() + row - 1);
    taken->selected = false;
    if (!taken->IsNew())
        m_deleted.push_back(std::move(taken));
    return true;
}

bool RowBuffers::Set(int row, int column, CellValue value, Buffer buffer)
{
    if (!IsRow(row, buffer) || column < 1 || column > static_cast<int>(m_columns))
        return false;
    Row& target = At(row, buffer);
    const size_t index = column - 1;
    // An equal value succeeds without marking anything, so a New row stays New.
    if (target.values[index] == value)
        return true;
    // The copy must precede the assignment below. Later edits find it present and leave it alone,
    // so it still holds the retrieved values.
    if (!target.IsNew() && !target.HasOriginal())
        target.Keep().original = target.values;
    target.values[index] = std::move(value);
    target.changed[index] = true;
    target.status = target.IsNew() ? RowStatus::NewModified : RowStatus::DataModified;
    return true;
}

bool RowBuffers::Move(int first, int last, int before)
{
    if (!IsRow(first) || !IsRow(last) || last < first)
        return false;
    RowList taken(std::make_move_iterator(m_primary.begin() + first - 1),
                  std::make_move_iterator(m_primary.begin() + last));
    m_primary.erase(m_primary.begin() + first - 1, m_primary.begin() + last);
    // Taking the block out shifts the rows behind it: moving rows 2 to 3 before 5 gives place 3,
    // hence the order 1, 4, 2, 3, 5. Unlike in Insert, a before of 0 means the front.
    int place = before > last ? before - (last - first + 1) : std::max(before, 1);
    place = std::min(place, Count() + 1);
    m_primary.insert(m_primary.begin() + place - 1, std::make_move_iterator(taken.begin()),
                     std::make_move_iterator(taken.end()));
    return true;
}

void RowBuffers::Filter(const std::function<bool(const Row&)>& keep)
{
    RowList shown;
    RowList hidden;
    // Primary goes first, so rows that come back land behind those already shown.
    for (RowList* from : {&m_primary, &m_filtered}) {
        for (std::unique_ptr<Row>& row : *from)
            (keep(*row) ? shown : hidden).push_back(std::move(row));
    }
    for (std::unique_ptr<Row>& row : hidden)
        row->selected = false;
    m_primary = std::move(shown);
    m_filtered = std::move(hidden);
}

void RowBuffers::Sort(const std::function<bool(const Row&, const Row&)>& before)
{
    std::ranges::stable_sort(
        m_primary, [&](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) { return before(*a, *b); });
}

void RowBuffers::ResetUpdate()
{
    m_deleted.clear();
    for (RowList* rows : {&m_primary, &m_filtered}) {
        for (std::unique_ptr<Row>& row : *rows) {
            row->status = RowStatus::NotModified;
            if (row->kept) {
                row->kept->original.reset();
                // Cut marks outlive the update because they describe the values still held;
                // without them the whole Kept is freed.
                if (row->kept->cut.empty())
                    row->kept.reset();
            }
            row->changed.assign(row->changed.size(), false);
        }
    }
}

bool RowBuffers::HasChanges() const
{
    if (!m_deleted.empty())
        return true;
    for (const RowList* rows : {&m_primary, &m_filtered}) {
        for (const std::unique_ptr<Row>& row : *rows) {
            // An inserted row counts as a change only once Set has made it NewModified.
            if (row->status != RowStatus::NotModified && row->status != RowStatus::New)
                return true;
        }
    }
    return false;
}

} // namespace kz::ravelin
