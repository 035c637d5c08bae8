/*
 * Runs the text window of a word processor: window messages become edits of a Document, which is
 * laid out by one Layout per story and painted from there. Text edits go through ReplaceSelection
 * or the document itself and end in Changed, which refreshes the view and tells the sink. The
 * document's onEdit callback reports what changed to the layouts, and EnsureLaidOut updates them
 * once the document's version has moved, so it must run before lines or pages are read. Positions
 * are character indexes in a story, measures are twips, and Scale leads to pixels. m_active
 * decides which story, selection and layout most methods work on.
 */
#include "platform/wordproc/text_view.h"

#include "kz/wordproc/word_processor.h"

#include "platform/wordproc/bar_link.h"
#include "platform/wordproc/pictures.h"
#include "platform/wordproc/transfer.h"
#include "support/file.h"

#include <windowsx.h>

#include <algorithm>
#include <cwctype>

namespace kz::wp {

namespace {

constexpr wchar_t kClassName[] = L"KZWordProcessorText";
constexpr int kPageGap = 300; // twips between pages and around them
// Twips to one scroll bar step. OnScroll multiplies by it and UpdateScrollBars divides by it, so
// both must use the same value.
constexpr int kScrollUnit = 20;
constexpr int kBinaryFormat = 9; // binary word-processing documents, read only
constexpr int kDocxFormat = 13;  // zipped XML word-processing documents

UINT RtfClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"Rich Text Format");
    return format;
}

// Asks for the module that contains this function's own address, which is right in a DLL too,
// where the handle of the process would name the executable. The reference count stays as it was,
// so nothing has to be released.
HINSTANCE Module()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Module), &module);
    return module;
}

bool IsWordCharacter(wchar_t c)
{
    return std::iswalnum(c) || c == L'_';
}

// True for the second half of a surrogate pair, a place where the caret must not stand.
bool IsLow(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Packs the keys into bits for the mouse events: Shift 1, Control 2, Alt 4, so Shift with Control
// gives 3.
int Modifiers()
{
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0)
           | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

} // namespace

TextView::TextView()
{
    for (int i = 0; i < kStoryCount; ++i)
        m_layouts[i] = std::make_unique<Layout>(m_document, static_cast<StoryId>(i), m_fonts);
    // The callback holds this view's address, so the view must stay where it is for as long as the
    // document can call it.
    m_document.onEdit = [this](StoryId id, int first, int removed, int added) {
        // A negative first paragraph means that the change cannot be narrowed down, so all stories
        // are laid out afresh.
        if (first < 0) {
            for (auto& layout : m_layouts)
                layout->ChangedAll();
            return;
        }
        LayoutOf(id).Changed(first, removed, added);
    };
}

// The window goes first, while the members its messages use still exist.
TextView::~TextView()
{
    Destroy();
}

constexpr wchar_t kPartClassName[] = L"KZTxTextPart";

bool TextView::Create(HWND parent, const RECT& bounds)
{
    // The class is registered once, at the first Create; later views reuse the stored result, and
    // a failure is remembered as well.
    static const ATOM registered = [] {
        WNDCLASSW type{};
        type.style = CS_DBLCLKS;
        type.lpfnWndProc = Procedure;
        type.hInstance = Module();
        type.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
        type.lpszClassName = kClassName;
        return RegisterClassW(&type);
    }();
    if (!registered)
        return false;
    // The view's own address travels as the creation parameter. Procedure picks it up in
    // WM_NCCREATE, before this call returns.
    m_window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL, bounds.left,
                               bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                               Module(), this);
    if (!m_window)
        return false;
    // The header's and the footer's own windows, in this order: they hold the keyboard while their part is edited.
    static const ATOM parts = [] {
        WNDCLASSW type{};
        type.lpfnWndProc = PartProcedure;
        type.hInstance = Module();
        type.lpszClassName = kPartClassName;
        return RegisterClassW(&type);
    }();
    // These windows have no size and are not shown; they only give the keyboard a place of its own
    // for each part. If one cannot be created its handle is null, and Create still succeeds:
    // FocusActivePart then leaves the focus where it is.
    for (HWND& part : m_partWindows)
        part = parts
                   ? CreateWindowExW(0, kPartClassName, L"", WS_CHILD, 0, 0, 0, 0, m_window, nullptr, Module(), nullptr)
                   : nullptr;
    // Puts the footer's window behind the header's in the window order, so that going through the
    // children meets the header first.
    if (m_partWindows[0] && m_partWindows[1])
        SetWindowPos(m_partWindows[1], m_partWindows[0], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

// A part's window passes what the keyboard does to the text's window, which edits the part that is active.
LRESULT CALLBACK TextView::PartProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is kept in the parent's window, not in the part's. It is null once Destroy has
    // cleared it, and the message then takes the default way.
    auto* view = reinterpret_cast<TextView*>(GetWindowLongPtrW(GetParent(window), GWLP_USERDATA));
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case WM_GETDLGCODE:
        if (view)
            return view->Handle(message, wParam, lParam);
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The keyboard follows the active part: to its window for the header and footer, to the text's for the main text.
void TextView::FocusActivePart()
{
    const HWND focus = GetFocus();
    // Focus is moved only if one of these windows already has it, so changing the part from code
    // does not take the keyboard away from another control.
    const bool ours = focus == m_window || focus == m_partWindows[0] || focus == m_partWindows[1];
    if (!ours)
        return;
    const HWND wanted = m_active == StoryId::Header   ? m_partWindows[0]
                        : m_active == StoryId::Footer ? m_partWindows[1]
                                                      : m_window;
    if (wanted && wanted != focus)
        SetFocus(wanted);
}

void TextView::Destroy()
{
    if (m_window) {
        // The pointer is cleared before the window is destroyed: messages sent during the
        // destruction then go to DefWindowProcW and not into a view that is going away. A second
        // call finds no window and does nothing.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
        m_window = nullptr;
    }
}

LRESULT CALLBACK TextView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* view = static_cast<TextView*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
        // Set here because further messages arrive before CreateWindowExW returns, and Handle uses
        // m_window for them.
        view->m_window = window;
    }
    auto* view = reinterpret_cast<TextView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!view)
        return DefWindowProcW(window, message, wParam, lParam);
    return view->Handle(message, wParam, lParam);
}

