/*
 * Writes the statement of a context back as the KZSELECT text that the reader takes apart. The
 * public functions choose a form and run a KzsWriter, which gathers everything in one string and
 * returns a heap copy of it. Select works on m_context->statement, so that pointer is switched to
 * a union member or nested statement and back around each call. Tables come before everything that
 * refers to them, and ORDER and ARG items follow the statement, because the reader resolves
 * references as it goes.
 */
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/texts.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace kz {

namespace {

// Puts a tilde before each double quote and tilde, so say "hi" becomes say ~"hi~". The surrounding
// quotes are the caller's business, and a null text adds nothing.
void Escape(std::wstring& out, const wchar_t* text)
{
    for (; text && *text; ++text) {
        if (*text == L'"' || *text == L'~')
            out += L'~';
        out += *text;
    }
}

class KzsWriter {
public:
    KzsWriter(tagPDVContext* context, bool arguments) : m_context(context), m_arguments(arguments) {}

    void Query()
    {
        tagPDVStatement* top = m_context->statement;
        Select();
        for (tagPDVStatement* member : PDV_Items<tagPDVStatement>(top->unions)) {
            m_text += L"    UNION (";
            m_context->statement = member;
            Select();
            // Order below works on the current statement, so the outer one must be back before the
            // loop ends.
            m_context->statement = top;
            m_text += L')';
        }
        // Sorting belongs to the whole union, so only the outer statement's list is written, after
        // all members.
        Order();
        if (m_arguments)
            Arguments();
    }

    // The form of a statement without tables.
    void PlainSelect()
    {
        tagPDVStatement* statement = m_context->statement;
        m_text += L"SELECT ";
        if (PDV_ListCount(statement->selection) == 0) {
            // The reader skips both marks, so an empty selection comes back empty.
            m_text += statement->kind == stmt::NestedSelect ? L"*" : L"<not specified>";
        } else {
            bool first = true;
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->selection)) {
                if (!first)
                    m_text += L", ";
                first = false;
                if (column->flags & column_flag::Computed)
                    Escape(m_text, column->name);
            }
        }
        Order();
        if (m_arguments)
            Arguments();
    }

    void Arguments()
    {
        const tagPDVArgList* args = m_context->retrievalArgs;
        for (int i = 0; args && i < args->count; ++i) {
            const tagPDVArgument& arg = args->args[i];
            if (i > 0)
                m_text += L' ';
            // The blank before ARG is needed after a plain SELECT: the reader ends the expression
            // list only at a blank directly followed by ARG( or ORDER(.
            m_text += L" ARG(NAME = \"";
            Escape(m_text, arg.name);
            m_text += L"\" TYPE = ";
            m_text += PDV_ArgTypeWord(arg.type);
            // Values are written only for this kind of source; otherwise an argument has just its
            // name and type.
            if (m_context->sourceKind == source_kind::Parameters) {
                m_text += L" VALUE = ";
                Value(arg);
            }
            m_text += L')';
        }
    }

    std::wstring& Text() { return m_text; }

private:
    // Numbers and words stand bare; a string argument's value in single quotes; anything else that would not read
    // back as one token goes in double quotes.
    void Value(const tagPDVArgument& arg)
    {
        const std::wstring_view value = arg.value;
        // Apostrophes are doubled, the escape the scanner undoes in single-quoted texts: it's is
        // written as 'it''s'. Tildes need no escape there.
        if (arg.type == arg_type::String) {
            m_text += L'\'';
            for (wchar_t c : value) {
                if (c == L'\'')
                    m_text += L'\'';
                m_text += c;
            }
            m_text += L'\'';
            return;
        }
        // What the reader takes as one word or one number.
        const bool word =
            !value.empty() && (iswalpha(value.front()) || value.front() == L'_')
            && std::all_of(value.begin(), value.end(), [](wchar_t c) { return iswalnum(c) || c == L'_'; });
        // One leading minus is allowed, and the rest must begin with a digit and hold only digits
        // and points. So -3 and 12.5 stand bare, while 10:30, .5 and an empty value go in quotes.
        const std::wstring_view digits = !value.empty() && value.front() == L'-' ? value.substr(1) : value;
        const bool number =
            !digits.empty() && iswdigit(digits.front())
            && std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return iswdigit(c) || c == L'.'; });
        const bool bare = word || number;
        if (bare) {
            m_text += value;
        } else {
            m_text += L'"';
            Escape(m_text, arg.value);
            m_text += L'"';
        }
    }

    void Quoted(const wchar_t* text)
    {
        m_text += L'"';
        Escape(m_text, text);
        m_text += L'"';
    }

    // Table and column share one pair of quotes, as in "o.id", since the reader splits the
    // reference at its points. The table's current name is used, which is the alias when there is
    // one. Computed columns have no table and appear by their expression alone.
    void ColumnRef(const tagPDVColumn* column)
    {
        m_text += L'"';
        if (column->table) {
            Escape(m_text, column->table->name);
            m_text += L'.';
        }
        Escape(m_text, column->name);
        m_text += L'"';
    }

    void Select()
    {
        tagPDVStatement* statement = m_context->statement;
        m_text += L"KZSELECT( VERSION(400) ";
        // The parentheses are written although empty, because the reader expects a pair after
        // every item word.
        if (statement->flags & stmt_flag::Distinct)
            m_text += L"DISTINCT ()";
        bool first = true;
        for (tagPDVTable* table : PDV_Items<tagPDVTable>(statement->tables)) {
            if (!first)
                m_text += L' ';
            first = false;
            m_text += L"TABLE(NAME=";
            // A table with a realName carries its alias in name, so orders under the alias o
            // becomes NAME="orders" ALIAS="o". Without a realName, name is the table itself and no
            // ALIAS is written.
            Quoted(table->realName ? table->realName : table->name);
            m_text += L' ';
            if (table->realName) {
                m_text += L"ALIAS=";
                Quoted(table->name);
                m_text += L' ';
            }
            if (table->flags & table_flag::Holdlock)
                m_text += L" HOLDLOCK=yes ";
            m_text += L") ";
        }
        SelectList(statement);
        Joins(statement);
        Where(statement);
        Group(statement);
        Having(statement);
        m_text += L')';
    }

    void SelectList(tagPDVStatement* statement)
    {
        if (PDV_ListCount(statement->selection) == 0) {
            m_text += statement->kind == stmt::NestedSelect ? L"*" : L"<not specified>";
            return;
        }
        bool first = true;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->selection)) {
            if (!first)
                m_text += L' ';
            first = false;
            // The word tells the reader whether to look the name up in a table or to make a new
            // computed entry from it.
            m_text += column->flags & column_flag::Computed ? L"COMPUTE(NAME=" : L"COLUMN(NAME=";
            ColumnRef(column);
            m_text += L')';
        }
    }

    void Join(const tagPDVJoin* join)
    {
        m_text += L"   JOIN (LEFT=";
        ColumnRef(join->leftColumn);
        m_text += L"    OP =";
        Quoted(join->opText);
        if (join->rightColumn) {
            m_text += L"RIGHT=";
            ColumnRef(join->rightColumn);
            m_text += L' ';
        }
        // OUTER1 repeats the left column and OUTER2 the right one; the reader goes by which of the
        // two is present.
        if (join->outerKind == outer_kind::KeepLeft) {
            m_text += L"   OUTER1 =";
            ColumnRef(join->leftColumn);
            m_text += L' ';
        } else if (join->outerKind == outer_kind::KeepRight && join->rightColumn) {
            m_text += L"   OUTER2 =";
            ColumnRef(join->rightColumn);
            m_text += L' ';
        }
        m_text += L')';
    }

    void Joins(tagPDVStatement* statement)
    {
        const int count = PDV_ListCount(statement->joins);
        if (count == 0)
            return;
        m_text += L' ';
        // Outer joins first; a blank after every join but the last of the list.
        int written = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(statement->joins)) {
                const bool outer = join->outerKind == outer_kind::KeepLeft || join->outerKind == outer_kind::KeepRight;
                // Pass 0 lets outer joins through and pass 1 the rest, each in list order: inner
                // A, outer B, inner C come out as B, A, C. Reading the text back therefore gives
                // the list in that new order. A join without a left column is left out.
                if (outer != (pass == 0) || !join->leftColumn)
                    continue;
                Join(join);
                if (++written < count)
                    m_text += L' ';
            }
        }
    }

    void Where(tagPDVStatement* statement)
    {
        const int count = PDV_ListCount(statement->where);
        int row = 0;
        for (tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(statement->where)) {
            ++row;
            m_text += L"WHERE(";
            if (criterion->left) {
                m_text += L"    EXP1 =";
                Quoted(criterion->left);
            }
            m_text += L"   OP =";
            Quoted(criterion->opText);
            m_text += L' ';
            // A nested statement takes the place of EXP2. Its SQL in criterion->right is not
            // written, since the reader derives it again from the nested statement.
            if (criterion->nested) {
                m_text += L"NEST = ";
                tagPDVStatement* outer = m_context->statement;
                m_context->statement = criterion->nested;
                Select();
                m_context->statement = outer;
            } else {
                m_text += L"   EXP2 =";
                Quoted(criterion->right);
                m_text += L' ';
            }
            // LOGIC links a row to the next one, so the last row has none; the reader then falls
            // back to And.
            if (row < count && criterion->logicText) {
                m_text += L"   LOGIC =";
                Quoted(criterion->logicText);
                m_text += L' ';
            }
            m_text += L") ";
        }
    }

    void Group(tagPDVStatement* statement)
    {
        if (!statement->groupBy)
            return;
        m_text += L' ';
        // The flag goes in an item of its own, because the reader ignores NAME in an item that has
        // ALL. It is written only when there are grouping columns.
        if (statement->flags & stmt_flag::GroupByAll)
            m_text += L"GROUP(ALL =yes ) ";
        bool first = true;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->groupBy)) {
            if (!first)
                m_text += L' ';
            first = false;
            m_text += L"GROUP(NAME=";
            ColumnRef(column);
            m_text += L')';
        }
    }

    void Having(tagPDVStatement* statement)
    {
        for (tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(statement->having)) {
            m_text += L"   HAVING (   EXP1 =";
            Quoted(criterion->left);
            m_text += L"   OP =";
            Quoted(criterion->opText);
            m_text += L"    EXP2 =\"";
            const wchar_t* right = criterion->right ? criterion->right : L"";
            // A bare subselect gets parentheses: select max(x) from t is written as (select max(x)
            // from t). Read back, the text begins with a parenthesis, so writing it again adds no
            // second pair.
            const bool select = PDV_StartsNoCase(right, L"select");
            if (select)
                m_text += L'(';
            Escape(m_text, right);
            if (select)
                m_text += L')';
            m_text += L"\" ";
            if (criterion->logicText) {
                m_text += L"   LOGIC =";
                Quoted(criterion->logicText);
                m_text += L' ';
            }
            m_text += L')';
        }
    }

    void Order()
    {
        tagPDVStatement* statement = m_context->statement;
        bool first = true;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->orderBy)) {
            // A computed column cannot be found by name, as the reader looks names up in tables
            // only. With unions every sort column is given by its position as well.
            const bool byPosition = (column->flags & column_flag::Computed) || statement->unions;
            // A position names a selected column; an unselected one has none and is not written.
            if (byPosition && PDV_ListIndexOf(statement->selection, column) == 0)
                continue;
            // At least one blank always precedes ORDER, which the reader needs to find the end of
            // a plain SELECT's expressions.
            m_text += first ? L" " : L"  ";
            first = false;
            m_text += L"ORDER(NAME=\"";
            if (byPosition) {
                // Positions count from 1, with 0 meaning not selected: the second selected column
                // gives NAME="2", which the reader turns back into that column.
                m_text += std::to_wstring(PDV_ListIndexOf(statement->selection, column));
            } else {
                if (column->table) {
                    Escape(m_text, column->table->name);
                    m_text += L'.';
                }
                Escape(m_text, column->name);
            }
            m_text += L"\" ASC=";
            // The direction is always spelled out, because the reader takes a missing ASC as
            // descending.
            m_text += column->sortOrder == sort_order::Ascending ? L"yes " : L"no";
            m_text += L')';
        }
    }

    tagPDVContext* m_context;
    bool m_arguments;
    std::wstring m_text;
};

} // namespace

