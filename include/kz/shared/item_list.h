#pragma once

// A list of raw items on a heap, walked with a cursor. It holds pointers and never frees what they point to: the
// owner of the items frees them, then destroys the list. Catalog results of the database layer come back in it.

#include "kz/base.h"

namespace kz {

struct Heap;

struct ItemListNode {
    ItemListNode* next;
    ItemListNode* prev;
    void* item;
};

struct ItemList {
    ItemListNode* first;
    ItemListNode* last;
    ItemListNode* cursor;
    Heap* heap;
    int32_t count;
    int32_t group;
};

// The group is kept for the caller; nodes live on the heap.
KZ_API ItemList* shr_ListCreate(Heap* heap, int group);
// Frees the nodes and the list, never the items. Null is harmless.
KZ_API void shr_ListDestroy(ItemList* list);

KZ_API BOOL shr_ListAppend(ItemList* list, void* item);
// Before the cursor's node, or at the end when there is no cursor. The cursor moves to the new node.
KZ_API BOOL shr_ListInsert(ItemList* list, void* item);
KZ_API int shr_ListCount(const ItemList* list);

// The walkers move the cursor and answer its item; null at either end or for an empty or null list.
KZ_API void* shr_ListFirst(ItemList* list);
KZ_API void* shr_ListLast(ItemList* list);
KZ_API void* shr_ListNext(ItemList* list);
KZ_API void* shr_ListPrev(ItemList* list);
KZ_API void* shr_ListCurrent(const ItemList* list);
// Moves the cursor to the first node holding the item; FALSE when none does.
KZ_API BOOL shr_ListSetCurrent(ItemList* list, const void* item);
// Removes the cursor's node and answers its item; the cursor moves to the next node.
KZ_API void* shr_ListRemoveCurrent(ItemList* list);

// A saved cursor, valid while its node stays in the list.
KZ_API void* shr_ListGetPos(const ItemList* list);
KZ_API void shr_ListSetPos(ItemList* list, void* position);

} // namespace kz
