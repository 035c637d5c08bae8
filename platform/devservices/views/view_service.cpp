#include "platform/devservices/views/view_service.h"

#include "kz/runtime/commands.h"
#include "platform/devservices/views/pane_menu.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {
namespace {

using Kind = LayoutEntry::Kind;

UINT CloseRequestedMessage()
{
    static const UINT message = RegisterWindowMessageW(L"KZViewService.CloseRequested");
    return message;
}

// The tab container that holds a view of the code.
const LayoutEntry* TabsHolding(const LayoutEntry& entry, const std::wstring& code)
{
    for (const LayoutEntry& child : entry.children) {
        if (entry.kind == Kind::Tabs && child.code == code)
            return &entry;
        if (const LayoutEntry* tabs = TabsHolding(child, code))
            return tabs;
    }
    return nullptr;
}

long AreaOfBounds(const PaneNode* node)
{
    return (node->bounds.right - node->bounds.left) * (node->bounds.bottom - node->bounds.top);
}

void ActivateNeighbour(const std::vector<ComPtr<ViewPane>>& panes, const ViewPane* current, int step)
{
    const auto count = std::ssize(panes);
    const auto index = std::ranges::find(panes, current, &ComPtr<ViewPane>::Get) - panes.begin();
    if (count > 0)
        ComPtr(panes[(index + step + count) % count])->ActivatePane();
}

} // namespace

ViewService::ViewService(ComPtr<ISelectionService> selection, HWND host)
    : m_selection(std::move(selection)), m_host(host), m_areas{DockArea::CreateDocked(*this, host)}
{
}

ViewService::~ViewService()
{
    if (!m_areas.empty())
        DestroyWindow(m_areas.front()->Window());
}

HRESULT ViewService::SetViewFactory(IVS_ViewFactory* factory)
{
    m_factory = factory;
    return S_OK;
}

HRESULT ViewService::CloseAll()
{
    // Every pane leaves the tree first, so that a dying view hands its commands to none of the others.
    const Panes panes = AllPanes();
    for (const auto& pane : panes) {
        AreaOf(*pane.Get())->Tree().Remove(*pane.Get());
        pane->Place({}, false);
    }
    for (DockArea* area : m_areas)
        area->Arrange();
    for (const auto& pane : panes)
        pane->Dispose();
    m_closeRequests.clear();
    CloseEmptyFrames();
    return S_OK;
}

HRESULT ViewService::ShowView(const wchar_t* code, ViewPlacement placement, IVS_ViewWindow** view)
{
    if (view)
        *view = nullptr;
    if (!code || !m_factory)
        return E_FAIL;
    CloseRequested();
    ComPtr<ViewPane> pane = PaneOfCode(code);
    if (!pane) {
        pane = MakeCom<ViewPane>(static_cast<PaneOwner&>(*this), m_areas.front()->Window(), code, 0);
        Insert(*pane.Get(), PlaceFor(code, placement));
        if (const HRESULT result = pane->CreateView(*m_factory.Get(), L""); FAILED(result)) {
            Close(*pane.Get());
            return result;
        }
    }
    pane->ActivatePane();
    return view ? pane->GetView(view) : S_OK;
}

HRESULT ViewService::LoadLayout(const wchar_t* text)
{
    if (!m_factory)
        return E_UNEXPECTED;
    if (const std::optional<Layout> layout = ParseLayout(text ? text : L""))
        return Replace(*layout);
    if (m_defaultLayout && AllPanes().empty())
        Build(*m_defaultLayout);
    return E_INVALIDARG;
}

HRESULT ViewService::GetLayout(IKZ_String** text)
{
    Layout layout;
    for (DockArea* area : m_areas) {
        std::optional<LayoutEntry> content = area->Tree().Describe();
        if (area == m_areas.front()) {
            layout.docked = std::move(content);
        } else if (content) {
            layout.floating.push_back({std::move(*content)});
            GetWindowRect(area->Window(), &layout.floating.back().bounds);
        }
    }
    return shr_StrObjCreate(WriteLayout(layout).c_str(), text);
}

