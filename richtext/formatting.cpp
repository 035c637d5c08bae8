// Character and paragraph formats, the mouse pointer, scrolling, margins and the print preview.

#include "kz/shared/printing.h"
#include "richtext/exports_internal.h"
#include "support/text.h"

using namespace kz;
using namespace kz::rtc;

namespace {

int Read(HWND window, const wchar_t* name, int fallback = -1)
{
    tagRTCInstance* instance = WithText(window);
    return instance ? instance->text_ctl->text.GetShort(name, static_cast<short>(fallback)) : -1;
}

// Answers 1 once the write has been made, whatever PutInt itself answers, and -1 without a text
// control. The caller picks the type that suits the property: VT_I2 for small numbers, VT_UI4 for
// colours.
int Write(HWND window, const wchar_t* name, int value, VARTYPE type)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    instance->text_ctl->text.PutInt(name, value, type);
    return 1;
}

struct Pointer {
    const wchar_t* name;
    int number;
};

// The names are in upper case because RTC_SetCursor compares them with an upper-cased copy, and
// the exclamation mark is part of the name. BEAM! and IBEAM! share number 3.
constexpr Pointer kPointers[] = {{L"ARROW!", 1},     {L"CROSS!", 2},  {L"BEAM!", 3},     {L"IBEAM!", 3},
                                 {L"ICON!", 4},      {L"SIZE!", 5},   {L"SIZENESW!", 6}, {L"SIZENS!", 7},
                                 {L"SIZENWSE!", 8},  {L"SIZEWE!", 9}, {L"UPARROW!", 10}, {L"HOURGLASS!", 11},
                                 {L"HYPERLINK!", 12}};

} // namespace

namespace kz::rtc {

// Sets the zoom so that one page takes nine tenths of the given pixel height. A page of 15840
// twips is 11 inches, or 1056 pixels at 96 dpi; for a height of 600, 600 * 90 / 1056 gives 51
// percent. Results outside 10 to 100 are brought to the nearer bound, so the page is not enlarged
// past full size.
void FitPreviewPage(tagRTCInstance& instance, int height)
{
    CKZTxText& text = TextOf(instance);
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const double pageHeight = text.GetInt(L"PageHeight", 15840) / 1440.0 * dpi;
    text.PutInt(L"ZoomFactor", std::clamp(static_cast<int>(height * 90 / pageHeight), 10, 100), VT_I2);
}

} // namespace kz::rtc

// A positive count scrolls down and a negative one up, one line message at a time. Zero sends
// nothing and still answers 1.
int RTC_Scroll(HWND window, int count)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    for (int i = 0; i < std::abs(count); ++i)
        SendMessageW(instance->hwnd_text, WM_VSCROLL, count > 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return 1;
}

int RTC_SetCursor(HWND window, const wchar_t* pointer)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    // The caller's text stays as it is: the upper-case form is a copy.
    instance->pointer_name = pointer ? ToUpper(pointer) : L"ARROW!";
    // Number 0 is written for a null pointer and for a name not in the table, though a null one is
    // recorded as ARROW!.
    int number = 0;
    if (pointer)
        for (const auto& entry : kPointers)
            if (instance->pointer_name == entry.name)
                number = entry.number;
    instance->text_ctl->text.PutInt(L"MousePointer", number, VT_I2);
    return 1;
}

int RTC_GetAlignment(HWND window)
{
    return Read(window, L"Alignment");
}

int RTC_SetAlignment(HWND window, int alignment)
{
    return Write(window, L"Alignment", alignment, VT_I2);
}

// A property value of 1 gives 1, any other from 0 up gives 0, and a negative one, which includes a
// missing text control, gives -1. Italic and strikeout work the same way.
int RTC_GetTextBold(HWND window)
{
    const int value = Read(window, L"FontBold", 0);
    return value < 0 ? -1 : value == 1;
}

int RTC_GetTextItalic(HWND window)
{
    const int value = Read(window, L"FontItalic", 0);
    return value < 0 ? -1 : value == 1;
}

int RTC_GetTextStrikeOut(HWND window)
{
    const int value = Read(window, L"FontStrikethru", 0);
    return value < 0 ? -1 : value == 1;
}

// Unlike bold, a missing text control gives 0 here, not -1.
int RTC_GetTextUnderline(HWND window)
{
    return WithText(window) ? Read(window, L"FontUnderline", 0) == 1 : 0;
}

int RTC_GetTextSubscript(HWND)
{
    return 0;
}

int RTC_GetTextSuperscript(HWND)
{
    return 0;
}

int RTC_GetTextColor(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    return instance ? instance->text_ctl->text.GetInt(L"ForeColor", 0) : -1;
}

int RTC_GetTextBKColor(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    return instance ? instance->text_ctl->text.GetInt(L"TextBkColor", 0) : -1;
}

int RTC_SetTextColor(HWND window, int color)
{
    return Write(window, L"ForeColor", color, VT_UI4);
}

