/*
 * Edits stories held as parallel arrays: one format index a character, one ParagraphFormat and one
 * start position a paragraph, plus fields sorted by start. Replace is the core; it keeps those
 * arrays in step, records a Step for undo, raises the version and calls onEdit. SetFormats goes
 * through Replace, while SetParagraphFormat records its own kind of step. Undo and Redo share
 * Replay, which runs a group's steps through Apply and stores the inverses on the opposite stack.
 */
#include "platform/wordproc/document.h"

#include <algorithm>

namespace kz::wp {

int Story::ParagraphAt(int position) const
{
    // With starts {0, 4, 9}, position 4 yields index 2 minus 1, paragraph 1, while position 3, the
    // mark before it, still belongs to paragraph 0.
    const auto after = std::upper_bound(paragraphStarts.begin(), paragraphStarts.end(), position);
    return std::max(0, static_cast<int>(after - paragraphStarts.begin()) - 1);
}

int Story::ParagraphEnd(int paragraph) const
{
    if (paragraph + 1 < ParagraphCount())
        return paragraphStarts[paragraph + 1] - 1;
    return Length();
}

Field* Story::FieldById(int id)
{
    // The pointer goes into the story's vector, which Replace swaps for a new one, so it must not
    // be kept across an edit.
    for (auto& field : fields)
        if (field.id == id)
            return &field;
    return nullptr;
}

const Field* Story::FieldAt(int position) const
{
    // An empty field counts as one character wide, so that it can still be found at its start.
    for (const auto& field : fields)
        if (position >= field.start && position < std::max(field.end, field.start + 1))
            return &field;
    return nullptr;
}

Document::Document()
{
    // Entry 0 must exist: Intern falls back to it when the table is full, and Replace when an
    // index is out of range.
    m_formats.push_back(defaultFormat);
}

uint16_t Document::Intern(const CharFormat& format)
{
    for (size_t i = 0; i < m_formats.size(); ++i)
        if (m_formats[i] == format)
            return static_cast<uint16_t>(i);
    if (m_formats.size() >= 0xFFFF)
        return 0;
    m_formats.push_back(format);
    return static_cast<uint16_t>(m_formats.size() - 1);
}

int Document::AddPicture(Picture picture)
{
    m_pictures.push_back(std::move(picture));
    return static_cast<int>(m_pictures.size() - 1);
}

int Document::NewFieldId()
{
    return m_nextFieldId++;
}

void Document::Clear()
{
    for (auto& story : m_stories)
        story = Story{};
    m_formats.assign(1, defaultFormat);
    m_pictures.clear();
    m_nextFieldId = 1;
    // Undo steps hold indexes into the format table just reset, so they cannot outlive it.
    ClearUndo();
    ++m_version;
    if (onEdit)
        onEdit(StoryId::Main, -1, 0, 0);
}

Fragment Document::Copy(StoryId id, int position, int length) const
{
    const Story& s = story(id);
    Fragment fragment;
    position = std::clamp(position, 0, s.Length());
    length = std::clamp(length, 0, s.Length() - position);
    fragment.text = s.text.substr(position, length);
    fragment.formats.assign(s.formats.begin() + position, s.formats.begin() + position + length);
    const int first = s.ParagraphAt(position);
    // One format goes with each mark, so copying "ab\ncd" takes one paragraph format; the
    // unfinished last paragraph adds none.
    const auto marks = std::count(fragment.text.begin(), fragment.text.end(), ch::Paragraph);
    fragment.paragraphs.assign(s.paragraphs.begin() + first, s.paragraphs.begin() + first + marks);
    // Replace drops fields by this same test, so the fragment it returns holds those it dropped. A
    // length of 0 takes none, even an empty field at that position.
    if (length > 0)
        for (const auto& field : s.fields)
            if (field.start >= position && field.end <= position + length) {
                Field copy = field;
                copy.start -= position;
                copy.end -= position;
                fragment.fields.push_back(copy);
            }
    return fragment;
}

Fragment Document::MakeText(std::wstring_view text, uint16_t format) const
{
    Fragment fragment;
    fragment.text = text;
    fragment.formats.assign(text.size(), format);
    return fragment;
}

namespace {

// Deleting 5 characters at 10 leaves boundary 8 alone, moves 20 to 15 and pulls 12 back to 10.
int AfterDelete(int boundary, int position, int length)
{
    if (boundary <= position)
        return boundary;
    if (boundary >= position + length)
        return boundary - length;
    return position;
}

} // namespace

Fragment Document::Replace(StoryId id, int position, int length, const Fragment& inserted)
{
    Story& s = story(id);
    position = std::clamp(position, 0, s.Length());
    length = std::clamp(length, 0, s.Length() - position);
    Fragment removed = Copy(id, position, length);

    // Each removed mark takes its own paragraph's format with it, so joining paragraphs 0 and 1
    // leaves the format of 1. One entry is left even then, because there is one more paragraph
    // than marks, and it fills in for formats the fragment lacks.
    const int paragraph = s.ParagraphAt(position);
    const int removedMarks = static_cast<int>(removed.paragraphs.size());
    s.paragraphs.erase(s.paragraphs.begin() + paragraph, s.paragraphs.begin() + paragraph + removedMarks);
    std::vector<ParagraphFormat> added = inserted.paragraphs;
    const auto insertedMarks = std::count(inserted.text.begin(), inserted.text.end(), ch::Paragraph);
    added.resize(insertedMarks, s.paragraphs[paragraph]);
    s.paragraphs.insert(s.paragraphs.begin() + paragraph, added.begin(), added.end());

    s.text.replace(position, length, inserted.text);
    std::vector<uint16_t> formats = inserted.formats;
    // A short format list is stretched with its last entry to keep one index a character.
    formats.resize(inserted.text.size(), formats.empty() ? 0 : formats.back());
    for (auto& format : formats)
        if (format >= m_formats.size())
            format = 0;
    s.formats.erase(s.formats.begin() + position, s.formats.begin() + position + length);
    s.formats.insert(s.formats.begin() + position, formats.begin(), formats.end());

    // Starts behind the edit shift by the net growth. With starts {0, 4, 9}, replacing one plain
    // character at 5 by "x\ny" moves 9 to 11 and adds 7, giving {0, 4, 7, 11}.
    const int delta = static_cast<int>(inserted.text.size()) - length;
    auto& starts = s.paragraphStarts;
    starts.erase(starts.begin() + paragraph + 1, starts.begin() + paragraph + 1 + removedMarks);
    for (size_t i = paragraph + 1; i < starts.size(); ++i)
        starts[i] += delta;
    std::vector<int> newStarts;
    for (size_t i = 0; i < inserted.text.size(); ++i)
        if (inserted.text[i] == ch::Paragraph)
            newStarts.push_back(position + static_cast<int>(i) + 1);
    starts.insert(starts.begin() + paragraph + 1, newStarts.begin(), newStarts.end());

    std::vector<Field> kept;
    const int count = static_cast<int>(inserted.text.size());
    for (auto field : s.fields) {
        if (length > 0 && field.start >= position && field.end <= position + length)
            continue;
        // Text inserted at either edge of a filled field stays outside it, but an empty field
        // takes it in. Inserting 2 characters turns [3, 7) into [5, 9) at 3, [3, 9) at 5 and
        // leaves it at 7; [3, 3) becomes [3, 5) at 3.
        field.start = AfterDelete(field.start, position, length);
        field.end = AfterDelete(field.end, position, length);
        const bool empty = field.start == field.end;
        if (field.start > position || (field.start == position && !empty))
            field.start += count;
        if (field.end > position || (field.end == position && empty))
            field.end += count;
        kept.push_back(field);
    }
    for (auto field : inserted.fields) {
        field.start = std::clamp(field.start + position, position, position + count);
        field.end = std::clamp(field.end + position, field.start, position + count);
        // A field put back by undo keeps its id if that is free again, whereas a pasted copy of a
        // field still in this story gets a new one.
        const bool taken = std::any_of(kept.begin(), kept.end(), [&](const Field& f) { return f.id == field.id; });
        if (field.id <= 0 || taken)
            field.id = NewFieldId();
        m_nextFieldId = std::max(m_nextFieldId, field.id + 1);
        kept.push_back(field);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Field& a, const Field& b) { return a.start < b.start; });
    s.fields = std::move(kept);

