/*
 * Runs the application's windows from opening to closing: it creates the frame, lays out toolbars,
 * status bar and MDI client, and routes menu commands, keys and timers. Opened makes the window
 * its instance's peer, creates it hidden, fires the opening events and then shows it, staying in a
 * message loop for a response window. Close asks scripts and owned windows first, while Dismiss
 * takes the window down without asking. A sheet refers to its frame weakly and leaves menu bar,
 * toolbars and help text to it. Since events can close the window, Window() is asked again after
 * them.
 */
#include "platform/runtime/windowhost/live_window.h"

#include "kz/runtime/run.h"

#include <map>

#include "platform/runtime/windowhost/container_window.h"
#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/keyboard.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

// The timers belong to no window, so the id is all that leads back to the LiveWindow.
KZ_API void CALLBACK obTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    vm::LiveWindow::OnTimer(id);
}

namespace vm {
namespace {

constexpr UINT kFirstSheetCommand = 0xE000;
// These bits lie above the virtual key codes, which fit in one byte, so key and modifiers combine
// into one number: Ctrl+S is 0x53 | 0x100 = 0x153, and with Shift 0x553.
constexpr int kShortcutControl = 0x100;
constexpr int kShortcutAlt = 0x200;
constexpr int kShortcutShift = 0x400;
// The flags that key events pass to scripts, unlike the shortcut bits above: Shift and Control
// together give 3.
constexpr int kKeyFlagShift = 1;
constexpr int kKeyFlagControl = 2;
// Indexed by the number of a WindowState, so the order must follow that type's.
constexpr int kShowCommands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};

// The pointers own nothing, so an entry must be gone before its window is; Dismiss sees to that
// with SetTimer(0).
std::map<UINT_PTR, LiveWindow*> g_timers;

int ShowCommandOf(WindowState state)
{
    // The remainder keeps an unknown number inside the table: 3 shows the window as 0 does.
    return kShowCommands[static_cast<size_t>(state) % std::size(kShowCommands)];
}

// The MDI client has no colour of its own to set.
LRESULT CALLBACK MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    // The common controls keep a subclass's record until it is removed, even past the window's end.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(client, MdiClientProc, 0);
    // The frame is looked up only for WM_ERASEBKGND; for other messages it is null, the loop does
    // not run and the default procedure answers.
    const ControlRecord* frame = message == WM_ERASEBKGND ? RecordOf(GetParent(client)) : nullptr;
    for (const ControlRecord* child = frame ? frame->firstChild : nullptr; child; child = child->nextSibling) {
        if (child->kind == systype::MdiClient) {
            const RECT area = ClientRect(client);
            return FillRect(FromParam<HDC__>(wParam), &area, BackgroundBrush(*child));
        }
    }
    return DefSubclassProc(client, message, wParam, lParam);
}

RECT CenteredOver(RECT window, HWND owner)
{
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // A hidden or minimized owner has no useful place on the screen, so the work area stands in
    // for it.
    const RECT over = owner && IsWindowVisible(owner) && !IsIconic(owner) ? ScreenRect(owner) : area;
    // An owner at 200 that is 800 wide puts a window of 300 at 200 + 250 = 450. A window larger
    // than its owner could start beyond the edge; the maximum holds its left side, and below its
    // top, within the work area.
    const int left = std::max(area.left, over.left + (Width(over) - Width(window)) / 2);
    const int top = std::max(area.top, over.top + (Height(over) - Height(window)) / 2);
    OffsetRect(&window, left - window.left, top - window.top);
    return window;
}

} // namespace

LiveWindow::~LiveWindow()
{
    Dismiss();
}

std::shared_ptr<LiveWindow> LiveWindow::Of(const Object* object)
{
    return std::dynamic_pointer_cast<LiveWindow>(LiveControl::Of(object));
}

std::shared_ptr<LiveWindow> LiveWindow::Holding(HWND window)
{
    // GA_PARENT does not lead from a window to its owner, so the walk stays within one top-level
    // window. For a control in a sheet it ends at the sheet, not at the frame.
    for (; window; window = GetAncestor(window, GA_PARENT)) {
        if (const LiveControl* control = FromWindow(window); control && RecordOf(window)->kind == systype::Window)
            return Of(&control->Instance());
    }
    return nullptr;
}

