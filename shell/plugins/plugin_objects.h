#pragma once

// The service objects that the shell hands to plug-ins, and the pieces they are made of.

#include "kz/plugins/generic.h"
#include "kz/plugins/services.h"
#include "kz/shell/target.h"
#include "shell/plugins/automation.h"

#include <functional>

namespace kz {

struct IKZ_MessagingView;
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
bool PluginSinksAdvised();
// Tells the advised application service's sinks that an object was saved; the URL is null for a kind without source.
void NotifyPluginSinksObjectSaved(BSTR url);

HRESULT CreatePluginTarget(IKZ_Target* target, IKZPTarget** out);
HRESULT CreatePluginEnumTargetObjects(IKZ_ServiceTable* services, IKZ_Target* target, IKZPEnumTargetObjects** out);
HRESULT CreatePluginEnumKZObjects(IKZ_ServiceTable* services, const std::wstring& library, IKZPEnumKZObjects** out);
// Over the file of a target object; the file is held open with the sharing the mode asks for.
HRESULT CreatePluginStream(IKZ_ServiceTable* owner, const std::wstring& path, long mode, IStream** stream);
// The same with the file's access and sharing given as they are opened.
HRESULT CreateFileStream(IKZ_ServiceTable* owner, const std::wstring& path, DWORD access, DWORD sharing,
                         IStream** stream);
// A 16-by-16 picture of an image of the shell's image list. Traced, each step that fails says so to the debugger;
// the plug-ins' own objects make their pictures untraced.
enum class PictureTrace { Untraced, Traced };
HRESULT PluginPictureFromImage(IKZ_ServiceTable* services, IPicture** picture, int image,
                               PictureTrace trace = PictureTrace::Untraced);

// What the application and message services of both families answer alike.
tagThis* RootContextOf(IKZ_ServiceTable* services);
HRESULT ApplicationTitle(IKZ_ServiceTable* services, BSTR* title);
HRESULT ApplicationFont(IKZ_ServiceTable* services, LONG_PTR* font);
// With a key "target", in that target of the workspace.
HRESULT OpenApplicationUrl(IKZ_ServiceTable* services, BSTR url);
// Owned by the frame, with the environment's title as caption.
HRESULT ShowFrameMessage(IKZ_ServiceTable* services, BSTR text, long style, long* answer);
// An empty text gives the status line back to the shell.
HRESULT SetFrameStatusText(IKZ_ServiceTable* services, BSTR text, long flags);
// The output window's "Default" tab, its skip request and its lines.
HRESULT DefaultOutputView(IKZ_ServiceTable* services, ComPtr<IKZ_MessagingView>& view);
HRESULT OutputCancelled(IKZ_MessagingView* view, VARIANT* cancelled);
HRESULT WriteOutputLine(IKZ_ServiceTable* services, IKZ_MessagingView* view, BSTR text, BSTR link);

// Takes up the table that an enabled plug-in, as a tools component, registered with the plug-in host under
// generic::ServiceTable: the shell's own generic services go into it, and it into the shell's service table, where
// KZ_GetGenericService finds it. S_FALSE when there is none, or one is taken up already.
HRESULT AdoptGenericServices(IKZ_ServiceTable* services);
// The shell's generic services, each with the one reference that the caller hands on.
HRESULT CreateGenericApplicationService(IKZ_ServiceTable* services, IGSApplicationService** service);
// Its idle request and its subscription to the shell's events, which it needs to fire; withdrawn again when the
// object is one of the shell's and advised, else nothing happens.
HRESULT AdviseGenericApplication(IGSApplicationService* service);
void UnadviseGenericApplication(IUnknown* service);
HRESULT CreateGenericMessageService(IKZ_ServiceTable* services, IGSMessageService** service);
HRESULT CreateGenericMessageProgress(IKZ_ServiceTable* services, IGSMessageProgress** progress);
HRESULT CreateGenericWorkspaceService(IKZ_ServiceTable* services, IGSWorkspaceService** service);
HRESULT CreateGenericURLService(IKZ_ServiceTable* services, IGSURLService** service);

// Each sheet that is a plain MDI child of the frame, with its entry, until the visit answers false.
void ForEachSheet(const tagThis* context, const std::function<bool(HWND, const tagLibEntry&)>& visit);

// The source extension of a plug-in's type letter, such as ".srw" for "w"; null for a letter that is none.
const wchar_t* SourceExtensionOf(wchar_t letter);
wchar_t TypeLetterOf(std::wstring_view extension);

} // namespace kz
