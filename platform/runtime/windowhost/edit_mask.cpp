#include "platform/runtime/windowhost/edit_mask.h"

#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "platform/runtime/windowhost/mask_format.h"
#include "support/clipboard.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kButtonId = 1;

class EditMask {
public:
    explicit EditMask(const ControlRecord& record)
        : m_window(record.window),
          m_resources(*record.resources),
          m_block(record.Block<EditBlock>()),
          m_format(m_block.mask.dataType, m_block.mask.mask.c_str())
    {
    }

    // Nothing for a message that the edit control is to handle.
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateButton() const;

private:
    struct Selection {
        DWORD first = 0;
        DWORD last = 0;
    };

    Selection Selected() const;
    void Show(const std::wstring& shown, size_t caret) const;
    void Type(std::wstring_view characters) const;
    void Erase(bool backwards) const;
    void Spin(int steps) const;
    void PlaceButton() const;
    void OnFocusLost() const;
    std::optional<LRESULT> OnCharacter(wchar_t character) const;
    std::optional<LRESULT> OnNotification(const NMHDR& header) const;

    HWND m_window;
    ControlResources& m_resources;
    const EditBlock& m_block;
    MaskFormat m_format;
};

EditMask::Selection EditMask::Selected() const
{
    Selection selection;
    SendMessageW(m_window, EM_GETSEL, AsParam(&selection.first), AsParam(&selection.last));
    return selection;
}

// As if the user had typed it: the control counts as modified and tells its parent.
void EditMask::Show(const std::wstring& shown, size_t caret) const
{
    SendMessageW(m_window, EM_SETSEL, 0, -1);
    SendMessageW(m_window, EM_REPLACESEL, FALSE, AsParam(shown.c_str()));
    SendMessageW(m_window, EM_SETSEL, caret, caret);
}

void EditMask::Type(std::wstring_view characters) const
{
    const HWND window = m_window;
    const bool autoSkip = m_block.mask.autoSkip;
    std::wstring shown = WindowText(window);
    const Selection selection = Selected();
    m_format.Erase(shown, selection.first, selection.last);
    size_t caret = selection.first;
    for (const wchar_t character : characters)
        caret = m_format.Type(shown, caret, character).value_or(caret);
    if (caret == selection.first) {
        MessageBeep(MB_OK);
        return;
    }
    const bool filled = m_format.NextPlace(caret) >= shown.size();
    Show(shown, caret);
    if (filled && autoSkip)
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(0, kMaskFilledNotification), AsParam(window));
}

void EditMask::Erase(bool backwards) const
{
    Selection selection = Selected();
    if (selection.first == selection.last) {
        selection.first = static_cast<DWORD>(backwards ? m_format.PreviousPlace(selection.first)
                                                       : m_format.NextPlace(selection.first));
        selection.last = selection.first + 1;
    }
    std::wstring shown = WindowText(m_window);
    m_format.Erase(shown, selection.first, selection.last);
    Show(shown, selection.first);
}

// Steps through the code table, whose entries are "shown text<tab>value" between slashes, or through the numbers.
void EditMask::Spin(int steps) const
{
    const MaskSettings& mask = m_block.mask;
    const std::wstring shown = WindowText(m_window);
    if (std::vector<std::wstring> entries = Split(mask.displayData.c_str(), L'/');
        mask.useCodeTable && !entries.empty()) {
        std::erase(entries, L"");
        for (std::wstring& entry : entries)
            entry = m_format.Apply(entry.substr(0, entry.find(L'\t')));
        const auto count = std::ssize(entries);
        const auto current = std::ranges::find(entries, shown) - entries.begin();
        if (count > 0)
            Show(entries[current == count ? 0 : (current + steps % count + count) % count], 0);
    } else if (m_format.IsNumber()) {
        double number = MaskFormat::ParseNumber(shown) + steps * (mask.increment != 0 ? mask.increment : 1);
        const std::vector<std::wstring> limits = Split(mask.minMax.c_str(), L'~');
        if (limits.size() > 1 && !limits[1].empty())
            number = std::min(number, MaskFormat::ParseNumber(limits[1]));
        if (!limits.empty() && !limits[0].empty())
            number = std::max(number, MaskFormat::ParseNumber(limits[0]));
        Show(m_format.FormatNumber(number), 0);
    }
}

