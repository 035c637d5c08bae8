#pragma once

#include "kz/shell/target.h"
#include "kz/shell/tools.h"
#include "support/com_object.h"
#include "support/list_view.h"

#include <optional>
#include <span>

namespace kz {

// An entry of the tool registry: something that the user can make or start.
class Tool {
public:
    // Those on a list such as "ObjectTool", but for the ones that the product has retired.
    static std::vector<Tool> List(IKZ_ServiceTable* services, const wchar_t* list);
    // Shows them as large icons, in their order.
    static void Show(IKZ_ServiceTable* services, std::span<const Tool> tools, ListView view);

    bool NeedsWorkspace() const { return HasMark(L"workspace"); }
    bool NeedsTarget() const;
    bool AppliesTo(TargetKind kind) const;

    std::optional<std::wstring> Wizard() const { return Value(L"AppWindow"); }
    std::optional<std::wstring> Url() const { return Value(L"URL"); }
    const std::wstring& Name() const { return m_name; }
    bool operator==(const Tool& other) const { return m_id == other.m_id; }

private:
    bool HasMark(const wchar_t* mark) const;
    std::optional<std::wstring> Value(const wchar_t* name) const;

    ComPtr<IKZ_ComponentRegistry> m_registry;
    GUID m_id{};
    std::wstring m_name;
    int m_image = -1;
};

} // namespace kz
