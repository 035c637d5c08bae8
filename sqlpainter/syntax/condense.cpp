#include "sqlpainter/syntax/condense.h"

namespace kz {

namespace {

bool IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

} // namespace

// One pass that only ever drops or replaces characters, so it works in place. Literals, quoted names and comments
// are copied as they stand; a comment that runs to the end of its line keeps that line break, or the rest of the
// statement would join the comment.
KZ_API int PDV_UtilityCondenseSyntax(wchar_t* text, BOOL lineBreaks)
{
    if (!text)
        return 0;
    enum class Inside { Nothing, Literal, Name, LineComment, BlockComment };
    Inside inside = Inside::Nothing;
    bool seen = false;
    bool blank = false;
    wchar_t* out = text;
    for (const wchar_t* in = text;; ++in) {
        const wchar_t c = *in;
        if (c == 0) {
            *out = 0;
            return blank ? 1 : 0;
        }
        switch (inside) {
        case Inside::Literal:
        case Inside::Name:
            if (c == (inside == Inside::Literal ? L'\'' : L'"'))
                inside = Inside::Nothing;
            *out++ = c;
            continue;
        case Inside::BlockComment:
            *out++ = c;
            if (c == L'*' && in[1] == L'/') {
                *out++ = *++in;
                inside = Inside::Nothing;
            }
            continue;
        case Inside::LineComment:
            if (!IsLineBreak(c)) {
                *out++ = c;
                continue;
            }
            *out++ = c;
            if (c == L'\r' && in[1] == L'\n')
                *out++ = *++in;
            inside = Inside::Nothing;
            blank = true;
            continue;
        case Inside::Nothing: break;
        }
        if (IsLineBreak(c) || c == L' ') {
            if (IsLineBreak(c) && !lineBreaks) {
                *out++ = c;
                continue;
            }
            if (!seen || blank)
                continue;
            *out++ = L' ';
            blank = true;
            continue;
        }
        seen = true;
        blank = false;
        if (c == L'\'')
            inside = Inside::Literal;
        else if (c == L'"')
            inside = Inside::Name;
        else if (c == L'-' && in[1] == L'-')
            inside = Inside::LineComment;
        else if (c == L'/' && in[1] == L'*') {
            *out++ = c;
            *out++ = *++in;
            inside = Inside::BlockComment;
            continue;
        }
        *out++ = c;
    }
}

} // namespace kz
