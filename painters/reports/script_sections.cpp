/*
 * Prints the script parts of a loaded object: events, functions, local structures and declaration
 * blocks. EventBody and DeclarationCut strip the framing words from stored source and return views
 * into it, so the source must outlive them. The printers add headings and pass the text to
 * ReportRun::Block, whose negative result makes them stop, because the failure has already been
 * shown. A RoomCheck before a heading keeps it from standing alone at the foot of a page.
 */
#include "painters/reports/script_sections.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/scripts.h"
#include "kz/runtime/session.h"
#include "support/text.h"

#include <vector>

namespace kz {
namespace {

// Copies a list that the runtime allocated into a vector and frees the original, so callers can
// return early without a leak. A null list gives an empty vector whatever the count says.
template <class Item, class Lister>
std::vector<Item> Take(RuntimeSession* session, Lister list)
{
    int count = 0;
    Item* items = list(&count);
    std::vector<Item> copy(items, items + (items ? count : 0));
    vm_MemFree(session, items);
    return copy;
}

std::wstring_view WithoutTrailingBlanks(std::wstring_view text)
{
    while (!text.empty()
           && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r' || text.back() == L'\n'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Returns what stands between the opening line and the end word. From "type variables\r\nint
// i\r\nend variables" it keeps "\nint i\r\n". When either word is not found within its window,
// that side is left uncut.
std::wstring_view DeclarationCut(std::wstring_view text, std::wstring_view blockWord, std::wstring_view endWord,
                                 size_t startWindow, size_t endWindow)
{
    std::wstring_view inside = text;
    for (size_t at = 0; at < startWindow && at < text.size(); ++at)
        if (const int skipped = KeywordMatch(text.substr(at), blockWord); skipped >= 0) {
            // One character past the word: its line's CR (an LF after it stays with the text).
            inside = text.substr(std::min(at + skipped + blockWord.size() + 1, text.size()));
            break;
        }
    const std::wstring_view trimmed = WithoutTrailingBlanks(inside);
    // Steps back from the end one character at a time, so that a few characters may follow the end
    // word. The size test keeps the unsigned subtraction below from wrapping.
    for (size_t back = 0; back < endWindow && trimmed.size() >= endWord.size() + back; ++back) {
        const size_t at = trimmed.size() - endWord.size() - back;
        // Exactly 0 is needed: a larger result means that blanks were skipped and the word starts
        // further on.
        if (KeywordMatch(trimmed.substr(at), endWord, endWord.size()) == 0)
            return trimmed.substr(0, at);
    }
    return inside;
}

std::wstring_view EventBody(std::wstring_view source, std::wstring* name)
{
    // The name starts after "event ", or after the first three characters in other headers: "on
    // clicked;" gives "clicked".
    const size_t keyword =
        KeywordMatch(source, L"event ") >= 0 ? source.find(L"event ") + 6 : std::min<size_t>(3, source.size());
    // Without a semicolon the whole rest is the name and the body is empty.
    const size_t semicolon = std::min(source.find(L';', keyword), source.size());
    if (name) {
        std::wstring_view event = Trim(source.substr(keyword, semicolon - keyword));
        // Keeps only what follows the last "::", so "cb_ok::clicked" is headed as "clicked".
        if (const size_t scope = event.rfind(L"::"); scope != event.npos)
            event.remove_prefix(scope + 2);
        *name = event;
    }
    std::wstring_view body = source.substr(std::min(semicolon + 1, source.size()));
    const std::wstring_view trimmed = WithoutTrailingBlanks(body);
    for (const std::wstring_view end : {std::wstring_view(L"end event"), std::wstring_view(L"end on")})
        if (trimmed.size() >= end.size()) {
            // The closing words count only at the start of a line or as the entire body, so a last
            // line such as "// send event" is not cut. Without them the body keeps its trailing
            // blanks.
            const size_t at = trimmed.size() - end.size();
            if (KeywordMatch(trimmed.substr(at), end) == 0 && (at == 0 || trimmed[at - 1] == L'\n'))
                return trimmed.substr(0, at);
        }
    return body;
}

void PrintEventScript(ReportRun& run, std::wstring_view source, ReportKind kind)
{
    std::wstring name;
    const std::wstring_view body = EventBody(source, &name);
    run.RoomCheck(kind, 4);
    run.SetColumnMode(false);
    run.Text(L"\r\n\nScript for: " + name + L"  event\r\n");
    // After a failure the closing line is left out as well.
    if (run.Block(body, kind) < 0)
        return;
    run.Text(L"\r\nEnd of Script\r\n\n");
}

void PrintFunctions(ReportRun& run, ClassHandle type, ReportKind kind)
{
    RuntimeSession* session = run.Session();
    const auto functions = Take<ScriptIndex>(
        session, [&](int* count) { return vm_ClassListFunctions(session, type, false, false, count); });
    for (const ScriptIndex function : functions) {
        if (run.Cancelled())
            return;
        const std::wstring text = OrEmpty(vm_ScriptGetSource(session, type, function));
        if (text.empty())
            continue;
        run.RoomCheck(kind, 5);
        run.Text(L"\r\n\n");
        // Checked again because the blank lines just printed have moved the position and may have
        // used up the room.
        run.RoomCheck(kind, 5);
        // Splits the source at the first semicolon and prints declaration and body as two blocks
        // without it: "function int f ();return 1" gives "function int f ()" and, below it,
        // "return 1". With no semicolon the whole text is the first block.
        const size_t semicolon = text.find(L';');
        if (run.Block(std::wstring_view(text).substr(0, semicolon), kind) < 0)
            return;
        if (semicolon != text.npos && semicolon + 1 < text.size()) {
            run.Text(L"\r\n");
            if (run.Block(std::wstring_view(text).substr(semicolon + 1), kind) < 0)
                return;
        }
        run.Text(L"\r\n");
    }
}

void PrintLocalStructures(ReportRun& run, GroupId group, ReportKind kind)
{
    RuntimeSession* session = run.Session();
    const auto structures = Take<NamedClass>(
        session, [&](int* count) { return vm_GroupListClasses(session, group, objectkind::Structure, count); });
    for (const NamedClass& structure : structures) {
        const auto members = Take<tagVariableInfo>(
            session, [&](int* count) { return vm_ClassListVariables(session, structure.handle, count); });
        // A structure without members gets no heading either.
        if (members.empty())
            continue;
        run.RoomCheck(kind, 3);
        run.Text(L"\r\n\nStructure  " + std::wstring(OrEmpty(structure.name)) + L"\r\n");
        for (const tagVariableInfo& member : members)
            run.Text(L"   " + std::wstring(OrEmpty(vm_ClassGetName(session, member.type))) + L"  "
                     + OrEmpty(member.name) + L"\r\n");
        run.Text(L"End of Structure\r\n");
    }
}

void PrintDeclarationBlock(ReportRun& run, std::wstring_view text, const std::wstring& title, ReportKind kind,
                           std::wstring_view blockWord, std::wstring_view endWord, size_t startWindow, size_t endWindow,
                           std::wstring_view closingEnd)
{
    // Tests the text before the cut, so a block that holds only its framing words still prints its
    // title and its end line.
    if (Trim(text).empty() || run.Cancelled())
        return;
    run.SetColumnMode(false);
    const std::wstring_view inside = DeclarationCut(text, blockWord, endWord, startWindow, endWindow);
    run.RoomCheck(kind, 4);
    run.Text(L"\r\n\n" + title + L"\r\n");
    if (run.Block(inside, kind) < 0)
        return;
    run.Text(L"\r\nEnd of " + title + std::wstring(closingEnd));
}

void PrintDeclarations(ReportRun& run, GroupId group, ClassHandle type, ReportKind kind)
{
    RuntimeSession* session = run.Session();
    // The leading blank in the block word lets it match after whatever word opens the line,
    // provided the match starts within the first 16 characters.
    PrintDeclarationBlock(run, OrEmpty(vm_GroupGetSharedVariablesText(session, group)), L"Shared Variables", kind,
                          L" variables", L"end variables", 16, 16);
    PrintDeclarationBlock(run, OrEmpty(vm_ClassGetInstanceVariablesText(session, type)), L"Instance Variables", kind,
                          L" variables", L"end variables", 16, 16);
    PrintDeclarationBlock(run, OrEmpty(vm_GroupGetPrototypesText(session, type)), L"Type Prototypes", kind,
                          L" prototypes", L"end prototypes", 16, 16);
}

} // namespace kz
