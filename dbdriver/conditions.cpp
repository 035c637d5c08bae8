// The conditions of a where or having clause for the query tools (request 238), and one outer-join condition
// written as the server takes it (request 84).

#include "dbdriver/driver.h"

#include "kz/database/sql_scanner.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

namespace kz::qvj {

using namespace db;

namespace {

// The operators after a left operand, in the order they are tried: the first that matches wins.
constexpr const wchar_t* kOperators[] = {L"= all",       L"< all",      L"> all",  L"<= all",   L">= all", L"<> all",
                                         L"= any",       L"< any",      L"> any",  L"<= any",   L">= any", L"<> any",
                                         L"not between", L"not exists", L"not in", L"not like", L"is not", L"=",
                                         L"<=",          L">=",         L"<>",     L"<",        L">",      L"between",
                                         L"exists",      L"in",         L"like",   L"is"};

// One of these words standing where a condition would begin closes the list normally. In "where a
// = 1 order by b" the reader takes "a = 1" with an empty connector, then meets "order" and is
// done.
constexpr const wchar_t* kClauseEnds[] = {L"where", L"group", L"having", L"union", L"for", L"compute", L"order"};

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\n' || c == L'\r' || c == L'\t';
}

void SkipBlanks(const wchar_t*& p)
{
    while (IsBlank(*p))
        ++p;
}

// A prefix test that folds case. Text that ends early is safe to compare, because its terminator
// differs from the next character of the word and stops the loop.
bool StartsNoCase(const wchar_t* p, const wchar_t* word)
{
    for (; *word; ++p, ++word)
        if (towlower(*p) != towlower(*word))
            return false;
    return true;
}

// The conditions of a where or having clause: a scanner that passes over quoted texts and comments up to the
// clause's keyword, then reads left operand, operator, right operand and connector, one condition after another.
class ConditionReader {
public:
    ConditionReader(tagDBRequest* request, const wchar_t* text, int clause)
        : m_request(request), m_text(text), m_clause(clause)
    {
    }

    // Frees a condition that was begun but never reached the list, as happens when a fault is met
    // between its start and its right operand.
    ~ConditionReader() { Discard(m_current); }

    // Drives the states until one of the two end states, then settles who owns the list. On
    // success it goes to the request, and stays null if the keyword was never found. On a fault it
    // is freed and the result is 0 with no error code set here, unless an outer join was seen.
    void Run()
    {
        const wchar_t* p = m_text;
        State state = State::Outside;
        while (state != State::Done && state != State::Failed)
            state = Step(state, p);
        // A parenthesis opened before a left operand and never closed turns a normal end into a
        // fault, so "where (a = 1" is refused.
        if (state == State::Done && m_open > 0)
            state = State::Failed;
        if (state == State::Done) {
            m_request->result = reinterpret_cast<intptr_t>(m_list);
            return;
        }
        if (m_outerJoin) {
            // The conditions read before the fault stay, the last without a connector; the caller hears of it.
            if (m_current && m_current->right)
                Append();
            // The last condition's connector pointed to a condition that could not be read, so it
            // is replaced by an empty text of its own from the same heap, which the list's owner
            // can free like the others.
            if (m_last) {
                FreeText(m_last->connector);
                m_last->connector = shr_StrDup(m_request->heap, L"");
            }
            m_request->errorCode = error::Failed;
            m_request->result = reinterpret_cast<intptr_t>(m_list);
            return;
        }
        if (m_list)
            shr_SqlConditionsFree(m_request, m_list);
        m_request->result = 0;
    }

private:
    enum class State { Outside, InApostrophes, InDoubleQuotes, Comment, ConditionStart, RightOperand, Done, Failed };

    // Runs one state and returns the next. The position is passed by reference, and a step either
    // moves it or changes the state, so the loop in Run comes to an end.
    State Step(State state, const wchar_t*& p)
    {
        switch (state) {
        case State::Outside: return Outside(p);
        case State::InApostrophes:
            // The doubled apostrophe must be tested before the closing one. In 'it''s where' the
            // pair is passed over and the text stays quoted, so the word inside is not taken for
            // the keyword.
            if (p[0] == L'\'' && p[1] == L'\'') {
                p += 2;
                return state;
            }
            if (!*p)
                return State::Done;
            return *p++ == L'\'' ? State::Outside : state;
        case State::InDoubleQuotes:
            if (!*p)
                return State::Done;
            if (p[0] == L'"' && p[1] != L'"') {
                ++p;
                return State::Outside;
            }
            ++p;
            return state;
        case State::Comment:
            if (!*p)
                return State::Done; // a comment left open ends the text
            if (p[0] == L'*' && p[1] == L'/') {
                p += 2;
                return State::Outside;
            }
            ++p;
            return state;
        case State::ConditionStart: return ConditionStart(p);
        case State::RightOperand: return RightOperand(p);
        default: return State::Failed;
        }
    }

