/*
 * Reads one SELECT text into the statement model held by the context, after the database has
 * accepted it. PDV_ParseSQL leads to ParseSql, which readies the statement, blanks line breaks,
 * turns arguments into markers and runs SelectParser over a shared tagPDVParseState. The FROM pass
 * must run first, because the later passes look their columns up among the tables it appended, and
 * the select list must precede GROUP BY and ORDER BY, which refer to its entries. Nested selects
 * and union members come back through ParseSql with the context's statement swapped out and
 * restored afterwards. The answer is null on success, otherwise a message on the context's heap.
 */
#include "sqlpainter/syntax/sql_parser.h"
#include "kz/database/layer.h"
#include "kz/database/request_codes.h"
#include "kz/database/site.h"
#include "kz/database/sql_scanner.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/aliases.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/arguments.h"
#include "sqlpainter/syntax/condense.h"
#include "sqlpainter/syntax/parse_state.h"
#include "sqlpainter/syntax/texts.h"
#include "support/handles.h"
#include "support/text.h"

#include <cwctype>

namespace kz {

using namespace db;

namespace {

constexpr int kPartialConversion = 4523;
// Set when an output name would be lost. Failure exempts it from the branch that answers with the
// database's own message, so the alias text is shown instead.
constexpr int kAliasLost = 4536;
// Counted in characters. Message cuts its text to this length, whatever the caller put together.
constexpr size_t kMessageRoom = 999;

// Covers these four characters and no others, so a no-break space counts as text here, whereas
// iswspace may be used elsewhere with a wider meaning.
bool IsBlankChar(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

} // namespace

// The index i must lie inside the text, since text[i] is read without a test. When something does
// start at i the answer is greater than i, which is why callers test end != i and can rely on
// moving forward.
size_t PDV_SkipQuoted(std::wstring_view text, size_t i)
{
    const wchar_t c = text[i];
    if (c == L'\'' || c == L'"' || c == L'[') {
        const wchar_t close = c == L'[' ? L']' : c;
        for (size_t j = i + 1; j < text.size(); ++j) {
            if (text[j] == close) {
                // A doubled quote is part of the literal: in 'it''s' the quote at index 3 is
                // followed by another, both are passed, and the answer is 7. A bracketed name ends
                // at its first closing bracket instead.
                if (close != L']' && j + 1 < text.size() && text[j + 1] == close) {
                    ++j;
                    continue;
                }
                return j + 1;
            }
        }
        // An unclosed literal takes the rest of the text, so the loops of the callers still end.
        return text.size();
    }
    if (c == L'-' && i + 1 < text.size() && text[i + 1] == L'-') {
        const size_t end = text.find_first_of(L"\r\n", i);
        // The answer is the index of the line break itself, not the one after it;
        // PDV_BlankLineBreaks depends on finding the break there.
        return end == std::wstring_view::npos ? text.size() : end;
    }
    if (c == L'/' && i + 1 < text.size() && text[i + 1] == L'*') {
        const size_t end = text.find(L"*/", i + 2);
        return end == std::wstring_view::npos ? text.size() : end + 2;
    }
    return i;
}

// Each character is replaced by exactly one, so positions and lengths in the result are also those
// of the text passed in. Tabs and breaks inside literals, quoted names and block comments stay as
// they are.
std::wstring PDV_BlankLineBreaks(std::wstring_view text)
{
    std::wstring out(text);
    for (size_t i = 0; i < out.size();) {
        const size_t end = PDV_SkipQuoted(out, i);
        // A dash with an end beyond it can only be a line comment, because a single minus skips
        // nothing.
        if (end != i) {
            // The line break that ends a comment stays, or the comment would run on.
            const bool lineComment = out[i] == L'-';
            i = end;
            // Steps over the whole run of breaks behind the comment, so a carriage return and its
            // line feed both stay, and so do empty lines that follow directly.
            while (lineComment && i < out.size() && (out[i] == L'\r' || out[i] == L'\n'))
                ++i;
            continue;
        }
        if (out[i] == L'\t' || out[i] == L'\r' || out[i] == L'\n')
            out[i] = L' ';
        ++i;
    }
    return out;
}

// Answers true for a text whose first word is SELECT and which holds one statement. A text that
// opens with a bracket or with WITH is refused, because nothing but blanks and comments is passed
// over before the word.
bool PDV_IsSingleQuery(std::wstring_view text)
{
    size_t i = 0;
    // Blanks and comments before the first word.
    for (;;) {
        while (i < text.size() && IsBlankChar(text[i]))
            ++i;
        // Limited to the characters that open comments. A leading literal or quoted name must not
        // be skipped, or the SELECT behind it would be taken for the first word.
        if (i < text.size() && (text[i] == L'-' || text[i] == L'/')) {
            const size_t end = PDV_SkipQuoted(text, i);
            if (end != i) {
                i = end;
                continue;
            }
        }
        break;
    }
    // The word must end after six letters: "selection" fails on its seventh character, while
    // "select*" and "select(" pass.
    if (!PDV_StartsNoCase(text.substr(i), L"select")
        || (i + 6 < text.size() && (iswalnum(text[i + 6]) || text[i + 6] == L'_')))
        return false;
    return PDV_IsSingleStatement(text.substr(i));
}

// A semicolon inside a literal, quoted name or comment does not end the statement. "select 1; --
// done" is single, "select 1; select 2" fails at the second s, and an empty text passes.
bool PDV_IsSingleStatement(std::wstring_view text)
{
    // Nothing but blanks and comments may follow a statement terminator.
    size_t i = 0;
    bool ended = false;
    for (; i < text.size();) {
        const size_t end = PDV_SkipQuoted(text, i);
        // After the terminator a comment may follow, but a literal or a quoted name is content and
        // makes the text more than one statement.
        const bool comment = end != i && (text[i] == L'-' || text[i] == L'/');
        if (end != i) {
            if (ended && !comment)
                return false;
            i = end;
            continue;
        }
        // Repeated terminators are accepted, because a further semicolon just sets the mark again.
        if (text[i] == L';')
            ended = true;
        else if (ended && !IsBlankChar(text[i]))
            return false;
        ++i;
    }
    return true;
}

namespace {

// The copy belongs to the caller, who releases it on the context's heap, as ParseSql and the
// nested read do when they drop a message.
wchar_t* Message(tagPDVContext* context, std::wstring_view text)
{
    return PDV_HeapText(context, text.substr(0, kMessageRoom));
}

std::wstring Text(TextId id)
{
    return LoadText(id);
}

} // namespace

// Answers null when nothing matches. The result is the model's own column and not a copy, so flags
// set on it show wherever that column is listed.
tagPDVColumn* PDV_FindColumnRef(tagPDVParseState& state, std::wstring_view owner, std::wstring_view table,
                                std::wstring_view column)
{
    tagPDVContext* context = state.painter;
    tagPDVStatement* statement = context->statement;
    const auto inTable = [&](tagPDVTable* t) -> tagPDVColumn* {
        for (tagPDVColumn* c : PDV_Items<tagPDVColumn>(t->columns)) {
            if (PDV_EqualNames(context, c->name, column))
                return c;
        }
        return nullptr;
    };
    // Without a table the first table in list order that has the column wins, and just the
    // comparison of the data source is used, with no second round that ignores case.
    if (table.empty()) {
        for (tagPDVTable* t : PDV_Items<tagPDVTable>(statement->tables)) {
            if (tagPDVColumn* c = inTable(t))
                return c;
        }
        return nullptr;
    }
    const bool ownOwner = PDV_IsOwnOwner(context, owner);
    // Names as the data source compares them first; then, since the database took the statement, a name written
    // in another case than the catalogue's (an unquoted name, which the database folds).
    for (const bool exact : {true, false}) {
        const auto equal = [&](std::wstring_view a, std::wstring_view b) {
            return exact ? PDV_EqualNames(context, a, b) : PDV_EqualNoCase(a, b);
        };
        for (tagPDVTable* t : PDV_Items<tagPDVTable>(statement->tables)) {
            // A model name with a period carries its owner. For "dbo.emp" the table part must
            // equal emp, and an owner is compared only if the reference gives one, so both emp.id
            // and dbo.emp.id find it.
            const std::wstring_view name = t->name;
            const size_t dot = name.find(L'.');
            bool matches = false;
            if (dot != std::wstring_view::npos) {
                matches = equal(name.substr(dot + 1), table) && (owner.empty() || equal(name.substr(0, dot), owner));
            } else if (ownOwner
                       || (!exact
                           && (PDV_EqualNoCase(owner, PDV_CurrentUser(context))
                               || PDV_EqualNoCase(owner, PDV_ConnectedUser(context))))) {
                // This branch handles names without a period, which are the user's own tables and
                // aliases. Once FromPass has applied an alias, name holds the alias and realName
                // the table, so either one may qualify a column.
                matches = equal(name, table) || (t->realName && PDV_EqualNoCase(t->realName, table));
            }
            if (!matches)
                continue;
            if (tagPDVColumn* c = inTable(t))
                return c;
            // In the exact round, a matching table that lacks the column ends the round but not
            // the search, since the column may merely be written in another case.
            if (exact)
                break;
            // In the second round the first matching table decides: the column is found there
            // regardless of case, or the answer is null without a look at later tables.
            for (tagPDVColumn* c : PDV_Items<tagPDVColumn>(t->columns)) {
                if (PDV_EqualNoCase(c->name, column))
                    return c;
            }
            return nullptr;
        }
    }
    return nullptr;
}

namespace {

// Splits "a.b.c" into owner, table and column; the part after the last of at most two periods is the column.
void SplitColumnText(std::wstring_view text, std::wstring& owner, std::wstring& table, std::wstring& column)
{
    // The column is not cleared because both ways through the function assign it.
    owner.clear();
    table.clear();
    // For "dbo.emp.id" the last period is at 7, which gives the column id and leaves "dbo.emp";
    // its last period at 3 gives the owner dbo and the table emp. With four parts the owner keeps
    // the first two.
    const size_t last = text.rfind(L'.');
    if (last == std::wstring_view::npos) {
        column = text;
        return;
    }
    column = text.substr(last + 1);
    const std::wstring_view qualifier = text.substr(0, last);
    const size_t dot = qualifier.rfind(L'.');
    if (dot == std::wstring_view::npos) {
        table = qualifier;
    } else {
        owner = qualifier.substr(0, dot);
        table = qualifier.substr(dot + 1);
    }
}

// Opening minus closing brackets outside literals and comments; null counts as 0. The result may
// be negative: "(a.x" gives 1 and "b.y)" gives -1, and AddConditions adds them up over the items
// to know how deep each one stands.
int NetParentheses(const wchar_t* text)
{
    int depth = 0;
    std::wstring_view t = text ? text : L"";
    for (size_t i = 0; i < t.size();) {
        const size_t end = PDV_SkipQuoted(t, i);
        if (end != i) {
            i = end;
            continue;
        }
        depth += t[i] == L'(' ? 1 : t[i] == L')' ? -1 : 0;
        ++i;
    }
    return depth;
}

// Takes off every bracket at the front and at the back without pairing them, so "((a.x" becomes
// "a.x" but "f(x)" becomes "f(x". That suits the search for a plain column name and nothing that
// writes text back. The view looks into the caller's text.
std::wstring_view StripParentheses(const wchar_t* text)
{
    std::wstring_view t = text ? text : L"";
    for (;;) {
        t = PDV_Trim(t);
        if (!t.empty() && t.front() == L'(')
            t.remove_prefix(1);
        else
            break;
    }
    for (;;) {
        t = PDV_Trim(t);
        if (!t.empty() && t.back() == L')')
            t.remove_suffix(1);
        else
            break;
    }
    return t;
}

// The column that one side of a condition names, or null for an expression or an unknown column.
tagPDVColumn* ConditionColumn(tagPDVParseState& state, const wchar_t* side)
{
    if (!side)
        return nullptr;
    // A terminated copy is needed, because the scanner reads a C string while the stripped view
    // may stop before the end of the side.
    std::wstring copy(StripParentheses(side));
    // The outer-join mark after a column ("b.y(+)", its closing bracket gone with the others) is no part of the name.
    if (copy.ends_with(L"(+"))
        copy = std::wstring(PDV_Trim(std::wstring_view(copy).substr(0, copy.size() - 2)));
    if (copy.empty())
        return nullptr;
    tagPDVNameScan scan{};
    scan.text = copy.c_str();
    scan.tableMode = 0;
    const wchar_t* end = nullptr;
    // Anything the scanner cannot read, or reads as an expression, is no column; AddConditions
    // then keeps the condition as a criterion.
    if (shr_SqlScanName(state.request, &scan, &end, 0) < 0 || scan.isExpression)
        return nullptr;
    // The name must be all of the side: "a.x + 1" is an expression.
    if (end && !PDV_Trim(end).empty())
        return nullptr;
    return PDV_FindColumnRef(state, scan.owner, scan.table, scan.column);
}

// The comparison is exact, so the operator must come in trimmed. Others such as LIKE or IN are
// left out, and their conditions stay criteria even between two columns.
bool IsJoinOperator(std::wstring_view op)
{
    for (const wchar_t* candidate : {L"=", L"<>", L"<", L">", L"<=", L">=", L"*=", L"=*"}) {
        if (op == candidate)
            return true;
    }
    return false;
}

// Appends the join to the context's current statement at once, so both columns must have been
// resolved before the call. The outer kind is left to the caller, and both callers set it directly
// afterwards.
tagPDVJoin* NewJoin(tagPDVContext* context, tagPDVColumn* left, tagPDVColumn* right, std::wstring_view op)
{
    auto* join = static_cast<tagPDVJoin*>(shr_MemAlloc(context->heap, sizeof(tagPDVJoin)));
    // The operators that reach the model have at most two characters; the code below is derived
    // from this copy, so text and code agree.
    op.substr(0, 2).copy(join->opText, 2);
    join->opId = PDV_JoinOperatorId(join->opText);
    join->leftColumn = left;
    join->rightColumn = right;
    PDV_ListAppend(&context->statement->joins, join, context->heap);
    return join;
}

// Declared ahead because the two call each other: reading a nested select makes criteria, and each
// of these may hold a further select.
void PDV_ParseNestedCriterion(tagPDVParseState& state, tagPDVCriterion* criterion);

// A bracket that opens the left side and is closed only by the one that ends the right side encloses the one
// condition: the writer brackets each row itself, so the pair is not kept in the texts, where every conversion
// would move it further in.
void DropEnclosingPair(std::wstring& left, std::wstring& right)
{
    // Tells whether the first bracket is still open at the end of the text. "(a.x" stays at depth
    // 1 and passes, while "(a) + (b" falls to 0 after the first closing bracket and fails,
    // although it ends at depth 1.
    const auto opensUnclosed = [](std::wstring_view text) {
        int depth = 0;
        for (size_t i = 0; i < text.size();) {
            if (const size_t end = PDV_SkipQuoted(text, i); end != i) {
                i = end;
                continue;
            }
            depth += text[i] == L'(' ? 1 : text[i] == L')' ? -1 : 0;
            if (depth == 0)
                return false;
            ++i;
        }
        return depth > 0;
    };
    // One pair goes per turn, so "((a.x" with "b.y))" becomes "(a.x" with "b.y)" and then "a.x"
    // with "b.y". The loop stops as soon as either side does not belong to an enclosing pair.
    for (;;) {
        const std::wstring_view l = PDV_Trim(left);
        const std::wstring_view r = PDV_Trim(right);
        if (l.empty() || r.empty() || l.front() != L'(' || r.back() != L')' || !opensUnclosed(l))
            return;
        // Read backwards with the brackets swapped, the right side can take the same test. "b.y)"
        // turns into "(y.b" and passes; "f(b.y)" turns into "(y.b)f", reaches depth 0 and keeps
        // its bracket, which belongs to the call.
        std::wstring reversed(r.rbegin(), r.rend());
        for (wchar_t& c : reversed)
            c = c == L'(' ? L')' : c == L')' ? L'(' : c;
        if (!opensUnclosed(reversed))
            return;
        // The new string is complete before it is assigned, which matters because l looks into
        // left itself.
        left = std::wstring(PDV_Trim(l.substr(1)));
        right = std::wstring(PDV_Trim(r.substr(0, r.size() - 1)));
    }
}

// Copies the texts to the context's heap, so that the scanner's list can be freed while the
// criterion lives on. The criterion is not linked in yet: the caller appends it to the WHERE or
// the HAVING list.
tagPDVCriterion* PDV_CriterionFromItem(tagPDVParseState& state, const tagDBCondition* item)
{
    tagPDVContext* context = state.painter;
    tagPDVCriterion* criterion = PDV_NewCriterion(context);
    std::wstring leftText = item->left ? item->left : L"";
    std::wstring rightText = item->right ? item->right : L"";
    DropEnclosingPair(leftText, rightText);
    // A side the scanner left null stays null and does not become an empty text.
    criterion->left = item->left ? PDV_HeapText(context, leftText) : nullptr;
    criterion->right = item->right ? PDV_HeapText(context, rightText) : nullptr;
    criterion->opText = item->op ? shr_StrDup(context->heap, item->op) : nullptr;
    // The connector stands after its condition and leads to the next one. An empty one leaves no
    // text, and the logic code then falls back to AND.
    if (item->connector && *item->connector)
        criterion->logicText = shr_StrDup(context->heap, item->connector);
    criterion->op = PDV_OperatorCode(item->op ? item->op : L"");
    criterion->logic = criterion->logicText ? PDV_LogicCode(criterion->logicText) : logic::And;
    // Only in this host is a select on the right side opened up as a statement of its own;
    // elsewhere it stays plain text.
    if (criterion->right && context->shellContext && (context->shellContext->modeFlags & mode::EclipseHosted))
        PDV_ParseNestedCriterion(state, criterion);
    return criterion;
}

wchar_t* ParseSql(const wchar_t* text, tagPDVContext* context, int offerGraphic, tagPDVStatement* head);

// A criterion whose right side is a select in brackets is read as a nested statement; one that does not parse keeps
// its text as written.
void PDV_ParseNestedCriterion(tagPDVParseState& state, tagPDVCriterion* criterion)
{
    tagPDVContext* context = state.painter;
    std::wstring copy = criterion->right;
    const std::wstring_view trimmed = PDV_Trim(copy);
    if (trimmed.empty() || trimmed.front() != L'(')
        return;
    copy = std::wstring(trimmed.substr(1));
    // Cuts at the last closing bracket, so "(select x from t)" leaves "select x from t" and
    // brackets inside the select are kept.
    if (const size_t close = copy.rfind(L')'); close != std::wstring::npos)
        copy.erase(close);
    if (!PDV_StartsNoCase(PDV_Trim(copy), L"select"))
        return;
    // The outer statement must be out of the context during the read. ParseSql empties and reuses
    // a statement that it finds there, which would wipe out the one being built.
    tagPDVStatement* saved = context->statement;
    const int reading = context->readingSyntax;
    context->statement = nullptr;
    // While this is set, SelectListPass assigns no column aliases, so the inner select gets none.
    context->readingSyntax = 1;
    wchar_t* message = ParseSql(copy.c_str(), context, 0, nullptr);
    tagPDVStatement* nested = context->statement;
    // Put back before the outcome is looked at, so that success and failure both leave the context
    // with the outer statement.
    context->statement = saved;
    context->readingSyntax = reading;
    if (!message && nested) {
        criterion->nested = nested;
        nested->kind = stmt::NestedSelect;
        // The condensing works in place and may shorten the text without the string knowing, hence
        // the new text is taken through c_str, up to the terminator.
        std::wstring condensed = copy;
        PDV_UtilityCondenseSyntax(condensed.data(), TRUE);
        shr_MemFree(context->heap, criterion->right);
        criterion->right = PDV_HeapText(context, PDV_Trim(condensed.c_str()));
        return;
    }
    // The criterion has not been touched at this point, so dropping the message and the half-read
    // statement is all that is needed to keep its text as written.
    shr_MemFree(context->heap, message);
    PDV_ReleaseStatement(nested, context);
}

// Answers 0 when the join was added and 1 when a side names no known column; in that case nothing
// has been appended.
int PDV_JoinFromOuterItem(tagPDVParseState& state, const tagPDVOuterJoinItem* item)
{
    const auto side = [&](const wchar_t* text, const wchar_t* qualifier, const wchar_t* correlation) -> tagPDVColumn* {
        std::wstring owner, table, column;
        SplitColumnText(text ? text : L"", owner, table, column);
        // A separate qualifier overrides what the column text itself says. One without a period
        // gets the current user as owner: "emp" is looked up as that user's emp, "dbo.emp" as
        // dbo's.
        if (qualifier && *qualifier) {
            const std::wstring_view q = qualifier;
            const size_t dot = q.find(L'.');
            owner = dot == std::wstring_view::npos ? PDV_CurrentUser(state.painter) : std::wstring(q.substr(0, dot));
            table = dot == std::wstring_view::npos ? std::wstring(q) : std::wstring(q.substr(dot + 1));
        }
        // A correlation name comes last and wins over both, and it has no owner, so any owner
        // found so far is dropped.
        if (correlation && *correlation) {
            table = correlation;
            owner.clear();
        }
        return PDV_FindColumnRef(state, owner, table, column);
    };
    tagPDVColumn* left = side(item->left, item->leftQualifier, item->leftCorrelation);
    tagPDVColumn* right = side(item->right, item->rightQualifier, item->rightCorrelation);
    if (!left || !right)
        return 1;
    tagPDVJoin* join = NewJoin(state.painter, left, right, item->op ? item->op : L"=");
    // The scanner names the side by repeating its text, so contents are compared and not pointers.
    // When the side is missing or differs from the left text, the right one is kept.
    const bool keepsLeft = item->side && item->left && std::wcscmp(item->side, item->left) == 0;
    join->outerKind = keepsLeft ? outer_kind::KeepLeft : outer_kind::KeepRight;
    return 0;
}

void FreeOuterItems(tagPDVParseState& state, ItemList* items)
{
    tagPDVContext* context = state.painter;
    for (tagPDVOuterJoinItem* item : PDV_Items<tagPDVOuterJoinItem>(items)) {
        // The texts go before the item that points to them, and the list goes last because the
        // loop still walks it.
        for (wchar_t* text : {item->left, item->right, item->op, item->side, item->leftQualifier, item->rightQualifier,
                              item->leftCorrelation, item->rightCorrelation})
            shr_MemFree(context->heap, text);
        shr_MemFree(context->heap, item);
    }
    shr_ListDestroy(items);
}

// The conditions of a clause: 0 with the items, which are null when the clause is not there; 1 when the clause
// does not read or holds none, with the scanner's error span in the context.
int ReadConditions(tagPDVParseState& state, int kind, ItemList** items)
{
    tagPDVContext* context = state.painter;
    tagDBRequest* request = state.request;
    // The result is judged by this code alone, so one left over from an earlier call would make a
    // good clause fail.
    request->errorCode = 0;
    shr_SqlParseConditions(request, state.text.c_str(), kind, items, &context->syntaxErrorPos,
                           &context->syntaxErrorLength);
    // A missing list means that the clause is absent, which is fine; a list without entries means
    // that it is there but empty, which fails. Callers start the pointer at null to make this
    // distinction hold.
    if (request->errorCode == 0 && (!*items || PDV_ListCount(*items) > 0))
        return 0;
    shr_SqlConditionsFree(request, *items);
    *items = nullptr;
    return 1;
}

// Turns condition items into joins and criteria: only the conditions that every row must meet are joins, those
// ANDed at the top level, outside brackets, in a list without a top-level OR; the others are criteria of the WHERE
// clause. With group set, a list that holds a top-level OR is bracketed as one. Answers the last criterion made.
tagPDVCriterion* AddConditions(tagPDVParseState& state, ItemList* items, bool group)
{
    tagPDVContext* context = state.painter;
    bool topLevelOr = false;
    {
        // A first walk over the whole list is needed because one OR at the top level makes the
        // conditions before it optional too. In "a.x = b.x or a.y = 1" the first condition must
        // not become a join.
        int depth = 0;
        for (tagDBCondition* item : PDV_Items<tagDBCondition>(items)) {
            // The depth is counted before the connector is looked at, because the connector stands
            // behind the right side of its item.
            depth += NetParentheses(item->left) + NetParentheses(item->right);
            if (depth == 0 && item->connector && PDV_EqualNoCase(item->connector, L"or"))
                topLevelOr = true;
        }
    }
    int depth = 0;
    tagPDVCriterion* first = nullptr;
    tagPDVCriterion* last = nullptr;
    for (tagDBCondition* item : PDV_Items<tagDBCondition>(items)) {
        const int before = depth;
        // An outer join written in the clause came from the table pass already.
        if (item->join != join::None) {
            // Its brackets are still counted, or the depth of the items that follow would be off.
            depth += NetParentheses(item->left) + NetParentheses(item->right);
            continue;
        }
        depth += NetParentheses(item->left) + NetParentheses(item->right);
        const std::wstring op(PDV_Trim(item->op ? item->op : L""));
        // Depth 0 on both sides of the item lets "(a.x = b.x)" through, whose brackets cancel out
        // within the item, but not a condition inside a larger group.
        const bool candidate = !topLevelOr && before == 0 && depth == 0 && IsJoinOperator(op);
        tagPDVColumn* left = candidate ? ConditionColumn(state, item->left) : nullptr;
        tagPDVColumn* right = left ? ConditionColumn(state, item->right) : nullptr;
        if (left && right) {
            int side = item->join;
            std::wstring joinOp = op;
            // The side moves from the operator into the outer kind, so the model holds a plain "="
            // for both starred spellings.
            if (op == L"*=") {
                joinOp = L"=";
                if (!side)
                    side = outer_kind::KeepLeft;
            } else if (op == L"=*") {
                joinOp = L"=";
                if (!side)
                    side = outer_kind::KeepRight;
            } else if (op == L"=" && !side) {
                // The mark stands at the side whose rows may be missing, so the other side is
                // kept: "a.x = b.y(+)" keeps the left table.
                if (item->left && std::wcsstr(item->left, L"(+)"))
                    side = outer_kind::KeepRight;
                else if (item->right && std::wcsstr(item->right, L"(+)"))
                    side = outer_kind::KeepLeft;
            }
            tagPDVJoin* join = NewJoin(context, left, right, joinOp);
            join->outerKind = side == outer_kind::KeepLeft || side == outer_kind::KeepRight ? side : outer_kind::Inner;
            continue;
        }
        // Everything else stays a criterion: other operators, expressions, constants, unknown
        // columns, and conditions within brackets or beside an OR.
        last = PDV_CriterionFromItem(state, item);
        if (!first)
            first = last;
        PDV_ListAppend(&context->statement->where, last, context->heap);
    }
    // A group of conditions joined by OR stays a group among the others.
    if (group && topLevelOr && first) {
        // The pair is written into the texts of the first and last criterion: "a.x = 1 or a.y = 2"
        // gets "(a.x" on the left and "2)" on the right. Each new text is built before the old one
        // is freed, since it copies from it.
        wchar_t* left = PDV_HeapText(context, L"(" + std::wstring(first->left ? first->left : L""));
        shr_MemFree(context->heap, first->left);
        first->left = left;
        wchar_t* right = PDV_HeapText(context, std::wstring(last->right ? last->right : L"") + L")");
        shr_MemFree(context->heap, last->right);
        last->right = right;
    }
    // Null when every condition became a join or was skipped; PDV_ParseWhere then keeps the last
    // criterion it already had.
    return last;
}

} // namespace

// Builds joins and criteria in a fixed order: outer joins from the scanner, a check of the outer
// ON conditions, inner ON conditions, then the clause itself. FromPass must have run, since it
// supplies the tables and both lists of ON conditions.
int PDV_ParseWhere(tagPDVParseState& state)
{
    tagPDVContext* context = state.painter;
    tagDBRequest* request = state.request;
    // Outer joins that the table pass found in the where clause.
    request->errorCode = 0;
    request->result = 0;
    // Called without places for tables, because just the outer joins are wanted here; they come
    // back as a list in the request's result field.
    if (shr_SqlParseTables(request, state.text.c_str(), nullptr, nullptr) == error::Failed)
        return 3;
    auto* outer = reinterpret_cast<ItemList*>(request->result);
    // Cleared right after the list is taken over, so the request does not keep a pointer to items
    // that are freed below.
    request->result = 0;
    int failed = 0;
    // After the first failure no further joins are made, but the loop runs out and the whole list
    // is still freed.
    for (tagPDVOuterJoinItem* item : PDV_Items<tagPDVOuterJoinItem>(outer)) {
        if (!failed)
            failed = PDV_JoinFromOuterItem(state, item);
    }
    FreeOuterItems(state, outer);
    if (failed)
        return failed;

    // An outer join whose condition is more than one comparison of two columns cannot be held without changing which
    // rows come back: the statement is not read.
    const std::wstring whole = state.text;
    for (const std::wstring& on : state.outerJoinConditions) {
        // The scanner reads clauses of a statement and not bare conditions, so the condition is
        // put into a small one. The text is restored right after the read, ahead of every return,
        // because the later passes need it.
        state.text = L"select 1 where " + on;
        ItemList* items = nullptr;
        const int read = ReadConditions(state, clause::Where, &items);
        state.text = whole;
        const tagDBCondition* only =
            PDV_ListCount(items) == 1 ? static_cast<tagDBCondition*>(PDV_ListFirst(items)) : nullptr;
        // "a.x = b.x" passes. "a.x = b.x and b.y = 1" makes two items and \"a.x > b.x\" has
        // another operator, so either one ends in 3.
        const bool plain = read == 0 && only && PDV_Trim(only->op ? only->op : L"") == L"="
                           && ConditionColumn(state, only->left) && ConditionColumn(state, only->right);
        // The item that was checked belongs to this list, so the list can be freed only after the
        // check is complete.
        shr_SqlConditionsFree(request, items);
        if (!plain)
            return 3;
    }

    // The conditions of inner joins come first: every row meets them, as it does the where clause's.
    tagPDVCriterion* last = nullptr;
    const std::wstring text = state.text;
    for (const std::wstring& on : state.innerJoinConditions) {
        state.text = L"select 1 where " + on;
        ItemList* items = nullptr;
        const int read = ReadConditions(state, clause::Where, &items);
        state.text = text;
        if (read != 0)
            return 1;
        // More conditions may follow from the next join or from the WHERE clause, so the last
        // criterion of this ON list is linked to them by AND. Null means that the list gave joins
        // only and there is nothing to link.
        if (tagPDVCriterion* added = AddConditions(state, items, true)) {
            last = added;
            shr_MemFree(context->heap, last->logicText);
            last->logicText = shr_StrDup(context->heap, L"and");
            last->logic = logic::And;
        }
        shr_SqlConditionsFree(request, items);
    }

    ItemList* items = nullptr;
    if (ReadConditions(state, clause::Where, &items) != 0)
        return 1;
    // An empty result must not overwrite the criterion remembered from the ON conditions, which is
    // then still the last of the list.
    if (tagPDVCriterion* added = AddConditions(state, items, false))
        last = added;
    // The last criterion may not lead on to another. In "a.z = 1 and a.x = b.x" the second
    // condition becomes a join, and the AND behind the first would be left hanging.
    if (last) {
        shr_MemFree(context->heap, last->logicText);
        last->logicText = nullptr;
        last->logic = logic::And;
    }
    shr_SqlConditionsFree(request, items);
    return 0;
}

// No joins are looked for here: each condition becomes a criterion in the order written, including
// a comparison of two columns. A missing clause answers 0, one that does not read answers 1.
int PDV_ParseHaving(tagPDVParseState& state)
{
    tagPDVContext* context = state.painter;
    ItemList* items = nullptr;
    if (ReadConditions(state, clause::Having, &items) != 0)
        return 1;
    for (tagDBCondition* item : PDV_Items<tagDBCondition>(items))
        PDV_ListAppend(&context->statement->having, PDV_CriterionFromItem(state, item), context->heap);
    shr_SqlConditionsFree(state.request, items);
    return 0;
}

namespace {

// "*" and "t.*": the described columns of the FROM items they stand for.
int PDV_ExpandStarColumns(tagDBRequest* request, tagPDVColumnItem* star, ItemList* fromItems, ItemList* items)
{
    // Handed to the scanner as a callback by SelectListPass. A correlation name takes precedence
    // over the table name, and if both are empty the star covers every FROM item.
    const std::wstring_view starTable = star->correlation[0] ? star->correlation : star->table;
    for (tagPDVFromItem* from : PDV_Items<tagPDVFromItem>(fromItems)) {
        if (!starTable.empty() && !PDV_EqualNoCase(from->table, starTable) && !PDV_EqualNoCase(from->alias, starTable))
            continue;
        // The description is attached by FromPass, so a star cannot be expanded for a table that
        // was not described there.
        if (!from->tableDesc)
            return error::Failed;
        for (tagDBColumnInfo* column :
             PDV_Items<tagDBColumnInfo>(static_cast<ItemList*>(from->tableDesc->columnList))) {
            // The items join the scanner's list, which is freed through the request, so they and
            // their texts come from the request's heap and not from the context's.
            auto* item = static_cast<tagPDVColumnItem*>(shr_MemAlloc(request->heap, sizeof(tagPDVColumnItem)));
            item->text = shr_StrDup(request->heap, column->name);
            std::wcsncpy(item->table, from->alias[0] ? from->alias : from->table, kNameLength - 1);
            // An alias qualifies a column by itself; the owner is added only where the table's own
            // name is used.
            if (!from->alias[0])
                std::wcsncpy(item->owner, from->owner, kNameLength - 1);
            shr_ListAppend(items, item);
        }
    }
    return 0;
}

// Runs the passes over one select of a statement. The head is null for a first or nested select
// and points to the first statement of the union when a further member is read. It refers to the
// parse state without owning it, so the state must outlive it.
class SelectParser {
public:
    SelectParser(tagPDVParseState& state, tagPDVStatement* head) : m_state(state), m_head(head) {}

