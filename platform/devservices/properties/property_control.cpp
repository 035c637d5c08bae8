// A property list that a view fills itself: the grid of the properties view over rows that the view adds, with the
// view told of each change. Nothing here follows the selection.

#include "platform/devservices/properties/property_grid.h"
#include "platform/devservices/properties/row_painter.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kControlClass[] = L"KZPropertyControl";

class PropertyControl : public ComObject<IKZ_PropertyControl>, public KZWnd {
public:
    // A value typed into a row of its own is not a design change: nothing of it is undone.
    PropertyControl() : m_list(MakeCom<PropertyList>(nullptr)) {}

    HRESULT Open(HWND parent, const RECT& bounds, IKZ_PropertyControl** control)
    {
        if (!control)
            return E_POINTER;
        *control = nullptr;
        if (!IsWindow(parent))
            return E_INVALIDARG;
        RegisterClass(kControlClass, 0, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW);
        KZ_RETURN_IF_FAILED(Create(kControlClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, bounds.left, bounds.top,
                                   Width(bounds), Height(bounds), parent, 0, ThisModule()));
        m_grid.emplace(Window(), *m_list.Get());
        MoveTo(m_grid->Window(), ClientRect(Window()));
        return HandOut(static_cast<IKZ_PropertyControl*>(this), control);
    }

    HRESULT KZ_CALL SetCallBack(IKZ_PropertyCallBack* callback) override
    {
        m_list->SetCallback(callback);
        return S_OK;
    }

    HRESULT KZ_CALL GetWindow(HWND* window) override { return Answer(window, Window()); }

    HRESULT KZ_CALL AddProperty(IKZ_String* name, IKZ_String* descriptor, IKZ_PropertyItem** item) override
    {
        if (!name)
            return E_INVALIDARG;
        const HRESULT result =
            m_list->AddProperty(std::wstring(TextOf(name)).c_str(), std::wstring(TextOf(descriptor)).c_str(), item);
        if (m_grid && IsWindow(m_grid->Window()))
            m_grid->UpdateRows();
        return result;
    }

    HRESULT KZ_CALL Move(int x, int y, int width, int height) override
    {
        if (!IsWindow(Window()))
            return E_FAIL;
        MoveWindow(Window(), x, y, width, height, TRUE);
        MoveTo(m_grid->Window(), ClientRect(Window()));
        return S_OK;
    }

    HRESULT KZ_CALL FinishEditing() override
    {
        if (!m_grid || !IsWindow(m_grid->Window()))
            return S_OK;
        return m_grid->FinishEditing() ? S_OK : E_FAIL;
    }

    HRESULT KZ_CALL Show(int command) override
    {
        if (!IsWindow(Window()))
            return E_FAIL;
        ShowWindow(Window(), command);
        return S_OK;
    }

private:
    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override { Release(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_MEASUREITEM: FromParam<MEASUREITEMSTRUCT>(lParam)->itemHeight = RowHeight(); return TRUE;
        case WM_SIZE:
            if (m_grid)
                MoveTo(m_grid->Window(), ClientRect(Window()));
            return 0;
        case WM_SETFOCUS:
            if (m_grid)
                ::SetFocus(m_grid->Window());
            return 0;
        case WM_DESTROY:
            if (m_grid)
                m_grid->CancelEditing();
            m_list->SetCallback(nullptr);
            return 0;
        default: return KZWnd::WindowProc(message, wParam, lParam);
        }
    }

    ComPtr<PropertyList> m_list;
    std::optional<PropertyGrid> m_grid;
};

} // namespace

HRESULT dev_CreatePropertyView(IKZ_ServiceTable*, HWND parent, int x, int y, int width, int height,
                               IKZ_PropertyControl** control)
{
    const auto made = MakeCom<PropertyControl>();
    return made->Open(parent, RECT{x, y, x + width, y + height}, control);
}

} // namespace kz
