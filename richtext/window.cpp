// The rich text window: creation from its record, layout of the text control and its bars, and the messages the
// runtime sends it.

#include "kz/ravelin/control.h"
#include "kz/shared/dialogs.h"
#include "kz/wordproc/word_processor.h"
#include "richtext/exports_internal.h"
#include "richtext/instance.h"
#include "richtext/resource.h"
#include "support/encoding.h"
#include "support/profile.h"
#include "support/text.h"

#include <commdlg.h>
#include <windowsx.h>

namespace kz::rtc {

namespace {

// The window property that leads from a window to its record: OnCreate sets it, InstanceOf reads
// it and OnDestroy removes it under the same name.
constexpr wchar_t kRecordProperty[] = L"RTC";
// Set by DllMain when the library is attached; the search for neighbouring libraries starts from
// it.
HINSTANCE g_module = nullptr;
// The answer to the notification under way. Notify clears it, the receiver sets it through
// RTC_SetWndProcRC, and Notify returns it. One variable serves all windows.
int g_returnCode = 0;
// Set while a paste runs, so that a WM_PASTE arriving in the middle of it is ignored.
bool g_pasting = false;

// Marks focus changes as the window's own for as long as it lives, so that WM_SETFOCUS and
// WM_KILLFOCUS do not report them. The destructor clears the flag without regard to its earlier
// value, so an inner hold also ends the outer one.
struct FocusHold {
    explicit FocusHold(tagRTCInstance& instance) : m_instance(instance)
    {
        if (instance.text_ctl)
            instance.text_ctl->internalFocus = true;
    }
    ~FocusHold()
    {
        // The control is looked up again, because it may have been released while the hold was in
        // force.
        if (m_instance.text_ctl)
            m_instance.text_ctl->internalFocus = false;
    }
    tagRTCInstance& m_instance;
};

// The position in this table is the number that CallPainter takes, so the order must agree with
// the painter_entry constants. A new name needs its place in both, and room in the record's array.
constexpr const char* kPainterEntries[] = {
    "PRV_RTE_SetNeedSave",
    "PRV_RTE_GeneralInit",
    "PRV_RTE_GeneralUpdate",
    "PRV_RTE_PrintSpecInit",
    "PRV_RTE_PrintSpecUpdate",
    "PRV_RTE_PtrGet",
    "PRV_RTE_PtrUpdate",
    "PRV_RTE_GetColumnAttributes",
    "PRV_RTE_GetColumnWidth",
    "PRV_RTE_GetComputeExpression",
    "PRV_RTE_GetComputeAttributes",
    "PRV_RTE_GetComputeWidth",
    "PRV_RTE_VerifyComputeName",
    "PRV_RTE_VerifyExpr",
    "PRV_RTE_ModifyExpr",
    "PRV_RTE_ModifyCompute",
    "PRV_RTE_ModifyColumn",
    "PRV_RTE_DeleteCompute",
    "PRV_RTE_AddCompute",
    "PRV_RTE_ValidationPropSheet",
    "PRV_RTE_FormatPropSheet",
    "PRV_RTE_BackColorUpdate",
    "PRV_RTE_IFBackColorUpdate",
    "PRV_RTE_RedoView",
    "PRV_RTE_UpdateHeaderFooter",
};
// Checks the number of entries, not their order.
static_assert(std::size(kPainterEntries) == std::extent_v<decltype(tagRTCInstance::painter_entries)>);

// A library of the product's folder, loaded only when its file is there.
HMODULE LoadIfThere(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    std::wstring file(path, length);
    file = file.substr(0, file.find_last_of(L"\\/") + 1) + name;
    return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES ? LoadLibraryW(file.c_str()) : nullptr;
}

// The bar object is stored with the caller before its window is made, so after a failure it is
// still there and goes when the record goes.
bool CreateBar(HWND window, std::unique_ptr<CKZTxBarCtl>& bar, const CLSID& id, const wchar_t* className, HWND parent,
               DWORD style, DWORD extendedStyle)
{
    bar = std::make_unique<CKZTxBarCtl>(id, className);
    // A floating bar starts empty: it is placed when it is first shown.
    RECT bounds = (style & WS_POPUP) ? RECT{} : RECT{0, 0, 100, 25};
    (void)window;
    return bar->CreateHostWindow(bounds, parent, style, extendedStyle);
}

HWND BarWindow(const std::unique_ptr<CKZTxBarCtl>& bar)
{
    // The control gives its window as a 32-bit number. Window handles have 32 significant bits, so
    // widening the number with its sign gives the handle back in a 64-bit process too.
    return bar ? reinterpret_cast<HWND>(static_cast<INT_PTR>(bar->bar.GetInt(L"hWnd", 0))) : nullptr;
}

// Builds the record first and attaches it to the window, since the RTC functions called further
// down find it through the window. Then come the bars, the text control, its view and margins, the
// contents, and last the attributes that would hinder or be changed by loading. A return of -1
// makes the creation of the window fail.
LRESULT OnCreate(HWND window, const CREATESTRUCTW& create)
{
    auto* record = static_cast<tagRTCCreate*>(create.lpCreateParams);
    auto* instance = new tagRTCInstance;
    // Until the record is attached nobody else would free it, so it is deleted here; from then on
    // OnDestroy owns it.
    if (!HoldRecord(window, kRecordProperty, instance)) {
        delete instance;
        return -1;
    }
    instance->creator_instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    tagRTCCreate defaults{};
    defaults.popMenu = 1;
    defaults.inputFieldsVisible = 1;
    defaults.vScrollBar = 1;
    defaults.wordWrap = 1;
    // A reference, not a copy: the unit, paper size, orientation and field colour settled below
    // are written back into the creator's record.
    tagRTCCreate& c = record ? *record : defaults;

    instance->painter_context = c.painterContext;
    BindPainter(*instance);
    instance->rv_bound = c.ravelin != 0;
    // The unit: one the record names, else the user's measuring system, written back for the creator.
    if (c.unit != 1000 && c.unit != 2540 && c.unit != 2541) {
        wchar_t measure[4] = L"1";
        GetProfileStringW(L"intl", L"iMeasure", L"1", measure, 4);
        c.unit = measure[0] == L'1' ? 1000 : 2540;
    }
    instance->unit = c.unit;
    if (c.documentName)
        instance->print.documentName = c.documentName;
    instance->print.marginLeft = c.marginLeft;
    instance->print.marginTop = c.marginTop;
    instance->print.marginRight = c.marginRight;
    instance->print.marginBottom = c.marginBottom;
    // Must come before the paper settings: where the record has 0, the printer's value is taken
    // and written back, and any other value of the record replaces the printer's.
    ReadDefaultPrinter(*instance);
    if (c.paperSize == 0)
        c.paperSize = instance->print.paperSize;
    else
        instance->print.paperSize = static_cast<short>(c.paperSize);
    if (c.orientation == 0)
        c.orientation = instance->print.orientation;
    else
        instance->print.orientation = static_cast<short>(c.orientation);
    instance->header_footer = c.headerFooter != 0;
    instance->toolbar_visible = c.toolBarVisible != 0;
    instance->floating_toolbar = c.floatingToolBar != 0;
    instance->bare = c.bare != 0;
    instance->ruler_visible = c.rulerVisible != 0;
    instance->statusbar_visible = c.statusBarVisible != 0;
    instance->transparency = c.transparency;

    // The bars, then the text control, which takes them.
    bool made = true;
    // A bare window gets no bars. A floating one gets just the button bar, as a topmost window
    // beside the parent rather than a child. The usual window gets all three as children, and the
    // first that fails stops the rest.
    if (!instance->bare) {
        if (instance->floating_toolbar) {
            made =
                CreateBar(window, instance->toolbar_ctl, CLSID_WordProcessorButtonBar, L"KZTxButtonBar",
                          GetParent(window), WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
        } else {
            made = CreateBar(window, instance->toolbar_ctl, CLSID_WordProcessorButtonBar, L"KZTxButtonBar", window,
                             WS_CHILD | WS_VISIBLE, 0)
                   && CreateBar(window, instance->ruler_ctl, CLSID_WordProcessorRuler, L"KZTxRuler", window,
                                WS_CHILD | WS_VISIBLE, 0)
                   && CreateBar(window, instance->statusbar_ctl, CLSID_WordProcessorStatusBar, L"KZTxStatusBar", window,
                                WS_CHILD | WS_VISIBLE, 0);
        }
    }
    if (made) {
        instance->text_ctl = std::make_unique<CKZTxTextCtl>();
        // A window created with no width or height still gives the control one pixel each way to
        // start with; LayOut sets the real size later.
        RECT bounds{0, 0, std::max(1, create.cx), std::max(1, create.cy)};
        made = instance->text_ctl->CreateHostWindow(bounds, window, WS_CHILD | WS_VISIBLE, 0);
    }
    // The record stays attached here. The failed creation destroys the window, and OnDestroy then
    // frees the record and whatever bars were made.
    if (!made) {
        ShowWarning(window, IDS_RTC_LOAD_ERROR);
        instance->text_ctl.reset();
        return -1;
    }
    CKZTxText& text = instance->text_ctl->text;
    instance->hwnd_text = reinterpret_cast<HWND>(static_cast<INT_PTR>(text.GetInt(L"hWnd", 0)));
    // From here on the control reports to this window, and OnCommand passes its events to
    // HandleEvent.
    text.SetEventWindow(window);
    instance->hwnd_toolbar = BarWindow(instance->toolbar_ctl);
    instance->hwnd_ruler = BarWindow(instance->ruler_ctl);
    instance->hwnd_statusbar = BarWindow(instance->statusbar_ctl);
    if (instance->ruler_ctl)
        instance->ruler_ctl->bar.PutInt(L"ScaleUnits", instance->unit == 1000 ? 2 : 1, VT_I2);
    instance->text_ctl->unitCode = instance->unit == 1000 ? 2 : 1;
    // A bar that is not to be seen is attached with handle 0. A floating bar's host stays hidden
    // even when its handle is attached, until ShowFloatingBar brings it up.
    auto attach = [&](const wchar_t* name, const std::unique_ptr<CKZTxBarCtl>& bar, HWND handle, bool visible) {
        if (!bar)
            return;
        ShowWindow(bar->Host(), visible && !instance->floating_toolbar ? SW_SHOW : SW_HIDE);
        text.PutInt(name, visible ? static_cast<int>(reinterpret_cast<INT_PTR>(handle)) : 0, VT_I4);
    };
    attach(L"RulerHandle", instance->ruler_ctl, instance->hwnd_ruler, instance->ruler_visible);
    attach(L"ButtonBarHandle", instance->toolbar_ctl, instance->hwnd_toolbar, instance->toolbar_visible);
    attach(L"StatusBarHandle", instance->statusbar_ctl, instance->hwnd_statusbar, instance->statusbar_visible);

    text.PutInt(L"BorderStyle", 0, VT_I2);
    // Headers, footers and margins need the page view; one margin other than 0 is enough to choose
    // it.
    const bool margins = c.marginLeft || c.marginTop || c.marginRight || c.marginBottom;
    if (c.headerFooter || margins) {
        text.PutInt(L"ViewMode", 2, VT_I2);
        if (c.headerFooter) {
            text.PutInt(L"HeaderFooter", 5, VT_I4);
            text.PutInt(L"HeaderFooterStyle", 0, VT_I4);
            // Where the header and footer stand, once for the process: the profile may say.
            static const int header =
                _wtoi(ReadProfileText(L"Ravelin Window", L"RichTextHeaderPosition", L"-2").c_str());
            static const int footer =
                _wtoi(ReadProfileText(L"Ravelin Window", L"RichTextFooterPosition", L"-2").c_str());
            for (const auto& [part, position] : {std::pair{part::Header, header}, std::pair{part::Footer, footer}})
                if (position > 0) {
                    // The new value comes first, the part after it.
                    CallArguments arguments;
                    arguments.Int(part).Int(position);
                    text.PutProperty(L"HeaderFooterPosition", arguments.Data(), arguments.Count());
                }
        }
    } else {
        text.PutInt(L"ViewMode", 0, VT_I2);
    }
    // The margins are the control's own, none included: a control without margins shows its text from its top left.
    const tagRTCMargins given{c.marginLeft, c.marginRight, c.marginTop, c.marginBottom};
    RTC_SetMargins(window, &given);
    RTC_SetPaperSize(window, c.paperSize, c.orientation);
    text.PutInt(L"HideSelection", 0, VT_I4);
    // Switched off while the starting font is set and on again afterwards, so that later
    // formatting goes to the selection.
    text.PutInt(L"FormatSelection", 0, VT_I4);
    text.PutText(L"FontName", L"Tahoma");
    text.PutInt(L"FontSize", 10, VT_I2);
    if (instance->statusbar_ctl) {
        instance->statusbar_ctl->bar.PutText(L"FontName", L"Tahoma");
        // The status bar's font size is passed as a floating-point value, so the variant is filled
        // by hand instead of through PutInt.
        VARIANT size;
        VariantInit(&size);
        V_VT(&size) = VT_R4;
        V_R4(&size) = 8.0f;
        instance->statusbar_ctl->bar.PutProperty(L"FontSize", &size, 1);
    }
    if (c.font)
        ApplyCharacterFormat(text, *c.font);
    text.PutInt(L"FormatSelection", 1, VT_I4);

    instance->hscroll = c.hScrollBar != 0;
    instance->vscroll = c.vScrollBar != 0;
    // Horizontal counts 1 and vertical 2, so both together give 3; LayOut reads the same numbers
    // back.
    text.WriteScrollBars(static_cast<short>(instance->hscroll + 2 * instance->vscroll));
    LayOut(window, *instance);
    // The submenu belongs to the loaded menu, so OnDestroy destroys the loaded menu alone.
    instance->popup_menu_bar = LoadMenuW(Module(), MAKEINTRESOURCEW(IDM_RTC_POPUP));
    instance->popup_menu = instance->popup_menu_bar ? GetSubMenu(instance->popup_menu_bar, 0) : nullptr;
    int back = c.backColor;
    // The transparent flag must pass unresolved: ResolveColor does not know it and would turn
    // 0x20000000 into 0, which is black.
    if (!(back & 0x20000000))
        back = static_cast<int>(ResolveColor(back));
    RTC_Attr_BackColor(window, &back, 1);
    RTC_SetCursor(window, c.pointer && *c.pointer ? c.pointer : L"ARROW!");
    // These load and save flags must stand before the first document comes in just below.
    for (int attribute : {16, 15, 38})
        text.SetLoadSaveFlag(attribute, true);

    // The file comes first because it is loaded as a whole document and replaces what is there.
    // The header, footer and text are then inserted into the result.
    if (c.file && *c.file)
        RTC_InsertDocument(window, c.file, 1, 3);
    if (c.headerFooter) {
        if (c.header && *c.header)
            RTC_PasteRTF(window, c.header, 1, 1);
        if (c.footer && *c.footer)
            RTC_PasteRTF(window, c.footer, 2, 1);
    }
    if (c.text && *c.text)
        RTC_PasteRTF(window, c.text, 16, 1);

    int value = c.popMenu;
    RTC_Attr_PopMenu(window, &value, 1);
    // Display-only is set after the contents: a window that may not be edited turns documents away
    // in Receiving.
    value = c.displayOnly;
    RTC_Attr_ReadOnly(window, &value, 1);
    value = static_cast<int>(ResolveColor(c.inputFieldBackColor));
    c.inputFieldBackColor = value;
    RTC_Attr_InputFieldBackColor(window, &value, 1);
    value = c.inputFieldNamesVisible != 0;
    RTC_Attr_InputFieldNamesVisible(window, &value, 1);
    value = c.inputFieldsVisible != 0;
    RTC_Attr_InputFieldsVisible(window, &value, 1);
    value = c.wordWrap != 0;
    RTC_Attr_WordWrap(window, &value, 1);
    value = c.pictureFrame != 0;
    RTC_Attr_PictureFrame(window, &value, 1);
    value = c.controlChars != 0;
    RTC_Attr_ControlCharsVisible(window, &value, 1);
    text.PutInt(L"ScrollPosY", 0, VT_I4);
    // Switching undo off and on again drops the steps recorded so far, so the user cannot undo the
    // initial contents.
    text.PutInt(L"AllowUndo", 0, VT_I2);
    text.PutInt(L"AllowUndo", 1, VT_I2);
    text.SetSelLength(0);
    text.PutInt(L"ScrollPosX", 0, VT_I4);
    // A floating or bare window is created without taking the focus from where it is.
    if (instance->floating_toolbar || instance->bare)
        SendMessageW(instance->hwnd_text, 1169, 2, 2);
    else
        SetFocus(instance->hwnd_text);
    if (instance->bare)
        text.PutInt(L"BackStyle", 0, VT_I2);
    // Stands last, since the loading and formatting above can mark the text as changed.
    text.modified = c.modified != 0;
    return 0;
}

// Frees what OnCreate and later calls put into the record. It also runs after a creation that
// failed halfway, so each member is tested or may be empty.
void OnDestroy(HWND window)
{
    tagRTCInstance* instance = InstanceOf(window);
    // The record is looked up before the property goes. With the property gone, messages that
    // arrive during the rest of the teardown find no record and get default handling.
    HANDLE holder = RemovePropW(window, kRecordProperty);
    if (!instance)
        return;
    if (instance->popup_menu_bar)
        DestroyMenu(instance->popup_menu_bar);
    if (instance->back_brush)
        DeleteObject(instance->back_brush);
    // The text control goes before the bars it was attached to.
    if (instance->text_ctl) {
        instance->text_ctl->text.CallMethod(L"ResetContents", nullptr, 0, nullptr);
        instance->text_ctl.reset();
    }
    instance->toolbar_ctl.reset();
    instance->ruler_ctl.reset();
    instance->statusbar_ctl.reset();
    // The parent must not keep a click record that goes with this window.
    if (instance->click_record && GetPropW(GetParent(window), L"RTC_CLICK") == instance->click_record.get())
        RemovePropW(GetParent(window), L"RTC_CLICK");
    if (instance->painter_library)
        FreeLibrary(instance->painter_library);
    if (instance->shell_library)
        FreeLibrary(instance->shell_library);
    delete instance;
    // The block holds nothing but the pointer to the record, so it is freed separately from the
    // record itself.
    GlobalFree(holder);
}

// A presentation tells its control's parent; otherwise, when the profile says so, the page is as wide as the window.
void OnSize(HWND window, tagRTCInstance& instance, WPARAM kind, int width, int height)
{
    // A bound window leaves the reaction to its parent, and the page width stays as it is.
    if (instance.rv_bound) {
        FireRavelinEvent(window, instance, ravelin_event::Resized, {static_cast<LPARAM>(kind), width, height});
        return;
    }
    if (!instance.text_ctl || !ReadProfileText(L"RichText", L"PageSizeAsControlSize", L"0").starts_with(L"1"))
        return;
    const HDC screen = GetDC(nullptr);
    const int dpi = std::max(1, GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    // Turns pixels into twips, 1440 to the inch: 800 pixels at 96 dpi are 12000 twips, and a
    // scroll bar of 17 pixels takes off 255 of them, which leaves 11745.
    int twips = MulDiv(width, 1440, dpi);
    if (instance.vscroll)
        twips -= MulDiv(GetSystemMetrics(SM_CXVSCROLL), 1440, dpi);
    CKZTxText& text = instance.text_ctl->text;
    text.PutInt(L"PageWidth", std::max(0, twips), VT_I4);
    // The page's orientation follows its shape.
    instance.print.paperSize = -1;
    instance.print.orientation = text.GetInt(L"PageWidth", 0) >= text.GetInt(L"PageHeight", 0) ? 1 : 2;
}

// The file dialog comes up over the window it is for.
UINT_PTR CALLBACK CentreOnOwner(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    // With an Explorer-style dialog the hook gets a child window of the dialog, so the one to
    // centre is its parent. CDN_INITDONE arrives once the dialog has arranged its controls.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE)
        shr_DlgCenter(GetParent(dialog));
    return 0;
}

void InsertFile(HWND window, tagRTCInstance& instance)
{
    wchar_t file[MAX_PATH] = L"*.rtf";
    std::wstring filter = LoadText(IDS_RTC_FILE_FILTER);
    // The dialog wants NUL between the filter's parts and two at its end. The text has tabs in
    // their place; a closing tab becomes the first of the two, and the string's own terminator is
    // the second.
    for (auto& c : filter)
        if (c == L'\t')
            c = L'\0';
    const std::wstring title = LoadText(IDS_RTC_SELECT_FILE);
    OPENFILENAMEW open{sizeof open};
    open.hwndOwner = window;
    open.lpstrFilter = filter.c_str();
    open.lpstrFile = file;
    open.nMaxFile = MAX_PATH;
    open.lpstrTitle = title.c_str();
    open.lpstrDefExt = L"rtf";
    open.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK;
    open.lpfnHook = CentreOnOwner;
    // Cancelling the dialog leaves the document untouched.
    if (!GetOpenFileNameW(&open))
        return;
    wchar_t extension[8] = {};
    RTC_GetExtension(file, extension);
    const std::wstring lower = ToLower(extension);
    // An extension not listed here is read as plain text, type 1. The file goes in at the input
    // position, not as a whole document.
    const int type = lower == L"rtf" ? 3 : lower == L"htm" ? 7 : lower == L"doc" ? 8 : 1;
    RTC_InsertDocument(window, file, 0, type);
    (void)instance;
}

LRESULT OnCommand(HWND window, tagRTCInstance& instance, WPARAM wParam, LPARAM lParam)
{
    // Events of the text control share WM_COMMAND with the menu and are told apart by the
    // control's number. They are passed on even when the record has no text control, which the
    // menu commands below need.
    if (LOWORD(wParam) == kTextControlId)
        return HandleEvent(window, instance, HIWORD(wParam), lParam);
    if (!instance.text_ctl)
        return 0;
    CKZTxText& text = instance.text_ctl->text;
    switch (LOWORD(wParam)) {
    case IDC_RTC_DELETE:
        // Goes through the window's own message, so that the menu item and the message do the
        // same.
        SendMessageW(window, rtcmsg::DeleteKey, 0, 0);
        CallPainter(instance, painter_entry::RedoView);
        return 0;
    case IDC_RTC_CUT:
    case IDC_RTC_COPY: {
        FocusHold hold(instance);
        text.Clip(LOWORD(wParam) == IDC_RTC_CUT ? 1 : 2);
        return 0;
    }
    case IDC_RTC_PASTE:
        // Sent as a message rather than called, so that the paste passes the check against a
        // second paste inside the first.
        SendMessageW(window, WM_PASTE, 0, 0);
        if (instance.painter_context)
            ScanDocumentFields(instance, false);
        return 0;
    case IDC_RTC_PROPERTIES:
        ShowPropertySheet(window, instance, true);
        CallPainter(instance, painter_entry::RedoView);
        return 0;
    case IDC_RTC_SCROLL: RTC_Scroll(window, 10); return 0;
    case IDC_RTC_NEXT_PAGE: RTC_ScrollNextPage(window); return 0;
    case IDC_RTC_NEXT_ROW: RTC_ScrollNextRow(window); return 0;
    case IDC_RTC_HEADER_FOOTER: {
        // The item's check mark says whether header and footer are shown now.
        const UINT state =
            instance.popup_menu ? GetMenuState(instance.popup_menu, IDC_RTC_HEADER_FOOTER, MF_BYCOMMAND) : UINT(-1);
        const bool shown = state != UINT(-1) && (state & MF_CHECKED);
        RTC_ShowHeadFoot(window, shown ? 0 : 1, 1);
        if (instance.popup_menu)
            CheckMenuItem(instance.popup_menu, IDC_RTC_HEADER_FOOTER,
                          MF_BYCOMMAND | (shown ? MF_UNCHECKED : MF_CHECKED));
        return 0;
    }
    case IDC_RTC_INSERT_FILE:
        InsertFile(window, instance);
        CallPainter(instance, painter_entry::RedoView);
        return 0;
    case IDC_RTC_FIND: OpenFind(window, instance, false); return 0;
    case IDC_RTC_FIND_NEXT:
    case IDC_RTC_FIND_PREVIOUS:
        // Before any search there is nothing to find again: the user is asked what to find.
        if (instance.find_text.empty())
            OpenFind(window, instance, false);
        else
            RTC_Find(window, instance.find_text.c_str(), LOWORD(wParam) == IDC_RTC_FIND_NEXT,
                     !(instance.find_flags & 4), (instance.find_flags & 32) != 0, 1);
        return 0;
    case IDC_RTC_REPLACE: OpenFind(window, instance, true); return 0;
    default: return 0;
    }
}

// The floating button bar comes up beside the text: above it when there is room, else below, as wide as the bar's
// buttons; it is shown without taking the focus from the text.
void ShowFloatingBar(tagRTCInstance& instance)
{
    if (!instance.floating_toolbar || !instance.toolbar_ctl || !instance.text_ctl)
        return;
    const HWND bar = instance.toolbar_ctl->Host();
    if (IsWindowVisible(bar))
        return;
    RECT placed{};
    GetWindowRect(bar, &placed);
    // The bar was created with an empty rectangle, so this holds on the first showing. Later the
    // bar comes back where it was left.
    if (placed.right <= 0 || placed.bottom <= 0) {
        RECT text{};
        GetWindowRect(instance.hwnd_text, &text);
        int left = text.left;
        // Keeps the right edge within 10000: a text at 9500 would end at 10325, so the bar starts
        // at 9175 instead.
        if (left + 825 > 10000)
            left = 9175;
        // With the text's top at 200 the bar goes to 150; with the top at 10 it goes 5 pixels
        // below the text.
        const int top = text.top >= 25 ? text.top - 50 : text.bottom + 5;
        MoveWindow(bar, left, top, 825, 50, FALSE);
        // Taller until the bar's buttons fit inside the window's frame.
        constexpr int kBarHeight = 25;
        // The caption and frame take a share of the height that depends on the system's settings,
        // so the window grows in steps of 5 pixels from 50 until 25 remain inside, and no further
        // than 195.
        for (int height = 50; height < 200; height += 5) {
            RECT client{};
            MoveWindow(bar, left, top, 825, height, FALSE);
            GetClientRect(bar, &client);
            if (client.bottom >= kBarHeight)
                break;
        }
    }
    ShowWindow(bar, SW_SHOWNOACTIVATE);
    MSG pending;
    // Empties the queue of messages for the bar before the focus moves on. A waiting double click
    // is dropped, so that it does not act on a button that has just appeared.
    while (PeekMessageW(&pending, bar, 0, 0, PM_REMOVE))
        if (pending.message != WM_LBUTTONDBLCLK)
            DispatchMessageW(&pending);
    // Showing the bar is the window's own doing, so giving the text the focus is not reported to
    // the parent.
    FocusHold hold(instance);
    SetFocus(instance.hwnd_text);
}

// Lays RTF text out in the window's text control, which it replaces.
void LoadForRendering(CKZTxText& text, const void* source, bool wide)
{
    // The old contents are cleared first, so nothing of an earlier text remains if the load fails.
    // A null narrow source is laid out as an empty text.
    text.CallMethod(L"ResetContents", nullptr, 0, nullptr);
    const std::wstring rtf = wide ? OrEmpty(static_cast<const wchar_t*>(source))
                                  : FromAnsi(static_cast<const char*>(source) ? static_cast<const char*>(source) : "");
    text.LoadFromMemory(rtf, 5, 0);
}

// Draws RTF on the caller's device context, using the window's own text control as the layout
// engine. The control keeps the drawn text and the changed page settings afterwards, so a window
// used for this should hold no document of its own.
LRESULT Render(tagRTCInstance& instance, const tagRTCRender* record, bool wide)
{
    if (!record || !record->dc)
        return 0;
    CKZTxText& text = instance.text_ctl->text;
    LoadForRendering(text, record->text, wide);
    text.PutInt(L"PageMarginR", 0, VT_I4);
    text.PutInt(L"PageMarginB", 0, VT_I4);
    text.PutInt(L"PageMarginT", std::max(0, record->topMargin), VT_I4);
    // The greatest height a signed 16-bit number can hold, so that the text breaks into as few
    // pages as possible.
    text.PutInt(L"PageHeight", 32767, VT_I4);
    text.PutInt(L"PrintZoom", record->zoom, VT_I2);
    POINT origin{};
    GetViewportOrgEx(record->dc, &origin);
    if (record->leftMargin >= 0) {
        text.PutInt(L"PageWidth", record->pageWidth, VT_I4);
        text.PutInt(L"PageMarginL", record->leftMargin, VT_I4);
    } else {
        // Subtracting a negative margin widens the page: a width of 5000 with a margin of -200
        // gives 5200. The page then starts at originX instead of at a margin.
        text.PutInt(L"PageWidth", record->pageWidth - record->leftMargin, VT_I4);
        text.PutInt(L"PageMarginL", 0, VT_I4);
        SetViewportOrgEx(record->dc, record->originX, origin.y, nullptr);
    }
    text.PutInt(L"PrintDevice", static_cast<int>(reinterpret_cast<INT_PTR>(record->dc)), VT_I4);
    if (record->topMargin >= 0) {
        // With a top margin of 0 or more, just the first page is drawn; a negative one asks for
        // all pages, one below the other.
        text.CallInt(L"PrintPage", {1}, 0, VT_I2);
    } else {
        POINT at{};
        // Read again, because a negative left margin has moved the origin since the first reading.
        GetViewportOrgEx(record->dc, &at);
        if (record->originY < 0)
            at.y = record->originY;
        // The distance between pages is the page height divided by the record's scale. Without a
        // scale it is 0, and all pages start at the same place.
        const int step = record->scale > 0 ? static_cast<int>(text.GetInt(L"PageHeight", 0) / record->scale) : 0;
        const int pages = text.GetInt(L"CurrentPages", 1);
        for (int page = 1; page <= pages; ++page, at.y += step) {
            SetViewportOrgEx(record->dc, at.x, at.y, nullptr);
            text.CallInt(L"PrintPage", {page}, 0, VT_I2);
        }
    }
    // The caller gets its device context back with the origin it had, whichever way the pages were
    // drawn.
    SetViewportOrgEx(record->dc, origin.x, origin.y, nullptr);
    return 1;
}

// Lays the text out at the given width and returns the second number of its extent, or 0 when the
// control gives no such number. As with Render, the measured text replaces the control's contents.
LRESULT MeasureHeight(tagRTCInstance& instance, int width, const void* source, bool wide)
{
    CKZTxText& text = instance.text_ctl->text;
    // Keeps the trial layout off the screen; the lock is released without regard to an earlier
    // one.
    text.PutInt(L"LockWindowUpdate", 1, VT_I4);
    text.CallMethod(L"ResetContents", nullptr, 0, nullptr);
    // The width must be set before the text is loaded, since the line breaks and so the height
    // depend on it.
    text.PutInt(L"PageWidth", width, VT_I4);
    LoadForRendering(text, source, wide);
    const std::vector<int> extent = text.GetTextExtent();
    const int height = extent.size() > 1 ? extent[1] : 0;
    text.PutInt(L"LockWindowUpdate", 0, VT_I4);
    return height;
}

// The selection's font for a caller's record whose first 32-bit word is its size: the size in points at byte 12,
// charset and pitch at 20 and 21, the face name from 22.
LRESULT FontRecord(CKZTxText& text, LPARAM lParam)
{
    auto* record = reinterpret_cast<BYTE*>(lParam);
    int32_t size = 0;
    // The least size is 86 bytes: 22 before the face name and 64 for its 32 wide characters. The
    // size is copied out before it is compared, and a smaller record is refused without being
    // written to.
    if (!record || (std::memcpy(&size, record, 4), size < 86))
        return -1;
    const wchar_t* face = text.GetText(L"FontName");
    if (!face)
        return -1;
    wchar_t name[LF_FACESIZE] = {};
    // A longer name is cut to 31 characters, so that the NUL always fits.
    lstrcpynW(name, face, LF_FACESIZE);
    const int32_t zero = 0, points = text.GetShort(L"FontSize", 0);
    std::memcpy(record + 8, &zero, 4);
    std::memcpy(record + 12, &points, 4);
    record[20] = DEFAULT_CHARSET;
    record[21] = DEFAULT_PITCH | FF_DONTCARE;
    std::memcpy(record + 22, name, std::min<size_t>(sizeof name, static_cast<size_t>(size) - 22));
    return 1;
}

// The selection's font as a 16-bit size in quarter points, a LOGFONTW and the text colour, one after the other.
LRESULT SelectionFont(CKZTxText& text, LPARAM lParam)
{
    auto* record = reinterpret_cast<BYTE*>(lParam);
    if (!record)
        return 0;
    // A size of 10 points is stored as 40 quarters, while lfHeight gets the plain 10 and no pixel
    // height.
    const short points = text.GetShort(L"FontSize", 10);
    const int16_t quarters = static_cast<int16_t>(points * 4);
    LOGFONTW font{};
    font.lfHeight = points;
    font.lfWeight = text.GetShort(L"FontBold", 0) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = text.GetShort(L"FontItalic", 0) != 0;
    font.lfUnderline = text.GetShort(L"FontUnderline", 0) != 0;
    font.lfStrikeOut = text.GetShort(L"FontStrikethru", 0) != 0;
    if (const wchar_t* face = text.GetText(L"FontName"))
        lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    const int32_t color = text.GetInt(L"ForeColor", 0);
    // The parts follow each other without padding: the size at 0, the font at 2 and the colour at
    // 94, as a LOGFONTW takes 92 bytes. The caller's buffer needs 98 bytes, and copying by memcpy
    // avoids writing to unaligned addresses.
    std::memcpy(record, &quarters, 2);
    std::memcpy(record + 2, &font, sizeof font);
    std::memcpy(record + 2 + sizeof font, &color, 4);
    return 1;
}

int UndoState(CKZTxText& text)
{
    const int value = text.GetShort(L"CanUndo", 0);
    // Three ranges of the control's values pass unchanged and all others become 1000: 20 stays 20,
    // while 4 and 25 both give 1000.
    if ((value >= 0 && value <= 3) || (value >= 15 && value <= 21) || (value >= 28 && value <= 34))
        return value;
    return 1000;
}

// Sets or reads one attribute by number. Setting mostly answers with the value passed in, so a
// colour comes back as the caller encoded it rather than resolved; an unknown attribute gives 0.
LRESULT Attribute(HWND window, tagRTCInstance& instance, bool set, WPARAM attribute, LPARAM value)
{
    CKZTxText& text = instance.text_ctl->text;
    int v = static_cast<int>(value);
    // For attributes that have an exported function: it writes v or fills it in, depending on its
    // last argument, and v is the answer either way.
    auto flag = [&](int (*exported)(HWND, int*, int)) -> LRESULT {
        exported(window, &v, set ? 1 : 0);
        return v;
    };
    switch (attribute) {
    case rtcattr::WordWrap: return flag(RTC_Attr_WordWrap);
    case rtcattr::HeaderFooter: return set ? 0 : instance.header_footer;
    case rtcattr::FieldsVisible: return flag(RTC_Attr_InputFieldsVisible);
    case rtcattr::PictureFrame: return flag(RTC_Attr_PictureFrame);
    case rtcattr::FieldNamesVisible: return flag(RTC_Attr_InputFieldNamesVisible);
    case rtcattr::PopMenu: return flag(RTC_Attr_PopMenu);
    case rtcattr::Unit: return flag(RTC_Attr_Unit);
    case rtcattr::BackColor:
        // A transparent background passes as it is: resolving it first made it black.
        if (set) {
            if (!(v & 0x20000000))
                v = static_cast<int>(ResolveColor(v));
            RTC_Attr_BackColor(window, &v, 1);
            return value;
        }
        return text.GetInt(L"BackColor", 0);
    case rtcattr::FieldBackColor:
        if (set) {
            v = static_cast<int>(ResolveColor(v));
            RTC_Attr_InputFieldBackColor(window, &v, 1);
            return value;
        }
        // Reached when reading, so the export is called to fill in the value.
        return flag(RTC_Attr_InputFieldBackColor);
    case rtcattr::StatusBarShown: return set ? 0 : instance.statusbar_visible;
    case rtcattr::Ruler: return flag(RTC_Attr_RulerBar);
    case rtcattr::ToolBar: return flag(RTC_Attr_ToolBar);
    case rtcattr::StatusBar: return flag(RTC_Attr_StatusBar);
    case rtcattr::DisplayOnly: return flag(RTC_Attr_ReadOnly);
    case rtcattr::TextBackColor:
        if (set) {
            RTC_SetTextBKColor(window, static_cast<int>(ResolveColor(v)));
            return value;
        }
        return RTC_GetTextBKColor(window);
    case rtcattr::ControlChars: return flag(RTC_Attr_ControlCharsVisible);
    case rtcattr::Modified: return flag(RTC_Attr_Modified);
    case rtcattr::RtfLimit:
        if (set)
            instance.rtf_limit = v;
        return set ? value : 0;
    case rtcattr::Bold:
    case rtcattr::Italic:
    case rtcattr::Underline:
    case rtcattr::Strikeout: {
        static const wchar_t* const names[] = {L"FontBold", L"FontItalic", L"FontUnderline", L"FontStrikethru"};
        // The names are indexed from Bold, so the four constants must follow one another in the
        // order of this table.
        const wchar_t* name = names[attribute - rtcattr::Bold];
        if (set) {
            // Makes the style apply to the selection, whatever the setting was before.
            text.PutInt(L"FormatSelection", 1, VT_I4);
            text.PutInt(name, v != 0, VT_I2);
            return value;
        }
        return text.GetShort(name, 0);
    }
    case rtcattr::TextColor:
        if (set)
            text.PutInt(L"ForeColor", v, VT_UI4);
        return set ? value : text.GetInt(L"ForeColor", 0);
    case rtcattr::FontSize:
        if (set)
            text.PutInt(L"FontSize", v, VT_I2);
        return set ? value : text.GetShort(L"FontSize", 0);
    case rtcattr::Alignment:
        if (set)
            text.PutInt(L"Alignment", v, VT_I2);
        return set ? value : text.GetShort(L"Alignment", -1);
    case rtcattr::FontName:
        if (set) {
            text.PutText(L"FontName", reinterpret_cast<const wchar_t*>(value));
            return value;
        } else {
            const wchar_t* name = text.GetText(L"FontName");
            // The answer is a pointer, so the name is kept in the record: it stays valid after the
            // message, until the next query or the end of the window. It holds at most 31
            // characters and a NUL.
            lstrcpynW(instance.last_font_name, name ? name : L"", 32);
            return reinterpret_cast<LRESULT>(instance.last_font_name);
        }
    case rtcattr::BaseLine:
        if (set)
            text.PutInt(L"BaseLine", v, VT_I2);
        return set ? value : text.GetShort(L"BaseLine", 0);
    case rtcattr::VScrollBar: return flag(RTC_Attr_VScrollBar);
    case rtcattr::MaxLength:
        if (set) {
            instance.max_text_length = v;
            // The length is counted once when a limit above 0 is set, so that there is a starting
            // value to compare with the limit.
            if (v > 0)
                instance.text_length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
        }
        return set ? value : 0;
    default: return 0;
    }
}

// Each stage needs more of the window than the one before: first a record, then a text control,
// then the two specialised handlers, and last the general cases. The order matters, as the cases
// in the switch use the control without testing for it.
LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Selecting answers as its export does, also for a window that has lost its record or its text control.
    if (message == rtcmsg::SelectText)
        return RTC_SelectText(window, static_cast<int>(wParam), static_cast<int>(lParam));
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_COMMAND)
        return OnCommand(window, *instance, wParam, lParam);
    // Happens while the window is being created, before its control exists. The window's own
    // messages answer 0, and the system's get their default handling so that creation can go on.
    if (!instance->text_ctl)
        return message >= WM_USER ? 0 : DefWindowProcW(window, message, wParam, lParam);
    CKZTxTextCtl& control = *instance->text_ctl;
    CKZTxText& text = control.text;
    // Both handlers may take any message before the switch sees it. The document handler is asked
    // when the first declines, and result counts just when one of them has accepted.
    if (LRESULT result = 0; RavelinMessage(window, *instance, message, wParam, lParam, result)
                            || DocumentMessage(window, *instance, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_SETFOCUS:
        // The first condition reports a gain of focus once; the second skips changes the window
        // makes itself.
        if (!control.focus && !control.internalFocus) {
            control.focus = true;
            {
                FocusHold hold(*instance);
                SetFocus(instance->hwnd_text);
            }
            if (instance->rv_bound)
                FireRavelinEvent(window, *instance, ravelin_event::FocusGot);
            else
                Notify(window, *instance, rtnotify::GotFocus);
        }
        return 0;
    case WM_KILLFOCUS:
        if (control.focus && !control.internalFocus) {
            const HWND to = reinterpret_cast<HWND>(wParam);
            // Focus that moves into the text or another child has not left the window, so nothing
            // is reported and the focus flag stays set.
            if (to && (to == instance->hwnd_text || IsChild(window, to)))
                return 0;
            control.focus = false;
            if (instance->rv_bound) {
                FireRavelinEvent(window, *instance, ravelin_event::FocusLost);
                return 0;
            }
            // Keeps the window that receives the focus, for a handler that asks with message 3138.
            instance->focus_info = static_cast<intptr_t>(wParam);
            Notify(window, *instance, rtnotify::LostFocus);
        }
        return 0;
    case WM_SETREDRAW:
        // A floating window's text control is a window of its own to the screen: it is told first when drawing
        // stops and last when it starts again.
        if (instance->floating_toolbar && !wParam)
            SendMessageW(instance->hwnd_text, message, wParam, lParam);
        text.PutInt(L"LockWindowUpdate", wParam ? 0 : 1, VT_I4);
        if (wParam) {
            // Drawing is unlocked first; a refresh under the lock would show nothing.
            text.CallMethod(L"Refresh", nullptr, 0, nullptr);
            if (instance->floating_toolbar)
                SendMessageW(instance->hwnd_text, message, wParam, lParam);
        }
        return 0;
    case WM_GETTEXT:
    case rtcmsg::GetText: {
        const wchar_t* all = text.GetText(L"Text");
        // wParam is the room in characters, so without room or without a buffer nothing is copied.
        if (!lParam || wParam == 0)
            return 0;
        return static_cast<LRESULT>(CopyText(reinterpret_cast<wchar_t*>(lParam), wParam, all ? all : L""));
    }
    case WM_GETTEXTLENGTH:
    case rtcmsg::TextLength: {
        const wchar_t* all = text.GetText(L"Text");
        return all ? static_cast<LRESULT>(wcslen(all)) : 0;
    }
    // Answers that the background is done, which keeps the system from painting it before the
    // children draw over it.
    case WM_ERASEBKGND: return 1;
    // These belong to the control that holds the text, so its answer is returned as the window's
    // own.
    case WM_ENDSESSION:
    case WM_WININICHANGE:
    case WM_GETDLGCODE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return SendMessageW(instance->hwnd_text, message, wParam, lParam);
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // Lifts the system's limits on the size, so that the window can be made as small or as
        // large as its parent wants.
        info->ptMinTrackSize = {0, 0};
        info->ptMaxTrackSize = {32767, 32767};
        return 0;
    }
    case 306: return reinterpret_cast<LRESULT>(instance->back_brush);
    case EM_GETSEL: {
        const int start = text.SelStart();
        return MAKELRESULT(start, start + text.SelLength());
    }
    case EM_SETSEL:
        // Here the range runs from wParam to lParam: 3 and 8 select five characters from position
        // 3. A window that does not float just loses its selection.
        if (instance->floating_toolbar) {
            text.SetSelStart(static_cast<int>(wParam));
            text.SetSelLength(static_cast<int>(lParam - wParam));
        } else {
            text.SetSelLength(0);
        }
        return 0;
    case EM_GETLINECOUNT:
    case rtcmsg::LineCount: return text.CallInt(L"GetLineCount", {}, -1);
    case EM_LINELENGTH: return RTC_LineLength(window);
    case EM_REPLACESEL: return RTC_ReplaceText(window, reinterpret_cast<const wchar_t*>(lParam));
    case EM_GETLINE: return RTC_TextLine(window, reinterpret_cast<wchar_t*>(lParam));
    case EM_CANUNDO:
    case rtcmsg::CanUndo: return text.GetShort(L"CanUndo", 0);
    case EM_UNDO:
    case rtcmsg::Undo: return text.CallBool(L"Undo", {});
    // The message counts lines from 0, the export from 1. The line is that of the selection;
    // wParam is not looked at.
    case EM_LINEFROMCHAR: return RTC_SelectedLine(window) - 1;
    case WM_CUT: return RTC_Cut(window);
    case WM_COPY: return RTC_Copy(window);
    case WM_PASTE: {
        // A paste can lead to another WM_PASTE before it has finished; the inner one answers 0 and
        // does nothing.
        if (g_pasting)
            return 0;
        g_pasting = true;
        const int result = RTC_Paste(window);
        g_pasting = false;
        return result;
    }
    case WM_CLEAR: return RTC_Clear(window, 0);
    case rtcmsg::InsertDocument:
        return RTC_InsertDocument(window, reinterpret_cast<const wchar_t*>(lParam), 0, static_cast<int>(wParam));
    case rtcmsg::DeleteKey:
        DeleteKey(window, *instance);
        CallPainter(*instance, painter_entry::RedoView);
        return 0;
    case rtcmsg::Copy:
    case rtcmsg::Cut: {
        FocusHold hold(*instance);
        text.Clip(message == rtcmsg::Copy ? 2 : 1);
        return 0;
    }
    case rtcmsg::SetFieldData: {
        // Finds the field at the input position through its place and its part of the document.
        // Ids below 10 are not fields that can take data, and a position outside any field ends
        // here too.
        const int field = text.GetShort(L"FieldAtInputPos", -1);
        const int id = field > 0 ? instance->fields.AtPosition(field, text.PartAtInput()) : -1;
        if (id < 10)
            return 0;
        ChangeFieldData(*instance, id, reinterpret_cast<const wchar_t*>(lParam));
        // Releases the drawing lock and refreshes the control, so that the new data shows.
        SendMessageW(window, WM_SETREDRAW, TRUE, 0);
        return 1;
    }
    case rtcmsg::InsertField:
        return RTC_IFInsert(window, static_cast<int>(wParam), reinterpret_cast<const wchar_t*>(lParam));
    case rtcmsg::InsertPicture: return RTC_InsertPicture(window, reinterpret_cast<const wchar_t*>(lParam), 0);
    case rtcmsg::PageCount: return RTC_PageCount(window);
    case rtcmsg::Paste: SendMessageW(window, WM_PASTE, 0, 0); return 0;
    case rtcmsg::Preview: return RTC_Preview(window, static_cast<int>(wParam));
    case rtcmsg::Print:
        return PrintWithRuntimeRecord(window, *instance, reinterpret_cast<const tagRTCPrintSettings*>(lParam));
    case rtcmsg::SaveDocument:
        // Without a type the document is saved as type 3, which is RTF.
        return RTC_SaveDocument(window, reinterpret_cast<const wchar_t*>(lParam),
                                wParam ? static_cast<int>(wParam) : 3);
    case rtcmsg::ShowHeaderFooter: return RTC_ShowHeadFoot(window, static_cast<int>(wParam), static_cast<int>(lParam));
    case rtcmsg::UndoState:
    case 3040:
    case 3104:
    case 3105: return UndoState(text);
    case 1316:
    case 3045: return RTC_ScrollNextRow(window);
    case 1317:
    case 3046: return RTC_ScrollPriorRow(window);
    case 1318:
    case rtcmsg::NextPage: return RTC_ScrollNextPage(window);
    case 1319:
    case rtcmsg::PriorPage: return RTC_ScrollPriorPage(window);
    case rvm::GetRow:
    case rvm::GetSelectedRow:
    case rvm::GetClickedRow:
    case 3096: return instance->current_row;
    case rtcmsg::CopyRtf: {
        // The display-only state is lifted for the copy and put back right after it, whatever the
        // result. The export's -1 becomes 0, since this message answers with a length.
        const int display = instance->display_only;
        instance->display_only = 0;
        const int result = RTC_CopyRTF(window, reinterpret_cast<wchar_t*>(lParam), 0);
        instance->display_only = display;
        return result < 0 ? 0 : result;
    }
    case rtcmsg::RtfLength: return RTC_CopyRTFLength(window, 0);
    case rtcmsg::PasteRtf:
        return RTC_PasteRTF(window, reinterpret_cast<const wchar_t*>(lParam), static_cast<int>(wParam), 1);
    case rtcmsg::IsPageView: return text.GetShort(L"ViewMode", -1) == 2;
    case 3053: return text.GetBool(L"CanCopy", true);
    case 3054: return text.GetBool(L"CanPaste", true);
    // While printing, the page being printed.
    case rtcmsg::PageNumber: return instance->printing ? instance->print_page : RTC_PageNo(window);
    case rtcmsg::SetCursorPosition:
        // The message counts from 0, the export from 1.
        return RTC_SetCursorPosition(window, static_cast<int>(wParam) + 1, static_cast<int>(lParam) + 1);
    case 3057: return text.SelectHeaderFooter(part::Header, false);
    case 3058: return text.SelectHeaderFooter(part::Footer, false);
    case 3059: return text.SelectHeaderFooter(0, false);
    case rtcmsg::ObjectSheet: return ShowPropertySheet(window, *instance, false);
    case rtcmsg::DocumentSheet: return ShowObjectSheet(window, *instance);
    case rtcmsg::NewComputeSheet: return ShowNewComputeSheet(window, *instance);
    case rtcmsg::SetAttribute:
    case rtcmsg::GetAttribute: return Attribute(window, *instance, message == rtcmsg::SetAttribute, wParam, lParam);
    case 3090:
        // A style of 255 means that the style is to stay as it is, and a colour of -1 the same for
        // the colour, so either can be changed alone.
        if (wParam != 255)
            RTC_SetTextStyle(window, wParam & 1, wParam & 2, 0, 0, wParam & 4, wParam & 8);
        if (lParam != -1)
            text.PutInt(L"ForeColor", static_cast<int>(lParam), VT_UI4);
        return 0;
    case rtcmsg::ResetContents:
    case 3167:
        text.CallMethod(L"ResetContents", nullptr, 0, nullptr);
        // Message 3167 clears the text alone; ResetContents also rebuilds the field table to match
        // the empty document.
        if (message == rtcmsg::ResetContents)
            ScanDocumentFields(*instance, true);
        return 0;
    case 3093: return RTC_SetAlignment(window, static_cast<int>(wParam));
    case 3094: return RTC_SetCursor(window, reinterpret_cast<const wchar_t*>(lParam));
    case 3097: return reinterpret_cast<LRESULT>(instance->event_data);
    case rtcmsg::StyleBits:
        // One bit for each style, so bold and italic text gives 1 + 4 = 5.
        return (text.GetShort(L"FontBold", 0) ? 1 : 0) | (text.GetShort(L"FontUnderline", 0) ? 2 : 0)
               | (text.GetShort(L"FontItalic", 0) ? 4 : 0) | (text.GetShort(L"FontStrikethru", 0) ? 8 : 0);
    case 3117: {
        const int part = text.PartAtInput();
        // Two part numbers each are drawn together: 1 and 2 answer 1, 4 and 8 answer 2, and the
        // main text answers 0.
        return part == 1 || part == 2 ? 1 : part == 4 || part == 8 ? 2 : 0;
    }
    case 3121: text.SetSelLength(0); return 0;
    case rtcmsg::Find: OpenFind(window, *instance, false); return 0;
    case rtcmsg::FindNext:
    case rtcmsg::FindPrevious:
        return RTC_Find(window, instance->find_text.c_str(), message == rtcmsg::FindNext, !(instance->find_flags & 4),
                        (instance->find_flags & 32) != 0, 1);
    case rtcmsg::Replace: OpenFind(window, *instance, true); return 0;
    case 3127: return RTC_GetAlignment(window);
    case rtcmsg::GetSelStart: return text.SelStart();
    case rtcmsg::SetSelStart: text.SetSelStart(static_cast<int>(wParam)); return 0;
    case rtcmsg::GetSelLength: return text.SelLength();
    case rtcmsg::SetSelLength: text.SetSelLength(static_cast<int>(wParam)); return 0;
    case 3136: {
        const HWND other = reinterpret_cast<HWND>(wParam);
        // Tells whether a window belongs to this one, by comparing it with the text control, the
        // bars and their children. Bars that do not exist have a null handle and are skipped.
        for (HWND own : {instance->hwnd_text, instance->hwnd_ruler, instance->hwnd_toolbar, instance->hwnd_statusbar})
            if (own && (other == own || IsChild(own, other)))
                return 1;
        // A floating button bar's host is a window of its own, not under the rich text window.
        return instance->toolbar_ctl && other == instance->toolbar_ctl->Host();
    }
    case 3138: return instance->focus_info;
    case rtcmsg::RenderAnsi:
    case rtcmsg::Render:
        return Render(*instance, reinterpret_cast<const tagRTCRender*>(lParam), message == rtcmsg::Render);
    case rtcmsg::MeasureAnsi:
    case rtcmsg::Measure:
        return MeasureHeight(*instance, static_cast<int>(wParam), reinterpret_cast<const void*>(lParam),
                             message == rtcmsg::Measure);
    case rtcmsg::FontRecord: return FontRecord(text, lParam);
    case rtcmsg::SelectionFont: return SelectionFont(text, lParam);
    case rtcmsg::HideFloatingBar:
        if (instance->floating_toolbar && instance->toolbar_ctl)
            ShowWindow(instance->toolbar_ctl->Host(), SW_HIDE);
        return 0;
    case rtcmsg::ShowFloatingBar: ShowFloatingBar(*instance); return 0;
    case 3143:
        instance->track_format = true;
        // Matches neither on nor off, so the first format looked at counts as a change.
        instance->last_bold = -1;
        return 0;
    case 3144: instance->track_format = false; return 0;
    case rtcmsg::Zoom:
        // lParam points to the factor as a 16-bit number; null leaves the zoom alone.
        if (lParam)
            text.PutInt(L"ZoomFactor", *reinterpret_cast<const short*>(lParam), VT_I2);
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

// Brings the menu items in line with the present state and shows the menu at a point in the text
// control. The chosen item comes back to the window as WM_COMMAND, so OnCommand carries it out.
void PopupMenu(HWND window, tagRTCInstance& instance, LPARAM position)
{
    CKZTxText& text = instance.text_ctl->text;
    const HMENU menu = instance.popup_menu;
    if (!menu)
        return;
    // Being in a field takes both a position above 0 and an id of at least 10, the same rule that
    // SetFieldData follows.
    const bool inField = text.GetShort(L"FieldAtInputPos", -1) > 0
                         && instance.fields.AtPosition(text.GetShort(L"FieldAtInputPos", -1), text.PartAtInput()) >= 10;
    const bool selection = text.GetBool(L"CanCopy", true);
    auto enable = [&](UINT item, bool on) { EnableMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(IDC_RTC_INSERT_FILE, !instance.display_only && !inField);
    enable(IDC_RTC_CUT, selection && !instance.display_only);
    enable(IDC_RTC_COPY, selection);
    // Inside a field, deleting is offered without a selection as well, as the field itself can go.
    enable(IDC_RTC_DELETE, (selection || inField) && !instance.display_only);
    enable(IDC_RTC_PASTE, text.GetBool(L"CanPaste", true) && !instance.display_only);
    enable(IDC_RTC_REPLACE, !instance.display_only);
    POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ClientToScreen(instance.hwnd_text, &point);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr);
}

HINSTANCE Module()
{
    return g_module;
}

// Connects the window to the painter's libraries when it was opened from a painter. If a library
// is missing, the entries stay unbound and CallPainter does nothing. The library handles stay in
// the record, and OnDestroy frees them.
void BindPainter(tagRTCInstance& instance)
{
    if (!instance.painter_context)
        return;
    instance.painter_library = LoadIfThere(L"kzrvp170.dll");
    if (!instance.painter_library)
        return;
    instance.shell_library = LoadIfThere(L"kzsys170.dll");
    if (!instance.shell_library)
        return;
    instance.help_entry = GetProcAddress(instance.shell_library, "KZ_HelpForDialogEx");
    // An export that the library lacks gives null, which switches off that one entry and no other.
    for (size_t entry = 0; entry < std::size(kPainterEntries); ++entry)
        instance.painter_entries[entry] = GetProcAddress(instance.painter_library, kPainterEntries[entry]);
}

HWND PainterObject(const tagRTCInstance& instance)
{
    // The painter's object is the first word of its context.
    return instance.painter_context ? *static_cast<const HWND*>(instance.painter_context) : nullptr;
}

// Calls a painter function that takes the painter's window as its sole argument; an entry with
// another signature must not go through here. The number is used as an index without a check, so
// it must be one of the painter_entry constants.
void CallPainter(const tagRTCInstance& instance, int entry)
{
    const FARPROC bound = instance.painter_context ? instance.painter_entries[entry] : nullptr;
    if (bound)
        reinterpret_cast<void (*)(HWND)>(reinterpret_cast<void (*)()>(bound))(PainterObject(instance));
}

// The property holds a handle to a small global block, and the block holds the pointer. Whoever
// removes the property must free the block, as OnDestroy does.
bool HoldRecord(HWND window, const wchar_t* property, tagRTCInstance* instance)
{
    HGLOBAL holder = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(void*));
    if (!holder)
        return false;
    *static_cast<tagRTCInstance**>(GlobalLock(holder)) = instance;
    GlobalUnlock(holder);
    SetPropW(window, property, holder);
    return true;
}

tagRTCInstance* HeldRecord(HWND window, const wchar_t* property)
{
    HANDLE holder = window ? GetPropW(window, property) : nullptr;
    if (!holder)
        return nullptr;
    // The lock is needed just to read the pointer out; the record lies outside the block, so its
    // address stays good after the unlock.
    auto* slot = static_cast<tagRTCInstance**>(GlobalLock(holder));
    tagRTCInstance* instance = slot ? *slot : nullptr;
    GlobalUnlock(holder);
    return instance;
}

tagRTCInstance* InstanceOf(HWND window)
{
    return HeldRecord(window, kRecordProperty);
}

// The check at the start of calls that work on the text: it gives null for a window without a
// record, without a text control, or with one that is not valid, so callers need a single test.
tagRTCInstance* WithText(HWND window)
{
    tagRTCInstance* instance = InstanceOf(window);
    return instance && instance->text_ctl && instance->text_ctl->text.valid ? instance : nullptr;
}

// Tells the receiver of an event and returns its answer. SendMessageW waits for the receiver,
// which can therefore read event_data and call RTC_SetWndProcRC before the answer is picked up
// here.
int Notify(HWND window, tagRTCInstance& instance, int code)
{
    g_returnCode = 0;
    if (instance.floating_toolbar) {
        // A floating window reports to its parent like a standard control, with its own id and
        // handle. Button presses are left out while the focus is being moved internally.
        if (!((code == rtnotify::RightButtonDown || code == rtnotify::ButtonDown) && instance.text_ctl
              && instance.text_ctl->internalFocus))
            SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetWindowLongPtrW(window, GWLP_ID), code),
                         reinterpret_cast<LPARAM>(window));
    } else {
        SendMessageW(window, WM_COMMAND, kRichTextNotify, code);
    }
    // The event's data holds for one notification; clearing it keeps the next one from showing old
    // values.
    std::fill(std::begin(instance.event_data), std::end(instance.event_data), 0);
    return g_returnCode;
}

// Runs work that needs the focus in the text control and then gives the focus back. The flag is
// cleared last, so that the return of the focus is not reported either. If no window of this
// thread had the focus before, it stays in the text.
void WithHeldFocus(tagRTCInstance& instance, const std::function<void()>& work)
{
    const HWND before = GetFocus();
    if (instance.text_ctl)
        instance.text_ctl->internalFocus = true;
    SetFocus(instance.hwnd_text);
    work();
    if (before && before != instance.hwnd_text)
        SetFocus(before);
    if (instance.text_ctl)
        instance.text_ctl->internalFocus = false;
}

int ToUnits(const tagRTCInstance& instance, int twips)
{
    // The unit 1000 is thousandths of an inch, the others hundredths of a millimetre: 1440 twips
    // are 1000 or 2540. Adding 0.5 before the cut rounds values from 0 up to the nearest unit.
    return instance.unit == 1000 ? static_cast<int>(twips / 1.44 + 0.5) : static_cast<int>(twips / 0.566928 + 0.5);
}

int ToTwips(const tagRTCInstance& instance, int units)
{
    // The way back from ToUnits: 1000 thousandths of an inch and 2540 hundredths of a millimetre
    // both give 1440 twips.
    return instance.unit == 1000 ? static_cast<int>(units * 1.44 + 0.5) : static_cast<int>(units * 0.3937 * 1.44 + 0.5);
}

COLORREF ResolveColor(int color)
{
    // The runtime's encoding: flags for four system colours, an index form, else RGB.
    const auto value = static_cast<uint32_t>(color);
    // The flags are tested in this order, and the first one set decides; the remaining bits are
    // then ignored.
    if (value & 0x40000000)
        return GetSysColor(COLOR_WINDOW);
    if (value & 0x02000000)
        return GetSysColor(COLOR_WINDOWTEXT);
    if (value & 0x10000000)
        return GetSysColor(COLOR_APPWORKSPACE);
    if (value & 0x04000000)
        return GetSysColor(COLOR_BTNFACE);
    if (value & 0x08000000) {
        // Below 128 the index is a system colour: 0x08000005 asks for system colour 5. From 128 on
        // it names fixed colours, whose bytes run blue, green, red: 0x08000080 gives blue, 129
        // red, 130 and 131 purple, and higher ones white.
        const uint32_t index = value & 0xFFFFFF;
        if (index < 128)
            return GetSysColor(static_cast<int>(index));
        if (index == 128)
            return 0xFF0000;
        if (index == 129)
            return 0x0000FF;
        if (index == 130 || index == 131)
            return 0x800080;
        return 0xFFFFFF;
    }
    // Without a flag, the low three bytes are the colour itself and the top byte is dropped.
    return value & 0xFFFFFF;
}

void ShowWarning(HWND window, UINT text)
{
    MessageBoxW(window, LoadText(text).c_str(), LoadText(IDS_RTC_ERROR_CAPTION).c_str(), MB_OK | MB_ICONWARNING);
}

// Divides the client area from the top into button bar, ruler and text, with the status bar at the
// bottom. At 400 by 300 with all bars shown, they take 0 to 25, 25 to 50 and 280 to 300, and the
// text gets 50 to 280. Each band starts where the last one ends, so a hidden bar leaves no gap.
void LayOut(HWND window, tagRTCInstance& instance)
{
    RECT client;
    GetClientRect(window, &client);
    const int right = client.right;
    const int bottom = client.bottom;
    RECT toolbar{0, 0, right, 0};
    if (instance.floating_toolbar)
        toolbar = {0, 0, 825, 25};
    else if (instance.toolbar_visible && instance.toolbar_ctl)
        toolbar.bottom = std::min(25, bottom);
    RECT ruler{0, toolbar.bottom, right, toolbar.bottom};
    if (instance.ruler_visible && instance.ruler_ctl)
        ruler.bottom = std::min(bottom, static_cast<int>(ruler.top) + 25);
    RECT status{0, bottom, right, bottom};
    if (instance.statusbar_visible && instance.statusbar_ctl)
        status.top = bottom - 20 >= ruler.bottom ? bottom - 20 : ruler.bottom;
    const RECT text{0, ruler.bottom, right, std::max(ruler.bottom, status.top)};
    // The print preview covers the whole window, whatever its size, and has the focus.
    if (instance.text_ctl && instance.text_ctl->previewOn) {
        SetWindowPos(instance.text_ctl->Host(), HWND_TOP, 0, 0, right, bottom, 0);
        FitPreviewPage(instance, bottom);
        if (instance.hwnd_text)
            SetFocus(instance.hwnd_text);
        return;
    }
    auto place = [](CKZTxBarCtl* bar, const RECT& band, bool visible) {
        if (!bar)
            return;
        MoveWindow(bar->Host(), band.left, band.top, band.right - band.left, band.bottom - band.top, TRUE);
        ShowWindow(bar->Host(), visible ? SW_SHOW : SW_HIDE);
    };
    if (!instance.floating_toolbar) {
        place(instance.toolbar_ctl.get(), toolbar, instance.toolbar_visible);
        if (!instance.bare) {
            place(instance.ruler_ctl.get(), ruler, instance.ruler_visible);
            place(instance.statusbar_ctl.get(), status, instance.statusbar_visible);
        }
    }
    if (instance.text_ctl) {
        MoveWindow(instance.text_ctl->Host(), text.left, text.top, text.right - text.left, text.bottom - text.top,
                   TRUE);
        // Laid out again, the window is there to be typed into.
        if (!instance.floating_toolbar && !instance.bare && instance.hwnd_text)
            SetFocus(instance.hwnd_text);
        const short bars = instance.text_ctl->text.GetShort(L"ScrollBars", -1);
        // Without a horizontal scroll bar the user could not scroll back, so the text is returned
        // to its left edge.
        if (bars != 1 && bars != 3)
            instance.text_ctl->text.PutInt(L"ScrollPosX", 0, VT_I4);
    }
}

} // namespace kz::rtc

