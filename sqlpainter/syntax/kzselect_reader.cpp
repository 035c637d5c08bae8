/*
 * Turns KZSELECT text, or a plain SELECT without tables, into the tables, columns, criteria and
 * retrieval arguments of a context. PDV_ReadKZSelect runs a Reader, which pulls tokens from a
 * Scanner one at a time and appends what each item names to m_context->statement. That pointer is
 * the shared state: Select swaps it while a nested or union statement is read and puts it back
 * afterwards. The order of items matters, because column references are looked up in the tables
 * already read and a numeric ORDER name counts through the columns already selected. An item
 * method that returns false ends the whole reading.
 */
#include "kz/database/request.h"
#include "sqlpainter/model/aliases.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/condense.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "support/text.h"

#include <cwctype>
#include <optional>
#include <string>
#include <vector>

namespace kz {

namespace {

// A WHERE row's left side as a connection with quoted identifiers turned off can take it: when it begins with the
// connection's identifier quote (a double quote when it names none), every such quote is dropped.
std::wstring KzrUnquote(tagPDVContext* context, const std::wstring& left)
{
    const db::tagDBRequest* request = PDV_Request(context);
    // Without a request, or with quoted identifiers still on, the text is returned unchanged.
    if (!request || !request->quotedIdentOff)
        return left;
    const wchar_t identQuote = request->identQuote;
    const wchar_t quote = identQuote ? identQuote : L'"';
    // Leading blanks are passed over for the test only and stay in the result. With a double quote
    // as the quote, "cust"."id" becomes cust.id, while cust."id" is kept because it does not begin
    // with the quote.
    const size_t first = left.find_first_not_of(L' ');
    if (first == std::wstring::npos || left[first] != quote)
        return left;
    std::wstring plain;
    for (const wchar_t c : left) {
        if (c != quote)
            plain += c;
    }
    return plain;
}

constexpr wchar_t kCouldNotReconstructText[] =
    L"Could not reconstruct the statement graphically. \n Do you want to continue in graphic mode?";
// The longest argument value, in characters, that Argument stores.
constexpr size_t kArgValueRoom = 97;

// End means the text is used up. Other covers stray characters and quoted texts that never close;
// no rule below takes it, so such input cannot match an item.
enum class Token { Word, Number, String, Equals, Open, Close, Other, End };

// The tokens of KZSELECT text. Quoted texts come without their quotes: a tilde escapes the next double quote or
// tilde in a double-quoted text, and an apostrophe is doubled in a single-quoted one.
class Scanner {
public:
    // Only a view is kept, so the text has to outlive the scanner.
    explicit Scanner(std::wstring_view text) : m_text(text) {}

    // Reads a token once and keeps it until Take or MoveTo drops it, so looking ahead repeatedly
    // gives the same answer. Looking passes blanks but leaves the token itself in place.
    Token Peek()
    {
        if (!m_ready)
            Read();
        return m_kind;
    }

    // Takes the token when it is of the kind asked for; otherwise it stays.
    std::optional<std::wstring> Take(Token kind)
    {
        if (Peek() != kind)
            return std::nullopt;
        // The next Peek must read afresh, starting just behind the token taken. The value is moved
        // out, which is fine because Read clears it first.
        m_ready = false;
        m_pos = m_end;
        return std::move(m_value);
    }

    // Leaves the caller's string untouched when the next token is not a word.
    bool TakeWord(std::wstring& word)
    {
        auto taken = Take(Token::Word);
        if (taken)
            word = std::move(*taken);
        return taken.has_value();
    }

    // Blanks are skipped first, so the offset returned is the one at which Rest then begins.
    // Callers that need both ask for Position before Rest.
    size_t Position()
    {
        SkipBlanks();
        return m_pos;
    }
    std::wstring_view Rest() const { return m_text.substr(m_pos); }
    // Goes on at an offset found by looking at the raw text. The cached token belongs to the old
    // place and has to be dropped with it.
    void MoveTo(size_t position)
    {
        m_pos = position;
        m_ready = false;
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && iswspace(m_text[m_pos]))
            ++m_pos;
    }

