#include "libaccess/entry_names.h"

#include "kz/libaccess/kzkelp.h"

namespace kz::libaccess {
namespace {

constexpr TypeId kRavelinKind = 16527;
constexpr size_t kLongestName = 100;

constexpr EntryKind kEntryKinds[] = {
    {KZKELP_APPLICATION, L'a', L"apl", true, objectkind::Application},
    {KZKELP_RAVELIN, L'd', L"rvo", true, kRavelinKind},
    {KZKELP_FUNCTION, L'f', L"fun", true, objectkind::Function},
    {KZKELP_MENU, L'm', L"men", true, objectkind::Menu},
    {KZKELP_QUERY, L'q', L"qry", false, 0},
    {KZKELP_STRUCTURE, L's', L"str", true, objectkind::Structure},
    {KZKELP_USER_OBJECT, L'u', L"udo", true, objectkind::UserObject},
    {KZKELP_WINDOW, L'w', L"win", true, objectkind::Window},
    {KZKELP_PIPELINE, L'p', L"pip", false, 0},
    {KZKELP_PROJECT, L'j', L"jjj", false, 0},
    {KZKELP_PROXY, L'x', L"xxy", true, 0},
    {KZKELP_BINARY, L'b', L"bin", true, 0},
};

// A listing knows a compiled entry by the start of its suffix.
bool IsCompiledSuffix(std::wstring_view suffix, const EntryKind& kind)
{
    const size_t telling = kind.type == KZKELP_STRUCTURE ? 2 : 1;
    return kind.isCompiled && suffix.starts_with(std::wstring_view(kind.compiledSuffix, telling));
}

} // namespace

const EntryKind& KindOfType(int type)
{
    return kEntryKinds[static_cast<size_t>(type) < std::size(kEntryKinds) ? type : KZKELP_WINDOW];
}

int TypeOfObjectKind(TypeId objectKind)
{
    const auto kind = std::ranges::find(kEntryKinds, objectKind, &EntryKind::objectKind);
    return objectKind && kind != std::end(kEntryKinds) ? kind->type : KZKELP_WINDOW;
}

std::wstring SourceEntry(const std::wstring& name, int type)
{
    return name + L".sr" + KindOfType(type).letter;
}

std::wstring CompiledEntry(const std::wstring& name, int type)
{
    return name + L'.' + KindOfType(type).compiledSuffix;
}

std::wstring BinaryEntry(const std::wstring& name)
{
    return CompiledEntry(name, KZKELP_BINARY);
}

std::wstring PropertiesEntry(const std::wstring& name, int type)
{
    return name + L".pr" + KindOfType(type).letter;
}

std::vector<ObjectEntry> EntriesOfObject(const std::wstring& name, int type)
{
    std::vector<ObjectEntry> entries{{SourceEntry(name, type), true}};
    if (KindOfType(type).isCompiled) {
        entries.push_back({BinaryEntry(name), false});
        entries.push_back({CompiledEntry(name, type), true});
    }
    if (type == KZKELP_APPLICATION)
        entries.push_back({PropertiesEntry(name, type), false});
    return entries;
}

std::optional<ListedEntry> ClassifyEntry(std::wstring_view entry)
{
    const size_t dot = entry.rfind(L'.');
    if (dot == entry.npos)
        return std::nullopt;
    const std::wstring_view suffix = entry.substr(dot + 1);
    for (const EntryKind& kind : std::span(kEntryKinds).first(KZKELP_BINARY)) {
        const bool isSource = suffix.size() >= 3 && suffix.starts_with(L"sr") && suffix[2] == kind.letter;
        if (isSource || IsCompiledSuffix(suffix, kind))
            return ListedEntry{std::wstring(entry.substr(0, dot)), kind.type, isSource};
    }
    return std::nullopt;
}

bool IsWellFormedName(std::wstring_view name)
{
    const auto mayFollow = [](wchar_t character) {
        return IsCharAlphaNumericW(character)
               || std::wstring_view(L"#$%-@_").find(character) != std::wstring_view::npos;
    };
    return !name.empty() && name.size() <= kLongestName && (IsCharAlphaW(name[0]) || name[0] == L'_')
           && std::ranges::all_of(name, mayFollow);
}

} // namespace kz::libaccess
