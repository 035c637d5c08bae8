/*
 * Reads the declaration sections of a source, and the header of a script, into types, variables
 * and prototypes. ClassifyBlock tells from the first words what a section is, and each kind of
 * section has its function that runs a TokenReader over the text. Within a statement a fault is
 * thrown as a Diagnostic; ReadStatement catches it, adds it to the caller's list and goes on with
 * the next statement, so one section can report several faults and still give what was readable.
 * Initial values, cursor declarations and script bodies are kept as source text and not parsed
 * here.
 */
#include "platform/runtime/model/declaration_parser.h"

#include "platform/runtime/model/conversion.h"
#include "support/text.h"

namespace kz::vm {
namespace {

// Ties a word to the field of VariableDecl it sets and to the value it puts there, so one loop can
// serve general, read and write access.
struct AccessWord {
    std::wstring_view word;
    Access VariableDecl::*member;
    Access access;
};

constexpr AccessWord kAccessWords[] = {
    {L"public", &VariableDecl::access, Access::Public},
    {L"private", &VariableDecl::access, Access::Private},
    {L"protected", &VariableDecl::access, Access::Protected},
    {L"privateread", &VariableDecl::readAccess, Access::Private},
    {L"protectedread", &VariableDecl::readAccess, Access::Protected},
    {L"systemread", &VariableDecl::readAccess, Access::System},
    {L"privatewrite", &VariableDecl::writeAccess, Access::Private},
    {L"protectedwrite", &VariableDecl::writeAccess, Access::Protected},
    {L"systemwrite", &VariableDecl::writeAccess, Access::System},
};

bool AcceptAccessWord(TokenReader& reader, VariableDecl& variable)
{
    // Takes at most one word. ReadVariables calls this until it fails, and a later word for the
    // same field replaces the earlier one.
    for (const AccessWord& row : kAccessWords) {
        if (reader.Accept(row.word)) {
            variable.*row.member = row.access;
            return true;
        }
    }
    return false;
}

// Reads one statement; after a fault it goes on with the next.
template <typename Read>
void ReadStatement(TokenReader& reader, Diagnostics& errors, Read read)
{
    // The check for the statement's end lies inside the try, so words left over behind a complete
    // declaration are a fault as well.
    try {
        read();
        reader.ExpectStatementEnd();
    } catch (Diagnostic& error) {
        // What was stored before the fault stays: when the second name of a list is wrong, the
        // first variable is kept.
        errors.push_back(std::move(error));
        reader.SkipStatement();
    }
}

template <typename Read>
void ReadUntilEnd(TokenReader& reader, std::wstring_view endWord, Diagnostics& errors, Read read)
{
    // Stops at "end" with the right word or at the end of the text, whichever comes first.
    while (reader.SkipEmptyStatements() && !reader.At(L"end", endWord))
        ReadStatement(reader, errors, read);
    // A missing end line is only reported; the declarations read so far remain.
    if (!reader.Accept(L"end", endWord))
        errors.push_back(
            {Fault::Unterminated, Format(L"'end %s' is missing.", std::wstring(endWord)), reader.Peek().line});
}

void ExpectNothingMore(TokenReader& reader, Diagnostics& errors)
{
    // The reading step does nothing but fail, so leftover text gives one error however long it is.
    if (reader.SkipEmptyStatements())
        ReadStatement(reader, errors, [&] { reader.FailExpecting(L"the end of the section"); });
}

TokenReader BlockReader(std::wstring_view text)
{
    // Counts lines from 0 at the start of the section. The tokens point into the text, which must
    // therefore outlive the reader.
    TokenReader reader(Tokenize(text, {.firstLine = 0}));
    reader.SkipEmptyStatements();
    return reader;
}

int ReadWholeNumber(TokenReader& reader)
{
    // The sign is a token of its own and has to be taken before the digits.
    const bool negative = reader.Accept(L"-");
    if (!negative)
        reader.Accept(L"+");
    const auto number = reader.Peek().kind == TokenKind::Number ? ParseInt(reader.Peek().text) : std::nullopt;
    // Fails before moving on, so that the reader still stands at the token that is wrong.
    if (!number)
        reader.FailExpecting(L"a whole number");
    reader.Next();
    return negative ? -*number : *number;
}

std::wstring ReadString(TokenReader& reader)
{
    if (reader.Peek().kind != TokenKind::String)
        reader.FailExpecting(L"a string");
    return StringContent(reader.Next());
}

void ReadDescriptors(TokenReader& reader, Descriptors& descriptors)
{
    // Descriptors follow each other without commas, as in: descriptor "a" = "b" descriptor "c" =
    // "d". Their order and any repeated names are kept.
    while (reader.Accept(L"descriptor")) {
        std::wstring name = ReadString(reader);
        reader.Expect(L"=");
        descriptors.emplace_back(std::move(name), ReadString(reader));
    }
}

std::wstring ReadClassName(TokenReader& reader)
{
    std::wstring name(reader.ExpectWord());
    // A class nested in another is written outer`inner and stored with kNestingMark between the
    // two words. One level is read.
    if (reader.Accept(L"`"))
        name += kNestingMark + std::wstring(reader.ExpectWord());
    return name;
}

// The text of the expression; the compiler reads it once the names can be resolved.
std::wstring ReadInitializer(TokenReader& reader)
{
    // The value is cut out of the source from its first to its last token, so the blanks inside it
    // survive.
    const wchar_t* begin = reader.Peek().Begin();
    for (int depth = 0; !reader.Peek().EndsStatement(); reader.Next()) {
        const Token& token = reader.Peek();
        if (token.kind == TokenKind::Unterminated)
            reader.FailExpecting(L"a value");
        // A comma ends the value only outside brackets: "f(1, 2), b = 3" gives "f(1, 2)", and "{1,
        // 2}" stays whole.
        if (depth == 0 && (token.Is(L",") || token.Is(L"descriptor")))
            break;
        // Each test counts as 0 or 1, so an opening bracket raises the depth and a closing one
        // lowers it.
        depth += token.Is(L"(") + token.Is(L"{") + token.Is(L"[") - token.Is(L")") - token.Is(L"}") - token.Is(L"]");
    }
    // No token was taken, as when a comma or the statement's end follows the equals sign directly.
    if (reader.Peek().Begin() == begin)
        reader.FailExpecting(L"a value");
    return {begin, reader.Previous().End()};
}

VariableDecl ReadParameter(TokenReader& reader, bool isSystem)
{
    VariableDecl parameter;
    if (reader.Peek().Is(L"..."))
        reader.Fail(Fault::Unsupported, L"Variable argument lists are not supported.");
    // A parameter has at most one of these words. "create" is a keyword for system functions
    // alone; elsewhere it is read as the type's name.
    if (reader.Accept(L"ref"))
        parameter.passing = Passing::Reference;
    else if (reader.Accept(L"readonly"))
        parameter.passing = Passing::ReadOnly;
    else
        parameter.createsInstance = isSystem && reader.Accept(L"create");
    ReadTypeName(reader, parameter);
    parameter.name = reader.ExpectWord();
    ReadArrayBounds(reader, parameter);
    return parameter;
}

void ReadParameters(TokenReader& reader, Prototype& prototype, bool isSystem = false)
{
    reader.Expect(L"(");
    // Set for "()" too, which tells an empty list from a missing one; an event may be declared
    // without any.
    prototype.hasParameterList = true;
    if (!reader.Accept(L")")) {
        do
            prototype.parameters.push_back(ReadParameter(reader, isSystem));
        while (reader.Accept(L","));
        reader.Expect(L")");
    }
    if (reader.Accept(L"throws")) {
        do
            prototype.throws.emplace_back(reader.ExpectWord());
        while (reader.Accept(L","));
    }
}

std::wstring ReadReturnType(TokenReader& reader)
{
    VariableDecl result;
    result.typeName = ReadClassName(reader);
    // The precision of a returned decimal must be well formed but is not kept.
    if (reader.Accept(L"{")) {
        ReadWholeNumber(reader);
        reader.Expect(L"}");
    }
    // "void" becomes an empty type, so such a function looks the same as a subroutine.
    return EqualsNoCase(result.typeName, L"void") ? std::wstring() : result.typeName;
}

// "[access] function type name (...)" or "[access] subroutine name (...)"
Prototype ReadFunctionHeader(TokenReader& reader)
{
    Prototype prototype{.line = reader.Peek().line};
    // Behind "global" the words stay untouched and give the default access of a variable; with no
    // prefix at all the prototype keeps its own default.
    if (VariableDecl words; reader.Accept(L"global") || AcceptAccessWord(reader, words))
        prototype.access = words.access;
    if (!reader.Accept(L"subroutine")) {
        reader.Expect(L"function");
        prototype.returnType = ReadReturnType(reader);
    }
    prototype.name = reader.ExpectWord();
    ReadParameters(reader, prototype);
    return prototype;
}

Prototype ReadExternalFunction(TokenReader& reader)
{
    Prototype prototype = ReadFunctionHeader(reader);
    prototype.isExternal = true;
    // A remote procedure has no library. For others "system" may stand before "library", and it
    // sets readsCallRecord.
    if (!reader.Accept(L"rpcfunc")) {
        prototype.readsCallRecord = reader.Accept(L"system");
        reader.Expect(L"library");
        prototype.library = ReadString(reader);
    }
    if (reader.Accept(L"alias", L"for"))
        prototype.alias = ReadString(reader);
    // The number in the brackets is checked to be whole and then dropped.
    if (reader.Accept(L"progma_pack", L"(")) {
        ReadWholeNumber(reader);
        reader.Expect(L")");
    }
    return prototype;
}

void ReadTypeHeader(TokenReader& reader, TypeDecl& type)
{
    // The parts are optional but their order is fixed: global, type, from, within,
    // autoinstantiate, descriptors. Names are stored in lower case.
    type.isGlobal = reader.Accept(L"global");
    reader.Expect(L"type");
    type.name = ToLower(reader.ExpectName());
    reader.Expect(L"from");
    type.ancestor = ToLower(ReadClassName(reader));
    if (reader.Accept(L"within"))
        type.enclosing = ToLower(reader.ExpectWord());
    type.autoInstantiate = reader.Accept(L"autoinstantiate");
    ReadDescriptors(reader, type.descriptors);
}

std::optional<TypeDecl> ReadType(TokenReader& reader, Diagnostics& errors)
{
    TypeDecl type;
    ReadStatement(reader, errors, [&] { ReadTypeHeader(reader, type); });
    // Runs even when the header was faulty, so that the reader gets past "end type" and the body
    // is not taken for something else.
    ReadUntilEnd(reader, L"type", errors, [&] {
        if (reader.Accept(L"event"))
            type.events.push_back(ReadEventDecl(reader));
        else
            ReadVariables(reader, Access::Public, type.members);
    });
    // The ancestor stays empty when the header failed before or at it, and then there is no type.
    // A fault further on in the header still gives one.
    return type.ancestor.empty() ? std::nullopt : std::optional(std::move(type));
}

// "[class::]name" behind "event", "class.name" behind "on".
void ReadQualifiedName(TokenReader& reader, std::wstring_view separator, ScriptParts& parts)
{
    const wchar_t* begin = reader.Peek().Begin();
    // Only the separator behind the first word shows that it is a qualifier and not the name
    // itself, hence the look ahead.
    if (reader.Peek(1).Is(separator)) {
        parts.qualifier = reader.ExpectWord();
        reader.Next();
    }
    parts.prototype.kind = RoutineKind::Event;
    parts.prototype.name = reader.ExpectWord();
    // The name as the source writes it, with qualifier and separator, taken from the first to the
    // last token.
    parts.qualifiedName = {begin, reader.Previous().End()};
}

void ReadScriptHeader(TokenReader& reader, ScriptParts& parts)
{
    if (reader.Accept(L"on")) {
        ReadQualifiedName(reader, L".", parts);
    } else if (reader.Accept(L"event")) {
        // "event type long name" gives a return type; without "type" the event's name follows at
        // once.
        if (reader.Accept(L"type"))
            parts.prototype.returnType = ReadReturnType(reader);
        ReadQualifiedName(reader, L"::", parts);
        if (reader.Peek().Is(L"("))
            ReadParameters(reader, parts.prototype);
    } else {
        parts.prototype = ReadFunctionHeader(reader);
    }
    reader.ExpectStatementEnd();
}

// ";call super::name;" straight behind the header.
bool AcceptAncestorCall(TokenReader& reader, const Prototype& prototype)
{
    constexpr size_t kTokens = 5;
    // The call counts only when it touches the header's ";" and names the same event. "event
    // open;call super::open;" matches; with a blank before "call", or another name, it stays part
    // of the body.
    const bool present = prototype.IsEvent() && reader.Previous().text == L";" && reader.At(L"call", L"super")
                         && reader.Peek().Begin() == reader.Previous().End() && reader.Peek(2).Is(L"::")
                         && EqualsNoCase(reader.Peek(3).text, prototype.name) && reader.Peek(4).text == L";";
    // The tokens are call, super, "::", the name and ";". Nothing is taken unless all of them
    // match.
    for (size_t i = 0; present && i < kTokens; ++i)
        reader.Next();
    return present;
}

// Found from the back, so that a fault in the body is reported as one.
std::optional<std::wstring_view> WithoutEndLine(std::wstring_view text)
{
    const auto withoutBlanks = [](std::wstring_view part) {
        return part.substr(0, part.find_last_not_of(L" \t\r\n") + 1);
    };
    constexpr std::wstring_view kEnd = L"end";
    text = withoutBlanks(text);
    for (const std::wstring_view word : {L"event", L"function", L"subroutine", L"on"}) {
        if (!EndsWithNoCase(text, word))
            continue;
        // Takes off the word, then the blanks, then "end". The line break before "end" stays with
        // the body.
        const std::wstring_view rest = withoutBlanks(text.substr(0, text.size() - word.size()));
        if (EndsWithNoCase(rest, kEnd))
            return rest.substr(0, rest.size() - kEnd.size());
    }
    return std::nullopt;
}

} // namespace

std::wstring EventKey(std::wstring_view name)
{
    // The mark in front keeps an event apart from a function of the same name, whose key has a
    // bracket behind the name.
    return L'!' + std::wstring(name);
}

std::wstring Prototype::Key() const
{
    if (IsEvent())
        return EventKey(name);
    // Built from the name and the parameter types: f(int a, string b[]) gives
    // "f(integer,string[],". Return type and passing play no part, so functions that differ in
    // these alone share a key.
    std::wstring key = name + L'(';
    for (const VariableDecl& parameter : parameters) {
        // Short names are replaced by full ones, so "int" and "integer" lead to the same key.
        const auto builtIn = FindBuiltInType(parameter.typeName);
        key += builtIn ? BuiltInTypeName(*builtIn) : parameter.typeName.c_str();
        key += parameter.isArray ? L"[]," : L",";
    }
    return key;
}

std::wstring BoundsText(const std::vector<ArrayBound>& bounds)
{
    std::vector<std::wstring> dimensions;
    // A lower bound of 1 is left out, as in source: bounds 1 to 10 and 0 to 5 give "[10, 0 to 5]".
    for (const ArrayBound& bound : bounds)
        dimensions.push_back(bound.lower == 1 ? Format(L"%d", bound.upper)
                                              : Format(L"%d to %d", bound.lower, bound.upper));
    return L'[' + Join(dimensions, L", ") + L']';
}

void ReadTypeName(TokenReader& reader, VariableDecl& variable)
{
    variable.line = reader.Peek().line;
    variable.typeName = ReadClassName(reader);
    if (reader.Accept(L"{")) {
        // A negative precision becomes 0, because ToDecimal takes a negative one to mean that none
        // was given. Without braces the field keeps its default.
        variable.precision = std::max(ReadWholeNumber(reader), 0);
        reader.Expect(L"}");
    }
}

void ReadArrayBounds(TokenReader& reader, VariableDecl& variable)
{
    variable.isArray = reader.Accept(L"[");
    // No bracket means no array; "[]" means an array without bounds.
    if (!variable.isArray || reader.Accept(L"]"))
        return;
    do {
        // A single number is the upper bound, counted from 1. In "0 to 5" the 0 is first stored as
        // the upper bound and then becomes the lower one.
        ArrayBound bound{1, ReadWholeNumber(reader)};
        if (reader.Accept(L"to"))
            bound = {bound.upper, ReadWholeNumber(reader)};
        // This refuses "[0]" as well, since it stands for 1 to 0.
        if (bound.upper < bound.lower)
            reader.Fail(Fault::BadLiteral, L"The upper bound of an array lies below its lower bound.");
        variable.bounds.push_back(bound);
    } while (reader.Accept(L","));
    // Checked once all dimensions are known, because the limit applies to their elements together.
    if (variable.bounds.size() > kMaxDimensions || ElementCount(variable.bounds) > kMaxArrayElements)
        reader.Fail(Fault::TooComplex, L"The array is too large.");
    reader.Expect(L"]");
}

// "DECLARE name CURSOR FOR select ...;" or "DECLARE name PROCEDURE FOR procedure ...;": a variable of the
// cursor or procedure type that keeps the declaration's text. The ";" is left for the statement's end.
void ReadSqlDeclaration(TokenReader& reader, VariableDecl& variable)
{
    // Kept until the end, where the stored text starts at this token.
    const Token& first = reader.Next();
    variable.line = first.line;
    variable.name = reader.ExpectName();
    const bool isCursor = reader.Accept(L"cursor");
    if (!isCursor && !reader.Accept(L"procedure"))
        reader.FailExpecting(L"CURSOR or PROCEDURE");
    reader.Expect(L"for");
    variable.typeName = BuiltInTypeName(isCursor ? datatype::Cursor : datatype::DbProc);
    bool any = false;
    // Line ends are passed over, since the declaration may span several lines; only ";" closes it.
    // They do not count as content, so a declaration with nothing behind "FOR" fails.
    while (!reader.AtEnd() && reader.Peek().text != L";")
        any = reader.Next().kind != TokenKind::StatementEnd || any;
    if (!any || reader.AtEnd())
        reader.FailExpecting(L"\";\" at the end of the declaration");
    // The text runs from "DECLARE" to the ";" inclusive, although the reader still stands before
    // the ";".
    variable.sqlSource.assign(first.Begin(), reader.Peek().End());
}

// The arguments of an accessor only show how it is called: "{of_set(*value), of_get()}".
std::wstring ReadAccessor(TokenReader& reader)
{
    std::wstring name(reader.ExpectWord());
    reader.Expect(L"(");
    // Whatever stands between the brackets is skipped up to the first closing one.
    while (!reader.AtEnd() && !reader.Peek().Is(L")"))
        reader.Next();
    reader.Expect(L")");
    return name;
}

// "INDIRECT type name {setter(*value), getter()}": a field that its object's functions read and write. An array,
// "name[]", also names the function that counts its elements: {setter(*dims, *subscripts, *value),
// getter(*dims, *subscripts), counter()}.
void ReadIndirectVariable(TokenReader& reader, VariableDecl variable, VariableDecls& variables)
{
    // The variable arrives with the access words already read; type, name and accessors are added
    // here.
    ReadTypeName(reader, variable);
    variable.line = reader.Peek().line;
    variable.name = reader.ExpectWord();
    ReadArrayBounds(reader, variable);
    // "name[]" is allowed, but not "name[10]": the number of elements comes from the counter
    // function.
    if (!variable.bounds.empty())
        reader.Fail(Fault::Unsupported, L"An indirect array has no bounds of its own.");
    reader.Expect(L"{");
    variable.setter = ReadAccessor(reader);
    reader.Expect(L",");
    variable.getter = ReadAccessor(reader);
    if (variable.isArray) {
        reader.Expect(L",");
        variable.counter = ReadAccessor(reader);
    }
    reader.Expect(L"}");
    variables.push_back(std::move(variable));
}

void ReadVariables(TokenReader& reader, Access access, VariableDecls& variables, bool areInstanceVariables)
{
    // Collects what all names of the statement share: access, constant and type.
    VariableDecl common{.access = access};
    while (AcceptAccessWord(reader, common)) {}
    common.isConstant = reader.Accept(L"constant");
    // Tested before the type is read, since "declare" would otherwise pass for a type name.
    if (reader.Peek().Is(L"declare")) {
        ReadSqlDeclaration(reader, common);
        variables.push_back(std::move(common));
        return;
    }
    if (reader.Accept(L"indirect")) {
        if (!areInstanceVariables)
            reader.Fail(Fault::Unsupported, L"Only instance variables can be indirect.");
        ReadIndirectVariable(reader, std::move(common), variables);
        return;
    }
    ReadTypeName(reader, common);
    do {
        // Each name starts from a fresh copy, so bounds, initial value and descriptors stay its
        // own: in "integer a = 1, b[3]" both are integers, but only a has a value and only b is an
        // array.
        VariableDecl variable = common;
        // The line of the name, not of the type, because a list may run over several lines.
        variable.line = reader.Peek().line;
        variable.name = reader.ExpectWord();
        ReadArrayBounds(reader, variable);
        if (reader.Accept(L"="))
            variable.initializer = ReadInitializer(reader);
        ReadDescriptors(reader, variable.descriptors);
        variables.push_back(std::move(variable));
    } while (reader.Accept(L","));
}

Prototype ReadEventDecl(TokenReader& reader)
{
    Prototype event{.kind = RoutineKind::Event, .line = reader.Peek().line};
    if (reader.Accept(L"type"))
        event.returnType = ReadReturnType(reader);
    event.name = reader.ExpectWord();
    // Behind the name stands either a parameter list or a single word, the event id.
    if (reader.Peek().Is(L"("))
        ReadParameters(reader, event);
    else if (reader.Peek().IsWord())
        event.eventId = reader.Next().text;
    event.isExternal = reader.Accept(L"external");
    return event;
}

Prototype ReadSystemFunction(TokenReader& reader)
{
    Prototype function;
    // A bracket as the second token means that the first one is already the name, so there is no
    // return type.
    if (!reader.Peek(1).Is(L"("))
        function.returnType = ReadReturnType(reader);
    function.name = reader.ExpectWord();
    // The last argument allows "create" before a parameter's type.
    ReadParameters(reader, function, true);
    return function;
}

BlockKind ClassifyBlock(const TokenReader& reader)
{
    struct Opening {
        std::wstring_view first;
        std::wstring_view second;
        BlockKind kind;
    };
    // The first match wins, so a pair of words must stand before the row that has its first word
    // alone; with "global" on top, "global type" would be taken for a variable.
    static constexpr Opening kOpenings[] = {
        {L"forward", L"prototypes", BlockKind::ForwardPrototypes},
        {L"forward", {}, BlockKind::Forward},
        {L"namespace", {}, BlockKind::Namespace},
        {L"type", L"variables", BlockKind::InstanceVariables},
        {L"type", L"prototypes", BlockKind::Prototypes},
        {L"type", {}, BlockKind::Type},
        {L"shared", L"variables", BlockKind::SharedVariables},
        {L"global", L"variables", BlockKind::GlobalVariables},
        {L"global", L"type", BlockKind::Type},
        {L"global", L"function", BlockKind::Script},
        {L"global", L"subroutine", BlockKind::Script},
        {L"global", {}, BlockKind::GlobalVariable},
    };
    for (const Opening& opening : kOpenings) {
        if (reader.Peek().Is(opening.first) && (opening.second.empty() || reader.Peek(1).Is(opening.second)))
            return opening.kind;
    }
    // Reached when no row above fits; "global" in front of a function has been dealt with there.
    for (const std::wstring_view word :
         {L"event", L"on", L"function", L"subroutine", L"public", L"private", L"protected"}) {
        if (reader.Peek().Is(word))
            return BlockKind::Script;
    }
    return BlockKind::Unknown;
}

BlockKind ClassifyBlock(std::wstring_view text)
{
    // The structure painter joins the word and the section's content without a blank.
    if (StartsWithNoCase(Trim(text), L"namespace"))
        return BlockKind::Namespace;
    // The first statement is enough to classify a section, so a long one is not tokenized in full.
    return ClassifyBlock(TokenReader(Tokenize(Trim(text), {.maxStatements = 1})));
}

std::optional<TypeDecl> ParseTypeBlock(std::wstring_view text, Diagnostics& errors)
{
    TokenReader reader = BlockReader(text);
    auto type = ReadType(reader, errors);
    // The line behind "end type" that declares a global variable of the type is allowed and
    // skipped. ParseForwardDecls is what collects globals.
    if (reader.SkipEmptyStatements() && ClassifyBlock(reader) == BlockKind::GlobalVariable)
        reader.SkipStatement();
    ExpectNothingMore(reader, errors);
    return type;
}

VariableDecls ParseVariablesBlock(std::wstring_view text, Diagnostics& errors)
{
    VariableDecls variables;
    TokenReader reader = BlockReader(text);
    // An empty section is no fault and does not call for an end line.
    if (reader.AtEnd())
        return variables;
    // Has to be read before the header line is skipped. It decides whether indirect variables are
    // allowed.
    const bool areInstanceVariables = reader.Peek().Is(L"type");
    reader.SkipStatement();
    // Lives outside the loop, so a label such as "private:" holds for all following statements
    // until the next label.
    VariableDecl label;
    ReadUntilEnd(reader, L"variables", errors, [&] {
        // The colon is looked for first; without it the access word belongs to a single
        // declaration and is left for ReadVariables.
        if (reader.Peek(1).Is(L":") && AcceptAccessWord(reader, label))
            reader.Next();
        // A label may stand alone on its line or have a declaration right behind it.
        if (!reader.Peek().EndsStatement())
            ReadVariables(reader, label.access, variables, areInstanceVariables);
    });
    ExpectNothingMore(reader, errors);
    return variables;
}

std::vector<Prototype> ParsePrototypesBlock(std::wstring_view text, Diagnostics& errors)
{
    std::vector<Prototype> functions;
    TokenReader reader = BlockReader(text);
    if (reader.AtEnd())
        return functions;
    // Skips the line that opens the section; each statement after it is one external function.
    reader.SkipStatement();
    ReadUntilEnd(reader, L"prototypes", errors, [&] { functions.push_back(ReadExternalFunction(reader)); });
    ExpectNothingMore(reader, errors);
    return functions;
}

ForwardDecls ParseForwardDecls(std::wstring_view text, Diagnostics& errors)
{
    ForwardDecls forward;
    // The text must hold just the types and globals, without the lines that open and close the
    // forward section.
    for (TokenReader reader(Tokenize(text)); reader.SkipEmptyStatements();) {
        // "global type" is classified as a type, so what lands here must be a global variable, and
        // anything else is reported by the Expect.
        if (ClassifyBlock(reader) != BlockKind::Type) {
            ReadStatement(reader, errors, [&] {
                reader.Expect(L"global");
                ReadVariables(reader, Access::Public, forward.globals);
            });
        } else if (auto type = ReadType(reader, errors)) {
            forward.types.push_back(std::move(*type));
        }
    }
    return forward;
}

std::optional<ScriptParts> SplitScript(std::wstring_view text, Diagnostics& errors)
{
    try {
        text = Trim(text);
        // Two statements cover the header and a possible ancestor call. The body is not tokenized,
        // so faults in it do not show up here.
        TokenReader reader(Tokenize(text, {.maxStatements = 2}));
        ScriptParts parts;
        ReadScriptHeader(reader, parts);
        // Steps over the token that ends the header. AcceptAncestorCall looks back at it, and the
        // body begins behind it.
        reader.Next();
        parts.callsAncestor = AcceptAncestorCall(reader, parts.prototype);
        // Starts behind the last token taken, so an accepted ancestor call is no longer in the
        // body. "event open;call super::open;x = 1", a line break and "end event" leave "x = 1"
        // and the line break. The subtraction needs the same trimmed text that was tokenized.
        const auto body = WithoutEndLine(text.substr(reader.Previous().End() - text.data()));
        if (!body)
            reader.Fail(Fault::Unterminated, L"The script has no end line.");
        parts.body = *body;
        return parts;
    } catch (Diagnostic& error) {
        errors.push_back(std::move(error));
        return std::nullopt;
    }
}

} // namespace kz::vm
