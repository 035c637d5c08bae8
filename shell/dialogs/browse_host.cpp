#include "shell/dialogs/browse_host.h"

#include "support/collections.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

class Listener : public ComObject<IKZ_Subscriber> {
public:
    explicit Listener(BrowseHost::Handler handler) : m_handler(std::move(handler)) {}

    HRESULT KZ_CALL Notify(EventCode code, void*, LONG*) override
    {
        m_handler(code);
        return S_OK;
    }

private:
    BrowseHost::Handler m_handler;
};

} // namespace

BrowsePlace BrowsePlace::Of(IKZ_PropertySet* item)
{
    const auto property = [item](const wchar_t* name) {
        KZStringPtr value;
        item->Get(KZStringPtr(name), value.Out());
        return value.ToString();
    };
    UrlKeys keys = ParseUrl(property(L"URL")).value_or(UrlKeys());
    return {keys[L"path"], keys[L"object"], property(L"Type"), property(L"Label")};
}

std::wstring BrowsePlace::Url() const
{
    return object.empty() ? FormatUrl({{L"service", L"file"}, {L"path", path}})
                          : FormatUrl({{L"service", L"kzl"}, {L"path", path}, {L"object", object}});
}

BrowseHost::BrowseHost(IKZ_ServiceTable* services, Shape shape, HWND after, const RECT& place, Handler handler)
    : m_listener(MakeCom<Listener>(std::move(handler)))
{
    shr_ServiceTableCreateChild(services, &m_services);
    dev_CreateSelectionService(&m_events);
    m_services->Register(IID_ISelectionService, m_events.Get());
    m_events->Subscribe(m_listener.Get());

    if (shape == Shape::List)
        lib_CreateBrowseViewEx(m_services.Get(), GetParent(after), &m_view);
    else
        lib_CreateBrowseView(m_services.Get(), GetParent(after), shape == Shape::TreeWithApplications, &m_view);
    m_view->GetWindows(&m_frame, &m_control);
    SetWindowPos(m_frame, after, place.left, place.top, Width(place), Height(place), SWP_NOACTIVATE);
}

BrowseHost::~BrowseHost()
{
    m_events->Unsubscribe(m_listener.Get());
    m_services->RevokeAll();
}

bool BrowseHost::ShowFolder(const std::wstring& folder) const
{
    ComPtr<IKZ_PropertySet> item;
    return SUCCEEDED(lib_BindUrl(KZStringPtr(BrowsePlace{folder}.Url()), &item))
           && SUCCEEDED(m_view->ShowItem(item.Get()));
}

std::vector<BrowsePlace> BrowseHost::Selection() const
{
    ComPtr<IEnumUnknown> items;
    m_view->EnumSelection(&items);
    std::vector<BrowsePlace> places;
    for (const auto& item : ItemsOf<IKZ_PropertySet>(items.Get()))
        places.push_back(BrowsePlace::Of(item.Get()));
    return places;
}

} // namespace kz
