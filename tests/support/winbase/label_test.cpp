/*
 * Holds a label window class against the static control of the common controls, which serves as
 * the reference. The three tests run the same steps over both class names and compare what the
 * screen shows, how many heap blocks are left behind, and how focus and font behave in a dialog.
 * The picture test reads pixels back from the screen, so its windows must be visible and must not
 * overlap. The dialog test builds its template by hand in memory, word by word, and lets the
 * dialog manager create the controls.
 */
#include "support/handles.h"
#include "support/label.h"
#include "support/window.h"
#include "tests/harness/heap_blocks.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace kz::test {
namespace {

// The windows, the bitmap and the pixel buffer share this size, so a capture covers the whole
// label: 150 * 40 = 6000 pixels.
constexpr SIZE kLabelSize{150, 40};

// The label's pixels as the screen shows them once it has painted.
std::vector<DWORD> Pixels(HWND label)
{
    // Changed text and state only mark the window for painting. No message loop runs here, so
    // without this call the copy could catch the older picture.
    UpdateWindow(label);
    const WindowDC screen(label);
    const UniqueDC copy(CreateCompatibleDC(screen));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, kLabelSize.cx, kLabelSize.cy));
    {
        // The block ends the selection before GetDIBits, which requires a bitmap that is not
        // selected into a device context.
        const SelectedObject selected(copy.get(), bitmap.get());
        BitBlt(copy.get(), 0, 0, kLabelSize.cx, kLabelSize.cy, screen, 0, 0, SRCCOPY);
    }
    // The negative height asks for the rows from the top down, so the last pixel is the bottom
    // right one. At 32 bits a pixel fills one DWORD and the rows have no padding.
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), kLabelSize.cx, -kLabelSize.cy, 1, 32, BI_RGB}};
    std::vector<DWORD> pixels(kLabelSize.cx * kLabelSize.cy);
    GetDIBits(copy.get(), bitmap.get(), 0, kLabelSize.cy, pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

struct LabelCase {
    const char* name;
    DWORD style;
    const wchar_t* text;
    bool disabled;
};

// Rows without SS_NOPREFIX treat the ampersand as a key mark, so "&Throws:" shows an underlined
// letter. With the style, "No page & no browser" keeps its ampersand as text.
constexpr LabelCase kLabelCases[] = {
    {"left, wrapped", SS_LEFT | SS_NOPREFIX, L"Argument Name and a second line that wraps", false},
    {"centred", SS_CENTER, L"&Throws:", false},
    {"right, disabled", SS_RIGHT | SS_NOPREFIX, L"Event ID & more", true},
    {"not wrapped", SS_LEFTNOWORDWRAP, L"Structure Name:\tone line that runs out of room", false},
    {"centred on its height", SS_CENTERIMAGE | SS_NOPREFIX, L"Access", false},
    {"centred both ways", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, L"No page & no browser", false},
    {"cut with an ellipsis", SS_CENTER | SS_NOPREFIX | SS_ENDELLIPSIS, L"Printing page 12 of a long document's text",
     false},
    {"cut in its path", SS_LEFT | SS_PATHELLIPSIS, L"C:\\Users\\someone\\Documents\\the library.kzl", false},
    {"sunken", SS_LEFT | SS_SUNKEN | SS_NOPREFIX, L"Appearance", false},
};

// The label looks as the static text of the common controls looks, given the same text, style and font after it was
// made, and the text is drawn again when it changes.
TEST(Label, LooksAsAStaticTextLooks)
{
    const HFONT font = InterfaceFont();
    // The parent is 2 * 150 + 20 = 320 wide, room for both windows side by side with a gap of 20.
    const HWND parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 20, 20, 2 * kLabelSize.cx + 20,
                                        kLabelSize.cy, nullptr, nullptr, nullptr, nullptr);
    for (const LabelCase& item : kLabelCases) {
        SCOPED_TRACE(item.name);
        HWND shown[2] = {};
        int left = 0;
        for (const wchar_t* className : {WC_STATICW, LabelClass()}) {
            // The comparison picks the index: 0 for the static control, 1 for the label.
            HWND& window = shown[className == kLabelClass];
            // The window is made and painted with other text first, so the final picture also
            // depends on drawing again after the changes below.
            window = CreateWindowExW(0, className, L"before", WS_CHILD | WS_VISIBLE | item.style, left, 0,
                                     kLabelSize.cx, kLabelSize.cy, parent, nullptr, nullptr, nullptr);
            left += kLabelSize.cx + 20;
            UpdateWindow(window);
            // FALSE asks for no redraw with the new font; the change of text that follows has to
            // bring it to the screen.
            SendMessageW(window, WM_SETFONT, AsParam(font), FALSE);
            SetWindowTextW(window, item.text);
            EnableWindow(window, !item.disabled);
        }
        EXPECT_EQ(FromParam<HFONT__>(SendMessageW(shown[1], WM_GETFONT, 0, 0)), font);
        // HTTRANSPARENT hands the mouse on to the window underneath, as a static control without
        // SS_NOTIFY does.
        EXPECT_EQ(SendMessageW(shown[1], WM_NCHITTEST, 0, 0), HTTRANSPARENT);
        const std::vector<DWORD> label = Pixels(shown[1]);
        EXPECT_EQ(label, Pixels(shown[0]));
        // Two blank windows would be equal as well, so more than 20 pixels must differ from the
        // bottom right one.
        EXPECT_GT(std::ranges::count_if(label, [&](DWORD pixel) { return pixel != label.back(); }), 20);
        for (const HWND window : shown)
            DestroyWindow(window);
    }
    DestroyWindow(parent);
}

