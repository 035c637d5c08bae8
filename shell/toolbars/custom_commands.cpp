#include "shell/toolbars/custom_commands.h"

#include "kz/devservices/application.h"
#include "kz/shared/memory.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "shell/core/command_line.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/switch_reader.h"
#include "shell/toolbars/toolkit.h"
#include "support/key.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr size_t kMostSegments = 8;

// At single periods. A tilde takes the next character literally, and two periods end the path.
std::vector<std::wstring> SplitMenuPath(std::wstring_view path)
{
    std::vector<std::wstring> segments(1);
    for (size_t at = 0; at < path.size(); ++at) {
        if (path[at] == L'~' && at + 1 < path.size())
            segments.back() += path[++at];
        else if (path[at] != L'.')
            segments.back() += path[at];
        else if (at + 1 == path.size() || path[at + 1] == L'.' || segments.size() == kMostSegments)
            break;
        else
            segments.emplace_back();
    }
    return segments;
}

// Its position, or -1.
int KZ_MenuFindItem(HMENU menu, const std::wstring& segment)
{
    if (const int number = ParseInt(segment).value_or(0))
        return number > 0 && number <= GetMenuItemCount(menu) ? number - 1 : -1;
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        const std::wstring text = ReplaceAll(MenuItemText(menu, position, true), L"&", L"");
        if (!text.empty() && EqualsNoCase(Trim(text.substr(0, std::min(text.find(L'\t'), text.find(L"..")))), segment))
            return position;
    }
    return -1;
}

CommandId KZ_ToolBarMenuPathCommand(HMENU menu, std::wstring_view path)
{
    CommandId command = 0;
    for (const std::wstring& segment : SplitMenuPath(path)) {
        const int position = menu ? KZ_MenuFindItem(menu, segment) : -1;
        if (position < 0 || (GetMenuState(menu, position, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)))
            return 0;
        command = GetMenuItemID(menu, position);
        menu = GetSubMenu(menu, position);
    }
    return menu ? 0 : command;
}

// The room each option's value has, terminator included; a longer value is cut.
size_t OptionRoom(wchar_t letter)
{
    switch (letter) {
    case L'a': return 128;
    case L'o': return 41;
    case L'p': return 16;
    default: return MAX_PATH;
    }
}

void KZ_ToolBarOpenPainterCommand(tagThis* context, std::wstring_view options, CommandId painterCommand)
{
    EntryRequest request = {painterCommand, EntryAction::Open};
    if (KZStringPtr library; context->appRecord && SUCCEEDED(dev_GetDefaultLibrary(context, library.Out())))
        request.library = library.ToString();
    // An option is one letter, with its value straight after it or behind blanks: "/od_emp" is "/o d_emp".
    for (size_t slash = options.find(L'/'); slash != options.npos && slash + 1 < options.size();
         slash = options.find(L'/')) {
        const wchar_t letter = towlower(options[slash + 1]);
        options.remove_prefix(slash + 2);
        const bool runOnly = letter == L'r' && !options.empty() && towlower(options.front()) == L'o';
        const std::wstring value = SwitchReader::TakeValue(options).substr(0, OptionRoom(letter) - 1);
        if (letter == L'a')
            request.argument = value;
        else if (letter == L'l' || letter == L'f')
            request.library = value;
        else if (letter == L'o')
            request.name = value;
        else if (letter == L'p')
            request.painterCommand = KZ_PainterServiceCommand(context, value.c_str(), TRUE);
        else if (letter == L'r')
            request.action = runOnly ? EntryAction::RunOnly : EntryAction::Run;
        if (letter == L'f')
            request.action = EntryAction::File;
    }
    request.ResolveRunOnly();
    if (request.painterCommand != 0 && (!request.name.empty() || request.action == EntryAction::File))
        SendMessageW(context->hwndFrame, msg::OpenEntry, request.painterCommand, AsParam(request.CreateEntry(context)));
}

struct Keyword {
    std::wstring_view word;
    // What it opens, or else what the active sheet is sent.
    CommandId painterCommand;
    UINT message;
    WPARAM kind;
};

