#include "kz/devservices/selection.h"
#include "kz/devservices/view.h"
#include "kz/runtime/context.h"
#include "platform/devservices/properties/property_grid.h"
#include "platform/devservices/properties/resources.h"
#include "support/collections.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

using Objects = std::vector<ComPtr<IMT_TypeQuery>>;

constexpr wchar_t kViewClass[] = L"KZPropertiesView";
// A save gives the painted object new variables.
constexpr UINT kReloadMessage = WM_APP + 1;

std::wstring NameOf(IMT_TypeQuery& type)
{
    KZStringPtr name;
    type.GetName(name.Out());
    return IsTemporaryName(OrEmpty(name.Text())) ? LoadText(text::UntitledObject) : name.ToString();
}

RuntimeSession* SessionOf(IKZ_ServiceTable* services)
{
    const ComPtr<RuntimeContext> context = FindService<RuntimeContext>(services);
    return context ? context->session : nullptr;
}

// The pane "Properties": it follows the painter's selection, and lets the painter add to what it lists.
class PropertiesView : public ComObject<IVS_ViewWindow, IKZ_Subscriber>, public KZWnd {
public:
    PropertiesView(IKZ_ServiceTable* services, IVS_ViewPane* pane, const wchar_t* code = view_code::Properties,
                   TextId title = text::PropertiesCaption)
        : m_pane(pane),
          m_list(MakeCom<PropertyList>(FindService<IUndoService>(services), SessionOf(services))),
          m_events(FindService<ISelectionService>(services)),
          m_code(code)
    {
        m_pane->SetCaption(LoadText(title).c_str());
        m_pane->SetTabText(LoadText(title).c_str());
    }

    HRESULT Open(HWND parent, IVS_ViewWindow** view)
    {
        if (!m_events)
            return E_NOINTERFACE;
        RegisterClass(kViewClass, 0, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW);
        KZ_RETURN_IF_FAILED(Create(kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, parent, 0, ThisModule()));
        m_grid.emplace(Window(), *m_list.Get());
        m_defaultLabelPercent = m_grid->LabelPercent();
        m_events->Subscribe(this);
        return HandOut(this, view);
    }

    HRESULT KZ_CALL GetStatus(DWORD* status) override
    {
        return Answer(status,
                      view_status::Closable | view_status::Movable | (m_active ? view_status::HoldsEditCommands : 0));
    }

    HRESULT KZ_CALL Commit() override { return m_grid->FinishEditing() ? S_OK : E_FAIL; }
    HRESULT KZ_CALL Destroy() override { return Done(DestroyWindow(Window())); }
    HRESULT KZ_CALL Refresh() override { return S_OK; }
    HRESULT KZ_CALL GetRect(RECT* bounds) override { return Answer(bounds, RectInParent(Window())); }
    HRESULT KZ_CALL SetParent(HWND parent) override { return Done(::SetParent(Window(), parent)); }
    HRESULT KZ_CALL SetFocus() override { return Done(::SetFocus(m_grid->Window())); }
    HRESULT KZ_CALL BringToTop() override { return Done(BringWindowToTop(Window())); }
    HRESULT KZ_CALL GetViewCode(IKZ_String** code) override { return ReturnText(m_code, code); }

    HRESULT KZ_CALL Move(const RECT* bounds) override
    {
        MoveTo(Window(), *bounds);
        MoveTo(m_grid->Window(), ClientRect(Window()));
        return S_OK;
    }

    // The labels' share of the width; 0 until the user has changed it.
    HRESULT KZ_CALL GetViewState(IKZ_String** state) override
    {
        const int percent = m_grid->LabelPercent();
        return ReturnText(std::to_wstring(percent == m_defaultLabelPercent ? 0 : percent), state);
    }

    HRESULT KZ_CALL SetViewState(IKZ_String* state) override
    {
        if (const int percent = ParseInt(TextOf(state)).value_or(0))
            m_grid->SetLabelPercent(percent);
        return S_OK;
    }

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override
    {
        IUnknown* const one[] = {static_cast<IUnknown*>(data), nullptr};
        switch (code) {
        case event::ShowObjectProperties: Show(one); break;
        case event::ShowCommonProperties: Show(static_cast<IUnknown* const*>(data)); break;
        case event::IsViewPresent: *answer = IsOwnCode(data); break;
        case event::ViewActivated: SetActive(false); break;
        case event::BeforeUndo: m_grid->CancelEditing(); break;
        case event::CommitPendingEdits: m_grid->FinishEditing(); break;
        case event::AfterSave: PostMessageW(Window(), kReloadMessage, 0, 0); break;
        case event::ControlsChanged:
        case event::NonVisualObjectsChanged:
        case event::UndoOrRedoDone:
            UpdateCaption();
            m_grid->OnValuesChanged();
            break;
        case event::BringViewForward:
            *answer = IsOwnCode(data);
            if (*answer)
                m_pane->ActivatePane();
            break;
        }
        return S_OK;
    }

protected:
    virtual void Fill()
    {
        m_list->Load(m_objects);
        std::vector<IUnknown*> objects;
        for (const auto& object : m_objects)
            objects.push_back(object.Get());
        objects.push_back(nullptr);
        PropertiesViewRecord record{objects.data(), m_list.Get(), nullptr};
        if (!m_objects.empty())
            Publish(*m_events.Get(), this, event::BindExtraProperties, &record);
        m_list->SetCallback(record.callback);
    }

