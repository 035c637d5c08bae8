#include "shell/toolwindows/dock.h"

#include "kz/plugins/host.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/frame.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/util.h"
#include "shell/toolwindows/dock_drag.h"
#include "shell/toolwindows/dock_float.h"
#include "shell/toolwindows/dock_pane.h"
#include "shell/toolwindows/panes.h"
#include "shell/toolwindows/texts.h"
#include "shell/toolwindows/tool_windows.h"
#include "shell/workspace/object_keys.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kLayoutSetting[] = L"Dock";
constexpr wchar_t kTreeAlone[] = L"1 2001 0 1 25 68 0 0 0 0";
constexpr wchar_t kTreeOverClip[] = L"1 2001 0 1 25 68 0 0 0 0 2003 0 1 25 32 0 0 0 0";

// The dock's own cursors.
enum DockCursor : UINT {
    MoveCursor = tool_window_res::MoveCursor,
    SizeUpDownCursor = tool_window_res::SizeUpDownCursor,
    MovingCursor = tool_window_res::MovingCursor,
    SizeLeftRightCursor = tool_window_res::SizeLeftRightCursor
};

void UseCursor(DockCursor id)
{
    SetCursor(LoadCursorW(ThisModule(), MAKEINTRESOURCEW(id)));
}

bool ShowCursorFor(const PaneHit& hit)
{
    if (hit.part == PaneHit::Part::Splitter)
        UseCursor(IsUpright(hit.edge) ? SizeLeftRightCursor : SizeUpDownCursor);
    else if (hit.part == PaneHit::Part::Caption)
        UseCursor(MoveCursor);
    else
        return false;
    return true;
}

POINT ScreenPoint(HWND window, LPARAM mousePosition)
{
    POINT point = PointFrom(mousePosition);
    ClientToScreen(window, &point);
    return point;
}

} // namespace

CDock::CDock(tagThis* context) : m_context(context), m_closeImages(LoadCloseButtonImages()) {}

CDock::~CDock() = default;

void CDock::Initialise()
{
    const bool treeOnly = m_context->InMode(mode::Designer);
    m_layout = DockLayout::Parse(SettingText(kLayoutSetting, treeOnly ? kTreeAlone : kTreeOverClip));
    EnableMessageNavigation(m_context, false);
    m_layout.Normalise(FullScreenSize());
    {
        // Made, moved and shown unpainted, the panes are painted once, with the frame: each window moved while the
        // frame draws would erase and draw its part at once.
        const RedrawLock redraw(m_context->hwndFrame);
        for (const tagDockEntry& entry : std::vector(m_layout.entries)) {
            if (entry.visible && (!treeOnly || entry.id == dock::SystemTree))
                CreatePane(entry.id);
        }
        Apply();
    }
    UpdateWindow(m_context->hwndFrame);
}

// Any other id is that of a plug-in's view, which only the plug-in host can make.
void CDock::CreatePane(int id)
{
    switch (id) {
    case dock::SystemTree: KZ_CreateSystemTree(m_context); break;
    case dock::Output: KZ_CreateOutputWindow(m_context, id); break;
    case dock::Clip: KZ_CreateClipWindow(m_context, id); break;
    default:
        if (const auto name = PluginViewOf(id))
            KZ_CreatePluginWindow(m_context, id, KZStringPtr(*name));
    }
    tagDockEntry& entry = *m_layout.Find(id);
    entry.window = GetDlgItem(m_context->hwndFrame, id);
    m_layout.SetVisible(entry, entry.window != nullptr);
}

Key CDock::PluginViews() const
{
    return FindKeyService(m_context->services, service::MachineKeyReadOnly)
        .Open(std::wstring(L"kzplugins\\services\\") + plugin::kViewServiceKey);
}

std::optional<std::wstring> CDock::PluginViewOf(int id) const
{
    const Key views = PluginViews();
    for (const std::wstring& name : views.KeyNames()) {
        if (views.Open(name).Int(L"ID") == id)
            return name;
    }
    return std::nullopt;
}

DockSide CDock::DefaultSide(int id) const
{
    if (id == dock::Output || id == dock::Clip)
        return DockSide::Bottom;
    if (const auto name = PluginViewOf(id))
        return static_cast<DockSide>(PluginViews().Open(*name).Int(L"Side").value_or(0));
    return DockSide::Left;
}

