// The SQL scanner: keywords, clause lists, conditions and names of a statement text, on the tokens of sql_lexer.

#include "kz/database/sql_scanner.h"

#include "kz/shared/memory.h"
#include "platform/database/layer_state.h"
#include "platform/database/sql_lexer.h"
#include "support/text.h"

#include <optional>

namespace kz::db {
namespace {

using sql::Is;
using sql::IsSymbol;
using sql::Kind;
using sql::Lexed;
using sql::Token;

// Keywords pass as well, since the lexer does not tell them from names. A caller that must not
// take a keyword for a name has to test the word itself.
bool IsNameToken(const Token& token)
{
    return token.kind == Kind::Word || token.kind == Kind::QuotedName;
}

// Copies a view, which need not end in a zero, to the request's heap. The closing zero is not
// written here, so the copy counts on shr_MemAlloc giving zeroed memory; the size takes a wchar_t
// as two bytes. Gives null when the allocation fails.
wchar_t* HeapCopy(tagDBRequest* request, std::wstring_view text)
{
    auto* copy = static_cast<wchar_t*>(shr_MemAlloc(request ? request->heap : nullptr, (text.size() + 1) * 2));
    if (copy)
        text.copy(copy, text.size());
    return copy;
}

// The statement text from token first up to, but not including, token last. It is cut out of the
// source, so blanks and comments between the tokens stay as written. The view lives only as long
// as the text.
std::wstring_view Between(std::wstring_view text, const std::vector<Token>& tokens, size_t first, size_t last)
{
    if (first >= last)
        return {};
    return text.substr(tokens[first].start, tokens[last - 1].end - tokens[first].start);
}

// The one way to report a failure: code, message and place go into the request, and the same place
// into the two optional outputs. Start and length count characters of the scanned text. Without a
// request nothing is recorded there, which lets shr_SqlParseTables try conditions without spoiling
// its own outcome. The return value is error::Failed in either case, so callers can return it
// directly.
int Refuse(tagDBRequest* request, const std::wstring& message, size_t start, size_t length,
           int* errorPosition = nullptr, int* errorLength = nullptr)
{
    if (request) {
        request->errorCode = error::Failed;
        CopyText(request->messageText, message);
        request->data = intptr_t(start);
        request->data3 = intptr_t(length);
        SetOutcome(request);
    }
    if (errorPosition)
        *errorPosition = int(start);
    if (errorLength)
        *errorLength = int(length);
    return error::Failed;
}

int RefuseLexed(tagDBRequest* request, const Lexed& lexed, int* errorPosition = nullptr, int* errorLength = nullptr)
{
    return Refuse(request, lexed.error, lexed.errorStart, lexed.errorLength, errorPosition, errorLength);
}

// Clears code and message, so an earlier failure on the same request does not show through. The
// place left in data and data3 by Refuse is not reset.
void Succeed(tagDBRequest* request)
{
    if (request) {
        request->errorCode = 0;
        request->messageText[0] = 0;
        SetOutcome(request);
    }
}

// The first token at bracket depth 0 from `from` on that is the keyword, or npos.
size_t FindTop(std::wstring_view text, const std::vector<Token>& tokens, std::wstring_view keyword, size_t from = 0)
{
    for (size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i].depth == 0 && Is(text, tokens[i], keyword))
            return i;
    }
    return std::wstring_view::npos;
}

// Gives the index of the token that ends the clause, or the token count when the clause runs to
// the end of the text. Pass the token after the clause's keyword: "where" is itself a clause word,
// so a search that starts on it would end there at once. Nested selects lie deeper and are passed
// over.
size_t ClauseEnd(std::wstring_view text, const std::vector<Token>& tokens, size_t from)
{
    for (size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i].depth == 0 && (sql::IsClauseWord(text, tokens[i]) || IsSymbol(text, tokens[i], L";")))
            return i;
    }
    return tokens.size();
}

// A qualified name at tokens[at]: its parts, and the token after it.
struct Name {
    std::vector<std::wstring> parts;
    size_t next = 0;
};

// Reads as many parts as dots join, without a limit; the callers decide how many they accept. For
// "a.b c" the parts are a and b, and next is 3, the token "c". A star is taken only after a dot,
// and a dot with no name behind it stays outside the name.
std::optional<Name> NameAt(std::wstring_view text, const std::vector<Token>& tokens, size_t at, size_t end)
{
    if (at >= end || !IsNameToken(tokens[at]))
        return std::nullopt;
    Name name;
    name.parts.push_back(sql::NamePart(text, tokens[at]));
    size_t i = at + 1;
    while (i + 1 < end && IsSymbol(text, tokens[i], L".")
           && (IsNameToken(tokens[i + 1]) || IsSymbol(text, tokens[i + 1], L"*"))) {
        name.parts.push_back(sql::NamePart(text, tokens[i + 1]));
        i += 2;
    }
    name.next = i;
    return name;
}

// Words that cannot be an alias unless they are quoted. ScanFrom tests them after a table name,
// and again to see where an ON condition stops.
bool IsJoinWord(std::wstring_view text, const Token& token)
{
    for (const wchar_t* word : {L"join", L"inner", L"left", L"right", L"full", L"outer", L"cross", L"natural", L"on",
                                L"using", L"holdlock", L"noholdlock", L"with", L"as"}) {
        if (Is(text, token, word))
            return true;
    }
    return false;
}

// The tables of one FROM list, between its keyword and the clause after it.
struct FromScan {
    std::vector<tagPDVFromItem> items;
    // Conditions of ANSI outer joins: the tokens of each ON clause with the kind of its join.
    struct OnClause {
        // Token indexes, with last being the first token after the condition.
        size_t first, last;
        int joinKind;
        // An index and not a pointer, because the item vector still grows while the FROM clause is
        // read.
        size_t joined; // the item that the join brings in
    };
    std::vector<OnClause> outerOns;
};