int RTC_SetTextBKColor(HWND window, int color)
{
    return Write(window, L"TextBkColor", color, VT_UI4);
}

// Each nonzero flag is stored as 1, the one value that the getters above take for set. The two
// unnamed arguments have no effect.
int RTC_SetTextStyle(HWND window, int bold, int underline, int, int, int italic, int strikeout)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    text.PutInt(L"FontBold", bold != 0, VT_I2);
    text.PutInt(L"FontUnderline", underline != 0, VT_I2);
    text.PutInt(L"FontItalic", italic != 0, VT_I2);
    text.PutInt(L"FontStrikethru", strikeout != 0, VT_I2);
    return 1;
}

int RTC_GetSpacing(HWND window)
{
    const int spacing = Read(window, L"LineSpacing");
    // Read gives -1 both without a text control and as its fallback, so a negative value is
    // checked against WithText, and just the missing control answers -1. A spacing of 150 is 1,
    // 200 is 2, and the rest, 100 included, are 0.
    return spacing == 150 ? 1 : spacing == 200 ? 2 : spacing < 0 && !WithText(window) ? -1 : 0;
}

int RTC_SetSpacing(HWND window, int spacing)
{
    return Write(window, L"LineSpacing", spacing == 1 ? 150 : spacing == 2 ? 200 : 100, VT_I2);
}

// The setting is 1 for the right page margin, 2 for the left one and 3 for the left indent. Other
// numbers answer 0 here; in RTC_SetParagraphSetting they write nothing yet answer 1.
int RTC_GetParagraphSetting(HWND window, int which)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    switch (which) {
    case 1: return ToUnits(*instance, text.GetInt(L"PageMarginR", 0));
    case 2: return ToUnits(*instance, text.GetInt(L"PageMarginL", 0));
    case 3: return ToUnits(*instance, text.GetShort(L"IndentL", 0));
    default: return 0;
    }
}

int RTC_SetParagraphSetting(HWND window, int which, int value)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    const int twips = ToTwips(*instance, value);
    if (which == 1)
        text.PutInt(L"PageMarginR", twips, VT_I4);
    else if (which == 2)
        text.PutInt(L"PageMarginL", twips, VT_I4);
    else if (which == 3)
        text.PutInt(L"IndentL", twips, VT_I2);
    return 1;
}

void RTC_GetMargins(HWND window, tagRTCMargins* margins)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !margins)
        return;
    CKZTxText& text = instance->text_ctl->text;
    margins->left = ToUnits(*instance, text.GetInt(L"PageMarginL", 0));
    margins->right = ToUnits(*instance, text.GetInt(L"PageMarginR", 0));
    margins->top = ToUnits(*instance, text.GetInt(L"PageMarginT", 0));
    margins->bottom = ToUnits(*instance, text.GetInt(L"PageMarginB", 0));
}

int RTC_SetMargins(HWND window, const tagRTCMargins* margins)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !margins)
        return 0;
    // The print settings keep the margins in the window's own unit, while the control gets them in
    // twips. RTC_Preview starts from these values, so both must be changed together.
    instance->print.marginLeft = margins->left;
    instance->print.marginRight = margins->right;
    instance->print.marginTop = margins->top;
    instance->print.marginBottom = margins->bottom;
    CKZTxText& text = instance->text_ctl->text;
    text.PutInt(L"PageMarginL", ToTwips(*instance, margins->left), VT_I4);
    text.PutInt(L"PageMarginT", ToTwips(*instance, margins->top), VT_I4);
    text.PutInt(L"PageMarginR", ToTwips(*instance, margins->right), VT_I4);
    // The answer is how the last write went.
    return text.PutInt(L"PageMarginB", ToTwips(*instance, margins->bottom), VT_I4) ? 1 : 0;
}

int RTC_IsPreview(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    return instance && instance->text_ctl->previewOn ? 1 : 0;
}

