/*
 * Builds the list of help topic names for the system functions, the system classes and the Ravelin
 * statements, and hands it out as one array. MakeTopics merges every function row by name, then
 * writes function topics, class topics and statement topics in that order. vm_SystemHelpTopics
 * does this work on its first call and later calls return the same array. The array has no end
 * mark, so `count` is what tells its length.
 */
#include "kz/runtime/classes.h"
#include "kz/runtime/system_types.h"
#include "platform/runtime/interpreter/host_hooks.h"
#include "platform/runtime/interpreter/runtime.h"
#include "support/text.h"

#include <algorithm>
#include <map>
#include <set>

namespace kz {

using namespace vm;

namespace {

// More signatures than these share the last topic.
constexpr int kMostSynonyms = 6;

// The statements that a Ravelin object is written in (docs/ravelin-objects.md), each with a page of its own.
constexpr const wchar_t* kRavelinParts[] = {
    L"header",  L"detail", L"summary",   L"footer",  L"table",          L"group",  L"text",   L"column",
    L"compute", L"line",   L"rectangle", L"ellipse", L"roundrectangle", L"bitmap", L"report", L"graph"};

// "integer AddItem(string item)" gives "AddItem".
std::wstring_view FunctionName(std::wstring_view prototype)
{
    const size_t open = std::min(prototype.find(L'('), prototype.size());
    // The search runs backwards from the parenthesis, so spaces between parameters don't matter.
    // In "integer AddItem(string item)" the parenthesis is at 15 and the space at 7, which leaves
    // the 7 characters from 8. Without a parenthesis `open` is the length of the text.
    const size_t space = prototype.rfind(L' ', open);
    const size_t start = space == prototype.npos ? 0 : space + 1;
    return prototype.substr(start, open - start);
}

const SystemClass* FindClass(const SystemTable& table, TypeId id)
{
    const auto found = std::ranges::find(table.classes, id, &SystemClass::id);
    return found != table.classes.end() ? &*found : nullptr;
}

// What stands on a window: the classes below windowobject.
bool IsControl(const SystemTable& table, const SystemClass& cls)
{
    // The walk starts at the ancestor, so windowobject itself is no control. It ends when
    // FindClass has no entry for the next ancestor.
    for (const SystemClass* ancestor = FindClass(table, cls.ancestor); ancestor;
         ancestor = FindClass(table, ancestor->ancestor)) {
        if (ancestor->id == systype::WindowObject)
            return true;
    }
    return false;
}

std::vector<std::wstring> MakeTopics()
{
    const SystemTable& table = SystemClassTable();
    const LanguageFunctions& language = BuiltInFunctions();

    // Each name once, spelt as first declared, with its distinct signatures.
    std::map<std::wstring, std::pair<std::wstring, std::set<std::wstring>>, LessNoCase> functions;
    const auto add = [&](std::span<const SystemFunction> rows) {
        for (const SystemFunction& row : rows) {
            const std::wstring name(FunctionName(row.prototype));
            // The first lookup of a name makes an empty entry, and the empty spelling marks it as
            // new. Names that differ in case share that entry.
            auto& [spelling, signatures] = functions[name];
            if (spelling.empty())
                spelling = name;
            // Lower case makes prototypes that differ only in case count as one signature.
            signatures.insert(ToLower(row.prototype));
        }
    };
    add(language.ofRoot);
    add(language.global);
    add(table.functions);
    for (const SystemClass& cls : table.classes)
        add(cls.functions);

    std::vector<std::wstring> topics;
    for (const auto& [name, entry] : functions) {
        const auto& [spelling, signatures] = entry;
        topics.push_back(spelling + L"_func");
        // One signature gives no synonym, four give syn1 to syn3, and seven or more stop at syn6.
        // The set holds at least one signature, so the result is never negative.
        const int synonyms = std::min(static_cast<int>(signatures.size()) - 1, kMostSynonyms);
        // The main topic keeps the declared spelling, but the synonyms are in lower case:
        // "AddItem_func", then "additem_func_syn1".
        for (int synonym = 1; synonym <= synonyms; ++synonym)
            topics.push_back(ToLower(spelling) + L"_func_syn" + std::to_wstring(synonym));
    }

    std::vector<const SystemClass*> classes;
    for (const SystemClass& cls : table.classes)
        classes.push_back(&cls);
    std::ranges::sort(classes, LessNoCase(), [](const SystemClass* cls) { return std::wstring_view(cls->name); });
    for (const SystemClass* cls : classes) {
        const std::wstring name = cls->name;
        topics.push_back(name + (IsControl(table, *cls) ? L"_control" : L"_object"));
        if (!cls->properties.empty())
            topics.push_back(name + L"_properties");
        // Looks at the first element behind `events`, so a class without events needs an empty
        // list there, not a null pointer.
        if (*cls->events)
            topics.push_back(name + L"_events");
        if (!cls->functions.empty())
            topics.push_back(name + L"_functions");
    }
    for (const wchar_t* part : kRavelinParts)
        topics.push_back(std::wstring(L"ravelin_") + part);
    return topics;
}

} // namespace

const wchar_t* const* vm_SystemHelpTopics(int* count)
{
    static const std::vector<std::wstring> topics = MakeTopics();
    // The keys point into the strings of `topics`, which must therefore be complete first and
    // never change afterwards.
    static const std::vector<const wchar_t*> keys = [] {
        std::vector<const wchar_t*> made;
        for (const std::wstring& topic : topics)
            made.push_back(topic.c_str());
        return made;
    }();
    if (count)
        *count = static_cast<int>(keys.size());
    return keys.data();
}

} // namespace kz
