#pragma once

#include "scripteditor/editor/navigation_contents.h"
#include "support/winbase/window.h"

#include <functional>

namespace kz {

// One drop-down list of the navigation bar, with the entries behind its texts. Without a window, which is how the
// lists are switched off, it holds nothing.
class CQN_ComboChild final : public KZWnd {
public:
    static constexpr int kNone = -1;
    // A pick that Escape took back.
    static constexpr int kCancelled = -2;

    CQN_ComboChild() { m_autoDelete = false; }

    void CreateIn(HWND bar, int id, bool ownerDrawn, HFONT font, TextId tip);
    void Destroy();

    void Fill(std::vector<ScriptEntry> entries);
    void Insert(int position, ScriptEntry entry);
    const std::vector<ScriptEntry>& Entries() const { return m_entries; }
    int Count() const { return static_cast<int>(m_entries.size()); }

    // The entry that counts as chosen; the user may be pointing at another one in the open list.
    int Selection() const { return m_selection; }
    // An empty entry when there is none.
    ScriptEntry Chosen() const { return m_selection != kNone ? m_entries[m_selection] : ScriptEntry{}; }
    // These answer whether there is such an entry. Only Select leaves the list without a selection.
    bool Select(int position);
    bool SelectFirst(const std::function<bool(const ScriptEntry&)>& matches);
    bool SelectText(const std::wstring& text);
    bool SelectScript(ScriptIndex script);
    bool SelectType(ClassHandle type);

    // The position that the user has picked, or kCancelled; after Escape the chosen one is shown again.
    int TakePick();
    // Until the next Select, a pick of the chosen entry counts as a choice.
    void Forget() { m_forgotten = true; }
    bool IsForgotten() const { return m_forgotten; }

    bool IsOpen() const { return Send(CB_GETDROPPEDSTATE); }
    // Opens it whatever it holds; the callers decide which lists may open.
    void Open();
    void Close() { Send(CB_SHOWDROPDOWN, FALSE); }
    // The tip shows where the pointer rests, which in an open list is over its rows and scroll bar.
    void ShowTip(bool show);
    bool IsEnabled() const { return IsWindowEnabled(m_window); }
    void Enable(bool enable) { EnableWindow(m_window, enable); }

private:
    // An open list is wide enough for its longest row, however narrow the closed one is.
    void FitOpenWidth() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    std::vector<ScriptEntry> m_entries;
    int m_selection = kNone;
    bool m_cancelled = false;
    bool m_forgotten = false;
    HWND m_tip = nullptr;
    std::wstring m_tipText;
};

} // namespace kz