// Turning the preview on saves the margins, zoom and view mode, and turning it off puts them back,
// so a property newly changed in one half needs its restoring in the other. Answers 1 when the
// preview is in the wanted state, 0 when no printer is open to turn it on, and -1 without a text
// control.
int RTC_Preview(HWND window, int on)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxTextCtl& control = *instance->text_ctl;
    // The pages are previewed for the default printer, as it is set now.
    wchar_t printer[256] = L"";
    // This runs on each call, before the test for a change, so a repeated call asks for the
    // default printer again.
    if (shr_PrinterGetDefault(printer, 256))
        control.OpenPreviewPrinter(printer, nullptr);
    if ((on != 0) == control.previewOn) {
        // A Ravelin control hears again that its preview is up.
        if (on)
            FireRavelinEvent(window, *instance, ravelin_event::PrintStart, {RTC_PageCount(window)});
        return 1;
    }
    // The preview is the page view of the printed pages, with the print margins, and without the bars.
    CKZTxText& text = control.text;
    if (on) {
        // Without a printer there are no pages to preview: the window stays as it is, bars and margins too.
        if (!control.PrinterOpened())
            return 0;
        // Margins are saved only when none are held, and before RTC_SetMargins below writes over
        // them; otherwise the print margins would be taken for the window's own.
        if (!instance->preview_margins) {
            instance->preview_margins = std::make_unique<tagRTCMargins>();
            RTC_GetMargins(window, instance->preview_margins.get());
        }
        // A Ravelin control's print settings give the margins as they are now.
        tagRTEPrintSpec spec{};
        spec.marginLeft = instance->print.marginLeft;
        spec.marginRight = instance->print.marginRight;
        spec.marginTop = instance->print.marginTop;
        spec.marginBottom = instance->print.marginBottom;
        ReadPresentationSpec(*instance, spec);
        const tagRTCMargins print{spec.marginLeft, spec.marginRight, spec.marginTop, spec.marginBottom};
        RTC_SetMargins(window, &print);
        for (auto* bar : {instance->statusbar_ctl.get(), instance->toolbar_ctl.get(), instance->ruler_ctl.get()})
            if (bar)
                ShowWindow(bar->Host(), SW_HIDE);
        // Both values are read before the writes below and FitPreviewPage change them.
        control.previewZoom = text.GetShort(L"ZoomFactor", 100);
        control.previewViewMode = text.GetShort(L"ViewMode", 0);
        text.PutInt(L"ViewMode", 2, VT_I2);
        // Mode 2 is also what a display_only window gets on leaving the preview: it takes no
        // editing.
        text.PutInt(L"EditMode", 2, VT_I2);
        control.previewOn = true;
        RECT client;
        GetClientRect(window, &client);
        MoveWindow(control.Host(), 0, 0, client.right, client.bottom, TRUE);
        FitPreviewPage(*instance, client.bottom);
        FireRavelinEvent(window, *instance, ravelin_event::PrintStart, {RTC_PageCount(window)});
    } else {
        control.previewOn = false;
        // Margins changed while previewing are the print's: a Ravelin control keeps them in its specifications.
        if (tagRTEPrintSpec spec{}; ReadPresentationSpec(*instance, spec)) {
            // The margins must be read here, before the saved ones are put back below; later they
            // would be the window's own, not the print's.
            tagRTCMargins shown{};
            RTC_GetMargins(window, &shown);
            spec.marginLeft = shown.left;
            spec.marginRight = shown.right;
            spec.marginTop = shown.top;
            spec.marginBottom = shown.bottom;
            WritePresentationSpec(*instance, spec, true);
        }
        text.PutInt(L"EditMode", instance->display_only ? 2 : 0, VT_I2);
        text.PutInt(L"ZoomFactor", control.previewZoom, VT_I2);
        text.PutInt(L"ViewMode", control.previewViewMode, VT_I2);
        if (instance->preview_margins) {
            // RTC_SetMargins puts the saved margins back in the control and in instance->print
            // alike. Clearing the saved set lets the next preview save anew.
            const tagRTCMargins saved = *instance->preview_margins;
            RTC_SetMargins(window, &saved);
            instance->preview_margins.reset();
        }
        LayOut(window, *instance);
    }
    return 1;
}

// The direction is added to the current page number. In the preview the answer is 1 after a move
// and 0 at either end; elsewhere it is the current row when rows are bound or shared, and
// otherwise 1, even if nothing moved. -1 means no text control or no readable position.
int RTC_ScrollPage(HWND window, int direction)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    const int pages = text.GetInt(L"CurrentPages", 1);
    auto goTo = [&](int page) {
        const int target[3] = {page, 1, 0};
        text.WriteInputPosition(target);
    };
    int position[3] = {};
    // The preview turns its pages and stops at either end; the focus stays where it is.
    if (RTC_IsPreview(window) == 1) {
        if (!text.ReadInputPosition(position))
            return -1;
        const int page = position[0] + direction;
        if (page < 1 || page > pages)
            return 0;
        goTo(page);
        return 1;
    }
    // Past the last page of a row's document comes the next row's first, before the first the prior row's last.
    const bool rows = instance->rv_bound || instance->shared_data;
    int result = -1;
    WithHeldFocus(*instance, [&] {
        if (!text.ReadInputPosition(position))
            return;
        const int page = position[0] + direction;
        if (page >= 1 && page <= pages) {
            goTo(page);
        } else {
            // Comparing the row before and after tells whether the scroll reached another row; if
            // it did not, the input position is left alone.
            const int before = instance->current_row;
            if (direction > 0)
                RTC_ScrollNextRow(window);
            else
                RTC_ScrollPriorRow(window);
            if (instance->current_row != before)
                goTo(direction > 0 ? 1 : pages);
        }
        result = rows ? instance->current_row : 1;
    });
    return result;
}
