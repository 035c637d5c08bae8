/*
 * Finds and replaces text line by line in the document of an EditModel. A search builds a Pattern
 * from the text and flags, lets Scope turn the selection into a span, and hands the covered part
 * of a line to Pattern::ForEachMatch. Find stores its hit in m_found and selects it; ReplaceMatch
 * works only while the selection still equals that hit, so a successful Find has to come first.
 * ReplaceAll does not go through m_found but clears it and rewrites the lines itself.
 */
#include "platform/editcontrol/text_search.h"

#include "kz/editcontrol/edit_control.h"
#include "platform/editcontrol/text_motion.h"

#include <algorithm>
#include <utility>

namespace kz::wed {

namespace {

// With the replacement "a\1" and group 1 at columns 1 to 4 of "xfoo", the result is "afoo". A
// backslash at the very end stays as it is, and one before a character that is no group digit
// yields that character, so a doubled backslash gives a single one. A group that took no part in
// the match adds nothing.
std::wstring Expand(std::wstring_view replacement, std::wstring_view line, const Match& match)
{
    std::wstring text;
    for (size_t i = 0; i < replacement.size(); ++i) {
        if (replacement[i] != L'\\' || i + 1 == replacement.size()) {
            text += replacement[i];
            continue;
        }
        const wchar_t escaped = replacement[++i];
        const int group = escaped - L'0';
        if (group < 0 || group >= Match::kGroups)
            text += escaped == L't' ? L'\t' : escaped;
        else if (match.Start(group) >= 0 && match.End(group) >= match.Start(group))
            text += line.substr(match.Start(group), match.End(group) - match.Start(group));
    }
    return text;
}

// The part of one line that a span covers.
Span SliceOf(const TextDocument& document, Span span, int line)
{
    return {std::max(span.start, Position{line, 0}), std::min(span.end, document.LineEnd(line))};
}

} // namespace

// A plain text or a regular expression, behind one way of matching.
class TextSearch::Pattern {
public:
    Pattern(std::wstring_view text, WPARAM flags)
        : m_text(text), m_ignoreCase(flags & search::IgnoreCase), m_regular(flags & search::RegularExpression)
    {
        if (m_regular)
            m_expression = RegularExpression::Compile(text, m_ignoreCase);
    }

    // Has to be checked before ForEachMatch, which dereferences m_expression for a regular
    // expression without looking; a malformed one leaves it empty.
    bool IsValid() const { return !m_text.empty() && (!m_regular || m_expression); }

    // Calls visit for each match within the columns, until it answers false.
    template <typename Visit>
    void ForEachMatch(std::wstring_view line, int from, int to, Visit visit) const
    {
        // The end column is included so that an empty match at the end of the line, such as that
        // of "$", is found too.
        while (from <= to) {
            const auto match = m_regular ? m_expression->Find(line, from, to) : FindPlain(line, from, to);
            if (!match || !visit(*match))
                return;
            // Goes on behind the match, but by at least one column: a match at 2 to 5 continues at
            // 5, an empty one at 3 continues at 4. Without the second part an empty match would
            // loop forever.
            from = std::max(match->End(), match->Start() + 1);
        }
    }

    std::wstring Substitute(std::wstring_view replacement, std::wstring_view line, const Match& match) const
    {
        return m_regular ? Expand(replacement, line, match) : std::wstring(replacement);
    }

private:
    std::optional<Match> FindPlain(std::wstring_view line, int from, int to) const
    {
        const auto same = [this](wchar_t a, wchar_t b) { return m_ignoreCase ? FoldCase(a) == FoldCase(b) : a == b; };
        const auto found = std::ranges::search(line.substr(from, to - from), m_text, same);
        if (found.empty())
            return std::nullopt;
        Match match;
        // Columns count from the start of the line, not from the start of the search: "ab" sought
        // in "abcab" from column 1 gives 3 and 5.
        match.bounds[0] = static_cast<int>(found.begin() - line.begin());
        match.bounds[1] = static_cast<int>(found.end() - line.begin());
        return match;
    }

