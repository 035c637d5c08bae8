#pragma once

// The word processor's text window: shows the document's pages, keeps caret and selection, and edits by keyboard,
// mouse and clipboard. The control's properties and methods (text_control.cpp) work through the same operations.

#include "platform/wordproc/document.h"
#include "platform/wordproc/layout.h"

#include <functional>
#include <memory>

namespace kz::wp {

class BarLink;

// Events the window reports to its control; the ids are those of the control's event interface.
namespace event {
constexpr int Change = 1;
constexpr int FormatChanged = 53;
constexpr int Click = -600;
constexpr int MouseDown = -605;
constexpr int MouseMove = -606;
constexpr int MouseUp = -607;
constexpr int FieldEntered = 11;
constexpr int FieldLeft = 30;
constexpr int ObjectKind = 14;
constexpr int HeaderFooterShown = 49;
constexpr int Error = -608;
} // namespace event

// Parts of a document as the control numbers them.
namespace part {
constexpr int Header = 1;
constexpr int Footer = 4;
constexpr int Main = 16;
} // namespace part

struct Selection {
    int anchor = 0;
    int caret = 0;
    int Start() const { return std::min(anchor, caret); }
    int Length() const { return std::abs(caret - anchor); }
};

class TextView {
public:
    using EventSink = std::function<void(int id, std::span<const int> arguments)>;

    TextView();
    ~TextView();
    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;

    bool Create(HWND parent, const RECT& bounds);
    void Destroy();
    HWND Window() const { return m_window; }
    void SetEventSink(EventSink sink) { m_sink = std::move(sink); }

    Document& document() { return m_document; }
    StoryId Active() const { return m_active; }
    Story& ActiveStory() { return m_document.story(m_active); }
    Layout& LayoutOf(StoryId id) { return *m_layouts[static_cast<int>(id)]; }
    Layout& ActiveLayout() { return LayoutOf(m_active); }

    // Selection and caret of the active part.
    Selection& selection() { return m_selections[static_cast<int>(m_active)]; }
    void Select(int start, int length);
    void SetCaret(int position, bool extend);
    std::wstring SelectedText();
    int PartAtInput() const;
    // Makes a part current: 0 leaves header and footer. False when the document has no such part.
    bool SelectPart(int number, bool activate);

    // Editing, each one undo step.
    void ReplaceSelection(const Fragment& fragment);
    void ReplaceSelectionText(std::wstring_view text);
    void DeleteSelection();
    void TypeCharacter(wchar_t c);
    bool ReadOnly() const { return editMode != 0; }

    // Character formats apply to the selection, or to the caret's next characters without one; without
    // FormatSelection, they apply to the whole document.
    CharFormat CurrentFormat();
    void ApplyFormat(const std::function<void(CharFormat&)>& change);
    ParagraphFormat CurrentParagraph();
    void ApplyParagraph(const std::function<void(ParagraphFormat&)>& change);
    bool formatSelection = true;

    // Clipboard: 1 cut, 2 copy, 3 paste, 4 delete.
    bool Clip(int operation);
    bool CanPaste() const;

    bool Undo();
    bool Redo();

    // Finds from a position (-1: the caret) with flags 1 upwards, 4 match case; selects the match.
    int Find(std::wstring_view text, int from, int flags);

    // Loading and saving: 1 ANSI text, 4 HTML, 5 RTF, 6 Unicode text.
    bool LoadData(const std::string& bytes, const std::wstring& wide, int format, bool intoSelection);
    bool SaveData(int format, bool selectionOnly, std::string& bytes, std::wstring& wide);
    int InsertPicture(const std::wstring& path, int position, int scaleX, int scaleY);
    void Reset();

    // Fields of the active part.
    int currentField = 0;
    Field* CurrentField();
    int InsertField(std::wstring_view text);
    void SetFieldText(Field& field, std::wstring_view text);
    int FieldAtCaret();

    // Page, line within the page (both from 1) and column (from 0) of the caret.
    std::array<int, 3> InputPosition();
    void SetInputPosition(int page, int line, int column);

    // Prints one page (from 0) of the document into a device context at its own resolution.
    void RenderPage(HDC dc, int page, bool screen);

    // The document changed: lay out, show, and tell the container.
    void Changed();
    // Only the view changed.
    void Refresh();
    bool RefreshPending() const { return m_refreshPending; }
    void Invalidate();
    void EnsureLaidOut();
    void ScrollToCaret();
    // The laid-out line that holds the caret, or null; `page` is the page it shows on, 0 outside the main story.
    const Line* CaretLine(int& page);

    // View settings that the control's properties read and write.
    int viewMode = 0;
    int zoom = 100;
    int editMode = 0;
    bool controlChars = false;
    bool hideSelection = true;
    bool lockUpdate = false;
    int scrollBars = 2;
    int backStyle = 1;
    COLORREF backColor = RGB(255, 255, 255);
    int borderStyle = 1;
    int scrollX = 0; // twips
    int scrollY = 0;
    int imageDisplayMode = 0;
    int mousePointer = 0;
    bool fieldChangeable = true;
    bool fieldDeletable = true;
    int wordWrapMode = 1;

    BarLink* bars = nullptr;

    // Pixels of the window from the left of the page, in twips; for the ruler.
    int WindowXOfPageX(int x) const;
    double PixelsPerTwip() const { return Scale(); }

    void NotifyFormat();
    void Fire(int id, std::initializer_list<int> arguments = {});

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnKey(WPARAM key);
    void OnChar(wchar_t c);
    void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void OnScroll(int bar, WPARAM wParam);
    void UpdateScrollBars();
    void UpdateCaret();

    // Screen geometry: twips of document space to the window's pixels.
    double Scale() const;
    int PageTop(int page) const;
    int PageLeft() const;
    int TotalHeight() const;
    POINT ToScreen(int page, int x, int y) const;
    bool HitTest(POINT point, StoryId& story, int& position);
    void MoveLine(int direction, bool extend);
    void MovePage(int direction, bool extend);
    // After an undo or a redo: the caret where the step left it, in the story it changed; false when there was none.
    bool ShowStep(StoryId story, int caret);
    int WordStart(int position) const;
    int WordEnd(int position) const;
    int Step(int position, int direction) const;
    void PaintStory(HDC dc, StoryId id, int page, int dx, int dy, bool screen);
    void CheckFieldAtCaret();
    void FocusActivePart();
    static LRESULT CALLBACK PartProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CheckObjectAtSelection();

    HWND m_window = nullptr;
    HWND m_partWindows[2] = {}; // header, footer
    Document m_document;
    Fonts m_fonts;
    std::unique_ptr<Layout> m_layouts[kStoryCount];
    StoryId m_active = StoryId::Main;
    Selection m_selections[kStoryCount];
    std::optional<CharFormat> m_pending;
    EventSink m_sink;
    unsigned m_laidOut = ~0u;
    int m_preferredX = -1;
    bool m_dragging = false;
    bool m_hasCaret = false;
    int m_lastField = 0;
    int m_lastObject = 0;
    bool m_refreshPending = false;
    int m_shownBars = -1;
};

} // namespace kz::wp
