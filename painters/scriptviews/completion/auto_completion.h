#pragma once

#include "painters/scriptviews/completion/intellisense_helper.h"
#include "painters/scriptviews/view/hosted_editor.h"

namespace kz {

class EditHistory;
class PopupList;

// AutoScript in a script view: looks for what may follow the text at the caret, completes a single candidate in place,
// and otherwise opens a list that follows the typing until a row is chosen.
class AutoCompletion {
public:
    enum class Trigger { Pause, Command };

    AutoCompletion(const ScriptHost& host, HostedEditor& editor, EditHistory& history, PopupList& popup);

    // Reads the settings again.
    void ApplyOptions();
    CDS_IntelliSenseHelper& Helper() { return m_helper; }

    void FindCompletions(Trigger trigger);
    // Selects the row that the typing leads to, or closes the list when the caret has left the name.
    void FilterCompletionList();
    // True when the open list has taken the key.
    bool PreTranslateKey(UINT message, WPARAM key);

private:
    bool IsListOpen() const;
    void CollectCandidates(const CaretLine& caret, Trigger trigger);
    std::wstring RowText(const CompletionItem& item) const;
    void ShowCompletionList();
    void InsertCompletionItem(const CompletionItem& item, bool selectInserted = false);

    HostedEditor& m_editor;
    EditHistory& m_history;
    PopupList& m_popup;
    CompletionOptions m_options;
    CDS_IntelliSenseHelper m_helper;

    CompletionItems m_candidates;
    int m_line = 0;
    size_t m_nameColumn = 0; // where the name that is being completed starts
    bool m_tookLastKey = false;
};

} // namespace kz