// Takes messages from the text's window and the keyboard messages of the part windows. The default
// branch passes m_window on, so a forwarded message is finished as if the text's window had
// received it.
LRESULT TextView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_PRINTCLIENT:
    case WM_PRINT: {
        RECT client;
        GetClientRect(m_window, &client);
        const HDC dc = reinterpret_cast<HDC>(wParam);
        const HDC memory = CreateCompatibleDC(dc);
        const HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        RenderPage(memory, -1, true);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        return 0;
    }
    // Painting covers the whole client area from a bitmap, so erasing first would only make the
    // window flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        UpdateScrollBars();
        Invalidate();
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_SETFOCUS:
        CreateCaret(m_window, nullptr, 2, 16);
        // Set before UpdateCaret, which does nothing while this is false. PaintStory reads it as
        // well, to decide whether a selection shows without focus, hence the repaint on both focus
        // changes.
        m_hasCaret = true;
        UpdateCaret();
        ShowCaret(m_window);
        Invalidate();
        return 0;
    case WM_KILLFOCUS:
        m_hasCaret = false;
        DestroyCaret();
        Invalidate();
        return 0;
    case WM_KEYDOWN: OnKey(wParam); return 0;
    case WM_CHAR: OnChar(static_cast<wchar_t>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: OnMouse(message, wParam, lParam); return 0;
    case WM_VSCROLL: OnScroll(SB_VERT, wParam); return 0;
    case WM_HSCROLL: OnScroll(SB_HORZ, wParam); return 0;
    case WM_MOUSEWHEEL:
        // One notch of 120 moves three steps of 240 twips, 720 in all. Multiplying before dividing
        // keeps the small deltas of fine wheels: 30 still moves 180. UpdateScrollBars then brings
        // the result into range.
        scrollY -= GET_WHEEL_DELTA_WPARAM(wParam) * 3 * 240 / WHEEL_DELTA;
        UpdateScrollBars();
        Invalidate();
        return 0;
    case WM_CUT: Clip(1); return 0;
    case WM_COPY: Clip(2); return 0;
    case WM_PASTE: Clip(3); return 0;
    case WM_CLEAR: Clip(4); return 0;
    case WM_UNDO: return Undo();
    // Counts what WritePlainText produces for the main text, where a paragraph mark takes two
    // characters, so the result can exceed the story's length.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(WritePlainText(m_document).size());
    case kFieldFlagsMessage: {
        const Field* field = CurrentField();
        return field && field->editable ? 4 : 0;
    }
    case kFieldWidthMessage: return 0; // fields take the width of their text
    default: return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

// The span refers to a temporary list that lives only during the call; a sink that needs the
// numbers later has to copy them.
void TextView::Fire(int id, std::initializer_list<int> arguments)
{
    if (m_sink)
        m_sink(id, std::span<const int>(arguments.begin(), arguments.size()));
}

// Layout and geometry

void TextView::EnsureLaidOut()
{
    // Equal versions mean that the layouts are current, which makes it cheap to call this before
    // each use of lines or pages.
    if (m_laidOut == m_document.Version())
        return;
    for (auto& layout : m_layouts)
        layout->Update();
    m_laidOut = m_document.Version();
    for (auto& s : m_selections) {
        (void)s;
    }
    // An edit may have shortened a story behind its selection. Each story's selection is cut to
    // the new length: at length 5, a caret at 9 moves to 5.
    for (int i = 0; i < kStoryCount; ++i) {
        const int length = m_document.story(static_cast<StoryId>(i)).Length();
        m_selections[i].anchor = std::clamp(m_selections[i].anchor, 0, length);
        m_selections[i].caret = std::clamp(m_selections[i].caret, 0, length);
    }
}

// Pixels per twip at the present zoom. At 96 dpi and 100 per cent this is 96 / 1440, so 15 twips
// make a pixel; at 200 per cent 7.5 do. Zoom is held between 10 and 400, which also keeps the
// divisions by this value away from zero.
double TextView::Scale() const
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi / 1440.0 * std::clamp(zoom, 10, 400) / 100.0;
}

int TextView::PageTop(int page) const
{
    // Page 0 starts one gap down. With a page height of 15840, page 1 starts at 300 + 15840 + 300
    // = 16440.
    return kPageGap + page * (m_document.page.height + kPageGap);
}

int TextView::PageLeft() const
{
    RECT client{};
    if (m_window)
        GetClientRect(m_window, &client);
    const int width = static_cast<int>(client.right / Scale());
    // Centres the page in a wide window; in a narrow one the gap remains and the rest is reached
    // by scrolling.
    return std::max(kPageGap, (width - m_document.page.width) / 2);
}

int TextView::TotalHeight() const
{
    // The top of the page that would follow the last one, so the gap below the last page is
    // included.
    return PageTop(m_layouts[0]->PageCount());
}

POINT TextView::ToScreen(int page, int x, int y) const
{
    const double scale = Scale();
    // The scroll offsets are twips too and are taken off before scaling. HitTest goes the opposite
    // way, so the two must change together.
    return {static_cast<LONG>((PageLeft() + x - scrollX) * scale),
            static_cast<LONG>((PageTop(page) + y - scrollY) * scale)};
}

int TextView::WindowXOfPageX(int x) const
{
    return static_cast<int>((PageLeft() + x - scrollX) * Scale());
}

// Selection

void TextView::Select(int start, int length)
{
    const int size = ActiveStory().Length();
    // A negative start means the end of the text. In a story of 10 characters, Select(8, 5) gives
    // 8 to 10 and Select(-1, 5) puts the caret at 10. The caret stands at the end of the
    // selection.
    start = start < 0 ? size : std::min(start, size);
    length = std::clamp(length, 0, size - start);
    selection() = {start, start + length};
    // A format waiting for the next typed character belongs to the old caret position, and so does
    // the column kept for moving up and down.
    m_pending.reset();
    m_preferredX = -1;
    UpdateCaret();
    // A picture selected from outside is the current object, as one clicked is.
    CheckObjectAtSelection();
    Invalidate();
    NotifyFormat();
}

// With extend the anchor stays and the selection stretches to the new caret, which may lie on
// either side of it. The caret is scrolled into view before it is placed, because its window
// position depends on scrollY.
void TextView::SetCaret(int position, bool extend)
{
    const int size = ActiveStory().Length();
    position = std::clamp(position, 0, size);
    selection().caret = position;
    if (!extend)
        selection().anchor = position;
    m_pending.reset();
    ScrollToCaret();
    UpdateCaret();
    CheckFieldAtCaret();
    Invalidate();
    NotifyFormat();
}

std::wstring TextView::SelectedText()
{
    const Selection s = selection();
    return WritePlainText(m_document, {m_active, s.Start(), s.Length()});
}

int TextView::PartAtInput() const
{
    switch (m_active) {
    case StoryId::Header: return part::Header;
    case StoryId::Footer: return part::Footer;
    default: return part::Main;
    }
}

// Main is 0 or part::Main, the header 1 or 2, the footer 4 or 8; other numbers are refused, as are
// header and footer while the document has none. Choosing the part that is already active succeeds
// without an event.
bool TextView::SelectPart(int number, bool activate)
{
    StoryId target = StoryId::Main;
    if (number == 1 || number == 2)
        target = StoryId::Header;
    else if (number == 4 || number == 8)
        target = StoryId::Footer;
    else if (number != 0 && number != part::Main)
        return false;
    if (target != StoryId::Main && !m_document.headerFooter)
        return false;
    if (target == m_active)
        return true;
    // Changed before FocusActivePart and UpdateCaret, since both read it to find their window and
    // story.
    m_active = target;
    m_pending.reset();
    FocusActivePart();
    UpdateCaret();
    Invalidate();
    if (activate && target != StoryId::Main)
        Fire(event::HeaderFooterShown, {PartAtInput()});
    return true;
}

int TextView::Step(int position, int direction) const
{
    const Story& story = m_document.story(m_active);
    position += direction;
    // Takes a surrogate pair in one step. With a pair at 3 and 4, a step right from 3 lands on 4
    // and goes on to 5; a step left from 5 lands on 4 and goes on to 3.
    if (position > 0 && position < story.Length() && IsLow(story.text[position]))
        position += direction;
    return std::clamp(position, 0, story.Length());
}

int TextView::WordStart(int position) const
{
    const std::wstring& text = m_document.story(m_active).text;
    // First back over what separates words, then over the word itself: in "one two" position 7
    // leads to 4, and 4 leads to 0.
    while (position > 0 && !IsWordCharacter(text[position - 1]))
        --position;
    while (position > 0 && IsWordCharacter(text[position - 1]))
        --position;
    return position;
}

int TextView::WordEnd(int position) const
{
    const std::wstring& text = m_document.story(m_active).text;
    const int size = static_cast<int>(text.size());
    // Passes the rest of the word and the blanks after it, so in "one two" position 0 leads to 4,
    // the start of the next word.
    while (position < size && IsWordCharacter(text[position]))
        ++position;
    while (position < size && text[position] == L' ')
        ++position;
    return position;
}

// Editing

void TextView::ReplaceSelection(const Fragment& fragment)
{
    if (ReadOnly())
        return;
    const Selection s = selection();
    m_document.Replace(m_active, s.Start(), s.Length(), fragment);
    const int caret = s.Start() + static_cast<int>(fragment.text.size());
    selection() = {caret, caret};
    Changed();
}

void TextView::ReplaceSelectionText(std::wstring_view text)
{
    // Read before the replacement, while the old text that supplies the format is still there.
    CharFormat format = CurrentFormat();
    format.object = -1;
    Fragment fragment = PlainTextFragment(m_document, text, m_document.Intern(format));
    m_document.BeginGroup();
    ReplaceSelection(fragment);
    m_document.EndGroup();
}

void TextView::DeleteSelection()
{
    if (selection().Length() > 0) {
        m_document.BeginGroup();
        ReplaceSelection({});
        m_document.EndGroup();
    }
}