    // Fills m_kind, m_value and m_end for the token at m_pos. m_pos stays at the token's start, so
    // a token that is refused can be asked for again as another kind.
    void Read()
    {
        m_ready = true;
        m_value.clear();
        SkipBlanks();
        size_t i = m_pos;
        if (i >= m_text.size()) {
            m_kind = Token::End;
            m_end = i;
            return;
        }
        const wchar_t c = m_text[i];
        // Words hold letters, digits and underscores but cannot begin with a digit: in a1=2 the
        // word is a1, while 1a gives the number 1 and then the word a.
        if (iswalpha(c) || c == L'_') {
            while (i < m_text.size() && (iswalnum(m_text[i]) || m_text[i] == L'_'))
                m_value += m_text[i++];
            m_kind = Token::Word;
        } else if (iswdigit(c) || ((c == L'-' || c == L'.') && i + 1 < m_text.size() && iswdigit(m_text[i + 1]))) {
            // A sign or point starts a number only when a digit follows, so -12.5 and .5 are one
            // token each but -x begins with Other. Further points are not counted: 1.2.3 is also
            // one number.
            m_value += m_text[i++];
            while (i < m_text.size() && (iswdigit(m_text[i]) || m_text[i] == L'.'))
                m_value += m_text[i++];
            m_kind = Token::Number;
        } else if (c == L'"') {
            ++i;
            while (i < m_text.size() && m_text[i] != L'"') {
                // A tilde before any other character is an ordinary tilde: "a~"b~c" yields a"b~c.
                if (m_text[i] == L'~' && i + 1 < m_text.size() && (m_text[i + 1] == L'"' || m_text[i + 1] == L'~'))
                    ++i;
                m_value += m_text[i++];
            }
            // Running out of text before the closing quote gives Other, so a half-written text is
            // never taken for a value.
            m_kind = i < m_text.size() ? Token::String : Token::Other;
            ++i;
        } else if (c == L'\'') {
            ++i;
            for (;;) {
                if (i >= m_text.size())
                    break;
                if (m_text[i] == L'\'') {
                    // Two apostrophes in a row stand for one and do not end the text: 'it''s'
                    // yields it's.
                    if (i + 1 < m_text.size() && m_text[i + 1] == L'\'') {
                        m_value += L'\'';
                        i += 2;
                        continue;
                    }
                    break;
                }
                m_value += m_text[i++];
            }
            m_kind = i < m_text.size() ? Token::String : Token::Other;
            ++i;
        } else {
            m_kind = c == L'=' ? Token::Equals : c == L'(' ? Token::Open : c == L')' ? Token::Close : Token::Other;
            m_value = c;
            ++i;
        }
        m_end = i;
    }

    std::wstring_view m_text;
    size_t m_pos = 0;
    // Where the cached token ends; it becomes m_pos once the token is taken.
    size_t m_end = 0;
    bool m_ready = false;
    Token m_kind = Token::End;
    std::wstring m_value;
};

// The tokens an attribute's value may be.
constexpr unsigned kText = 1;   // a quoted text
constexpr unsigned kWord = 2;   // yes, no or a type word
// The three values are separate bits, so an attribute can allow several kinds: VALUE of ARG takes
// all three, 1 | 2 | 4 = 7.
constexpr unsigned kNumber = 4; // a number

// One attribute an item accepts, with the mask of token kinds its value may have. NEST carries 0,
// as its value is a whole statement read by the hook.
struct AttributeKind {
    const wchar_t* name;
    unsigned tokens;
};

// The attributes of one item in the order read. Names are compared without regard to case, and
// when a name occurs twice Find returns the first.
struct Attributes {
    std::vector<std::pair<std::wstring, std::wstring>> values;
    const std::wstring* Find(std::wstring_view name) const
    {
        for (const auto& [key, value] : values) {
            if (PDV_EqualNoCase(key, name))
                return &value;
        }
        return nullptr;
    }
};

// Returns whether the word is one of the four known ones; the answer itself goes to *yes, which is
// left alone for any other word.
bool YesWord(std::wstring_view word, bool* yes)
{
    if (PDV_EqualNoCase(word, L"yes") || PDV_EqualNoCase(word, L"true"))
        return *yes = true, true;
    if (PDV_EqualNoCase(word, L"no") || PDV_EqualNoCase(word, L"false"))
        return *yes = false, true;
    return false;
}

// Recursive descent over the items, with one method per item. Query or Body takes the item's word
// and opening parenthesis, the item's method reads what is inside, and the caller then takes the
// closing parenthesis.
class Reader {
public:
    Reader(tagPDVContext* context, std::wstring_view text) : m_context(context), m_scan(text) {}

