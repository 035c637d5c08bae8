/*
 * Splits an object's source text into blocks and hands each to the group or to one of its classes;
 * also condenses such a text for storage. Reading takes passes in a fixed order: all blocks are
 * cut out, the main class is added, the blocks are applied in text order, and classes are placed
 * within each other last. A current class carries over from block to block and receives the
 * variables, prototypes and unqualified scripts that follow it. The first fault is thrown as a
 * Diagnostic and ends the reading.
 */
#include "platform/runtime/model/declaration_parser.h"
#include "platform/runtime/model/group.h"
#include "platform/runtime/model/object_source.h"

namespace kz::vm {
namespace {

// The views point into the source text and not into the reader's tokens, so blocks outlive the
// reader but not the source.
struct Block {
    BlockKind kind;
    int line;
    std::wstring_view text;
    std::wstring_view inner; // without the first and the last line
};

std::wstring_view EndWordOf(BlockKind kind)
{
    switch (kind) {
    case BlockKind::Forward: return L"forward";
    case BlockKind::Namespace: return L"namespace";
    case BlockKind::Type: return L"type";
    case BlockKind::ForwardPrototypes:
    case BlockKind::Prototypes: return L"prototypes";
    default: return L"variables";
    }
}

// Looks at the word after "end", so "end if" inside a script does not close it. A script may close
// with any of the four words; whether the word suits the script is not checked here.
bool AtEndLine(const TokenReader& reader, BlockKind kind)
{
    if (!reader.Peek().Is(L"end"))
        return false;
    const Token& word = reader.Peek(1);
    if (kind != BlockKind::Script)
        return word.Is(EndWordOf(kind));
    return word.Is(L"event") || word.Is(L"function") || word.Is(L"subroutine") || word.Is(L"on");
}

Block ReadBlock(TokenReader& reader)
{
    Block block{ClassifyBlock(reader), reader.Peek().line};
    if (block.kind == BlockKind::Unknown)
        reader.FailExpecting(L"a declaration, a function or an event");
    const wchar_t* begin = reader.Peek().Begin();
    reader.SkipStatement();
    // A single statement without an end line; its text stays empty, as Apply does nothing with
    // this kind.
    if (block.kind == BlockKind::GlobalVariable)
        return block;

    const wchar_t* innerBegin = reader.Peek().End();
    while (reader.SkipEmptyStatements() && !AtEndLine(reader, block.kind))
        reader.SkipStatement();
    // The fault is reported at the line where the block starts, because the end of the text would
    // not tell which block was left open.
    if (reader.AtEnd())
        throw Diagnostic{Fault::Unterminated, L"The block that starts here has no end line.", block.line};
    // The two Next calls must stay in this order: the first takes "end", where the inner text
    // stops, and the second takes the word after it, where the whole text stops. The line break
    // after that word is therefore not part of the text.
    block.inner = {innerBegin, reader.Next().Begin()};
    block.text = {begin, reader.Next().End()};
    return block;
}

// The export header's lines start with "$".
std::wstring_view WithoutExportHeader(std::wstring_view source)
{
    // On a last line without a line break, find gives npos; the minimum then makes the prefix the
    // whole remaining text, and the loop stops at an empty view.
    while (source.starts_with(L'$') || source.starts_with(L"\xFEFF$"))
        source.remove_prefix(std::min(source.find(L'\n'), source.size() - 1) + 1);
    return source;
}

class SourceReader {
public:
    SourceReader(Group& group, Diagnostics& errors) : m_group(group), m_errors(errors) {}

    void Read(std::wstring_view source)
    {
        // Blocks applied before a fault stay in the group, so a caller has to look at the errors
        // and not at what the group holds.
        try {
            std::vector<Block> blocks;
            for (TokenReader reader(Tokenize(WithoutExportHeader(source))); reader.SkipEmptyStatements();)
                blocks.push_back(ReadBlock(reader));
            AddMainClass(blocks);
            for (const Block& block : blocks)
                Apply(block);
            PlaceClasses();
        } catch (Diagnostic& error) {
            m_errors.push_back(std::move(error));
        }
    }

private:
    struct Placement {
        Class* cls;
        std::wstring enclosing;
        int line;
    };

    // Gives what `parse` made of the block; its first fault ends the reading.
    template <typename Parse>
    static auto Parsed(const Block& block, int firstLine, Parse parse)
    {
        Diagnostics errors;
        auto result = parse(block.text, errors);
        if (result)
            return *std::move(result);
        errors.front().line += block.line - firstLine;
        throw errors.front();
    }

    // Structures may stand before the main type, but the main class is a group's first.
    void AddMainClass(const std::vector<Block>& blocks)
    {
        // Only the first global type counts here. A later one fails in ApplyType, as a duplicate
        // or as a type the object cannot hold.
        for (const Block& block : blocks) {
            if (block.kind != BlockKind::Type || !StartsWithNoCase(block.text, L"global"))
                continue;
            const TypeDecl type = Parsed(block, 0, ParseTypeBlock);
            if (type.name != m_group.Name())
                throw Diagnostic{Fault::Misplaced,
                                 Format(L"The entry %s declares the type %s.", m_group.Name(), type.name), block.line};
            // The class has no source yet, which is how ApplyType recognises it. Making it current
            // lets variables that precede every type block reach the main class.
            m_current = m_group.AddClass(type.name, type.ancestor, nullptr);
            return;
        }
        throw Diagnostic{Fault::Misplaced, Format(L"The source does not declare the global type %s.", m_group.Name()),
                         1};
    }

