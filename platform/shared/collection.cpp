/*
 * Implements a collection that keeps one or more objects under each text key, compared without
 * regard to case, and a property set on top of it that keeps a single value per key. The
 * collection's slots stay in the order in which their keys first came, and a map finds them by
 * key. The property set holds no data of its own: it reads through Find and replaces a value by an
 * Add followed by a Remove. Enumerators are given their own vector of references, so later changes
 * to the collection do not reach them.
 */
#include "support/collections.h"
#include "support/enumerator.h"
#include "support/string_ptr.h"

#include <list>

namespace kz {
namespace {

class Collection final : public ComObject<IKZ_Collection> {
public:
    HRESULT KZ_CALL Add(IKZ_String* key, IUnknown* item) override
    {
        if (!key || !item)
            return E_POINTER;
        // The view in the index points into the text of key, which stays alive because the new
        // slot holds the same string object. A key that is already there keeps its first spelling
        // and gains one more item.
        auto [place, added] = m_index.try_emplace(TextOf(key));
        if (added)
            place->second = m_slots.insert(m_slots.end(), Slot{key, {}});
        place->second->items.emplace_back(item);
        return S_OK;
    }

    HRESULT KZ_CALL Remove(IKZ_String* key, IUnknown* item) override
    {
        const auto place = m_index.find(TextOf(key));
        if (place == m_index.end())
            return E_FAIL;
        const auto slot = place->second;
        // Holds a reference to each item until the method returns. The last Release of a removed
        // object, and whatever code that runs, thus comes after slot and index agree again.
        const ObjectVector before = slot->items;
        // A null item stands for all items under the key; an item added twice loses both entries.
        const size_t removed = std::erase_if(slot->items, [item](auto& held) { return !item || held.Get() == item; });
        if (slot->items.empty()) {
            // The index entry goes first, since its key views text that the slot keeps alive.
            m_index.erase(place);
            m_slots.erase(slot);
        }
        return removed > 0 ? S_OK : E_FAIL;
    }

    // Counts items, not keys: two under one key and one under another make 3.
    HRESULT KZ_CALL Count(int* count) override { return Answer(count, AllItems().size()); }
    HRESULT KZ_CALL FindByText(const wchar_t* key, IUnknown** item) override { return FindLast(OrEmpty(key), item); }
    HRESULT KZ_CALL Find(IKZ_String* key, IUnknown** item) override { return FindLast(TextOf(key), item); }

    HRESULT KZ_CALL EnumerateKeys(IEnumUnknown** keys) override
    {
        ObjectVector names;
        for (const Slot& slot : m_slots)
            names.emplace_back(static_cast<IUnknown*>(slot.key.Get()));
        return CreateCom<SnapshotEnumerator>(keys, std::move(names));
    }

    HRESULT KZ_CALL EnumerateItemsOf(IKZ_String* key, IEnumUnknown** items) override
    {
        // An unknown key gives an empty enumeration, not a failure.
        const Slot* slot = FindSlot(TextOf(key));
        return CreateCom<SnapshotEnumerator>(items, slot ? slot->items : ObjectVector());
    }

    HRESULT KZ_CALL Enumerate(IEnumUnknown** items) override
    {
        return CreateCom<SnapshotEnumerator>(items, AllItems());
    }

    HRESULT KZ_CALL Clear() override
    {
        m_index.clear();
        // The views go before the texts, as in Remove. The swap empties m_slots before the old
        // slots die, so code run by a released item finds an empty collection.
        std::list<Slot>().swap(m_slots);
        return S_OK;
    }

private:
    struct Slot {
        KZStringPtr key;
        ObjectVector items;
    };

    const Slot* FindSlot(std::wstring_view key) const
    {
        const auto place = m_index.find(key);
        return place == m_index.end() ? nullptr : &*place->second;
    }

    HRESULT FindLast(std::wstring_view key, IUnknown** item) const
    {
        // The item added last answers for the key. back() needs a filled vector, which holds
        // because Remove erases a slot once it is empty.
        const Slot* slot = FindSlot(key);
        return HandOut(slot ? slot->items.back().Get() : nullptr, item);
    }

    ObjectVector AllItems() const
    {
        ObjectVector items;
        for (const Slot& slot : m_slots)
            items.insert(items.end(), slot.items.begin(), slot.items.end());
        return items;
    }

    // The index stores iterators into this container, so it has to be a list, where inserting or
    // erasing one slot leaves the iterators to the others valid.
    std::list<Slot> m_slots;
    // Its keys view the texts of the slots' keys.
    std::map<std::wstring_view, std::list<Slot>::iterator, LessNoCase> m_index;
};

class PropertySet final : public ComObject<IKZ_PropertySet> {
public:
    HRESULT KZ_CALL Get(IKZ_String* key, IKZ_String** value) override
    {
        ComPtr<IUnknown> object;
        m_values->Find(key, object.GetAddressOf());
        return HandOut(QueryAs<IKZ_String>(object).Get(), value);
    }

    HRESULT KZ_CALL GetInt(IKZ_String* key, int* value) override
    {
        KZStringPtr text;
        KZ_RETURN_IF_FAILED(Get(key, text.Out()));
        // The whole fails when the text is no number, even though the key exists.
        const auto number = ParseInt(text.View());
        return number ? Answer(value, *number) : E_FAIL;
    }

    HRESULT KZ_CALL Put(IKZ_String* key, IKZ_String* value) override { return PutObjectValue(key, value); }
    HRESULT KZ_CALL PutInt(IKZ_String* key, int value) override
    {
        // Numbers are stored as decimal text: after 42 is put, Get gives "42" and GetInt gives 42.
        return Put(key, KZStringPtr(std::to_wstring(value)));
    }
    HRESULT KZ_CALL Remove(IKZ_String* key) override { return m_values->Remove(key, nullptr); }
    HRESULT KZ_CALL EnumerateKeys(IEnumUnknown** keys) override { return m_values->EnumerateKeys(keys); }
    HRESULT KZ_CALL GetObjectValue(IKZ_String* key, IUnknown** value) override { return m_values->Find(key, value); }

    HRESULT KZ_CALL PutObjectValue(IKZ_String* key, IUnknown* value) override
    {
        ComPtr<IUnknown> replaced;
        m_values->Find(key, replaced.GetAddressOf());
        // Putting the same object again must stop here. Add would store it a second time, and the
        // Remove below would then take out both entries and lose the key.
        if (replaced.Get() == value && value)
            return S_OK;
        // Adding before removing keeps the slot from running empty, so the key keeps its place in
        // the enumeration order. It also leaves the old value in place when Add refuses, as it
        // does for a null value.
        KZ_RETURN_IF_FAILED(m_values->Add(key, value));
        return replaced ? m_values->Remove(key, replaced.Get()) : S_OK;
    }

private:
    const ComPtr<Collection> m_values = MakeCom<Collection>();
};

} // namespace

KZ_API HRESULT shr_PropBagCreate(int /*kind*/, DWORD /*flags*/, IKZ_Collection** collection)
{
    return CreateCom<Collection>(collection);
}

KZ_API HRESULT shr_PropBagCreateDefault(IKZ_Collection** collection)
{
    return shr_PropBagCreate(collection::UrlKeys, collection::UrlKeysFlags, collection);
}

KZ_API HRESULT shr_CollectionCreate(IKZ_PropertySet** attributes)
{
    return CreateCom<PropertySet>(attributes);
}

} // namespace kz
