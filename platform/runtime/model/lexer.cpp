/*
 * Cuts source text into tokens and gives parsers a reader to walk them. Lexer::Run alternates
 * SkipSpace, which passes blanks, comments and "&" continuations, with Scan, which reads one token
 * and picks its kind by the first character. Tokens hold views into the text, so the text must
 * outlive them; StringContent later resolves the escapes of a string token. A list always closes
 * with an End token, which TokenReader::Next does not step past. Lists for long texts draw their
 * memory from a pool per thread, to which RecycleTokens returns it.
 */
#include "platform/runtime/model/lexer.h"

#include "platform/runtime/model/names.h"

#include <array>
#include <unordered_set>

namespace kz::vm {
namespace {

// Split at single blanks by IsReservedWord, so each piece of the literal but the last has to end
// in a blank.
constexpr std::wstring_view kReservedWords =
    L"alias and autoinstantiate call case catch choose commit connect constant continue create cursor declare delete "
    L"descriptor destroy disconnect do dynamic else elseif end enumerated event execute exit external false fetch "
    L"finally first for forward from function global goto halt if immediate indirect insert into intrinsic is last "
    L"library loop next not of on or parent prepare prior private privateread privatewrite procedure protected "
    L"protectedread protectedwrite prototypes public readonly ref return rollback rpcfunc select selectblob shared "
    L"static step subroutine super system systemread systemwrite then this throw throws to trigger true try type "
    L"until updateblob using variables while with within _debug progma_pack";

// Scan takes the first match, so a symbol that begins with another one must stand before it. The
// first character of each must also be in MayStartLongSymbol, or the symbol is never tried.
constexpr std::wstring_view kLongSymbols[] = {L"...", L"::", L"<>", L"<=", L">=", L"++",
                                              L"--",  L"+=", L"-=", L"*=", L"/=", L"^="};

constexpr bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// What each ASCII character can be in a word; every character of a text passes through here.
constexpr std::uint8_t kStartsWord = 1;
constexpr std::uint8_t kContinuesWord = 2;
// Computed at compile time. Digits, "#", "$" and "%" may continue a word but not start one.
// Character 0 has no class, so the 0 that Lexer::At gives behind the end stops a word.
constexpr auto kAsciiClasses = [] {
    std::array<std::uint8_t, 0x80> classes{};
    for (wchar_t c = 0; c < 0x80; ++c) {
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_')
            classes[c] = kStartsWord | kContinuesWord;
        else if (IsDigit(c) || c == L'#' || c == L'$' || c == L'%')
            classes[c] = kContinuesWord;
    }
    return classes;
}();

[[gnu::always_inline]] inline bool StartsWord(wchar_t c)
{
    return c < 0x80 ? (kAsciiClasses[c] & kStartsWord) != 0 : IsCharAlphaW(c);
}

[[gnu::always_inline]] inline bool ContinuesWord(wchar_t c)
{
    return c < 0x80 ? (kAsciiClasses[c] & kContinuesWord) != 0 : IsCharAlphaW(c);
}

// The first characters of the long symbols.
[[gnu::always_inline]] inline bool MayStartLongSymbol(wchar_t c)
{
    return c == L'.' || c == L':' || c == L'<' || c == L'>' || c == L'+' || c == L'-' || c == L'*' || c == L'/'
           || c == L'^';
}

[[gnu::always_inline]] inline bool IsBlank(wchar_t c)
{
    constexpr wchar_t kByteOrderMark = 0xFEFF;
    // A line break is missing here on purpose: it ends a statement, and SkipSpace has to see it.
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\f' || c == L'\v' || c == kByteOrderMark;
}

// The length of "&", blanks and a line break at the start of the text, else 0.
size_t ContinuationLength(std::wstring_view text)
{
    // For "&", a blank, "\r" and "\n" the result is 4, one past the line break. For "&x" it is 0,
    // because something other than a blank follows.
    const size_t next = text.starts_with(L'&') ? text.find_first_not_of(L" \t\r", 1) : text.npos;
    return next != text.npos && text[next] == L'\n' ? next + 1 : 0;
}

// A compile reads the text of one object after another, and each one's tokens need a block of 32 to 64 KB. Their
// storage is kept by the thread when a reader is done with it, cleared, and handed to the next long text, so that a
// compile of many objects asks the heap for its large blocks once rather than for every object.
class TokenStorage {
public:
    // Shorter texts have few tokens, and their lists come from the heap as any small block does.
    static constexpr size_t kLongText = 512;