    // Reads the leading statement and then ARG, ORDER and UNION items until the text ends. With
    // argumentsOnly the text has to start with those items, so an empty text succeeds there but
    // fails otherwise for want of a leading word.
    bool Query(bool argumentsOnly)
    {
        if (!argumentsOnly && !TopSelect())
            return false;
        while (m_scan.Peek() != Token::End) {
            std::wstring word;
            if (!m_scan.TakeWord(word) || !m_scan.Take(Token::Open))
                return false;
            bool done = false;
            if (PDV_EqualNoCase(word, L"ARG"))
                done = Argument();
            else if (PDV_EqualNoCase(word, L"ORDER"))
                done = Order();
            else if (PDV_EqualNoCase(word, L"UNION"))
                done = Union();
            // An unknown word leaves done false and fails just like an item that could not be
            // read.
            if (!done || !m_scan.Take(Token::Close))
                return false;
        }
        return true;
    }

    // Hands the list over and leaves null behind, so the destructor does not free what the caller
    // now owns. Arguments nobody takes are freed with the reader.
    tagPDVArgList* TakeArguments() { return std::exchange(m_args, nullptr); }
    ~Reader() { shr_MemFree(m_context->heap, m_args); }

private:
    bool TopSelect()
    {
        std::wstring word;
        if (!m_scan.TakeWord(word))
            return false;
        if (PDV_EqualNoCase(word, L"SELECT"))
            return PlainSelect();
        if (!PDV_EqualNoCase(word, L"KZSELECT"))
            return false;
        return Select(m_context->statement, true);
    }

    // KZSELECT ( body ): the word is read.
    bool Select(tagPDVStatement* statement, bool top)
    {
        if (!m_scan.Take(Token::Open))
            return false;
        tagPDVStatement* outer = m_context->statement;
        m_context->statement = statement;
        const bool wasTop = m_top;
        m_top = top;
        const bool ok = Body();
        m_top = wasTop;
        m_context->statement = outer;
        if (!ok)
            return false;
        m_scan.Take(Token::Close);
        return true;
    }

    // Reads the items of one statement until something that is not a word turns up. That token is
    // normally the closing parenthesis and is left for Select.
    bool Body()
    {
        for (;;) {
            // An empty selection is written as "*" or "<not specified>".
            SkipEmptySelection();
            std::wstring word;
            if (!m_scan.TakeWord(word))
                return true;
            if (!m_scan.Take(Token::Open))
                return false;
            bool ok = false;
            if (PDV_EqualNoCase(word, L"TABLE"))
                ok = Table();
            else if (PDV_EqualNoCase(word, L"COLUMN"))
                ok = Column(false);
            else if (PDV_EqualNoCase(word, L"COMPUTE"))
                ok = Column(true);
            else if (PDV_EqualNoCase(word, L"JOIN"))
                ok = Join();
            else if (PDV_EqualNoCase(word, L"WHERE"))
                ok = Where();
            else if (PDV_EqualNoCase(word, L"GROUP"))
                ok = Group();
            else if (PDV_EqualNoCase(word, L"HAVING"))
                ok = Having();
            else if (PDV_EqualNoCase(word, L"DISTINCT"))
                ok = (m_context->statement->flags |= stmt_flag::Distinct, true);
            else if (PDV_EqualNoCase(word, L"VERSION"))
                ok = m_scan.Take(Token::Number).has_value();
            if (!ok || !m_scan.Take(Token::Close))
                return false;
        }
    }

