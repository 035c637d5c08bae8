/*
 * Finds the variables that a script declares by walking its tokens and looking for a type word
 * with names after it. One scan serves both ways in: FindLocalDeclarations reads a whole script,
 * while the cache's Find compares the new script with its own copy, cuts its results back to a
 * statement end before the first difference and lets Scan read on from there. The cache's text,
 * declarations and restart points describe one script and have to change together.
 */
#include "painters/scriptviews/completion/local_declarations.h"

#include "painters/scriptviews/completion/script_scanner.h"
#include "painters/scriptviews/keywords.h"

#include <algorithm>
#include <cwctype>
#include <optional>

namespace kz {
namespace {

bool OpensGroup(TokenKind kind)
{
    return kind == TokenKind::OpenParenthesis || kind == TokenKind::OpenBracket || kind == TokenKind::OpenBrace;
}

constexpr size_t kLongestDottedName = 511;

// A type the session does not know may be named with its namespaces: "System.Text.StringBuilder".
std::optional<Token> DeclaredType(std::wstring_view script, const Token& word, const IsTypeName& isType)
{
    const std::wstring_view text = script.substr(word.start, word.end - word.start);
    if (IsKeyword(text))
        return std::nullopt;
    if (isType(text))
        return word;
    size_t start = word.start;
    // Walks back over everything but white space, dots included, so the whole dotted name is tried
    // as one. The limit holds the name to 511 characters.
    while (start > 0 && word.end - start < kLongestDottedName && !std::iswspace(script[start - 1]))
        --start;
    const std::wstring_view dotted = script.substr(start, word.end - start);
    if (start == word.start || dotted.find(L'.') == std::wstring_view::npos || !isType(dotted))
        return std::nullopt;
    return Token{TokenKind::Word, start, word.end};
}

bool EndsDeclaredName(NextKind next)
{
    // A bracket ends a name too, since an array's bounds follow it.
    return next == NextKind::Assign || next == NextKind::Bracket || next == NextKind::Comma
           || next == NextKind::EndOfStatement || next == NextKind::EndOfText;
}

// Calls `declared` with each declaration and `ended` at the end of each statement. A statement's end leaves nothing
// of the scan's state behind, so a scan may start at any of them.
void ScanDeclarations(std::wstring_view script, const IsTypeName& isType,
                      const std::function<void(const Token& type, const Token& name)>& declared,
                      const std::function<void(const Token& end)>& ended)
{
    CDS_ScriptScanner scanner(script, CDS_ScriptScanner::Colons::BelongToWords);
    std::optional<Token> type;
    bool inValue = false; // words of an initial value or of an expression declare nothing

    for (Token token = scanner.Next(); token.kind != TokenKind::EndOfText; token = scanner.Next()) {
        if (OpensGroup(token.kind)) {
            // `type` stays as it was, so names after a size in braces or after an array's bounds
            // still belong to the declaration, while words inside the group declare nothing.
            scanner.SkipGroup();
        } else if (token.kind == TokenKind::EndOfStatement) {
            type.reset();
            inValue = false;
            ended(token);
        } else if (token.kind == TokenKind::Assign || token.kind == TokenKind::Operator) {
            inValue = true;
        } else if (token.kind == TokenKind::Comma) {
            // The type outlives the comma: in "long count = 2, total", with long a type, `count`
            // is declared before the assignment, the value is passed over, and `total` is declared
            // with the same type.
            inValue = false;
        } else if (token.kind == TokenKind::Word && !inValue) {
            const std::wstring_view word = scanner.TextOf(token);
            const NextKind next = scanner.PeekKind();
            // A word with another word behind it is tried as a type, never as a name. When it is a
            // keyword or no type, this empties `type`, so the word that follows is not declared.
            if (next == NextKind::Word || next == NextKind::Brace)
                type = DeclaredType(script, token, isType);
            else if (type && EndsDeclaredName(next) && !IsKeyword(word))
                declared(*type, token);
            else
                type.reset();
        }
    }
}

} // namespace

std::vector<LocalDeclaration> FindLocalDeclarations(std::wstring_view script, const IsTypeName& isType)
{
    std::vector<LocalDeclaration> declarations;
    const auto text = [script](const Token& token) { return script.substr(token.start, token.end - token.start); };
    ScanDeclarations(
        script, isType,
        [&](const Token& type, const Token& name) {
            declarations.push_back({text(type), text(name)});
        },
        [](const Token&) {});
    return declarations;
}

std::vector<LocalDeclaration> LocalDeclarationCache::Find(std::wstring_view script, const IsTypeName& isType)
{
    const size_t shared = std::ranges::mismatch(script, m_script).in1 - script.begin();
    // The scan starts afresh after the last statement that ended before the first change: a line comment, say, that
    // ends where the texts part may go on in the new one.
    const auto kept = std::ranges::find_if(m_restarts, [&](const Restart& restart) {
        // Positions rise through the list, so everything from the first one at or past the change
        // is out of date.
        return restart.position >= shared || restart.position >= m_script.size();
    });
    // With restarts {6, 1} and {12, 2} and 10 shared characters, the first is kept: one
    // declaration stays and the scan goes on from 6. Where none is left, it begins at 0 with no
    // declarations.
    const Restart from = kept == m_restarts.begin() ? Restart{} : *std::prev(kept);
    m_restarts.erase(kept, m_restarts.end());
    m_declared.resize(from.declared);
    m_script.assign(script);
    Scan(from.position, isType);

    std::vector<LocalDeclaration> declarations;
    const std::wstring_view text = m_script;
    // The declarations are held as offsets because assigning m_script may move its characters;
    // views are made only now, from the text just stored.
    for (const auto& [type, name] : m_declared)
        declarations.push_back({text.substr(type.start, type.size), text.substr(name.start, name.size)});
    return declarations;
}

void LocalDeclarationCache::Scan(size_t from, const IsTypeName& isType)
{
    // The scanner counts from the start of the part it is given, so `from` turns its positions
    // into those of m_script.
    const auto span = [from](const Token& token) { return Span{from + token.start, token.end - token.start}; };
    ScanDeclarations(
        std::wstring_view(m_script).substr(from), isType,
        [&](const Token& type, const Token& name) {
            m_declared.push_back({span(type), span(name)});
        },
        [&](const Token& end) {
            // The count tells Find how many declarations to keep with this position. A statement
            // that has not ended leaves no restart, so it is read again next time.
            m_restarts.push_back({from + end.end, m_declared.size()});
        });
}

void LocalDeclarationCache::Forget()
{
    // Were the text kept, the next Find would take its beginning as shared and bring back
    // declarations judged by the old types.
    m_script.clear();
    m_declared.clear();
    m_restarts.clear();
}

} // namespace kz
