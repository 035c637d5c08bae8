// The reports printed from an entry's stored source: application, global function, query, structure and pipeline.

#include "kz/runtime/build.h"
#include "kz/runtime/session.h"
#include "kz/runtime/system_types.h"
#include "painters/reports/report_kinds.h"
#include "painters/reports/script_sections.h"
#include "painters/reports/source_statements.h"
#include "support/library.h"
#include "support/text.h"

#include <algorithm>
#include <vector>

namespace kz {
namespace {

// False when the library does not open or the entry cannot be read. The reports below call this
// before their page header, so a failed read prints nothing at all.
bool ReadSource(ReportRun& run, const std::wstring& entry, std::wstring& source)
{
    const Library library(run.Library(), LibMode::Read);
    return library && library.ReadSource(entry, source) == LibStatus::Ok;
}

// Gives a pointer into the caller's vector, so the vector must outlive it and must not grow
// meanwhile. Null means that no statement of the kind stands at or after `from`; a caller goes on
// searching by passing the index after the last hit.
const Statement* FirstOf(const std::vector<Statement>& statements, StatementKind kind, size_t from = 0)
{
    for (size_t at = from; at < statements.size(); ++at)
        if (statements[at].kind == kind)
            return &statements[at];
    return nullptr;
}

void VariableBlock(ReportRun& run, const Statement& statement)
{
    const std::wstring_view text = statement.text;
    // The word in front picks the title: "global variables" gives "Global Variables", while "type
    // variables" gives "Instance Variables". A text with none of the three words leaves `name`
    // null and prints nothing.
    const wchar_t* name = KeywordMatch(text, L"global ") >= 0   ? L"Global"
                          : KeywordMatch(text, L"shared ") >= 0 ? L"Shared"
                          : KeywordMatch(text, L"type ") >= 0   ? L"Instance"
                                                                : nullptr;
    if (name)
        PrintDeclarationBlock(run, text, std::wstring(name) + L" Variables", ReportKind::Application, L" variables",
                              L"end variables", 32, 24, L"\r\n\n");
}

// The words of a prototype: up to a blank, ",", ")" or a line end outside square brackets.
std::wstring NextWord(std::wstring_view& text)
{
    // Blanks are dropped in front of the word and not behind it, so the next call can start where
    // this one stopped.
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    std::wstring word;
    // Counts open square brackets, so that array bounds stay in one word: from "integer a[1 to 3]"
    // the first call takes "integer" and the second "a[1 to 3]".
    int depth = 0;
    while (!text.empty()) {
        const wchar_t character = text.front();
        // Counted before the test below: the "[" is already inside when it is tested, and the "]"
        // that brings the depth back to 0 is no stop character, so both join the word.
        depth += character == L'[' ? 1 : character == L']' ? -1 : 0;
        // The stop character stays in `text`. After "f_add" in "f_add(integer a)" the rest is
        // "(integer a)", and another call there would give an empty word without moving on.
        if (depth == 0
            && (character == L' ' || character == L',' || character == L')' || character == L'\r' || character == L'\n'
                || character == L'('))
            break;
        word += character;
        text.remove_prefix(1);
    }
    return word;
}

// Splits what stands between the first "(" and the last ")" at its commas: "f(integer a, ref
// string b)" gives "integer a" and "ref string b". Missing or reversed parentheses, and "()" or "(
// )", give an empty vector, which Prototype prints as "none".
std::vector<std::wstring> Arguments(std::wstring_view prototype)
{
    std::vector<std::wstring> arguments;
    const size_t open = prototype.find(L'(');
    const size_t close = prototype.rfind(L')');
    if (open == prototype.npos || close == prototype.npos || close <= open)
        return arguments;
    std::wstring_view inside = prototype.substr(open + 1, close - open - 1);
    // The rest is trimmed for the test, so blanks after the last comma do not add an empty
    // argument.
    while (!Trim(inside).empty()) {
        const size_t comma = std::min(inside.find(L','), inside.size());
        arguments.emplace_back(Trim(inside.substr(0, comma)));
        // Without a further comma `comma` is the size of the rest, and one more would be past its
        // end; the limit makes the last step empty the view, which ends the loop.
        inside.remove_prefix(std::min(comma + 1, inside.size()));
    }
    return arguments;
}

// Lays out the opening line of a function: name, return type, a table of arguments, then any
// script that begins on that same line. The caller must have taken the access word off; a header
// that is neither function nor subroutine prints nothing.
void Prototype(ReportRun& run, std::wstring_view header)
{
    const bool function = KeywordMatch(header, L"function ") >= 0;
    if (!function && KeywordMatch(header, L"subroutine ", 10) < 0)
        return;
    // Nine characters are "function " with its blank, so the next word is the return type. For a
    // subroutine this rest is not read.
    std::wstring_view rest = Trim(header).substr(function ? 9 : 10);
    const std::wstring returnType = function ? NextWord(rest) : std::wstring();
    const size_t semicolon = header.find(L';');
    // Cut at the semicolon so that a ")" in script on the same line is not taken for the end of
    // the arguments. Without a semicolon the whole header is the prototype.
    const std::wstring_view prototype = header.substr(0, semicolon);
    run.Text(L"\r\n\nFunction    :  " + run.DisplayName());
    run.Text(L"\r\nReturn Type :  " + (function ? returnType : std::wstring(L"none")) + L"\r\n");
    run.Text(L"Arguments   :  ");
    const std::vector<std::wstring> arguments = Arguments(prototype);
    if (arguments.empty())
        run.Text(L"none\r\n\n");
    for (const std::wstring& argument : arguments) {
        run.RoomCheck(ReportKind::Function, 2);
        run.Text(L"\r\n");
        // Column mode is on just for the three items of one argument and is off again before the
        // next line break and the closing text.
        run.SetColumnMode(true);
        std::wstring_view words = argument;
        // An argument passed by value still prints a blank here, so that its type and name stay in
        // the second and third columns.
        std::wstring passing = L" ";
        // Each keyword is taken off when it stands at the very front. For "ref string b" the
        // passing column gets "ref", and the words left are "string" and "b".
        for (const wchar_t* keyword : {L"ref ", L"readonly "})
            if (KeywordMatch(words, keyword) == 0) {
                passing = L"     " + std::wstring(Trim(std::wstring_view(keyword)));
                words.remove_prefix(std::wstring_view(keyword).size());
            }
        const std::wstring type = NextWord(words);
        const std::wstring name = NextWord(words);
        run.Item(passing);
        run.Item(type);
        run.Item(name);
        run.SetColumnMode(false);
    }
    if (!arguments.empty()) {
        run.RoomCheck(ReportKind::Function, 4);
        run.Text(L"\r\nEnd of Arguments\r\n\n");
    }
    // Script after the semicolon belongs to the body but stands on the header line, which
    // PrintFunctionReport removes before it prints the other lines. It would be lost if it were
    // not printed here.
    if (semicolon != header.npos)
        run.Block(header.substr(semicolon + 1), ReportKind::Function);
}

// Prints the local structures of an application or function entry; those declared with "global "
// are passed over. The leading line break is printed even when there is no structure.
void Structures(ReportRun& run, const std::vector<Statement>& statements, ReportKind kind)
{
    run.RoomCheck(kind, 5);
    run.Text(L"\r\n");
    for (const Statement& statement : statements) {
        if (statement.kind != StatementKind::Structure || KeywordMatch(statement.text, L"global ") >= 0)
            continue;
        run.RoomCheck(kind, 5);
        std::wstring_view text = statement.text;
        if (KeywordMatch(text, L"type ") >= 0) {
            // Five characters are "type " with its blank, so "type s_item from structure" gives
            // the name "s_item".
            std::wstring_view words = Trim(text).substr(5);
            run.Text(L"\r\n\nStructure  " + NextWord(words));
            // Cuts the opening line, whose name has just been printed. SplitStatements ends each
            // line with CR LF, so the first CR is the end of that line.
            text.remove_prefix(std::min(text.find(L'\r'), text.size()));
        }
        // The block word is empty with a window of 0 because the opening line is already gone;
        // just the end line is left to look for.
        run.Block(DeclarationCut(text, L"", L"end type", 0, 20), kind);
        run.Text(L"End of Structure\r\n");
    }
}

// The text for the first column of a reference line. A kind without a name here gives a blank, so
// that the reference is still listed by its name.
const wchar_t* ReferenceKindName(TypeId kind)
{
    switch (kind) {
    case objectkind::Window: return L"Window ";
    case objectkind::Function: return L"Function";
    case systype::Ravelin: return L"Ravelin";
    case objectkind::Menu: return L"Menu ";
    case kNoType: return L"** Undeclared **";
    default: return L" ";
    }
}

// Prints what an application uses, then what those objects use, depth first. Line prints one
// reference, Branch goes down one level and calls itself, and m_path holds the chain being
// followed. An object reached along two separate chains is followed on both; it is stopped where
// it already stands on its own chain.
class References {
public:
    explicit References(ReportRun& run) : m_run(run) {}