    void SkipEmptySelection()
    {
        // These marks are not words, so they are matched on the raw text; as tokens they would end
        // Body before the items behind them. The 15 is the length of "<not specified>".
        const size_t at = m_scan.Position();
        const std::wstring_view rest = m_scan.Rest();
        if (rest.starts_with(L"*"))
            m_scan.MoveTo(at + 1);
        else if (rest.starts_with(L"<not specified>"))
            m_scan.MoveTo(at + 15);
    }

    // name = value pairs up to the first token that is not a word, each value of the kind its name takes; NEST is
    // read by the caller's hook.
    template <typename Nest>
    bool ReadAttributes(Attributes& out, std::initializer_list<AttributeKind> names, Nest nest)
    {
        // Attributes may come in any order. Ending at a non-word is no error here; whether a
        // required name is present is checked by each item's method.
        for (;;) {
            std::wstring key;
            if (m_scan.Peek() != Token::Word)
                return true;
            m_scan.TakeWord(key);
            const AttributeKind* kind = nullptr;
            for (const AttributeKind& name : names) {
                if (PDV_EqualNoCase(key, name.name))
                    kind = &name;
            }
            // A name the item does not list fails the reading instead of being passed over.
            if (!kind || !m_scan.Take(Token::Equals))
                return false;
            // The hook consumes the statement, so nothing is added to out and Find never reports
            // NEST.
            if (PDV_EqualNoCase(key, L"NEST")) {
                if (!nest())
                    return false;
                continue;
            }
            std::optional<std::wstring> value;
            // The kinds are tried in turn. Take leaves a token of another kind in place, so the
            // next attempt still sees it.
            if (kind->tokens & kText)
                value = m_scan.Take(Token::String);
            if (!value && (kind->tokens & kWord))
                value = m_scan.Take(Token::Word);
            if (!value && (kind->tokens & kNumber))
                value = m_scan.Take(Token::Number);
            if (!value)
                return false;
            out.values.emplace_back(std::move(key), std::move(*value));
        }
    }

    bool ReadAttributes(Attributes& out, std::initializer_list<AttributeKind> names)
    {
        // For items without NEST. A NEST among their attributes is already refused as an unlisted
        // name, so the hook is never reached.
        return ReadAttributes(out, names, [] { return false; });
    }

    bool Table()
    {
        Attributes a;
        if (!ReadAttributes(a, {{L"NAME", kText}, {L"ALIAS", kText}, {L"HOLDLOCK", kWord}}))
            return false;
        const std::wstring* name = a.Find(L"NAME");
        if (!name)
            return false;
        std::wstring owner;
        std::wstring table = *name;
        // The first point parts owner from table: sales.orders gives owner sales and table orders.
        // A name without a point is looked up under the current user.
        if (const size_t dot = name->find(L'.'); dot != std::wstring::npos) {
            owner = name->substr(0, dot);
            table = name->substr(dot + 1);
        } else {
            owner = PDV_CurrentUser(m_context);
        }
        db::tagDBTableInfo* desc = PDV_DescribeTable(m_context, owner.c_str(), table.c_str());
        // A table the catalogue lacks fails the reading; the record keeps whatever the database said, and the
        // reading's own message when it said nothing.
        if (!desc)
            return false;
        tagPDVTable* entry = PDV_TableFromDesc(m_context, desc);
        bool holdlock = false;
        // Only yes or true sets the flag; no, false or another word leaves it as it was.
        if (const std::wstring* value = a.Find(L"HOLDLOCK"); value && YesWord(*value, &holdlock) && holdlock)
            entry->flags |= table_flag::Holdlock;
        if (!PDV_ResolveTable(entry, m_context)) {
            // The entry is not on the statement's list yet, so it has to be freed here.
            PDV_FreeTable(entry, m_context);
            return false;
        }
        PDV_ListAppend(&m_context->statement->tables, entry, m_context->heap);
        if (const std::wstring* alias = a.Find(L"ALIAS"); alias && !alias->empty()) {
            if (!entry->realName) {
                // With an alias, name holds the alias and realName the table's own name. The old
                // pointer moves to realName without a copy, so this must come before name is
                // overwritten.
                entry->realName = entry->name;
                entry->name = PDV_HeapText(m_context, *alias);
            } else if (*alias != entry->name) {
                PDV_SetTableName(entry, alias->c_str(), m_context);
            }
        }
        return true;
    }

