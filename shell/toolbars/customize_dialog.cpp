// The Customize dialog: the user drags buttons between a palette and a picture of the toolbar.

#include "kz/shared/dialogs.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/toolbars/button_tray.h"
#include "shell/toolbars/command_texts.h"
#include "shell/toolbars/control_table.h"
#include "shell/toolbars/custom_commands.h"
#include "shell/toolbars/dialog_ids.h"
#include "shell/toolbars/frame_toolbars.h"
#include "shell/toolbars/toolbar_layout.h"
#include "support/bytes.h"
#include "support/file.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// The ids run in steps of two and both ends of a range are included: the second range gives 2668,
// 2670 and so on up to 2908, which is 121 ids. ToolkitAbout is skipped wherever it falls in a
// range, because it is not the user's to define.
CommandList CustomPalette()
{
    constexpr std::pair<CommandId, CommandId> kRanges[] = {{cmd::FirstCustom, 2610}, {2668, 2908}};
    CommandList commands;
    for (const auto& [first, last] : kRanges) {
        for (CommandId command = first; command <= last; command += 2) {
            if (command != cmd::ToolkitAbout)
                commands.push_back(command);
        }
    }
    return commands;
}

// With 256 colours.
std::string AsBitmapFile(HBITMAP bitmap, SIZE size)
{
    // A plain BITMAPINFO has room for one colour only. At 8 bits per pixel GetDIBits also writes
    // the colour table, so the 256 entries must follow the header directly. The positive height
    // asks for the rows bottom-up, as a .bmp file stores them.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } format = {{sizeof(BITMAPINFOHEADER), size.cx, size.cy, 1, 8, BI_RGB}};
    // Each row of a DIB is padded to a multiple of four bytes. A picture 17 wide and 15 high takes
    // (17 + 3) / 4 * 4 = 20 bytes a row, 300 in all, while a width of 16 stays at 16.
    std::string pixels((size.cx + 3) / 4 * 4 * size.cy, 0);
    GetDIBits(WindowDC(nullptr), bitmap, 0, size.cy, pixels.data(), reinterpret_cast<BITMAPINFO*>(&format),
              DIB_RGB_COLORS);
    // The pixels begin after the file header, the info header and the colours: 14 + 40 + 1024 =
    // 1078 bytes. The same number is written as the pixel offset and added to the file's total
    // size, so both follow if the format struct changes.
    constexpr DWORD kStart = sizeof(BITMAPFILEHEADER) + sizeof format;
    ByteWriter file;
    file.Put(BITMAPFILEHEADER{MAKEWORD('B', 'M'), kStart + static_cast<DWORD>(pixels.size()), 0, 0, kStart});
    file.Put(format);
    file.PutBytes(pixels);
    return file.Bytes();
}

// Nothing reaches the registry or the toolbar before OK.
class CustomizeDialog : public KZDialog, ButtonTray::Listener {
public:
    CustomizeDialog(tagThis* context, ToolbarId toolbar, const ToolbarKey& key)
        : KZDialog(context, ThisModule(), toolbar_dialog::Customize), m_toolbar(toolbar), m_key(key)
    {
        // Registered before the dialog window exists and unregistered in the destructor, which
        // runs after the modal call in KZ_ToolBarCustomize has returned.
        ButtonTray::RegisterWindowClass();
    }
    ~CustomizeDialog() override { ButtonTray::UnregisterWindowClass(); }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG)
            OnInit();
        else if (message == WM_COMMAND)
            OnCommand(LOWORD(wParam));
        // FALSE for WM_INITDIALOG too: it tells the dialog manager to leave the focus where OnInit
        // put it, on OK.
        return FALSE;
    }