    void Print(const std::wstring& application)
    {
        m_run.RoomCheck(ReportKind::Application, 10);
        m_run.Text(L"\r\n\nApplication References\r\n");
        // The application is the root of the chain, so an object that refers back to it lists it
        // but does not start the whole tree again.
        m_path.push_back(Key(m_run.Library(), application));
        for (const ObjectReference& reference : Of(m_run.Library(), application, objectkind::Application)) {
            if (m_run.Cancelled())
                return;
            m_run.RoomCheck(ReportKind::Application, 6);
            m_run.Text(L"\r\n");
            Line(reference, 0, 2200);
            // Not headed, because the line just printed already names the object.
            Branch(reference, false);
        }
        m_path.pop_back();
        m_run.RoomCheck(ReportKind::Application, 2);
        m_run.Text(L"\r\nEnd of Application References\r\n");
    }

private:
    // Lower case makes spellings that differ in case the same object, and the library is part of
    // the key, so equal names in two libraries stay apart.
    static std::wstring Key(const std::wstring& library, const std::wstring& name)
    {
        return ToLower(library) + L"|" + ToLower(name);
    }

    std::vector<ObjectReference> Of(const std::wstring& library, const std::wstring& name, TypeId kind)
    {
        int count = 0;
        ObjectReference* list = vm_GetObjectReferences(m_run.Session(), library.c_str(), name.c_str(), kind, &count);
        // A null list or a count of zero or less gives an empty range, and so an empty vector,
        // which the callers treat as "uses nothing".
        std::vector<ObjectReference> references(list, list + (list && count > 0 ? count : 0));
        vm_MemFree(m_run.Session(), list);
        return references;
    }