    // Finds the column a "table.column" reference means among the tables of the current statement
    // only; a nested statement does not see those of the outer one. Returns null when there is no
    // point or no match. Callers get the table's own column entry, not a copy.
    tagPDVColumn* Resolve(std::wstring_view reference)
    {
        const size_t first = reference.find(L'.');
        if (first == std::wstring_view::npos)
            return nullptr;
        const size_t second = reference.find(L'.', first + 1);
        // Splits at the second point when there is one: orders.id gives orders and id,
        // sales.orders.id gives sales.orders and id.
        const size_t split = second == std::wstring_view::npos ? first : second;
        const std::wstring_view tableText = reference.substr(0, split);
        const std::wstring_view columnName = reference.substr(split + 1);
        tagPDVStatement* statement = m_context->statement;
        const auto column = [&](tagPDVTable* table) -> tagPDVColumn* {
            for (tagPDVColumn* c : PDV_Items<tagPDVColumn>(table->columns)) {
                if (PDV_EqualNames(m_context, c->name, columnName))
                    return c;
            }
            return nullptr;
        };
        // Either the alias or the real name matches. The first table that matches decides: when it
        // lacks the column the result is null and later tables are not tried.
        for (tagPDVTable* table : PDV_Items<tagPDVTable>(statement->tables)) {
            if (PDV_EqualNames(m_context, table->name, tableText)
                || (table->realName && PDV_EqualNoCase(table->realName, tableText)))
                return column(table);
        }
        // Second attempt for an owner-qualified reference to a table listed without its owner. The
        // owner is dropped only when it passes the check below, so sales.orders.id does not land
        // on another owner's orders.
        const size_t dot = tableText.find(L'.');
        if (dot == std::wstring_view::npos)
            return nullptr;
        const std::wstring_view owner = tableText.substr(0, dot);
        const std::wstring_view plain = tableText.substr(dot + 1);
        const bool ownOwner = PDV_IsOwnOwner(m_context, owner)
                              || (m_context->dbRequest270 && PDV_EqualNames(m_context, owner, m_context->dbRequest270));
        if (!ownOwner)
            return nullptr;
        for (tagPDVTable* table : PDV_Items<tagPDVTable>(statement->tables)) {
            // A listed name with a point already carries an owner and was compared in full above.
            if (!std::wcschr(table->name, L'.') && PDV_EqualNames(m_context, table->name, plain))
                return column(table);
        }
        return nullptr;
    }

    bool Column(bool computed)
    {
        Attributes a;
        if (!ReadAttributes(a, {{L"NAME", kText}}))
            return false;
        const std::wstring* name = a.Find(L"NAME");
        if (!name)
            return false;
        tagPDVStatement* statement = m_context->statement;
        tagPDVColumn* column = nullptr;
        // A computed column belongs to no table, so a new entry is made; the computed list and the
        // selection then hold the same pointer. A table column has to exist already and only joins
        // the selection.
        if (computed) {
            column = PDV_NewColumnEntry(nullptr, name->c_str(), 12, 0, 0, 0, 1, m_context);
            PDV_ListAppend(&statement->computed, column, m_context->heap);
        } else {
            column = Resolve(*name);
            if (!column)
                return false;
        }
        column->flags |= column_flag::Marked;
        PDV_ListAppend(&statement->selection, column, m_context->heap);
        // Only columns of the outermost statement get an alias here. Columns in nested statements
        // and union members do without, and an alias already present is kept.
        if (m_top && !column->alias && !PDV_AssignColumnAlias(column, m_context))
            return false;
        return true;
    }

