// The property sheets of a rich text window: the whole object (general settings, pointer, print settings), an
// input field, a computed field, the selected text and a picture. Each page reads the window when it is set up and
// changes it when the sheet is applied.

#include "richtext/exports_internal.h"
#include "richtext/paper_lists.h"
#include "richtext/resource.h"
#include "support/text.h"

#include "kz/shared/dialogs.h"
#include "kz/shared/font_page.h"
#include "kz/wordproc/word_processor.h"

#include <prsht.h>

#include <cmath>
#include <span>

using namespace kz;
using namespace kz::rtc;

namespace kz::rtc {

// What the pages of one sheet share: the window, the thing the sheet is about and the values its pages edit.
struct PageRecord {
    HWND window = nullptr;
    tagRTCInstance* instance = nullptr;
    // Set by each callback once a page has applied. It belongs to the whole sheet, not to one
    // page: PageNotice uses it to skip the validation of unchanged pages, and Show uses it to
    // report a change even when the sheet is then cancelled.
    bool changed = false;
    int field = 0;    // the entry of the field the sheet is about; 0 for a new computed field
    // ReadFieldShape also keeps 1 here for the first alignment item and 0x100 for several lines.
    int flags = 0;    // 4 changeable, 0x20 names shown
    int width = 0;    // of a computed field, in thousandths of the unit
    int verified = 0; // the painter's answer for the expression
    std::wstring name;
    std::wstring expression;
    // The value last read from the input field's page. ValidateField compares the typed text with
    // it, so it must start as the entry's data.
    std::wstring data;
    // Stays true once a validation has found a new value. The value is written when the page is
    // left, so by the time of the apply the text and data are equal again and only this flag tells
    // RTC_IFUpdate to save.
    bool dataChanged = false;
    bool selectedText = false; // the font page sets the text's background, not the fields'
    UINT helpTopic = 0;        // of the sheet's first page; the painter's help shows it
    // The general page.
    tagRTEGeneral general{};
    int alignment = 0;
    // The print settings.
    std::wstring documentName;
    // In thousandths of the unit that general.unit names: one inch is 1000 when the unit is 1000
    // and 2540 when it is 2540. Whoever changes the unit must convert these with it, as
    // ValidateGeneral does.
    tagRTCMargins margins{};
    // True while the edit controls of the print page hold the margins in the current unit.
    // ValidatePrintSpec reads the controls just in that state.
    bool marginsShown = false;
    // 1 is landscape and 2 is portrait. 0 and other values show as the default, and 3 also ticks
    // the prompt box.
    short orientation = 0;
    // A code from papers, or -1 for the customized size, which the page lists after all of them.
    short paperSize = 0;
    short paperSource = 0;
    bool prompt = false;
    // Filled when the print page is set up and in the order of its combo box, so that a selected
    // index leads back to a code. The same holds for sources.
    std::vector<PaperEntry> papers;
    std::vector<PaperEntry> sources;
    // The pointer page.
    std::wstring pointer;
    FontPageRecord font{};
    LOGFONTW logFont{};
};

} // namespace kz::rtc

