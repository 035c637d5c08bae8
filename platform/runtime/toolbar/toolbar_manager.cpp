#include "platform/runtime/toolbar/toolbar_manager.h"

#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// Keeps the ids clear of the context menu's range.
constexpr ToolbarId kLastToolbarId = 0x7FFF;
constexpr WORD kMenuClosed = 0xFFFF;

void CollectStates(HMENU menu, std::unordered_map<CommandId, UINT>& states)
{
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        MENUITEMINFOW item = {sizeof item, MIIM_ID | MIIM_STATE | MIIM_SUBMENU};
        GetMenuItemInfoW(menu, position, TRUE, &item);
        if (item.hSubMenu) {
            CollectStates(item.hSubMenu, states);
        } else {
            states.try_emplace(item.wID, (item.fState & MFS_DISABLED ? button_state::Disabled : 0)
                                             | (item.fState & MFS_CHECKED ? button_state::Checked : 0));
        }
    }
}

} // namespace

fn_toolthis::fn_toolthis(HWND frame, HWND client, int statusHeight)
    : m_frame(frame), m_client(client), m_statusHeight(statusHeight)
{
    for (const ToolbarDock side : kSides)
        m_strips[static_cast<size_t>(side)] = std::make_unique<DockStrip>(*this, side);
}

fn_toolthis::~fn_toolthis()
{
    m_toolbars.clear();
    if (IsWindow(m_tipWindow))
        DestroyWindow(m_tipWindow);
}

Toolbar& fn_toolthis::Add(const KZ_ToolbarInfo& info)
{
    do {
        m_lastId = m_lastId % kLastToolbarId + 1;
    } while (Find(m_lastId));
    return *m_toolbars.emplace_back(std::make_unique<Toolbar>(*this, m_lastId, info, Strip(ToolbarDock::Top).Window()));
}

