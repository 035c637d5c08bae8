// The RTC_Attr_ exports: (window, value, flag) where flag 0 reads the attribute and any other flag writes it.

#include "richtext/exports_internal.h"
#include "support/text.h"

#include <winspool.h>

using namespace kz;
using namespace kz::rtc;

namespace {

int Flag(HWND window, int* value, int write, const wchar_t* name, VARTYPE type)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    if (write)
        text.PutInt(name, *value, type);
    else
        *value = type == VT_I2 ? text.GetShort(name, -1) : text.GetInt(name, -1);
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

void Orient(CKZTxText& text, bool landscape)
{
    const int width = text.GetInt(L"PageWidth", -1);
    const int height = text.GetInt(L"PageHeight", -1);
    if ((landscape && width < height) || (!landscape && height < width)) {
        text.PutInt(L"PageWidth", height, VT_I4);
        text.PutInt(L"PageHeight", width, VT_I4);
    }
}

// A side of the paper; it is not made narrower than its margins and an inch between them.
int PaperSide(HWND window, int* value, int write, const wchar_t* side, int PrintSettings::*first,
              int PrintSettings::*second)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    if (!write) {
        *value = ToUnits(*instance, text.GetInt(side, 0));
        return 0;
    }
    const int length = ToTwips(*instance, *value);
    const int margins = ToTwips(*instance, instance->print.*first) + ToTwips(*instance, instance->print.*second);
    if (length >= margins + 1440) {
        text.PutInt(side, length, VT_I4);
        instance->print.paperSize = -1;
        instance->print.orientation = text.GetInt(L"PageWidth", 0) > text.GetInt(L"PageHeight", 0) ? 1 : 2;
    }
    return 0;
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

int RTC_Attr_UndoDepth(HWND window, int* value, int write)
{
    if (!InstanceOf(window))
        return -1;
    if (value && !write)
        *value = 50;
    return 0;
}

int RTC_Attr_SelectLength(HWND window, int* value, int write)
{
    return Flag(window, value, write, L"SelLength", VT_I4);
}

int RTC_Attr_SelectStart(HWND window, int* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    if (write)
        instance->text_ctl->text.SetSelStart(*value);
    else
        *value = instance->text_ctl->text.SelStart();
    return 0;
}

int RTC_Attr_BackColor(HWND window, int* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    if (!write) {
        *value = text.GetInt(L"BackColor", 0);
        return 0;
    }
    const bool format = text.GetBool(L"FormatSelection");
    text.PutInt(L"FormatSelection", 1, VT_I4);
    if (instance->back_brush)
        DeleteObject(instance->back_brush);
    instance->back_brush = nullptr;
    const int mode = text.GetShort(L"ViewMode", -1);
    if (*value & 0x20000000) {
        if (instance->hscroll || instance->vscroll) {
            if (mode == 4)
                text.PutInt(L"ViewMode", 2, VT_I2);
            text.PutInt(L"BackStyle", 1, VT_I2);
            instance->back_brush = CreateSolidBrush(RGB(255, 255, 255));
            text.PutInt(L"BackColor", static_cast<int>(RGB(255, 255, 255)), VT_UI4);
        } else {
            text.PutInt(L"BackStyle", 0, VT_I2);
            text.PutInt(L"ViewMode", 4, VT_I2);
        }
    } else {
        if (mode == 4)
            text.PutInt(L"ViewMode", 2, VT_I2);
        text.PutInt(L"BackStyle", 1, VT_I2);
        instance->back_brush = CreateSolidBrush(static_cast<COLORREF>(*value) & 0xFFFFFF);
        text.PutInt(L"BackColor", *value & 0xFFFFFF, VT_UI4);
    }
    instance->back_color = *value;
    text.PutInt(L"FormatSelection", format, VT_I4);
    return 0;
}

int RTC_Attr_DocumentName(HWND window, wchar_t* value, int write)
{
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance || !value)
        return -1;
    if (write)
        instance->print.documentName = value;
    else
        wcscpy(value, instance->print.documentName.c_str());
    return 0;
}

int RTC_Attr_InputFieldBackColor(HWND window, int* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    if (write) {
        instance->field_back_color = *value;
        text.SetInputFieldBackColor(static_cast<COLORREF>(*value));
    } else {
        *value = static_cast<int>(text.inputFieldBackColor);
    }
    return 0;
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
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    if (write)
        instance->text_ctl->text.modified = *value != 0;
    else
        *value = instance->text_ctl->text.modified;
    return 0;
}

int RTC_Attr_PictureFrame(HWND window, int* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    if (write)
        instance->text_ctl->text.PutInt(L"ImageDisplayMode", *value != 0, VT_I2);
    else
        *value = instance->text_ctl->text.GetShort(L"ImageDisplayMode", -1) == 1;
    return 0;
}