    wchar_t* PDV_ParseSelect()
    {
        tagPDVContext* context = m_state.painter;
        tagPDVStatement* statement = context->statement;
        if (PDV_Trim(m_state.preparedText).empty())
            return Message(context, Text(PDV_TEXT_SYNTAX_EMPTY));
        const std::wstring_view body = PDV_Trim(m_state.text);
        if (shr_SqlBeginsWith(m_state.text.c_str(), L"select")) {
            // Blanks at the end of the text do not move the word after SELECT.
            size_t at = static_cast<size_t>(body.data() - m_state.text.data()) + 6;
            // Testing for blanks alone is enough between the words, because tabs and line breaks
            // have been turned into blanks before.
            while (at < m_state.text.size() && m_state.text[at] == L' ')
                ++at;
            if (at < m_state.text.size() && shr_SqlWordIs(m_state.text.c_str() + at, L"distinct"))
                statement->flags |= stmt_flag::Distinct;
        }
        // A union: this select ends at the word; the rest is read as further members.
        BOOL found = FALSE;
        int unionAt = 0;
        // The full text is kept next to the cut one, since both the final ORDER BY and the clauses
        // the model cannot hold have to be looked for behind the UNION as well.
        shr_SqlFindKeyword(m_state.request, L"union", m_state.text.c_str(), &found, &unionAt, 0);
        std::wstring whole = m_state.text;
        std::wstring rest;
        if (found) {
            rest = m_state.text.substr(static_cast<size_t>(unionAt));
            m_state.text.resize(static_cast<size_t>(unionAt));
        }

        bool fromFailed = !FromPass();
        bool columnsFailed = false;
        bool aliasLost = false;
        bool groupFailed = false;
        bool orderFailed = false;
        bool whereFailed = false;
        bool havingFailed = false;
        // Without tables no column can be resolved, so after a FROM failure the other passes would
        // just add misleading messages.
        if (!fromFailed) {
            columnsFailed = !SelectListPass(aliasLost);
            groupFailed = !ItemListPass(clause::GroupBy);
            // Further members skip ORDER BY altogether: the first select has read it from the
            // whole text by then. The text is cut again afterwards, so that WHERE and HAVING see
            // this member alone.
            if (!m_head) {
                // The ORDER BY that ends the last member sorts the whole union.
                const std::wstring cut = m_state.text;
                m_state.text = whole;
                orderFailed = !ItemListPass(clause::OrderBy);
                m_state.text = cut;
            }
            // The code 3 is reported as a FROM failure, because it stands for tables or outer
            // joins that could not be taken over.
            const int where = PDV_ParseWhere(m_state);
            if (where == 3)
                fromFailed = true;
            else
                whereFailed = where != 0;
            if (!fromFailed)
                havingFailed = PDV_ParseHaving(m_state) != 0;
        }
        // A clause the design has no place for would be dropped without a word, and the rows would differ.
        if (!fromFailed)
            m_unheld = UnheldClause(found ? whole : m_state.text);
        // The passes are not stopped at the first fault after FROM, so a single message can name
        // several clauses.
        if (fromFailed || columnsFailed || groupFailed || orderFailed || whereFailed || havingFailed
            || !m_unheld.empty())
            return Failure(fromFailed, columnsFailed, aliasLost, whereFailed, groupFailed, havingFailed, orderFailed);
        // FromPass may have shown the database a shortened statement, so the complete one still
        // has to be accepted here before the model counts as read.
        if (m_recheckWhole) {
            tagDBRequest* request = m_state.request;
            request->errorCode = 0;
            request->messageText[0] = 0;
            const bool refused = shr_DbExecSqlEx(request, m_state.preparedText.c_str(), 0) != 0;
            // Copied before the statement is closed and the request's message is cleared.
            const std::wstring refusal = std::wstring(request->messageText).substr(0, kMessageRoom);
            shr_DbCloseStatement(request);
            request->errorCode = 0;
            request->messageText[0] = 0;
            if (refused) {
                return Message(m_state.painter,
                               refusal + (m_state.offerGraphic ? Text(PDV_TEXT_CONTINUE_GRAPHIC) : std::wstring()));
            }
        }
        // The rest is read last, when this member is complete; the recursion in
        // PDV_ParseUnionMember relies on that for the order of the list.
        if (found)
            return PDV_ParseUnionMember(rest);
        return nullptr;
    }

private:
    // The first clause of the text, outside brackets, literals and comments, that a statement of the model cannot
    // hold: a row limit or offset, a locking clause, a set operation other than UNION, a window list. Upper case.
    std::wstring UnheldClause(const std::wstring& text)
    {
        std::wstring first;
        // Starts at the end of the text, so the first hit is nearer and each later one replaces it
        // only if it stands further left. With "for update limit 5" LIMIT is found first and FOR
        // then takes its place.
        int at = static_cast<int>(text.size());
        for (const wchar_t* keyword :
             {L"limit", L"offset", L"fetch", L"for", L"intersect", L"except", L"minus", L"window"}) {
            BOOL found = FALSE;
            int position = 0;
            if (shr_SqlFindKeyword(m_state.request, keyword, text.c_str(), &found, &position, 0) == 0 && found
                && position < at) {
                at = position;
                first = PDV_Upper(keyword);
            }
        }
        // A search can leave its own code behind, which Failure would otherwise take for an error
        // of the database.
        m_state.request->errorCode = 0;
        return first;
    }