void TextView::TypeCharacter(wchar_t c)
{
    if (ReadOnly())
        return;
    CharFormat format = CurrentFormat();
    format.object = -1;
    const uint16_t index = m_document.Intern(format);
    // ReplaceSelection notifies the sink, and a Select or SetCaret made from there clears the
    // pending format. The copy is put back so that the next typed character keeps it too.
    const std::optional<CharFormat> pending = m_pending;
    ReplaceSelection(m_document.MakeText(std::wstring_view(&c, 1), index));
    if (pending)
        m_pending = pending;
}

// A pending format wins, then the default for an empty story. If formats apply to the whole
// document, the first character speaks for it; otherwise it is the first selected character or the
// one left of the caret.
CharFormat TextView::CurrentFormat()
{
    if (m_pending)
        return *m_pending;
    const Story& story = ActiveStory();
    const Selection s = selection();
    if (story.Length() == 0)
        return m_document.defaultFormat;
    if (!formatSelection)
        return m_document.format(story.formats[0]);
    int at = s.Length() > 0 ? s.Start() : s.caret - 1;
    // At the start of a paragraph the caret takes the format of what follows it.
    if (at < 0 || (s.Length() == 0 && story.text[at] == ch::Paragraph))
        at = std::min(s.caret, story.Length() - 1);
    CharFormat format = m_document.format(story.formats[std::max(0, at)]);
    // What is typed beside a picture takes its font but must not become the picture.
    format.object = -1;
    return format;
}

// Works in three ways: on all stories and the default format, on the selected characters, or, with
// nothing selected, on a pending format that TypeCharacter uses later. Formats are shared by
// index, so a change is made on a copy that is interned; characters outside the selection keep
// their index.
void TextView::ApplyFormat(const std::function<void(CharFormat&)>& change)
{
    if (!formatSelection) {
        // The document's base format: every character takes the change.
        change(m_document.defaultFormat);
        for (int id = 0; id < kStoryCount; ++id) {
            const Story& story = m_document.story(static_cast<StoryId>(id));
            std::vector<uint16_t> formats = story.formats;
            for (auto& index : formats) {
                CharFormat f = m_document.format(index);
                change(f);
                index = m_document.Intern(f);
            }
            m_document.SetFormats(static_cast<StoryId>(id), 0, story.Length(), formats);
        }
        Changed();
        return;
    }
    const Selection s = selection();
    // There is no character to change yet, so the document stays untouched; only the format
    // display is told.
    if (s.Length() == 0) {
        CharFormat format = CurrentFormat();
        change(format);
        m_pending = format;
        NotifyFormat();
        return;
    }
    const Story& story = ActiveStory();
    std::vector<uint16_t> formats(story.formats.begin() + s.Start(), story.formats.begin() + s.Start() + s.Length());
    for (auto& index : formats) {
        CharFormat f = m_document.format(index);
        // The picture index is put back after the change, so a font change across a picture cannot
        // cut its character off from the picture.
        const int object = f.object;
        change(f);
        f.object = object;
        index = m_document.Intern(f);
    }
    m_document.SetFormats(m_active, s.Start(), s.Length(), formats);
    Changed();
}

ParagraphFormat TextView::CurrentParagraph()
{
    const Story& story = ActiveStory();
    return story.paragraphs[story.ParagraphAt(selection().Start())];
}

void TextView::ApplyParagraph(const std::function<void(ParagraphFormat&)>& change)
{
    const Story& story = ActiveStory();
    const Selection s = selection();
    const int first = story.ParagraphAt(s.Start());
    // The paragraph holding the end position counts as well. With no selection first and last are
    // the same, so the caret's paragraph alone changes.
    const int last = story.ParagraphAt(s.Start() + s.Length());
    m_document.BeginGroup();
    for (int p = first; p <= last; ++p) {
        // Each paragraph is changed from its own format, so settings that the change does not
        // touch may go on differing between them.
        ParagraphFormat format = story.paragraphs[p];
        change(format);
        m_document.SetParagraphFormat(m_active, p, p, format);
    }
    m_document.EndGroup();
    Changed();
}

bool TextView::CanPaste() const
{
    return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(RtfClipboardFormat())
           || IsClipboardFormatAvailable(CF_DIB);
}

// Operations are 1 cut, 2 copy, 3 paste and 4 clear. Copying offers the selection as both RTF and
// Unicode text; pasting takes RTF if there is any and otherwise the text. The result is false when
// there was nothing to do or the clipboard could not be opened.
bool TextView::Clip(int operation)
{
    const Selection s = selection();
    if (operation == 1 || operation == 2) {
        if (s.Length() == 0)
            return false;
        // Both forms are built before the clipboard is opened, so it is held only briefly and is
        // not emptied unless there is something to put in.
        const std::string rtf = WriteRtf(m_document, {m_active, s.Start(), s.Length()});
        const std::wstring text = SelectedText();
        if (!OpenClipboard(m_window))
            return false;
        EmptyClipboard();
        // Clipboard text must end in a null, so "ab" takes three characters, six bytes. Once
        // SetClipboardData succeeds the system owns the block; only after a failure may it be
        // freed here.
        if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
            std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
            GlobalUnlock(block);
            if (!SetClipboardData(CF_UNICODETEXT, block))
                GlobalFree(block);
        }
        if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rtf.size() + 1)) {
            std::memcpy(GlobalLock(block), rtf.c_str(), rtf.size() + 1);
            GlobalUnlock(block);
            if (!SetClipboardData(RtfClipboardFormat(), block))
                GlobalFree(block);
        }
        CloseClipboard();
        // The deletion waits until the copy is made. In a read-only view ReplaceSelection refuses
        // it, and cutting then acts as copying.
        if (operation == 1)
            DeleteSelection();
        return true;
    }
    if (operation == 4) {
        // With nothing selected, clearing takes the character after the caret, a surrogate pair as
        // a whole. At the end of the text Step does not move, and nothing happens.
        if (s.Length() == 0) {
            const int next = Step(s.caret, 1);
            if (next == s.caret)
                return false;
            selection() = {s.caret, next};
        }
        DeleteSelection();
        return true;
    }
    if (operation != 3 || ReadOnly() || !OpenClipboard(m_window))
        return false;
    std::string rtf;
    std::wstring text;
    if (HANDLE data = GetClipboardData(RtfClipboardFormat())) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // The block may be larger than its text, and the text of another program may lack its
            // final null: the search for the null therefore stops at the size of the block.
            rtf.assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    if (rtf.empty())
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
                GlobalUnlock(data);
            }
        }
    // All data has been copied out by now. Closing before the insertion keeps the clipboard free
    // while the sink handles the events of the edit.
    CloseClipboard();
    if (!rtf.empty())
        return LoadData(rtf, {}, 5, true);
    if (text.empty())
        return false;
    ReplaceSelectionText(text);
    return true;
}

bool TextView::Undo()
{
    // Starts as the active story; the document may replace it with the story the step belongs to,
    // and ShowStep then goes there.
    StoryId id = m_active;
    const int caret = m_document.Undo(&id);
    return ShowStep(id, caret);
}

bool TextView::Redo()
{
    StoryId id = m_active;
    const int caret = m_document.Redo(&id);
    return ShowStep(id, caret);
}

bool TextView::ShowStep(StoryId story, int caret)
{
    // A negative caret means that there was no step to take, so neither the selection nor the text
    // is reported as changed.
    if (caret < 0)
        return false;
    m_active = story;
    selection() = {caret, caret};
    Changed();
    return true;
}

