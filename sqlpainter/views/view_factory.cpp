#include "kz/ravelin/painter.h"
#include "kz/shell/context.h"
#include "sqlpainter/views/views.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {

namespace {

template <class View>
HRESULT Make(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view)
{
    const ComPtr<View> made = MakeCom<View>(services, pane);
    KZ_RETURN_IF_FAILED(made->Create(parent));
    *view = made.Get();
    (*view)->AddRef();
    return S_OK;
}

} // namespace

// Codes are compared exactly: a layout names them in capitals.
HRESULT CPDV_ViewFactory::CreateView(IVS_ViewPane* pane, HWND parent, IKZ_String* code, IVS_ViewWindow** view)
{
    if (!view)
        return E_POINTER;
    *view = nullptr;
    const std::wstring_view name = TextOf(code);
    if (name == L"TBL")
        return Make<CPDV_TableView>(m_services, pane, parent, view);
    if (name == L"DLG")
        return Make<CPDV_DialogView>(m_services, pane, parent, view);
    // The result views belong to the hosts.
    const auto painter = FindService<IPDV_PainterContext>(m_services);
    const tagThis* context = painter ? painter->Context()->shellContext : nullptr;
    if (!context || !context->InMode(mode::Hosted))
        return E_FAIL;
    if (name == L"XML")
        return Make<CPDV_XMLView>(m_services, pane, parent, view);
    if (name == L"RVPR") {
        // The Ravelin painter library makes it; without that library there is no results view.
        HMODULE library = GetModuleHandleW(L"kzrvp170.dll");
        if (!library)
            library = LoadLibraryW(L"kzrvp170.dll");
        auto* make =
            library
                ? reinterpret_cast<decltype(rvp_CreatePreviewView)*>(GetProcAddress(library, "rvp_CreatePreviewView"))
                : nullptr;
        return make ? make(m_services, pane, parent, view) : E_FAIL;
    }
    return E_FAIL;
}

} // namespace kz
