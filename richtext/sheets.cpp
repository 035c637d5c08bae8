// The property sheet of a rich text window: the whole object's page, the selected text's page and an input field's.

#include "richtext/exports_internal.h"
#include "richtext/resource.h"
#include "support/text.h"

#include <prsht.h>

using namespace kz;
using namespace kz::rtc;

namespace {

struct SheetContext {
    HWND window;
    tagRTCInstance* instance;
    int field = 0; // the entry of the input field at the caret
};

SheetContext* ContextOf(HWND page)
{
    return reinterpret_cast<SheetContext*>(GetWindowLongPtrW(page, DWLP_USER));
}

void Check(HWND page, int item, bool on)
{
    CheckDlgButton(page, item, on ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(HWND page, int item)
{
    return IsDlgButtonChecked(page, item) == BST_CHECKED;
}

// A page's context, kept with the page as it sets itself up.
SheetContext* KeepContext(HWND page, LPARAM lParam)
{
    auto* context = reinterpret_cast<SheetContext*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
    return context;
}

// What a page does besides setting itself up: an edit marks the sheet changed, and applying the sheet runs apply.
INT_PTR Edited(HWND page, UINT message, LPARAM lParam, const std::function<void(SheetContext&)>& apply)
{
    if (message == WM_COMMAND) {
        PropSheet_Changed(GetParent(page), page);
        return TRUE;
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == PSN_APPLY) {
        apply(*ContextOf(page));
        SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    }
    return FALSE;
}

// The switches of the window's page, each with the attribute it shows and sets.
struct Switch {
    int item;
    int (*attribute)(HWND, int*, int);
};
constexpr Switch kWindowSwitches[] = {
    {IDC_RTC_RULER, RTC_Attr_RulerBar},        {IDC_RTC_TOOLBAR, RTC_Attr_ToolBar},
    {IDC_RTC_STATUSBAR, RTC_Attr_StatusBar},   {IDC_RTC_POPMENU, RTC_Attr_PopMenu},
    {IDC_RTC_DISPLAY_ONLY, RTC_Attr_ReadOnly}, {IDC_RTC_CONTROL_CHARS, RTC_Attr_ControlCharsVisible},
    {IDC_RTC_WORD_WRAP, RTC_Attr_WordWrap},
};

INT_PTR CALLBACK GeneralPage(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SheetContext* context = KeepContext(page, lParam);
        tagRTCMargins margins{};
        RTC_GetMargins(context->window, &margins);
        SetDlgItemInt(page, IDC_RTC_MARGIN_LEFT, margins.left, TRUE);
        SetDlgItemInt(page, IDC_RTC_MARGIN_RIGHT, margins.right, TRUE);
        SetDlgItemInt(page, IDC_RTC_MARGIN_TOP, margins.top, TRUE);
        SetDlgItemInt(page, IDC_RTC_MARGIN_BOTTOM, margins.bottom, TRUE);
        SetDlgItemTextW(page, IDC_RTC_UNIT_LABEL,
                        context->instance->unit == 1000 ? L"In thousandths of an inch"
                                                        : L"In thousandths of a centimetre");
        for (const Switch& each : kWindowSwitches) {
            int value = 0;
            each.attribute(context->window, &value, 0);
            Check(page, each.item, value != 0);
        }
        return TRUE;
    }
    return Edited(page, message, lParam, [&](SheetContext& context) {
        const HWND window = context.window;
        const tagRTCMargins margins{static_cast<int32_t>(GetDlgItemInt(page, IDC_RTC_MARGIN_LEFT, nullptr, TRUE)),
                                    static_cast<int32_t>(GetDlgItemInt(page, IDC_RTC_MARGIN_RIGHT, nullptr, TRUE)),
                                    static_cast<int32_t>(GetDlgItemInt(page, IDC_RTC_MARGIN_TOP, nullptr, TRUE)),
                                    static_cast<int32_t>(GetDlgItemInt(page, IDC_RTC_MARGIN_BOTTOM, nullptr, TRUE))};
        RTC_SetMargins(window, &margins);
        for (const Switch& each : kWindowSwitches) {
            int value = Checked(page, each.item);
            each.attribute(window, &value, 1);
        }
    });
}

int CALLBACK AddFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM box)
{
    if (font->lfFaceName[0] != L'@'
        && SendMessageW(reinterpret_cast<HWND>(box), CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(font->lfFaceName))
               == CB_ERR)
        SendMessageW(reinterpret_cast<HWND>(box), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
    return 1;
}

INT_PTR CALLBACK SelectedTextPage(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SheetContext* context = KeepContext(page, lParam);
        CKZTxText& text = context->instance->text_ctl->text;
        const HWND fonts = GetDlgItem(page, IDC_RTC_FONT_NAME);
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        const HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(screen, &wanted, AddFont, reinterpret_cast<LPARAM>(fonts), 0);
        ReleaseDC(nullptr, screen);
        const wchar_t* name = text.GetText(L"FontName");
        SetWindowTextW(fonts, name ? name : L"");
        SetDlgItemInt(page, IDC_RTC_FONT_SIZE, text.GetShort(L"FontSize", 10), FALSE);
        Check(page, IDC_RTC_BOLD, text.GetShort(L"FontBold", 0) != 0);
        Check(page, IDC_RTC_ITALIC, text.GetShort(L"FontItalic", 0) != 0);
        Check(page, IDC_RTC_UNDERLINE, text.GetShort(L"FontUnderline", 0) != 0);
        Check(page, IDC_RTC_STRIKEOUT, text.GetShort(L"FontStrikethru", 0) != 0);
        const HWND alignment = GetDlgItem(page, IDC_RTC_ALIGNMENT);
        for (const wchar_t* item : {L"Left", L"Right", L"Center", L"Justify"})
            SendMessageW(alignment, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageW(alignment, CB_SETCURSEL, std::clamp<int>(text.GetShort(L"Alignment", 0), 0, 3), 0);
        return TRUE;
    }
    return Edited(page, message, lParam, [&](SheetContext& context) {
        CKZTxText& text = context.instance->text_ctl->text;
        wchar_t name[LF_FACESIZE] = {};
        GetDlgItemTextW(page, IDC_RTC_FONT_NAME, name, LF_FACESIZE);
        if (name[0])
            text.PutText(L"FontName", name);
        const UINT size = GetDlgItemInt(page, IDC_RTC_FONT_SIZE, nullptr, FALSE);
        if (size > 0 && size < 1638)
            text.PutInt(L"FontSize", static_cast<int>(size), VT_I2);
        RTC_SetTextStyle(context.window, Checked(page, IDC_RTC_BOLD), Checked(page, IDC_RTC_UNDERLINE), 0, 0,
                         Checked(page, IDC_RTC_ITALIC), Checked(page, IDC_RTC_STRIKEOUT));
        RTC_SetAlignment(context.window,
                         static_cast<int>(SendDlgItemMessageW(page, IDC_RTC_ALIGNMENT, CB_GETCURSEL, 0, 0)));
    });
}

INT_PTR CALLBACK InputFieldPage(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SheetContext* context = KeepContext(page, lParam);
        if (const FieldEntry* entry = context->instance->fields.Find(context->field)) {
            SetDlgItemTextW(page, IDC_RTC_FIELD_NAME, ToLower(entry->name.substr(1, entry->name.size() - 2)).c_str());
            SetDlgItemTextW(page, IDC_RTC_FIELD_DATA, entry->data.c_str());
        }
        return TRUE;
    }
    return Edited(page, message, lParam, [&](SheetContext& context) {
        // The whole value goes in, and only when the sheet is applied.
        const HWND data = GetDlgItem(page, IDC_RTC_FIELD_DATA);
        std::wstring value(static_cast<size_t>(GetWindowTextLengthW(data)) + 1, L'\0');
        value.resize(GetWindowTextW(data, value.data(), static_cast<int>(value.size())));
        WriteFieldData(*context.instance, context.field, value.c_str());
    });
}

} // namespace