// Reads one table per round, with its alias and hints, and then what leads to the next table.
// joinKind carries over from the end of one round to the start of the next: 0 for a comma or an
// inner join, 1 left, 2 right, 3 full. On a refusal the items read so far stay in scan, and the
// caller drops them.
int ScanFrom(tagDBRequest* request, std::wstring_view text, const std::vector<Token>& tokens, size_t first, size_t last,
             FromScan& scan)
{
    size_t i = first;
    int joinKind = 0;
    while (i < last) {
        const Token& token = tokens[i];
        if (IsSymbol(text, token, L"(")) {
            return Refuse(request, L"A nested select in the FROM clause cannot be read into a list of tables.",
                          token.start, tokens[last - 1].end - token.start);
        }
        const std::optional<Name> name = NameAt(text, tokens, i, last);
        if (!name || name->parts.size() > 3)
            return Refuse(request, L"A table name was expected here.", token.start, token.end - token.start);
        tagPDVFromItem item{};
        const std::vector<std::wstring>& parts = name->parts;
        CopyText(item.table, parts.back());
        // The parts are filled from the right, since the table comes last however much stands
        // before it: "a.b.c" is database a, owner b and table c, while "b.c" has no database.
        if (parts.size() >= 2)
            CopyText(item.owner, parts[parts.size() - 2]);
        if (parts.size() == 3)
            CopyText(item.database, parts[0]);
        item.start = int(token.start);
        item.joinKind = joinKind;
        i = name->next;
        if (i < last && Is(text, tokens[i], L"as"))
            ++i;
        // AS is optional, so the next name is the alias unless it is a join word. In "emp left
        // join dept" the word "left" must stay for the join; a quoted "left" would be an alias, as
        // keywords match only unquoted.
        if (i < last && IsNameToken(tokens[i]) && !IsJoinWord(text, tokens[i])) {
            CopyText(item.alias, sql::NamePart(text, tokens[i]));
            ++i;
        }
        if (i < last && Is(text, tokens[i], L"holdlock")) {
            item.holdlock = 1;
            ++i;
        }
        if (i < last && Is(text, tokens[i], L"with") && i + 1 < last && IsSymbol(text, tokens[i + 1], L"(")) {
            // Table hints, as a database of that kind writes them.
            const int depth = tokens[i + 1].depth;
            // The closing bracket has the same depth as the opening one, so brackets inside a
            // hint, as in index(1), do not end the loop.
            for (i += 2; i < last && !(tokens[i].depth == depth && IsSymbol(text, tokens[i], L")")); ++i) {
                if (Is(text, tokens[i], L"holdlock"))
                    item.holdlock = 1;
            }
            ++i;
        }
        // The last token read is the one before i, so the length covers the alias and the hints
        // besides the name.
        item.length = int(tokens[i - 1].end - token.start);
        scan.items.push_back(item);
        if (i >= last)
            break;

        // What joins the next table: a comma or a join, and a join's condition.
        if (Is(text, tokens[i], L"on") || Is(text, tokens[i], L"using")) {
            const size_t conditionStart = i + 1;
            size_t j = conditionStart;
            // The condition runs to the next comma or join word outside brackets. ON and AS are in
            // the join words too, so they are exempted here and do not cut the condition.
            for (; j < last; ++j) {
                if (tokens[j].depth == 0
                    && (IsSymbol(text, tokens[j], L",")
                        || (tokens[j].kind == Kind::Word && IsJoinWord(text, tokens[j]) && !Is(text, tokens[j], L"on")
                            && !Is(text, tokens[j], L"as"))))
                    break;
            }
            // Only outer joins are kept, as the list of outer joins built in shr_SqlParseTables is
            // their one use. The item of this round was just added, so the last index is the table
            // that the join brings in.
            if (joinKind != 0 && Is(text, tokens[i], L"on"))
                scan.outerOns.push_back({conditionStart, j, joinKind, scan.items.size() - 1});
            i = j;
            if (i >= last)
                break;
        }
        if (IsSymbol(text, tokens[i], L",")) {
            joinKind = 0;
            ++i;
            continue;
        }
        // Starts again from 0 so that the kind of the previous join does not pass to the next
        // table. In "left outer join" LEFT sets 1, OUTER is passed over and JOIN ends the loop.
        joinKind = 0;
        bool joined = false;
        while (i < last && tokens[i].kind == Kind::Word) {
            if (Is(text, tokens[i], L"left"))
                joinKind = 1;
            else if (Is(text, tokens[i], L"right"))
                joinKind = 2;
            else if (Is(text, tokens[i], L"full"))
                joinKind = 3;
            else if (Is(text, tokens[i], L"join")) {
                joined = true;
                ++i;
                break;
            } else if (!Is(text, tokens[i], L"inner") && !Is(text, tokens[i], L"outer")
                       && !Is(text, tokens[i], L"cross") && !Is(text, tokens[i], L"natural"))
                break;
            ++i;
        }
        if (!joined) {
            // The join words may have used up the list, as in "from a left"; then the last token
            // of the list is shown instead of one beyond it.
            const Token& bad = tokens[std::min(i, last - 1)];
            return Refuse(request, L"A comma or a join was expected between the tables.", bad.start,
                          bad.end - bad.start);
        }
    }
    return 0;
}

// A table with an alias answers to the alias alone: with "from emp e" the name "e" finds the item
// and "emp" does not. The first match wins. The pointer goes into the vector and holds only while
// that is unchanged.
const tagPDVFromItem* ItemNamed(const std::vector<tagPDVFromItem>& items, std::wstring_view name)
{
    for (const tagPDVFromItem& item : items) {
        if (EqualsNoCase(item.alias, name) || (!item.alias[0] && EqualsNoCase(item.table, name)))
            return &item;
    }
    return nullptr;
}

// Whether a column reference is qualified by the item at the index, by its correlation name or its table name.
bool NamesItem(std::wstring_view column, const std::vector<tagPDVFromItem>& items, size_t index)
{
    const size_t dot = column.rfind(L'.');
    // A column without a qualifier could belong to several tables, so it is said to name none of
    // them.
    if (dot == std::wstring_view::npos || index >= items.size())
        return false;
    std::wstring_view table = column.substr(0, dot);
    // An owner before the table is dropped, so "dbo.emp.id" is looked up as "emp".
    if (const size_t owner = table.rfind(L'.'); owner != std::wstring_view::npos)
        table.remove_prefix(owner + 1);
    // Compares addresses, not names: when two items share a name, only the first of them is
    // matched.
    return ItemNamed(items, table) == &items[index];
}

// Builds one outer join entry on the request's heap, with its own copy of each text. leftKept says
// which of the two columns belongs to the table whose rows are all kept; that column goes into
// side.
tagPDVOuterJoinItem* OuterItem(tagDBRequest* request, std::wstring_view left, std::wstring_view right, bool leftKept,
                               const std::vector<tagPDVFromItem>& items)
{
    auto* item = static_cast<tagPDVOuterJoinItem*>(shr_MemAlloc(request->heap, sizeof(tagPDVOuterJoinItem)));
    item->left = HeapCopy(request, left);
    item->right = HeapCopy(request, right);
    // The operator is a plain equals sign even for "*=" and "=*", since the direction of the join
    // is told by side.
    item->op = HeapCopy(request, L"=");
    item->side = HeapCopy(request, leftKept ? left : right);
    const auto qualify = [&](std::wstring_view column, wchar_t*& qualifier, wchar_t*& correlation) {
        const size_t dot = column.rfind(L'.');
        if (dot == std::wstring_view::npos)
            return;
        const std::wstring_view table = column.substr(0, dot);
        qualifier = HeapCopy(request, table);
        // The correlation is set only for a table that has an alias. With "from emp e", the column
        // "e.id" gets "e" as both qualifier and correlation.
        if (const tagPDVFromItem* from = ItemNamed(items, table); from && from->alias[0])
            correlation = HeapCopy(request, from->alias);
    };
    qualify(left, item->leftQualifier, item->leftCorrelation);
    qualify(right, item->rightQualifier, item->rightCorrelation);
    return item;
}

