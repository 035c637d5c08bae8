/*
 * Reads a line up to the caret and works out what stands in front of it: the type whose members
 * may follow, and the part of a word typed so far. ChainReader passes each token to TakeWord or
 * Take, which move a type along the chain through the NameResolver and keep one type for each open
 * bracket. Result then turns the state that is left into a context, or into one without lists
 * where nothing should be offered.
 */
#include "painters/scriptviews/completion/qualifier_chain.h"

#include "painters/scriptviews/completion/script_scanner.h"
#include "painters/scriptviews/keywords.h"

#include <array>

namespace kz {
namespace {

constexpr size_t kDeepestLevel = 9;

TypePtr ParentOf(const TypePtr& type)
{
    TypePtr parent;
    if (type)
        type->GetParentType(IID_PPV_ARGS(&parent));
    return parent;
}

// An indexed array stands for its element; any other type for itself.
TypePtr ElementOf(const TypePtr& type)
{
    TypePtr element;
    if (type)
        type->GetArrayBounds(0, nullptr, IID_PPV_ARGS(&element));
    return element ? element : type;
}

// A token that is still pending when the next one comes breaks the chain; each token that has a meaning here
// settles it. So a backquote, a brace or a comment in a chain leaves no list behind it.
class ChainReader {
public:
    // A caret past the end of the line counts as standing at its end.
    ChainReader(std::wstring_view line, size_t caret, NameResolver& names)
        : m_scanner(line), m_caret(std::min(caret, line.size())), m_names(names)
    {
    }

    CompletionContext Read()
    {
        TokenKind last = TokenKind::EndOfText, beforeLast = TokenKind::EndOfText;
        // In "order.items.co" with the caret at 14, `order` gives a type by name and `items` gives
        // one as its member. `co` has nothing behind it to resolve it for, so it stays as the
        // word, from 12 to 14, with the type of `items` as qualifier.
        for (Token token = m_scanner.Next(); token.kind != TokenKind::EndOfText && token.start < m_caret;
             token = m_scanner.Next()) {
            if (m_pending)
                Drop(true);
            m_pending = true;
            beforeLast = std::exchange(last, token.kind);
            m_word = {};
            if (token.kind == TokenKind::Word)
                TakeWord(token);
            else
                Take(token.kind);
            const bool reached = token.end >= m_caret;
            if (reached && Type())
                m_pending = false;
            // Nothing after an unclosed token can be read as part of a chain, so the state is
            // judged as it stands.
            if (!token.closed || (reached && token.kind == TokenKind::EndOfStatement))
                break;
        }
        return Result(last, beforeLast);
    }

private:
    TypePtr& Type() { return m_levels[m_depth]; }

    CompletionContext Result(TokenKind last, TokenKind beforeLast)
    {
        // A literal, two blanks in a row or a keyword outside a typed chain gives no lists,
        // whatever the chain held before.
        const bool suppress = m_suppress || last == TokenKind::Literal
                              || (last == TokenKind::Blank && beforeLast == TokenKind::Blank)
                              || (!m_levels[0] && !m_lastWord.empty() && IsKeyword(m_lastWord));
        CompletionContext context;
        // Set before the early return, so the caller learns of the dot even when no lists are
        // offered.
        context.afterDot = last == TokenKind::Dot;
        if (m_typeName || suppress)
            return context;
        context.qualifier = Type();
        context.offersLists = context.qualifier || m_variable || !m_word.empty();
        context.word = m_word;
        context.wordStart = m_wordStart;
        context.wordEnd = m_wordStart + m_word.size();
        return context;
    }

    void Drop(bool suppress)
    {
        // Clears the current level only; the chain outside an open bracket keeps its type.
        Type() = nullptr;
        m_variable = false;
        m_suppress = suppress;
    }