    virtual void UpdateCaption()
    {
        ComPtr<IMT_TypeQuery> ancestor;
        std::wstring caption = LoadText(text::PropertiesCaption);
        if (m_objects.size() > 1)
            caption = FormatText(text::PropertiesOfSeveral, static_cast<int>(m_objects.size()));
        else if (!m_objects.empty() && SUCCEEDED(m_objects.front()->GetAncestorType(IID_PPV_ARGS(&ancestor))))
            caption = FormatText(text::PropertiesOfObject, NameOf(*m_objects.front().Get()), NameOf(*ancestor.Get()));
        m_pane->SetCaption(caption.c_str());
    }

    ComPtr<IVS_ViewPane> m_pane;
    ComPtr<PropertyList> m_list;
    Objects m_objects;

private:
    template <class Result>
    static HRESULT Done(Result)
    {
        return S_OK;
    }

    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override { Release(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_MEASUREITEM: FromParam<MEASUREITEMSTRUCT>(lParam)->itemHeight = RowHeight(); return TRUE;
        case WM_SETFOCUS: SetFocus(); return 0;
        case WM_DESTROY: OnDestroy(); return 0;
        case kReloadMessage: Reload(); return 0;
        case WM_NOTIFY:
            if (FromParam<NMHDR>(lParam)->code == NM_SETFOCUS)
                SetActive(true);
            return 0;
        default: return KZWnd::WindowProc(message, wParam, lParam);
        }
    }

    void OnDestroy()
    {
        m_events->Unsubscribe(this);
        m_grid->CancelEditing();
        m_objects.clear();
        m_list->Load({});
        m_pane->ViewDestroyed();
        if (m_active)
            Publish(*m_events.Get(), this, event::ActivateRequest);
    }

    bool IsOwnCode(const void* code) const { return code && EqualsNoCase(static_cast<const wchar_t*>(code), m_code); }

    // While this view has the focus, Delete and Cut are not to reach the controls on the surface.
    void SetActive(bool active)
    {
        if (std::exchange(m_active, active) == active)
            return;
        if (active)
            Publish(*m_events.Get(), this, event::ViewActivated, m_code);
        m_pane->StatusChanged();
    }

    void Show(IUnknown* const* objects)
    {
        Objects types;
        for (; objects && *objects; ++objects) {
            if (auto type = QueryAs<IMT_TypeQuery>(*objects))
                types.push_back(std::move(type));
        }
        m_grid->FinishEditing();
        m_objects = std::move(types);
        Reload();
    }

    void Reload()
    {
        m_grid->CancelEditing();
        Fill();
        m_grid->UpdateRows();
        UpdateCaption();
    }

    ComPtr<ISelectionService> m_events;
    const wchar_t* m_code;
    std::optional<PropertyGrid> m_grid;
    int m_defaultLabelPercent = 0;
    bool m_active = false;
};

// Lists the keyed values of the first selected object's class, to be read only.
class ServicesView : public PropertiesView {
public:
    ServicesView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
        : PropertiesView(services, pane, view_code::Services, text::ServicesCaption)
    {
    }

private:
    void Fill() override
    {
        m_list->Load({});
        const auto values = m_objects.empty() ? nullptr : QueryAs<IKZ_PropertySet>(m_objects.front());
        ComPtr<IEnumUnknown> keys;
        if (values)
            values->EnumerateKeys(&keys);
        for (const auto& key : ItemsOf<IKZ_String>(keys.Get())) {
            KZStringPtr value;
            ComPtr<IKZ_PropertyItem> row;
            if (SUCCEEDED(values->Get(key.Get(), value.Out()))
                && SUCCEEDED(m_list->AddProperty(TextOf(key.Get()).data(), L"Style=StaticText", &row)))
                row->SetText(value.Text());
        }
    }

    void UpdateCaption() override {}
};

} // namespace

HRESULT dev_CreatePropertiesView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view)
{
    return MakeCom<PropertiesView>(services, pane)->Open(parent, view);
}

HRESULT dev_CreateServicesView(IKZ_ServiceTable* services, IVS_ViewPane* pane, HWND parent, IVS_ViewWindow** view)
{
    return MakeCom<ServicesView>(services, pane)->Open(parent, view);
}

} // namespace kz