    // Answers either the database's own message or a list of the clauses that failed, followed by
    // the question about going on in graphic mode when that is offered.
    wchar_t* Failure(bool from, bool columns, bool aliasLost, bool where, bool group, bool having, bool order)
    {
        tagPDVContext* context = m_state.painter;
        tagDBRequest* request = m_state.request;
        const std::wstring question = m_state.offerGraphic ? Text(PDV_TEXT_CONTINUE_GRAPHIC) : std::wstring();
        // A real database error says more than the name of a clause, so it goes first. The two
        // exempted codes come from the reading itself and have no such message.
        if (request->errorCode != 0 && request->errorCode != error::Failed && request->errorCode != kAliasLost)
            return Message(context, std::wstring(request->messageText).substr(0, kMessageRoom) + question);
        // Taken before the texts are put together, since it can stand in for the general text
        // about the columns.
        const std::wstring connection = std::wstring(request->messageText).substr(0, 100);
        request->errorCode = kPartialConversion;
        std::wstring message;
        if (from)
            message += Text(PDV_TEXT_FROM_FAILED);
        // The lost output name is the most precise reason, then whatever the request reported,
        // then the general text.
        if (columns)
            message += aliasLost             ? Text(PDV_TEXT_ALIAS_LOST)
                       : !connection.empty() ? connection
                                             : Text(PDV_TEXT_COLUMNS_FAILED);
        if (where)
            message += Text(PDV_TEXT_WHERE_FAILED);
        if (group)
            message += Text(PDV_TEXT_GROUP_FAILED);
        if (having)
            message += Text(PDV_TEXT_HAVING_FAILED);
        if (order)
            message += Text(PDV_TEXT_ORDER_FAILED);
        if (!m_unheld.empty())
            message += Format(Text(PDV_TEXT_CLAUSE_NOT_HELD), m_unheld);
        return Message(context, message + question);
    }

