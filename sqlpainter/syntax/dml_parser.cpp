#include "kz/database/layer.h"
#include "kz/database/site.h"
#include "kz/database/sql_scanner.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/parse_state.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/values/resources.h"
#include "support/handles.h"
#include "support/text.h"

#include <cwctype>
#include <optional>
#include <utility>

namespace kz {

using namespace db;

namespace {

enum class Clause { From, Where, Order };

bool IsBlank(wchar_t c)
{
    return c == L' ';
}

// One statement being read word by word. Positions index the text with line breaks turned into blanks.
class DmlParser {
public:
    DmlParser(tagPDVContext* context, const wchar_t* text, int kind, int* proceed)
        : m_context(context), m_proceed(proceed)
    {
        // The pairs and the source select of an earlier statement go with it.
        PDV_ResetStatement(1, context);
        if (context->statement) {
            PDV_FreeQueryModel(context->statement, context);
            *context->statement = {};
        } else {
            context->statement = PDV_NewStatement(kind, context);
        }
        context->statement->kind = kind;
        m_state.painter = context;
        m_state.request = PDV_Request(context);
        if (text)
            m_state.text = PDV_BlankLineBreaks(text);
        m_single = PDV_IsSingleStatement(m_state.text);
        // The statement ends at its terminator; what may follow it is blanks and comments.
        if (m_single)
            m_state.text.resize(TerminatorAt(m_state.text));
        m_text = m_state.text;
        if (m_state.request)
            m_state.request->messageText[0] = 0;
        if (kind != stmt::Insert) {
            context->dbCap384 = PDV_SiteCapability(context, site_property::TakesFirst);
            context->dbCap385 = PDV_SiteCapability(context, site_property::TakesTop);
        }
    }

    wchar_t* Insert()
    {
        if (m_text.empty())
            return nullptr;
        if (!m_single || !Keyword(L"insert"))
            return Fail(Format(LoadText(PDV_TEXT_EXPECTING_STATEMENT), L"INSERT"));
        Keyword(L"into");
        if (auto failure = Target(false))
            return Fail(*failure);
        tagPDVTable* target =
            Statement()->tables ? static_cast<tagPDVTable*>(PDV_ListFirst(Statement()->tables)) : nullptr;
        bool listed = false;
        // A list closed right after its last name and followed by nothing lacks its VALUES; one closed apart may
        // lack a SELECT as well.
        bool glued = false;
        SkipBlanks();
        if (Peek() == L'(') {
            ++m_pos;
            listed = true;
            for (;;) {
                tagPDVColumn* column = nullptr;
                if (auto failure = ScanColumn(target, column))
                    return Fail(*failure);
                AddPair(column);
                SkipBlanks();
                if (Peek() == L',') {
                    ++m_pos;
                    continue;
                }
                if (Peek() == L')') {
                    glued = m_pos > 0 && !IsBlank(m_text[m_pos - 1]);
                    ++m_pos;
                    break;
                }
                return Fail(LoadText(PDV_TEXT_COLUMN_LIST_INVALID));
            }
        } else {
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(target->columns))
                AddPair(column);
        }
        SkipBlanks();
        if (m_pos >= m_text.size())
            return Fail(LoadText(listed && glued ? PDV_TEXT_EXPECTING_VALUES : PDV_TEXT_MISSING_VALUES));
        if (Keyword(L"values")) {
            SkipBlanks();
            if (Peek() != L'(')
                return Fail(LoadText(PDV_TEXT_MISSING_VALUES));
            ++m_pos;
            return Values();
        }
        if (KeywordHere(L"select"))
            return InsertSelect();
        return Fail(LoadText(PDV_TEXT_MISSING_VALUES));
    }

    wchar_t* Update()
    {
        if (m_text.empty())
            return nullptr;
        if (auto failure = Head(L"update", L"UPDATE", false, L"set"))
            return Fail(*failure);
        Keyword(L"set");
        tagPDVTable* target = static_cast<tagPDVTable*>(PDV_ListFirst(Statement()->tables));
        for (;;) {
            tagPDVColumn* column = nullptr;
            if (auto failure = ScanColumn(target, column))
                return Fail(*failure);
            tagPDVValue* pair = AddPair(column);
            SkipBlanks();
            if (Peek() != L'=')
                return Fail(LoadText(PDV_TEXT_EXPECTING_ASSIGNMENT));
            ++m_pos;
            SkipBlanks();
            // The value as written, blanks and all; storing the pairs trims it (and an empty one becomes null).
            pair->value = PDV_HeapText(m_context, ListItem());
            SkipBlanks();
            if (Peek() != L',')
                break;
            ++m_pos;
        }
        return Rest();
    }

