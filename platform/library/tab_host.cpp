/*
 * Subclasses a tab control so that it answers a style message and can hide its labels while still
 * reporting them. While labels are hidden, the control itself holds empty texts and the real ones
 * sit in m_labels, in tab order; the item messages are intercepted to keep that list in step with
 * the tabs. The methods reach the control's own item handling through DefSubclassProc, past the
 * interception. The TabHost object is created on attaching and deletes itself when the window
 * goes.
 */
#include "platform/library/tab_host.h"

#include "kz/runtime/control_blocks.h"
#include "kz/runtime/window_host.h"
#include "support/text.h"
#include "support/window.h"

#include <commctrl.h>
#include <string>
#include <vector>

namespace kz {
namespace {

// The bits that a style message may switch on or off. The window's other style bits, WS_CHILD or
// WS_VISIBLE for instance, are carried over as they are.
constexpr DWORD kLayoutStyles =
    TCS_FIXEDWIDTH | TCS_MULTILINE | TCS_RAGGEDRIGHT | TCS_FOCUSONBUTTONDOWN | TCS_FORCELABELLEFT;

class TabHost {
public:
    static LRESULT CALLBACK Proc(HWND host, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
    {
        auto* self = reinterpret_cast<TabHost*>(data);
        switch (message) {
        case msg::TabSetStyle: self->SetStyle(host, static_cast<DWORD>(wParam)); return 0;
        // While the labels are shown, the control holds them itself and the item messages pass
        // through untouched.
        case TCM_INSERTITEMW:
            if (self->m_hidden)
                return self->InsertHidden(host, static_cast<int>(wParam), *FromParam<TCITEMW>(lParam));
            break;
        case TCM_GETITEMW:
            if (self->m_hidden)
                return self->GetHidden(host, static_cast<int>(wParam), *FromParam<TCITEMW>(lParam));
            break;
        case TCM_SETITEMW:
            if (self->m_hidden)
                return self->SetHidden(host, static_cast<int>(wParam), *FromParam<TCITEMW>(lParam));
            break;
        // The label goes before the control deletes its tab, while wParam still means the same tab
        // to both. A negative index arrives as a huge unsigned wParam and so fails the size test.
        case TCM_DELETEITEM:
            if (self->m_hidden && wParam < self->m_labels.size())
                self->m_labels.erase(self->m_labels.begin() + static_cast<ptrdiff_t>(wParam));
            break;
        // m_hidden is left as it is: tabs inserted after this still have their labels hidden and
        // start the list anew.
        case TCM_DELETEALLITEMS: self->m_labels.clear(); break;
        // The last message a window receives, so the object can end here. DefSubclassProc below
        // needs only the window and the message, nothing of self.
        case WM_NCDESTROY:
            RemoveWindowSubclass(host, Proc, 0);
            if (self->m_tips)
                DestroyWindow(self->m_tips);
            delete self;
            break;
        default: break;
        }
        return DefSubclassProc(host, message, wParam, lParam);
    }

private:
    // Reads the control's own text, which is empty while labels are hidden. The buffer takes 259
    // characters and the terminator, and stays empty if the control has no such tab.
    static std::wstring Label(HWND host, int index)
    {
        wchar_t text[260] = L"";
        TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = static_cast<int>(std::size(text))};
        DefSubclassProc(host, TCM_GETITEMW, index, AsParam(&item));
        return text;
    }

    // With TCIF_TEXT alone in the mask, the tab's image and parameter stay as they are.
    static void SetLabel(HWND host, int index, const wchar_t* label)
    {
        TCITEMW item{.mask = TCIF_TEXT, .pszText = const_cast<wchar_t*>(label)};
        DefSubclassProc(host, TCM_SETITEMW, index, AsParam(&item));
    }

    void SetStyle(HWND host, DWORD word)
    {
        const DWORD style = GetWindowLongW(host, GWL_STYLE);
        // A window with TCS_MULTILINE that gets a word with only TCS_FIXEDWIDTH loses the first,
        // gains the second and keeps all bits outside kLayoutStyles.
        const DWORD wanted = (style & ~kLayoutStyles) | (word & kLayoutStyles);
        if (wanted != style)
            SetWindowLongW(host, GWL_STYLE, static_cast<LONG>(wanted));
        // Labels come before tips, since ShowTips takes its texts from where the labels are by
        // then and measures tabs whose size depends on style and text.
        ShowLabels(host, !(word & tab_style::HideText));
        ShowTips(host, word & tab_style::GlintTips);
        InvalidateRect(host, nullptr, TRUE);
    }