    State Outside(const wchar_t*& p)
    {
        if (IsBlank(*p)) {
            ++p;
        } else if (p[0] == L'\'' && p[1] == L'\'') {
            p += 2;
        } else if (p[0] == L'/' && p[1] == L'*') {
            p += 2;
            return State::Comment;
        } else if (*p == L'\'') {
            ++p;
            return State::InApostrophes;
        } else if (*p == L'"') {
            ++p;
            return State::InDoubleQuotes;
        } else if (!*p) {
            return State::Done;
        } else if (!m_list && shr_SqlKeywordAt(m_text, p, m_clause == clause::Having ? L"having" : L"where")) {
            // Six characters on: the keyword and, for "where", the character after it.
            for (int i = 0; i < 6 && *p; ++i)
                ++p;
            SkipBlanks(p);
            m_list = shr_ListCreate(m_request->heap, 0);
            return State::ConditionStart;
        } else {
            ++p;
        }
        return State::Outside;
    }

    State ConditionStart(const wchar_t*& p)
    {
        // Reached when nothing follows the keyword. Outside then sees the terminator and ends the
        // run, so the result is an empty list, not a null one.
        if (!*p)
            return State::Outside;
        // Comments are passed over only ahead of the keyword. One that stands where a condition or
        // a right operand should begin is a fault.
        if (p[0] == L'/' && p[1] == L'*')
            return State::Failed;
        for (const wchar_t* word : kClauseEnds)
            if (shr_SqlWordIs(p, word))
                return State::Done;
        // Kept from before any parentheses, so both the offset and the left text include them. For
        // "where (a = 1)" the start is 6, the left text "(a" and the right text "1".
        const wchar_t* start = p;
        m_current = New();
        m_current->start = static_cast<int32_t>(start - m_text);
        if ((m_open == 0 && (StartsNoCase(p, L"exist") || shr_SqlWordIs(p, L"not"))) || (p[0] == L'(' && p[1] == L')'))
            return State::Failed;
        while (*p == L'(') {
            ++m_open;
            ++p;
            SkipBlanks(p);
        }
        const wchar_t* operand = p;
        while (*p && !IsBlank(*p) && *p != L'=' && *p != L'<' && *p != L'>' && *p != L')' && *p != L'('
               && !(p[0] == L'*' && p[1] == L'='))
            ++p;
        // The left operand must be followed by a blank or an operator. A function call such as
        // "f(x) = 1" is therefore refused at its parenthesis, and so is a condition that begins
        // with an operator.
        if (!*p || *p == L'(' || *p == L')' || p == operand)
            return State::Failed;
        SkipBlanks(p);
        if ((p[0] == L'*' && p[1] == L'=') || (p[0] == L'=' && p[1] == L'*')) {
            // Set before the rest is read, so a later fault keeps the conditions gathered so far.
            // "a *= b" is stored with a plain "=" and join 1, "a =* b" with "=" and join 2.
            m_outerJoin = true;
            m_current->left = Copy(start, p, true);
            m_current->join = p[0] == L'*' ? 1 : 2;
            while (*p && !IsBlank(*p) && *p != L',')
                ++p;
            m_current->op = shr_StrDup(m_request->heap, L"=");
            SkipBlanks(p);
            return State::RightOperand;
        }
        // The order of the table matters here: "is not" comes before "is", so "a is not null"
        // gives the operator "is not" and the right operand "null".
        for (const wchar_t* op : kOperators) {
            if (!shr_SqlWordIs(p, op))
                continue;
            m_current->left = Copy(start, p, true);
            const size_t length = wcslen(op);
            // Copied from the statement and not from the table, so the operator keeps the spelling
            // it was written with.
            m_current->op = Copy(p, p + length, false);
            p += length;
            SkipBlanks(p);
            return State::RightOperand;
        }
        return State::Failed;
    }

