#pragma once

#include "painters/scriptviews/script_host.h"
#include "painters/scriptviews/view/hosted_editor.h"
#include "painters/scriptviews/view/text_change.h"

namespace kz {

class ScriptDocument;
class StopMarkers;

// Puts the edits of a script into the painter's undo history. A step is whatever has changed since the last one: a run
// of typing up to the next move of the caret, a deletion, or one command.
class EditHistory {
public:
    EditHistory(const ScriptHost& host, IVS_ViewWindow* view, const ScriptDocument& document, HostedEditor& editor,
                StopMarkers& stops);

    // The editor has been given this text; that is no step.
    void Restart(std::wstring text);
    // The script holds this text now. Undoing or redoing back to it leaves the editor unmodified; without one, the
    // text has yet to be compiled whatever it is.
    void SetStoredText(std::optional<std::wstring> text) { m_storedText = std::move(text); }
    // What the editor reports before it handles input.
    void AfterInput(UINT message, WPARAM key, bool hasSelection);
    // Ctrl+Z was released.
    void OnUndoKey();
    void CommitUndoRecord();
    // Runs an edit as a step of its own; undoing it puts the caret back where it was.
    void Record(const std::function<void()>& edit);
    // The same for what a list puts in at the caret; undone, the caret stays at the change.
    void RecordInsertion(const std::function<void()>& edit);

private:
    void Run(const std::function<void()>& edit);
    void Replay(const ScriptSelection& script, const TextChange& change, std::optional<size_t> caret);
    size_t CaretOffset() const;
    void MarkModifiedUnlessStored() const;

    const ScriptHost& m_host;
    IVS_ViewWindow* m_view;
    const ScriptDocument& m_document;
    HostedEditor& m_editor;
    StopMarkers& m_stops;

    std::wstring m_recordedText;
    std::optional<std::wstring> m_storedText;
    std::optional<size_t> m_stepStart; // where the caret was when a step that replaces text began
    bool m_typing = false;
    bool m_editorUndid = false;
};

} // namespace kz
