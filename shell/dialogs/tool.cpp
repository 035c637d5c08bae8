#include "shell/dialogs/tool.h"

#include "kz/devservices/images.h"
#include "support/key.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr const wchar_t* kRetiredTools[] = {
    L".NET Web Forms Application",
    L".NET Web Forms Application Wizard",
    L".NET Windows Forms Application",
    L".NET Windows Forms Application Wizard",
    L"Application Server Component",
    L"Application Server Component Wizard",
    L"Application Server Proxy",
    L"Application Server Proxy Wizard",
    L"Corvex Component",
    L"Corvex Component Wizard",
    L"Corvex Proxy",
    L"Corvex Proxy Wizard",
    L"Web RV Container",
    L"Web RV Container Wizard",
    L"Web Ravelin Java Script Generator",
};

// By TargetKind.
constexpr const wchar_t* kKindMarks[] = {
    L"apptarget",  L"webtarget", L"webtarget", L"dnwintarget",     L"dnwebtarget",
    L"dnwstarget", L"dnatarget", L"cvxtarget", L"appservertarget", L"nwwstarget",
};
constexpr wchar_t kAnyApplicationMark[] = L"kztarget";

} // namespace

std::vector<Tool> Tool::List(IKZ_ServiceTable* services, const wchar_t* list)
{
    std::vector<Tool> tools;
    Tool tool;
    tool.m_registry = FindService<IKZ_ComponentRegistry>(services);
    for (int i = 0; tool.m_registry && SUCCEEDED(tool.m_registry->EnumTools(KZStringPtr(list), i, &tool.m_id)); ++i) {
        KZStringPtr name;
        tool.m_registry->GetToolInfo(tool.m_id, name.Out(), &tool.m_image);
        tool.m_name = name.ToString();
        if (std::ranges::none_of(kRetiredTools, [&](const wchar_t* other) { return EqualsNoCase(other, tool.m_name); }))
            tools.push_back(tool);
    }
    return tools;
}

void Tool::Show(IKZ_ServiceTable* services, std::span<const Tool> tools, ListView view)
{
    constexpr int kIconsInRow = 5;
    HIMAGELIST images = nullptr;
    if (const auto service = FindService<IKZ_ImageListService>(services))
        service->GetLargeImageList(&images);
    ListView_SetImageList(view, images, LVSIL_NORMAL);

    const int room = Width(ScreenRect(view)) - 4 * GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL);
    ListView_SetIconSpacing(view, room / kIconsInRow, GetSystemMetrics(SM_CYICONSPACING));
    ListView_DeleteAllItems(view);
    for (const Tool& tool : tools)
        view.AddRow(tool.m_name, tool.m_image);
}

bool Tool::NeedsTarget() const
{
    return HasMark(kAnyApplicationMark)
           || std::ranges::any_of(kKindMarks, [this](const wchar_t* mark) { return HasMark(mark); });
}

bool Tool::AppliesTo(TargetKind kind) const
{
    const bool isWeb = kind == TargetKind::Web || kind == TargetKind::Jsp;
    return HasMark(kKindMarks[static_cast<size_t>(kind)]) || (!isWeb && HasMark(kAnyApplicationMark));
}

bool Tool::HasMark(const wchar_t* mark) const
{
    BOOL present = FALSE;
    m_registry->HasMark(m_id, KZStringPtr(mark), &present);
    return present;
}

std::optional<std::wstring> Tool::Value(const wchar_t* name) const
{
    Key key;
    m_registry->OpenToolKey(m_id, key.Out());
    return key.Text(name);
}

} // namespace kz
