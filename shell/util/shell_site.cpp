// The shell's answers to what the platform asks of it.

#include "shell/util/shell_site.h"

#include "kz/library/entries.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/settings.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "shell/util/message_boxes.h"

namespace kz {
namespace {

tagThis* ContextOf(IUnknown* context)
{
    return context ? static_cast<tagThis*>(context) : KZ_GetKzThis();
}

// One per process, never counted: it lives as long as the shell's module.
class ShellSite final : public IKZ_ShellSite {
public:
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = id == IID_IUnknown || id == __uuidof(IKZ_ShellSite) ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG KZ_CALL AddRef() override { return 1; }
    ULONG KZ_CALL Release() override { return 1; }

    int KZ_CALL ShowMessage(HWND owner, const wchar_t* text, UINT type) override
    {
        return ShowMessageText(KZ_GetKzThis(), owner, nullptr, type, OrEmpty(text));
    }

    void KZ_CALL SetStatusText(IUnknown* context, const wchar_t* text) override
    {
        if (text)
            KZ_SetStatusBarText(ContextOf(context), text, micro::Plain);
        else
            ShowReady(ContextOf(context));
    }

    const wchar_t* KZ_CALL OutputTabName(OutputTab tab) override
    {
        switch (tab) {
        case OutputTab::Errors: return KZ_UtilGetErrorMessageTabName();
        case OutputTab::Warnings: return KZ_UtilGetWarningMessageTabName();
        case OutputTab::Default: break;
        }
        return KZ_UtilGetDefaultMessageTabName();
    }

    void KZ_CALL ShowCompilerMessages(IUnknown* context, HWND owner) override
    {
        tagThis* block = ContextOf(context);
        KZ_UtilCompError(block, owner ? owner : block->hwndFrame);
    }

    void KZ_CALL CompilerStatus(IUnknown* context, IKZ_String** status) override
    {
        KZ_UtilGetCompStatusMsg(ContextOf(context), status);
    }

    void KZ_CALL AddApplicationToRecent(IUnknown* context) override { KZ_AddAppToRecentList(ContextOf(context)); }

    void KZ_CALL LibraryListChanged(IUnknown* context, const wchar_t* libraryList, BOOL syncProjects) override
    {
        if (syncProjects)
            KZ_sync_registry_to_liblist(ContextOf(context), libraryList);
        lib_NotifyChanged(nullptr);
    }

    void KZ_CALL TargetFile(IUnknown* context, IKZ_String** path) override
    {
        const tagThis* block = ContextOf(context);
        if (auto target = block ? FindService<IKZ_Target>(block->services) : nullptr)
            target->GetPath(path);
    }

    HWND KZ_CALL DialogOwner(IUnknown* context) override
    {
        const tagThis* block = ContextOf(context);
        return block ? block->DialogOwner() : nullptr;
    }

    void KZ_CALL ClearCompilerOutput(IUnknown* context) override
    {
        if (tagThis* block = ContextOf(context))
            KZ_UtilClearAndCloseOutputTabs(block, CloseTabs::IfAutoClear);
    }

    HWND KZ_CALL FrameWindow() override
    {
        const tagThis* root = KZ_GetKzThis();
        return root ? root->hwndFrame : nullptr;
    }

    // The frame passes it on from its queue, so the system tree hears of it when the save is over.
    void KZ_CALL ObjectSaved(const wchar_t* name, const wchar_t* library, CommandId painterCommand) override
    {
        tagThis* root = KZ_GetKzThis();
        if (!root)
            return;
        tagLibEntry entry{.action = EntryAction::Open, .painterCommand = static_cast<WORD>(painterCommand)};
        CopyText(entry.name, OrEmpty(name));
        CopyText(entry.library, OrEmpty(library));
        const ScopedValue saved(root->lastEntry, &entry);
        SendMessageW(root->hwndFrame, msg::RecentChanged, recent::Saved, 0);
    }

    const wchar_t* KZ_CALL ProductName() override
    {
        const tagThis* root = KZ_GetKzThis();
        return root && root->sheetBlock ? root->sheetBlock->title : L"";
    }

    int KZ_CALL SettingInt(const wchar_t* key, int fallback) override { return kz::SettingInt(OrEmpty(key), fallback); }

    BOOL KZ_CALL PutSetting(IUnknown* context, const wchar_t* key, const wchar_t* value) override
    {
        return kz::PutSetting(ContextOf(context), OrEmpty(key), OrEmpty(value));
    }

    BOOL KZ_CALL AskForFileToOpen(IUnknown* context, HWND owner, const wchar_t* title, const wchar_t* defaultExtension,
                                  const wchar_t* filter, wchar_t* path) override
    {
        return KZ_FileOpenDlg(ContextOf(context), owner, title, defaultExtension, filter, path, nullptr, FALSE);
    }

    BOOL KZ_CALL AskForFileToSave(IUnknown* context, HWND owner, const wchar_t* title, const wchar_t* defaultExtension,
                                  const wchar_t* filter, wchar_t* path) override
    {
        return KZ_FileSaveDlg(ContextOf(context), owner, title, defaultExtension, filter, path, nullptr);
    }

    HRESULT KZ_CALL WriteTargetFile(IUnknown* context, const wchar_t* path, const wchar_t* library,
                                    const wchar_t* application) override
    {
        return KZ_TargetFileWrite(ContextOf(context), path, library, application, nullptr);
    }

    HRESULT KZ_CALL AddTargetToWorkspace(IUnknown* context, const wchar_t* path) override
    {
        const tagThis* block = ContextOf(context);
        return KZ_AddTargetToWorkspace(path ? KZStringPtr(path).Get() : nullptr, RootContext(block)->services);
    }

    BOOL KZ_CALL IsObjectPainterOpen(IUnknown* context) override
    {
        return KZ_SheetQueryTarget(ContextOf(context), msg::IsObjectPainterOpen, 0, 0) != 0;
    }

    HRESULT KZ_CALL OpenEntry(IUnknown* context, const wchar_t* url) override
    {
        return KZ_Hyperlink(ContextOf(context), url);
    }
};

ShellSite g_site;

} // namespace

IKZ_ShellSite* TheShellSite()
{
    return &g_site;
}

} // namespace kz
