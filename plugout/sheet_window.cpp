// A product sheet that a host document window holds. Each member is a request to the sheet's painter; the object
// keeps nothing of the painter's state.

#include "kz/shared/memory.h"
#include "kz/shared/service_table.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "plugout/objects.h"

namespace kz::plugout {
namespace {

// What the painter hears when the host's document window becomes known.
constexpr WPARAM kHostWindowKnown = 1000;
constexpr int kTitleLength = 1000;

class SheetWindow final : public Automation<IKZVSX_SheetWindow> {
public:
    HRESULT STDMETHODCALLTYPE Init(IUnknown* context, HWND window) override
    {
        m_context = static_cast<tagThis*>(context);
        m_window = window;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Attach(int parentWindow) override
    {
        if (!m_window)
            return E_UNEXPECTED;
        SetParent(m_window, reinterpret_cast<HWND>(static_cast<INT_PTR>(parentWindow)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Size(int width, int height) override
    {
        if (!m_window)
            return E_UNEXPECTED;
        if (width || height)
            SetWindowPos(m_window, HWND_TOP, 0, 0, width, height, SWP_NOMOVE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Window(int* window) override
    {
        return Answer(window, static_cast<int>(reinterpret_cast<INT_PTR>(m_window)));
    }
    HRESULT STDMETHODCALLTYPE get_IsDirty(LONG* dirty) override
    {
        if (!dirty)
            return E_POINTER;
        *dirty = 0;
        if (!m_window)
            return E_UNEXPECTED;
        *dirty = static_cast<LONG>(SendMessageW(m_window, msg::HostIsModified, 0, 0));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_IsDirty(LONG dirty) override
    {
        if (!m_window)
            return E_UNEXPECTED;
        SendMessageW(m_window, msg::HostSetModified, dirty, 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Document(BSTR type, BSTR* document) override;
    HRESULT STDMETHODCALLTYPE put_VSWindow(IKZVSX_Window* window) override;
    HRESULT STDMETHODCALLTYPE Close(LONG save, LONG prompt, LONG* goOn) override
    {
        if (!goOn)
            return E_POINTER;
        *goOn = 0;
        if (!m_window)
            return E_UNEXPECTED;
        *goOn = SendMessageW(m_window, msg::HostMayClose, save, prompt) != 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCommand(BSTR id, ULONG filter, IKZVSX_Command** command) override;
    HRESULT STDMETHODCALLTYPE Exec(ULONG command) override
    {
        if (!m_window)
            return E_UNEXPECTED;
        SendMessageW(m_window, WM_COMMAND, command, 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(BSTR file, BSTR entry, LONG* saved) override;
    HRESULT STDMETHODCALLTYPE get_Title(BSTR* title) override
    {
        if (!title)
            return E_POINTER;
        wchar_t text[kTitleLength] = {};
        GetWindowTextW(m_window, text, kTitleLength);
        *title = SysAllocString(text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetDefaultToolBar() override
    {
        if (!m_window)
            return E_UNEXPECTED;
        PostMessageW(m_window, msg::ToolbarsChanged, 0, 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InitMenu() override
    {
        if (!m_window)
            return E_UNEXPECTED;
        if (const HMENU menu = KZ_GetSheetMenu(m_window))
            SendMessageW(m_window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCommandState(UINT id, UINT* state) override
    {
        if (!state)
            return E_POINTER;
        if (!m_window)
            return E_UNEXPECTED;
        if (const HMENU menu = KZ_GetSheetMenu(m_window))
            *state = GetMenuState(menu, id, MF_BYCOMMAND);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentObject(BSTR* object) override;
    HRESULT STDMETHODCALLTYPE CheckSave(LONG* goOn) override
    {
        if (!goOn)
            return E_POINTER;
        *goOn = 0;
        if (!m_window)
            return E_UNEXPECTED;
        *goOn = SendMessageW(m_window, msg::HostCheckSave, 0, 0) != 0;
        return S_OK;
    }

private:
    void RevokeHostWindow();

    tagThis* m_context = nullptr;
    HWND m_window = nullptr;
    ComPtr<IKZVSX_Window> m_hostWindow;
};

HRESULT SheetWindow::get_Document(BSTR type, BSTR* document)
{
    if (!document)
        return E_POINTER;
    *document = nullptr;
    if (!m_window || !m_context)
        return E_UNEXPECTED;
    const std::wstring requested = TextOf(type);
    wchar_t* cell = const_cast<wchar_t*>(requested.c_str());
    if (!SendMessageW(m_window, msg::HostGetDocument, 0, reinterpret_cast<LPARAM>(&cell)) || !cell
        || cell == requested.c_str())
        return E_FAIL;
    *document = SysAllocString(cell);
    shr_MemFree(m_context->heap, cell);
    return S_OK;
}

HRESULT SheetWindow::put_VSWindow(IKZVSX_Window* window)
{
    if (!m_context)
        return E_UNEXPECTED;
    if (!window) {
        RevokeHostWindow();
        return S_OK;
    }
    m_hostWindow = window;
    m_context->services->Register(IID_IKZVSX_Window, window);
    SendMessageW(m_window, msg::MicroBarLayout, kHostWindowKnown, 0);
    return S_OK;
}

void SheetWindow::RevokeHostWindow()
{
    // Only this sheet's own registration: another sheet of the block may have put its window there since.
    ComPtr<IUnknown> registered;
    if (SUCCEEDED(m_context->services->Query(IID_IKZVSX_Window, registered.GetAddressOf()))
        && QueryAs<IUnknown>(m_hostWindow) == QueryAs<IUnknown>(registered))
        m_context->services->Revoke(IID_IKZVSX_Window);
    m_hostWindow = nullptr;
}

HRESULT SheetWindow::GetCommand(BSTR id, ULONG filter, IKZVSX_Command** command)
{
    if (!command)
        return E_POINTER;
    *command = nullptr;
    ComPtr<IKZVSX_Command> object;
    if (!m_window || FAILED(CreateCommandInfo(IID_IKZVSX_Command, reinterpret_cast<void**>(object.GetAddressOf()))))
        return E_UNEXPECTED;
    const HMENU menu = KZ_GetSheetMenu(m_window);
    if (!menu)
        return E_UNEXPECTED;
    SendMessageW(m_window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    const HINSTANCE instance = KZ_GetSheetInst(m_window);
    // An identifier that the menu does not hold gives no command, and still S_OK: the caller tests the pointer.
    if (object->Init(m_context, instance, menu, id, filter) == S_OK)
        *command = object.Detach();
    return S_OK;
}

HRESULT SheetWindow::Save(BSTR file, BSTR entry, LONG* saved)
{
    if (!saved)
        return E_POINTER;
    // Saving runs through the host document window's Save, which the painters call; this request saves nothing, and
    // says so.
    *saved = 0;
    if (!m_window)
        return E_UNEXPECTED;
    (void)file;
    (void)entry;
    return S_OK;
}

HRESULT SheetWindow::get_CurrentObject(BSTR* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!m_window)
        return E_UNEXPECTED;
    tagLibEntry entry{};
    if (!SendMessageW(m_window, msg::GetEntry, 0, reinterpret_cast<LPARAM>(&entry)))
        return E_FAIL;
    *object = NewBstr(std::wstring(entry.library) + L"?" + entry.name);
    return S_OK;
}

} // namespace

HRESULT CreateSheetWindow(REFIID id, void** object, IUnknown* outer)
{
    return MakeObject<SheetWindow>(outer, id, object);
}

} // namespace kz::plugout
