/*
 * Parses expressions over the columns of a row into a tree and evaluates that tree against an
 * ExprRow. Lexer cuts the text into tokens, and Parser holds one token ahead and descends from the
 * loosest operator to the tightest. Evaluate walks the tree and hands over to Binary, Call and
 * Aggregate, which come back to it for their operands. A problem in the text ends the parse with a
 * message, whereas evaluation reports no errors and uses null instead, for example for a division
 * by zero. MatchPattern is a small matcher of its own, also reachable as the function "match".
 */
#include "platform/ravelin/expression/expression.h"

#include <cmath>

#include "support/text.h"

namespace kz::ravelin {

// The kind sets the number of children: one for Unary, two for Binary, the arguments for Call,
// none otherwise. Evaluation indexes them on that promise. They are const, so copies of a tree can
// share them.
struct ExprNode {
    enum class Kind { Literal, Column, Unary, Binary, Call };

    Kind kind = Kind::Literal;
    ExprValue value;   // a literal
    std::wstring name; // a column, an operator or a function, in lower case for operators and functions
    int forGroup = 0;  // an aggregate over the rows of the group of this level; 0 over all rows
    std::vector<std::shared_ptr<const ExprNode>> children;
};

namespace {

using Node = std::shared_ptr<const ExprNode>;

// Deeper nesting than this is refused rather than risked on the stack.
constexpr int kDeepest = 64;

struct Token {
    enum class Kind { End, Number, Text, Name, Operator };
    Kind kind = Kind::End;
    std::wstring text;
    double number = 0;
    size_t offset = 0;
};

// m_at never passes the end of m_text, which the substr calls rely on. Next gives an End token at
// the end, as often as it is asked, and nullopt only after writing the error.
class Lexer {
public:
    explicit Lexer(std::wstring_view text) : m_text(text) {}

    std::optional<Token> Next(std::wstring* error)
    {
        while (m_at < m_text.size() && iswspace(m_text[m_at]))
            ++m_at;
        // Taken after the blanks are skipped, so that a message points at the token itself.
        Token token{Token::Kind::End, {}, 0, m_at};
        if (m_at >= m_text.size())
            return token;
        const wchar_t c = m_text[m_at];
        // A dot starts a number only before a digit, as in ".5". There is no exponent form: "1e5"
        // becomes the number 1 and the name e5.
        if (iswdigit(c) || (c == L'.' && m_at + 1 < m_text.size() && iswdigit(m_text[m_at + 1]))) {
            const size_t start = m_at;
            while (m_at < m_text.size() && (iswdigit(m_text[m_at]) || m_text[m_at] == L'.'))
                ++m_at;
            token.kind = Token::Kind::Number;
            token.text = m_text.substr(start, m_at - start);
            token.number = wcstod(token.text.c_str(), nullptr);
            return token;
        }
        if (c == L'\'' || c == L'"') {
            ++m_at;
            token.kind = Token::Kind::Text;
            // The other kind of quote is plain text here, and a tilde takes the next character as
            // it is.
            while (m_at < m_text.size() && m_text[m_at] != c) {
                if (m_text[m_at] == L'~' && m_at + 1 < m_text.size())
                    ++m_at;
                token.text += m_text[m_at++];
            }
            if (m_at >= m_text.size()) {
                *error = Format(L"A quoted text at %d is not closed.", static_cast<int>(token.offset) + 1);
                return std::nullopt;
            }
            ++m_at;
            return token;
        }
        // A "#" can only start a name, while dots may follow inside it. Words such as "and" come
        // out as names too; the parser tells them apart.
        if (iswalpha(c) || c == L'_' || c == L'#') {
            const size_t start = m_at++;
            while (m_at < m_text.size() && (iswalnum(m_text[m_at]) || m_text[m_at] == L'_' || m_text[m_at] == L'.'))
                ++m_at;
            token.kind = Token::Kind::Name;
            token.text = m_text.substr(start, m_at - start);
            return token;
        }
        // The two-character signs have to stand first, or "<=" would be read as "<" and then "=".
        for (const wchar_t* sign :
             {L"<>", L"<=", L">=", L"=", L"<", L">", L"+", L"-", L"*", L"/", L"^", L"(", L")", L","}) {
            if (m_text.substr(m_at).starts_with(sign)) {
                m_at += wcslen(sign);
                token.kind = Token::Kind::Operator;
                token.text = sign;
                return token;
            }
        }
        *error = Format(L"Unexpected character at %d.", static_cast<int>(m_at) + 1);
        return std::nullopt;
    }

private:
    std::wstring_view m_text;
    size_t m_at = 0;
};

// One method for each level of precedence. On entry m_token is the first token not yet used, and
// on success the one after the parsed part. A null node means failure, with the message already in
// m_error.
class Parser {
public:
    explicit Parser(std::wstring_view text) : m_lexer(text) {}

