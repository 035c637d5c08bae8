// The button bar, ruler and status bar: controls of their own that a container places beside the text control and
// hands to it, after which they show the format and position at the caret and change them.

#include "kz/wordproc/word_processor.h"
#include "platform/wordproc/bar_link.h"
#include "platform/wordproc/control_base.h"
#include "platform/wordproc/controls.h"
#include "platform/wordproc/text_view.h"

#include <windowsx.h>

#include <cstdio>

namespace kz::wp {

namespace {

// Finds the module that contains this very function, which in a DLL differs from the process's
// executable. The reference count stays unchanged, so the handle needs no FreeLibrary.
HINSTANCE Module()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Module), &module);
    return module;
}

// One set of numbers serves all three bars; BarControl::Call switches on them, and a bar without
// units answers ScaleUnits as an unknown member.
enum BarId : DISPID { HWnd = 1, FontName, FontSize, ScaleUnits, Enabled, BorderStyle, Appearance };
constexpr Member kBarMembers[] = {
    {L"hWnd", HWnd},       {L"FontName", FontName},       {L"FontSize", FontSize},    {L"ScaleUnits", ScaleUnits},
    {L"Enabled", Enabled}, {L"BorderStyle", BorderStyle}, {L"Appearance", Appearance}};

// A bar window: its class, its owner object and the Bar that the text control finds through its property.
class BarWindow : public Bar {
public:
    virtual ~BarWindow() { Destroy(); }

    // Registers the window class on first use, then creates the child at the parent's origin with
    // the size of the bounds. The object travels as the creation parameter to Procedure, which
    // ties it to the window. Returns false when registration or creation fails.
    bool Create(const wchar_t* className, HWND parent, const RECT& bounds)
    {
        WNDCLASSW type{};
        if (!GetClassInfoW(Module(), className, &type)) {
            type.lpfnWndProc = Procedure;
            type.hInstance = Module();
            type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
            type.lpszClassName = className;
            if (!RegisterClassW(&type))
                return false;
        }
        m_window =
            CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr, Module(), this);
        if (!m_window)
            return false;
        // The pointer is converted to Bar before it becomes a void pointer, because BarOfWindow
        // casts it back to exactly that type.
        SetPropW(m_window, kBarProperty, static_cast<Bar*>(this));
        MakeFont();
        return true;
    }

    // Unhooks the object before the window goes: with the property removed and the user data
    // cleared, messages sent during DestroyWindow take the default path and no longer reach this
    // object. A second call finds no window and does nothing, so both the owner and the destructor
    // may call it.
    void Destroy()
    {
        if (!m_window)
            return;
        RemovePropW(m_window, kBarProperty);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
        m_window = nullptr;
    }

    HWND Window() const { return m_window; }
    // Called by BarLink when the bar is handed over, and with null when it is taken away. The view
    // is not owned, and null means that the bar has nothing to show or change.
    void Attach(TextView* view) override
    {
        m_view = view;
        Invalidate();
    }

    HFONT font = nullptr;
    std::wstring fontName = L"Tahoma";
    float fontSize = 8;

    // Replaces the font from fontName and fontSize. It may run before the window exists, since
    // Invalidate then does nothing; Create calls it again.
    void MakeFont()
    {
        if (font)
            DeleteObject(font);
        const HDC screen = GetDC(nullptr);
        // Points become pixels, rounded to the nearest: 8 points at 96 dots per inch give 8 * 96 /
        // 72 = 10.67, so 11. The minus sign asks for character height instead of cell height.
        const int height = -static_cast<int>(fontSize * GetDeviceCaps(screen, LOGPIXELSY) / 72 + 0.5f);
        ReleaseDC(nullptr, screen);
        font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                           fontName.c_str());
        Invalidate();
    }

protected:
    // Each bar hands on here what it does not handle itself; its font goes with its window.
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_DESTROY && font) {
            DeleteObject(font);
            font = nullptr;
        }
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
    void Invalidate()
    {
        if (m_window)
            InvalidateRect(m_window, nullptr, TRUE);
    }

    HWND m_window = nullptr;
    TextView* m_view = nullptr;