    // The database checks the statement (it is prepared, never run) and the scanner lists its tables, which the
    // catalog describes.
    bool FromPass()
    {
        tagPDVContext* context = m_state.painter;
        tagDBRequest* request = m_state.request;
        request->errorCode = 0;
        // With further clauses the select over its tables alone is checked first, and the whole text once every
        // pass has read it: a fault after the FROM list is then the database's word, not a FROM failure.
        std::wstring copy = m_state.preparedText;
        bool whole = false;
        int clauseAt = 0;
        // "select a from t where b = 1" is cut to "select a from t " for the first check. The
        // recheck is noted at once, because the part cut off has not been seen by the database.
        if (shr_SqlClauseAfterFrom(request, copy.c_str(), &clauseAt) && clauseAt > 0
            && static_cast<size_t>(clauseAt) < copy.size()) {
            copy.resize(static_cast<size_t>(clauseAt));
            m_recheckWhole = true;
            BOOL found = FALSE;
            int fromAt = 0;
            request->errorCode = 0;
            shr_SqlFindKeyword(request, L"from", copy.c_str(), &found, &fromAt, 0);
            // With a comma in the FROM list the shortened check is skipped and the whole text goes
            // to the database straight away.
            whole = found && copy.find(L',', static_cast<size_t>(fromAt)) != std::wstring::npos;
        }
        request->errorCode = 0;
        // A refusal of the short form proves nothing yet: "select d, count(*) from t" is commonly
        // refused without its GROUP BY. The whole text then decides.
        if (!whole && shr_DbExecSqlEx(request, copy.c_str(), 0) != 0) {
            shr_DbCloseStatement(request);
            whole = true;
        }
        if (whole) {
            request->errorCode = 0;
            // The error and its message stay in the request, where Failure picks them up.
            if (shr_DbExecSqlEx(request, m_state.preparedText.c_str(), 0) != 0)
                return false;
        }
        // Must come before the statement is closed, as it describes the result of the one just
        // prepared.
        const int described = shr_DbDescribeResult(request, 0, nullptr);
        shr_DbCloseStatement(request);
        if (described != 0)
            return false;
        request->errorCode = 0;
        // Cleared so that Failure does not show an old message as the reason for a fault in the
        // select list.
        request->messageText[0] = 0;
        wchar_t* firstTable = nullptr;
        // Scans the text with the argument names and not the one with markers, so the positions of
        // the tables fit the text that InnerJoinConditions cuts from.
        shr_SqlParseTables(request, m_state.text.c_str(), &m_state.fromItems, &firstTable);
        m_state.firstTable = firstTable ? firstTable : L"";
        shr_MemFree(request->heap, firstTable);
        bool ok = request->errorCode == 0 && m_state.fromItems;
        // The span from the request is a fallback, used only when no span has been recorded in the
        // context.
        if (!ok && context->syntaxErrorLength == 0) {
            context->syntaxErrorPos = static_cast<int>(request->data);
            context->syntaxErrorLength = static_cast<int>(request->data3);
        }
        for (tagPDVFromItem* item : PDV_Items<tagPDVFromItem>(m_state.fromItems)) {
            std::wstring owner = item->owner;
            tagDBTableInfo* desc = PDV_DescribeTable(context, owner.c_str(), item->table);
            // An unknown table fails the pass but not the loop, so the remaining tables are still
            // described.
            if (!desc) {
                ok = false;
                continue;
            }
            // Kept at the item because the expansion of a star reads the columns from here.
            item->tableDesc = desc;
            tagPDVTable* table = PDV_TableFromDesc(context, desc);
            if (item->holdlock)
                table->flags |= table_flag::Holdlock;
            if (item->database[0] && !table->database)
                table->database = shr_StrDup(context->heap, item->database);
            // Until it is in the statement's list the table belongs to this loop, so one that does
            // not resolve has to be freed here.
            if (!PDV_ResolveTable(table, context)) {
                PDV_FreeTable(table, context);
                ok = false;
                continue;
            }
            PDV_ListAppend(&context->statement->tables, table, context->heap);
            // The link lets the alias loop below find the table of each item; it stays unset for
            // tables that failed.
            item->modelTable = table;
        }
        InnerJoinConditions();
        // Correlation names once every table is there, so that automatic aliases do not overwrite them.
        for (tagPDVFromItem* item : PDV_Items<tagPDVFromItem>(m_state.fromItems)) {
            auto* table = static_cast<tagPDVTable*>(item->modelTable);
            if (!table || !item->alias[0])
                continue;
            // The old name moves to realName without being copied, and name gets a text of its
            // own. PDV_FindColumnRef can then match the alias as well as the table.
            if (!table->realName) {
                table->realName = table->name;
                table->name = shr_StrDup(context->heap, item->alias);
            } else if (std::wcscmp(table->name, item->alias) != 0) {
                PDV_SetTableName(table, item->alias, context);
            }
        }
        return ok;
    }

