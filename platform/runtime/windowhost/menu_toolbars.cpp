/*
 * Puts a menu's toolbar buttons and controls on a strip window, docked along one side of the
 * owning window or floating. Show takes the menu and settings, makes or drops the strip and
 * rebuilds the buttons; Place then lays them out and answers the client area that is left. m_items
 * ties buttons to script objects, and m_controls keeps the live controls across rebuilds. Mouse
 * messages come in through StripProc and OnMessage and become hot and pressed states, micro-help
 * and clicked events. Show places a floating strip itself, but a docked one stands right only
 * after the owner calls Place.
 */
#include "platform/runtime/windowhost/menu_toolbars.h"

#include <ranges>

#include "kz/runtime/units.h"
#include "platform/runtime/windowhost/container_window.h"
#include "platform/runtime/windowhost/live_menu.h"
#include "platform/runtime/windowhost/property_reader.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr wchar_t kStripClass[] = L"KZMenuToolbars170";
// As deep as a menu's drop-downs go.
constexpr int kDeepestMenu = 16;

// What the button of an item or a control shows, from the same properties as in the menu painter.
struct ItemSettings {
    // A null control means a plain menu item. For a control without a window, isControl is set
    // while the window handle stays null, and only its size tells the button apart later.
    ItemSettings(const Object& item, const ControlRecord* control)
        : picture(item.Get(L"ToolbarItemName").AsText()),
          downPicture(item.Get(L"ToolbarItemDownName").AsText()),
          text(item.Get(L"ToolbarItemText").AsText())
    {
        const PropertyReader properties(item);
        settings = {.picture = picture.c_str(),
                    .downPicture = downPicture.c_str(),
                    .text = text.c_str(),
                    .barIndex = properties.Int(L"ToolbarItemBarIndex"),
                    .order = properties.Int(L"ToolbarItemOrder"),
                    .space = properties.Int(L"ToolbarItemSpace"),
                    .visible = properties.Flag(L"ToolbarItemVisible"),
                    .enabled = properties.Flag(L"Enabled"),
                    .checked = properties.Flag(L"Checked"),
                    .down = properties.Flag(L"ToolbarItemDown"),
                    .cascade = item.IsA(systype::MenuCascade),
                    .animated = properties.Flag(L"ToolbarAnimation"),
                    .isControl = control != nullptr,
                    .control = control ? control->window : nullptr,
                    .controlSize = control ? vm_ToolbarControlSize(control) : SIZE{}};
    }

    std::wstring picture;
    std::wstring downPicture;
    std::wstring text;
    // Its picture and text pointers lead into the three strings above, so the struct has to stay
    // where it was built while these settings are in use. Both callers keep it as a local for one
    // call.
    KZ_ToolbarItem settings{};
};

bool IsControl(const KZ_ToolbarButton& button)
{
    // The size is tested too because lines and shapes have a button but no window handle.
    return button.control || button.controlSize.cx > 0;
}

void RegisterStripClass()
{
    // The static makes the registration run once, however many toolbars are made. A failure is not
    // reported here; it shows when the strip window cannot be created.
    static const bool registered = [] {
        WNDCLASSW strip{};
        strip.lpfnWndProc = DefWindowProcW;
        strip.hInstance = ThisModule();
        strip.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        strip.lpszClassName = kStripClass;
        return RegisterClassW(&strip) != 0;
    }();
    (void)registered;
}

int Pixels(int units, UnitConversion conversion)
{
    // The conversion value decides the direction, not the function's name: with XToPixels or
    // YToPixels it turns units into pixels.
    return vm_PixelsToUnits(units, conversion);
}

} // namespace

MenuToolbars::MenuToolbars(WindowHost& host, HWND window, std::function<void(const std::wstring&)> showHelp)
    : m_host(host), m_window(window), m_showHelp(std::move(showHelp))
{
}

MenuToolbars::~MenuToolbars()
{
    // The strip and the controls on it are taken down explicitly, so that their order does not
    // depend on the order of the members.
    DropStrip();
}

bool MenuToolbars::InColumns() const
{
    return m_settings.alignment == ToolbarAlignment::Left || m_settings.alignment == ToolbarAlignment::Right;
}