// Flag 1 searches upwards and flag 4 respects case. A negative from starts at the edge of the
// selection in the direction of the search. A match is selected and its position returned; without
// one the selection stays and the result is -1.
int TextView::Find(std::wstring_view text, int from, int flags)
{
    const std::wstring& story = ActiveStory().text;
    if (text.empty())
        return -1;
    const bool up = flags & 1;
    const bool matchCase = flags & 4;
    const Selection s = selection();
    int start = from;
    // Starting beyond the current match makes repeated calls advance. In "abab", with the first
    // "ab" selected, the search for "ab" starts at 2 and finds 2; the next starts at 4 and finds
    // none.
    if (start < 0)
        start = up ? s.Start() : s.Start() + s.Length();
    start = std::clamp(start, 0, static_cast<int>(story.size()));
    auto equal = [&](wchar_t a, wchar_t b) { return matchCase ? a == b : std::towlower(a) == std::towlower(b); };
    auto matchAt = [&](size_t at) {
        if (at + text.size() > story.size())
            return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (!equal(story[at + i], text[i]))
                return false;
        return true;
    };
    int found = -1;
    if (up) {
        // Upwards, a match lies wholly before the start, so that searching again from a match finds the one
        // before it.
        const int length = static_cast<int>(text.size());
        // Begins one text length before the start. For "ab" in "abab" with start 2 this is 0,
        // which matches; with start 1 it is -1 and the loop does not run.
        for (int at = std::min(start, static_cast<int>(story.size())) - length; at >= 0; --at)
            if (matchAt(at)) {
                found = at;
                break;
            }
    } else {
        // The bound is written as a sum because the indexes are unsigned: subtracting from a story
        // shorter than the text would wrap around.
        for (size_t at = start; at + text.size() <= story.size(); ++at)
            if (matchAt(at)) {
                found = static_cast<int>(at);
                break;
            }
    }
    if (found >= 0) {
        Select(found, static_cast<int>(text.size()));
        // Select places the caret but does not scroll, so a match outside the window is brought
        // into view here.
        ScrollToCaret();
    }
    return found;
}

// Takes format 1 as ANSI text, 4 as HTML, 5 as RTF, 6 as the wide string, and the two document
// formats named above. Everything is read into a separate document first, so a file that cannot be
// read leaves the present text as it was. The result then replaces either the selection or the
// whole document.
bool TextView::LoadData(const std::string& bytes, const std::wstring& wide, int format, bool intoSelection)
{
    if (format != 1 && format != 4 && format != 5 && format != 6 && format != kBinaryFormat && format != kDocxFormat) {
        Fire(event::Error, {321});
        return false;
    }
    Document loaded;
    if (format != 1 && format != 6) {
        const bool read = format == 5               ? ReadRtf(bytes, loaded)
                          : format == 4             ? ReadHtml(bytes, loaded)
                          : format == kBinaryFormat ? ReadBinaryDocument(bytes, loaded)
                                                    : ReadDocx(bytes, loaded);
        if (!read) {
            Fire(event::Error, {321});
            return false;
        }
    } else {
        const std::wstring text = format == 6 ? wide : [&] {
            // A byte of the ANSI code page gives at most one UTF-16 unit, so the input's size is
            // room enough; the resize cuts it down to what was written.
            std::wstring converted(bytes.size(), L'\0');
            converted.resize(MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                 converted.data(), static_cast<int>(converted.size())));
            return converted;
        }();
        // Plain text brings no format of its own and takes the one at the caret, read before the
        // document is cleared further down.
        CharFormat base = CurrentFormat();
        loaded.defaultFormat = base;
        loaded.Replace(StoryId::Main, 0, 0, PlainTextFragment(loaded, text, loaded.Intern(base)));
    }
    if (intoSelection) {
        if (ReadOnly())
            return false;
        m_document.BeginGroup();
        ReplaceSelection(TakeStory(loaded, StoryId::Main, m_document));
        m_document.EndGroup();
        return true;
    }
    // The whole document: page, parts and text.
    m_document.Clear();
    m_active = StoryId::Main;
    // The formats that know pages bring theirs, with header and footer.
    if (format == 5 || format == kBinaryFormat || format == kDocxFormat) {
        m_document.page = loaded.page;
        // Loading can switch header and footer on but not off: a view that already had them keeps
        // them when the file has none.
        m_document.headerFooter = m_document.headerFooter || loaded.headerFooter;
    }
    for (const StoryId id : {StoryId::Main, StoryId::Header, StoryId::Footer}) {
        // An empty header or footer brings nothing and is passed over. The main text is taken even
        // when empty.
        if (loaded.story(id).Length() == 0 && id != StoryId::Main)
            continue;
        Fragment fragment = TakeStory(loaded, id, m_document);
        // Kept aside because the format of the story's closing paragraph is set by hand after the
        // replacement. That assignment goes around the document's editing methods, so onEdit is
        // called directly to have this last paragraph laid out again.
        const ParagraphFormat last = fragment.paragraphs.back();
        m_document.Replace(id, 0, 0, fragment);
        Story& story = m_document.story(id);
        story.paragraphs.back() = last;
        m_document.onEdit(id, story.ParagraphCount() - 1, 0, 0);
    }
    // Loading is not an undoable step: the steps recorded up to here, including the replacements
    // above, are dropped.
    m_document.ClearUndo();
    for (auto& s : m_selections)
        s = {};
    Changed();
    return true;
}

bool TextView::SaveData(int format, bool selectionOnly, std::string& bytes, std::wstring& wide)
{
    const Selection s = selection();
    // An empty extent stands for the whole main text, as SpanOf reads it; a selection is saved
    // from the active story.
    const Extent extent = selectionOnly ? Extent{m_active, s.Start(), s.Length()} : Extent{};
    // Format 6 fills wide, the others fill bytes; the string that is not used is left as the
    // caller passed it.
    switch (format) {
    case 1: {
        const std::wstring text = WritePlainText(m_document, extent);
        bytes.resize(text.size() * 2 + 1);
        bytes.resize(WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                         static_cast<int>(bytes.size()), nullptr, nullptr));
        return true;
    }
    case 4: bytes = WriteHtml(m_document, extent); return true;
    case 5: bytes = WriteRtf(m_document, extent); return true;
    case 6: wide = WritePlainText(m_document, extent); return true;
    case kDocxFormat: bytes = WriteDocx(m_document, extent); return true;
    default: Fire(event::Error, {321}); return false;
    }
}

// The result is the picture's index plus one, so that 0 can mean failure. A position below 0 puts
// the picture in place of the selection; otherwise it goes in at that position and replaces
// nothing.
int TextView::InsertPicture(const std::wstring& path, int position, int scaleX, int scaleY)
{
    std::string bytes;
    Picture picture;
    if (FAILED(LoadFile(path, bytes))
        || !ReadPictureSize(bytes, picture.kind, picture.pixelWidth, picture.pixelHeight)) {
        Fire(event::Error, {321});
        return 0;
    }
    picture.bytes = std::move(bytes);
    // A pixel counts as 1/96 inch, 15 twips, so 200 pixels become 3000. The scale is kept apart
    // and applied when painting; a value of 0 or less means 100 per cent.
    picture.width = picture.pixelWidth * 15;
    picture.height = picture.pixelHeight * 15;
    picture.scaleX = scaleX > 0 ? scaleX : 100;
    picture.scaleY = scaleY > 0 ? scaleY : 100;
    CharFormat format = CurrentFormat();
    format.object = m_document.AddPicture(std::move(picture));
    if (position >= 0)
        Select(position, 0);
    const wchar_t object = ch::Object;
    m_document.BeginGroup();
    // In the text a picture is one placeholder character whose format holds the picture's index.
    // This is why code that makes ordinary text sets object to -1.
    ReplaceSelection(m_document.MakeText(std::wstring_view(&object, 1), m_document.Intern(format)));
    m_document.EndGroup();
    return format.object + 1;
}

void TextView::Reset()
{
    // The default format is saved around Clear, so emptying the text keeps the font that was
    // chosen for the view.
    const CharFormat base = m_document.defaultFormat;
    m_document.Clear();
    m_document.defaultFormat = base;
    m_active = StoryId::Main;
    for (auto& s : m_selections)
        s = {};
    currentField = 0;
    Changed();
}

// Fields

Field* TextView::CurrentField()
{
    // Looks in the active story only: after a change of part, the current field of the other part
    // is not found.
    return ActiveStory().FieldById(currentField);
}

int TextView::InsertField(std::wstring_view text)
{
    if (ReadOnly())
        return 0;
    CharFormat format = CurrentFormat();
    Fragment fragment = PlainTextFragment(m_document, text, m_document.Intern(format));
    Field field;
    field.id = m_document.NewFieldId();
    // Positions of a field in a fragment count from the fragment's own start, so its end is the
    // length of the cleaned text, which can be shorter than the text passed in.
    field.end = static_cast<int>(fragment.text.size());
    fragment.fields.push_back(field);
    m_document.BeginGroup();
    ReplaceSelection(fragment);
    m_document.EndGroup();
    currentField = field.id;
    return field.id;
}

