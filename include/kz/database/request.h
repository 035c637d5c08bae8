#pragma once

// The transaction record: one per connection. The database layer owns it; a caller fills a request code and its
// inputs, hands the record to shr_DbRequest, and reads the outcome back. The layer passes it to the driver that the
// connection's DBMS names, whose one entry is KZ_DB_Rout.
//
// The record is in-process only. Its fields sit at fixed offsets in the 32-bit build, where drivers and callers
// address some of them by number; in the 64-bit build the pointer fields widen and the offsets move with them.

#include "kz/database/unaligned.h"

namespace kz {

struct Heap;

namespace db {

struct tagDBConnection;

// What a driver exports: always returns 0; the outcome is in errorCode, outcomeCode, messageText and result.
using DriverEntry = int(WINAPI*)(struct tagDBRequest* request);
inline constexpr char kDriverEntryName[] = "KZ_DB_Rout";

inline constexpr int kMessageLength = 1024;
inline constexpr int kDbmsLength = 128;

// errorCode: 0 success; any other value but these is the number of the server's or client's message.
namespace error {
constexpr int None = 0;
constexpr int NoMoreRows = 1;
constexpr int ConversionFailed = 2; // a fetched row had a value that did not convert
constexpr int NoMoreResults = 3;
constexpr int NotFound = 404;
constexpr int Failed = 999; // the driver's or the layer's own failure, with a text in messageText
} // namespace error

// outcomeCode, the SQL code that scripts see.
namespace outcome {
constexpr int Success = 0;
constexpr int NotFound = 100;
constexpr int Error = -1;
} // namespace outcome

// pendingState
namespace pending {
constexpr int None = 0;
constexpr int Response = 1;
constexpr int Cancelled = 2;
constexpr int Rows = 3;
} // namespace pending

struct tagDBRequest {
    wchar_t messageText[kMessageLength]; // always terminated
    int32_t requestCode;
    int32_t errorCode;
    void* clientConnection; // the driver's handle of the connection while connected
    intptr_t result;        // a flag, a number, or a text, list or record that the request built
    uint8_t reserved2064[12];
    wchar_t dbmsName[kDbmsLength];
    wchar_t* logId;
    wchar_t* serverName;
    wchar_t* logPass;
    wchar_t* statementText; // SQL text, or the object name of a catalog request
    wchar_t* databaseName;
    int32_t blobWord;
    wchar_t* userName; // the connected user inside the database (request 171)
    wchar_t* lockText; // isolation level as one digit: "0", "1" or "3"
    wchar_t* dbParmText;
    intptr_t argument; // small argument: a type code, a flag, a count, a menu
    intptr_t data;     // main data: a record, list or text, or a packed number
    wchar_t* outputText;
    void* data2;
    intptr_t data3;
    int32_t mode;
    int32_t blobGroup;
    void* columnList; // column records of the current result
    int32_t selectInfoCount;
    void* selectInfo;
    uint8_t reserved2408[4];
    wchar_t* ownerName; // owner of the object named in statementText
    uint8_t reserved2416[8];
    void* editStyles;
    int32_t outcomeCode; // 0, 100 or -1 after each routed request
    Heap* heap;          // where the driver allocates what it keeps and what it hands back
    tagDBConnection* connection;
    uint8_t reserved2440[8];
    int32_t pendingState;
    uint8_t reserved2452[4];
    // The runtime's; 0 lets create table take a column's type code from its runtime type while unconnected.
    Unaligned<int32_t> typeCodeWord;
    uint8_t reserved2460[3];
    uint8_t quotedIdentOff;
    uint8_t reserved2464[3];
    uint8_t attributeCheckOnly;     // request 43 reports missing attribute tables instead of creating them
    uint8_t attributeTablesMissing; // set by request 43; while set no attribute rows are read
    uint8_t reserved2469[12];
    Unaligned<int32_t> listingMode; // bits 0x1, 0x10, 0x20, 0x8000: list tables without the permission filter
    Unaligned<int32_t> memoryGroup; // allocation group of result lists and their texts
    uint8_t reserved2489[12];
    uint8_t scanOutputParams; // request 30 reads the procedure text to find output parameters
    uint8_t reserved2502[5];
    Unaligned<wchar_t> identQuote; // '"' while delimited identifiers are on, 0 while off
    uint8_t reserved2509[16];
    Unaligned<tagDBRequest*> blobRequest; // a record already connected for blob reads
    uint8_t reserved2529[16];
    uint8_t generateEqualsNull;
    uint8_t reserved2546[36];
    Unaligned<int32_t> byNameFlag; // match and name by column name

