#include "platform/devservices/properties/cell_editors.h"

#include "kz/runtime/commands.h"
#include "platform/devservices/flat_look.h"
#include "platform/devservices/properties/row_painter.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <set>

namespace kz {
namespace {

// The list has closed, and the control is free to be hidden. wParam tells whether a choice was made.
constexpr UINT kFinishMessage = WM_APP + 1;
constexpr int kMostVisibleChoices = 14;

HWND CreateEditor(const wchar_t* className, DWORD style, HWND parent)
{
    const HWND window =
        CreateWindowExW(0, className, nullptr, WS_CHILD | style, 0, 0, 0, 0, parent, nullptr, ThisModule(), nullptr);
    SendMessageW(window, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
    return window;
}

void Hide(HWND editor)
{
    if (GetFocus() == editor)
        SetFocus(GetParent(editor));
    ShowWindow(editor, SW_HIDE);
}

std::vector<Choice> InstalledFonts()
{
    std::set<std::wstring, LessNoCase> names;
    LOGFONTW all{.lfCharSet = DEFAULT_CHARSET};
    const FONTENUMPROCW collect = [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) CALLBACK {
        // The others are the same fonts turned for vertical writing.
        if (font->lfFaceName[0] != L'@')
            FromParam<decltype(names)>(data)->emplace(font->lfFaceName);
        return 1;
    };
    EnumFontFamiliesExW(WindowDC(nullptr), &all, collect, AsParam(&names), 0);
    std::vector<Choice> choices;
    for (const std::wstring& name : names)
        choices.push_back({name, name});
    return choices;
}

} // namespace

TextEditor::TextEditor(EditorOwner& owner, HWND parent) : m_owner(owner)
{
    m_autoDelete = false;
    Subclass(CreateEditor(WC_EDITW, ES_AUTOHSCROLL, parent));
    SendMessageW(Window(), EM_SETMARGINS, EC_LEFTMARGIN, 0);
}

void TextEditor::Open(const RECT& cell, const std::wstring& text, size_t maxLength)
{
    m_original = text;
    m_open = true;
    SetWindowTextW(Window(), text.c_str());
    SendMessageW(Window(), EM_SETLIMITTEXT, maxLength, 0);
    Place(cell);
    ShowWindow(Window(), SW_SHOW);
    SetFocus(Window());
    SendMessageW(Window(), EM_SETSEL, 0, -1);
}

void TextEditor::Place(const RECT& cell) const
{
    const long top = (cell.top + cell.bottom - look::TextHeight()) / 2;
    MoveTo(Window(), {cell.left, top, cell.right, cell.bottom});
}

std::optional<std::wstring> TextEditor::Close()
{
    if (!std::exchange(m_open, false))
        return std::nullopt;
    const std::wstring text = WindowText(Window());
    Hide(Window());
    return text == m_original ? std::nullopt : std::optional(text);
}

LRESULT TextEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto key = static_cast<UINT>(wParam);
    switch (message) {
    case msg::ClaimKey: return ClaimsKey(key);
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_HASSETSEL;
    case WM_KILLFOCUS: {
        const LRESULT result = KZWnd::WindowProc(message, wParam, lParam);
        if (m_open)
            m_owner.OnEditorKey(0);
        return result;
    }
    case WM_CHAR:
        if (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB)
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (key != VK_DOWN)
            break;
        m_owner.OnEditorKey(VK_F4);
        return 0;
    case WM_KEYDOWN:
        if (key == 'A' && IsKeyDown(VK_CONTROL))
            return SendMessageW(Window(), EM_SETSEL, 0, -1);
        if (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB && key != VK_UP && key != VK_DOWN && key != VK_F4)
            break;
        m_owner.OnEditorKey(key);
        return 0;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

// A shortcut such as Ctrl+S is to find the typed value in place.
bool TextEditor::ClaimsKey(UINT key) const
{
    const bool shortcut = IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU) && key >= '0' && key <= 'Z';
    const bool editing = std::wstring_view(L"ACVXZ").find(static_cast<wchar_t>(key)) != std::wstring_view::npos;
    if (shortcut && !editing)
        m_owner.OnEditorInterrupted();
    return key == VK_ESCAPE || (shortcut && editing);
}

ChoiceEditor::ChoiceEditor(EditorOwner& owner, HWND parent) : m_owner(owner)
{
    m_autoDelete = false;
    Subclass(CreateEditor(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL, parent));
    SendMessageW(Window(), CB_SETITEMHEIGHT, 0, look::TextHeight() + look::Scaled(4));
    SendMessageW(Window(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), look::TextHeight() + 1);
    SendMessageW(Window(), CB_SETMINVISIBLE, kMostVisibleChoices, 0);
}

void ChoiceEditor::Open(const RECT& cell, const Descriptor& descriptor, const std::wstring& value)
{
    m_choices = descriptor.style == RowStyle::FontName ? InstalledFonts() : descriptor.choices;
    m_shown = descriptor;
    if (descriptor.sorted)
        std::ranges::sort(m_choices, LessNoCase(), &Choice::text);
    SendMessageW(Window(), CB_RESETCONTENT, 0, 0);
    int widest = 0;
    for (const Choice& choice : m_choices) {
        const LRESULT index = SendMessageW(Window(), CB_ADDSTRING, 0, AsParam(choice.text.c_str()));
        if (EqualsNoCase(choice.value, value))
            SendMessageW(Window(), CB_SETCURSEL, index, 0);
        widest = std::max(widest, look::TextWidth(choice.text));
    }
    MoveTo(Window(), {cell.left, cell.top, cell.right, cell.bottom + kMostVisibleChoices * RowHeight()});
    SendMessageW(Window(), CB_SETDROPPEDWIDTH, widest + 2 * RowHeight(), 0);
    ShowWindow(Window(), SW_SHOW);
    SetFocus(Window());
    SendMessageW(Window(), CB_SHOWDROPDOWN, TRUE, 0);
    m_open = true;
}

void ChoiceEditor::Close()
{
    m_open = false;
    SendMessageW(Window(), CB_SHOWDROPDOWN, FALSE, 0);
    Hide(Window());
}

LRESULT ChoiceEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == msg::ClaimKey)
        return TRUE;
    const bool endsByKey = message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_TAB || wParam == VK_ESCAPE);
    if (message != kFinishMessage && !endsByKey)
        return KZWnd::WindowProc(message, wParam, lParam);
    if (endsByKey || !SendMessageW(Window(), CB_GETDROPPEDSTATE, 0, 0))
        Finish(endsByKey ? wParam != VK_ESCAPE : wParam);
    return 0;
}

bool ChoiceEditor::OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        const auto& item = *FromParam<DRAWITEMSTRUCT>(lParam);
        PaintChoice(item, item.itemID < m_choices.size() ? m_choices[item.itemID] : Choice(), m_shown);
    } else if (message == WM_COMMAND) {
        // Moving through the list by key reports a choice too; only one that has closed the list counts.
        const UINT notification = HIWORD(wParam);
        if (m_open && (notification == CBN_SELENDOK || notification == CBN_CLOSEUP || notification == CBN_KILLFOCUS))
            PostMessageW(Window(), kFinishMessage, notification == CBN_SELENDOK, 0);
    } else {
        return false;
    }
    *result = TRUE;
    return true;
}

void ChoiceEditor::Finish(bool accepted)
{
    if (!m_open)
        return;
    const auto index = static_cast<size_t>(SendMessageW(Window(), CB_GETCURSEL, 0, 0));
    const std::optional<Choice> choice =
        accepted && index < m_choices.size() ? std::optional(m_choices[index]) : std::nullopt;
    Close();
    m_owner.OnChoiceMade(choice ? &*choice : nullptr);
}

} // namespace kz