    Step step;
    step.story = id;
    step.position = position;
    step.length = count;
    step.removed = removed;
    Record(std::move(step));
    ++m_version;
    if (onEdit)
        onEdit(id, paragraph, removedMarks, static_cast<int>(insertedMarks));
    return removed;
}

void Document::SetFormats(StoryId id, int position, int length, const std::vector<uint16_t>& formats)
{
    Fragment fragment = Copy(id, position, length);
    // The list must match the range after clamping to the story; otherwise nothing changes.
    if (fragment.formats == formats || formats.size() != fragment.text.size())
        return;
    fragment.formats = formats;
    BeginGroup();
    Replace(id, position, static_cast<int>(fragment.text.size()), fragment);
    EndGroup();
}

void Document::SetParagraphFormat(StoryId id, int first, int last, const ParagraphFormat& format)
{
    Story& s = story(id);
    first = std::clamp(first, 0, s.ParagraphCount() - 1);
    last = std::clamp(last, first, s.ParagraphCount() - 1);
    Step step;
    step.kind = Step::Paragraphs;
    step.story = id;
    step.firstParagraph = first;
    step.oldParagraphs.assign(s.paragraphs.begin() + first, s.paragraphs.begin() + last + 1);
    bool changed = false;
    for (int i = first; i <= last; ++i) {
        changed = changed || !(s.paragraphs[i] == format);
        s.paragraphs[i] = format;
    }
    if (!changed)
        return;
    Record(std::move(step));
    ++m_version;
    // The counts are one less than the paragraphs touched, as the reported range includes both
    // ends: 2 to 4 is sent as 2, 2, 2.
    if (onEdit)
        onEdit(id, first, last - first, last - first);
}

