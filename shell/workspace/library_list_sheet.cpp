// The library list of the variants without targets: a property sheet of one page with the list and a Browse button.

#include "kz/devservices/application.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/session.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/settings.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "shell/winbase/dialog.h"
#include "shell/workspace/texts.h"
#include "support/path.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr UINT kPage = 433;
constexpr int kListEdit = 1037;
constexpr int kBrowse = 404;
constexpr UINT kHelpTopic = 8;

// The folder of the application's library, where relative entries of the list are looked for.
std::wstring ApplicationFolder(const tagThis* context)
{
    return context->appRecord ? FolderOf(context->appRecord->library) : std::wstring();
}

class LibraryListPage final : public KZDialog {
public:
    explicit LibraryListPage(tagThis* context) : KZDialog(context, ThisModule(), kPage) {}

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: Fill(); return TRUE;
        case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_COMMAND:
            if (LOWORD(wParam) == kBrowse) {
                Browse();
                return TRUE;
            }
            if (LOWORD(wParam) == kListEdit && HIWORD(wParam) == EN_CHANGE)
                PropSheet_Changed(GetParent(m_window), m_window);
            return KZDialog::DialogProc(message, wParam, lParam);
        default: return KZDialog::DialogProc(message, wParam, lParam);
        }
    }

private:
    void Fill()
    {
        EnterFolder();
        int count = 0;
        std::wstring list;
        if (const wchar_t** libraries = m_context->session ? vm_LibListGet(m_context->session, &count) : nullptr) {
            for (int index = 0; index < count; ++index)
                list += std::wstring(libraries[index]) + L";";
            vm_MemFree(m_context->session, libraries);
        }
        SetItemText(kListEdit, list);
        // Objects of other libraries than the application's that painters hold keep the list as it is.
        int inUse = m_context->session ? vm_GroupCountInUse(m_context->session) : 0;
        if (inUse > 0 && m_context->appRecord
            && vm_GroupIsOpenForRead(m_context->session,
                                     static_cast<GroupId>(m_context->appRecord->classHandle & 0xFFFF)))
            --inUse;
        EnableItem(kListEdit, inUse <= 0);
        EnableItem(kBrowse, inUse <= 0);
        FocusItem(kListEdit);
        SendItem(kListEdit, EM_SETSEL, list.size(), list.size());
        SendItem(kListEdit, EM_SCROLLCARET);
    }

    INT_PTR OnNotify(const NMHDR& header)
    {
        switch (header.code) {
        case PSN_HELP:
            KZ_HelpForDialogEx(m_context, kHelpTopic);
            EnterFolder();
            return TRUE;
        case PSN_QUERYCANCEL: EnterFolder(); return Reply(FALSE);
        case PSN_APPLY: return Reply(Apply());
        default: return FALSE;
        }
    }

    LRESULT Apply()
    {
        if (IsWindowEnabled(Item(kListEdit))) {
            std::wstring list = ItemText(kListEdit);
            KZ_LibDedupList(m_context, list.data());
            list.resize(wcslen(list.c_str()));
            const wchar_t* library = m_context->appRecord ? m_context->appRecord->library : L"";
            // The check says why it refuses a list.
            if (list.empty() || FAILED(dev_LibListPrepare(m_context, library, nullptr, list.c_str())))
                return PSNRET_INVALID;
            if (FAILED(dev_LibListSet(m_context, library, nullptr, list.c_str(), TRUE)))
                return PSNRET_INVALID;
        }
        PropSheet_UnChanged(GetParent(m_window), m_window);
        return PSNRET_NOERROR;
    }

    void Browse()
    {
        wchar_t chosen[MAX_PATH] = L"";
        if (!KZ_FileOpenDlg(m_context, m_window, LoadText(text::LibraryListTitle).c_str(), L"kzl",
                            LoadText(text::LibraryFilter).c_str(), chosen, nullptr, FALSE))
            return;
        std::wstring list = ItemText(kListEdit);
        if (!list.empty() && list.back() != L';')
            list += L";";
        SetItemText(kListEdit, list + chosen + L";");
        PropSheet_Changed(GetParent(m_window), m_window);
    }

    void EnterFolder() const
    {
        if (const std::wstring folder = ApplicationFolder(m_context); !folder.empty())
            SetCurrentDirectoryW(folder.c_str());
    }
};

std::wstring_view TrimEntry(std::wstring_view entry)
{
    const size_t first = entry.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    return entry.substr(first, entry.find_last_not_of(L" \t") - first + 1);
}

} // namespace

void KZ_LibDedupList(tagThis*, wchar_t* list)
{
    if (!list)
        return;
    std::vector<std::wstring> kept;
    std::wstring result;
    for (const std::wstring& piece : Split(list, L';')) {
        if (piece.size() < 2)
            continue;
        const std::wstring entry(TrimEntry(piece));
        if (entry.empty()
            || std::ranges::any_of(kept, [&](const std::wstring& other) { return EqualsNoCase(other, entry); }))
            continue;
        kept.push_back(entry);
        result += entry + L";";
    }
    // The result is never longer than the list.
    wcscpy(list, result.c_str());
}

INT_PTR KZ_LibPropertySheet(tagThis* context)
{
    if (!context)
        return 0;
    LibraryListPage page(context);
    const PROPSHEETPAGEW pages[] = {[&] {
        PROPSHEETPAGEW record = page.AsPropertyPage();
        record.dwFlags |= PSP_HASHELP;
        return record;
    }()};
    return ShowPropertySheet(context->hwndFrame, LoadText(text::LibraryListTitle), pages, PSH_NOAPPLYNOW);
}

} // namespace kz