namespace {

// Null until WM_INITDIALOG has stored the record, so a handler that can run earlier has to test
// the result.
PageRecord* RecordOf(HWND page)
{
    return reinterpret_cast<PageRecord*>(GetWindowLongPtrW(page, DWLP_USER));
}

// For a property sheet page the lParam of WM_INITDIALOG points to the PROPSHEETPAGEW, and the
// lParam inside that is the record's address that Sheet::Page put there. The page keeps the
// pointer and does not own the record.
PageRecord* KeepRecord(HWND page, LPARAM lParam)
{
    auto* record = reinterpret_cast<PageRecord*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
    return record;
}

void Check(HWND page, int item, bool on)
{
    CheckDlgButton(page, item, on ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(HWND page, int item)
{
    return IsDlgButtonChecked(page, item) == BST_CHECKED;
}

// Reads at most limit characters. The buffer has one more for the terminator, and the second
// resize cuts it to the count that was copied, so an empty or unreadable control gives an empty
// string.
std::wstring ItemText(HWND page, int item, int limit)
{
    std::wstring text(static_cast<size_t>(limit) + 1, L'\0');
    text.resize(static_cast<size_t>(GetDlgItemTextW(page, item, text.data(), limit + 1)));
    return text;
}

// The callers translate between a combo box index and their own codes, so the order of the texts
// matters and must change together with those translations.
void AddItems(HWND page, int item, std::initializer_list<UINT> texts)
{
    for (UINT id : texts)
        SendDlgItemMessageW(page, item, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(id).c_str()));
}

// CB_ERR, which is -1, when nothing is selected. Callers check the range before they use the
// result as an index.
int Selected(HWND page, int item)
{
    return static_cast<int>(SendDlgItemMessageW(page, item, CB_GETCURSEL, 0, 0));
}

// The locale's decimal separator, as the page shows and reads thousandths of a unit.
std::wstring DecimalSeparator()
{
    wchar_t separator[8] = L".";
    GetProfileStringW(L"intl", L"sDecimal", L".", separator, 8);
    return separator;
}

std::wstring ShowThousandths(int value)
{
    wchar_t text[32];
    // The whole part and the remainder are printed apart, with the remainder padded to three
    // digits: 2540 shows as 2.540 and 1005 as 1.005, not 1.5.
    swprintf(text, 32, L"%d%s%3.3d", value / 1000, DecimalSeparator().c_str(), std::abs(value % 1000));
    return text;
}

// A decimal number of the unit, as thousandths of it, rounded half away from zero.
int ReadThousandths(const std::wstring& typed)
{
    std::wstring text = typed;
    const std::wstring separator = DecimalSeparator();
    // wcstod is given a point as the separator here, so the locale's own is replaced first: with a
    // comma, "1,25" becomes "1.25" and the result is 1250. The search goes on behind each replaced
    // place.
    if (separator != L".")
        for (size_t at = text.find(separator); at != std::wstring::npos; at = text.find(separator, at + 1))
            text.replace(at, separator.size(), L".");
    // Text that does not start with a number gives 0, and so does an empty control.
    const float value = static_cast<float>(wcstod(text.c_str(), nullptr));
    // Rounding to tenths of a thousandth takes out the error of the float before the cast cuts off
    // the fraction. A typed 0.7 is held as 0.69999999, which a plain cast would turn into 699;
    // here it becomes 7000, then 700.
    return static_cast<int>(std::round(static_cast<double>(value) * 1000.0 * 10.0) / 10.0);
}

int Converted(int value, double factor)
{
    // The cast cuts towards zero, so half a unit is added in the direction of the sign to round to
    // the nearest value. 2540 * 0.3937 is 999.998, which gives 1000, and -1000 * 2.54 gives -2540.
    return static_cast<int>(value * factor + (value < 0 ? -0.5 : 0.5));
}

// The painter's help on the sheet's topic; nothing at run time or without the shell's help.
void ShowHelp(const PageRecord& record, UINT topic)
{
    const tagRTCInstance& instance = *record.instance;
    if (!instance.painter_context || !instance.help_entry || !topic)
        return;
    // The third word of the painter's context is the shell's context for its help.
    void* context = static_cast<void* const*>(instance.painter_context)[2];
    // Without the shell's context there is nothing to open the help with, and the request is
    // dropped silently.
    if (!context)
        return;
    // The entry is stored without its signature. The call relies on it being a WINAPI function
    // that takes the shell's context and the topic number.
    reinterpret_cast<BOOL(WINAPI*)(void*, UINT)>(reinterpret_cast<void (*)()>(instance.help_entry))(context, topic);
}

// The help topic of each page of this library.
UINT HelpTopic(UINT dialog)
{
    // A dialog without a topic, such as the pointer page, gives 0, and ShowHelp does nothing for
    // 0.
    switch (dialog) {
    case IDD_RTC_COMPUTE: return 248;
    case IDD_RTC_GENERAL: return 247;
    case IDD_RTC_PRINT_SPEC: return 322;
    case IDD_RTC_INPUT_FIELD: return 249;
    case IDD_RTC_SELECTED_TEXT: return 246;
    case IDD_RTC_PICTURE: return 245;
    default: return 0;
    }
}

// Whether the user changed a page since it last applied: only a changed page runs its callback.
constexpr wchar_t kPageChanged[] = L"kz.rtc.changed";

// The mark is a window property, so the page needs no field in the shared record for it. The value
// just has to differ from null, which is what PageChanged tests. PropSheet_Changed enables the
// sheet's Apply button.
void MarkChanged(HWND page)
{
    SetPropW(page, kPageChanged, reinterpret_cast<HANDLE>(1));
    PropSheet_Changed(GetParent(page), page);
}

// Takes back both halves of MarkChanged, the page's own mark and the one the sheet keeps for its
// Apply button. They have to change together, or the button and PageNotice would disagree.
void MarkUnchanged(HWND page)
{
    RemovePropW(page, kPageChanged);
    PropSheet_UnChanged(GetParent(page), page);
}

bool PageChanged(HWND page)
{
    return GetPropW(page, kPageChanged) != nullptr;
}

// The protocol of every page: an apply or a change of page validates the page, unless it is unchanged since a
// callback ran; an apply of a valid, changed page runs its callback. What is left goes to the page's own handling.
INT_PTR PageNotice(HWND page, LPARAM lParam, bool (*validate)(HWND, PageRecord&), int (*apply)(void*), UINT topic = 0)
{
    // Validate moves the controls into the record, and apply carries the record to the window or
    // the painter. Keeping the two apart lets a change of page check and collect the values
    // without applying them.
    const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
    PageRecord* record = RecordOf(page);
    // A notice can arrive before the record is stored, and then there is nothing to validate.
    if (!record)
        return FALSE;
    if (notice->code == PSN_HELP) {
        ShowHelp(*record, topic);
        return TRUE;
    }
    if (notice->code == PSN_KILLACTIVE || notice->code == PSN_APPLY) {
        const bool changed = PageChanged(page);
        // Until some callback has run, even an untouched page is validated, so a sheet confirmed
        // at once still reads its controls. Afterwards an unchanged page counts as valid without a
        // call. A changed page is validated on each of these notices, so a validator must stand
        // being run twice in a row.
        const bool valid = (!changed && record->changed) || validate(page, *record);
        // The dialog result serves both notices: PSNRET_INVALID is not zero, which keeps the page
        // active on PSN_KILLACTIVE and stops the apply on PSN_APPLY.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, valid ? PSNRET_NOERROR : PSNRET_INVALID);
        // Leaving a page validates it but keeps its mark, so the callback still runs when the
        // sheet is applied later. The mark goes once the callback has run, which keeps the next
        // apply from repeating it.
        if (valid && changed && notice->code == PSN_APPLY) {
            apply(record);
            MarkUnchanged(page);
        }
        // The sheet looks at DWLP_MSGRESULT when the procedure returns TRUE.
        return TRUE;
    }
    return FALSE;
}

// ---- General page

struct Switch {
    int item;
    UINT attribute;
    // A pointer to the member lets one row drive all the directions: setting the box, reading it
    // back, reading the window's attribute and sending it.
    int32_t tagRTEGeneral::*value;
};
// The check boxes, in the order in which the window takes their values.
constexpr Switch kGeneralSwitches[] = {
    {IDC_RTC_WORD_WRAP, rtcattr::WordWrap, &tagRTEGeneral::wordWrap},
    {IDC_RTC_POPMENU, rtcattr::PopMenu, &tagRTEGeneral::popMenu},
    {IDC_RTC_DISPLAY_ONLY, rtcattr::DisplayOnly, &tagRTEGeneral::displayOnly},
    {IDC_RTC_PICTURE_FRAME, rtcattr::PictureFrame, &tagRTEGeneral::picturesAsFrame},
    {IDC_RTC_HEADER_FOOTER_BOX, rtcattr::HeaderFooter, &tagRTEGeneral::headerFooter},
    {IDC_RTC_FIELD_NAMES_VISIBLE, rtcattr::FieldNamesVisible, &tagRTEGeneral::fieldNamesVisible},
    {IDC_RTC_FIELDS_VISIBLE, rtcattr::FieldsVisible, &tagRTEGeneral::fieldsVisible},
    {IDC_RTC_CONTROL_CHARS, rtcattr::ControlChars, &tagRTEGeneral::controlChars},
    {IDC_RTC_RULER, rtcattr::Ruler, &tagRTEGeneral::ruler},
    {IDC_RTC_STATUSBAR, rtcattr::StatusBar, &tagRTEGeneral::statusBar},
    {IDC_RTC_TOOLBAR, rtcattr::ToolBar, &tagRTEGeneral::toolBar},
};

void InitGeneral(HWND page, PageRecord& record)
{
    const tagRTEGeneral& general = record.general;
    for (const Switch& each : kGeneralSwitches)
        Check(page, each.item, general.*each.value != 0);
    // A running window keeps the header and footer it was created with; the painter's object chooses them.
    EnableWindow(GetDlgItem(page, IDC_RTC_HEADER_FOOTER_BOX), record.instance->painter_context != nullptr);
    // The names can be switched just while the fields are shown. This reads the box that the loop
    // above has set, so it has to come after it. PageProcedure repeats the step when the box is
    // clicked.
    EnableWindow(GetDlgItem(page, IDC_RTC_FIELD_NAMES_VISIBLE), Checked(page, IDC_RTC_FIELDS_VISIBLE));
    Check(page, general.unit == 1000 ? IDC_RTC_INCHES : IDC_RTC_CENTIMETRES, true);
    for (const auto& [item, color] :
         {std::pair{IDC_RTC_BACK_COLOR, general.backColor}, std::pair{IDC_RTC_FIELD_COLOR, general.fieldColor}}) {
        const HWND combo = GetDlgItem(page, item);
        // The combo box gets its colors first, since a color can be selected only among entries
        // that are there.
        shr_ColorComboInit(combo);
        shr_ColorComboSelect(combo, static_cast<DWORD>(color));
    }
}

bool ValidateGeneral(HWND page, PageRecord& record)
{
    tagRTEGeneral& general = record.general;
    // The two values are those that ReadObjectValues lets into general.unit, so the comparison
    // below detects a real change of unit.
    const int unit = Checked(page, IDC_RTC_INCHES) ? 1000 : 2540;
    // Converts just when the unit differs from the recorded one, and stores the new one
    // afterwards. A second validation of the same choice therefore leaves the margins alone: 1000
    // becomes 2540 once and not 6452 the next time.
    if (unit != general.unit) {
        // The margins keep their length in the other unit.
        const double factor = unit == 2540 ? 2.54 : 0.3937;
        tagRTCMargins& m = record.margins;
        m = {Converted(m.left, factor), Converted(m.right, factor), Converted(m.top, factor),
             Converted(m.bottom, factor)};
        general.unit = unit;
    }
    for (const Switch& each : kGeneralSwitches)
        general.*each.value = Checked(page, each.item) ? 1 : 0;
    general.backColor = static_cast<int>(shr_ColorComboGet(GetDlgItem(page, IDC_RTC_BACK_COLOR)));
    general.fieldColor = static_cast<int>(shr_ColorComboGet(GetDlgItem(page, IDC_RTC_FIELD_COLOR)));
    // Part of the validation, so it is sent when the page is left as well as when it is applied.
    CallPainter(*record.instance, painter_entry::SetNeedSave);
    return true;
}

// ---- Pointer page

constexpr const wchar_t* kPointers[] = {L"ARROW!",  L"CROSS!",    L"BEAM!",      L"ICON!",
                                        L"SIZE!",   L"SIZENESW!", L"SIZENS!",    L"SIZENWSE!",
                                        L"SIZEWE!", L"UPARROW!",  L"HOURGLASS!", L"HYPERLINK!"};

// This page has its own procedure because it has a list box and no other controls to fill. It
// follows the same protocol through PageNotice.
INT_PTR CALLBACK PointerPage(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        PageRecord* record = KeepRecord(page, lParam);
        const HWND list = GetDlgItem(page, IDC_RTC_POINTER_LIST);
        for (const wchar_t* name : kPointers)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        // The search starts before the first item and takes one that begins with the given text.
        // The closing exclamation mark keeps "SIZE!" from matching "SIZENESW!". A pointer that is
        // not in the list leaves nothing selected.
        SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(record->pointer.c_str()));
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE)
        MarkChanged(page);
    if (message == WM_NOTIFY)
        return PageNotice(
            page, lParam,
            [](HWND self, PageRecord& record) {
                // The list index is used as an index into kPointers, so the list box must keep the
                // order in which the names were added.
                const int at = static_cast<int>(SendDlgItemMessageW(self, IDC_RTC_POINTER_LIST, LB_GETCURSEL, 0, 0));
                // With nothing selected the index is -1 and the record keeps its pointer, so a
                // pointer of another name survives this page.
                if (at >= 0 && at < static_cast<int>(std::size(kPointers)))
                    record.pointer = kPointers[at];
                return true;
            },
            // The page has no topic of its own: the sheet's serves.
            RTC_PropPtrUpdate, RecordOf(page) ? RecordOf(page)->helpTopic : 0);
    return FALSE;
}