    void Line(const ObjectReference& reference, int kindAt, int nameAt)
    {
        shr_PrintTextAtColumn(m_run.Job(), kindAt, ReferenceKindName(reference.kind), 0);
        shr_PrintTextAtColumn(m_run.Job(), nameAt, OrEmpty(reference.name), 0);
        m_run.Text(L"\r\n");
    }

    bool OnPath(const ObjectReference& reference) const
    {
        return std::ranges::count(m_path, Key(OrEmpty(reference.library), OrEmpty(reference.name))) > 0;
    }

    // What the reference uses, below it; then, headed by its name, what each of those uses in turn. An object that
    // uses one of those it is used by is listed, but not followed again, so that a cycle ends.
    void Branch(const ObjectReference& reference, bool headed)
    {
        const std::vector<ObjectReference> used =
            Of(OrEmpty(reference.library), OrEmpty(reference.name), reference.kind);
        // Leaves before the heading is printed, so an object that uses nothing appears in the list
        // of its user but gets no section of its own.
        if (used.empty())
            return;
        // Must come before the children are tested, so that an object that refers to itself is
        // found on the path. If A uses B and B uses A, B's section lists A, and OnPath then stops
        // the descent.
        m_path.push_back(Key(OrEmpty(reference.library), OrEmpty(reference.name)));
        if (headed) {
            m_run.RoomCheck(ReportKind::Application, 6);
            m_run.Text(L"\r\n");
            Line(reference, 300, 2500);
        }
        // Two passes: first the complete list of direct uses, then the section of each. In a
        // single pass the nested sections would break up the list.
        for (const ObjectReference& child : used) {
            if (m_run.Cancelled())
                break;
            m_run.RoomCheck(ReportKind::Application, 3);
            Line(child, 600, 2800);
        }
        for (const ObjectReference& child : used) {
            // Breaks instead of returning, so that the pop below runs and m_path stays balanced in
            // the callers too.
            if (m_run.Cancelled())
                break;
            if (!OnPath(child))
                Branch(child, true);
        }
        // Undoes the push above, so that a sibling which uses the same object can follow it again.
        m_path.pop_back();
    }

