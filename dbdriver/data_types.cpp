// The data type table's requests: declarations, limits, runtime types and the list of the server's types.

#include "dbdriver/driver.h"

#include "kz/database/request_codes.h"
#include "kz/database/type_declaration.h"
#include "kz/database/types.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace kz::qvj {

using namespace db;

namespace {

// The rows the server knows: all of them without a connection record, none before its release was read.
int ValidRows(const tagDBRequest* request)
{
    const int all = static_cast<int>(std::size(kDataTypeTable));
    if (!request->connection)
        return all;
    return std::clamp(request->connection->typeCount, 0, all);
}

const DataTypeRow* RowOf(const tagDBRequest* request, int code)
{
    for (int i = 0; i < ValidRows(request); ++i)
        if (kDataTypeTable[i].code == code)
            return &kDataTypeTable[i];
    return nullptr;
}

} // namespace

void TypeDeclaration(tagDBRequest* request)
{
    const int code = request->argument == type::NumericIdentity ? type::Numeric : static_cast<int>(request->argument);
    const DataTypeRow* row = RowOf(request, code);
    if (!row)
        return;
    std::wstring text = std::wstring(row->name).substr(0, 29);
    const auto length = static_cast<unsigned>(static_cast<uint32_t>(request->data) & 0xffff);
    const auto scale = static_cast<int16_t>((static_cast<uint32_t>(request->data) >> 16) & 0xffff);
    if (TakesLength(code))
        text += Format(L"(%u)", length);
    else if (code == type::Decimal || code == type::Numeric)
        text += Format(L"(%u,%i)", length, static_cast<int>(scale));
    wchar_t* target = request->outputText;
    if (!target && request->connection)
        target = request->connection->stmtBuffer;
    if (!target)
        return;
    // The caller's buffer holds a declaration; the statement buffer more than that.
    CopyText(target, kStatementBufferLength, text);
    request->result = reinterpret_cast<intptr_t>(target);
}

void TypeFromNative(tagDBRequest* request)
{
    for (int i = 0; i < ValidRows(request); ++i)
        if (kDataTypeTable[i].nativeType == request->argument) {
            request->result = kDataTypeTable[i].code;
            return;
        }
}

void TypeAnswer(tagDBRequest* request)
{
    if (!request->connection)
        return;
    const DataTypeRow* row = RowOf(request, static_cast<int>(request->argument));
    if (!row)
        return;
    switch (request->requestCode) {
    case req::TypeMaxLength: request->result = row->maxLength; break;
    case req::RuntimeType: request->result = row->runtimeType; break;
    default: request->result = row->defaultLength; break;
    }
}

int TypeOfRuntime(const tagDBRequest* request, int runtimeType)
{
    for (int i = 0; i < ValidRows(request); ++i)
        if (static_cast<int16_t>(kDataTypeTable[i].runtimeType) == static_cast<int16_t>(runtimeType))
            return kDataTypeTable[i].code;
    return 0;
}

void DataTypeList(tagDBRequest* request)
{
    if (!request->connection)
        return;
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    for (int i = 0; i < ValidRows(request); ++i) {
        const DataTypeRow& row = kDataTypeTable[i];
        auto* entry = static_cast<tagDBTypeEntry*>(shr_MemAlloc(request->heap, sizeof(tagDBTypeEntry)));
        std::memset(entry, 0, sizeof *entry);
        CopyText(entry->name, row.name);
        entry->typeCode = row.code;
        entry->runtimeType = row.runtimeType;
        entry->hasLength = row.defaultLength != 0;
        entry->hasScale = row.runtimeType == rt::Decimal && row.code != type::NumericIdentity;
        shr_ListAppend(list, entry);
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

std::wstring DeclarationOfNative(const tagDBRequest* request, int nativeType, int length, int precision, int scale)
{
    for (int i = 0; i < ValidRows(request); ++i) {
        const DataTypeRow& row = kDataTypeTable[i];
        if (row.nativeType != nativeType)
            continue;
        if (row.code == type::Decimal || row.code == type::Numeric)
            return Format(L"%s(%d,%d)", row.name, precision, scale);
        if (row.code == type::UniChar || row.code == type::UniVarChar)
            return Format(L"%s(%d)", row.name, length / 2);
        if (TakesLength(row.code))
            return Format(L"%s(%d)", row.name, length);
        return row.name;
    }
    return {};
}

} // namespace kz::qvj
