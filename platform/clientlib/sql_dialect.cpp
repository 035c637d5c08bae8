/*
 * Rewrites batches of one SQL dialect into text for a PostgreSQL server, and edits single
 * statements so that a row can be found again by its ctid. A batch is cut once into tokens that,
 * put end to end, give the input back; the translator then walks them statement by statement.
 * Recognisers are tried in a fixed order, each answering where the next statement starts or
 * nullopt, and token-by-token conversion is the fallback. Conversion shares look-ahead, bracket
 * depth and open casts through members, so its callers must honour m_skipTo. Settings meant for
 * the client travel beside the text in the same result.
 */
#include "platform/clientlib/sql_dialect.h"

#include "support/text.h"

#include <cwctype>
#include <functional>

namespace kz::cl {
namespace {

// The kind decides what a token may match: keywords are looked for in Word tokens only, so a from
// inside a string, a comment or a quoted name is never taken for a clause. Text covers both '...'
// and dollar-quoted bodies; Symbol is whatever no other test claimed.
enum class Kind { Space, Comment, Word, Number, Text, QuotedName, Variable, Global, Symbol };

// The text is the exact source slice, quotes and brackets included. Code that needs the bare name
// has to strip the quotes itself, as Name does.
struct Token {
    Kind kind;
    std::wstring text;
};

// A digit or "$" cannot start a word but may continue one. "#" starts the names of temporary
// tables, and every character above 0x7f counts as a letter whatever the locale says.
bool IsWordStart(wchar_t c)
{
    return std::iswalpha(c) || c == L'_' || c == L'#' || c > 0x7f;
}

// Since "$" continues a word, a name such as a$b$ is read whole and its dollars do not open a
// dollar quote.
bool IsWordPart(wchar_t c)
{
    return IsWordStart(c) || std::iswdigit(c) || c == L'$';
}

// A quote ends at its closing character; a doubled one stands for itself. An unclosed quote runs to the end.
size_t QuotedEnd(std::wstring_view text, size_t at, wchar_t close)
{
    // Scanning starts behind the opening quote, so at must be the index of that quote.
    size_t i = at + 1;
    while (i < text.size()) {
        if (text[i] == close) {
            // For 'it''s' the quote at 3 is followed by another at 4, so the scan jumps to 5; the
            // quote at 6 has no twin and the answer is 7, one past the end.
            if (i + 1 < text.size() && text[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

// The end of a dollar quote's opening tag ("$$" or "$name$") at at, or npos.
size_t DollarTagEnd(std::wstring_view text, size_t at)
{
    size_t i = at + 1;
    while (i < text.size() && (std::iswalnum(text[i]) || text[i] == L'_'))
        ++i;
    // "$$" is a tag with an empty name. A name may not begin with a digit, so "$1$" opens no body
    // and its "$" falls through to a plain symbol.
    if (i < text.size() && text[i] == L'$' && (i == at + 1 || !std::iswdigit(text[at + 1])))
        return i + 1;
    return std::wstring_view::npos;
}

// Each round takes at least one character and copies the slice it took, so the loop ends on any
// input and no character is lost. Unclosed quotes, comments and bodies run to the end of the text
// instead of failing.
std::vector<Token> Tokenize(std::wstring_view text)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        // One character and Symbol are the defaults; the branches below only widen the token or
        // change its kind. Their order matters: the comment and dollar tests come before the
        // general symbol ones, which would otherwise split those openings.
        size_t end = i + 1;
        Kind kind = Kind::Symbol;
        if (std::iswspace(c)) {
            while (end < text.size() && std::iswspace(text[end]))
                ++end;
            kind = Kind::Space;
        } else if (c == L'-' && i + 1 < text.size() && text[i + 1] == L'-') {
            // The line break is not part of the comment. It becomes the next blank token, so a
            // rewriting that copies both keeps the following text out of the comment.
            while (end < text.size() && text[end] != L'\n')
                ++end;
            kind = Kind::Comment;
        } else if (c == L'/' && i + 1 < text.size() && text[i + 1] == L'*') {
            const size_t close = text.find(L"*/", i + 2);
            end = close == std::wstring_view::npos ? text.size() : close + 2;
            kind = Kind::Comment;
        } else if (c == L'$' && DollarTagEnd(text, i) != std::wstring_view::npos) {
            // $tag$ ... $tag$: a body, passed whole.
            const size_t tagEnd = DollarTagEnd(text, i);
            const std::wstring_view tag = text.substr(i, tagEnd - i);
            // The closing tag must repeat the opening one exactly, case included, so other dollar
            // tags and semicolons inside the body stay part of this one token.
            const size_t close = text.find(tag, tagEnd);
            end = close == std::wstring_view::npos ? text.size() : close + tag.size();
            kind = Kind::Text;
        } else if (c == L'\'') {
            end = QuotedEnd(text, i, L'\'');
            kind = Kind::Text;
        } else if (c == L'"') {
            end = QuotedEnd(text, i, L'"');
            kind = Kind::QuotedName;
        } else if (c == L'@') {
            // "@@version" becomes a Global and "@id" a Variable, both with their signs kept in the
            // text. A lone "@" is a Variable of one character.
            kind = i + 1 < text.size() && text[i + 1] == L'@' ? Kind::Global : Kind::Variable;
            end = kind == Kind::Global ? i + 2 : i + 1;
            while (end < text.size() && IsWordPart(text[end]))
                ++end;
        } else if (std::iswdigit(c)) {
            // Letters are taken along with the digits so that 0x0a1b stays one token; whether it
            // really is a byte literal is decided later by IsBinaryLiteral.
            while (end < text.size() && (std::iswalnum(text[end]) || text[end] == L'.'))
                ++end;
            kind = Kind::Number;
        } else if (IsWordStart(c)) {
            while (end < text.size() && IsWordPart(text[end]))
                ++end;
            kind = Kind::Word;
        } else if ((c == L'*' || c == L'!' || c == L'<' || c == L'>') && i + 1 < text.size() && text[i + 1] == L'=') {
            // Two-character operators must be single tokens because the translator looks for "!=",
            // "*=" and "=*" by their whole text. "<>" stays two symbols, which come out side by
            // side again.
            end = i + 2;
        } else if (c == L'=' && i + 1 < text.size() && text[i + 1] == L'*') {
            end = i + 2;
        }
        tokens.push_back({kind, std::wstring(text.substr(i, end - i))});
        i = end;
    }
    return tokens;
}

// Compares without regard to case and only for Word tokens: a quoted "select" is a name and does
// not match.
bool Is(const Token& token, std::wstring_view word)
{
    return token.kind == Kind::Word && EqualsNoCase(token.text, word);
}

bool Significant(const Token& token)
{
    return token.kind != Kind::Space && token.kind != Kind::Comment;
}

// Walks the significant tokens of one statement.
class Cursor {
public:
    // After construction and after each move the cursor stands on a significant token or past the
    // last one. Recognisers take it by value, so an attempt that fails leaves the caller's cursor
    // where it was.
    Cursor(const std::vector<Token>& tokens, size_t at) : m_tokens(tokens), m_at(at) { SkipBlank(); }

    // A semicolon counts as the end. Position then gives the index of that semicolon, which
    // recognisers hand back so that Statement emits it as the separator. A semicolon inside quotes
    // is part of a longer token and does not match.
    bool AtEnd() const { return m_at >= m_tokens.size() || m_tokens[m_at].text == L";"; }
    // There is no range check here: AtEnd must have been tested first, as PeekIs does.
    const Token& Peek() const { return m_tokens[m_at]; }
    size_t Position() const { return m_at; }
    bool PeekIs(std::wstring_view word) const { return !AtEnd() && Is(Peek(), word); }
    // This does not stop at a semicolon. Calling it when AtEnd already holds would walk on into
    // the following statement.
    void Next()
    {
        ++m_at;
        SkipBlank();
    }
    // Past the tokens before at, which a rewriting has consumed.
    void SkipTo(size_t at)
    {
        m_at = at;
        SkipBlank();
    }

private:
    void SkipBlank()
    {
        while (m_at < m_tokens.size() && !Significant(m_tokens[m_at]))
            ++m_at;
    }

    // Held by reference, so the token vector has to outlive the cursor and must not be changed
    // meanwhile.
    const std::vector<Token>& m_tokens;
    size_t m_at;
};

// The replacement is put in the place of an operand, hence the brackets around those that contain
// operators: they keep the expression whole whatever stands next to it.
struct GlobalName {
    const wchar_t* name;
    const wchar_t* replacement;
};

// For @@spid a process number of 123456 gives 23456. For @@trancount, now() is the start of the
// transaction: outside a block it equals the start of the statement, giving 0, while later
// statements of an open block see an older now() and get 1.
constexpr GlobalName kGlobals[] = {
    {L"@@version", L"('PostgreSQL/' || current_setting('server_version'))"},
    {L"@@identity", L"lastval()"},
    {L"@@spid", L"(pg_backend_pid() % 100000)"}, // the dialect's session numbers have at most five digits
    {L"@@langid", L"0"},
    {L"@@servername", L"inet_server_addr()"},
    {L"@@trancount", L"(case when now() = statement_timestamp() then 0 else 1 end)"},
};

// Functions of the dialect that the server names otherwise; "()" follows the first four.
struct FunctionName {
    // Names are matched without regard to case, and only when an opening bracket follows, so a
    // column that happens to bear such a name is left alone.
    const wchar_t* name;
    const wchar_t* replacement;
    bool dropArguments; // the empty "()" goes too
};

// The server's localtimestamp, current_user and session_user are written without brackets, so the
// empty pair must go with the name. current_database() brings its own pair, and the original one
// is dropped there too. For isnull only the name changes and its arguments are converted as usual.
constexpr FunctionName kFunctions[] = {
    {L"getdate", L"localtimestamp", true},  {L"user_name", L"current_user", true},
    {L"suser_name", L"session_user", true}, {L"db_name", L"current_database()", true},
    {L"isnull", L"coalesce", false},
};

// Server-wide tables of the dialect, answered in place.
struct ServerTable {
    const wchar_t* name;
    const wchar_t* replacement;
};

// Each replacement is a table expression aliased to the original name and columns, so references
// such as syslanguages.langid elsewhere in the statement still resolve.
constexpr ServerTable kServerTables[] = {
    {L"syslanguages", L"(values (0, 'mdy'::text, 'us_english'::text)) as syslanguages(langid, dateformat, name)"},
    {L"syscurconfigs", L"(values (131, 190)) as syscurconfigs(config, value)"},
};

// These are redirected to the kzcompat schema when the statement qualifies them with an owner or a
// database; a bare name is passed on unchanged.
constexpr const wchar_t* kCatalogTables[] = {L"sysobjects",  L"syscolumns",    L"syscomments", L"sysusers",
                                             L"sysprotects", L"sysattributes", L"syslogins",   L"sysreferences",
                                             L"sysindexes",  L"sysconstraints"};

// The argument is compared as text, so only the exact digits 0 to 3 are known. For anything else
// the null answer makes the caller leave the statement as written.
const wchar_t* IsolationLevel(std::wstring_view digit)
{
    if (digit == L"0")
        return L"read uncommitted";
    if (digit == L"1")
        return L"read committed";
    if (digit == L"2")
        return L"repeatable read";
    if (digit == L"3")
        return L"serializable";
    return nullptr;
}

// One object translates one batch. The token vector is fixed from construction on and positions
// are indexes into it; the other members gather the result and the state that outlasts a
// statement, such as declared variables.
class Translator {
public:
    // The batch is copied into the tokens, but the names are kept by reference and must stay alive
    // until Run has returned.
    Translator(std::wstring_view batch, const std::vector<std::wstring>& names, bool quotedIdentifiers)
        : m_tokens(Tokenize(batch)), m_names(names), m_quotedIdentifiers(quotedIdentifiers)
    {
    }

    // Each call of Statement moves at forward, which ends the loop. Statements meant for the
    // client add no text, so "set rowcount 5;" leaves just ";" and the check below clears it,
    // sparing the server an empty request.
    DialectText Run()
    {
        size_t at = 0;
        while (at < m_tokens.size())
            at = Statement(at);
        // A batch whose statements all went to the client leaves nothing for the server.
        if (Trim(m_out.text).empty() || Trim(m_out.text).find_first_not_of(L";") == std::wstring_view::npos)
            m_out.text.clear();
        // The result is moved out, so Run is good for one call per object.
        return std::move(m_out);
    }

private:
    // Rewrites one statement from at; answers where the next one starts.
    size_t Statement(size_t at)
    {
        // Blanks and comments ahead of a statement are copied unconverted and belong to none of
        // the recognisers.
        while (at < m_tokens.size() && !Significant(m_tokens[at]))
            Emit(m_tokens[at++]);
        if (at >= m_tokens.size())
            return at;
        if (m_tokens[at].text == L";") {
            Emit(m_tokens[at]);
            return at + 1;
        }
        // A recogniser appends to the output text only once its whole form has matched, so after a
        // nullopt the next can begin again at the same token. Order counts where forms share a
        // first word: Assignments must see a select before OuterJoins and Plain do, or assignments
        // to declared variables would be sent to the server.
        Cursor cursor(m_tokens, at);
        if (auto next = Transaction(cursor))
            return *next;
        if (auto next = Setting(at))
            return *next;
        if (auto next = Use(cursor))
            return *next;
        if (auto next = RequestDirective(cursor))
            return *next;
        if (auto next = Declarations(cursor))
            return *next;
        if (auto next = Assignments(cursor))
            return *next;
        if (auto next = Call(at))
            return *next;
        if (auto next = SetUser(cursor))
            return *next;
        if (auto next = Permission(at))
            return *next;
        if (auto next = Definition(at))
            return *next;
        if (auto next = InsertWithoutInto(at))
            return *next;
        if (auto next = TimestampUpdate(at))
            return *next;
        if (auto next = OuterJoins(at))
            return *next;
        return Plain(at);
    }

    // "begin tran", "commit tran", "rollback tran", with an optional transaction name.
    std::optional<size_t> Transaction(Cursor cursor)
    {
        const wchar_t* verb = nullptr;
        if (cursor.PeekIs(L"begin"))
            verb = L"begin";
        else if (cursor.PeekIs(L"commit"))
            verb = L"commit";
        else if (cursor.PeekIs(L"rollback"))
            verb = L"rollback";
        if (!verb)
            return std::nullopt;
        cursor.Next();
        // "commit" and "rollback" may stand alone, as at the end of the statement. A bare "begin"
        // is refused here even then.
        if (!cursor.PeekIs(L"tran") && !cursor.PeekIs(L"transaction") && !cursor.PeekIs(L"work")) {
            if (!cursor.AtEnd() || verb == std::wstring_view(L"begin"))
                return std::nullopt; // "begin" opens a block in the dialect's procedures: left as written
        } else {
            cursor.Next();
            if (!cursor.AtEnd() && cursor.Peek().kind == Kind::Word)
                cursor.Next();
        }
        // Leftover words mean this was not the simple form, for example when another statement
        // follows without a semicolon. Otherwise only the verb is written: "commit tran t1"
        // becomes "commit" and the name is dropped.
        if (!cursor.AtEnd())
            return std::nullopt;
        m_out.text += verb;
        return cursor.Position();
    }

    // "set rowcount n", "set quoted_identifier on|off", "set transaction isolation level n".
    std::optional<size_t> Setting(size_t at)
    {
        Cursor cursor(m_tokens, at);
        if (!cursor.PeekIs(L"set"))
            return std::nullopt;
        cursor.Next();
        // The limit is kept for the caller and no text is written. Only a literal number is taken;
        // a variable there makes the statement fall through to the later recognisers.
        if (cursor.PeekIs(L"rowcount")) {
            cursor.Next();
            if (cursor.AtEnd() || cursor.Peek().kind != Kind::Number)
                return std::nullopt;
            const auto rows = ParseInt(cursor.Peek().text);
            if (!rows)
                return std::nullopt;
            cursor.Next();
            if (!cursor.AtEnd())
                return std::nullopt;
            // A later "set rowcount" in the same batch overwrites this, so the result holds the
            // last one.
            m_out.rowLimit = *rows;
            return cursor.Position();
        }
        // These three are swallowed: no text reaches the server. Only quoted_identifier has an
        // effect, on the member below and on the result.
        if (cursor.PeekIs(L"quoted_identifier") || cursor.PeekIs(L"ansinull") || cursor.PeekIs(L"nocount")) {
            // Names in double quotes are always names here, and counts always come back.
            const bool quoting = cursor.PeekIs(L"quoted_identifier");
            cursor.Next();
            if (!cursor.PeekIs(L"on") && !cursor.PeekIs(L"off"))
                return std::nullopt;
            const bool on = cursor.PeekIs(L"on");
            cursor.Next();
            if (!cursor.AtEnd())
                return std::nullopt;
            // Both copies change together: the member steers the rest of this batch, and the
            // result tells the caller about the new state.
            if (quoting)
                m_out.quotedIdentifiers = m_quotedIdentifiers = on;
            return cursor.Position();
        }
        if (cursor.PeekIs(L"transaction")) {
            cursor.Next();
            if (!cursor.PeekIs(L"isolation"))
                return std::nullopt;
            cursor.Next();
            if (!cursor.PeekIs(L"level"))
                return std::nullopt;
            cursor.Next();
            if (cursor.AtEnd())
                return std::nullopt;
            // The level is matched by its digit, so "set transaction isolation level 3" is sent as
            // "serializable".
            const wchar_t* level = IsolationLevel(cursor.Peek().text);
            if (!level)
                return std::nullopt;
            cursor.Next();
            if (!cursor.AtEnd())
                return std::nullopt;
            // The session form sets the default for the transactions that follow. A plain "set
            // transaction" would count for the current transaction only and be gone after it.
            m_out.text += L"set session characteristics as transaction isolation level ";
            m_out.text += level;
            return cursor.Position();
        }
        return std::nullopt;
    }

    // "DBI n": a request of the database layer written among the statements, which is not the server's.
    static std::optional<size_t> RequestDirective(Cursor cursor)
    {
        // On a match nothing is written and only the position moves on. The number is required and
        // must be the last token, so a statement that merely begins with this word is not lost.
        if (!cursor.PeekIs(L"DBI"))
            return std::nullopt;
        cursor.Next();
        if (cursor.AtEnd() || cursor.Peek().kind != Kind::Number)
            return std::nullopt;
        cursor.Next();
        return cursor.AtEnd() ? std::optional<size_t>(cursor.Position()) : std::nullopt;
    }

    // A PostgreSQL connection belongs to one database for its whole life, so the change cannot be
    // sent as text. The name goes into the result for the caller to act on, and a later "use" in
    // the batch replaces it.
    std::optional<size_t> Use(Cursor cursor)
    {
        if (!cursor.PeekIs(L"use"))
            return std::nullopt;
        cursor.Next();
        if (cursor.AtEnd())
            return std::nullopt;
        std::wstring name = Name(cursor.Peek());
        cursor.Next();
        if (!cursor.AtEnd() || name.empty())
            return std::nullopt;
        // The system databases' procedures are the catalog schema's, which every database has: the database in use
        // stays.
        if (!EqualsNoCase(name, L"olwsystemprocs") && !EqualsNoCase(name, L"master"))
            m_out.database = std::move(name);
        return cursor.Position();
    }

    // Gives the bare name: a word as written, "a""b" as a"b. Other kinds of token and a quoted
    // name without its closing quote yield an empty string, which Use treats as no match.
    static std::wstring Name(const Token& token)
    {
        if (token.kind == Kind::Word)
            return token.text;
        if (token.kind == Kind::QuotedName && token.text.size() >= 2 && token.text.back() == L'"')
            return ReplaceAll(token.text.substr(1, token.text.size() - 2), L"\"\"", L"\"");
        return {};
    }

    // "exec[ute] [@status =] name [[@param =] value [output]], ..." becomes a select of the procedure's function.
    std::optional<size_t> Call(size_t at)
    {
        Cursor cursor(m_tokens, at);
        // Without "exec" only names beginning with sp_ are accepted. The cursor then already
        // stands on the procedure's name, just as it does after stepping over "exec".
        if (cursor.PeekIs(L"exec") || cursor.PeekIs(L"execute")) {
            cursor.Next();
        } else if (!IsBareSystemCall(cursor)) {
            return std::nullopt;
        }
        if (!cursor.AtEnd() && cursor.Peek().kind == Kind::Variable) {
            // The status variable: the return status comes back as a result of its own.
            cursor.Next();
            if (cursor.AtEnd() || cursor.Peek().text != L"=")
                return std::nullopt;
            cursor.Next();
        }
        std::wstring name;
        // Taking names and points in turn makes the loop stop at the first argument, since two
        // names never follow each other without a point. In "exec sp_help titles" the name ends at
        // sp_help.
        bool part = true; // a name part comes next, else a point
        while (!cursor.AtEnd()
               && (part ? cursor.Peek().kind == Kind::Word || cursor.Peek().kind == Kind::QuotedName
                        : cursor.Peek().text == L".")) {
            name += Converted(cursor.Position());
            cursor.Next();
            part = !part;
        }
        if (name.empty())
            return std::nullopt;
        // The text compared is the whole name as converted, so this holds for an unqualified
        // sp_rename only.
        const bool renames = EqualsNoCase(name, L"sp_rename");
        std::wstring arguments;
        // True at the start and after each comma. It limits the treatment of bare words as text to
        // the beginning of an argument, so words inside an expression are converted normally.
        bool expectValue = true;
        while (!cursor.AtEnd()) {
            const Token& token = cursor.Peek();
            // With declared parameters: "exec sp_x @name = titles, @n = 5" becomes "select * from
            // sp_x(name => 'titles', n => 5)". The loop drops the blanks of the source and writes
            // its own after each comma.
            if (token.text == L",") {
                arguments += L", ";
                expectValue = true;
            } else if (Is(token, L"output") || Is(token, L"out")) {
                // Output parameters come back in the function's row.
            } else if (expectValue && IsConstantWord(cursor)) {
                // A name given as a value stands for the text of it; a renamed object's names are the server's
                // identifiers, folded unless quoted or while identifiers keep their case.
                arguments += renames && token.kind == Kind::Word && !m_quotedIdentifiers ? Literal(ToLower(token.text))
                                                                                         : AsLiteral(token);
                expectValue = false;
            } else if (expectValue && token.kind == Kind::Variable && !IsBound(token.text)) {
                // A copy looks ahead for the "=" so that the main cursor stays on the variable if
                // there is none. With it, "@n" is a parameter name and becomes the server's named
                // notation "n =>".
                Cursor after = cursor;
                after.Next();
                if (!after.AtEnd() && after.Peek().text == L"=") {
                    arguments += token.text.substr(1) + L" => ";
                    // Leaves the cursor on the "=", which the step at the foot of the loop then
                    // passes. expectValue stays true, so a bare word after "@name =" is still
                    // turned into text.
                    cursor.SkipTo(after.Position());
                } else {
                    arguments += Converted(cursor.Position());
                    expectValue = false;
                }
            } else {
                arguments += Converted(cursor.Position());
                expectValue = false;
            }
            // Converted may have taken several tokens: for getdate() it answers once for the name
            // and both brackets. Moving by a single token would write the brackets a second time.
            if (m_skipTo > cursor.Position())
                cursor.SkipTo(m_skipTo);
            else
                cursor.Next();
            // Branches that do not call Converted leave this member alone, so an old value must
            // not survive into the next round.
            m_skipTo = 0;
        }
        // The brackets are written even without arguments: a bare "sp_who" becomes "select * from
        // sp_who()". The flag tells the caller that the rows come from a procedure call.
        m_out.text += L"select * from " + name + L"(" + arguments + L")";
        m_out.procedureCall = true;
        return cursor.Position();
    }

    // A system procedure called without "exec": its name comes first in the statement and nothing follows it but
    // its arguments.
    static bool IsBareSystemCall(Cursor cursor)
    {
        // The token after the name rules out other uses: "(" would be a function call, "." a
        // qualified name and "=" a comparison or an assignment.
        if (cursor.AtEnd() || cursor.Peek().kind != Kind::Word || !StartsWithNoCase(cursor.Peek().text, L"sp_"))
            return false;
        cursor.Next();
        return cursor.AtEnd()
               || (cursor.Peek().text != L"(" && cursor.Peek().text != L"." && cursor.Peek().text != L"=");
    }

    // A whole argument that is a word or a name in double quotes, other than null.
    static bool IsConstantWord(Cursor cursor)
    {
        // null and default keep their meaning as keywords and must not become the texts 'null' and
        // 'default'. Looking one token further ensures that the word is the whole argument and not
        // the start of an expression.
        const Token& token = cursor.Peek();
        if (token.kind == Kind::Word) {
            if (Is(token, L"null") || Is(token, L"default"))
                return false;
        } else if (token.kind != Kind::QuotedName) {
            return false;
        }
        cursor.Next();
        return cursor.AtEnd() || cursor.Peek().text == L",";
    }

    // Quoted names lose their double quotes first, then single quotes are doubled: "o'brien" in
    // double quotes becomes 'o''brien'. Case is kept; Literal with ToLower is used where the
    // server's folding has to be imitated.
    static std::wstring AsLiteral(const Token& token)
    {
        std::wstring value = token.kind == Kind::QuotedName ? Name(token) : token.text;
        return L"'" + ReplaceAll(value, L"'", L"''") + L"'";
    }

    // "setuser name" acts as that user, "setuser" alone as oneself again.
    std::optional<size_t> SetUser(Cursor cursor)
    {
        if (!cursor.PeekIs(L"setuser"))
            return std::nullopt;
        cursor.Next();
        // Without a name the function gets a plain null, not a quoted text, so it can tell the
        // return to oneself from a user called null.
        std::wstring who = L"null";
        if (!cursor.AtEnd()) {
            const Token& token = cursor.Peek();
            // A string is already a literal in the server's form and goes through with its own
            // quotes; quoting it again would make the quotes part of the name.
            if (token.kind == Kind::Text)
                who = token.text;
            else if (token.kind == Kind::Word || token.kind == Kind::QuotedName)
                who = AsLiteral(token);
            else
                return std::nullopt;
            cursor.Next();
        }
        if (!cursor.AtEnd())
            return std::nullopt;
        m_out.text += L"select kzcompat.setuser(" + who + L")";
        return cursor.Position();
    }

    // "grant create table, create view to name" grants the right to create objects; "grant select on t (a, b) to
    // name" names its columns after the privilege.
    std::optional<size_t> Permission(size_t at)
    {
        Cursor cursor(m_tokens, at);
        // Remembered because the cursor moves on; it later picks the verb and, for statement
        // permissions, the word expected before the name.
        const bool grant = cursor.PeekIs(L"grant");
        if (!grant && !cursor.PeekIs(L"revoke"))
            return std::nullopt;
        cursor.Next();
        if (cursor.PeekIs(L"create"))
            return StatementPermission(cursor, grant);
        // The privileges, up to "on".
        std::wstring privileges;
        // Tokens are joined with a blank after each so that privileges of several words stay
        // apart.
        while (!cursor.AtEnd() && !cursor.PeekIs(L"on")) {
            privileges += cursor.Peek().text;
            privileges += L" ";
            cursor.Next();
        }
        if (cursor.AtEnd())
            return std::nullopt;
        cursor.Next();
        std::wstring object;
        // "to" and "from" are words like any name, so they have to be excluded by hand or they
        // would be taken into the object's name.
        while (!cursor.AtEnd()
               && (cursor.Peek().kind == Kind::Word || cursor.Peek().kind == Kind::QuotedName
                   || cursor.Peek().text == L".")
               && !cursor.PeekIs(L"to") && !cursor.PeekIs(L"from")) {
            object += cursor.Peek().text;
            cursor.Next();
        }
        // Without a column list nothing needs moving, and the statement is left for the fallback
        // to pass on.
        if (object.empty() || cursor.AtEnd() || cursor.Peek().text != L"(")
            return std::nullopt;
        std::wstring columns;
        while (!cursor.AtEnd() && cursor.Peek().text != L")") {
            columns += cursor.Peek().text;
            if (cursor.Peek().text == L",")
                columns += L" ";
            cursor.Next();
        }
        if (cursor.AtEnd())
            return std::nullopt;
        // The opening bracket was copied by the loop as its first token. The loop stops at the
        // closing one, which is added here and then stepped over.
        columns += L")";
        cursor.Next();
        // "grant select on t (a, b) to joe" gathers "select ", "(a, b)" and "t", and is written
        // "grant select (a, b) on t " followed by the rest from "to" on, which Plain converts.
        m_out.text += std::wstring(grant ? L"grant " : L"revoke ") + privileges + columns + L" on " + object + L" ";
        return Plain(cursor.Position());
    }

    std::optional<size_t> StatementPermission(Cursor cursor, bool grant)
    {
        // The kinds of object are only checked here. What reaches the function is the direction
        // and the name: "grant create table, create view to joe" becomes "select
        // kzcompat.sp_grantcreate(true, 'joe')".
        while (cursor.PeekIs(L"create")) {
            cursor.Next();
            if (!cursor.PeekIs(L"table") && !cursor.PeekIs(L"view") && !cursor.PeekIs(L"procedure")
                && !cursor.PeekIs(L"rule"))
                return std::nullopt;
            cursor.Next();
            if (!cursor.AtEnd() && cursor.Peek().text == L",")
                cursor.Next();
        }
        if (!cursor.PeekIs(grant ? L"to" : L"from"))
            return std::nullopt;
        cursor.Next();
        if (cursor.AtEnd() || (cursor.Peek().kind != Kind::Word && cursor.Peek().kind != Kind::QuotedName))
            return std::nullopt;
        const std::wstring who = AsLiteral(cursor.Peek());
        cursor.Next();
        // Exactly one name is accepted; a list of names makes the whole form fail and nothing is
        // written.
        if (!cursor.AtEnd())
            return std::nullopt;
        m_out.text += std::wstring(L"select kzcompat.sp_grantcreate(") + (grant ? L"true, " : L"false, ") + who + L")";
        return cursor.Position();
    }

    // "declare @v type[, @w type]": variables of the batch, which the client keeps. Each stands for the value that
    // an assignment gives it, or null, where the batch uses it.
    std::optional<size_t> Declarations(Cursor cursor)
    {
        if (!cursor.PeekIs(L"declare"))
            return std::nullopt;
        cursor.Next();
        if (cursor.AtEnd() || cursor.Peek().kind != Kind::Variable)
            return std::nullopt; // a cursor's declaration is the server's
        // Names are collected first and registered only when the whole declaration has been read,
        // so a form that fails halfway declares nothing.
        std::vector<std::wstring> declared;
        while (!cursor.AtEnd() && cursor.Peek().kind == Kind::Variable) {
            declared.push_back(cursor.Peek().text);
            cursor.Next();
            if (cursor.AtEnd() || cursor.Peek().kind != Kind::Word)
                return std::nullopt;
            cursor.Next(); // the type, of one word or more ("double precision")
            // The dialect needs no semicolon between statements. In "declare @a int select 1" the
            // type must stop before select, so words that start a statement end it.
            while (!cursor.AtEnd() && cursor.Peek().kind == Kind::Word && !StartsStatement(cursor.Peek()))
                cursor.Next();
            // The length or precision is skipped unread. The type itself is not kept either, since
            // a variable is replaced by the text of its value.
            if (!cursor.AtEnd() && cursor.Peek().text == L"(") {
                while (!cursor.AtEnd() && cursor.Peek().text != L")")
                    cursor.Next();
                if (cursor.AtEnd())
                    return std::nullopt;
                cursor.Next();
            }
            if (cursor.AtEnd() || cursor.Peek().text != L",")
                break;
            cursor.Next();
        }
        // Until something is assigned, a use of the variable writes null. The position answered
        // may be the first word of a following statement and not a semicolon.
        for (const std::wstring& name : declared)
            m_variables.push_back({name, L"null"});
        return cursor.Position();
    }

    // "select @v = value[, @w = value]" of declared variables: the values they stand for from then on.
    std::optional<size_t> Assignments(Cursor cursor)
    {
        // With no declared variables there is nothing to assign, so an ordinary select leaves at
        // once.
        if (!cursor.PeekIs(L"select") || m_variables.empty())
            return std::nullopt;
        cursor.Next();
        // The pointers go into m_variables and stay valid because nothing is added to that vector
        // before they are used below.
        std::vector<std::pair<Variable*, std::wstring>> values;
        while (true) {
            if (cursor.AtEnd() || cursor.Peek().kind != Kind::Variable)
                return std::nullopt;
            Variable* variable = Declared(cursor.Peek().text);
            if (!variable)
                return std::nullopt;
            cursor.Next();
            if (cursor.AtEnd() || cursor.Peek().text != L"=")
                return std::nullopt;
            cursor.Next();
            std::wstring value;
            // A value ends at a comma, at the end of the statement, or at a word that starts
            // another statement, because the dialect allows one to follow without a semicolon.
            while (!cursor.AtEnd() && cursor.Peek().text != L"," && !cursor.PeekIs(L"exec")
                   && !cursor.PeekIs(L"execute") && !cursor.PeekIs(L"select")) {
                value += (value.empty() ? L"" : L" ") + Converted(cursor.Position());
                cursor.Next();
            }
            if (value.empty())
                return std::nullopt;
            values.emplace_back(variable, std::move(value));
            if (cursor.AtEnd() || cursor.Peek().text != L",")
                break;
            cursor.Next();
        }
        // Stored only after all the values have been converted, so each sees the variables as they
        // were before the statement. With @a still null, "select @a = 1, @b = @a" leaves @a as 1
        // and @b as null.
        for (auto& [variable, value] : values)
            variable->value = std::move(value);
        return cursor.Position();
    }

    // The name includes its "@". The value is text already converted for the server, ready to be
    // put in the place of the variable.
    struct Variable {
        std::wstring name;
        std::wstring value;
    };

    static bool StartsStatement(const Token& token)
    {
        for (const wchar_t* word : {L"select", L"exec", L"execute", L"insert", L"update", L"delete", L"declare", L"set",
                                    L"if", L"begin", L"return"})
            if (Is(token, word))
                return true;
        return false;
    }

    // The pointer leads into m_variables and is good only until the next declaration adds to that
    // vector.
    Variable* Declared(std::wstring_view name)
    {
        for (Variable& variable : m_variables)
            if (EqualsNoCase(variable.name, name))
                return &variable;
        return nullptr;
    }

    // The names are compared with the token's text, so they must carry the "@" themselves.
    bool IsBound(std::wstring_view variable) const
    {
        for (const auto& name : m_names)
            if (EqualsNoCase(name, variable))
                return true;
        return false;
    }

    // The converted text of the tokens from..to.
    std::wstring Range(size_t from, size_t to)
    {
        std::wstring text;
        // m_skipTo is consulted after each conversion, so tokens that were consumed by look-ahead
        // are not written again. Range trims the result, unlike Emitted, because its callers put
        // their own blanks around the parts.
        while (from < to) {
            text += Converted(from);
            from = m_skipTo > from ? m_skipTo : from + 1;
        }
        m_skipTo = 0;
        return std::wstring(Trim(text));
    }

    // Data definition in the dialect: its type names, identity columns, several columns after one "add", a default
    // replaced, the cluster words of keys and indexes, and an index named after its table.
    std::optional<size_t> Definition(size_t at)
    {
        Cursor cursor(m_tokens, at);
        if (cursor.PeekIs(L"create")) {
            cursor.Next();
            if (cursor.PeekIs(L"table"))
                return CreateTable(at);
            // An index is rewritten only for the sake of its cluster words: "create unique
            // clustered index i on t (a)" loses "clustered". A create statement without them is
            // left to the recognisers after this one.
            if (cursor.PeekIs(L"unique"))
                cursor.Next();
            if (!cursor.PeekIs(L"clustered") && !cursor.PeekIs(L"nonclustered"))
                return std::nullopt;
            const size_t end = StatementEnd(at);
            m_out.text += Emitted(at, end, true);
            return end;
        }
        if (cursor.PeekIs(L"alter")) {
            cursor.Next();
            if (!cursor.PeekIs(L"table"))
                return std::nullopt;
            cursor.Next();
            // The table's name: its parts with the points between them.
            while (!cursor.AtEnd() && (cursor.Peek().kind == Kind::Word || cursor.Peek().kind == Kind::QuotedName)) {
                cursor.Next();
                if (cursor.AtEnd() || cursor.Peek().text != L".")
                    break;
                cursor.Next();
            }
            if (cursor.PeekIs(L"add"))
                return AddColumns(at, cursor.Position());
            if (cursor.PeekIs(L"replace"))
                return ReplaceDefault(at, cursor.Position());
            return std::nullopt;
        }
        if (cursor.PeekIs(L"drop")) {
            cursor.Next();
            if (cursor.PeekIs(L"index"))
                return DropIndex(cursor);
            if (cursor.PeekIs(L"trigger"))
                return DropTrigger(cursor);
        }
        return std::nullopt;
    }

    // Answers the index of the semicolon, or the number of tokens when the batch ends first.
    // Semicolons inside strings and dollar bodies do not count, being parts of longer tokens.
    size_t StatementEnd(size_t at) const
    {
        while (at < m_tokens.size() && m_tokens[at].text != L";")
            ++at;
        return at;
    }

    // Looks strictly before at and no further back than from; npos says that only blanks or
    // comments stand between them.
    size_t PreviousSignificant(size_t at, size_t from) const
    {
        while (at > from) {
            --at;
            if (Significant(m_tokens[at]))
                return at;
        }
        return std::wstring::npos;
    }

    // The converted tokens from..to; withoutClusters drops the cluster words of an index or a key.
    std::wstring Emitted(size_t from, size_t to, bool withoutClusters = false)
    {
        std::wstring text;
        while (from < to) {
            const Token& token = m_tokens[from];
            if (withoutClusters && (Is(token, L"clustered") || Is(token, L"nonclustered"))) {
                // The look back begins at token 0 and not at the start of the range, so the word
                // before is found even when the range begins in mid-statement. The words are
                // dropped only after create, unique or key; a column called clustered keeps its
                // name.
                const size_t before = PreviousSignificant(from, 0);
                if (before != std::wstring::npos
                    && (Is(m_tokens[before], L"create") || Is(m_tokens[before], L"unique")
                        || Is(m_tokens[before], L"key"))) {
                    ++from;
                    continue;
                }
            }
            text += Converted(from);
            from = m_skipTo > from ? m_skipTo : from + 1;
        }
        m_skipTo = 0;
        return text;
    }

    // The items from..to split at the commas outside brackets.
    std::vector<std::pair<size_t, size_t>> Items(size_t from, size_t to) const
    {
        // Ranges leave out their commas. "a int, b numeric(8,2)" gives two items, since the comma
        // inside the brackets has depth 1. There is at least one range even for empty input, and
        // it may hold nothing but blanks.
        std::vector<std::pair<size_t, size_t>> items;
        int depth = 0;
        size_t start = from;
        for (size_t i = from; i < to; ++i) {
            const std::wstring& text = m_tokens[i].text;
            if (text == L"(")
                ++depth;
            else if (text == L")")
                --depth;
            else if (text == L"," && depth == 0) {
                items.emplace_back(start, i);
                start = i + 1;
            }
        }
        items.emplace_back(start, to);
        return items;
    }

    size_t FirstSignificant(size_t from, size_t to) const
    {
        while (from < to && !Significant(m_tokens[from]))
            ++from;
        return from;
    }

    bool IsConstraintItem(size_t from, size_t to) const
    {
        const size_t first = FirstSignificant(from, to);
        // A blank item counts as a constraint so that ColumnItem copies it and does not go looking
        // for a column name past the end of the range.
        if (first >= to)
            return true;
        for (const wchar_t* word : {L"constraint", L"primary", L"foreign", L"unique", L"check", L"like"})
            if (Is(m_tokens[first], word))
                return true;
        return false;
    }

    // "name type [default x] [identity] [null | not null]" in the server's types.
    std::wstring ColumnItem(size_t from, size_t to)
    {
        const size_t first = FirstSignificant(from, to);
        if (first < to && Is(m_tokens[first], L"column")) {
            // "add column name type": the column after its keyword.
            const std::wstring keyword = Emitted(from, first + 1);
            return keyword + ColumnItem(first + 1, to);
        }
        // Constraints carry no column type, so they are copied with normal conversion and without
        // their cluster words.
        if (IsConstraintItem(from, to))
            return Emitted(from, to, true);
        const size_t name = FirstSignificant(from, to);
        // From the start of the range, so the line breaks and comments ahead of the column's name
        // are kept.
        std::wstring text = Emitted(from, name + 1);
        // The type: its words and the bracket of its arguments, up to the first clause.
        size_t i = name + 1;
        std::wstring type, arguments;
        // In "price numeric ( 8 , 2 ) not null" this collects the type numeric and the arguments
        // (8,2), then stops with i on not. Once the arguments are complete, any significant token
        // outside brackets ends the type.
        for (int depth = 0; i < to; ++i) {
            const Token& token = m_tokens[i];
            if (!Significant(token))
                continue;
            if (depth == 0 && ((token.kind == Kind::Word && IsColumnClause(token)) || !arguments.empty()))
                break;
            if (depth > 0 || token.text == L"(") {
                // The depth rises before and falls after the bracket is copied, so both brackets
                // end up in the arguments.
                depth += token.text == L"(" ? 1 : 0;
                arguments += token.text;
                depth -= token.text == L")" ? 1 : 0;
                continue;
            }
            // Words are joined by one blank and dotted parts by none, whatever the source had
            // between them, so "unsigned  int" and "java.lang.Object" match the keys of the rename
            // table.
            type += (type.empty() || token.text == L"." || type.back() == L'.' ? L"" : L" ") + token.text;
        }
        bool identity = false;
        // Searched ahead because identity comes after the type in the source but decides which
        // type is written before it.
        for (size_t j = i; j < to; ++j)
            identity = identity || Is(m_tokens[j], L"identity");
        text += L" " + ServerType(type, arguments, identity) + (i < to ? L" " : L"");
        for (size_t j = i; j < to;) {
            const Token& token = m_tokens[j];
            const size_t before = PreviousSignificant(j, i);
            // Tells a lone null, which is dropped for identity columns, from the second word of
            // "not null", which stays. "id numeric(10,0) identity not null" becomes "id bigint
            // generated by default as identity not null".
            const bool afterNot = before != std::wstring::npos && Is(m_tokens[before], L"not");
            if (Is(token, L"identity")) {
                text += L"generated by default as identity";
                ++j;
            } else if (identity && Is(token, L"null") && !afterNot) {
                // A column that counts itself is never null, as the server says without being told.
                ++j;
            } else {
                text += Converted(j);
                j = m_skipTo > j ? m_skipTo : j + 1;
                m_skipTo = 0;
            }
        }
        return text;
    }

    // These words end the type. A clause word missing from this list would be read as another word
    // of the type and spoil the lookup in ServerType.
    static bool IsColumnClause(const Token& token)
    {
        for (const wchar_t* word : {L"default", L"null", L"not", L"identity", L"constraint", L"primary", L"unique",
                                    L"references", L"check", L"collate", L"generated"})
            if (Is(token, word))
                return true;
        return false;
    }

    // A type of the dialect in the server's; one that counts itself is a whole number.
    static std::wstring ServerType(const std::wstring& type, const std::wstring& arguments, bool identity)
    {
        // keepsArguments says whether a length still makes sense: univarchar(20) becomes
        // varchar(20), while bytea takes none and binary(8) becomes plain bytea.
        struct Rename {
            const wchar_t* from;
            const wchar_t* to;
            bool keepsArguments;
        };
        static constexpr Rename kRenames[] = {
            {L"datetime", L"timestamp", false},
            {L"smalldatetime", L"kzcompat.smalldatetime", false},
            {L"tinyint", L"kzcompat.tinyint", false},
            {L"bit", L"boolean", false},
            {L"image", L"bytea", false},
            {L"varbinary", L"bytea", false},
            {L"binary", L"bytea", false},
            {L"smallmoney", L"kzcompat.smallmoney", false},
            {L"money", L"kzcompat.money", false},
            {L"univarchar", L"varchar", true},
            {L"unichar", L"char", true},
            {L"unitext", L"text", false},
            {L"nvarchar", L"varchar", true},
            {L"nchar", L"char", true},
            {L"timestamp", L"kzcompat.\"timestamp\"", false},
            {L"java.lang.Object", L"bytea", false},
            {L"unsigned bigint", L"kzcompat.unsigned_bigint", false},
            {L"unsigned int", L"kzcompat.unsigned_int", false},
            {L"unsigned smallint", L"kzcompat.unsigned_smallint", false},
        };
        // A column that counts itself is of a whole-number type of the server's own.
        struct Counted {
            const wchar_t* from;
            const wchar_t* to;
        };
        // The server allows identity only on smallint, integer and bigint. Unsigned types move to
        // the next wider signed one, as 65535 does not fit a smallint but fits an int.
        static constexpr Counted kCounted[] = {
            {L"tinyint", L"smallint"},    {L"smallint", L"smallint"},      {L"int", L"int"},
            {L"integer", L"integer"},     {L"bigint", L"bigint"},          {L"unsigned smallint", L"int"},
            {L"unsigned int", L"bigint"}, {L"unsigned bigint", L"bigint"},
        };
        if (identity) {
            for (const auto& counted : kCounted)
                if (EqualsNoCase(type, counted.from))
                    return counted.to;
            // Types not listed, such as numeric(10,0), get the widest whole number, and their
            // arguments are left out.
            return L"bigint";
        }
        std::wstring base = type;
        std::wstring rest = arguments == L"()" ? std::wstring() : arguments;
        for (const auto& rename : kRenames)
            if (EqualsNoCase(base, rename.from)) {
                base = rename.to;
                if (!rename.keepsArguments)
                    rest.clear();
                // Stopping at the first match is essential. datetime has just become timestamp,
                // and timestamp is itself a key further down; going on would turn the column into
                // the compatibility schema's type.
                break;
            }
        return base + rest;
    }

    // "create table name (columns)".
    size_t CreateTable(size_t at)
    {
        const size_t end = StatementEnd(at);
        // The column list follows the table's name; anything else ("as select ...") is left as written.
        Cursor name(m_tokens, at);
        // Two steps, over create and table, put this cursor on the table's name. A copy goes on
        // from there to find the bracket.
        name.Next();
        name.Next();
        Cursor after = name;
        while (!after.AtEnd() && (after.Peek().kind == Kind::Word || after.Peek().kind == Kind::QuotedName)) {
            after.Next();
            if (after.AtEnd() || after.Peek().text != L".")
                break;
            after.Next();
        }
        const size_t open = after.AtEnd() ? end : after.Position();
        size_t close = end;
        // close is one past the last closing bracket of the statement, so whatever follows that
        // bracket is kept and written after the columns.
        while (close > open && m_tokens[close - 1].text != L")")
            --close;
        if (open >= end || m_tokens[open].text != L"(" || close <= open + 1) {
            m_out.text += Emitted(at, end);
            return end;
        }
        // A table whose name begins with "#" is the session's own.
        const bool temporary = !name.AtEnd() && name.Peek().kind == Kind::Word && name.Peek().text[0] == L'#';
        // For a temporary table the words "create table" are replaced and copying starts at the
        // name, which Converted puts in quotes: "create table #t (" becomes create temporary table
        // "#t" (.
        std::wstring text =
            temporary ? L"create temporary table " + Emitted(name.Position(), open + 1) : Emitted(at, open + 1);
        const auto items = Items(open + 1, close - 1);
        for (size_t i = 0; i < items.size(); ++i)
            text += (i ? L"," : L"") + ColumnItem(items[i].first, items[i].second);
        m_out.text += text + Emitted(close - 1, end);
        return end;
    }

    // "alter table name add a type, b type" adds each column with an "add" of its own.
    size_t AddColumns(size_t at, size_t add)
    {
        // "alter table t add a int null, b int null" becomes "alter table t add a int null, add b
        // int null". The first item needs no extra word because the original "add" is copied with
        // the text before it.
        const size_t end = StatementEnd(at);
        std::wstring text = Emitted(at, add + 1);
        const auto items = Items(add + 1, end);
        for (size_t i = 0; i < items.size(); ++i) {
            const bool constraint = IsConstraintItem(items[i].first, items[i].second);
            text += (i ? constraint ? L"," : L", add" : L"") + ColumnItem(items[i].first, items[i].second);
        }
        m_out.text += text;
        return end;
    }

    // "alter table name replace column default value", "default null" taking the default away.
    std::optional<size_t> ReplaceDefault(size_t at, size_t replace)
    {
        const size_t end = StatementEnd(at);
        Cursor cursor(m_tokens, replace);
        cursor.Next();
        if (cursor.AtEnd() || (cursor.Peek().kind != Kind::Word && cursor.Peek().kind != Kind::QuotedName))
            return std::nullopt;
        const size_t column = cursor.Position();
        cursor.Next();
        if (!cursor.PeekIs(L"default"))
            return std::nullopt;
        // The token right behind "default", normally a blank, so the copied value brings its own
        // space: "replace c default 5" becomes "alter column c set default 5".
        const size_t value = cursor.Position() + 1;
        cursor.Next();
        // The comma expression steps past null and then asks whether the statement ends there.
        // Only a null that is the entire value removes the default; one that begins a longer
        // expression is copied as the value.
        const bool none = cursor.PeekIs(L"null") && (cursor.Next(), cursor.AtEnd());
        m_out.text += Emitted(at, replace) + L"alter column " + m_tokens[column].text
                      + (none ? std::wstring(L" drop default") : L" set default" + Emitted(value, end));
        return end;
    }

    // The names joined by points that end the statement, each folded unless quoted; none when anything else follows.
    static std::optional<std::vector<std::wstring>> DottedNames(Cursor& cursor)
    {
        std::vector<std::wstring> parts;
        bool part = true;
        while (!cursor.AtEnd()) {
            const Token& token = cursor.Peek();
            // These names are passed to functions as text, and the server does not fold text as it
            // does identifiers, so an unquoted name must be lowered here to match the catalog.
            if (part && (token.kind == Kind::Word || token.kind == Kind::QuotedName))
                parts.push_back(token.kind == Kind::Word ? ToLower(token.text) : Name(token));
            else if (part || token.text != L".")
                return std::nullopt;
            part = !part;
            cursor.Next();
        }
        // Still waiting for a part means that the statement had no name at all or ended with a
        // point.
        if (part)
            return std::nullopt;
        return parts;
    }

    // "drop trigger [owner.]trigger" drops the trigger of that name, on whichever table of the owner it is.
    std::optional<size_t> DropTrigger(Cursor cursor)
    {
        cursor.Next();
        const auto parts = DottedNames(cursor);
        if (!parts || parts->empty() || parts->size() > 2)
            return std::nullopt;
        // "drop trigger Joe.T1" becomes "select kzcompat.sp_droptrigger('joe', 't1')". Without an
        // owner the first argument is null.
        m_out.text += L"select kzcompat.sp_droptrigger(" + (parts->size() == 1 ? L"null" : Literal(parts->front()))
                      + L", " + Literal(parts->back()) + L")";
        return cursor.Position();
    }

    // "drop index table.index" drops the index of that name on that table.
    std::optional<size_t> DropIndex(Cursor cursor)
    {
        cursor.Next();
        auto names = DottedNames(cursor);
        if (!names || names->size() < 2 || names->size() > 3)
            return std::nullopt;
        std::vector<std::wstring>& parts = *names;
        // An empty owner is put in front so that the three places always mean owner, table and
        // index. "drop index titles.ix" then gives (null, 'titles', 'ix'); a single name does not
        // say which table is meant and is left as written.
        if (parts.size() == 2)
            parts.insert(parts.begin(), std::wstring());
        m_out.text += L"select kzcompat.sp_dropindex(" + (parts[0].empty() ? L"null" : Literal(parts[0])) + L", "
                      + Literal(parts[1]) + L", " + Literal(parts[2]) + L")";
        return cursor.Position();
    }

    static std::wstring Literal(std::wstring_view text) { return L"'" + ReplaceAll(text, L"'", L"''") + L"'"; }

    // "select ... from a, b where a.x *= b.y" in the server's form: "from a left outer join b on a.x = b.y".
    // Only plain table lists and conditions joined by "and" are rewritten; anything else is left as written.
    std::optional<size_t> OuterJoins(size_t at)
    {
        if (!Is(m_tokens[at], L"select"))
            return std::nullopt;
        // Zero stands for "not found". That is free to use because the keyword select comes before
        // all of these positions.
        size_t end = at, from = 0, where = 0, whereEnd = 0;
        int depth = 0;
        bool outer = false;
        // One pass finds the clauses, counted at the outermost level only, and any outer mark at
        // whatever depth. Marks that turn out to belong to a nested select are sorted out further
        // down.
        for (; end < m_tokens.size() && m_tokens[end].text != L";"; ++end) {
            const Token& token = m_tokens[end];
            if (token.text == L"(")
                ++depth;
            else if (token.text == L")")
                --depth;
            else if (token.text == L"*=" || token.text == L"=*")
                outer = true;
            if (depth != 0 || token.kind != Kind::Word)
                continue;
            if (Is(token, L"from") && !from)
                from = end;
            else if (Is(token, L"where") && from && !where)
                where = end;
            else if (where && !whereEnd
                     && (Is(token, L"group") || Is(token, L"order") || Is(token, L"having") || Is(token, L"union")
                         || Is(token, L"for") || Is(token, L"compute")))
                whereEnd = end;
        }
        // Without marks this is an ordinary select, and the later fallback converts it.
        if (!outer || !from || !where)
            return std::nullopt;
        if (!whereEnd)
            whereEnd = end;
        // The tables: name [alias], separated by commas.
        struct Table {
            // text is the entry as it will be written, name includes the owner, and on collects
            // the conditions that join this table to the one it hangs from.
            std::wstring text, name, alias;
            std::vector<std::wstring> on;
            int preservedBy = -1; // the table this one is joined to
        };
        std::vector<Table> tables(1);
        for (size_t i = from + 1; i < where; ++i) {
            const Token& token = m_tokens[i];
            if (!Significant(token))
                continue;
            if (token.text == L",") {
                tables.emplace_back();
                continue;
            }
            // A derived table or an explicit join cannot be described by the simple list kept
            // here.
            if (token.text == L"(" || Is(token, L"join"))
                return std::nullopt;
            Table& table = tables.back();
            const bool namePart = token.kind == Kind::Word || token.kind == Kind::QuotedName || token.text == L".";
            if (!namePart)
                return std::nullopt;
            // A word that follows a complete name, without a point between, is the alias:
            // "dbo.titles t" gives the name dbo.titles and the alias t. One more word after that
            // ends the attempt.
            if (!table.text.empty() && token.text != L"." && table.text.back() != L'.') {
                if (!table.alias.empty())
                    return std::nullopt;
                table.alias = token.text;
            } else {
                table.name += token.text;
            }
            table.text +=
                (table.text.empty() || token.text == L"." || table.text.back() == L'.' ? L"" : L" ") + token.text;
        }
        const auto tableOf = [&](const std::wstring& qualifier) -> int {
            for (size_t t = 0; t < tables.size(); ++t) {
                const Table& table = tables[t];
                // rfind answers npos when the name has no point, and npos + 1 wraps to 0, so the
                // whole name is taken. "dbo.titles" gives titles.
                const std::wstring last = table.name.substr(table.name.rfind(L'.') + 1);
                // As in SQL itself, an alias hides the table's own name, which therefore counts
                // only when there is no alias.
                if (EqualsNoCase(table.alias, qualifier) || (table.alias.empty() && EqualsNoCase(last, qualifier)))
                    return static_cast<int>(t);
            }
            return -1;
        };
        // The conditions, split at "and"; "or" at the top leaves the statement alone.
        std::vector<std::pair<size_t, size_t>> conditions;
        size_t start = where + 1;
        depth = 0;
        // The loop runs one step past the last token so that the final condition is closed in the
        // same way as those before an "and". "x between 1 and 5" is split as well, but its halves
        // stay neighbours and are joined by "and" again.
        for (size_t i = where + 1; i <= whereEnd; ++i) {
            if (i < whereEnd) {
                const Token& token = m_tokens[i];
                if (token.text == L"(")
                    ++depth;
                else if (token.text == L")")
                    --depth;
                if (depth || !Is(token, L"and")) {
                    if (!depth && Is(token, L"or"))
                        return std::nullopt;
                    continue;
                }
            }
            conditions.emplace_back(start, i);
            start = i + 1;
        }
        // Conversions bind markers; a statement left as written binds them again.
        const size_t markers = m_out.markers.size();
        // The nullopt answers before this point need no such reset, since nothing had been
        // converted by then.
        const auto leave = [&]() -> std::optional<size_t> {
            m_out.markers.resize(markers);
            return std::nullopt;
        };
        std::vector<std::wstring> kept;
        bool joined = false;
        for (auto [first, last] : conditions) {
            // The original bounds are remembered because a condition without an outer mark is
            // written back with its brackets. Dropping them could let an "or" inside spread over
            // its neighbours.
            const size_t whole = first, wholeEnd = last;
            // "( a.x *= b.y )": the brackets of one whole condition.
            while (true) {
                size_t open = first, close = last;
                while (open < close && !Significant(m_tokens[open]))
                    ++open;
                while (close > open && !Significant(m_tokens[close - 1]))
                    --close;
                if (close - open < 2 || m_tokens[open].text != L"(" || m_tokens[close - 1].text != L")")
                    break;
                // The first bracket encloses the condition only if the level stays above zero up
                // to the last one. In "(a) = (b)" it falls to zero after a, so the brackets are
                // left where they are.
                int level = 0;
                bool enclosing = true;
                for (size_t i = open; i < close - 1 && enclosing; ++i) {
                    level += m_tokens[i].text == L"(" ? 1 : m_tokens[i].text == L")" ? -1 : 0;
                    enclosing = level > 0;
                }
                if (!enclosing)
                    break;
                first = open + 1;
                last = close - 1;
            }
            size_t op = first;
            // Only marks outside brackets count for this condition; those of a nested select are
            // passed over.
            for (int level = 0; op < last; ++op) {
                level += m_tokens[op].text == L"(" ? 1 : m_tokens[op].text == L")" ? -1 : 0;
                if (level == 0 && (m_tokens[op].text == L"*=" || m_tokens[op].text == L"=*"))
                    break;
            }
            if (op == last) {
                kept.push_back(Range(whole, wholeEnd));
                continue;
            }
            joined = true;
            // Each side names its table, after its owner, before its column.
            const auto qualifier = [&](size_t from, size_t to) -> std::wstring {
                // The table is the part before the last: "t" for t.x and also for dbo.t.x. Quoted
                // parts are unquoted so that they compare with aliases.
                std::vector<std::wstring> parts(1);
                for (size_t i = from; i < to; ++i) {
                    if (!Significant(m_tokens[i]))
                        continue;
                    if (m_tokens[i].text == L".")
                        parts.emplace_back();
                    else
                        parts.back() = m_tokens[i].kind == Kind::QuotedName ? Name(m_tokens[i]) : m_tokens[i].text;
                }
                return parts.size() < 2 ? std::wstring() : parts[parts.size() - 2];
            };
            const int left = tableOf(qualifier(first, op)), right = tableOf(qualifier(op + 1, last));
            if (left < 0 || right < 0 || left == right)
                return leave();
            // The star stands on the side whose rows are all kept: with "a.x *= b.y", a is
            // preserved and b becomes the joined table; "=*" is the reverse.
            const bool leftKept = m_tokens[op].text == L"*=";
            const int preserved = leftKept ? left : right, inner = leftKept ? right : left;
            // A table can hang from one other table only. A second condition with the same partner
            // is added to its "on" list, while a different partner cannot be expressed here.
            if (tables[inner].preservedBy >= 0 && tables[inner].preservedBy != preserved)
                return leave();
            tables[inner].preservedBy = preserved;
            tables[inner].on.push_back(Range(first, op) + L" = " + Range(op + 1, last));
        }
        // Outer marks only inside a nested select are that select's.
        if (!joined)
            return leave();
        // Each preserved table is followed by the tables joined to it, in their order.
        std::wstring list;
        size_t listed = 0;
        // Goes depth first: a table's joins are written directly after it and before its siblings.
        // It is a std::function because the lambda has to call itself by name.
        std::function<void(int)> joinTo = [&](int t) {
            for (size_t i = 0; i < tables.size(); ++i) {
                if (tables[i].preservedBy != t || listed > tables.size())
                    continue;
                ++listed;
                std::wstring on;
                for (const std::wstring& condition : tables[i].on)
                    on += (on.empty() ? L"" : L" and ") + condition;
                list += L" left outer join " + tables[i].text + L" on " + on;
                joinTo(static_cast<int>(i));
            }
        };
        // Tables that hang from no other start the chains; the rest are reached through joinTo.
        for (size_t t = 0; t < tables.size(); ++t) {
            if (tables[t].preservedBy >= 0)
                continue;
            list += (list.empty() ? L"" : L", ") + tables[t].text;
            ++listed;
            joinTo(static_cast<int>(t));
        }
        // Tables joined in a ring have no table to start from.
        if (listed != tables.size())
            return leave();
        // "select * from a, b where a.x *= b.y and a.z = 1" ends as "select * from a left outer
        // join b on a.x = b.y where a.z = 1". The conditions without marks stay in the where
        // clause, which disappears if there are none.
        std::wstring text = Range(at, from) + L" from " + list;
        if (!kept.empty()) {
            text += L" where ";
            for (size_t i = 0; i < kept.size(); ++i)
                text += (i ? L" and " : L"") + kept[i];
        }
        if (whereEnd < end)
            text += L" " + Range(whereEnd, end);
        m_out.text += text;
        return end;
    }

    // Converts up to the semicolon and leaves that to Statement. Recognisers that rewrite only the
    // beginning of a statement also finish with it.
    size_t Plain(size_t at)
    {
        while (at < m_tokens.size() && m_tokens[at].text != L";") {
            m_out.text += Converted(at);
            at = m_skipTo > at ? m_skipTo : at + 1;
        }
        return at;
    }

    // One token as the server takes it; may consume the tokens after it (m_skipTo).
    std::wstring Converted(size_t at)
    {
        // Cleared on entry so that the caller sees only the look-ahead of this call. A caller that
        // steps to the next token without reading it would write consumed tokens twice.
        m_skipTo = 0;
        const Token& token = m_tokens[at];
        if (auto cast = Convert(at))
            return *cast;
        if (token.text == L"(") {
            ++m_depth;
            return token.text;
        }
        if (token.text == L")") {
            std::wstring close = token.text;
            // Compared before the depth is lowered, since a cast is stored with the depth inside
            // its bracket. The last one opened is the first to close, so nested casts get their
            // own types.
            if (!m_casts.empty() && m_casts.back().depth == m_depth) {
                close = L" as " + m_casts.back().type + L")";
                m_casts.pop_back();
            }
            --m_depth;
            return close;
        }
        if (token.kind == Kind::Global) {
            for (const auto& global : kGlobals)
                if (EqualsNoCase(token.text, global.name))
                    return global.replacement;
            return token.text;
        }
        // Bound names are tested before declared ones, so a name known as both becomes a marker.
        // Its name is recorded each time, and a variable used twice appears twice in the list.
        if (token.kind == Kind::Variable && IsBound(token.text)) {
            m_out.markers.push_back(token.text);
            return L"?";
        }
        if (token.kind == Kind::Variable)
            if (const Variable* variable = Declared(token.text))
                return variable->value;
        // "x != null" asks whether x has a value, which the server writes "x is not null".
        if (token.kind == Kind::Symbol && token.text == L"!=") {
            const size_t next = NextSignificant(at + 1);
            if (next < m_tokens.size() && Is(m_tokens[next], L"null"))
                return L" is not";
        }
        // "#name": a temporary table of the session, named in quotes since the server's names take no "#".
        if (token.kind == Kind::Word && token.text.size() > 1 && token.text[0] == L'#')
            return L"\"" + token.text + L"\"";
        // 0x0a1b becomes '\x0a1b'::bytea, the server's hexadecimal form for bytes. Without this
        // the token would not be read as bytes.
        if (token.kind == Kind::Number && IsBinaryLiteral(token.text))
            return L"'\\x" + token.text.substr(2) + L"'::bytea";
        if (token.kind != Kind::Word)
            return token.text;
        for (const auto& function : kFunctions) {
            if (!EqualsNoCase(token.text, function.name))
                continue;
            const size_t open = NextSignificant(at + 1);
            if (open >= m_tokens.size() || m_tokens[open].text != L"(")
                return token.text;
            if (!function.dropArguments)
                return function.replacement;
            const size_t close = NextSignificant(open + 1);
            if (close >= m_tokens.size() || m_tokens[close].text != L")")
                return token.text;
            // Name and both brackets are answered for by one replacement, so the caller goes on
            // behind the closing bracket.
            m_skipTo = close + 1;
            return function.replacement;
        }
        // The catalog tables, wherever the statement says they are, are those of the database in use; the objects
        // of the temporary database are the session's temporary tables.
        if (Is(token, L"dbo") && at + 2 < m_tokens.size() && m_tokens[at + 1].text == L"."
            && IsCatalogTable(m_tokens[at + 2])) {
            // Only the owner and the point are replaced. The table's name is the next token and is
            // converted on its own.
            m_skipTo = at + 2;
            return L"kzcompat.";
        }
        if (token.kind == Kind::Word && at + 3 < m_tokens.size() && m_tokens[at + 1].text == L".") {
            size_t table = m_tokens.size();
            // Both "db..sysobjects", with the owner left out, and "db.dbo.sysobjects" are
            // recognised. The parts are looked up at fixed distances, so the form counts only
            // without blanks between them.
            if (m_tokens[at + 2].text == L".")
                table = at + 3;
            else if (Is(m_tokens[at + 2], L"dbo") && m_tokens[at + 3].text == L".")
                table = at + 4;
            if (table < m_tokens.size() && IsCatalogTable(m_tokens[table])) {
                // For these databases the table itself has another name in the compatibility
                // schema, so m_skipTo passes over it too. In the general case below only the
                // qualifier is replaced.
                if (Is(token, L"tempdb") && Is(m_tokens[table], L"sysobjects")) {
                    m_skipTo = table + 1;
                    return L"kzcompat.tempdb_sysobjects";
                }
                if ((Is(token, L"olwsystemprocs") || Is(token, L"master")) && Is(m_tokens[table], L"sysobjects")) {
                    m_skipTo = table + 1;
                    return L"kzcompat.system_sysobjects";
                }
                m_skipTo = table;
                return L"kzcompat.";
            }
        }
        // master.dbo.syslanguages and the like
        if (EqualsNoCase(token.text, L"master")) {
            const size_t dot1 = at + 1, owner = at + 2, dot2 = at + 3, table = at + 4;
            if (table < m_tokens.size() && m_tokens[dot1].text == L"." && m_tokens[dot2].text == L".") {
                for (const auto& server : kServerTables) {
                    // The point between database and owner was checked above; the owner must be
                    // dbo, and the whole four-part name gives way to the table expression.
                    if (Is(m_tokens[table], server.name) && (Is(m_tokens[owner], L"dbo"))) {
                        m_skipTo = table + 1;
                        return server.replacement;
                    }
                }
            }
        }
        return token.text;
    }

    // "update t set ... where ... tsequal(timestamp, 0x...)": the row's timestamp is compared with the one read, a
    // new one is written, and the statement hands it back as its parameter result.
    std::optional<size_t> TimestampUpdate(size_t at)
    {
        Cursor cursor(m_tokens, at);
        if (!cursor.PeekIs(L"update"))
            return std::nullopt;
        size_t where = m_tokens.size();
        bool compared = false;
        int depth = 0;
        size_t end = at;
        for (; end < m_tokens.size() && m_tokens[end].text != L";"; ++end) {
            const Token& token = m_tokens[end];
            // The depth makes sure that the where found belongs to the update itself and not to a
            // subquery in its set list.
            depth += token.text == L"(" ? 1 : token.text == L")" ? -1 : 0;
            if (depth == 0 && where == m_tokens.size() && Is(token, L"where"))
                where = end;
            if (Is(token, L"tsequal")) {
                const size_t open = NextSignificant(end + 1);
                const size_t column = open < m_tokens.size() ? NextSignificant(open + 1) : open;
                // The column must be named timestamp, the one this rewriting sets; a call on
                // another column does not trigger it.
                compared =
                    compared
                    || (column < m_tokens.size() && m_tokens[open].text == L"(" && Is(m_tokens[column], L"timestamp"));
            }
        }
        if (!compared || where == m_tokens.size())
            return std::nullopt;
        // The extra assignment goes between the last of the set list and the where: "update t set
        // a = 1 where tsequal(timestamp, 0x01)" becomes "update t set a = 1, timestamp =
        // kzcompat.next_timestamp() where tsequal(timestamp, '\x01'::bytea) returning timestamp".
        m_out.text += Range(at, where) + L", timestamp = kzcompat.next_timestamp() " + Range(where, end)
                      + L" returning timestamp";
        m_out.timestampResult = true;
        return end;
    }

    // "0x0a1b": bytes in hexadecimal digits.
    // "insert table values ...": the dialect's "into" is optional.
    std::optional<size_t> InsertWithoutInto(size_t at)
    {
        Cursor cursor(m_tokens, at);
        if (!cursor.PeekIs(L"insert"))
            return std::nullopt;
        cursor.Next();
        if (cursor.AtEnd() || cursor.PeekIs(L"into")
            || (cursor.Peek().kind != Kind::Word && cursor.Peek().kind != Kind::QuotedName))
            return std::nullopt;
        // The copied part ends with the blank after insert, so "insert t values (1)" becomes
        // "insert into t values (1)"; Plain does the rest from the table's name on.
        m_out.text += Emitted(at, cursor.Position()) + L"into ";
        return Plain(cursor.Position());
    }

    static bool IsBinaryLiteral(std::wstring_view text)
    {
        // A byte takes two digits, so their number must be even, and the two characters of the
        // prefix do not change that. "0x" alone passes as an empty value.
        if (text.size() < 2 || text[0] != L'0' || (text[1] != L'x' && text[1] != L'X') || text.size() % 2)
            return false;
        return text.find_first_not_of(L"0123456789abcdefABCDEF", 2) == std::wstring_view::npos;
    }

    // "convert ( type ," with a type of a word and its length or precision: the start of a cast, whose type the
    // closing bracket writes.
    std::optional<std::wstring> Convert(size_t at)
    {
        if (!Is(m_tokens[at], L"convert"))
            return std::nullopt;
        const size_t open = NextSignificant(at + 1);
        const size_t first = open < m_tokens.size() ? NextSignificant(open + 1) : open;
        if (first >= m_tokens.size() || m_tokens[open].text != L"(" || m_tokens[first].kind != Kind::Word)
            return std::nullopt;
        std::wstring type;
        int depth = 0;
        size_t comma = first;
        // The comma that ends the type is the first one outside the type's own brackets: in
        // "convert(numeric(8,2), x)" the one between 8 and 2 has depth 1.
        for (; comma < m_tokens.size() && !(depth == 0 && m_tokens[comma].text == L","); ++comma) {
            const std::wstring& part = m_tokens[comma].text;
            // The depth is lowered inside the test itself. If it falls below zero, the call closed
            // before any comma, so this is not the form with a type in front.
            if (part == L";" || (part == L")" && --depth < 0))
                return std::nullopt;
            if (part == L"(")
                ++depth;
            if (Significant(m_tokens[comma]))
                type += part;
        }
        if (comma >= m_tokens.size())
            return std::nullopt;
        // The opening bracket is consumed here and never reaches Converted, so it has to be
        // counted by hand. Otherwise the closing bracket would not find its cast.
        ++m_depth;
        m_casts.push_back({m_depth, type});
        // Continues behind the comma: "convert(varchar(10), x)" is written "cast( x as
        // varchar(10))", the type coming from the stored entry when the bracket closes.
        m_skipTo = comma + 1;
        return std::wstring(L"cast(");
    }

    static bool IsCatalogTable(const Token& token)
    {
        for (const wchar_t* table : kCatalogTables)
            if (Is(token, table))
                return true;
        return false;
    }

    // Looks from at itself, not from the token after it, and answers the number of tokens when
    // none is left. Callers must test for that before indexing.
    size_t NextSignificant(size_t at) const
    {
        while (at < m_tokens.size() && !Significant(m_tokens[at]))
            ++at;
        return at;
    }

    // Copies without conversion, and is meant for blanks, comments and semicolons between
    // statements.
    void Emit(const Token& token) { m_out.text += token.text; }

    std::vector<Token> m_tokens;
    const std::vector<std::wstring>& m_names;
    // Starts with the state the caller passes and follows "set quoted_identifier" inside the
    // batch.
    bool m_quotedIdentifiers;
    std::vector<Variable> m_variables;
    DialectText m_out;
    // The index behind the tokens that the last Converted call consumed, or 0 when it took just
    // its own. Each loop over Converted compares it with its position.
    size_t m_skipTo = 0;
    // "convert(type, value)" is written "cast(value as type)": the type waits for the bracket that closes the call.
    struct PendingCast {
        int depth;
        std::wstring type;
    };
    std::vector<PendingCast> m_casts;
    // Brackets opened through Converted or Convert and not closed yet. It is matched against
    // PendingCast::depth and is not reset between statements.
    int m_depth = 0;
};

} // namespace

// No state survives the call: variables declared in one batch are unknown in the next. The caller
// has to carry the quoted-identifier setting over from the result.
DialectText TranslateDialect(std::wstring_view batch, const std::vector<std::wstring>& names, bool quotedIdentifiers)
{
    return Translator(batch, names, quotedIdentifiers).Run();
}

namespace {

// The significant tokens of a statement with their depth in brackets.
struct Placed {
    // index points into the token vector, so a place in this shorter list can be turned back into
    // a range of the source with its blanks.
    size_t index;
    int depth;
};

// Holds the significant tokens of all levels, not just the outermost; callers filter by depth.
// Both brackets get the depth outside them: "f ( x )" gives 0, 0, 1, 0.
std::vector<Placed> TopLevel(const std::vector<Token>& tokens)
{
    std::vector<Placed> placed;
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!Significant(tokens[i]))
            continue;
        if (tokens[i].text == L")")
            --depth;
        placed.push_back({i, depth});
        if (tokens[i].text == L"(")
            ++depth;
    }
    return placed;
}

bool IsName(const Token& token)
{
    return token.kind == Kind::Word || token.kind == Kind::QuotedName;
}

// Puts the source text of from up to, but not including, to back together, unconverted. A to past
// the last token is cut off.
std::wstring Joined(const std::vector<Token>& tokens, size_t from, size_t to)
{
    std::wstring text;
    for (size_t i = from; i < to && i < tokens.size(); ++i)
        text += tokens[i].text;
    return text;
}

} // namespace

// An empty answer means that the select has no single row of one table behind each result row, or
// that its form is not understood. ctid is the server's physical address of a row and changes when
// the row is updated, so an identity is good only until then.
std::wstring SelectWithRowIdentity(std::wstring_view select)
{
    const std::vector<Token> tokens = Tokenize(select);
    const std::vector<Placed> placed = TopLevel(tokens);
    if (placed.empty() || !Is(tokens[placed[0].index], L"select"))
        return {};
    size_t from = placed.size();
    for (size_t i = 0; i < placed.size(); ++i) {
        const Token& token = tokens[placed[i].index];
        if (placed[i].depth != 0)
            continue;
        // Any of these at the outermost level merges rows, mixes tables or sends the result
        // elsewhere. The same words inside brackets belong to a subquery and do no harm.
        for (const wchar_t* word :
             {L"distinct", L"union", L"group", L"having", L"into", L"join", L"intersect", L"except", L"compute"})
            if (Is(token, word))
                return {};
        if (from == placed.size() && Is(token, L"from"))
            from = i;
    }
    // One table, perhaps with its owner and an alias, then the end or a clause.
    size_t at = from + 1;
    size_t nameStart = at;
    // Walks an owner and table such as dbo.titles, stopping behind the last part that no point
    // follows.
    while (at < placed.size() && IsName(tokens[placed[at].index])) {
        ++at;
        if (at < placed.size() && tokens[placed[at].index].text == L".")
            ++at;
        else
            break;
    }
    // Also covers a select without "from": at then lies beyond the list and the loop above has not
    // moved it.
    if (at == nameStart || from == placed.size())
        return {};
    std::wstring qualifier = Joined(tokens, placed[nameStart].index, placed[at - 1].index + 1);
    if (at < placed.size() && Is(tokens[placed[at].index], L"as"))
        ++at;
    if (at < placed.size() && IsName(tokens[placed[at].index])) {
        // The word after the table may be an alias or the start of a clause, and only this list
        // tells them apart. An alias replaces the qualifier because the server no longer accepts
        // the table's own name once it has one.
        const Token& alias = tokens[placed[at].index];
        bool clause = false;
        for (const wchar_t* word : {L"where", L"order", L"for", L"holdlock", L"noholdlock", L"at", L"limit"})
            clause = clause || Is(alias, word);
        if (!clause) {
            qualifier = alias.text;
            ++at;
        }
    }
    if (at < placed.size()) {
        const Token& next = tokens[placed[at].index];
        // Whatever follows must be a known clause or the end. A comma means a second table, for
        // which one ctid would not identify the result row.
        if (next.text == L","
            || !(Is(next, L"where") || Is(next, L"order") || Is(next, L"for") || Is(next, L"holdlock")
                 || Is(next, L"limit") || next.text == L";"))
            return {};
    }
    const size_t fromToken = placed[from].index;
    // The column is added last so that the positions of the others do not change: "select a from t
    // where b = 1" becomes "select a , t.ctid from t where b = 1".
    return Joined(tokens, 0, fromToken) + L", " + qualifier + L".ctid " + Joined(tokens, fromToken, tokens.size());
}

std::wstring AtRowIdentity(std::wstring_view statement, std::wstring_view identity)
{
    const std::vector<Token> tokens = Tokenize(statement);
    const std::vector<Placed> placed = TopLevel(tokens);
    // The identity is written as a quoted literal such as '(0,1)', with any quote in it doubled.
    const std::wstring condition = L"ctid = '" + ReplaceAll(identity, L"'", L"''") + L"'";
    size_t where = placed.size();
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].depth == 0 && Is(tokens[placed[i].index], L"where")) {
            where = i;
            break;
        }
    // Trailing blanks, comments and semicolons are cut off first. A condition added behind a "--"
    // comment would become part of it, and one behind a semicolon would be outside the statement.
    size_t end = tokens.size();
    while (end > 0 && (!Significant(tokens[end - 1]) || tokens[end - 1].text == L";"))
        --end;
    if (where == placed.size())
        return Joined(tokens, 0, end) + L" where " + condition;
    // Only a where at the outermost level gets this far, so the one of a subquery in the set list
    // is not touched.
    const size_t whereToken = placed[where].index;
    // "where current of cursor" names the row this condition now names.
    if (where + 1 < placed.size() && Is(tokens[placed[where + 1].index], L"current"))
        return Joined(tokens, 0, whereToken) + L"where " + condition;
    // The brackets keep an "or" from escaping the added condition: "where a = 1 or b = 2" becomes
    // "where (a = 1 or b = 2) and ctid = '(0,1)'". Without them, rows with a = 1 would match
    // whatever their ctid.
    return Joined(tokens, 0, whereToken) + L"where ("
           + Joined(tokens, placed[where + 1 < placed.size() ? where + 1 : where].index, end) + L") and " + condition;
}

} // namespace kz::cl