bool LiveWindow::Open(Session& session, Object& object, Object* parent, bool asSheet)
{
    // A window that is already open comes to the front, and the events of opening are not fired
    // again.
    if (const auto open = Of(&object)) {
        BringWindowToTop(open->Window());
        return true;
    }
    return Opened(session, object, parent, asSheet, nullptr) != nullptr;
}

HWND LiveWindow::OpenInHost(Session& session, Object& object, const FormRunRecord& host)
{
    if (Of(&object) || !host.client || !host.windowProcedure)
        return nullptr;
    const auto window = Opened(session, object, nullptr, true, &host);
    return window ? window->Window() : nullptr;
}

std::shared_ptr<LiveWindow> LiveWindow::Opened(Session& session, Object& object, Object* parent, bool asSheet,
                                               const FormRunRecord* hosted)
{
    // Without a given parent the active window's takes its place; a hosted window has no holder,
    // as the host's client takes that part.
    const auto holder = hosted ? nullptr : parent ? Of(parent) : Holding(GetActiveWindow());
    WindowHost* host = RunningHost(session);
    if (!host || object.destroyed || (asSheet && !hosted && (!holder || !holder->m_record.resources->mdiClient)))
        return nullptr;

    // The events below run scripts that may drop the last other reference to the instance.
    const ObjectRef keep(&object);
    const auto window = std::make_shared<LiveWindow>(*host, object);
    if (asSheet)
        window->m_frame = holder;
    window->m_hostClient = hosted ? hosted->client : nullptr;
    // The peer is set before the frame is created, so that Of already finds this window meanwhile;
    // on failure it is taken back.
    object.peer = window;
    if (!window->CreateFrame(holder ? holder->Window() : nullptr, asSheet)) {
        object.peer.reset();
        return nullptr;
    }
    // The host's procedure comes above the window's own, before anything activates the window.
    if (hosted)
        CallWindowProcW(hosted->windowProcedure, window->Window(), WM_CREATE, AsParam(hosted->sheetWindow), 0);
    // Set before the first event, because Dismiss does nothing while it is false and a script may
    // close the window at once.
    window->m_open = true;
    WindowOpened(session, object);
    // The controls are told before the window, so kzm_open finds them constructed.
    window->FireInChildren(L"kzm_constructor");
    window->Fire(L"kzm_open");
    if (window->Window())
        window->Show();
    // RunModally returns when the window has closed, so for a response window the caller of Open
    // goes on only then.
    if (window->Window() && !asSheet && window->Block().windowType == WindowType::Response)
        window->RunModally();
    return window;
}

RECT LiveWindow::OuterRect() const
{
    int width = m_record.width;
    int height = m_record.height;
    // The record has the size without the frame. A menu adds its row only where the window shows
    // the bar itself; a sheet's bar is in its frame.
    vm_CalcWindowFrameSize(m_record.style, m_record.exStyle, &width, &height, m_menu && m_frame.expired(),
                           FrameSizing::AddFrame);
    return {m_record.x, m_record.y, m_record.x + width, m_record.y + height};
}

