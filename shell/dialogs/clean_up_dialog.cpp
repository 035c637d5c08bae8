#include "kz/shell/context.h"
#include "kz/shell/service_ids.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/texts.h"
#include "shell/workspace/commands.h"
#include "shell/workspace/key_names.h"
#include "shell/workspace/object_keys.h"
#include "support/path.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// Offers to delete the registry keys of workspaces and targets whose files are gone.
class WorkspaceCleanUpDialog : public KZDialog {
public:
    explicit WorkspaceCleanUpDialog(tagThis* context)
        : KZDialog(context, ThisModule(), IDD_CLEAN_UP), m_root(FindKeyService(context->services, service::UserKey))
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        switch (message) {
        case WM_INITDIALOG:
            SendItem(IDC_CLEAN_UP_LIST, LB_SETHORIZONTALEXTENT, kListExtent);
            // The search may be slow, so the dialog shows first.
            EnableItem(IDOK, false);
            PostMessageW(m_window, kSearch, 0, 0);
            return TRUE;
        case kSearch: Search(); return TRUE;
        case WM_COMMAND: OnCommand(LOWORD(wParam)); return TRUE;
        default: return FALSE;
        }
    }

private:
    static constexpr UINT kSearch = 0xA400;
    // Pixels: room for the longest key names, which are paths.
    static constexpr WPARAM kListExtent = 1000;

    void Search()
    {
        for (const wchar_t* kind : {kTargetKeys, kWorkspaceKeys}) {
            for (const std::wstring& name : m_root.Open(kind).KeyNames()) {
                if (name.find(L'.') != std::wstring::npos && !FindFileForKeyName(name))
                    SendItem(IDC_CLEAN_UP_LIST, LB_ADDSTRING, 0,
                             AsParam(m_dangling.emplace_back(JoinPath(kind, name)).c_str()));
            }
        }
        EnableItem(IDOK, !m_dangling.empty());
        if (m_dangling.empty()) {
            MessageBoxW(m_window, LoadText(text::NothingToCleanUp).c_str(), LoadText(text::CleanUpCaption).c_str(),
                        MB_OK);
            EndDialog(m_window, IDCANCEL);
        }
    }

    void OnCommand(int id) const
    {
        if (id == IDOK) {
            m_root.DeleteKey(L"DNAssemblies");
            for (const std::wstring& key : m_dangling)
                m_root.DeleteKey(key);
        }
        if (id == IDOK || id == IDCANCEL)
            EndDialog(m_window, id);
    }

    Key m_root;
    std::vector<std::wstring> m_dangling;
};

} // namespace

INT_PTR KZ_WorkspaceCleanUpDlg(tagThis* context)
{
    WorkspaceCleanUpDialog dialog(context);
    dialog.SetOwner(GetActiveWindow());
    return dialog.DoModal();
}

} // namespace kz