    static std::vector<Token> Take()
    {
        Pool& pool = ThreadPool();
        if (pool.count == 0)
            return {};
        std::vector<Token> tokens = std::move(pool.kept[--pool.count]);
        // The kept tokens may still view a text that is gone. Clearing removes them and leaves the
        // capacity, which is what the pool is for.
        tokens.clear();
        return tokens;
    }

    static void Give(std::vector<Token>&& tokens)
    {
        const size_t bytes = tokens.capacity() * sizeof(Token);
        // A list outside these bounds is not moved from, so its memory stays with the caller's
        // vector and is released with it.
        if (bytes <= kSmallBlock || bytes > kMostKept)
            return;
        Pool& pool = ThreadPool();
        const auto held = [&pool] {
            size_t all = 0;
            for (size_t i = 0; i < pool.count; ++i)
                all += pool.kept[i].capacity() * sizeof(Token);
            return all;
        };
        // Both limits apply: four lists, and kMostKept bytes in total rather than per list.
        if (pool.count < std::size(pool.kept) && held() + bytes <= kMostKept) {
            pool.kept[pool.count++] = std::move(tokens);
            return;
        }
        // Otherwise the pool keeps the roomiest lists that fit.
        auto smallest = std::ranges::min_element(pool.kept, pool.kept + pool.count, {}, &std::vector<Token>::capacity);
        // With one list of 10 MB kept, one of 12 MB does not fit beside it but replaces it, as 12
        // MB alone is within the limit. One of 8 MB is dropped, since the smallest kept list is
        // roomier.
        if (smallest != pool.kept + pool.count && smallest->capacity() < tokens.capacity()
            && held() - smallest->capacity() * sizeof(Token) + bytes <= kMostKept)
            *smallest = std::move(tokens);
    }

private:
    static constexpr size_t kSmallBlock = 4096;
    // The whole source of a large object (two thousand functions) is a list of some 8 MB, which the reading of its
    // blocks and the condensed text both take.
    static constexpr size_t kMostKept = 16 << 20;

    // A reader inside another (an initial value read while a body is compiled) has a list of its own.
    struct Pool {
        // Only the first `count` entries hold lists. Take empties from the end, so there are no
        // gaps.
        std::vector<Token> kept[4];
        size_t count = 0;
    };

    static Pool& ThreadPool()
    {
        thread_local Pool pool;
        return pool;
    }
};

class Lexer {
public:
    Lexer(std::wstring_view text, const LexOptions& options)
        : m_text(text), m_options(options), m_line(options.firstLine)
    {
        if (text.size() < TokenStorage::kLongText)
            return;
        m_tokens = TokenStorage::Take();
        // Room for a token every three characters at once: a long text's list is not copied as it grows.
        m_tokens.reserve(text.size() / 3);
    }

    std::vector<Token> Run()
    {
        int statements = 0;
        // The limit counts StatementEnd tokens, so with a maximum of 1 reading stops right behind
        // the first ";" or line break.
        while (statements < m_options.maxStatements && SkipSpace()) {
            const size_t start = m_position;
            // Line and column are taken before Scan, which can move past line breaks. Columns
            // count from 1.
            Token token{TokenKind::End, {}, m_line, static_cast<int>(start - m_lineStart) + 1};
            token.kind = Scan();
            token.text = m_text.substr(start, m_position - start);
            m_tokens.push_back(token);
            statements += token.kind == TokenKind::StatementEnd;
        }
        // Added even for an empty text, so the list has at least one token. Its empty view marks
        // the place where reading stopped.
        m_tokens.push_back({TokenKind::End, m_text.substr(m_position, 0), m_line, 1});
        // A member is not moved implicitly on return; without std::move the whole list would be
        // copied. It also means that a Lexer runs once.
        return std::move(m_tokens);
    }

private:
    // Gives 0 behind the end, so callers can look ahead without checking bounds.
    wchar_t At(size_t ahead = 0) const { return m_position + ahead < m_text.size() ? m_text[m_position + ahead] : 0; }

