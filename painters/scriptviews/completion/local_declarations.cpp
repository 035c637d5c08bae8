#include "painters/scriptviews/completion/local_declarations.h"

#include "painters/scriptviews/completion/script_scanner.h"
#include "painters/scriptviews/keywords.h"

namespace kz {
namespace {

bool OpensGroup(TokenKind kind)
{
    return kind == TokenKind::OpenParenthesis || kind == TokenKind::OpenBracket || kind == TokenKind::OpenBrace;
}

bool EndsDeclaredName(NextKind next)
{
    return next == NextKind::Assign || next == NextKind::Bracket || next == NextKind::Comma
           || next == NextKind::EndOfStatement || next == NextKind::EndOfText;
}

} // namespace

std::vector<LocalDeclaration> FindLocalDeclarations(std::wstring_view script,
                                                    const std::function<bool(std::wstring_view)>& isType)
{
    std::vector<LocalDeclaration> declarations;
    CDS_ScriptScanner scanner(script, CDS_ScriptScanner::Colons::BelongToWords);
    std::wstring_view type;
    bool inValue = false; // words of an initial value or of an expression declare nothing

    for (Token token = scanner.Next(); token.kind != TokenKind::EndOfText; token = scanner.Next()) {
        if (OpensGroup(token.kind)) {
            scanner.SkipGroup();
        } else if (token.kind == TokenKind::EndOfStatement) {
            type = {};
            inValue = false;
        } else if (token.kind == TokenKind::Assign || token.kind == TokenKind::Operator) {
            inValue = true;
        } else if (token.kind == TokenKind::Comma) {
            inValue = false;
        } else if (token.kind == TokenKind::Word && !inValue) {
            const std::wstring_view word = scanner.TextOf(token);
            const NextKind next = scanner.PeekKind();
            if (next == NextKind::Word || next == NextKind::Brace)
                type = !IsKeyword(word) && isType(word) ? word : std::wstring_view();
            else if (!type.empty() && EndsDeclaredName(next) && !IsKeyword(word))
                declarations.push_back({type, word});
            else
                type = {};
        }
    }
    return declarations;
}

} // namespace kz