namespace kz::rtc {

void ShowPropertySheet(HWND window, tagRTCInstance& instance)
{
    if (!instance.text_ctl)
        return;
    CKZTxText& text = instance.text_ctl->text;
    SheetContext context{window, &instance};
    const int field = text.GetShort(L"FieldAtInputPos", -1);
    if (field > 0)
        context.field = instance.fields.AtPosition(field, text.PartAtInput());
    PROPSHEETPAGEW pages[3]{};
    int count = 0;
    auto add = [&](int dialog, DLGPROC procedure) {
        PROPSHEETPAGEW& page = pages[count++];
        page.dwSize = sizeof page;
        page.hInstance = Module();
        page.pszTemplate = MAKEINTRESOURCEW(dialog);
        page.pfnDlgProc = procedure;
        page.lParam = reinterpret_cast<LPARAM>(&context);
    };
    if (context.field >= 10)
        add(IDD_RTC_INPUT_FIELD, InputFieldPage);
    if (text.GetBool(L"CanCopy", true))
        add(IDD_RTC_SELECTED_TEXT, SelectedTextPage);
    add(IDD_RTC_GENERAL, GeneralPage);
    const std::wstring title = LoadText(IDS_RTC_SHEET_TITLE);
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP;
    header.hwndParent = window;
    header.hInstance = Module();
    header.pszCaption = title.c_str();
    header.nPages = count;
    header.ppsp = pages;
    PropertySheetW(&header);
}

} // namespace kz::rtc