    Node Whole(std::wstring* error)
    {
        m_error = error;
        if (!Advance())
            return nullptr;
        Node root = Or(0);
        // Left-over tokens are an error: "1 2" parses the 1 and stops in front of the 2.
        if (root && m_token.kind != Token::Kind::End)
            return Fail(L"Unexpected text");
        return root;
    }

private:
    bool Advance()
    {
        auto token = m_lexer.Next(m_error);
        if (!token)
            return false;
        m_token = std::move(*token);
        return true;
    }

    Node Fail(const wchar_t* what)
    {
        // The first message is nearest to the cause, so a later one does not replace it.
        if (m_error->empty())
            *m_error = Format(L"%s at %d.", what, static_cast<int>(m_token.offset) + 1);
        return nullptr;
    }

    bool IsWord(const wchar_t* word) const
    {
        return m_token.kind == Token::Kind::Name && EqualsNoCase(m_token.text, word);
    }

    bool IsSign(const wchar_t* sign) const { return m_token.kind == Token::Kind::Operator && m_token.text == sign; }

    static Node Make(ExprNode::Kind kind, std::wstring name, std::vector<Node> children)
    {
        auto node = std::make_shared<ExprNode>();
        node->kind = kind;
        node->name = std::move(name);
        node->children = std::move(children);
        return node;
    }

    // Parses a chain of operators of one level and folds it to the left: "8 - 3 - 2" becomes (8 -
    // 3) - 2 = 3. This holds for "^" too, so "2 ^ 3 ^ 2" is 8 ^ 2 = 64. The node takes its name
    // from signs and not from the text, so "AND" is stored in lower case, as evaluation expects.
    template <typename Next>
    Node Binary(int depth, std::initializer_list<const wchar_t*> signs, Next next)
    {
        Node left = (this->*next)(depth);
        for (;;) {
            const auto sign =
                std::ranges::find_if(signs, [&](const wchar_t* s) { return iswalpha(s[0]) ? IsWord(s) : IsSign(s); });
            if (!left || sign == signs.end())
                return left;
            if (!Advance())
                return nullptr;
            Node right = (this->*next)(depth);
            if (!right)
                return nullptr;
            left = Make(ExprNode::Kind::Binary, *sign, {left, right});
        }
    }

    Node Or(int depth) { return Binary(depth, {L"or"}, &Parser::And); }
    Node And(int depth) { return Binary(depth, {L"and"}, &Parser::Not); }

    // Takes a whole comparison as its operand: "not a = b" means not (a = b).
    Node Not(int depth)
    {
        if (!IsWord(L"not"))
            return Comparison(depth);
        if (!Advance())
            return nullptr;
        Node operand = Not(depth + 1);
        return operand ? Make(ExprNode::Kind::Unary, L"not", {operand}) : nullptr;
    }

    Node Comparison(int depth) { return Binary(depth, {L"=", L"<>", L"<=", L">=", L"<", L">"}, &Parser::Sum); }
    Node Sum(int depth) { return Binary(depth, {L"+", L"-"}, &Parser::Product); }
    Node Product(int depth) { return Binary(depth, {L"*", L"/"}, &Parser::Power); }
    // The operands are signed values, so a sign binds tighter than the power: "-2 ^ 2" is (-2) ^ 2
    // = 4, and "2 ^ -1" needs no parentheses.
    Node Power(int depth) { return Binary(depth, {L"^"}, &Parser::Unary); }

    Node Unary(int depth)
    {
        // Parentheses, arguments and signs each add one to depth, and what they contain passes
        // through here, so this one test covers all three. Depth 64 is still accepted, 65 is not.
        if (depth > kDeepest)
            return Fail(L"Too deeply nested");
        if (IsSign(L"-") || IsSign(L"+")) {
            const std::wstring sign = m_token.text;
            if (!Advance())
                return nullptr;
            Node operand = Unary(depth + 1);
            return operand ? Make(ExprNode::Kind::Unary, sign, {operand}) : nullptr;
        }
        return Primary(depth);
    }

