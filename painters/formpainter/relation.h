// A master/detail relationship as text: the pairs of related columns, the detail's SELECT that takes the master's
// values as retrieval arguments, the master's script that retrieves the detail, and the relation text that the
// master keeps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kz::form {

// The kind of value a pair hands from the master to the detail.
enum class ArgumentType { String = 1, Number = 2, DateTime = 3, Date = 4, Time = 5 };

struct RelationPair {
    std::wstring masterColumn; // the column's name in the master object
    std::wstring detailColumn; // the detail's database column, "table.column" or bare
    ArgumentType type = ArgumentType::String;
    bool decimal = false; // a number that the master holds as a decimal
};

// The argument type of a column by its type in the object: "char(30)", "long", "decimal(2)", "date", ...
ArgumentType ArgumentTypeOf(std::wstring_view columnType);
bool IsDecimalType(std::wstring_view columnType);
const wchar_t* TypeWord(ArgumentType type);
// The retrieval argument of a pair: the detail column after its last ".".
std::wstring ArgumentName(const RelationPair& pair);

// The SELECT with its WHERE clause replaced by one that compares each pair's detail column with its argument;
// grouping, HAVING and ORDER BY clauses stay as they are. Keywords inside quotes and brackets do not count.
std::wstring DetailSelect(std::wstring_view select, const std::vector<RelationPair>& pairs);
// The SELECT without its WHERE clause.
std::wstring WithoutWhere(std::wstring_view select);

// The master's rowfocuschanged script, which retrieves the detail with the values of the master's current row.
std::wstring RowFocusScript(const std::wstring& master, const std::wstring& detail,
                            const std::vector<RelationPair>& pairs);
// What the master keeps: "master column,detail column,type word;" for each pair.
std::wstring RelationText(const std::vector<RelationPair>& pairs);
// The pairs of such a text; none when any entry of it is not made of two names and a type word.
std::vector<RelationPair> ParseRelationText(std::wstring_view text);

} // namespace kz::form
