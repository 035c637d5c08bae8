/*
 * Keeps a doubly linked list of item pointers with one cursor, which the navigation calls move and
 * insertion and removal work at. Nodes and list come from the heap given at creation; the items
 * stay the caller's and are not freed here. A null result can mean no current node or a stored
 * null item.
 */
#include "kz/shared/item_list.h"

#include "kz/shared/memory.h"

namespace kz {
namespace {

// Sets just the item. The callers count on shr_MemAlloc returning zeroed memory, for the links
// here and for the ends, cursor and count of a new list.
ItemListNode* NewNode(ItemList* list, void* item)
{
    auto* node = static_cast<ItemListNode*>(shr_MemAlloc(list->heap, sizeof(ItemListNode)));
    if (node)
        node->item = item;
    return node;
}

void* ItemOf(const ItemListNode* node)
{
    return node ? node->item : nullptr;
}

} // namespace

KZ_API ItemList* shr_ListCreate(Heap* heap, int group)
{
    auto* list = static_cast<ItemList*>(shr_MemAlloc(heap, sizeof(ItemList)));
    if (list) {
        list->heap = heap;
        list->group = group;
    }
    return list;
}

KZ_API void shr_ListDestroy(ItemList* list)
{
    if (!list)
        return;
    for (ItemListNode* node = list->first; node;) {
        // The link must be read before the node is freed.
        ItemListNode* next = node->next;
        shr_MemFree(list->heap, node);
        node = next;
    }
    shr_MemFree(list->heap, list);
}

// Leaves the cursor where it is, unlike shr_ListInsert.
KZ_API BOOL shr_ListAppend(ItemList* list, void* item)
{
    ItemListNode* node = list ? NewNode(list, item) : nullptr;
    if (!node)
        return FALSE;
    node->prev = list->last;
    (list->last ? list->last->next : list->first) = node;
    list->last = node;
    ++list->count;
    return TRUE;
}

// Puts the item before the cursor and makes it current: inserting X into A, B with the cursor on B
// gives A, X, B with the cursor on X. Without a cursor the item goes to the end.
KZ_API BOOL shr_ListInsert(ItemList* list, void* item)
{
    if (!list)
        return FALSE;
    ItemListNode* before = list->cursor;
    if (!before) {
        if (!shr_ListAppend(list, item))
            return FALSE;
        list->cursor = list->last;
        return TRUE;
    }
    ItemListNode* node = NewNode(list, item);
    if (!node)
        return FALSE;
    node->next = before;
    node->prev = before->prev;
    (before->prev ? before->prev->next : list->first) = node;
    before->prev = node;
    ++list->count;
    list->cursor = node;
    return TRUE;
}

KZ_API int shr_ListCount(const ItemList* list)
{
    return list ? list->count : 0;
}

KZ_API void* shr_ListFirst(ItemList* list)
{
    return list ? ItemOf(list->cursor = list->first) : nullptr;
}

KZ_API void* shr_ListLast(ItemList* list)
{
    return list ? ItemOf(list->cursor = list->last) : nullptr;
}

KZ_API void* shr_ListNext(ItemList* list)
{
    if (!list || !list->cursor)
        return nullptr;
    // Stepping past the end clears the cursor. shr_ListPrev can't step back from there; the cursor
    // must first be set again, for example by shr_ListLast.
    return ItemOf(list->cursor = list->cursor->next);
}

KZ_API void* shr_ListPrev(ItemList* list)
{
    if (!list || !list->cursor)
        return nullptr;
    return ItemOf(list->cursor = list->cursor->prev);
}

KZ_API void* shr_ListCurrent(const ItemList* list)
{
    return list ? ItemOf(list->cursor) : nullptr;
}

// Compares addresses, not contents, and takes the first match. A failed search leaves the cursor
// alone.
KZ_API BOOL shr_ListSetCurrent(ItemList* list, const void* item)
{
    for (ItemListNode* node = list ? list->first : nullptr; node; node = node->next) {
        if (node->item == item) {
            list->cursor = node;
            return TRUE;
        }
    }
    return FALSE;
}

KZ_API void* shr_ListRemoveCurrent(ItemList* list)
{
    ItemListNode* node = list ? list->cursor : nullptr;
    if (!node)
        return nullptr;
    (node->prev ? node->prev->next : list->first) = node->next;
    (node->next ? node->next->prev : list->last) = node->prev;
    // The following item becomes current, so a loop that removes items should go on with
    // shr_ListCurrent; shr_ListNext would skip one.
    list->cursor = node->next;
    --list->count;
    void* item = node->item;
    shr_MemFree(list->heap, node);
    return item;
}

KZ_API void* shr_ListGetPos(const ItemList* list)
{
    return list ? list->cursor : nullptr;
}

// The position is a node's address and isn't checked. It must come from this list, and its node
// must not have been removed since.
KZ_API void shr_ListSetPos(ItemList* list, void* position)
{
    if (list)
        list->cursor = static_cast<ItemListNode*>(position);
}

} // namespace kz