// One condition of a where or having clause.
struct Condition {
    // The connector is the AND or OR after the condition, in lower case, and empty for the last
    // one.
    std::wstring left, op, right, connector;
    int16_t join = join::None;
    // Character offsets in the statement text, end being the first character after the condition.
    size_t start = 0, end = 0;
};

// Null ends a row that is shorter than three words. "is not" has to stand before "is", or "is not
// null" would be read as "is" with the right side "not null".
constexpr const wchar_t* kWordOperators[][3] = {
    {L"not", L"between", nullptr}, {L"not", L"exists", nullptr}, {L"not", L"in", nullptr},
    {L"not", L"like", nullptr},    {L"is", L"not", nullptr},     {L"between", nullptr, nullptr},
    {L"exists", nullptr, nullptr}, {L"in", nullptr, nullptr},    {L"like", nullptr, nullptr},
    {L"ilike", nullptr, nullptr},  {L"is", nullptr, nullptr},
};
// The order is free here, since IsSymbol compares whole tokens and the lexer has already joined
// "<=" into one.
constexpr const wchar_t* kSymbolOperators[] = {L"*=", L"=*", L"<=", L">=", L"<>", L"!=", L"=", L"<", L">"};

// How many tokens the operator at tokens[at] takes, 0 for none.
size_t OperatorAt(std::wstring_view text, const std::vector<Token>& tokens, size_t at, size_t end)
{
    if (at >= end)
        return 0;
    for (const wchar_t* symbol : kSymbolOperators) {
        if (IsSymbol(text, tokens[at], symbol)) {
            // "= any", "< all" and the like
            if (at + 1 < end
                && (Is(text, tokens[at + 1], L"any") || Is(text, tokens[at + 1], L"all")
                    || Is(text, tokens[at + 1], L"some")))
                return 2;
            return 1;
        }
    }
    for (const auto& words : kWordOperators) {
        size_t count = 0;
        while (count < 3 && words[count] && at + count < end && Is(text, tokens[at + count], words[count]))
            ++count;
        // An operator counts only when all its words are there: "not" followed by a column matches
        // no row. The test for 3 comes first so that words[3] is not read.
        if (count > 0 && (count == 3 || !words[count]))
            return count;
    }
    return 0;
}

// Reads conditions from token first up to last into a flat list. Grouping brackets are not made
// into a tree; they stay in the texts of the sides, and open counts them. "(a = 1 or b = 2) and c
// = 3" gives the left sides "(a", "b" and "c" and the right sides "1", "2)" and "3". On a refusal
// the conditions already read remain in the vector.
int ParseConditionList(tagDBRequest* request, std::wstring_view text, const std::vector<Token>& tokens, size_t first,
                       size_t last, std::vector<Condition>& conditions, int* errorPosition, int* errorLength)
{
    size_t i = first;
    // A bare "where" at the end of the text leaves first equal to the token count, so there is no
    // token to take the depth from.
    const int base = first < tokens.size() ? tokens[first].depth : 0;
    int open = 0; // grouping brackets open before the current condition
    while (i < last) {
        Condition condition;
        const size_t start = i;
        // A bracket before SELECT opens an operand and not a group, so the loop below leaves it.
        // It is then passed over as deeper tokens of the left side.
        condition.start = tokens[i].start;
        // Grouping brackets belong to the left side as written.
        while (i < last && IsSymbol(text, tokens[i], L"(") && !(i + 1 < last && Is(text, tokens[i + 1], L"select"))) {
            ++open;
            ++i;
        }
        // NOT before a comparison, or before a group of them, stays at the start of the left side.
        if (i < last && Is(text, tokens[i], L"not") && OperatorAt(text, tokens, i, last) == 0) {
            ++i;
            while (i < last && IsSymbol(text, tokens[i], L"(")
                   && !(i + 1 < last && Is(text, tokens[i + 1], L"select"))) {
                ++open;
                ++i;
            }
        }
        // The left operand runs to the operator at its own depth.
        const size_t leftStart = i;
        // Groups already open raise the depth at which the operator is looked for. Operators
        // inside function calls and nested selects lie deeper and are not taken.
        int depth = base + open;
        for (;;) {
            while (i < last && !(tokens[i].depth == depth && OperatorAt(text, tokens, i, last) > 0)) {
                // A connector before any operator means that no comparison is there, as in "a and
                // b = 1"; stopping leads to the refusal below.
                if (tokens[i].depth == depth && (Is(text, tokens[i], L"and") || Is(text, tokens[i], L"or")))
                    break;
                if (tokens[i].depth < depth)
                    break;
                ++i;
            }
            // A bracket that closes before the operator, as in "(a.x) = b.y", held the left operand, not a group.
            if (i < last && open > 0 && i > leftStart && IsSymbol(text, tokens[i], L")")
                && tokens[i].depth == depth - 1) {
                // In "(a.x) = b.y" the bracket was counted as a group at first. Taking it back
                // lowers the depth from 1 to 0, where the equals sign is then found.
                --open;
                --depth;
                ++i;
                continue;
            }
            break;
        }
        const size_t operatorLength = OperatorAt(text, tokens, i, last);
        // The operator length is tested first: it is 0 when i has reached last, and the depth of
        // that token must not be read then.
        if (operatorLength == 0 || tokens[i].depth != depth) {
            const Token& bad = tokens[std::min(i, last - 1)];
            return Refuse(request, L"A comparison was expected in the condition.", bad.start,
                          bad.end - tokens[start].start, errorPosition, errorLength);
        }
        condition.left = Between(text, tokens, start, i);
        // EXISTS and NOT EXISTS take no left operand, so their empty left side is accepted. The
        // test looks at the operand and not at condition.left, which may hold a bracket or NOT.
        if (leftStart == i && !Is(text, tokens[i], L"exists") && !Is(text, tokens[i], L"not")) {
            return Refuse(request, L"The condition has no left side.", tokens[i].start, tokens[i].end - tokens[i].start,
                          errorPosition, errorLength);
        }
        const std::wstring_view op = Between(text, tokens, i, i + operatorLength);
        // The old outer join signs are split into a plain "=" and the join's direction. "a.id *=
        // b.id" becomes the operator "=" with join::Left.
        if (op == L"*=" || op == L"=*") {
            condition.join = op == L"*=" ? join::Left : join::Right;
            condition.op = L"=";
        } else {
            condition.op = op;
        }
        // The last word is tested, so that "not between" counts as well as "between".
        const bool between = Is(text, tokens[i + operatorLength - 1], L"between");
        i += operatorLength;

        // The right operand runs to a connector at its own depth, or to a bracket that closes a group.
        const size_t rightStart = i;
        // The first AND after BETWEEN belongs to its range. "x between 1 and 5 and y = 2" has the
        // right side "1 and 5", and the second AND becomes the connector.
        bool betweenAnd = between;
        while (i < last) {
            if (tokens[i].depth < depth)
                break;
            if (tokens[i].depth == depth && (Is(text, tokens[i], L"and") || Is(text, tokens[i], L"or"))) {
                if (betweenAnd && Is(text, tokens[i], L"and")) {
                    betweenAnd = false;
                    ++i;
                    continue;
                }
                break;
            }
            ++i;
        }
        if (i == rightStart && !Is(text, tokens[rightStart - 1], L"null")) {
            const Token& bad = tokens[std::min(i, last - 1)];
            return Refuse(request, L"The condition has no right side.", bad.start, bad.end - bad.start, errorPosition,
                          errorLength);
        }
        // Closing brackets of groups end the right side as written.
        while (i < last && open > 0 && IsSymbol(text, tokens[i], L")") && tokens[i].depth == base + open - 1) {
            // Each bracket that closes lowers the depth that the next one must have, so "((a =
            // 1))" ends with the right side "1))" and no group open.
            --open;
            ++i;
        }
        condition.right = Between(text, tokens, rightStart, i);
        if (i < last && (Is(text, tokens[i], L"and") || Is(text, tokens[i], L"or"))) {
            condition.connector = ToLower(sql::TextOf(text, tokens[i]));
            // Taken before i moves on, so that the condition's range leaves out the connector.
            condition.end = tokens[i - 1].end;
            ++i;
            if (i >= last) {
                return Refuse(request, L"The condition after " + condition.connector + L" is missing.",
                              tokens[i - 1].start, tokens[i - 1].end - tokens[i - 1].start, errorPosition, errorLength);
            }
        } else {
            condition.end = tokens[i - 1].end;
            // Something other than a connector follows, as the "b" in "(a = 1) b = 2".
            if (i < last) {
                return Refuse(request, L"AND or OR was expected between the conditions.", tokens[i].start,
                              tokens[i].end - tokens[i].start, errorPosition, errorLength);
            }
        }
        // Added only after its connector has been checked. A refusal above therefore leaves just
        // the conditions before the failing one, and shr_SqlParseConditionsRead hands those out.
        conditions.push_back(std::move(condition));
    }
    if (open != 0) {
        return Refuse(request, L"A bracket of the conditions is not closed.", tokens[first].start,
                      tokens[last - 1].end - tokens[first].start, errorPosition, errorLength);
    }
    return 0;
}