// ---- Print settings page

void InitPrintSpec(HWND page, PageRecord& record)
{
    SetDlgItemTextW(page, IDC_RTC_DOCUMENT_NAME, record.documentName.c_str());
    // The limit applies to what the user types. A longer name that was set before it stays whole.
    SendDlgItemMessageW(page, IDC_RTC_DOCUMENT_NAME, EM_LIMITTEXT, 31, 0);
    for (int item : {IDC_RTC_MARGIN_LEFT, IDC_RTC_MARGIN_RIGHT, IDC_RTC_MARGIN_TOP, IDC_RTC_MARGIN_BOTTOM})
        SendDlgItemMessageW(page, item, EM_LIMITTEXT, 6, 0);
    AddItems(page, IDC_RTC_ORIENTATION, {IDS_RTC_DEFAULT, IDS_RTC_PORTRAIT, IDS_RTC_LANDSCAPE});
    // The items are default, portrait, landscape, while the codes run the other way: landscape, 1,
    // selects item 2 and portrait, 2, selects item 1. ValidatePrintSpec holds the reverse of this
    // mapping and must change with it.
    SendDlgItemMessageW(page, IDC_RTC_ORIENTATION, CB_SETCURSEL,
                        record.orientation == 1   ? 2
                        : record.orientation == 2 ? 1
                                                  : 0,
                        0);
    record.papers = PaperSizes(Module());
    // The first paper stays selected when the record's code is not in the list.
    int selected = 0;
    for (size_t index = 0; index < record.papers.size(); ++index) {
        SendDlgItemMessageW(page, IDC_RTC_PAPER_SIZE, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(record.papers[index].name.c_str()));
        if (record.papers[index].code == record.paperSize)
            selected = static_cast<int>(index);
    }
    SendDlgItemMessageW(page, IDC_RTC_PAPER_SIZE, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(LoadText(IDS_RTC_CUSTOMIZED).c_str()));
    // The customized entry was added after all the papers, so its index equals their count: with
    // 40 papers it is item 40.
    if (record.paperSize == -1)
        selected = static_cast<int>(record.papers.size());
    SendDlgItemMessageW(page, IDC_RTC_PAPER_SIZE, CB_SETCURSEL, selected, 0);
    // The paper source and the prompt belong to a Ravelin object's printing.
    const bool ravelin = record.instance->rv_bound || record.instance->painter_context;
    // The controls are hidden rather than removed, so ValidatePrintSpec can still address them by
    // their numbers.
    for (int item : {IDC_RTC_PAPER_SOURCE, IDC_RTC_PROMPT, IDC_RTC_SOURCE_LABEL})
        ShowWindow(GetDlgItem(page, item), ravelin ? SW_SHOW : SW_HIDE);
    // Otherwise sources stays empty, and ValidatePrintSpec then records source 0.
    if (ravelin) {
        record.sources = PaperSources(Module());
        int source = 0;
        for (size_t index = 0; index < record.sources.size(); ++index) {
            SendDlgItemMessageW(page, IDC_RTC_PAPER_SOURCE, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(record.sources[index].name.c_str()));
            if (record.sources[index].code == record.paperSource)
                source = static_cast<int>(index);
        }
        SendDlgItemMessageW(page, IDC_RTC_PAPER_SOURCE, CB_SETCURSEL, source, 0);
        // Orientation 3 also stands for a prompt. The combo box shows it as the default, so after
        // a validation the same choice is held as orientation 0 with the prompt set.
        Check(page, IDC_RTC_PROMPT, record.prompt || record.orientation == 3);
    }
}

// The margins as the record has them now: the general page may have changed their unit.
void ShowMargins(HWND page, PageRecord& record)
{
    const bool inches = record.general.unit == 1000;
    // Each unit has a label of its own, and one of the two is visible at a time.
    ShowWindow(GetDlgItem(page, IDC_RTC_MARGINS_INCHES), inches ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(page, IDC_RTC_MARGINS_CENTIMETRES), inches ? SW_HIDE : SW_SHOW);
    const tagRTCMargins& m = record.margins;
    SetDlgItemTextW(page, IDC_RTC_MARGIN_LEFT, ShowThousandths(m.left).c_str());
    SetDlgItemTextW(page, IDC_RTC_MARGIN_RIGHT, ShowThousandths(m.right).c_str());
    SetDlgItemTextW(page, IDC_RTC_MARGIN_TOP, ShowThousandths(m.top).c_str());
    SetDlgItemTextW(page, IDC_RTC_MARGIN_BOTTOM, ShowThousandths(m.bottom).c_str());
    // Set after all four controls hold the current values, because it allows the next validation
    // to read them back.
    record.marginsShown = true;
}

// The print settings as the painter keeps them.
tagRTEPrintSpec PrintSpecOf(const PageRecord& record)
{
    // The margins go in as they stand, in the unit of the general page. The spec as filled here
    // says nothing about that unit.
    tagRTEPrintSpec spec{};
    CopyText(spec.documentName, std::size(spec.documentName), record.documentName);
    spec.marginLeft = record.margins.left;
    spec.marginRight = record.margins.right;
    spec.marginTop = record.margins.top;
    spec.marginBottom = record.margins.bottom;
    spec.orientation = record.orientation;
    spec.paperSize = record.paperSize;
    spec.paperSource = record.paperSource;
    spec.prompt = record.prompt;
    return spec;
}

// The reverse of PrintSpecOf. A setting added to one must be added to the other, or it is lost on
// the way through the painter or a presentation's object.
void TakePrintSpec(PageRecord& record, const tagRTEPrintSpec& spec)
{
    record.documentName = spec.documentName;
    record.margins = {spec.marginLeft, spec.marginRight, spec.marginTop, spec.marginBottom};
    record.orientation = spec.orientation;
    record.paperSize = spec.paperSize;
    record.paperSource = spec.paperSource;
    record.prompt = spec.prompt != 0;
}

bool ValidatePrintSpec(HWND page, PageRecord& record)
{
    const int orientation = Selected(page, IDC_RTC_ORIENTATION);
    // Item 1, portrait, becomes 2 and item 2, landscape, becomes 1. The default item and a missing
    // selection become 0.
    record.orientation = static_cast<short>(orientation == 1 ? 2 : orientation == 2 ? 1 : 0);
    record.prompt = Checked(page, IDC_RTC_PROMPT);
    record.documentName = ItemText(page, IDC_RTC_DOCUMENT_NAME, 63);
    // Before the page has been activated its margin controls are empty, and reading them would
    // turn every margin into 0.
    if (record.marginsShown) {
        record.margins = {ReadThousandths(ItemText(page, IDC_RTC_MARGIN_LEFT, 11)),
                          ReadThousandths(ItemText(page, IDC_RTC_MARGIN_RIGHT, 11)),
                          ReadThousandths(ItemText(page, IDC_RTC_MARGIN_TOP, 11)),
                          ReadThousandths(ItemText(page, IDC_RTC_MARGIN_BOTTOM, 11))};
        // The texts can be out of date from here on. Say 1.000 inch is read as 1000 and the
        // general page then changes to centimetres, which makes the record 2540. If the apply read
        // the old text again, the margin would shrink to 1.000 centimetre. ShowMargins sets the
        // flag again with fresh texts.
        record.marginsShown = false;
    }
    const int paper = Selected(page, IDC_RTC_PAPER_SIZE);
    // The index behind the last paper is the customized size, -1. With no papers at all that is
    // item 0. A missing selection gives 0.
    record.paperSize =
        paper == static_cast<int>(record.papers.size())
            ? -1
            : (paper >= 0 && paper < static_cast<int>(record.papers.size()) ? record.papers[paper].code : 0);
    const int source = Selected(page, IDC_RTC_PAPER_SOURCE);
    record.paperSource =
        source >= 0 && source < static_cast<int>(record.sources.size()) ? record.sources[source].code : 0;
    return true;
}

// ---- Field pages