void TextView::SetFieldText(Field& target, std::wstring_view text)
{
    // A copy is needed because target may lie in the very list it is erased from below; after that
    // the reference must not be used.
    Field field = target;
    const int start = field.start;
    const int length = field.end - field.start;
    const uint16_t format =
        start < ActiveStory().Length() ? ActiveStory().formats[start] : m_document.Intern(CurrentFormat());
    Fragment fragment = PlainTextFragment(m_document, text, format);
    field.start = 0;
    field.end = static_cast<int>(fragment.text.size());
    fragment.fields.push_back(field);
    // The field goes with its old text and comes back with the new, under its own id.
    ActiveStory().fields.erase(std::remove_if(ActiveStory().fields.begin(), ActiveStory().fields.end(),
                                              [&](const Field& f) { return f.id == field.id; }),
                               ActiveStory().fields.end());
    const Selection before = selection();
    m_document.BeginGroup();
    m_document.Replace(m_active, start, length, fragment);
    m_document.EndGroup();
    const int delta = static_cast<int>(fragment.text.size()) - length;
    // Keeps the selection on the same text. For a field at 10 to 14 whose new text has 6
    // characters, position 20 moves to 22 and 12 stays. If the new text has 1 character, 12 falls
    // back to 11, the new end of the field.
    auto shift = [&](int position) {
        return position >= start + length ? position + delta
                                          : std::min(position, start + static_cast<int>(fragment.text.size()));
    };
    selection() = {shift(before.anchor), shift(before.caret)};
    Changed();
}

// Both edges belong to the field: with a field from 3 to 7 the caret counts as inside at 3 and at
// 7. Where fields touch, the one earlier in the list is taken. 0 means no field.
int TextView::FieldAtCaret()
{
    const Selection s = selection();
    for (const auto& field : ActiveStory().fields)
        if (s.caret >= field.start && s.caret <= field.end
            && (s.caret < field.end || field.start == field.end || s.caret > field.start))
            return field.id;
    return 0;
}

void TextView::CheckFieldAtCaret()
{
    const int field = FieldAtCaret();
    // Events come only when the field changes, the one left before the one entered: going straight
    // from field 1 to field 2 reports 1 as left, then 2 as entered.
    if (field != m_lastField) {
        if (m_lastField)
            Fire(event::FieldLeft, {m_lastField});
        m_lastField = field;
        if (field)
            Fire(event::FieldEntered, {field});
    }
    CheckObjectAtSelection();
}

void TextView::CheckObjectAtSelection()
{
    const Selection s = selection();
    int object = 0;
    // A picture is current when exactly its placeholder is selected. The length is tested first,
    // so the index into the text is valid. Storing the index plus one leaves 0 for no picture.
    if (s.Length() == 1 && ActiveStory().text[s.Start()] == ch::Object)
        object = m_document.format(ActiveStory().formats[s.Start()]).object + 1;
    if (object != m_lastObject) {
        // Stored before the event, so a call that comes back here from the sink sees the new state
        // and does not fire again.
        m_lastObject = object;
        Fire(event::ObjectKind, {object ? 1 : 0});
    }
}

// Positions

std::array<int, 3> TextView::InputPosition()
{
    EnsureLaidOut();
    const Layout& layout = ActiveLayout();
    const int index = layout.LineOf(selection().caret);
    if (index < 0)
        return {1, 1, 0};
    const Line& line = layout.Lines()[index];
    const int first = layout.FirstLineOfPage(line.page);
    // Page and line count from 1, the column from 0. A caret on the third line of the first page,
    // five characters in, gives 1, 3, 5.
    return {line.page + 1, index - first + 1, selection().caret - line.start};
}

void TextView::SetInputPosition(int page, int line, int column)
{
    EnsureLaidOut();
    const Layout& layout = ActiveLayout();
    if (layout.Lines().empty())
        return;
    // The counterpart of InputPosition, with the same counting. Numbers out of range are drawn to
    // the nearest place: column 99 on a line from 20 to 35 puts the caret at 35.
    const int index =
        std::clamp(layout.FirstLineOfPage(page - 1) + line - 1, 0, static_cast<int>(layout.Lines().size()) - 1);
    const Line& target = layout.Lines()[index];
    SetCaret(std::clamp(target.start + column, target.start, target.end), false);
}

void TextView::MoveLine(int direction, bool extend)
{
    EnsureLaidOut();
    const Layout& layout = ActiveLayout();
    const int index = layout.LineOf(selection().caret);
    if (index < 0)
        return;
    const Line& line = layout.Lines()[index];
    // The x position is remembered at the first step, so going down through a short line and on to
    // a long one returns to the old column and not to the short line's end.
    if (m_preferredX < 0)
        m_preferredX = layout.XOf(line, selection().caret);
    const int target = index + direction;
    const int preferred = m_preferredX;
    if (target < 0)
        SetCaret(0, extend);
    else if (target >= static_cast<int>(layout.Lines().size()))
        SetCaret(ActiveStory().Length(), extend);
    else
        SetCaret(layout.PositionAtX(layout.Lines()[target], preferred), extend);
    m_preferredX = preferred;
}

void TextView::MovePage(int direction, bool extend)
{
    RECT client;
    GetClientRect(m_window, &client);
    // Counts a page as the lines that fit the window at 300 twips each. At 96 dpi and 100 per
    // cent, 600 pixels are 9000 twips and so 30 lines. At least one line is moved in a very low
    // window.
    const int lines = std::max(1, static_cast<int>(client.bottom / Scale() / 300));
    for (int i = 0; i < lines; ++i)
        MoveLine(direction, extend);
}

// Keyboard and mouse

void TextView::OnKey(WPARAM key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const Selection s = selection();
    const Story& story = ActiveStory();
    switch (key) {
    case VK_LEFT:
        // Without Shift an arrow key first collapses the selection to the edge on its side; the
        // caret does not go beyond that edge.
        if (!shift && s.Length() > 0)
            SetCaret(s.Start(), false);
        else
            SetCaret(control ? WordStart(s.caret) : Step(s.caret, -1), shift);
        break;
    case VK_RIGHT:
        if (!shift && s.Length() > 0)
            SetCaret(s.Start() + s.Length(), false);
        else
            SetCaret(control ? WordEnd(s.caret) : Step(s.caret, 1), shift);
        break;
    case VK_UP: MoveLine(-1, shift); break;
    case VK_DOWN: MoveLine(1, shift); break;
    case VK_PRIOR: MovePage(-1, shift); break;
    case VK_NEXT: MovePage(1, shift); break;
    case VK_HOME: {
        EnsureLaidOut();
        const int line = ActiveLayout().LineOf(s.caret);
        SetCaret(control || line < 0 ? 0 : ActiveLayout().Lines()[line].start, shift);
        break;
    }
    case VK_END: {
        EnsureLaidOut();
        const int index = ActiveLayout().LineOf(s.caret);
        int end = story.Length();
        if (!control && index >= 0) {
            const Line& line = ActiveLayout().Lines()[index];
            end = line.end;
            // Where a line wraps, its end is also the start of the next line, and the caret would
            // be shown there. Before a paragraph mark or a cell end there is no such doubt, and
            // the caret may stand at the end itself.
            if (end > line.start && end < story.Length() && story.text[end] != ch::Paragraph
                && story.text[end] != ch::CellEnd)
                --end; // stay on this line of a wrapped paragraph
        }
        SetCaret(end, shift);
        break;
    }
    case VK_BACK:
        if (ReadOnly())
            break;
        if (s.Length() == 0) {
            const int previous = control ? WordStart(s.caret) : Step(s.caret, -1);
            if (previous == s.caret)
                break;
            // Backspace selects the piece to be removed and then deletes it like any selection;
            // Delete does the same in the other direction.
            selection() = {previous, s.caret};
        }
        DeleteSelection();
        break;
    case VK_DELETE:
        if (ReadOnly())
            break;
        // At the end of the text the step does not move, the selection stays empty and
        // DeleteSelection leaves the text alone.
        if (s.Length() == 0)
            selection() = {s.caret, control ? WordEnd(s.caret) : Step(s.caret, 1)};
        DeleteSelection();
        break;
    // Return is typed here and not in OnChar, which drops the control character that Windows sends
    // for the same key.
    case VK_RETURN: TypeCharacter(control ? ch::PageBreak : shift ? ch::LineBreak : ch::Paragraph); break;
    case 'A':
        if (control)
            Select(0, story.Length());
        break;
    case 'C':
    case VK_INSERT:
        if (control)
            Clip(2);
        break;
    case 'X':
        if (control)
            Clip(1);
        break;
    case 'V':
        if (control)
            Clip(3);
        break;
    case 'Z':
        if (control)
            Undo();
        break;
    case 'Y':
        if (control)
            Redo();
        break;
    default: break;
    }
}