private:
    // Routes messages to the object stored with the window. Setting m_window at WM_NCCREATE lets
    // Handle use it for the messages that arrive before CreateWindowExW has returned. While no
    // object is stored, before that message or after Destroy, the default procedure answers.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* bar = static_cast<BarWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bar));
            bar->m_window = window;
        }
        auto* bar = reinterpret_cast<BarWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return bar ? bar->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
    }
};

// The button bar: font and size boxes, then buttons that show and switch the format at the caret.
class ButtonBarWindow : public BarWindow {
public:
    // The order carries meaning. Character formats come first and alignments start at Left; Make
    // places the gap by it, Draw picks letters or lines by it, and the states in Update are listed
    // in it. A button's control id is kFirstButton plus its value, so Bold is 110 and Justify 116.
    enum Button { Bold, Italic, Underline, Left, Center, Right, Justify, ButtonCount };
    static constexpr int kFontBox = 100;
    static constexpr int kSizeBox = 101;
    static constexpr int kFirstButton = 110;

    bool Make(HWND parent, const RECT& bounds)
    {
        fontSize = 8;
        if (!Create(L"KZWordProcessorButtonBar", parent, bounds))
            return false;
        m_fonts = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, 2,
                                  1, 150, 300, m_window, reinterpret_cast<HMENU>(kFontBox), Module(), nullptr);
        m_sizes = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, 156, 1, 50,
                                  300, m_window, reinterpret_cast<HMENU>(kSizeBox), Module(), nullptr);
        for (HWND box : {m_fonts, m_sizes})
            SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        const HDC screen = GetDC(nullptr);
        // With no face name given, the enumeration can report a family once for each character
        // set, which is why AddFont looks for duplicates.
        EnumFontFamiliesExW(screen, &wanted, AddFont, reinterpret_cast<LPARAM>(m_fonts), 0);
        ReleaseDC(nullptr, screen);
        for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
            SendMessageW(m_sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(size).c_str()));
        // Buttons are 23 pixels wide at steps of 24, with 8 more before the alignments: Underline
        // stands at 214 + 48 = 262 and Left at 214 + 72 + 8 = 294. They carry no text, because
        // Draw paints them.
        for (int i = 0; i < ButtonCount; ++i)
            m_buttons[i] = CreateWindowExW(
                0, WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 214 + i * 24 + (i >= Left ? 8 : 0), 1, 23, 23,
                m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButton + i)), Module(), nullptr);
        return true;
    }

    // Runs on every selection change and after the bar's own buttons, so it compares first and
    // touches just the controls whose state differs. That avoids flicker while the caret moves.
    void Update(TextView& view) override
    {
        const CharFormat format = view.CurrentFormat();
        const ParagraphFormat paragraph = view.CurrentParagraph();
        const bool states[ButtonCount] = {format.bold,
                                          format.italic,
                                          format.underline,
                                          paragraph.align == Align::Left,
                                          paragraph.align == Align::Center,
                                          paragraph.align == Align::Right,
                                          paragraph.align == Align::Justify};
        for (int i = 0; i < ButtonCount; ++i)
            if (m_checked[i] != states[i]) {
                m_checked[i] = states[i];
                InvalidateRect(m_buttons[i], nullptr, FALSE);
            }
        // The format counts in half points: 24 is shown as 12.
        const std::wstring size = std::to_wstring(format.sizeHalfPoints / 2);
        // A box in use is left alone, so that typing is not overwritten. The focus is then usually
        // on the combo box's inner edit control, hence the test of the parent. As m_shownFont
        // keeps its old value when the text is skipped, a later call still catches up.
        if (format.font != m_shownFont && GetFocus() != m_fonts && GetParent(GetFocus()) != m_fonts) {
            SetWindowTextW(m_fonts, format.font.c_str());
            m_shownFont = format.font;
        }
        if (size != m_shownSize && GetFocus() != m_sizes && GetParent(GetFocus()) != m_sizes) {
            SetWindowTextW(m_sizes, size.c_str());
            m_shownSize = size;
        }
    }

    bool Checked(int button) const { return m_checked[button]; }

protected:
    // Both messages come from the child controls, which report clicks and ask for painting through
    // their parent, this window.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
        case WM_DRAWITEM: Draw(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); return TRUE;
        default: return BarWindow::Handle(message, wParam, lParam);
        }
    }