    Node Primary(int depth)
    {
        auto node = std::make_shared<ExprNode>();
        switch (m_token.kind) {
        case Token::Kind::Number: node->value = ExprValue::Of(m_token.number); break;
        case Token::Kind::Text: node->value = ExprValue::Of(m_token.text); break;
        case Token::Kind::Operator:
            if (IsSign(L"(")) {
                if (!Advance())
                    return nullptr;
                Node inside = Or(depth + 1);
                if (!inside)
                    return nullptr;
                if (!IsSign(L")"))
                    return Fail(L"Expecting \")\"");
                // Parentheses get no node of their own, as the shape of the tree already holds the
                // order.
                return Advance() ? inside : nullptr;
            }
            return Fail(L"Expecting a value");
        case Token::Kind::End: return Fail(L"Expecting a value");
        case Token::Kind::Name: return NameOrCall(depth);
        }
        return Advance() ? node : nullptr;
    }

    Node NameOrCall(int depth)
    {
        // Copied because Advance replaces m_token, and only the token after the name tells a
        // column from a call.
        const std::wstring name = m_token.text;
        if (!Advance())
            return nullptr;
        // "true", "false" and "null" are taken before the test for "(", so an expression cannot
        // use them as the name of a column or a function.
        if (EqualsNoCase(name, L"true") || EqualsNoCase(name, L"false")) {
            auto node = std::make_shared<ExprNode>();
            node->value = ExprValue::Truth(EqualsNoCase(name, L"true"));
            return node;
        }
        if (EqualsNoCase(name, L"null"))
            return std::make_shared<ExprNode>();
        if (!IsSign(L"("))
            return Make(ExprNode::Kind::Column, name, {});
        if (!Advance())
            return nullptr;
        std::vector<Node> arguments;
        int forGroup = 0;
        // The list may be empty, as in "getrow()". A "for" can follow an argument: "sum(a for
        // group 1)" sets forGroup to 1, while "for all" leaves it alone. The level is kept on the
        // call, not on the argument.
        while (!IsSign(L")")) {
            Node argument = Or(depth + 1);
            if (!argument)
                return nullptr;
            arguments.push_back(argument);
            if (IsWord(L"for")) {
                if (!Advance())
                    return nullptr;
                if (IsWord(L"group")) {
                    if (!Advance())
                        return nullptr;
                    // Tested while still a double, so that the cast below is exact and in range:
                    // 1.5 and 100 are refused.
                    if (m_token.kind != Token::Kind::Number || m_token.number < 1 || m_token.number > 99
                        || m_token.number != std::trunc(m_token.number))
                        return Fail(L"Expecting a group level");
                    forGroup = static_cast<int>(m_token.number);
                } else if (!IsWord(L"all")) {
                    return Fail(L"Expecting \"all\" or \"group\"");
                }
                if (!Advance())
                    return nullptr;
            }
            if (IsSign(L",")) {
                if (!Advance())
                    return nullptr;
            } else if (!IsSign(L")")) {
                return Fail(L"Expecting \",\" or \")\"");
            }
        }
        if (!Advance())
            return nullptr;
        auto call = std::make_shared<ExprNode>();
        call->kind = ExprNode::Kind::Call;
        // Lower case because Call compares names exactly. Whether such a function exists is not
        // checked here.
        call->name = ToLower(name);
        call->children = std::move(arguments);
        call->forGroup = forGroup;
        return call;
    }