    // A view, so the caller's text must live as long as the pattern.
    std::wstring_view m_text;
    bool m_ignoreCase;
    bool m_regular;
    std::optional<RegularExpression> m_expression;
};

Span TextSearch::Scope(WPARAM flags, bool includeSelection)
{
    const TextDocument& document = m_model.Document();
    const Span selection = m_model.Selection();
    // Taken out whatever the flags are, so a start that was set serves one search and no more.
    const auto scopeStart = std::exchange(m_scopeStart, std::nullopt);
    if (flags & search::InSelection)
        return {std::min(document.Clamp(scopeStart.value_or(selection.start)), selection.end), selection.end};
    if (flags & search::Backwards)
        return {{}, includeSelection ? selection.end : selection.start};
    // With columns 3 to 5 selected, Find goes on from 5, while ReplaceAll, which includes the
    // selection, begins at 3.
    return {includeSelection ? selection.start : selection.end, document.End()};
}

std::optional<TextSearch::Found> TextSearch::FindIn(const Pattern& pattern, Span scope, bool backwards) const
{
    const TextDocument& document = m_model.Document();
    // An empty match, such as that of "^", would otherwise be found again and again.
    const bool onEmptyMatch = m_found && m_found->Where().Empty() && m_found->Where() == m_model.Selection();

    std::optional<Found> found;
    for (int i = 0; !found && i <= scope.end.line - scope.start.line; ++i) {
        const int line = backwards ? scope.end.line - i : scope.start.line + i;
        const Span slice = SliceOf(document, scope, line);
        pattern.ForEachMatch(document.LineText(line), slice.start.column, slice.end.column, [&](const Match& match) {
            const Found candidate{line, match};
            if (onEmptyMatch && candidate.Where() == m_model.Selection())
                return true;
            found = candidate;
            // Forwards the first match ends the walk. Backwards it runs on and each match
            // overwrites the one before, so of matches at 1, 4 and 8 the one at 8 remains.
            return backwards;
        });
    }
    return found;
}

bool TextSearch::Find(std::wstring_view text, WPARAM flags)
{
    const Pattern pattern(text, flags);
    if (!pattern.IsValid())
        return false;
    const bool backwards = flags & search::Backwards;
    auto found = FindIn(pattern, Scope(flags, false), backwards);
    // The second pass covers the whole document, so a sole match that is already selected is found
    // again.
    if (!found && (flags & search::Wrap) && !(flags & search::InSelection))
        found = FindIn(pattern, m_model.Document().Whole(), backwards);
    if (!found)
        return false;
    m_found = found;
    m_model.Select(found->Where());
    return true;
}

bool TextSearch::ReplaceMatch(std::wstring_view replacement, WPARAM flags)
{
    const Span selection = m_model.Selection();
    if (!m_found || m_found->Where() != selection)
        return false;
    const std::wstring& line = m_model.Document().LineText(m_found->line);
    // Built before the edit, because the match's columns refer to the line as it is now.
    const std::wstring text =
        flags & search::RegularExpression ? Expand(replacement, line, m_found->match) : std::wstring(replacement);
    if (!m_model.Edit(selection, text))
        return false;
    m_found.reset();
    // The search goes on from the side of the new text that it has not passed yet.
    if (flags & search::Backwards)
        m_model.MoveCaret(selection.start);
    return true;
}

int TextSearch::ReplaceInLine(const Pattern& pattern, Span scope, std::wstring_view replacement)
{
    // The line is a view into the document, so the edit waits until the matches have been walked.
    // For "a-b-c" with "-" replaced by "+", the text becomes "a+b+" and takes the place of columns
    // 0 to 4 in one edit; the "c" behind the last match is not touched.
    const std::wstring_view line = m_model.Document().LineText(scope.start.line);
    std::wstring text;
    int copied = scope.start.column;
    int count = 0;
    pattern.ForEachMatch(line, scope.start.column, scope.end.column, [&](const Match& match) {
        text += line.substr(copied, match.Start() - copied);
        text += pattern.Substitute(replacement, line, match);
        copied = match.End();
        ++count;
        return true;
    });
    if (count > 0)
        m_model.Replace({scope.start, {scope.start.line, copied}}, text);
    return count;
}

int TextSearch::ReplaceAll(std::wstring_view text, std::wstring_view replacement, WPARAM flags)
{
    const Pattern pattern(text, flags);
    const Span scope = Scope(flags, true);
    if (!pattern.IsValid() || !m_model.BeginStep())
        return 0;
    m_found.reset();
    // From the bottom up, in case the replacement holds line breaks.
    int count = 0;
    // The end column of the scope matters for the last line alone, which comes first, before an
    // edit could shift it.
    for (int line = scope.end.line; line >= scope.start.line; --line)
        count += ReplaceInLine(pattern, SliceOf(m_model.Document(), scope, line), replacement);
    return count;
}

} // namespace kz::wed