private:
    // Called by the enumeration for one font at a time, with the combo box's handle as the
    // parameter. Names that begin with "@" are the variants for vertical writing and are left out.
    // Returning 1 continues the enumeration.
    static int CALLBACK AddFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM box)
    {
        if (font->lfFaceName[0] != L'@' && (type & TRUETYPE_FONTTYPE || type & DEVICE_FONTTYPE || true)
            && SendMessageW(reinterpret_cast<HWND>(box), CB_FINDSTRINGEXACT, -1,
                            reinterpret_cast<LPARAM>(font->lfFaceName))
                   == CB_ERR)
            SendMessageW(reinterpret_cast<HWND>(box), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
        return 1;
    }

    // Applies what the user did in a box or on a button to the text control. Without an attached
    // view there is nothing to change, and the command is dropped.
    void OnCommand(int id, int code)
    {
        if (!m_view)
            return;
        TextView& view = *m_view;
        if ((id == kFontBox || id == kSizeBox) && (code == CBN_SELCHANGE || code == CBN_KILLFOCUS)) {
            const HWND box = id == kFontBox ? m_fonts : m_sizes;
            wchar_t text[LF_FACESIZE]{};
            const LRESULT selected = SendMessageW(box, CB_GETCURSEL, 0, 0);
            // During CBN_SELCHANGE the edit field may still hold the previous text, so the chosen
            // list item is read instead. CB_GETLBTEXT takes no buffer size; the length test keeps
            // the item and its terminator within LF_FACESIZE characters. In other cases the
            // field's own text is read, cut to the buffer.
            if (code == CBN_SELCHANGE && selected != CB_ERR
                && SendMessageW(box, CB_GETLBTEXTLEN, selected, 0) < LF_FACESIZE)
                SendMessageW(box, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text));
            else
                GetWindowTextW(box, text, LF_FACESIZE);
            // The comparison with the current format keeps a box that merely loses the focus from
            // applying the same value again.
            const CharFormat current = view.CurrentFormat();
            if (id == kFontBox && text[0] && current.font != text)
                view.ApplyFormat([&](CharFormat& f) { f.font = text; });
            // Text that does not start with a number gives 0 and is ignored. Accepted sizes run
            // from 1 to 1637 points and are stored doubled, so 12 becomes 24 half points.
            const int size = _wtoi(text);
            if (id == kSizeBox && size > 0 && size < 1638 && size * 2 != current.sizeHalfPoints)
                view.ApplyFormat([&](CharFormat& f) { f.sizeHalfPoints = size * 2; });
            // A choice from the list finishes the action, so the focus returns to the text. After
            // CBN_KILLFOCUS it must stay where the user has moved it.
            if (code == CBN_SELCHANGE)
                SetFocus(view.Window());
            return;
        }
        const int button = id - kFirstButton;
        if (button < 0 || button >= ButtonCount)
            return;
        // The new state is the opposite of the one shown. The alignments ignore it: pressing one
        // sets it, even when it is already set.
        const bool on = !m_checked[button];
        switch (button) {
        case Bold: view.ApplyFormat([&](CharFormat& f) { f.bold = on; }); break;
        case Italic: view.ApplyFormat([&](CharFormat& f) { f.italic = on; }); break;
        case Underline: view.ApplyFormat([&](CharFormat& f) { f.underline = on; }); break;
        default: {
            // The buttons run Left, Center, Right, while the numbers used here for Align put Right
            // at 1 and Center at 2, so subtracting Left would swap the two. The numbers have to
            // stay in step with the definition of Align.
            const Align align = static_cast<Align>(button == Left ? 0 : button == Right ? 1 : button == Center ? 2 : 3);
            view.ApplyParagraph([&](ParagraphFormat& p) { p.align = align; });
        }
        }
        // Refreshing m_checked here makes the next click start from the format now in force.
        Update(view);
        SetFocus(view.Window());
    }

    void Draw(const DRAWITEMSTRUCT& item)
    {
        const int button = static_cast<int>(item.CtlID) - kFirstButton;
        // A button looks pressed while the mouse holds it down as well as when its format is on.
        const bool down = (button >= 0 && button < ButtonCount && m_checked[button]) || (item.itemState & ODS_SELECTED);
        RECT box = item.rcItem;
        FillRect(item.hDC, &box, GetSysColorBrush(down ? COLOR_3DLIGHT : COLOR_BTNFACE));
        DrawEdge(item.hDC, &box, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
        if (button <= Underline) {
            const HDC screen = GetDC(nullptr);
            // Ten points at 96 dots per inch make 13 pixels.
            const int height = -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72);
            ReleaseDC(nullptr, screen);
            const HFONT letter =
                CreateFontW(height, 0, 0, 0, button == Bold ? FW_BOLD : FW_NORMAL, button == Italic,
                            button == Underline, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"Times New Roman");
            const HGDIOBJ old = SelectObject(item.hDC, letter);
            const wchar_t* text = button == Bold ? L"B" : button == Italic ? L"I" : L"U";
            DrawTextW(item.hDC, text, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            // The old font is selected back first, because a GDI object must not be deleted while
            // a device context still holds it.
            SelectObject(item.hDC, old);
            DeleteObject(letter);
            return;
        }
        // Alignment: four lines placed as the alignment places text.
        const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
        const HGDIOBJ old = SelectObject(item.hDC, pen);
        const int left = box.left + 5, right = box.right - 5;
        for (int i = 0; i < 4; ++i) {
            const int y = box.top + 7 + i * 3;
            // The first and third lines are full, the others three fifths as long unless the
            // button is Justify. On a 23 pixel button the lines start at 5 and a full one is 13
            // long, a short one 7; the short one then begins at 5 for Left, 8 for Center and 11
            // for Right.
            const int length = (i % 2 == 0 || button == Justify) ? right - left : (right - left) * 3 / 5;
            int x = left;
            if (button == Right)
                x = right - length;
            else if (button == Center)
                x = left + (right - left - length) / 2;
            MoveToEx(item.hDC, x, y, nullptr);
            LineTo(item.hDC, x + length, y);
        }
        SelectObject(item.hDC, old);
        DeleteObject(pen);
    }

    HWND m_fonts = nullptr;
    HWND m_sizes = nullptr;
    // The texts last written to the boxes by Update, kept so that unchanged ones are not written
    // again.
    std::wstring m_shownFont;
    std::wstring m_shownSize;
    HWND m_buttons[ButtonCount] = {};
    // The states as drawn. Update sets them, Draw shows them and OnCommand toggles from them.
    bool m_checked[ButtonCount] = {};
};

