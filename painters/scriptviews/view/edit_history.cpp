#include "painters/scriptviews/view/edit_history.h"

#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/view/script_document.h"
#include "painters/scriptviews/view/stop_markers.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

bool IsModifierKey(WPARAM key)
{
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL;
}

bool ControlHeld()
{
    return IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU);
}

bool MovesCaret(WPARAM key)
{
    return key >= VK_PRIOR && key <= VK_DOWN;
}

// Keys that move the caret, and those whose edit is a step of its own: Delete, cutting and pasting, and the editor's
// own undo and redo. Copying and the Insert key change no text and leave a run of typing open.
bool EndsTyping(WPARAM key)
{
    const bool pastes = key == VK_INSERT && IsKeyDown(VK_SHIFT);
    return MovesCaret(key) || key == VK_DELETE || pastes
           || (ControlHeld() && (key == 'V' || key == 'X' || key == 'Z' || key == 'Y'));
}

// A key that deletes, cuts, pastes or types over a selection begins a step that puts the caret back where it was
// when it is undone.
bool ReplacesText(WPARAM key, bool types, bool hasSelection)
{
    const bool editorHistory = ControlHeld() && (key == 'Z' || key == 'Y');
    return !MovesCaret(key) && !editorHistory && (!types || hasSelection);
}

} // namespace

EditHistory::EditHistory(const ScriptHost& host, IVS_ViewWindow* view, const ScriptDocument& document,
                         HostedEditor& editor, StopMarkers& stops)
    : m_host(host), m_view(view), m_document(document), m_editor(editor), m_stops(stops)
{
}

void EditHistory::Restart(std::wstring text)
{
    m_recordedText = std::move(text);
    m_typing = false;
    m_stepStart.reset();
}

void EditHistory::AfterInput(UINT message, WPARAM key, bool hasSelection)
{
    const bool isKey = message == WM_KEYDOWN;
    if (isKey && IsModifierKey(key))
        return;
    const bool types = message == WM_CHAR ? key >= L' ' || m_typing : isKey && !EndsTyping(key);
    if (!types || !m_typing || (isKey && hasSelection))
        CommitUndoRecord();
    // Message 0 comes before and after the editor replaces text itself, as a drag does.
    if (message == 0 || (isKey && ReplacesText(key, types, hasSelection)))
        m_stepStart = CaretOffset();
    m_typing = types;
    m_editorUndid = m_editorUndid || (isKey && key == 'Z' && !types);
}

// The editor's own undo knows nothing of the painter's history, whose steps then no longer fit the text. A key that
// found nothing to undo leaves the text as the last step recorded it, and the history stands.
void EditHistory::OnUndoKey()
{
    if (!std::exchange(m_editorUndid, false))
        return;
    MarkModifiedUnlessStored();
    if (m_editor.Text() == m_recordedText)
        return;
    Restart(m_editor.Text());
    m_host.ClearUndo();
}

void EditHistory::CommitUndoRecord()
{
    std::wstring text = m_editor.Text();
    const TextChange change = TextChange::Between(m_recordedText, text);
    const std::optional<size_t> start = m_stepStart;
    Restart(std::move(text));
    if (change.IsEmpty())
        return;
    const ScriptSelection script = m_document.Selection();
    m_host.RecordUndo(
        m_view, LoadText(text::UndoScriptChange), [=, this] { Replay(script, change.Reversed(), start); },
        [=, this] { Replay(script, change, std::nullopt); });
}

void EditHistory::Record(const std::function<void()>& edit)
{
    CommitUndoRecord();
    m_stepStart = CaretOffset();
    Run(edit);
}

void EditHistory::RecordInsertion(const std::function<void()>& edit)
{
    CommitUndoRecord();
    Run(edit);
}

void EditHistory::Run(const std::function<void()>& edit)
{
    const int lines = m_editor.LineCount();
    edit();
    // Lines that were rewritten in place have lost their markers, but not their stops.
    if (m_editor.LineCount() == lines)
        m_stops.Redraw();
    else
        m_stops.Renumber();
    CommitUndoRecord();
}

void EditHistory::Replay(const ScriptSelection& script, const TextChange& change, std::optional<size_t> caret)
{
    if (!m_document.Is(script) || m_editor.Text() != m_recordedText || !change.Fits(m_recordedText))
        return m_host.ClearUndo();
    RecordInsertion([&] {
        m_editor.Replace({change.position, change.position + change.removed.size()}, change.inserted);
    });
    // Placed without taking the focus: the script may be undone from another view of the painter.
    if (caret)
        m_editor.Select({*caret, *caret});
    MarkModifiedUnlessStored();
}

// Where the caret is in the text last recorded, which a step's undo puts back.
size_t EditHistory::CaretOffset() const
{
    const CaretLine caret = m_editor.Caret();
    size_t lineStart = 0;
    for (int line = 0; line < caret.number; ++line) {
        const size_t lineEnd = m_recordedText.find(L'\n', lineStart);
        if (lineEnd == std::wstring::npos)
            break;
        lineStart = lineEnd + 1;
    }
    return std::min(lineStart + caret.column, m_recordedText.size());
}

void EditHistory::MarkModifiedUnlessStored() const
{
    m_editor->SetModified(!m_storedText || m_editor.Text() != *m_storedText);
}

} // namespace kz