// Can be called again at any time with another menu or other settings. Controls that are still in
// the menu survive as long as the strip does; dropping the strip ends them all.
void MenuToolbars::Show(Object* menu, const WindowToolbar& settings)
{
    // Read before m_settings is overwritten, since Floats looks at the current settings.
    const bool floated = Floats();
    m_menu = menu;
    m_settings = settings;
    if (!menu || !settings.visible) {
        DropStrip();
        return;
    }
    // A popup and a child window are created differently, so a change between floating and docked
    // needs a new strip. Moving from one side to another, such as left to top, keeps it.
    if (m_strip && floated != Floats())
        DropStrip();
    if (!m_strip)
        MakeStrip();
    Build();
    // The client rectangle is not used for a floating strip, so an empty one will do.
    if (Floats())
        Place({});
}

// On failure both m_strip and m_toolbars stay null; Build, LayOut and Place check for that and do
// nothing.
void MenuToolbars::MakeStrip()
{
    RegisterStripClass();
    // A floating strip is a popup owned by the top-level window, so it stays above it. A docked
    // one is a child, positioned in the client area of m_window. Both start with no size and
    // hidden.
    const HWND strip =
        Floats() ? CreateWindowExW(WS_EX_TOOLWINDOW, kStripClass, L"", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, 0, 0, 0,
                                   0, GetAncestor(m_window, GA_ROOT), nullptr, ThisModule(), nullptr)
                 : CreateWindowExW(0, kStripClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                   m_window, nullptr, ThisModule(), nullptr);
    if (!strip)
        return;
    m_strip.reset(strip);
    // The object pointer is stored before the procedure is swapped, because StripProc looks it up
    // for each message. Messages sent during creation go to the default procedure of the class.
    SetWindowLongPtrW(strip, GWLP_USERDATA, AsParam(this));
    SetWindowLongPtrW(strip, GWLP_WNDPROC, AsParam(&StripProc));
    m_toolbars = vm_WindowToolbarsCreate(strip);
    m_tips.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                                 0, 0, strip, nullptr, ThisModule(), nullptr));
}

void MenuToolbars::DropStrip()
{
    // The controls' windows go before the window that holds them.
    for (const LiveControl::Hold& hold : std::exchange(m_controls, {}) | std::views::values) {
        // The peer is let go only if it is still the control held here; an object that has been
        // given another one since keeps it. m_controls is emptied first, so nothing that runs
        // during the loop finds a half-dismantled map.
        if (hold.object->peer == hold.control)
            hold.object->peer.reset();
    }
    m_items.clear();
    m_hot = m_pressed = nullptr;
    // The member is null before the toolbars are destroyed, which sends the strip's remaining
    // messages, those of its own destruction included, to the default procedure.
    if (m_toolbars)
        vm_WindowToolbarsDestroy(std::exchange(m_toolbars, nullptr));
    // Its owner is the window, not the strip.
    m_tips.reset();
    m_strip.reset();
}

// Rebuilds the buttons from the menu's present properties. Positions come later, from LayOut.
void MenuToolbars::Build()
{
    if (!m_toolbars)
        return;
    vm_WindowToolbarsClear(m_toolbars);
    m_items.clear();
    // Both point at buttons that have just been cleared, so they must not outlive them.
    m_hot = m_pressed = nullptr;
    const PropertyReader menu(*m_menu);
    const KZ_MenuToolbarLook look{menu.Int(L"ToolbarStyle"), menu.Color(L"ToolbarBackColor"),
                                  menu.Color(L"ToolbarHighlightColor"), menu.Color(L"ToolbarTextColor"),
                                  menu.Flag(L"ToolbarGradient")};
    vm_WindowToolbarsSetMenuLook(m_toolbars, &look);
    std::set<const Object*> seen;
    AddItems(*m_menu, seen, kDeepestMenu);
    // Controls come after all the items, so their ids follow on from those of the items.
    AddControls();
}

// The items in the order of the menu painter's tree: each before its own items.
void MenuToolbars::AddItems(Object& item, std::set<const Object*>& seen, int depthLeft)
{
    // A script can put an item into its own menu.
    if (!seen.insert(&item).second)
        return;
    const ItemSettings settings(item, nullptr);
    if (KZ_ToolbarButton* button = vm_WindowToolbarsAddItem(m_toolbars, m_host.session, &settings.settings)) {
        // The id is the index in m_items. An item for which no button is made gets no entry, so
        // the ids stay without gaps: if the second of three items has none, the third gets id 1.
        button->id = static_cast<short>(m_items.size());
        m_items.push_back({&item, button});
    }
    // The children are visited even when the item itself has no button. The menu starts with a
    // depth of 16 and each level takes one off; at 0 the item is still added, but its own items
    // are not read.
    for (const Value& element : depthLeft > 0 ? PropertyReader(item).Elements(L"Item") : std::span<const Value>()) {
        if (Object* child = ValidObject(element))
            AddItems(*child, seen, depthLeft - 1);
    }
}

