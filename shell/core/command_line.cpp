#include "shell/core/command_line.h"

#include "kz/shared/memory.h"
#include "shell/core/switch_reader.h"
#include "support/path.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr size_t kPainterLength = 15;
constexpr size_t kArgumentLength = 127;
constexpr size_t kNameLength = 255;
constexpr size_t kPathLength = MAX_PATH - 1;
constexpr size_t kListLength = 4095;

struct Parse {
    const SwitchReader& reader;
    UINT modeFlags;
    StartupRequest request;
    EntryRequest entry;
    std::wstring painter;

    std::wstring Path(size_t length = kPathLength) const
    {
        const std::wstring value = reader.Value(length);
        return value.empty() ? value : MakeAbsolute(value, L"");
    }
    void Name(EntryAction action)
    {
        entry.name = reader.Value(kNameLength);
        entry.action = action;
    }
    void System(const wchar_t* action) { request.url = std::wstring(L"system://?action=") + action; }
};

struct Switch {
    const wchar_t* name;
    void (*apply)(Parse&);
    UINT onlyInModes = ~0u;
};

void ReadLibrary(Parse& parse)
{
    parse.entry.library = parse.Path();
    if (parse.modeFlags & mode::ReportingOrDesigner)
        parse.request.applicationLibrary = parse.entry.library;
}

void ReadFile(Parse& parse)
{
    parse.entry.library = parse.Path();
    parse.entry.action = EntryAction::File;
}

void ReadLibraryList(Parse& parse)
{
    parse.request.libraryList = parse.Path(kListLength);
}

// A name may be abbreviated, and then means the first row that it fits.
constexpr Switch kSwitches[] = {
    {L"painter", [](Parse& p) { p.painter = p.reader.Value(kPainterLength); }},
    {L"library", ReadLibrary},
    {L"file", ReadFile},
    {L"open", [](Parse& p) { p.Name(EntryAction::Open); }},
    {L"inherit", [](Parse& p) { p.Name(EntryAction::Inherit); }},
    {L"argument", [](Parse& p) { p.entry.argument = p.reader.Value(kArgumentLength); }},
    {L"new", [](Parse& p) { p.entry.action = EntryAction::New; }},
    {L"run", [](Parse& p) { p.entry.action = EntryAction::Run; }},
    {L"ro", [](Parse& p) { p.entry.action = EntryAction::RunOnly; }},
    {L"runonly", [](Parse& p) { p.entry.action = EntryAction::RunOnly; }},
    {L"appname", [](Parse& p) { p.request.applicationName = p.reader.Value(kNameLength); }},
    {L"applibrary", [](Parse& p) { p.request.applicationLibrary = p.Path(kNameLength); }},
    {L"searchlist", ReadLibraryList},
    {L"librarylist", ReadLibraryList},
    {L"path", ReadLibraryList},
    {L"sdi", [](Parse& p) { p.request.addedModes |= mode::SingleSheet; }},
    {L"embedding", [](Parse& p) { p.request.addedModes |= mode::Embedding; }},
    {L"url", [](Parse& p) { p.request.url = p.reader.Value(kListLength); }},
    {L"workspace", [](Parse& p) { p.request.workspace = p.Path(); }},
    {L"target", [](Parse& p) { p.request.target = p.Path(); }},
    {L"project", [](Parse& p) { p.request.workspace = p.Path(); }, mode::Designer},
    {L"fullbuild", [](Parse& p) { p.System(L"fullbuild"); }},
    {L"incrementalbuild", [](Parse& p) { p.System(L"incrementalbuild"); }},
    {L"deploy", [](Parse& p) { p.System(L"deploy"); }},
    {L"runtarget", [](Parse& p) { p.System(L"runtarget"); }},
    {L"output", [](Parse& p) { p.request.output = p.Path(); }},
    {L"version", [](Parse& p) { p.request.print = StartupRequest::Print::Version; }},
    {L"product", [](Parse& p) { p.request.print = StartupRequest::Print::Product; }},
};

} // namespace

void EntryRequest::ResolveRunOnly()
{
    if (action != EntryAction::RunOnly)
        return;
    if (painterCommand == cmd::QueryPainter) {
        action = EntryAction::Run;
    } else if (painterCommand == cmd::ReportPainter) {
        painterCommand = cmd::RunReport;
        action = EntryAction::Open;
    }
}

tagLibEntry* EntryRequest::CreateEntry(tagThis* context) const
{
    tagLibEntry* entry = KZ_EntryCreate(context, painterCommand, action, library.c_str(), name.c_str());
    if (!argument.empty())
        entry->argument = shr_StrDup(context->heap, argument.c_str());
    return entry;
}

StartupRequest KZ_SysParseCommandLine(tagThis* context, std::wstring_view line)
{
    line = Trim(line);
    if (EqualsNoCase(line, L"-embedding"))
        return {.addedModes = mode::Embedding};
    SwitchReader reader(line);
    Parse parse = {reader, context->modeFlags};
    if (!line.empty() && line.find(L'/') == line.npos)
        return {.entry = EntryRequest{cmd::ReportPainter, EntryAction::File, parse.Path()}};

    while (const auto name = reader.NextSwitch()) {
        const auto row = std::ranges::find_if(kSwitches, [&](const Switch& each) {
            return StartsWithNoCase(each.name, *name) && context->InMode(each.onlyInModes);
        });
        if (row != std::end(kSwitches))
            row->apply(parse);
    }

    EntryRequest& entry = parse.entry;
    if (!parse.painter.empty())
        entry.painterCommand = KZ_PainterServiceCommand(context, parse.painter.c_str(), TRUE);
    entry.ResolveRunOnly();
    const bool namesSomething = !entry.library.empty() || !entry.name.empty() || !entry.argument.empty();
    if (entry.painterCommand != 0 && (namesSomething || entry.action == EntryAction::New))
        parse.request.entry = entry;
    return parse.request;
}

} // namespace kz
