/*
 * Keeps the value of one row, either as a text of its own or as what the variables of the selected
 * objects have in common. An own text takes precedence in Value, and the setters change just that
 * text; the variables are written by Store, which the list calls when an edit or Commit goes
 * through it. A change of the first variable comes back as Reset, which drops the own text so that
 * the row follows the variables again. Changes of value are reported to the list until Detach cuts
 * the link.
 */
#include "platform/devservices/properties/property_item.h"

#include "kz/devservices/editable_session.h"
#include "platform/devservices/properties/property_list.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

KZStringPtr ValueOf(IMT_VariableQuery& variable)
{
    KZStringPtr value;
    variable.GetValue(value.Out());
    return value;
}

// Writing goes through a second interface of the variable; one that lacks it fails with
// E_NOINTERFACE, which makes Store undo its earlier writes.
HRESULT SetValue(IMT_VariableQuery& variable, IKZ_String* value)
{
    const auto modify = QueryAs<IMT_VariableModify>(&variable);
    return modify ? modify->SetFromString(value) : E_NOINTERFACE;
}

// Null for a row without variables.
ComPtr<IDS_Convert> ConverterOf(const PropertyItem::Variables& variables)
{
    // The first variable can speak for the others because the list gives a row only variables
    // whose types match.
    ComPtr<IDS_Convert> convert;
    if (!variables.empty())
        variables.front()->QueryType(IID_PPV_ARGS(&convert));
    return convert;
}

} // namespace

PropertyItem::PropertyItem(PropertyList& list, std::wstring name, Descriptor descriptor, Variables variables)
    : m_list(&list), m_name(std::move(name)), m_descriptor(std::move(descriptor)), m_variables(std::move(variables))
{
    // A row without variables starts with an empty text rather than with nothing, so that its
    // Value is not mistaken for that of objects that differ.
    if (!HasVariables())
        m_ownValue.emplace();
    else if (const auto notify = QueryAs<IMT_Notify>(m_variables.front()))
        notify->Advise(IID_IMT_VariableCallback, Identity(), &m_cookie);
}

// Ends the notifications and the link to the list; a second call does nothing more. Unadvise needs
// the first variable, so it comes before the variables are cleared.
void PropertyItem::Detach()
{
    if (m_cookie)
        QueryAs<IMT_Notify>(m_variables.front())->Unadvise(std::exchange(m_cookie, nullptr));
    m_variables.clear();
    m_list = nullptr;
}

std::optional<std::wstring> PropertyItem::Value() const
{
    if (m_ownValue || !HasVariables())
        return m_ownValue;
    // Texts are compared exactly, case included: "1", "1" and "2" give nothing, while three times
    // "1" gives "1".
    const KZStringPtr first = ValueOf(*m_variables.front().Get());
    for (const auto& variable : m_variables) {
        if (ValueOf(*variable.Get()).View() != first.View())
            return std::nullopt;
    }
    return first.ToString();
}

bool PropertyItem::IsTrue() const
{
    return EqualsNoCase(Value().value_or(L""), m_descriptor.trueValue);
}

HRESULT PropertyItem::Store(const std::wstring& value)
{
    if (!HasVariables())
        return SetText(value.c_str());
    // The own text has to go first, or it would go on hiding the variables that are about to
    // change.
    Reset();
    const KZStringPtr text(value);
    std::vector<std::pair<ComPtr<IMT_VariableQuery>, KZStringPtr>> changed;
    // The loop runs over a copy, because setting a variable may call back into code that detaches
    // this item and clears m_variables.
    for (const auto& variable : Variables(m_variables)) {
        KZStringPtr old = ValueOf(*variable.Get());
        if (old.View() == value)
            continue;
        if (const HRESULT result = SetValue(*variable.Get(), text); FAILED(result)) {
            // If the third of three variables refuses, the first two get their old texts back.
            // Variables that already had the value were skipped and are not in the list.
            for (const auto& [earlier, earlierValue] : changed)
                SetValue(*earlier.Get(), earlierValue);
            return result;
        }
        changed.emplace_back(variable, std::move(old));
    }
    return S_OK;
}

HRESULT PropertyItem::Show(BOOL show)
{
    if (std::exchange(m_shown, show != FALSE) != m_shown && m_list)
        m_list->RowsChanged();
    return S_OK;
}

HRESULT PropertyItem::Enable(BOOL enable)
{
    m_enabled = enable;
    return Changed();
}

