#include "shell/core/web_links.h"

#include "kz/runtime/commands.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/util.h"
#include "shell/core/texts.h"

#include <shellapi.h>

namespace kz {
namespace {

constexpr CommandId kLinkCommands[] = {cmd::FirstWebLink, cmd::FirstWebLink + 1, cmd::FirstWebLink + 2,
                                       cmd::FourthWebLink, cmd::FifthWebLink};

struct WebLink {
    std::wstring text;
    std::wstring address;
};

std::optional<WebLink> ReadLink(CommandId command)
{
    const auto number = std::ranges::find(kLinkCommands, command) - kLinkCommands + 1;
    const std::wstring value = SettingText((L"WebLink" + std::to_wstring(number)).c_str());
    const size_t comma = value.find(L',');
    if (comma == value.npos)
        return std::nullopt;
    return WebLink{value.substr(0, comma), value.substr(comma + 1)};
}

} // namespace

void KZ_AddWebLinks(HMENU helpMenu)
{
    bool added = false;
    for (const CommandId command : kLinkCommands) {
        if (const auto link = ReadLink(command))
            added = InsertMenuW(helpMenu, cmd::About, MF_STRING, command, link->text.c_str());
    }
    if (added)
        InsertMenuW(helpMenu, cmd::About, MF_SEPARATOR, 0, nullptr);
}

bool IsWebLinkCommand(CommandId command)
{
    return std::ranges::count(kLinkCommands, command) > 0;
}

void KZ_OpenWebLink(tagThis* context, CommandId command)
{
    if (const auto link = ReadLink(command))
        OpenLink(context, link->address);
}

bool OpenLink(tagThis* context, const std::wstring& address)
{
    if (address.empty())
        return false;
    constexpr INT_PTR kLastFailure = 32;
    if (reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL))
        > kLastFailure)
        return true;
    ShowError(context, text::LinkNotOpened, address);
    return false;
}

} // namespace kz