    bool Join()
    {
        Attributes a;
        if (!ReadAttributes(
                a, {{L"LEFT", kText}, {L"RIGHT", kText}, {L"OP", kText}, {L"OUTER1", kText}, {L"OUTER2", kText}}))
            return false;
        const std::wstring* left = a.Find(L"LEFT");
        const std::wstring* right = a.Find(L"RIGHT");
        const std::wstring* op = a.Find(L"OP");
        if (!left || !right || !op)
            return false;
        tagPDVColumn* leftColumn = Resolve(*left);
        tagPDVColumn* rightColumn = Resolve(*right);
        if (!leftColumn || !rightColumn)
            return false;
        auto* join = static_cast<tagPDVJoin*>(shr_MemAlloc(m_context->heap, sizeof(tagPDVJoin)));
        // At most two characters are taken, enough for operators such as <= or <>.
        op->copy(join->opText, 2);
        join->opId = PDV_JoinOperatorId(join->opText);
        // Only the presence of OUTER1 or OUTER2 counts, not its value; OUTER1 wins when both are
        // given.
        join->outerKind = a.Find(L"OUTER1")   ? outer_kind::KeepLeft
                          : a.Find(L"OUTER2") ? outer_kind::KeepRight
                                              : outer_kind::Inner;
        join->leftColumn = leftColumn;
        join->rightColumn = rightColumn;
        PDV_ListAppend(&m_context->statement->joins, join, m_context->heap);
        return true;
    }

    // Builds a row for WHERE and HAVING alike. An attribute that was not given becomes a null
    // pointer, and a row without LOGIC is joined by And.
    tagPDVCriterion* Criterion(const Attributes& a)
    {
        tagPDVCriterion* criterion = PDV_NewCriterion(m_context);
        const auto copy = [&](const wchar_t* name) -> wchar_t* {
            const std::wstring* value = a.Find(name);
            return value ? PDV_HeapText(m_context, *value) : nullptr;
        };
        criterion->left = copy(L"EXP1");
        criterion->right = copy(L"EXP2");
        criterion->opText = copy(L"OP");
        criterion->logicText = copy(L"LOGIC");
        criterion->op = PDV_OperatorCode(criterion->opText ? criterion->opText : L"");
        criterion->logic = criterion->logicText ? PDV_LogicCode(criterion->logicText) : logic::And;
        return criterion;
    }

    // Reads one row, either an expression on both sides or a nested KZSELECT in place of the right
    // one. Only OP is required.
    bool Where()
    {
        Attributes a;
        tagPDVStatement* nested = nullptr;
        const auto readNest = [&] {
            std::wstring word;
            if (nested || !m_scan.TakeWord(word) || !PDV_EqualNoCase(word, L"KZSELECT"))
                return false;
            // nested is set before its contents are read, so a failure halfway through still
            // reaches the release below. The check above refuses a second NEST, which would
            // otherwise lose the first statement.
            nested = PDV_NewStatement(m_context->statementKind, m_context);
            return Select(nested, false);
        };
        const bool ok = ReadAttributes(
            a, {{L"EXP1", kText}, {L"EXP2", kText}, {L"OP", kText}, {L"LOGIC", kText}, {L"NEST", 0}}, readNest);
        if (!ok || !a.Find(L"OP")) {
            PDV_ReleaseStatement(nested, m_context);
            return false;
        }
        tagPDVCriterion* criterion = Criterion(a);
        if (criterion->left) {
            // KzrUnquote returns a string of its own, so the old heap text can be freed before the
            // new one is stored.
            const std::wstring left = KzrUnquote(m_context, criterion->left);
            shr_MemFree(m_context->heap, criterion->left);
            criterion->left = PDV_HeapText(m_context, left);
        }
        if (nested) {
            criterion->nested = nested;
            // The right side becomes the SQL of the nested statement, replacing an EXP2 given
            // beside it. When no SQL comes back, the right side stays as read.
            const std::wstring sql = PDV_NestedSqlText(nested, m_context);
            if (!sql.empty()) {
                shr_MemFree(m_context->heap, criterion->right);
                criterion->right = PDV_HeapText(m_context, sql);
            }
        }
        PDV_ListAppend(&m_context->statement->where, criterion, m_context->heap);
        return true;
    }

    bool Having()
    {
        Attributes a;
        if (!ReadAttributes(a, {{L"EXP1", kText}, {L"EXP2", kText}, {L"LOGIC", kText}, {L"OP", kText}}))
            return false;
        // Unlike WHERE, a HAVING row needs both sides as well as the operator.
        if (!a.Find(L"EXP1") || !a.Find(L"EXP2") || !a.Find(L"OP"))
            return false;
        PDV_ListAppend(&m_context->statement->having, Criterion(a), m_context->heap);
        return true;
    }