// Labels that are given a font and destroyed give back what they took; a static text of the common controls keeps a
// block of each font it was given under Wine, which is why the class exists.
TEST(Label, GivesBackWhatItTookWhenDestroyed)
{
    constexpr int kLabels = 100;
    const HWND parent =
        CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr, nullptr, nullptr);
    for (const wchar_t* className : {WC_STATICW, LabelClass()}) {
        const auto makeAndDestroy = [&](int count) {
            for (int index = 0; index < count; ++index) {
                const HWND label = CreateWindowExW(0, className, L"Name:", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent,
                                                   nullptr, nullptr, nullptr);
                SendMessageW(label, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
                DestroyWindow(label);
            }
        };
        // A few windows go first, so that blocks taken once and kept are already in the count
        // before the measured run.
        makeAndDestroy(3);
        const BlocksBySize before = BusyHeapBlocks();
        makeAndDestroy(kLabels);
        const long left = TotalBlocks(BusyHeapBlocks()) - TotalBlocks(before);
        printf("%d windows of class %ls left %ld heap blocks\n", kLabels, className, left);
        // Only the label is held to the limit; the figure of the static control is just printed.
        // With 100 labels fewer than 10 blocks may stay, so losing one block per label fails.
        if (className == kLabelClass) {
            EXPECT_LT(left, kLabels / 10);
        }
    }
    DestroyWindow(parent);
}

// A dialog template in memory: a label of the given class before each of two edits, in the dialog font.
class LabelledFields {
public:
    explicit LabelledFields(const wchar_t* labelClass)
    {
        Add(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION);
        Add(0);
        m_words.push_back(0); // the count of items
        // Position and size, then three zeros: no menu, the default dialog class and an empty
        // title.
        for (const int value : {10, 10, 160, 60, 0, 0, 0})
            m_words.push_back(static_cast<WORD>(value));
        // DS_SETFONT makes the point size and the face name part of the header, so both must
        // follow the title.
        m_words.push_back(8);
        AddText(L"MS Shell Dlg");
        // The label stands directly before its edit, because the dialog manager moves from a
        // label's key to the next control that takes the focus. The edits get the ids 100 and 101.
        for (const int row : {0, 1}) {
            AddItem(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 7, 7 + 20 * row, 40, 8, -1, labelClass,
                    row ? L"&Other:" : L"&Name:");
            AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 50, 5 + 20 * row, 100, 12, 100 + row, nullptr, L"");
        }
    }

    // The pointer leads into the vector, so it is good only while this object lives.
    const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void Add(DWORD value)
    {
        // The low word goes first, as a DWORD lies in memory on Windows.
        m_words.push_back(LOWORD(value));
        m_words.push_back(HIWORD(value));
    }
    void AddText(std::wstring_view text)
    {
        m_words.insert(m_words.end(), text.begin(), text.end());
        m_words.push_back(0);
    }
    void AddItem(DWORD style, int x, int y, int width, int height, int id, const wchar_t* className,
                 const wchar_t* text)
    {
        // Items must start on a DWORD boundary, so an odd count of words gets one of padding. The
        // header takes 4 + 1 + 7 + 1 + 13 = 26 words, so the first item needs none.
        if (m_words.size() % 2)
            m_words.push_back(0);
        Add(style);
        Add(0);
        for (const int value : {x, y, width, height, id})
            m_words.push_back(static_cast<WORD>(value));
        if (className) {
            AddText(className);
        } else {
            // 0xFFFF says that the number of a predefined class follows in place of a name.
            m_words.push_back(0xFFFF);
            m_words.push_back(0x0081); // an edit
        }
        AddText(text);
        // No creation data follows the item.
        m_words.push_back(0);
        // The two DWORDs of style and extended style fill words 0 to 3, so the count of items is
        // word 4.
        ++m_words[4];
    }

    std::vector<WORD> m_words;
};

// In a dialog made from a template, a label's key takes the focus to the field after it, as a static text's does, and
// the label has the dialog's font.
TEST(Label, TakesTheFocusToItsFieldByItsKeyInADialog)
{
    for (const wchar_t* className : {WC_STATICW, LabelClass()}) {
        SCOPED_TRACE(testing::Message() << className);
        const LabelledFields fields(className);
        const HWND dialog = CreateDialogIndirectParamW(
            GetModuleHandleW(nullptr), fields.Template(), nullptr,
            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
        ASSERT_TRUE(dialog);
        const HWND first = GetDlgItem(dialog, 100), second = GetDlgItem(dialog, 101);
        // Both labels have the id -1, so the first is found as the window just before its edit.
        EXPECT_EQ(SendMessageW(GetWindow(first, GW_HWNDPREV), WM_GETFONT, 0, 0),
                  SendMessageW(dialog, WM_GETFONT, 0, 0));
        for (const auto& [key, field] : {std::pair{L'o', second}, std::pair{L'n', first}}) {
            // The focus starts on the other edit, so the key has to move it for the check to pass.
            SetFocus(field == first ? second : first);
            // Bit 29 of lParam says that Alt is held, as it is in a WM_SYSCHAR from the keyboard.
            MSG press{GetFocus(), WM_SYSCHAR, key, 1 << 29};
            EXPECT_TRUE(IsDialogMessageW(dialog, &press));
            EXPECT_EQ(GetFocus(), field) << static_cast<char>(key);
        }
        DestroyWindow(dialog);
    }
}

} // namespace
} // namespace kz::test
