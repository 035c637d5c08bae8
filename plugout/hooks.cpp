// The host owns the message loop; two hooks on its thread give the product its idle work and its editing keys.

#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "kz/shell/messages.h"
#include "plugout/plugout_object.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::plugout {
namespace {

constexpr wchar_t kSheetClassPrefix[] = L"kzwork";
constexpr int kClassNameLength = 40;
constexpr const wchar_t* kEditClasses[] = {L"edit", L"wedit", L"KZEDIT170"};

struct HookState {
    ComPtr<IKZ_IdleService> idle;
    HHOOK idleHook = nullptr;
    HHOOK messageHook = nullptr;
    bool refresh = false;
};

HookState g_hooks;

std::wstring ClassOf(HWND window)
{
    wchar_t name[kClassNameLength + 1] = {};
    GetClassNameW(window, name, kClassNameLength + 1);
    return name;
}

bool HasSheetAncestor(HWND window)
{
    for (HWND parent = GetParent(window); parent; parent = GetParent(parent)) {
        if (_wcsnicmp(ClassOf(parent).c_str(), kSheetClassPrefix, std::size(kSheetClassPrefix) - 1) == 0)
            return true;
    }
    return false;
}

bool Pressed(int key)
{
    return GetKeyState(key) < 0;
}

void Deliver(const MSG& message)
{
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// The product's windows have the key before the host's accelerators do.
bool TakeKey(const MSG& message)
{
    if (SendMessageW(message.hwnd, msg::ClaimKey, message.wParam, message.lParam)) {
        Deliver(message);
        return true;
    }
    if (RoutesEditingKey(static_cast<UINT>(message.wParam), Pressed(VK_CONTROL), Pressed(VK_SHIFT), Pressed(VK_MENU),
                         ClassOf(message.hwnd).c_str())) {
        Deliver(message);
        return true;
    }
    return false;
}

LRESULT CALLBACK MessageHook(int code, WPARAM removal, LPARAM data)
{
    if (code >= 0 && removal == PM_REMOVE) {
        MSG& message = *reinterpret_cast<MSG*>(data);
        if (MayChangeMenus(message.message))
            g_hooks.refresh = true;
        else if (message.message == WM_INITMENU)
            g_hooks.refresh = false;
        const bool isKey = message.message == WM_KEYDOWN || message.message == WM_KEYUP;
        if (!GetCapture()
            && ((isKey && HasSheetAncestor(message.hwnd) && TakeKey(message))
                || KZ_DlgHookMessage(KZ_GetKzThis(), &message)))
            message.message = WM_NULL;
    }
    return CallNextHookEx(g_hooks.messageHook, code, removal, data);
}

LRESULT CALLBACK IdleHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && g_hooks.idle) {
        MSG waiting;
        for (UINT count = 0; g_hooks.idle; ++count) {
            if (FAILED(g_hooks.idle->DoIdle(count)) || PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE))
                break;
        }
    }
    return CallNextHookEx(g_hooks.idleHook, code, wParam, lParam);
}

} // namespace

bool RoutesEditingKey(UINT key, bool control, bool shift, bool alt, const wchar_t* windowClass)
{
    bool routed = false;
    switch (key) {
    case 'Z':
    case 'X':
    case 'C':
    case 'V': routed = control && !shift && !alt; break;
    case VK_INSERT: routed = (control && !shift && !alt) || (shift && !control && !alt); break;
    case VK_DELETE: routed = !alt && !(shift && control); break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: routed = !(alt && !control); break;
    default: break;
    }
    return routed && std::ranges::any_of(kEditClasses, [windowClass](const wchar_t* each) {
               return windowClass && EqualsNoCase(windowClass, each);
           });
}

void InstallHooks(IKZ_IdleService* idle)
{
    RemoveHooks();
    g_hooks.idle = idle;
    g_hooks.idleHook = SetWindowsHookExW(WH_FOREGROUNDIDLE, IdleHook, nullptr, GetCurrentThreadId());
    g_hooks.messageHook = SetWindowsHookExW(WH_GETMESSAGE, MessageHook, nullptr, GetCurrentThreadId());
}

void RemoveHooks()
{
    if (g_hooks.idleHook)
        UnhookWindowsHookEx(std::exchange(g_hooks.idleHook, nullptr));
    if (g_hooks.messageHook)
        UnhookWindowsHookEx(std::exchange(g_hooks.messageHook, nullptr));
    g_hooks.idle = nullptr;
    g_hooks.refresh = false;
}

bool TakeRefreshRequest()
{
    return std::exchange(g_hooks.refresh, false);
}

void ClearRefreshRequest()
{
    g_hooks.refresh = false;
}

} // namespace kz::plugout