// Compares the menu's control list with m_controls: known controls are reused, new ones are made
// on the strip, and those gone from the list are let go.
void MenuToolbars::AddControls()
{
    std::map<const Object*, LiveControl::Hold> kept;
    std::vector<LiveControl::Hold> made;
    for (const Value& element : PropertyReader(*m_menu).Elements(L"Control")) {
        Object* object = ValidObject(element);
        // Invalid elements are skipped, and an object listed twice is taken once.
        if (!object || kept.contains(object))
            continue;
        LiveControl::Hold hold;
        if (const auto found = m_controls.find(object); found != m_controls.end()) {
            hold = found->second;
        } else if (!object->peer) {
            hold = {object, LiveControl::ShowIn(m_host, *object, m_strip.get())};
            made.push_back(hold);
        } else {
            // The object already has a live control that is not one of these, so it is left where
            // it is.
            continue;
        }
        kept[object] = hold;
        const ItemSettings settings(*object, &hold.control->Record());
        if (KZ_ToolbarButton* button = vm_WindowToolbarsAddItem(m_toolbars, m_host.session, &settings.settings)) {
            button->id = static_cast<short>(m_items.size());
            m_items.push_back({object, button});
        }
    }
    for (const auto& [object, hold] : m_controls) {
        // Here m_controls still has the old set, so this finds the controls that the menu no
        // longer lists.
        if (!kept.contains(object) && hold.object->peer == hold.control)
            hold.object->peer.reset();
    }
    m_controls = std::move(kept);
    // The constructors run last, when m_controls and m_items are complete. The scripts may change
    // the menu or its toolbars, so the loop goes over a local list and not over the member.
    for (const LiveControl::Hold& hold : made)
        hold.control->Fire(L"kzm_constructor");
}

// A zero side of the area is the one that the layout finds out: columns get a height and answer
// their width, rows get a width and answer their height. Control windows and tips depend on the
// button rectangles, so both are renewed each time.
RECT MenuToolbars::LayOut(SIZE area)
{
    if (!m_toolbars)
        return {};
    const RECT from{0, 0, area.cx, area.cy};
    const RECT used =
        InColumns() ? vm_WindowToolbarsLayoutColumns(m_toolbars, &from) : vm_WindowToolbarsLayout(m_toolbars, &from);
    PlaceControls();
    ShowTips();
    InvalidateRect(m_strip.get(), nullptr, TRUE);
    return used;
}

void MenuToolbars::ShowTips() const
{
    // Removes the first tool again and again, as the others move up. The count taken beforehand
    // bounds the loop even if a deletion fails.
    for (int count = static_cast<int>(SendMessageW(m_tips.get(), TTM_GETTOOLCOUNT, 0, 0)); count > 0; --count) {
        TTTOOLINFOW tool{.cbSize = sizeof tool};
        if (!SendMessageW(m_tips.get(), TTM_ENUMTOOLSW, 0, AsParam(&tool)))
            break;
        SendMessageW(m_tips.get(), TTM_DELTOOLW, 0, AsParam(&tool));
    }
    for (UINT index = 0; const auto& [object, button] : m_items) {
        const std::wstring& text = object->Get(L"ToolbarItemText").AsText();
        // "Save,Save the file" gives the tip "Save the file"; a text without a comma, or with
        // nothing after it, gives no tip.
        const size_t comma = text.find(L',');
        std::wstring tip = comma == std::wstring::npos ? L"" : text.substr(comma + 1);
        if (tip.empty() || !button->visible || IsControl(*button))
            continue;
        // TTF_SUBCLASS lets the tooltip watch the strip's mouse messages by itself. The id counts
        // just the tools added, and is not the button id.
        TTTOOLINFOW tool{.cbSize = sizeof tool,
                         .uFlags = TTF_SUBCLASS,
                         .hwnd = m_strip.get(),
                         .uId = index++,
                         .rect = button->rect,
                         .lpszText = tip.data()};
        SendMessageW(m_tips.get(), TTM_ADDTOOLW, 0, AsParam(&tool));
    }
}

void MenuToolbars::PlaceControls() const
{
    for (const auto& [object, button] : m_items) {
        if (button->control)
            MoveTo(button->control, button->rect);
    }
}