void TextView::OnChar(wchar_t c)
{
    // Lets through tab and printable characters; Return and Backspace also arrive as characters
    // but were handled in OnKey. Control alone marks a command, while Control with Alt is how
    // AltGr reports itself on many keyboards, and its characters must be typed.
    if (c == L'\t' || (c >= 0x20 && c != 0x7F))
        if (!(GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0)) {
            TypeCharacter(c);
            CheckFieldAtCaret();
        }
}

// Finds the story and character under a window point: pixels become twips, the page follows from
// the height of a page plus its gap, and the place on that page chooses the story. A point outside
// the pages goes to the nearest one.
bool TextView::HitTest(POINT point, StoryId& id, int& position)
{
    EnsureLaidOut();
    const double scale = Scale();
    const int x = static_cast<int>(point.x / scale) + scrollX - PageLeft();
    const int y = static_cast<int>(point.y / scale) + scrollY;
    const int pageStride = m_document.page.height + kPageGap;
    const int page = std::clamp((y - kPageGap) / pageStride, 0, m_layouts[0]->PageCount() - 1);
    const int inPage = y - PageTop(page);
    id = StoryId::Main;
    if (m_document.headerFooter && viewMode == 2) {
        if (inPage < m_document.page.marginTop)
            id = StoryId::Header;
        else if (inPage > m_document.page.height - m_document.page.marginBottom)
            id = StoryId::Footer;
    }
    const Layout& layout = LayoutOf(id);
    // Header and footer are laid out once and drawn on each page, so their lines belong to page 0
    // whichever page was clicked.
    const int storyPage = id == StoryId::Main ? page : 0;
    const int top = id == StoryId::Main ? layout.AreaTop() : layout.AreaTop();
    const int index = layout.LineAtPoint(storyPage, inPage - top);
    if (index < 0) {
        position = 0;
        return true;
    }
    // In a table row several lines share a height: take the cell under the pointer.
    int best = index;
    const auto& lines = layout.Lines();
    // Among the lines at the same height, the one that starts furthest right without passing the
    // pointer wins. For cells starting at 0, 3000 and 6000, x = 4000 gives the second.
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].page == lines[index].page && lines[i].top == lines[index].top && lines[i].left <= x)
            if (lines[i].left >= lines[best].left || lines[best].left > x)
                best = i;
    position = layout.PositionAtX(lines[best], x);
    return true;
}

void TextView::OnMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const int shift = Modifiers();
    switch (message) {
    case WM_LBUTTONDOWN: {
        // Has to come before SelectPart: FocusActivePart hands the keyboard on to a part's window
        // only if one of the view's windows already holds it.
        SetFocus(m_window);
        StoryId id;
        int position;
        if (HitTest(point, id, position)) {
            if (id != m_active)
                SelectPart(id == StoryId::Header ? 1 : id == StoryId::Footer ? 4 : 0, true);
            SetCaret(position, (wParam & MK_SHIFT) != 0);
        }
        m_dragging = true;
        // With the mouse captured, moves and the release still arrive when the pointer leaves the
        // window, so a drag can end outside.
        SetCapture(m_window);
        Fire(event::MouseDown, {1, shift, point.x, point.y});
        break;
    }
    case WM_LBUTTONDBLCLK: {
        // The first press of the double click has already set the caret. The selection grows from
        // there both ways over word characters; between two blanks it stays empty.
        const int caret = selection().caret;
        int start = caret;
        int end = caret;
        const std::wstring& text = ActiveStory().text;
        while (start > 0 && IsWordCharacter(text[start - 1]))
            --start;
        while (end < static_cast<int>(text.size()) && IsWordCharacter(text[end]))
            ++end;
        Select(start, end - start);
        break;
    }
    case WM_MOUSEMOVE:
        if (m_dragging && (wParam & MK_LBUTTON)) {
            StoryId id;
            int position;
            // A selection lies within one story, so dragging into the header or footer does not
            // extend it.
            if (HitTest(point, id, position) && id == m_active)
                SetCaret(position, true);
        }
        // The buttons are reported as 1 left, 2 right and 4 middle; a move tells only whether the
        // left one is down.
        Fire(event::MouseMove, {(wParam & MK_LBUTTON) ? 1 : 0, shift, point.x, point.y});
        break;
    case WM_LBUTTONUP:
        if (m_dragging) {
            m_dragging = false;
            ReleaseCapture();
        }
        Fire(event::MouseUp, {1, shift, point.x, point.y});
        Fire(event::Click);
        break;
    case WM_RBUTTONDOWN: Fire(event::MouseDown, {2, shift, point.x, point.y}); break;
    case WM_RBUTTONUP: Fire(event::MouseUp, {2, shift, point.x, point.y}); break;
    case WM_MBUTTONDOWN: Fire(event::MouseDown, {4, shift, point.x, point.y}); break;
    case WM_MBUTTONUP: Fire(event::MouseUp, {4, shift, point.x, point.y}); break;
    default: break;
    }
}

void TextView::OnScroll(int bar, WPARAM wParam)
{
    SCROLLINFO info{sizeof info, SIF_ALL};
    GetScrollInfo(m_window, bar, &info);
    // The position is in scroll steps, not twips. A line is 12 steps, 240 twips; going up from 5
    // gives -7, which UpdateScrollBars brings back to 0.
    int position = info.nPos;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: position -= 12; break;
    case SB_LINEDOWN: position += 12; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos has the full 32 bits, while the position packed into wParam has only 16 and would
    // wrap in a long document.
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
    }
    (bar == SB_VERT ? scrollY : scrollX) = static_cast<int>(position * kScrollUnit);
    UpdateScrollBars();
    Invalidate();
}

void TextView::UpdateScrollBars()
{
    if (!m_window)
        return;
    EnsureLaidOut();
    RECT client;
    GetClientRect(m_window, &client);
    const double scale = Scale();
    const int visibleHeight = static_cast<int>(client.bottom / scale);
    const int visibleWidth = static_cast<int>(client.right / scale);
    // The one place that limits the offsets, so code that changes scrollX or scrollY freely calls
    // this afterwards. If the whole text fits the window, the inner maximum gives 0 and the view
    // stays at the top.
    scrollY = std::clamp(scrollY, 0, std::max(0, TotalHeight() - visibleHeight));
    scrollX = std::clamp(scrollX, 0, std::max(0, m_document.page.width + 2 * kPageGap - visibleWidth));
    SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL};
    info.nMax = TotalHeight() / kScrollUnit;
    info.nPage = visibleHeight / kScrollUnit;
    info.nPos = scrollY / kScrollUnit;
    // Showing a bar frames the window again: only a change of the bars does it.
    if (m_shownBars != scrollBars) {
        ShowScrollBar(m_window, SB_VERT, (scrollBars & 2) != 0);
        ShowScrollBar(m_window, SB_HORZ, (scrollBars & 1) != 0);
        m_shownBars = scrollBars;
    }
    // In scrollBars bit 1 is the horizontal bar and bit 2 the vertical; 3 shows both. The same
    // info structure is filled again below for the horizontal bar.
    if (scrollBars & 2)
        SetScrollInfo(m_window, SB_VERT, &info, TRUE);
    if (scrollBars & 1) {
        info.nMax = (m_document.page.width + 2 * kPageGap) / kScrollUnit;
        info.nPage = visibleWidth / kScrollUnit;
        info.nPos = scrollX / kScrollUnit;
        SetScrollInfo(m_window, SB_HORZ, &info, TRUE);
    }
}