// The status bar: page, line and column of the caret.
class StatusBarWindow : public BarWindow {
public:
    bool Make(HWND parent, const RECT& bounds) { return Create(L"KZWordProcessorStatusBar", parent, bounds); }

    void Update(TextView& view) override
    {
        const auto position = view.InputPosition();
        view.EnsureLaidOut();
        const int pages = view.LayoutOf(StoryId::Main).PageCount();
        wchar_t text[160];
        const wchar_t* part = view.PartAtInput() == part::Header   ? L"Header"
                              : view.PartAtInput() == part::Footer ? L"Footer"
                                                                   : L"";
        std::swprintf(text, 160, L"Page %d of %d\tLine %d\tColumn %d\t%ls", position[0], pages, position[1],
                      position[2] + 1, part);
        // Repainting only for a different text keeps the bar still when a selection change leaves
        // the position as it was.
        if (m_text != text) {
            m_text = text;
            Invalidate();
        }
    }

    const std::wstring& Text() const { return m_text; }

protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(m_window, &paint);
            RECT client;
            GetClientRect(m_window, &client);
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_TOP);
            const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            // One pane a part of the text, each boxed.
            int x = 4;
            size_t at = 0;
            // The last pane has no tab after it, so its end is the end of the text; the next start
            // then lies one past the size and ends the loop. An empty pane, such as the last one
            // when the caret is in the main text, is not drawn.
            while (at <= m_text.size()) {
                const size_t tab = std::min(m_text.find(L'\t', at), m_text.size());
                const std::wstring pane = m_text.substr(at, tab - at);
                SIZE size{};
                GetTextExtentPoint32W(dc, pane.c_str(), static_cast<int>(pane.size()), &size);
                // A pane is 70 pixels wide or its text plus 16, whichever is more: a text of 80
                // pixels gets 96. The next one starts 4 pixels further on.
                RECT box{x, client.top + 2, x + std::max(70L, size.cx + 16), client.bottom - 1};
                if (!pane.empty()) {
                    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
                    DrawTextW(dc, pane.c_str(), static_cast<int>(pane.size()), &box,
                              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                }
                x = box.right + 4;
                at = tab + 1;
            }
            SelectObject(dc, old);
            EndPaint(m_window, &paint);
            return 0;
        }
        return BarWindow::Handle(message, wParam, lParam);
    }