HRESULT PropertyItem::Reset()
{
    // A row without variables keeps its text, having nothing else to show.
    if (HasVariables())
        m_ownValue.reset();
    return Changed();
}

// Changes just what the row shows; variables stay as they are until Commit.
HRESULT PropertyItem::SetText(const wchar_t* value)
{
    m_ownValue = OrEmpty(value);
    return Changed();
}

HRESULT PropertyItem::GetText(IKZ_String** value)
{
    return ReturnText(Value().value_or(L""), value);
}

HRESULT PropertyItem::SetInt(int32_t value)
{
    const auto convert = ConverterOf(m_variables);
    // Without a converter a Boolean row takes any number but zero as true, and other rows take the
    // decimal digits, so 12 becomes "12".
    if (!convert)
        return m_descriptor.style == RowStyle::Boolean ? SetBool(value) : SetText(std::to_wstring(value).c_str());
    KZStringPtr text;
    KZ_RETURN_IF_FAILED(convert->IntegerToText(value, text.Out()));
    return SetText(text.Text());
}

HRESULT PropertyItem::GetInt(int32_t* value)
{
    const std::wstring text = Value().value_or(L"");
    if (const auto convert = ConverterOf(m_variables))
        return convert->TextToInteger(KZStringPtr(text), value);
    // A text that is no number counts as 1 when it is the row's true value and as 0 otherwise:
    // with "Yes" as the true value, "Yes" gives 1.
    return Answer(value, ParseInt(text).value_or(IsTrue()));
}

HRESULT PropertyItem::SetBool(BOOL value)
{
    return SetText((value ? m_descriptor.trueValue : m_descriptor.falseValue).c_str());
}

HRESULT PropertyItem::Commit()
{
    const std::optional<std::wstring> value = Value();
    // Fails for a detached item and for objects that differ, as there is no single value to write.
    // Whatever code the list gives, the caller sees E_FAIL.
    return m_list && value && SUCCEEDED(m_list->Commit(*this, *value)) ? S_OK : E_FAIL;
}

HRESULT PropertyItem::GetName(IKZ_String** name)
{
    return ReturnText(m_name, name);
}

namespace {

// An entry is a choice shown as it is stored, a shown text and its value joined by a tab ("Series\t0"), or a list
// of choices in the keys of a descriptor ("Items=a|b\tValues=1|2").
bool IsChoiceList(std::wstring_view text)
{
    const size_t tab = text.find(L'\t');
    // The equals sign must stand before the first tab. "a=b" without a tab is therefore a single
    // choice, while "a=b\t1" is read as descriptor keys.
    return tab != text.npos && text.substr(0, tab).find(L'=') != text.npos;
}

Choice SingleChoice(std::wstring_view text)
{
    const size_t tab = text.find(L'\t');
    if (tab == text.npos)
        return {std::wstring(text), std::wstring(text)};
    // Only the first tab divides; further ones stay in the value.
    return {std::wstring(text.substr(0, tab)), std::wstring(text.substr(tab + 1))};
}

} // namespace

HRESULT PropertyItem::AddEntry(const wchar_t* text, BOOL current)
{
    if (!text)
        return E_POINTER;
    // The text is parsed into a separate descriptor, so that just its choices reach the row and
    // other keys leave the row's description alone.
    Descriptor list;
    const bool several = IsChoiceList(text);
    if (several)
        list.Apply(text);
    else
        list.choices = {SingleChoice(text)};
    m_descriptor.choices.insert(m_descriptor.choices.end(), list.choices.begin(), list.choices.end());
    return current && !several ? SetText(list.choices.front().text.c_str()) : Changed();
}

HRESULT PropertyItem::RemoveEntry(const wchar_t* text)
{
    const std::wstring_view entry = OrEmpty(text);
    const Choice removed = SingleChoice(entry);
    const bool withValue = entry.find(L'\t') != entry.npos;
    const auto named = [&](const Choice& choice) {
        // Without a tab the shown text alone decides, so "Series" removes both "Series\t0" and
        // "Series\t1"; with a tab the value must match too. The flag is needed because
        // SingleChoice repeats the text as the value when there is no tab.
        return choice.text == removed.text && (!withValue || choice.value == removed.value);
    };
    return std::erase_if(m_descriptor.choices, named) ? Changed() : E_FAIL;
}

HRESULT PropertyItem::Clear()
{
    m_descriptor.choices.clear();
    return Changed();
}

HRESULT PropertyItem::Changed() const
{
    if (m_list)
        m_list->ValuesChanged();
    return S_OK;
}

} // namespace kz
