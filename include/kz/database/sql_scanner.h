#pragma once

// The SQL scanner of the shared utilities. It reads statement text as the database does: quoted texts ('it''s'),
// quoted names ("a b", [a b]), comments (-- to the line end, /* */), brackets and nested selects are passed over
// whole, keywords match as whole words in any case, and outer joins ("*=", "=*") are recognised. The painters build
// their query model from its items; it never executes anything.
//
// Item records are in-process; their fields sit at fixed offsets in the 32-bit build, asserted below.

#include "kz/database/catalog.h"
#include "kz/database/request.h"
#include "kz/shared/item_list.h"

namespace kz::db {

#pragma pack(push, 2)

// One name, split at its periods (shr_SqlScanName). The caller clears it and sets text and tableMode.
struct tagPDVNameScan {
    wchar_t column[kNameLength]; // the last part: the column of a column reference
    wchar_t table[kNameLength];  // the part before it, or the name itself in table mode
    wchar_t owner[kNameLength];
    const wchar_t* text;  // input
    int32_t tableMode;    // input: 1 a table name, 0 a column reference
    int32_t isExpression; // output: not a plain, qualified name
    wchar_t database[kNameLength];
};

// One table of a FROM list.
struct tagPDVFromItem {
    wchar_t table[kNameLength];
    wchar_t alias[kNameLength]; // the correlation name as written, empty when none
    wchar_t owner[kNameLength];
    tagDBTableInfo* tableDesc; // set by the caller
    int32_t holdlock;
    void* modelTable; // set by the caller
    int32_t start;    // character position of the item in the scanned text
    int32_t length;
    int32_t joinKind; // 0 a comma or plain join, 1 left, 2 right, 3 full outer join
    uint8_t reserved798[42];
    wchar_t database[kNameLength]; // empty for the connection's own
};

// One item of a select, GROUP BY or ORDER BY list.
struct tagPDVColumnItem {
    wchar_t* text; // the column name, or the whole expression
    wchar_t table[kNameLength];
    wchar_t owner[kNameLength];
    int32_t ascending;                // ORDER BY: nonzero also when no direction was written
    wchar_t correlation[kNameLength]; // used instead of table when not empty
    int32_t isExpression;
    wchar_t* alias; // the name after AS, or null
    int32_t start;  // character position of the item in the scanned text
    int32_t length;
    uint8_t reserved798[308];
};

#pragma pack(pop)

// One outer join found in a where clause by the table pass. The side text equals left when all rows of the left
// column's table are kept. A column text may carry up to two qualifying parts.
struct tagPDVOuterJoinItem {
    wchar_t* left;
    wchar_t* right;
    wchar_t* op;
    wchar_t* side;
    uint8_t reserved16[8];
    wchar_t* leftQualifier;
    wchar_t* rightQualifier;
    wchar_t* leftCorrelation; // may be null
    wchar_t* rightCorrelation;
};

#if !defined(_WIN64)
static_assert(sizeof(tagPDVNameScan) == 1044);
static_assert(offsetof(tagPDVNameScan, table) == 258);
static_assert(offsetof(tagPDVNameScan, owner) == 516);
static_assert(offsetof(tagPDVNameScan, text) == 774);
static_assert(offsetof(tagPDVNameScan, tableMode) == 778);
static_assert(offsetof(tagPDVNameScan, isExpression) == 782);
static_assert(offsetof(tagPDVNameScan, database) == 786);
static_assert(sizeof(tagPDVFromItem) == 1098);
static_assert(offsetof(tagPDVFromItem, alias) == 258);
static_assert(offsetof(tagPDVFromItem, owner) == 516);
static_assert(offsetof(tagPDVFromItem, tableDesc) == 774);
static_assert(offsetof(tagPDVFromItem, holdlock) == 778);
static_assert(offsetof(tagPDVFromItem, modelTable) == 782);
static_assert(offsetof(tagPDVFromItem, database) == 840);
static_assert(sizeof(tagPDVColumnItem) == 1106);
static_assert(offsetof(tagPDVColumnItem, table) == 4);
static_assert(offsetof(tagPDVColumnItem, owner) == 262);
static_assert(offsetof(tagPDVColumnItem, ascending) == 520);
static_assert(offsetof(tagPDVColumnItem, correlation) == 524);
static_assert(offsetof(tagPDVColumnItem, isExpression) == 782);
static_assert(offsetof(tagPDVOuterJoinItem, leftQualifier) == 24);
static_assert(offsetof(tagPDVOuterJoinItem, rightCorrelation) == 36);
#endif

namespace clause {
constexpr int GroupBy = 1;
constexpr int OrderBy = 2;
constexpr int Where = 3;
constexpr int Having = 4;
} // namespace clause

// Words and keywords. A word matches at a position when the text there begins with it, in any case, and the next
// character cannot continue a name. KeywordAt also needs the character before the position to end a name.
KZ_API BOOL shr_SqlWordIs(const wchar_t* position, const wchar_t* word);
KZ_API BOOL shr_SqlKeywordAt(const wchar_t* text, const wchar_t* position, const wchar_t* keyword);
// The text begins with the keyword, after blanks and comments.
KZ_API BOOL shr_SqlBeginsWith(const wchar_t* text, const wchar_t* keyword);
// The keyword's first occurrence as a word of the statement, outside quotes, comments and brackets.
KZ_API int shr_SqlFindKeyword(tagDBRequest* request, const wchar_t* keyword, const wchar_t* text, BOOL* found,
                              int* position, int flags);
// Where the FROM list ends when a further clause follows it; FALSE when the list runs to the end.
KZ_API BOOL shr_SqlClauseAfterFrom(tagDBRequest* request, const wchar_t* text, int* position);
// The options clause of a data source statement ("for xml ..."), a heap copy; FALSE when there is none.
KZ_API BOOL shr_SqlFindOptions(tagDBRequest* request, const wchar_t* text, wchar_t** options);

// Clause splitters. Each answers errorCode and, when it refuses the text, sets errorCode 999 with a message and the
// span of the fault in the record's data (position) and data3 (length).
// With null outputs, the outer joins of the where clause go to the record's result as a list of tagPDVOuterJoinItem.
KZ_API int shr_SqlParseTables(tagDBRequest* request, const wchar_t* text, ItemList** fromItems, wchar_t** firstTable);
// Called for "*" and "t.*" items; appends the columns it stands for to the list.
using StarCallback = int (*)(tagDBRequest* request, tagPDVColumnItem* star, ItemList* fromItems, ItemList* items);
KZ_API int shr_SqlParseColumns(tagDBRequest* request, const wchar_t* text, ItemList* fromItems,
                               const wchar_t* firstTable, ItemList** items, StarCallback expandStar, BOOL* aliasLost);
// kind clause::GroupBy or clause::OrderBy
KZ_API int shr_SqlParseItemList(tagDBRequest* request, const wchar_t* text, ItemList* fromItems, int kind,
                                const wchar_t* firstTable, ItemList** items);
// kind clause::Where or clause::Having; items are tagDBCondition.
KZ_API int shr_SqlParseConditions(tagDBRequest* request, const wchar_t* text, int kind, ItemList** items,
                                  int* errorPosition, int* errorLength);
// The same, except that a refused clause still hands back the conditions read before the fault (null when none),
// the last of them without its connector; errorCode stays set.
KZ_API int shr_SqlParseConditionsRead(tagDBRequest* request, const wchar_t* text, int kind, ItemList** items,
                                      int* errorPosition, int* errorLength);
// Negative when the text holds no valid name; *end is where the name ends.
KZ_API int shr_SqlScanName(tagDBRequest* request, tagPDVNameScan* scan, const wchar_t** end, int flags);

KZ_API void shr_SqlTablesFree(tagDBRequest* request, ItemList* fromItems);
KZ_API void shr_SqlItemsFree(tagDBRequest* request, ItemList* items);
KZ_API void shr_SqlConditionsFree(tagDBRequest* request, ItemList* conditions);

// Texts. Each answers a heap text the caller frees, or null.
// Runs of blanks and line breaks outside quotes and comments become one blank; a "--" comment keeps its line end.
KZ_API wchar_t* shr_SqlNormalize(Heap* heap, const wchar_t* text);
// Doubles the apostrophes, for a text put between apostrophes.
KZ_API wchar_t* shr_SqlQuoteEscape(Heap* heap, const wchar_t* text);

// The join record of request OuterJoinText.
struct tagDBJoinText {
    const wchar_t* left;
    const wchar_t* right;
    const wchar_t* op;
    const wchar_t* preserved;
    wchar_t* output;
    int32_t outputLength; // characters of room in output
};
// Writes one outer-join condition in the ANSI form into the join record's output. flags[0] nonzero: the left side is
// the table written first.
KZ_API int shr_SqlAnsiJoinText(tagDBConnection* connection, tagDBRequest* request, const int16_t* flags);

// The SQL of a KZSELECT description, for the connection; a heap text the caller frees.
KZ_API int shr_SqlFromSelectSyntax(tagDBRequest* request, const wchar_t* selectSyntax, wchar_t** sql);

// Statement writers: a growing text that is run statement by statement on the request's connection.
struct tagSqlCmd {
    wchar_t* start; // the text buffer
    wchar_t* write; // where the next text goes
    wchar_t* end;   // the end of the room
    wchar_t* lineStart;
    int32_t lineLimit;
    int32_t argument;
    int32_t kind;
    int32_t statements; // ended so far
};
KZ_API int shr_SqlCmdBegin(tagDBRequest* request, int sizeHint, intptr_t argument, int16_t kind, tagSqlCmd** cmd);
// endOfStatement 0 marks a line end inside the statement, 1 its end.
KZ_API int shr_SqlCmdEndStatement(tagSqlCmd* cmd, tagDBRequest* request, int endOfStatement);
// Runs the statement written since the last run; reports in errorCode and messageText.
KZ_API int shr_SqlCmdRun(tagDBRequest* request, tagSqlCmd* cmd);
KZ_API void shr_SqlCmdEnd(tagDBRequest* request, tagSqlCmd* cmd);

} // namespace kz::db
