#pragma once

// The lists and name tables that the query model is made of: the shared utilities' item lists, created on first use
// so that an absent list is an empty one, and a small text-keyed table of names. Everything lives on the painter's
// heap, so a list made in one library may be walked and released in another.

#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"

#include <cwchar>

namespace kz {

inline int PDV_ListCount(const ItemList* list)
{
    return list ? shr_ListCount(list) : 0;
}

// Appends, creating the list on first use; the cursor moves to the new item.
inline void PDV_ListAppend(ItemList** list, void* item, Heap* heap)
{
    if (!*list)
        *list = shr_ListCreate(heap, 0);
    shr_ListAppend(*list, item);
    shr_ListLast(*list);
}

inline void PDV_ListInsertFirst(ItemList** list, void* item, Heap* heap)
{
    if (!*list)
        *list = shr_ListCreate(heap, 0);
    if (shr_ListFirst(*list))
        shr_ListInsert(*list, item);
    else
        shr_ListAppend(*list, item);
}

inline void* PDV_ListFirst(ItemList* list)
{
    return list ? shr_ListFirst(list) : nullptr;
}

inline void* PDV_ListNext(ItemList* list)
{
    return list ? shr_ListNext(list) : nullptr;
}

inline void* PDV_ListLast(ItemList* list)
{
    return list ? shr_ListLast(list) : nullptr;
}

// 1-based; the cursor rests on the item.
inline void* PDV_ListItemAt(ItemList* list, int position)
{
    if (position < 1)
        return nullptr;
    for (void* item = PDV_ListFirst(list); item; item = PDV_ListNext(list)) {
        if (--position == 0)
            return item;
    }
    return nullptr;
}

// 1-based position of the item, 0 when the list lacks it.
inline int PDV_ListIndexOf(const ItemList* list, const void* item)
{
    int position = 1;
    for (const ItemListNode* node = list ? list->first : nullptr; node; node = node->next, ++position) {
        if (node->item == item)
            return position;
    }
    return 0;
}

// Moves the cursor to the item.
inline bool PDV_ListFind(ItemList* list, const void* item)
{
    return list && shr_ListSetCurrent(list, item);
}

inline bool PDV_ListRemove(ItemList* list, const void* item)
{
    if (!PDV_ListFind(list, item))
        return false;
    shr_ListRemoveCurrent(list);
    return true;
}

// Frees the nodes and the list; the items stay the caller's.
inline void PDV_ListDestroy(ItemList** list)
{
    shr_ListDestroy(*list);
    *list = nullptr;
}

// Walks a list as a range of typed items: for (tagPDVTable* table : PDV_Items<tagPDVTable>(statement->tables)).
// The walk keeps its own place, so the body may move the list's cursor, but must not remove the current item.
template <typename T>
struct PDV_Items {
    const ItemList* list;
    struct iterator {
        const ItemListNode* node;
        T* operator*() const { return static_cast<T*>(node->item); }
        iterator& operator++()
        {
            node = node->next;
            return *this;
        }
        bool operator!=(const iterator& other) const { return node != other.node; }
    };
    explicit PDV_Items(const ItemList* l) : list(l) {}
    iterator begin() const { return {list ? list->first : nullptr}; }
    iterator end() const { return {nullptr}; }
};

// A text-keyed table of names; the key of an entry is its name, compared exactly.
struct tagPDVNameEntry {
    DWORD uses; // the low 16 bits count the aliases handed out for this name
    wchar_t* name;
};

constexpr int kPDVNameBuckets = 7;

struct tagPDVNameTable {
    Heap* heap;
    ItemList* buckets[kPDVNameBuckets];
};

inline int PDV_NameBucket(const wchar_t* name)
{
    unsigned hash = 0;
    for (; name && *name; ++name)
        hash = hash * 31 + *name;
    return static_cast<int>(hash % kPDVNameBuckets);
}

inline tagPDVNameEntry* PDV_NameFind(tagPDVNameTable* table, const wchar_t* name)
{
    if (!table || !name)
        return nullptr;
    for (tagPDVNameEntry* entry : PDV_Items<tagPDVNameEntry>(table->buckets[PDV_NameBucket(name)])) {
        if (std::wcscmp(entry->name, name) == 0)
            return entry;
    }
    return nullptr;
}

// Adds an entry with its own copy of the name, creating the table on first use.
inline tagPDVNameEntry* PDV_NameAdd(tagPDVNameTable** table, const wchar_t* name, Heap* heap)
{
    if (!*table) {
        *table = static_cast<tagPDVNameTable*>(shr_MemAlloc(heap, sizeof(tagPDVNameTable)));
        (*table)->heap = heap;
    }
    auto* entry = static_cast<tagPDVNameEntry*>(shr_MemAlloc((*table)->heap, sizeof(tagPDVNameEntry)));
    entry->name = shr_StrDup((*table)->heap, name);
    PDV_ListAppend(&(*table)->buckets[PDV_NameBucket(name)], entry, (*table)->heap);
    return entry;
}

inline void PDV_FreeNameEntry(tagPDVNameEntry* entry, Heap* heap)
{
    if (!entry)
        return;
    shr_MemFree(heap, entry->name);
    shr_MemFree(heap, entry);
}

inline bool PDV_NameRemove(tagPDVNameTable* table, const wchar_t* name)
{
    tagPDVNameEntry* entry = PDV_NameFind(table, name);
    if (!entry)
        return false;
    PDV_ListRemove(table->buckets[PDV_NameBucket(name)], entry);
    PDV_FreeNameEntry(entry, table->heap);
    return true;
}

inline void PDV_NameTableFree(tagPDVNameTable** table)
{
    if (!*table)
        return;
    for (ItemList*& bucket : (*table)->buckets) {
        for (tagPDVNameEntry* entry : PDV_Items<tagPDVNameEntry>(bucket))
            PDV_FreeNameEntry(entry, (*table)->heap);
        PDV_ListDestroy(&bucket);
    }
    shr_MemFree((*table)->heap, *table);
    *table = nullptr;
}

} // namespace kz
