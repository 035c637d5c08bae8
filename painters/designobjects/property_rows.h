// The rows of the properties view that a design object keeps, from one AddExtraProperties to the next, in order to
// show, enable or fill them. A row that the view did not supply is skipped by every operation.
#pragma once

#include <map>
#include <optional>

#include "kz/devservices/properties.h"
#include "support/com_object.h"
#include "support/text.h"

namespace kz {

class PropertyRows {
public:
    using Names = std::initializer_list<const wchar_t*>;

    void Clear() { m_rows.clear(); }
    bool Add(IKZ_PropertyList& list, const wchar_t* name, TextId descriptor);
    // Adds the row, or takes the one of that name that the view shows already.
    bool AddDescribed(IKZ_PropertyList& list, const wchar_t* name, const wchar_t* descriptor);
    void Find(IKZ_PropertyList& list, const std::wstring& name);
    void Find(IKZ_PropertyList& list, Names names);

    IKZ_PropertyItem* Row(std::wstring_view name) const;
    bool Is(const IKZ_PropertyItem& item, std::wstring_view name) const { return Row(name) == &item; }

    void Show(std::wstring_view name, bool show) const;
    void Show(Names names, bool show) const;
    void Enable(std::wstring_view name, bool enable) const;
    void Enable(Names names, bool enable) const;
    void SetText(std::wstring_view name, const std::wstring& value) const;
    void SetInt(std::wstring_view name, int value) const;
    void SetBool(std::wstring_view name, bool value) const;
    std::optional<std::wstring> Text(std::wstring_view name) const;
    std::optional<int> Int(std::wstring_view name) const;
    std::optional<bool> Bool(std::wstring_view name) const;

private:
    std::map<std::wstring, ComPtr<IKZ_PropertyItem>, LessNoCase> m_rows;
};

// For rows that need not be kept.
void HideRows(IKZ_PropertyList& list, PropertyRows::Names names);
void DisableRows(IKZ_PropertyList& list, PropertyRows::Names names);

} // namespace kz
