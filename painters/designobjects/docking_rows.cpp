#include "painters/designobjects/docking_rows.h"

#include "painters/designobjects/resources.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

constexpr wchar_t kKindSelector[] = L"DockingProps";
constexpr wchar_t kTabStateSelector[] = L"DockingTabStateProps";
constexpr wchar_t kTitleStateSelector[] = L"DockingTitleStateProps";
constexpr wchar_t kThemeSwitch[] = L"TabColorsUseTheme";

// A property's name is made of these parts. A selector's value counts its choices from 1.
constexpr const wchar_t* kKinds[] = {L"TabbedDocument", L"TabbedWindow"};
constexpr const wchar_t* kKindSettings[] = {L"TabsAreaColor",
                                            L"TabsAreaGradientColor",
                                            L"TabsAreaGradientVert",
                                            L"TabShape",
                                            L"TabCloseButton",
                                            L"TabIcon",
                                            L"TabScroll",
                                            kThemeSwitch};
constexpr const wchar_t* kTabStates[] = {L"Active", L"Inactive", L"Mouseover"};
constexpr const wchar_t* kTabColors[] = {L"TabBackColor", L"TabGradientBackColor", L"TabTextColor"};
constexpr const wchar_t* kTitleStates[] = {L"TitleBarActive", L"TitleBarInactive"};
constexpr const wchar_t* kTitleSettings[] = {L"Color", L"GradientColor", L"GradientVert", L"TextColor"};

// The selector values under which a property shows; 0 for any.
struct DockingProperty {
    std::wstring name;
    int kind = 0;
    int tabState = 0;
    int titleState = 0;
};

std::vector<DockingProperty> ListProperties()
{
    std::vector<DockingProperty> properties;
    for (int kind = 1; const std::wstring prefix : kKinds) {
        for (const wchar_t* setting : kKindSettings)
            properties.push_back({prefix + setting, kind});
        for (int state = 1; const wchar_t* stateName : kTabStates) {
            for (const wchar_t* tabColor : kTabColors)
                properties.push_back({prefix + stateName + tabColor, kind, state});
            ++state;
        }
        ++kind;
    }
    for (int state = 1; const std::wstring prefix : kTitleStates) {
        for (const wchar_t* setting : kTitleSettings)
            properties.push_back({prefix + setting, 0, 0, state});
        ++state;
    }
    return properties;
}

const std::vector<DockingProperty>& Properties()
{
    static const std::vector<DockingProperty> properties = ListProperties();
    return properties;
}

} // namespace

void DockingRows::Add(IKZ_PropertyList& list)
{
    m_rows.Clear();
    m_rows.Add(list, kKindSelector, text::DockingKindRow);
    m_rows.Add(list, kTabStateSelector, text::DockingTabStateRow);
    m_rows.Add(list, kTitleStateSelector, text::DockingTitleStateRow);
    for (const wchar_t* selector : {kKindSelector, kTabStateSelector, kTitleStateSelector})
        m_rows.SetInt(selector, 1);
    for (const DockingProperty& property : Properties())
        m_rows.Find(list, property.name);
}

void DockingRows::ShowChosen(IKZ_PropertyList& list) const
{
    const auto chooses = [&](const wchar_t* selector, int value) {
        return value == 0 || value == m_rows.Int(selector).value_or(1);
    };
    list.SetRedraw(FALSE);
    for (const DockingProperty& property : Properties()) {
        m_rows.Show(property.name, chooses(kKindSelector, property.kind)
                                       && chooses(kTabStateSelector, property.tabState)
                                       && chooses(kTitleStateSelector, property.titleState));
    }
    list.SetRedraw(TRUE);
}

bool DockingRows::IsSelector(const IKZ_PropertyItem& item) const
{
    return m_rows.Is(item, kKindSelector) || m_rows.Is(item, kTabStateSelector) || m_rows.Is(item, kTitleStateSelector);
}

void DockingRows::Enable(const CDS_Object& window, bool docking) const
{
    for (const DockingProperty& property : Properties()) {
        if (property.tabState == 0)
            m_rows.Enable(property.name, docking);
    }
    for (int kind = 1; kind <= static_cast<int>(std::size(kKinds)); ++kind)
        EnableTabColors(window, kind, docking);
}

void DockingRows::EnableTabColors(const CDS_Object& window, int kind, bool docking) const
{
    const bool themed = window.BoolProperty(KZStringPtr(std::wstring(kKinds[kind - 1]) + kThemeSwitch));
    for (const DockingProperty& property : Properties()) {
        if (property.kind == kind && property.tabState != 0)
            m_rows.Enable(property.name, docking && !themed);
    }
}

std::optional<int> DockingRows::ThemeSwitchKind(IKZ_String* property)
{
    for (int kind = 1; kind <= static_cast<int>(std::size(kKinds)); ++kind) {
        if (EqualsNoCase(TextOf(property), std::wstring(kKinds[kind - 1]) + kThemeSwitch))
            return kind;
    }
    return std::nullopt;
}

} // namespace kz
