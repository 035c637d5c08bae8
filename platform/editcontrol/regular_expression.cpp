/*
 * Compiles a pattern into a list of small instructions and runs that list over a line. The parser
 * descends from groups through sequences to atoms, each returning a piece of code that its caller
 * joins to others. Find then moves a list of threads forward one character at a time, with one
 * list for the current index and one for the next. The order within a list is the order of
 * preference, and it decides which match wins.
 */
#include "platform/editcontrol/regular_expression.h"

#include "platform/editcontrol/text_motion.h"

#include <algorithm>

namespace kz::wed {

namespace {

constexpr std::wstring_view kClassLetters = L"dwsDWS";
// Bounds the parser's recursion: 100 parentheses may be nested, and one more makes the pattern
// invalid.
constexpr int kMaxNesting = 100;

// A capital letter asks for the opposite class. For D and the character 7, member is true but the
// letter differs from its folded form, so the answer is false.
bool InClass(wchar_t letter, wchar_t character)
{
    const wchar_t kind = FoldCase(letter);
    const bool member = kind == L'd'   ? character >= L'0' && character <= L'9'
                        : kind == L'w' ? IsWordCharacter(character)
                                       : IsBlank(character);
    return member == (kind == letter);
}

// Both ends of the line count as non-word neighbours, so a word at the start or end of the line
// has an edge there too.
bool AtWordEdge(std::wstring_view line, size_t index)
{
    const bool before = index > 0 && IsWordCharacter(line[index - 1]);
    const bool after = index < line.size() && IsWordCharacter(line[index]);
    return before != after;
}

} // namespace

class RegularExpression::Parser {
public:
    using Code = std::vector<Instruction>;

    Parser(std::wstring_view pattern, RegularExpression& target) : m_rest(pattern), m_target(target) {}

    bool Parse()
    {
        m_target.m_code = Group(0);
        m_target.m_code.push_back({Op::Accept});
        // Group stops at a closing parenthesis without taking it, so in "a)b" the rest is not
        // empty and the pattern is refused.
        return m_valid && m_rest.empty();
    }

private:
    static int Size(const Code& code) { return static_cast<int>(code.size()); }
    static void Append(Code& code, const Code& more) { code.insert(code.end(), more.begin(), more.end()); }

    bool Take(wchar_t character)
    {
        const bool present = m_rest.starts_with(character);
        m_rest.remove_prefix(present);
        return present;
    }

    wchar_t Next()
    {
        if (m_rest.empty()) {
            m_valid = false;
            return L'\0';
        }
        const wchar_t character = m_rest.front();
        m_rest.remove_prefix(1);
        return character;
    }

    Code Group(int depth)
    {
        if (depth > kMaxNesting) {
            m_valid = false;
            return {};
        }
        // Numbered before the contents are parsed, so groups count by their opening parentheses.
        // Those past the last slot of Match still group but record no bounds.
        const int group = m_groups++;
        Code code = Sequence(depth);
        while (m_valid && Take(L'|')) {
            const Code other = Sequence(depth);
            // For a|b this gives Fork 1,3; a; Jump 2; b. The fork tries a first, and the jump
            // leads from the end of a past b. The jump is appended before the fork's offset is
            // computed, because that offset must skip it as well. A further alternative wraps all
            // the code so far as its left side, so earlier ones stay preferred.
            code.push_back({Op::Jump, Size(other) + 1});
            code.insert(code.begin(), {Op::Fork, 1, Size(code) + 1});
            Append(code, other);
        }
        if (group < Match::kGroups) {
            code.insert(code.begin(), {Op::Save, 2 * group});
            code.push_back({Op::Save, 2 * group + 1});
        }
        return code;
    }

    Code Sequence(int depth)
    {
        Code code;
        while (m_valid && !m_rest.empty() && m_rest.front() != L'|' && m_rest.front() != L')')
            Append(code, Repeated(Atom(depth)));
        return code;
    }

