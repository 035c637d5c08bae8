#pragma once

#include "platform/runtime/toolbar/dock_strip.h"
#include "platform/runtime/toolbar/toolbar.h"

#include <array>

namespace kz {

// The toolbar manager: owns the toolbars of a frame and of its sheets, and lays the frame out around them.
struct fn_toolthis : NonCopyable {
public:
    // In the order in which they take their bands out of the frame.
    static constexpr ToolbarDock kSides[] = {ToolbarDock::Top, ToolbarDock::Bottom, ToolbarDock::Left,
                                             ToolbarDock::Right};

    fn_toolthis(HWND frame, HWND client, int statusHeight);
    ~fn_toolthis();

    HWND Frame() const { return m_frame; }
    ToolbarLook& Look() { return m_look; }
    DockStrip& Strip(ToolbarDock side) { return *m_strips[static_cast<size_t>(side)]; }

    Toolbar& Add(const KZ_ToolbarInfo& info);
    int RemoveIf(const std::function<bool(Toolbar&)>& unwanted);
    Toolbar* Find(UINT id) const;
    // Those of the frame and of the attached owner.
    std::vector<Toolbar*> ListedToolbars() const;
    // A null owner stands for all.
    void ForEachItem(HWND owner, CommandId command, const std::function<void(Toolbar&, ToolbarItem&)>& visit);

    void Attach(HWND owner, bool always);
    void SetLayoutHook(ToolbarLayoutHook hook, void* data) { m_hook = {hook, data}; }
    void SetStatusHeight(int height) { m_statusHeight = height; }
    void Layout();
    // Lays out and repaints everything after a change of the look.
    void Restyle();
    void Activate(bool active);

    // Gives the toolbar, and those of its kind in other sheets, a new place, and tells the frame.
    void Move(Toolbar& toolbar, ToolbarPlace place);
    void ToggleFloating(Toolbar& toolbar);
    void FreeOuterRow(ToolbarDock side);

    void Refresh(bool askMenu);
    // The state of the command's item in the frame's menu, at the last refresh.
    UINT MenuState(CommandId command) const;
    void SetCommandMenus(std::vector<HMENU> menus) { m_commandMenus = std::move(menus); }

    UINT SetOptions(UINT options) { return std::exchange(m_options, options); }
    void Notify(ToolbarNotification notification, WORD value) const;
    // For what may destroy the toolbar that is asking.
    void NotifyLater(ToolbarNotification notification, WORD value) const;
    void SendCommand(CommandId command);
    void SendColor(CommandId button, COLORREF color) const;
    // Whether a button has sent the command since this was last asked.
    bool TakeSent(CommandId command) { return std::exchange(m_sent, 0) == command; }
    void ShowHelpFor(CommandId command) const;

    bool ShowsTips() const { return m_showTips; }
    void ShowTips(bool show) { m_showTips = show; }
    // The tip shows when the mouse rests in that part of the window.
    void OfferTip(HWND window, const RECT& rect, std::wstring text);
    void RelayToTip(HWND window, POINT point) const;
    void HideTip();

    // The position of vm_ToolbarNextWindow.
    size_t windowCursor = 0;

private:
    bool IsListed(Toolbar& toolbar) const;

    HWND m_frame;
    UINT m_options = 0;
    HWND m_client;
    int m_statusHeight;
    std::pair<ToolbarLayoutHook, void*> m_hook{};
    ToolbarLook m_look;
    std::array<std::unique_ptr<DockStrip>, std::size(kSides)> m_strips;
    std::vector<std::unique_ptr<Toolbar>> m_toolbars;
    ToolbarId m_lastId = 0;
    HWND m_attached = nullptr;
    std::vector<HWND> m_alwaysAttached;
    bool m_layingOut = false;
    bool m_askingMenu = false;
    std::unordered_map<CommandId, UINT> m_menuStates;
    // Asked after the menu bar, for the commands that it leaves out.
    std::vector<HMENU> m_commandMenus;
    CommandId m_sent = 0;
    bool m_showTips = true;
    HWND m_tipWindow = nullptr;
    TOOLINFOW m_tool{};
};

} // namespace kz
