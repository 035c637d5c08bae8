/*
 * Keeps the font controls on a sheet's toolbars and the sheet's styleFont in agreement, in both
 * directions. A user's action passes from KZ_StyleBarCommand to Apply, which changes styleFont,
 * refreshes the controls and returns the change bits that go to the sheet's window in a WM_NOTIFY.
 * A font set by the program passes from KZ_ToolBarSetFont to ShowFont and is not reported. While
 * either path writes to the controls g_updating is up, and the two notification handlers drop what
 * arrives then. The font holders live in the frame block and are shared by its sheets.
 */
#include "shell/toolbars/style_bar.h"

#include "kz/shared/font_holder.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

using Change = StyleBarNotification::Change;

// For a sheet of another kind KZ_SheetInitStyleBar returns before it touches the font or the
// lists.
constexpr SheetKind kKindsWithStyleBar[] = {SheetKind::Ravelin,          SheetKind::Report, SheetKind::Form,
                                            SheetKind::VisualUserObject, SheetKind::Window, SheetKind::Html,
                                            SheetKind::WebPage};
constexpr int kDefaultPoints = 10;
// Apply ignores a smaller size; text that is not a number counts as 0 and so falls under this
// limit too.
constexpr int kFewestPoints = 2;

// An on/off attribute of the font. Either id triggers it, but ShowToggles sets the button state
// through command alone.
struct Toggle {
    CommandId command;
    CommandId key;
    // Null for the weight.
    BYTE LOGFONTW::*flag;
    Change change;
};

constexpr Toggle kToggles[] = {
    {cmd::StyleBold, cmd::BoldKey, nullptr, Change::Weight},
    {cmd::StyleItalic, cmd::ItalicKey, &LOGFONTW::lfItalic, Change::Italic},
    {cmd::StyleUnderline, cmd::UnderlineKey, &LOGFONTW::lfUnderline, Change::Underline},
    {cmd::StrikeOut, cmd::StrikeOut, &LOGFONTW::lfStrikeOut, Change::StrikeOut},
};

// While the shell itself is filling the controls, their notifications are not the user's.
bool g_updating = false;

// Null means that the command is no toggle; Apply then goes on to the face and size lists.
const Toggle* FindToggle(CommandId command)
{
    const Toggle* found = std::ranges::find_if(
        kToggles, [=](const Toggle& each) { return each.command == command || each.key == command; });
    return found != std::end(kToggles) ? found : nullptr;
}

// The weight is a number, not a flag: FW_BOLD is 700, so a weight of 800 shows as bold and 600
// does not.
bool IsSet(const LOGFONTW& font, const Toggle& toggle)
{
    return toggle.flag ? font.*toggle.flag != 0 : font.lfWeight >= FW_BOLD;
}

// One command may stand on several toolbars of the same owner, so callers update the whole list.
// It is empty when there is no such control.
std::vector<HWND> Controls(tagThis* context, HWND owner, CommandId id)
{
    std::vector<HWND> controls;
    for (HWND each = KZ_ToolBarHwndFirst(context, owner, id); each; each = KZ_ToolBarHwndNext(context, owner, id))
        controls.push_back(each);
    return controls;
}

std::vector<HWND> Controls(const tagSheet& sheet, CommandId id)
{
    return Controls(sheet.context, sheet.workWindow, id);
}

// holder is a reference into the frame block, so a holder created here stays there for the next
// call. usesPrinterFonts must be set before the first call for a sheet, because it chooses between
// the two slots.
FontHolder* FontsOf(const tagSheet& sheet)
{
    tagFrameBlock& frame = *sheet.context->frameBlock;
    FontHolder*& holder = sheet.usesPrinterFonts ? frame.printerFonts : frame.screenFonts;
    if (!holder)
        holder = shr_FontHolderCreate(sheet.usesPrinterFonts ? FontSource::ScreenAndPrinter : FontSource::Screen);
    return holder;
}

// A face that is not installed joins the list, so that the user sees what the object asks for.
void ShowFace(tagSheet& sheet)
{
    const wchar_t* face = sheet.styleFont.lfFaceName;
    for (const HWND faces : Controls(sheet, cmd::StyleFontName)) {
        shr_FontHolderSetFace(FontsOf(sheet), &sheet.styleFont);
        LRESULT row = SendMessageW(faces, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), AsParam(face));
        // An empty face is not added. If it is not found either, row stays CB_ERR (-1), and
        // CB_SETCURSEL with -1 clears the selection.
        if (row == CB_ERR && *face)
            row = SendMessageW(faces, CB_ADDSTRING, 0, AsParam(face));
        SendMessageW(faces, CB_SETCURSEL, row, 0);
    }
    for (const HWND sizes : Controls(sheet, cmd::StyleFontSize))
        shr_FontFaceSelect(FontsOf(sheet), sizes, face);
}

