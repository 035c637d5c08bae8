// The text work of the form painter that needs no window: which controls of a window are form controls, how the
// style buttons are laid out, and the pieces that it cuts out of generated source and style specifications.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::form {

// The kinds of a form control, as bits; a control whose name is no form name is of kind 0.
namespace kind {
constexpr int Freeform = 1;
constexpr int Grid = 2;
constexpr int MasterOneToMany = 4;
constexpr int MasterManyToOne = 8;
constexpr int DetailOneToMany = 16;
constexpr int DetailManyToOne = 32;
constexpr int Master = MasterOneToMany | MasterManyToOne;
constexpr int Detail = DetailOneToMany | DetailManyToOne;
} // namespace kind

int FormKindOf(std::wstring_view controlName);

// The engine's colours with this bit are transparent; a transparent background is written with this value.
constexpr unsigned long kTransparent = 0x20000000;
constexpr unsigned long kTransparentValue = 0x20FFFFFF;

struct StyleGrid {
    int columns = 1;
    int rows = 1;
};
// How many columns and rows of buttons the New Form dialog shows for `count` styles.
StyleGrid LayoutStyles(int count);

// The description of a style window from its library comment, when the comment begins with the style marker
// ("Style:", or else "Style", in any case, after blanks).
std::optional<std::wstring> StyleDescription(std::wstring_view comment, std::wstring_view marker,
                                             std::wstring_view shortMarker);

// A grid column's heading: emp_name gives "Emp Name".
std::wstring ColumnHeading(std::wstring_view columnName);

// A text inside the quotes of a modify statement: a tilde before every double quote, apostrophe and tilde.
std::wstring QuoteForModify(std::wstring_view text);

// The statement of the given kind ("table", "header") of an object's source, from its kind to its closing bracket;
// quoted texts and nested brackets are stepped over. Empty when the source has none.
std::wstring StatementOf(std::wstring_view source, std::wstring_view kind);

// The columns of a table statement, in the order of their ids: their names and database names.
struct TableColumn {
    std::wstring name;
    std::wstring dbName;
};
std::vector<TableColumn> TableColumns(std::wstring_view table);

// The source up to the first statement of the given kind, which is left out with everything after it.
std::wstring SourceBefore(std::wstring_view source, std::wstring_view kind);

// The statements of an object's source in their order, each from its kind to its closing bracket.
struct SourceStatement {
    std::wstring_view kind;
    std::wstring_view text;
};
std::vector<SourceStatement> SourceStatements(std::wstring_view source);

// An attribute of a statement itself, not of a group inside it: its value as written (a quoted value without its
// quotes and tildes); empty when the statement has none.
std::wstring StatementAttribute(std::wstring_view statement, std::wstring_view name);
// The statement with the attribute given that value, written as it stands; added at the end when it had none.
std::wstring WithAttribute(std::wstring_view statement, std::wstring_view name, std::wstring_view value);

// The retrieval arguments that a statement carries as ARG items, as a KZSELECT text or a stored query's text holds
// them: each one's name and type word ("number", "string", "datelist" ...), in their order. Quoted texts are
// stepped over.
struct SelectArgument {
    std::wstring name;
    std::wstring type;
};
std::vector<SelectArgument> SelectArguments(std::wstring_view text);

// The retrieval arguments of an object, from its table's "arguments" value: (("name", type [, "default"]) ...).
struct ObjectArgument {
    std::wstring name;
    std::wstring type;
    std::wstring value; // empty when it has no default
};
std::vector<ObjectArgument> ObjectArguments(std::wstring_view value);

// A style specification with options added to its first group, before that group's closing bracket.
std::wstring AddStyleOptions(std::wstring_view spec, std::wstring_view options);
// A style specification whose first group is replaced.
std::wstring ReplaceFirstGroup(std::wstring_view spec, std::wstring_view group);

} // namespace kz::form