bool LiveWindow::CreateFrame(HWND parent, bool asSheet)
{
    RegisterWindowClasses();
    // Comes before OuterRect, which needs to know whether there is a menu.
    UpdateMenu();
    const WindowType type = Block().windowType;
    // The window stays hidden until Show, so that the opening events can still change it unseen.
    DWORD style = m_record.style & ~WS_VISIBLE;
    if (asSheet)
        style = (style & ~WS_POPUP) | WS_CHILD;
    else if (type == WindowType::Child && !parent)
        style = (style & ~WS_CHILD) | WS_POPUP;
    // A child is owned by the given parent itself, any other by the top-level window around it.
    // OwnedWindows goes by this field, so a frame finds its sheets too.
    if (asSheet || (style & (WS_CHILD | WS_POPUP)))
        m_owner = style & WS_CHILD ? parent : GetAncestor(parent, GA_ROOT);

    RECT area = OuterRect();
    if (Block().center && !(style & WS_CHILD))
        area = CenteredOver(area, m_owner);
    // A sheet at 0,0 counts as having no place of its own, and the MDI client cascades it.
    const bool cascades = asSheet && area.left == 0 && area.top == 0;
    const HWND window =
        CreateWindowExW(m_record.exStyle | (asSheet ? WS_EX_MDICHILD : 0), kWindowClass, m_record.text.c_str(), style,
                        cascades ? CW_USEDEFAULT : area.left, area.top, Width(area), Height(area),
                        m_hostClient ? m_hostClient
                        : asSheet    ? RecordOf(parent)->resources->mdiClient
                                     : m_owner,
                        nullptr, ThisModule(), nullptr);
    if (!window)
        return false;
    AdoptWindow(&m_host, m_record, window);
    if (!asSheet)
        m_toolbars = std::make_unique<MenuToolbars>(m_host, window,
                                                    [this](const std::wstring& helpText) { SetMicroHelp(helpText); });
    const HICON icon = LoadNamedIcon(m_host.session, Block().icon.c_str());
    SendMessageW(window, WM_SETICON, ICON_BIG, AsParam(icon ? icon : m_host.largeIcon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, AsParam(icon ? icon : m_host.smallIcon));
    ShowMenuBar();
    CreateChildren();
    if (IsMdiFrame(type) && !asSheet)
        CreateMdiClient();
    // Last, so that messages sent while the parts are being created do not reach OnMessage and
    // fire events too early.
    Subclass();
    return true;
}

void LiveWindow::CreateMdiClient()
{
    // The client numbers its sheets from here on in the window menu; OnMessage takes smaller ids
    // for menu items.
    CLIENTCREATESTRUCT sheets{nullptr, kFirstSheetCommand};
    const HWND client =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL, 0, 0, 0, 0,
                        Window(), nullptr, nullptr, &sheets);
    SetWindowSubclass(client, MdiClientProc, 0, 0);
    m_record.resources->mdiClient = client;
    if (Block().windowType == WindowType::MdiHelp || Block().windowType == WindowType::MdiDockHelp) {
        m_statusBar = CreateWindowW(STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Window(), nullptr,
                                    nullptr, nullptr);
        SetMicroHelp(L"");
    }
    LayOutContent();
}

void LiveWindow::LayOutContent()
{
    const RECT client = ClientRect(Window());
    RECT area = client;
    if (m_statusBar) {
        // A status bar ignores the size in this message and puts itself along the bottom of its
        // parent.
        SendMessageW(m_statusBar, WM_SIZE, 0, 0);
        area.bottom -= Height(ScreenRect(m_statusBar));
    }
    if (m_toolbars)
        area = m_toolbars->Place(area);
    // In an MDI frame the client takes all the space that is left, and the frame's controls are
    // not moved.
    if (m_record.resources->mdiClient) {
        MoveTo(m_record.resources->mdiClient, area);
        return;
    }
    // The controls stand in what the toolbars leave.
    const RECT room{area.left - client.left, area.top - client.top, client.right - area.right,
                    client.bottom - area.bottom};
    // The members are margins, not corners: a toolbar 28 pixels high at the top gives 0,28,0,0.
    // While they stay the same, a change of size moves no control here.
    if (EqualRect(&room, &m_record.resources->toolbarRoom))
        return;
    m_record.resources->toolbarRoom = room;
    for (const ControlRecord* child = m_record.firstChild; child; child = child->nextSibling) {
        if (child->window)
            PlaceControl(*child);
    }
    LayOutContainer(m_record);
    InvalidateRect(Window(), nullptr, TRUE);
}

void LiveWindow::ShowToolbars()
{
    if (const auto frame = m_frame.lock()) {
        frame->ShowToolbars();
        return;
    }
    if (!m_toolbars || !Window())
        return;
    // The active sheet's menu comes before the frame's, so the toolbars change with the sheet.
    const auto menu = ShownMenu();
    m_toolbars->Show(menu ? &menu->Root() : nullptr, Block().toolbar);
    LayOutContent();
}

void LiveWindow::SetMicroHelp(const std::wstring& helpText) const
{
    const Object* application = ApplicationObject(RunSession());
    const auto frame = m_frame.lock();
    // An empty text is replaced by the application's MicroHelpDefault, and a sheet writes to its
    // frame's status bar.
    SetWindowTextW(
        frame ? frame->m_statusBar : m_statusBar,
        (helpText.empty() && application ? application->Get(L"MicroHelpDefault").AsText() : helpText).c_str());
}