    // The text after a joined table up to the next table holds its join's condition: "on <condition>", then the
    // words that join the next table.
    void InnerJoinConditions()
    {
        BOOL further = FALSE;
        int fromEnd = static_cast<int>(m_state.text.size());
        int clause = 0;
        further = shr_SqlClauseAfterFrom(m_state.request, m_state.text.c_str(), &clause);
        // The last table's condition ends where the next clause begins, or at the end of the text
        // when there is none.
        if (further)
            fromEnd = clause;
        m_state.request->errorCode = 0;
        std::vector<const tagPDVFromItem*> items;
        for (const tagPDVFromItem* item : PDV_Items<tagPDVFromItem>(m_state.fromItems))
            items.push_back(item);
        // Starts with the second table, since the first one has no join before it. In "a join b on
        // a.x = b.x join c" the stretch for b is "on a.x = b.x join", which leaves "a.x = b.x".
        for (size_t k = 1; k < items.size(); ++k) {
            const size_t start = static_cast<size_t>(items[k]->start + items[k]->length);
            const size_t end =
                k + 1 < items.size() ? static_cast<size_t>(items[k + 1]->start) : static_cast<size_t>(fromEnd);
            // Skips tables with nothing behind them and positions that do not fit the text, which
            // would make substr throw or the length wrap around.
            if (start >= end || end > m_state.text.size())
                continue;
            std::wstring_view span = PDV_Trim(std::wstring_view(m_state.text).substr(start, end - start));
            if (!PDV_StartsNoCase(span, L"on") || span.size() < 3 || !iswspace(span[2]))
                continue;
            span.remove_prefix(2);
            // The words that join the next table end the condition.
            for (bool trimmed = true; trimmed;) {
                // One word goes per turn because the blank before it must be trimmed first: "a.x =
                // b.x left outer join" loses join, then outer, then left. The blank in front is
                // required so that a name such as "x.left" stays whole.
                trimmed = false;
                span = PDV_Trim(span);
                for (const wchar_t* word :
                     {L"join", L"inner", L"left", L"right", L"full", L"outer", L"cross", L"natural"}) {
                    const size_t length = std::wcslen(word);
                    if (span.size() > length && PDV_EqualNoCase(span.substr(span.size() - length), word)
                        && iswspace(span[span.size() - length - 1])) {
                        span.remove_suffix(length);
                        trimmed = true;
                    }
                }
                // A comma can end the condition too, when the next table is listed without a join
                // word.
                if (!span.empty() && span.back() == L',') {
                    span.remove_suffix(1);
                    trimmed = true;
                }
            }
            // PDV_ParseWhere treats the two lists differently: inner conditions are added to the
            // model, outer ones are only checked. The view is copied, as the text may change
            // later.
            if (!span.empty())
                (items[k]->joinKind == 0 ? m_state.innerJoinConditions : m_state.outerJoinConditions)
                    .emplace_back(span);
        }
    }

