#pragma once

#include <variant>

#include "platform/ravelin/data/row_buffers.h"
#include "platform/ravelin/object/ravelin_object.h"

namespace kz::ravelin {

struct UpdateParameter {
    RavelinType type;
    CellValue value;
};

// One statement of an update, with "?" for each parameter in order.
struct UpdateStatement {
    enum class Kind { Delete, Update, Insert };
    Kind kind;
    std::wstring sql;
    std::vector<UpdateParameter> parameters;
    uint64_t row;         // the id of the row it writes
    bool mustMatchOneRow; // a delete or update that finds no row means the row was changed by someone else
};

// The statements that write the changes of the buffers, from the object's update properties: deleted rows first,
// then changed ones in their order, then new ones. The WHERE clause names the key columns, and for
// updatewhere 1 the updatable, for 2 the changed columns too, with the values that were retrieved. A key changed
// without updatekeyinplace=yes is written as a delete and an insert. What was wrong when it cannot be planned.
std::variant<std::vector<UpdateStatement>, std::wstring> PlanUpdate(const RavelinObject& object,
                                                                    const RowBuffers& rows);

} // namespace kz::ravelin
