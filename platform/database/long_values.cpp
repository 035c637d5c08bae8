// A fetched row's long values from the server database's interface, in the form that the layer's callers read: the
// interface writes a long text (as the text, or a binary value as hexadecimal text) and a binary value bound as
// characters (two hexadecimal digits a byte) into each column's own buffer, cut to its length; the layer puts a
// block on the request's heap in its place, the text terminated and the bytes followed by a terminator, and its
// pointer into the buffer. The blocks live until the next fetch, description or binding.

#include "platform/database/layer_state.h"

#include "kz/database/catalog.h"
#include "kz/database/types.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace kz::db {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

void* BytesBlock(Heap* heap, const char* digits)
{
    const size_t count = std::strlen(digits) / 2;
    auto* block = static_cast<uint8_t*>(shr_MemAlloc(heap, count + sizeof(wchar_t)));
    if (!block)
        return nullptr;
    size_t written = 0;
    for (; written < count; ++written) {
        const int high = HexDigit(digits[2 * written]), low = HexDigit(digits[2 * written + 1]);
        if (high < 0 || low < 0)
            break;
        block[written] = static_cast<uint8_t>(high * 16 + low);
    }
    std::memset(block + written, 0, count + sizeof(wchar_t) - written);
    return block;
}

} // namespace

void FreeRowBlocks(tagDBRequest* request, LayerState* state)
{
    for (void* block : state->rowBlocks)
        shr_MemFree(request->heap, block);
    state->rowBlocks.clear();
}

void FreeValueRooms(tagDBRequest* request, LayerState* state)
{
    for (const auto& [list, rooms] : state->valueRooms)
        for (void* room : rooms)
            shr_MemFree(request->heap, room);
    state->valueRooms.clear();
}

void FreeResultColumns(tagDBRequest* request, ItemList* columns)
{
    if (auto* state = static_cast<LayerState*>(request->layerState)) {
        if (const auto found = state->valueRooms.find(columns); found != state->valueRooms.end()) {
            for (void* room : found->second)
                shr_MemFree(request->heap, room);
            state->valueRooms.erase(found);
        }
    }
    FreeColumnList(request->heap, columns);
}

// A long text takes as many characters as its length, a binary value twice that many bytes of hexadecimal digits;
// each at least a pointer's room, which its block takes after the fetch.
void GiveValueRooms(tagDBRequest* request, LayerState* state)
{
    auto* columns = static_cast<ItemList*>(request->columnList);
    std::vector<void*>& rooms = state->valueRooms[columns];
    for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns)) {
        auto* column = static_cast<tagDBColumnInfo*>(item);
        const size_t length = column->length > 0 ? static_cast<size_t>(column->length) : 0;
        const size_t bytes = column->runtimeType == rt::Text   ? length * sizeof(wchar_t)
                             : column->runtimeType == rt::Blob ? length * 2
                                                               : static_cast<size_t>(shr_DbValueBytes(column));
        if (!column->dataBuffer) {
            column->dataBuffer = shr_MemAlloc(request->heap, std::max(bytes, sizeof(void*)) + sizeof(wchar_t));
            rooms.push_back(column->dataBuffer);
        }
        if (!column->indicator) {
            column->indicator = static_cast<int32_t*>(shr_MemAlloc(request->heap, sizeof(int32_t)));
            rooms.push_back(column->indicator);
        }
    }
}

void LongValuesAsBlocks(tagDBRequest* request, LayerState* state)
{
    if (request->errorCode != 0 && request->errorCode != error::ConversionFailed)
        return;
    auto* columns = static_cast<ItemList*>(request->columnList);
    for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns)) {
        auto* column = static_cast<tagDBColumnInfo*>(item);
        if ((column->runtimeType != rt::Text && column->runtimeType != rt::Blob) || !column->dataBuffer
            || !column->indicator)
            continue;
        void* block = nullptr;
        if (*column->indicator != kNullIndicator)
            block = column->runtimeType == rt::Text
                        ? shr_StrDup(request->heap, static_cast<const wchar_t*>(column->dataBuffer))
                        : BytesBlock(request->heap, static_cast<const char*>(column->dataBuffer));
        if (block)
            state->rowBlocks.push_back(block);
        std::memcpy(column->dataBuffer, &block, sizeof block);
    }
}

} // namespace kz::db
