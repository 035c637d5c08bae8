// Decides who opens a file that is given by name: a painter, the workspace, or the program associated with it.

#include "kz/plugins/generic.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/target.h"
#include "kz/shell/workspace.h"
#include "shell/core/context_blocks.h"
#include "shell/core/painter_launch.h"
#include "shell/core/texts.h"
#include "shell/workspace/commands.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <shellapi.h>

namespace kz {
namespace {

constexpr const wchar_t* kTextExtensions[] = {
    L".txt", L".ini", L".sql", L".kzr", L".scr", L".srd", L".srw", L".srf", L".srs", L".srm",  L".srq",  L".srj",
    L".srp", L".srx", L".sru", L".sra", L".cnt", L".bat", L".xml", L".tld", L".tag", L".tagx", L".java", L".jspx",
};

struct Opener {
    CommandId command;
    EntryAction action;
};

std::optional<Opener> OpenerFor(const std::wstring& extension)
{
    if (std::ranges::count(kTextExtensions, extension) > 0)
        return Opener{cmd::FileEditor, EntryAction::File};
    if (extension == L".rvr")
        return Opener{cmd::ReportPainter, EntryAction::File};
    if (extension == L".kzw")
        return Opener{cmd::WorkspaceService, EntryAction::Open};
    if (extension == L".kzt")
        return Opener{cmd::TargetService, EntryAction::Open};
    return std::nullopt;
}

std::optional<std::wstring> OpenVerbFor(const std::wstring& extension)
{
    const std::wstring type = Key::Registry(HKEY_CLASSES_ROOT, extension, KEY_READ).Text(L"").value_or(L"");
    if (type.empty())
        return std::nullopt;
    for (const std::wstring& verb : Key::Registry(HKEY_CLASSES_ROOT, type + L"\\shell", KEY_READ).KeyNames()) {
        if (StartsWithNoCase(verb, L"Open"))
            return verb;
    }
    return std::nullopt;
}

// A web target takes every file of the folder tree below its root.
bool IsOfActiveWebTarget(tagThis* context, const wchar_t* path)
{
    const auto workspace = OpenWorkspace(context);
    ComPtr<IKZ_Target> target;
    ComPtr<IKZ_WebTarget> web;
    KZStringPtr root;
    if (!workspace || FAILED(workspace->GetActiveTarget(&target)) || !target || FAILED(target.As(&web))
        || FAILED(web->GetRoot(root.Out())) || root.View().empty())
        return false;
    std::wstring folder = FullPath(root.ToString());
    if (!folder.ends_with(L'\\'))
        folder += L'\\';
    const std::wstring file = FullPath(path);
    return file.size() > folder.size() && StartsWithNoCase(file, folder);
}

} // namespace

BOOL KZ_OpenFile(const wchar_t* path, BOOL open)
{
    tagThis* context = KZ_GetKzThis();
    if (!path || !*path) {
        if (context->InMode(mode::Designer))
            KZ_SysPainterCmd(context, cmd::ProjectService, 0, nullptr);
        return context->InMode(mode::Designer);
    }
    const std::wstring extension = ToLower(ExtensionOf(path));
    if (extension.empty())
        return FALSE;
    if (extension == L".kzt" && IsWebTargetFile(path) && !KZ_IsWTAvailable()) {
        ShowError(context, text::WebTargetsUnsupported);
        return FALSE;
    }

    std::optional<Opener> opener = OpenerFor(extension);
    if (!opener && IsOfActiveWebTarget(context, path))
        opener = Opener{cmd::WebPainter, EntryAction::Open};
    const std::optional<std::wstring> verb = opener ? std::nullopt : OpenVerbFor(extension);
    if (!open || (!opener && !verb))
        return opener || verb;
    const WaitCursor wait;
    if (opener) {
        OpenEntry(context, opener->command,
                  OwnEntry(context, KZ_EntryCreate(context, opener->command, opener->action, path, nullptr)));
        return TRUE;
    }
    SHELLEXECUTEINFOW request = {.cbSize = sizeof request, .lpVerb = verb->c_str(), .lpFile = path, .nShow = SW_SHOW};
    return ShellExecuteExW(&request);
}

} // namespace kz