// For a docked strip, the toolbars are laid out along the full side and the strip takes the
// thickness they answer. With a client of 800 by 600 and rows 30 high at the bottom, the strip
// runs from 570 to 600 and the rest ends at 570. A floating strip takes nothing from the client
// area.
RECT MenuToolbars::Place(const RECT& client)
{
    if (!m_strip)
        return client;
    if (Floats()) {
        const SIZE asked{Pixels(m_settings.width, UnitConversion::XToPixels),
                         Pixels(m_settings.height, UnitConversion::YToPixels)};
        const RECT used = LayOut({std::max<LONG>(asked.cx, 0), 0});
        // The asked size is a minimum. If 200 by 50 is asked and the buttons take 240 by 30, the
        // frame becomes 240 by 50, and the second layout uses that final width.
        RECT frame{0, 0, std::max(asked.cx, used.right), std::max(asked.cy, used.bottom)};
        LayOut({Width(frame), 0});
        // Grows the client size by caption and borders, which can make left and top negative;
        // hence only the width and height are used below.
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(m_strip.get(), GWL_STYLE)), FALSE,
                           WS_EX_TOOLWINDOW);
        POINT origin{Pixels(m_settings.x, UnitConversion::XToPixels), Pixels(m_settings.y, UnitConversion::YToPixels)};
        // The settings give the position relative to the window's client area, while a popup is
        // placed in screen coordinates.
        ClientToScreen(m_window, &origin);
        SetWindowPos(m_strip.get(), nullptr, origin.x, origin.y, Width(frame), Height(frame),
                     SWP_NOZORDER | SWP_NOACTIVATE | (IsWindowVisible(m_window) ? SWP_SHOWWINDOW : 0));
        return client;
    }
    RECT rest = client;
    RECT strip = client;
    if (InColumns()) {
        const LONG width = LayOut({0, Height(client)}).right;
        const bool left = m_settings.alignment == ToolbarAlignment::Left;
        (left ? strip.right : strip.left) = left ? client.left + width : client.right - width;
        (left ? rest.left : rest.right) = left ? strip.right : strip.left;
    } else {
        const LONG height = LayOut({Width(client), 0}).bottom;
        const bool bottom = m_settings.alignment == ToolbarAlignment::Bottom;
        (bottom ? strip.top : strip.bottom) = bottom ? client.bottom - height : client.top + height;
        (bottom ? rest.bottom : rest.top) = bottom ? strip.top : strip.bottom;
    }
    // Toolbars that take no room leave an empty rectangle; the strip is then hidden, and the rest
    // equals the whole client area.
    SetWindowPos(m_strip.get(), HWND_TOP, strip.left, strip.top, Width(strip), Height(strip),
                 SWP_NOACTIVATE | (IsRectEmpty(&strip) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
    return rest;
}

void MenuToolbars::OwnerShown(bool shown) const
{
    // SW_SHOWNA shows the strip without taking the activation from the window.
    if (m_strip && Floats())
        ShowWindow(m_strip.get(), shown ? SW_SHOWNA : SW_HIDE);
}

void MenuToolbars::Paint(HDC dc) const
{
    const RECT client = ClientRect(m_strip.get());
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    vm_WindowToolbarsPaint(m_toolbars, dc);
    // A line or a shape has no window, and is drawn where its button stands.
    for (const auto& [object, button] : m_items) {
        const auto control = m_controls.find(object.Get());
        if (control == m_controls.end() || button->control || !button->visible)
            continue;
        const ControlRecord& record = control->second.control->Record();
        POINT before{};
        // Shifts the origin so that the record's own position falls on the button. A line at 200,
        // 40 with its button at 10, 4 is drawn with a shift of -190, -36, and the old origin is
        // put back afterwards.
        OffsetViewportOrgEx(dc, button->rect.left - record.x, button->rect.top - record.y, &before);
        (record.kind == systype::Line ? vm_DrawLineObject : vm_DrawShapeObject)(&record, dc);
        SetViewportOrgEx(dc, before.x, before.y, nullptr);
    }
}

KZ_ToolbarButton* MenuToolbars::ButtonAt(POINT point) const
{
    KZ_ToolbarButton* button = m_toolbars ? vm_WindowToolbarsButtonAt(m_toolbars, point) : nullptr;
    // Buttons of controls count as no button, so they get no hot state, press or click from the
    // strip.
    return button && !IsControl(*button) ? button : nullptr;
}

void MenuToolbars::OnMouseMove(POINT point)
{
    KZ_ToolbarButton* hot = ButtonAt(point);
    if (hot == m_hot)
        return;
    for (KZ_ToolbarButton* button : {m_hot, hot}) {
        if (!button)
            continue;
        // Toggling serves both buttons: the old one has the bit set and the new one does not. This
        // holds because the method returns early when the button is unchanged.
        button->state ^= button_state::Hot;
        InvalidateRect(m_strip.get(), &button->rect, TRUE);
    }
    m_hot = hot;
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, m_strip.get(), 0};
    // Windows sends one WM_MOUSELEAVE for each request, so it is asked for again whenever the hot
    // button changes.
    TrackMouseEvent(&leave);
    const auto item = std::ranges::find(m_items, hot, &ItemButton::button);
    // Leaving the buttons passes an empty text, which lets the window take the last help away.
    m_showHelp(hot && item != m_items.end() ? item->object->Get(L"MicroHelp").AsText() : std::wstring());
}