void CDock::Save() const
{
    if (const std::wstring line = m_layout.Format(); line != SettingText(kLayoutSetting))
        PutSetting(m_context, kLayoutSetting, line.c_str());
}

void CDock::Apply()
{
    m_layout.Normalise(FullScreenSize());
    Save();
    vm_ToolbarLayout(m_context->toolThis);
    ResetFrameMenus(m_context);
}

HRESULT CDock::Layout(RECT* area)
{
    for (tagDockEntry& entry : m_layout.entries) {
        if (entry.side != DockSide::Floating)
            m_floatingFrames.erase(entry.id);
        else if (entry.visible && entry.window)
            LayoutFloating(entry);
        if (entry.window && !entry.visible)
            ShowWindow(entry.window, SW_HIDE);
    }
    for (const auto& [window, rect] : m_layout.Arrange(*area)) {
        MoveTo(window, rect);
        ShowWindow(window, SW_SHOWNA);
    }
    ShowFloatingFrames(!m_drag);
    return S_OK;
}

void CDock::LayoutFloating(tagDockEntry& entry)
{
    const RECT wanted = entry.floating;
    std::unique_ptr<CDockFloat>& frame = m_floatingFrames[entry.id];
    if (!frame)
        frame = std::make_unique<CDockFloat>(*this, m_context->hwndFrame, entry);
    ShowWindow(entry.window, SW_SHOWNA);
    if (const RECT rect = ScreenRect(frame->Window()); !EqualRect(&rect, &wanted))
        MoveTo(frame->Window(), wanted);
}

void CDock::ShowFloatingFrames(bool show) const
{
    for (const tagDockEntry& entry : m_layout.entries) {
        const auto frame = m_floatingFrames.find(entry.id);
        if (frame == m_floatingFrames.end() || !frame->second)
            continue;
        if (const bool shown = show && entry.visible; shown != !!IsWindowVisible(frame->second->Window()))
            ShowWindow(frame->second->Window(), shown ? SW_SHOWNA : SW_HIDE);
    }
}

void CDock::OnFloatingFrameMoved(int id, const RECT& rect)
{
    // A frame that is hidden for a drag must not undo what the drag stores.
    tagDockEntry& entry = *m_layout.Find(id);
    if (!m_drag && entry.side == DockSide::Floating && !EqualRect(&entry.floating, &rect)) {
        entry.floating = rect;
        Save();
    }
}

HRESULT CDock::SetVisible(int id, BOOL visible)
{
    tagDockEntry* entry = m_layout.Find(id);
    if (!entry && !visible)
        return S_OK;
    if (!entry && !(entry = m_layout.Add(id, DefaultSide(id))))
        return E_OUTOFMEMORY;
    if (entry->window && entry->visible == !!visible)
        return S_OK;

    m_layout.SetVisible(*entry, visible);
    if (visible && !entry->window)
        CreatePane(id);
    else if (!visible && entry->window && IsChild(entry->window, GetFocus()))
        SetFocus(m_context->hwndFrame);
    Apply();
    return S_OK;
}

HRESULT CDock::Toggle(int id)
{
    const tagDockEntry* entry = m_layout.Find(id);
    const bool show = !entry || !entry->visible;
    KZ_RETURN_IF_FAILED(SetVisible(id, show));
    if (id != dock::Output)
        return S_OK;

    EnableMessageNavigation(m_context, false);
    ComPtr<IKZ_MessagingView> view;
    const auto messaging = FindService<IKZ_MessagingService>(m_context->services);
    if (show && messaging
        && SUCCEEDED(messaging->GetView(KZStringPtr(KZ_UtilGetDefaultMessageTabName()), nullptr, &view)))
        view->UpdateNavigationMenu();
    return S_OK;
}

HRESULT CDock::GetPaneClientRect(HWND pane, RECT* area)
{
    const tagDockEntry* entry = m_layout.Find(pane);
    return Answer(area, entry ? PaneContentRect(*entry) : ClientRect(pane));
}

