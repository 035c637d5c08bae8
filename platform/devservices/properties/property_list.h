#pragma once

#include "kz/devservices/undo.h"
#include "kz/runtime/types.h"
#include "platform/devservices/properties/property_item.h"
#include "support/text.h"

#include <set>
#include <span>

namespace kz {

// Whoever shows a list.
class PropertyListObserver {
public:
    virtual void OnRowsChanged() = 0;
    virtual void OnValuesChanged() = 0;
    virtual void OnGroupSelected(const std::wstring& group) = 0;

protected:
    ~PropertyListObserver() = default;
};

// The rows for the selected objects, and the way from an edit to their variables. No windows here.
class PropertyList : public ComObject<IKZ_PropertyList> {
public:
    using Items = std::vector<ComPtr<PropertyItem>>;

    // Rows of a runtime enumeration take their choices from the session; without one they have none.
    explicit PropertyList(ComPtr<IUndoService> undo, RuntimeSession* session = nullptr)
        : m_undo(std::move(undo)), m_session(session)
    {
    }
    ~PropertyList() override { Load({}); }

    void SetObserver(PropertyListObserver* observer) { m_observer = observer; }
    // Starts afresh, with a row for each listed variable that all the objects have.
    void Load(std::span<const ComPtr<IMT_TypeQuery>> objects);
    void SetCallback(IKZ_PropertyCallBack* callback) { m_callback = callback; }

    // Group by group: "General" first, "Other" last.
    Items ShownItems() const;
    // As one undo step. False when the value was refused.
    // As PropertyItem::Store.
    HRESULT Commit(PropertyItem& item, const std::wstring& value);
    // Has the painter run the row's dialog, and gives the value that it leaves.
    std::optional<std::wstring> RunDialog(PropertyItem& item);

    void RowsChanged() const;
    void ValuesChanged() const;

    HRESULT KZ_CALL ShowGroup(const wchar_t* group, BOOL show) override;
    HRESULT KZ_CALL AddProperty(const wchar_t* name, const wchar_t* descriptor, IKZ_PropertyItem** item) override;
    HRESULT KZ_CALL RemoveProperty(const wchar_t* name) override;
    HRESULT KZ_CALL FindProperty(const wchar_t* name, IKZ_PropertyItem** item) override;
    HRESULT KZ_CALL SetRedraw(BOOL redraw) override;
    HRESULT KZ_CALL GetCount(uint32_t* count) override { return Answer(count, m_items.size()); }
    HRESULT KZ_CALL GetItem(uint32_t index, IKZ_PropertyItem** item) override;
    HRESULT KZ_CALL SelectGroup(const wchar_t* group) override;

private:
    PropertyItem* Find(std::wstring_view name) const;
    void ListEnumeration(Descriptor& descriptor) const;

    ComPtr<IUndoService> m_undo;
    RuntimeSession* m_session = nullptr;
    ComPtr<IKZ_PropertyCallBack> m_callback;
    PropertyListObserver* m_observer = nullptr;
    Items m_items;
    std::set<std::wstring, LessNoCase> m_hiddenGroups;
    bool m_inCallback = false;
};

} // namespace kz
