#include "platform/editcontrol/edit_model.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace kz::wed {

void EditModel::SetText(std::wstring_view text)
{
    m_document.Assign(text);
    m_undo.clear();
    m_redo.clear();
    m_damage.reset();
    Select({}, {});
}

Span EditModel::Selection() const
{
    return {std::min(m_anchor, m_active), std::max(m_anchor, m_active)};
}

void EditModel::Select(Position anchor, Position caret)
{
    Place(anchor, caret);
    EndStep();
}

void EditModel::Place(Position anchor, Position caret)
{
    m_anchor = m_document.Clamp(anchor);
    m_caret = m_active = m_document.Clamp(caret);
}

bool EditModel::BeginStep(StepKind kind)
{
    if (m_readOnly)
        return false;
    if (kind == StepKind::Single || kind != m_openKind)
        m_pendingStep = Step{{}, m_anchor, m_active};
    m_openKind = kind;
    return true;
}

Span EditModel::Replace(Span span, std::wstring_view text)
{
    if (span.Empty() && text.empty())
        return span;
    if (m_pendingStep)
        m_undo.push_back(*std::exchange(m_pendingStep, std::nullopt));
    m_redo.clear();
    auto& changes = m_undo.back().changes;
    changes.push_back(Apply(span, m_document.MakeFragment(text)));
    const Span inserted = changes.back().inserted;
    Place(inserted.end, inserted.end);
    return inserted;
}

bool EditModel::Edit(Span span, std::wstring_view text, StepKind kind)
{
    if (!BeginStep(kind))
        return false;
    Replace(span, text);
    return true;
}

TextDocument::Change EditModel::Apply(Span span, Fragment fragment)
{
    TextDocument::Change change = m_document.Replace(span, std::move(fragment));
    Damage damage{span.start.line, change.inserted.end.line, span.end.line != change.inserted.end.line};
    if (m_damage) {
        damage = {std::min(damage.firstLine, m_damage->firstLine), std::max(damage.lastLine, m_damage->lastLine),
                  damage.linesMoved || m_damage->linesMoved};
    }
    m_damage = damage;
    return change;
}

// Reversing a change yields the change that reverses it again, so undo and redo are one routine.
bool EditModel::Replay(std::vector<Step>& from, std::vector<Step>& to)
{
    if (m_readOnly || from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();

    Step reverse;
    reverse.anchor = reverse.caret = step.changes.back().inserted.end;
    for (auto& change : step.changes | std::views::reverse)
        reverse.changes.push_back(Apply(change.inserted, std::move(change.removed)));
    to.push_back(std::move(reverse));
    Select(step.anchor, step.caret);
    return true;
}

std::optional<EditModel::Damage> EditModel::TakeDamage()
{
    return std::exchange(m_damage, std::nullopt);
}

} // namespace kz::wed