// Where a clause's list begins: after its keyword ("where", "group by") at depth 0, or at the start of a text that
// holds the list alone.
std::optional<size_t> ListStart(std::wstring_view text, const std::vector<Token>& tokens, std::wstring_view keyword,
                                bool withBy)
{
    const size_t at = FindTop(text, tokens, keyword);
    if (at == std::wstring_view::npos)
        return std::nullopt;
    // ORDER or GROUP without BY is not taken for the clause. With BY the list starts two tokens
    // after the keyword, otherwise one. The index may equal the token count when nothing follows.
    if (withBy) {
        if (at + 1 >= tokens.size() || !Is(text, tokens[at + 1], L"by"))
            return std::nullopt;
        return at + 2;
    }
    return at + 1;
}

// Sorts the tokens into a column reference or an expression and fills the item to match. A
// reference gets its last part as text and its qualifiers in fields of their own; an expression
// keeps its whole source text.
void FillColumnItem(tagDBRequest* request, std::wstring_view text, const std::vector<Token>& tokens, size_t first,
                    size_t last, const ItemList* fromItems, tagPDVColumnItem* item)
{
    const std::optional<Name> name = NameAt(text, tokens, first, last);
    // The name must use up all the tokens: "a.b" is a reference, while in "a + b" the name ends
    // after "a" and the item is an expression. So is a name of more than three parts.
    const bool reference = name && name->next == last && name->parts.size() <= 3;
    item->isExpression = !reference;
    item->start = first < last ? int(tokens[first].start) : 0;
    item->length = first < last ? int(tokens[last - 1].end - tokens[first].start) : 0;
    if (!reference) {
        item->text = HeapCopy(request, Between(text, tokens, first, last));
        return;
    }
    const std::vector<std::wstring>& parts = name->parts;
    item->text = HeapCopy(request, parts.back());
    if (parts.size() >= 2)
        CopyText(item->table, parts[parts.size() - 2]);
    if (parts.size() == 3)
        CopyText(item->owner, parts[0]);
    // A qualifier that is a correlation name stands for its table.
    auto* list = const_cast<ItemList*>(fromItems);
    // Only a lone qualifier can be a correlation name; with an owner before it, it is already a
    // table.
    for (void* entry = shr_ListFirst(list); entry && parts.size() == 2; entry = shr_ListNext(list)) {
        const auto* from = static_cast<tagPDVFromItem*>(entry);
        if (from->alias[0] && EqualsNoCase(from->alias, parts[0])) {
            // Replaces the qualifier stored above. With "from dbo.emp e", the column "e.name" ends
            // up with correlation e, table emp and owner dbo.
            CopyText(item->correlation, from->alias);
            CopyText(item->table, from->table);
            CopyText(item->owner, from->owner);
            break;
        }
    }
}

// Splits a list at its commas at depth 0, calling back with each item's tokens.
template <typename Each>
void SplitList(std::wstring_view text, const std::vector<Token>& tokens, size_t first, size_t last, Each each)
{
    // An opening bracket has the depth outside it, so the first token gives the depth of the list
    // even when the first item starts with a bracket.
    const int depth = first < last ? tokens[first].depth : 0;
    size_t start = first;
    for (size_t i = first; i <= last; ++i) {
        // The end of the list closes the last item as a comma would. It is tested first, because
        // last may be the token count.
        if (i == last || (tokens[i].depth == depth && IsSymbol(text, tokens[i], L","))) {
            // Nothing between two commas means no call: "a,,b" gives two items.
            if (i > start)
                each(start, i);
            start = i + 1;
        }
    }
}

// Tells whether the last token of a select item names the item rather than being part of its
// value. AS settles it; without AS the token before has to be able to end a value. "count(*) n"
// and "price * 2 total" have an alias, "a.b" and a CASE that closes with END have none.
bool LastIsAlias(std::wstring_view text, const std::vector<Token>& tokens, size_t first, size_t last)
{
    if (last - first < 2 || !IsNameToken(tokens[last - 1]))
        return false;
    const Token& before = tokens[last - 2];
    if (Is(text, before, L"as"))
        return true;
    if (IsSymbol(text, before, L"."))
        return false;
    // "expr alias": the word follows a name, a text, a number or a closing bracket, and is no keyword of an
    // expression.
    const Token& alias = tokens[last - 1];
    for (const wchar_t* word : {L"end", L"null", L"asc", L"desc", L"distinct", L"and", L"or", L"not"}) {
        if (Is(text, alias, word))
            return false;
    }
    if (Is(text, before, L"distinct") || Is(text, before, L"all") || Is(text, before, L"select"))
        return false;
    return IsNameToken(before) || before.kind == Kind::Text || before.kind == Kind::Number
           || IsSymbol(text, before, L")");
}

