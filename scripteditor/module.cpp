// The library's entry points.
#include "kz/editcontrol/edit_control.h"
#include "kz/scripteditor/painters.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/editor/file_painter.h"
#include "support/window.h"

namespace kz {

HWND QN_Create(HWND, int painterKind, BOOL, tagLibEntry* entry, tagThis* context)
{
    const auto command = static_cast<PainterCommand>(painterKind);
    if (command == PainterCommand::Debugger)
        return QN_CreateDebugger(entry);
    const EntryPtr owned = OwnEntry(context, entry);
    if (command != PainterCommand::FileEditor && command != PainterCommand::SourceEditor)
        return nullptr;
    return UnlessClosedAtOnce(MakeCom<PFFilePainter>(context, painterKind)->Open(owned.get()));
}

// The SQL painter has its editor made by CreateQNEditorService; nothing is left to do here.
int QN_CreateSQL(tagThis*)
{
    return 0;
}

KZ_API void WEP(int) {}

} // namespace kz

KZ_API BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        kz::wed_Attach(module);
    else if (reason == DLL_PROCESS_DETACH)
        kz::wed_Detach(module);
    return TRUE;
}