    bool Group()
    {
        Attributes a;
        if (!ReadAttributes(a, {{L"ALL", kWord}, {L"NAME", kText}}))
            return false;
        tagPDVStatement* statement = m_context->statement;
        // ALL only switches the flag and adds no column; a NAME in the same item is not looked at.
        // Grouping columns therefore come in GROUP items of their own.
        if (const std::wstring* all = a.Find(L"ALL")) {
            bool yes = false;
            if (!YesWord(*all, &yes))
                return false;
            statement->flags =
                yes ? statement->flags | stmt_flag::GroupByAll : statement->flags & ~stmt_flag::GroupByAll;
            return true;
        }
        const std::wstring* name = a.Find(L"NAME");
        tagPDVColumn* column = name ? Resolve(*name) : nullptr;
        if (!column)
            return false;
        PDV_ListAppend(&statement->groupBy, column, m_context->heap);
        return true;
    }

    bool Order()
    {
        Attributes a;
        if (!ReadAttributes(a, {{L"NAME", kText}, {L"ASC", kWord}}))
            return false;
        const std::wstring* name = a.Find(L"NAME");
        if (!name)
            return false;
        tagPDVStatement* statement = m_context->statement;
        tagPDVColumn* column = Resolve(*name);
        // A name that is no column reference may be a position in the selection, of up to four
        // digits: "2" means the second selected column. The limit keeps the number at 9999 or
        // less.
        if (!column && name->size() <= 4 && !name->empty()
            && name->find_first_not_of(L"0123456789") == std::wstring::npos)
            column = static_cast<tagPDVColumn*>(PDV_ListItemAt(statement->selection, PDV_TextToInt(name->c_str())));
        if (!column)
            return false;
        // Without ASC the order is descending.
        bool ascending = false;
        if (const std::wstring* asc = a.Find(L"ASC"); asc && !YesWord(*asc, &ascending))
            return false;
        column->sortOrder = ascending ? sort_order::Ascending : sort_order::Descending;
        // A column named twice stays on the list once, in its first place, but takes the direction
        // given last.
        if (!PDV_ListFind(statement->orderBy, column))
            PDV_ListAppend(&statement->orderBy, column, m_context->heap);
        return true;
    }

    bool Argument()
    {
        Attributes a;
        if (!ReadAttributes(a, {{L"NAME", kText}, {L"TYPE", kWord}, {L"VALUE", kText | kWord | kNumber}}))
            return false;
        const std::wstring* name = a.Find(L"NAME");
        if (!name)
            return false;
        // An argument without TYPE is a number; a type word that PDV_ArgTypeCode answers with 0
        // fails the reading.
        int type = arg_type::Number;
        if (const std::wstring* word = a.Find(L"TYPE")) {
            type = PDV_ArgTypeCode(*word);
            if (type == 0)
                return false;
        }
        tagPDVArgument* arg = PDV_AppendArgument(&m_args, m_context);
        // The name is cut to leave room for the terminator.
        name->copy(arg->name, kPDVArgNameLength - 1);
        arg->type = static_cast<BYTE>(type);
        // A value longer than kArgValueRoom is not stored at all rather than cut, and the argument
        // is kept without it.
        if (const std::wstring* value = a.Find(L"VALUE"); value && value->size() <= kArgValueRoom)
            value->copy(arg->value, kPDVArgValueLength - 1);
        return true;
    }

    bool Union()
    {
        std::wstring word;
        if (!m_scan.TakeWord(word) || !PDV_EqualNoCase(word, L"KZSELECT"))
            return false;
        tagPDVStatement* member = PDV_NewStatement(m_context->statementKind, m_context);
        // The member joins the list before it is read, so unlike a nested statement in Where it
        // already has an owner if the reading fails.
        PDV_ListAppend(&m_context->statement->unions, member, m_context->heap);
        return Select(member, false);
    }

