/*
 * Keeps an ordered list of COM objects in a vector of references. The methods that add or remove
 * one item come down to Insert and RemoveAt, which refuse a negative index with E_FAIL; Find gives
 * -1 for an absent item, so a failed search needs no test of its own in most callers. Null items
 * are refused, so the list holds none.
 */
#include "kz/shared/collections.h"
#include "support/enumerator.h"

namespace kz {
namespace {

class List final : public ComObject<IKZ_List> {
public:
    HRESULT KZ_CALL AddFirst(IUnknown* item) override { return Insert(0, item); }
    HRESULT KZ_CALL Add(IUnknown* item) override { return Insert(Size(), item); }
    HRESULT KZ_CALL GetFirst(IUnknown** item) override { return GetAt(0, item); }
    // On an empty list the index is -1, for which GetAt hands out null.
    HRESULT KZ_CALL GetLast(IUnknown** item) override { return GetAt(Size() - 1, item); }
    HRESULT KZ_CALL GetAt(int index, IUnknown** item) override
    {
        return HandOut(Holds(index) ? m_items[index].Get() : nullptr, item);
    }

    HRESULT KZ_CALL InsertBefore(IUnknown* before, IUnknown* item) override { return Insert(Find(before), item); }
    HRESULT KZ_CALL InsertAfter(IUnknown* after, IUnknown* item) override
    {
        const int index = Find(after);
        // Tested here because -1 + 1 would pass as 0 and put the item at the front.
        return index < 0 ? E_FAIL : Insert(index + 1, item);
    }

    HRESULT KZ_CALL IndexOf(IUnknown* item, int* index) override { return Answer(index, Find(item)); }
    HRESULT KZ_CALL Remove(IUnknown* item) override { return RemoveAt(Find(item)); }
    HRESULT KZ_CALL RemoveAt(int index) override
    {
        if (!Holds(index))
            return E_FAIL;
        // Released only once the list is whole again.
        const ComPtr<IUnknown> removed = m_items[index];
        m_items.erase(m_items.begin() + index);
        return S_OK;
    }

    HRESULT KZ_CALL Enumerate(IEnumUnknown** items) override { return CreateCom<SnapshotEnumerator>(items, m_items); }
    HRESULT KZ_CALL Count(int* count) override { return Answer(count, Size()); }
    HRESULT KZ_CALL IsEmpty(BOOL* empty) override { return Answer(empty, m_items.empty()); }
    HRESULT KZ_CALL Clear() override
    {
        // The list is already empty when the swapped-out items are released, so an item that calls
        // back finds it whole.
        ObjectVector().swap(m_items);
        return S_OK;
    }

private:
    int Size() const { return static_cast<int>(m_items.size()); }
    bool Holds(int index) const { return index >= 0 && index < Size(); }

    int Find(IUnknown* item) const
    {
        // Compares the pointers themselves and stops at the first match, so Remove takes out one
        // of several duplicates.
        const auto found = std::ranges::find(m_items, item, &ComPtr<IUnknown>::Get);
        return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
    }

    HRESULT Insert(int index, IUnknown* item)
    {
        if (!item)
            return E_POINTER;
        if (index < 0)
            return E_FAIL;
        // An index equal to the size appends.
        m_items.emplace(m_items.begin() + index, item);
        return S_OK;
    }

    ObjectVector m_items;
};

} // namespace

KZ_API HRESULT shr_StrListCreate(IKZ_List** list)
{
    return CreateCom<List>(list);
}

} // namespace kz
