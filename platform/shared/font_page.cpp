/*
 * Runs a property page on which the user picks face, style, size, effects and colours for a
 * FontPageRecord. shr_FontPageCreate puts the record's address in the page's lParam, and
 * FontPageProc stores it in the window when the dialog starts. Fill then copies the record into
 * the controls, and Read copies the controls back after a click or a new selection. The sample is
 * drawn from the record, so Read updates the record before it asks for a repaint. The record and
 * its font must outlive the page.
 */
#include "kz/shared/font_page.h"

#include "kz/runtime/units.h"
#include "platform/shared/default_printer.h"
#include "platform/shared/font_page_ids.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <map>
#include <set>

namespace kz {
namespace {

constexpr int kPointsPerInch = 72;

// A style's position is made of these bits.
constexpr const wchar_t* kStyleNames[] = {L"Regular", L"Italic", L"Bold", L"Bold Italic"};
// The two bits index kStyleNames: bold and italic together give 2 | 1 = 3, "Bold Italic".
// Reordering the names would break both Fill and Read.
constexpr int kItalicBit = 1;
constexpr int kBoldBit = 2;

// Whether each face has a fixed pitch.
using Faces = std::map<std::wstring, bool, LessNoCase>;

int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces)
{
    // An "@" marks the vertical form of a face.
    if (font->lfFaceName[0] != L'@')
        FromParam<Faces>(faces)->emplace(font->lfFaceName, font->lfPitchAndFamily & FIXED_PITCH);
    return TRUE;
}

Faces ListFaces(bool printer)
{
    const UniqueDC device = printer ? DefaultPrinter() : nullptr;
    const WindowDC screen(nullptr);
    LOGFONTW all{.lfCharSet = DEFAULT_CHARSET};
    Faces faces;
    // Without a default printer the screen's faces are listed instead, so the page still has a
    // choice to offer.
    EnumFontFamiliesExW(device ? device.get() : HDC{screen}, &all, AddFace, AsParam(&faces), 0);
    return faces;
}

// The page's controls over its record. It keeps nothing itself, and is made for each message.
class FontPage {
public:
    FontPage(HWND window, FontPageRecord& record) : m_window(window), m_record(record) {}

    void Fill() const;
    void Read() const;
    void Draw(const DRAWITEMSTRUCT& item) const;

private:
    HWND Item(int id) const { return GetDlgItem(m_window, id); }
    int Selection(int list) const { return static_cast<int>(SendMessageW(Item(list), LB_GETCURSEL, 0, 0)); }
    LRESULT Data(int list) const { return SendMessageW(Item(list), LB_GETITEMDATA, Selection(list), 0); }
    void Add(int list, const std::wstring& text, LPARAM data, bool selected) const;
    void Show(int first, int last, bool shown) const;