void LiveWindow::Show()
{
    // Set even for a window that stays invisible, because ApplyChanges follows a later change of
    // visibility only once this is true.
    m_shown = true;
    if (!(m_record.style & WS_VISIBLE))
        return;
    ShowWindow(Window(), ShowCommandOf(Block().windowState));
    const auto frame = m_frame.lock();
    // Activation fires events, so the window may be gone before the focus is set.
    if (const HWND client = frame ? frame->m_record.resources->mdiClient : m_hostClient; client && Window())
        SendMessageW(client, WM_MDIACTIVATE, AsParam(Window()), 0);
    if (Window())
        RestoreFocus();
}

void LiveWindow::RunModally()
{
    for (const ObjectRef& object : OpenWindows(RunSession())) {
        const auto other = Of(object.Get());
        // Takes only top-level windows that are enabled now. If a response window opens a second
        // one, the windows that the first disabled are not in the second's list, and so stay
        // disabled when the second closes.
        if (other && other.get() != this && GetAncestor(other->Window(), GA_ROOT) == other->Window()
            && IsWindowEnabled(other->Window()))
            m_disabled.push_back(other->Window());
    }
    for (const HWND other : m_disabled)
        EnableWindow(other, FALSE);
    PumpWhileOpen(RunSession(), m_object);
}

std::vector<LiveControl::Hold> LiveWindow::OwnedWindows() const
{
    // A list of holds made in advance, since the callers close these windows, and with them change
    // the list of open windows, while going through it.
    std::vector<Hold> owned;
    for (const ObjectRef& object : OpenWindows(RunSession())) {
        if (const auto other = Of(object.Get()); other && Window() && other->m_owner == Window())
            owned.push_back(other->Keep());
    }
    return owned;
}

bool LiveWindow::QueryClose()
{
    // A script refuses by returning 1. The owned windows are asked last and really closed one by
    // one: if the third refuses, this window stays open but the first two are gone.
    return Fire(L"kzm_closequery").AsInt() != 1 && MayDiscardRows()
           && std::ranges::all_of(OwnedWindows(),
                                  [](const Hold& owned) { return static_cast<LiveWindow&>(*owned.control).Close(); });
}

bool LiveWindow::Close()
{
    const Hold hold = Keep();
    // A script may close the window again from one of its closing events; that call reports
    // success and does nothing, so the events do not nest.
    if (std::exchange(m_closing, true))
        return true;
    if (!QueryClose()) {
        m_closing = false;
        return false;
    }
    Fire(L"kzm_close");
    // The closing events come while windows and controls still exist. Dismiss then takes them
    // down, and the instance is destroyed after it has lost its peer; the hold keeps this object
    // alive to the end.
    FireInChildren(L"kzm_destructor");
    Dismiss();
    m_object.peer.reset();
    DestroyObject(m_object);
    return true;
}

void LiveWindow::Dismiss()
{
    // Makes a second call harmless, such as that of the destructor after Close.
    if (!std::exchange(m_open, false))
        return;
    for (const Hold& owned : OwnedWindows())
        static_cast<LiveWindow&>(*owned.control).Dismiss();
    SetTimer(0);
    // Before the window goes, so that Windows finds one of them to activate.
    for (const HWND other : std::exchange(m_disabled, {}))
        EnableWindow(other, TRUE);

    // The controls of the menu's toolbars go with them.
    m_toolbars.reset();
    // The bar belongs to the menu, not to the window that shows it.
    const auto menu = std::exchange(m_menu, nullptr);
    const auto frame = m_frame.lock();
    if (menu)
        menu->Detach();
    // m_menu is already null, so ShownMenu passes this sheet over and the frame gets another bar.
    // The old menu lives on in the local variable, so its handle is still valid during the change.
    if (frame && frame->Window())
        frame->ShowMenuBar();
    else if (Window() && !IsHosted())
        SetMenu(Window(), nullptr);

    // Only its MDI client may destroy a sheet. The host's procedure lies above the window's own, and is taken off
    // as the window goes: so the window goes first, and the controls are parted from it afterwards.
    const HWND sheet = frame || IsHosted() ? Window() : nullptr;
    if (IsHosted() && sheet)
        SendMessageW(m_hostClient, WM_MDIDESTROY, AsParam(sheet), 0);
    // For a sheet this parts the controls but leaves the window, which the client then destroys in
    // the next step.
    Detach(sheet != nullptr && !IsHosted());
    if (sheet && !IsHosted())
        SendMessageW(GetParent(sheet), WM_MDIDESTROY, AsParam(sheet), 0);
    WindowClosed(RunSession(), m_object);
}

