#pragma once

#include "kz/devservices/properties.h"
#include "kz/devservices/type_model.h"
#include "platform/devservices/properties/descriptor.h"
#include "support/com_object.h"

namespace kz {

class PropertyList;

// A row of the properties view. It shows the value that its variables, one of each selected object, have in common;
// a row that a painter added has no variables and keeps the value itself.
class PropertyItem : public ComObject<IKZ_PropertyItem, IKZ_PropertyChoices, IMT_VariableCallback> {
public:
    using Variables = std::vector<ComPtr<IMT_VariableQuery>>;

    PropertyItem(PropertyList& list, std::wstring name, Descriptor descriptor, Variables variables = {});
    // The list is done with the item; a painter may still hold it.
    void Detach();

    const std::wstring& Name() const { return m_name; }
    const Descriptor& Description() const { return m_descriptor; }
    bool HasVariables() const { return !m_variables.empty(); }
    bool IsVisible() const { return m_shown && m_descriptor.style != RowStyle::Hidden; }
    bool IsEditable() const { return m_enabled && m_descriptor.style != RowStyle::StaticText; }
    // Nothing when the objects differ.
    std::optional<std::wstring> Value() const;
    bool IsTrue() const;
    // Sets every variable, or else none.
    // E_ABORT when the change was called off by the user, who needs no further message.
    HRESULT Store(const std::wstring& value);

    HRESULT KZ_CALL Show(BOOL show) override;
    HRESULT KZ_CALL IsShown(BOOL* shown) override { return Answer(shown, IsVisible()); }
    HRESULT KZ_CALL Enable(BOOL enable) override;
    HRESULT KZ_CALL IsEnabled(BOOL* enabled) override { return Answer(enabled, m_enabled); }
    HRESULT KZ_CALL Reset() override;
    HRESULT KZ_CALL SetText(const wchar_t* value) override;
    HRESULT KZ_CALL GetText(IKZ_String** value) override;
    HRESULT KZ_CALL SetInt(int32_t value) override;
    HRESULT KZ_CALL GetInt(int32_t* value) override;
    HRESULT KZ_CALL SetBool(BOOL value) override;
    HRESULT KZ_CALL GetBool(BOOL* value) override { return Answer(value, IsTrue()); }
    HRESULT KZ_CALL Commit() override;
    HRESULT KZ_CALL GetName(IKZ_String** name) override;

    HRESULT KZ_CALL AddEntry(const wchar_t* text, BOOL current) override;
    HRESULT KZ_CALL RemoveEntry(const wchar_t* text) override;
    HRESULT KZ_CALL Clear() override;

    HRESULT KZ_CALL OnValueChanged(IMT_VariableQuery*) override { return Reset(); }

private:
    HRESULT Changed() const;

    PropertyList* m_list;
    std::wstring m_name;
    Descriptor m_descriptor;
    Variables m_variables;
    IMT_Notify::Cookie m_cookie = nullptr;  // with the first variable
    std::optional<std::wstring> m_ownValue; // shown in place of the variables'
    bool m_shown = true;
    bool m_enabled = true;
};

} // namespace kz