// The text and the alias are separate copies and go first; the table, owner and correlation names
// are written into the item itself.
void FreeColumnItem(Heap* heap, tagPDVColumnItem* item)
{
    FreeText(heap, item->text);
    FreeText(heap, item->alias);
    shr_MemFree(heap, item);
}

} // namespace

// Compares in place, without lexing, so position may point into the middle of a statement. Case
// does not matter. The end of the text matches no character of the word, so the comparison does
// not run past it.
KZ_API BOOL shr_SqlWordIs(const wchar_t* position, const wchar_t* word)
{
    if (!position || !word || !*word)
        return FALSE;
    const wchar_t* p = position;
    for (const wchar_t* w = word; *w; ++w) {
        // One space in the word stands for one or more blanks in the text: "order by" also fits
        // ORDER and BY on two lines. A comment between them does not fit.
        if (*w == L' ') {
            if (!iswspace(*p))
                return FALSE;
            while (iswspace(*p))
                ++p;
            continue;
        }
        if (towlower(*p) != towlower(*w))
            return FALSE;
        ++p;
    }
    // A word must not run on in the text, so "or" does not match the start of "order". A keyword
    // that ends in a symbol, such as "(", may be followed by anything.
    const wchar_t lastOfWord = word[wcslen(word) - 1];
    return !(sql::IsNameChar(lastOfWord) && sql::IsNameChar(*p));
}

// Adds the check on the left side: "by" within "standby" is not a keyword. Without text, or at its
// very start, the character before position is not read.
KZ_API BOOL shr_SqlKeywordAt(const wchar_t* text, const wchar_t* position, const wchar_t* keyword)
{
    if (!position || (text && position > text && sql::IsNameChar(position[-1])))
        return FALSE;
    return shr_SqlWordIs(position, keyword);
}

// Lexes the text only to find its first token, so blanks and comments before the keyword do not
// matter. A fault later in the text does not count, as the tokens before it are still there.
KZ_API BOOL shr_SqlBeginsWith(const wchar_t* text, const wchar_t* keyword)
{
    if (!text)
        return FALSE;
    const Lexed lexed = sql::Lex(text);
    if (lexed.tokens.empty())
        return FALSE;
    return shr_SqlWordIs(text + lexed.tokens.front().start, keyword);
}

// The answer is in found and position, the latter being -1 when nothing is found; the return value
// is 0 either way. A text that does not lex is searched as far as its tokens go.
KZ_API int shr_SqlFindKeyword(tagDBRequest* request, const wchar_t* keyword, const wchar_t* text, BOOL* found,
                              int* position, int)
{
    if (found)
        *found = FALSE;
    if (position)
        *position = -1;
    if (!keyword || !text)
        return 0;
    const std::wstring_view view = text;
    const Lexed lexed = sql::Lex(view);
    // A keyword with a blank or symbol in it, such as "order by", is not a word. It is compared
    // with the raw text from each token's start, at any depth, and the blanks must be the same.
    // Text inside quotes is not searched, since no token starts there.
    const bool word = std::all_of(keyword, keyword + wcslen(keyword), [](wchar_t c) { return sql::IsNameChar(c); });
    for (const Token& token : lexed.tokens) {
        // A keyword that is a word is found as a word at depth 0; any other text wherever a token begins it.
        const bool match =
            word ? token.depth == 0 && Is(view, token, keyword) : StartsWithNoCase(view.substr(token.start), keyword);
        if (match) {
            if (found)
                *found = TRUE;
            if (position)
                *position = int(token.start);
            break;
        }
    }
    Succeed(request);
    return 0;
}

// Gives the place where the FROM list ends. For "select a from t where x" position is 16, the
// start of "where". FALSE with -1 means that there is no FROM or that nothing follows its list.
KZ_API BOOL shr_SqlClauseAfterFrom(tagDBRequest*, const wchar_t* text, int* position)
{
    if (position)
        *position = -1;
    if (!text)
        return FALSE;
    const std::wstring_view view = text;
    const Lexed lexed = sql::Lex(view);
    const size_t from = FindTop(view, lexed.tokens, L"from");
    if (from == std::wstring_view::npos)
        return FALSE;
    const size_t end = ClauseEnd(view, lexed.tokens, from + 1);
    if (end >= lexed.tokens.size())
        return FALSE;
    if (position)
        *position = int(lexed.tokens[end].start);
    return TRUE;
}

// Finds FOR XML or FOR JSON outside brackets. The copy runs from FOR to the end of the text, with
// all that follows the option, and the caller owns it.
KZ_API BOOL shr_SqlFindOptions(tagDBRequest* request, const wchar_t* text, wchar_t** options)
{
    if (options)
        *options = nullptr;
    if (!text)
        return FALSE;
    const std::wstring_view view = text;
    const Lexed lexed = sql::Lex(view);
    for (size_t i = 0; i + 1 < lexed.tokens.size(); ++i) {
        if (lexed.tokens[i].depth == 0 && Is(view, lexed.tokens[i], L"for")
            && (Is(view, lexed.tokens[i + 1], L"xml") || Is(view, lexed.tokens[i + 1], L"json"))) {
            if (options)
                *options = HeapCopy(request, Trim(view.substr(lexed.tokens[i].start)));
            return TRUE;
        }
    }
    return FALSE;
}