HRESULT ViewService::PreTranslate(UINT message, WPARAM wParam, LPARAM /*lParam*/, LRESULT* result)
{
    *result = 0;
    if (m_areas.empty())
        return S_OK;
    if (message == WM_SIZE)
        MoveTo(m_areas.front()->Window(), ClientRect(m_host));
    else if (message == WM_COMMAND)
        *result = OnCommand(LOWORD(wParam));
    else if (message == msg::SheetActivated || message == msg::SheetDeactivated)
        ShowFrames(message == msg::SheetActivated);
    else if (message == CloseRequestedMessage())
        CloseRequested();
    else if (ViewPane* pane = message == WM_SETFOCUS ? ActivePane() : nullptr)
        pane->ActivatePane();
    return S_OK;
}

HRESULT ViewService::FindView(const wchar_t* code, IVS_ViewWindow** view)
{
    *view = nullptr;
    ViewPane* pane = PaneOfCode(code);
    return pane ? pane->GetView(view) : S_FALSE;
}

HRESULT ViewService::HasView(IVS_ViewWindow* view, BOOL* present)
{
    *present = view && std::ranges::any_of(AllPanes(), [&](const auto& pane) { return pane->View() == view; });
    return S_OK;
}

HRESULT ViewService::SetLayout(const wchar_t* /*name*/, const wchar_t* defaultLayout)
{
    m_defaultLayout = ParseLayout(defaultLayout ? defaultLayout : L"");
    return m_defaultLayout ? S_OK : E_INVALIDARG;
}

HRESULT ViewService::UpdateLayoutsMenu(HMENU menu)
{
    // The item keeps its text and its place, and opens the layouts from then on.
    if (wchar_t text[64]; GetMenuStringW(menu, cmd::Layouts, text, std::size(text), MF_BYCOMMAND) > 0) {
        const HMENU layouts = CreatePopupMenu();
        AppendMenuW(layouts, MF_STRING, cmd::DefaultLayout, L"(&Default)");
        if (!ModifyMenuW(menu, cmd::Layouts, MF_BYCOMMAND | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(layouts),
                         text))
            DestroyMenu(layouts);
    }
    EnableMenuItem(menu, cmd::DefaultLayout, m_defaultLayout ? MF_ENABLED : MF_GRAYED);
    return S_OK;
}

void ViewService::RequestClose(ViewPane& pane)
{
    m_closeRequests.emplace_back(&pane);
    PostMessageW(m_host, CloseRequestedMessage(), 0, 0);
}

void ViewService::Reveal(ViewPane& pane)
{
    if (DockArea* area = m_building ? nullptr : AreaOf(pane))
        area->Reveal(pane);
}

void ViewService::OnPaneChanged(ViewPane& pane)
{
    DockArea* area = AreaOf(pane);
    if (!area)
        return;
    InvalidateRect(area->Window(), nullptr, FALSE);
    if (area != m_areas.front())
        SetWindowTextW(area->Window(), pane.TabText().c_str());
}

void ViewService::CloseIfCommitted(ViewPane& pane)
{
    const ComPtr<IVS_ViewWindow> view = pane.View();
    if (!view || (pane.HasStatus(view_status::Closable) && SUCCEEDED(view->Commit())))
        Close(pane);
}

void ViewService::DragPane(ViewPane& pane, POINT start)
{
    if (const auto destination = TrackPaneDrag(pane, start, std::vector(m_areas)))
        Move(pane, *destination);
}

void ViewService::ShowPaneMenu(ViewPane& pane, POINT point)
{
    DockArea& area = *AreaOf(pane);
    const HMENU menu = LoadMenuW(ThisModule(), MAKEINTRESOURCEW(pane_menu::Menu));
    DeleteMenu(menu, &area == m_areas.front() ? pane_menu::Dock : pane_menu::Float, MF_BYCOMMAND);
    CheckMenuItem(menu, pane_menu::Maximize, area.HasMaximizedPane() ? MF_CHECKED : MF_UNCHECKED);
    UpdateLayoutsMenu(menu);
    const UINT choice = TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0,
                                       area.Window(), nullptr);
    DestroyMenu(menu);

    PaneDestination floating;
    GetWindowRect(pane.Window(), &floating.bounds);
    switch (choice) {
    case pane_menu::Float: Move(pane, floating); break;
    case pane_menu::Dock: Move(pane, PlaceFor(pane.Code(), ViewPlacement::Side)); break;
    case pane_menu::Maximize: area.ToggleMaximized(pane); break;
    case pane_menu::Close: CloseIfCommitted(pane); break;
    default: OnCommand(choice);
    }
}