    // A type's or a script's text is kept with its line end. Made once, in its own room: returning what append gives
    // would copy it into a second block, and the first, freed at once, left a hole among the long-lived texts.
    static std::wstring WithLineEnd(std::wstring_view text)
    {
        std::wstring kept;
        kept.reserve(text.size() + 2);
        kept.append(text).append(L"\r\n");
        return kept;
    }

    void Apply(const Block& block)
    {
        switch (block.kind) {
        case BlockKind::Forward: return m_group.SetForwardSource(block.inner, false);
        case BlockKind::Namespace: return m_group.SetNamespaceSource(block.text);
        case BlockKind::SharedVariables: return m_group.SetSharedSource(block.text);
        case BlockKind::GlobalVariables: return m_group.SetGlobalSource(block.text);
        case BlockKind::InstanceVariables: return m_current->SetVariablesSource(block.text);
        case BlockKind::Prototypes: return m_current->SetPrototypesSource(block.text);
        case BlockKind::Type: return ApplyType(block, WithLineEnd(block.text));
        case BlockKind::Script: return ApplyScript(block, WithLineEnd(block.text));
        default: return; // These follow from the other blocks.
        }
    }

    void ApplyType(const Block& block, const std::wstring& text)
    {
        const TypeDecl type = Parsed(block, 0, ParseTypeBlock);
        Class* cls = m_group.Find(type.name);
        // The one class that may already exist is the main class from AddMainClass, and only until
        // its source is set; a second block for it is a duplicate.
        if (cls && !(type.isGlobal && cls->Content().typeSource.empty()))
            throw Diagnostic{Fault::Duplicate, Format(L"The type %s is declared twice.", type.name), block.line};
        if (!cls) {
            // A global type that was not found is not the main class, so it is refused rather than
            // added.
            cls = type.isGlobal ? nullptr : m_group.AddClass(type.name, type.ancestor, nullptr);
            if (!cls)
                throw Diagnostic{Fault::Misplaced, Format(L"The object cannot hold the type %s.", type.name),
                                 block.line};
            m_placements.push_back({cls, type.enclosing, block.line});
        }
        cls->SetTypeSource(text);
        // A structure does not become current: the variables and scripts after it go to the main
        // class.
        m_current = type.ancestor == L"structure" ? m_group.Main() : cls;
    }

    void ApplyScript(const Block& block, std::wstring text)
    {
        const ScriptParts parts = Parsed(block, 1, SplitScript);
        // A qualifier finds only the main class or a type whose block came earlier, because blocks
        // are applied in text order.
        Class* cls = parts.qualifier.empty() ? m_current : m_group.Find(parts.qualifier);
        if (!cls)
            throw Diagnostic{
                Fault::UnknownType,
                Format(L"The script belongs to %s, which is not declared before it.", std::wstring(parts.qualifier)),
                block.line};
        // Scripts clash when class name and prototype key agree apart from case; the same key in
        // two classes is allowed.
        if (!m_scripts.insert(ToLower(cls->Name() + L'.' + parts.prototype.Key())).second)
            throw Diagnostic{Fault::Duplicate, Format(L"There are two scripts for %s.", parts.prototype.name),
                             block.line};
        cls->SetScriptSource(parts.prototype, std::move(text));
    }

    // An enclosing class may be declared after the classes within it.
    void PlaceClasses()
    {
        for (const auto& [cls, name, line] : m_placements) {
            Class* enclosing = name.empty() ? m_group.Main() : m_group.Find(name);
            // Walks outward from the enclosing class to refuse a cycle. If a was placed within b,
            // then placing b within a starts at a, reaches b and fails; a class within itself
            // fails at the first step. Earlier placements passed the same test, so the walk comes
            // to an end.
            const Class* outer = enclosing;
            while (outer && outer != cls)
                outer = outer->Enclosing();
            if (!enclosing || outer)
                throw Diagnostic{Fault::UnknownType, Format(L"The type %s cannot lie within %s.", cls->Name(), name),
                                 line};
            cls->SetEnclosing(*enclosing);
        }
    }

    Group& m_group;
    Diagnostics& m_errors;
    Class* m_current = nullptr;
    std::vector<Placement> m_placements;
    std::set<std::wstring> m_scripts;
};

} // namespace

// Adds at most one error for each call, as reading stops at the first.
void ReadObjectSource(std::wstring_view source, Group& group, Diagnostics& errors)
{
    SourceReader(group, errors).Read(source);
}

void CondenseSource(std::wstring_view source, std::wstring& condensed)
{
    source = WithoutExportHeader(source);
    condensed.clear();
    // Room for all of it at once: each token is copied once, with at most a blank before it, and each line break
    // becomes two characters.
    std::vector<Token> tokens = Tokenize(source);
    condensed.reserve(source.size() + tokens.size() + std::ranges::count(source, L'\n'));
    const wchar_t* previousEnd = source.data();
    for (const Token& token : tokens) {
        // The gap holds what lies between two tokens, such as blanks and comments, and is not
        // copied.
        const std::wstring_view gap(previousEnd, token.Begin());
        // These breaks did not end a statement, so each becomes a continued line and later tokens
        // keep their line numbers: two breaks give "&\n&\n".
        const auto lineBreaks = std::ranges::count(gap, L'\n');
        for (auto i = lineBreaks; i > 0; --i)
            condensed += L"&\n";
        // A blank also keeps a first statement apart from the ";" before it.
        if (lineBreaks == 0 && !gap.empty() && !token.EndsStatement() && !condensed.ends_with(L'\n'))
            condensed += L' ';
        condensed += token.text;
        previousEnd = token.End();
    }
    // The tokens are handed back only now, after the last one has been read.
    RecycleTokens(std::move(tokens));
}

} // namespace kz::vm