// The exception is the combo box the user is working in: setting its text again would throw the
// caret back to the start while he types.
void ShowSize(const tagSheet& sheet, HWND except = nullptr)
{
    for (const HWND sizes : Controls(sheet, cmd::StyleFontSize)) {
        // The height holds the points as a negative number, so -10 is shown as "10".
        if (sizes != except)
            SetWindowTextW(sizes, std::to_wstring(-sheet.styleFont.lfHeight).c_str());
    }
}

void ShowToggles(const tagSheet& sheet)
{
    for (const Toggle& toggle : kToggles)
        KZ_ToolBarSetState(sheet.context, sheet.workWindow, toggle.command,
                           IsSet(sheet.styleFont, toggle) ? button_state::Checked : button_state::Normal);
}

// Reads the selected row, not the edit field, which still has the old text while CBN_SELCHANGE is
// handled.
std::wstring SelectedText(HWND combo)
{
    return ComboBoxText(combo, static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
}

// What it changed in the sheet's font, or 0.
UINT Apply(tagSheet& sheet, HWND control, CommandId command, UINT notification)
{
    // The flag stays up until the return, so a notification caused by the writes below ends in
    // KZ_StyleBarCommand without a second change or report.
    const ScopedValue updating(g_updating, true);
    LOGFONTW& font = sheet.styleFont;
    // The new state is the opposite of what IsSet sees: a weight of 700 becomes 400, and 400
    // becomes 700. The buttons are then set from the font, which also corrects a button when the
    // command came by its key.
    if (const Toggle* toggle = FindToggle(command)) {
        if (toggle->flag)
            font.*toggle->flag = !IsSet(font, *toggle);
        else
            font.lfWeight = IsSet(font, *toggle) ? FW_NORMAL : FW_BOLD;
        ShowToggles(sheet);
        return toggle->change;
    }
    // The face changes when a row is picked; typing in the box changes nothing.
    if (command == cmd::StyleFontName && notification == CBN_SELCHANGE) {
        CopyText(font.lfFaceName, SelectedText(control));
        ShowFace(sheet);
        return Change::Face;
    }
    if (command != cmd::StyleFontSize || (notification != CBN_SELCHANGE && notification != CBN_EDITCHANGE))
        return 0;
    const int points =
        ParseInt(notification == CBN_SELCHANGE ? SelectedText(control) : WindowText(control)).value_or(0);
    // Sizes are taken over while they are typed. For "12" the first notification sees "1" and
    // stops here, the second sets the height to -12.
    if (points < kFewestPoints)
        return 0;
    font.lfHeight = -points;
    ShowSize(sheet, control);
    return Change::Size;
}

void ShowFont(tagSheet& sheet, bool faceChanged)
{
    const ScopedValue updating(g_updating, true);
    if (faceChanged)
        ShowFace(sheet);
    ShowSize(sheet);
    ShowToggles(sheet);
}

} // namespace

// A window for which KZ_GetSheet finds no sheet is returned as it is.
HWND AsOwner(HWND workWindowOrSheet)
{
    const tagSheet* sheet = KZ_GetSheet(workWindowOrSheet);
    return sheet ? sheet->workWindow : workWindowOrSheet;
}

void KZ_SheetInitStyleBar(tagSheet& sheet)
{
    if (std::ranges::count(kKindsWithStyleBar, sheet.kind) == 0)
        return;
    // Has to precede the first FontsOf below, which picks the printer's or the screen's holder by
    // it.
    sheet.usesPrinterFonts = sheet.kind == SheetKind::Ravelin || sheet.kind == SheetKind::Report;
    for (const HWND faces : Controls(sheet, cmd::StyleFontName))
        shr_FontHolderFillFaces(FontsOf(sheet), faces);
    // A sheet that already has a face keeps its font. The fields not named here become zero, so
    // italic, underline and strikeout start off.
    if (!sheet.styleFont.lfFaceName[0])
        sheet.styleFont = {.lfHeight = -kDefaultPoints, .lfWeight = FW_NORMAL, .lfFaceName = L"Tahoma"};
    ShowFont(sheet, true);

    const HWND styles = KZ_ToolBarHwndFirst(sheet.context, sheet.workWindow, cmd::ParagraphStyle);
    // The list is emptied first, so that a second call does not double the styles. The styles come
    // as one text, with a line break between them.
    if (styles && (sheet.kind == SheetKind::Html || sheet.kind == SheetKind::WebPage)) {
        SendMessageW(styles, CB_RESETCONTENT, 0, 0);
        for (const std::wstring& style : Split(LoadText(text::ParagraphStyles), L'\n'))
            SendMessageW(styles, CB_ADDSTRING, 0, AsParam(style.c_str()));
    }
}

// The slot is cleared before the holder is freed; the next FontsOf for a sheet with printer fonts
// then creates a new one.
void ForgetPrinterFonts(tagThis* context)
{
    shr_FontHolderFree(std::exchange(context->frameBlock->printerFonts, nullptr));
}