    // Reads one right operand, the closing parentheses after it and the connector, then hands the
    // finished condition to the list.
    State RightOperand(const wchar_t*& p)
    {
        if (p[0] == L'/' && p[1] == L'*')
            return State::Failed;
        const wchar_t* operand = p;
        int depth = 0;
        wchar_t quote = 0;
        // The operand ends at a blank or a closing parenthesis that is outside quotes and outside
        // its own parentheses. "(1, 2)" after "in" is thus one operand despite its blank, while
        // the last parenthesis of "(a = 1)" is left for the count of open ones.
        while (*p) {
            if (quote) {
                if (*p == quote) {
                    if (p[1] == quote) {
                        p += 2;
                        continue;
                    }
                    quote = 0;
                }
            } else if (*p == L'\'' || *p == L'"') {
                quote = *p;
            } else if (*p == L'(') {
                ++depth;
            } else if (*p == L')') {
                if (depth == 0)
                    break;
                --depth;
            } else if (IsBlank(*p) && depth == 0) {
                break;
            }
            ++p;
        }
        if (p == operand)
            return State::Failed;
        const wchar_t* end = p;
        if (m_open > 0) {
            SkipBlanks(p);
            // Closes no more than were opened. In "where a = 1)" the extra parenthesis stays, is
            // met as the start of the next condition and makes the run fail.
            while (*p == L')' && m_open > 0) {
                --m_open;
                ++p;
                SkipBlanks(p);
            }
        }
        SkipBlanks(p);
        const wchar_t* connector = L"";
        if (*p && shr_SqlWordIs(p, L"and")) {
            connector = L"and";
            p += 3;
        } else if (*p && shr_SqlWordIs(p, L"or")) {
            connector = L"or";
            p += 2;
        }
        m_current->right = Copy(operand, end, true);
        m_current->connector = shr_StrDup(m_request->heap, connector);
        // The length runs to the end of the right operand, without closing parentheses or
        // connector: 6 for "where (a = 1)", which covers "(a = 1".
        m_current->length = static_cast<int32_t>(end - m_text) - m_current->start;
        Append();
        SkipBlanks(p);
        return *p ? State::ConditionStart : State::Done;
    }

    tagDBCondition* New()
    {
        auto* condition = static_cast<tagDBCondition*>(shr_MemAlloc(m_request->heap, sizeof(tagDBCondition)));
        // Zeroed so that Discard can tell which texts were set when a condition is given up
        // halfway.
        std::memset(condition, 0, sizeof *condition);
        return condition;
    }

    // Passes the current condition to the list and clears the pointer, so the destructor does not
    // free what the list now holds.
    void Append()
    {
        shr_ListAppend(m_list, m_current);
        m_last = m_current;
        m_current = nullptr;
    }

    // Makes a text of its own on the request's heap. Trimming is needed for left operands, whose
    // end is taken after the blanks before the operator were skipped.
    wchar_t* Copy(const wchar_t* from, const wchar_t* to, bool trimEnd)
    {
        while (trimEnd && to > from && IsBlank(to[-1]))
            --to;
        return shr_StrDup(m_request->heap, std::wstring(from, to).c_str());
    }

    void FreeText(wchar_t* text)
    {
        if (text)
            shr_MemFree(m_request->heap, text);
    }

    void Discard(tagDBCondition* condition)
    {
        if (!condition)
            return;
        for (wchar_t* text : {condition->left, condition->right, condition->connector, condition->op})
            FreeText(text);
        shr_MemFree(m_request->heap, condition);
    }

    tagDBRequest* m_request;
    // Start of the whole statement, from which the offsets in the conditions are counted.
    const wchar_t* m_text;
    int m_clause;
    // Null until the keyword is found, which also tells Outside whether to go on looking for it.
    ItemList* m_list = nullptr;
    tagDBCondition* m_current = nullptr;
    tagDBCondition* m_last = nullptr;
    // Parentheses opened ahead of left operands and not yet closed, counted across conditions
    // because a group may span several.
    int m_open = 0;
    bool m_outerJoin = false;
};

} // namespace

// The result is cleared first, so a text of fewer than two characters gives 0. Any clause value
// other than Having is read as a where clause.
void ParseConditions(tagDBRequest* request)
{
    request->argument = 0;
    request->data = 0;
    request->result = 0;
    const wchar_t* text = request->statementText;
    if (!text || !text[0] || !text[1])
        return;
    ConditionReader(request, text, request->data3 == clause::Having ? clause::Having : clause::Where).Run();
}

// Here the request's statement text is really a pointer to a join description, whose output buffer
// receives the condition.
void OuterJoinText(tagDBRequest* request)
{
    auto* join = reinterpret_cast<tagDBJoinText*>(request->statementText);
    tagDBConnection* connection = request->connection;
    if (!join || !join->output)
        return;
    if (connection && (connection->ojSyntaxNative || connection->serverRelease < 3)) {
        const std::wstring left = OrEmpty(join->left), op = OrEmpty(join->op);
        std::wstring text = left;
        // The star goes on the side of the preserved operand. With left "a.id", operator "=" and
        // right "b.id", the text is "a.id *= b.id" if "a.id" is preserved, otherwise "a.id =*
        // b.id".
        text += left == OrEmpty(join->preserved) ? L" *" + op + L" " : L" " + op + L"* ";
        text += OrEmpty(join->right);
        // The length is checked for zero or less before the cast, which would turn a negative into
        // a huge size. Equality also fails, to leave room for the terminator: the 12 characters of
        // "a.id *= b.id" need a length of 13.
        if (join->outputLength <= 0 || text.size() >= static_cast<size_t>(join->outputLength)) {
            Fail(request, L"The join condition is longer than its room.");
            return;
        }
        CopyText(join->output, static_cast<size_t>(join->outputLength), text);
        return;
    }
    const int16_t flags[2] = {1, 0};
    shr_SqlAnsiJoinText(connection, request, flags);
}

} // namespace kz::qvj
