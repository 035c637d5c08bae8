/*
 * Connects a ToolbarKey with its stored settings, with its slot in the sheet or the frame block,
 * and with the live bar in the toolbar manager. CreateStoredToolbar runs the whole path: it reads
 * the commands, or asks the owner for them, reads the place, creates an empty bar and fills it.
 * The place is stored per kind, but the items and the floating size per set and kind. A slot holds
 * the bar's id, and RemoveToolbar sets it back to 0.
 */
#include "shell/toolbars/toolbar_layout.h"

#include "kz/shell/service_ids.h"
#include "kz/shell/util.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/toolbars/command_texts.h"
#include "shell/toolbars/control_table.h"
#include "shell/toolbars/custom_commands.h"
#include "support/key.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// Toolbars of one kind share their place, whatever their set.
std::wstring PlacePath(const ToolbarKey& key)
{
    return Format(L"Toolbar\\Info\\%u", key.kind);
}

// Set 3 and kind 1 give "Toolbar\3 1".
std::wstring ItemsPath(const ToolbarKey& key)
{
    return Format(L"Toolbar\\%u %u", key.set, key.kind);
}

Key UserKey(const tagThis* context)
{
    return Key(FindService<IKZ_Key>(context->services, service::UserKey));
}

// The row for a toolbar whose place was never stored; a kind that is not in the table gets -1.
int DefaultRow(WORD kind)
{
    constexpr std::pair<WPARAM, int> kRows[] = {
        {toolbar::FirstFrameKind, 0}, {0, 1}, {1, 1}, {2, 2}, {toolbar::StyleBar, 2}, {toolbar::LastFrameKind, 3}};
    const auto* row = std::ranges::find(kRows, kind, &std::pair<WPARAM, int>::first);
    return row != std::end(kRows) ? row->second : -1;
}

// A missing number, or one outside the enumeration, becomes Top, so the cast never yields an
// undefined dock.
ToolbarDock ReadDock(const Key& key, const wchar_t* name)
{
    const int value = key.Int(name).value_or(-1);
    return value >= 0 && value <= static_cast<int>(ToolbarDock::Floating) ? static_cast<ToolbarDock>(value)
                                                                          : ToolbarDock::Top;
}

// Ids as signed numbers, each behind a blank; the reading of a number passes over further blanks before it.
CommandList ParseItems(const std::wstring& stored)
{
    CommandList commands;
    for (const wchar_t* cursor = stored.c_str(); commands.size() < kMaxToolbarItems;) {
        wchar_t* end = nullptr;
        // LOWORD brings a negative number back to its id: -5 becomes 65531. A 0 ends the list, and
        // so does text without a number, for which wcstol returns 0.
        const WORD command = LOWORD(wcstol(cursor, &end, 10));
        if (command == 0)
            break;
        commands.push_back(command);
        // The search starts where the number ended, so characters attached to it are passed over:
        // "12x 7" gives 12 and 7.
        cursor = wcschr(end, L' ');
        if (!cursor)
            break;
        ++cursor;
    }
    return commands;
}

// Returns a reference, so that callers can store or clear the id. An owner without a sheet means
// the frame. The kind is used as an index unchecked and must fit the array.
ToolbarId& SlotOf(tagThis* context, const ToolbarKey& key)
{
    tagSheet* sheet = SheetOf(key.owner);
    return sheet ? sheet->toolbars[key.kind] : context->frameBlock->toolbars[key.kind];
}

void AddItem(tagThis* context, const ToolbarKey& key, ToolbarId toolbar, CommandId command)
{
    // The owner adds such a control itself and is given the toolbar's id for it.
    if (IsOwnerControl(command)) {
        SendMessageW(key.owner, msg::AddOwnerControl, command, toolbar);
        return;
    }
    const KZ_ToolbarControlRow* control = FindControlRow(command);
    // A control row can borrow the text of another command; a textCommand of 0 means its own.
    const CommandId shown = control && control->textCommand ? control->textCommand : command;
    const std::wstring text = KZ_ToolBarCommandString(context, ModuleOfOwner(key.owner), shown, CommandString::Button);
    const std::wstring picture = IsCustomCommand(command) ? KZ_ToolBarReadCommand(context, command).picturePath : L"";
    // The order decides: a control row wins over a picture, and a picture over a plain button. A
    // control command without a row, or a placeholder that nobody resolved, adds nothing.
    if (control)
        vm_ToolbarAddControl(context->toolThis, toolbar, control, text.c_str());
    else if (!picture.empty())
        vm_ToolbarAddPictureButton(context->toolThis, toolbar, command, text.c_str(), picture.c_str());
    else if (!IsControlCommand(command) && command != cmd::Placeholder)
        vm_ToolbarAddButton(context->toolThis, toolbar, command, text.c_str());
}

} // namespace

