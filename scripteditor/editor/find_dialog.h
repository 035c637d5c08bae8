#pragma once

#include "scripteditor/editor/edit_control.h"
#include "scripteditor/editor/search_history.h"
#include "support/winbase/dialog.h"

#include <optional>

namespace kz {

enum class FindMode { Find, Replace };

struct SearchTexts {
    std::wstring search;
    std::wstring replacement;
};

// Whose text a find dialog searches.
class FindTarget {
public:
    virtual EditControl Control() const = 0;
    virtual void OnFindDialogClosed() = 0;
    // The debugger's dialog is always modeless and opaque, opens in the middle of its owner each time and tells the
    // control that a search begins there; it always starts forward, and a text searched again keeps its place in the
    // list.
    virtual bool IsDebugger() const { return false; }

protected:
    ~FindTarget() = default;
};

// The modeless Find or Replace dialog. It keeps its options when its window closes, for FindNext.
class PEFindDialog : public KZDialog {
public:
    PEFindDialog(tagThis* context, FindTarget& target, FindMode mode, SearchTexts& texts);
    ~PEFindDialog() override { Dismiss(); }

    FindMode Mode() const { return m_mode; }
    void Open();
    bool Close(); // false when it had no window
    bool FindNext();

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit();
    bool OnCommand(int id, int code);
    void OnMove() const;
    void OnActivate(bool active) const;
    void EnableButtons(bool hasText) const;
    void ReadControls();
    bool ReplaceAndFindNext();
    void ReplaceAll();
    void SaveAndClose();
    bool Dismiss();
    SearchHistory History(int combo) const;

    FindTarget& m_target;
    FindMode m_mode;
    SearchTexts& m_texts;
    WPARAM m_flags = wed::search::IgnoreCase | wed::search::Wrap;
    std::optional<EditControl::Selection> m_lastMatch;
    bool m_modal = false;
};

} // namespace kz
