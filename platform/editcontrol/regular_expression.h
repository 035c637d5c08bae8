#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::wed {

// Where a pattern matched within one line. Group 0 is the whole match.
struct Match {
    static constexpr int kGroups = 10;

    Match() { bounds.fill(-1); }
    int Start(int group = 0) const { return bounds[2 * group]; }
    int End(int group = 0) const { return bounds[2 * group + 1]; }

    std::array<int, 2 * kGroups> bounds;
};

// Regular expressions over one line: . [] [^] ^ $ | () * + ? (lazy with a further ?) and the
// escapes \d \w \s \D \W \S \b \t. All alternatives advance through the text together, so the
// time is linear in the line's length and no pattern can exhaust the stack.
class RegularExpression {
public:
    static std::optional<RegularExpression> Compile(std::wstring_view pattern, bool ignoreCase);

    // The leftmost match that lies within [from, to).
    std::optional<Match> Find(std::wstring_view line, int from, int to) const;

private:
    enum class Op { Character, Any, Set, LineStart, LineEnd, WordEdge, Save, Fork, Jump, Accept };

    // Fork and Jump hold relative targets, so that pieces of code can be joined as they are.
    struct Instruction {
        Op op;
        int first = 0;
        int second = 0;
    };

    struct CharacterSet {
        std::vector<std::pair<wchar_t, wchar_t>> ranges;
        std::wstring classes; // the letters of the \d, \w and \s escapes
        bool negated = false;
    };

    class Parser;
    class Threads;

    bool Accepts(const Instruction& instruction, wchar_t character) const;

    std::vector<Instruction> m_code;
    std::vector<CharacterSet> m_sets;
    bool m_ignoreCase = false;
};

} // namespace kz::wed