    HWND m_window;
    FontPageRecord& m_record;
};

// The data goes to the index that LB_ADDSTRING returns, since a sorted list box may place the text
// somewhere other than at the end.
void FontPage::Add(int list, const std::wstring& text, LPARAM data, bool selected) const
{
    const LRESULT index = SendMessageW(Item(list), LB_ADDSTRING, 0, AsParam(text.c_str()));
    SendMessageW(Item(list), LB_SETITEMDATA, index, data);
    if (selected)
        SendMessageW(Item(list), LB_SETCURSEL, index, 0);
}

// Walks the ids from first to last inclusive, so the controls of a group need consecutive ids in
// font_page_ids.h. A new id inside such a range is shown and hidden with the group.
void FontPage::Show(int first, int last, bool shown) const
{
    for (int id = first; id <= last; ++id)
        ShowWindow(Item(id), shown ? SW_SHOW : SW_HIDE);
}

// None of these messages makes the controls notify the page: LB_SETCURSEL sends no LBN_SELCHANGE
// and CheckDlgButton no BN_CLICKED. Filling therefore doesn't call Read on a half-filled page.
void FontPage::Fill() const
{
    const LOGFONTW& font = *m_record.font;
    Faces faces = ListFaces(m_record.options & font_page::PrinterFonts);
    // The record's face is listed even if the device lacks it, so that it can be selected. emplace
    // does nothing when the face is already there.
    faces.emplace(font.lfFaceName, font.lfPitchAndFamily & FIXED_PITCH);
    for (const auto& [face, fixed] : faces)
        Add(font_page::FaceList, face, fixed, EqualsNoCase(face, font.lfFaceName));

    const int style = (font.lfItalic ? kItalicBit : 0) | (font.lfWeight >= FW_BOLD ? kBoldBit : 0);
    for (int i = 0; i < static_cast<int>(std::size(kStyleNames)); ++i)
        Add(font_page::StyleList, kStyleNames[i], i, i == style);

    // In the record lfHeight counts points, not pixels, and may be negative. The set adds an
    // unusual size in its place: a height of -13 gives an entry 13 between 12 and 14, while 12
    // adds nothing.
    const int points = std::abs(font.lfHeight);
    for (const int size : std::set{points, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        Add(font_page::SizeList, std::to_wstring(size), size, size == points);

    CheckDlgButton(m_window, font_page::StrikeOutBox, font.lfStrikeOut != 0);
    CheckDlgButton(m_window, font_page::UnderlineBox, font.lfUnderline != 0);
    Show(font_page::StrikeOutBox, font_page::UnderlineBox, m_record.options & font_page::Effects);

    if (!(m_record.options & font_page::Colors))
        Show(font_page::TextColorLabel, font_page::BackColorList, false);
    // The colour lists are set up even while hidden, because Read copies both of them back into
    // the record whatever the options say.
    for (const auto& [list, value] :
         {std::pair(font_page::TextColorList, m_record.textColor), {font_page::BackColorList, m_record.backColor}}) {
        shr_ColorComboInit(Item(list));
        shr_ColorComboSelect(Item(list), value);
    }
}

// The record changes at once, before Apply is pressed; the apply callback merely learns that it
// should be used.
void FontPage::Read() const
{
    LOGFONTW& font = *m_record.font;
    CopyText(font.lfFaceName, ListBoxText(Item(font_page::FaceList), Selection(font_page::FaceList)));
    font.lfPitchAndFamily = Data(font_page::FaceList) ? FIXED_PITCH : DEFAULT_PITCH;
    // Stored as negative points, the sign by which GDI means character height without internal
    // leading. Draw relies on this when it scales the value to pixels.
    font.lfHeight = -static_cast<LONG>(Data(font_page::SizeList));
    font.lfWeight = Data(font_page::StyleList) & kBoldBit ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (Data(font_page::StyleList) & kItalicBit) != 0;
    font.lfStrikeOut = IsDlgButtonChecked(m_window, font_page::StrikeOutBox) == BST_CHECKED;
    font.lfUnderline = IsDlgButtonChecked(m_window, font_page::UnderlineBox) == BST_CHECKED;
    m_record.textColor = shr_ColorComboGet(Item(font_page::TextColorList));
    m_record.backColor = shr_ColorComboGet(Item(font_page::BackColorList));
    InvalidateRect(Item(font_page::Sample), nullptr, FALSE);
    // Tells the property sheet, the parent of the page, to enable its Apply button.
    PropSheet_Changed(GetParent(m_window), m_window);
}

void FontPage::Draw(const DRAWITEMSTRUCT& item) const
{
    if (item.CtlID != font_page::Sample) {
        shr_ColorComboDrawItem(&item);
        return;
    }
    // Works on a copy so that the record keeps its points. At 96 pixels per inch, -12 becomes -12
    // * 96 / 72 = -16.
    LOGFONTW font = *m_record.font;
    font.lfHeight = MulDiv(font.lfHeight, GetDeviceCaps(item.hDC, LOGPIXELSY), kPointsPerInch);
    // Without colours of its own the sample stands in the window's.
    const bool colored = m_record.options & font_page::Colors;
    // The temporary font lives until the end of this statement, so it outlasts the drawing that
    // uses it.
    shr_DrawTextSample(&item, UniqueFont(CreateFontIndirectW(&font)).get(),
                       colored ? m_record.textColor : color::WindowText, colored ? m_record.backColor : color::Window);
}

// The Help buttons of the pages that have one: the record has no room for it.
std::map<const FontPageRecord*, FontPageHelp>& HelpOfPages()
{
    static std::map<const FontPageRecord*, FontPageHelp> helps;
    return helps;
}

void ShowHelp(FontPageRecord* record)
{
    const auto found = HelpOfPages().find(record);
    if (found != HelpOfPages().end())
        found->second(record);
}

INT_PTR CALLBACK FontPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(window, DWLP_USER, FromParam<PROPSHEETPAGEW>(lParam)->lParam);
    // Handled ahead of the record check, because Windows can send WM_MEASUREITEM for owner-drawn
    // controls before WM_INITDIALOG has stored the record.
    if (message == WM_MEASUREITEM) {
        shr_ColorComboMeasureItem(window, FromParam<MEASUREITEMSTRUCT>(lParam));
        return TRUE;
    }
    auto* record = FromParam<FontPageRecord>(GetWindowLongPtrW(window, DWLP_USER));
    if (!record || !record->font)
        return FALSE;
    const FontPage page(window, *record);
    switch (message) {
    case WM_INITDIALOG: page.Fill(); return TRUE;
    case WM_DRAWITEM: page.Draw(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_COMMAND:
        // CBN_SELCHANGE has the same value as LBN_SELCHANGE, so a new choice in a combo box passes
        // this test as well.
        if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == LBN_SELCHANGE)
            page.Read();
        return TRUE;
    case WM_NOTIFY:
        if (FromParam<NMHDR>(lParam)->code == PSN_APPLY)
            record->apply(record);
        if (FromParam<NMHDR>(lParam)->code == PSN_HELP)
            ShowHelp(record);
        // FALSE leaves the result of the notification at zero, which for PSN_APPLY is
        // PSNRET_NOERROR and lets the sheet go on.
        return FALSE;
    default: return FALSE;
    }
}

} // namespace

// The page holds the title and record as bare pointers. Erasing the entry when there is no help
// matters if the record, or another at the same address, had a help callback earlier.
void shr_FontPageCreate(PROPSHEETPAGEW* page, const wchar_t* title, FontPageRecord* record, FontPageHelp help)
{
    if (help)
        HelpOfPages()[record] = help;
    else
        HelpOfPages().erase(record);
    *page = {sizeof *page, PSP_USETITLE | (help ? PSP_HASHELP : 0u), ThisModule()};
    page->pszTemplate = MAKEINTRESOURCEW(font_page::Template);
    page->pszTitle = title;
    page->pfnDlgProc = FontPageProc;
    page->lParam = AsParam(record);
}

} // namespace kz