void LiveWindow::UpdateMenu()
{
    Object* root = m_object.Get(L"MenuID").AsObject();
    if (root && root->destroyed)
        root = nullptr;
    // Runs at each change of the instance, so the same root must keep its menu.
    if (root == (m_menu ? &m_menu->Root() : nullptr))
        return;
    // The new menu is built before the old one is detached; items that are in both have the new
    // peer by then and keep it.
    const auto previous = std::exchange(m_menu, root ? LiveMenu::Create(*root, &m_object, true) : nullptr);
    if (previous)
        previous->Detach();
    // While the frame is being created there is no window yet, and CreateFrame shows the bar
    // itself.
    if (Window())
        ShowMenuBar();
}

std::shared_ptr<LiveWindow> LiveWindow::ActiveSheet() const
{
    const HWND client = m_record.resources ? m_record.resources->mdiClient : nullptr;
    const HWND sheet = client ? FromParam<HWND__>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    return RecordOf(sheet) ? Holding(sheet) : nullptr;
}

std::shared_ptr<LiveMenu> LiveWindow::ShownMenu() const
{
    const auto sheet = ActiveSheet();
    return sheet && sheet->m_menu ? sheet->m_menu : m_menu;
}

void LiveWindow::ShowMenuBar()
{
    if (const auto frame = m_frame.lock()) {
        frame->ShowMenuBar();
        return;
    }
    // The host's frame shows the form menu.
    if (IsHosted())
        return;
    // Done even if the bar turns out to be the same, because the toolbars also depend on the
    // window's own settings.
    ShowToolbars();
    const auto menu = ShownMenu();
    if (menu)
        menu->ShownIn(Window());
    const HMENU bar = menu ? menu->Handle() : nullptr;
    // Covers the case of no menu before and after too, as both handles are then null.
    if (!Window() || bar == GetMenu(Window()))
        return;
    // The client moves the buttons of a maximized sheet to the new bar.
    if (bar && m_record.resources->mdiClient)
        SendMessageW(m_record.resources->mdiClient, WM_MDISETMENU, AsParam(bar), 0);
    else
        SetMenu(Window(), bar);
    DrawMenuBar(Window());
}

void LiveWindow::RestoreFocus() const
{
    if (m_record.resources->mdiClient || IsChild(Window(), GetFocus()))
        return;
    // The control that had the focus may have been destroyed since; it then fails IsChild, and the
    // first tab stop takes its place.
    if (const HWND target = IsChild(Window(), m_lastFocus) ? m_lastFocus : FirstTabStop(m_record))
        SetFocus(target);
}

void LiveWindow::OnActivation(bool active)
{
    // Remembers the focus for RestoreFocus, as long as it still lies in this window.
    if (!active && IsChild(Window(), GetFocus()))
        m_lastFocus = GetFocus();
    if (active && !m_frame.expired())
        ShowMenuBar();
    Fire(active ? L"kzm_activate" : L"kzm_deactivate");
}

