/*
 * Turns the query model held in a context into SQL text, and offers smaller helpers that write a
 * nested select, a qualified column name, a DISTINCT query for one column and a literal value.
 * PDV_BuildSQLText refuses a statement with nothing to write, then lets a SqlWriter choose the
 * clauses by the statement's kind and returns the text on the context's heap. The writer appends
 * piece by piece and keeps a column count, which the padded layout and the indent of subselects
 * rely on. Its clause methods read the context's current statement, so union members, subselects
 * and an INSERT's source are written by swapping that pointer and putting it back. A SELECT writes
 * its table list first and its joins after it, because outer joins may replace the list already
 * written.
 */
#include "sqlpainter/syntax/sql_writer.h"
#include "kz/database/layer.h"
#include "kz/database/sql_scanner.h"
#include "kz/shell/context.h"
#include "kz/shell/sheets.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/condense.h"
#include "sqlpainter/syntax/texts.h"
#include "support/text.h"

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace kz {

namespace {

// Width of one line in the padded layout, where blanks take the place of line breaks.
constexpr int kPadColumns = 120;
constexpr int kFromJoinsCapability = 207;
// Characters set aside for one outer join condition; the connection gets this size together with
// the buffer.
constexpr int kJoinConditionRoom = 1024;
constexpr int kOuterKeywordCapability = 272;
// Passed along with the join records when the connection is asked for the FROM text.
constexpr int kOuterJoinVersion = 400;

// PDV_SqlValue puts values of these types between apostrophes unless they read as a function call,
// a host variable, null or an already quoted text.
bool IsCharacterType(int type)
{
    return type == 1 || type == 2 || type == 14;
}

// PDV_SqlValue quotes values of these types only when they begin with a digit, so a literal is
// quoted and a function name or keyword is left bare.
bool IsDateType(int type)
{
    return type == 7 || type == 8 || type == 9;
}

// A computed column's name is an expression, so the writing methods put it out as it stands:
// quoting or qualifying it as an identifier would change its meaning.
bool IsComputed(const tagPDVColumn* column)
{
    return (column->flags & column_flag::Computed) != 0;
}

// A value of the model loses its trailing blanks where it is written, so that the next text finds it so too.
const wchar_t* TrimmedValue(wchar_t* value)
{
    // The cut is made in the model's own buffer, so the value must be writable and must not be
    // null; callers test for null first and write the word null instead.
    size_t length = std::wcslen(value);
    while (length > 0 && value[length - 1] == L' ')
        value[--length] = L'\0';
    return value;
}

// Writes one statement per instance: the text, column and indent start empty and are not reset
// between statements. During a run the context's statement pointer moves to inner statements, and
// each method that moves it restores it before it returns.
class SqlWriter {
public:
    SqlWriter(tagPDVContext* context, int mode) : m_context(context), m_mode(mode) {}

    // Picks the writing method by kind. Kinds without a case of their own, among them the nested
    // select that PDV_NestedSqlText sets, are written as a SELECT.
    void Statement()
    {
        tagPDVStatement* s = m_context->statement;
        switch (s->kind) {
        case stmt::DeclareCursor:
            Put(L" DECLARE ");
            Put(Untitled());
            Put(L" CURSOR FOR");
            LineEnd();
            SelectText();
            break;
        // Both fetches name their source by the untitled name and take their variables from the
        // selected columns, so the selection must be in the order in which the values are to
        // arrive.
        case stmt::FetchCursor:
        case stmt::FetchProcedure:
            Put(L"   FETCH ");
            Put(Untitled());
            Put(L" ");
            IntoList();
            break;
        case stmt::UpdateCursor:
        case stmt::Update: UpdateText(); break;
        case stmt::DeleteCursor:
        case stmt::Delete: DeleteText(); break;
        case stmt::Insert: InsertText(); break;
        case stmt::View: ViewText(); break;
        case stmt::DeclareProcedure: ProcedureText(); break;
        default: SelectText(); break;
        }
        // Each statement ends with a blank and a line end; in the padded layout this fills the
        // last line to its full width.
        Put(L" ");
        LineEnd();
    }

    // Hands out the writer's own string, valid as long as the writer lives; PDV_BuildSQLText
    // copies it to the heap at once.
    std::wstring& Text() { return m_text; }

private:
    const wchar_t* Untitled() const { return m_context->untitledName ? m_context->untitledName : L""; }
    // A hosted painter gets the text with fewer added parentheses, a placeholder instead of the
    // star for an empty selection, and the source options after a SELECT. Without a shell context
    // the answer is no.
    bool Hosted() const
    {
        return m_context->shellContext && (m_context->shellContext->modeFlags & mode::EclipseHosted);
    }

    // Nearly all text passes through here, because the column count must follow it. Text appended
    // to m_text directly, as LineEnd does, has to set the count right itself.
    void Put(std::wstring_view piece)
    {
        m_text += piece;
        m_column += static_cast<int>(piece.size());
    }

    void Blanks(int count) { Put(std::wstring(static_cast<size_t>(count), L' ')); }
    // A word of a criterion and the blank after it; nothing for a part that the criterion does not have.
    void PutWord(const wchar_t* word)
    {
        if (!word)
            return;
        Put(word);
        Put(L" ");
    }

    // Ends a line in the layout the mode asks for. Mode 0 writes two blanks and a line break;
    // other modes fill up with blanks, so that the text stays free of line breaks but falls into
    // lines of equal width.
    void LineEnd()
    {
        if (m_mode == 0) {
            m_text += L"  \r\n";
        } else {
            // The fill runs to the next multiple of 120: at column 50 it is 70 blanks, at column
            // 125 it is 115. At an exact multiple it is a full 120, so at least one blank always
            // parts the words on either side.
            const int pad = kPadColumns - (m_column % kPadColumns);
            m_text.append(static_cast<size_t>(pad), L' ');
        }
        // The count goes back to zero before the indent is written, so that the indent is counted
        // as part of the new line and the next fill comes out right.
        m_column = 0;
        Blanks(m_indent);
    }

    // ", ", a line end and nine blanks: between the items of a list.
    void NextItem()
    {
        Put(L", ");
        LineEnd();
        // Nine blanks bring the item under the first one, since the clause words such as "  SELECT
        // " and "GROUP BY " are nine characters wide.
        Blanks(9);
    }

    std::wstring Quote(std::wstring_view name) { return PDV_QuoteName(m_context, name); }

    // Writes the database in front of a table only when the table lies in another one than the
    // current database; names are compared without regard to case.
    void DatabasePrefix(const tagPDVTable* table)
    {
        if (!table->database || !*table->database)
            return;
        if (PDV_EqualNoCase(PDV_CurrentDatabase(m_context), table->database))
            return;
        Put(Quote(table->database));
        Put(L".");
        // A name without an owner gets a second dot, which leaves the owner's place empty:
        // "orders" in database sales becomes sales..orders, while "dbo.orders" becomes
        // sales.dbo.orders.
        if (!std::wcschr(table->realName ? table->realName : table->name, L'.'))
            Put(L".");
    }

    // Writes the name by which the rest of the statement refers to the table. For an aliased table
    // that is the alias, kept in name, while realName holds the table itself.
    void TableName(const tagPDVTable* table, bool omitOwner)
    {
        if (!table)
            return;
        // An alias stands for the table wherever it lies, so it takes no database prefix;
        // FromTable puts the prefix before the real name instead.
        if (!table->realName)
            DatabasePrefix(table);
        const std::wstring_view name = table->name ? table->name : L"";
        // Owner and table are quoted separately, since quoting "dbo.orders" as a whole would make
        // it one identifier with a dot in it.
        const size_t dot = name.find(L'.');
        if (dot == std::wstring_view::npos) {
            Put(Quote(name));
            return;
        }
        if (!omitOwner) {
            Put(Quote(name.substr(0, dot)));
            Put(L".");
        }
        Put(Quote(name.substr(dot + 1)));
    }

    // Writes a column as the select list, joins, GROUP BY and ORDER BY refer to it. With
    // stripOwner set the owner is dropped from the table name; a column without a table is written
    // by its quoted name alone.
    void QualifiedColumn(const tagPDVColumn* column)
    {
        if (IsComputed(column)) {
            Put(column->name);
            return;
        }
        if (column->table) {
            TableName(column->table, m_context->stripOwner != 0);
            Put(L".");
        }
        Put(Quote(column->name));
    }

    void SelectText()
    {
        // Unless the site says otherwise, outer joins go into the FROM clause in the standard form.
        m_fromJoins = PDV_SiteCapability(m_context, kFromJoinsCapability, 1) != 0;
        // The top statement is remembered because the loop makes each union member the current one
        // for SelectBody. It must be current again before OrderBy, which sorts the whole union by
        // the top statement's list.
        tagPDVStatement* top = m_context->statement;
        SelectBody();
        for (tagPDVStatement* member : PDV_Items<tagPDVStatement>(top->unions)) {
            LineEnd();
            Put(L"   UNION ");
            LineEnd();
            m_context->statement = member;
            SelectBody();
            m_context->statement = top;
        }
        OrderBy();
        // The options clause is no part of the model's clauses, so it is appended last, after
        // ORDER BY, and only for a host.
        if (Hosted() && m_context->sourceOptions) {
            Put(L" ");
            Put(m_context->sourceOptions);
        }
    }

    // Writes one SELECT without its unions and ORDER BY, so that it also serves for union members,
    // subselects and the source of an INSERT.
    void SelectBody()
    {
        tagPDVStatement* s = m_context->statement;
        Put(L"  SELECT ");
        if (s->flags & stmt_flag::Distinct)
            Put(L"DISTINCT ");
        if (PDV_ListCount(s->selection) == 0) {
            // An empty selection in a nested select becomes a star, as in a subselect after
            // EXISTS; elsewhere, and for a host, a placeholder shows that the columns are still to
            // be chosen.
            Put(s->kind == stmt::NestedSelect && !Hosted() ? L"*" : L"<not specified>");
        } else {
            bool first = true;
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(s->selection)) {
                if (!first)
                    NextItem();
                first = false;
                QualifiedColumn(column);
            }
        }
        if (s->kind == stmt::SingletonSelect)
            IntoList();
        // JoinConditions has to follow directly: it may cut the text back to where this table list
        // began, and would take with it whatever had been written in between.
        FromClause();
        // Tells WhereRows whether the joins have already opened the WHERE clause, so that it goes
        // on with "and" instead of writing the keyword a second time.
        const bool began = PDV_ListCount(s->joins) > 0 && JoinConditions();
        WhereRows(began);
        GroupBy();
        Having();
    }

    // Writes one variable for each selected column, in the same order, since values and variables
    // are matched by position. A column without a variable gets a placeholder, which keeps the
    // others in their places.
    void IntoList()
    {
        tagPDVStatement* s = m_context->statement;
        LineEnd();
        Put(L"    INTO ");
        if (PDV_ListCount(s->selection) == 0) {
            Put(L"<not specified>");
            return;
        }
        bool first = true;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(s->selection)) {
            if (!first)
                NextItem();
            first = false;
            Put(column->intoVariable ? column->intoVariable : L"<not specified>");
        }
    }

    // Tells whether an outer join may leave this table without a matching row: the right side when
    // the left is kept, the left side when the right is kept. Tables are compared by name, so two
    // table objects with the same name count as one.
    bool IsOptionalSide(const tagPDVTable* table)
    {
        for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(m_context->statement->joins)) {
            const tagPDVColumn* optional = join->outerKind == outer_kind::KeepLeft    ? join->rightColumn
                                           : join->outerKind == outer_kind::KeepRight ? join->leftColumn
                                                                                      : nullptr;
            if (optional && optional->table && std::wcscmp(optional->table->name, table->name) == 0)
                return true;
        }
        return false;
    }

    // An aliased table's real name, each part quoted.
    void RealName(const tagPDVTable* table)
    {
        const std::wstring_view real = table->realName;
        const size_t dot = real.find(L'.');
        if (dot == std::wstring_view::npos) {
            Put(Quote(real));
            return;
        }
        Put(Quote(real.substr(0, dot)));
        Put(L".");
        Put(Quote(real.substr(dot + 1)));
    }

    // Writes one entry of the table list. An aliased table appears as its real name, a blank and
    // the alias; TableName alone is enough for the others, as it adds the database prefix itself.
    void FromTable(const tagPDVTable* table, int kind)
    {
        if (PDV_SiteCapability(m_context, kOuterKeywordCapability) && IsOptionalSide(table))
            Put(L" OUTER ");
        if (table->realName) {
            DatabasePrefix(table);
            RealName(table);
            Put(L" ");
        }
        TableName(table, false);
        // The lock hint belongs to tables that are read, so the target of an UPDATE or DELETE goes
        // without it.
        if ((table->flags & table_flag::Holdlock) && kind != stmt::Update && kind != stmt::Delete)
            Put(L" HOLDLOCK");
    }

    // Writes the keyword that fits the kind and then the tables. The kind also decides which
    // tables are listed, which SecondFromList uses by changing it for the length of one call.
    void FromClause()
    {
        tagPDVStatement* s = m_context->statement;
        const int kind = s->kind;
        const int tables = PDV_ListCount(s->tables);
        switch (kind) {
        case stmt::DeclareCursor:
        case stmt::SingletonSelect:
        case stmt::View:
        case stmt::NestedSelect:
        case stmt::UnionMember:
            LineEnd();
            Put(L"    FROM ");
            break;
        case stmt::Select:
        case stmt::Query:
            // A plain select may do without tables, as in "SELECT 1", and then has no FROM at all.
            if (tables == 0)
                return;
            LineEnd();
            Put(L"    FROM ");
            break;
        case stmt::DeleteCursor:
            // With a single table the keyword stays on the line of the DELETE verb; with more it
            // begins a line of its own.
            if (tables < 2) {
                Put(L"FROM ");
            } else {
                LineEnd();
                Put(L"    FROM ");
            }
            break;
        case stmt::Delete: Put(L"FROM "); break;
        case stmt::SecondFrom:
            LineEnd();
            Put(L"    FROM ");
            break;
        case stmt::Insert: Put(L"INTO "); break;
        // The remaining kinds, such as Update, name their table right after the verb and need no
        // keyword.
        default: break;
        }
        // The position after the keyword is kept so that OuterJoinsInFrom can replace the table
        // list and leave "FROM " standing. The column goes with it, since cutting the text does
        // not bring the count back.
        m_fromStart = m_text.size();
        m_fromColumn = m_column;
        int index = 0;
        bool first = true;
        for (tagPDVTable* table : PDV_Items<tagPDVTable>(s->tables)) {
            ++index;
            // The first table is the target, already named after UPDATE or DELETE; the second FROM
            // lists the tables that come after it.
            if (kind == stmt::SecondFrom && index == 1)
                continue;
            // These statements take one target. Further tables of an UPDATE or DELETE follow in
            // the second FROM, which SecondFromList writes.
            if ((kind == stmt::Update || kind == stmt::Delete || kind == stmt::Insert) && index > 1)
                break;
            if (!first)
                NextItem();
            first = false;
            FromTable(table, kind);
        }
    }

    // Other values of outerKind mean an inner join, which is written as a condition in the WHERE
    // clause.
    static bool IsOuter(const tagPDVJoin* join)
    {
        return join->outerKind == outer_kind::KeepLeft || join->outerKind == outer_kind::KeepRight;
    }

    // What a writing step would append, without appending it.
    template <typename Write>
    std::wstring Captured(Write write)
    {
        // The step writes to the real text and is then undone, so the writing methods need no
        // second form that returns a string. Only text and column are put back; a step must leave
        // the indent and the current statement as it found them.
        const size_t size = m_text.size();
        const int column = m_column;
        write();
        std::wstring piece = m_text.substr(size);
        m_text.resize(size);
        m_column = column;
        return piece;
    }

    // The name a table goes by in FROM: its real name when aliased (the alias follows), else its name.
    std::wstring FromName(const tagPDVTable* table)
    {
        return Captured([&] {
            if (table->realName) {
                DatabasePrefix(table);
                RealName(table);
            } else {
                TableName(table, m_context->stripOwner != 0);
            }
        });
    }

    // Outer joins inside the FROM clause as the connection writes them; the tables of no outer join follow. When
    // the connection gives no text the table list stays and the joins are written as conditions.
    void OuterJoinsInFrom(std::vector<const tagPDVJoin*>& written)
    {
        // Collects the outer joins whose two columns belong to two different tables and asks the
        // connection for their FROM text. On success the table list is replaced and the joins are
        // reported in written; otherwise written stays empty and the text stays as it was.
        tagPDVStatement* s = m_context->statement;
        // Owns the strings of one join, because the records handed to the connection hold bare
        // pointers into them.
        struct Texts {
            std::wstring left, right, leftTable, rightTable, leftAlias, rightAlias;
        };
        std::vector<Texts> texts;
        std::vector<const tagPDVJoin*> joins;
        std::vector<const tagPDVTable*> placed;
        // Notes a table once, by its address, although several joins may use it: with a-b and b-c
        // the list holds a, b and c.
        const auto place = [&placed](const tagPDVTable* t) {
            for (const tagPDVTable* p : placed) {
                if (p == t)
                    return;
            }
            placed.push_back(t);
        };
        for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(s->joins)) {
            // Joins passed over here and just below do not get into written, so JoinConditions
            // still writes them in the WHERE clause.
            if (!IsOuter(join) || !join->leftColumn || !join->rightColumn)
                continue;
            const tagPDVTable* left = join->leftColumn->table;
            const tagPDVTable* right = join->rightColumn->table;
            if (!left || !right || left == right)
                continue;
            Texts t;
            t.left = Captured([&] { QualifiedColumn(join->leftColumn); });
            t.right = Captured([&] { QualifiedColumn(join->rightColumn); });
            t.leftTable = FromName(left);
            t.rightTable = FromName(right);
            if (left->realName)
                t.leftAlias = Captured([&] { TableName(left, false); });
            if (right->realName)
                t.rightAlias = Captured([&] { TableName(right, false); });
            texts.push_back(std::move(t));
            joins.push_back(join);
            place(left);
            place(right);
        }
        if (joins.empty())
            return;
        // The records are filled in a second loop, after texts has its final size. A growing
        // vector moves its strings, and pointers taken earlier could then point at freed memory.
        std::vector<db::tagDBOuterJoin> records;
        for (size_t i = 0; i < joins.size(); ++i) {
            const Texts& t = texts[i];
            const auto orNull = [](const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); };
            // A join without an operator compares for equality. The fourth entry repeats the
            // column of the side whose rows are all kept, and a missing alias is passed as null,
            // not as an empty text.
            records.push_back({t.left.c_str(), t.right.c_str(), joins[i]->opText[0] ? joins[i]->opText : L"=",
                               joins[i]->outerKind == outer_kind::KeepLeft ? t.left.c_str() : t.right.c_str(),
                               t.leftTable.c_str(), t.rightTable.c_str(), orNull(t.leftAlias), orNull(t.rightAlias)});
        }
        // Without a connection the layer still writes the standard form, on a record of its own.
        db::tagDBRequest* request = PDV_Request(m_context);
        db::tagDBRequest* own = request ? nullptr : db::shr_DbRequestCreate(m_context->heap);
        db::tagDBRequest* asked = request ? request : own;
        wchar_t* from = nullptr;
        const int failed =
            asked ? db::shr_DbOuterJoinText(asked, records.data(), int(records.size()), kOuterJoinVersion, &from) : 1;
        if (failed == 0 && from) {
            // Drops the plain table list and puts the count back to the same spot; "FROM " before
            // it remains.
            m_text.resize(m_fromStart);
            m_column = m_fromColumn;
            Put(from);
            written = joins;
            // Tables that take part in none of these outer joins are not in the connection's text
            // and would be lost with the old list, so they are added after it.
            for (tagPDVTable* table : PDV_Items<tagPDVTable>(s->tables)) {
                bool joined = false;
                for (const tagPDVTable* p : placed)
                    joined = joined || p == table;
                if (joined)
                    continue;
                NextItem();
                FromTable(table, s->kind);
            }
        }
        // The text lies on the heap of the request that was asked, so it is freed before a request
        // made for this call goes away.
        if (from)
            shr_MemFree(asked->heap, from);
        if (own)
            db::shr_DbRequestFree(own);
    }

    // An outer join as a condition, in the form the connection writes it where the FROM clause holds none; empty
    // when the join is none, the FROM clause takes outer joins, or the connection does not answer.
    std::wstring OuterCondition(const tagPDVJoin* join)
    {
        // Asks the connection for one join's condition, for sites that do not take outer joins in
        // FROM. The request in use is borrowed for this, and an empty answer tells JoinConditions
        // to write the condition itself.
        db::tagDBRequest* request = PDV_Request(m_context);
        if (m_fromJoins || !IsOuter(join) || !join->rightColumn || !request)
            return {};
        const std::wstring left = Captured([&] { QualifiedColumn(join->leftColumn); });
        const std::wstring right = Captured([&] { QualifiedColumn(join->rightColumn); });
        // The buffer is filled with zeros, so a shorter answer ends at its terminator, and no
        // answer reads as an empty text.
        std::wstring output(kJoinConditionRoom, L'\0');
        db::tagDBJoinText record{left.c_str(),
                                 right.c_str(),
                                 join->opText[0] ? join->opText : L"=",
                                 join->outerKind == outer_kind::KeepLeft ? left.c_str() : right.c_str(),
                                 output.data(),
                                 kJoinConditionRoom};
        // The transaction record reports this request as if it had never been made.
        wchar_t* statement = request->statementText;
        // These fields are overwritten by the call or by its preparation, and are put back whether
        // it succeeds or fails. The message is copied as text, since the request's own buffer is
        // written over.
        const int32_t code = request->requestCode, error = request->errorCode, outcome = request->outcomeCode;
        const intptr_t result = request->result;
        const std::wstring message = request->messageText;
        // For this request code the statement pointer carries the address of the join record, so
        // the real statement text has to be back in place before anyone else reads the request.
        request->statementText = reinterpret_cast<wchar_t*>(&record);
        request->requestCode = db::req::OuterJoinText;
        const bool written = db::shr_DbRequest(request) == 0;
        request->statementText = statement;
        request->requestCode = code;
        request->errorCode = error;
        request->outcomeCode = outcome;
        request->result = result;
        CopyText(request->messageText, message);
        // Cuts the string to the length of the answer; with its trailing zeros it would never
        // equal the comparison built below. If left is a.id and right is b.id, an answer of "a.id
        // = b.id" has lost the outer side and is turned down.
        output.resize(std::wcslen(output.c_str()));
        // A plain comparison would read as an inner join: the standard outer mark is written instead.
        if (!written || output == left + L" " + record.op + L" " + right)
            return {};
        return output;
    }

    // Places the joins, first trying the FROM clause for the outer ones and then writing the
    // others as conditions. Returns whether it opened the WHERE clause; when FROM took every join
    // the answer is false and WhereRows writes the keyword.
    bool JoinConditions()
    {
        tagPDVStatement* s = m_context->statement;
        std::vector<const tagPDVJoin*> written;
        bool anyOuter = false;
        for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(s->joins))
            anyOuter = anyOuter || IsOuter(join);
        // m_fromJoins is set by SelectText alone, so an UPDATE, a DELETE and the source select of
        // an INSERT keep their outer joins as conditions.
        if (m_fromJoins && anyOuter)
            OuterJoinsInFrom(written);
        bool began = false;
        for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(s->joins)) {
            bool done = false;
            for (const tagPDVJoin* w : written)
                done = done || w == join;
            // A join that FROM already holds must not be repeated here: as a condition it would
            // drop the rows that the outer join keeps.
            if (done || !join->leftColumn)
                continue;
            if (!began) {
                LineEnd();
                Put(L"   WHERE ");
            } else {
                Put(L"and");
                LineEnd();
                Blanks(9);
            }
            began = true;
            Put(L"( ");
            if (const std::wstring condition = OuterCondition(join); !condition.empty()) {
                Put(condition);
                Put(L" ) ");
                continue;
            }
            QualifiedColumn(join->leftColumn);
            Put(L" ");
            // An outer join the connection does not write keeps the outer mark of the standard form.
            if (IsOuter(join))
                Put(join->outerKind == outer_kind::KeepLeft ? L"*=" : L"=*");
            else
                Put(join->opText);
            Put(L" ");
            // A join without a right column compares its left column with null.
            if (join->rightColumn)
                QualifiedColumn(join->rightColumn);
            else
                Put(L"null");
            Put(L" ) ");
        }
        return began;
    }

    // Counts the parentheses a text leaves open, passing over those in quotes: "((a" gives 2, "b)"
    // gives -1 and "')'" gives 0. A doubled apostrophe closes and reopens the quote, which leaves
    // the count right. Null gives 0.
    static int Depth(const wchar_t* text)
    {
        int depth = 0;
        wchar_t quote = 0;
        for (; text && *text; ++text) {
            if (quote) {
                if (*text == quote)
                    quote = 0;
            } else if (*text == L'\'' || *text == L'"') {
                quote = *text;
            } else if (*text == L'(') {
                ++depth;
            } else if (*text == L')') {
                --depth;
            }
        }
        return depth;
    }

    // Joins a row to the next one and starts the next line. The row's own connective text goes
    // first; without it the logic value decides between or and and. A last row without such text
    // writes nothing, so the clause does not end in a loose word.
    void Connective(const tagPDVCriterion* criterion, bool last, bool upper)
    {
        std::wstring word = criterion->logicText ? criterion->logicText : L"";
        // A row that is not the last one always joins the next by its connective, or the text would not read.
        if (word.empty() && !last)
            word = criterion->logic == logic::Or ? L"or" : L"and";
        if (word.empty())
            return;
        Put(upper ? PDV_Upper(word) : word);
        LineEnd();
        Blanks(9);
    }

    // Writes the criteria rows, after the join conditions when there are some. With afterJoins set
    // the clause is already open, and the rows are joined to it by "and".
    void WhereRows(bool afterJoins)
    {
        tagPDVStatement* s = m_context->statement;
        if (!s->where) {
            // A cursor's UPDATE or DELETE without criteria acts on the row the cursor stands on,
            // and the untitled name serves as the name of the cursor.
            if (s->kind == stmt::UpdateCursor || s->kind == stmt::DeleteCursor) {
                LineEnd();
                Put(L"   WHERE CURRENT OF ");
                Put(Untitled());
                Put(L" ");
            }
            return;
        }
        if (afterJoins) {
            Put(L"and");
            LineEnd();
            Blanks(9);
        } else {
            LineEnd();
            Put(L"   WHERE ");
        }
        const int count = PDV_ListCount(s->where);
        // A lone criterion with no joins before it needs no parentheses of its own.
        const bool single = count == 1 && !afterJoins;
        // Running sum of the parentheses left open by the left parts. A row gets its own pair only
        // at zero: inside a group opened by the user, an added pair would cross the group's.
        int depth = 0;
        bool enclosing = false;
        int row = 0;
        for (tagPDVCriterion* c : PDV_Items<tagPDVCriterion>(s->where)) {
            ++row;
            bool wrapped = false;
            if (!single) {
                depth += Depth(c->left);
                if (depth == 0) {
                    // One pair is opened around the rows that follow joins, and closed after the
                    // last row. AND binds tighter than OR, so without it "(join) and (a) OR (b)"
                    // would accept rows that satisfy b but not the join.
                    if (afterJoins && !enclosing) {
                        Put(L"( ");
                        enclosing = true;
                    }
                    wrapped = true;
                    Put(Hosted() ? L" " : L"( ");
                }
            }
            PutWord(c->left);
            PutWord(c->opText);
            if (c->nested) {
                Put(L"(");
                const int indent = m_indent;
                // The lines of the subselect are to begin under its first character: with the
                // opening parenthesis ending at column 20, each new line starts with 20 blanks.
                // The old indent is kept for subselects within subselects.
                m_indent = m_column;
                tagPDVStatement* outer = m_context->statement;
                // SelectBody works on the current statement, so the nested one takes that place
                // for the call; the loop and the clauses after it need the outer one back.
                m_context->statement = c->nested;
                SelectBody();
                m_context->statement = outer;
                Put(L" ");
                Put(wrapped ? L")" : L") ");
                // Put back before Connective ends the line, or the next row of the outer statement
                // would be indented like the subselect.
                m_indent = indent;
                if (wrapped)
                    Put(Hosted() ? L" " : L") ");
            } else {
                const std::wstring right = c->right ? c->right : L"";
                // A list typed without parentheses after an IN operator gets them here: "in" with
                // "1, 2" becomes "in ( 1, 2 )". A right part that already has an opening
                // parenthesis is left as it is.
                const bool list = c->opText && right.find(L'(') == std::wstring::npos
                                  && PDV_Lower(c->opText).find(L"in") != std::wstring::npos;
                if (list)
                    Put(L"( ");
                Put(right);
                Put(L" ");
                if (list)
                    Put(L") ");
                if (wrapped)
                    Put(Hosted() ? L" " : L") ");
            }
            Connective(c, row == count, true);
        }
        if (enclosing)
            Put(L") ");
    }

    // Writes the grouping columns when the statement has such a list; ALL takes a line of its own,
    // and the columns start below it.
    void GroupBy()
    {
        tagPDVStatement* s = m_context->statement;
        if (!s->groupBy)
            return;
        LineEnd();
        Put(L"GROUP BY ");
        if (s->flags & stmt_flag::GroupByAll) {
            Put(L"ALL ");
            LineEnd();
            Blanks(9);
        }
        bool first = true;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(s->groupBy)) {
            if (!first)
                NextItem();
            first = false;
            QualifiedColumn(column);
        }
    }

    // Unlike WhereRows, this judges each row by itself: a row whose left part starts with a
    // parenthesis gets no added pair, and a host gets none at all.
    void Having()
    {
        tagPDVStatement* s = m_context->statement;
        if (!s->having)
            return;
        LineEnd();
        Put(L"  HAVING ");
        const int count = PDV_ListCount(s->having);
        int row = 0;
        for (tagPDVCriterion* c : PDV_Items<tagPDVCriterion>(s->having)) {
            ++row;
            const std::wstring_view left = PDV_Trim(c->left ? c->left : L"");
            const bool wrapped = !Hosted() && (left.empty() || left.front() != L'(');
            if (wrapped)
                Put(L"( ");
            PutWord(c->left);
            PutWord(c->opText);
            const std::wstring_view right = c->right ? c->right : L"";
            // A subselect is held here as plain text in the right part, not as a nested statement,
            // and needs its parentheses added.
            if (PDV_StartsNoCase(right, L"select")) {
                Put(L"( ");
                Put(right);
                Put(L" ) ");
            } else {
                Put(right);
                Put(L" ");
            }
            if (wrapped)
                Put(L") ");
            // Connectives keep the case they have in the model, while WhereRows writes them in
            // capitals.
            Connective(c, row == count, false);
        }
    }

    // Sorts by column name where it can and by position where a name will not do: for a computed
    // column, which is an expression, and for a union, whose members may name their columns
    // differently.
    void OrderBy()
    {
        tagPDVStatement* s = m_context->statement;
        bool first = true;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(s->orderBy)) {
            const bool byPosition = IsComputed(column) || s->unions;
            // Positions count from 1, and 0 means not found. A computed column that is third in
            // the selection and ascending gives "3 ASC".
            const int position = PDV_ListIndexOf(s->selection, column);
            // A position names a selected column; an unselected one cannot be sorted on and is left out.
            if (byPosition && position == 0)
                continue;
            // The keyword waits for the first column that is really written, so a list whose
            // columns are all left out gives no empty ORDER BY.
            if (first) {
                LineEnd();
                Put(L"ORDER BY ");
            } else {
                NextItem();
            }
            first = false;
            if (byPosition) {
                Put(std::to_wstring(position));
                Put(L" ");
            } else {
                QualifiedColumn(column);
                Put(L" ");
            }
            // Each value other than Ascending is written as descending.
            Put(column->sortOrder == sort_order::Ascending ? L"ASC" : L"DESC");
        }
    }

    // Gathers the columns with their values before writing, since the text needs two lists that
    // agree position by position: the columns, then the values.
    void InsertText()
    {
        tagPDVStatement* s = m_context->statement;
        Put(L"  INSERT ");
        FromClause();
        std::vector<std::pair<const tagPDVColumn*, std::wstring>> pairs;
        if (PDV_ListCount(s->insertValues) > 0) {
            for (tagPDVValue* value : PDV_Items<tagPDVValue>(s->insertValues)) {
                if (!value->column)
                    continue;
                // A value entry without text is written as the keyword null. False as the last
                // argument means that a subselect is not let through unquoted, as it is for an
                // UPDATE.
                pairs.emplace_back(
                    value->column,
                    value->value ? PDV_SqlValue(m_context, value->column, TrimmedValue(value->value), false) : L"null");
            }
        } else if (auto* table = static_cast<tagPDVTable*>(PDV_ListFirst(s->tables))) {
            // With no values yet, each column of the target is listed with a placeholder, which
            // shows the shape of the statement.
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
                pairs.emplace_back(column, L"<not specified>");
        }
        const auto separator = [this] {
            Put(L", ");
            LineEnd();
            Blanks(11);
        };
        LineEnd();
        Blanks(9);
        Put(L"( ");
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (i > 0)
                separator();
            Put(IsComputed(pairs[i].first) ? std::wstring(pairs[i].first->name) : Quote(pairs[i].first->name));
        }
        Put(L" )");
        // A linked select supplies the rows in place of a VALUES list. The column list above stays
        // and says which target column each selected one fills.
        if (s->linked && PDV_ListCount(s->insertValues) > 0) {
            // The source select is set in by three blanks, line by line; the indent returns to
            // zero, where a top statement starts.
            m_indent = 3;
            LineEnd();
            tagPDVStatement* outer = m_context->statement;
            m_context->statement = s->linked;
            SelectBody();
            m_context->statement = outer;
            m_indent = 0;
            return;
        }
        LineEnd();
        Put(L"  VALUES ( ");
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (i > 0)
                separator();
            Put(pairs[i].second);
        }
        Put(L" )");
    }

    // Writes the limit right after the UPDATE or DELETE verb; zero or less means no limit and
    // writes nothing.
    void RowLimit()
    {
        const int limit = m_context->statement->rowLimit;
        // A limit of one is written as FIRST where the database has this capability; a larger
        // limit, or one without it, becomes TOP with the number.
        if (limit == 1 && m_context->dbCap384) {
            Put(L"FIRST ");
        } else if (limit >= 1) {
            // A limit the database does not take as TOP is written all the same: left out, the statement would
            // change every row it finds, and written, the database refuses it.
            Put(L"TOP ");
            Put(std::to_wstring(limit));
            Put(L" ");
        }
    }

    // Lists the tables after the target: for t1, t2 and t3 it writes "FROM t2, t3". A statement
    // with one table has nothing to add.
    void SecondFromList()
    {
        tagPDVStatement* s = m_context->statement;
        if (PDV_ListCount(s->tables) < 2)
            return;
        const int kind = s->kind;
        // The kind is changed only while FromClause runs. WhereRows reads it later to recognise a
        // cursor statement, so it has to be itself again by then.
        s->kind = stmt::SecondFrom;
        FromClause();
        s->kind = kind;
    }

    // Writes the target, the SET list, the further tables and the conditions in that order.
    // Without values, each column of the first table is shown with a placeholder.
    void UpdateText()
    {
        tagPDVStatement* s = m_context->statement;
        Put(L"  UPDATE ");
        RowLimit();
        FromClause();
        LineEnd();
        Put(L"     SET ");
        bool first = true;
        if (PDV_ListCount(s->updateValues) > 0) {
            for (tagPDVValue* value : PDV_Items<tagPDVValue>(s->updateValues)) {
                if (!value->column)
                    continue;
                if (!first)
                    NextItem();
                first = false;
                // A SET column is never qualified: the target is the only table it can name.
                Put(IsComputed(value->column) ? std::wstring(value->column->name) : Quote(value->column->name));
                Put(L" = ");
                // True as the last argument lets a subselect in parentheses through unquoted, as
                // in "SET name = (select ...)"; an INSERT quotes the same text for a character
                // column.
                Put(value->value ? PDV_SqlValue(m_context, value->column, TrimmedValue(value->value), true) : L"null");
            }
        } else if (auto* table = static_cast<tagPDVTable*>(PDV_ListFirst(s->tables))) {
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
                if (!first)
                    NextItem();
                first = false;
                Put(Quote(column->name));
                Put(L" = <not specified>");
            }
        }
        SecondFromList();
        const bool began = PDV_ListCount(s->joins) > 0 && JoinConditions();
        WhereRows(began);
        OrderBy();
    }

    // Built like an UPDATE without its SET list: target, further tables, joins, criteria and sort
    // order, where the last matters together with a row limit.
    void DeleteText()
    {
        tagPDVStatement* s = m_context->statement;
        Put(L"  DELETE ");
        RowLimit();
        FromClause();
        SecondFromList();
        const bool began = PDV_ListCount(s->joins) > 0 && JoinConditions();
        WhereRows(began);
        OrderBy();
    }

    // The check option is read from the painter's menu and not from the statement, so a context
    // without a window or shell writes a view without it.
    bool CheckOptionChecked()
    {
        if (!m_context->painterWindow || !m_context->shellContext)
            return false;
        HMENU menu = KZ_SheetGetMenu(m_context->shellContext, m_context->painterWindow);
        // A menu without the item answers -1, which is no check.
        const UINT state = menu ? GetMenuState(menu, PDV_CMD_CHECK_OPTION, MF_BYCOMMAND) : static_cast<UINT>(-1);
        return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
    }

    void ViewText()
    {
        tagPDVStatement* s = m_context->statement;
        Put(L"CREATE VIEW ");
        // The text in front of the view's name is quoted by itself and joined with a dot, so that
        // both parts stay separate identifiers.
        if (m_context->viewText && *m_context->viewText) {
            Put(Quote(m_context->viewText));
            Put(L".");
        }
        Put(Quote(Untitled()));
        if (PDV_ListCount(s->selection) > 0) {
            LineEnd();
            Put(L"    ( ");
            bool first = true;
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(s->selection)) {
                if (!first) {
                    Put(L", ");
                    LineEnd();
                    Blanks(6);
                }
                first = false;
                // The view's column list comes from the aliases; a computed column's alias is
                // written without quotes, like its name elsewhere.
                if (!column->alias)
                    Put(L" ");
                else
                    Put(IsComputed(column) ? std::wstring(column->alias) : Quote(column->alias));
            }
            Put(L" ) ");
        }
        Put(L"AS ");
        LineEnd();
        // Goes through SelectText, so the view's query may have unions and outer joins in FROM;
        // the check option has to come after the whole of it.
        SelectText();
        if (CheckOptionChecked()) {
            LineEnd();
            Put(L"    WITH CHECK OPTION");
            LineEnd();
        }
    }

    // Writes the first procedure call of the statement; without one the text ends after the FOR.
    void ProcedureText()
    {
        tagPDVStatement* s = m_context->statement;
        Put(L" DECLARE ");
        Put(Untitled());
        Put(L" PROCEDURE FOR ");
        auto* call = static_cast<tagPDVProcCall*>(PDV_ListFirst(s->procCalls));
        if (!call)
            return;
        const std::wstring_view name = call->name ? call->name : L"";
        // A name with a semicolon, as in "proc;2", is put between apostrophes, so that the
        // semicolon is not read as the end of the statement.
        if (name.find(L';') != std::wstring_view::npos) {
            Put(L"'");
            Put(name);
            Put(L"'");
        } else {
            Put(name);
        }
        if (!call->params)
            return;
        // Oracle takes named arguments as "name => value" inside parentheses; the other databases
        // get "name = value" without them.
        const bool oracle = PDV_Upper(PDV_DbmsName(m_context)).find(L"ORACLE") != std::wstring::npos;
        LineEnd();
        if (oracle) {
            Put(L"(");
            LineEnd();
        }
        bool first = true;
        for (tagPDVProcParam* param : PDV_Items<tagPDVProcParam>(call->params)) {
            // A parameter without a value is left out, and since the separator depends on first,
            // no stray comma remains.
            if (!param->value)
                continue;
            if (!first) {
                Put(L", ");
                LineEnd();
            }
            first = false;
            Blanks(9);
            Put(param->name ? param->name : L"");
            Put(oracle ? L" => " : L" = ");
            Put(param->value);
        }
        if (oracle) {
            LineEnd();
            Put(L")");
        }
    }

    // Not owned. Its statement pointer is moved while inner statements are written.
    tagPDVContext* m_context;
    int m_mode;
    std::wstring m_text;
    // Characters since the last line end, the indent included.
    int m_column = 0;
    // Blanks that LineEnd puts at the start of each new line.
    int m_indent = 0;
    // Where the table list of the latest FROM clause begins. A subselect overwrites it, which does
    // no harm, because the outer joins are placed before the criteria are written.
    size_t m_fromStart = 0;
    int m_fromColumn = 0;
    bool m_fromJoins = false;
};

} // namespace