int fn_toolthis::RemoveIf(const std::function<bool(Toolbar&)>& unwanted)
{
    // Destroying a control sends messages that may lead back here, so the list is put in order first.
    const auto tail = std::ranges::stable_partition(m_toolbars, [&](const auto& each) { return !unwanted(*each); });
    const std::vector removed(std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
    m_toolbars.erase(tail.begin(), tail.end());
    return static_cast<int>(removed.size());
}

Toolbar* fn_toolthis::Find(UINT id) const
{
    const auto found = std::ranges::find(m_toolbars, id, &Toolbar::Id);
    return found != m_toolbars.end() ? found->get() : nullptr;
}

void fn_toolthis::Attach(HWND owner, bool always)
{
    if (!always)
        m_attached = owner;
    else if (owner && std::ranges::find(m_alwaysAttached, owner) == m_alwaysAttached.end())
        m_alwaysAttached.push_back(owner);
}

bool fn_toolthis::IsListed(Toolbar& toolbar) const
{
    const HWND owner = toolbar.Info().owner;
    return toolbar.IsAvailable()
           && (owner == m_frame || owner == m_attached
               || std::ranges::find(m_alwaysAttached, owner) != m_alwaysAttached.end());
}

std::vector<Toolbar*> fn_toolthis::ListedToolbars() const
{
    std::vector<Toolbar*> listed;
    for (const auto& toolbar : m_toolbars) {
        if (IsListed(*toolbar))
            listed.push_back(toolbar.get());
    }
    return listed;
}

void fn_toolthis::ForEachItem(HWND owner, CommandId command, const std::function<void(Toolbar&, ToolbarItem&)>& visit)
{
    for (const auto& toolbar : m_toolbars) {
        if (owner && toolbar->Info().owner != owner)
            continue;
        for (ToolbarItem& item : toolbar->Items()) {
            if (item.command == command)
                visit(*toolbar, item);
        }
    }
}

void fn_toolthis::Layout()
{
    if (m_layingOut || !IsWindow(m_frame) || IsIconic(m_frame))
        return;
    const ScopedValue layingOut(m_layingOut, true);

    std::map<ToolbarDock, std::vector<Toolbar*>> shown;
    for (const auto& toolbar : m_toolbars) {
        if (IsListed(*toolbar) && toolbar->Place().visible)
            shown[toolbar->Place().dock].push_back(toolbar.get());
        else
            toolbar->Hide();
    }
    RECT area = ClientRect(m_frame);
    area.bottom -= m_statusHeight;
    for (const ToolbarDock side : kSides)
        Strip(side).Layout(shown[side], area);
    if (IsWindowVisible(m_frame))
        std::ranges::for_each(shown[ToolbarDock::Floating], &Toolbar::ShowFloating);
    if (m_hook.first)
        m_hook.first(m_hook.second, &area);
    MoveTo(m_client, area);
}

void fn_toolthis::Restyle()
{
    Layout();
    for (const auto& toolbar : m_toolbars)
        InvalidateRect(toolbar->Window(), nullptr, FALSE);
}

void fn_toolthis::Activate(bool active)
{
    for (Toolbar* toolbar : ListedToolbars()) {
        if (toolbar->Place().dock == ToolbarDock::Floating && IsWindowVisible(toolbar->Window()))
            SendMessageW(GetParent(toolbar->Window()), WM_NCACTIVATE, active, 0);
    }
}

void fn_toolthis::Move(Toolbar& toolbar, ToolbarPlace place)
{
    if (toolbar.Place().dock != ToolbarDock::Floating)
        place.previousDock = toolbar.Place().dock;
    for (const auto& each : m_toolbars) {
        if (each->Info().kind != toolbar.Info().kind)
            continue;
        const SIZE ownSize = each->Place().floatSize;
        each->Place() = place;
        if (each->Info().set != toolbar.Info().set)
            each->Place().floatSize = ownSize;
    }
    Layout();
    Notify(ToolbarNotification::Placed, toolbar.Id());
}

void fn_toolthis::ToggleFloating(Toolbar& toolbar)
{
    const ToolbarPlace& place = toolbar.Place();
    const bool floats = place.dock == ToolbarDock::Floating;
    const ToolbarDock back = place.previousDock == ToolbarDock::Floating ? ToolbarDock::Top : place.previousDock;
    vm_ToolbarDock(this, toolbar.Id(), floats ? back : ToolbarDock::Floating);
}

void fn_toolthis::FreeOuterRow(ToolbarDock side)
{
    for (const auto& toolbar : m_toolbars) {
        if (toolbar->Place().dock != side || toolbar->Place().row < 0)
            continue;
        ++toolbar->Place().row;
        Notify(ToolbarNotification::Placed, toolbar->Id());
    }
}

void fn_toolthis::Refresh(bool askMenu)
{
    if (askMenu && !m_askingMenu) {
        const ScopedValue asking(m_askingMenu, true);
        SendMessageW(m_frame, WM_INITMENU, AsParam(GetMenu(m_frame)), 0);
    }
    m_menuStates.clear();
    CollectStates(GetMenu(m_frame), m_menuStates);
    for (const HMENU menu : m_commandMenus) {
        if (IsMenu(menu))
            CollectStates(menu, m_menuStates);
    }
    for (Toolbar* toolbar : ListedToolbars()) {
        for (ToolbarItem& item : toolbar->Items()) {
            const UINT state = MenuState(item.action);
            if (std::exchange(item.menuState, state) != state)
                toolbar->Update(item);
        }
    }
}

UINT fn_toolthis::MenuState(CommandId command) const
{
    const auto found = m_menuStates.find(command);
    return command != 0 && found != m_menuStates.end() ? found->second : button_state::Normal;
}

void fn_toolthis::Notify(ToolbarNotification notification, WORD value) const
{
    if (!(m_options & toolbar_option::NotifiesFrame))
        return;
    SendMessageW(m_frame, WM_COMMAND, MAKEWPARAM(value, notification), AsParam(m_strips.front()->Window()));
}

void fn_toolthis::NotifyLater(ToolbarNotification notification, WORD value) const
{
    if (!(m_options & toolbar_option::NotifiesFrame))
        return;
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(value, notification), AsParam(m_strips.front()->Window()));
}

void fn_toolthis::SendCommand(CommandId command)
{
    m_sent = command;
    PostMessageW(m_frame, WM_COMMAND, command, 0);
}

void fn_toolthis::SendColor(CommandId button, COLORREF color) const
{
    ToolbarColorChoice choice = {{m_frame, button, ToolbarColorChoice::kCode}, color};
    SendMessageW(m_frame, WM_NOTIFY, button, AsParam(&choice));
}

void fn_toolthis::ShowHelpFor(CommandId command) const
{
    SendMessageW(m_frame, WM_MENUSELECT, MAKEWPARAM(command, command != 0 ? 0 : kMenuClosed), 0);
}

void fn_toolthis::OfferTip(HWND window, const RECT& rect, std::wstring text)
{
    HideTip();
    if (!m_showTips || text.empty())
        return;
    if (!m_tipWindow) {
        m_tipWindow = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      0, 0, 0, 0, m_frame, nullptr, ThisModule(), nullptr);
    }
    m_tool = {TTTOOLINFOW_V2_SIZE, 0, window, 1, rect, nullptr, text.data()};
    SendMessageW(m_tipWindow, TTM_ADDTOOLW, 0, AsParam(&m_tool));
    m_tool.lpszText = nullptr;
}

void fn_toolthis::RelayToTip(HWND window, POINT point) const
{
    MSG move = {window, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y)};
    if (m_tool.hwnd == window)
        SendMessageW(m_tipWindow, TTM_RELAYEVENT, 0, AsParam(&move));
}

void fn_toolthis::HideTip()
{
    if (m_tool.hwnd)
        SendMessageW(m_tipWindow, TTM_DELTOOLW, 0, AsParam(&m_tool));
    m_tool = {};
}

} // namespace kz