    void MoveTo(size_t position)
    {
        // Counts the line breaks it passes, forwards only. Code that changes m_position directly
        // must not cross a line break, or the lines and columns of later tokens would be wrong.
        for (position = std::min(position, m_text.size()); m_position < position;) {
            if (m_text[m_position++] == L'\n') {
                ++m_line;
                m_lineStart = m_position;
            }
        }
    }

    // Block comments nest. Gives npos for one that does not end.
    size_t CommentEnd() const
    {
        int depth = 0;
        for (size_t i = m_position; i + 1 < m_text.size(); ++i) {
            const std::wstring_view pair = m_text.substr(i, 2);
            if (pair == L"/*")
                ++depth, ++i;
            else if (pair == L"*/" && (++i, --depth == 0))
                return i + 1;
        }
        return m_text.npos;
    }

    bool SkipSpace()
    {
        bool continued = false;
        while (m_position < m_text.size()) {
            const wchar_t c = At();
            if (IsBlank(c)) {
                ++m_position;
            } else if (c == L'/' && At(1) == L'/') {
                // Stops in front of the line break, which still ends the statement or completes a
                // continuation.
                m_position = std::min(m_text.find(L'\n', m_position), m_text.size());
            } else if (c == L'/' && At(1) == L'*' && CommentEnd() != m_text.npos) {
                // A comment without an end fails the test above and is left for Scan to report as
                // Unterminated.
                MoveTo(CommentEnd());
            } else if (c == L'&' && !continued) {
                // Blanks and comments may stand between the "&" and its line break, so the flag is
                // held until one of them is followed by something else. Only the line break then
                // resets it, and the statement goes on.
                continued = true;
                ++m_position;
            } else if (c == L'\n' && continued) {
                continued = false;
                MoveTo(m_position + 1);
            } else {
                // An "&" in the middle of a line is a symbol that no parser accepts.
                if (continued)
                    m_tokens.push_back(
                        {TokenKind::Symbol, m_text.substr(m_text.rfind(L'&', m_position - 1), 1), m_line, 1});
                return true;
            }
        }
        return false;
    }

    TokenKind Scan()
    {
        const wchar_t c = At();
        if (StartsWord(c))
            return ScanWord();
        // Comes before the symbols because "." can begin either: ".5" is a number, "..." is not.
        if (IsDigit(c) || (c == L'.' && IsDigit(At(1))))
            return ScanNumber();
        if (c == L'"' || c == L'\'')
            return ScanString();
        if (c == L';' || c == L'\n') {
            // A ";" at the end of a line and the line break behind it give two tokens.
            // SkipEmptyStatements passes over such empty statements.
            MoveTo(m_position + 1);
            return TokenKind::StatementEnd;
        }
        if (c == L'/' && At(1) == L'*') {
            // SkipSpace has already taken comments that end, so this one does not, and it takes up
            // the rest of the text.
            MoveTo(m_text.size());
            return TokenKind::Unterminated;
        }
        if (MayStartLongSymbol(c)) {
            for (const std::wstring_view symbol : kLongSymbols) {
                if (symbol[0] == c && m_text.substr(m_position).starts_with(symbol)) {
                    m_position += symbol.size();
                    return TokenKind::Symbol;
                }
            }
        }
        ++m_position;
        return TokenKind::Symbol;
    }

    TokenKind ScanWord()
    {
        // With dashesInNames a dash belongs to the word only if a word character follows: "a-b" is
        // one word, while "a--" ends after "a".
        while (ContinuesWord(At()) || (m_options.dashesInNames && At() == L'-' && ContinuesWord(At(1))))
            ++m_position;
        if (At() != L'!')
            return TokenKind::Word;
        // The "!" is part of the token's text.
        ++m_position;
        return TokenKind::Enumerated;
    }

    // "9" in the shape stands for any digit.
    bool AcceptShape(std::wstring_view shape)
    {
        // The position moves only when the whole shape matches, so a failed attempt leaves the
        // next one to start from the same place.
        for (size_t i = 0; i < shape.size(); ++i) {
            if (shape[i] == L'9' ? !IsDigit(At(i)) : At(i) != shape[i])
                return false;
        }
        m_position += shape.size();
        return true;
    }

    void SkipDigits()
    {
        while (IsDigit(At()))
            ++m_position;
    }

