#pragma once

// What the database layer keeps for one transaction record, in its layerState.

#include "kz/database/layer.h"
#include "kz/database/site.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kz::db {

// The kinds of what the layer hands out, so that one free function frees each with its parts.
enum class Handed {
    Block,
    TextList,
    TableList,
    ColumnList,
    IndexList,
    PrimaryKey,
    ForeignKeyList,
    ConditionList,
    TypeList,
    ProcedureList,
};

struct LayerState {
    HMODULE driverModule = nullptr;
    DriverEntry driver = nullptr;
    std::wstring driverName;
    bool serverInterface = false; // the driver is the server database's interface
    tagDBDialect dialect{};
    bool dialectRead = false;
    std::map<const void*, Handed> handed;
    ItemList* foundTables = nullptr; // tables of shr_DbTableFind, freed with the record
    wchar_t* loginText = nullptr;
    wchar_t* aliasText = nullptr;
    std::vector<void*> rowBlocks; // the long values of the row last fetched from the server database's interface
    // The buffers and indicators the layer gave that interface's result columns, by their column list.
    std::map<const void*, std::vector<void*>> valueRooms;
};

LayerState* StateOf(tagDBRequest* request);
// The server database's interface answers and takes the procedure requests (73, 30, 74) in its catalog entries
// (tagDBProcInfo); the layer's callers have its procedure records.
bool AnswersProcedureEntries(tagDBRequest* request);
void Remember(tagDBRequest* request, const void* object, Handed kind);
// The server database's interface writes a fetched row's long texts and binary values into the columns' own buffers;
// the layer's callers have each as a block on the request's heap, its pointer in the buffer (long_values.cpp).
// The layer gives that interface's result columns their buffers and indicators before they are bound, as large as
// the lengths the description wrote; they go with their column list, or at the disconnect.
void GiveValueRooms(tagDBRequest* request, LayerState* state);
void LongValuesAsBlocks(tagDBRequest* request, LayerState* state);
void FreeRowBlocks(tagDBRequest* request, LayerState* state);
// That interface takes a statement's parameter markers by name (parameter_markers.cpp).
void NameParameterMarkers(tagDBRequest* request);
void FreeValueRooms(tagDBRequest* request, LayerState* state);
// A result column list with what the layer gave its columns.
void FreeResultColumns(tagDBRequest* request, ItemList* columns);
// Runs one request through the driver, or answers it in the layer.
int Route(tagDBRequest* request);
void SetFailure(tagDBRequest* request, const std::wstring& message);
// The outcome of errorCode, as every driver sets it.
void SetOutcome(tagDBRequest* request);

// Freeing what the layer and its drivers hand out.
void FreeText(Heap* heap, const wchar_t* text);
void FreeColumn(Heap* heap, tagDBColumnInfo* column);
void FreeColumnList(Heap* heap, ItemList* columns);
void FreeTable(Heap* heap, tagDBTableInfo* table);
void FreeForeignKeys(Heap* heap, ItemList* keys);
void FreeIndexes(Heap* heap, ItemList* indexes);
void FreeTextList(Heap* heap, ItemList* texts);
void FreeHanded(tagDBRequest* request, void* object, Handed kind);

// Answers request 367 with a new XML options object (xml_options.cpp).
void MakeXmlOptions(tagDBRequest* request);
// Answers requests 374 and 375: the rows of the record's statement, or their schema, as XML in the form that the
// statement's options clause gives (the defaults without one); a text on the record's heap (xml_options.cpp).
void MakeXmlResult(tagDBRequest* request, bool schema);

// A DBParm value as a flag or number: "Yes", "True" and "On" are 1 (parameters.cpp).
int DbParmValueNumber(const std::wstring& value);
// A keyword of a DBParm text so, or null when the text lacks it.
std::optional<int> DbParmNumber(std::wstring_view dbParm, std::wstring_view keyword);

// A DBParm text without what carries a secret: the parameters of the secret keys (LogPass, ...), and each secret of a
// connect string that a value holds (parameters.cpp).
std::wstring DbParmWithoutSecrets(std::wstring_view dbParm);

// Appends a driver's trace line, the text that request 241 carries, to the database trace file (trace.cpp).
void WriteTraceLine(const tagDBRequest* request);

// The site object of a connected record (site.cpp).
IUnknown* CreateSite(tagDBRequest* request);

} // namespace kz::db
