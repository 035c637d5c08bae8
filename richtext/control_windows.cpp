#include "richtext/control_windows.h"

#include "kz/richtext/rich_text.h"
#include "kz/shared/printing.h"
#include "kz/wordproc/word_processor.h"
#include "richtext/instance.h"
#include "support/path.h"

#include <ocidl.h>
#include <winspool.h>

#include <map>
#include <utility>

namespace kz::rtc {

namespace {

using GetClassObject = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);

constexpr wchar_t kOldProcedure[] = L"TxTextProc";

// The control module, looked for beside the runtime when it is loaded, else beside this library.
GetClassObject ControlModule()
{
    static const GetClassObject entry = []() -> GetClassObject {
        HMODULE anchor = GetModuleHandleW(L"kzvm170.dll");
        if (!anchor)
            anchor = Module();
        wchar_t path[2048];
        const DWORD length = GetModuleFileNameW(anchor, path, 2048);
        if (length == 0 || length >= 2048)
            return nullptr;
        std::wstring folder(path, length);
        folder.erase(folder.find_last_of(L"\\/") + 1);
        HMODULE module = LoadLibraryW((folder + L"rtc\\" + kWordProcessorFile).c_str());
        if (!module)
            module = LoadLibraryW((folder + kWordProcessorFile).c_str());
        return module ? reinterpret_cast<GetClassObject>(GetProcAddress(module, "DllGetClassObject")) : nullptr;
    }();
    return entry;
}

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        if (HWND child = GetWindow(window, GW_CHILD))
            MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    if (message == WM_SETFOCUS)
        if (HWND child = GetWindow(window, GW_CHILD)) {
            SetFocus(child);
            return 0;
        }
    return DefWindowProcW(window, message, wParam, lParam);
}

// How many host windows of each class live: the first registers the class, the last one's end unregisters it.
std::map<std::wstring, int>& LivingHosts()
{
    static std::map<std::wstring, int> living;
    return living;
}

bool RegisterHost(const wchar_t* name)
{
    WNDCLASSW type{};
    if (GetClassInfoW(Module(), name, &type))
        return true;
    type.lpfnWndProc = HostProcedure;
    type.hInstance = Module();
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = name;
    return RegisterClassW(&type) != 0;
}

bool g_swallowCharacter = false;

int Modifiers()
{
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0)
           | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// What the rich text window's parent shows behind this window: the parent paints its client area into a memory
// context (message 2060), of which the part under this window is copied into the target.
void PaintParentBackground(HWND window, HWND rich, HDC target, SIZE size)
{
    const HWND parent = GetParent(rich);
    RECT client{};
    if (!parent || !GetClientRect(parent, &client))
        return;
    const HDC screen = GetDC(window);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max(1L, client.right), std::max(1L, client.bottom));
    const HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(parent, rtcmsg::PaintParentBackground, reinterpret_cast<WPARAM>(memory),
                 reinterpret_cast<LPARAM>(rich));
    POINT origin{};
    MapWindowPoints(window, parent, &origin, 1);
    BitBlt(target, 0, 0, size.cx, size.cy, memory, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
}

// A transparent control: its own picture blended over what lies behind it.
void PaintTransparent(HWND window, HWND rich, int transparency, HDC given)
{
    PAINTSTRUCT paint{};
    const HDC dc = given ? given : BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const SIZE size{std::max(1L, client.right), std::max(1L, client.bottom)};
    const HDC back = CreateCompatibleDC(dc);
    const HDC front = CreateCompatibleDC(dc);
    const HBITMAP backBitmap = CreateCompatibleBitmap(dc, size.cx, size.cy);
    const HBITMAP frontBitmap = CreateCompatibleBitmap(dc, size.cx, size.cy);
    const HGDIOBJ oldBack = SelectObject(back, backBitmap);
    const HGDIOBJ oldFront = SelectObject(front, frontBitmap);
    PaintParentBackground(window, rich, back, size);
    BitBlt(front, 0, 0, size.cx, size.cy, back, 0, 0, SRCCOPY);
    SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(front), PRF_CLIENT);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, TransparentAlpha(transparency), 0};
    AlphaBlend(back, 0, 0, size.cx, size.cy, front, 0, 0, size.cx, size.cy, blend);
    BitBlt(dc, 0, 0, size.cx, size.cy, back, 0, 0, SRCCOPY);
    SelectObject(front, oldFront);
    SelectObject(back, oldBack);
    DeleteObject(frontBitmap);
    DeleteObject(backBitmap);
    DeleteDC(front);
    DeleteDC(back);
    if (!given)
        EndPaint(window, &paint);
}

LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcedure));
    auto pass = [&] {
        return old ? CallWindowProcW(old, window, message, wParam, lParam)
                   : DefWindowProcW(window, message, wParam, lParam);
    };
    const HWND rich = RichTextWindowOf(window);
    tagRTCInstance* instance = rich ? InstanceOf(rich) : nullptr;
    auto sendEvent = [&](int code, LPARAM value) {
        return rich ? SendMessageW(rich, WM_COMMAND, MAKEWPARAM(kTextControlId, code), value) : 0;
    };
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = pass();
        // The header's and footer's windows keep their focus changes: the text as a whole has not moved.
        if (rich
            && (!instance || !instance->text_ctl
                || (!instance->text_ctl->text.switchingParts && window == instance->hwnd_text)))
            SendMessageW(rich, message, wParam, lParam);
        return result;
    }
    case WM_PAINT:
        if (instance && instance->transparency > 0) {
            PaintTransparent(window, rich, instance->transparency, reinterpret_cast<HDC>(wParam));
            return 0;
        }
        return pass();
    case WM_ERASEBKGND:
        if (instance && !instance->bare && !instance->floating_toolbar && instance->text_ctl
            && instance->text_ctl->text.GetShort(L"BackStyle", 0) == 0) {
            RECT client{};
            GetClientRect(window, &client);
            PaintParentBackground(window, rich, reinterpret_cast<HDC>(wParam), {client.right, client.bottom});
            return 1;
        }
        return pass();
    case WM_MOUSEACTIVATE:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A floating window's bar must not take what belongs to the text while it scrolls or is clicked.
        if (instance && instance->floating_toolbar && (message != WM_MOUSEACTIVATE || LOWORD(lParam) == 7)) {
            instance->floating_toolbar = false;
            const LRESULT result = pass();
            instance->floating_toolbar = true;
            return result;
        }
        return pass();
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const int modifiers = Modifiers();
        if (sendEvent(event::Key, MAKELPARAM(wParam, modifiers))) {
            g_swallowCharacter = true;
            return 1;
        }
        if (message == WM_KEYDOWN && rich) {
            const bool control = modifiers & 2;
            if (wParam == VK_PRIOR) {
                SendMessageW(rich, rtcmsg::PriorPage, 0, 0);
                return 0;
            }
            if (wParam == VK_NEXT) {
                SendMessageW(rich, rtcmsg::NextPage, 0, 0);
                return 0;
            }
            if (wParam == VK_DELETE) {
                SendMessageW(rich, rtcmsg::DeleteKey, 0, 0);
                return 0;
            }
            if (control && wParam == 'V') {
                SendMessageW(rich, WM_PASTE, 0, 0);
                return 0;
            }
            if (control && (modifiers & 4) && wParam == 'Z')
                return 0;
        }
        return pass();
    }
    case WM_KEYUP: sendEvent(event::PagesChanged, 0); return pass();
    case WM_CHAR:
    case WM_SYSCHAR:
        if (g_swallowCharacter) {
            g_swallowCharacter = false;
            return 1;
        }
        return pass();
    case WM_LBUTTONDBLCLK: {
        sendEvent(event::DoubleClick, 0);
        const LRESULT result = pass();
        if (instance && instance->text_ctl)
            instance->text_ctl->text.HeaderFooterSelect(0);
        return result;
    }
    case WM_NCDESTROY: {
        const LRESULT result = pass();
        if (old)
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(window, kOldProcedure);
        return result;
    }
    default: return pass();
    }
}

} // namespace

HWND RichTextWindowOf(HWND window)
{
    // The control's windows sit two or three levels under the rich text window: walk up until one is found.
    for (HWND parent = GetParent(window); parent; parent = GetParent(parent)) {
        wchar_t name[64];
        if (GetClassNameW(parent, name, 64) && wcsstr(name, L"KZRTC"))
            return parent;
    }
    return nullptr;
}

CKZAxTxContainer::CKZAxTxContainer() = default;

CKZAxTxContainer::~CKZAxTxContainer()
{
    if (m_host && IsWindow(m_host))
        DestroyWindow(m_host);
}

