#pragma once

// The service objects that the shell hands to plug-ins, and the pieces they are made of.

#include "kz/plugins/services.h"
#include "kz/shell/target.h"
#include "shell/plugins/automation.h"

#include <functional>

namespace kz {

struct IKZ_ServiceTable;
struct tagLibEntry;
struct tagThis;

// The four roots, each with the one reference that the caller hands on to the host.
HRESULT CreatePluginApplicationService(IKZ_ServiceTable* services, IKZPApplicationService** service);
HRESULT CreatePluginMessageService(IKZ_ServiceTable* services, IKZPMessageService** service);
HRESULT CreatePluginWorkspaceService(IKZ_ServiceTable* services, IKZPWorkspaceService** service);
HRESULT CreatePluginProfileService(IKZ_ServiceTable* services, IKZPProfileService** service);

// The idle and event subscriptions of an application service that CreatePluginApplicationService made, and its
// connection point. Unadvising withdraws the one that was advised last.
HRESULT AdvisePluginApplication(IKZPApplicationService* service);
void UnadvisePluginApplication();
// Tells the advised application service's sinks that an object was saved; the URL is null for a kind without source.
void NotifyPluginSinksObjectSaved(BSTR url);

HRESULT CreatePluginTarget(IKZ_Target* target, IKZPTarget** out);
HRESULT CreatePluginEnumTargetObjects(IKZ_ServiceTable* services, IKZ_Target* target, IKZPEnumTargetObjects** out);
HRESULT CreatePluginEnumKZObjects(IKZ_ServiceTable* services, const std::wstring& library, IKZPEnumKZObjects** out);
// Over the file of a target object; the file is held open with the sharing the mode asks for.
HRESULT CreatePluginStream(IKZ_ServiceTable* owner, const std::wstring& path, long mode, IStream** stream);
// A 16-by-16 picture of an image of the shell's image list.
HRESULT PluginPictureFromImage(IKZ_ServiceTable* services, IPicture** picture, int image);

// Each sheet that is a plain MDI child of the frame, with its entry, until the visit answers false.
void ForEachSheet(const tagThis* context, const std::function<bool(HWND, const tagLibEntry&)>& visit);

// The source extension of a plug-in's type letter, such as ".srw" for "w"; null for a letter that is none.
const wchar_t* SourceExtensionOf(wchar_t letter);
wchar_t TypeLetterOf(std::wstring_view extension);

} // namespace kz