std::wstring FirstShownText(tagRTCInstance& instance, const FieldEntry& entry)
{
    // A field that stands nowhere in the text has nothing to show there, so its stored data is
    // used.
    if (entry.positions.empty())
        return entry.data;
    CKZTxText& text = TextOf(instance);
    // Reading a field's text means making its part and the field current, so both are remembered
    // and put back below.
    const int part = text.PartAtInput();
    const int current = text.FieldCurrent();
    // A position packs the part into the bits above the lower 16 and the field's number into those
    // 16: 0x20003 is field 3 of part 2. The part is selected first, since the field is then looked
    // up in it.
    text.SelectHeaderFooter(static_cast<int>(entry.positions.front() >> 16), false);
    text.SetFieldCurrent(static_cast<int>(entry.positions.front() & 0xFFFF));
    const wchar_t* shown = text.GetText(L"FieldText");
    // The text may be null. It is copied before the calls below make another part and field
    // current.
    std::wstring result = shown ? shown : L"";
    // The part comes back before the field, in the same order as above.
    text.SelectHeaderFooter(part, false);
    text.SetFieldCurrent(current);
    return result;
}

// The size, width, alignment and lines of a field as the pages read them: from controls that they never show, which
// the rich text control does not offer for its fields.
void ReadFieldShape(HWND page, PageRecord& record)
{
    // The mask clears 0x100, 0x40 and 1, and the controls then set 0x100 and 1 anew. The other
    // bits stay: 0x165 is first reduced to 0x24, which keeps 4 and 0x20.
    record.flags = (record.flags & ~0x141) | (Checked(page, IDC_RTC_MULTILINE) ? 0x100 : 0)
                   | (Selected(page, IDC_RTC_ALIGNMENT) == 0 ? 1 : 0);
    // An empty width control gives 0.
    record.width = ReadThousandths(ItemText(page, IDC_RTC_WIDTH, 11));
}

void InitCompute(HWND page, PageRecord& record)
{
    SetDlgItemTextW(page, IDC_RTC_FIELD_NAME, record.name.c_str());
    SendDlgItemMessageW(page, IDC_RTC_FIELD_NAME, EM_LIMITTEXT, 81, 0);
    SetDlgItemTextW(page, IDC_RTC_EXPRESSION, record.expression.c_str());
    if (const FieldEntry* entry = record.instance->fields.Find(record.field))
        SetDlgItemTextW(page, IDC_RTC_FIELD_DATA, FirstShownText(*record.instance, *entry).c_str());
    // A running application shows what a computed field is; the painter changes it, and names a new one.
    const bool painter = record.instance->painter_context != nullptr;
    // What a computed field shows is a result, so it is displayed but cannot be typed over.
    EnableWindow(GetDlgItem(page, IDC_RTC_FIELD_DATA), FALSE);
    for (int item : {IDC_RTC_MORE, IDC_RTC_EXPRESSION, IDC_RTC_VERIFY})
        EnableWindow(GetDlgItem(page, item), painter);
    // The painter's calls find a computed field by its name, so an existing one keeps it. Entry 0
    // means a new field that still needs a name.
    EnableWindow(GetDlgItem(page, IDC_RTC_FIELD_NAME), painter && record.field == 0);
}

void Warn(HWND page, UINT text)
{
    // The message box belongs to the sheet, not to the page, so the whole sheet is blocked while
    // it is open.
    MessageBoxW(GetParent(page), LoadText(text).c_str(), LoadText(IDS_RTC_SHEET_COMPUTE).c_str(),
                MB_OK | MB_ICONWARNING);
}

bool ValidateCompute(HWND page, PageRecord& record)
{
    tagRTCInstance& instance = *record.instance;
    // A computed field is never changeable.
    ReadFieldShape(page, record);
    // This has to follow ReadFieldShape, which leaves the 4 alone. A new field starts with 0x24
    // and ends with 0x20, plus the bits that were read from the controls.
    record.flags = (record.flags & ~0x44) | 0x20;
    // At run time the name and expression cannot be edited, so there is nothing to check or take
    // over.
    if (!instance.painter_context)
        return true;
    // In lower case, as BareName gives the names of the existing fields.
    std::wstring name = ToLower(ItemText(page, IDC_RTC_FIELD_NAME, 81));
    if (name.find_first_not_of(L" \t\n") == std::wstring::npos) {
        Warn(page, IDS_RTC_NO_NAME);
        return false;
    }
    const HWND object = PainterObject(instance);
    auto* accepts = PainterEntry<PRV_RTE_VerifyComputeName>(instance, painter_entry::VerifyComputeName);
    // An existing field, with an entry above 9, passes without a question because its own name is
    // already in use. A new one needs the painter's consent, and a painter without this entry
    // point counts as a refusal.
    if (!(record.field > 9 || (accepts && accepts(object, name.c_str())))) {
        Warn(page, IDS_RTC_DUPLICATE_NAME);
        return false;
    }
    // 31999 characters and the terminator make up the 32000 that the other exchanges of an
    // expression with the painter use.
    const std::wstring expression = ItemText(page, IDC_RTC_EXPRESSION, 31999);
    // Stands for an accepted expression when the painter offers no check.
    int verified = 1;
    if (auto* verify = PainterEntry<PRV_RTE_VerifyExpr>(instance, painter_entry::VerifyExpr))
        verified = verify(object, page, expression.c_str(), 0);
    if (verified == 0)
        return false;
    // The name, expression and answer are stored after every check has passed, so a refused page
    // leaves the earlier ones in the record.
    record.name = std::move(name);
    record.expression = expression;
    record.verified = verified;
    // An entry has a definition just when it is a computed field. It takes the new expression with
    // the validation, so leaving the page is enough.
    if (FieldEntry* entry = instance.fields.Find(record.field); entry && entry->definition)
        entry->definition->expression = expression;
    CallPainter(instance, painter_entry::SetNeedSave);
    return true;
}

// "More..." and "Verify" hand the expression to the painter.
void ComputeCommand(HWND page, PageRecord& record, int command)
{
    tagRTCInstance& instance = *record.instance;
    const HWND object = PainterObject(instance);
    std::wstring expression = ItemText(page, IDC_RTC_EXPRESSION, 31999);
    if (command == IDC_RTC_MORE) {
        auto* edit = PainterEntry<PRV_RTE_ModifyExpr>(instance, painter_entry::ModifyExpr);
        // The painter writes its result into the same buffer, so the string is stretched to the
        // full size that is passed. The added characters are terminators, and c_str below ends at
        // the first one.
        expression.resize(32000);
        // A cancelled dialog keeps the expression as it stands.
        if (edit && edit(object, GetParent(page), expression.data(), 32000, record.name.c_str()))
            SetDlgItemTextW(page, IDC_RTC_EXPRESSION, expression.c_str());
        // The page is marked after a cancelled dialog too, which costs no more than another run of
        // the callback.
        MarkChanged(page);
    } else if (auto* verify = PainterEntry<PRV_RTE_VerifyExpr>(instance, painter_entry::VerifyExpr)) {
        // This checks the text as it stands in the control. It stores nothing, and the painter's
        // answer is not used here.
        verify(object, page, expression.c_str(), 1);
    }
}

void InitField(HWND page, PageRecord& record)
{
    SetDlgItemTextW(page, IDC_RTC_FIELD_NAME, record.name.c_str());
    if (const FieldEntry* entry = record.instance->fields.Find(record.field))
        SetDlgItemTextW(page, IDC_RTC_FIELD_DATA, entry->data.c_str());
    // The painter shows no row's value.
    EnableWindow(GetDlgItem(page, IDC_RTC_FIELD_DATA), !record.instance->painter_context && (record.flags & 4) != 0);
}

bool ValidateField(HWND page, PageRecord& record)
{
    const HWND data = GetDlgItem(page, IDC_RTC_FIELD_DATA);
    // One character more than the length, because GetWindowTextW also writes the terminator and
    // counts it in the size it is given.
    std::wstring value(static_cast<size_t>(GetWindowTextLengthW(data)) + 1, L'\0');
    value.resize(static_cast<size_t>(GetWindowTextW(data, value.data(), static_cast<int>(value.size()))));
    // A longer text is cut without a message, and the cut value is what gets compared and written.
    if (value.size() > 15999)
        value.resize(15999);
    // Compared with the value read last, not with the one the sheet began with, so the field is
    // written again just when the text has changed since the previous validation.
    const bool changed = value != record.data;
    // Kept from earlier validations. If the user types a new value, leaves the page and then
    // confirms, the second validation finds no difference, yet the value still has to reach the
    // row.
    record.dataChanged = record.dataChanged || changed;
    record.data = std::move(value);
    ReadFieldShape(page, record);
    // The field shows the value as soon as the page is left or applied, all of it.
    if (changed) {
        WriteFieldData(*record.instance, record.field, record.data.c_str());
        SendMessageW(record.window, WM_SETREDRAW, TRUE, 0);
    }
    return true;
}