bool IsStyleCommand(CommandId command)
{
    return FindToggle(command) != nullptr;
}

void KZ_StyleBarCommand(tagThis* context, HWND control, CommandId command, UINT notification)
{
    tagSheet* sheet = ActiveSheet(context);
    // Without an active sheet, during an update, or when Apply changed nothing, the value is 0 and
    // no report goes out.
    if (const UINT changes = sheet && !g_updating ? Apply(*sheet, control, command, notification) : 0) {
        // The header names the frame and StyleFontName whichever control was used; the change bits
        // tell the receiver what is new. The report may live on the stack because SendMessageW
        // returns only after it has been handled.
        StyleBarNotification report = {
            {context->hwndFrame, cmd::StyleFontName, StyleBarNotification::kCode}, sheet->styleFont, changes};
        SendMessageW(sheet->window, WM_NOTIFY, cmd::StyleFontName, AsParam(&report));
    }
}

void KZ_StyleBarEditNotify(tagThis* context, HWND control, UINT notification)
{
    const tagSheet* sheet = ActiveSheet(context);
    if (!sheet || g_updating)
        return;
    // Other notifications are passed on below without copying the text. The control that was typed
    // in is left out, which keeps its caret in place.
    if (notification == EN_CHANGE) {
        const ScopedValue updating(g_updating, true);
        for (const HWND other : Controls(*sheet, cmd::StyleText)) {
            if (other != control)
                SetWindowTextW(other, WindowText(control).c_str());
        }
    }
    // Sent after the copying, so the sheet finds the same text in every edit control, and with the
    // flag as it was before.
    SendMessageW(sheet->window, WM_COMMAND, MAKEWPARAM(cmd::StyleText, notification), AsParam(control));
}

// Any message but WM_MEASUREITEM is treated as a drawing request, so the caller must pass no
// others.
bool OnStyleBarOwnerDraw(UINT message, WPARAM control, LPARAM item)
{
    if (control == cmd::StyleFontName && message == WM_MEASUREITEM)
        shr_FontHolderMeasureItem(FromParam<MEASUREITEMSTRUCT>(item));
    else if (control == cmd::StyleFontName)
        shr_FontHolderDrawItem(FromParam<DRAWITEMSTRUCT>(item));
    return control == cmd::StyleFontName;
}

void KZ_ToolBarGetFont(tagThis*, HWND owner, LOGFONTW* font)
{
    // Without a sheet *font stays untouched, so the caller has to give it a value beforehand.
    if (const tagSheet* sheet = SheetOf(AsOwner(owner)))
        *font = sheet->styleFont;
}

void KZ_ToolBarSetFont(tagThis*, HWND owner, const LOGFONTW* font)
{
    tagSheet* sheet = SheetOf(AsOwner(owner));
    if (!sheet)
        return;
    // Must be compared before the font is overwritten. Case does not count: "tahoma" after
    // "Tahoma" leaves the face and size lists alone.
    const bool faceChanged = !EqualsNoCase(sheet->styleFont.lfFaceName, font->lfFaceName);
    sheet->styleFont = *font;
    ShowFont(*sheet, faceChanged);
}

void KZ_ToolBarSetEdit(tagThis* context, HWND owner, const wchar_t* text, BOOL enable)
{
    const ScopedValue updating(g_updating, true);
    for (const HWND edit : Controls(context, owner, cmd::StyleText)) {
        // Equal text is not written again, since that would move the caret. A null text counts as
        // empty.
        if (WindowText(edit) != OrEmpty(text))
            SetWindowTextW(edit, OrEmpty(text));
    }
    KZ_ToolBarSetState(context, owner, cmd::StyleText, enable ? button_state::Normal : button_state::Disabled);
}

BOOL KZ_ToolBarSetFocusToEdit(tagThis* context, HWND owner)
{
    const HWND edit = KZ_ToolBarHwndFirst(context, owner, cmd::StyleText);
    if (!edit)
        return FALSE;
    SetFocus(edit);
    const int end = GetWindowTextLengthW(edit);
    // Equal start and end select nothing and put the caret behind the last character.
    SendMessageW(edit, EM_SETSEL, end, end);
    return TRUE;
}

BOOL KZ_ToolBarEditHasFocus(tagThis* context, HWND owner)
{
    // The list has no null handles, so a null from GetFocus matches nothing.
    return std::ranges::count(Controls(context, owner, cmd::StyleText), GetFocus()) > 0;
}

BOOL KZ_ToolBarEditIsEnabled(tagThis* context, HWND owner)
{
    // Without an edit control the handle is null, for which IsWindowEnabled returns FALSE.
    return IsWindowEnabled(KZ_ToolBarHwndFirst(context, owner, cmd::StyleText));
}

} // namespace kz