void ViewService::OnAreaDestroyed(DockArea& area)
{
    if (&area == m_areas.front()) {
        CloseAll();
        m_factory.Reset();
    }
    for (const auto& pane : AllPanes()) {
        if (AreaOf(*pane.Get()) == &area) {
            area.Tree().Remove(*pane.Get());
            pane->Dispose();
        }
    }
    std::erase(m_areas, &area);
}

bool ViewService::OnCommand(UINT command)
{
    switch (command) {
    case cmd::NextViewPane: StepPane(1); return true;
    case cmd::PreviousViewPane: StepPane(-1); return true;
    case cmd::NextViewTab: StepTab(1); return true;
    case cmd::PreviousViewTab: StepTab(-1); return true;
    case cmd::DefaultLayout:
        if (m_defaultLayout)
            Replace(*m_defaultLayout);
        return true;
    default: return false;
    }
}

HRESULT ViewService::Replace(const Layout& layout)
{
    const Panes panes = AllPanes();
    if (panes.empty()) {
        Build(layout);
        return S_OK;
    }
    const auto publish = [&](EventCode code) { return m_selection ? Publish(*m_selection.Get(), nullptr, code) : 0; };
    const bool agreed = publish(event::BeforeLayoutChange) == 0 && std::ranges::all_of(panes, [](const auto& pane) {
                            return !pane->View() || SUCCEEDED(pane->View()->Commit());
                        });
    if (agreed) {
        CloseAll();
        Build(layout);
    }
    publish(event::AfterLayoutChange);
    return agreed ? S_OK : E_ABORT;
}

// The panes are arranged before their views are made, so that each view starts at its final size.
void ViewService::Build(const Layout& layout)
{
    std::vector<std::pair<ComPtr<ViewPane>, std::wstring>> states;
    const auto fill = [&](DockArea& area, const LayoutEntry& content) {
        area.Tree().Build(content, [&](const LayoutEntry& view) {
            auto pane = MakeCom<ViewPane>(static_cast<PaneOwner&>(*this), area.Window(), view.code, view.flag);
            return states.emplace_back(pane, view.state).first;
        });
        area.Arrange();
    };
    if (layout.docked)
        fill(*m_areas.front(), *layout.docked);
    for (const FloatingEntry& frame : layout.floating)
        fill(*m_areas.emplace_back(DockArea::CreateFloating(*this, m_host, frame.bounds)), frame.content);

    m_building = true;
    for (const auto& [pane, state] : states) {
        if (FAILED(pane->CreateView(*m_factory.Get(), state)))
            Close(*pane.Get());
    }
    m_building = false;
    CloseEmptyFrames();

    const Panes shown = ShownPanes();
    const auto preferred = std::ranges::find_if(shown, [](const auto& pane) { return pane->Flag() != 0; });
    if (!shown.empty()) {
        SetFocus(nullptr);
        (preferred == shown.end() ? shown.front() : *preferred)->ActivatePane();
    }
}

PaneDestination ViewService::PlaceFor(const std::wstring& code, ViewPlacement placement) const
{
    PaneDestination place;
    place.area = m_areas.front();
    const bool hasDefault = m_defaultLayout && m_defaultLayout->docked;
    if (const LayoutEntry* tabs = hasDefault ? TabsHolding(*m_defaultLayout->docked, code) : nullptr) {
        for (const LayoutEntry& sibling : tabs->children) {
            ViewPane* pane = PaneOfCode(sibling.code);
            if (pane && AreaOf(*pane) == place.area) {
                place.neighbour = pane;
                return place;
            }
        }
    }
    const std::vector<PaneNode*> stacks = place.area->Tree().Stacks();
    if (placement == ViewPlacement::Main && !stacks.empty())
        place.neighbour = &std::ranges::max(stacks, {}, AreaOfBounds)->ShownPane();
    else if (placement == ViewPlacement::Side)
        place.side = DockSide::Right;
    else
        place.side = placement == ViewPlacement::Top ? DockSide::Top : DockSide::Bottom;
    return place;
}

