/*
 * Builds the rows for the selected objects, adds those of a painter, and carries edits back to the
 * variables. Load replaces the rows and drops the callback and the hidden groups, so a callback
 * has to be set after it. ShownItems filters and sorts a copy, leaving m_items in the order in
 * which rows were added. Commit stores a value through the item and then tells the painter, while
 * the observer hears of changed rows and values and does the showing.
 */
#include "platform/devservices/properties/property_list.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/session.h"

#include "platform/devservices/properties/resources.h"
#include "platform/devservices/properties/variable_rows.h"
#include "support/collections.h"
#include "support/handles.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

// Empty unless every object has the variable, with the same type.
PropertyItem::Variables VariablesNamed(std::span<const ComPtr<IMT_TypeQuery>> objects, IKZ_String* name)
{
    PropertyItem::Variables variables;
    ComPtr<IMT_TypeQuery> commonType;
    for (const auto& object : objects) {
        ComPtr<IMT_TypeQuery> type;
        // The new element is filled in place; a single object without the variable discards the
        // whole result, so no row covers just part of the selection.
        if (FAILED(object->GetVariable(name, IID_PPV_ARGS(&variables.emplace_back()))))
            return {};
        // Every array has a type of its own.
        variables.back()->QueryType(IID_PPV_ARGS(&type));
        // For an array the element type is compared instead, so two arrays of the same element
        // type match although their own types differ.
        if (ComPtr<IMT_TypeQuery> element; type && SUCCEEDED(type->GetArrayBounds(0, nullptr, IID_PPV_ARGS(&element))))
            type = element;
        if (commonType && commonType.Get() != type.Get())
            return {};
        commonType = type;
    }
    return variables;
}

} // namespace

void PropertyList::Load(std::span<const ComPtr<IMT_TypeQuery>> objects)
{
    // The rows leave m_items before they are detached, so a call that comes back meanwhile finds
    // an empty list.
    for (const auto& item : std::exchange(m_items, {}))
        item->Detach();
    m_hiddenGroups.clear();
    m_callback.Reset();

    ComPtr<IEnumUnknown> variables;
    // Asking the first object is enough: a variable that it lacks cannot be common to all.
    if (!objects.empty())
        objects.front()->EnumVariables(IID_IMT_VariableQuery, &variables);
    for (const auto& variable : ItemsOf<IMT_VariableQuery>(variables.Get())) {
        KZStringPtr name;
        variable->GetName(name.Out());
        // A type made of others may offer one name twice; the row shows the first.
        if (std::ranges::any_of(m_items, [&](const auto& item) { return EqualsNoCase(item->Name(), name.View()); }))
            continue;
        std::optional<Descriptor> descriptor = DescribeVariable(*variable.Get(), name.ToString());
        if (auto common = descriptor ? VariablesNamed(objects, name) : PropertyItem::Variables(); !common.empty())
            m_items.push_back(MakeCom<PropertyItem>(*this, name.ToString(), std::move(*descriptor), std::move(common)));
    }
    RowsChanged();
}

PropertyList::Items PropertyList::ShownItems() const
{
    Items items = m_items;
    std::erase_if(items, [&](const auto& item) {
        return !item->IsVisible() || m_hiddenGroups.contains(item->Description().group);
    });
    std::ranges::stable_sort(items, {}, [](const auto& item) {
        const Descriptor& descriptor = item->Description();
        // False sorts before true: "General" gives (false, false), other groups (true, false) and
        // "Other" (true, true). Groups between them go by name, rows within a group by their
        // order, and the stable sort keeps rows of equal order as they were added.
        return std::tuple(descriptor.group != L"General", descriptor.group == L"Other",
                          std::wstring_view(descriptor.group), descriptor.order);
    });
    return items;
}

HRESULT PropertyList::Commit(PropertyItem& item, const std::wstring& value)
{
    // The painter may answer the change with another selection.
    const ComPtr<IKZ_PropertyList> keepList(this);
    const ComPtr<IKZ_PropertyItem> keepItem(&item);
    // A painter that commits from within PropertyChanged gets its value stored but is not called
    // again, which would otherwise recurse. The local reference also outlasts a Load, which resets
    // m_callback.
    const ComPtr<IKZ_PropertyCallBack> callback = m_inCallback ? nullptr : m_callback;
    // Declared out here so that the group also spans the callback, and what the painter changes in
    // answer belongs to the same undo step.
    std::optional<UndoGroup> group;
    if (m_undo)
        group.emplace(*m_undo.Get(), LoadText(text::UndoPropertyChange));
    // A refused value ends here, before the painter hears of any change.
    if (const HRESULT result = item.Store(value); FAILED(result))
        return result;
    if (callback) {
        const ScopedValue inCallback(m_inCallback, true);
        callback->PropertyChanged(&item);
    }
    return S_OK;
}