// Writes a nested statement on its own by making it the current one and lending it the nested
// kind. That kind leads to the SELECT form and also means that a statement without tables yields
// an empty text.
std::wstring PDV_NestedSqlText(tagPDVStatement* nested, tagPDVContext* context)
{
    if (!nested)
        return {};
    tagPDVStatement* outer = std::exchange(context->statement, nested);
    const int kind = std::exchange(nested->kind, stmt::NestedSelect);
    wchar_t* sql = PDV_BuildSQLText(0, context);
    // Pointer and kind are put back before the result is tested, so that an early return leaves
    // the model unchanged.
    context->statement = outer;
    nested->kind = kind;
    if (!sql)
        return {};
    PDV_UtilityCondenseSyntax(sql, TRUE);
    // The text is copied out of the buffer before the buffer is freed, since PDV_Trim only gives a
    // view into it.
    std::wstring text(PDV_Trim(sql));
    shr_MemFree(context->heap, sql);
    return text;
}

// Gives the name as one string outside a writer. A computed column, or one without a table,
// returns its bare name; otherwise each part is quoted by itself, and "dbo.orders" with column id
// loses its dbo when stripOwner is set.
std::wstring PDV_QualifiedColumnName(const tagPDVColumn* column, tagPDVContext* context)
{
    if ((column->flags & column_flag::Computed) || !column->table)
        return column->name;
    const tagPDVTable* table = column->table;
    std::wstring name;
    if (table->database && *table->database && !PDV_EqualNoCase(table->database, PDV_CurrentDatabase(context)))
        name = PDV_QuoteName(context, table->database) + L"..";
    std::wstring_view tableName = table->name;
    if (const size_t dot = tableName.find(L'.'); dot != std::wstring_view::npos) {
        if (!context->stripOwner)
            name += PDV_QuoteName(context, tableName.substr(0, dot)) + L".";
        tableName = tableName.substr(dot + 1);
    }
    return name + PDV_QuoteName(context, tableName) + L"." + PDV_QuoteName(context, column->name);
}