    // A correlation name is looked up without an owner, even if the item has one, because the name
    // applies within this statement only.
    tagPDVColumn* ResolveItem(const tagPDVColumnItem* item)
    {
        const std::wstring_view table = item->correlation[0] ? item->correlation : item->table;
        return PDV_FindColumnRef(m_state, item->correlation[0] ? L"" : item->owner, table,
                                 item->text ? item->text : L"");
    }

    bool SelectListPass(bool& aliasLost)
    {
        tagPDVContext* context = m_state.painter;
        tagDBRequest* request = m_state.request;
        tagPDVStatement* statement = context->statement;
        request->errorCode = 0;
        request->messageText[0] = 0;
        BOOL lost = FALSE;
        // The scanner needs the FROM items to assign columns to their tables, and it calls back
        // for each star, so a starred list arrives here as single columns.
        shr_SqlParseColumns(request, m_state.text.c_str(), m_state.fromItems, m_state.firstTable.c_str(),
                            &m_state.selectItems, PDV_ExpandStarColumns, &lost);
        if (request->errorCode != 0 || !m_state.selectItems)
            return false;
        bool ok = true;
        for (tagPDVColumnItem* item : PDV_Items<tagPDVColumnItem>(m_state.selectItems)) {
            // The design writes no output name into a SELECT: one that differs from the column's own is lost.
            if (item->alias && *item->alias
                && (item->isExpression || !PDV_EqualNames(context, item->alias, item->text ? item->text : L"")))
                lost = TRUE;
            if (!item->isExpression) {
                tagPDVColumn* column = ResolveItem(item);
                // The loop goes on after an unknown column, so that a lost output name further on
                // is still noticed.
                if (!column) {
                    ok = false;
                    continue;
                }
                // A column named twice is held once in the selection.
                if (!PDV_ListFind(statement->selection, column)) {
                    column->flags |= column_flag::Marked;
                    PDV_ListAppend(&statement->selection, column, context->heap);
                    if (!context->readingSyntax)
                        PDV_AssignColumnAlias(column, context);
                }
                continue;
            }
            // An expression has no table, so it is entered in two lists: the selection keeps its
            // place among the columns, and the computed list lets ItemListPass find it by its
            // text.
            tagPDVColumn* column = PDV_NewColumnEntry(nullptr, item->text, 12, 0, 0, 0, 1, context);
            PDV_ListAppend(&statement->computed, column, context->heap);
            PDV_ListAppend(&statement->selection, column, context->heap);
            if (!context->readingSyntax)
                PDV_AssignColumnAlias(column, context);
        }
        // Checked after the loop and ahead of ok, so a lost name wins over an unresolved column.
        // The code set here keeps Failure from reporting it as a database error.
        if (lost) {
            aliasLost = true;
            request->errorCode = kAliasLost;
            return false;
        }
        return ok;
    }

public:
    // Reads GROUP BY or ORDER BY into the current statement. The select list must have been read
    // before, because positions and expressions are looked up there.
    bool ItemListPass(int kind)
    {
        tagPDVContext* context = m_state.painter;
        tagDBRequest* request = m_state.request;
        tagPDVStatement* statement = context->statement;
        request->errorCode = 0;
        // A clause that is not there is no failure; only one that does not read is.
        BOOL present = FALSE;
        int at = 0;
        shr_SqlFindKeyword(request, kind == clause::GroupBy ? L"group" : L"order", m_state.text.c_str(), &present, &at,
                           0);
        request->errorCode = 0;
        if (!present)
            return true;
        // A reference to the state's own list, so that its destructor frees the items on every way
        // out.
        ItemList*& items = kind == clause::GroupBy ? m_state.groupItems : m_state.orderItems;
        shr_SqlParseItemList(request, m_state.text.c_str(), m_state.fromItems, kind, m_state.firstTable.c_str(),
                             &items);
        if (request->errorCode != 0)
            return false;
        if (!items)
            return true;
        if (PDV_ListCount(items) == 0)
            return false;
        ItemList** target = kind == clause::GroupBy ? &statement->groupBy : &statement->orderBy;
        bool ok = true;
        for (tagPDVColumnItem* item : PDV_Items<tagPDVColumnItem>(items)) {
            const std::wstring_view text = PDV_Trim(item->text ? item->text : L"");
            tagPDVColumn* column = item->isExpression ? nullptr : ResolveItem(item);
            // ALL counts as the keyword only if no column of that name was found, so a column
            // called all can still be grouped by.
            if (!column && kind == clause::GroupBy && PDV_EqualNoCase(text, L"all")) {
                statement->flags |= stmt_flag::GroupByAll;
                continue;
            }
            // Up to four digits are taken as a place in the select list, counted from 1: "order by
            // 2" means the second entry of the selection, and 0 is refused.
            if (!column && !text.empty() && text.size() <= 4
                && text.find_first_not_of(L"0123456789") == std::wstring_view::npos) {
                const int position = PDV_TextToInt(std::wstring(text).c_str());
                if (position == 0) {
                    ok = false;
                    continue;
                }
                column = static_cast<tagPDVColumn*>(PDV_ListItemAt(statement->selection, position));
                if (!column)
                    continue;
            }
            // An expression that is also selected may be named by its text.
            if (!column) {
                // The texts must agree exactly apart from blanks at the ends; case and inner
                // spacing count.
                for (tagPDVColumn* computed : PDV_Items<tagPDVColumn>(statement->computed)) {
                    if (PDV_Trim(computed->name) == text)
                        column = computed;
                }
            }
            if (!column) {
                ok = false;
                continue;
            }
            // After a failure the remaining items are still resolved but no longer appended.
            if (!ok)
                continue;
            if (kind == clause::OrderBy) {
                // The direction is stored at the column and not in the list, so a column can have
                // one place in the ORDER BY list and is not appended again.
                column->sortOrder = item->ascending ? sort_order::Ascending : sort_order::Descending;
                if (PDV_ListFind(*target, column))
                    continue;
            }
            PDV_ListAppend(target, column, context->heap);
        }
        if (PDV_ListCount(*target) == 0)
            PDV_ListDestroy(target);
        return ok;
    }

private:
    // Takes the text from the word UNION onwards and answers null or the message of the member
    // that failed. All members are collected at the first select, not chained to one another.
    wchar_t* PDV_ParseUnionMember(const std::wstring& text)
    {
        tagPDVContext* context = m_state.painter;
        tagPDVStatement* head = m_head ? m_head : context->statement;
        tagPDVStatement* saved = context->statement;
        const int reading = context->readingSyntax;
        // Set to null so that ParseSql makes a new statement; it would otherwise empty the one
        // just read.
        context->statement = nullptr;
        context->readingSyntax = 1;
        // The word and the one character after it.
        wchar_t* message = ParseSql(text.size() > 6 ? text.c_str() + 6 : L"", context, 0, head);
        tagPDVStatement* member = context->statement;
        context->statement = saved;
        context->readingSyntax = reading;
        if (message) {
            // A failed member is released here and not linked in. As a member returns only after
            // those behind it were read, a failure leaves none of them in the list.
            PDV_ReleaseStatement(member, context);
            return message;
        }
        if (member) {
            member->kind = stmt::UnionMember;
            // Inserting at the front gives the written order: the third select is read inside the
            // call for the second and is inserted first, then the second goes in front of it.
            PDV_ListInsertFirst(&head->unions, member, context->heap);
        }
        return nullptr;
    }

