/*
 * Checks a window's layout by measuring it. CutTexts measures label and button texts in a dialog
 * font it creates and compares them with the client areas, while OverlappingControls intersects
 * the screen rectangles of sibling controls. Both return descriptions, an empty list meaning that
 * nothing was found. LookAt turns these lists into test expectations after taking a screenshot,
 * and LookAtEveryPage repeats that for the tabs of a sheet.
 */
#include "tests/harness/looks.h"

#include "support/handles.h"
#include "support/label.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/ui_thread.h"
#include "tests/harness/wait.h"

namespace kz::test {
namespace {

// What a button draws beside or around its text.
constexpr int kPushMargin = 6;
constexpr int kCheckGap = 4;
constexpr int kGroupMargin = 8;
constexpr int kDialogPoints = 8;

UniqueFont DialogFont(HDC dc)
{
    // A negative height asks for the height of the characters without internal leading. At 96 dots
    // per inch, 8 points give 8 * 96 / 72, rounded to 11, so the height is -11.
    LOGFONTW font{.lfHeight = -MulDiv(kDialogPoints, GetDeviceCaps(dc, LOGPIXELSY), 72)};
    CopyText(font.lfFaceName, L"MS Shell Dlg");
    return UniqueFont(CreateFontIndirectW(&font));
}

// The room the text needs when it may wrap within the width, or on one line when the width is 0.
SIZE Needed(HDC dc, const std::wstring& text, int width, UINT flags)
{
    RECT needed{0, 0, width, 0};
    // DT_CALCRECT draws nothing and only resizes the rectangle. When wrapping, a word wider than
    // the given width widens the result, which is how IsCutLabel notices a long word that cannot
    // be broken.
    DrawTextW(dc, text.c_str(), -1, &needed,
              DT_CALCRECT | DT_EXPANDTABS | flags | (width ? DT_WORDBREAK : DT_SINGLELINE));
    return {needed.right, needed.bottom};
}

bool IsCutLabel(HDC dc, const Control& label, const RECT& room)
{
    const DWORD style = GetWindowLongW(label, GWL_STYLE);
    const DWORD type = style & SS_TYPEMASK;
    // The other static types show icons, bitmaps, frames or owner-drawn content, for which a text
    // measurement says nothing.
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
        return false;
    // A wrapping label can fail by height or by an overlong word; the other two types are measured
    // on one line, for which Needed expects a width of 0.
    const bool wraps = type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE;
    const SIZE needed = Needed(dc, label.Text(), wraps ? room.right : 0, style & SS_NOPREFIX ? DT_NOPREFIX : 0);
    return needed.cx > room.right || needed.cy > room.bottom;
}

bool IsCutButton(HDC dc, const Control& button, const RECT& room)
{
    const DWORD style = GetWindowLongW(button, GWL_STYLE);
    const DWORD type = style & BS_TYPEMASK;
    if (style & (BS_ICON | BS_BITMAP) || type == BS_OWNERDRAW || type > BS_PUSHBOX)
        return false;
    const bool isPush = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX;
    // A push button 75 pixels wide leaves 69 for its text. Check boxes and radio buttons lose the
    // width of the check mark and the gap instead.
    const int margin = isPush                ? kPushMargin
                       : type == BS_GROUPBOX ? kGroupMargin
                                             : GetSystemMetrics(SM_CXMENUCHECK) + kCheckGap;
    const int width = room.right - margin;
    // The width is kept at 1 or more because 0 would make Needed measure a single line. Only the
    // height is compared here.
    if (style & BS_MULTILINE)
        return Needed(dc, button.Text(), std::max(width, 1), 0).cy > room.bottom;
    return Needed(dc, button.Text(), 0, 0).cx > width;
}

// Whatever is drawn around other controls or carries them, and the size grip, whose dots keep to the very corner.
bool MayOverlap(const Control& control)
{
    const DWORD style = GetWindowLongW(control, GWL_STYLE);
    const std::wstring name = control.ClassName();
    // The low style bits mean different things to different classes, so this value is used only
    // together with a check for the static class.
    const DWORD frame = style & SS_TYPEMASK;
    return (EqualsNoCase(name, WC_BUTTONW) && (style & BS_TYPEMASK) == BS_GROUPBOX)
           || (EqualsNoCase(name, WC_STATICW) && frame >= SS_BLACKRECT && frame <= SS_WHITEFRAME)
           || (EqualsNoCase(name, WC_STATICW) && frame >= SS_ETCHEDHORZ && frame <= SS_ETCHEDFRAME)
           || (EqualsNoCase(name, WC_SCROLLBARW) && (style & (SBS_SIZEBOX | SBS_SIZEGRIP)))
           || EqualsNoCase(name, WC_TABCONTROLW) || EqualsNoCase(name, L"KZTabControl32_100") || control.IsDialog();
}

std::wstring NameOf(const Control& control)
{
    const std::wstring text = control.Text();
    // A control without text is named by class and identifier, such as "Edit 1001", so that a
    // failure still points to it.
    return text.empty() ? Format(L"%s %d", control.ClassName(), GetDlgCtrlID(control)) : text;
}

} // namespace

std::vector<std::wstring> OverlappingControls(const Control& window)
{
    std::vector<Control> controls = window.Descendants();
    std::erase_if(controls, MayOverlap);
    std::vector<std::wstring> overlapping;
    for (auto first = controls.begin(); first != controls.end(); ++first) {
        // Starting after the first control reports a pair once and never compares a control with
        // itself.
        for (auto second = first + 1; second != controls.end(); ++second) {
            RECT common{};
            const RECT one = ScreenRect(*first), other = ScreenRect(*second);
            // Only siblings are compared, since a child naturally lies within its parent.
            // Rectangles that merely touch, one ending at 100 where the next begins, have an empty
            // intersection and do not count.
            if (GetParent(*first) == GetParent(*second) && IntersectRect(&common, &one, &other))
                overlapping.push_back(NameOf(*first) + L" / " + NameOf(*second));
        }
    }
    return overlapping;
}

std::vector<std::wstring> CutTexts(const Control& window)
{
    const WindowDC dc(nullptr);
    const UniqueFont font = DialogFont(dc);
    // Declared after the font and so destroyed before it; a font should not be deleted while a
    // device context has it selected.
    const SelectedObject selected(dc, font.get());
    std::vector<std::wstring> cut;
    for (const Control& control : window.Descendants()) {
        const HWND parent = GetParent(control);
        // A font that differs from the parent's would make the measurement in the dialog font
        // meaningless.
        if (control.Text().empty() || SendMessageW(control, WM_GETFONT, 0, 0) != SendMessageW(parent, WM_GETFONT, 0, 0))
            continue;
        const RECT room = ClientRect(control);
        const bool isLabel = EqualsNoCase(control.ClassName(), WC_STATICW) || control.ClassName() == kLabelClass;
        const bool isButton = EqualsNoCase(control.ClassName(), WC_BUTTONW);
        if ((isLabel && IsCutLabel(dc, control, room)) || (isButton && IsCutButton(dc, control, room)))
            cut.push_back(control.Text());
    }
    return cut;
}

Control LookAt(const Control& dialog, const std::wstring& name)
{
    Settle(dialog);
    SaveScreenshot(name);
    // These expectations do not stop the test, so one look reports both cut texts and overlaps.
    EXPECT_EQ(CutTexts(dialog), std::vector<std::wstring>{}) << name;
    EXPECT_EQ(OverlappingControls(dialog), std::vector<std::wstring>{}) << name;
    return dialog;
}

void LookAtEveryPage(const Control& sheet, const std::wstring& name)
{
    const Control tabs = sheet.OfClass(WC_TABCONTROLW);
    for (const std::wstring& tab : tabs.Items()) {
        tabs.Select(tab);
        // The selection must have arrived before the look, or the previous page would be saved and
        // checked under this tab's name.
        EXPECT_BECOMES(tabs.SelectedItem(), tab);
        LookAt(sheet, name + L"_" + ReplaceAll(tab, L" ", L"_"));
    }
}

} // namespace kz::test