// ---- Selected text page: the combo lists Center, Justify, Left, Right; the control numbers Left 0, Right 1,
// Center 2, Justify 3.

constexpr int kAlignmentOfItem[] = {2, 3, 0, 1};

void InitSelectedText(HWND page, PageRecord& record)
{
    AddItems(page, IDC_RTC_ALIGNMENT,
             {IDS_RTC_ALIGN_CENTER, IDS_RTC_ALIGN_JUSTIFY, IDS_RTC_ALIGN_LEFT, IDS_RTC_ALIGN_RIGHT});
    const int alignment = TextOf(*record.instance).GetShort(L"Alignment", 0);
    // Looks the control's number up backwards: alignment 3, justify, is found at item 1. A number
    // that is not in the table leaves the combo box without a selection.
    for (int item = 0; item < 4; ++item)
        if (kAlignmentOfItem[item] == alignment)
            SendDlgItemMessageW(page, IDC_RTC_ALIGNMENT, CB_SETCURSEL, item, 0);
}

bool ValidateSelectedText(HWND page, PageRecord& record)
{
    const int item = Selected(page, IDC_RTC_ALIGNMENT);
    // Without a selection the text becomes left aligned, 0.
    record.alignment = item >= 0 && item < 4 ? kAlignmentOfItem[item] : 0;
    CallPainter(*record.instance, painter_entry::SetNeedSave);
    return true;
}

// ---- Picture page

void InitPicture(HWND page, PageRecord& record)
{
    CKZTxText& text = TextOf(*record.instance);
    SetDlgItemInt(page, IDC_RTC_SCALE_WIDTH, text.GetShort(L"ObjectScaleX", 100), TRUE);
    SetDlgItemInt(page, IDC_RTC_SCALE_HEIGHT, text.GetShort(L"ObjectScaleY", 100), TRUE);
}

bool ValidatePicture(HWND page, PageRecord& record)
{
    CKZTxText& text = TextOf(*record.instance);
    // Text that is no number reads as 0 and is raised to 10. Typed values outside 10 to 250 are
    // moved to the nearer bound without a message.
    const int width = std::clamp(static_cast<int>(GetDlgItemInt(page, IDC_RTC_SCALE_WIDTH, nullptr, TRUE)), 10, 250);
    const int height = std::clamp(static_cast<int>(GetDlgItemInt(page, IDC_RTC_SCALE_HEIGHT, nullptr, TRUE)), 10, 250);
    // The validation itself scales the picture, so the change shows as soon as the page is left.
    // RTC_BitmapUpdate then has no values left to carry over.
    text.PutInt(L"ObjectScaleX", width, VT_I2);
    text.PutInt(L"ObjectScaleY", height, VT_I2);
    return true;
}

// One page procedure, filled in by each page's set-up, validation and callback.
template <void (*Init)(HWND, PageRecord&), bool (*Validate)(HWND, PageRecord&), int (*Apply)(void*), UINT Dialog>
INT_PTR PageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The record is stored before Init runs, because filling the controls already sends
        // messages back to this procedure.
        Init(page, *KeepRecord(page, lParam));
        // Setting the text of an edit control sends EN_CHANGE, which marks the page below. Without
        // this step each page with an edit control would open as changed.
        MarkUnchanged(page);
        return TRUE;
    case WM_COMMAND:
        // Typing, clicking a button or box and choosing from a combo box count as changes by the
        // user.
        if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == CBN_SELCHANGE) {
            if (RecordOf(page) && LOWORD(wParam) == IDC_RTC_FIELDS_VISIBLE)
                EnableWindow(GetDlgItem(page, IDC_RTC_FIELD_NAMES_VISIBLE), Checked(page, IDC_RTC_FIELDS_VISIBLE));
            MarkChanged(page);
        }
        return FALSE;
    // A property has to be removed before its window is gone.
    case WM_DESTROY: RemovePropW(page, kPageChanged); return FALSE;
    // Windows sends this for owner-drawn combo boxes before WM_INITDIALOG, so it must work without
    // the record.
    case WM_MEASUREITEM: shr_ColorComboMeasureItem(page, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;
    case WM_DRAWITEM: shr_ColorComboDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_NOTIFY:
        // Init is fixed for each instance of the template, so this applies to the print page
        // alone. It runs on every activation, because the unit may have changed on the general
        // page since the last one.
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_SETACTIVE && Init == InitPrintSpec && RecordOf(page)) {
            // Showing the margins is no change of the user's.
            const bool changed = PageChanged(page);
            ShowMargins(page, *RecordOf(page));
            if (!changed)
                MarkUnchanged(page);
        }
        // PSN_SETACTIVE ends up here as well. PageNotice does not handle it and returns FALSE,
        // which lets the activation go ahead.
        return PageNotice(page, lParam, Validate, Apply, HelpTopic(Dialog));
    default: return FALSE;
    }
}

// ---- Sheets

class Sheet {
public:
    Sheet(HWND window, tagRTCInstance& instance)
    {
        record.window = window;
        record.instance = &instance;
    }

    void Page(UINT dialog, DLGPROC procedure)
    {
        // The slot is taken without a test for room. The sheets here add at most three pages of
        // their own, within the five of the array.
        PROPSHEETPAGEW& page = m_pages[m_count++];
        page = {};
        page.dwSize = sizeof page;
        // The help button appears in the painter alone, because ShowHelp needs the painter's
        // context.
        page.dwFlags = Painter() ? PSP_HASHELP : 0;
        // Serves the pages that have no topic of their own, the pointer page and the font page.
        if (m_count == 1)
            record.helpTopic = HelpTopic(dialog);
        page.hInstance = Module();
        page.pszTemplate = MAKEINTRESOURCEW(dialog);
        page.pfnDlgProc = procedure;
        // The page holds the address of this object's record, so the Sheet must neither move nor
        // go away until Show has returned. The callers keep it as a local variable for that time.
        page.lParam = reinterpret_cast<LPARAM>(&record);
    }

    // Pages that the painter adds for a field; the sheet's array has room for two of them.
    template <auto& Export, class... Arguments>
    void PainterPages(int entry, Arguments... arguments)
    {
        auto* add = PainterEntry<Export>(*record.instance, entry);
        // True when all five places are taken, or when the painter does not offer this export; the
        // sheet then goes without these pages.
        if (!add || m_count > static_cast<int>(std::size(m_pages)) - 1)
            return;
        // A header used just to pass the array. The export puts its pages behind those already
        // there and raises nPages: a field's sheet goes from two pages to three with the
        // validation and to four with the format.
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = PSH_PROPSHEETPAGE;
        header.nPages = static_cast<UINT>(m_count);
        header.ppsp = m_pages;
        add(PainterObject(*record.instance), record.name.c_str(), &header, arguments...);
        // Takes over the count the export left, held to the size of the array, since Show passes
        // it on and the next page goes to that index.
        m_count = static_cast<int>(std::min<UINT>(header.nPages, std::size(m_pages)));
    }

    bool Painter() const { return record.instance->painter_context != nullptr; }