    // The layer's own part, after what drivers address by offset.
    int32_t executeFlag; // set around an execution that a data source runs itself
    int32_t busy;        // set while a caller rebuilds the statement state
    // The next procedure parameter listing describes output parameters and the routine's result too: its first
    // record, numbered 0 and without a name, is the value the routine returns, of runtime type 0 when it returns
    // none (drivers that cannot tell leave that record out).
    uint8_t describeFlag;
    uint8_t generationMark; // the described column list was handed in by the caller
    uint8_t logOnly;        // data definition is logged, not run
    uint8_t reserved2593;
    void* loggedStatements; // item list of heap texts that a Log Only run collected
    void* syntaxInfo;       // the connection's dialect, filled by shr_DbSyntaxInit
    IUnknown* siteObject;   // answers the database site interface (site.h)
    void* layerState;       // the layer's: driver module, prepared statement, caches
    wchar_t* profileName;   // the profile that the connection was made from, or null
    int32_t autoCommit;     // nonzero: each statement commits; zero: commit and rollback end transactions
};

#if !defined(_WIN64)
static_assert(offsetof(tagDBRequest, requestCode) == 2048);
static_assert(offsetof(tagDBRequest, errorCode) == 2052);
static_assert(offsetof(tagDBRequest, clientConnection) == 2056);
static_assert(offsetof(tagDBRequest, result) == 2060);
static_assert(offsetof(tagDBRequest, dbmsName) == 2076);
static_assert(offsetof(tagDBRequest, logId) == 2332);
static_assert(offsetof(tagDBRequest, serverName) == 2336);
static_assert(offsetof(tagDBRequest, logPass) == 2340);
static_assert(offsetof(tagDBRequest, statementText) == 2344);
static_assert(offsetof(tagDBRequest, databaseName) == 2348);
static_assert(offsetof(tagDBRequest, blobWord) == 2352);
static_assert(offsetof(tagDBRequest, userName) == 2356);
static_assert(offsetof(tagDBRequest, lockText) == 2360);
static_assert(offsetof(tagDBRequest, dbParmText) == 2364);
static_assert(offsetof(tagDBRequest, argument) == 2368);
static_assert(offsetof(tagDBRequest, data) == 2372);
static_assert(offsetof(tagDBRequest, outputText) == 2376);
static_assert(offsetof(tagDBRequest, data2) == 2380);
static_assert(offsetof(tagDBRequest, data3) == 2384);
static_assert(offsetof(tagDBRequest, mode) == 2388);
static_assert(offsetof(tagDBRequest, blobGroup) == 2392);
static_assert(offsetof(tagDBRequest, columnList) == 2396);
static_assert(offsetof(tagDBRequest, selectInfoCount) == 2400);
static_assert(offsetof(tagDBRequest, selectInfo) == 2404);
static_assert(offsetof(tagDBRequest, ownerName) == 2412);
static_assert(offsetof(tagDBRequest, editStyles) == 2424);
static_assert(offsetof(tagDBRequest, outcomeCode) == 2428);
static_assert(offsetof(tagDBRequest, heap) == 2432);
static_assert(offsetof(tagDBRequest, connection) == 2436);
static_assert(offsetof(tagDBRequest, pendingState) == 2448);
static_assert(offsetof(tagDBRequest, typeCodeWord) == 2456);
static_assert(offsetof(tagDBRequest, quotedIdentOff) == 2463);
static_assert(offsetof(tagDBRequest, attributeCheckOnly) == 2467);
static_assert(offsetof(tagDBRequest, attributeTablesMissing) == 2468);
static_assert(offsetof(tagDBRequest, listingMode) == 2481);
static_assert(offsetof(tagDBRequest, memoryGroup) == 2485);
static_assert(offsetof(tagDBRequest, scanOutputParams) == 2501);
static_assert(offsetof(tagDBRequest, identQuote) == 2507);
static_assert(offsetof(tagDBRequest, blobRequest) == 2525);
static_assert(offsetof(tagDBRequest, generateEqualsNull) == 2545);
static_assert(offsetof(tagDBRequest, byNameFlag) == 2582);
#endif

// The painters' name for the same record.
using KZ_DBRequest = tagDBRequest;

} // namespace db
} // namespace kz
