#include "kz/shell/entry.h"

#include "kz/library/entries.h"
#include "kz/shared/memory.h"
#include "kz/shell/messages.h"
#include "shell/core/painter_launch.h"
#include "support/collections.h"
#include "support/window.h"

namespace kz {
namespace {

struct Service {
    const wchar_t* name;
    CommandId command;
};

constexpr Service kIdeServices[] = {
    {L"Application", cmd::ApplicationPainter},
    {L"Database", cmd::DatabasePainter},
    {L"DBProfile", cmd::DatabaseProfile},
    {L"DataPipeline", cmd::PipelinePainter},
    {L"Ravelin", cmd::RavelinPainter},
    {L"Debug", cmd::Debug},
    {L"FileEdit", cmd::FileEditor},
    {L"Function", cmd::FunctionPainter},
    {L"Library", cmd::LibraryPainter},
    {L"Menu", cmd::MenuPainter},
    {L"Pipeline", cmd::PipelinePainter},
    {L"Project", cmd::ProjectPainter},
    {L"Query", cmd::QueryPainter},
    {L"Report", cmd::ReportPainter},
    {L"RunReport", cmd::RunReport},
    {L"RunWindow", cmd::RunWindow},
    {L"Structure", cmd::StructurePainter},
    {L"UserObject", cmd::UserObjectPainter},
    {L"Window", cmd::WindowPainter},
    {L"Wizard", cmd::WizardService},
    {L"Http", cmd::HttpService},
    {L"Https", cmd::HttpService},
    {L"Ftp", cmd::FtpService},
    {L"Mailto", cmd::MailService},
    {L"Execute", cmd::ExecuteService},
    {L"Workspace", cmd::WorkspaceService},
    {L"Target", cmd::TargetService},
    {L"Web", cmd::WebPainter},
    {L"WebScript", cmd::WebScriptPainter},
    {L"WebDebug", cmd::WebDebugger},
    {L"HTML", cmd::HtmlPainter},
    {L"CSS", cmd::CssPainter},
    {L"Frameset", cmd::FramesetPainter},
    {L"System", cmd::SystemService},
    {L"SystemOptions", cmd::SystemOptions},
    {L"Kzp", cmd::PluginPainter},
    {L"Insert", cmd::SqlPainter},
    {L"Update", cmd::SqlPainter},
    {L"Delete", cmd::SqlPainter},
    {L"SelectInto", cmd::SqlPainter},
    {L"DBView", cmd::SqlPainter},
    {L"SQL", cmd::SqlPainter},
    {L"SystemTree", cmd::SystemTree},
};

constexpr Service kReportingServices[] = {
    {L"Application", cmd::ApplicationPainter},
    {L"Database", cmd::DatabasePainter},
    {L"DBProfile", cmd::DatabaseProfile},
    {L"DataPipeline", cmd::PipelinePainter},
    {L"FileEdit", cmd::FileEditor},
    {L"Environment", cmd::EnvironmentPainter},
    {L"Form", cmd::FormPainter},
    {L"Pipeline", cmd::PipelinePainter},
    {L"Query", cmd::QueryPainter},
    {L"Report", cmd::ReportPainter},
    {L"RunReport", cmd::RunReport},
    {L"Wizard", cmd::WizardService},
    {L"Http", cmd::HttpService},
    {L"Ftp", cmd::FtpService},
    {L"Mailto", cmd::MailService},
    {L"Execute", cmd::ExecuteService},
    {L"Library", cmd::LibraryPainter},
    {L"SQL", cmd::SqlPainter},
};

constexpr Service kDesignerServices[] = {
    {L"Application", cmd::ApplicationPainter},
    {L"Database", cmd::DatabasePainter},
    {L"DBProfile", cmd::DatabaseProfile},
    {L"DataPipeline", cmd::PipelinePainter},
    {L"FileEdit", cmd::FileEditor},
    {L"Pipeline", cmd::PipelinePainter},
    {L"Query", cmd::QueryPainter},
    {L"Ravelin", cmd::RavelinPainter},
    {L"Report", cmd::ReportPainter},
    {L"RunReport", cmd::RunReport},
    {L"Wizard", cmd::WizardService},
    {L"Http", cmd::HttpService},
    {L"Ftp", cmd::FtpService},
    {L"Mailto", cmd::MailService},
    {L"Execute", cmd::ExecuteService},
    {L"Library", cmd::LibraryPainter},
    {L"Project", cmd::ProjectService},
    {L"SystemTree", cmd::SystemTree},
};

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

std::span<const Service> Services(const tagThis* context)
{
    if (context->InMode(mode::Ide))
        return kIdeServices;
    if (context->InMode(mode::Designer))
        return kDesignerServices;
    return kReportingServices;
}

// Null when the URL cannot be read.
tagLibEntry* EntryFromUrl(tagThis* context, const wchar_t* url)
{
    tagLibEntry* entry = KZ_EntryCreate(context, 0, EntryAction::Open, nullptr, nullptr);
    if (SUCCEEDED(KZ_URLToEntry(context, url, entry)))
        return entry;
    KZ_EntryFree(context, entry);
    return nullptr;
}

} // namespace

CommandId KZ_PainterServiceCommand(tagThis* context, const wchar_t* name, BOOL prefix)
{
    for (const Service& row : Services(context)) {
        if (EqualsNoCase(row.name, name))
            return row.command;
    }
    for (const Service& row : Services(context)) {
        if (prefix && (StartsWithNoCase(row.name, name) || StartsWithNoCase(name, row.name)))
            return row.command;
    }
    return 0;
}

const wchar_t* KZ_PainterServiceName(tagThis* context, CommandId command)
{
    const std::span<const Service> services = Services(context);
    const auto row = std::ranges::find(services, command, &Service::command);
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
    tagLibEntry* entry = EntryFromUrl(context, url);
    if (!entry)
        return E_FAIL;
    // A plug-in's link needs the plug-in host.
    BOOL goOn = entry->action != EntryAction::Plugin;
    const bool edits = entry->action == EntryAction::Open || entry->action == EntryAction::OpenSource;
    if (edits && entry->name[0] && entry->library[0])
        lib_EntryOpenForEdit(context, context->hwndFrame, entry->library, entry->name, entry->painterCommand, nullptr,
                             &goOn);
    if (goOn)
        OpenEntry(context, entry->painterCommand, entry);
    else
        KZ_EntryFree(context, entry);
    return S_OK;
}

HRESULT KZ_OpenWindow(tagThis* context, const wchar_t* url, HWND* window)
{
    if (!context || !url || !window)
        return E_INVALIDARG;
    tagLibEntry* entry = EntryFromUrl(context, url);
    *window = entry ? OpenEntry(context, entry->painterCommand, entry) : nullptr;
    return *window ? S_OK : E_FAIL;
}

} // namespace kz
