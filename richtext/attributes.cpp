// The RTC_Attr_ exports: (window, value, flag) where flag 0 reads the attribute and any other flag writes it.

#include "richtext/exports_internal.h"
#include "richtext/paper_lists.h"
#include "support/text.h"

#include <winspool.h>

using namespace kz;
using namespace kz::rtc;

namespace {

// One attribute of a record: -1 without the record or the value, else the value read or written.
template <typename Value, typename Read, typename Write>
int Access(tagRTCInstance* instance, Value* value, int write, Read read, Write change)
{
    if (!instance || !value)
        return -1;
    if (write)
        change(*instance, value);
    else
        read(*instance, value);
    return 0;
}

int Flag(HWND window, int* value, int write, const wchar_t* name, VARTYPE type)
{
    return Access(
        WithText(window), value, write,
        [&](tagRTCInstance& i, int* v) {
            *v = type == VT_I2 ? TextOf(i).GetShort(name, -1) : TextOf(i).GetInt(name, -1);
        },
        [&](tagRTCInstance& i, int* v) { TextOf(i).PutInt(name, *v, type); });
}

// A two-state property of the text control: written as 0 or 1, read as 1 only when it is 1.
int Switch(HWND window, int* value, int write, const wchar_t* name)
{
    return Access(
        WithText(window), value, write, [&](tagRTCInstance& i, int* v) { *v = TextOf(i).GetShort(name, -1) == 1; },
        [&](tagRTCInstance& i, int* v) { TextOf(i).PutInt(name, *v != 0, VT_I2); });
}

// Whether the input fields, or their names in place of their data, show.
int FieldView(HWND window, int* value, int write, bool CKZTxText::*shown)
{
    return Access(
        WithText(window), value, write, [&](tagRTCInstance& i, int* v) { *v = TextOf(i).*shown; },
        [&](tagRTCInstance& i, int* v) {
            TextOf(i).*shown = *v != 0;
            ApplyFieldNames(window, i);
        });
}

// One scroll bar; the text control is told of both.
int ScrollBar(HWND window, int* value, int write, bool tagRTCInstance::*bar)
{
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance || !value)
        return -1;
    if (!write) {
        *value = instance->*bar;
        return 0;
    }
    instance->*bar = *value != 0;
    if (!WithText(window))
        return -1;
    TextOf(*instance).WriteScrollBars(static_cast<short>(instance->hscroll + 2 * instance->vscroll));
    return 0;
}

// Shows or hides one bar and hands it to the text control or takes it back.
int Bar(HWND window, int* value, int write, bool tagRTCInstance::*visible,
        std::unique_ptr<CKZTxBarCtl> tagRTCInstance::*bar, HWND tagRTCInstance::*handle, const wchar_t* property)
{
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance || !value)
        return -1;
    if (!write) {
        *value = instance->*visible;
        return 0;
    }
    if (!instance->text_ctl || !(instance->*bar))
        return 0;
    const bool shown = instance->*visible;
    if (shown && *value == 0) {
        ShowWindow((instance->*bar)->Host(), SW_HIDE);
        instance->*visible = false;
        instance->text_ctl->text.PutInt(property, 0, VT_I4);
        LayOut(window, *instance);
    } else if (!shown && *value != 0) {
        ShowWindow((instance->*bar)->Host(), SW_SHOW);
        instance->*visible = true;
        instance->text_ctl->text.PutInt(property, static_cast<int>(reinterpret_cast<INT_PTR>(instance->*handle)),
                                        VT_I4);
        LayOut(window, *instance);
    }
    return 0;
}

// A page at least as wide as it is high lies on its side.
bool Landscape(CKZTxText& text)
{
    return text.GetInt(L"PageWidth", 0) >= text.GetInt(L"PageHeight", 0);
}

void Orient(CKZTxText& text, bool landscape)
{
    const int width = text.GetInt(L"PageWidth", -1);
    const int height = text.GetInt(L"PageHeight", -1);
    if ((landscape && width < height) || (!landscape && height < width)) {
        text.PutInt(L"PageWidth", height, VT_I4);
        text.PutInt(L"PageHeight", width, VT_I4);
    }
}