    Code Repeated(Code code)
    {
        const int size = Size(code);
        // For a* the code is Fork 1,3; a; Jump -2, which returns to the fork. For a+ it is a; Fork
        // -1,1, so the body runs once before the choice. Only one quantifier is taken here; in
        // "a**" the second reaches Atom, which rejects it.
        if (Take(L'*')) {
            code.insert(code.begin(), RepeatFork(1, size + 2));
            code.push_back({Op::Jump, -size - 1});
        } else if (Take(L'+')) {
            code.push_back(RepeatFork(-size, 1));
        } else if (Take(L'?')) {
            code.insert(code.begin(), RepeatFork(1, size + 1));
        }
        return code;
    }

    Instruction RepeatFork(int again, int onward)
    {
        // Threads follow the first target of a fork before the second, so swapping the two is all
        // that makes a repeat lazy.
        const bool lazy = Take(L'?');
        return lazy ? Instruction{Op::Fork, onward, again} : Instruction{Op::Fork, again, onward};
    }

    Code Atom(int depth)
    {
        switch (const wchar_t character = Next()) {
        case L'.': return {{Op::Any}};
        case L'^': return {{Op::LineStart}};
        case L'$': return {{Op::LineEnd}};
        case L'[': return {AddSet(Bracket())};
        case L'\\': return {Escape()};
        case L'(': {
            Code code = Group(depth + 1);
            m_valid = m_valid && Take(L')');
            return code;
        }
        case L'*':
        case L'+':
        case L'?': m_valid = false; return {};
        default: return {Literal(character)};
        }
    }

    Instruction Literal(wchar_t character) const
    {
        return {Op::Character, m_target.m_ignoreCase ? FoldCase(character) : character};
    }

    bool AtClassLetter() const { return !m_rest.empty() && kClassLetters.find(m_rest.front()) != kClassLetters.npos; }
    wchar_t Escaped() { return Take(L't') ? L'\t' : Next(); }

    Instruction Escape()
    {
        if (Take(L'b'))
            return {Op::WordEdge};
        return AtClassLetter() ? AddSet({{}, {Next()}}) : Literal(Escaped());
    }

    CharacterSet Bracket()
    {
        CharacterSet set;
        set.negated = Take(L'^');
        // The first item is read before a closing bracket is looked for, so "[]a]" holds ] and a.
        // In "[a-]" the hyphen stands right before the bracket and becomes an item of its own
        // instead of starting a range.
        do {
            const bool escaped = Take(L'\\');
            if (escaped && AtClassLetter()) {
                set.classes += Next();
                continue;
            }
            const wchar_t low = escaped ? Escaped() : Next();
            wchar_t high = low;
            if (!m_rest.starts_with(L"-]") && Take(L'-'))
                high = Take(L'\\') ? Escaped() : Next();
            m_valid = m_valid && low <= high;
            set.ranges.emplace_back(low, high);
        } while (m_valid && !Take(L']'));
        return set;
    }

    Instruction AddSet(CharacterSet set)
    {
        m_target.m_sets.push_back(std::move(set));
        return {Op::Set, static_cast<int>(m_target.m_sets.size()) - 1};
    }

    std::wstring_view m_rest;
    RegularExpression& m_target;
    int m_groups = 0;
    bool m_valid = true;
};

// The attempts that wait for the character at one index, most preferred first.
class RegularExpression::Threads {
public:
    struct Thread {
        int pc;
        Match match;
    };

    Threads(const std::vector<Instruction>& code, std::wstring_view line)
        : m_code(&code), m_line(line), m_visitedAt(code.size(), -1)
    {
    }

    // Follows a thread through everything that consumes no character, preferred branches first. An
    // instruction already reached at this index ends the thread, since an earlier and so preferred
    // one has been there. This also stops loops with an empty body, as in (a*)*, and limits the
    // list to one thread per instruction.
    void Add(const Thread& first, int index)
    {
        m_open.push_back(first);
        while (!m_open.empty()) {
            Thread thread = m_open.back();
            m_open.pop_back();
            while (std::exchange(m_visitedAt[thread.pc], index) != index && Advance(thread, index)) {}
        }
    }