    tagPDVParseState& m_state;
    tagPDVStatement* m_head;
    // The clause found by UnheldClause; any text in it makes the parse fail, and Failure puts it
    // into the message.
    std::wstring m_unheld;
    // Set by FromPass when it cut the text for its check, and read at the end of PDV_ParseSelect.
    bool m_recheckWhole = false;
};

wchar_t* ParseSql(const wchar_t* text, tagPDVContext* context, int offerGraphic, tagPDVStatement* head)
{
    // The pointer waits while the text is read: describing its tables can take the database a while.
    const WaitCursor wait;
    if (context->statement) {
        // An existing statement is emptied in place, so pointers to it stay good. Callers that
        // want a separate statement set the context's pointer to null first.
        PDV_FreeQueryModel(context->statement, context);
        *context->statement = {};
    } else {
        context->statement = PDV_NewStatement(stmt::Select, context);
    }
    context->statement->kind = stmt::Select;
    // No text, or blanks alone, is not an error: the result is an empty SELECT statement and no
    // message.
    if (!text)
        return nullptr;
    tagDBRequest* request = PDV_Request(context);
    // In the host that gets the statement with its options clause, the clause is the painter's to keep and write
    // again, not a part of the SELECT: the statement is read without it.
    std::wstring withoutOptions;
    // Members of a union skip this, since the first select has already dealt with the options of
    // the whole text.
    if (request && !head) {
        std::wstring options;
        withoutOptions = PDV_WithoutOptions(request, text, &options);
        if (!options.empty()) {
            shr_MemFree(context->heap, context->sourceOptions);
            context->sourceOptions = shr_StrDup(context->heap, options.c_str());
            // The string is declared outside the block because text points into it from here on.
            // In other hosts the options are remembered but the text is read with them.
            if (context->shellContext && (context->shellContext->modeFlags & mode::EclipseHosted))
                text = withoutOptions.c_str();
        }
    }
    const std::wstring_view trimmed = PDV_Trim(text);
    if (trimmed.empty())
        return nullptr;
    // Only a query is read; nothing else is even handed to the database. Six letters are not one yet.
    if (trimmed.size() <= 6 || !PDV_IsSingleQuery(text)) {
        if (context->conversionOnly)
            return Message(context, Format(Text(PDV_TEXT_EXPECTING_STATEMENT), L"SELECT"));
        return Message(context, Text(PDV_TEXT_ONLY_SELECT) + Text(PDV_TEXT_CONTINUE_GRAPHIC));
    }
    // Comes after the test for a query, so a text of another kind is refused with its own message
    // even without a connection.
    if (!request)
        return Message(context, Text(PDV_TEXT_NO_CONNECTION));
    // From here on each return frees the scanner's lists through the destructor of the state.
    tagPDVParseState state;
    state.painter = context;
    state.request = request;
    state.offerGraphic = offerGraphic;
    request->messageText[0] = 0;
    state.text = PDV_BlankLineBreaks(text);
    // The database sees the arguments as parameter markers; the model keeps their names.
    int status = 0;
    state.preparedText = PDV_ArgsToMarkers(state.text, context, &status);
    // Outside a plain conversion an undefined argument ends the read before the database is asked.
    // In a conversion the text is still tried, and the argument is blamed below only if that
    // fails.
    if (status == -2 && !context->conversionOnly)
        return Message(context, Text(PDV_TEXT_ARGUMENT_UNDEFINED) + Text(PDV_TEXT_CONTINUE_GRAPHIC));
    SelectParser parser(state, head);
    wchar_t* message = parser.PDV_ParseSelect();
    // Set after a failure as well as after a success.
    context->workspaceMode = workspace_mode::Select;
    // A text that the database refuses for an argument it was not told of says so, not which clause it stopped in.
    if (message && status == -2) {
        shr_MemFree(context->heap, message);
        message = Message(context, Text(PDV_TEXT_ARGUMENT_UNDEFINED)
                                       + (offerGraphic ? Text(PDV_TEXT_CONTINUE_GRAPHIC) : std::wstring()));
    }
    return message;
}

} // namespace

// Answers the text up to the options clause, or the whole text when there is no request or no
// clause. The options argument may be null; otherwise it is emptied first, so empty means that
// none were found.
std::wstring PDV_WithoutOptions(tagDBRequest* request, std::wstring_view text, std::wstring* options)
{
    if (options)
        options->clear();
    const std::wstring whole(text);
    wchar_t* found = nullptr;
    if (!request || !shr_SqlFindOptions(request, whole.c_str(), &found) || !found)
        return whole;
    const std::wstring clause = found;
    shr_MemFree(request->heap, found);
    // Searched from the end because the same words may also appear earlier, for example in a
    // literal. Whatever stands behind the clause is cut with it.
    const size_t at = whole.rfind(clause);
    if (at == std::wstring::npos)
        return whole;
    if (options)
        *options = clause;
    return whole.substr(0, at);
}

tagPDVParseState::~tagPDVParseState()
{
    // Without a request the lists were never filled, as the scanner needs one. The state cannot be
    // copied, which keeps two objects from freeing the same lists.
    if (!request)
        return;
    shr_SqlTablesFree(request, fromItems);
    shr_SqlItemsFree(request, selectItems);
    shr_SqlItemsFree(request, groupItems);
    shr_SqlItemsFree(request, orderItems);
}

bool PDV_OrderByPass(tagPDVParseState& state)
{
    // Works on its own, apart from a full parse: the context's statement must already hold its
    // tables and selection. A text without ORDER BY answers true.
    return SelectParser(state, nullptr).ItemListPass(clause::OrderBy);
}

// Answers the database's message, or an empty text. Empty does not prove that the statement is
// good: it also comes back when there is no connection, the text is no single query or an argument
// is undefined.
std::wstring PDV_CheckWithDatabase(const std::wstring& text, tagPDVContext* context)
{
    // Only a query goes to the database: anything else is refused by the reader without being handed on.
    db::tagDBRequest* request = PDV_Request(context);
    if (!request || !PDV_IsSingleQuery(text))
        return {};
    // The host that gets the statement with its options clause keeps the clause apart, as the reader does.
    std::wstring checked = context->shellContext && (context->shellContext->modeFlags & mode::EclipseHosted)
                               ? PDV_WithoutOptions(request, text)
                               : text;
    if (wchar_t* normal = db::shr_SqlNormalize(context->heap, text.c_str())) {
        // The normalized form is taken only if it has text and is no longer than what it replaces.
        if (*normal && std::wcslen(normal) <= checked.size())
            checked = normal;
        shr_MemFree(context->heap, normal);
    }
    PDV_UtilityCondenseSyntax(checked.data(), TRUE);
    // The condensing ends the text with a terminator inside the old length, so the string is cut
    // to it before its arguments are replaced.
    checked.resize(std::wcslen(checked.c_str()));
    // The arguments are parameter markers to the database; an undefined one is the reader's to report.
    int status = 0;
    std::wstring prepared = PDV_ArgsToMarkers(checked, context, &status);
    if (status != 0)
        return {};
    wchar_t* const saved = request->statementText;
    // The request only borrows the local buffer. The old pointer is put back straight after the
    // call, or the request would point to freed memory once this function returns.
    request->statementText = prepared.data();
    request->requestCode = db::req::CheckStatement;
    request->errorCode = 0;
    request->messageText[0] = 0;
    db::shr_DbRequest(request);
    request->statementText = saved;
    if (request->errorCode == 0)
        return {};
    std::wstring message = request->messageText;
    // The error has been handed to the caller as text, so the shared request is cleared for its
    // next use.
    request->errorCode = 0;
    request->messageText[0] = 0;
    return message;
}

// The way in from outside, always with no union head. After a failure the context still holds a
// statement, which may be filled in part.
wchar_t* PDV_ParseSQL(const wchar_t* text, tagPDVContext* context, int offerGraphic)
{
    return ParseSql(text, context, offerGraphic, nullptr);
}

} // namespace kz