private:
    std::wstring m_text;
};

// The ruler: the page's width in inches or centimetres, its margins, and the caret paragraph's indents, whose
// markers can be dragged.
class RulerWindow : public BarWindow {
public:
    int units = 2; // 2 inches, 1 centimetres

    bool Make(HWND parent, const RECT& bounds) { return Create(L"KZWordProcessorRuler", parent, bounds); }

    // Copies the caret paragraph's indents for Hit and Paint. It repaints even when they are
    // unchanged, because Paint also takes the page size, margins and window position from the
    // view, and those may have moved.
    void Update(TextView& view) override
    {
        const ParagraphFormat paragraph = view.CurrentParagraph();
        if (paragraph.leftIndent != m_left || paragraph.firstIndent != m_first || paragraph.rightIndent != m_right) {
            m_left = paragraph.leftIndent;
            m_first = paragraph.firstIndent;
            m_right = paragraph.rightIndent;
        }
        Invalidate();
    }

protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT: Paint(); return 0;
        // Paint fills the whole client area itself, so erasing beforehand would only add flicker.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN: {
            // A drag has three stages: the press picks a marker, moves just shift a guide line,
            // and the release changes the paragraph once. Capturing the mouse keeps the messages
            // coming when the pointer leaves the narrow ruler.
            m_dragging = Hit(GET_X_LPARAM(lParam));
            if (m_dragging)
                SetCapture(m_window);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (m_dragging && m_view) {
                m_dragTo = GET_X_LPARAM(lParam);
                Invalidate();
            }
            return 0;
        case WM_LBUTTONUP:
            if (m_dragging && m_view) {
                ReleaseCapture();
                const int twips = TwipsOfX(GET_X_LPARAM(lParam));
                const PageSetup& page = m_view->document().page;
                const int content = page.width - page.marginLeft - page.marginRight;
                // The marker is copied before the drag state is reset: the function below still
                // needs it, while repaints caused by the change must no longer show the guide
                // line.
                const int dragged = m_dragging;
                m_dragging = 0;
                m_dragTo = -1;
                // Each indent is limited to the text width less 720 twips, half an inch. On a page
                // 12240 wide with margins of 1440 the width is 9360, so the limit is 8640. The
                // left marker dropped at 2880 gives an indent of 1440, and the right one at 10080
                // gives 12240 - 1440 - 10080 = 720. The first line's indent counts from the left
                // indent and may be negative, down to the margin: with a left indent of 720,
                // dropping it at 1440 gives -720.
                m_view->ApplyParagraph([&](ParagraphFormat& p) {
                    if (dragged == 1)
                        p.leftIndent = std::clamp(twips - page.marginLeft, 0, content - 720);
                    else if (dragged == 2)
                        p.firstIndent =
                            std::clamp(twips - page.marginLeft - p.leftIndent, -p.leftIndent, content - 720);
                    else
                        p.rightIndent = std::clamp(page.width - page.marginRight - twips, 0, content - 720);
                });
                Update(*m_view);
                SetFocus(m_view->Window());
            }
            return 0;
        default: return BarWindow::Handle(message, wParam, lParam);
        }
    }

