// The open workspace as a tools component reaches it through the generic type library, and the check of the links
// that its pages hold.

#include "kz/shell/message_boxes.h"
#include "kz/shell/target.h"
#include "kz/shell/workspace.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_objects.h"
#include "shell/plugins/resource.h"
#include "support/collections.h"
#include "support/file.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <deque>

namespace kz {
namespace {

class CGS_WorkspaceService final : public AutomationObject<IGSWorkspaceService, generic::LibraryId> {
public:
    explicit CGS_WorkspaceService(IKZ_ServiceTable* services) : m_services(services) {}

    // Fails while no workspace is open.
    HRESULT KZ_CALL GetWorkspace(IDispatch** workspace) override
    {
        if (!workspace)
            return E_POINTER;
        *workspace = nullptr;
        ComPtr<IKZ_Workspace> open;
        KZ_RETURN_IF_FAILED(QueryService(m_services.Get(), open));
        return open->QueryInterface(__uuidof(IWorkspace), reinterpret_cast<void**>(workspace));
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
};

namespace link_status {
constexpr long Fine = 0;
constexpr long MissingFile = 2;
} // namespace link_status

// The file of a "file:" link: what follows the first ':', without the slashes that lead it, in the system's form.
std::wstring FileOfLink(std::wstring_view link)
{
    std::wstring path(link.substr(link.find(L':') + 1));
    path.erase(0, path.find_first_not_of(L"\\/"));
    std::ranges::replace(path, L'/', L'\\');
    return path;
}

class CGS_URLService final : public AutomationObject<IGSURLService, generic::LibraryId> {
public:
    explicit CGS_URLService(IKZ_ServiceTable* services) : m_services(services) {}

    HRESULT KZ_CALL BeginCache() override
    {
        m_caching = true;
        return S_OK;
    }
    HRESULT KZ_CALL EndCache() override
    {
        m_caching = false;
        m_cache.clear();
        return S_OK;
    }
    HRESULT KZ_CALL CheckURL(long, IUnknown* target, BSTR url, long, long* status) override
    {
        if (!status)
            return E_POINTER;
        const std::wstring text(BstrView(url));
        if (m_caching) {
            const auto cached = std::ranges::find(m_cache, text, &Checked::url);
            if (cached != m_cache.end()) {
                *status = cached->status;
                return S_OK;
            }
        }
        *status = Check(target, text);
        if (m_caching) {
            if (m_cache.size() >= kCacheSize)
                m_cache.pop_front();
            m_cache.push_back({text, *status});
        }
        return S_OK;
    }
    HRESULT KZ_CALL Reserved1() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved2() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved3() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved4() override { return S_OK; }

private:
    static constexpr size_t kCacheSize = 100;

    struct Checked {
        std::wstring url;
        long status;
    };

    long Check(IUnknown* target, const std::wstring& text) const
    {
        const auto keys = ParseUrl(text);
        if (!keys)
            return FileExists(text) ? link_status::Fine : link_status::MissingFile;
        const auto service = keys->find(L"service");
        if (service == keys->end() || service->second != L"file")
            return link_status::Fine;
        const std::wstring path = FileOfLink(text);
        if (!FileExists(path))
            return link_status::MissingFile;
        // A page of the site that lies outside its folder is fine as a link, but the user hears of it.
        KZStringPtr root;
        if (const auto web = QueryAs<IKZ_WebTarget>(target);
            web && SUCCEEDED(web->GetRoot(root.Out())) && !StartsWithNoCase(path, root.View())) {
            tagThis* context = RootContextOf(m_services.Get());
            _KZ_UtilMsgBox(context, context ? context->hwndFrame : nullptr, LoadText(IDS_NOT_IN_TARGET).c_str(),
                           MB_ICONINFORMATION, ThisModule(), IDS_START_PAGE_NOT_IN_TARGET);
        }
        return link_status::Fine;
    }

    ComPtr<IKZ_ServiceTable> m_services;
    bool m_caching = false;
    std::deque<Checked> m_cache;
};

} // namespace

HRESULT CreateGenericWorkspaceService(IKZ_ServiceTable* services, IGSWorkspaceService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) CGS_WorkspaceService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreateGenericURLService(IKZ_ServiceTable* services, IGSURLService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) CGS_URLService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
