/*
 * Breaks lines with block-aware indentation and shifts whole lines by one step. A line's role
 * comes from its words, as the script lexer cuts them, and a line that closes or divides a block
 * finds its head by walking up through the roles of earlier lines. Both entry points call
 * BeginStep first and do nothing if it refuses; later changes go through Replace.
 */
#include "platform/editcontrol/indenter.h"

#include "kz/editcontrol/edit_control.h"
#include "platform/editcontrol/lexer.h"
#include "platform/editcontrol/text_motion.h"

#include <algorithm>

namespace kz::wed {

namespace {

// Opens, Divides and Case put the next line one step deeper; Divides, Case and Closes take their
// own indentation from the block's head.
enum class Role { Statement, Opens, Divides, Case, Closes };

constexpr std::pair<std::wstring_view, Role> kRoles[] = {
    {L"do", Role::Opens},     {L"for", Role::Opens},      {L"choose", Role::Opens},  {L"try", Role::Opens},
    {L"else", Role::Divides}, {L"elseif", Role::Divides}, {L"catch", Role::Divides}, {L"finally", Role::Divides},
    {L"case", Role::Case},    {L"loop", Role::Closes},    {L"next", Role::Closes},
};

// The tokens of a line in lower case, without blanks and comments.
std::vector<std::wstring> WordsOf(std::wstring_view line)
{
    std::vector<std::wstring> words;
    for (Lexer lexer(*FindLanguage(kScriptColoring), line, {}); !lexer.AtEnd();) {
        const Token token = lexer.Next();
        if (token.style == Style::WhiteSpace || token.style == Style::Comment)
            continue;
        std::wstring& word = words.emplace_back(line.substr(token.start, token.end - token.start));
        std::ranges::transform(word, word.begin(), FoldCase);
    }
    return words;
}

Role RoleOf(std::wstring_view line)
{
    const std::vector<std::wstring> words = WordsOf(line);
    if (words.empty())
        return Role::Statement;
    // The second word decides: "end if" closes a block, while a lone "end" or "end function" is a
    // plain statement.
    if (words[0] == L"end") {
        const bool block = words.size() > 1 && (words[1] == L"if" || words[1] == L"choose" || words[1] == L"try");
        return block ? Role::Closes : Role::Statement;
    }
    for (const auto& [word, role] : kRoles) {
        if (words[0] == word)
            return role;
    }
    // An "if" with a statement after its "then" is complete in itself.
    return words.back() == L"then" ? Role::Opens : Role::Statement;
}

std::optional<int> FindBlockHead(const TextDocument& document, int line)
{
    // Depth counts closed blocks whose heads are still to come. Above an "else", a "next" raises
    // it to 1, its "for" fails the test but lowers it to 0, and the "if ... then" above that is
    // returned.
    for (int depth = 0; --line >= 0;) {
        const Role role = RoleOf(document.LineText(line));
        if (role == Role::Closes)
            ++depth;
        else if (role == Role::Opens && depth-- == 0)
            return line;
    }
    return std::nullopt;
}

std::wstring ProperIndentation(const TextDocument& document, int line, Role role)
{
    const bool followsHead = role != Role::Statement && role != Role::Opens;
    const auto head = followsHead ? FindBlockHead(document, line) : std::nullopt;
    std::wstring indentation(Indentation(document.LineText(head.value_or(line))));
    if (head && role == Role::Case)
        indentation += L'\t';
    return indentation;
}

// Counts characters, not columns, and stops after the first tab. With an indent size of 3, four
// spaces give 3 and a single tab gives 1.
int ColumnsOfOneStep(std::wstring_view line, int indentSize)
{
    int count = 0;
    for (const wchar_t blank : Indentation(line).substr(0, indentSize)) {
        ++count;
        if (blank == L'\t')
            break;
    }
    return count;
}

} // namespace

void BreakLineIndented(EditModel& model)
{
    if (!model.BeginStep())
        return;
    const TextDocument& document = model.Document();
    const Position at = model.Replace(model.Selection(), L"").start;
    // A copy, because the old line changes below while current still views this text.
    const std::wstring head = document.LineText(at.line).substr(0, at.column);
    const Role role = RoleOf(head);
    const std::wstring_view current = Indentation(head);
    std::wstring indentation(current);
    if (role != Role::Statement)
        indentation = ProperIndentation(document, at.line, role);

    const bool deeper = role != Role::Statement && role != Role::Closes;
    // The break goes in before the old line is indented anew, as that would shift the column in
    // at. The caret is on the new line, so a change to the line above leaves its position valid.
    const Position caret = model.Replace({at, at}, L"\n" + indentation + (deeper ? L"\t" : L"")).end;
    if (indentation != current) {
        model.Replace({{at.line, 0}, {at.line, static_cast<int>(current.size())}}, indentation);
        model.MoveCaret(caret);
    }
}

void ShiftLines(EditModel& model, bool right, int indentSize)
{
    if (!model.BeginStep())
        return;
    const TextDocument& document = model.Document();
    const Span selection = model.Selection();
    const bool stopsAtLineStart = selection.end.column == 0 && selection.end.line > selection.start.line;
    const int lastLine = selection.end.line - stopsAtLineStart;
    int removed = 0;
    for (int line = selection.start.line; line <= lastLine; ++line) {
        removed = right ? 0 : ColumnsOfOneStep(document.LineText(line), indentSize);
        model.Replace({{line, 0}, {line, removed}}, right && document.LineLength(line) > 0 ? L"\t" : L"");
    }
    if (selection.Empty())
        model.MoveCaret({lastLine, selection.end.column - removed});
    else
        model.Select({selection.start.line, 0}, stopsAtLineStart ? selection.end : document.LineEnd(lastLine));
}

} // namespace kz::wed