    wchar_t* Delete()
    {
        if (m_text.empty())
            return nullptr;
        if (auto failure = Head(L"delete", L"DELETE", true))
            return Fail(*failure);
        return Rest();
    }

private:
    tagPDVStatement* Statement() { return m_context->statement; }
    wchar_t Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : 0; }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    // The head of an UPDATE or a DELETE, up to its table: a single statement that starts with the keyword, a row
    // limit, and the table, after FROM where the statement may have one; and the keyword that must follow the table,
    // when there is one. What is wrong with it, or nothing.
    std::optional<std::wstring> Head(const wchar_t* keyword, const wchar_t* statement, bool from,
                                     const wchar_t* follows = nullptr)
    {
        Split();
        if (!m_single || !Keyword(keyword))
            return Format(LoadText(PDV_TEXT_EXPECTING_STATEMENT), statement);
        RowLimit();
        if (from)
            Keyword(L"from");
        return Target(true, follows);
    }

    // The column of the table whose name stands here; or, as the failure, the text that says it is not there.
    std::optional<std::wstring> ScanColumn(tagPDVTable* target, tagPDVColumn*& column)
    {
        SkipBlanks();
        const std::optional<std::wstring> name = ScanName(false);
        column = name ? ColumnByName(target, *name) : nullptr;
        if (!column)
            return LoadText(PDV_TEXT_COLUMN_NOT_FOUND) + name.value_or(std::wstring());
        return std::nullopt;
    }

    bool KeywordHere(const wchar_t* word)
    {
        SkipBlanks();
        return m_pos < m_text.size() && shr_SqlKeywordAt(m_text.c_str(), m_text.c_str() + m_pos, word);
    }

    bool Keyword(const wchar_t* word)
    {
        if (!KeywordHere(word))
            return false;
        m_pos += std::wcslen(word);
        return true;
    }

    // The clauses after SET, or after the target of a DELETE: each found once, outside brackets, literals, quoted
    // names and comments. The text is cut before the first of them.
    void Split()
    {
        int depth = 0;
        for (size_t i = 0; i < m_text.size();) {
            const size_t end = PDV_SkipQuoted(m_text, i);
            if (end != i) {
                i = end;
                continue;
            }
            const wchar_t c = m_text[i];
            depth += c == L'(' ? 1 : c == L')' ? -1 : 0;
            if (depth == 0) {
                const auto mark = [&](const wchar_t* word, std::optional<size_t>& at) {
                    if (!at && shr_SqlKeywordAt(m_text.c_str(), m_text.c_str() + i, word))
                        at = i;
                };
                mark(L"from", m_from);
                mark(L"where", m_where);
                mark(L"order", m_order);
            }
            ++i;
        }
        // "delete from t": the first FROM belongs to the statement itself.
        if (m_from && Statement()->kind == stmt::Delete) {
            size_t start = 0;
            while (start < m_text.size() && IsBlank(m_text[start]))
                ++start;
            start += 6;
            size_t next = start;
            while (next < m_text.size() && IsBlank(m_text[next]))
                ++next;
            if (shr_SqlKeywordAt(m_text.c_str(), m_text.c_str() + next, L"first")
                || shr_SqlKeywordAt(m_text.c_str(), m_text.c_str() + next, L"top")) {
                next += 3;
                while (next < m_text.size() && !IsBlank(m_text[next]))
                    ++next;
                while (next < m_text.size() && IsBlank(m_text[next]))
                    ++next;
            }
            if (*m_from == next) {
                m_from.reset();
                Split2(next + 4);
            }
        }
        std::optional<size_t> first;
        for (const auto& at : {m_from, m_where, m_order}) {
            if (at && (!first || *at < *first))
                first = at;
        }
        m_end = first ? *first : m_text.size();
    }

    // A second FROM after the statement's own one.
    void Split2(size_t from)
    {
        int depth = 0;
        for (size_t i = from; i < m_text.size();) {
            const size_t end = PDV_SkipQuoted(m_text, i);
            if (end != i) {
                i = end;
                continue;
            }
            depth += m_text[i] == L'(' ? 1 : m_text[i] == L')' ? -1 : 0;
            if (depth == 0 && !m_from && shr_SqlKeywordAt(m_text.c_str(), m_text.c_str() + i, L"from")
                && (!m_where || i < *m_where) && (!m_order || i < *m_order))
                m_from = i;
            ++i;
        }
    }