// The line belongs to the layout, so the pointer holds only until the text is laid out again. page
// is written only when a line is found, which is why the callers start it at 0.
const Line* TextView::CaretLine(int& page)
{
    EnsureLaidOut();
    const Layout& layout = ActiveLayout();
    const int index = layout.LineOf(selection().caret);
    if (index < 0)
        return nullptr;
    const Line& line = layout.Lines()[index];
    page = m_active == StoryId::Main ? line.page : 0;
    return &line;
}

void TextView::ScrollToCaret()
{
    if (!m_window)
        return;
    int page = 0;
    const Line* line = CaretLine(page);
    if (!line)
        return;
    const int top = PageTop(page) + ActiveLayout().AreaTop() + line->top;
    RECT client;
    GetClientRect(m_window, &client);
    const int visible = static_cast<int>(client.bottom / Scale());
    const int before = scrollY;
    // Scrolls no further than needed, with 120 twips to spare. With 9000 visible from 0, a line at
    // 9500 that is 300 high gives 9500 + 300 - 9000 + 120 = 920. A line already in view leaves
    // scrollY alone.
    if (top < scrollY)
        scrollY = top - 120;
    else if (top + line->height > scrollY + visible)
        scrollY = top + line->height - visible + 120;
    if (scrollY != before)
        UpdateScrollBars();
}

void TextView::UpdateCaret()
{
    if (!m_window || !m_hasCaret)
        return;
    int page = 0;
    const Line* line = CaretLine(page);
    if (!line)
        return;
    const Layout& layout = ActiveLayout();
    const POINT point = ToScreen(page, layout.XOf(*line, selection().caret), layout.AreaTop() + line->top);
    const int height = std::max(2, static_cast<int>(line->height * Scale()));
    // A caret's height is fixed when it is created, so it is made anew for each line height. A new
    // caret replaces the old one and starts hidden, hence ShowCaret at the end.
    CreateCaret(m_window, nullptr, 2, height);
    SetCaretPos(point.x, point.y);
    ShowCaret(m_window);
}

// Closes each edit. The view is brought up to date before the event, so a sink that asks for
// positions gets the new ones. While updates are locked the event still fires, but the format
// notice is held back.
void TextView::Changed()
{
    Refresh();
    Fire(event::Change);
    if (!lockUpdate)
        NotifyFormat();
}

void TextView::Refresh()
{
    // While updates are locked the view waits: the unlock shows everything at once.
    if (lockUpdate) {
        m_refreshPending = true;
        return;
    }
    m_refreshPending = false;
    // The order matters: the scroll range needs the new page count, scrolling needs the range, and
    // the caret's place in the window needs the final scroll offset.
    EnsureLaidOut();
    UpdateScrollBars();
    ScrollToCaret();
    UpdateCaret();
    Invalidate();
}

void TextView::NotifyFormat()
{
    if (bars)
        bars->SelectionChanged(*this);
    Fire(event::FormatChanged);
}

void TextView::Invalidate()
{
    // Without erasing, since OnPaint redraws everything.
    if (m_window && !lockUpdate)
        InvalidateRect(m_window, nullptr, FALSE);
}

// Painting

void TextView::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_window, &paint);
    RECT client;
    GetClientRect(m_window, &client);
    const HDC memory = CreateCompatibleDC(dc);
    // A window of no width or height still gets a bitmap of one pixel, because one without size
    // could not be drawn on.
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
    const HGDIOBJ old = SelectObject(memory, bitmap);
    RenderPage(memory, -1, true);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(m_window, &paint);
}

// Draws either the visible part of all pages for the window or the single page onlyPage for a
// printer. Both use twips as logical units and differ only in mapping and decoration, so
// PaintStory serves both. The device context is saved at the start and restored at the end, so its
// mapping does not leak to the caller.
void TextView::RenderPage(HDC dc, int onlyPage, bool screen)
{
    EnsureLaidOut();
    const PageSetup& setup = m_document.page;
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    if (screen) {
        RECT client{};
        GetClientRect(m_window, &client);
        const HBRUSH background = CreateSolidBrush(viewMode == 2 ? RGB(160, 160, 168) : backColor);
        FillRect(dc, &client, background);
        DeleteObject(background);
        const int dpi = GetDeviceCaps(dc, LOGPIXELSY) > 0 ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        const HDC screenDc = GetDC(nullptr);
        const int screenDpi = GetDeviceCaps(screenDc, LOGPIXELSY);
        ReleaseDC(nullptr, screenDc);
        (void)dpi;
        // Both extents carry the factor 100 so that the zoom can enter as a whole number. At 96
        // dpi and 150 per cent, 144000 twips map to 14400 pixels, 10 twips to a pixel, which
        // agrees with Scale.
        SetWindowExtEx(dc, 1440 * 100, 1440 * 100, nullptr);
        SetViewportExtEx(dc, screenDpi * std::clamp(zoom, 10, 400), screenDpi * std::clamp(zoom, 10, 400), nullptr);
        // Makes x = 0 the left edge of the page and y = 0 the top of the whole run of pages, so
        // the code below needs no scroll offsets.
        SetWindowOrgEx(dc, scrollX - PageLeft(), scrollY, nullptr);
        // Skips the pages above the window. With a page height of 15840 and scrollY 20000 this is
        // 19700 / 16140 = 1, the second page.
        const int first = std::max(0, (scrollY - kPageGap) / (setup.height + kPageGap));
        const int visible = static_cast<int>(client.bottom / Scale());
        for (int page = first; page < m_layouts[0]->PageCount() && PageTop(page) < scrollY + visible; ++page) {
            const int top = PageTop(page);
            // View mode 2 shows sheets with a shadow, header and footer; in the other modes the
            // text runs on, with a dotted line between pages.
            if (viewMode == 2) {
                const HBRUSH shadow = CreateSolidBrush(RGB(96, 96, 104));
                RECT back{60, top + 60, setup.width + 60, top + setup.height + 60};
                FillRect(dc, &back, shadow);
                DeleteObject(shadow);
                const HBRUSH paper = CreateSolidBrush(backColor);
                RECT sheet{0, top, setup.width, top + setup.height};
                FillRect(dc, &sheet, paper);
                DeleteObject(paper);
            } else if (page > 0) {
                const HPEN pen = CreatePen(PS_DOT, 0, RGB(128, 128, 128));
                const HGDIOBJ oldPen = SelectObject(dc, pen);
                MoveToEx(dc, -kPageGap, top - kPageGap / 2, nullptr);
                LineTo(dc, setup.width + kPageGap, top - kPageGap / 2);
                SelectObject(dc, oldPen);
                DeleteObject(pen);
            }
            PaintStory(dc, StoryId::Main, page, 0, top, true);
            if (m_document.headerFooter && viewMode == 2) {
                PaintStory(dc, StoryId::Header, page, 0, top, true);
                PaintStory(dc, StoryId::Footer, page, 0, top, true);
            }
        }
    } else {
        // Paper: the page fills the device at its own resolution, less the part it cannot print.
        const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
        const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
        SetWindowExtEx(dc, 1440, 1440, nullptr);
        SetViewportExtEx(dc, dpiX, dpiY, nullptr);
        POINT origin{};
        GetViewportOrgEx(dc, &origin);
        // A printer's origin is the corner of the printable area, not of the sheet. Moving it back
        // makes the margins count from the paper's edge: at 600 dpi with an offset of 100, a
        // margin of one inch lands at device position 500.
        SetViewportOrgEx(dc, origin.x - GetDeviceCaps(dc, PHYSICALOFFSETX),
                         origin.y - GetDeviceCaps(dc, PHYSICALOFFSETY), nullptr);
        PaintStory(dc, StoryId::Main, onlyPage, 0, 0, false);
        if (m_document.headerFooter) {
            PaintStory(dc, StoryId::Header, onlyPage, 0, 0, false);
            PaintStory(dc, StoryId::Footer, onlyPage, 0, 0, false);
        }
    }
    RestoreDC(dc, saved);
}

