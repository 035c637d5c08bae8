// The environment as a whole, as a tools component sees it through the generic type library, and the events that it
// tells the component's sinks: idle time, font changes, saved objects, and the class and tag library paths.

#include "kz/devservices/idle.h"
#include "kz/devservices/selection.h"
#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "kz/shell/util.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/event_point.h"
#include "shell/plugins/event_source.h"
#include "shell/plugins/plugin_objects.h"
#include "support/collections.h"
#include "support/services.h"

namespace kz {
namespace {

class CGS_ApplicationService;
// The application service that the shell handed to a tools component, while it is advised.
CGS_ApplicationService* g_advised = nullptr;

using GeneralPoint = EventPoint<IGSApplicationEvents>;
using ClassPathPoint = EventPoint<IGSClassPathEvents>;
using TagLibraryPoint = EventPoint<IGSTagLibraryPathEvents>;

// The URL of a saved object: its service, library and entry.
std::wstring SavedEntryUrl(tagThis* context, const tagLibEntry& entry)
{
    UrlKeys keys{{L"path", entry.library}};
    if (const wchar_t* service = KZ_PainterServiceName(context, entry.painterCommand))
        keys[L"service"] = service;
    if (entry.name[0])
        keys[L"entry"] = entry.name;
    return FormatUrl(keys);
}

class CGS_ApplicationService final : public EventSource<IGSApplicationService, generic::LibraryId> {
public:
    explicit CGS_ApplicationService(IKZ_ServiceTable* services) : EventSource(services) {}

    HRESULT KZ_CALL GetTitle(BSTR* title) override { return ApplicationTitle(m_services.Get(), title); }
    HRESULT KZ_CALL GetOleWindow(IOleWindow** window) override
    {
        const tagThis* context = RootContextOf(m_services.Get());
        return KZ_CreateOleWindow(m_services.Get(), context ? context->hwndFrame : nullptr, window);
    }
    HRESULT KZ_CALL GetFont(LONG_PTR* font) override { return ApplicationFont(m_services.Get(), font); }
    HRESULT KZ_CALL OpenURL(BSTR url) override { return OpenApplicationUrl(m_services.Get(), url); }
    HRESULT KZ_CALL GetRegistry(IPropertySet** registry) override
    {
        if (!registry)
            return E_POINTER;
        *registry = nullptr;
        ComPtr<IKZ_Key> key;
        KZ_RETURN_IF_FAILED(QueryService(m_services.Get(), service::UserKey, key));
        return KZ_CreatePropertySet(m_services.Get(), key.Get(), registry);
    }

    // IConnectionPointContainer: the points exist from the advice on.
    HRESULT KZ_CALL EnumConnectionPoints(IEnumConnectionPoints** points) override
    {
        std::vector<ComPtr<IConnectionPoint>> all;
        if (m_general)
            all = {m_general.Get(), m_classPath.Get(), m_tagLibrary.Get()};
        return CreateCom<PointEnumerator>(points, std::move(all));
    }
    HRESULT KZ_CALL FindConnectionPoint(REFIID id, IConnectionPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (id == __uuidof(IGSApplicationEvents) && m_general)
            return m_general.CopyTo(point);
        if (id == __uuidof(IGSClassPathEvents) && m_classPath)
            return m_classPath.CopyTo(point);
        if (id == __uuidof(IGSTagLibraryPathEvents) && m_tagLibrary)
            return m_tagLibrary.CopyTo(point);
        return CONNECT_E_NOCONNECTION;
    }

    // IKZ_IdleRequest
    HRESULT KZ_CALL OnIdle(UINT) override
    {
        if (m_general)
            m_general->Fire([](IGSApplicationEvents* sink) { return sink->OnIdle(0); });
        return S_OK;
    }

    HRESULT Advise()
    {
        if (!m_general) {
            *m_general.GetAddressOf() = new GeneralPoint(this);
            *m_classPath.GetAddressOf() = new ClassPathPoint(this);
            *m_tagLibrary.GetAddressOf() = new TagLibraryPoint(this);
        }
        g_advised = this;
        return StartEvents();
    }
    void Unadvise()
    {
        if (g_advised == this)
            g_advised = nullptr;
        StopEvents();
    }

private:
    ~CGS_ApplicationService() override
    {
        Unadvise();
        if (m_general) {
            m_general->Orphan();
            m_classPath->Orphan();
            m_tagLibrary->Orphan();
        }
    }

    void OnShellEvent(EventCode code, void* data) override
    {
        if (!m_general)
            return;
        switch (code) {
        case event::DisplayFontChanged: {
            const auto font = reinterpret_cast<LONG_PTR>(data);
            m_general->Fire([font](IGSApplicationEvents* sink) { return sink->OnFontChanged(font); });
            return;
        }
        case event::EntrySaved: {
            const auto* entry = static_cast<const tagLibEntry*>(data);
            tagThis* context = RootContextOf(m_services.Get());
            if (!entry || !context)
                return;
            const UniqueBstr url = MakeBstr(SavedEntryUrl(context, *entry));
            m_general->Fire([&url](IGSApplicationEvents* sink) { return sink->OnObjectSaved(url.get()); });
            return;
        }
        case event::ClassPathChanged:
            m_classPath->Fire([](IGSClassPathEvents* sink) { return sink->OnClassPathChanged(); });
            return;
        case event::TagLibraryPathChanged:
            m_tagLibrary->Fire([](IGSTagLibraryPathEvents* sink) { return sink->OnTagLibraryPathChanged(); });
            return;
        default: return;
        }
    }

    ComPtr<GeneralPoint> m_general;
    ComPtr<ClassPathPoint> m_classPath;
    ComPtr<TagLibraryPoint> m_tagLibrary;
};

} // namespace

HRESULT CreateGenericApplicationService(IKZ_ServiceTable* services, IGSApplicationService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) CGS_ApplicationService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

HRESULT AdviseGenericApplication(IGSApplicationService* service)
{
    return service ? static_cast<CGS_ApplicationService*>(service)->Advise() : E_POINTER;
}

void UnadviseGenericApplication(IUnknown* service)
{
    if (!g_advised || !service)
        return;
    const auto identity = QueryAs<IUnknown>(service);
    if (identity.Get() == g_advised->Identity())
        g_advised->Unadvise();
}

} // namespace kz
