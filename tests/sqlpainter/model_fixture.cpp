/*
 * Builds a query statement in memory for the model tests, without a window or a connection. The
 * constructor makes a heap, a context on it and an empty SELECT; the helpers then append tables,
 * columns, joins, criteria and arguments to whichever statement the context currently points to,
 * so a test can fill another one by swapping that pointer. Everything is allocated on the one
 * heap, and the destructor uses this to find leaks.
 */
#include "tests/sqlpainter/model_fixture.h"
#include "sqlpainter/painter/context.h"

#include <cwchar>

namespace kz::test {

ModelFixture::ModelFixture() : m_heap(shr_HeapCreate(L"sql painter test"))
{
    PDV_ContextInit(&m_context, nullptr);
    m_context.heap = m_heap;
    m_context.readingSyntax = 1;
    m_context.statementKind = stmt::Select;
    m_context.statement = PDV_NewStatement(stmt::Select, &m_context);
}

// The context goes first, so that any block still counted is a leak; the heap goes last because
// both steps before need it.
ModelFixture::~ModelFixture()
{
    PDV_ContextFree(&m_context);
    EXPECT_EQ(shr_HeapBlockCount(m_heap), 0u) << "the model left blocks behind";
    shr_HeapDestroy(m_heap);
}

// The table is resolved before it is appended, so it is compared with the tables already there and
// may be renamed, as with a second emp. The columns are character-typed, of length 20.
tagPDVTable* ModelFixture::AddTable(const wchar_t* name, std::initializer_list<const wchar_t*> columns)
{
    tagPDVTable* table = PDV_NewTableEntry(name, &m_context);
    for (const wchar_t* column : columns)
        PDV_NewColumnEntry(table, column, 20, 0, 2, 0, 0, &m_context);
    EXPECT_EQ(PDV_ResolveTable(table, &m_context), 1);
    PDV_ListAppend(&m_context.statement->tables, table, m_heap);
    return table;
}

// Finds a column by its exact, case-sensitive name; a missing one fails the test and returns null,
// which callers do not check.
tagPDVColumn* ModelFixture::Column(tagPDVTable* table, const wchar_t* name)
{
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
        if (std::wcscmp(column->name, name) == 0)
            return column;
    }
    ADD_FAILURE() << "no column";
    return nullptr;
}

// The column joins the selection before it gets its output name. The list only refers to it: it
// still belongs to its table or to the computed list.
void ModelFixture::Select(tagPDVColumn* column)
{
    PDV_ListAppend(&m_context.statement->selection, column, m_heap);
    PDV_AssignColumnAlias(column, &m_context);
}

tagPDVColumn* ModelFixture::Compute(const wchar_t* expression)
{
    // A computed column has no table, so the statement's computed list holds it, and the selection
    // refers to it as well.
    tagPDVColumn* column = PDV_NewColumnEntry(nullptr, expression, 12, 0, 0, 0, 1, &m_context);
    PDV_ListAppend(&m_context.statement->computed, column, m_heap);
    Select(column);
    return column;
}

tagPDVJoin* ModelFixture::Join(tagPDVColumn* left, tagPDVColumn* right, const wchar_t* op, int outer)
{
    auto* join = static_cast<tagPDVJoin*>(shr_MemAlloc(m_heap, sizeof(tagPDVJoin)));
    std::wcsncpy(join->opText, op, 2);
    join->leftColumn = left;
    join->rightColumn = right;
    join->outerKind = outer;
    PDV_ListAppend(&m_context.statement->joins, join, m_heap);
    return join;
}

namespace {

tagPDVCriterion* NewCriterion(tagPDVContext& context, const wchar_t* left, const wchar_t* op, const wchar_t* right,
                              const wchar_t* logic)
{
    tagPDVCriterion* criterion = PDV_NewCriterion(&context);
    criterion->left = shr_StrDup(context.heap, left);
    criterion->opText = shr_StrDup(context.heap, op);
    criterion->right = shr_StrDup(context.heap, right);
    criterion->logicText = shr_StrDup(context.heap, logic);
    return criterion;
}

} // namespace

tagPDVCriterion* ModelFixture::Where(const wchar_t* left, const wchar_t* op, const wchar_t* right, const wchar_t* logic)
{
    tagPDVCriterion* criterion = NewCriterion(m_context, left, op, right, logic);
    PDV_ListAppend(&m_context.statement->where, criterion, m_heap);
    return criterion;
}

tagPDVCriterion* ModelFixture::Having(const wchar_t* left, const wchar_t* op, const wchar_t* right,
                                      const wchar_t* logic)
{
    tagPDVCriterion* criterion = NewCriterion(m_context, left, op, right, logic);
    PDV_ListAppend(&m_context.statement->having, criterion, m_heap);
    return criterion;
}

void ModelFixture::Order(tagPDVColumn* column, bool ascending)
{
    // The direction is kept on the column itself, not in the sort list.
    column->sortOrder = ascending ? sort_order::Ascending : sort_order::Descending;
    PDV_ListAppend(&m_context.statement->orderBy, column, m_heap);
}

void ModelFixture::Argument(const wchar_t* name, BYTE type, const wchar_t* value)
{
    tagPDVArgument* argument = PDV_AppendArgument(&m_context.retrievalArgs, &m_context);
    // Names and values are cut to one character less than their arrays hold.
    std::wcsncpy(argument->name, name, kPDVArgNameLength - 1);
    argument->type = type;
    std::wcsncpy(argument->value, value, kPDVArgValueLength - 1);
}

std::wstring ModelFixture::Take(wchar_t* text)
{
    // The text is copied before its block is freed; null gives an empty string.
    std::wstring copy = text ? text : L"";
    shr_MemFree(m_heap, text);
    return copy;
}

} // namespace kz::test