void ViewService::Insert(ViewPane& pane, const PaneDestination& destination)
{
    DockArea* area = destination.area;
    if (!area)
        area = m_areas.emplace_back(DockArea::CreateFloating(*this, m_host, destination.bounds));
    PaneNode* neighbour = destination.neighbour ? area->Tree().StackOf(*destination.neighbour.Get()) : nullptr;
    SetParent(pane.Window(), area->Window());
    area->Tree().Insert(&pane, neighbour, destination.side);
    area->Arrange();
    area->Reveal(pane);
    OnPaneChanged(pane);
}

void ViewService::Detach(ViewPane& pane)
{
    if (DockArea* area = AreaOf(pane)) {
        area->Tree().Remove(pane);
        area->Arrange();
    }
}

void ViewService::Move(ViewPane& pane, const PaneDestination& destination)
{
    const bool areaIsGone = destination.area && std::ranges::count(m_areas, destination.area) == 0;
    if (areaIsGone || !AreaOf(pane))
        return;
    Detach(pane);
    Insert(pane, destination);
    CloseEmptyFrames();
    pane.ActivatePane();
}

void ViewService::Close(ViewPane& pane)
{
    const ComPtr<ViewPane> keepAlive(&pane);
    const bool hadFocus = pane.HasFocus();
    Detach(pane);
    pane.Dispose();
    CloseEmptyFrames();
    if (ViewPane* next = hadFocus ? ActivePane() : nullptr)
        next->ActivatePane();
}

void ViewService::CloseRequested()
{
    for (const auto& pane : std::exchange(m_closeRequests, {})) {
        if (AreaOf(*pane.Get()))
            Close(*pane.Get());
    }
}

void ViewService::CloseEmptyFrames()
{
    for (DockArea* area : std::vector(m_areas)) {
        if (area != m_areas.front() && area->Tree().IsEmpty())
            DestroyWindow(area->Window());
    }
}

void ViewService::ShowFrames(bool show)
{
    for (const DockArea* area : std::span(m_areas).subspan(1))
        ShowWindow(area->Window(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void ViewService::StepPane(int step)
{
    ActivateNeighbour(ShownPanes(), ActivePane(), step);
}

void ViewService::StepTab(int step)
{
    if (const ViewPane* pane = ActivePane())
        ActivateNeighbour(AreaOf(*pane)->Tree().StackOf(*pane)->panes, pane, step);
}

ViewService::Panes ViewService::AllPanes() const
{
    Panes panes;
    for (DockArea* area : m_areas) {
        for (const PaneNode* stack : area->Tree().Stacks())
            panes.insert(panes.end(), stack->panes.begin(), stack->panes.end());
    }
    return panes;
}

ViewService::Panes ViewService::ShownPanes() const
{
    Panes panes = AllPanes();
    std::erase_if(panes, [](const auto& pane) { return !IsPaneShown(*pane.Get()); });
    return panes;
}

ViewPane* ViewService::PaneOfCode(std::wstring_view code) const
{
    const Panes panes = AllPanes();
    const auto found = std::ranges::find_if(panes, [&](const auto& pane) { return pane->Code() == code; });
    return found == panes.end() ? nullptr : found->Get();
}

// The pane with the focus, else the one whose view holds the edit commands, else the first.
ViewPane* ViewService::ActivePane() const
{
    const Panes panes = ShownPanes();
    const auto rank = [](const auto& pane) {
        return std::pair(pane->HasFocus(), pane->HasStatus(view_status::HoldsEditCommands));
    };
    return panes.empty() ? nullptr : std::ranges::max_element(panes, {}, rank)->Get();
}

DockArea* ViewService::AreaOf(const ViewPane& pane) const
{
    const auto found = std::ranges::find_if(m_areas, [&](DockArea* area) { return area->Tree().StackOf(pane); });
    return found == m_areas.end() ? nullptr : *found;
}

HRESULT dev_CreateViewService(IKZ_ServiceTable* services, HWND host, IViewService** service)
{
    *service = nullptr;
    if (!services || !IsWindow(host))
        return E_INVALIDARG;
    ComPtr<ISelectionService> selection;
    QueryService(services, selection);
    *service = MakeCom<ViewService>(selection, host).Detach();
    return S_OK;
}

} // namespace kz