    std::vector<Thread> waiting;

private:
    // Runs one instruction that consumes nothing; false when the thread waits or has failed.
    bool Advance(Thread& thread, int index)
    {
        const Instruction& instruction = (*m_code)[thread.pc];
        switch (instruction.op) {
        // The second branch is stacked with its own copy of the bounds, while this thread goes on
        // with the first.
        case Op::Fork: m_open.push_back({thread.pc + instruction.second, thread.match}); [[fallthrough]];
        case Op::Jump: thread.pc += instruction.first; return true;
        case Op::Save:
            thread.match.bounds[instruction.first] = index;
            ++thread.pc;
            return true;
        case Op::LineStart: ++thread.pc; return index == 0;
        case Op::LineEnd: ++thread.pc; return index == static_cast<int>(m_line.size());
        case Op::WordEdge: ++thread.pc; return AtWordEdge(m_line, index);
        default: waiting.push_back(thread); return false;
        }
    }

    const std::vector<Instruction>* m_code;
    std::wstring_view m_line;
    // Holds the last index at which each instruction was reached. Indexes only grow during a
    // search, so nothing needs resetting between characters.
    std::vector<int> m_visitedAt;
    std::vector<Thread> m_open;
};

std::optional<RegularExpression> RegularExpression::Compile(std::wstring_view pattern, bool ignoreCase)
{
    RegularExpression expression;
    expression.m_ignoreCase = ignoreCase;
    if (!Parser(pattern, expression).Parse())
        return std::nullopt;
    return expression;
}

bool RegularExpression::Accepts(const Instruction& instruction, wchar_t character) const
{
    if (instruction.op == Op::Any)
        return true;
    if (instruction.op == Op::Character)
        return instruction.first == (m_ignoreCase ? FoldCase(character) : character);

    // For a set, first is an index into m_sets. When case is ignored both forms are tried against
    // the ranges: Q fits [a-z] by its lower form and q fits [A-Z] by its upper one. Negation
    // applies to the ranges and classes together.
    const CharacterSet& set = m_sets[instruction.first];
    wchar_t lower = character;
    wchar_t upper = character;
    if (m_ignoreCase) {
        lower = FoldCase(character);
        CharUpperBuffW(&upper, 1);
    }
    const auto inRange = [=](const auto& range) {
        return (lower >= range.first && lower <= range.second) || (upper >= range.first && upper <= range.second);
    };
    const auto inClass = [=](wchar_t letter) { return InClass(letter, character); };
    return (std::ranges::any_of(set.ranges, inRange) || std::ranges::any_of(set.classes, inClass)) != set.negated;
}

std::optional<Match> RegularExpression::Find(std::wstring_view line, int from, int to) const
{
    std::optional<Match> best;
    Threads current(m_code, line);
    Threads next(m_code, line);
    // The round at index == to consumes nothing but lets threads that have just arrived be
    // accepted. Searching goes on after a match while preferred threads remain: a+ on "baab" first
    // finds 1 to 2, then replaces it with 1 to 3.
    for (int index = from; index <= to && !(best && current.waiting.empty()); ++index) {
        // A new attempt is added behind the waiting ones and only until something matches, which
        // makes the leftmost start win.
        if (!best)
            current.Add({0, {}}, index);
        for (const auto& [pc, match] : current.waiting) {
            if (m_code[pc].op == Op::Accept) {
                best = match;
                break; // the remaining attempts are less preferred
            }
            if (index < to && Accepts(m_code[pc], line[index]))
                next.Add({pc + 1, match}, index + 1);
        }
        current.waiting.clear();
        std::swap(current, next);
    }
    return best;
}

} // namespace kz::wed
