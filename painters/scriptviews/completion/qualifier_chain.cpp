#include "painters/scriptviews/completion/qualifier_chain.h"

#include "painters/scriptviews/completion/script_scanner.h"
#include "painters/scriptviews/keywords.h"

namespace kz {
namespace {

TypePtr RelatedType(const TypePtr& type, HRESULT (KZ_CALL IMT_TypeQuery::*relation)(REFIID, void**))
{
    TypePtr related;
    if (type)
        (type.Get()->*relation)(IID_PPV_ARGS(&related));
    return related;
}

class ChainReader {
public:
    ChainReader(std::wstring_view line, NameResolver& names) : m_scanner(line), m_length(line.size()), m_names(names) {}

    CompletionContext Read()
    {
        for (Token token = m_scanner.Next(); token.kind != TokenKind::EndOfText; token = m_scanner.Next()) {
            if (!token.closed)
                return {};
            if (token.kind == TokenKind::Word && token.end == m_length)
                return ContextOf(m_scanner.TextOf(token));
            Take(token);
        }
        const bool afterDot = m_last == TokenKind::Dot;
        return {afterDot && IsOpen(), afterDot, Qualifier()};
    }

private:
    TypePtr& Qualifier() { return m_levels.back(); }
    bool IsOpen() const { return !m_broken && !m_declaration; }

    CompletionContext ContextOf(std::wstring_view word)
    {
        const bool completeWord = !Qualifier() && (IsKeyword(word) || m_names.IsTypeName(word));
        return {IsOpen() && !completeWord, false, Qualifier(), word};
    }

    void Restart(bool broken)
    {
        Qualifier() = nullptr;
        m_broken = broken;
    }

    void Take(const Token& token)
    {
        switch (token.kind) {
        case TokenKind::Blank:
        case TokenKind::Comment: return;
        case TokenKind::Word: TakeWord(m_scanner.TextOf(token)); break;
        // "super." names nothing of its own: what follows is completed as if it stood alone.
        case TokenKind::Dot: m_broken = !Qualifier() && !m_afterPronoun; break;
        case TokenKind::OpenParenthesis:
        case TokenKind::OpenBracket:
            m_levels.emplace_back();
            m_broken = false;
            break;
        case TokenKind::CloseParenthesis:
        case TokenKind::CloseBracket:
            Restart(true);
            if (m_levels.size() > 1)
                m_levels.pop_back();
            break;
        case TokenKind::EndOfStatement:
            m_declaration = false;
            Restart(false);
            break;
        default: Restart(token.kind == TokenKind::Backquote); break;
        }
        m_afterPronoun = m_afterPronoun && token.kind == TokenKind::Word;
        m_last = token.kind;
    }

    void TakeWord(std::wstring_view word)
    {
        const bool afterDot = m_last == TokenKind::Dot;
        const NextKind next = m_scanner.PeekKind();
        m_afterPronoun = false;
        if (const Pronoun pronoun = LookupPronoun(word); pronoun != Pronoun::None) {
            m_afterPronoun = true;
            TakePronoun(pronoun, afterDot ? Qualifier() : m_names.ThisType());
        } else if (IsKeyword(word)) {
            // "post" and "event" may stand between a dot and the name.
            m_callQualified = afterDot || m_callQualified;
            if (!m_callQualified)
                Restart(false);
            return;
        } else if (next == NextKind::Dot || next == NextKind::Parenthesis || next == NextKind::Bracket) {
            const bool qualified = afterDot || m_callQualified;
            Qualifier() = qualified ? m_names.TypeOfMember(Qualifier(), word) : m_names.TypeOfName(word);
            m_broken = !Qualifier();
        } else {
            m_declaration = m_declaration || (!afterDot && m_levels.size() == 1 && m_names.IsTypeName(word));
            Restart(true);
        }
        m_callQualified = false;
    }

    void TakePronoun(Pronoun pronoun, const TypePtr& subject)
    {
        if (pronoun == Pronoun::This)
            Qualifier() = subject;
        else if (pronoun == Pronoun::Parent)
            Qualifier() = RelatedType(subject, &IMT_TypeQuery::GetParentType);
        m_broken = pronoun != Pronoun::Super && !Qualifier();
    }

    CDS_ScriptScanner m_scanner;
    size_t m_length;
    NameResolver& m_names;
    std::vector<TypePtr> m_levels{1}; // the chain's type so far, for each open bracket
    TokenKind m_last = TokenKind::EndOfStatement;
    bool m_broken = false;      // a step was unknown, or no name can follow here
    bool m_declaration = false; // the statement declares variables
    bool m_callQualified = false;
    bool m_afterPronoun = false;
};

} // namespace

CompletionContext AnalyseQualifierChain(std::wstring_view lineToCaret, NameResolver& names)
{
    return ChainReader(lineToCaret, names).Read();
}

} // namespace kz
