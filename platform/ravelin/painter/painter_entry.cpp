// What the shell's painter table asks of this library for a Ravelin object. Objects are edited where they are
// shown, in the data presentation controls of the window painter and the form painter; opening one on its own says
// so and opens nothing.

#include "kz/ravelin/painter.h"
#include "kz/shell/entry.h"
#include "kz/shell/message_boxes.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "support/text.h"

namespace kz {
namespace {

// The object's name without the extension of its compiled or its source entry.
std::wstring ObjectName(const tagLibEntry& entry)
{
    std::wstring name = entry.name;
    for (const wchar_t* extension : {L".rvo", L".srd"}) {
        if (EndsWithNoCase(name, extension))
            name.resize(name.size() - std::wcslen(extension));
    }
    return name;
}

} // namespace

HWND PRV_Create(HWND, int painterKind, int, void* record, tagThis* context)
{
    EntryPtr entry = OwnEntry(context, static_cast<tagLibEntry*>(record));
    // Reports have a painter of their own, which comes with another product.
    if (painterKind == Number(PainterCommand::Report)) {
        MessageBeep(MB_OK);
        return nullptr;
    }
    const std::wstring name = entry ? ObjectName(*entry) : L"";
    entry.reset();
    if (context) {
        if (name.empty())
            ShowMessage(context, nullptr, MB_OK | MB_ICONINFORMATION, rvp::text::EditedInPainters);
        else
            ShowMessage(context, nullptr, MB_OK | MB_ICONINFORMATION, rvp::text::ObjectEditedInPainters, name, name);
    }
    return nullptr;
}

} // namespace kz