std::wstring ToolbarTitle(WORD kind)
{
    if (kind == toolbar::StyleBar)
        return LoadText(text::StyleToolbar);
    // After the first two titles the text ids must follow one another in the order of the kinds:
    // FirstFrameKind + 1 gives FrameToolbar2, + 2 the id after it. The painter toolbars below
    // count in the same way.
    if (kind >= toolbar::FirstFrameKind)
        return LoadText(kind == toolbar::FirstFrameKind ? text::FrameToolbar1
                                                        : text::FrameToolbar2 + kind - toolbar::FirstFrameKind - 1);
    return LoadText(kind == toolbar::MainBar ? text::PainterToolbar1 : text::PainterToolbar2 + kind - 1);
}

CommandList AskForCommands(HWND owner, WPARAM request)
{
    // Zeroed and one element longer than the longest answer, so the search for 0 finds an end even
    // when the owner fills kMaxToolbarAnswer entries. An owner that writes nothing yields an empty
    // list.
    WORD answer[kMaxToolbarAnswer + 1] = {};
    SendMessageW(owner, msg::ToolbarCommands, request, AsParam(answer));
    return {answer, std::ranges::find(answer, 0)};
}

CommandId ResolvePlaceholder(HWND owner, CommandId command)
{
    // Only the first command of the answer counts. Without an answer the placeholder remains, and
    // AddItem leaves it out.
    const CommandList named = command == cmd::Placeholder ? AskForCommands(owner, toolbar::Placeholder) : CommandList();
    return named.empty() ? command : named.front();
}

HINSTANCE ModuleOfOwner(HWND owner)
{
    const tagSheet* sheet = SheetOf(owner);
    return sheet ? sheet->instance : ThisModule();
}

CommandList KZ_ToolBarReadLayout(tagThis* context, const ToolbarKey& key)
{
    const std::wstring stored = UserKey(context).Open(ItemsPath(key)).Text(L"Items").value_or(L"");
    // A missing value and an empty one are the same here: in both cases the owner is asked for its
    // default commands.
    CommandList commands = stored.empty() ? AskForCommands(key.owner, key.kind) : ParseItems(stored);
    // ParseItems stops at the limit by itself; this cuts the owner's answer.
    commands.resize(std::min(commands.size(), kMaxToolbarItems));
    return commands;
}

void KZ_ToolBarWriteLayout(tagThis* context, const ToolbarKey& key, const CommandList& commands)
{
    std::vector<std::wstring> numbers;
    for (const CommandId command : commands) {
        // What follows would not be read back.
        if (command == 0 || numbers.size() == kMaxToolbarItems)
            break;
        // Ids above 32767 are written as negative numbers, 65531 as "-5", which ParseItems turns
        // back.
        numbers.push_back(std::to_wstring(static_cast<int16_t>(command)));
    }
    // An empty list is stored as empty text, so the next reading gives the owner's default
    // commands again.
    KZ_UtilPutRegStr(context, ItemsPath(key).c_str(), L"Items", Join(numbers, L" ").c_str());
}