// Like a click of the menu item; the script may close the window, and with it these toolbars.
void MenuToolbars::Press(KZ_ToolbarButton* button)
{
    if (m_pressed) {
        m_pressed->state &= ~button_state::Pressed;
        InvalidateRect(m_strip.get(), &m_pressed->rect, TRUE);
    }
    // A disabled button is treated like null: nothing is held, and the capture is given back.
    m_pressed = button && !(button->state & button_state::Disabled) ? button : nullptr;
    if (!m_pressed) {
        if (GetCapture() == m_strip.get())
            ReleaseCapture();
        return;
    }
    m_pressed->state |= button_state::Pressed;
    InvalidateRect(m_strip.get(), &m_pressed->rect, TRUE);
    // With the capture, the button-up message arrives even when the pointer has left the strip.
    SetCapture(m_strip.get());
}

void MenuToolbars::OnButtonUp(POINT point)
{
    // Remembered first, because Press(nullptr) clears m_pressed. A click counts only when the
    // mouse is let go over the button it went down on.
    KZ_ToolbarButton* pressed = m_pressed;
    Press(nullptr);
    if (GetCapture() == m_strip.get())
        ReleaseCapture();
    KZ_ToolbarButton* button = ButtonAt(point);
    if (!button || button != pressed)
        return;
    const auto item = std::ranges::find(m_items, button, &ItemButton::button);
    if (item == m_items.end())
        return;
    // A reference of its own, since the script may rebuild m_items and leave the iterator invalid.
    // After the event no member is touched.
    const ObjectRef clicked = item->object;
    if (!clicked->IsA(systype::MenuCascade)) {
        FireEvent(*clicked, L"clicked");
        return;
    }
    // A cascade's button opens its items under it.
    const auto items = LiveMenu::Create(*clicked, nullptr, false);
    POINT below{button->rect.left, button->rect.bottom};
    ClientToScreen(m_strip.get(), &below);
    const HWND owner = m_window;
    // TPM_RETURNCMD makes the call wait and return the chosen command instead of sending
    // WM_COMMAND, so the choice goes straight to the menu object.
    items->Click(TrackPopupMenu(items->Handle(), TPM_RETURNCMD | TPM_NONOTIFY, below.x, below.y, 0, owner, nullptr));
}

LRESULT CALLBACK MenuToolbars::StripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = FromParam<MenuToolbars>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->m_toolbars)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

LRESULT MenuToolbars::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND strip = m_strip.get();
    switch (message) {
    // Paint fills the background itself; erasing it beforehand would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(strip, &paint);
        Paint(dc);
        EndPaint(strip, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: Paint(FromParam<HDC__>(wParam)); return 0;
    case msg::PaintBackground: PrintBehindChild(strip, FromParam<HWND__>(lParam), FromParam<HDC__>(wParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(PointFrom(lParam)); return 0;
    // A point outside the strip hits no button, so this takes back the hot state and the help.
    case WM_MOUSELEAVE: OnMouseMove({-1, -1}); return 0;
    case WM_LBUTTONDOWN: Press(ButtonAt(PointFrom(lParam))); return 0;
    case WM_LBUTTONUP: OnButtonUp(PointFrom(lParam)); return 0;
    // The controls tell the window of the application, which turns it into their events.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return SendMessageW(m_window, message, wParam, lParam);
    }
    return DefWindowProcW(strip, message, wParam, lParam);
}

} // namespace kz::vm
