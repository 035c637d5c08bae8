#include "shell/core/painter_table.h"

#include "shell/core/outside_libraries.h"
#include "support/text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kz {
namespace {

using enum PainterLibrary;

constexpr LibraryRow kLibraries[] = {
    {L"kzudo170.dll", "KZWS_Create"},         {L"kzdts170.dll", "PDT_Create"},
    {L"kzrvp170.dll", "PRV_Create"},          {L"kzlib170.dll", "PL_Create"},
    {L"kzscr170.dll", "QN_Create"},           {L"kzsql170.dll", "PDV_Create", CreateCall::Seven},
    {L"kzrvp170.dll", "PRVT_Create"},         {L"kzdpp170.dll", "PDP_Create"},
    {L"kzdts170.dll", "PT_Create"},           {L"kzlib170.dll", "PL_CreateEnvPainter"},
    {L"kzapl170.dll", "PA_CreatePrjPainter"}, {L"kzweb170.dll", "Web_Create"},
    {L"kzkzp170.dll", "Kzp_Create"},
};
static_assert(std::size(kLibraries) == static_cast<size_t>(Plugin) + 1);

#define KZ_SHELL_ROW(command, library, painterCommand, needs, hasSource, painterClass)                                 \
    {command, library, painterCommand, Needs::needs, hasSource},
constexpr PainterRow kPainters[] = {KZ_PAINTER_TABLE(KZ_SHELL_ROW)};
#undef KZ_SHELL_ROW

// The variants in which a service name is known.
enum Variant : unsigned { Ide = 1, Designer = 2, Reporting = 4, All = Ide | Designer | Reporting };

struct NamedService {
    ServiceName service;
    unsigned variants;
};

// Each variant has its own order, and a lookup takes the first row that matches: within each variant these rows keep
// it, which is why two names appear twice.
constexpr NamedService kServices[] = {
    {{L"Application", cmd::ApplicationPainter}, All},
    {{L"Database", cmd::DatabasePainter}, All},
    {{L"DBProfile", cmd::DatabaseProfile}, All},
    {{L"DataPipeline", cmd::PipelinePainter}, All},
    {{L"Ravelin", cmd::RavelinPainter}, Ide},
    {{L"Debug", cmd::Debug}, Ide},
    {{L"FileEdit", cmd::FileEditor}, All},
    {{L"Environment", cmd::EnvironmentPainter}, Reporting},
    {{L"Form", cmd::FormPainter}, Reporting},
    {{L"Function", cmd::FunctionPainter}, Ide},
    {{L"Library", cmd::LibraryPainter}, Ide},
    {{L"Menu", cmd::MenuPainter}, Ide},
    {{L"Pipeline", cmd::PipelinePainter}, All},
    {{L"Project", cmd::ProjectPainter}, Ide},
    {{L"Query", cmd::QueryPainter}, All},
    {{L"Ravelin", cmd::RavelinPainter}, Designer},
    {{L"Report", cmd::ReportPainter}, All},
    {{L"RunReport", cmd::RunReport}, All},
    {{L"RunWindow", cmd::RunWindow}, Ide},
    {{L"Structure", cmd::StructurePainter}, Ide},
    {{L"UserObject", cmd::UserObjectPainter}, Ide},
    {{L"Window", cmd::WindowPainter}, Ide},
    {{L"Wizard", cmd::WizardService}, All},
    {{L"Http", cmd::HttpService}, All},
    {{L"Https", cmd::HttpService}, Ide},
    {{L"Ftp", cmd::FtpService}, All},
    {{L"Mailto", cmd::MailService}, All},
    {{L"Execute", cmd::ExecuteService}, All},
    {{L"Library", cmd::LibraryPainter}, Designer | Reporting},
    {{L"Workspace", cmd::WorkspaceService}, Ide},
    {{L"Target", cmd::TargetService}, Ide},
    {{L"Web", cmd::WebPainter}, Ide},
    {{L"WebScript", cmd::WebScriptPainter}, Ide},
    {{L"WebDebug", cmd::WebDebugger}, Ide},
    {{L"HTML", cmd::HtmlPainter}, Ide},
    {{L"CSS", cmd::CssPainter}, Ide},
    {{L"Frameset", cmd::FramesetPainter}, Ide},
    {{L"System", cmd::SystemService}, Ide},
    {{L"SystemOptions", cmd::SystemOptions}, Ide},
    {{L"Kzp", cmd::PluginPainter}, Ide},
    {{L"Insert", cmd::SqlPainter}, Ide},
    {{L"Update", cmd::SqlPainter}, Ide},
    {{L"Delete", cmd::SqlPainter}, Ide},
    {{L"SelectInto", cmd::SqlPainter}, Ide},
    {{L"DBView", cmd::SqlPainter}, Ide},
    {{L"SQL", cmd::SqlPainter}, Ide | Reporting},
    {{L"Project", cmd::ProjectService}, Designer},
    {{L"SystemTree", cmd::SystemTree}, Ide | Designer},
};

std::vector<ServiceName> ServicesOf(Variant variant)
{
    std::vector<ServiceName> names;
    for (const NamedService& row : kServices) {
        if (row.variants & variant)
            names.push_back(row.service);
    }
    return names;
}

} // namespace

std::span<const LibraryRow> LibraryRows()
{
    return kLibraries;
}

const LibraryRow& RowOf(PainterLibrary library)
{
    return kLibraries[static_cast<size_t>(library)];
}

const PainterRow* FindPainter(CommandId command)
{
    if (command == kNoCommand)
        return nullptr;
    const PainterRow* row = std::ranges::find(kPainters, command, &PainterRow::command);
    return row != std::end(kPainters) ? row : nullptr;
}

std::span<const ServiceName> ServiceNames(const tagThis* context)
{
    static const std::array<std::vector<ServiceName>, 3> s_names = {ServicesOf(Ide), ServicesOf(Designer),
                                                                    ServicesOf(Reporting)};
    if (context->InMode(mode::Ide))
        return s_names[0];
    if (context->InMode(mode::Designer))
        return s_names[1];
    return s_names[2];
}

bool ReportingVariantKnows(std::wstring_view name)
{
    return std::ranges::any_of(kServices, [name](const NamedService& row) {
        return (row.variants & Reporting) && EqualsNoCase(row.service.name, name)
               && HasPainterLibrary(row.service.command);
    });
}

} // namespace kz
