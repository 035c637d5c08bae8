// Blobs: one text, image or binary value of one row, read into a value block or written from one. A value block is
// a 32-bit length in bytes followed by the bytes; texts are UTF-16.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/layer.h"
#include "kz/shared/memory.h"
#include "support/encoding.h"
#include "support/text.h"

#include <cstring>
#include <vector>

namespace kz::qvj {

using namespace db;
using cl::rc::Succeed;

namespace {

const cl::ClientFunctions& C()
{
    return *Client();
}

Heap* BlobHeap(tagDBRequest* request)
{
    return request->data3 ? reinterpret_cast<Heap*>(request->data3) : request->heap;
}

// The where clause of "from ... where ...", from its "where" on; empty when there is none.
std::wstring WhereClause(std::wstring_view rest)
{
    size_t at = 0;
    while ((at = FindNoCase(rest, L"where", at)) != std::wstring_view::npos) {
        const bool startsWord = at == 0 || iswspace(rest[at - 1]);
        const bool endsWord = at + 5 >= rest.size() || iswspace(rest[at + 5]);
        if (startsWord && endsWord)
            return std::wstring(rest.substr(at));
        at += 5;
    }
    return {};
}

bool IsText(int32_t type)
{
    return type == cl::type::UniText || type == cl::type::UniChar || type == cl::type::Text || type == cl::type::Char
           || type == cl::type::VarChar;
}

// A text as the bytes of the client's character set, as a text blob travels with BinTxtBlob on; the client library
// itself takes and gives texts as UTF-16.
std::string ClientBytes(const tagDBConnection* connection, std::wstring_view text)
{
    return connection->utf8 ? ToUtf8(text) : ToAnsi(text);
}

std::wstring FromClientBytes(const tagDBConnection* connection, std::string_view bytes)
{
    return connection->utf8 ? FromUtf8(bytes) : FromAnsi(bytes);
}

void* NewBlock(Heap* heap, const void* bytes, size_t size)
{
    auto* block = static_cast<uint8_t*>(shr_MemAlloc(heap, size + sizeof(int32_t) + sizeof(wchar_t)));
    if (!block)
        return nullptr;
    const auto length = static_cast<int32_t>(size);
    std::memcpy(block, &length, sizeof length);
    if (size)
        std::memcpy(block + sizeof length, bytes, size);
    std::memset(block + sizeof length + size, 0, sizeof(wchar_t));
    return block;
}

// Reads the first column of the select's rows on the reader; the last row's value wins. totalLength is the value's
// length as the server keeps it: the bytes of a binary or image value, the characters of a text in the client's
// character set.
void ReadValue(tagDBRequest* reader, tagDBRequest* request, const std::wstring& text, uint32_t* totalLength)
{
    cl::Command* command = nullptr;
    if (C().ct_cmd_alloc(ClientConnection(reader), &command) != Succeed
        || C().ct_command(command, cl::command_type::Language, text.c_str(), cl::kNullTerminated, cl::kUnused)
               != Succeed
        || C().ct_send(command) != Succeed) {
        ReportPending(reader);
        if (command)
            C().ct_cmd_drop(command);
        return;
    }
    bool anyRow = false;
    int32_t type = 0;
    while (ResultsStep(reader, command, &type) == Succeed) {
        if (type == cl::result_type::Rows) {
            cl::DataFormat format{};
            C().ct_describe(command, 1, &format);
            // A binary value is the caller's on its heap; a text or image value on the blob heap, and an empty one
            // is no value.
            const bool binary = format.type == cl::type::Binary || format.type == cl::type::VarBinary;
            Heap* heap = binary ? request->heap : BlobHeap(request);
            cl::RetCode fetched;
            while ((fetched = C().ct_fetch(command, cl::kUnused, cl::kUnused, cl::kUnused, nullptr)) == Succeed) {
                anyRow = true;
                std::vector<uint8_t> value;
                uint8_t piece[65536];
                int32_t length = 0;
                cl::RetCode got;
                while ((got = C().ct_get_data(command, 1, piece, sizeof piece, &length)) == Succeed)
                    value.insert(value.end(), piece, piece + length);
                if (got != cl::rc::EndItem && got != cl::rc::EndData)
                    break;
                if (request->result) {
                    shr_MemFree(heap, reinterpret_cast<void*>(request->result));
                    request->result = 0;
                }
                if (length == cl::kNullLength)
                    continue; // a null value: no block
                value.insert(value.end(), piece, piece + length);
                if (value.empty() && !binary)
                    continue;
                if (IsText(format.type) && request->connection->binTxtBlob) {
                    const std::string bytes = ClientBytes(
                        request->connection, std::wstring_view(reinterpret_cast<const wchar_t*>(value.data()),
                                                               value.size() / sizeof(wchar_t)));
                    value.assign(bytes.begin(), bytes.end());
                }
                request->result = reinterpret_cast<intptr_t>(NewBlock(heap, value.data(), value.size()));
                *totalLength = static_cast<uint32_t>(value.size());
                if (IsText(format.type) && !request->connection->binTxtBlob) {
                    const std::wstring_view characters(reinterpret_cast<const wchar_t*>(value.data()),
                                                       value.size() / sizeof(wchar_t));
                    *totalLength = static_cast<uint32_t>(request->connection->utf8 ? ToUtf8(characters).size()
                                                                                   : characters.size());
                }
            }
            if (fetched != cl::rc::EndData)
                C().ct_cancel(nullptr, command, cl::cancel::Current);
        } else if (type == cl::result_type::Status) {
            C().ct_cancel(nullptr, command, cl::cancel::Current);
        } else if (type == cl::result_type::Done) {
            KeepRowCount(reader->connection, command);
        } else if (type == cl::result_type::Failed) {
            C().ct_cancel(nullptr, command, cl::cancel::All);
        }
    }
    ReportPending(reader);
    if (reader != request && reader->errorCode) {
        request->errorCode = reader->errorCode;
        SetMessage(request, reader->messageText);
    }
    if (!anyRow && !request->errorCode)
        request->errorCode = error::NoMoreRows;
    C().ct_cmd_drop(command);
}

// What the select of the value finds: the column's client type, its rows and whether the last one's value is null.
struct FoundValue {
    int32_t clientType = 0;
    int rows = 0;
    bool null = false;
};

FoundValue FindValue(tagDBRequest* request, const std::wstring& text)
{
    FoundValue found;
    cl::Command* command = nullptr;
    if (C().ct_cmd_alloc(ClientConnection(request), &command) != Succeed) {
        ReportPending(request);
        return found;
    }
    if (C().ct_command(command, cl::command_type::Language, text.c_str(), cl::kNullTerminated, cl::kUnused) == Succeed
        && C().ct_send(command) == Succeed) {
        int32_t type = 0;
        while (ResultsStep(request, command, &type) == Succeed) {
            cl::DataFormat format{};
            if (type != cl::result_type::Rows || C().ct_describe(command, 1, &format) != Succeed) {
                C().ct_cancel(nullptr, command, cl::cancel::Current);
                continue;
            }
            found.clientType = format.type;
            while (C().ct_fetch(command, cl::kUnused, cl::kUnused, cl::kUnused, nullptr) == Succeed) {
                ++found.rows;
                uint8_t piece[1];
                int32_t length = 0;
                cl::RetCode got;
                while ((got = C().ct_get_data(command, 1, piece, 0, &length)) == Succeed && length > 0) {}
                found.null = length == cl::kNullLength;
            }
            C().ct_cancel(nullptr, command, cl::cancel::Current);
        }
    }
    ReportPending(request);
    C().ct_cancel(nullptr, command, cl::cancel::All);
    C().ct_cmd_drop(command);
    return found;
}

// The dialect's own form of a short binary value, written into its row by an update; rows is the number the
// clause selects, none or one, which the update counts.
void WriteLiteral(tagDBRequest* request, const std::wstring& target, const uint8_t* bytes, int32_t length,
                  const std::wstring& where, int rows)
{
    if (length >= 256) {
        request->errorCode = error::Failed;
        SetMessage(request, LoadText(IDS_QVJ_BINARY_TOO_LONG, Module()));
        return;
    }
    const std::wstring hex = HexText(bytes, static_cast<size_t>(length));
    if (hex.size() != 2 + static_cast<size_t>(length) * 2) {
        request->errorCode = error::Failed;
        SetMessage(request, LoadText(IDS_QVJ_INVALID_BINARY, Module()));
        return;
    }
    ExecuteNonSelect(request, target + L" = " + hex + L"  " + where);
    if (!request->errorCode)
        request->connection->rowCount = rows;
}

// "FROM " and the first "WHERE " of the caller's text in lower case, in place, as the write's statements take them.
void LowerClauses(wchar_t* text)
{
    for (wchar_t* at = text; at && *at; ++at) {
        if (std::wcsncmp(at, L"FROM ", 5) == 0) {
            std::memcpy(at, L"from ", 5 * sizeof(wchar_t));
        } else if (std::wcsncmp(at, L"WHERE ", 6) == 0) {
            std::memcpy(at, L"where ", 6 * sizeof(wchar_t));
            return;
        }
    }
}

// Sends the value into its row with the client library's send-data command.
void SendValue(tagDBRequest* request, const wchar_t* table, const std::wstring& column, const std::wstring& where,
               bool text, const uint8_t* bytes, int32_t length)
{
    cl::Command* command = nullptr;
    if (C().ct_cmd_alloc(ClientConnection(request), &command) != Succeed
        || C().ct_command(command, cl::command_type::SendData, nullptr, 0, cl::kUnused) != Succeed) {
        ReportPending(request);
        if (command)
            C().ct_cmd_drop(command);
        return;
    }
    cl::IoDescriptor io{};
    io.nameLength = static_cast<int32_t>(CopyText(io.name, std::wstring(table) + L"." + column));
    io.type = text ? cl::type::UniText : cl::type::Image;
    io.totalLength = length;
    io.logOnUpdate = request->connection->logMode;
    CopyText(io.where, Trim(std::wstring_view(where).substr(5)));
    bool ok = C().ct_data_info(command, cl::action::Set, cl::kUnused, &io) == Succeed;
    constexpr int32_t kPiece = 32000;
    for (int32_t at = 0; ok && at < length; at += kPiece)
        ok = C().ct_send_data(command, const_cast<uint8_t*>(bytes + at), std::min(kPiece, length - at)) == Succeed;
    ok = ok && C().ct_send(command) == Succeed;
    int32_t type = 0;
    while (ok && ResultsStep(request, command, &type) == Succeed) {
        if (type == cl::result_type::Done)
            request->connection->rowCount = 1;
        else if (type == cl::result_type::Failed)
            ok = false;
    }
    if (!ok || HasPending(request)) {
        ReportPending(request);
        if (!request->errorCode)
            request->errorCode = error::Failed;
        C().ct_cancel(nullptr, command, cl::cancel::All);
    }
    C().ct_cmd_drop(command);
}

} // namespace

namespace {

// The record a blob is read on: this one while it is free, else the runtime's blob record, else a second connection
// that the caller disconnects (copy). Null when none could be had, with this request's error set.
tagDBRequest* BlobReader(tagDBRequest* request, tagDBRequest** copy)
{
    if (!request->connection->pendingCommand && request->connection->shareCount <= 0)
        return request;
    if (request->blobRequest)
        return request->blobRequest;
    shr_DbConnectCopy(request->dbmsName, request->heap, request->serverName, request->logId, request->logPass,
                      request->dbParmText, request->listingMode, copy);
    if (!*copy) {
        Fail(request, L"Second connect failure");
        return nullptr;
    }
    // The second connection takes the database and the isolation level of this one.
    if ((*copy)->errorCode
        || shr_DbUseDatabase(*copy, request->databaseName, request->userName, request->blobWord, request->lockText)
               != 0) {
        request->errorCode = (*copy)->errorCode;
        SetMessage(request, (*copy)->messageText);
        return nullptr;
    }
    return *copy;
}

} // namespace

void ReadBlob(tagDBRequest* request)
{
    if (!request->connection || !request->clientConnection || !request->outputText || !Client()) {
        Fail(request, L"The transaction is not connected.");
        return;
    }
    const DWORD start = GetTickCount();
    tagDBRequest* copy = nullptr;
    uint32_t totalLength = 0;
    DWORD read = 0;
    if (tagDBRequest* reader = BlobReader(request, &copy)) {
        const std::wstring text =
            std::wstring(L"select ") + request->outputText + L" " + OrEmpty(request->statementText);
        const DWORD reading = GetTickCount();
        ReadValue(reader, request, text, &totalLength);
        read = GetTickCount() - reading;
    }
    if (copy)
        shr_DbDisconnectFree(copy);
    // Traced also when no second connection could be had.
    if (request->connection->errTrace) {
        Trace(request,
              Format(L"ReadBlob %s. Size: %lu   ReadTicks: %lu  Read&Connect: %lu", request->outputText,
                     static_cast<unsigned long>(totalLength), static_cast<unsigned long>(read),
                     static_cast<unsigned long>(GetTickCount() - start)),
              true);
    }
}

void WriteBlob(tagDBRequest* request)
{
    const auto* block = reinterpret_cast<const uint8_t*>(request->data);
    const auto* table = static_cast<const wchar_t*>(request->data2);
    if (!request->connection || !request->clientConnection || !Client()) {
        Fail(request, L"The transaction is not connected.");
        return;
    }
    if (!block || !table || !request->outputText) {
        Fail(request, L"A blob is written with its value, table and column.");
        return;
    }
    const DWORD start = GetTickCount();
    int32_t length = 0;
    std::memcpy(&length, block, sizeof length);
    const uint8_t* bytes = block + sizeof length;
    const std::wstring column = request->outputText;
    // The trace gives the value block's length, a byte-order mark that is not sent included.
    const auto trace = [&, blockLength = length] {
        if (request->connection->errTrace)
            Trace(request,
                  Format(L"WriteBlob %s. Length: %lu  Ticks: %lu ", column.c_str(),
                         static_cast<unsigned long>(blockLength), static_cast<unsigned long>(GetTickCount() - start)),
                  true);
    };
    LowerClauses(request->statementText);
    const std::wstring where = WhereClause(OrEmpty(request->statementText));
    const std::wstring select =
        L"select " + std::wstring(table) + L"." + column + L" " + OrEmpty(request->statementText);
    FoundValue found = FindValue(request, select);
    if (request->errorCode)
        return trace();
    // A blob goes into one row: a clause that selects more would write over rows the caller did not mean.
    if (found.rows > 1) {
        Fail(request, Format(L"The where clause selects %d rows; a blob is written into one.", found.rows));
        return trace();
    }
    const std::wstring target = L"update " + std::wstring(table) + L" set " + column;
    if (found.clientType == cl::type::Binary || found.clientType == cl::type::VarBinary) {
        WriteLiteral(request, target, bytes, length, where, found.rows);
        return trace();
    }
    if (found.rows == 0)
        return trace();
    if (found.null) {
        // A null value has no place to send the data to until it is set.
        ExecuteNonSelect(request, target + L" = null " + where);
        if (request->errorCode)
            return trace();
    }
    const bool text = IsText(found.clientType);
    if (text && request->connection->binTxtBlob) {
        // The bytes are the text in the client's character set.
        const std::wstring wide = FromClientBytes(
            request->connection, std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)));
        SendValue(request, table, column, where, text, reinterpret_cast<const uint8_t*>(wide.data()),
                  static_cast<int32_t>(wide.size() * sizeof(wchar_t)));
        return trace();
    }
    if (text && length >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe) {
        // The byte-order mark is not part of the value.
        bytes += 2;
        length -= 2;
    }
    SendValue(request, table, column, where, text, bytes, length);
    trace();
}

} // namespace kz::qvj
