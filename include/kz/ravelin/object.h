#pragma once

// Ravelin objects (KZRVE170): the source text of a data presentation object (docs/ravelin-objects.md), the object
// made of it, and the source generated from a SELECT. Texts that these functions return are freed by the function
// named beside them.

#include "kz/base.h"

namespace kz {

struct Heap;
struct RavelinObject;
struct RavelinIterator;
namespace db {
struct tagDBRequest;
} // namespace db

// The data type of a column, as rve_GetColumnType answers it. 0 for no such column.
enum class RavelinType : int {
    None = 0,
    String = 1,
    Long = 2,
    Date = 3,
    DateTime = 4,
    Time = 5,
    Char = 6,
    Decimal = 10,
    Number = 11,
    Real = 12,
    ULong = 13,
};

// A retrieval argument of an object or of a SELECT: its name and type; its value, when one is given, as text.
struct RavelinArgument {
    const wchar_t* name;
    RavelinType type;
    const wchar_t* value; // null when none
};

// The presentation styles that rve_SyntaxFromSelect generates; rvp_GetStyleSpec takes the same codes.
enum class RavelinStyle : int {
    Tabular = 1,
    Freeform = 3,
    Grid = 5,
    Query = 7,
};

// Null, with what was wrong in the error buffer (when one is given), for a text that is no object.
KZ_API RavelinObject* rve_ObjectCreate(const wchar_t* source, wchar_t* error, int errorSize);
// Searches the libraries in their order for the entry "name.rvo", then the temporary library, then the engine's
// built-in objects. Null when none has it or what is stored is damaged.
KZ_API RavelinObject* rve_ObjectLoad(const wchar_t* const* libraries, int count, const wchar_t* name);
// The library of this process in which a painter keeps the objects of what it runs before they are saved; it is
// removed when the process ends. Null when it cannot be made.
KZ_API const wchar_t* rve_TemporaryLibrary();
KZ_API void rve_ObjectDestroy(RavelinObject* object);
// The libraries in which nested reports and drop-down objects are looked for.
KZ_API BOOL rve_ObjectSetLibList(RavelinObject* object, const wchar_t* const* libraries, int count);
// Stores the object's source as the entry "entry" (with its extension) of a library file; FALSE when it cannot.
KZ_API BOOL rve_ObjectSaveToLibrary(RavelinObject* object, const wchar_t* library, const wchar_t* entry,
                                    const wchar_t* comment);

// Describes the object itself, as rve_Describe does a control.
KZ_API wchar_t* rve_ObjectDescribe(const RavelinObject* object, const wchar_t* properties);

// A walk of an object's bands (the header, the groups' headers, the detail, the groups' trailers, the summary, the
// footer), the objects in each in the order of the source, and the columns of its table. The object must outlive
// the iterator. Texts come from rve_FreeString; null when there is none.
KZ_API RavelinIterator* rve_IterOpen(const RavelinObject* object);
KZ_API void rve_IterClose(RavelinIterator* iterator);
// The object's background colour and pointer.
KZ_API BOOL rve_IterGetGeneral(RavelinIterator* iterator, uint32_t* color, wchar_t** pointer);
// FALSE when there is no such band, object or column; the iterator then stays where it was.
KZ_API BOOL rve_IterFirstBand(RavelinIterator* iterator);
KZ_API BOOL rve_IterNextBand(RavelinIterator* iterator);
KZ_API wchar_t* rve_IterBandName(RavelinIterator* iterator);
KZ_API BOOL rve_IterFirstObject(RavelinIterator* iterator);
KZ_API BOOL rve_IterNextObject(RavelinIterator* iterator);
// The kind of the object as the painters' inner-object factory numbers them (0 picture, 1 column, 2 computed field,
// 3 oval, 4 line, 5 rectangle, 6 round rectangle, 7 text, 9 graph, 11 report); -1 when there is none.
KZ_API int rve_IterObjectKind(RavelinIterator* iterator);
// An attribute of the object as its statement has it ("name", "x", "expression" ...).
KZ_API wchar_t* rve_IterObjectText(RavelinIterator* iterator, const wchar_t* attribute);
KZ_API BOOL rve_IterFirstColumn(RavelinIterator* iterator);
KZ_API BOOL rve_IterNextColumn(RavelinIterator* iterator);
// An attribute of the table column ("name", "type", "dbname" ...).
KZ_API wchar_t* rve_IterColumnText(RavelinIterator* iterator, const wchar_t* attribute);

// The source of an object for a SELECT in a style: the style specification is what rvp_GetStyleSpec writes, with
// the options a caller adds. The columns are described through the transaction, which must be connected. Null,
// with the reason in the error buffer, when it cannot be made. The text comes from the heap.
KZ_API wchar_t* rve_SyntaxFromSelect(Heap* heap, db::tagDBRequest* transaction, const wchar_t* select,
                                     const RavelinArgument* arguments, int argumentCount, const wchar_t* style,
                                     wchar_t* error, int errorSize);
KZ_API void rve_FreeSyntax(Heap* heap, wchar_t* source);

// A value as a display format shows it ("#,##0.00", "mm/dd/yyyy", "[general]" ...); null when the value does not
// suit the type. Freed with rve_FreeString.
KZ_API wchar_t* rve_FormatValue(RavelinType type, const wchar_t* value, const wchar_t* format);

// Turns the references ":name" of a statement into the transaction's parameter markers for the arguments. Null,
// with status -2, when the statement names an argument that is not defined; status 0 otherwise.
KZ_API wchar_t* rve_SqlBindArguments(Heap* heap, const wchar_t* statement, db::tagDBRequest* transaction,
                                     const RavelinArgument* arguments, int argumentCount, short* status);
KZ_API void rve_FreeSqlText(Heap* heap, wchar_t* statement);

} // namespace kz