// Has two uses, told apart by the outputs. With fromItems or firstTable it hands out the tables;
// with neither it puts a list of the outer joins into request->result. The FROM clause is read
// completely before anything is allocated, so a refusal leaves no list behind.
KZ_API int shr_SqlParseTables(tagDBRequest* request, const wchar_t* text, ItemList** fromItems, wchar_t** firstTable)
{
    if (!request || !text)
        return error::Failed;
    if (fromItems)
        *fromItems = nullptr;
    if (firstTable)
        *firstTable = nullptr;
    const std::wstring_view view = text;
    const Lexed lexed = sql::Lex(view);
    if (lexed.failed)
        return RefuseLexed(request, lexed);
    const std::vector<Token>& tokens = lexed.tokens;
    const size_t from = FindTop(view, tokens, L"from");
    if (from == std::wstring_view::npos)
        return Refuse(request, L"The statement has no FROM clause.", 0, view.size());
    const size_t end = ClauseEnd(view, tokens, from + 1);
    if (end == from + 1)
        return Refuse(request, L"The FROM clause names no table.", tokens[from].start,
                      tokens[from].end - tokens[from].start);
    FromScan scan;
    if (ScanFrom(request, view, tokens, from + 1, end, scan) != 0)
        return request->errorCode;

    if (!fromItems && !firstTable) {
        // The outer joins: those of ANSI joins, then those written "*=" and "=*" in the where clause.
        ItemList* joins = shr_ListCreate(request->heap, 0);
        for (const FromScan::OnClause& on : scan.outerOns) {
            std::vector<Condition> conditions;
            // No request is passed, so a condition that cannot be read is skipped without a
            // failure being recorded.
            if (ParseConditionList(nullptr, view, tokens, on.first, on.last, conditions, nullptr, nullptr) != 0)
                continue;
            for (const Condition& condition : conditions) {
                if (condition.op != L"=")
                    continue;
                // A left join keeps the tables before it, a right join the one it brings in, whichever of the two
                // columns the condition names first.
                const bool leftJoined = NamesItem(condition.left, scan.items, on.joined);
                shr_ListAppend(joins, OuterItem(request, condition.left, condition.right,
                                                (on.joinKind == 2) == leftJoined, scan.items));
            }
        }
        if (const std::optional<size_t> where = ListStart(view, tokens, L"where", false)) {
            std::vector<Condition> conditions;
            const size_t whereEnd = ClauseEnd(view, tokens, *where);
            // Here too the request is left out: a WHERE clause that cannot be read adds no joins,
            // and the call still succeeds.
            if (ParseConditionList(nullptr, view, tokens, *where, whereEnd, conditions, nullptr, nullptr) == 0) {
                for (const Condition& condition : conditions) {
                    if (condition.join != join::None)
                        shr_ListAppend(joins, OuterItem(request, condition.left, condition.right,
                                                        condition.join == join::Left, scan.items));
                }
            }
        }
        request->result = reinterpret_cast<intptr_t>(joins);
        Succeed(request);
        return 0;
    }
    if (fromItems) {
        *fromItems = shr_ListCreate(request->heap, 0);
        // The scanned items vanish with scan, so each is copied to the heap. shr_SqlTablesFree
        // releases the copies and the list.
        for (const tagPDVFromItem& item : scan.items) {
            auto* copy = static_cast<tagPDVFromItem*>(shr_MemAlloc(request->heap, sizeof(tagPDVFromItem)));
            *copy = item;
            shr_ListAppend(*fromItems, copy);
        }
    }
    if (firstTable && !scan.items.empty())
        *firstTable = HeapCopy(request, scan.items.front().table);
    Succeed(request);
    return 0;
}

// Reads the select list between SELECT and FROM into column items, whose qualifiers are resolved
// through fromItems. On failure *items is null, so there is nothing for the caller to free.
KZ_API int shr_SqlParseColumns(tagDBRequest* request, const wchar_t* text, ItemList* fromItems, const wchar_t*,
                               ItemList** items, StarCallback expandStar, BOOL* aliasLost)
{
    if (!request || !text || !items)
        return error::Failed;
    *items = nullptr;
    if (aliasLost)
        *aliasLost = FALSE;
    const std::wstring_view view = text;
    const Lexed lexed = sql::Lex(view);
    if (lexed.failed)
        return RefuseLexed(request, lexed);
    const std::vector<Token>& tokens = lexed.tokens;
    // Depth 0 matters with a leading WITH: the selects inside its brackets are passed over and the
    // main one is found.
    size_t first = FindTop(view, tokens, L"select");
    if (first == std::wstring_view::npos)
        return Refuse(request, L"The statement is not a SELECT.", 0, view.size());
    ++first;
    while (first < tokens.size() && (Is(view, tokens[first], L"distinct") || Is(view, tokens[first], L"all")))
        ++first;
    // TOP is skipped only with a number after it, so a column called "top" remains a column.
    if (first + 1 < tokens.size() && Is(view, tokens[first], L"top") && tokens[first + 1].kind == Kind::Number)
        first += 2;
    // A FROM inside brackets, as in "extract(year from d)", is deeper and does not end the list. A
    // select without FROM ends at its next clause or semicolon.
    size_t last = FindTop(view, tokens, L"from", first);
    if (last == std::wstring_view::npos)
        last = ClauseEnd(view, tokens, first);
    const size_t into = FindTop(view, tokens, L"into", first);
    // In "select a into :x from t" the list stops before INTO; an INTO after the FROM does not
    // matter.
    if (into != std::wstring_view::npos && into < last)
        last = into;
    if (last <= first)
        return Refuse(request, L"The SELECT lists no column.", tokens[first - 1].start,
                      tokens[first - 1].end - tokens[first - 1].start);

    *items = shr_ListCreate(request->heap, 0);
    int result = 0;
    SplitList(view, tokens, first, last, [&](size_t start, size_t end) {
        // SplitList cannot be stopped midway, so after a failed callback the remaining items are
        // passed over.
        if (result)
            return;
        auto* item = static_cast<tagPDVColumnItem*>(shr_MemAlloc(request->heap, sizeof(tagPDVColumnItem)));
        item->ascending = 1;
        size_t valueEnd = end;
        // An alias means at least two tokens, so something always stands before it. The alias and
        // an AS are cut off before the value is judged: "a.b as c" is then still a plain
        // reference.
        if (LastIsAlias(view, tokens, start, end)) {
            item->alias = HeapCopy(request, sql::NamePart(view, tokens[end - 1]));
            valueEnd = end - 1;
            if (Is(view, tokens[valueEnd - 1], L"as"))
                --valueEnd;
        }
        FillColumnItem(request, view, tokens, start, valueEnd, fromItems, item);
        const bool star = item->text && wcscmp(item->text, L"*") == 0 && !item->isExpression;
        if (star && expandStar) {
            // The callback adds the columns to the list itself. The star item is freed right
            // after, so the callback must not keep it or add it to the list.
            result = expandStar(request, item, fromItems, *items);
            FreeColumnItem(request->heap, item);
            return;
        }
        shr_ListAppend(*items, item);
    });
    if (result) {
        // Items added before the failure are freed with the list, so no partial list gets out.
        shr_SqlItemsFree(request, *items);
        *items = nullptr;
        return result;
    }
    Succeed(request);
    return 0;
}

