/*
 * Keeps named rows of the properties view in a map, so that a design object can reach them later
 * without asking the view again. Add, AddDescribed and Find fill the map; the other methods look a
 * row up through Row and do nothing, or return no value, when it is missing. Names are compared
 * without regard to case.
 */
#include "painters/designobjects/property_rows.h"

#include "support/string_ptr.h"

namespace kz {

bool PropertyRows::Add(IKZ_PropertyList& list, const wchar_t* name, TextId descriptor)
{
    // Creates the entry if needed and drops any earlier row of that name. After a failure an empty
    // entry may remain, which Row reports like a missing one.
    ComPtr<IKZ_PropertyItem>& row = m_rows[name];
    return SUCCEEDED(list.AddProperty(name, LoadText(descriptor).c_str(), row.ReleaseAndGetAddressOf()));
}

bool PropertyRows::AddDescribed(IKZ_PropertyList& list, const wchar_t* name, const wchar_t* descriptor)
{
    ComPtr<IKZ_PropertyItem>& row = m_rows[name];
    // Success alone is not enough, since the view may return no row; either case falls through to
    // the search.
    if (SUCCEEDED(list.AddProperty(name, descriptor, row.ReleaseAndGetAddressOf())) && row)
        return true;
    list.FindProperty(name, row.ReleaseAndGetAddressOf());
    // Judged by the pointer, not by the result of FindProperty.
    return row != nullptr;
}

void PropertyRows::Find(IKZ_PropertyList& list, const std::wstring& name)
{
    list.FindProperty(name.c_str(), m_rows[name].ReleaseAndGetAddressOf());
}

void PropertyRows::Find(IKZ_PropertyList& list, Names names)
{
    for (const wchar_t* name : names)
        Find(list, name);
}

IKZ_PropertyItem* PropertyRows::Row(std::wstring_view name) const
{
    const auto found = m_rows.find(name);
    // The pointer is borrowed: it lasts only while the map holds the row, so it must not be kept
    // past Clear or another Add or Find of that name.
    return found == m_rows.end() ? nullptr : found->second.Get();
}

void PropertyRows::Show(std::wstring_view name, bool show) const
{
    if (IKZ_PropertyItem* row = Row(name))
        row->Show(show);
}

void PropertyRows::Show(Names names, bool show) const
{
    for (const wchar_t* name : names)
        Show(name, show);
}

void PropertyRows::Enable(std::wstring_view name, bool enable) const
{
    if (IKZ_PropertyItem* row = Row(name))
        row->Enable(enable);
}

void PropertyRows::Enable(Names names, bool enable) const
{
    for (const wchar_t* name : names)
        Enable(name, enable);
}

void PropertyRows::SetText(std::wstring_view name, const std::wstring& value) const
{
    if (IKZ_PropertyItem* row = Row(name))
        row->SetText(value.c_str());
}

void PropertyRows::SetInt(std::wstring_view name, int value) const
{
    if (IKZ_PropertyItem* row = Row(name))
        row->SetInt(value);
}

void PropertyRows::SetBool(std::wstring_view name, bool value) const
{
    if (IKZ_PropertyItem* row = Row(name))
        row->SetBool(value);
}

std::optional<std::wstring> PropertyRows::Text(std::wstring_view name) const
{
    IKZ_PropertyItem* row = Row(name);
    KZStringPtr value;
    // No value means a missing row or a failed read, which keeps both apart from a row whose text
    // is empty.
    if (!row || FAILED(row->GetText(value.Out())))
        return std::nullopt;
    return value.ToString();
}

std::optional<int> PropertyRows::Int(std::wstring_view name) const
{
    IKZ_PropertyItem* row = Row(name);
    std::int32_t value = 0;
    if (!row || FAILED(row->GetInt(&value)))
        return std::nullopt;
    return value;
}

std::optional<bool> PropertyRows::Bool(std::wstring_view name) const
{
    IKZ_PropertyItem* row = Row(name);
    BOOL value = FALSE;
    if (!row || FAILED(row->GetBool(&value)))
        return std::nullopt;
    // A BOOL may be any nonzero number, so it is compared with FALSE rather than TRUE.
    return value != FALSE;
}

void HideRows(IKZ_PropertyList& list, PropertyRows::Names names)
{
    // The map is temporary: its references are released on return, while the rows stay hidden in
    // the view.
    PropertyRows rows;
    rows.Find(list, names);
    rows.Show(names, false);
}

void DisableRows(IKZ_PropertyList& list, PropertyRows::Names names)
{
    PropertyRows rows;
    rows.Find(list, names);
    rows.Enable(names, false);
}

} // namespace kz
