#pragma once

// The server driver's record of one connection, which the transaction record's connection field points to while
// connected. Connect allocates it zeroed on the request's heap and sets the defaults below; disconnect frees it with
// its texts. Only the server driver reads it; other drivers keep their own state and leave connection null or
// point it at a record of their own, which they alone read.

#include "kz/base.h"

namespace kz::db {

// Release levels of the Release parameter and of the server.
namespace release {
constexpr int R10 = 0;
constexpr int R11 = 1;
constexpr int R11_5 = 2;
constexpr int R12 = 3;
constexpr int R12_5 = 4;
constexpr int R12_5_1 = 5;
constexpr int R12Later = 6; // a later 12.x, 13 or 14
constexpr int R15 = 7;      // and later
} // namespace release

namespace cache_option {
constexpr int32_t Force = 0;
constexpr int32_t Wait = 1;
constexpr int32_t NoWait = 2;
constexpr int32_t Drop = 3;
constexpr int32_t Unused = 4;
} // namespace cache_option

inline constexpr int kStatementBufferLength = 3500;
inline void* const kNoHandler = reinterpret_cast<void*>(intptr_t{-1});

struct tagDBConnection {
    void* context = nullptr;        // the client library's context of the connection
    void* pendingCommand = nullptr; // whose results are still pending
    int32_t asyncStatus = 0;
    int32_t lastResultType = 0;
    int32_t asyncFunction = 0;
    int32_t returnStatus = 0;
    int32_t rowCount = 0;
    wchar_t* newTimestamp = nullptr; // points into newTimestampText, or null
    wchar_t* appName = nullptr;
    wchar_t* hostName = nullptr;
    wchar_t* language = nullptr;
    wchar_t* charSet = nullptr;
    wchar_t* locale = nullptr;
    int32_t logMode = 1;
    int32_t blockSize = 100; // rows per cursor fetch
    wchar_t* printText = nullptr;
    int32_t printLength = 0;
    int32_t dbGetTime = 0;
    wchar_t* callText = nullptr;
    wchar_t* declareText = nullptr;
    wchar_t* assignText = nullptr;
    wchar_t* outputSelectText = nullptr;
    int32_t isProcCall = 0;
    int32_t wantReturnStatus = 0;
    int32_t hasReturnStatus = 0;
    int32_t statusDelivered = 0;
    int32_t hasAssignments = 0;
    int32_t hasDeclarations = 0;
    int32_t morePending = 0;
    int32_t pwEncrypt = 1;
    int32_t utf8 = 0;
    int32_t isSelect = 0;
    int32_t cursorUpdate = 0;
    int32_t errTrace = 0;
    int32_t delimitIdentifier = 0;
    int32_t cursorMode = 0; // attached by request 116: statements run through cursors
    int32_t systemProcs = 1;
    int32_t dateTimeAllowed = 0;
    int32_t chainX = 0;
    int32_t tableCriteriaGiven = 0;
    int32_t staticBind = 1;
    int32_t svrFailover = 0;
    wchar_t catalogOwner[31] = L"dbo";
    wchar_t newTimestampText[20] = {};
    int32_t callTextCapacity = 0;
    int32_t packetSize = 0;
    int32_t dbTextLimit = 0; // at most 32768
    int32_t serverCharsetId = 1;
    int32_t charsetClass = 1;      // bytes per character of the client character set
    wchar_t* stmtBuffer = nullptr; // kStatementBufferLength characters
    wchar_t* tcTableName = nullptr;
    wchar_t* tcOwner = nullptr;
    wchar_t* tcThird = nullptr;
    wchar_t* tcRest = nullptr;
    int16_t langId = 0;
    wchar_t dateFormat[4] = L"MDY";
    int32_t pwDialog = 0;
    int32_t maxConnect = 0;
    int32_t rowCountSet = 0;
    int32_t binTxtBlob = 0;
    void* cacheHandle = nullptr;
    wchar_t* cacheName = nullptr;
    wchar_t* proxyUserName = nullptr;
    int32_t getConnectionOption = cache_option::Force;
    int32_t releaseConnectionOption = cache_option::Unused;
    void* savedClientHandler = kNoHandler;
    void* savedServerHandler = kNoHandler;
    int32_t formatArgsAsExp = 0;
    int32_t passThrough = 0;
    int32_t porthold = 0;
    int32_t trimSpaces = 1;
    int32_t keepAlive = 1;
    int32_t release = release::R11;
    char decimalPoint = '.';
    int32_t catalogProcMask = 0;
    int32_t pwExpDialog = 0;
    int32_t ojSyntaxNative = 0;
    int32_t foDialog = 0;
    int32_t typeCount = 0;
    int32_t serverRelease = release::R11;
    int32_t showTempTables = 0;
    int32_t disableBind = 1;
    int32_t paramsDeclared = 0;
    int32_t selectByLanguage = 0;
    int32_t preparedSelect = 0;
    int32_t unicharBind = 0;
    int32_t shareCount = 0; // records attached by request 116
};

// The catalog procedures found installed at connect (catalogProcMask).
namespace catalog_proc {
constexpr int32_t Column = 0x1;
constexpr int32_t PrimaryKeyCheck = 0x2;
constexpr int32_t ForeignKeyTable = 0x4;
constexpr int32_t ProcedureDescribe = 0x10;
constexpr int32_t ProcedureList = 0x20;
constexpr int32_t Text = 0x40;
constexpr int32_t Table = 0x80;
constexpr int32_t Index = 0x100;
constexpr int32_t TriggerList = 0x200;
constexpr int32_t TempTable = 0x400;
} // namespace catalog_proc

} // namespace kz::db
