#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kz/ravelin/object.h"

namespace kz::ravelin {

// A column of a SELECT's result, as the database describes it.
struct ResultColumn {
    std::wstring name;   // as the result names it
    std::wstring dbName; // "table.column" when it comes straight from a table, else empty
    RavelinType type = RavelinType::String;
    int length = 0; // characters, or digits after the point of a decimal
    bool key = false;
    bool updatable = false;
};

struct GeneratedArgument {
    std::wstring name;
    RavelinType type;
    std::wstring value; // taken when a retrieval gives none
};

// What a SELECT names: its result items as written ("e.emp_id", "salary AS pay") and its tables with their aliases.
struct SelectShape {
    struct Item {
        std::wstring qualifier; // table or alias before the column, or empty
        std::wstring column;    // empty for an expression
        std::wstring alias;
    };
    struct Table {
        std::wstring name;
        std::wstring alias;
    };
    std::vector<Item> items;
    std::vector<Table> tables;
};

// A plain reading of "SELECT ... FROM ... [WHERE ...]": enough to know where the result columns come from.
std::optional<SelectShape> ReadSelect(std::wstring_view select);
// The table that a result item comes from, by its qualifier or, unqualified, when there is one table.
std::wstring TableOf(const SelectShape& shape, const SelectShape::Item& item);

// A query description ("KZSELECT(TABLE(NAME=\"dept\") COLUMN(NAME=\"dept.name\") ...)") as the SELECT of its
// columns from its tables; nothing when the text is not one or names no table or no column.
std::optional<std::wstring> SelectOfDescription(std::wstring_view description);

// The source of an object for the result in a style specification (docs/ravelin-objects.md), with its update
// properties when updateTable is not empty. Empty, with the reason, when the style text is not a style.
std::wstring GenerateSource(std::wstring_view style, std::wstring_view select, const std::vector<ResultColumn>& columns,
                            const std::vector<GeneratedArgument>& arguments, const std::wstring& updateTable,
                            std::wstring* error);

// "emp_name" shown as "Emp Name".
std::wstring LabelOf(std::wstring_view name);

} // namespace kz::ravelin
