#pragma once

#include "painters/scriptviews/completion/completion_options.h"
#include "painters/scriptviews/completion/intellisense_helper.h"
#include "painters/scriptviews/completion/member_catalog.h"
#include "painters/scriptviews/view/hosted_editor.h"

namespace kz {

class EditHistory;
class PopupList;
class ScriptHost;

// AutoScript in a script view: looks for what may follow the text at the caret, completes a single candidate in place,
// and otherwise opens a list that follows the typing until a row is chosen. The completion engine exists while
// AutoScript is on.
class AutoCompletion {
public:
    enum class Trigger { Pause, Command };

    AutoCompletion(const ScriptHost& host, HostedEditor& editor, EditHistory& history, PopupList& popup);
    ~AutoCompletion();

    // Reads the settings again.
    void ApplyOptions();
    // The shown script, of the main object or of one of its controls.
    void PointAt(ClassHandle object, ScriptIndex routine);
    enum class Change { Variables, Methods, Everything };
    // The object has gained or lost members, or another painter may have changed the application's.
    void MembersChanged(Change change = Change::Everything);
    // Reads ahead the script's local variables, which the first list would otherwise wait for.
    void Prepare(std::wstring_view script);

    void FindCompletions(Trigger trigger);
    // Selects the row that the typing leads to, or closes the list when the caret has left the name.
    void FilterCompletionList();
    // True when the open list has taken the key.
    bool PreTranslateKey(UINT message, WPARAM key);

private:
    bool IsListOpen() const;
    // Makes the engine when AutoScript is on and there is an object; forgets it when AutoScript is off.
    bool HasHelper();
    void ReleaseHelper();
    void Repoint();
    void CollectCandidates(const CaretLine& caret, Trigger trigger);
    void TakeCandidates(IKZ_List* list, std::wstring_view prefix, bool everything);
    std::wstring RowText(const CompletionItem& item) const;
    std::wstring InsertText(const CompletionItem& item, const CaretLine& caret) const;
    void ShowCompletionList();
    void InsertCompletionItem(const CompletionItem& item, bool selectInserted = false);

    const ScriptHost& m_host;
    HostedEditor& m_editor;
    EditHistory& m_history;
    PopupList& m_popup;
    CompletionOptions m_options;
    ComPtr<IKZ_IntelliSenseHelper> m_helper;
    ClassHandle m_object = kNoClass;
    ScriptIndex m_routine = kNoScript;

    CompletionItems m_candidates;
    int m_line = 0;
    size_t m_nameColumn = 0; // where the name that is being completed starts
    bool m_tookLastKey = false;
};

} // namespace kz
