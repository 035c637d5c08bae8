#include "support/winbase/window.h"

#include "support/window.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kz {
namespace {

ATOM g_bindingAtom = 0;

std::unordered_set<const KZWnd*>& Instances()
{
    // Never destroyed: static objects may outlive any other static.
    static auto& instances = *new std::unordered_set<const KZWnd*>;
    return instances;
}

// This module's bindings, also kept as a window property for the other modules. Reading a property is a round trip to
// the window server under some systems, and every message looks up its window.
std::unordered_map<HWND, KZWnd*>& Bindings()
{
    static auto& bindings = *new std::unordered_map<HWND, KZWnd*>;
    return bindings;
}

const wchar_t* BindingName()
{
    return MAKEINTATOM(g_bindingAtom);
}

HWND ChildConcerned(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<HWND>(lParam);

    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL: return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY: return lParam ? FromParam<NMHDR>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM: return lParam ? FromParam<DRAWITEMSTRUCT>(lParam)->hwndItem : nullptr;
    case WM_MEASUREITEM:
    case WM_DELETEITEM: return wParam ? GetDlgItem(window, static_cast<int>(wParam)) : nullptr;
    default: return nullptr;
    }
}

} // namespace

KZWnd* g_pWaitingWnd = nullptr;

struct WindowDispatch {
    static KZWnd* FindOrBind(HWND window, UINT message, LPARAM lParam)
    {
        if (KZWnd* bound = KZWnd::FromWindow(window))
            return bound;

        KZWnd* object = std::exchange(g_pWaitingWnd, nullptr);
        if (!object && (message == WM_NCCREATE || message == WM_CREATE))
            object = static_cast<KZWnd*>(FromParam<CREATESTRUCTW>(lParam)->lpCreateParams);
        if (object) {
            object->Bind(window);
            object->m_forwarded = GetWindowLongPtrW(window, GWLP_WNDPROC) != AsParam(&KZ_WndProc);
            object->OnAttach();
        }
        return object;
    }

    // Runs a handler of the object, and releases the object when the outermost one returns after WM_NCDESTROY.
    template <typename Handler>
    static void Run(KZWnd& object, bool lastMessage, Handler handler)
    {
        bool deleted = false;
        bool* const outer = std::exchange(object.m_deleted, &deleted);
        ++object.m_depth;
        handler();
        if (deleted) {
            if (outer)
                *outer = true;
            return;
        }

        object.m_deleted = outer;
        object.m_destroyed = object.m_destroyed || lastMessage;
        if (--object.m_depth == 0 && object.m_destroyed) {
            object.Unbind();
            object.OnFinalMessage();
        }
    }
};

KZWnd::KZWnd()
{
    if (Instances().empty())
        g_bindingAtom = GlobalAddAtomW(L"PROP_KZWND");
    Instances().insert(this);
}

KZWnd::~KZWnd()
{
    std::ranges::copy(L"DES", m_tag);
    if (m_deleted)
        *m_deleted = true;
    if (g_pWaitingWnd == this)
        g_pWaitingWnd = nullptr;
    Unbind();
    Instances().erase(this);
    if (Instances().empty())
        GlobalDeleteAtom(std::exchange(g_bindingAtom, 0));
}

LRESULT KZWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_forwarded)
        return 0;
    return m_savedProcedure ? CallWindowProcW(m_savedProcedure, m_window, message, wParam, lParam)
                            : DefWindowProcW(m_window, message, wParam, lParam);
}

bool KZWnd::OnReflectedMessage(UINT, WPARAM, LPARAM, LRESULT*)
{
    return false;
}

void KZWnd::OnFinalMessage()
{
    if (m_autoDelete)
        delete this;
}

HRESULT KZWnd::RegisterClass(const wchar_t* name, UINT style, HINSTANCE module, HICON icon, HCURSOR cursor,
                             int background, int classExtra, int windowExtra)
{
    const auto brush = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    const WNDCLASSW windowClass{style, KZ_WndProc, classExtra, windowExtra, module, icon, cursor, brush, nullptr, name};
    return ::RegisterClassW(&windowClass) ? S_OK : E_FAIL;
}

KZWnd* KZWnd::FromWindow(HWND window)
{
    const auto binding = window ? Bindings().find(window) : Bindings().end();
    KZWnd* object = binding == Bindings().end() ? nullptr : binding->second;
    return object && object->m_window == window ? object : nullptr;
}

bool KZWnd::HoldsProperty() const
{
    // Every module binds under the same atom, so the window may have been bound again by another module.
    return m_window && g_bindingAtom && GetPropW(m_window, BindingName()) == this;
}

HRESULT KZWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y,
                      int width, int height, HWND parent, UINT_PTR menuOrId, HINSTANCE module)
{
    // A window that refuses its creation is destroyed inside the call; that must not release the object.
    ++m_depth;
    CreateWindowExW(exStyle, className, title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, width, height, parent,
                    reinterpret_cast<HMENU>(menuOrId), module, this);
    --m_depth;
    if (m_destroyed)
        Unbind();
    return m_window ? S_OK : E_FAIL;
}

HRESULT KZWnd::Subclass(HWND window)
{
    Bind(window);
    const LONG_PTR previous = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KZ_WndProc));
    m_savedProcedure = reinterpret_cast<WNDPROC>(previous);
    OnAttach();
    return S_OK;
}

HRESULT KZWnd::Unsubclass()
{
    if (!m_window || !m_savedProcedure)
        return E_FAIL;
    Unbind();
    OnFinalMessage();
    return S_OK;
}

void KZWnd::Bind(HWND window)
{
    m_window = window;
    m_destroyed = false;
    SetPropW(window, BindingName(), this);
    Bindings()[window] = this;
}

void KZWnd::Unbind()
{
    if (HoldsProperty()) {
        RemovePropW(m_window, BindingName());
        if (m_savedProcedure)
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_savedProcedure));
    }
    if (const auto binding = Bindings().find(m_window); binding != Bindings().end() && binding->second == this)
        Bindings().erase(binding);
    m_window = nullptr;
    m_savedProcedure = nullptr;
    m_destroyed = false;
}

extern "C" LRESULT CALLBACK KZ_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    KZWnd* object = WindowDispatch::FindOrBind(window, message, lParam);
    if (!object)
        return DefWindowProcW(window, message, wParam, lParam);

    LRESULT result = 0;
    WindowDispatch::Run(*object, message == WM_NCDESTROY, [&] {
        bool reflected = false;
        if (KZWnd* child = KZWnd::FromWindow(ChildConcerned(window, message, wParam, lParam))) {
            WindowDispatch::Run(*child, false,
                                [&] { reflected = child->OnReflectedMessage(message, wParam, lParam, &result); });
        }
        if (!reflected)
            result = object->WindowProc(message, wParam, lParam);
    });
    return result;
}

} // namespace kz
