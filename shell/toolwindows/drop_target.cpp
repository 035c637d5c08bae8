#include "kz/devservices/drag_drop.h"
#include "kz/shell/entry.h"
#include "shell/toolwindows/dropped_data.h"
#include "shell/toolwindows/tool_windows.h"
#include "support/handles.h"
#include "support/services.h"

namespace kz {
namespace {

// Opens the files that are dropped on the frame.
class CSysDropTarget : public ComObject<IKZ_DropTarget> {
public:
    HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override
    {
        return DragOver(kind, data, keys, x, y, allowed, effect);
    }

    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD, int, int, DWORD allowed, DWORD* effect) override
    {
        return Answer(effect, UsableFiles(kind, data).empty() ? DROPEFFECT_NONE : allowed & DROPEFFECT_COPY);
    }

    HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) override
    {
        DragOver(kind, data, keys, x, y, allowed, effect);
        const WaitCursor wait;
        for (const std::wstring& path : UsableFiles(kind, data)) {
            if (!KZ_OpenFile(path.c_str(), TRUE))
                MessageBeep(MB_OK);
        }
        return S_OK;
    }

private:
    // All of them, provided that one can be opened.
    static std::vector<std::wstring> UsableFiles(DragKind kind, void* data)
    {
        if (kind != drag::OleData || !data)
            return {};
        std::vector<std::wstring> paths = DroppedFiles(*static_cast<IDataObject*>(data));
        if (std::ranges::none_of(paths, [](const std::wstring& path) { return KZ_OpenFile(path.c_str(), FALSE); }))
            paths.clear();
        return paths;
    }
};

} // namespace

void KZ_RegisterDropTarget(tagThis* context)
{
    if (const auto service = FindService<IDragDropService>(context->services, kShellDragDropService)) {
        OleInitialize(nullptr);
        service->RegisterOleTarget(context->hwndFrame, MakeCom<CSysDropTarget>().Get());
    }
}

void KZ_RevokeDropTarget(tagThis* context)
{
    if (const auto service = FindService<IDragDropService>(context->services, kShellDragDropService)) {
        service->RevokeOleTarget(context->hwndFrame);
        OleUninitialize();
    }
}

} // namespace kz
