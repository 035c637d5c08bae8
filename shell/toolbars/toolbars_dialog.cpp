// The Toolbars dialog, and the New Toolbar dialog behind it.

#include "kz/shared/dialogs.h"
#include "kz/shared/font_holder.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/toolbars/dialog_ids.h"
#include "shell/toolbars/frame_toolbars.h"
#include "shell/toolbars/toolbar_layout.h"
#include "support/handles.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// Both dialogs have the list (toolbars_dialog::List), with a number as each row's data.

void AddRow(HWND list, const std::wstring& title, LPARAM number)
{
    // The inner message runs first and returns the row where the title landed, which is the row
    // that gets the number.
    SendMessageW(list, LB_SETITEMDATA, SendMessageW(list, LB_ADDSTRING, 0, AsParam(title.c_str())), number);
}

// -1 without a selection.
LRESULT SelectedNumber(HWND list)
{
    // Without a selection LB_GETCURSEL gives -1, and LB_GETITEMDATA answers that row with LB_ERR,
    // again -1.
    return SendMessageW(list, LB_GETITEMDATA, SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
}

// Its toolbars cannot take the contemporary look, so the dialog turns that setting off for later starts.
bool IsWindows2000()
{
    // GetVersionExW fails unless the size is filled in. Windows 2000 is version 5.0; 5.1 is
    // already Windows XP and does not match.
    OSVERSIONINFOW version{.dwOSVersionInfoSize = sizeof version};
    return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 5
           && version.dwMinorVersion == 0;
}

// Every change takes effect at once.
class ToolbarsDialog : public KZDialog {
public:
    // The toolbar is the one to select at the start. If the manager does not list it, the first
    // row is selected.
    ToolbarsDialog(tagThis* context, ToolbarId toolbar)
        : KZDialog(context, ThisModule(), toolbar_dialog::Toolbars), m_manager(context->toolThis), m_toolbar(toolbar)
    {
        SetOwner(context->hwndFrame);
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG:
            FillToolbars();
            FillAppearance();
            return TRUE;
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        // The list of faces is drawn by its owner, through the same function as on the style bar.
        case WM_DRAWITEM: shr_FontHolderDrawItem(FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
        default: return FALSE;
        }
    }

private:
    static constexpr UINT kHelpTopic = 3;
    // Also runs after customizing and after the New Toolbar dialog, since both can change which
    // bars exist.
    void FillToolbars()
    {
        SendItem(toolbars_dialog::List, LB_RESETCONTENT);
        for (ToolbarId each = vm_ToolbarFirstBar(m_manager); each; each = vm_ToolbarNextBar(m_manager, each)) {
            KZ_ToolbarInfo info;
            vm_ToolbarGetInfo(m_manager, each, &info);
            AddRow(Item(toolbars_dialog::List), info.title, each);
            // The row just added is taken to be the last one, so the list must not sort. The first
            // row is selected provisionally, and the selection moves on when m_toolbar comes up.
            if (const LRESULT row = SendItem(toolbars_dialog::List, LB_GETCOUNT) - 1; row == 0 || each == m_toolbar)
                SendItem(toolbars_dialog::List, LB_SETCURSEL, row);
        }
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons have to be brought up to date by
        // hand.
        ShowSelection();
    }

    void Customize() const
    {
        KZ_ToolbarInfo info{};
        // Asked for anew, because the bar may have been moved or hidden since the dialog opened.
        vm_ToolbarGetInfo(m_manager, m_toolbar, &info);
        KZ_ToolBarCustomize(m_context, m_window, m_toolbar, info);
    }

    void FillAppearance()
    {
        SetChecked(toolbars_dialog::ShowText, vm_ToolbarGetShowText(m_manager));
        SetChecked(toolbars_dialog::ShowTips, vm_ToolbarGetShowTips(m_manager));
        shr_FontHolderFillFaces(m_fonts.get(), Item(toolbars_dialog::Face));
        // The owner-drawn list takes its heights from the size list, so that both look alike: -1
        // stands for the selection field, 0 for the rows.
        for (const WPARAM part : {static_cast<WPARAM>(-1), WPARAM{0}})
            SendItem(toolbars_dialog::Face, CB_SETITEMHEIGHT, part,
                     SendItem(toolbars_dialog::Size, CB_GETITEMHEIGHT, part));
        // A face that is not installed leaves the list without a choice.
        const std::wstring face = SettingText(L"ToolbarFontName", L"Small Fonts");
        SendItem(toolbars_dialog::Face, CB_SELECTSTRING, static_cast<WPARAM>(-1), AsParam(face.c_str()));
        // Comes after the choice of the face, because the size list is set up for the face that is
        // selected.
        shr_FontFaceSelect(m_fonts.get(), Item(toolbars_dialog::Size), SelectedText(toolbars_dialog::Face).c_str());
        SetItemText(toolbars_dialog::Size, SettingText(L"ToolbarFontHeight", L"6"));
        if (IsWindows2000())
            PutSetting(m_context, L"XPStyleTB", L"0");
        // A missing setting counts as on.
        m_contemporaryStyle = !IsWindows2000() && SettingInt(L"XPStyleTB", 1) != 0;
    }

    // Toolbars of the same title (one kind in several sheets) stand for the first of them.
    ToolbarId FirstTitled(const std::wstring& title) const
    {
        for (ToolbarId each = vm_ToolbarFirstBar(m_manager); each; each = vm_ToolbarNextBar(m_manager, each)) {
            KZ_ToolbarInfo info;
            if (vm_ToolbarGetInfo(m_manager, each, &info) && title == info.title)
                return each;
        }
        // The manager's ids are never 0 in these loops, so 0 can stand for no toolbar.
        return 0;
    }

    void ShowSelection()
    {
        const LRESULT row = SendItem(toolbars_dialog::List, LB_GETCURSEL);
        // Goes by the title in the row, not by the id stored with it. With two sheets that both
        // have a bar of the same title, either row leads to the first of the two.
        m_toolbar = row == LB_ERR ? 0 : FirstTitled(ListBoxText(Item(toolbars_dialog::List), static_cast<int>(row)));
        KZ_ToolbarInfo info;
        const bool exists = vm_ToolbarGetInfo(m_manager, m_toolbar, &info);
        for (const int control : {toolbars_dialog::List, IDOK, toolbars_dialog::Customize})
            EnableItem(control, exists);
        // The ids from Left to Floating must be consecutive and in the order of ToolbarDock: the
        // radio button is Left plus the dock's number, and OnCommand subtracts Left again. A
        // hidden toolbar cannot be docked elsewhere.
        for (int side = toolbars_dialog::Left; side <= toolbars_dialog::Floating; ++side)
            EnableItem(side, info.place.visible);
        CheckRadioButton(m_window, toolbars_dialog::Left, toolbars_dialog::Floating,
                         toolbars_dialog::Left + static_cast<int>(info.place.dock));
        // The button names what it will do, so it offers hiding for a visible bar. m_visible keeps
        // the state that the next click reverses.
        SetItemText(IDOK, LoadText(info.place.visible ? text::HideToolbar : text::ShowToolbar));
        m_visible = info.place.visible;
    }

    std::wstring SelectedText(int combo) const
    {
        return ComboBoxText(Item(combo), static_cast<int>(SendItem(combo, CB_GETCURSEL)));
    }

    void OnFontChange(int combo, UINT notification)
    {
        // Focus changes and the opening of the list also arrive here and must not store anything.
        if (notification != CBN_SELCHANGE && notification != CBN_EDITCHANGE)
            return;
        const std::wstring face = SelectedText(toolbars_dialog::Face);
        // A picked size is read from its row, because the edit field still shows the old one at
        // that moment. For a typed size, or a change of face, the edit field is right.
        const std::wstring size = combo == toolbars_dialog::Size && notification == CBN_SELCHANGE
                                      ? SelectedText(toolbars_dialog::Size)
                                      : ItemText(toolbars_dialog::Size);
        // The manager keeps sizes within its limits only when it starts; until then the size is the user's.
        const int points = ParseInt(size).value_or(0);
        // While the size field is empty or holds no number, nothing is stored or applied, not even
        // a new face.
        if (points == 0)
            return;
        if (combo == toolbars_dialog::Face)
            shr_FontFaceSelect(m_fonts.get(), Item(toolbars_dialog::Size), face.c_str());
        // Only the setting whose control changed is stored, but the toolbars below get face and
        // size together.
        PutSetting(m_context, combo == toolbars_dialog::Face ? L"ToolbarFontName" : L"ToolbarFontHeight",
                   (combo == toolbars_dialog::Face ? face : size).c_str());
        SetToolbarFont(m_context, face.c_str(), points);
    }

    // The flat look labels in the face and size that the dialog shows.
    void OnShowText()
    {
        // The font is set before the labels are switched. A size that is not a number is passed on
        // as 0.
        if (m_contemporaryStyle)
            SetContemporaryToolbarFont(m_context, SelectedText(toolbars_dialog::Face).c_str(),
                                       ParseInt(ItemText(toolbars_dialog::Size)).value_or(0));
        vm_ToolbarShowText(m_manager, IsChecked(toolbars_dialog::ShowText));
    }

    void OnCommand(int control, UINT notification)
    {
        switch (control) {
        case toolbars_dialog::List: return notification == LBN_SELCHANGE ? ShowSelection() : void();
        // The default button shows or hides the toolbar and leaves the dialog open. ShowSelection
        // then reads the new state, so that the next click does the opposite.
        case IDOK: vm_ToolbarShowBar(m_manager, m_toolbar, !m_visible); return ShowSelection();
        case toolbars_dialog::Customize: Customize(); return FillToolbars();
        case toolbars_dialog::New: KZ_ToolBarNew(m_context, m_window); return FillToolbars();
        case toolbars_dialog::ShowText: return OnShowText();
        case toolbars_dialog::ShowTips: return vm_ToolbarShowTips(m_manager, IsChecked(toolbars_dialog::ShowTips));
        case toolbars_dialog::Face:
        case toolbars_dialog::Size: return OnFontChange(control, notification);
        case toolbars_dialog::Help: KZ_HelpForDialogEx(m_context, kHelpTopic); return;
        // Closing undoes nothing, since the changes have already been carried out.
        case IDCANCEL: EndDialog(m_window, IDCANCEL); return;
        }
        // What remains are the radio buttons: Left itself gives dock 0, the next button 1, and so
        // on up to Floating.
        if (control >= toolbars_dialog::Left && control <= toolbars_dialog::Floating)
            vm_ToolbarDock(m_manager, m_toolbar, static_cast<ToolbarDock>(control - toolbars_dialog::Left));
    }

    // Belongs to the context; the dialog does not free it.
    fn_toolthis* m_manager;
    // The toolbar that the buttons act on, or 0 when the list has no selection.
    ToolbarId m_toolbar;
    // As of the last ShowSelection; a change made elsewhere shows up only after the next one.
    bool m_visible = false;
    // Whether the toolbars are drawn in the contemporary style, which Windows 2000 never has.
    bool m_contemporaryStyle = false;
    // The dialog's own holder, apart from those in the frame block, and freed with the dialog.
    Unique<FontHolder*, shr_FontHolderFree> m_fonts{shr_FontHolderCreate(FontSource::Screen)};
};

// Ends with the chosen kind, or -1.
class NewToolbarDialog : public KZDialog {
public:
    explicit NewToolbarDialog(tagThis* context) : KZDialog(context, ThisModule(), toolbar_dialog::NewToolbar) {}

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        // wParam is compared whole, so the notification code in its upper half must be 0, as it is
        // for a button click. OK without a selected row returns -1, just like Cancel.
        if (message == WM_INITDIALOG)
            Fill();
        else if (message == WM_COMMAND && wParam == IDOK)
            EndDialog(m_window, SelectedNumber(Item(toolbars_dialog::List)));
        else if (message == WM_COMMAND && wParam == IDCANCEL)
            EndDialog(m_window, -1);
        return message == WM_INITDIALOG;
    }

private:
    // Both ends of the range are included. A slot that is not 0 already has its toolbar, so there
    // can be at most one of a kind for each sheet or frame.
    void OfferFreeSlots(const WORD* slots, WORD first, WORD last)
    {
        for (WORD kind = first; kind <= last; ++kind) {
            if (slots[kind] == 0)
                AddRow(Item(toolbars_dialog::List), ToolbarTitle(kind), kind);
        }
    }

    void Fill()
    {
        const tagSheet* sheet = ActiveSheet(m_context);
        // Without an active sheet, or with one whose set stands for no toolbars, only the frame's
        // kinds can be offered.
        if (sheet && sheet->toolbarSet != Number(SheetKind::NoToolbars))
            OfferFreeSlots(sheet->toolbars, 0, toolbar::StyleBar);
        if (!m_context->InMode(mode::SingleSheet))
            OfferFreeSlots(m_context->frameBlock->toolbars, toolbar::FirstFrameKind, toolbar::LastFrameKind);
        // If no slot is free the list is empty, this selects nothing, and OK ends the dialog with
        // -1.
        SendItem(toolbars_dialog::List, LB_SETCURSEL, 0);
    }
};

} // namespace