ToolbarPlace KZ_ToolBarReadInfo(tagThis* context, const ToolbarKey& key)
{
    const Key root = UserKey(context);
    const Key place = root.Open(PlacePath(key));
    const Key items = root.Open(ItemsPath(key));
    // Whether the value exists also tells whether a place was stored at all: a missing row is then
    // -1, and only otherwise DefaultRow. A missing value counts as visible.
    const std::optional<int> visible = place.Int(L"Visible");
    return {.visible = visible.value_or(1) > 0,
            .dock = ReadDock(place, L"Style"),
            .previousDock = ReadDock(place, L"StylePrev"),
            .offset = static_cast<int16_t>(place.Int(L"Offset").value_or(0)),
            .row = static_cast<int16_t>(place.Int(L"Row").value_or(visible ? -1 : DefaultRow(key.kind))),
            .floatPosition = {static_cast<int16_t>(place.Int(L"FloatX").value_or(0)),
                              static_cast<int16_t>(place.Int(L"FloatY").value_or(0))},
            .floatSize = {items.Int(L"FloatW").value_or(0), items.Int(L"FloatH").value_or(0)}};
}

void KZ_ToolBarWriteInfo(tagThis* context, const ToolbarKey& key, const ToolbarPlace& place)
{
    // Creates the key where needed and writes the numbers as decimal text.
    const auto write = [context](const std::wstring& path,
                                 std::initializer_list<std::pair<const wchar_t*, int>> values) {
        const Key stored = UserKey(context).Create(path);
        for (const auto& [name, value] : values)
            stored.SetText(name, std::to_wstring(value));
    };
    write(PlacePath(key), {{L"Visible", place.visible != 0},
                           {L"Style", static_cast<int>(place.dock)},
                           {L"StylePrev", static_cast<int>(place.previousDock)},
                           {L"Offset", place.offset},
                           {L"Row", place.row},
                           {L"FloatX", place.floatPosition.x},
                           {L"FloatY", place.floatPosition.y}});
    write(ItemsPath(key), {{L"FloatW", place.floatSize.cx}, {L"FloatH", place.floatSize.cy}});
}

// Uses the same test as KZ_ToolBarReadLayout, so it is true exactly when that would not ask the
// owner.
bool IsStoredLayout(const tagThis* context, const ToolbarKey& key)
{
    return !UserKey(context).Open(ItemsPath(key)).Text(L"Items").value_or(L"").empty();
}

ToolbarId KZ_ToolBarCreate(tagThis* context, const ToolbarKey& key, const ToolbarPlace& place)
{
    const std::wstring title = ToolbarTitle(key.kind);
    // True for frame toolbars after the first one while the user has no stored list for them, that
    // is, while their items are the owner's default ones.
    const bool fromPlugin = !SheetOf(key.owner) && key.kind > toolbar::FirstFrameKind
                            && key.kind <= toolbar::LastFrameKind && !IsStoredLayout(context, key);
    const KZ_ToolbarInfo info = {key.set, key.kind, key.owner, place, title.c_str(), kToolbarInfoVersion, fromPlugin};
    // The slot is overwritten without a look at its old id, so an existing bar of this key has to
    // be removed before.
    return SlotOf(context, key) = vm_ToolbarAddBar(context->toolThis, &info);
}

void CreateStoredToolbar(tagThis* context, const ToolbarKey& key)
{
    // Without commands no bar is created and the slot stays as it is.
    if (const CommandList commands = KZ_ToolBarReadLayout(context, key); !commands.empty())
        KZ_ToolBarLoadCommands(context, key, KZ_ToolBarCreate(context, key, KZ_ToolBarReadInfo(context, key)),
                               commands);
}

void KZ_ToolBarLoadCommands(tagThis* context, const ToolbarKey& key, ToolbarId toolbar, const CommandList& commands)
{
    // Placeholders are resolved only on the way to the bar; the list itself keeps them, so a
    // layout written from it can resolve differently later.
    for (const CommandId command : commands)
        AddItem(context, key, toolbar, ResolvePlaceholder(key.owner, command));
    // A toolbar that changes its set keeps its place, but must not carry the other set's size over, nor write it there
    // once it floats: a docked one takes the size too.
    vm_ToolbarSizeFloating(context->toolThis, toolbar, KZ_ToolBarReadInfo(context, key).floatSize);
}

void RemoveToolbar(tagThis* context, const ToolbarKey& key)
{
    // The slot is already 0 when the manager is called, so code that runs during the removal finds
    // no toolbar there.
    vm_ToolbarRemoveBar(context->toolThis, std::exchange(SlotOf(context, key), 0));
}

} // namespace kz