    // The shared font page, on the selection's format.
    void FontPage()
    {
        CKZTxText& text = TextOf(*record.instance);
        FontPageRecord& font = record.font;
        LOGFONTW& logFont = record.logFont;
        font.size = font_page::RecordSize;
        font.options = font_page::ScreenFonts | font_page::Effects | font_page::Colors;
        font.font = &logFont;
        // The font size travels through lfHeight with its sign turned, and RTC_UtilPropFontUpdate
        // takes the absolute value back: 12 becomes -12 and then 12 again. No conversion to pixels
        // takes place.
        logFont.lfHeight = -text.GetShort(L"FontSize", 10);
        logFont.lfWeight = text.GetShort(L"FontBold", 0) ? FW_BOLD : FW_NORMAL;
        logFont.lfItalic = text.GetShort(L"FontItalic", 0) != 0;
        logFont.lfUnderline = text.GetShort(L"FontUnderline", 0) != 0;
        logFont.lfStrikeOut = text.GetShort(L"FontStrikethru", 0) != 0;
        // Without a face name the field stays empty. A long name is cut to fit LF_FACESIZE with
        // its terminator.
        if (const wchar_t* face = text.GetText(L"FontName"))
            lstrcpynW(logFont.lfFaceName, face, LF_FACESIZE);
        font.textColor = static_cast<DWORD>(text.GetInt(L"ForeColor", 0));
        // 3088 is the background of the selected text and 3083 that of the fields.
        // RTC_UtilPropFontUpdate writes to the same number, so the two choices must agree.
        font.backColor =
            static_cast<DWORD>(SendMessageW(record.window, rtcmsg::GetAttribute, record.selectedText ? 3088 : 3083, 0));
        // The font page hands back its own record alone, and the callbacks reach the sheet's
        // record through this pointer.
        font.owner = &record;
        font.apply = [](FontPageRecord* changed) { return RTC_UtilPropFontUpdate(changed) == 1 ? TRUE : FALSE; };
        // Stays null at run time, where there is no painter to show help.
        FontPageHelp help = nullptr;
        if (Painter())
            help = [](FontPageRecord* shown) {
                const auto& owner = *static_cast<PageRecord*>(shown->owner);
                ShowHelp(owner, owner.helpTopic);
            };
        // Kept as a member so that the characters outlast this call, which passes just a pointer
        // to them.
        m_fontTitle = LoadText(IDS_RTC_PAGE_FONT);
        shr_FontPageCreate(&m_pages[m_count++], m_fontTitle.c_str(), &font, help);
    }

    // True when the sheet was confirmed or a page applied its values.
    bool Show(UINT caption)
    {
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = PSH_PROPSHEETPAGE;
        header.hwndParent = record.window;
        header.hInstance = Module();
        header.pszCaption = MAKEINTRESOURCEW(caption);
        header.nPages = static_cast<UINT>(m_count);
        header.ppsp = m_pages;
        // Applying and then cancelling gives a result of 0 although the window has changed, so the
        // record's flag is asked as well. A failure to open the sheet gives -1 and counts as not
        // confirmed.
        return shr_PropertySheet(&header) > 0 || record.changed;
    }

    // Filled by the caller before the pages are added: FontPage looks at selectedText and
    // PainterPages at the name right away. The other pages read it when they are set up inside
    // Show.
    PageRecord record;

private:
    PROPSHEETPAGEW m_pages[5]{};
    int m_count = 0;
    std::wstring m_fontTitle;
};

} // namespace

INT_PTR __stdcall RTC_DlgGeneralProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PageProcedure<InitGeneral, ValidateGeneral, RTC_GeneralUpdate, IDD_RTC_GENERAL>(page, message, wParam,
                                                                                           lParam);
}

INT_PTR __stdcall RTC_DlgPrintSpecProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PageProcedure<InitPrintSpec, ValidatePrintSpec, RTC_PrintSpecUpdate, IDD_RTC_PRINT_SPEC>(page, message,
                                                                                                    wParam, lParam);
}

INT_PTR __stdcall RTC_DlgComputeProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Taken before the common procedure, which would mark the page as changed for any click. A
    // check of the expression therefore leaves the page unmarked, while "More..." marks it itself.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED
        && (LOWORD(wParam) == IDC_RTC_MORE || LOWORD(wParam) == IDC_RTC_VERIFY) && RecordOf(page)) {
        ComputeCommand(page, *RecordOf(page), LOWORD(wParam));
        return TRUE;
    }
    return PageProcedure<InitCompute, ValidateCompute, RTC_ComputeUpdate, IDD_RTC_COMPUTE>(page, message, wParam,
                                                                                           lParam);
}

INT_PTR __stdcall RTC_DlgIFProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PageProcedure<InitField, ValidateField, RTC_IFUpdate, IDD_RTC_INPUT_FIELD>(page, message, wParam, lParam);
}

INT_PTR __stdcall RTC_DlgSelectedTextProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PageProcedure<InitSelectedText, ValidateSelectedText, RTC_SelectedTextUpdate, IDD_RTC_SELECTED_TEXT>(
        page, message, wParam, lParam);
}

INT_PTR __stdcall RTC_DlgBitmapProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PageProcedure<InitPicture, ValidatePicture, RTC_BitmapUpdate, IDD_RTC_PICTURE>(page, message, wParam,
                                                                                          lParam);
}

int RTC_GeneralUpdate(void* page)
{
    auto& record = *static_cast<PageRecord*>(page);
    record.changed = true;
    const tagRTEGeneral& general = record.general;
    // In the painter its object owns these values and takes the structure as a whole. The window
    // gets no attributes from here.
    if (record.instance->painter_context) {
        if (auto* update = PainterEntry<PRV_RTE_GeneralUpdate>(*record.instance, painter_entry::GeneralUpdate))
            update(PainterObject(*record.instance), &general);
        return 1;
    }
    const HWND window = record.window;
    const auto set = [&](UINT attribute, int value) { SendMessageW(window, rtcmsg::SetAttribute, attribute, value); };
    // The first eight rows of the table go before the unit and the colors, and the ruler, status
    // bar and toolbar after them. A row added ahead of the ruler moves that border, so both eights
    // must change with it.
    for (const Switch& each : std::span(kGeneralSwitches).first(8))
        set(each.attribute, general.*each.value);
    set(rtcattr::Unit, general.unit);
    set(rtcattr::BackColor, general.backColor);
    set(rtcattr::FieldBackColor, general.fieldColor);
    for (const Switch& each : std::span(kGeneralSwitches).subspan(8))
        set(each.attribute, general.*each.value);
    // The print settings are written too, because a change of unit on this page converts the
    // margins.
    WritePresentationSpec(*record.instance, PrintSpecOf(record), true);
    // The margins follow the unit that was sent above, since the record holds them in that unit.
    return RTC_SetMargins(window, &record.margins);
}

int RTC_PrintSpecUpdate(void* page)
{
    auto& record = *static_cast<PageRecord*>(page);
    tagRTCInstance& instance = *record.instance;
    record.changed = true;
    // The settings have one of three homes: the painter's object, the object of a presentation, or
    // the instance itself. Each branch returns, so they reach just one of them.
    if (instance.painter_context) {
        const tagRTEPrintSpec spec = PrintSpecOf(record);
        if (auto* update = PainterEntry<PRV_RTE_PrintSpecUpdate>(instance, painter_entry::PrintSpecUpdate))
            update(PainterObject(instance), &spec);
        return 1;
    }
    // The structure that is read is not used. The call just tells whether there is an object that
    // keeps these settings.
    if (tagRTEPrintSpec kept{}; ReadPresentationSpec(instance, kept)) {
        // A presentation's object keeps how its rows print.
        RTC_SetPaperSize(record.window, record.paperSize, record.orientation);
        WritePresentationSpec(instance, PrintSpecOf(record), false);
        RTC_SetMargins(record.window, &record.margins);
        return 1;
    }
    instance.print.orientation = record.orientation;
    instance.print.paperSize = record.paperSize;
    instance.print.paperSource = record.paperSource;
    instance.print.prompt = record.prompt;
    instance.print.documentName = record.documentName;
    RTC_SetPaperSize(record.window, record.paperSize, record.orientation);
    RTC_SetMargins(record.window, &record.margins);
    return 1;
}

int RTC_PropPtrUpdate(void* page)
{
    auto& record = *static_cast<PageRecord*>(page);
    if (record.instance->painter_context) {
        if (auto* update = PainterEntry<PRV_RTE_PtrUpdate>(*record.instance, painter_entry::PtrUpdate))
            update(PainterObject(*record.instance), record.pointer.c_str());
    } else {
        // At run time the window takes the pointer at once, and the presentation is told as well
        // so that both have the same one.
        SendMessageW(record.window, 3094, 0, reinterpret_cast<LPARAM>(record.pointer.c_str()));
        SetPresentationPointer(*record.instance, record.pointer);
    }
    record.changed = true;
    return 1;
}

