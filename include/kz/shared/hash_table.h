#pragma once

// A table of raw items keyed by a text that each item carries, in a fixed number of buckets. It holds pointers and
// never frees what they point to. A table of repeated keys gives back the items of one key in the order inserted.

#include "kz/base.h"

namespace kz {

struct Heap;
struct HashTable;

// The key of an item, read whenever the table needs it.
using HashKeyOf = const wchar_t* (*)(const void* item);

namespace hash_keys {
constexpr int Unique = 0;   // an insert under a key that is there fails
constexpr int Repeated = 1; // items share keys
} // namespace hash_keys

KZ_API HashTable* shr_HashCreate(Heap* heap, int buckets, HashKeyOf keyOf, int keys);
// Null is harmless.
KZ_API void shr_HashDestroy(HashTable* table);
// FALSE when the key must be unique and is there already.
KZ_API BOOL shr_HashInsert(HashTable* table, void* item);
// The first item under the key, or null; it starts the walk of shr_HashFindNext.
KZ_API void* shr_HashFind(HashTable* table, const wchar_t* key);
// The item under the key after the one found last, or null.
KZ_API void* shr_HashFindNext(HashTable* table, const wchar_t* key);
// Every item, bucket by bucket: for the owner that frees them.
KZ_API void* shr_HashFirst(HashTable* table);
KZ_API void* shr_HashNext(HashTable* table);

} // namespace kz