using namespace kz;
using namespace kz::rtc;

// Creation and destruction are handled apart from the other messages because they make and free
// the record that OnMessage depends on.
LRESULT __stdcall RTC_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate(window, *reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_DESTROY: OnDestroy(window); return 0;
    case WM_SIZE:
        // The bars and the text are placed before the resize is reported, so a handler finds the
        // window already laid out.
        if (tagRTCInstance* instance = InstanceOf(window)) {
            LayOut(window, *instance);
            OnSize(window, *instance, wParam, LOWORD(lParam), HIWORD(lParam));
        }
        return 0;
    default: return OnMessage(window, message, wParam, lParam);
    }
}

// The record belongs to the window: the pointer must not be freed by the caller or used after the
// window is destroyed.
void* RTC_UtilGetProp(HWND window)
{
    return InstanceOf(window);
}

// Has an effect when called while a notification is being handled, as Notify clears the value
// before sending and reads it after.
int RTC_SetWndProcRC(int value)
{
    g_returnCode = value;
    return 0;
}

extern "C" int WEP()
{
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Set before the class is registered, since windows of the class rely on it to find their
        // menu and the libraries beside this one.
        g_module = module;
        WNDCLASSW type{};
        if (!GetClassInfoW(module, kRichTextClass, &type)) {
            // A global class can be used by every module in the process, not just by this library.
            type.style = CS_GLOBALCLASS | CS_DBLCLKS;
            type.lpfnWndProc = RTC_WndProc;
            type.cbWndExtra = 8;
            type.hInstance = module;
            type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            type.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
            type.lpszClassName = kRichTextClass;
            RegisterClassW(&type);
        }
    } else if (reason == DLL_PROCESS_DETACH) {
        // The class points to a window procedure in this library, so it must not outlive it.
        UnregisterClassW(kRichTextClass, module);
    }
    return TRUE;
}