    // SELECT expression, expression ... then ORDER and ARG items: a statement without tables.
    bool PlainSelect()
    {
        const size_t start = m_scan.Position();
        const std::wstring_view rest = m_scan.Rest();
        size_t end = rest.size();
        int depth = 0;
        wchar_t quote = 0;
        std::vector<std::wstring> items(1);
        for (size_t i = 0; i < rest.size(); ++i) {
            const wchar_t c = rest[i];
            if (quote) {
                // Inside double quotes the tilde is dropped and the next character is taken as it
                // is, so an escaped quote does not close the text.
                if (c == L'~' && quote == L'"' && i + 1 < rest.size()) {
                    items.back() += rest[++i];
                    continue;
                }
                if (c == quote)
                    quote = 0;
            } else if (c == L'"' || c == L'\'') {
                quote = c;
            } else if (c == L'(') {
                ++depth;
            } else if (c == L')') {
                --depth;
            } else if (depth == 0 && c == L',') {
                // Only commas outside quotes and parentheses part expressions; the others belong
                // to a function call or a text.
                items.emplace_back();
                // The list ends at a blank directly followed by ORDER( or ARG( outside quotes and
                // parentheses. The parenthesis must touch the word, which keeps a name such as
                // order_no from ending it.
                continue;
            } else if (depth == 0 && c == L' '
                       && (PDV_StartsNoCase(rest.substr(i + 1), L"ORDER(")
                           || PDV_StartsNoCase(rest.substr(i + 1), L"ARG("))) {
                end = i;
                break;
            }
            items.back() += c;
        }
        tagPDVStatement* statement = m_context->statement;
        for (const std::wstring& item : items) {
            const std::wstring_view expression = PDV_Trim(item);
            // The marks of an empty selection and blank items add no column.
            if (expression.empty() || expression == L"*" || expression == L"<not specified>")
                continue;
            tagPDVColumn* column =
                PDV_NewColumnEntry(nullptr, std::wstring(expression).c_str(), 12, 0, 0, 0, 1, m_context);
            PDV_ListAppend(&statement->computed, column, m_context->heap);
            PDV_ListAppend(&statement->selection, column, m_context->heap);
            PDV_AssignColumnAlias(column, m_context);
        }
        // end counts from start, so the sum is an offset in the whole text. It points at the blank
        // before the first ORDER or ARG item, or at the end of the text.
        m_scan.MoveTo(start + end);
        return true;
    }

    tagPDVContext* m_context;
    Scanner m_scan;
    tagPDVArgList* m_args = nullptr;
    // True while the outermost statement is read; Column uses it to decide on aliases.
    bool m_top = true;
};

} // namespace

// Returns 0 on success and 1 on failure. Items are appended to the statement the context already
// has, and one is created only when it has none. A null text is read as an empty one.
int PDV_ReadKZSelect(const wchar_t* text, tagPDVContext* context, int argumentsOnly)
{
    if (!context->statement)
        context->statement = PDV_NewStatement(context->statementKind ? context->statementKind : stmt::Select, context);
    // Readers of one text share one description cache, which goes when the text is read.
    const bool ok = [&] {
        Reader reader(context, text ? text : L"");
        if (!reader.Query(argumentsOnly != 0))
            return false;
        // In the other cases the arguments are still read, and so still checked, but go with the
        // reader and the context keeps its old ones. When they are replaced, a text without ARG
        // items leaves the context with none.
        if (context->statementKind == stmt::Query || context->conversionOnly || argumentsOnly) {
            shr_MemFree(context->heap, context->retrievalArgs);
            context->retrievalArgs = reader.TakeArguments();
            // Posted rather than sent, so this function does not wait for the window to handle it.
            if (context->painterWindow)
                PostMessageW(context->painterWindow, PDV_MSG_RELOAD, 0, 0);
        }
        return true;
    }();
    // Runs on failure too, and only after the reader is gone.
    PDV_FreeTableCache(context);
    context->workspaceMode = workspace_mode::Select;
    if (!ok)
        PDV_SetRequestError(context, PDV_TEXT_COULD_NOT_RECONSTRUCT, kCouldNotReconstructText);
    return ok ? 0 : 1;
}

} // namespace kz