    TokenKind ScanNumber()
    {
        // Tried first, since "2024-01-31" would otherwise become a number and two subtractions.
        // Only the shape counts: a month of 99 passes as well.
        if (AcceptShape(L"9999-99-99"))
            return TokenKind::Date;
        const bool isTime = AcceptShape(L"99:99:99");
        // Shared by times and numbers. "12:30:45.250" takes its fraction here, and ".5" has no
        // digits before its point.
        SkipDigits();
        if (AcceptShape(L"."))
            SkipDigits();
        if (isTime)
            return TokenKind::Time;
        // An exponent needs a digit behind the "e" and its optional sign. In "1.5e-3" the sign is
        // 1 and the digit stands at offset 2, so all of it is taken; "2em" gives the number "2"
        // and then the word "em".
        const size_t sign = At(1) == L'+' || At(1) == L'-' ? 1 : 0;
        if ((At() == L'e' || At() == L'E') && IsDigit(At(1 + sign))) {
            m_position += 1 + sign;
            SkipDigits();
        }
        return TokenKind::Number;
    }

    TokenKind ScanString()
    {
        const wchar_t quote = m_text[m_position++];
        while (m_position < m_text.size() && At() != L'\n') {
            // Only the quote that opened the string closes it; the other kind is ordinary content.
            if (At() == quote) {
                ++m_position;
                return TokenKind::String;
            }
            const size_t continuation = ContinuationLength(m_text.substr(m_position));
            // A tilde takes the next character with it, so an escaped quote does not close the
            // string. Before a line break it moves alone, and the loop then ends with the string
            // unterminated.
            MoveTo(m_position + (continuation ? continuation : At() == L'~' && At(1) != L'\n' ? 2 : 1));
        }
        return TokenKind::Unterminated;
    }