private:
    static constexpr UINT kHelpTopic = 2;

    void OnInit()
    {
        SIZE cell;
        vm_ToolbarGetButtonSize(m_context->toolThis, &cell);
        m_palette.Attach(Item(customize_dialog::Palette), cell, vm_ToolbarGetShowText(m_context->toolThis));
        m_current.Attach(Item(customize_dialog::Current), cell, vm_ToolbarGetShowText(m_context->toolThis));
        // The frame has no painter behind it, so for its toolbar the painter choice is disabled
        // and the frame's palette is shown first. The trays must be attached before ShowPalette
        // and Fill put items in them.
        const bool ofFrame = m_key.set == Number(SheetKind::Frame);
        EnableItem(customize_dialog::PainterPalette, !ofFrame);
        ShowPalette(ofFrame ? customize_dialog::FramePalette : customize_dialog::PainterPalette);
        Fill(m_current, KZ_ToolBarReadLayout(m_context, m_key));
        FocusItem(IDOK);
    }

    void OnCommand(int control)
    {
        // The test needs the ids of the three radio buttons to stay consecutive, 401 to 403, and
        // ShowPalette's CheckRadioButton relies on the same run.
        if (control >= customize_dialog::PainterPalette && control <= customize_dialog::CustomPalette)
            ShowPalette(control);
        else if (control == customize_dialog::Reset && Confirm(text::AskResetToolbar))
            Replace(AskForCommands(m_key.owner, m_key.kind));
        else if (control == customize_dialog::Clear && Confirm(text::AskClearToolbar))
            Replace({});
        else if (control == customize_dialog::Help)
            KZ_HelpForDialogEx(m_context, kHelpTopic);
        else if (control == IDOK)
            Apply();
        // OK applies the changes first, while the window and both trays still exist, and only then
        // closes. Cancel just closes, and the pending definitions go away with the dialog object.
        if (control == IDOK || control == IDCANCEL)
            EndDialog(m_window, control);
    }

    bool Confirm(TextId question) const
    {
        // No is the default button, so a stray Enter does not throw away the arrangement.
        return _KZ_UtilMsgBox(m_context, m_window, WindowText(m_window).c_str(),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, m_module, question)
               == IDYES;
    }

    KZ_CustomCommandRecord Definition(CommandId command) const
    {
        // An edit made in this dialog wins over the stored record. Reading through here lets a
        // second edit or count change build on the first, although nothing has been written yet.
        const auto pending = m_pending.find(command);
        return pending != m_pending.end() ? pending->second : KZ_ToolBarReadCommand(m_context, command);
    }

    std::wstring ButtonText(CommandId command) const
    {
        // A pending command takes its text from the pending record, as the stored one is out of
        // date until Apply. Without references it has no definition to show and gets the general
        // text for custom buttons.
        if (m_pending.contains(command))
            return Definition(command).references > 0 ? Definition(command).text : LoadText(text::CustomButton);
        return KZ_ToolBarCommandString(m_context, ModuleOfOwner(m_key.owner), command, CommandString::Button);
    }

    // The size of the control that the command stands for, if it does.
    std::optional<SIZE> ControlSize(CommandId command) const
    {
        // The height is capped, the width is not: a control of 120 by 150 is drawn as 120 by 22.
        // The control table is asked first, then the owner, and an answer of zero from the owner
        // means that the command is shown as a picture.
        constexpr LONG kTallest = 22;
        SIZE size{};
        if (const KZ_ToolbarControlRow* row = FindControlRow(command); row && row->type == ToolbarControlType::Window)
            size = {row->width, row->height};
        else if (!IsOwnerControl(command) || !SendMessageW(m_key.owner, msg::OwnerControlSize, command, AsParam(&size)))
            return std::nullopt;
        return SIZE{size.cx, std::min(size.cy, kTallest)};
    }

    TrayItem MakeItem(CommandId stored) const
    {
        // A placeholder stands for a command that depends on the owner. The tray shows the
        // resolved command, while the flag in the item remembers where it came from, so that Apply
        // stores the placeholder again and not the command of the moment.
        const CommandId command = ResolvePlaceholder(m_key.owner, stored);
        const std::wstring text = ButtonText(command);
        TrayItem item = {command, stored == cmd::Placeholder};
        // For a control from the table the label is what follows the first comma: "Font,Choose a
        // font" gives "Choose a font". Without a comma find returns npos, npos + 1 wraps to 0, and
        // the whole text is kept.
        if (const std::optional<SIZE> size = ControlSize(command)) {
            // An owner's control is labelled with its short text as the owner gives it.
            item.label = IsOwnerControl(command) ? text : text.substr(text.find(L',') + 1);
            item.size = *size;
            return item;
        }
        HBITMAP own = nullptr;
        if (IsOwnerControl(command))
            SendMessageW(m_key.owner, msg::OwnerControlBitmap, command, AsParam(&own));
        // The palettes show the pictures that the active painter lends, whichever toolbar is customized.
        const auto substitute = static_cast<CommandId>(
            SendMessageW(ActiveWorkWindow(m_context), msg::ToolbarCommands, toolbar::Picture, command));
        // The item owns the bitmap and frees it with DeleteObject. A substitute of 0 means that
        // the painter lends no picture, and the command's own id is used.
        item.picture.reset(
            vm_ToolbarButtonBitmap(m_context->toolThis, substitute ? substitute : command, text.c_str(), own),
            DeleteObject);
        // Zeroed first, so that the item gets the size 0 by 0 when there is no bitmap to measure.
        BITMAP measures{};
        GetObjectW(item.picture.get(), sizeof measures, &measures);
        item.size = {measures.bmWidth, measures.bmHeight};
        return item;
    }

    void Fill(ButtonTray& tray, const CommandList& commands)
    {
        tray.Items().clear();
        for (const CommandId command : commands) {
            // An item that is still a placeholder after MakeItem has no command to show and is
            // left out of the tray.
            if (TrayItem item = MakeItem(command); item.command != cmd::Placeholder)
                tray.Items().push_back(std::move(item));
        }
        tray.Arrange();
        SetItemText(customize_dialog::Description, L"");
    }

    void ShowPalette(int choice)
    {
        const WaitCursor wait;
        CheckRadioButton(m_window, customize_dialog::PainterPalette, customize_dialog::CustomPalette, choice);
        // The frame answers for its own palette and the toolbar's owner for the painter's. The
        // custom palette is built here and asks no window.
        const HWND asked = choice == customize_dialog::FramePalette ? m_context->hwndFrame : m_key.owner;
        CommandList commands =
            choice == customize_dialog::CustomPalette ? CustomPalette() : AskForCommands(asked, toolbar::Palette);
        // However many separators the answer holds, the palette offers exactly one, at the front.
        // One is enough, since dragging from the palette copies the item and Add lets separators
        // repeat.
        std::erase(commands, cmd::Separator);
        commands.insert(commands.begin(), cmd::Separator);
        Fill(m_palette, commands);
    }

    void Replace(const CommandList& commands)
    {
        // The old items give up their references before Fill discards them. ReleaseDefinition may
        // change pictures in this same list, but it adds and removes no items, so the loop stays
        // valid.
        for (const TrayItem& item : m_current.Items())
            ReleaseDefinition(item.command);
        Fill(m_current, commands);
    }

    void SetDefinition(const KZ_CustomCommandRecord& record)
    {
        // The record must be stored before the pictures are made again, because MakeItem gets the
        // button's text through m_pending. Both trays are searched, as the same command can stand
        // in the palette and on the toolbar.
        m_pending[record.id] = record;
        for (ButtonTray* tray : {&m_palette, &m_current}) {
            for (TrayItem& item : tray->Items()) {
                if (item.command == record.id)
                    item.picture = MakeItem(record.id).picture;
            }
            InvalidateRect(tray->Window(), nullptr, TRUE);
        }
    }

    void ClaimDefinition(CommandId command)
    {
        KZ_CustomCommandRecord record = Definition(command);
        // A command that is in use and has an action just gains a reference, so 1 becomes 2.
        // Otherwise the user is asked to define it: OK turns 0 into 1, while Cancel leaves the
        // count as it was and the button stays on the toolbar unassigned.
        if ((record.references > 0 && !record.command.empty())
            || EditCustomCommand(m_context, m_window, m_key.set, record))
            ++record.references;
        SetDefinition(record);
    }

    void ReleaseDefinition(CommandId command)
    {
        if (!IsCustomCommand(command))
            return;
        KZ_CustomCommandRecord record = Definition(command);
        // A button whose definition was cancelled was never counted, so removing it would take 0
        // to -1. The lower bound keeps it at 0.
        record.references = std::max(record.references - 1, 0);
        SetDefinition(record);
    }

    void Insert(TrayItem item, POINT point)
    {
        // When an item is moved within the toolbar, the caller has already taken it out, so the
        // index counts positions in the list without it.
        const int index = m_current.InsertionIndex(point);
        m_current.Items().insert(m_current.Items().begin() + index, std::move(item));
        m_current.Arrange(index);
    }

    void Add(const TrayItem& item, POINT point)
    {
        const std::vector<TrayItem>& items = m_current.Items();
        // The limit is tested before the duplicate. Separators may repeat, any other command may
        // stand on the toolbar once.
        if (items.size() >= kMaxToolbarItems) {
            ShowMessage(m_context, m_window, MB_ICONERROR, text::ToolbarFull, static_cast<int>(kMaxToolbarItems));
        } else if (item.command != cmd::Separator && std::ranges::count(items, item.command, &TrayItem::command) > 0) {
            ShowMessage(m_context, m_window, MB_ICONERROR, text::DuplicateToolbarItem);
        } else {
            // The item goes in before its definition is claimed, so that SetDefinition finds it in
            // the tray and renews its picture. The description comes last because it reads the
            // record as claimed.
            Insert(item, point);
            if (IsCustomCommand(item.command))
                ClaimDefinition(item.command);
            OnItemFocused(item);
        }
    }

    void OnItemDropped(ButtonTray& source, int index, POINT point) override
    {
        // A copy, since erasing from or inserting into the tray's vector would invalidate a
        // reference.
        const TrayItem item = source.Items()[index];
        const bool ontoToolbar = m_current.Contains(point);
        if (&source == &m_current) {
            // Moving a button within the toolbar leaves its reference count alone. Only dropping
            // it elsewhere releases the definition.
            source.Items().erase(source.Items().begin() + index);
            ontoToolbar ? Insert(item, point) : (ReleaseDefinition(item.command), source.Arrange(index));
        } else if (ontoToolbar) {
            Add(item, point);
        } else {
            // A palette item dropped outside the toolbar changes nothing, and the focus stays
            // where it is.
            return;
        }
        FocusItem(IDOK);
    }

    void OnItemOpened(ButtonTray& source, int index) override
    {
        const TrayItem& item = source.Items()[index];
        if (&source != &m_current || !IsCustomCommand(item.command))
            return;
        // The edit works on a copy, so Cancel leaves the pending record untouched.
        KZ_CustomCommandRecord record = Definition(item.command);
        if (!EditCustomCommand(m_context, m_window, m_key.set, record))
            return;
        // An item that was dropped without a command has not been counted yet.
        record.references = std::max(record.references, 1);
        SetDefinition(record);
        OnItemFocused(item);
    }

    void OnItemFocused(const TrayItem& item) override
    {
        if (item.command == cmd::Separator)
            SetItemText(customize_dialog::Description, LoadText(text::ToolbarSeparator));
        else if (!IsCustomCommand(item.command))
            SetItemText(customize_dialog::Description, KZ_ToolBarCommandString(m_context, ModuleOfOwner(m_key.owner),
                                                                               item.command, CommandString::Help));
        else if (const KZ_CustomCommandRecord record = Definition(item.command); record.references > 0)
            SetItemText(customize_dialog::Description, record.microHelp);
        else
            SetItemText(customize_dialog::Description, LoadText(text::UnassignedCustomButton));
    }

    void OnSavePicture(const TrayItem& item) override
    {
        wchar_t path[MAX_PATH] = L"";
        // The file is written only when the user has chosen a path, and the message appears only
        // when that write fails.
        if (KZ_FileSaveDlg(m_context, m_window, nullptr, L"BMP", L"Bitmap Files (*.BMP),*.BMP,", path, nullptr)
            && FAILED(SaveFile(path, AsBitmapFile(item.picture.get(), item.size))))
            ShowMessage(m_context, m_window, MB_ICONERROR, text::CannotCreateFile, path);
    }

    void Apply()
    {
        CommandList commands;
        // Placeholders go back as placeholders, so the stored layout keeps following the owner.
        for (const TrayItem& item : m_current.Items())
            commands.push_back(item.fromPlaceholder ? cmd::Placeholder : item.command);
        // The definitions are written before the toolbar is filled again. Passing the same id as
        // old and new command keeps the command and renews its text.
        for (const auto& [id, record] : m_pending) {
            KZ_ToolBarWriteCommand(m_context, record);
            vm_ToolbarReplaceItem(m_context->toolThis, nullptr, id, id, ButtonText(id).c_str());
        }
        // An empty layout is stored too, before the toolbar is removed.
        KZ_ToolBarWriteLayout(m_context, m_key, commands);
        if (commands.empty()) {
            RemoveToolbar(m_context, m_key);
        } else {
            const HWND bar = vm_ToolbarGetWindow(m_context->toolThis, m_toolbar);
            // Drawing is off while the bar is emptied and refilled, to avoid flicker. Turning it
            // on again does not repaint by itself, hence the InvalidateRect.
            SendMessageW(bar, WM_SETREDRAW, FALSE, 0);
            vm_ToolbarClearBar(m_context->toolThis, m_toolbar);
            KZ_ToolBarLoadCommands(m_context, m_key, m_toolbar, commands);
            SendMessageW(bar, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(bar, nullptr, TRUE);
        }
        vm_ToolbarLayout(m_context->toolThis);
        ResetFrameMenus(m_context);
        // Posted, not sent, so the sheet handles it from the message loop after this function is
        // done.
        if (m_context->hwndActiveSheet)
            PostMessageW(m_context->hwndActiveSheet, msg::ToolbarsChanged, 0, 0);
    }

    ToolbarId m_toolbar;
    ToolbarKey m_key;
    ButtonTray m_palette{*this, true};
    ButtonTray m_current{*this, false};
    // Records changed in this dialog, by id. Entries are not taken out again: a command whose
    // count fell to 0 must stay here so that Apply writes the 0.
    std::map<CommandId, KZ_CustomCommandRecord> m_pending;
};

} // namespace

int KZ_ToolBarCustomize(tagThis* context, HWND owner, ToolbarId toolbar, const KZ_ToolbarInfo& info)
{
    // Such a toolbar has no set of its own under which a layout could be kept, so the request ends
    // with a beep and counts as cancelled.
    if (info.set == 0 || info.set == Number(SheetKind::NoToolbars)) {
        MessageBeep(MB_OK);
        return IDCANCEL;
    }
    CustomizeDialog dialog(context, toolbar, {info.set, info.kind, info.owner});
    // The pointer travels as an integer and the class has two bases, so it is first converted to
    // the KZDialog part. Any result but IDOK, a failure to open the dialog included, is reported
    // as IDCANCEL.
    return shr_DialogBoxParam(ThisModule(), toolbar_dialog::Customize, owner, KZ_ToolBarCustDlg,
                              AsParam(static_cast<KZDialog*>(&dialog)))
                   == IDOK
               ? IDOK
               : IDCANCEL;
}

INT_PTR CALLBACK KZ_ToolBarCustDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return KZ_DialogBoxProc(dialog, message, wParam, lParam);
}

} // namespace kz
