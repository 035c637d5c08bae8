/*
 * Finds items by a text key that a callback reads from each item, in a number of buckets fixed at
 * creation. The table holds bare pointers and doesn't free the items. Searches and walks share one
 * cursor, bucket and position, so a find in the middle of a walk moves the walk. An item's key
 * must not change while it is in the table, as its bucket was chosen on insertion.
 */
#include "kz/shared/hash_table.h"

#include <cwchar>
#include <vector>

namespace kz {

struct HashTable {
    Heap* heap;
    HashKeyOf keyOf;
    int keys;
    std::vector<std::vector<void*>> buckets;
    size_t count = 0;
    // Where the last find or walk stood.
    size_t bucket = 0;
    size_t position = 0;
};

namespace {

// A null key hashes like an empty one, in step with Matches. The modulus needs at least one
// bucket, which shr_HashCreate ensures.
size_t BucketOf(const HashTable* table, const wchar_t* key)
{
    size_t hash = 2166136261u;
    for (const wchar_t* c = key ? key : L""; *c; ++c)
        hash = (hash ^ static_cast<size_t>(*c)) * 16777619u;
    return hash % table->buckets.size();
}

bool Matches(const HashTable* table, const void* item, const wchar_t* key)
{
    const wchar_t* own = table->keyOf(item);
    return std::wcscmp(own ? own : L"", key ? key : L"") == 0;
}

// From the position, the next item under the key in its bucket.
void* Seek(HashTable* table, const wchar_t* key, size_t from)
{
    const auto& items = table->buckets[table->bucket];
    for (size_t i = from; i < items.size(); ++i)
        if (Matches(table, items[i], key)) {
            table->position = i;
            return items[i];
        }
    // Parking the cursor at the end makes a further shr_HashFindNext fail too.
    table->position = items.size();
    return nullptr;
}

// Buckets of 2, 0 and 1 items are visited as (0,0), (0,1), (2,0). The cursor then stands at bucket
// 3, which shr_HashNext takes as the end.
void* WalkFrom(HashTable* table, size_t bucket, size_t position)
{
    for (; bucket < table->buckets.size(); ++bucket, position = 0)
        if (position < table->buckets[bucket].size()) {
            table->bucket = bucket;
            table->position = position;
            return table->buckets[bucket][position];
        }
    table->bucket = table->buckets.size();
    return nullptr;
}

} // namespace

KZ_API HashTable* shr_HashCreate(Heap* heap, int buckets, HashKeyOf keyOf, int keys)
{
    if (!keyOf)
        return nullptr;
    auto* table = new HashTable{heap, keyOf, keys, {}};
    table->buckets.resize(buckets > 0 ? static_cast<size_t>(buckets) : 1);
    return table;
}

KZ_API void shr_HashDestroy(HashTable* table)
{
    delete table;
}

KZ_API BOOL shr_HashInsert(HashTable* table, void* item)
{
    if (!table || !item)
        return FALSE;
    // With unique keys this pointer is held while keyOf runs on other items, so keyOf must not
    // return a buffer it reuses.
    const wchar_t* key = table->keyOf(item);
    auto& items = table->buckets[BucketOf(table, key)];
    if (table->keys == hash_keys::Unique)
        for (const void* other : items)
            if (Matches(table, other, key))
                return FALSE;
    items.push_back(item);
    ++table->count;
    return TRUE;
}

KZ_API void* shr_HashFind(HashTable* table, const wchar_t* key)
{
    if (!table)
        return nullptr;
    table->bucket = BucketOf(table, key);
    return Seek(table, key, 0);
}

KZ_API void* shr_HashFindNext(HashTable* table, const wchar_t* key)
{
    // Continues only in the bucket where the cursor stands; a key from a different bucket has no
    // search to resume.
    if (!table || table->bucket >= table->buckets.size() || table->bucket != BucketOf(table, key))
        return nullptr;
    return Seek(table, key, table->position + 1);
}

KZ_API void* shr_HashFirst(HashTable* table)
{
    return table ? WalkFrom(table, 0, 0) : nullptr;
}

KZ_API void* shr_HashNext(HashTable* table)
{
    if (!table || table->bucket >= table->buckets.size())
        return nullptr;
    return WalkFrom(table, table->bucket, table->position + 1);
}

} // namespace kz
