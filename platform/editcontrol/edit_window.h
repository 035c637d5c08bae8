#pragma once

#include "kz/editcontrol/edit_control.h"
#include "platform/editcontrol/colorizer.h"
#include "platform/editcontrol/keyboard_input.h"
#include "platform/editcontrol/mouse_input.h"
#include "platform/editcontrol/text_search.h"

namespace kz::wed {

// One "wedit" window. Message handlers only change the model and the viewport; Synchronize then
// repaints what changed and tells the owner, once per message.
class EditWindow {
public:
    static bool Register(HINSTANCE module);

    explicit EditWindow(HWND window) : m_window(window) {}

private:
    // Empty when the message is not of that handler's family.
    using Answer = std::optional<LRESULT>;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Answer OnQuery(UINT message, WPARAM wParam, LPARAM lParam);
    Answer OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer OnInput(UINT message, WPARAM wParam, LPARAM lParam);
    Answer OnSelectionMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Answer OnSettingMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void Synchronize();
    void InvalidateLines(int first, int last);
    void InvalidateSelectionChange(Span selection);
    void Invalidate() { InvalidateRect(m_window, nullptr, FALSE); }
    void Notify(int code) const;
    void Paint();
    void Draw(HDC dc, const RECT& area);
    void CreateSystemCaret();
    void RevealCaretIf(bool wanted);
    void SetFont(HFONT font);

    Span SpanOf(const Range& range) const;
    void SetText(std::wstring_view text);
    void SetSelection(int anchor, int caret);
    void PlaceCaret(Position position);
    void PlaceDropCaret(POINT screenPoint);
    void ScrollLineToTop(const TopLine& request);
    bool Edit(Span span, std::wstring_view text);
    bool CopySelection();
    void Paste();
    void RemoveLine(int line);
    void AddLine(const NewLine& request);
    LRESULT Load(const wchar_t* path);
    bool Insert(const wchar_t* path);

    LRESULT ReadSelection(DWORD* start, DWORD* end) const;
    LRESULT ReadLine(int line, wchar_t* buffer) const;
    bool ReadSelectionBounds(RECT& bounds) const;
    std::wstring_view LineOrEmpty(LPARAM line) const;
    Position PositionOrCaret(WPARAM offset) const;
    std::wstring WordAtScreenPoint(POINT point) const;
    std::wstring WordAtCaret() const;

    HWND m_window;
    EditModel m_model;
    const TextDocument& m_document = m_model.Document();
    Viewport m_viewport{m_window, m_document};
    Colorizer m_colorizer{m_document};
    TextSearch m_search{m_model};
    KeyboardInput m_keyboard{m_window, m_model, m_viewport};
    MouseInput m_mouse{m_window, m_model, m_viewport};

    NotifyTarget m_target{};
    HFONT m_givenFont = nullptr;
    bool m_modified = false;
    bool m_redraw = true;
    bool m_ownsCaret = false;
    std::optional<Span> m_rangeJustSelected;
    Span m_shownSelection;
    Position m_reportedCaret;
};

template <typename Record>
Record& RecordAt(LPARAM lParam)
{
    return *reinterpret_cast<Record*>(lParam);
}

inline const wchar_t* TextAt(LPARAM lParam)
{
    return lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
}

} // namespace kz::wed
