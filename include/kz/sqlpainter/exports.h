#pragma once

// KZSQL170: what the shell, the painters, the script editor and the plug-out server call of the SQL painter.

#include "kz/base.h"

namespace kz {

struct tagThis;
struct tagLibEntry;
namespace db {
struct tagDBRequest;
}
struct tagPDVArgList;
struct tagPDVContext;
struct tagPDVCriterion;
struct Heap;

// What a caller gives a painter it starts, as PDV_Create's start request. In-process: the painter reads it during
// PDV_Create and keeps nothing of it but copies.
struct tagPDVStartRequest {
    WORD flags;            // start_request::Flag
    WORD kind;             // start_request::Child for a painter that another SQL painter opens
    tagPDVContext* parent; // a nested select's or union's painter
    const wchar_t* text;   // the statement to begin with: SQL, or KZSELECT for a data source or a child
    Heap* resultHeap;      // where texts for the caller go; null for the shell's heap
    int resultGroup;
    tagPDVArgList* arguments;   // a data source's retrieval arguments (copied)
    int number;                 // the union's or nested select's number, from 1
    tagPDVCriterion* nestedRow; // the criteria row a nested select was opened from
    const wchar_t* script;      // the calling script's text as it stands: the cursors and procedures it declares
    const tagLibEntry* query;   // a query object to open, for a query painter that the database administration starts
    const wchar_t* log;         // a view painter's caller's log so far: the view's statements are handed back after it
    const wchar_t* callerTitle; // the caller's window title (255 characters are kept)
};

namespace start_request {
constexpr WORD Flag = 0x2000;
constexpr WORD Child = 13;
} // namespace start_request

// What a painter hands back to its caller: lParam of msg::LinkedSheetText, sent before msg::SheetUnlinked.
// In-process: the block and its texts are the sender's and live until the message returns; a caller keeps copies.
struct tagPDVReply {
    WORD flags;                     // start_request::Flag
    WORD kind;                      // start_request::Child
    const wchar_t* log;             // a view's statements as run or logged, each ended by the terminator, or null
    const tagPDVArgList* arguments; // the retrieval arguments the statement has now, or null without any
    const wchar_t* text;            // the statement: SQL, or KZSELECT for a data source that was painted
    const wchar_t* viewName;        // a view that was made: its name; null otherwise
    int width;                      // a view's log: the widest of its lines in the painter's font, in pixels
    // What the user changed since the painter opened (or the query was last saved).
    int syntaxModified;
    int designModified;
    int structureModified;
    int optionsModified;
    int argumentsModified; // the arguments differ, by name or type, from those the caller gave
};

// Opens an SQL painter and answers its sheet, or null when it cannot start. Kind 0 opens a view painter. The caller
// window, when given, hears of the result; the start request is a handle the caller's message block gave. A script
// that starts a painter names its object's group as the caller id: its variables are the statement's host variables.
KZ_API HWND PDV_Create(HWND caller, int statementKind, int callerKind, tagLibEntry* entry, tagThis* context,
                       void* startRequest, WORD callerId);

// The KZSELECT text of an SQL SELECT, on the context's heap, or null when the text is no SELECT the connection's
// tables explain. The arguments text holds KZSELECT ARG items; they come back in the answer.
KZ_API wchar_t* PDV_SelectToKZSelect(tagThis* context, const wchar_t* sql, const wchar_t* arguments);
// The SQL SELECT of a KZSELECT text, on the context's heap, or null when the text cannot be read.
KZ_API wchar_t* PDV_KZSelectToSelect(tagThis* context, const wchar_t* kzselect);

// Collapses blanks (and, with lineBreaks, line breaks) outside quotes, quoted names and comments, in place, and drops
// the leading ones. Answers 1 when the text now ends in a kept blank.
KZ_API int PDV_UtilityCondenseSyntax(wchar_t* text, BOOL lineBreaks);

// Shows the rows of a SELECT; answers the preview window, or null when nothing is shown (the reason was).
KZ_API HWND PDV_UtilityPreview(HWND owner, const wchar_t* title, const wchar_t* sql, db::tagDBRequest* request,
                               tagPDVArgList* arguments, tagThis* context, tagPDVContext* painter);

// The remote procedure browser: the chosen stored procedures of the connection as declarations of remote procedure
// calls, a line each. Browse leaves them on the clipboard and answers 1 after OK; GetText answers them as a text on
// the context's heap in the plug-out host (and null elsewhere, where they go to the clipboard). Nothing without a
// connection.
KZ_API int PDV_DBRPC_Browse(tagThis* context, HWND owner);
KZ_API wchar_t* PDV_DBRPC_GetText(tagThis* context, HWND owner);

// Lets the user choose one table of the data set that the source describes (see kz/shared/data_sets.h) and gives its
// column description ("name,type,size,scale,[K,]\t" a column, the tab written as backslash and "t") on the shell
// heap, or "cancel" when the user cancels. Null after Back, or with the reason in the caller's buffer of 256
// characters when the data set does not open.
KZ_API wchar_t* PDVADO_Create(tagThis* context, HWND owner, int group, const wchar_t* dataSetName,
                              const wchar_t* dataSetSource, wchar_t* errorText);

} // namespace kz