void Document::BeginGroup()
{
    // Only the outermost call resets the flag. The undo entry is made by the first Record, so a
    // group without changes leaves none.
    if (m_groupDepth++ == 0)
        m_groupOpen = false;
}

void Document::EndGroup()
{
    if (m_groupDepth > 0 && --m_groupDepth == 0)
        m_groupOpen = false;
}

void Document::Record(Step step)
{
    // Replay edits through Replace too; recording that would wipe the redo stack in the middle of
    // an undo.
    if (m_replaying || !m_undoEnabled)
        return;
    m_redo.clear();
    // An open group means the last undo entry belongs to it; ClearUndo resets the flag so that
    // back() is not called on an empty stack.
    if (m_groupDepth > 0 && m_groupOpen) {
        m_undo.back().steps.push_back(std::move(step));
        return;
    }
    m_undo.push_back(Group{{std::move(step)}});
    m_groupOpen = m_groupDepth > 0;
    constexpr size_t kDepth = 500;
    if (m_undo.size() > kDepth)
        m_undo.erase(m_undo.begin());
}

Document::Step Document::Apply(const Step& step)
{
    Step inverse;
    inverse.story = step.story;
    if (step.kind == Step::Paragraphs) {
        Story& s = story(step.story);
        inverse.kind = Step::Paragraphs;
        inverse.firstParagraph = step.firstParagraph;
        for (size_t i = 0; i < step.oldParagraphs.size(); ++i) {
            const size_t at = step.firstParagraph + i;
            if (at >= s.paragraphs.size())
                break;
            inverse.oldParagraphs.push_back(s.paragraphs[at]);
            s.paragraphs[at] = step.oldParagraphs[i];
        }
        ++m_version;
        const int count = static_cast<int>(step.oldParagraphs.size()) - 1;
        if (onEdit && count >= 0)
            onEdit(step.story, step.firstParagraph, count, count);
        return inverse;
    }
    // Typing "abc" at 5 is stored as length 3 with nothing removed; applying it deletes them and
    // returns length 0 with "abc" removed, which puts them back.
    inverse.position = step.position;
    inverse.length = static_cast<int>(step.removed.text.size());
    inverse.removed = Replace(step.story, step.position, step.length, step.removed);
    return inverse;
}

int Document::Replay(std::vector<Group>& from, std::vector<Group>& to, StoryId* storyOut)
{
    if (from.empty())
        return -1;
    Group group = std::move(from.back());
    from.pop_back();
    Group inverse;
    m_replaying = true;
    int caret = 0;
    // Positions in a step assume the earlier steps were made, so the last goes first. The inverses
    // are stored in that order, and replaying them backwards restores the original sequence.
    for (auto step = group.steps.rbegin(); step != group.steps.rend(); ++step) {
        inverse.steps.push_back(Apply(*step));
        const Step& done = inverse.steps.back();
        caret = done.kind == Step::Text
                    ? done.position + done.length
                    : story(done.story)
                          .paragraphStarts[std::min(done.firstParagraph, story(done.story).ParagraphCount() - 1)];
        if (storyOut)
            *storyOut = step->story;
    }
    m_replaying = false;
    to.push_back(std::move(inverse));
    return caret;
}

int Document::Undo(StoryId* id)
{
    return Replay(m_undo, m_redo, id);
}

int Document::Redo(StoryId* id)
{
    return Replay(m_redo, m_undo, id);
}

void Document::ClearUndo()
{
    m_undo.clear();
    m_redo.clear();
    m_groupOpen = false;
}

void Document::SetUndoEnabled(bool enabled)
{
    m_undoEnabled = enabled;
    // Edits made while recording is off would leave the stored positions stale, so the history
    // goes.
    if (!enabled)
        ClearUndo();
}

} // namespace kz::wp
