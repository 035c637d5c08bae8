#include "kz/runtime/commands.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/targets.h"
#include "kz/shell/workspace.h"
#include "shell/core/context_blocks.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_host.h"
#include "shell/plugins/plugin_objects.h"
#include "support/collections.h"
#include "support/string_ptr.h"

#include <algorithm>

namespace kz {
namespace {

// The source extension of each kind of object, as a plug-in sees it.
constexpr std::pair<CommandId, const wchar_t*> kSourceTypes[] = {
    {cmd::ApplicationPainter, L"sra"}, {cmd::WindowPainter, L"srw"},    {cmd::MenuPainter, L"srm"},
    {cmd::RavelinPainter, L"srd"},     {cmd::StructurePainter, L"srs"}, {cmd::FunctionPainter, L"srf"},
    {cmd::UserObjectPainter, L"sru"},  {cmd::QueryPainter, L"srq"},     {cmd::PipelinePainter, L"srp"},
    {cmd::ProjectPainter, L"srj"}};

std::wstring SavedObjectUrl(tagThis* context, const tagLibEntry& entry, const wchar_t* service)
{
    const auto type =
        std::ranges::find(kSourceTypes, entry.painterCommand, &std::pair<CommandId, const wchar_t*>::first);
    if (type == std::end(kSourceTypes))
        return {};
    UrlKeys keys{{L"type", type->second}, {L"service", service}, {L"path", entry.library}};
    if (entry.name[0])
        keys[L"entry"] = entry.name;
    KZStringPtr path;
    if (const auto target = CurrentTargetOf(OpenWorkspace(context).Get());
        target && SUCCEEDED(target->GetPath(path.Out())))
        keys[L"target"] = path.ToString();
    return FormatUrl(keys);
}

} // namespace

void KZ_NotifyPluginsObjectSaved(tagThis* context, const tagLibEntry* entry, long flag)
{
    // Told only while the plug-ins' application service hears the environment, and only of objects of a service.
    if (!context || !entry || !PluginSinksAdvised() || entry->painterCommand == cmd::PluginPainter)
        return;
    const wchar_t* service = KZ_PainterServiceName(context, entry->painterCommand);
    if (!service)
        return;
    std::vector<Plugin> plugins;
    EnabledUserPlugins(context->services, plugins);
    const std::wstring url = SavedObjectUrl(context, *entry, service);
    // An object of a kind without source is told to the sinks alone, with no URL.
    const UniqueBstr text(url.empty() ? nullptr : MakeBstr(url).release());
    if (text) {
        for (const Plugin& plugin : plugins)
            plugin.commands->OnObjectSaved(flag, text.get());
    }
    NotifyPluginSinksObjectSaved(text.get());
}

} // namespace kz