std::optional<LRESULT> LiveWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Answered here even if a script refuses, since the default procedure would destroy the window
    // regardless.
    case WM_CLOSE: Close(); return 0;
    case WM_ACTIVATE: OnActivation(LOWORD(wParam) != WA_INACTIVE); break;
    // lParam names the sheet being activated; the one that loses activation gets the same message
    // and finds another handle there.
    case WM_MDIACTIVATE: OnActivation(FromParam<HWND__>(lParam) == Window()); break;
    // Posted, so that the current change of focus is over before the focus moves on to a control.
    case WM_SETFOCUS: PostMessageW(Window(), WM_NEXTDLGCTL, 0, 0); break;
    case WM_NEXTDLGCTL:
        if (GetFocus() == Window())
            RestoreFocus();
        return 0;
    case WM_SHOWWINDOW:
        if (m_toolbars)
            m_toolbars->OwnerShown(wParam != 0);
        break;
    case WM_SIZE:
        // The layout comes before the event, so scripts find the controls in their new places.
        // Minimizing fires no kzm_size.
        LayOutContent();
        if (wParam != SIZE_MINIMIZED) {
            Fire(L"kzm_size", {Value::Whole(vm_PixelsToUnits(LOWORD(lParam), UnitConversion::XToUnits)),
                               Value::Whole(vm_PixelsToUnits(HIWORD(lParam), UnitConversion::YToUnits))});
        }
        break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        if (const auto answer = ServeStyledMenu(m_host.session, message, lParam))
            return answer;
        break;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        if (const auto menu = ShownMenu(); menu && GetMenu(Window()) == menu->Handle()) {
            // The default procedure draws the whole bar, so the ground can be painted only after
            // it.
            const LRESULT answer = DefSubclassProc(Window(), message, wParam, lParam);
            menu->PaintBarGround(Window());
            return answer;
        }
        break;
    case WM_MENUSELECT:
        if (const auto menu = ShownMenu())
            SetMicroHelp(menu->Select(wParam, FromParam<HMENU__>(lParam)));
        break;
    case WM_COMMAND:
        if (lParam == 0 && OnFormCommand(LOWORD(wParam)))
            return 0;
        // A zero lParam marks a menu command, as controls send their handle. Ids from
        // kFirstSheetCommand on go to the default procedure, which activates the sheet.
        if (const auto menu = ShownMenu(); menu && lParam == 0 && LOWORD(wParam) < kFirstSheetCommand) {
            menu->Click(LOWORD(wParam));
            return 0;
        }
        break;
    }
    return Window() ? LiveControl::OnMessage(message, wParam, lParam) : 0;
}

bool LiveWindow::Translate(MSG& message)
{
    const Hold hold = Keep();
    const bool pressed = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if (pressed || message.message == WM_KEYUP) {
        const int flags = (IsKeyDown(VK_SHIFT) ? kKeyFlagShift : 0) | (IsKeyDown(VK_CONTROL) ? kKeyFlagControl : 0);
        const std::vector arguments{Value::Whole(message.wParam), Value::Whole(flags)};
        const wchar_t* eventId = pressed ? L"kzm_keydown" : L"kzm_keyup";
        // The focused control hears of the key first, then the window; if the window itself has
        // the focus, it hears of it once.
        if (LiveControl* focused = FromWindow(message.hwnd); focused && focused != this)
            focused->Keep().control->Fire(eventId, arguments);
        Fire(eventId, arguments);
    }
    // The script closed the window, so the message counts as handled and goes no further.
    if (!Window())
        return true;

    // Shortcuts belong to the menu that the top-level window shows, which for a sheet is in its
    // frame.
    const auto frame = Holding(GetAncestor(Window(), GA_ROOT));
    const auto menu = frame ? frame->ShownMenu() : nullptr;
    const int shortcut = static_cast<int>(message.wParam) | (IsKeyDown(VK_CONTROL) ? kShortcutControl : 0)
                         | (IsKeyDown(VK_MENU) ? kShortcutAlt : 0) | (IsKeyDown(VK_SHIFT) ? kShortcutShift : 0);
    if (pressed && menu && menu->ClickShortcut(shortcut))
        return true;
    const HWND client = frame ? frame->m_record.resources->mdiClient : nullptr;
    // Menu shortcuts come first, then the MDI keys, and the dialog keys last; the first to take
    // the key ends the search.
    return (client && TranslateMDISysAccel(client, &message)) || TranslateDialogKey(m_record, message);
}

std::optional<Value> LiveWindow::ShownValue(std::wstring_view property) const
{
    const auto is = [&](const wchar_t* name) { return EqualsNoCase(property, name); };
    const HWND window = Window();
    // Before Show, or while hidden, Windows has no state to tell of, and the instance keeps what a
    // script has set.
    if (is(L"WindowState") && m_shown && IsWindowVisible(window)) {
        const auto state = IsIconic(window)   ? WindowState::Minimized
                           : IsZoomed(window) ? WindowState::Maximized
                                              : WindowState::Normal;
        return Value::Enumerated(m_object.Get(property).Enumeration(), static_cast<int>(state));
    }
    // Windows parks a minimized window off the screen, so its place and size would be of no use to
    // scripts.
    if (IsIconic(window))
        return std::nullopt;
    const RECT area = GetWindowLongW(window, GWL_STYLE) & WS_CHILD ? RectInParent(window) : ScreenRect(window);
    int width = Width(area);
    int height = Height(area);
    // The reverse of OuterRect: the frame, and the menu row if the window shows one, are taken off
    // again.
    vm_CalcWindowFrameSize(m_record.style, m_record.exStyle, &width, &height, m_menu && m_frame.expired(),
                           FrameSizing::RemoveFrame);
    if (is(L"X") || is(L"Width"))
        return Value::Whole(vm_PixelsToUnits(is(L"X") ? area.left : width, UnitConversion::XToUnits));
    if (is(L"Y") || is(L"Height"))
        return Value::Whole(vm_PixelsToUnits(is(L"Y") ? area.top : height, UnitConversion::YToUnits));
    return std::nullopt;
}

