#pragma once

#include "platform/editcontrol/edit_model.h"
#include "platform/editcontrol/regular_expression.h"

namespace kz::wed {

// Find and replace in a model, driven by the wed::search flags. Matches lie within one line. In a
// replacement for a regular expression, \0 to \9 stand for the groups and \t for a tab.
class TextSearch {
public:
    explicit TextSearch(EditModel& model) : m_model(model) {}

    // Where the next search within the selection begins.
    void SetScopeStart(std::optional<Position> start) { m_scopeStart = start; }

    // Selects the next match. A malformed expression matches nothing.
    bool Find(std::wstring_view text, WPARAM flags);
    // Replaces the selection, provided it is still the match found last.
    bool ReplaceMatch(std::wstring_view replacement, WPARAM flags);
    int ReplaceAll(std::wstring_view text, std::wstring_view replacement, WPARAM flags);

private:
    class Pattern;

    struct Found {
        int line;
        Match match;

        Span Where() const { return {{line, match.Start()}, {line, match.End()}}; }
    };

    Span Scope(WPARAM flags, bool includeSelection);
    std::optional<Found> FindIn(const Pattern& pattern, Span scope, bool backwards) const;
    int ReplaceInLine(const Pattern& pattern, Span scope, std::wstring_view replacement);

    EditModel& m_model;
    std::optional<Position> m_scopeStart;
    std::optional<Found> m_found;
};

} // namespace kz::wed