void KZ_ToolBarOpenShowDlg(tagThis* context, ToolbarId toolbar)
{
    ToolbarsDialog dialog(context, toolbar);
    // The pointer travels as an integer, so it is first cast to the base class that the dialog
    // procedure works with. The object may live on the stack because the dialog is over when the
    // call returns.
    shr_DialogBoxParam(ThisModule(), toolbar_dialog::Toolbars, context->hwndFrame, KZ_ToolBarShowDlg,
                       AsParam(static_cast<KZDialog*>(&dialog)));
}

ToolbarId KZ_ToolBarNew(tagThis* context, HWND owner)
{
    NewToolbarDialog dialog(context);
    const INT_PTR kind = shr_DialogBoxParam(ThisModule(), toolbar_dialog::NewToolbar, owner, KZ_ToolBarNewDlg,
                                            AsParam(static_cast<KZDialog*>(&dialog)));
    const tagSheet* sheet = ActiveSheet(context);
    // The kind alone tells the owner: those below kSheetToolbarCount belong to the sheet, the
    // others to the frame. A cancelled dialog's -1 is below it too, hence the separate test for
    // negative kinds.
    const bool forSheet = kind < kSheetToolbarCount;
    if (kind < 0 || (forSheet && !sheet))
        return 0;
    const ToolbarKey key = {forSheet ? sheet->toolbarSet : Number(SheetKind::Frame), static_cast<WORD>(kind),
                            forSheet ? sheet->workWindow : context->hwndFrame};
    // Customizing needs an existing toolbar, so the bar is created first: visible, docked at the
    // top, with Left as its previous dock and no fixed row (-1).
    const ToolbarId toolbar = KZ_ToolBarCreate(context, key, {TRUE, ToolbarDock::Top, ToolbarDock::Left, 0, -1});
    KZ_ToolbarInfo info{};
    vm_ToolbarGetInfo(context->toolThis, toolbar, &info);
    // Only OK keeps the bar and reports it as placed. Otherwise it is removed again, which also
    // frees its slot, so the same kind is offered next time.
    if (KZ_ToolBarCustomize(context, owner, toolbar, info) == IDOK) {
        KZ_ToolBarNotify(context, toolbar, ToolbarNotification::Placed);
        return toolbar;
    }
    RemoveToolbar(context, key);
    return 0;
}

INT_PTR CALLBACK KZ_ToolBarShowDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return KZ_DialogBoxProc(dialog, message, wParam, lParam);
}

INT_PTR CALLBACK KZ_ToolBarNewDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return KZ_DialogBoxProc(dialog, message, wParam, lParam);
}

} // namespace kz