    ReportRun& m_run;
    // The objects from the application down to the one being followed.
    std::vector<std::wstring> m_path;
};

} // namespace

// Prints the scripts and the references, each under its own option, so either may stand alone. The
// scripts come in a fixed order, whatever their order in the source: variables, prototypes,
// events, functions, structures.
void PrintApplicationReport(ReportRun& run, const std::wstring& entry)
{
    std::wstring source;
    if (!ReadSource(run, entry, source))
        return;
    // The pointers that FirstOf returns below, and the views taken from the texts, refer to this
    // vector, so it has to live unchanged to the end of the report.
    const std::vector<Statement> statements = SplitStatements(source);
    run.PageHeader(L"Application: " + run.DisplayName());
    if (run.Cancelled())
        return;
    run.Text(L"\r\nApplication: " + run.DisplayName() + L"\r\n");
    constexpr ReportKind kind = ReportKind::Application;
    if (run.Has(report_option::ApplicationScripts)) {
        // The instance variables are those that follow the global and shared blocks.
        size_t after = 0;
        if (const Statement* first = FirstOf(statements, StatementKind::Variables)) {
            VariableBlock(run, *first);
            // The pointer difference is the index of the block: a first block at index 2 makes the
            // next search start at 3. With no such block `after` stays 0 and the instance
            // variables are looked for from the start.
            after = static_cast<size_t>(first - statements.data()) + 1;
            if (const Statement* second = FirstOf(statements, StatementKind::Variables, after)) {
                VariableBlock(run, *second);
                after = static_cast<size_t>(second - statements.data()) + 1;
            }
        }
        if (const Statement* instance = FirstOf(statements, StatementKind::InstanceVariables, after))
            VariableBlock(run, *instance);
        if (const Statement* prototypes = FirstOf(statements, StatementKind::Prototypes))
            PrintDeclarationBlock(run, prototypes->text, L"Type Prototypes", kind, L" prototypes", L"end prototypes",
                                  32, 24, L"\r\n\n");
        for (const Statement& statement : statements)
            if (statement.kind == StatementKind::Event && statement.text.find(L';') != std::wstring::npos)
                PrintEventScript(run, statement.text, kind);
        run.RoomCheck(kind, 6);
        run.Text(L"\r\n");
        for (const Statement& statement : statements) {
            if (statement.kind != StatementKind::Function && statement.kind != StatementKind::Subroutine)
                continue;
            run.RoomCheck(kind, 5);
            const std::wstring_view text = statement.text;
            // Without a semicolon this is the size of the text: the whole statement is then
            // header, and the test further down finds no body to print.
            const size_t semicolon = std::min(text.find(L';'), text.size());
            // Only a statement that opens with the word itself is laid out; one with an access word before it is
            // printed as it stands.
            const std::wstring_view header = text.substr(0, semicolon);
            // The result is the offset at which the word stands, so it is added to the nine
            // characters of "function " to reach the return type.
            if (const int skipped = KeywordMatch(header, L"function "); skipped >= 0) {
                std::wstring_view words = header.substr(static_cast<size_t>(skipped) + 9);
                const std::wstring type = NextWord(words);
                const std::wstring name = NextWord(words);
                run.Text(L"\r\n\nFunction    :  " + name + L"\r\n");
                run.Text(L"Return Type :  " + type + L"\r\n");
                run.Text(L"Arguments   :\r\n");
                // Here an argument is printed as one line, passing word included, and not split
                // into columns as in Prototype.
                for (const std::wstring& argument : Arguments(header)) {
                    run.RoomCheck(kind, 4);
                    run.Text(L"    " + argument + L"\r\n");
                }
                run.Text(L"End of Arguments\r\n\n");
            } else {
                run.Text(L"\r\n" + std::wstring(text.substr(0, semicolon)));
            }
            if (semicolon + 1 < text.size())
                run.Block(text.substr(semicolon + 1), kind);
            run.Text(L"\r\n");
        }
        Structures(run, statements, kind);
    }
    if (run.Has(report_option::ApplicationExplosion) && !run.Cancelled())
        References(run).Print(run.DisplayName());
}

// Prints the local structures, then the first function of the entry or, failing that, its first
// subroutine. The opening line goes through Prototype and the remaining lines are printed as they
// stand.
void PrintFunctionReport(ReportRun& run, const std::wstring& entry)
{
    std::wstring source;
    if (!ReadSource(run, entry, source))
        return;
    const std::vector<Statement> statements = SplitStatements(source);
    run.PageHeader(L"Function:  " + run.DisplayName());
    if (run.Cancelled())
        return;
    Structures(run, statements, ReportKind::Function);
    const Statement* function = FirstOf(statements, StatementKind::Function);
    if (!function)
        function = FirstOf(statements, StatementKind::Subroutine);
    if (!function)
        return;
    std::wstring_view text = function->text;
    // A statement's text holds at least one line with its CR LF, so the size is never 0 here and
    // taking 1 from it cannot wrap round.
    const size_t firstLine = std::min(text.find(L'\n'), text.size() - 1);
    // Prototype looks for "function" or "subroutine", so "global function integer f_add(...)" is
    // handed over as "function integer f_add(...)".
    Prototype(run, WithoutAccess(Trim(text.substr(0, firstLine))));
    text.remove_prefix(firstLine + 1);
    while (!text.empty() && !run.Cancelled()) {
        // For a last piece without a line feed the end is its last character, so that `end + 1` is
        // the size and the view becomes empty. The loop condition keeps the text from being empty
        // here.
        const size_t end = std::min(text.find(L'\n'), text.size() - 1);
        run.RoomCheck(ReportKind::Function, 2);
        run.SetColumnMode(false);
        // A negative result is a failed print: it is reported once and the remaining lines are
        // dropped.
        if (run.Item(text.substr(0, end + 1)) < 0) {
            run.ReportFailure();
            return;
        }
        text.remove_prefix(end + 1);
    }
}

// Wraps the source into lines: at the first blank once 55 characters are counted, or in mid-word
// at 75. The blank stays at the end of the line it breaks.
void PrintQueryReport(ReportRun& run, const std::wstring& entry)
{
    std::wstring source;
    if (!ReadSource(run, entry, source))
        return;
    run.PageHeader(L"Query:  " + run.DisplayName());
    std::wstring piece;
    int count = 0;
    for (const wchar_t character : source) {
        piece += character;
        // Tested before the character is counted, but after a break the count goes straight on to
        // 1. An unbroken text therefore gives a first line of 76 characters and later ones of 75.
        if ((count >= 55 && character == L' ') || count >= 75) {
            run.Text(piece + L"\r\n");
            piece.clear();
            count = 0;
        }
        ++count;
    }
    run.Text(piece + L"\r\n");
}

// Prints the statements in source order without choosing by kind, so their opening and end lines
// appear as well.
void PrintStructureReport(ReportRun& run, const std::wstring& entry)
{
    std::wstring source;
    if (!ReadSource(run, entry, source))
        return;
    run.PageHeader(L"Structure:  " + run.DisplayName());
    for (const Statement& statement : SplitStatements(source)) {
        if (run.Cancelled())
            return;
        run.Text(L"\r\n");
        run.Block(statement.text, ReportKind::Structure);
        run.Text(L"\r\n");
    }
}

namespace {

// Reads the text in one pass with m_at as the cursor that all methods share and move forward.
// Print finds a section word and its "(", Items prints the entries up to the matching ")", and
// Item takes a single entry. The text is a view, so the source must outlive the object.
class PipelineReport {
public:
    PipelineReport(ReportRun& run, std::wstring_view text) : m_run(run), m_text(text) {}

