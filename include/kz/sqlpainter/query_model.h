#pragma once

// The query model: the one statement that an SQL painter edits, in memory. Records are zero-filled blocks of the
// painter's heap; every text is a separate heap block owned by the record that points at it, and an absent list is
// an empty one. The painter's texts (SQL, KZSELECT, statement text) are all made from it and read back into it.

#include "kz/sqlpainter/lists.h"

namespace kz {

struct tagPDVContext;
struct tagPDVTable;
namespace db {
struct tagDBPrimaryKeyInfo;
}

// What a statement is; the writers and readers dispatch on it.
namespace stmt {
constexpr int DeclareCursor = 1000;
constexpr int FetchCursor = 1001;
constexpr int UpdateCursor = 1002;
constexpr int DeleteCursor = 1003;
constexpr int SingletonSelect = 1004;
constexpr int Insert = 1005;
constexpr int Update = 1006;
constexpr int Delete = 1007;
constexpr int View = 1008;
constexpr int Select = 1009;
constexpr int NestedSelect = 1010;
constexpr int UnionMember = 1011;
constexpr int DeclareProcedure = 1020;
constexpr int FetchProcedure = 1021;
// While Undo All's table dialog is open, and while the second FROM list of an UPDATE or DELETE is written.
constexpr int SecondFrom = 1026;
constexpr int Query = 1029;
} // namespace stmt

namespace stmt_flag {
constexpr DWORD Distinct = 0x1;
constexpr DWORD GroupByAll = 0x2;
// An UPDATE or DELETE over several tables whose user is yet to say which of them is the target, once its tables are
// chosen. Never written out.
constexpr DWORD ChooseFirstTable = 0x4;
} // namespace stmt_flag

namespace table_flag {
constexpr DWORD Holdlock = 0x1;
constexpr DWORD OwnScrollBar = 0x2;
constexpr DWORD NoCatalog = 0x4;
constexpr DWORD HasComment = 0x8;
constexpr DWORD HasLabels = 0x10;
} // namespace table_flag

namespace column_flag {
constexpr DWORD Computed = 0x1;
constexpr DWORD Marked = 0x2;
constexpr DWORD HasComment = 0x8;
constexpr DWORD HasLabel = 0x10;
} // namespace column_flag

namespace sort_order {
constexpr int Ascending = 1;
constexpr int Descending = 2;
} // namespace sort_order

// Outer joins: which table keeps all its rows.
namespace outer_kind {
constexpr int Inner = 0;
constexpr int KeepLeft = 1;
constexpr int KeepRight = 2;
} // namespace outer_kind

// Criteria operators: codes 0-5 are string ids 4202-4207, codes 6-27 string ids 4239-4260.
namespace criterion_op {
constexpr int Equal = 0;
constexpr int Less = 1;
constexpr int Greater = 2;
constexpr int LessOrEqual = 3;
constexpr int GreaterOrEqual = 4;
constexpr int NotEqual = 5;
constexpr int Between = 6;
constexpr int Exists = 7;
constexpr int In = 8;
constexpr int Like = 9;
constexpr int NotBetween = 10;
constexpr int NotExists = 11;
constexpr int NotIn = 12;
constexpr int NotLike = 13;
constexpr int Is = 14;
constexpr int IsNot = 15;
constexpr int Last = 27;
constexpr UINT FirstShortText = 4202;
constexpr UINT FirstLongText = 4239;
} // namespace criterion_op

namespace logic {
constexpr int And = 0;
constexpr int Or = 1;
} // namespace logic

// Retrieval argument types: odd codes are single values, even codes lists of the code below.
namespace arg_type {
constexpr BYTE Number = 1;
constexpr BYTE NumberList = 2;
constexpr BYTE String = 3;
constexpr BYTE StringList = 4;
constexpr BYTE Datetime = 5;
constexpr BYTE DatetimeList = 6;
constexpr BYTE Date = 7;
constexpr BYTE DateList = 8;
constexpr BYTE Time = 9;
constexpr BYTE TimeList = 10;
constexpr BYTE Decimal = 11;
constexpr BYTE DecimalList = 12;
} // namespace arg_type

struct tagPDVColumn {
    DWORD flags;
    HWND columnWindow;
    int length;
    int attribute1; // carried unchanged from the data source's column description
    int dataType;   // 1, 2 and 14 are character types; 7, 8 and 9 date and time types
    int attribute2;
    int sortOrder; // while the column is in orderBy
    int boxLeft;   // the extent of the column's box in the selection list, in the list's coordinates
    int boxRight;  // boxLeft + width - 1
    int lineTop;   // the y of the column's line in its table window
    wchar_t* name; // or the expression of a computed column
    wchar_t* intoVariable;
    wchar_t* alias;     // the output name while selected, registered in the statement's columnNames
    tagPDVTable* table; // null for a computed column
    UINT windowId;
    wchar_t* comment;
    int rowNumber;
    wchar_t* label;
};

struct tagPDVTable {
    DWORD flags;
    HWND scrollBar;
    HWND tableWindow; // null while the statement is built without windows
    int visibleRows;
    int windowHeight;
    int windowWidth;
    wchar_t* realName; // the database name while the table goes by an alias
    wchar_t* name;     // the alias, or the database name ("owner.table" when qualified)
    ItemList* columns;
    UINT windowId;
    wchar_t* owner;
    db::tagDBPrimaryKeyInfo* primaryKey; // the table description's primary key record, copied
    ItemList* foreignKeys;               // its foreign key records (db::tagDBForeignKeyInfo), copied
    wchar_t* comment;
    IUnknown* keyObject;
    ItemList* keyObjects; // of IUnknown
    wchar_t* database;    // null for the connection's current database
};

struct tagPDVJoin {
    wchar_t opText[3];
    HWND labelWindow;
    int labelWidth;
    UINT opId; // 4202 "=", 4203 "<", 4204 ">", 4205 "<=", 4206 ">=", 4207 "<>"
    int outerKind;
    int markerSide;
    int labelX;
    int labelY;
    tagPDVColumn* leftColumn;
    tagPDVColumn* rightColumn; // null compares with null
    RECT markerRect;
    UINT windowId;
    BOOL assumed; // made from matching column names
};

struct tagPDVStatement;

struct tagPDVCriterion {
    int logic; // the connective after the row
    int op;
    wchar_t* left;  // null for operators that take none (EXISTS)
    wchar_t* right; // for a nested select, its condensed SQL text
    wchar_t* logicText;
    wchar_t* opText;
    tagPDVStatement* nested;
};

// An INSERT or UPDATE pair, and a procedure parameter: two texts or a text and a column.
struct tagPDVValue {
    wchar_t* value; // null stands for null
    tagPDVColumn* column;
};

// The state of a row of the Compute page.
namespace compute_state {
constexpr int Applied = 0; // stored by the last commit
constexpr int Shown = 1;   // as in the model, or newly added
constexpr int Emptied = 3; // its computed column goes at the next commit
constexpr int Changed = 4; // changed since the last commit
} // namespace compute_state

struct tagPDVComputeRow {
    tagPDVColumn* column; // null for a row that has none yet
    int state;
    int reserved;
};

struct tagPDVProcParam {
    wchar_t* name;
    wchar_t* value; // a parameter without a value is not written
    int output;     // 1 for an output parameter
};

struct tagPDVProcCall {
    wchar_t* name;
    ItemList* params; // of tagPDVProcParam
};

struct tagPDVStatement {
    DWORD flags;
    int kind;
    tagPDVStatement* linked; // the source SELECT of an INSERT; released with a kind-1009 statement
    tagPDVNameTable* tableNames;
    tagPDVNameTable* columnNames;
    ItemList* computed;  // owned columns
    ItemList* selection; // references, in output order
    ItemList* groupBy;   // references
    ItemList* having;    // owned criteria
    ItemList* insertValues;
    ItemList* joins;
    ItemList* orderBy; // references; each column's sortOrder is its direction
    ItemList* procCalls;
    ItemList* tables;
    ItemList* unions; // owned statements
    ItemList* updateValues;
    ItemList* where;
    ItemList* computeRows; // the Compute page's row states (tagPDVComputeRow), one per row in row order
    int rowLimit;          // DELETE and UPDATE: 0 none, 1 one row, n TOP n
};

constexpr int kPDVArgNameLength = 128;
constexpr int kPDVArgValueLength = 100;
constexpr short kPDVArgGrowth = 6;

struct tagPDVArgument {
    wchar_t name[kPDVArgNameLength];
    BYTE type;
    wchar_t value[kPDVArgValueLength];
};

// One heap block: the arguments follow the two counts back to back.
struct tagPDVArgList {
    short capacity;
    short count;
    tagPDVArgument args[1];
};

// Model operations, over the painter context's heap. None reports an allocation failure.
tagPDVTable* PDV_NewTableEntry(const wchar_t* name, tagPDVContext* context);
tagPDVColumn* PDV_NewColumnEntry(tagPDVTable* table, const wchar_t* name, int length, int attribute1, int dataType,
                                 int attribute2, int computed, tagPDVContext* context);
tagPDVStatement* PDV_NewStatement(int kind, tagPDVContext* context);
tagPDVCriterion* PDV_NewCriterion(tagPDVContext* context);
// Two null words: a value pair.
tagPDVValue* PDV_NewPair(tagPDVContext* context);

using PDV_ItemFree = void (*)(void* item, tagPDVContext* context);
void PDV_FreeList(ItemList** list, PDV_ItemFree free, tagPDVContext* context);
void PDV_FreeColumn(void* column, tagPDVContext* context);
void PDV_FreeTable(void* table, tagPDVContext* context);
void PDV_FreeJoin(void* join, tagPDVContext* context);
void PDV_FreeCriterion(void* criterion, tagPDVContext* context);
void PDV_FreePair(void* value, tagPDVContext* context);
void PDV_FreeComputeRow(void* row, tagPDVContext* context); // the row state only: its column is the statement's
void PDV_FreeProcCall(void* call, tagPDVContext* context);
void PDV_FreeProcParam(void* param, tagPDVContext* context);
// Empties the statement; its own block stays the caller's.
void PDV_FreeQueryModel(tagPDVStatement* statement, tagPDVContext* context);
// Empties and frees.
void PDV_ReleaseStatement(tagPDVStatement* statement, tagPDVContext* context);

tagPDVArgList* PDV_NewArgList(short capacity, tagPDVContext* context);
// Room for one more, growing by six; the list may move.
tagPDVArgument* PDV_AppendArgument(tagPDVArgList** list, tagPDVContext* context);

// Table aliases: 1 when the table keeps a name, 0 when no letter is left.
int PDV_ResolveTable(tagPDVTable* table, tagPDVContext* context);
void PDV_ReleaseTableAlias(tagPDVTable* table, tagPDVContext* context);
// The column's output name; 0 when the user cancelled the Alias dialog.
int PDV_AssignColumnAlias(tagPDVColumn* column, tagPDVContext* context);
void PDV_DropColumnAlias(tagPDVColumn* column, tagPDVContext* context);

} // namespace kz