std::optional<std::wstring> PropertyList::RunDialog(PropertyItem& item)
{
    // Held locally because the selection may change while the dialog runs, and Load then resets
    // m_callback.
    const ComPtr<IKZ_PropertyCallBack> callback = m_callback;
    std::optional<UndoGroup> group;
    if (m_undo)
        group.emplace(*m_undo.Get(), LoadText(text::UndoPropertyChange));
    KZStringPtr value;
    if (callback)
        callback->PropertyDialog(&item, TRUE, value.Out());
    // No string means that the dialog left no value to enter; OpenDialog then commits nothing.
    return value ? std::optional(value.ToString()) : std::nullopt;
}

void PropertyList::RowsChanged() const
{
    if (m_observer)
        m_observer->OnRowsChanged();
}

void PropertyList::ValuesChanged() const
{
    if (m_observer)
        m_observer->OnValuesChanged();
}

HRESULT PropertyList::ShowGroup(const wchar_t* group, BOOL show)
{
    if (show)
        m_hiddenGroups.erase(OrEmpty(group));
    else
        m_hiddenGroups.emplace(OrEmpty(group));
    RowsChanged();
    return S_OK;
}

HRESULT PropertyList::AddProperty(const wchar_t* name, const wchar_t* descriptorText, IKZ_PropertyItem** item)
{
    if (item)
        *item = nullptr;
    // A row that a painter added blocks its name, whereas a row with variables gives way to the
    // new one. RemoveProperty may find nothing to remove, so its result does not matter.
    const PropertyItem* existing = Find(OrEmpty(name));
    if (!name || (existing && !existing->HasVariables()))
        return E_FAIL;
    RemoveProperty(name);
    Descriptor descriptor;
    descriptor.label = name;
    descriptor.Apply(OrEmpty(descriptorText));
    ListEnumeration(descriptor);
    m_items.push_back(MakeCom<PropertyItem>(*this, name, std::move(descriptor)));
    RowsChanged();
    return item ? HandOut(m_items.back().Get(), item) : S_OK;
}

HRESULT PropertyList::RemoveProperty(const wchar_t* name)
{
    PropertyItem* item = Find(OrEmpty(name));
    if (!item)
        return E_FAIL;
    // Detaching comes first, since erasing may release the last reference to the item.
    item->Detach();
    std::erase_if(m_items, [&](const auto& held) { return held.Get() == item; });
    RowsChanged();
    return S_OK;
}

HRESULT PropertyList::FindProperty(const wchar_t* name, IKZ_PropertyItem** item)
{
    return HandOut(Find(OrEmpty(name)), item);
}

// The observer puts off its work by itself, so there is nothing to hold back.
HRESULT PropertyList::SetRedraw(BOOL redraw)
{
    if (redraw)
        ValuesChanged();
    return S_OK;
}

HRESULT PropertyList::GetItem(uint32_t index, IKZ_PropertyItem** item)
{
    // The index counts all rows in the order of m_items, hidden ones included, and so differs from
    // the order on the screen.
    return HandOut(index < m_items.size() ? m_items[index].Get() : nullptr, item);
}

HRESULT PropertyList::SelectGroup(const wchar_t* group)
{
    if (m_observer)
        m_observer->OnGroupSelected(OrEmpty(group));
    return S_OK;
}

void PropertyList::ListEnumeration(Descriptor& descriptor) const
{
    bool isEnum = false;
    // Without a system type or a session there is no lookup, isEnum stays false and the choices
    // are left as they are.
    const ClassHandle type = descriptor.systemType.empty() || !m_session
                                 ? kNoClass
                                 : vm_TypeFind(m_session, descriptor.systemType.c_str(), &isEnum);
    if (!isEnum)
        return;
    int count = 0;
    EnumValueInfo* listed = vm_EnumListValues(m_session, type, &count);
    std::vector<EnumeratedValue> values;
    // A null array yields no values, whatever the count says.
    for (int index = 0; listed && index < count; ++index)
        values.push_back({listed[index].name, listed[index].value});
    vm_MemFree(m_session, listed);
    descriptor.TakeEnumeration(values);
}

// Names match without regard to case. Load skips repeated names and AddProperty removes an earlier
// row, so there is at most one match. The pointer is not counted and holds only while the row
// stays in m_items.
PropertyItem* PropertyList::Find(std::wstring_view name) const
{
    const auto found =
        std::ranges::find_if(m_items, [&](const auto& item) { return EqualsNoCase(item->Name(), name); });
    return found == m_items.end() ? nullptr : found->Get();
}

} // namespace kz
