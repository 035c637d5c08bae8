/*
 * Turns a source location into a library entry and posts it to the frame, which opens the matching
 * painter. The entry is made for the group that holds the class, written out as a URL, given keys
 * for the line and the routine, and read back into the same entry. A group without a name, or of a
 * kind that PainterOf doesn't know, ends the call before an entry is made.
 */
#include "scripteditor/debugui/source_link.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/system_types.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/messages.h"
#include "scripteditor/editor/runtime_lists.h"
#include "support/collections.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <optional>

namespace kz {
namespace {

// Only objects built on these kinds are opened; none for any other.
std::optional<CommandId> PainterOf(TypeId kind)
{
    switch (kind) {
    case objectkind::Application: return cmd::ApplicationPainter;
    case objectkind::Window: return cmd::WindowPainter;
    case objectkind::Menu: return cmd::MenuPainter;
    case objectkind::Function:
    case kSystemFunctionsClass: return cmd::FunctionPainter;
    case objectkind::UserObject:
    case systype::NonVisualObject: return cmd::UserObjectPainter;
    default: return std::nullopt;
    }
}

} // namespace

void OpenInPainterLater(tagThis* context, const SourceLocation& location)
{
    // The session comes from the caller's context, but the entry is created and filled in under
    // the root context.
    RuntimeSession* session = context->session;
    const auto [owner, script, line, target] = location;
    const wchar_t* name = vm_GroupGetName(session, owner.group);
    if (!name)
        return;
    tagThis* root = RootContext(context);
    const auto kind = PainterOf(vm_ClassGetType(session, vm_ClassFind(session, owner.group, name)));
    if (!kind)
        return;
    const CommandId painter = *kind;
    tagLibEntry* entry =
        KZ_EntryCreate(root, painter, EntryAction::Open, vm_GroupGetLibrary(session, owner.group), name);

    wchar_t* url = nullptr;
    KZ_EntryToURL(context, entry, &url);
    // A URL that can't be parsed leaves an empty set of keys, so the ones added below are then the
    // whole URL.
    UrlKeys keys = ParseUrl(OrEmpty(HeapBlock<wchar_t>(url).get())).value_or(UrlKeys());
    keys[L"line"] = std::to_wstring(line);
    if (vm_ScriptGetKind(session, owner, script) != RoutineKind::Event) {
        // The painter finds a function by its prototype with its return spelled out.
        std::wstring prototype = PrototypeText(session, owner, script);
        // A prototype without "returns", such as "of_log (string s)", becomes "of_log (string s)
        // returns (none)"; one that has it stays as it is.
        if (prototype.find(L"returns") == std::wstring::npos)
            prototype += L" returns (none)";
        keys[L"function"] = std::move(prototype);
    } else {
        keys[L"event"] = OrEmpty(vm_ScriptGetName(session, owner, script));
        if (const std::wstring control = ControlName(session, owner); !control.empty())
            keys[L"control"] = control;
    }
    KZ_URLToEntry(root, FormatUrl(keys).c_str(), entry);
    // Posting returns at once, so the entry must outlive this call and isn't freed here.
    PostMessageW(context->hwndFrame, msg::OpenEntry, painter, AsParam(entry));
}

} // namespace kz
