#include "kz/runtime/toolbar.h"
#include "platform/runtime/toolbar/pictures.h"
#include "platform/runtime/toolbar/toolbar_manager.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

using Kind = ToolbarItem::Kind;

// The owner may name another command whose picture stands for this one.
UINT PictureFor(Toolbar& toolbar, CommandId command)
{
    const auto substitute =
        static_cast<UINT>(SendMessageW(toolbar.Info().owner, msg::ToolbarCommands, toolbar::Picture, command));
    if (vm_CommandPictureId(substitute))
        return substitute;
    return vm_CommandPicture(command) ? command : picture::NotFound;
}

void Show(Toolbar& toolbar, ToolbarItem& item, CommandId command, const wchar_t* text)
{
    if (std::exchange(item.action, command) != command) {
        item.picture = PictureFor(toolbar, command);
        toolbar.Update(item);
    }
    if (text && item.text != text) {
        item.text = text;
        toolbar.Update(item);
    }
}

void AddItem(fn_toolthis* manager, ToolbarId id, ToolbarItem item)
{
    Toolbar* toolbar = manager->Find(id);
    if (!toolbar)
        return;
    if (item.kind != Kind::Separator)
        item.picture = PictureFor(*toolbar, item.action ? item.action : item.command);
    toolbar->Add(std::move(item));
}

} // namespace

fn_toolthis* vm_ToolbarCreate(HWND frame, HWND client, int statusHeight)
{
    return new fn_toolthis(frame, client, statusHeight);
}

void vm_ToolbarDestroy(fn_toolthis* manager)
{
    delete manager;
}

UINT vm_SetObjectFlags(fn_toolthis* manager, UINT options)
{
    return manager ? manager->SetOptions(options) : 0;
}

void vm_ToolbarSetLayoutHook(fn_toolthis* manager, ToolbarLayoutHook hook, void* data)
{
    manager->SetLayoutHook(hook, data);
}

void vm_ToolbarSetStatusHeight(fn_toolthis* manager, int height)
{
    manager->SetStatusHeight(height);
}

void vm_ToolbarLayout(fn_toolthis* manager)
{
    if (manager)
        manager->Layout();
}

void vm_ToolbarRefresh(fn_toolthis* manager, BOOL askMenu)
{
    if (manager)
        manager->Refresh(askMenu);
}

void vm_ToolbarSetCommandMenus(fn_toolthis* manager, const HMENU* menus, int count)
{
    if (manager)
        manager->SetCommandMenus(menus ? std::vector(menus, menus + std::max(count, 0)) : std::vector<HMENU>());
}

void vm_ToolbarActivate(fn_toolthis* manager, BOOL active)
{
    if (manager)
        manager->Activate(active);
}

void vm_ToolbarAttach(fn_toolthis* manager, HWND owner, BOOL always)
{
    manager->Attach(owner, always);
}

void vm_ToolbarSetFont(fn_toolthis* manager, const wchar_t* face, int height, const wchar_t* sample)
{
    manager->Look().SetFont(face, height, sample);
    manager->Restyle();
}

void vm_ToolbarShowText(fn_toolthis* manager, BOOL show)
{
    if (manager->Look().ShowsText() == !!show)
        return;
    manager->Look().ShowText(show);
    manager->Restyle();
    manager->Notify(ToolbarNotification::ShowText, !!show);
}

BOOL vm_ToolbarGetShowText(fn_toolthis* manager)
{
    return manager->Look().ShowsText();
}

void vm_ToolbarShowTips(fn_toolthis* manager, BOOL show)
{
    if (manager->ShowsTips() == !!show)
        return;
    manager->ShowTips(show);
    manager->Notify(ToolbarNotification::ShowTips, !!show);
}

BOOL vm_ToolbarGetShowTips(fn_toolthis* manager)
{
    return manager->ShowsTips();
}

void vm_ToolbarSetContemporary(fn_toolthis* manager, COLORREF background, COLORREF hotlight)
{
    manager->Look().SetContemporary(background, hotlight);
    manager->Restyle();
}

void vm_ToolbarSetContemporaryFont(fn_toolthis* manager, const wchar_t* face, int height)
{
    manager->Look().SetContemporaryFont(face, height);
    manager->Restyle();
}

void vm_ToolbarGetButtonSize(fn_toolthis* manager, SIZE* size)
{
    *size = manager->Look().ButtonSize();
}