int RTC_Attr_Pointer(HWND window, wchar_t* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    if (write)
        RTC_SetCursor(window, value);
    else
        wcscpy(value, instance->pointer_name.c_str());
    return 0;
}

int RTC_Attr_PopMenu(HWND window, int* value, int write)
{
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance || !value)
        return -1;
    if (write)
        instance->popup_enabled = *value != 0;
    else
        *value = instance->popup_enabled;
    return 0;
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
    instance->display_only = *value != 0;
    return 0;
}

int RTC_Attr_ControlCharsVisible(HWND window, int* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    if (write)
        instance->text_ctl->text.PutInt(L"ControlChars", *value, VT_I4);
    else
        *value = instance->text_ctl->text.GetBool(L"ControlChars");
    return 0;
}

int RTC_Attr_InputFieldNamesVisible(HWND window, int* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    if (!write) {
        *value = instance->text_ctl->text.fieldNamesVisible;
        return 0;
    }
    instance->text_ctl->text.fieldNamesVisible = *value != 0;
    ApplyFieldNames(window, *instance);
    return 0;
}

int RTC_Attr_InputFieldsVisible(HWND window, int* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    if (!write) {
        *value = instance->text_ctl->text.fieldsVisible;
        return 0;
    }
    instance->text_ctl->text.fieldsVisible = *value != 0;
    ApplyFieldNames(window, *instance);
    return 0;
}

int RTC_Attr_HScrollBar(HWND window, int* value, int write)
{
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance || !value)
        return -1;
    if (!write) {
        *value = instance->hscroll;
        return 0;
    }
    instance->hscroll = *value != 0;
    if (!WithText(window))
        return -1;
    instance->text_ctl->text.WriteScrollBars(static_cast<short>(instance->hscroll + 2 * instance->vscroll));
    return 0;
}

int RTC_Attr_VScrollBar(HWND window, int* value, int write)
{
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance || !value)
        return -1;
    if (!write) {
        *value = instance->vscroll;
        return 0;
    }
    instance->vscroll = *value != 0;
    if (!WithText(window))
        return -1;
    instance->text_ctl->text.WriteScrollBars(static_cast<short>(instance->hscroll + 2 * instance->vscroll));
    return 0;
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
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance || !value)
        return -1;
    if (!write)
        *value = instance->header_footer;
    return 0;
}

int RTC_Attr_Unit(HWND window, int* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    if (!write) {
        *value = instance->text_ctl->unitCode == 2 ? 1000 : 2540;
        return 0;
    }
    instance->text_ctl->unitCode = *value == 1000 ? 2 : 1;
    instance->unit = *value == 1000 ? 1000 : 2540;
    if (instance->ruler_ctl)
        instance->ruler_ctl->bar.PutInt(L"ScaleUnits", instance->text_ctl->unitCode, VT_I2);
    return 0;
}

int RTC_Attr_WordWrap(HWND window, int* value, int write)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    if (write)
        instance->text_ctl->text.PutInt(L"WordWrapMode", *value != 0, VT_I2);
    else
        *value = instance->text_ctl->text.GetShort(L"WordWrapMode", -1) == 1;
    return 0;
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
    tagRTCInstance* instance = WithText(window);
    if (!instance || !value)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    if (!write) {
        *value = text.GetInt(L"PageWidth", 0) > text.GetInt(L"PageHeight", 0) ? 1 : 0;
        return 0;
    }
    Orient(text, *value != 0);
    instance->print.orientation = *value ? 1 : 2;
    return 0;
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
    if (paper > 0) {
        wchar_t name[256];
        DWORD size = 256;
        if (GetDefaultPrinterW(name, &size)) {
            const int count = DeviceCapabilitiesW(name, nullptr, DC_PAPERS, nullptr, nullptr);
            if (count > 0) {
                std::vector<WORD> papers(count);
                std::vector<POINT> sizes(count);
                DeviceCapabilitiesW(name, nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(papers.data()), nullptr);
                DeviceCapabilitiesW(name, nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()), nullptr);
                for (int i = 0; i < count; ++i)
                    if (papers[i] == paper && sizes[i].x > 0 && sizes[i].y > 0) {
                        // Tenths of a millimetre to twips.
                        text.PutInt(L"PageWidth", static_cast<int>(sizes[i].x * 10 * 0.3937 * 1.44 + 0.5), VT_I4);
                        text.PutInt(L"PageHeight", static_cast<int>(sizes[i].y * 10 * 0.3937 * 1.44 + 0.5), VT_I4);
                        break;
                    }
            }
        }
    }
    Orient(text, orientation == 1);
}