std::wstring PDV_DistinctValuesSql(const tagPDVColumn* column, tagPDVContext* context)
{
    // Builds a query for the different values of one column. A column without a table cannot be
    // looked up and gives an empty text.
    const tagPDVTable* table = column->table;
    if (!table)
        return {};
    // The table as the database knows it: an alias gives way to its table, in its own database when it has one.
    std::wstring_view name = table->realName ? table->realName : table->name;
    std::wstring from;
    // Two dots keep the owner's place open when the name has none; a name with an owner needs just
    // one.
    if (table->database && *table->database && !PDV_EqualNoCase(PDV_CurrentDatabase(context), table->database))
        from = PDV_QuoteName(context, table->database) + (name.find(L'.') == std::wstring_view::npos ? L".." : L".");
    // Quotes each part before a dot and drops it from the view, until the last part is left: "a.b"
    // is written as a, a dot and b, each with its own quotes.
    for (size_t dot = name.find(L'.'); dot != std::wstring_view::npos; dot = name.find(L'.')) {
        from += PDV_QuoteName(context, name.substr(0, dot)) + L".";
        name.remove_prefix(dot + 1);
    }
    from += PDV_QuoteName(context, name);
    // The column of an aliased table by its bare name, which the real table in FROM knows; else qualified.
    const std::wstring named =
        table->realName ? PDV_QuoteName(context, column->name) : PDV_QualifiedColumnName(column, context);
    return L"SELECT DISTINCT " + named + L" FROM " + from;
}