    void ShowLabels(HWND host, bool shown)
    {
        // The labels are already in the wanted state. Hiding them a second time would read back
        // the empty texts and lose the real ones.
        if (shown != m_hidden)
            return;
        const int count = TabCtrl_GetItemCount(host);
        if (shown) {
            for (int index = 0; index < count && index < static_cast<int>(m_labels.size()); ++index)
                SetLabel(host, index, m_labels[index].c_str());
            m_labels.clear();
        } else {
            // m_labels is empty while labels are shown, so appending gives each label its tab's
            // index. Each is read before it is blanked.
            for (int index = 0; index < count; ++index) {
                m_labels.push_back(Label(host, index));
                SetLabel(host, index, L"");
            }
        }
        m_hidden = !shown;
    }

    // A tip over each tab, where the tabs stand now.
    void ShowTips(HWND host, bool shown)
    {
        // Each tool keeps a fixed rectangle and text, so the tips are built anew on every style
        // message.
        if (m_tips)
            DestroyWindow(m_tips);
        m_tips = nullptr;
        if (!shown)
            return;
        m_tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                                 0, 0, host, nullptr, nullptr, nullptr);
        for (int index = 0, count = TabCtrl_GetItemCount(host); index < count; ++index) {
            std::wstring label = !m_hidden ? Label(host, index) : index < std::ssize(m_labels) ? m_labels[index] : L"";
            // TTF_SUBCLASS lets the tip window watch the host's mouse messages itself. Without
            // TTF_IDISHWND, uId is a plain number, here the tab's index.
            TTTOOLINFOW tool{.cbSize = sizeof tool,
                             .uFlags = TTF_SUBCLASS,
                             .hwnd = host,
                             .uId = static_cast<UINT_PTR>(index),
                             .lpszText = label.data()};
            TabCtrl_GetItemRect(host, index, &tool.rect);
            SendMessageW(m_tips, TTM_ADDTOOLW, 0, AsParam(&tool));
        }
    }

    // The item is a copy, so blanking its text leaves the caller's structure alone.
    LRESULT InsertHidden(HWND host, int index, TCITEMW item)
    {
        const std::wstring label = item.mask & TCIF_TEXT && item.pszText ? item.pszText : L"";
        item.pszText = const_cast<wchar_t*>(L"");
        const LRESULT at = DefSubclassProc(host, TCM_INSERTITEMW, index, AsParam(&item));
        // The control's answer, not the index asked for, says where the tab went; -1 means failure
        // and leaves the list as it was. The position is held to the list's end: 5 with two labels
        // becomes 2.
        if (at >= 0)
            m_labels.insert(m_labels.begin() + std::min<ptrdiff_t>(at, std::ssize(m_labels)), label);
        return at;
    }

    // The control fills in the other fields first; its empty text is then overwritten with the
    // kept label. The copy is cut to the caller's buffer: with cchTextMax 4, "Window" comes back
    // as "Win".
    LRESULT GetHidden(HWND host, int index, TCITEMW& item) const
    {
        const LRESULT found = DefSubclassProc(host, TCM_GETITEMW, index, AsParam(&item));
        if (found && item.mask & TCIF_TEXT && item.pszText && item.cchTextMax > 0
            && index < static_cast<int>(m_labels.size()))
            lstrcpynW(item.pszText, m_labels[index].c_str(), item.cchTextMax);
        return found;
    }

    // A new text goes into the list while the control gets an empty one. An item without TCIF_TEXT
    // passes on unchanged.
    LRESULT SetHidden(HWND host, int index, TCITEMW item)
    {
        if (item.mask & TCIF_TEXT && index < static_cast<int>(m_labels.size())) {
            m_labels[index] = OrEmpty(item.pszText);
            item.pszText = const_cast<wchar_t*>(L"");
        }
        return DefSubclassProc(host, TCM_SETITEMW, index, AsParam(&item));
    }

    std::vector<std::wstring> m_labels; // while they are hidden
    bool m_hidden = false;
    // Owned here: ShowTips replaces it, and WM_NCDESTROY destroys it. Null while no tips are
    // shown.
    HWND m_tips = nullptr;
};

} // namespace

// Call this once for a window: Proc and the id 0 together name the subclass, and a second call
// would only replace its data pointer.
void AttachTabHost(HWND host)
{
    SetWindowSubclass(host, TabHost::Proc, 0, reinterpret_cast<DWORD_PTR>(new TabHost));
}

} // namespace kz