// Reads an ORDER BY list, or for any other kind a GROUP BY list. The text may be a whole
// statement, the clause with its keyword, or the bare list.
KZ_API int shr_SqlParseItemList(tagDBRequest* request, const wchar_t* text, ItemList* fromItems, int kind,
                                const wchar_t*, ItemList** items)
{
    if (!request || !text || !items)
        return error::Failed;
    *items = nullptr;
    const std::wstring_view view = text;
    const Lexed lexed = sql::Lex(view);
    if (lexed.failed)
        return RefuseLexed(request, lexed);
    const std::vector<Token>& tokens = lexed.tokens;
    const std::optional<size_t> start = ListStart(view, tokens, kind == clause::OrderBy ? L"order" : L"group", true);
    // A whole statement without the clause has no items; a text without the keyword is the list alone.
    if (!start && !tokens.empty() && (Is(view, tokens[0], L"select") || Is(view, tokens[0], L"with"))) {
        Succeed(request);
        return 0;
    }
    // With no keyword found the text is the list itself and begins at its first token.
    const size_t first = start.value_or(0);
    const size_t last = ClauseEnd(view, tokens, first);
    if (first >= last)
        return Refuse(request, L"The list is empty.", 0, view.size());
    *items = shr_ListCreate(request->heap, 0);
    SplitList(view, tokens, first, last, [&](size_t itemStart, size_t itemEnd) {
        auto* item = static_cast<tagPDVColumnItem*>(shr_MemAlloc(request->heap, sizeof(tagPDVColumnItem)));
        item->ascending = 1;
        if (kind == clause::OrderBy) {
            // NULLS FIRST or LAST, then the direction.
            if (itemEnd - itemStart > 2 && Is(view, tokens[itemEnd - 2], L"nulls"))
                itemEnd -= 2;
            // "a desc nulls last" has lost its last two tokens by now, which brings DESC to the
            // end. At least one token must remain, so a column named "desc" alone is not taken for
            // a direction. Without a direction the item stays ascending.
            if (itemEnd - itemStart > 1
                && (Is(view, tokens[itemEnd - 1], L"asc") || Is(view, tokens[itemEnd - 1], L"desc"))) {
                item->ascending = Is(view, tokens[itemEnd - 1], L"asc");
                --itemEnd;
            }
        }
        FillColumnItem(request, view, tokens, itemStart, itemEnd, fromItems, item);
        shr_ListAppend(*items, item);
    });
    Succeed(request);
    return 0;
}

namespace {

ItemList* ConditionItems(tagDBRequest* request, const std::vector<Condition>& conditions)
{
    ItemList* items = shr_ListCreate(request->heap, 0);
    for (const Condition& condition : conditions) {
        auto* item = static_cast<tagDBCondition*>(shr_MemAlloc(request->heap, sizeof(tagDBCondition)));
        item->left = HeapCopy(request, condition.left);
        // Null tells the reader that there is no right side, whereas a missing connector is an
        // empty text.
        item->right = condition.right.empty() ? nullptr : HeapCopy(request, condition.right);
        item->connector = HeapCopy(request, condition.connector);
        item->op = HeapCopy(request, condition.op);
        item->join = condition.join;
        item->start = int(condition.start);
        item->length = int(condition.end - condition.start);
        shr_ListAppend(items, item);
    }
    // Records the list as handed out; shr_SqlConditionsFree strikes it from the record again, so
    // the list should be freed there.
    Remember(request, items, Handed::ConditionList);
    return items;
}

// Shared by the two exported calls, which differ in keepRead. With it set, a failure still hands
// out the conditions read before the fault, so the caller may get a list and an error together and
// has to free the list even then.
int ParseConditions(tagDBRequest* request, const wchar_t* text, int kind, ItemList** items, int* errorPosition,
                    int* errorLength, bool keepRead)
{
    if (items)
        *items = nullptr;
    if (!request || !text || !items)
        return error::Failed;
    const std::wstring_view view = text;
    const Lexed lexed = sql::Lex(view);
    if (lexed.failed)
        return RefuseLexed(request, lexed, errorPosition, errorLength);
    const std::vector<Token>& tokens = lexed.tokens;
    const std::optional<size_t> start = ListStart(view, tokens, kind == clause::Having ? L"having" : L"where", false);
    // A statement without the clause is no failure: the result is 0 and the list null. Callers
    // must look at the list and not only at the return value.
    if (!start) {
        Succeed(request);
        return 0;
    }
    const size_t last = ClauseEnd(view, tokens, *start);
    if (*start >= last)
        return Refuse(request, L"The clause holds no condition.", tokens[*start - 1].start,
                      tokens[*start - 1].end - tokens[*start - 1].start, errorPosition, errorLength);
    std::vector<Condition> conditions;
    if (ParseConditionList(request, view, tokens, *start, last, conditions, errorPosition, errorLength) != 0) {
        if (keepRead && !conditions.empty()) {
            // The last one read no longer leads to another.
            conditions.back().connector.clear();
            *items = ConditionItems(request, conditions);
        }
        return request->errorCode;
    }
    *items = ConditionItems(request, conditions);
    Succeed(request);
    return 0;
}

} // namespace

// All or nothing: on a failure *items is null, even if some conditions could be read.
KZ_API int shr_SqlParseConditions(tagDBRequest* request, const wchar_t* text, int kind, ItemList** items,
                                  int* errorPosition, int* errorLength)
{
    return ParseConditions(request, text, kind, items, errorPosition, errorLength, false);
}

// For callers that can use part of a clause. In "a = 1 and b" the second condition fails, and the
// list holds "a = 1" without its connector.
KZ_API int shr_SqlParseConditionsRead(tagDBRequest* request, const wchar_t* text, int kind, ItemList** items,
                                      int* errorPosition, int* errorLength)
{
    return ParseConditions(request, text, kind, items, errorPosition, errorLength, true);
}

// Reads a name at the start of scan->text and gives the count of its parts, or -1 if there is
// none. Only the fields that have a part are written, so the caller should pass the others already
// empty. end points behind the name, or at the start of the text when nothing was read.
KZ_API int shr_SqlScanName(tagDBRequest* request, tagPDVNameScan* scan, const wchar_t** end, int)
{
    if (!scan || !scan->text)
        return -1;
    const std::wstring_view view = scan->text;
    const Lexed lexed = sql::Lex(view);
    const std::vector<Token>& tokens = lexed.tokens;
    const std::optional<Name> name = NameAt(view, tokens, 0, tokens.size());
    // A star or an unquoted clause word such as "where" is no name. The name test comes first, as
    // it ensures that there is a tokens[0].
    if (!name || name->parts.back() == L"*" || (tokens[0].kind == Kind::Word && sql::IsClauseWord(view, tokens[0]))) {
        if (end)
            *end = scan->text;
        scan->isExpression = !tokens.empty();
        return -1;
    }
    const std::vector<std::wstring>& parts = name->parts;
    // Turned round, the column or table is at index 0 whatever stands before it. "a.b.c" as a
    // column gives column c, table b and owner a.
    std::vector<std::wstring> reversed(parts.rbegin(), parts.rend());
    if (scan->tableMode) {
        CopyText(scan->table, reversed[0]);
        if (reversed.size() > 1)
            CopyText(scan->owner, reversed[1]);
        if (reversed.size() > 2)
            CopyText(scan->database, reversed[2]);
    } else {
        CopyText(scan->column, reversed[0]);
        if (reversed.size() > 1)
            CopyText(scan->table, reversed[1]);
        if (reversed.size() > 2)
            CopyText(scan->owner, reversed[2]);
        if (reversed.size() > 3)
            CopyText(scan->database, reversed[3]);
        // Tokens after the name make it part of an expression: "a.b + 1" still fills column and
        // table and returns 2, with end behind "b". In table mode the flag is left alone.
        scan->isExpression = name->next < tokens.size();
    }
    if (end)
        *end = scan->text + tokens[name->next - 1].end;
    Succeed(request);
    return int(parts.size());
}