// Tells whether a value begins with the call of a known function: one word, blanks if any, then a
// parenthesis. "upper (x)" passes when upper is on the list, while "a + f(x)" does not, as a plus
// sign follows the first word.
bool PDV_IsFunctionCall(tagPDVContext* context, const wchar_t* text)
{
    if (!text || !std::wcschr(text, L'('))
        return false;
    // The list of names is loaded at the first question and then kept in the context.
    if (!context->functionNames)
        PDV_LoadFunctionNames(context);
    std::wstring_view rest = text;
    while (!rest.empty() && rest.front() == L' ')
        rest.remove_prefix(1);
    size_t end = 0;
    // The word is cut at 99 characters; a longer one does not stand before a parenthesis at that
    // point and is turned down.
    while (end < rest.size() && end < 99 && rest[end] != L' ' && rest[end] != L'(')
        ++end;
    std::wstring word(rest.substr(0, end));
    rest.remove_prefix(end);
    while (!rest.empty() && rest.front() == L' ')
        rest.remove_prefix(1);
    if (rest.empty() || rest.front() != L'(')
        return false;
    return PDV_NameFind(context->functionNames, PDV_Lower(word).c_str()) != nullptr;
}

// Turns what the user typed into what the statement needs, adding quotes only where the text is a
// plain literal. The tests go from the general to the particular, and each one that matches
// returns the value as it is, without its trailing blanks.
std::wstring PDV_SqlValue(tagPDVContext* context, const tagPDVColumn* column, std::wstring_view value, bool update)
{
    while (!value.empty() && value.back() == L' ')
        value.remove_suffix(1);
    // Without a column the type is 0, which is neither character nor date, so the value is passed
    // on unquoted.
    const int type = column ? column->dataType : 0;
    if (!IsCharacterType(type) && !IsDateType(type))
        return std::wstring(value);
    std::wstring_view from = value;
    while (!from.empty() && from.front() == L' ')
        from.remove_prefix(1);
    // A value of nothing but blanks comes back empty and unquoted.
    if (from.empty())
        return std::wstring(value);
    if (update && from.front() == L'(' && PDV_StartsNoCase(PDV_Trim(from.substr(1)), L"select"))
        return std::wstring(value);
    // The word null, a host variable and a value already in quotes carry their own meaning;
    // quoting them would turn them into literal text.
    if (PDV_EqualNoCase(from, L"null") || from.front() == context->hostPrefix || from.front() == L'\''
        || from.front() == L'"')
        return std::wstring(value);
    // A date that starts with a digit, such as 2001-05-03, goes on to be quoted, while "getdate()"
    // or "today" stays an expression.
    if (IsDateType(type) && !iswdigit(from.front()))
        return std::wstring(value);
    if (IsCharacterType(type) && PDV_IsFunctionCall(context, std::wstring(from).c_str()))
        return std::wstring(value);
    // The value is quoted here, so an apostrophe in it is doubled.
    std::wstring quoted = L"'";
    // Runs over value and not over from, so leading blanks of the literal are kept: "it's" becomes
    // 'it''s', and " a" becomes ' a'.
    for (wchar_t c : value) {
        if (c == L'\'')
            quoted += L'\'';
        quoted += c;
    }
    quoted += L'\'';
    return quoted;
}

// Returns the text on the context's heap, which the caller frees, or null when there is nothing to
// write. Mode 0 gives line breaks; other modes give padded lines.
wchar_t* PDV_BuildSQLText(int mode, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (!statement)
        return nullptr;
    // A statement needs a table or a procedure call to make sense. Select and Query are let
    // through without them, as they may compute values without reading a table.
    if (PDV_ListCount(statement->tables) == 0 && PDV_ListCount(statement->procCalls) == 0
        && statement->kind != stmt::Select && statement->kind != stmt::Query)
        return nullptr;
    SqlWriter writer(context, mode);
    writer.Statement();
    return PDV_HeapText(context, writer.Text());
}

} // namespace kz