constexpr Keyword kKeywords[] = {
    {L"Query", cmd::QueryPainter},
    {L"Report", cmd::ReportPainter},
    {L"UserObject", 0, msg::PlaceUserObject, 0},
    {L"Format", 0, msg::ApplyNamed, 1},
    {L"Function", 0, msg::ApplyNamed, 2},
};

bool RunKeyword(tagThis* context, const Keyword& keyword, const std::wstring& command)
{
    const std::wstring rest = command.substr(std::min(keyword.word.size() + 1, command.size()));
    if (keyword.painterCommand) {
        KZ_ToolBarOpenPainterCommand(context, rest, keyword.painterCommand);
        return true;
    }
    if (!context->hwndActiveSheet || rest.empty())
        return false;
    SendMessageW(context->hwndActiveSheet, keyword.message, keyword.kind, AsParam(rest.c_str()));
    return true;
}

bool Run(tagThis* context, const KZ_CustomCommandRecord& record)
{
    const std::wstring& command = record.command;
    if (command.starts_with(L'@')) {
        const CommandId found = KZ_ToolBarMenuPathCommand(GetMenu(context->hwndFrame), command.substr(1));
        return found != 0 && PostMessageW(context->hwndFrame, WM_COMMAND, found, 0);
    }
    // An entry URL is followed, whether or not it opens something.
    tagLibEntry entry{};
    const bool isEntryUrl = SUCCEEDED(KZ_URLToEntry(context, command.c_str(), &entry));
    shr_MemFree(context->heap, entry.argument);
    if (isEntryUrl)
        return SUCCEEDED(KZ_Hyperlink(context, command.c_str()));
    for (const Keyword& keyword : kKeywords) {
        if (StartsWithNoCase(command, keyword.word))
            return RunKeyword(context, keyword, command);
    }
    if (KZ_IsToolkitCommand(record.id))
        return RunToolkitCommand(command, record.asAdministrator);
    return StartProgram(nullptr, command, record.runMinimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
}

} // namespace

std::wstring CustomCommandPath(std::wstring_view id)
{
    return L"Toolbar\\Command\\" + std::wstring(id);
}

KZ_CustomCommandRecord KZ_ToolBarReadCommand(tagThis* context, CommandId id)
{
    const Key key = Key(FindService<IKZ_Key>(context->services, service::UserKeyReadOnly))
                        .Open(CustomCommandPath(std::to_wstring(id)));
    const auto text = [&key](const wchar_t* name) { return key.Text(name).value_or(L""); };
    const int references = LOWORD(key.Int(L"RefCount").value_or(0));
    if (references == 0)
        return {id};
    return {id,
            references,
            key.Int(L"RunMin").value_or(0) != 0,
            text(L"Cmd"),
            text(L"Text"),
            text(L"Micro"),
            key.Int(L"IsAdmin") == 1,
            text(L"PicPath")};
}

void KZ_ToolBarWriteCommand(tagThis* context, const KZ_CustomCommandRecord& record)
{
    const std::wstring path = CustomCommandPath(std::to_wstring(record.id));
    if (record.references <= 0) {
        KZ_UtilPutRegStr(context, path.c_str(), nullptr, nullptr);
        return;
    }
    for (const auto& [name, value] : {std::pair(L"RefCount", std::to_wstring(record.references)),
                                      {L"RunMin", std::to_wstring(record.runMinimized)},
                                      {L"Cmd", record.command},
                                      {L"Text", record.text},
                                      {L"Micro", record.microHelp}})
        KZ_UtilPutRegStr(context, path.c_str(), name, value.c_str());
}

void KZ_ToolBarRunCustomCommand(tagThis* context, CommandId id)
{
    // A menu path is judged by the states of its items.
    KZ_ToolBarReset(context, nullptr);
    if (const KZ_CustomCommandRecord record = KZ_ToolBarReadCommand(context, id);
        record.references > 0 && !Run(KZ_GetKzThis(), record))
        MessageBeep(MB_OK);
}

} // namespace kz
