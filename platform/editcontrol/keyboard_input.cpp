/*
 * Turns key presses and typed characters into shortcuts, caret moves and edits of the model. A key
 * press is offered to the shortcuts first, then to the caret moves and last to the editing keys,
 * so an earlier group hides a key from the later ones. Text arrives separately, one UTF-16 unit at
 * a time, which is why half a surrogate pair may have to wait between two calls.
 */
#include "platform/editcontrol/keyboard_input.h"

#include "platform/editcontrol/indenter.h"
#include "platform/editcontrol/text_motion.h"
#include "support/window.h"

#include <algorithm>
#include <utility>

namespace kz::wed {

namespace {

// Ctrl+Backspace also arrives as this character, after OnKeyDown has erased the word.
constexpr wchar_t kDeleteCharacter = 0x7F;

struct Shortcut {
    UINT key;
    bool control;
    bool shift;
    UINT message;
};

// The modifiers have to match exactly, so Ctrl+Shift+C does not copy.
constexpr Shortcut kShortcuts[] = {
    {'C', true, false, WM_COPY},      {VK_INSERT, true, false, WM_COPY}, {'X', true, false, WM_CUT},
    {VK_DELETE, false, true, WM_CUT}, {'V', true, false, WM_PASTE},      {VK_INSERT, false, true, WM_PASTE},
    {'Z', true, false, WM_UNDO},
};

} // namespace

bool KeyboardInput::OnKeyDown(UINT key)
{
    // AltGr arrives as Ctrl+Alt and types characters.
    const bool control = IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU);
    const bool shift = IsKeyDown(VK_SHIFT);
    // The answer is false so that the view stays put: bringing the caret into view could undo the
    // scrolling of Ctrl+Up.
    if (OnShortcut(key, control, shift))
        return false;
    if (const auto target = TargetOf(key, control, shift)) {
        m_model.MoveCaret(*target, shift);
        return true;
    }

    const TextDocument& document = m_model.Document();
    const Position caret = m_model.Caret();
    switch (key) {
    case VK_RETURN: BreakLine(); return true;
    case VK_BACK: Erase(control ? PreviousWord(document, caret) : PreviousCharacter(document, caret)); return true;
    case VK_DELETE: Erase(control ? NextWord(document, caret) : NextCharacter(document, caret)); return true;
    case 'Y': return control && m_model.Redo();
    default: return false;
    }
}

bool KeyboardInput::OnShortcut(UINT key, bool control, bool shift)
{
    for (const Shortcut& shortcut : kShortcuts) {
        if (shortcut.key == key && shortcut.control == control && shortcut.shift == shift) {
            SendMessageW(m_window, shortcut.message, 0, 0);
            return true;
        }
    }
    if (!control || shift)
        return false;
    switch (key) {
    case 'A': m_model.Select(m_model.Document().Whole()); return true;
    case VK_UP: m_viewport.ScrollBy(-1, 0); return true;
    case VK_DOWN: m_viewport.ScrollBy(1, 0); return true;
    default: return false;
    }
}

// Has side effects besides finding the target: the page keys scroll the view, and vertical moves
// set m_goal.
std::optional<Position> KeyboardInput::TargetOf(UINT key, bool control, bool shift)
{
    const TextDocument& document = m_model.Document();
    const Position caret = m_model.Caret();
    const Span selection = m_model.Selection();
    // Without Shift and Ctrl, Left and Right go to the start or end of a selection instead of one
    // character on from the caret.
    const bool collapse = !selection.Empty() && !shift;
    switch (key) {
    case VK_LEFT:
        return control    ? PreviousWord(document, caret)
               : collapse ? selection.start
                          : PreviousCharacter(document, caret);
    case VK_RIGHT:
        return control ? NextWord(document, caret) : collapse ? selection.end : NextCharacter(document, caret);
    case VK_UP: return MoveVertically(-1);
    case VK_DOWN: return MoveVertically(1);
    case VK_HOME: return control ? Position{} : LineStart();
    case VK_END: return control ? document.End() : document.LineEnd(caret.line);
    case VK_PRIOR:
    case VK_NEXT: {
        const int lines = (key == VK_NEXT ? 1 : -1) * m_viewport.LinesPerPage();
        m_viewport.ScrollBy(lines, 0);
        return MoveVertically(lines);
    }
    default: return std::nullopt;
    }
}

Position KeyboardInput::MoveVertically(int lines)
{
    const TextDocument& document = m_model.Document();
    const LineMetrics& metrics = m_viewport.Metrics();
    const Position caret = m_model.Caret();
    const int x =
        m_goal && m_goal->from == caret ? m_goal->x : metrics.XOf(document.LineText(caret.line), caret.column);
    const int line = std::clamp(caret.line + lines, 0, document.LineCount() - 1);
    m_goal = Goal{{line, metrics.NearestColumn(document.LineText(line), x)}, x};
    return m_goal->from;
}

// Home goes to the first word, and from there to column 0.
Position KeyboardInput::LineStart() const
{
    const Position caret = m_model.Caret();
    const int firstWord = static_cast<int>(Indentation(m_model.Document().LineText(caret.line)).size());
    // With four leading blanks, Home takes the caret from column 9 to 4, then to 0, then back to
    // 4.
    return {caret.line, caret.column == firstWord ? 0 : firstWord};
}

// The target may lie before or after the caret, so the two are put in order. If there is a
// selection, it is erased and the target is ignored.
void KeyboardInput::Erase(Position to)
{
    const Position caret = m_model.Caret();
    if (m_model.Selection().Empty())
        m_model.Edit({std::min(caret, to), std::max(caret, to)}, L"", EditModel::StepKind::Erasing);
    else
        m_model.Edit(m_model.Selection(), L"");
}

void KeyboardInput::BreakLine()
{
    if (m_autoIndent)
        BreakLineIndented(m_model);
    else
        m_model.Edit(m_model.Selection(), L"\n");
}

// Shift+Tab shifts the current line even without a selection, while a selection within one line is
// replaced by a tab.
void KeyboardInput::Tab(bool shift)
{
    const Span selection = m_model.Selection();
    if (shift || selection.start.line != selection.end.line)
        ShiftLines(m_model, !shift, m_indentSize);
    else
        m_model.Edit(selection, L"\t", EditModel::StepKind::Typing);
}

bool KeyboardInput::OnCharacter(wchar_t character)
{
    // The exchange clears a stored half, so a high surrogate pairs with the very next unit or not
    // at all. U+1F600 comes as D83D, which is stored without an edit, and DE00, which enters both
    // in one edit.
    const wchar_t high = std::exchange(m_highSurrogate, IS_HIGH_SURROGATE(character) ? character : L'\0');
    // Tested before the control characters, because a tab is one of them and would be dropped
    // there.
    if (character == L'\t') {
        Tab(IsKeyDown(VK_SHIFT));
        return true;
    }
    // The control characters of Enter, Backspace and the shortcuts have acted as keys already.
    if (character < L' ' || character == kDeleteCharacter || m_highSurrogate)
        return false;
    std::wstring text(1, character);
    if (IS_SURROGATE_PAIR(high, character))
        text.insert(text.begin(), high);
    return m_model.Edit(m_model.Selection(), text, EditModel::StepKind::Typing);
}

} // namespace kz::wed