// The window's background: a colour, or with 0x20000000 transparent, which only a window without scroll bars can be.
void PaintBack(tagRTCInstance& instance, int value)
{
    CKZTxText& text = TextOf(instance);
    const bool format = text.GetBool(L"FormatSelection");
    text.PutInt(L"FormatSelection", 1, VT_I4);
    if (instance.back_brush)
        DeleteObject(instance.back_brush);
    instance.back_brush = nullptr;
    const int mode = text.GetShort(L"ViewMode", -1);
    if (value & 0x20000000) {
        if (instance.hscroll || instance.vscroll) {
            if (mode == 4)
                text.PutInt(L"ViewMode", 2, VT_I2);
            text.PutInt(L"BackStyle", 1, VT_I2);
            instance.back_brush = CreateSolidBrush(RGB(255, 255, 255));
            text.PutInt(L"BackColor", static_cast<int>(RGB(255, 255, 255)), VT_UI4);
        } else {
            text.PutInt(L"BackStyle", 0, VT_I2);
            text.PutInt(L"ViewMode", 4, VT_I2);
        }
    } else {
        if (mode == 4)
            text.PutInt(L"ViewMode", 2, VT_I2);
        text.PutInt(L"BackStyle", 1, VT_I2);
        instance.back_brush = CreateSolidBrush(static_cast<COLORREF>(value) & 0xFFFFFF);
        text.PutInt(L"BackColor", value & 0xFFFFFF, VT_UI4);
    }
    instance.back_color = value;
    text.PutInt(L"FormatSelection", format, VT_I4);
}

// A side of the paper; it is not made narrower than its margins and an inch between them.
int PaperSide(HWND window, int* value, int write, const wchar_t* side, int PrintSettings::*first,
              int PrintSettings::*second)
{
    return Access(
        WithText(window), value, write, [&](tagRTCInstance& i, int* v) { *v = ToUnits(i, TextOf(i).GetInt(side, 0)); },
        [&](tagRTCInstance& i, int* v) {
            CKZTxText& text = TextOf(i);
            const int length = ToTwips(i, *v);
            const int margins = ToTwips(i, i.print.*first + i.print.*second);
            if (length >= margins + 1440) {
                text.PutInt(side, length, VT_I4);
                i.print.paperSize = -1;
                i.print.orientation = Landscape(text) ? 1 : 2;
            }
        });
}

} // namespace

namespace kz::rtc {

void ReadDefaultPrinter(tagRTCInstance& instance)
{
    wchar_t name[256];
    DWORD size = 256;
    if (!GetDefaultPrinterW(name, &size))
        return;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name, &printer, nullptr))
        return;
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed && GetPrinterW(printer, 2, buffer.data(), needed, &needed)) {
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        instance.print.device = info->pPrinterName ? info->pPrinterName : L"";
        instance.print.port = info->pPortName ? info->pPortName : L"";
        if (info->pDevMode) {
            instance.print.paperSize = info->pDevMode->dmPaperSize;
            instance.print.orientation = info->pDevMode->dmOrientation == DMORIENT_LANDSCAPE ? 1 : 2;
        }
    }
    ClosePrinter(printer);
}

} // namespace kz::rtc

// The control keeps an undo list of its own, fifty steps deep: the depth is answered, never read or written.
int RTC_Attr_UndoDepth(HWND window, int*, int)
{
    return InstanceOf(window) ? 50 : -1;
}

int RTC_Attr_SelectLength(HWND window, int* value, int write)
{
    return Flag(window, value, write, L"SelLength", VT_I4);
}

int RTC_Attr_SelectStart(HWND window, int* value, int write)
{
    return Access(
        WithText(window), value, write, [](tagRTCInstance& i, int* v) { *v = TextOf(i).SelStart(); },
        [](tagRTCInstance& i, int* v) { TextOf(i).SetSelStart(*v); });
}