HBITMAP vm_ToolbarButtonBitmap(fn_toolthis* manager, CommandId command, const wchar_t* text, HBITMAP picture)
{
    const ToolbarLook& look = manager->Look();
    const bool dropsDown = command >= cmd::BackColorTool && command <= cmd::ControlChangePalette;
    const SIZE size = {look.ButtonSize().cx + (dropsDown ? ToolbarLook::kArrowWidth : 0), look.ButtonSize().cy};
    const ToolbarItem item = {.kind = dropsDown ? Kind::Palette : Kind::Button,
                              .picture = picture                      ? 0
                                         : vm_CommandPicture(command) ? command
                                                                      : picture::NotFound,
                              .text = OrEmpty(text),
                              .rect = {0, 0, size.cx, size.cy}};

    const WindowDC screen(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    const UniqueDC dc(CreateCompatibleDC(screen));
    const SelectedObject selected(dc.get(), bitmap);
    FillColor(dc.get(), item.rect, look.Background());
    if (command == cmd::Separator) {
        look.DrawSeparator(dc.get(), {(size.cx - ToolbarLook::kSeparatorWidth) / 2, 0, size.cx, size.cy}, false);
        return bitmap;
    }
    look.DrawButton(dc.get(), item, ToolbarLook::Pointer::Away);
    if (const RECT at = look.PictureRect(item.rect); picture)
        DrawStateW(dc.get(), nullptr, nullptr, AsParam(picture), 0, at.left, at.top, Width(at), Height(at), DST_BITMAP);
    return bitmap;
}

ToolbarId vm_ToolbarAddBar(fn_toolthis* manager, const KZ_ToolbarInfo* info)
{
    return manager->Add(*info).Id();
}

void vm_ToolbarRemoveBar(fn_toolthis* manager, ToolbarId toolbar)
{
    manager->RemoveIf([toolbar](Toolbar& each) { return each.Id() == toolbar; });
    manager->Layout();
}

int vm_ToolbarRemoveBarsOf(fn_toolthis* manager, HWND owner)
{
    return manager->RemoveIf([owner](Toolbar& each) { return each.Info().owner == owner; });
}

BOOL vm_ToolbarGetInfo(fn_toolthis* manager, ToolbarId toolbar, KZ_ToolbarInfo* info)
{
    Toolbar* found = manager->Find(toolbar);
    *info = found ? found->Info() : KZ_ToolbarInfo{};
    return found != nullptr;
}

ToolbarId vm_ToolbarFirstBar(fn_toolthis* manager)
{
    const std::vector<Toolbar*> listed = manager->ListedToolbars();
    return listed.empty() ? 0 : listed.front()->Id();
}

ToolbarId vm_ToolbarNextBar(fn_toolthis* manager, ToolbarId previous)
{
    const std::vector<Toolbar*> listed = manager->ListedToolbars();
    auto found = std::ranges::find(listed, previous, &Toolbar::Id);
    return found != listed.end() && ++found != listed.end() ? (*found)->Id() : 0;
}

HWND vm_ToolbarGetWindow(fn_toolthis* manager, ToolbarId toolbar)
{
    const Toolbar* found = manager->Find(toolbar);
    return found ? found->Window() : nullptr;
}

void vm_ToolbarShowBar(fn_toolthis* manager, ToolbarId toolbar, BOOL show)
{
    if (Toolbar* found = manager->Find(toolbar)) {
        ToolbarPlace place = found->Place();
        place.visible = show;
        manager->Move(*found, place);
    }
}

void vm_ToolbarDock(fn_toolthis* manager, ToolbarId toolbar, ToolbarDock dock)
{
    Toolbar* found = manager->Find(toolbar);
    if (!found || found->Place().dock == dock)
        return;
    ToolbarPlace place = found->Place();
    const bool returns = place.dock == ToolbarDock::Floating && dock == place.previousDock;
    if (dock != ToolbarDock::Floating && !returns) {
        place.row = -1;
        place.offset = 0;
    } else if (place.floatPosition.x == 0 && place.floatPosition.y == 0) {
        const RECT frame = ScreenRect(manager->Frame());
        place.floatPosition = {frame.left + Width(frame) / 3, frame.top + Height(frame) / 4};
    }
    place.dock = dock;
    manager->Move(*found, place);
}

void vm_ToolbarSetBarSet(fn_toolthis* manager, ToolbarId toolbar, WORD set)
{
    if (Toolbar* found = manager->Find(toolbar))
        found->Info().set = set;
}

void vm_ToolbarSetBarAvailable(fn_toolthis* manager, ToolbarId toolbar, BOOL available)
{
    if (Toolbar* found = manager->Find(toolbar))
        found->SetAvailable(available);
}

void vm_ToolbarSetItemAvailable(fn_toolthis* manager, ToolbarId toolbar, CommandId command, BOOL available)
{
    Toolbar* found = manager->Find(toolbar);
    if (!found)
        return;
    bool changed = false;
    for (ToolbarItem& item : found->Items()) {
        if (item.command == command && item.available != !!available) {
            item.available = !!available;
            changed = true;
        }
    }
    if (changed)
        manager->Layout();
}

void vm_ToolbarClearBar(fn_toolthis* manager, ToolbarId toolbar)
{
    if (Toolbar* found = manager->Find(toolbar))
        found->Clear();
}

void vm_ToolbarAddButton(fn_toolthis* manager, ToolbarId toolbar, CommandId command, const wchar_t* text)
{
    if (command == cmd::Separator)
        AddItem(manager, toolbar, {.kind = Kind::Separator, .command = command});
    else
        AddItem(manager, toolbar, {.command = command, .action = command, .text = OrEmpty(text)});
}

void vm_ToolbarAddPictureButton(fn_toolthis* manager, ToolbarId toolbar, CommandId command, const wchar_t* text,
                                const wchar_t* picturePath)
{
    AddItem(
        manager, toolbar,
        {.command = command, .action = command, .customPicture = LoadPictureFile(picturePath), .text = OrEmpty(text)});
}

void vm_ToolbarAddBitmapButton(fn_toolthis* manager, ToolbarId toolbar, CommandId command, const wchar_t* text,
                               HBITMAP picture)
{
    BITMAP size{};
    if (!picture || !GetObjectW(picture, sizeof size, &size))
        return vm_ToolbarAddButton(manager, toolbar, command, text);
    // Every pixel shows: the mask is all black.
    const UniqueBitmap mask(CreateBitmap(size.bmWidth, size.bmHeight, 1, 1, nullptr));
    ICONINFO icon{TRUE, 0, 0, mask.get(), picture};
    AddItem(manager, toolbar,
            {.command = command,
             .action = command,
             .customPicture = UniqueIcon(CreateIconIndirect(&icon)),
             .text = OrEmpty(text)});
}

void vm_ToolbarAddControl(fn_toolthis* manager, ToolbarId toolbar, const KZ_ToolbarControlRow* row, const wchar_t* text)
{
    if (row->type != ToolbarControlType::Window) {
        const Kind kind = row->type == ToolbarControlType::Palette ? Kind::Palette : Kind::Color;
        AddItem(manager, toolbar,
                {.kind = kind, .command = row->command, .action = row->textCommand, .text = OrEmpty(text)});
    } else if (Toolbar* found = manager->Find(toolbar)) {
        found->AddControl(*row, text);
    }
}

UINT vm_ToolbarGetState(fn_toolthis* manager, HWND owner, CommandId item)
{
    UINT state = button_state::Normal;
    manager->ForEachItem(owner, item, [&state](Toolbar&, ToolbarItem& each) { state |= each.State(); });
    return state;
}

UINT vm_ToolbarSetState(fn_toolthis* manager, HWND owner, CommandId item, UINT state)
{
    if (state == button_state::Sending)
        return manager->TakeSent(item) ? button_state::Sending : button_state::Normal;
    manager->ForEachItem(owner, item, [state](Toolbar& toolbar, ToolbarItem& each) {
        if (std::exchange(each.ownState, state) != state)
            toolbar.Update(each);
    });
    return state;
}

void vm_ToolbarReplaceItem(fn_toolthis* manager, HWND owner, CommandId oldCommand, CommandId newCommand,
                           const wchar_t* text)
{
    manager->ForEachItem(owner, oldCommand, [=](Toolbar& toolbar, ToolbarItem& item) {
        item.command = newCommand;
        Show(toolbar, item, newCommand, text);
    });
}

void vm_ToolbarSetItem(fn_toolthis* manager, HWND owner, CommandId item, CommandId command, const wchar_t* text)
{
    manager->ForEachItem(owner, item, [=](Toolbar& toolbar, ToolbarItem& each) {
        each.menuState = manager->MenuState(command);
        Show(toolbar, each, command, text);
    });
}

void vm_ToolbarSetColors(fn_toolthis* manager, HWND owner, CommandId item, COLORREF color)
{
    manager->ForEachItem(owner, item, [color](Toolbar& toolbar, ToolbarItem& each) {
        if (std::exchange(each.color, color) != color)
            toolbar.Update(each);
    });
}

BOOL vm_ToolbarCommand(fn_toolthis* manager, HWND owner, CommandId command)
{
    bool found = false;
    manager->ForEachItem(owner, command, [&found](Toolbar&, ToolbarItem& item) {
        found = found || (item.kind == Kind::Button && item.IsEnabled());
    });
    if (found)
        manager->SendCommand(command);
    return found;
}

HWND vm_ToolbarFirstWindow(fn_toolthis* manager, HWND owner, CommandId control)
{
    manager->windowCursor = 0;
    return vm_ToolbarNextWindow(manager, owner, control);
}

HWND vm_ToolbarNextWindow(fn_toolthis* manager, HWND owner, CommandId control)
{
    std::vector<HWND> windows;
    manager->ForEachItem(owner, control, [&windows](Toolbar&, ToolbarItem& item) { windows.push_back(item.control); });
    return manager->windowCursor < windows.size() ? windows[manager->windowCursor++] : nullptr;
}

} // namespace kz