    void Print()
    {
        // The comma operator skips blanks before each test, so trailing blanks end the loop and do
        // not count as an unknown section.
        while (SkipBlanks(), m_at < m_text.size()) {
            const wchar_t* title = nullptr;
            for (const auto& [word, heading] : kSections)
                if (m_text.substr(m_at, std::wstring_view(word).size()) == word) {
                    title = heading;
                    m_at += std::wstring_view(word).size();
                    break;
                }
            if (!title) {
                // An unknown word is passed over with its parentheses. At least one character is
                // used up each time, so the loop always comes to an end.
                SkipGroup();
                continue;
            }
            m_run.Text(title);
            SkipBlanks();
            // The "(" is taken here because Items starts inside the group and stops at the ")"
            // that closes it.
            if (m_at < m_text.size() && m_text[m_at] == L'(')
                ++m_at;
            Items(1);
        }
    }

private:
    static constexpr std::pair<const wchar_t*, const wchar_t*> kSections[] = {
        {L"PIPELINE", L"Pipeline:\r\n"},
        {L"SOURCE", L"Source:\r\n"},
        {L"DESTINATION", L"Destination:\r\n"},
        {L"RETRIEVE", L"Retrieve:\r\n"},
    };

    void SkipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == L' ' || m_text[m_at] == L'\r' || m_text[m_at] == L'\n'))
            ++m_at;
    }

    // Up to and past the ")" that closes the first "(".
    void SkipGroup()
    {
        int depth = 0;
        for (; m_at < m_text.size(); ++m_at) {
            if (m_text[m_at] == L'(')
                ++depth;
            else if (m_text[m_at] == L')' && --depth <= 0) {
                ++m_at;
                return;
            }
        }
    }

    // Four blanks a level, limited to 25 levels or 100 blanks, so that deep nesting does not push
    // the text ever further right.
    static std::wstring Indent(int depth) { return std::wstring(4 * std::min(depth, 25), L' '); }

    void Items(int depth)
    {
        while (SkipBlanks(), m_at < m_text.size()) {
            const wchar_t character = m_text[m_at];
            // Ends this level. A nested call returns to the level above it, and the first one
            // returns to Print.
            if (character == L')') {
                ++m_at;
                return;
            }
            if (character == L',') {
                ++m_at;
                continue;
            }
            // A column is a group of its own, one level deeper. In
            // SOURCE(name="a",COLUMN(type=int)) the name is indented by 4 blanks, "Column:" by 4
            // and the type by 8.
            if (m_text.substr(m_at, 6) == L"COLUMN") {
                m_run.Text(Indent(depth) + L"Column:\r\n");
                m_at += 6;
                SkipBlanks();
                if (m_at < m_text.size() && m_text[m_at] == L'(')
                    ++m_at;
                Items(depth + 1);
                continue;
            }
            Item(depth);
        }
    }

    void Item(int depth)
    {
        std::wstring item;
        bool quoted = false;
        for (; m_at < m_text.size(); ++m_at) {
            const wchar_t character = m_text[m_at];
            // A comma or ")" between quotes belongs to the entry. A quote after "~" is an escaped
            // one and does not change the state; at position 0 there is no character before it to
            // look at.
            if (character == L'"' && (m_at == 0 || m_text[m_at - 1] != L'~'))
                quoted = !quoted;
            // The delimiter is left in place for Items, which skips the comma or ends its level at
            // the ")".
            if (!quoted && (character == L',' || character == L')'))
                break;
            item += character;
        }
        // Long entries are cut into pieces of 61 characters, each with the same indent: 130
        // characters print as 61, 61 and 8.
        for (size_t at = 0; at < item.size() || at == 0; at += 61) {
            m_run.Text(Indent(depth) + item.substr(at, 61) + L"\r\n");
            if (item.empty())
                break;
        }
    }

    ReportRun& m_run;
    std::wstring_view m_text;
    size_t m_at = 0;
};

} // namespace

void PrintPipelineReport(ReportRun& run, const std::wstring& entry)
{
    std::wstring source;
    if (!ReadSource(run, entry, source))
        return;
    run.PageHeader(L"Data Pipeline: " + run.DisplayName().substr(0, 127));
    // The report object keeps a view of `source`, which stays alive as a local until Print is
    // done.
    PipelineReport(run, source).Print();
}

} // namespace kz