    void RowLimit()
    {
        if (Keyword(L"first")) {
            Statement()->rowLimit = 1;
        } else if (Keyword(L"top")) {
            SkipBlanks();
            int limit = 0;
            for (int digits = 0; digits < 10 && iswdigit(Peek()); ++digits)
                limit = limit * 10 + (m_text[m_pos++] - L'0');
            Statement()->rowLimit = limit;
        }
    }

    std::optional<std::wstring> ScanName(bool tableMode, tagPDVNameScan* out = nullptr)
    {
        tagPDVNameScan scan{};
        const std::wstring rest = m_text.substr(m_pos, m_end > m_pos ? m_end - m_pos : 0);
        scan.text = rest.c_str();
        scan.tableMode = tableMode ? 1 : 0;
        const wchar_t* end = nullptr;
        if (!m_state.request || shr_SqlScanName(m_state.request, &scan, &end, 0) < 0)
            return std::nullopt;
        m_pos += end ? static_cast<size_t>(end - rest.c_str()) : rest.size();
        if (out)
            *out = scan;
        return std::wstring(tableMode ? scan.table : scan.column);
    }

    tagPDVColumn* ColumnByName(tagPDVTable* table, std::wstring_view name)
    {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table ? table->columns : nullptr)) {
            if (PDV_EqualNoCase(column->name, name))
                return column;
        }
        return nullptr;
    }

    tagPDVValue* AddPair(tagPDVColumn* column)
    {
        auto* pair = PDV_NewPair(m_context);
        pair->column = column;
        PDV_ListAppend(&m_context->editList, pair, m_context->heap);
        return pair;
    }

    bool AddTable(const std::wstring& owner, const std::wstring& table, const std::wstring& database,
                  const std::wstring& alias)
    {
        tagDBTableInfo* desc = PDV_DescribeTable(m_context, owner.c_str(), table.c_str());
        if (!desc)
            return false;
        tagPDVTable* entry = PDV_TableFromDesc(m_context, desc);
        if (!database.empty() && !entry->database)
            entry->database = PDV_HeapText(m_context, database);
        if (!alias.empty()) {
            entry->realName = entry->name;
            entry->name = PDV_HeapText(m_context, alias);
        }
        PDV_ListAppend(&Statement()->tables, entry, m_context->heap);
        return true;
    }

    // The table and its correlation name. An UPDATE's SET must follow them before the table is looked up: a
    // statement without it is said to lack it, whatever its table.
    std::optional<std::wstring> Target(bool correlation, const wchar_t* follows = nullptr)
    {
        SkipBlanks();
        tagPDVNameScan scan{};
        if (!ScanName(true, &scan))
            return LoadText(PDV_TEXT_INVALID_TABLE);
        if (m_proceed)
            *m_proceed = 0;
        std::wstring alias;
        SkipBlanks();
        if (correlation && m_pos < m_end && !KeywordHere(L"set")) {
            tagPDVNameScan aliasScan{};
            if (ScanName(true, &aliasScan))
                alias = aliasScan.table;
        }
        if (follows && !KeywordHere(follows))
            return LoadText(PDV_TEXT_EXPECTING_SET);
        if (!AddTable(scan.owner, scan.table, scan.database, alias))
            return LoadText(PDV_TEXT_NO_CATALOG);
        return std::nullopt;
    }

    // One value: up to a comma outside brackets, literals and quoted names, or a closing bracket of no opening one
    // of the value, or the end. The value is taken whole.
    std::wstring ListItem()
    {
        const size_t start = m_pos;
        int depth = 0;
        const size_t limit = std::min(m_end, m_text.size());
        while (m_pos < limit) {
            const size_t end = PDV_SkipQuoted(m_text, m_pos);
            if (end != m_pos) {
                m_pos = std::min(end, limit);
                continue;
            }
            const wchar_t c = m_text[m_pos];
            if (depth == 0 && (c == L',' || c == L')'))
                break;
            depth += c == L'(' ? 1 : c == L')' ? -1 : 0;
            ++m_pos;
        }
        return m_text.substr(start, m_pos - start);
    }

    wchar_t* Values()
    {
        int count = 0;
        const int pairs = PDV_ListCount(m_context->editList);
        for (;;) {
            // Each value is copied as it stands between the commas, with its blanks.
            const std::wstring value = ListItem();
            if (++count > pairs)
                return Fail(LoadText(PDV_TEXT_VALUE_MISMATCH));
            auto* pair = static_cast<tagPDVValue*>(PDV_ListItemAt(m_context->editList, count));
            shr_MemFree(m_context->heap, pair->value);
            pair->value = PDV_HeapText(m_context, value);
            SkipBlanks();
            if (Peek() == L',') {
                ++m_pos;
                continue;
            }
            if (Peek() == L')') {
                if (count != pairs)
                    return Fail(LoadText(PDV_TEXT_VALUE_MISMATCH));
                ++m_pos;
                return Leftover(L"VALUES");
            }
            return Fail(LoadText(PDV_TEXT_VALUE_MISMATCH));
        }
    }

    wchar_t* InsertSelect()
    {
        tagPDVStatement* saved = m_context->statement;
        const int reading = m_context->readingSyntax;
        m_context->statement = nullptr;
        m_context->readingSyntax = 1;
        wchar_t* message = PDV_ParseSQL(m_text.c_str() + m_pos, m_context, 0);
        tagPDVStatement* select = m_context->statement;
        m_context->statement = saved;
        m_context->readingSyntax = reading;
        m_context->insertSelect = select;
        if (message)
            return Fail(message, true);
        saved->linked = select;
        return nullptr;
    }

    // The FROM, WHERE and ORDER BY clauses of an UPDATE or DELETE.
    wchar_t* Rest()
    {
        tagDBRequest* request = m_state.request;
        // Clauses the statement of the design cannot hold are reported, not dropped: without them the statement
        // would change other rows, or give back nothing.
        for (const wchar_t* keyword : {L"returning", L"limit", L"offset", L"using"}) {
            BOOL found = FALSE;
            int at = 0;
            if (shr_SqlFindKeyword(request, keyword, m_text.c_str(), &found, &at, 0) == 0 && found)
                return Fail(Format(LoadText(PDV_TEXT_CLAUSE_NOT_HELD), PDV_Upper(keyword)));
        }
        request->errorCode = 0;
        if (m_from) {
            const size_t end = std::min(m_where.value_or(m_text.size()), m_order.value_or(m_text.size()));
            const std::wstring from = m_text.substr(*m_from, end - *m_from);
            ItemList* items = nullptr;
            wchar_t* first = nullptr;
            request->errorCode = 0;
            shr_SqlParseTables(request, from.c_str(), &items, &first);
            shr_MemFree(request->heap, first);
            bool ok = request->errorCode == 0 && items;
            for (tagPDVFromItem* item : PDV_Items<tagPDVFromItem>(items))
                ok = ok && AddTable(item->owner, item->table, item->database, item->alias);
            shr_SqlTablesFree(request, items);
            if (!ok)
                return Fail(LoadText(PDV_TEXT_NO_CATALOG));
        }
        if (m_where) {
            const size_t end = m_order && *m_order > *m_where ? *m_order : m_text.size();
            const std::wstring where = m_text.substr(*m_where, end - *m_where);
            ItemList* items = nullptr;
            request->errorCode = 0;
            shr_SqlParseConditions(request, where.c_str(), clause::Where, &items, &m_context->syntaxErrorPos,
                                   &m_context->syntaxErrorLength);
            if (request->errorCode != 0 || !items) {
                shr_SqlConditionsFree(request, items);
                return Fail(LoadText(PDV_TEXT_WHERE_UNSUPPORTED));
            }
            for (tagDBCondition* item : PDV_Items<tagDBCondition>(items)) {
                tagPDVCriterion* criterion = PDV_NewCriterion(m_context);
                criterion->left = item->left ? shr_StrDup(m_context->heap, item->left) : nullptr;
                criterion->right = item->right ? shr_StrDup(m_context->heap, item->right) : nullptr;
                criterion->opText = item->op ? shr_StrDup(m_context->heap, item->op) : nullptr;
                if (item->connector && *item->connector)
                    criterion->logicText = shr_StrDup(m_context->heap, item->connector);
                // The row's codes stay 0: its texts are what the writers and the criteria page read.
                PDV_ListAppend(&Statement()->where, criterion, m_context->heap);
            }
            shr_SqlConditionsFree(request, items);
        }
        if (m_order) {
            m_state.text = m_text.substr(*m_order);
            if (!PDV_OrderByPass(m_state))
                return Fail(LoadText(PDV_TEXT_ORDER_FAILED));
        }
        return nullptr;
    }

    // What follows the end of the VALUES list: nothing but blanks and comments, or it is a clause of its own (the
    // list of a second row is one of VALUES).
    wchar_t* Leftover(const wchar_t* listClause)
    {
        for (size_t i = m_pos; i < m_text.size();) {
            const size_t end = PDV_SkipQuoted(m_text, i);
            if (end != i && (m_text[i] == L'-' || m_text[i] == L'/')) {
                i = end;
                continue;
            }
            if (iswspace(m_text[i])) {
                ++i;
                continue;
            }
            size_t word = i;
            while (word < m_text.size() && (iswalnum(m_text[word]) || m_text[word] == L'_'))
                ++word;
            const std::wstring clause =
                word > i ? PDV_Upper(std::wstring_view(m_text).substr(i, word - i)) : listClause;
            return Fail(Format(LoadText(PDV_TEXT_CLAUSE_NOT_HELD), clause));
        }
        return nullptr;
    }

    // Where the statement's terminator stands, outside literals, quoted names and comments; the end without one.
    static size_t TerminatorAt(const std::wstring& text)
    {
        for (size_t i = 0; i < text.size();) {
            const size_t end = PDV_SkipQuoted(text, i);
            if (end != i) {
                i = end;
                continue;
            }
            if (text[i] == L';')
                return i;
            ++i;
        }
        return text.size();
    }

    wchar_t* Fail(const std::wstring& message) { return Fail(PDV_HeapText(m_context, message), true); }

    wchar_t* Fail(wchar_t* message, bool)
    {
        if (m_context->editList)
            PDV_ResetStatement(1, m_context);
        PDV_FreeList(&Statement()->where, PDV_FreeCriterion, m_context);
        return message;
    }

    tagPDVContext* m_context;
    int* m_proceed;
    tagPDVParseState m_state;
    std::wstring m_text;
    size_t m_pos = 0;
    size_t m_end = std::wstring::npos;
    bool m_single = true;
    std::optional<size_t> m_from;
    std::optional<size_t> m_where;
    std::optional<size_t> m_order;
};

} // namespace

