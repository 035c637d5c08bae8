#include "kz/shell/entry.h"

#include "kz/library/entries.h"
#include "kz/plugins/host.h"
#include "kz/shared/memory.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "shell/core/painter_launch.h"
#include "shell/core/painter_table.h"
#include "shell/core/texts.h"
#include "support/collections.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr std::pair<EntryAction, const wchar_t*> kActionNames[] = {
    {EntryAction::Open, L"open"},
    {EntryAction::New, L"new"},
    {EntryAction::Run, L"run"},
    {EntryAction::RunOnly, L"runonly"},
    {EntryAction::File, L"dosfile"},
    {EntryAction::Inherit, L"inherit"},
    {EntryAction::OpenSource, L"opensource"},
    {EntryAction::Plugin, L"plugin"},
};

// Null when the URL cannot be read.
EntryPtr EntryFromUrl(tagThis* context, const wchar_t* url)
{
    EntryPtr entry = OwnEntry(context, KZ_EntryCreate(context, 0, EntryAction::Open, nullptr, nullptr));
    return SUCCEEDED(KZ_URLToEntry(context, url, entry.get())) ? std::move(entry) : nullptr;
}

} // namespace

CommandId KZ_PainterServiceCommand(tagThis* context, const wchar_t* name, BOOL prefix)
{
    for (const ServiceName& row : ServiceNames(context)) {
        if (EqualsNoCase(row.name, name))
            return row.command;
    }
    for (const ServiceName& row : ServiceNames(context)) {
        if (prefix && (StartsWithNoCase(row.name, name) || StartsWithNoCase(name, row.name)))
            return row.command;
    }
    return 0;
}

const wchar_t* KZ_PainterServiceName(tagThis* context, CommandId command)
{
    const std::span<const ServiceName> services = ServiceNames(context);
    const auto row = std::ranges::find(services, command, &ServiceName::command);
    return row != services.end() ? row->name : nullptr;
}

tagLibEntry* KZ_EntryCreate(tagThis* context, CommandId painterCommand, EntryAction action, const wchar_t* library,
                            const wchar_t* name)
{
    auto* entry = static_cast<tagLibEntry*>(shr_MemAlloc(context->heap, sizeof(tagLibEntry)));
    CopyText(entry->name, OrEmpty(name));
    CopyText(entry->library, OrEmpty(library));
    entry->action = action;
    entry->painterCommand = painterCommand;
    return entry;
}

void KZ_EntryFree(tagThis* context, tagLibEntry* entry)
{
    if (entry)
        shr_MemFree(context->heap, entry->argument);
    shr_MemFree(context->heap, entry);
}

HRESULT KZ_EntryToURL(tagThis* context, const tagLibEntry* entry, wchar_t** url)
{
    *url = nullptr;
    // The argument may also be the command line's, which is no URL.
    if (entry->argument && entry->painterCommand != cmd::ReportPainter && ParseUrl(entry->argument))
        return Answer(url, shr_StrDup(context->heap, entry->argument));

    const wchar_t* service = KZ_PainterServiceName(context, entry->painterCommand);
    if (!service)
        return E_FAIL;
    UrlKeys keys = {{L"service", service}, {L"path", entry->library}, {L"entry", entry->name}};
    for (const auto& [action, name] : kActionNames) {
        if (action == entry->action && action != EntryAction::Plugin)
            keys[L"action"] = name;
    }
    return Answer(url, shr_StrDup(context->heap, FormatUrl(keys).c_str()));
}

HRESULT KZ_URLToEntry(tagThis* context, const wchar_t* url, tagLibEntry* entry)
{
    *entry = {};
    UrlKeys keys = ParseUrl(OrEmpty(url)).value_or(UrlKeys());
    entry->painterCommand = KZ_PainterServiceCommand(context, keys[L"service"].c_str(), FALSE);
    if (entry->painterCommand == 0)
        return E_FAIL;
    CopyText(entry->library, keys[L"path"]);
    CopyText(entry->name, keys[L"entry"]);
    for (const auto& [action, name] : kActionNames) {
        if (EqualsNoCase(keys[L"action"], name))
            entry->action = action;
    }
    entry->argument = shr_StrDup(context->heap, url);
    return S_OK;
}

HRESULT KZ_GetWindowEntryURL(tagThis* context, tagLibEntry* entry, wchar_t** url)
{
    *url = nullptr;
    *entry = {};
    const HWND sheet = context->hwndActiveSheet;
    return sheet && SendMessageW(sheet, msg::GetEntry, 0, AsParam(entry)) ? KZ_EntryToURL(context, entry, url) : E_FAIL;
}

HRESULT KZ_GetActiveEntryURL(tagThis* context, wchar_t** url)
{
    tagLibEntry entry;
    return KZ_GetWindowEntryURL(context, &entry, url);
}

HRESULT KZ_Hyperlink(tagThis* context, const wchar_t* url)
{
    EntryPtr entry = EntryFromUrl(context, url);
    if (!entry)
        return E_FAIL;
    // A plug-in's link is the plug-in's command.
    if (entry->action == EntryAction::Plugin)
        return KZ_HyperlinkCommand(context, KZStringPtr(url));
    BOOL goOn = TRUE;
    const bool edits = entry->action == EntryAction::Open || entry->action == EntryAction::OpenSource;
    if (edits)
        lib_EntryOpenForEdit(context, context->hwndFrame, entry->library, entry->name, entry->painterCommand, nullptr,
                             &goOn);
    if (!goOn)
        return S_OK;
    const CommandId command = entry->painterCommand;
    LaunchOutcome outcome = LaunchOutcome::Done;
    OpenEntry(context, command, std::move(entry), &outcome);
    // The callers of a link show nothing of their own when it opens nothing.
    if (outcome == LaunchOutcome::NoWorkspace)
        ShowError(context, text::WorkspaceRequiredToOpen);
    return outcome == LaunchOutcome::NoWorkspace || outcome == LaunchOutcome::Failed ? E_FAIL : S_OK;
}

HRESULT KZ_OpenWindow(tagThis* context, const wchar_t* url, HWND* window)
{
    if (!context || !url || !window)
        return E_INVALIDARG;
    EntryPtr entry = EntryFromUrl(context, url);
    const CommandId command = entry ? entry->painterCommand : 0;
    *window = entry ? OpenEntry(context, command, std::move(entry)) : nullptr;
    return *window ? S_OK : E_FAIL;
}

} // namespace kz