// The request must have the heap on which the list was made, since the items are returned to it. A
// table item holds its names within itself, so one free per item is enough.
KZ_API void shr_SqlTablesFree(tagDBRequest* request, ItemList* fromItems)
{
    Heap* heap = request ? request->heap : nullptr;
    for (void* item = shr_ListFirst(fromItems); item; item = shr_ListNext(fromItems))
        shr_MemFree(heap, item);
    shr_ListDestroy(fromItems);
}

// Frees the lists of shr_SqlParseColumns and shr_SqlParseItemList, whose items have the same form.
KZ_API void shr_SqlItemsFree(tagDBRequest* request, ItemList* items)
{
    Heap* heap = request ? request->heap : nullptr;
    for (void* item = shr_ListFirst(items); item; item = shr_ListNext(items))
        FreeColumnItem(heap, static_cast<tagPDVColumnItem*>(item));
    shr_ListDestroy(items);
}

KZ_API void shr_SqlConditionsFree(tagDBRequest* request, ItemList* conditions)
{
    Heap* heap = request ? request->heap : nullptr;
    // Struck from the record before the memory goes, so the record does not keep a pointer to a
    // freed list.
    if (request && request->layerState)
        StateOf(request)->handed.erase(conditions);
    for (void* item = shr_ListFirst(conditions); item; item = shr_ListNext(conditions)) {
        auto* condition = static_cast<tagDBCondition*>(item);
        for (wchar_t* text : {condition->left, condition->right, condition->connector, condition->op})
            FreeText(heap, text);
        shr_MemFree(heap, condition);
    }
    shr_ListDestroy(conditions);
}

// Reduces each run of blanks to one space and leaves quoted text and block comments as they are.
// It scans the characters itself instead of using Lex, so an unclosed quote or comment does not
// fail but is copied to the end. The result lies on the given heap and belongs to the caller.
KZ_API wchar_t* shr_SqlNormalize(Heap* heap, const wchar_t* text)
{
    if (!text)
        return nullptr;
    const std::wstring_view view = text;
    std::wstring normal;
    // A blank is only noted and written when something follows it. That is why none appears at the
    // start and a run gives just one.
    bool blank = false;
    for (size_t at = 0; at < view.size();) {
        const wchar_t c = view[at];
        if (c == L'\'' || c == L'"' || c == L'[' || c == L'`') {
            const wchar_t close = c == L'[' ? L']' : c;
            size_t end = at + 1;
            // A doubled quote is stepped over in one go, so that its second half is not taken for
            // the end. If no closing quote comes, end stops at the text size, and the min below
            // keeps it there.
            while (end < view.size() && !(view[end] == close && !(end + 1 < view.size() && view[end + 1] == close)))
                end += view[end] == close ? 2 : 1;
            end = std::min(end + 1, view.size());
            if (blank && !normal.empty())
                normal += L' ';
            blank = false;
            normal += view.substr(at, end - at);
            at = end;
            continue;
        }
        if (c == L'-' && at + 1 < view.size() && view[at + 1] == L'-') {
            size_t end = view.find(L'\n', at);
            end = end == std::wstring_view::npos ? view.size() : end;
            if (blank && !normal.empty())
                normal += L' ';
            // The comment keeps its line end, or it would run on over what follows.
            normal += Trim(view.substr(at, end - at));
            normal += L"\r\n";
            blank = false;
            // The line end was consumed with the comment, as one has just been written in its
            // place.
            at = end == view.size() ? end : end + 1;
            continue;
        }
        if (c == L'/' && at + 1 < view.size() && view[at + 1] == L'*') {
            size_t end = view.find(L"*/", at + 2);
            end = end == std::wstring_view::npos ? view.size() : end + 2;
            if (blank && !normal.empty())
                normal += L' ';
            blank = false;
            normal += view.substr(at, end - at);
            at = end;
            continue;
        }
        if (iswspace(c)) {
            blank = true;
            ++at;
            continue;
        }
        // No space is put at the start of a line after a comment: "a -- x", a line end and "  b"
        // become "a -- x", a line end and "b".
        if (blank && !normal.empty() && !normal.ends_with(L'\n'))
            normal += L' ';
        blank = false;
        normal += c;
        ++at;
    }
    // Removes the line end added after a comment that closes the text.
    while (!normal.empty() && iswspace(normal.back()))
        normal.pop_back();
    return shr_StrDup(heap, normal.c_str());
}

// Doubles single quotes so that the text can stand within a quoted SQL text: it's becomes it''s.
// The enclosing quotes are not added.
KZ_API wchar_t* shr_SqlQuoteEscape(Heap* heap, const wchar_t* text)
{
    if (!text)
        return nullptr;
    return shr_StrDup(heap, ReplaceAll(text, L"'", L"''").c_str());
}

// Here statementText carries a pointer to a tagDBJoinText and not a statement. The caller must
// have set it up so, because the cast below cannot check it.
KZ_API int shr_SqlAnsiJoinText(tagDBConnection*, tagDBRequest* request, const int16_t*)
{
    if (!request || !request->statementText)
        return error::Failed;
    // In the ANSI form the join itself goes into the FROM clause (shr_DbOuterJoinText); the condition is a plain one.
    auto* join = reinterpret_cast<tagDBJoinText*>(request->statementText);
    // The length must be positive before it is cast to size_t, where a negative one would turn
    // into a huge room.
    if (!join->output || join->outputLength <= 0)
        return Refuse(request, L"The join has no room for its text.", 0, 0);
    const std::wstring text = std::wstring(OrEmpty(join->left)) + L" " + (join->op && *join->op ? join->op : L"=")
                              + L" " + OrEmpty(join->right);
    // The room includes the closing zero, so an equal length is already too much: "a.id = b.id"
    // has 11 characters and needs 12.
    if (int(text.size()) >= join->outputLength)
        return Refuse(request, L"The join condition is longer than its room.", 0, 0);
    CopyText(join->output, size_t(join->outputLength), text);
    Succeed(request);
    return 0;
}

// Refuses every call. The output is set to null first, so that a caller who ignores the result
// finds no stale pointer.
KZ_API int shr_SqlFromSelectSyntax(tagDBRequest* request, const wchar_t*, wchar_t** sql)
{
    if (sql)
        *sql = nullptr;
    return Refuse(request, L"KZSELECT descriptions are turned into SQL by the SQL painter, not by the database layer.",
                  0, 0);
}

} // namespace kz::db
