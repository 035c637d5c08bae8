#include "kz/shell/message_boxes.h"
#include "kz/shell/target.h"
#include "kz/shell/util.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/texts.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/result.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

// Asks where an application's target file goes, and writes it.
class CKZ_TargetFileDialog : public KZDialog {
public:
    CKZ_TargetFileDialog(tagThis* context, const wchar_t* library, const wchar_t* application,
                         const wchar_t* libraryList, const wchar_t* prompt, const wchar_t* proposal)
        : KZDialog(context, ThisModule(), IDD_TARGET_FILE),
          m_library(library),
          m_application(application),
          m_libraryList(libraryList),
          m_prompt(OrEmpty(prompt)),
          m_path(OrEmpty(proposal))
    {
        if (!proposal && FindNoCase(library, L".kzl") != std::wstring::npos)
            m_path = JoinPath(FolderOf(library), application) + kExtension;
    }

    const std::wstring& Path() const { return m_path; }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            SetWindowTextW(m_window, LoadText(text::SpecifyTargetFile).c_str());
            SetItemText(IDC_TARGET_FILE_PROMPT, m_prompt);
            SetItemText(IDC_TARGET_FILE_PATH, m_path);
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;

        const int id = LOWORD(wParam);
        if (id == IDC_TARGET_FILE_BROWSE)
            Browse();
        else if (id == IDCANCEL || (id == IDOK && WriteFile()))
            EndDialog(m_window, id);
        return TRUE;
    }

private:
    static constexpr wchar_t kExtension[] = L".kzt";

    void Browse() const
    {
        wchar_t path[MAX_PATH];
        CopyText(path, ItemText(IDC_TARGET_FILE_PATH));
        if (KZ_FileSaveDlg(m_context, m_window, LoadText(text::TargetFileCaption).c_str(),
                           LoadText(text::TargetFileExtension).c_str(), LoadText(text::TargetFileFilter).c_str(), path,
                           nullptr))
            SetItemText(IDC_TARGET_FILE_PATH, path);
    }

    bool WriteFile()
    {
        const std::wstring typed(Trim(ItemText(IDC_TARGET_FILE_PATH)));
        if (typed.empty())
            return false;
        m_path = MakeAbsolute(ExtensionOf(typed).empty() ? typed + kExtension : typed, FolderOf(m_library));
        if (FileExists(m_path)
            && ShowMessage(m_context, m_window, MB_ICONQUESTION | MB_YESNO, text::AskReplaceFile, m_path) != IDYES)
            return false;

        const HRESULT result = KZ_TargetFileWrite(m_context, m_path.c_str(), m_library, m_application, m_libraryList);
        if (FAILED(result))
            ShowMessage(m_context, m_window, MB_ICONERROR, text::CannotWriteTarget, m_path, ErrorText(result));
        return SUCCEEDED(result);
    }

    const wchar_t* m_library;
    const wchar_t* m_application;
    const wchar_t* m_libraryList;
    std::wstring m_prompt;
    std::wstring m_path;
};

} // namespace

BOOL KZ_TargetFileDlg(tagThis* context, const wchar_t* library, const wchar_t* application, const wchar_t* libraryList,
                      const wchar_t* prompt, void*, wchar_t** path, HRESULT* status)
{
    CKZ_TargetFileDialog dialog(context, library, application, libraryList, prompt, *path);
    dialog.SetOwner(GetActiveWindow());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *path = shr_StrDup(context->heap, dialog.Path().c_str());
    Answer(status, S_OK);
    return TRUE;
}

} // namespace kz