void LiveWindow::ApplyChanges(const ControlSettings& before)
{
    if (!Window())
        return;
    UpdateMenu();
    if (before.Block<WindowBlock>().toolbar != Block().toolbar)
        ShowToolbars();
    ApplyLook(before);
    // The exclusive or leaves the bits that differ. Visibility is masked out because ShowWindow
    // below takes care of it.
    if (((before.style ^ m_record.style) & ~(WS_VISIBLE | WS_DISABLED)) || before.exStyle != m_record.exStyle)
        ApplyStylesInPlace();
    // From here on a script may run, and close the window.
    if (std::tie(before.x, before.y, before.width, before.height)
        != std::tie(m_record.x, m_record.y, m_record.width, m_record.height))
        MoveTo(Window(), OuterRect());
    // Before Show has run, a change of visibility or state is only recorded, so a script in
    // kzm_open does not reveal the window early.
    if (m_shown && Window()
        && (((before.style ^ m_record.style) & WS_VISIBLE)
            || before.Block<WindowBlock>().windowState != Block().windowState))
        ShowWindow(Window(), m_record.style & WS_VISIBLE ? ShowCommandOf(Block().windowState) : SW_HIDE);
    // Reacts only when the property turns true, so that later writes to other properties do not
    // raise the window again.
    if (Window() && m_record.bringToTop && !before.bringToTop)
        BringWindowToTop(Window());
}

void LiveWindow::SetTimer(double seconds)
{
    constexpr double kLongestSeconds = USER_TIMER_MAXIMUM / 1000;
    // One window has one timer: the old one is stopped before a new one starts.
    if (g_timers.erase(m_timer))
        KillTimer(nullptr, m_timer);
    // 1.5 seconds become 1500 milliseconds; zero or less only stops the timer. The cap keeps the
    // product within what Windows accepts. With no window given, Windows chooses the id.
    m_timer = seconds > 0
                  ? ::SetTimer(nullptr, 0, static_cast<UINT>(std::min(seconds, kLongestSeconds) * 1000), obTimerProc)
                  : 0;
    if (m_timer)
        g_timers[m_timer] = this;
}

void LiveWindow::OnTimer(UINT_PTR id)
{
    // A timer message may already be queued when its timer is stopped, so an unknown id is simply
    // ignored.
    if (const auto timer = g_timers.find(id); timer != g_timers.end())
        timer->second->Keep().control->Fire(L"kzm_timer");
}

bool OpenWindow(Session& session, Object& window)
{
    return LiveWindow::Open(session, window, nullptr, false);
}

HWND OpenHostedWindow(Session& session, Object& window, const FormRunRecord& host)
{
    return LiveWindow::OpenInHost(session, window, host);
}

bool TranslateApplicationMessage(Session&, MSG& message)
{
    const bool isKey = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    // The nearest window around the focus translates the key: the sheet if there is one, not its
    // frame.
    const auto window = isKey ? LiveWindow::Holding(message.hwnd) : nullptr;
    return window && window->Translate(message);
}

void CloseAllWindows(Session& session)
{
    // Goes through a copy, because Dismiss reports each window as closed during the loop. No
    // closing event is fired, so scripts cannot refuse.
    for (const ObjectRef& object : std::vector(OpenWindows(session))) {
        if (const auto window = LiveWindow::Of(object.Get()))
            window->Dismiss();
        object->peer.reset();
    }
}

} // namespace vm

bool vm_IsRuntimeWindow(WindowHost* host, HWND window)
{
    // GetParent leads from a popup to its owner, unlike the walk in Holding, so a dialog that a
    // runtime window owns counts as well. The first control on the way decides by its host.
    for (; window; window = GetParent(window)) {
        if (vm::LiveControl::FromWindow(window))
            return vm::RecordOf(window)->resources->host == host;
    }
    return false;
}

} // namespace kz