// Gives the escaped text as a new heap text without surrounding quotes; a null text gives an empty
// one.
wchar_t* PDV_KzsEscape(const wchar_t* text, tagPDVContext* context)
{
    std::wstring escaped;
    Escape(escaped, text);
    return PDV_HeapText(context, escaped);
}

wchar_t* PDV_WriteKZSelect(tagPDVContext* context, int writeArguments)
{
    // Sent, not posted, so the window has handled the message before the statement is looked at
    // below.
    if (context->painterWindow)
        SendMessageW(context->painterWindow, PDV_MSG_COMMIT_EDIT, 0, 0);
    if (!context->statement)
        return nullptr;
    KzsWriter writer(context, writeArguments != 0);
    // Without tables the plain SELECT form is used, in which only computed columns are written,
    // followed by sorting and arguments. Either form ends with a blank.
    if (PDV_ListCount(context->statement->tables) > 0)
        writer.Query();
    else
        writer.PlainSelect();
    writer.Text() += L' ';
    return PDV_HeapText(context, writer.Text());
}

wchar_t* PDV_WriteArguments(tagPDVContext* context)
{
    // Null tells the caller that the context has no argument list. The text otherwise holds ARG
    // items alone, the form PDV_ReadKZSelect takes with argumentsOnly.
    if (!context->retrievalArgs)
        return nullptr;
    KzsWriter writer(context, true);
    writer.Arguments();
    writer.Text() += L' ';
    return PDV_HeapText(context, writer.Text());
}

} // namespace kz
