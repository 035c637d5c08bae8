/*
 * Gathers the items of several owners into one flat list and splits them up again on saving, with
 * one registry store per owner. An item's target ties it to its store, and the owners recorded by
 * LoadItems decide which stores SaveItems rewrites. Stored values and exported lines share one
 * form: a flag, the text, the link and possibly a location, with tabs between them.
 */
#include "shell/tools/todo/items.h"

#include "kz/devservices/application.h"
#include "shell/tools/stores.h"

namespace kz::todo {
namespace {

using namespace tools;

constexpr wchar_t kStoreKey[] = L"ToDo";
constexpr wchar_t kSelectionValue[] = L"Selection";

// Null stands for the workspace.
std::vector<ComPtr<IKZ_Target>> OwnersIn(tagThis* context, const Scope& scope)
{
    auto owners = TargetsOf(scope.everything ? OpenWorkspace(context).Get() : nullptr);
    owners.push_back(scope.target);
    return owners;
}

// The variants without a workspace keep everything in the product's key.
Key KeyOf(tagThis* context, IKZ_Target* owner)
{
    if (!context->InMode(mode::Ide))
        return KeyService(context->services, service::UserKey);
    ComPtr<IKZ_ServiceTable> services;
    if (owner)
        owner->GetServiceContainer(services.GetAddressOf());
    return owner ? KeyService(services.Get(), service::TargetKeyWrite)
                 : KeyService(context->services, service::WorkspaceKeyWrite);
}

// Tabs and line ends separate fields and items, so a text cannot hold them.
std::wstring Fields(const tagToDoItem& item)
{
    // Pairs go first, so that a line break becomes one blank and not two.
    std::wstring text = ReplaceAll(item.text, L"\r\n", L" ");
    std::ranges::replace_if(
        text, [](wchar_t character) { return character < L' '; }, L' ');
    return (item.checked ? L"y\t" : L"n\t") + text + L'\t' + item.link;
}

// The text, the link and the location, which takes the rest.
tagToDoItem ParseFields(bool checked, std::wstring_view rest)
{
    tagToDoItem item{checked};
    for (std::wstring* field : {&item.text, &item.link}) {
        *field = rest.substr(0, rest.find(L'\t'));
        // A field with no tab after it uses up the rest. For "abc" the size plus one is 4, the min
        // makes it 3, and the link and location come out empty.
        rest.remove_prefix(std::min(field->size() + 1, rest.size()));
    }
    item.location = rest;
    return item;
}

void ReadStore(tagThis* context, IKZ_Target* owner, Items& items)
{
    const Key store = KeyOf(context, owner).Open(kStoreKey);
    const std::vector<std::wstring> values = ReadCountedValues(store);
    // Without a stored selection, -1 turns into the largest size_t, which matches no index.
    const size_t selected = store.Int(kSelectionValue).value_or(-1);
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t tab = values[i].find(L'\t');
        if (tab == std::wstring::npos)
            continue;
        // The stored number counts values within this store, while items.selection counts in the
        // combined list, where earlier owners' items come first and values without a tab are left
        // out. If several stores name a selection, the last one read wins.
        if (i == selected)
            items.selection = static_cast<int>(items.all.size());
        items.all.push_back(
            ParseFields(StartsWithNoCase(values[i], L"y"), std::wstring_view(values[i]).substr(tab + 1)));
        // The owner comes from the store that was read, not from the location in the text.
        items.all.back().target = owner;
    }
}

void WriteStore(tagThis* context, IKZ_Target* owner, const Items& items)
{
    const bool isIde = context->InMode(mode::Ide);
    const std::wstring path = PathOf(owner);
    const std::wstring location = !isIde  ? L'\t' + std::wstring(context->appRecord ? context->appRecord->library : L"")
                                  : owner ? L'\t' + path
                                          : L"";
    std::vector<std::wstring> values;
    int selected = 0;
    for (const tagToDoItem& item : items.all) {
        // In the IDE an item belongs to the store whose path matches its target's, ignoring case.
        // In the other modes there is no such split and the whole list is written.
        if (isIde && !EqualsNoCase(PathOf(item.target.Get()), path))
            continue;
        // Turns the list index into one within this store. If this owner's items are at 1 and 3
        // and the selection is 3, it stores 1. If the selected item is another owner's, it stores
        // 0.
        if (&item - items.all.data() == items.selection)
            selected = static_cast<int>(values.size());
        values.push_back(Fields(item) + location);
    }
    WriteCountedValues(KeyOf(context, owner), kStoreKey, values).SetInt(kSelectionValue, selected);
}

} // namespace

Items LoadItems(tagThis* context, const Scope& scope)
{
    Items items{.owners = OwnersIn(context, scope)};
    for (const auto& owner : items.owners)
        ReadStore(context, owner.Get(), items);
    // No store named a usable selection, so the first item takes it.
    if (items.selection < 0 && !items.all.empty())
        items.selection = 0;
    return items;
}

void SaveItems(tagThis* context, const Items& items)
{
    for (const auto& owner : items.owners)
        WriteStore(context, owner.Get(), items);
}

std::wstring ExportText(const std::vector<tagToDoItem>& items)
{
    std::wstring text;
    // The path field is always written here, whereas WriteStore omits it for the workspace.
    for (const tagToDoItem& item : items)
        text += Fields(item) + L'\t' + PathOf(item.target.Get()) + L"\r\n";
    return text;
}

std::vector<tagToDoItem> ParseImportText(std::wstring_view text)
{
    std::vector<tagToDoItem> items;
    for (const std::wstring_view line : SplitLines(text)) {
        const bool checked = StartsWithNoCase(line, L"y\t");
        // The flag is optional, so a plain list of lines can be imported: "Buy milk" becomes an
        // unchecked item with that text, and "y\tBuy milk" a checked one.
        const bool hasFlag = checked || StartsWithNoCase(line, L"n\t");
        items.push_back(ParseFields(checked, line.substr(hasFlag ? 2 : 0)));
    }
    return items;
}

} // namespace kz::todo