int RTC_ComputeUpdate(void* page)
{
    auto& record = *static_cast<PageRecord*>(page);
    record.changed = true;
    tagRTCInstance& instance = *record.instance;
    // The page is for reading at run time, so nothing is carried over. The callback still reports
    // success.
    if (!instance.painter_context)
        return 1;
    const HWND object = PainterObject(instance);
    const int flags = record.flags;
    if (record.field == 0) {
        auto* accepts = PainterEntry<PRV_RTE_VerifyComputeName>(instance, painter_entry::VerifyComputeName);
        auto* add = PainterEntry<PRV_RTE_AddCompute>(instance, painter_entry::AddCompute);
        // The name is put to the painter once more just before the field is made. When it is
        // refused nothing is added, and the callback returns 1 all the same.
        if (accepts && accepts(object, record.name.c_str())) {
            // The painter's object gets the field first, then the text gets its input position,
            // and last the instance learns the definition under the same name.
            if (add)
                add(object, record.name.c_str(), record.expression.c_str(), flags, record.width, record.verified);
            RTC_IFInsert(record.window, flags, record.name.c_str());
            DefineComputedField(instance, {record.name, record.expression, L""});
        }
    } else if (auto* modify = PainterEntry<PRV_RTE_ModifyCompute>(instance, painter_entry::ModifyCompute)) {
        // Found by its name, which cannot be edited for an existing field.
        modify(object, record.name.c_str(), record.expression.c_str(), flags, record.width, record.verified);
    }
    return 1;
}

int RTC_IFUpdate(void* page)
{
    auto& record = *static_cast<PageRecord*>(page);
    tagRTCInstance& instance = *record.instance;
    if (record.dataChanged) {
        // The painter shows no row's value.
        if (instance.painter_context)
            record.data = L"??";
        // Written again although the validation has done so, because in the painter the text has
        // just become the placeholder. The write has to come before SaveField, which names the
        // field and carries no value.
        WriteFieldData(instance, record.field, record.data.c_str());
        // A field bound to a Ravelin column hands the value to its row.
        SendMessageW(record.window, rtcmsg::SaveField, static_cast<WPARAM>(record.field), 0);
    }
    // Runs even when the value is unchanged, since the page also reads the flags and the width.
    if (auto* modify = PainterEntry<PRV_RTE_ModifyColumn>(instance, painter_entry::ModifyColumn))
        modify(PainterObject(instance), record.name.c_str(), record.flags, record.width);
    record.changed = true;
    return 1;
}

int RTC_SelectedTextUpdate(void* page)
{
    auto& record = *static_cast<PageRecord*>(page);
    // The number is the control's own, which ValidateSelectedText has translated from the combo
    // box item.
    RTC_SetAlignment(record.window, record.alignment);
    record.changed = true;
    return 1;
}

int RTC_BitmapUpdate(void* page)
{
    auto& record = *static_cast<PageRecord*>(page);
    record.changed = true;
    CallPainter(*record.instance, painter_entry::SetNeedSave);
    return 1;
}

int RTC_UtilPropFontUpdate(void* font)
{
    auto* fontRecord = static_cast<FontPageRecord*>(font);
    // Each link is tested: without the font record, its owner or a window with a text control
    // there is nothing to format. The result 0 makes the font page report FALSE.
    auto* record = fontRecord ? static_cast<PageRecord*>(fontRecord->owner) : nullptr;
    tagRTCInstance* instance = record ? WithText(record->window) : nullptr;
    if (!instance)
        return 0;
    CKZTxText& text = TextOf(*instance);
    // Remembered because the selection may be widened to a whole field below. It is put back at
    // the end.
    const int start = text.SelStart();
    const int length = text.SelLength();
    const int backColor = static_cast<int>(fontRecord->backColor);
    const HWND object = PainterObject(*instance);
    // At run time one attribute of the window is set, for the text or for the fields. In the
    // painter a selected text sets the window and the painter's object, while the background of
    // the fields goes to the painter's object alone.
    if (!instance->painter_context)
        SendMessageW(record->window, rtcmsg::SetAttribute, record->selectedText ? 3088 : 3083, backColor);
    else if (record->selectedText) {
        // The text's background belongs to the document the painter edits: it takes it as well.
        SendMessageW(record->window, rtcmsg::SetAttribute, 3088, backColor);
        if (auto* update = PainterEntry<PRV_RTE_BackColorUpdate>(*instance, painter_entry::BackColorUpdate))
            update(object, backColor);
    } else if (auto* update = PainterEntry<PRV_RTE_IFBackColorUpdate>(*instance, painter_entry::IFBackColorUpdate)) {
        update(object, backColor);
    }
    if (text.GetShort(L"FieldAtInputPos", -1) > 0 && length == 0) {
        // Nothing selected in a field: the whole field takes the format.
        text.SetFieldCurrent(text.GetShort(L"FieldAtInputPos", -1));
        // The field's start counts one higher than the selection's, and its end belongs to the
        // field. A field from 5 to 9 is selected with start 4 and length 5.
        text.SetSelStart(text.FieldStart() - 1);
        text.SetSelLength(text.FieldEnd() - text.FieldStart() + 1);
    }
    const LOGFONTW& f = *fontRecord->font;
    text.PutInt(L"ForeColor", static_cast<int>(ResolveColor(static_cast<int>(fontRecord->textColor))), VT_UI4);
    // Takes back the sign that FontPage put on the size.
    text.PutInt(L"FontSize", std::abs(f.lfHeight), VT_I2);
    text.PutText(L"FontName", f.lfFaceName);
    // Any weight above FW_NORMAL, 400, counts as bold, so a semibold 600 sets it too.
    text.PutInt(L"FontBold", f.lfWeight > FW_NORMAL, VT_I2);
    text.PutInt(L"FontItalic", f.lfItalic != 0, VT_I2);
    text.PutInt(L"FontStrikethru", f.lfStrikeOut != 0, VT_I2);
    text.PutInt(L"FontUnderline", f.lfUnderline != 0, VT_I2);
    // The start goes first and the length after it, so that the length is counted from the old
    // start again.
    text.SetSelStart(start);
    text.SetSelLength(length);
    record->changed = true;
    return 1;
}