int RTC_Attr_BackColor(HWND window, int* value, int write)
{
    return Access(
        WithText(window), value, write, [](tagRTCInstance& i, int* v) { *v = TextOf(i).GetInt(L"BackColor", 0); },
        [](tagRTCInstance& i, int* v) { PaintBack(i, *v); });
}

int RTC_Attr_DocumentName(HWND window, wchar_t* value, int write)
{
    return Access(
        InstanceOf(window), value, write,
        [](tagRTCInstance& i, wchar_t* v) { wcscpy(v, i.print.documentName.c_str()); },
        [](tagRTCInstance& i, wchar_t* v) { i.print.documentName = v; });
}

int RTC_Attr_InputFieldBackColor(HWND window, int* value, int write)
{
    return Access(
        WithText(window), value, write,
        [](tagRTCInstance& i, int* v) { *v = static_cast<int>(TextOf(i).inputFieldBackColor); },
        [](tagRTCInstance& i, int* v) {
            i.field_back_color = *v;
            TextOf(i).SetInputFieldBackColor(static_cast<COLORREF>(*v));
        });
}

int RTC_Attr_Margin(HWND window, int* value, int which, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    PrintSettings& p = instance->print;
    int* margin = which == 1   ? &p.marginRight
                  : which == 2 ? &p.marginLeft
                  : which == 3 ? &p.marginTop
                  : which == 4 ? &p.marginBottom
                               : nullptr;
    if (!margin)
        return -1;
    if (!write) {
        *value = *margin;
        return 0;
    }
    *margin = *value;
    const tagRTCMargins margins{p.marginLeft, p.marginRight, p.marginTop, p.marginBottom};
    RTC_SetMargins(window, &margins);
    return 0;
}

int RTC_Attr_Modified(HWND window, int* value, int write)
{
    return Access(
        WithText(window), value, write, [](tagRTCInstance& i, int* v) { *v = TextOf(i).modified; },
        [](tagRTCInstance& i, int* v) { TextOf(i).modified = *v != 0; });
}

int RTC_Attr_PictureFrame(HWND window, int* value, int write)
{
    return Switch(window, value, write, L"ImageDisplayMode");
}

int RTC_Attr_Pointer(HWND window, wchar_t* value, int write)
{
    // The name is the window's own; only showing a new pointer needs the text control.
    if (write && !WithText(window))
        return -1;
    return Access(
        InstanceOf(window), value, write, [](tagRTCInstance& i, wchar_t* v) { wcscpy(v, i.pointer_name.c_str()); },
        [&](tagRTCInstance&, wchar_t* v) { RTC_SetCursor(window, v); });
}

int RTC_Attr_PopMenu(HWND window, int* value, int write)
{
    return Access(
        InstanceOf(window), value, write, [](tagRTCInstance& i, int* v) { *v = i.popup_enabled; },
        [](tagRTCInstance& i, int* v) { i.popup_enabled = *v; });
}

int RTC_Attr_ReadOnly(HWND window, int* value, int write)
{
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance || !value)
        return -1;
    if (!write) {
        *value = instance->display_only;
        return 0;
    }
    if (!WithText(window))
        return -1;
    instance->text_ctl->text.PutInt(L"EditMode", *value ? 2 : 0, VT_I2);
    instance->display_only = *value;
    return 0;
}

int RTC_Attr_ControlCharsVisible(HWND window, int* value, int write)
{
    return Access(
        WithText(window), value, write, [](tagRTCInstance& i, int* v) { *v = TextOf(i).GetBool(L"ControlChars"); },
        [](tagRTCInstance& i, int* v) { TextOf(i).PutInt(L"ControlChars", *v, VT_I4); });
}

int RTC_Attr_InputFieldNamesVisible(HWND window, int* value, int write)
{
    return FieldView(window, value, write, &CKZTxText::fieldNamesVisible);
}

int RTC_Attr_InputFieldsVisible(HWND window, int* value, int write)
{
    return FieldView(window, value, write, &CKZTxText::fieldsVisible);
}