    std::wstring_view m_text;
    LexOptions m_options;
    std::vector<Token> m_tokens;
    size_t m_position = 0;
    size_t m_lineStart = 0;
    int m_line;
};

// Takes a character code of exactly `digits` digits off the text.
std::optional<wchar_t> TakeCode(std::wstring_view& text, size_t prefix, size_t digits, int base)
{
    // The prefix is the "h" or "o" in front of the digits. On failure the text is left untouched,
    // so TakeEscape can read the same characters another way.
    if (text.size() < prefix + digits)
        return std::nullopt;
    size_t code = 0;
    for (const wchar_t c : text.substr(prefix, digits)) {
        // Cutting the digit list to `base` characters makes larger digits fail: "8" is not found
        // for base 8. For the octal digits 101 the code runs 1, 8, 65, which is "A".
        const size_t digit = std::wstring_view(L"0123456789abcdef").substr(0, base).find(FoldCase(c));
        if (digit == text.npos)
            return std::nullopt;
        code = code * base + digit;
    }
    text.remove_prefix(prefix + digits);
    return static_cast<wchar_t>(code);
}

// The text starts behind a tilde.
wchar_t TakeEscape(std::wstring_view& text)
{
    // Both lists run in the same order, since a letter's position in one picks the character in
    // the other.
    constexpr std::wstring_view kLetters = L"abfnrtv";
    constexpr std::wstring_view kCharacters = L"\a\b\f\n\r\t\v";
    const wchar_t c = text.front();
    // The text must not be empty. "~h41", "~o101" and "~065" all give "A", and a fourth decimal
    // digit would be plain text. In "~help" the "l" is no hexadecimal digit, so the fallback below
    // yields just "h".
    if (const auto code = c == L'h'   ? TakeCode(text, 1, 2, 16)
                          : c == L'o' ? TakeCode(text, 1, 3, 8)
                                      : TakeCode(text, 0, 3, 10))
        return *code;
    text.remove_prefix(1);
    const size_t letter = kLetters.find(c);
    // A character without a special meaning stands for itself, which is how "~~" gives a tilde and
    // a tilde before a quote gives the quote.
    return letter == kLetters.npos ? c : kCharacters[letter];
}

} // namespace

std::vector<Token> Tokenize(std::wstring_view text, const LexOptions& options)
{
    return Lexer(text, options).Run();
}

std::wstring StringContent(const Token& token)
{
    std::wstring content;
    // Expects a complete String token, as it cuts off one character at each end.
    for (auto rest = token.text.substr(1, token.text.size() - 2); !rest.empty();) {
        // Tested at every position that is not consumed by an escape, so an "&" is dropped only
        // together with its line break; elsewhere it is content.
        if (const size_t continuation = ContinuationLength(rest)) {
            rest.remove_prefix(continuation);
            continue;
        }
        const wchar_t c = rest.front();
        rest.remove_prefix(1);
        content += c == L'~' && !rest.empty() ? TakeEscape(rest) : c;
    }
    return content;
}

bool IsReservedWord(std::wstring_view word)
{
    // Built on the first call and shared by later ones.
    static const auto reserved = [] {
        const auto words = Split(kReservedWords, L' ');
        return std::unordered_set<std::wstring, NameHash, NameEqual>(words.begin(), words.end());
    }();
    return reserved.contains(word);
}

bool IsName(std::wstring_view text)
{
    // Copies the token, because the list it comes from ends with this line. Its view still points
    // into `text`.
    const Token first = Tokenize(text).front();
    // The sizes differ when blanks or further tokens surround the word: "a b" starts with a word
    // of 1 character out of 3. An empty text yields End, which is no word.
    return first.IsWord() && first.text.size() == text.size() && !IsReservedWord(text);
}

void RecycleTokens(std::vector<Token>&& tokens)
{
    TokenStorage::Give(std::move(tokens));
}

const Token& TokenReader::Next()
{
    const Token& token = Peek();
    // The reader stays on End, so Peek remains valid however often this is called.
    m_position += token.kind != TokenKind::End;
    return token;
}

bool TokenReader::Accept(std::wstring_view spelling)
{
    const bool found = Peek().Is(spelling);
    m_position += found;
    return found;
}

bool TokenReader::Accept(std::wstring_view first, std::wstring_view second)
{
    const bool found = At(first, second);
    // Takes both words or neither, leaving the reader in place for the next alternative.
    m_position += found ? 2 : 0;
    return found;
}

void TokenReader::Expect(std::wstring_view spelling)
{
    if (!Accept(spelling))
        FailExpecting(L"'" + std::wstring(spelling) + L"'");
}

std::wstring_view TokenReader::ExpectWord()
{
    // Lets reserved words through; ExpectName is the stricter form.
    if (!Peek().IsWord())
        FailExpecting(L"a name");
    return Next().text;
}

std::wstring_view TokenReader::ExpectName()
{
    // Checked first so that a reserved word gets a message of its own. Other tokens are left to
    // ExpectWord.
    if (Peek().IsWord() && IsReservedWord(Peek().text))
        Fail(Fault::Syntax, Format(L"'%s' is a reserved word.", std::wstring(Peek().text)));
    return ExpectWord();
}

void TokenReader::ExpectStatementEnd()
{
    // Only checks: the token that ends the statement is not consumed.
    if (!Peek().EndsStatement())
        FailExpecting(L"the end of the statement");
}

bool TokenReader::SkipEmptyStatements()
{
    // Gives false when nothing but empty statements was left, so it can serve as a loop condition.
    while (Peek().kind == TokenKind::StatementEnd)
        ++m_position;
    return !AtEnd();
}

void TokenReader::SkipStatement()
{
    // Halts on the token that ends the statement, which the caller still has to pass.
    while (!Peek().EndsStatement())
        ++m_position;
}

void TokenReader::Fail(Fault fault, std::wstring text) const
{
    // Reports the position of the next unread token, so a caller that wants a token blamed must
    // fail before consuming it.
    throw Diagnostic{fault, std::move(text), Peek().line, Peek().column};
}

void TokenReader::FailExpecting(std::wstring_view expected) const
{
    constexpr size_t kLongestQuote = 40;
    const Token& found = Peek();
    // Outranks the expected text, as a missing end is the more useful message. Such a token begins
    // with "/" if it is a comment, and otherwise with its quote.
    if (found.kind == TokenKind::Unterminated)
        Fail(Fault::Unterminated,
             found.text.starts_with(L'/') ? L"The comment does not end." : L"The string does not end.");
    // The end of a statement is described in words, because its text may be a line break or empty.
    // Long tokens are cut to 40 characters.
    const std::wstring what = found.EndsStatement()
                                  ? L"the statement ends"
                                  : L"found '" + std::wstring(found.text.substr(0, kLongestQuote)) + L"'";
    Fail(Fault::Syntax, Format(L"Syntax error: expected %s, but %s.", std::wstring(expected), what));
}

} // namespace kz::vm
