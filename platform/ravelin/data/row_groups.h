#pragma once

#include <utility>
#include <vector>

#include "platform/ravelin/data/row_buffers.h"
#include "platform/ravelin/object/ravelin_object.h"

namespace kz::ravelin {

// A group of an object's rows: it starts wherever a column of its own or of an outer group changes.
struct GroupLevel {
    int level = 0;            // as the object numbers it; its bands are "header.n" and "trailer.n"
    std::vector<int> columns; // table column ids
    int headerHeight = 0;
    int trailerHeight = 0;
};

// Outer group first.
std::vector<GroupLevel> GroupLevels(const RavelinObject& object);

// Whether a group of levels[index], or of an outer one, starts at the row. The first row starts every group, and the
// row after the last one ends every group.
bool GroupStartsAt(const std::vector<GroupLevel>& levels, size_t index, const RowBuffers& rows, int row);

// The first and last row of the group of levels[index] that holds the row.
std::pair<int, int> GroupRowsOf(const std::vector<GroupLevel>& levels, size_t index, const RowBuffers& rows, int row);

} // namespace kz::ravelin
