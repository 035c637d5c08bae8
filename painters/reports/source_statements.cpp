/*
 * Cuts an object's source into top-level statements in a single pass over its lines. The line that
 * opens a statement decides its kind and the end line to wait for; until that line comes, all
 * lines are added to the statement unchanged. A line that opens nothing known becomes a statement
 * of its own. The reports then choose by kind and rely on the CR LF that ends each line here,
 * whatever the source had.
 */
#include "painters/reports/source_statements.h"

#include "painters/reports/report_run.h"
#include "support/text.h"

namespace kz {
namespace {

struct Opening {
    const wchar_t* start;
    const wchar_t* end; // null: the statement is its one line
    StatementKind kind;
};

// In order: the first that the line (without its access word) begins with decides.
constexpr Opening kOpenings[] = {
    {L"forward prototypes", L"end prototypes", StatementKind::Other},
    {L"forward", L"end forward", StatementKind::Other},
    {L"global variables", L"end variables", StatementKind::Variables},
    {L"shared variables", L"end variables", StatementKind::Variables},
    {L"type variables", L"end variables", StatementKind::InstanceVariables},
    {L"type prototypes", L"end prototypes", StatementKind::Prototypes},
    {L"event ", L"end event", StatementKind::Event},
    {L"on ", L"end on", StatementKind::Other},
    {L"function ", L"end function", StatementKind::Function},
    {L"subroutine ", L"end subroutine", StatementKind::Subroutine},
};

// The word must stand at offset 0; a match further on does not count.
bool Begins(std::wstring_view line, std::wstring_view word)
{
    return KeywordMatch(line, word) == 0;
}

// Accepts "type s_item from structure" with or without "global " in front. SplitStatements asks
// this before its branch for other types, which would take the same line as Other.
bool IsStructureType(std::wstring_view line)
{
    if (Begins(line, L"global "))
        line = Trim(line.substr(7));
    return Begins(line, L"type ") && ToLower(line).find(L" from structure") != std::wstring::npos;
}

} // namespace

std::wstring_view WithoutAccess(std::wstring_view text)
{
    // Takes off one access word, the first in this list that matches, with what stands before it.
    for (const std::wstring_view access : {L"public ", L"private ", L"protected ", L"global "})
        if (const int skipped = KeywordMatch(text, access); skipped >= 0) {
            std::wstring_view rest = text.substr(skipped + access.size());
            // "global type" and "global variables" keep their word.
            if (access == L"global " && !Begins(rest, L"function ") && !Begins(rest, L"subroutine "))
                return text;
            return rest;
        }
    return text;
}

std::vector<Statement> SplitStatements(std::wstring_view source)
{
    std::vector<Statement> statements;
    const wchar_t* closing = nullptr;
    while (!source.empty()) {
        size_t end = source.find(L'\n');
        end = end == std::wstring_view::npos ? source.size() : end + 1;
        std::wstring_view line = source.substr(0, end);
        source.remove_prefix(end);
        while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r'))
            line.remove_suffix(1);
        const std::wstring_view trimmed = Trim(line);
        // Inside a statement nothing is examined but its end line, so an "event" or "type" line
        // there opens nothing. If the end line never comes, the rest of the source joins this
        // statement.
        if (closing) {
            statements.back().text += std::wstring(line) + L"\r\n";
            // The whole trimmed line must be the end word; a line that merely starts with it is
            // still part of the body.
            if (Begins(trimmed, closing) && trimmed.size() == std::wstring_view(closing).size())
                closing = nullptr;
            continue;
        }
        if (trimmed.empty())
            continue;
        Statement statement{StatementKind::Other, std::wstring(line) + L"\r\n"};
        if (IsStructureType(trimmed)) {
            statement.kind = StatementKind::Structure;
            closing = L"end type";
        } else if (Begins(trimmed, L"type ") || Begins(trimmed, L"global type ")) {
            // The default for a type; "type variables" and "type prototypes" begin the same way,
            // and the table then replaces both the kind and the end line.
            closing = L"end type";
            for (const Opening& opening : kOpenings)
                if (Begins(trimmed, opening.start)) {
                    statement.kind = opening.kind;
                    closing = opening.end;
                    break;
                }
        } else {
            const std::wstring_view unqualified = WithoutAccess(trimmed);
            for (const Opening& opening : kOpenings)
                if (Begins(unqualified, opening.start)) {
                    statement.kind = opening.kind;
                    closing = opening.end;
                    break;
                }
        }
        statements.push_back(std::move(statement));
    }
    return statements;
}

} // namespace kz