    void Take(TokenKind kind)
    {
        switch (kind) {
        case TokenKind::EndOfStatement: m_typeName = false; [[fallthrough]];
        case TokenKind::Assign:
        case TokenKind::Comma:
        case TokenKind::Literal:
        case TokenKind::Operator:
        case TokenKind::String: Drop(false); break;
        case TokenKind::Dot:
            // A dot needs a type in front of it, except after a pronoun, which leaves m_suppress
            // as it was.
            if (!std::exchange(m_pronoun, false))
                m_suppress = !Type();
            break;
        case TokenKind::Blank: break;
        case TokenKind::OpenParenthesis:
        case TokenKind::OpenBracket:
            // The level entered is empty, because closing a bracket clears the one it leaves.
            // Brackets nested deeper than 9 share the last level.
            m_depth = std::min(m_depth + 1, kDeepestLevel);
            m_variable = false;
            m_suppress = false;
            break;
        case TokenKind::CloseParenthesis:
        case TokenKind::CloseBracket:
            Type() = nullptr;
            // Subtracts only above zero, so a closing bracket without an opening one cannot wrap
            // the unsigned depth.
            m_depth -= m_depth > 0;
            m_variable = false;
            // After a call's parenthesis nothing is offered until a dot follows, which lifts this
            // if the call left a type on the outer level.
            m_suppress = kind == TokenKind::CloseParenthesis;
            // The index is done with, so the array's type on the outer level gives way to its
            // element's.
            if (kind == TokenKind::CloseBracket)
                Type() = ElementOf(Type());
            break;
        default: return; // stays pending
        }
        m_pending = false;
    }

    void TakeWord(const Token& token)
    {
        const std::wstring_view word = m_scanner.TextOf(token);
        m_lastWord = m_word = word;
        m_wordStart = token.start;
        if (const Pronoun pronoun = LookupPronoun(word); pronoun != Pronoun::None) {
            m_word = {};
            m_pronoun = true;
            m_pending = false;
            if (pronoun == Pronoun::This) {
                Type() = m_names.ThisType();
            } else if (pronoun == Pronoun::Parent) {
                // Goes up from the type reached so far, or from the script's own object where the
                // chain has none yet.
                Type() = ParentOf(Type() ? Type() : m_names.ThisType());
                m_variable = false;
            }
            return;
        }
        if (!m_levels[0] && IsKeyword(word)) {
            m_suppress = false;
            m_pending = false;
            m_variable = false;
            return;
        }
        const NextKind next = m_scanner.PeekKind();
        // Only a word with one of these behind it is looked up. Any other that is no type name
        // stays pending: it is the word being typed if the caret is here, and breaks the chain if
        // more follows.
        if (next == NextKind::Parenthesis || next == NextKind::Dot || next == NextKind::Bracket)
            return ResolveMember(word, token.end >= m_caret);
        if (!m_levels[0] && !m_typeName && m_names.IsTypeName(word)) {
            m_typeName = true; // the statement declares variables
            m_pending = false;
        }
    }

    void ResolveMember(std::wstring_view word, bool reached)
    {
        // The chain's variable was found but has no type, so its members cannot be known. The word
        // stays pending and the next token drops the chain.
        if (!Type() && m_variable)
            return;
        const std::optional<TypePtr> found = Type() ? m_names.TypeOfMember(Type(), word) : m_names.TypeOfName(word);
        if (!found) {
            // An unknown name at the caret may be unfinished, so it stays as the word to complete;
            // further back it ends the chain.
            if (reached) {
                m_pending = false;
            } else {
                Type() = nullptr;
                m_suppress = true;
            }
            return;
        }
        m_pending = false;
        m_word = {};
        if (!Type()) {
            m_variable = true;
            // May be null: an empty optional means an unknown name, a null type a known name
            // without one.
            Type() = *found;
        } else if (!reached) {
            // With the caret still on the member, the qualifier stays the type that holds it, so
            // the lists show its neighbours and not its own members.
            Type() = *found;
        }
    }

    CDS_ScriptScanner m_scanner;
    size_t m_caret;
    NameResolver& m_names;
    std::array<TypePtr, kDeepestLevel + 1> m_levels; // the chain's type so far, for each open bracket
    size_t m_depth = 0;
    bool m_variable = false; // the chain began at a variable of the scope
    bool m_suppress = false;
    bool m_typeName = false;
    bool m_pronoun = false;
    bool m_pending = false;
    std::wstring_view m_word;
    std::wstring_view m_lastWord;
    size_t m_wordStart = 0;
};

} // namespace

CompletionContext AnalyseQualifierChain(std::wstring_view line, size_t caret, NameResolver& names)
{
    return ChainReader(line, caret, names).Read();
}

} // namespace kz
