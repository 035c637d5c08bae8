#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kz::ravelin {

// A value of an expression: null, a number, a text or a truth.
struct ExprValue {
    enum class Kind { Null, Number, Text, Boolean };

    static ExprValue Null() { return {}; }
    static ExprValue Of(double number) { return {Kind::Number, number, {}}; }
    static ExprValue Of(std::wstring text) { return {Kind::Text, 0, std::move(text)}; }
    static ExprValue Truth(bool truth) { return {Kind::Boolean, truth ? 1.0 : 0.0, {}}; }

    bool IsNull() const { return kind == Kind::Null; }
    bool IsTrue() const { return kind == Kind::Boolean || kind == Kind::Number ? number != 0 : false; }
    // As a script would show it: numbers without trailing zeros, truths as "true" and "false".
    std::wstring Text() const;
    std::optional<double> Number() const;

    Kind kind = Kind::Null;
    double number = 0;
    std::wstring text;
};

// What an expression reads of the row that it is evaluated for.
class ExprRow {
public:
    // The column of a name, or of "#n"; 0 when there is none.
    virtual int ColumnId(std::wstring_view name) const = 0;
    virtual ExprValue Column(int id) const = 0;
    virtual int RowNumber() const = 0;
    virtual int RowCount() const = 0;
    // The value of the column in another row, for aggregates over all rows.
    virtual ExprValue ColumnInRow(int id, int row) const = 0;
    // The first and last row of the group of that level (1 the outermost) that the row belongs to, for aggregates
    // "for group n"; none where the rows have no such group.
    virtual std::optional<std::pair<int, int>> GroupRows(int /*level*/) const { return std::nullopt; }
    // The page that the row is shown or printed on, and how many there are; none where there are no pages.
    virtual std::optional<std::pair<int, int>> Page() const { return std::nullopt; }

protected:
    ~ExprRow() = default;
};

struct ExprNode;

// An expression of the object's language: literals, columns by name or "#n", operators
// (or and not = <> < > <= >= + - * / ^) and functions (docs/ravelin-objects.md).
class Expression {
public:
    static std::optional<Expression> Parse(std::wstring_view text, std::wstring* error = nullptr);

    ExprValue Evaluate(const ExprRow& row) const;
    // The columns that it names, for checks when it is set.
    bool NamesOnlyKnownColumns(const ExprRow& row, std::wstring* unknown) const;

private:
    std::shared_ptr<const ExprNode> m_root;
};

// "^ $ . * [] \" as the library patterns have them; case counts.
bool MatchPattern(std::wstring_view text, std::wstring_view pattern);

} // namespace kz::ravelin