    Lexer m_lexer;
    Token m_token;
    std::wstring* m_error = nullptr;
};

ExprValue Evaluate(const ExprNode& node, const ExprRow& row);

// Gives -1, 0 or 1, or nothing when a side is null. Two texts compare character by character, so
// "10" comes before "9". When at least one side is not a text, both are tried as numbers, and 10
// against the text "9" gives 1. If that fails for either, their written forms are compared.
std::optional<int> Compare(const ExprValue& left, const ExprValue& right)
{
    if (left.IsNull() || right.IsNull())
        return std::nullopt;
    if (left.kind == ExprValue::Kind::Text && right.kind == ExprValue::Kind::Text)
        return left.text < right.text ? -1 : left.text > right.text ? 1 : 0;
    const auto a = left.Number();
    const auto b = right.Number();
    if (!a || !b)
        return left.Text() < right.Text() ? -1 : left.Text() > right.Text() ? 1 : 0;
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

ExprValue Binary(const ExprNode& node, const ExprRow& row)
{
    const std::wstring& op = node.name;
    const ExprValue left = Evaluate(*node.children[0], row);
    // A false left side settles "and", a true one "or", without evaluating the right side. A null
    // left side settles nothing: null and false is still false, null or true still true, which the
    // same tests on the right side see to.
    if (op == L"and" && !left.IsNull() && !left.IsTrue())
        return ExprValue::Truth(false);
    if (op == L"or" && left.IsTrue())
        return ExprValue::Truth(true);
    const ExprValue right = Evaluate(*node.children[1], row);
    if (op == L"or" && right.IsTrue())
        return ExprValue::Truth(true);
    if (op == L"and" && !right.IsNull() && !right.IsTrue())
        return ExprValue::Truth(false);
    // By now no side is false for "and" and none is true for "or". A null therefore makes the
    // result null; without one, "and" is true and "or" is false.
    if (op == L"and" || op == L"or")
        return left.IsNull() || right.IsNull() ? ExprValue::Null() : ExprValue::Truth(op == L"and");
    if (op == L"=" || op == L"<>" || op == L"<" || op == L">" || op == L"<=" || op == L">=") {
        const auto order = Compare(left, right);
        if (!order)
            return ExprValue::Null();
        const int c = *order;
        const bool truth = op == L"="    ? c == 0
                           : op == L"<>" ? c != 0
                           : op == L"<"  ? c < 0
                           : op == L">"  ? c > 0
                           : op == L"<=" ? c <= 0
                                         : c >= 0;
        return ExprValue::Truth(truth);
    }
    // Has to come before the joining of texts, so that null + "a" is null and not "a".
    if (left.IsNull() || right.IsNull())
        return ExprValue::Null();
    // One text is enough to join: "1" + 2 gives the text 12, not 3. The other arithmetic operators
    // read texts as numbers, so "3" * 2 is 6.
    if (op == L"+" && (left.kind == ExprValue::Kind::Text || right.kind == ExprValue::Kind::Text))
        return ExprValue::Of(left.Text() + right.Text());
    const auto a = left.Number();
    const auto b = right.Number();
    if (!a || !b)
        return ExprValue::Null();
    if (op == L"+")
        return ExprValue::Of(*a + *b);
    if (op == L"-")
        return ExprValue::Of(*a - *b);
    if (op == L"*")
        return ExprValue::Of(*a * *b);
    // Tested because a double division by zero would give an infinity or NaN rather than null.
    if (op == L"/")
        return *b == 0 ? ExprValue::Null() : ExprValue::Of(*a / *b);
    // Only "^" is left, as the parser makes no other binary operator.
    return ExprValue::Of(std::pow(*a, *b));
}

// Evaluates the argument once for each row of the range and folds the results. It reads
// children[0] untested, as Call comes here only with exactly one argument.
ExprValue Aggregate(const ExprNode& call, const ExprRow& row)
{
    // Shows the same data with another row as the current one, so that columns and getrow() in the
    // argument refer to that row. It keeps a reference to the base, which must outlive it.
    class OtherRow final : public ExprRow {
    public:
        OtherRow(const ExprRow& base, int row) : m_base(base), m_row(row) {}
        int ColumnId(std::wstring_view name) const override { return m_base.ColumnId(name); }
        ExprValue Column(int id) const override { return m_base.ColumnInRow(id, m_row); }
        int RowNumber() const override { return m_row; }
        int RowCount() const override { return m_base.RowCount(); }
        ExprValue ColumnInRow(int id, int row) const override { return m_base.ColumnInRow(id, row); }
        std::optional<std::pair<int, int>> Page() const override { return m_base.Page(); }

    private:
        const ExprRow& m_base;
        int m_row;
    };
    // Row numbers start at 1 and both ends are included. With no rows the range is 1 to 0 and the
    // loop does not run.
    std::pair<int, int> rows{1, row.RowCount()};
    if (call.forGroup) {
        const auto group = row.GroupRows(call.forGroup);
        if (!group)
            return ExprValue::Null();
        rows = *group;
    }
    double total = 0;
    int count = 0;
    std::optional<ExprValue> best;
    for (int number = rows.first; number <= rows.second; ++number) {
        const ExprValue value = Evaluate(*call.children[0], OtherRow(row, number));
        // Nulls are left out of everything, even the count: for 4, null and 2 the count is 2 and
        // the average 6 / 2 = 3.
        if (value.IsNull())
            continue;
        ++count;
        // A text that is no number adds 0 here. For max and min the total plays no part, so they
        // work on texts too.
        total += value.Number().value_or(0);
        // Neither value nor best is null here, so Compare gives an order. This matters because an
        // empty optional counts as less than 0, which "min" would take for a smaller value.
        const auto order = best ? Compare(value, *best) : std::optional<int>(0);
        if (!best || (call.name == L"max" && order > 0) || (call.name == L"min" && order < 0))
            best = value;
    }
    if (call.name == L"count")
        return ExprValue::Of(count);
    // Without any values sum and count are 0, whereas avg, max and min are null.
    if (call.name == L"sum")
        return ExprValue::Of(total);
    if (call.name == L"avg")
        return count ? ExprValue::Of(total / count) : ExprValue::Null();
    return best.value_or(ExprValue::Null());
}

std::wstring Argument(const std::vector<ExprValue>& values, size_t index)
{
    return index < values.size() ? values[index].Text() : L"";
}

// Cuts off the fraction. A missing or null argument, or one that is no number, gives otherwise.
int Count(const std::vector<ExprValue>& values, size_t index, int otherwise)
{
    return index < values.size() && values[index].Number() ? static_cast<int>(*values[index].Number()) : otherwise;
}

ExprValue Call(const ExprNode& call, const ExprRow& row)
{
    const std::wstring& name = call.name;
    // Aggregates branch off before the arguments are evaluated, because theirs is needed for other
    // rows than the current one. With another number of arguments the name matches nothing below
    // and ends as null.
    if ((name == L"sum" || name == L"count" || name == L"avg" || name == L"max" || name == L"min")
        && call.children.size() == 1)
        return Aggregate(call, row);
    if (name == L"getrow")
        return ExprValue::Of(row.RowNumber());
    if (name == L"rowcount")
        return ExprValue::Of(row.RowCount());
    if (name == L"page" || name == L"pagecount") {
        const auto page = row.Page();
        return page ? ExprValue::Of(name == L"page" ? page->first : page->second) : ExprValue::Null();
    }
    // Arguments are evaluated up front, so "if" computes both of its branches and then picks one.
    // A division by zero in the other does no harm, as it only gives null.
    std::vector<ExprValue> values;
    for (const Node& child : call.children)
        values.push_back(Evaluate(*child, row));
    if (name == L"if")
        return values.size() == 3 ? (values[0].IsTrue() ? values[1] : values[2]) : ExprValue::Null();
    if (name == L"isnull")
        return ExprValue::Truth(values.empty() || values[0].IsNull());
    // From here on a null first argument makes the result null. "if" and "isnull" have to be
    // handled above, since they must be able to see that null.
    if (values.empty() || values[0].IsNull())
        return ExprValue::Null();
    const std::wstring text = values[0].Text();
    if (name == L"string")
        return ExprValue::Of(text);
    // "integer" and "long" cut toward zero, -2.7 to -2, while "number" and "dec" keep the
    // fraction.
    if (name == L"number" || name == L"integer" || name == L"long" || name == L"dec") {
        const auto number = values[0].Number();
        if (!number)
            return ExprValue::Null();
        return ExprValue::Of(name == L"integer" || name == L"long" ? std::trunc(*number) : *number);
    }
    if (name == L"len")
        return ExprValue::Of(static_cast<double>(text.size()));
    if (name == L"upper")
        return ExprValue::Of(ToUpper(text));
    if (name == L"lower")
        return ExprValue::Of(ToLower(text));
    if (name == L"trim")
        return ExprValue::Of(std::wstring(Trim(text)));
    // A negative length is raised to 0, as it would turn into a huge size and take the whole text.
    // One that is too long is harmless: left("abc", 5) is abc.
    if (name == L"left")
        return ExprValue::Of(text.substr(0, std::max(Count(values, 1, 0), 0)));
    if (name == L"right") {
        // The cap at the size keeps the subtraction below from wrapping: right("abc", 5) takes 3
        // characters from index 0.
        const size_t n = std::min<size_t>(std::max(Count(values, 1, 0), 0), text.size());
        return ExprValue::Of(text.substr(text.size() - n));
    }
    if (name == L"mid") {
        // Positions count from 1: mid("abcdef", 2, 3) starts at index 1 and gives bcd. Without a
        // length it takes the rest. The test on start matters because substr throws when it begins
        // beyond the end.
        const size_t start = std::max(Count(values, 1, 1), 1) - 1;
        return ExprValue::Of(start >= text.size() ? L"" : text.substr(start, std::max(Count(values, 2, INT32_MAX), 0)));
    }
    if (name == L"pos") {
        // Counting from 1 leaves 0 free for not found. pos("banana", "an", 3) searches from index
        // 2, finds index 3 and gives 4.
        const size_t found = text.find(Argument(values, 1), std::max(Count(values, 2, 1), 1) - 1);
        return ExprValue::Of(found == text.npos ? 0.0 : static_cast<double>(found + 1));
    }
    if (name == L"match")
        return ExprValue::Truth(MatchPattern(text, Argument(values, 1)));
    const auto number = values[0].Number();
    if (!number)
        return ExprValue::Null();
    if (name == L"abs")
        return ExprValue::Of(std::fabs(*number));
    if (name == L"round" || name == L"truncate") {
        // The number of decimals may be negative: round(1234, -2) scales by 0.01 to 12.34, rounds
        // to 12 and gives 1200. Halves go away from zero, so round(-2.5) is -3.
        const double scale = std::pow(10.0, Count(values, 1, 0));
        return ExprValue::Of((name == L"round" ? std::round(*number * scale) : std::trunc(*number * scale)) / scale);
    }
    if (name == L"mod") {
        const auto divisor = values.size() > 1 ? values[1].Number() : std::nullopt;
        // The result has the sign of the dividend: mod(-7, 3) is -1.
        return divisor && *divisor != 0 ? ExprValue::Of(std::fmod(*number, *divisor)) : ExprValue::Null();
    }
    // An unknown function ends here, so it shows as null when evaluated and not as an error when
    // parsed.
    return ExprValue::Null();
}

ExprValue Evaluate(const ExprNode& node, const ExprRow& row)
{
    switch (node.kind) {
    case ExprNode::Kind::Literal: return node.value;
    case ExprNode::Kind::Column: return row.Column(row.ColumnId(node.name));
    case ExprNode::Kind::Unary: {
        const ExprValue operand = Evaluate(*node.children[0], row);
        // Null passes through "not" as well as through the signs.
        if (operand.IsNull())
            return operand;
        if (node.name == L"not")
            return ExprValue::Truth(!operand.IsTrue());
        const auto number = operand.Number();
        return number ? ExprValue::Of(node.name == L"-" ? -*number : *number) : ExprValue::Null();
    }
    case ExprNode::Kind::Binary: return Binary(node, row);
    case ExprNode::Kind::Call: return Call(node, row);
    }
    return ExprValue::Null();
}

// Goes depth first and stops at the first unknown name, the only case in which unknown is written.
// The id 0 stands for no such column. Names inside the arguments of a call are checked, the name
// of the function is not.
bool KnownColumns(const ExprNode& node, const ExprRow& row, std::wstring* unknown)
{
    if (node.kind == ExprNode::Kind::Column && row.ColumnId(node.name) == 0) {
        *unknown = node.name;
        return false;
    }
    return std::ranges::all_of(node.children, [&](const Node& child) { return KnownColumns(*child, row, unknown); });
}

bool MatchHere(std::wstring_view text, std::wstring_view pattern);

// The length of the pattern's first element, and whether the character matches it.
std::pair<size_t, bool> MatchOne(wchar_t c, std::wstring_view pattern)
{
    // The pattern must not be empty, which MatchHere sees to. A backslash at the very end has
    // nothing to escape and stands for itself.
    if (pattern[0] == L'\\' && pattern.size() > 1)
        return {2, c == pattern[1]};
    if (pattern[0] == L'.')
        return {1, true};
    if (pattern[0] == L'[') {
        const size_t close = pattern.find(L']', 1);
        // Without a closing bracket the "[" is compared as a plain character.
        if (close != pattern.npos) {
            std::wstring_view set = pattern.substr(1, close - 1);
            const bool negated = set.starts_with(L'^');
            set.remove_prefix(negated);
            bool found = false;
            for (size_t i = 0; i < set.size(); ++i) {
                // A hyphen makes a range only between two characters: "a-z" is one, while in "az-"
                // it stands for itself.
                if (i + 2 < set.size() && set[i + 1] == L'-') {
                    found = found || (c >= set[i] && c <= set[i + 2]);
                    i += 2;
                } else {
                    found = found || c == set[i];
                }
            }
            return {close + 1, found != negated};
        }
    }
    return {1, c == pattern[0]};
}

bool MatchHere(std::wstring_view text, std::wstring_view pattern)
{
    if (pattern.empty())
        return true;
    // "$" is an anchor only when it is all that remains; earlier in the pattern it is a plain
    // character.
    if (pattern == L"$")
        return text.empty();
    // At the end of the text only the length of the element is wanted, to see whether "*" or "+"
    // follows. The match is forced to false, because "[^a]" would otherwise accept the 0.
    const auto [length, first] =
        text.empty() ? std::pair<size_t, bool>{MatchOne(0, pattern).first, false} : MatchOne(text[0], pattern);
    if (length < pattern.size() && (pattern[length] == L'*' || pattern[length] == L'+')) {
        const std::wstring_view rest = pattern.substr(length + 1);
        size_t taken = 0;
        while (taken < text.size() && MatchOne(text[taken], pattern).second)
            ++taken;
        // Tries the longest run first and gives back one character at a time: "a*ab" on "aab"
        // takes two, fails on the rest "b", then takes one and matches "ab". For "+" the count
        // stops at 1, for "*" at 0.
        for (size_t n = taken + 1; n-- > (pattern[length] == L'+' ? 1u : 0u);) {
            if (MatchHere(text.substr(n), rest))
                return true;
        }
        return false;
    }
    // first is false when the text is empty, so substr(1) is not reached then.
    return first && MatchHere(text.substr(1), pattern.substr(length));
}

} // namespace

std::wstring ExprValue::Text() const
{
    switch (kind) {
    case Kind::Null: return L"";
    case Kind::Text: return text;
    case Kind::Boolean: return number != 0 ? L"true" : L"false";
    case Kind::Number: break;
    }
    // Whole numbers are written without decimals, 3.0 as 3. The bound keeps the cast within the
    // range of long long.
    if (std::trunc(number) == number && std::fabs(number) < 1e15)
        return std::to_wstring(static_cast<long long>(number));
    std::wstring written = Format(L"%.10f", number);
    // Cuts the zeros that the fixed ten decimals add: 2.5 is first written as 2.5000000000.
    written.erase(written.find_last_not_of(L'0') + 1);
    return written;
}

std::optional<double> ExprValue::Number() const
{
    if (kind == Kind::Number || kind == Kind::Boolean)
        return number;
    if (kind != Kind::Text)
        return std::nullopt;
    // wcstod needs a closing zero, and end points into this copy, so it has to live until the test
    // below.
    const std::wstring trimmed(Trim(text));
    wchar_t* end = nullptr;
    const double value = wcstod(trimmed.c_str(), &end);
    // The whole text has to be a number: "12abc" stops at the a and gives nothing, as does an
    // empty text.
    return !trimmed.empty() && end && *end == 0 ? std::optional(value) : std::nullopt;
}

std::optional<Expression> Expression::Parse(std::wstring_view text, std::wstring* error)
{
    // The parser writes through its error pointer untested, so it gets this local text and the
    // caller may pass null. On success the caller's text is left untouched.
    std::wstring problem;
    Parser parser(text);
    Node root = parser.Whole(&problem);
    if (!root) {
        if (error)
            *error = problem.empty() ? L"Incorrect expression." : problem;
        return std::nullopt;
    }
    Expression expression;
    expression.m_root = std::move(root);
    return expression;
}

ExprValue Expression::Evaluate(const ExprRow& row) const
{
    // Qualified because the member of the same name hides the free function.
    return ravelin::Evaluate(*m_root, row);
}

bool Expression::NamesOnlyKnownColumns(const ExprRow& row, std::wstring* unknown) const
{
    return KnownColumns(*m_root, row, unknown);
}

bool MatchPattern(std::wstring_view text, std::wstring_view pattern)
{
    if (pattern.starts_with(L'^'))
        return MatchHere(text, pattern.substr(1));
    // The start behind the last character counts too, so that "$" or an empty pattern can match
    // there, even in an empty text.
    for (size_t start = 0; start <= text.size(); ++start) {
        if (MatchHere(text.substr(start), pattern))
            return true;
    }
    return false;
}

} // namespace kz::ravelin