HRESULT CDock::GetDockedWindow(int id, HWND* pane)
{
    const tagDockEntry* entry = m_layout.Find(id);
    *pane = entry && IsWindow(entry->window) ? entry->window : nullptr;
    return *pane ? S_OK : E_FAIL;
}

HRESULT CDock::GetHorizontalDominant(BOOL* dominant)
{
    return Answer(dominant, m_layout.horizontalDominant);
}

HRESULT CDock::SetHorizontalDominant(BOOL dominant)
{
    m_layout.horizontalDominant = dominant;
    Apply();
    return S_OK;
}

BOOL CDock::OnPaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    const tagDockEntry* entry = m_layout.Find(pane);
    if (!entry)
        return FALSE;

    switch (message) {
    case WM_PAINT:
        if (entry->side != DockSide::Floating)
            PaintPaneCaption(PaintDC(pane), *entry, m_closeImages.get());
        return entry->side != DockSide::Floating;
    case WM_SETCURSOR: {
        POINT cursor{};
        GetCursorPos(&cursor);
        return LOWORD(lParam) == HTCLIENT && ShowCursorFor(HitTestPane(m_layout, *entry, cursor));
    }
    case WM_LBUTTONDOWN: return OnButtonDown(*entry, ScreenPoint(pane, lParam));
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: return OnDragMessage(message, ScreenPoint(pane, lParam));
    case WM_CONTEXTMENU: return OnContextMenu(*entry, PointFrom(lParam));
    case WM_COMMAND: return wParam == cmd::CloseSheet && SUCCEEDED(SetVisible(entry->id, FALSE));
    default: return FALSE;
    }
}

bool CDock::OnButtonDown(const tagDockEntry& entry, POINT cursor)
{
    switch (const PaneHit hit = HitTestPane(m_layout, entry, cursor); hit.part) {
    case PaneHit::Part::CloseButton:
        BeginDrag(entry.window, MakeClosePress(m_layout, entry.id, m_closeImages.get()), cursor);
        return true;
    case PaneHit::Part::Caption: BeginMove(entry.id, cursor); return true;
    case PaneHit::Part::Splitter:
        BeginDrag(entry.window, MakeSplitterDrag(*m_context, m_layout, entry.id, hit.edge, cursor), cursor);
        return true;
    default: return false;
    }
}

void CDock::BeginMove(int id, POINT cursor, bool modifiersHeld)
{
    ShowFloatingFrames(false);
    UpdateWindow(m_context->hwndFrame);
    UseCursor(MovingCursor);
    BeginDrag(m_layout.Find(id)->window, MakeMoveDrag(*m_context, m_layout, id, cursor, modifiersHeld), cursor);
}

void CDock::BeginDrag(HWND pane, std::unique_ptr<DockDrag> drag, POINT cursor)
{
    SetCapture(pane);
    m_drag = std::move(drag);
    m_drag->Track(cursor);
}

bool CDock::OnDragMessage(UINT message, POINT cursor)
{
    if (!m_drag)
        return false;
    if (message == WM_MOUSEMOVE && GetCapture()) {
        m_drag->Track(cursor);
        return true;
    }

    // Losing the mouse in any other way cancels the drag.
    if (message == WM_LBUTTONUP)
        m_drag->Finish(cursor);
    m_drag.reset();
    ReleaseCapture();
    Apply();
    return true;
}

bool CDock::OnContextMenu(const tagDockEntry& entry, POINT cursor)
{
    // Only the caption and the border offer it; the close button and the inside are the pane's own.
    if (const PaneHit::Part part = HitTestPane(m_layout, entry, cursor).part;
        part == PaneHit::Part::Inside || part == PaneHit::Part::CloseButton)
        return false;
    const UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(tool_window_res::PaneMenu)));
    if (ChooseFromPopupMenu(GetSubMenu(menu.get(), 0), cursor, entry.window) == cmd::CloseSheet)
        SetVisible(entry.id, FALSE);
    return true;
}

HRESULT KZ_CreateDock(tagThis* context)
{
    const auto dock = MakeCom<CDock>(context);
    KZ_RETURN_IF_FAILED(context->services->Register(IID_IKZ_Dock, dock.Get()));
    dock->Initialise();
    return S_OK;
}

} // namespace kz