private:
    // Without a view, 15 twips make a pixel, which is 1440 twips to an inch at 96 dots per inch.
    int XOf(int twips) const { return m_view ? m_view->WindowXOfPageX(twips) : twips / 15; }
    int TwipsOfX(int x) const
    {
        if (!m_view)
            return x * 15;
        // The inverse of XOf: the page's left edge in the window is taken off before scaling, so
        // scrolling and zoom are accounted for.
        const int zero = m_view->WindowXOfPageX(0);
        return static_cast<int>((x - zero) / m_view->PixelsPerTwip());
    }

    // 1 the left indent, 2 the first line's, 3 the right one; 0 none.
    int Hit(int x) const
    {
        if (!m_view)
            return 0;
        const PageSetup& page = m_view->document().page;
        // Only the horizontal position counts, within 5 pixels. Where markers overlap, the first
        // line's wins over the left one, and that over the right one; with a first line indent of
        // 0 the first two share a position.
        if (std::abs(x - XOf(page.marginLeft + m_left + m_first)) <= 5)
            return 2;
        if (std::abs(x - XOf(page.marginLeft + m_left)) <= 5)
            return 1;
        if (std::abs(x - XOf(page.width - page.marginRight - m_right)) <= 5)
            return 3;
        return 0;
    }

    void Paint()
    {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(m_window, &paint);
        RECT client;
        GetClientRect(m_window, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        if (m_view) {
            const PageSetup& page = m_view->document().page;
            // The whole page is filled in grey and the part between the margins then in white, so
            // the margins stay visible at both ends.
            RECT paper{XOf(0), client.top + 3, XOf(page.width), client.bottom - 3};
            FillRect(dc, &paper, GetSysColorBrush(COLOR_3DSHADOW));
            RECT text{XOf(page.marginLeft), paper.top, XOf(page.width - page.marginRight), paper.bottom};
            FillRect(dc, &text, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            // Ticks from the left margin: eighths of an inch or halves of a centimetre, numbered at each unit.
            const double unit = units == 2 ? 1440.0 : 566.929;
            const int steps = units == 2 ? 8 : 2;
            // Counting starts below zero to cover the left margin: with 1440 twips and eighths of
            // an inch, i begins at -8, which is the page's edge. The loop ends at the first tick
            // beyond the page's width.
            for (int i = -static_cast<int>(page.marginLeft / unit * steps);; ++i) {
                const int twips = page.marginLeft + static_cast<int>(i * unit / steps);
                if (twips > page.width)
                    break;
                const int x = XOf(twips);
                // Length 0 marks a whole unit, which gets a number instead of a tick. In inches i
                // = 4 is a half and gets 5 pixels, i = 3 gets 3; in centimetres each half gets 5.
                // The margin itself, i = 0, stays blank.
                const int length = i % steps == 0 ? 0 : i % (steps / 2 ? steps / 2 : 1) == 0 ? 5 : 3;
                if (length == 0 && i != 0) {
                    // The numbers grow in both directions from the margin: i = -8 and i = 8 both
                    // show 1 in inches.
                    const std::wstring number = std::to_wstring(std::abs(i / steps));
                    RECT box{x - 10, paper.top, x + 10, paper.bottom};
                    DrawTextW(dc, number.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                } else if (length) {
                    MoveToEx(dc, x, paper.top + (paper.bottom - paper.top - length) / 2, nullptr);
                    LineTo(dc, x, paper.top + (paper.bottom - paper.top + length) / 2);
                }
            }
            SelectObject(dc, old);
            // The indent markers: the first line's on top, the left one below, the right one at the right.
            auto marker = [&](int twips, bool top) {
                // Each marker is a triangle 8 pixels wide and 6 high, centred on the position from
                // which Hit measures its distance.
                int x = XOf(twips);
                POINT points[3];
                if (top)
                    points[0] = {x - 4, client.top}, points[1] = {x + 4, client.top}, points[2] = {x, client.top + 6};
                else
                    points[0] = {x - 4, client.bottom - 1}, points[1] = {x + 4, client.bottom - 1},
                    points[2] = {x, client.bottom - 7};
                // System colour brushes belong to Windows and are not deleted; the previous brush
                // is merely selected back.
                const HGDIOBJ brush = SelectObject(dc, GetSysColorBrush(COLOR_BTNFACE));
                Polygon(dc, points, 3);
                SelectObject(dc, brush);
            };
            marker(page.marginLeft + m_left + m_first, true);
            marker(page.marginLeft + m_left, false);
            marker(page.width - page.marginRight - m_right, false);
            // Until the first mouse move after a press m_dragTo is -1, so a plain click draws no
            // guide line.
            if (m_dragging && m_dragTo >= 0) {
                const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
                MoveToEx(dc, m_dragTo, client.top, nullptr);
                LineTo(dc, m_dragTo, client.bottom);
                SelectObject(dc, pen);
            }
        }
        EndPaint(m_window, &paint);
    }

    // The indents in twips as of the last Update, so that Hit tests the markers where Paint has
    // drawn them.
    int m_left = 0;
    int m_first = 0;
    int m_right = 0;
    // The marker being dragged, in the numbering of Hit.
    int m_dragging = 0;
    int m_dragTo = -1;
};

// Wraps a bar window as a control. The Window type must offer Make, Window, Destroy, MakeFont,
// fontName and fontSize; a units member is optional and switches on ScaleUnits.
template <typename Window>
class BarControl : public ControlBase {
public:
    explicit BarControl(const CLSID& id) : ControlBase(id, kBarMembers) {}

protected:
    // The window is destroyed while the bar object is still complete; the bar's own destructor
    // then finds nothing left to do.
    ~BarControl() override { m_window.Destroy(); }
    HWND CreateIn(HWND parent, const RECT& bounds) override
    {
        // An existing window is returned as it is, without looking at the parent or the bounds. A
        // new one gets just the size, since its place within the parent starts at zero. Null
        // reports that creation failed.
        if (!m_window.Window()
            && !m_window.Make(parent, {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top}))
            return nullptr;
        return m_window.Window();
    }
    void DestroyWindowOf() override { m_window.Destroy(); }

    // Reads or writes one property, depending on whether the arguments carry a value to put.
    HRESULT Call(DISPID id, WORD, const Arguments& a, VARIANT* result) override
    {
        switch (id) {
        // Window handles have 32 significant bits even in 64-bit Windows, so the handle survives
        // the cast to int.
        case HWnd: SetInt(result, static_cast<int>(reinterpret_cast<INT_PTR>(m_window.Window()))); return S_OK;
        case FontName:
            if (a.Put()) {
                m_window.fontName = a.ValueText();
                m_window.MakeFont();
            } else {
                SetText(result, m_window.fontName);
            }
            return S_OK;
        case FontSize:
            if (a.Put()) {
                VARIANT size;
                VariantInit(&size);
                // Any value that converts to a float is accepted and limited to 1 through 72, so
                // 100 becomes 72. A value that does not convert leaves the size as it was.
                if (a.Value() && SUCCEEDED(VariantChangeType(&size, const_cast<VARIANT*>(a.Value()), 0, VT_R4)))
                    m_window.fontSize = std::clamp(V_R4(&size), 1.0f, 72.0f);
                m_window.MakeFont();
            } else {
                VariantInit(result);
                V_VT(result) = VT_R4;
                V_R4(result) = m_window.fontSize;
            }
            return S_OK;
        case ScaleUnits:
            // Decided at compile time for each bar: the ruler has units, and for the other two
            // this block is dropped and the call ends in the error below.
            if constexpr (requires { m_window.units; }) {
                if (a.Put()) {
                    // 1 selects centimetres; any other value falls back to inches.
                    m_window.units = a.ValueInt() == 1 ? 1 : 2;
                    InvalidateRect(m_window.Window(), nullptr, TRUE);
                } else {
                    SetInt(result, m_window.units, VT_I2);
                }
                return S_OK;
            }
            return DISP_E_MEMBERNOTFOUND;
        case Enabled:
            if (a.Put())
                EnableWindow(m_window.Window(), a.ValueInt() != 0);
            else
                SetBool(result, IsWindowEnabled(m_window.Window()));
            return S_OK;
        // Writing these is accepted without effect and reading gives 0, so a container that sets
        // them meets no error.
        case BorderStyle:
        case Appearance:
            if (!a.Put())
                SetInt(result, 0, VT_I2);
            return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

    Window m_window;
};

// Creates the control and asks it for the interface the caller wants. The caller's reference comes
// from QueryInterface, and so does the error code when the control lacks that interface.
template <typename Window>
HRESULT Make(const CLSID& classId, REFIID id, void** object)
{
    auto control = MakeCom<BarControl<Window>>(classId);
    return control->QueryInterface(id, object);
}

} // namespace

// This and the two functions below are what the rest of the library can link to; each pairs a bar
// window with the class id its control reports.
HRESULT MakeButtonBar(REFIID id, void** object)
{
    return Make<ButtonBarWindow>(CLSID_WordProcessorButtonBar, id, object);
}

HRESULT MakeRuler(REFIID id, void** object)
{
    return Make<RulerWindow>(CLSID_WordProcessorRuler, id, object);
}

HRESULT MakeStatusBar(REFIID id, void** object)
{
    return Make<StatusBarWindow>(CLSID_WordProcessorStatusBar, id, object);
}

} // namespace kz::wp