void EditMask::CreateButton() const
{
    const MaskSettings& mask = m_block.mask;
    DestroyWindow(GetDlgItem(m_window, kButtonId));
    if (mask.spin || mask.dropDownCalendar) {
        // A date picker that is no wider than its button serves as the calendar.
        const HWND button =
            CreateWindowW(mask.spin ? UPDOWN_CLASSW : DATETIMEPICK_CLASSW, nullptr,
                          WS_CHILD | WS_VISIBLE | (!mask.spin && mask.dropDownRight ? DTS_RIGHTALIGN : 0), 0, 0, 0, 0,
                          m_window, FromParam<HMENU__>(kButtonId), nullptr, nullptr);
        if (mask.spin) {
            SendMessageW(button, UDM_SETRANGE32, -1, 1);
        } else {
            DateTime_SetFormat(button, L" ");
            SetCalendarColors(button, DTM_SETMCCOLOR, mask.calendar);
        }
        SetWindowLongW(m_window, GWL_STYLE, GetWindowLongW(m_window, GWL_STYLE) | WS_CLIPCHILDREN);
    }
    PlaceButton();
}

void EditMask::PlaceButton() const
{
    const HWND button = GetDlgItem(m_window, kButtonId);
    const int width = button ? GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE) : 0;
    RECT area = ClientRect(m_window);
    area.left = area.right - width;
    if (button)
        MoveTo(button, area);
    SendMessageW(m_window, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, width));
}

void EditMask::OnFocusLost() const
{
    const std::wstring typed = WindowText(m_window);
    const bool valid = m_format.IsValid(typed);
    if (!valid)
        MessageBeep(MB_ICONWARNING);
    if (const std::wstring shown = valid ? m_format.Apply(typed) : m_resources.textAtFocus; shown != typed)
        Show(shown, 0);
}

std::optional<LRESULT> EditMask::OnCharacter(wchar_t character) const
{
    if (character == VK_RETURN || character == VK_TAB)
        return 0;
    if (m_format.HasPlaces() && character == VK_BACK)
        Erase(true);
    else if (character < L' ')
        return std::nullopt;
    else if (m_format.HasPlaces())
        Type({&character, 1});
    else if (m_format.IsNumber() && !wcschr(L"0123456789.-", character))
        MessageBeep(MB_OK);
    else
        return std::nullopt;
    return 0;
}

std::optional<LRESULT> EditMask::OnNotification(const NMHDR& header) const
{
    if (header.code == UDN_DELTAPOS) {
        SetFocus(m_window);
        Spin(reinterpret_cast<const NMUPDOWN&>(header).iDelta);
        return TRUE;
    }
    if (header.code == DTN_DATETIMECHANGE)
        Show(m_format.FormatDate(reinterpret_cast<const NMDATETIMECHANGE&>(header).st), 0);
    if (header.code == DTN_CLOSEUP)
        SetFocus(m_window);
    return std::nullopt;
}

std::optional<LRESULT> EditMask::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        return CallWindowProcW(g_baseEditProc, m_window, message, 0,
                               AsParam(m_format.Apply(OrEmpty(FromParam<const wchar_t>(lParam))).c_str()));
    case WM_SIZE: PlaceButton(); return std::nullopt;
    case WM_SETFOCUS: m_resources.textAtFocus = WindowText(m_window); return std::nullopt;
    }
    if (m_block.displayOnly)
        return std::nullopt;

    const bool erases = message == WM_CLEAR || message == WM_CUT || (message == WM_KEYDOWN && wParam == VK_DELETE);
    if (m_format.HasPlaces() && (erases || message == WM_PASTE)) {
        if (message == WM_CUT)
            SendMessageW(m_window, WM_COPY, 0, 0);
        erases ? Erase(false) : Type(Clipboard(m_window).GetText().value_or(L""));
        return 0;
    }
    if (message == WM_KEYDOWN && m_block.mask.spin && (wParam == VK_UP || wParam == VK_DOWN)) {
        Spin(wParam == VK_UP ? 1 : -1);
        return 0;
    }
    switch (message) {
    case WM_CHAR: return OnCharacter(static_cast<wchar_t>(wParam));
    case WM_NOTIFY: return OnNotification(*FromParam<const NMHDR>(lParam));
    case WM_KILLFOCUS: OnFocusLost(); [[fallthrough]];
    default: return std::nullopt;
    }
}

bool MattersToMask(UINT message)
{
    constexpr UINT kMessages[] = {WM_SETTEXT, WM_SIZE,  WM_SETFOCUS, WM_KILLFOCUS, WM_CHAR,
                                  WM_KEYDOWN, WM_CLEAR, WM_CUT,      WM_PASTE,     WM_NOTIFY};
    return std::ranges::find(kMessages, message) != std::end(kMessages);
}

} // namespace

void RefreshEditMask(ControlRecord& record)
{
    if (!record.window)
        return;
    EditMask(record).CreateButton();
    SetWindowTextW(record.window, record.text.c_str());
}

LRESULT CALLBACK EditMaskProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const ControlRecord* record = MattersToMask(message) ? RecordOf(window) : nullptr) {
        if (const auto answer = EditMask(*record).OnMessage(message, wParam, lParam))
            return *answer;
    }
    return CallWindowProcW(g_baseEditProc, window, message, wParam, lParam);
}

} // namespace kz::vm
