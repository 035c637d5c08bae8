#pragma once

#include "platform/editcontrol/text_document.h"

#include <optional>

namespace kz::wed {

// The document with its selection, caret and undo history. It knows no window: it notes which
// lines changed, and the control collects that after each message.
class EditModel {
public:
    // Consecutive steps of one kind other than Single are undone together.
    enum class StepKind { Single, Typing, Erasing };

    struct Damage {
        int firstLine;
        int lastLine;
        bool linesMoved;
    };

    const TextDocument& Document() const { return m_document; }
    void SetText(std::wstring_view text);
    void SetLineData(int line, void* data) { m_document.SetLineData(line, data); }

    Position Caret() const { return m_caret; }
    Position Anchor() const { return m_anchor; }
    Span Selection() const;
    void Select(Position anchor, Position caret);
    void Select(Span span) { Select(span.start, span.end); }
    void MoveCaret(Position caret, bool extend = false) { Select(extend ? m_anchor : caret, caret); }

    // Lets the caret stand apart from the selection, as it does while text is dragged.
    void DetachCaret(Position caret) { m_caret = m_document.Clamp(caret); }
    void ReattachCaret() { m_caret = m_active; }

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Every Replace up to the next BeginStep belongs to one undo step. False when read-only.
    [[nodiscard]] bool BeginStep(StepKind kind = StepKind::Single);
    // Leaves the caret after the new text.
    Span Replace(Span span, std::wstring_view text);
    // One whole step; false when read-only.
    bool Edit(Span span, std::wstring_view text, StepKind kind = StepKind::Single);
    void EndStep() { m_openKind = StepKind::Single; }

    bool CanUndo() const { return !m_readOnly && !m_undo.empty(); }
    bool Undo() { return Replay(m_undo, m_redo); }
    bool Redo() { return Replay(m_redo, m_undo); }

    std::optional<Damage> TakeDamage();

private:
    struct Step {
        std::vector<TextDocument::Change> changes;
        Position anchor;
        Position caret;
    };

    TextDocument::Change Apply(Span span, Fragment fragment);
    bool Replay(std::vector<Step>& from, std::vector<Step>& to);
    void Place(Position anchor, Position caret);

    TextDocument m_document;
    Position m_anchor;
    Position m_active;
    Position m_caret;
    bool m_readOnly = false;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    StepKind m_openKind = StepKind::Single;
    std::optional<Step> m_pendingStep; // begun, but without a change so far
    std::optional<Damage> m_damage;
};

} // namespace kz::wed