void CKZAxTxContainer::Release()
{
    if (m_control) {
        ComPtr<IOleObject> object;
        if (SUCCEEDED(m_control.As(&object)))
            object->Close(OLECLOSE_NOSAVE);
    }
    Wrapper().Attach(nullptr);
    m_control.Reset();
    if (m_host && IsWindow(m_host))
        DestroyWindow(m_host);
    if (m_host && --LivingHosts()[ClassName()] == 0)
        UnregisterClassW(ClassName(), Module());
    m_host = nullptr;
}

bool CKZAxTxContainer::CreateHostWindow(const RECT& bounds, HWND parent, DWORD style, DWORD extendedStyle)
{
    if (!RegisterHost(ClassName()))
        return false;
    m_host =
        CreateWindowExW(extendedStyle, ClassName(), L"", style, bounds.left, bounds.top, bounds.right - bounds.left,
                        bounds.bottom - bounds.top, parent, nullptr, Module(), nullptr);
    if (!m_host)
        return false;
    ++LivingHosts()[ClassName()];
    if (!CreateControl() || !PostCreate()) {
        Release();
        return false;
    }
    return true;
}

bool CKZAxTxContainer::CreateControl()
{
    const CLSID& id = Wrapper().GetClassId();
    ComPtr<IUnknown> control;
    if (const GetClassObject entry = ControlModule()) {
        ComPtr<IClassFactory> factory;
        if (FAILED(entry(id, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf())))
            || FAILED(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(control.GetAddressOf()))))
            return false;
    } else {
        // Without the module file the control may still be registered on the machine.
        if (FAILED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    reinterpret_cast<void**>(control.GetAddressOf()))))
            return false;
    }
    ComPtr<IPersistStreamInit> persist;
    if (SUCCEEDED(control.As(&persist)))
        persist->InitNew();
    ComPtr<IOleObject> object;
    RECT client;
    GetClientRect(m_host, &client);
    if (FAILED(control.As(&object))
        || FAILED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, m_host, &client)))
        return false;
    ComPtr<IDispatch> dispatch;
    if (FAILED(control.As(&dispatch)))
        return false;
    m_control = control;
    Wrapper().Attach(dispatch.Get());
    return true;
}

CKZTxTextCtl::CKZTxTextCtl()
{
    wchar_t name[256] = L"";
    if (shr_PrinterGetDefault(name, 256))
        OpenPreviewPrinter(name, nullptr);
}

CKZTxTextCtl::~CKZTxTextCtl()
{
    Release();
    ClosePreviewPrinter();
}

void CKZTxTextCtl::ClosePreviewPrinter()
{
    if (m_printer)
        ClosePrinter(std::exchange(m_printer, nullptr));
    m_printerMode.clear();
}

bool CKZTxTextCtl::OpenPreviewPrinter(const wchar_t* name, const DEVMODEW* mode)
{
    ClosePreviewPrinter();
    PRINTER_DEFAULTSW defaults{nullptr, const_cast<DEVMODEW*>(mode), PRINTER_ACCESS_USE};
    if (!name || !*name || !OpenPrinterW(const_cast<wchar_t*>(name), &m_printer, &defaults)) {
        m_printer = nullptr;
        return false;
    }
    if (mode) {
        const auto* bytes = reinterpret_cast<const BYTE*>(mode);
        m_printerMode.assign(bytes, bytes + mode->dmSize + mode->dmDriverExtra);
    } else if (const LONG size =
                   DocumentPropertiesW(nullptr, m_printer, const_cast<wchar_t*>(name), nullptr, nullptr, 0);
               size > 0) {
        m_printerMode.resize(static_cast<size_t>(size));
        if (DocumentPropertiesW(nullptr, m_printer, const_cast<wchar_t*>(name),
                                reinterpret_cast<DEVMODEW*>(m_printerMode.data()), nullptr, DM_OUT_BUFFER)
            != IDOK)
            m_printerMode.clear();
    }
    return true;
}

bool CKZTxTextCtl::PostCreate()
{
    if (!text.ConnectEvents() || !text.HasWindow())
        return false;
    SubclassWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>(text.GetInt(L"hWnd", 0))));
    return true;
}

void CKZTxTextCtl::SubclassWindow(HWND window)
{
    if (!window || GetPropW(window, kOldProcedure))
        return;
    const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    SetPropW(window, kOldProcedure, reinterpret_cast<HANDLE>(old));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProcedure));
}

} // namespace kz::rtc