int RTC_Attr_HScrollBar(HWND window, int* value, int write)
{
    return ScrollBar(window, value, write, &tagRTCInstance::hscroll);
}

int RTC_Attr_VScrollBar(HWND window, int* value, int write)
{
    return ScrollBar(window, value, write, &tagRTCInstance::vscroll);
}

int RTC_Attr_RulerBar(HWND window, int* value, int write)
{
    return Bar(window, value, write, &tagRTCInstance::ruler_visible, &tagRTCInstance::ruler_ctl,
               &tagRTCInstance::hwnd_ruler, L"RulerHandle");
}

int RTC_Attr_StatusBar(HWND window, int* value, int write)
{
    return Bar(window, value, write, &tagRTCInstance::statusbar_visible, &tagRTCInstance::statusbar_ctl,
               &tagRTCInstance::hwnd_statusbar, L"StatusBarHandle");
}

int RTC_Attr_ToolBar(HWND window, int* value, int write)
{
    return Bar(window, value, write, &tagRTCInstance::toolbar_visible, &tagRTCInstance::toolbar_ctl,
               &tagRTCInstance::hwnd_toolbar, L"ButtonBarHandle");
}

int RTC_Attr_HeaderFooter(HWND window, int* value, int write)
{
    // Shown or not is chosen at creation and by RTC_ShowHeadFoot; writing it changes nothing.
    return Access(
        InstanceOf(window), value, write, [](tagRTCInstance& i, int* v) { *v = i.header_footer; },
        [](tagRTCInstance&, int*) {});
}

int RTC_Attr_Unit(HWND window, int* value, int write)
{
    return Access(
        WithText(window), value, write, [](tagRTCInstance& i, int* v) { *v = i.text_ctl->unitCode == 2 ? 1000 : 2540; },
        [](tagRTCInstance& i, int* v) {
            i.text_ctl->unitCode = *v == 1000 ? 2 : 1;
            i.unit = *v == 1000 ? 1000 : 2540;
            if (i.ruler_ctl)
                i.ruler_ctl->bar.PutInt(L"ScaleUnits", i.text_ctl->unitCode, VT_I2);
            SetPresentationUnit(i, i.unit);
        });
}

int RTC_Attr_WordWrap(HWND window, int* value, int write)
{
    return Switch(window, value, write, L"WordWrapMode");
}

int RTC_Attr_PaperWidth(HWND window, int* value, int write)
{
    return PaperSide(window, value, write, L"PageWidth", &PrintSettings::marginLeft, &PrintSettings::marginRight);
}

int RTC_Attr_PaperHeight(HWND window, int* value, int write)
{
    return PaperSide(window, value, write, L"PageHeight", &PrintSettings::marginTop, &PrintSettings::marginBottom);
}

int RTC_Attr_PaperOrientation(HWND window, int* value, int write)
{
    return Access(
        WithText(window), value, write, [](tagRTCInstance& i, int* v) { *v = Landscape(TextOf(i)) ? 1 : 0; },
        [](tagRTCInstance& i, int* v) {
            Orient(TextOf(i), *v != 0);
            i.print.orientation = Landscape(TextOf(i)) ? 1 : 2;
        });
}

int RTC_GetExtension(const wchar_t* name, wchar_t* extension)
{
    if (!extension)
        return -1;
    extension[0] = 0;
    if (!name)
        return 0;
    const wchar_t* dot = wcsrchr(name, L'.');
    if (!dot)
        return 0;
    lstrcpynW(extension, dot + 1, 4);
    return 0;
}

void RTC_SetPaperSize(HWND window, int paper, int orientation)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return;
    CKZTxText& text = instance->text_ctl->text;
    int width = 0, height = 0;
    if (paper >= 0 && PaperSizeTwips(paper, width, height)) {
        text.PutInt(L"PageWidth", width, VT_I4);
        text.PutInt(L"PageHeight", height, VT_I4);
    }
    Orient(text, orientation == 1);
}
