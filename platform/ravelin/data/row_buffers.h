#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ravelin/data/values.h"

namespace kz::ravelin {

enum class RowStatus { NotModified, DataModified, New, NewModified };
enum class Buffer { Primary, Filtered, Deleted };

struct Row {
    std::vector<CellValue> values; // by column id - 1
    std::vector<bool> changed;
    // What few rows keep, made for a row when it first needs it; a row a grid holds per retrieved row stays small.
    struct Kept {
        // What the database holds: kept from the first change of a retrieved row, for the WHERE of its update.
        std::optional<std::vector<CellValue>> original;
        // Values that arrived cut at their columns' lengths (the database holds more): by column id - 1, empty when
        // none.
        std::vector<bool> cut;
    };
    std::unique_ptr<Kept> kept;
    RowStatus status = RowStatus::New;
    bool selected = false;
    uint64_t id = 0; // unique for the life of the buffers; never reused

    bool IsNew() const { return status == RowStatus::New || status == RowStatus::NewModified; }
    bool HasOriginal() const { return kept && kept->original; }
    const CellValue& Original(size_t column) const
    {
        return HasOriginal() ? (*kept->original)[column] : values[column];
    }
    // The database's value arrived cut: it is no whole value to compare with, and whatever is written in its place,
    // the cut value itself or one edited from it, would lose the rest without a word.
    bool Cut(size_t column) const { return kept && column < kept->cut.size() && kept->cut[column]; }
    Kept& Keep()
    {
        if (!kept)
            kept = std::make_unique<Kept>();
        return *kept;
    }
};

// The rows of a control: those shown (primary), those a filter hides and those deleted but not yet written.
// Rows count from 1 in each buffer.
class RowBuffers {
public:
    explicit RowBuffers(size_t columns = 0) : m_columns(columns) {}

    size_t Columns() const { return m_columns; }
    // Empties every buffer for a new number of columns.
    void Reset(size_t columns);
    void Reset() { Reset(m_columns); }

    int Count(Buffer buffer = Buffer::Primary) const { return static_cast<int>(Rows(buffer).size()); }
    bool IsRow(int row, Buffer buffer = Buffer::Primary) const { return row >= 1 && row <= Count(buffer); }
    Row& At(int row, Buffer buffer = Buffer::Primary) { return *Rows(buffer)[row - 1]; }
    const Row& At(int row, Buffer buffer = Buffer::Primary) const { return *Rows(buffer)[row - 1]; }
    // The row of an id in a buffer; 0 when it is not there.
    int Find(uint64_t id, Buffer buffer = Buffer::Primary) const;

    // An empty new row before the row, or at the end for a row that is not there. Its number.
    int Insert(int before);
    // A row as retrieved, at the end; cut marks the values that arrived cut.
    void Append(std::vector<CellValue> values, std::vector<bool> cut = {});
    // A retrieved row goes to the deleted buffer, to be deleted in the database; a new one is dropped.
    bool Delete(int row);
    // False for no such cell. Marks the item and the row changed when the value differs.
    bool Set(int row, int column, CellValue value, Buffer buffer = Buffer::Primary);
    bool Move(int first, int last, int before);

    // Moves the primary rows that fail to the filtered buffer and the filtered ones that pass back, at the end.
    void Filter(const std::function<bool(const Row&)>& keep);
    // Stable, so that equal rows keep their order.
    void Sort(const std::function<bool(const Row&, const Row&)>& before);

    // After an update has been committed: deleted rows are gone and every row is as the database has it.
    void ResetUpdate();
    bool HasChanges() const;

private:
    using RowList = std::vector<std::unique_ptr<Row>>;
    RowList& Rows(Buffer buffer)
    {
        return buffer == Buffer::Primary ? m_primary : buffer == Buffer::Filtered ? m_filtered : m_deleted;
    }
    const RowList& Rows(Buffer buffer) const
    {
        return buffer == Buffer::Primary ? m_primary : buffer == Buffer::Filtered ? m_filtered : m_deleted;
    }
    std::unique_ptr<Row> MakeRow(RowStatus status, std::vector<CellValue> values = {});

    size_t m_columns;
    uint64_t m_nextId = 1;
    RowList m_primary;
    RowList m_filtered;
    RowList m_deleted;
};

} // namespace kz::ravelin
