/*
 * Drops the tokens that conditional directives switch off. ApplyConditionals walks the list once
 * and hands what follows a # to ReadDirective, which opens, switches or closes an entry on a stack
 * of branchings. Other tokens are kept while every entry on the stack is active, so a nested
 * branch need not know whether its surroundings apply. A faulty directive is recorded and skipped,
 * and the walk goes on.
 */
#include "platform/compiler/conditionals.h"

#include "support/text.h"

namespace kz::vm {
namespace {

struct Branching {
    int line;
    bool isActive = false;
    bool wasTaken = false;
};

bool ReadTerm(TokenReader& reader, std::uint32_t options)
{
    bool negated = reader.Accept(L"not");
    reader.Accept(L"defined");
    // A "not" may stand on either side of "defined", and two of them cancel out. An unknown symbol
    // has option 0 and counts as undefined.
    negated ^= reader.Accept(L"not");
    const std::wstring_view symbol = reader.ExpectWord();
    return (EqualsNoCase(symbol, L"kznative") || (options & OptionOfSymbol(symbol)) != 0) != negated;
}

bool ReadCondition(TokenReader& reader, std::uint32_t options)
{
    bool any = false;
    do {
        bool all = true;
        // &= reads the next term even when the result is already false; && would leave its tokens
        // unread.
        do
            all &= ReadTerm(reader, options);
        while (reader.Accept(L"and"));
        any |= all;
    } while (reader.Accept(L"or"));
    reader.Expect(L"then");
    return any;
}

void ReadDirective(TokenReader& reader, std::uint32_t options, std::vector<Branching>& open)
{
    const bool isFirst = reader.Accept(L"if");
    // The entry goes in before its condition is read: if that fails, the branch stays inactive and
    // the later #end if still finds its partner.
    if (isFirst)
        open.push_back({reader.Peek().line});
    if (open.empty())
        reader.Fail(Fault::Misplaced, L"The directive has no #if before it.");
    if (!isFirst && reader.Accept(L"end", L"if"))
        return open.pop_back();
    const bool hasCondition = isFirst || reader.Accept(L"elseif");
    if (!hasCondition)
        reader.Expect(L"else");
    Branching& branching = open.back();
    // The condition comes first so that its tokens are consumed even after a taken branch. With
    // #if and #elseif both true, wasTaken turns the second off.
    branching.isActive = (!hasCondition || ReadCondition(reader, options)) && !branching.wasTaken;
    branching.wasTaken |= branching.isActive;
}

} // namespace

std::uint32_t OptionOfSymbol(std::wstring_view symbol)
{
    // A symbol's bit follows from its place in the list: debug 0x10000, kzdotnet 0x20000, up to
    // kzwebform 0x100000. Reordering would change what stored options mean.
    std::uint32_t option = 0x10000;
    for (const wchar_t* known : {L"debug", L"kzdotnet", L"kzwebservice", L"kzwinform", L"kzwebform"}) {
        if (EqualsNoCase(symbol, known))
            return option;
        option <<= 1;
    }
    return 0;
}

std::vector<Token> ApplyConditionals(std::vector<Token> tokens, std::uint32_t options, Diagnostics& errors)
{
    if (std::ranges::none_of(tokens, [](const Token& token) { return token.Is(L"#"); }))
        return tokens;

    std::vector<Token> kept;
    std::vector<Branching> open;
    TokenReader reader(std::move(tokens));
    while (!reader.AtEnd()) {
        if (!reader.Accept(L"#")) {
            const Token& token = reader.Next();
            if (std::ranges::all_of(open, &Branching::isActive))
                kept.push_back(token);
            continue;
        }
        try {
            ReadDirective(reader, options, open);
            reader.ExpectStatementEnd();
        } catch (Diagnostic& error) {
            errors.push_back(std::move(error));
            reader.SkipStatement();
        }
    }
    if (!open.empty())
        errors.push_back({Fault::Unterminated, L"'#end if' is missing.", open.back().line});
    kept.push_back(reader.Peek());
    return kept;
}

} // namespace kz::vm
