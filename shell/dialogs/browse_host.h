#pragma once

#include "kz/library/browse_view.h"
#include "support/com_object.h"
#include "support/handles.h"

#include <functional>
#include <string>
#include <vector>

namespace kz {

// An item of a browse view.
struct BrowsePlace {
    static BrowsePlace Of(IKZ_PropertySet* item);

    std::wstring Url() const;
    bool IsFolder() const { return type == browse_type::Folder || type == browse_type::Drive; }

    std::wstring path;
    // Of an application in the library at that path.
    std::wstring object;
    std::wstring type;
    std::wstring label;
};

// A browse view of the library manager in a dialog, with the service table through which it reports.
class BrowseHost : NonCopyable {
public:
    enum class Shape { List, Tree, TreeWithApplications };
    using Handler = std::function<void(EventCode code)>;

    // The view takes the place, and follows that control in the tab order.
    BrowseHost(IKZ_ServiceTable* services, Shape shape, HWND after, const RECT& place, Handler handler);
    ~BrowseHost();

    IKZ_BrowseView* operator->() const { return m_view.Get(); }
    HWND Frame() const { return m_frame; }
    HWND Control() const { return m_control; }

    // An empty folder is the computer.
    bool ShowFolder(const std::wstring& folder) const;
    std::vector<BrowsePlace> Selection() const;

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<ISelectionService> m_events;
    ComPtr<IKZ_Subscriber> m_listener;
    ComPtr<IKZ_BrowseView> m_view;
    HWND m_frame = nullptr;
    HWND m_control = nullptr;
};

} // namespace kz