namespace kz::rtc {

namespace {

// The values of the whole object's sheet: the window's, or those of the Ravelin control it presents.
void ReadObjectValues(PageRecord& record)
{
    // The sources are read from the general to the particular: the window, then a presentation's
    // object, then the painter's. A later one overwrites what an earlier one gave, so their order
    // decides which value the sheet shows.
    tagRTCInstance& instance = *record.instance;
    const auto get = [&](UINT attribute) {
        return static_cast<int>(SendMessageW(record.window, rtcmsg::GetAttribute, attribute, 0));
    };
    tagRTEGeneral& general = record.general;
    for (const Switch& each : kGeneralSwitches)
        general.*each.value = get(each.attribute) != 0;
    // Anything but 1000 becomes 2540, so the pages have just two units to tell apart.
    general.unit = get(rtcattr::Unit) == 1000 ? 1000 : 2540;
    general.backColor = get(rtcattr::BackColor);
    general.fieldColor = get(rtcattr::FieldBackColor);
    record.documentName = instance.print.documentName;
    // The instance's margins serve as the starting values, and RTC_GetMargins then puts the
    // window's in their place.
    record.margins = {instance.print.marginLeft, instance.print.marginRight, instance.print.marginTop,
                      instance.print.marginBottom};
    RTC_GetMargins(record.window, &record.margins);
    record.orientation = instance.print.orientation;
    record.paperSize = instance.print.paperSize;
    record.paperSource = instance.print.paperSource;
    record.prompt = instance.print.prompt;
    record.pointer = instance.pointer_name.empty() ? L"ARROW!" : instance.pointer_name;
    // A presentation's object, and in the painter the edited object, keep values of their own over the window's.
    if (tagRTEPrintSpec spec = PrintSpecOf(record); ReadPresentationSpec(instance, spec))
        TakePrintSpec(record, spec);
    if (const std::wstring pointer = PresentationPointer(instance); !pointer.empty())
        record.pointer = pointer;
    const HWND object = PainterObject(instance);
    // The structure already holds the window's values when the painter gets it to fill in its own.
    if (auto* init = PainterEntry<PRV_RTE_GeneralInit>(instance, painter_entry::GeneralInit))
        init(object, &general);
    if (auto* init = PainterEntry<PRV_RTE_PrintSpecInit>(instance, painter_entry::PrintSpecInit)) {
        // Filled from the record first, so a field the painter leaves alone keeps its value when
        // the whole is taken back.
        tagRTEPrintSpec spec = PrintSpecOf(record);
        init(object, &spec);
        TakePrintSpec(record, spec);
    }
    if (auto* read = PainterEntry<PRV_RTE_PtrGet>(instance, painter_entry::PtrGet)) {
        wchar_t pointer[64] = L"";
        // A pointer name is taken over when the painter returns a positive count. Otherwise the
        // one found so far stays.
        if (read(PainterObject(instance), pointer, 64) > 0)
            record.pointer = pointer;
    }
}

std::wstring BareName(const FieldEntry& entry)
{
    // Drops the first and the last character, which enclose the stored name: eight characters
    // leave six. The name must have both of them; with an empty one substr would throw.
    return ToLower(entry.name.substr(1, entry.name.size() - 2));
}

// The name of the field a sheet is about: in the painter the one its context names (its second word), at run time
// the field's own.
std::wstring SheetName(const tagRTCInstance& instance, const FieldEntry& entry)
{
    // The name from the context is returned as it stands, without the change to lower case.
    // Without one the field's own name is used in the painter too.
    if (instance.painter_context)
        if (const auto* named = static_cast<const wchar_t* const*>(instance.painter_context)[1])
            return named;
    return BareName(entry);
}

// What the painter's object keeps of a computed field: its expression, flags and width.
void ReadPainterCompute(PageRecord& record)
{
    const tagRTCInstance& instance = *record.instance;
    const HWND object = PainterObject(instance);
    if (auto* read = PainterEntry<PRV_RTE_GetComputeExpression>(instance, painter_entry::GetComputeExpression)) {
        std::wstring expression(32000, L'\0');
        // The export returns the length of the expression, and the buffer is cut to it.
        expression.resize(static_cast<size_t>(read(object, record.name.c_str(), expression.data(), 32000)));
        // An empty answer keeps the expression from the field's definition, which ShowFieldSheet
        // stored before this call.
        if (!expression.empty())
            record.expression = std::move(expression);
    }
    if (auto* flags = PainterEntry<PRV_RTE_GetComputeAttributes>(instance, painter_entry::GetComputeAttributes))
        record.flags = flags(object, record.name.c_str());
    if (auto* width = PainterEntry<PRV_RTE_GetComputeWidth>(instance, painter_entry::GetComputeWidth))
        record.width = width(object, record.name.c_str());
}

} // namespace

bool ShowObjectSheet(HWND window, tagRTCInstance& instance)
{
    Sheet sheet(window, instance);
    // The values must be in the record before Show, where the pages read them as they are set up.
    ReadObjectValues(sheet.record);
    sheet.Page(IDD_RTC_GENERAL, RTC_DlgGeneralProc);
    sheet.Page(IDD_RTC_POINTER, PointerPage);
    sheet.Page(IDD_RTC_PRINT_SPEC, RTC_DlgPrintSpecProc);
    const bool shown = sheet.Show(IDS_RTC_SHEET_OBJECT);
    // Sent after the sheet is closed, whether or not it was confirmed, because the general page
    // has its header and footer box in the painter alone.
    if (auto* update = PainterEntry<PRV_RTE_UpdateHeaderFooter>(instance, painter_entry::UpdateHeaderFooter))
        update(PainterObject(instance), sheet.record.general.headerFooter);
    return shown;
}

bool ShowFieldSheet(HWND window, tagRTCInstance& instance, int field)
{
    const FieldEntry* entry = instance.fields.Find(field);
    // An unknown field opens no sheet, and the caller gets the same result as for a cancelled one.
    if (!entry)
        return false;
    CKZTxText& text = TextOf(instance);
    Sheet sheet(window, instance);
    sheet.record.field = field;
    sheet.record.name = SheetName(instance, *entry);
    sheet.record.data = entry->data;
    // The definition decides the kind of sheet: an entry with one is a computed field, any other
    // an input field.
    const bool computed = entry->definition.has_value();
    if (computed) {
        sheet.record.expression = entry->definition->expression;
        if (instance.painter_context) {
            // Looks the field up by record.name, so the name has to be set before.
            ReadPainterCompute(sheet.record);
        } else {
            // The text control knows the current field's flags and width.
            sheet.record.flags = static_cast<int>(SendMessageW(instance.hwnd_text, kFieldFlagsMessage, 0, 0));
            sheet.record.width = static_cast<int>(SendMessageW(instance.hwnd_text, kFieldWidthMessage, 0, 0));
        }
        sheet.Page(IDD_RTC_COMPUTE, RTC_DlgComputeProc);
    } else {
        sheet.record.flags = (text.fieldNamesVisible ? 0x20 : 0) | (text.GetBool(L"FieldChangeable") ? 4 : 0);
        // In the painter the column's field keeps its own flags and width.
        const HWND object = PainterObject(instance);
        // Replaces the flags composed above as a whole, including the 4 that decides whether the
        // value can be edited.
        if (auto* flags = PainterEntry<PRV_RTE_GetColumnAttributes>(instance, painter_entry::GetColumnAttributes))
            sheet.record.flags = flags(object, sheet.record.name.c_str());
        if (auto* width = PainterEntry<PRV_RTE_GetColumnWidth>(instance, painter_entry::GetColumnWidth))
            sheet.record.width = width(object, sheet.record.name.c_str());
        sheet.Page(IDD_RTC_INPUT_FIELD, RTC_DlgIFProc);
    }
    // The font page comes second, ahead of the painter's pages, which are placed behind those
    // already counted.
    sheet.FontPage();
    if (computed) {
        sheet.PainterPages<PRV_RTE_FormatPropSheet>(painter_entry::FormatPropSheet, 0);
    } else if (instance.painter_context) {
        // The fourth word of the painter's context, when set, leaves the validation to the painter's own sheet.
        if (!static_cast<void* const*>(instance.painter_context)[3])
            sheet.PainterPages<PRV_RTE_ValidationPropSheet>(painter_entry::ValidationPropSheet);
        sheet.PainterPages<PRV_RTE_FormatPropSheet>(painter_entry::FormatPropSheet, 1);
    }
    const bool confirmed = sheet.Show(computed ? IDS_RTC_SHEET_COMPUTE : IDS_RTC_SHEET_FIELD);
    // Needed for the input field alone, as ValidateCompute already tells the painter about a
    // computed one.
    if (confirmed && !computed)
        CallPainter(instance, painter_entry::SetNeedSave);
    return confirmed;
}

bool ShowNewComputeSheet(HWND window, tagRTCInstance& instance)
{
    Sheet sheet(window, instance);
    // No field number is set, and 0 marks a new field: the name can be edited, the painter is
    // asked whether it is free, and the callback adds the field instead of modifying one.
    sheet.record.flags = 0x24;
    sheet.Page(IDD_RTC_COMPUTE, RTC_DlgComputeProc);
    sheet.FontPage();
    sheet.PainterPages<PRV_RTE_FormatPropSheet>(painter_entry::FormatPropSheet, 0);
    return sheet.Show(IDS_RTC_SHEET_COMPUTE);
}

bool ShowSelectedTextSheet(HWND window, tagRTCInstance& instance)
{
    Sheet sheet(window, instance);
    // Must be set before FontPage, which chooses the background to read by it.
    sheet.record.selectedText = true;
    sheet.Page(IDD_RTC_SELECTED_TEXT, RTC_DlgSelectedTextProc);
    sheet.FontPage();
    return sheet.Show(IDS_RTC_SHEET_SELECTED_TEXT);
}

bool ShowPictureSheet(HWND window, tagRTCInstance& instance)
{
    Sheet sheet(window, instance);
    sheet.Page(IDD_RTC_PICTURE, RTC_DlgBitmapProc);
    return sheet.Show(IDS_RTC_SHEET_PICTURE);
}

bool ShowPropertySheet(HWND window, tagRTCInstance& instance, bool pictures)
{
    // Every sheet below asks the text control for values, so without one there is none to show.
    if (!instance.text_ctl)
        return false;
    CKZTxText& text = TextOf(instance);
    // -1 stands for an input position outside any field, and the lookup is skipped.
    const int field = text.GetShort(L"FieldAtInputPos", -1);
    const int id = field > 0 ? instance.fields.AtPosition(field, text.PartAtInput()) : -1;
    // The entries of real fields begin at 10, the same border as the test for an existing field in
    // ValidateCompute. The sheets are tried from the narrowest to the widest: the field, the
    // picture, the selected text and at last the whole object.
    if (id >= 10)
        return ShowFieldSheet(window, instance, id);
    // A picture that is current is selected too: its own sheet comes first.
    if (pictures && instance.text_ctl->objectKind)
        return ShowPictureSheet(window, instance);
    // Text that can be copied means that something is selected.
    if (text.GetBool(L"CanCopy", true))
        return ShowSelectedTextSheet(window, instance);
    return ShowObjectSheet(window, instance);
}

} // namespace kz::rtc