// Draws the lines of one story for one page, in runs of equal look, then the borders of table
// rows. dy is the top of the page in logical units: PageTop on the screen and 0 on paper.
void TextView::PaintStory(HDC dc, StoryId id, int page, int, int dy, bool screen)
{
    const Layout& layout = LayoutOf(id);
    const Story& story = m_document.story(id);
    const auto& lines = layout.Lines();
    if (lines.empty())
        return;
    const Selection s = m_selections[static_cast<int>(id)];
    // The selection shows only on the screen and in the active story; without the focus it shows
    // only if hideSelection is off.
    const bool showSelection = screen && id == m_active && s.Length() > 0 && (m_hasCaret || !hideSelection);
    const int selStart = s.Start();
    const int selEnd = s.Start() + s.Length();
    const int areaTop = dy + layout.AreaTop();
    int first = 0;
    int last = static_cast<int>(lines.size());
    // The main text draws the lines of this page only. Header and footer keep the full range, as
    // they repeat on each page.
    if (id == StoryId::Main) {
        first = layout.FirstLineOfPage(page);
        last = page + 1 < layout.PageCount() ? layout.FirstLineOfPage(page + 1) : last;
    }
    SetBkMode(dc, TRANSPARENT);
    // Text is placed by its baseline, so runs of different sizes on a line stand level.
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    std::vector<int> advances;
    // A page number field of a header or footer shows the number of the page it is drawn on, counted from the
    // number in its data.
    const auto pageNumberAt = [&](int position) -> const Field* {
        if (id == StoryId::Main)
            return nullptr;
        for (const Field& field : story.fields)
            if (field.type == 3 && position >= field.start && position < field.end)
                return &field;
        return nullptr;
    };
    for (int i = first; i < last; ++i) {
        const Line& line = lines[i];
        const int top = areaTop + line.top;
        const int baseline = top + line.baseline;
        int x = line.left;
        int run = line.start;
        while (run < line.end) {
            const Field* numbered = pageNumberAt(run);
            int next = run + 1;
            // A run ends at a change of format, an edge of the selection, a picture or the edge of
            // a page number field. It is therefore wholly selected or wholly not, and testing its
            // first character is enough.
            while (next < line.end && story.formats[next] == story.formats[run] && (next != selStart && next != selEnd)
                   && story.text[next] != ch::Object && pageNumberAt(next) == numbered)
                ++next;
            if (story.text[run] == ch::Object)
                next = run + 1;
            const CharFormat& f = m_document.format(story.formats[run]);
            const bool selected = showSelection && run >= selStart && run < selEnd;
            int width = 0;
            advances.clear();
            std::wstring text;
            for (int k = run; k < next; ++k) {
                // Justified lines widen their blanks; the other characters keep the width the
                // layout measured.
                int w = layout.Advance(k) + (line.justifyExtra && story.text[k] == L' ' ? line.justifyExtra : 0);
                width += w;
                wchar_t c = story.text[k];
                // Control characters turn into blanks and are not left out, so text and advances
                // keep the same count, which ExtTextOutW relies on below.
                if (c == ch::Paragraph || c == ch::LineBreak || c == ch::PageBreak || c == ch::CellEnd)
                    c = L' ';
                if (c == L'\t')
                    c = L' ';
                text += c;
                advances.push_back(w);
            }
            if (selected || f.back != kAutoColor) {
                const HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : f.back);
                RECT box{x, top, x + width, top + line.height};
                FillRect(dc, &box, brush);
                DeleteObject(brush);
            }
            if (f.object >= 0 && f.object < static_cast<int>(m_document.pictures().size())) {
                const Picture& picture = m_document.pictures()[f.object];
                // The scale is applied here, so a width of 3000 at 50 per cent draws 1500. The
                // picture stands on the baseline and grows upwards.
                const int w = picture.width * picture.scaleX / 100;
                const int h = picture.height * picture.scaleY / 100;
                DrawPicture(dc, picture, {x, baseline - h, x + w, baseline});
                if (selected || imageDisplayMode == 1) {
                    const HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
                    RECT box{x, baseline - h, x + w, baseline};
                    FrameRect(dc, &box, frame);
                    DeleteObject(frame);
                }
            } else {
                const HGDIOBJ old = SelectObject(dc, m_fonts.Get(f));
                const COLORREF color = selected                ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : f.color == kAutoColor ? RGB(0, 0, 0)
                                                               : f.color;
                SetTextColor(dc, color);
                // Ten times the half points is the font size in twips. A 12 point font has 24 half
                // points, 240 twips: raised text goes up by 80, lowered text down by 60.
                const int shift = f.baseline > 0   ? -f.sizeHalfPoints * 10 / 3
                                  : f.baseline < 0 ? f.sizeHalfPoints * 10 / 4
                                                   : 0;
                const auto draw = [&](int left) {
                    if (numbered) {
                        // The data gives the number of the first page: "5" shows 5 on page 0 and 7
                        // on page 2. Data that is not a positive number counts as 1. No advances
                        // are passed, because those belong to the stored text, whose digits may
                        // differ in count.
                        const int base = _wtoi(numbered->data.c_str());
                        const std::wstring number = std::to_wstring((base > 0 ? base : 1) + page);
                        ExtTextOutW(dc, left, baseline + shift, 0, nullptr, number.c_str(),
                                    static_cast<UINT>(number.size()), nullptr);
                    } else {
                        ExtTextOutW(dc, left, baseline + shift, 0, nullptr, text.c_str(),
                                    static_cast<UINT>(text.size()), advances.data());
                    }
                };
                draw(x);
                // A face whose bold keeps the regular strokes is drawn again beside itself, as bold.
                if (const int overstrike = m_fonts.Overstrike(f, dc))
                    draw(x + overstrike);
                SelectObject(dc, old);
            }
            x += width;
            run = next;
        }
        // A selected paragraph mark shows as a small block; control characters show the mark itself.
        if (line.end < story.Length() && story.text[line.end] == ch::Paragraph) {
            // The mark lies at line.end, outside the runs above, so its highlight is drawn
            // separately, 90 twips wide after the last run.
            if (showSelection && line.end >= selStart && line.end < selEnd) {
                const HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
                RECT box{x, top, x + 90, top + line.height};
                FillRect(dc, &box, brush);
                DeleteObject(brush);
            }
            if (controlChars && screen) {
                const HGDIOBJ old = SelectObject(dc, m_fonts.Get(m_document.format(story.formats[line.end])));
                SetTextColor(dc, RGB(96, 96, 200));
                ExtTextOutW(dc, x, baseline, 0, nullptr, L"\u00b6", 1, nullptr);
                SelectObject(dc, old);
            }
        }
    }
    // Table rows get their cell borders.
    const HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    for (int i = first; i < last; ++i) {
        const int paragraph = story.ParagraphAt(lines[i].start);
        const ParagraphFormat& format = story.paragraphs[paragraph];
        if (!format.IsTableRow()
            || (i > first && story.ParagraphAt(lines[i - 1].start) == paragraph && lines[i - 1].end != lines[i].start
                && lines[i - 1].top == lines[i].top))
            continue;
        // A row is drawn once, from its first line in this range; a row carried over from the page
        // before starts afresh at the first line here.
        if (i > first && story.ParagraphAt(lines[i - 1].start) == paragraph)
            continue;
        // Cells stand side by side with their own lines, so the tallest decides: cells ending at
        // 300 and 600 put the bottom border at 600.
        int bottom = areaTop + lines[i].top;
        for (int k = i; k < last && story.ParagraphAt(lines[k].start) == paragraph; ++k)
            bottom = std::max(bottom, areaTop + lines[k].top + lines[k].height);
        const int top = areaTop + lines[i].top;
        int left = m_document.page.marginLeft + format.leftIndent;
        MoveToEx(dc, left, top, nullptr);
        LineTo(dc, left, bottom);
        // Cell edges are measured from the row's left edge: with a margin of 1440, an indent of
        // 100 and a right edge of 4000 the line stands at 5540.
        for (int right : format.cellRight) {
            MoveToEx(dc, m_document.page.marginLeft + format.leftIndent + right, top, nullptr);
            LineTo(dc, m_document.page.marginLeft + format.leftIndent + right, bottom);
        }
        const int end = m_document.page.marginLeft + format.leftIndent + format.cellRight.back();
        MoveToEx(dc, left, top, nullptr);
        LineTo(dc, end, top);
        MoveToEx(dc, left, bottom, nullptr);
        LineTo(dc, end, bottom);
    }
    // The pen must be out of the device context before it can be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

} // namespace kz::wp