void PDV_ReleaseCurrentTable(tagPDVContext* context)
{
    tagPDVTable* table = std::exchange(context->currentTable, nullptr);
    if (!table)
        return;
    // The window goes first: the copy holds none of the statement's names to give back.
    HWND window = std::exchange(table->tableWindow, nullptr);
    table->scrollBar = nullptr;
    if (window && IsWindow(window))
        DestroyWindow(window);
    PDV_FreeTable(table, context);
}

void PDV_ResetStatement(int freePairs, tagPDVContext* context)
{
    if (freePairs) {
        PDV_FreeList(&context->editList, PDV_FreePair, context);
        if (context->insertSelect) {
            if (context->statement && context->statement->linked == context->insertSelect)
                context->statement->linked = nullptr;
            PDV_ReleaseStatement(context->insertSelect, context);
            context->insertSelect = nullptr;
        }
    }
    // The values dialog's own table goes with it.
    context->valuesList = nullptr;
    PDV_ReleaseCurrentTable(context);
}

void PDV_StoreEditList(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (!statement)
        return;
    ItemList** target = statement->kind == stmt::Insert ? &statement->insertValues : &statement->updateValues;
    PDV_FreeList(target, PDV_FreePair, context);
    *target = std::exchange(context->editList, nullptr);
    // Stored as the values dialog stores them: trimmed of blanks, and an empty or missing value is null.
    for (tagPDVValue* pair : PDV_Items<tagPDVValue>(*target)) {
        const std::wstring value(PDV_Trim(pair->value ? pair->value : L""));
        shr_MemFree(context->heap, pair->value);
        pair->value = PDV_HeapText(context, value.empty() ? LoadText(PDV_TEXT_NULL) : value);
    }
}

wchar_t* PDV_ParseInsert(const wchar_t* text, tagPDVContext* context, int, int* proceed)
{
    const WaitCursor wait;
    DmlParser parser(context, text, stmt::Insert, proceed);
    return parser.Insert();
}

wchar_t* PDV_ParseUpdate(const wchar_t* text, tagPDVContext* context, int, int* proceed)
{
    const WaitCursor wait;
    DmlParser parser(context, text, stmt::Update, proceed);
    return parser.Update();
}

wchar_t* PDV_ParseDelete(const wchar_t* text, tagPDVContext* context, int, int* proceed)
{
    const WaitCursor wait;
    DmlParser parser(context, text, stmt::Delete, proceed);
    return parser.Delete();
}

} // namespace kz
