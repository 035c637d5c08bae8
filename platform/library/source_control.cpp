// What the library manager offers the source-control library: its dialogs, what the tree's items stand for, the
// export and import of objects, and the output of source-control commands.

#include "kz/shared/keys.h"
#include "kz/shared/shell_site.h"
#include "kz/shell/context.h"
#include "kz/shell/messaging.h"
#include "kz/shell/targets.h"
#include "kz/sourcecontrol/library_manager.h"
#include "platform/library/objects.h"
#include "platform/library/source_control_resources.h"
#include "platform/library/tree_source_control.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "support/secret.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

#include <commctrl.h>

namespace kz {
namespace {

constexpr UINT_PTR kReadyTimer = 1;

// The runtime's record of the frame's session, which source control's dialogs and services belong to.
RuntimeContext* Context()
{
    return KZ_GetKzThis();
}

// Callers may pass null for titles and texts, and a std::wstring must not be built from a null
// pointer, so null becomes an empty string.
std::wstring Field(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring();
}

// Edits the caller's credential records in place, and only when OK is accepted. Type 1 is
// Subversion and type 2 is Git throughout; Chosen stays 0 until a confirmed choice.
class ConnectDialog : public KZDialog {
public:
    // A credential dialog is for one provider, given; the connect dialog lets the user choose.
    ConnectDialog(SccCredentialList& records, const wchar_t* title, int fixedType = 0)
        : KZDialog(Context(), ThisModule(), IDD_SCC_CONNECT),
          m_records(records),
          m_title(Field(title)),
          m_fixedType(fixedType)
    {
    }
    int Chosen() const { return m_chosen; }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return TRUE;
        case WM_COMMAND: return OnCommand(LOWORD(wParam));
        default: return FALSE;
        }
    }

private:
    // Git's record is the second and Subversion's the first: type 2 gives index 1, and any other
    // type gives index 0.
    SccCredentialRecord& Record(int type) { return m_records.records[type == 2 ? 1 : 0]; }

    void OnInit()
    {
        if (!m_title.empty())
            SetWindowTextW(m_window, m_title.c_str());
        // With no fixed type the dialog starts on Git.
        const int type = m_fixedType ? m_fixedType : 2;
        SetChecked(type == 1 ? IDC_SCC_SVN : IDC_SCC_GIT, true);
        // Only the given provider's button stays enabled, so Confirm reads back the same type that
        // was passed in.
        if (m_fixedType) {
            EnableItem(IDC_SCC_GIT, m_fixedType == 2);
            EnableItem(IDC_SCC_SVN, m_fixedType == 1);
        }
        Show(type);
    }
    void Show(int type)
    {
        // Changing the provider loads that provider's record afresh, so text typed for the other
        // one is dropped unless OK had stored it. The password field is left empty rather than
        // showing the one in the record.
        const auto& record = Record(type);
        SetItemText(IDC_SCC_URL, record.url);
        SetItemText(IDC_SCC_FOLDER, record.localFolder);
        SetItemText(IDC_SCC_NAME, record.name);
        SetItemText(IDC_SCC_PASSWORD, L"");
        SetItemText(IDC_SCC_AUTHOR, record.author);
        SetItemText(IDC_SCC_EMAIL, record.email);
        // Author and e-mail address are used for Git alone; Confirm likewise leaves them untouched
        // in a Subversion record.
        EnableItem(IDC_SCC_AUTHOR, type == 2);
        EnableItem(IDC_SCC_EMAIL, type == 2);
    }
    INT_PTR OnCommand(int id)
    {
        switch (id) {
        case IDC_SCC_GIT: Show(2); return TRUE;
        case IDC_SCC_SVN: Show(1); return TRUE;
        case IDOK: Confirm(); return TRUE;
        case IDCANCEL: EndDialog(m_window, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    }
    void Confirm()
    {
        const int type = IsChecked(IDC_SCC_SVN) ? 1 : 2;
        const std::wstring url(Trim(ItemText(IDC_SCC_URL)));
        const std::wstring folder(Trim(ItemText(IDC_SCC_FOLDER)));
        // Both fields are required. The dialog stays open with the focus on the first empty one,
        // and no record has been touched yet.
        if (url.empty() || folder.empty()) {
            MessageBoxW(m_window, LoadText(IDS_SCC_NEEDS_URL).c_str(), m_title.c_str(), MB_OK | MB_ICONWARNING);
            FocusItem(url.empty() ? IDC_SCC_URL : IDC_SCC_FOLDER);
            return;
        }
        auto& record = Record(type);
        record.type = type;
        CopyText(record.url, url);
        CopyText(record.localFolder, folder);
        CopyText(record.name, ItemText(IDC_SCC_NAME));
        std::wstring password = ItemText(IDC_SCC_PASSWORD);
        CopyText(record.password, password);
        // Wipes the local copy before its memory is given back; SecureZeroMemory is used because a
        // plain memset here could be optimized away. The copy in the record remains for the
        // caller.
        SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
        if (type == 2) {
            CopyText(record.author, ItemText(IDC_SCC_AUTHOR));
            CopyText(record.email, ItemText(IDC_SCC_EMAIL));
        }
        // The repository's name: the last part of its address.
        std::wstring name = url;
        // Trailing separators go first, or the last part would be empty. "team/tools.git/" becomes
        // "team/tools.git", then "tools.git" and finally "tools".
        while (!name.empty() && (name.back() == L'/' || name.back() == L'\\'))
            name.pop_back();
        // Without a separator the whole text is the name, so the cut starts at 0.
        name = name.substr(name.find_last_of(L"/\\") == std::wstring::npos ? 0 : name.find_last_of(L"/\\") + 1);
        if (EndsWithNoCase(name, L".git"))
            name.resize(name.size() - 4);
        CopyText(record.repository, name);
        // Set before the dialog ends, because callers read Chosen as soon as DoModal returns.
        m_chosen = type;
        EndDialog(m_window, IDOK);
    }

    SccCredentialList& m_records;
    std::wstring m_title;
    int m_fixedType;
    int m_chosen = 0;
};

// A dialog that fills its fields when it opens and keeps what they hold when OK closes it.
class FieldsDialog : public KZDialog {
public:
    using KZDialog::KZDialog;

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            Fill();
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        if (LOWORD(wParam) == IDOK) {
            // The fields are read before EndDialog, while the controls still exist. Cancel skips
            // Keep, so a derived dialog's results and the caller's buffers stay as they were.
            Keep();
            EndDialog(m_window, IDOK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(m_window, IDCANCEL);
        }
        return TRUE;
    }

private:
    // Both run inside the dialog procedure, so a derived class may rely on its window and controls
    // being there.
    virtual void Fill() = 0;
    virtual void Keep() = 0;
};

// Asks for a provider and one yes-or-no option. The results are held in the object, so they have
// to be read before it goes out of scope.
class ProviderDialog : public FieldsDialog {
public:
    ProviderDialog() : FieldsDialog(Context(), ThisModule(), IDD_SCC_PROVIDER) {}
    int Chosen() const { return m_chosen; }
    bool Option() const { return m_option; }

private:
    void Fill() override { SetChecked(IDC_SCC_GIT, true); }
    void Keep() override
    {
        // Uses the same numbers as the credential records: 1 for Subversion, 2 for Git.
        m_chosen = IsChecked(IDC_SCC_SVN) ? 1 : 2;
        m_option = IsChecked(IDC_SCC_OPTION);
    }

    int m_chosen = 0;
    bool m_option = false;
};

// Works directly on two buffers of the caller, which it does not own and which must outlive the
// dialog. They supply the first texts and receive the new ones on OK.
class AuthorDialog : public FieldsDialog {
public:
    AuthorDialog(wchar_t* author, int authorSize, wchar_t* email, int emailSize)
        : FieldsDialog(Context(), ThisModule(), IDD_SCC_AUTHOR),
          m_author(author),
          m_authorSize(authorSize),
          m_email(email),
          m_emailSize(emailSize)
    {
    }

private:
    void Fill() override
    {
        SetItemText(IDC_SCC_AUTHOR, m_author);
        SetItemText(IDC_SCC_EMAIL, m_email);
    }
    void Keep() override
    {
        // The sizes arrive as int and are converted without a test, so they must not be negative.
        CopyText(m_author, static_cast<size_t>(m_authorSize), ItemText(IDC_SCC_AUTHOR));
        CopyText(m_email, static_cast<size_t>(m_emailSize), ItemText(IDC_SCC_EMAIL));
    }

    wchar_t* m_author;
    int m_authorSize;
    wchar_t* m_email;
    int m_emailSize;
};

// The caller's buffer supplies the comment and receives it back on OK. The second text is only
// shown: Keep does not read its field.
class InputDialog : public FieldsDialog {
public:
    // The Git settings ask for the server's address; the others for a comment.
    InputDialog(wchar_t* text, int size, const wchar_t* title, const wchar_t* secondText, int dialogId)
        : FieldsDialog(Context(), ThisModule(), IDD_SCC_INPUT),
          m_text(text),
          m_size(size),
          m_title(Field(title)),
          m_second(Field(secondText)),
          m_asksServer(dialogId == manager_text::GitSettingsTitle)
    {
    }

private:
    void Fill() override
    {
        SetWindowTextW(m_window, m_title.c_str());
        SetItemText(IDC_SCC_SERVER, m_second);
        SetItemText(IDC_SCC_COMMENT, m_text);
        // The label is replaced only for the Git settings; other uses keep the text of the
        // dialog's resource.
        if (m_asksServer)
            SetItemText(IDC_SCC_LABEL, LoadText(IDS_SCC_SERVER_LABEL));
    }
    void Keep() override { CopyText(m_text, static_cast<size_t>(m_size), ItemText(IDC_SCC_COMMENT)); }

    wchar_t* m_text;
    int m_size;
    std::wstring m_title;
    std::wstring m_second;
    bool m_asksServer;
};

// Finds a function of the source-control library by its exported name. Callers test the result for
// null before calling. The Function type has to match the export exactly, since a lookup by name
// cannot check it.
template <typename Function>
Function* SourceControlFunction(const char* name)
{
    return FindExport<Function>(SourceControlLibrary(), name);
}

// The commit dialogs, by their titles: a commit, a Subversion commit and a library's upload.

// The files a task collected, shown as a tree with a box on each; the worker may still be collecting when the
// dialog opens, so it waits for the task's data to be ready.
class SelectionDialog : public KZDialog {
public:
    // A null comment or option means the caller does not want that control, and it is hidden. The
    // task's data is kept as a plain pointer, so it must live until the dialog has closed.
    SelectionDialog(ISccTaskData* data, wchar_t* comment, int size, const wchar_t* title, int titleId, int* option)
        : KZDialog(Context(), ThisModule(), IDD_SCC_SELECT),
          m_data(data),
          m_comment(comment),
          m_size(size),
          m_title(Field(title)),
          m_titleId(titleId),
          m_option(option)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return TRUE;
        case WM_TIMER: OnTimer(); return TRUE;
        case WM_NOTIFY: return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
        case WM_COMMAND: return OnCommand(LOWORD(wParam));
        // The timer is stopped here too, for a dialog that is closed before the data was ready.
        // FALSE lets the default handling of the message go on.
        case WM_DESTROY: KillTimer(m_window, kReadyTimer); return FALSE;
        default: return FALSE;
        }
    }

private:
    void OnInit()
    {
        SetWindowTextW(m_window, m_title.c_str());
        SetItemText(IDC_SCC_STATE, LoadText(IDS_SCC_FINDING));
        ShowItem(IDC_SCC_LABEL, m_comment != nullptr);
        ShowItem(IDC_SCC_COMMENT, m_comment != nullptr);
        ShowItem(IDC_SCC_OPTION, m_option != nullptr);
        if (m_option)
            SetChecked(IDC_SCC_OPTION, *m_option != 0);
        if (m_comment && m_titleId == manager_text::GitCommitTitle)
            SetItemText(IDC_SCC_COMMENT, PendingMergeMessage());
        // OK stays disabled until the tree is filled, so Collect cannot run on a tree that is
        // still empty because the worker has not finished.
        EnableItem(IDOK, false);
        // The tree is filled once the dialog is up, when its boxes are ready to be set.
        SetTimer(m_window, kReadyTimer, 50, nullptr);
    }
    void OnTimer()
    {
        // The timer fires about every 50 ms until the data is ready. A WM_TIMER already in the
        // queue can still arrive after KillTimer, and m_filled keeps it from inserting the tree
        // twice.
        if (m_filled || !m_data || !m_data->IsReady())
            return;
        KillTimer(m_window, kReadyTimer);
        m_filled = true;
        const HWND tree = Item(IDC_SCC_TREE);
        // The loop takes the top-level nodes; Insert goes down to the children of each.
        for (SccFileNode* node = m_data->GetFileTree(); node; node = node->nextSibling)
            Insert(tree, TVI_ROOT, node);
        SetItemText(IDC_SCC_STATE, LoadText(IDS_SCC_FOUND));
        EnableItem(IDOK, true);
    }
    void Insert(HWND tree, HTREEITEM parent, SccFileNode* node)
    {
        const std::wstring label = FileNameOf(node->path);
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
        // Shows the file name alone, or the whole path when no name comes out of it. The label has
        // to stay alive until the item is inserted, as the structure only points to it.
        insert.item.pszText = label.empty() ? node->path : const_cast<wchar_t*>(label.c_str());
        // The item carries its node, which is how Collect finds the node again. The nodes must
        // therefore stay where they are while the dialog is open.
        insert.item.lParam = reinterpret_cast<LPARAM>(node);
        insert.item.stateMask = TVIS_STATEIMAGEMASK | TVIS_EXPANDED;
        // A tree view keeps the box as a state image: 1 is empty, 2 is ticked. The macro shifts
        // the index by 12 bits, so a ticked box is 0x2000.
        insert.item.state = INDEXTOSTATEIMAGEMASK(node->checked ? 2 : 1) | TVIS_EXPANDED;
        const HTREEITEM item = TreeView_InsertItem(tree, &insert);
        // A tree with boxes may give a new item its empty box whatever it was asked: the box is set again.
        TreeView_SetItemState(tree, item, INDEXTOSTATEIMAGEMASK(node->checked ? 2 : 1), TVIS_STATEIMAGEMASK);
        for (SccFileNode* child = node->firstChild; child; child = child->nextSibling)
            Insert(tree, item, child);
        // Expanded only after its children are in, since an item without children has nothing to
        // expand.
        TreeView_Expand(tree, item, TVE_EXPAND);
    }
    INT_PTR OnNotify(const NMHDR&) { return FALSE; }
    // Each node takes the state of its box.
    void Collect(HWND tree, HTREEITEM item)
    {
        // Siblings are taken by the loop and children by recursion; a null item, such as the child
        // of a leaf, ends it at once.
        for (; item; item = TreeView_GetNextSibling(tree, item)) {
            TVITEMW record{TVIF_PARAM | TVIF_STATE, item};
            record.stateMask = TVIS_STATEIMAGEMASK;
            TreeView_GetItem(tree, &record);
            // Undoes the shift made on insertion: a state of 0x2000 gives 2, so the node counts as
            // checked, and 0x1000 gives 1, so it does not. The state mask above keeps other state
            // bits out of the comparison.
            reinterpret_cast<SccFileNode*>(record.lParam)->checked = (record.state >> 12) == 2 ? 1 : 0;
            Collect(tree, TreeView_GetChild(tree, item));
        }
    }
    INT_PTR OnCommand(int id)
    {
        if (id == IDOK) {
            // The comment is tested before anything is collected, so a refused OK leaves the
            // nodes, comment and option unchanged. A comment of blanks alone counts as empty, but
            // an accepted one is stored untrimmed.
            if (m_comment && NeedsComment() && Trim(ItemText(IDC_SCC_COMMENT)).empty()) {
                MessageBoxW(m_window, LoadText(IDS_SCC_COMMENT_NEEDED).c_str(), m_title.c_str(),
                            MB_OK | MB_ICONWARNING);
                FocusItem(IDC_SCC_COMMENT);
                return TRUE;
            }
            const HWND tree = Item(IDC_SCC_TREE);
            Collect(tree, TreeView_GetRoot(tree));
            if (m_comment)
                CopyText(m_comment, static_cast<size_t>(m_size), ItemText(IDC_SCC_COMMENT));
            if (m_option)
                *m_option = IsChecked(IDC_SCC_OPTION) ? 1 : 0;
            EndDialog(m_window, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(m_window, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }

    // The workspace's settings may ask a comment of every commit.
    bool NeedsComment() const
    {
        // The setting applies to the three titles that stand for a commit or an upload; under any
        // other title an empty comment is accepted.
        if (m_titleId != manager_text::GitCommitTitle && m_titleId != manager_text::SvnCommitTitle
            && m_titleId != manager_text::UploadLibraryTitle)
            return false;
        const auto needs = SourceControlFunction<int()>("DoesRequireCommentsOnCommit");
        // A library without this export asks for no comment.
        return needs && needs() != 0;
    }
    // A merge that a pull left to commit comes with its message.
    static std::wstring PendingMergeMessage()
    {
        const auto size = SourceControlFunction<int(int*)>("GetMergeMsgMaxSize");
        const auto message = SourceControlFunction<int(wchar_t*)>("GitIsNeedMergeCommit");
        int length = 0;
        // Any missing export, failed call or length that is not positive means there is no
        // message, and the comment field starts empty.
        if (!size || !message || !size(&length) || length <= 0)
            return {};
        // One extra zero character ends the text even if the call fills the reported length: a
        // length of 200 gives a buffer of 201.
        std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
        return message(text.data()) ? std::wstring(text.data()) : std::wstring();
    }

    ISccTaskData* m_data;
    wchar_t* m_comment;
    int m_size;
    std::wstring m_title;
    int m_titleId;
    int* m_option;
    bool m_filled = false;
};

// The user's source-control settings: the viewer programs and the proxy server.
Key SettingsKey(REGSAM access)
{
    // The caller states the access it needs: reading to show or look up settings, reading and
    // writing to save them. The result has to be tested, as the key may not open.
    return Key::Registry(HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\SourceControl", access);
}

// The proxy's password is kept protected for the user, never in the clear.
constexpr wchar_t kProxyPassword[] = L"ProxyPassword";

// Edits two separate stores: the user's settings in the registry, and the open workspace's
// settings, which are reached through functions of the source-control library. Without a usable
// workspace the second group is disabled and the first still works.
class SettingsDialog : public KZDialog {
public:
    SettingsDialog() : KZDialog(Context(), ThisModule(), IDD_SCC_SETTINGS) {}

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return TRUE;
        case WM_COMMAND: return OnCommand(LOWORD(wParam));
        default: return FALSE;
        }
    }

private:
    struct Field {
        int id;
        const wchar_t* name;
    };
    // Ties each plain text control to the name of its registry value. OnInit and Save both run
    // over this table, so a further text setting needs only an entry here. The proxy switch and
    // password are handled apart because they are not plain text fields.
    static constexpr Field kFields[] = {{IDC_SCC_GIT_DIFF, L"GitDiffProgram"},
                                        {IDC_SCC_GIT_DIFF_ARGUMENTS, L"GitDiffProgramArguments"},
                                        {IDC_SCC_GIT_LOG, L"GitShowLogProgram"},
                                        {IDC_SCC_SVN_DIFF, L"SvnDiffProgram"},
                                        {IDC_SCC_SVN_DIFF_ARGUMENTS, L"SvnDiffProgramArguments"},
                                        {IDC_SCC_SVN_LOG, L"SvnShowLogProgram"},
                                        {IDC_SCC_PROXY_SERVER, L"ProxyServer"},
                                        {IDC_SCC_PROXY_PORT, L"ProxyPort"},
                                        {IDC_SCC_PROXY_USER, L"ProxyUser"}};

    void OnInit()
    {
        const Key settings = SettingsKey(KEY_READ);
        // A missing key or value shows as an empty field.
        for (const auto& [id, name] : kFields)
            SetItemText(id, settings ? settings.Text(name).value_or(L"") : L"");
        // Port 80 is proposed when none is stored. Selection::QueryProxy falls back to the same
        // number.
        if (GetWindowTextLengthW(Item(IDC_SCC_PROXY_PORT)) == 0)
            SetItemText(IDC_SCC_PROXY_PORT, L"80");
        SetChecked(IDC_SCC_PROXY_USE, settings && settings.Text(L"ProxyUse").value_or(L"") == L"1");
        // The password is not shown: an empty field keeps the one stored.
        ShowProxy();
        LoadWorkspace();
    }
    // The open workspace's own settings, which source control keeps: its log and the comment on commit.
    using GetConfig = long(int key, int type, void* buffer, int size);
    using SetConfig = long(int key, int type, const void* buffer, int size);
    // These numbers are passed to the source-control library as they are, so they must not be
    // renumbered to suit this dialog.
    enum ConfigKey { kLogAll = 5, kLogFile = 6, kLogMode = 7, kComments = 8 };
    enum ConfigType { kText = 0, kNumber = 1 };

    void LoadWorkspace()
    {
        const auto type = SourceControlFunction<int32_t()>("GetSourceControlType");
        const auto get = SourceControlFunction<GetConfig>("GetSourControlConfigInfo");
        // The workspace part counts as usable only with a provider in use and the read, write and
        // save functions all present. Testing them together avoids offering fields that could not
        // be saved.
        m_workspace = type && type() != 0 && get && SourceControlFunction<SetConfig>("SetSourControlConfigInfo")
                      && SourceControlFunction<long()>("SaveSourceControlInfo");
        for (int id :
             {IDC_SCC_WORKSPACE_GROUP, IDC_SCC_LOG_ALL, IDC_SCC_LOG_FILE, IDC_SCC_LOG_NEW, IDC_SCC_NEEDS_COMMENT})
            EnableItem(id, m_workspace);
        if (!m_workspace)
            return;
        // The library answers 0 for success; any other answer gives the fallback, so a setting
        // that cannot be read still shows a definite state.
        const auto number = [&](int key, int32_t fallback) {
            int32_t value = 0;
            return get(key, kNumber, &value, sizeof value) == 0 ? value : fallback;
        };
        SetChecked(IDC_SCC_LOG_ALL, number(kLogAll, 0) != 0);
        // The log mode is 2 for a new log and 1 otherwise; SaveWorkspace writes the same two
        // values.
        SetChecked(IDC_SCC_LOG_NEW, number(kLogMode, 1) == 2);
        SetChecked(IDC_SCC_NEEDS_COMMENT, number(kComments, 0) != 0);
        // For text the size is passed as a count of characters, 32768 here, whereas the numbers
        // above pass their size in bytes.
        std::vector<wchar_t> file(32768, L'\0');
        if (get(kLogFile, kText, file.data(), static_cast<int>(file.size())) == 0)
            SetItemText(IDC_SCC_LOG_FILE, file.data());
    }
    bool SaveWorkspace() const
    {
        // With no usable workspace there is nothing to write, and that counts as success so that
        // the user's own settings can still be saved.
        if (!m_workspace)
            return true;
        const auto set = SourceControlFunction<SetConfig>("SetSourControlConfigInfo");
        const auto save = SourceControlFunction<long()>("SaveSourceControlInfo");
        const int32_t logAll = IsChecked(IDC_SCC_LOG_ALL) ? 1 : 0;
        const int32_t mode = IsChecked(IDC_SCC_LOG_NEW) ? 2 : 1;
        const int32_t comments = IsChecked(IDC_SCC_NEEDS_COMMENT) ? 1 : 0;
        const std::wstring file(Trim(ItemText(IDC_SCC_LOG_FILE)));
        // Each step runs only if the one before it returned 0. The final save is thus reached only
        // when all four values were accepted.
        return set && save && set(kLogAll, kNumber, &logAll, sizeof logAll) == 0
               && set(kLogFile, kText, file.c_str(), static_cast<int>(file.size() + 1)) == 0
               && set(kLogMode, kNumber, &mode, sizeof mode) == 0
               && set(kComments, kNumber, &comments, sizeof comments) == 0 && save() == 0;
    }
    void ShowProxy()
    {
        // Runs when the dialog opens and at each click on the switch, so the proxy fields always
        // follow it. Disabling them does not clear them.
        const bool use = IsChecked(IDC_SCC_PROXY_USE);
        for (int id : {IDC_SCC_PROXY_SERVER, IDC_SCC_PROXY_PORT, IDC_SCC_PROXY_USER, IDC_SCC_PROXY_PASSWORD})
            EnableItem(id, use);
    }
    INT_PTR OnCommand(int id)
    {
        switch (id) {
        case IDC_SCC_PROXY_USE: ShowProxy(); return TRUE;
        case IDOK: Save(); return TRUE;
        case IDCANCEL: EndDialog(m_window, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    }
    void Save()
    {
        // Text that is not a number becomes 0 and so fails the range test below. The test applies
        // only when the proxy is switched on: "abc" is refused then, but does not hold up OK while
        // the proxy is off.
        const int port = ParseInt(Trim(ItemText(IDC_SCC_PROXY_PORT))).value_or(0);
        if (IsChecked(IDC_SCC_PROXY_USE) && (port < 1 || port > 65535)) {
            MessageBoxW(m_window, LoadText(IDS_SCC_BAD_PORT).c_str(), nullptr, MB_OK | MB_ICONWARNING);
            FocusItem(IDC_SCC_PROXY_PORT);
            return;
        }
        // Logging everything needs a file to log to. Both tests come before the first write, so an
        // OK refused here has changed nothing.
        if (m_workspace && IsChecked(IDC_SCC_LOG_ALL) && Trim(ItemText(IDC_SCC_LOG_FILE)).empty()) {
            MessageBoxW(m_window, LoadText(IDS_SCC_NO_LOG_FILE).c_str(), nullptr, MB_OK | MB_ICONWARNING);
            FocusItem(IDC_SCC_LOG_FILE);
            return;
        }
        const Key settings = SettingsKey(KEY_READ | KEY_WRITE);
        bool saved = static_cast<bool>(settings);
        // Once saved is false the remaining writes are skipped, because && does not evaluate its
        // right side.
        for (const auto& [field, name] : kFields)
            saved = saved && SUCCEEDED(settings.SetText(name, Trim(ItemText(field))));
        saved = saved && SUCCEEDED(settings.SetText(L"ProxyUse", IsChecked(IDC_SCC_PROXY_USE) ? L"1" : L"0"));
        std::wstring password = ItemText(IDC_SCC_PROXY_PASSWORD);
        // An empty field writes nothing, which is what keeps the stored password.
        if (saved && !password.empty()) {
            const auto protectedBytes = ProtectSecret(password);
            saved = protectedBytes && SUCCEEDED(settings.SetBytes(kProxyPassword, *protectedBytes));
        }
        // Stands outside the condition so that the typed password is wiped whether or not it was
        // stored.
        SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
        // The workspace comes last and is left alone if a registry write failed.
        saved = saved && SaveWorkspace();
        // The dialog stays open after a failure, so the entries are still there for another try.
        if (!saved) {
            MessageBoxW(m_window, LoadText(IDS_SCC_NOT_SAVED).c_str(), nullptr, MB_OK | MB_ICONERROR);
            return;
        }
        EndDialog(m_window, IDOK);
    }

    bool m_workspace = false;
};

// Shows the dialogs that the source-control library asks for. Results go into the caller's records
// and buffers, and a return of 0 means that the user cancelled or that a needed pointer was null.
class Dialogs final : public ISccLibraryManagerDialogs {
public:
    HRESULT KZ_CALL EnumActions(void*, void**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL EnumGitActions(void*, void**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL EnumSvnActions(void*, void**) override { return E_NOTIMPL; }
    int KZ_CALL ShowSelectionDialog(ISccTaskData* data, wchar_t* comment, int size, void*, const wchar_t* title,
                                    int titleId, int* option) override
    {
        SelectionDialog dialog(data, comment, size, title, titleId, option);
        return dialog.DoModal() == IDOK;
    }
    int KZ_CALL ShowCredentialDialog(void*, int type, SccCredentialList* records, const wchar_t* title) override
    {
        if (!records)
            return 0;
        ConnectDialog dialog(*records, title, type);
        // Counts as confirmed only if the provider that was filled in is the one asked for.
        return dialog.DoModal() == IDOK && dialog.Chosen() == type;
    }
    int KZ_CALL ShowConnectDialog(void*, int, SccCredentialList* records, const wchar_t* title) override
    {
        if (!records)
            return 0;
        ConnectDialog dialog(*records, title);
        // Answers with the provider itself, 1 or 2, so 0 is free to mean cancelled.
        return dialog.DoModal() == IDOK ? dialog.Chosen() : 0;
    }
    int KZ_CALL ShowInputDialog(wchar_t* text, int size, int* value, INT_PTR, void*, const wchar_t* title,
                                const wchar_t* secondText, int dialogId) override
    {
        // The dialog writes back into this buffer, so it is refused before any window opens if
        // there is no room for text.
        if (!text || size <= 0)
            return 0;
        InputDialog dialog(text, size, title, secondText, dialogId);
        const bool confirmed = dialog.DoModal() == IDOK;
        if (confirmed && value)
            *value = 0;
        return confirmed;
    }
    int KZ_CALL ShowConfirmDialog(const wchar_t* text, INT_PTR, const wchar_t* title, const wchar_t*, int) override
    {
        IKZ_ShellSite* site = shr_GetShellSite();
        // Without a shell site the box has no owner window. Field also matters for the title:
        // MessageBoxW given a null title would show its own default one.
        return MessageBoxW(site ? site->DialogOwner(Context()) : nullptr, Field(text).c_str(), Field(title).c_str(),
                           MB_YESNO | MB_ICONQUESTION)
               == IDYES;
    }
    int KZ_CALL ShowProviderDialog(void*, int* option) override
    {
        ProviderDialog dialog;
        if (dialog.DoModal() != IDOK)
            return 0;
        // The option is written only after OK; on Cancel the caller's value stays as it was.
        if (option)
            *option = dialog.Option() ? 1 : 0;
        return dialog.Chosen();
    }
    int KZ_CALL ShowAuthorDialog(void*, wchar_t* author, int authorSize, wchar_t* email, int emailSize, int) override
    {
        if (!author || !email)
            return 0;
        AuthorDialog dialog(author, authorSize, email, emailSize);
        return dialog.DoModal() == IDOK;
    }
    int KZ_CALL LoadText(wchar_t* text, int size, int id) override
    {
        if (!text || size <= 0)
            return 0;
        // The namespace is needed: inside this class a bare LoadText would find the member
        // function and hide the free one.
        const std::wstring found = kz::LoadText(static_cast<TextId>(id));
        if (found.empty())
            return 0;
        CopyText(text, static_cast<size_t>(size), found);
        return 1;
    }
    // The object deletes itself, with no count of references, so it must come from new and must
    // not be used after this call.
    void KZ_CALL Release() override { delete this; }
};

// On the tree's thread, with the workspace open, what a library takes in is compiled before the answer, so that a
// source that does not compile fails its import; from another thread the tree's thread compiles it later.
bool CompilesOnThisThread(IKZ_Workspace* workspace)
{
    HWND tree = SourceControlTree();
    // A missing tree or workspace gives false, and the imported sources are then queued instead of
    // compiled here.
    return tree && GetWindowThreadProcessId(tree, nullptr) == GetCurrentThreadId() && workspace;
}

// Each object's source file beside its library: the library's object source folder holds one file an object.
class Libraries final : public ISccLibraryManagerLibraries {
public:
    // Writes the source of every recognized object into the folder, then the list. It stops at the
    // first object that fails; as the list comes last, a failed run does not write one.
    int KZ_CALL DecomposeLibrary(const wchar_t* library, const wchar_t* folder, int* code, int) override
    {
        if (!library || !folder)
            return Fail(code, 300);
        const Library opened(library, LibMode::Read);
        if (!opened)
            return Fail(code, 302);
        std::string list;
        // Only the objects' sources are kept: a compiled form follows its source and is made again from it.
        for (const auto& entry : opened.Entries()) {
            if (!KindOfEntry(entry.name))
                continue;
            // Export has already put the reason into the caller's code, so only the result is
            // passed on.
            if (!Export(opened, entry.name, folder, code))
                return 0;
            // The list holds one entry name per line, in UTF-8 with Windows line ends.
            list += ToUtf8(entry.name) + "\r\n";
        }
        // The list of the library's objects, by which a copy of the library is made again.
        if (FAILED(SaveFile(JoinPath(folder, StemOf(library) + L".kzg"), list)))
            return Fail(code, 306);
        return 1;
    }
    // The libraries of the workspace (1), of a target (2) or one library (3) take in their sources again.
    int KZ_CALL NotifyItem(void* object, int mode, const wchar_t* text, const wchar_t* secondText,
                           SccTextCallback failed, SccTextCallback progress, void* context) override
    {
        auto* services = static_cast<IKZ_ServiceTable*>(object);
        const auto workspace = FindService<IKZ_Workspace>(services ? services : Context()->services);
        // A library of a workspace that is not open yet comes with the workspace's folder.
        const std::wstring folder = mode == 3 && secondText && *secondText ? std::wstring(secondText)
                                    : workspace                            ? FolderOf(PathOf(workspace.Get()))
                                                                           : std::wstring();
        std::vector<std::wstring> libraries;
        // Mode 3 takes the text as one library's path. Otherwise the targets are searched: mode 1
        // takes every target, while the others take only the target whose path is the given text.
        if (mode == 3 && text) {
            libraries.push_back(text);
        } else {
            for (const auto& target : TargetsOf(workspace.Get()))
                if (mode == 1 || (text && IsSamePath(PathOf(target.Get()), text)))
                    for (const auto& library : LibrariesOf(target.Get()))
                        libraries.push_back(library);
        }
        // Settled once, so all libraries of this call are treated alike.
        const bool compileNow = CompilesOnThisThread(workspace.Get());
        bool whole = true;
        for (const auto& library : libraries) {
            // The object list names what a library holds: a source folder without one leaves its library as it is.
            if (!FileExists(JoinPath(SourceFolder(library, folder), StemOf(library) + L".kzg")))
                continue;
            // Filled by the import and used below to queue entries when they are not compiled
            // here.
            std::vector<std::wstring> written;
            // The &= operator does not stop early: after one library fails the others are still
            // imported, and only the final answer tells of the failure.
            whole &= ImportLibrarySources(
                library, folder,
                [&](const std::wstring& path) {
                    if (failed)
                        failed(path.c_str(), context);
                },
                &written,
                [&](const std::wstring& line) {
                    if (progress)
                        progress(line.c_str(), context);
                },
                compileNow ? CompileStep([&](const std::vector<std::wstring>& imported) {
                    // The step hands back the entries that failed to compile, as ImportObject
                    // shows with the same function.
                    return CompileLibraryEntries(Context(), library, imported);
                })
                           : CompileStep());
            if (!compileNow)
                QueueImportedEntries(library, written);
        }
        // Posted rather than sent, so this thread does not wait for the tree to refresh. It
        // happens whether or not every import succeeded.
        if (HWND tree = SourceControlTree())
            PostMessageW(tree, kSccRefreshMarks, 0, 0);
        return whole ? 1 : 0;
    }
    int KZ_CALL ExportObject(const wchar_t* library, const wchar_t* fileName, const wchar_t* folder, int, int* code,
                             int, int) override
    {
        if (!library || !fileName || !folder)
            return Fail(code, 300);
        const Library opened(library, LibMode::Read);
        if (!opened)
            return Fail(code, 302);
        // One object is written in the same way as in DecomposeLibrary, but the list of objects is
        // not touched.
        return Export(opened, fileName, folder, code) ? 1 : 0;
    }
    int KZ_CALL ImportObject(const wchar_t* file, const wchar_t* library, int* code, INT_PTR, const wchar_t*) override
    {
        std::wstring source;
        // The pointers are tested first, so a null file name never reaches the loader. The same
        // code 309 covers both a bad argument and a file that cannot be read.
        if (!file || !library || FAILED(LoadTextFile(file, source, Encoding::Utf8)))
            return Fail(code, 309);
        // Bytes that are not UTF-8 were read as replacement characters: nothing of such a source is stored.
        if (FirstInvalidUtf8InFile(file))
            return NoteSourceTakenIn(file, false), Fail(code, 313);
        // The file's name, extension included, is the name of the entry in the library.
        const std::wstring name = FileNameOf(file);
        {
            // The inner block closes the library before its entry is compiled or queued. Success
            // needs the source both written and committed; a failure of either gives code 313.
            Library opened(library, LibMode::Write);
            if (!opened || opened.WriteSource(name, source) != LibStatus::Ok || opened.Commit() != LibStatus::Ok)
                return NoteSourceTakenIn(file, false), Fail(code, 313);
        }
        NoteSourceTakenIn(file, true);
        // The source stays in the library when it does not compile; the import fails all the same.
        RuntimeContext* context = Context();
        // Without a context, or away from the tree's thread, the entry is queued and the import
        // already counts as successful. Otherwise it is compiled now, and finding its name among
        // the failed entries gives code 314.
        if (!context || !CompilesOnThisThread(FindService<IKZ_Workspace>(context->services).Get()))
            QueueImportedEntries(library, {name});
        else if (std::ranges::any_of(CompileLibraryEntries(context, library, {name}),
                                     [&](const std::wstring& failed) { return EqualsNoCase(failed, name); }))
            return Fail(code, 314);
        if (code)
            *code = 0;
        return 1;
    }
    int KZ_CALL Reserved() override { return 0; }
    int KZ_CALL ListFolderLibraries(const wchar_t*, SccTextCallback) override { return 0; }
    int KZ_CALL ListTargetLibraries(const wchar_t*, SccTextCallback) override { return 0; }
    int KZ_CALL ListObjects(const wchar_t* library, SccTextCallback callback, void* names) override
    {
        const Library opened(OrEmpty(library), LibMode::Read);
        if (!opened || !callback)
            return 0;
        // Reports every entry, whereas DecomposeLibrary passes over those that KindOfEntry does
        // not recognize.
        for (const auto& entry : opened.Entries())
            callback(entry.name.c_str(), names);
        return 1;
    }
    int KZ_CALL Reserved2() override { return 0; }
    void KZ_CALL Release() override { delete this; }

private:
    // Returns 0, so that a caller can store the reason and leave in one statement; the code
    // pointer may be null. Functions returning bool add their own false after a comma.
    static int Fail(int* code, int value)
    {
        if (code)
            *code = value;
        return 0;
    }
    static bool Export(const Library& library, const std::wstring& name, const wchar_t* folder, int* code)
    {
        std::wstring source;
        // The source is read before the folder is created, so an object that cannot be read does
        // not leave a new empty folder behind.
        if (library.ReadSource(name, source) != LibStatus::Ok)
            return Fail(code, 307), false;
        if (!FolderExists(folder) && !CreateFolder(folder))
            return Fail(code, 301), false;
        // A file that holds the source already stays as it is, so that its state in the repository stays too.
        std::wstring written;
        // A file that is missing or unreadable fails the first test and is simply written below.
        if (SUCCEEDED(LoadTextFile(JoinPath(folder, name), written, Encoding::Utf8)) && written == source) {
            if (code)
                *code = 0;
            return true;
        }
        if (FAILED(SaveTextFile(JoinPath(folder, name), source, Encoding::Utf8)))
            return Fail(code, 308), false;
        if (code)
            *code = 0;
        return true;
    }
};

// What the tree's items stand for, asked of the tree's window, on whatever thread the question comes.
class Selection final : public ISccLibraryManagerSelection {
public:
    int KZ_CALL ItemFilePath(void*, void* tree, void* item, wchar_t* path, int size) override
    {
        SccItemQuery query;
        if (!path || size <= 0 || !Ask(tree, item, query) || query.path.empty())
            return 0;
        // The size counts the terminating null: a path of 30 characters needs 31. With room for
        // only 20 the buffer is left untouched and 31 is returned, so the caller can try again
        // with a larger one.
        const int needed = static_cast<int>(query.path.size()) + 1;
        if (needed <= size)
            CopyText(path, static_cast<size_t>(size), query.path);
        return needed;
    }
    int KZ_CALL CollectSelectedPaths(void*, void* tree, void* item, SccTextCallback add, void* paths,
                                     int* kind) override
    {
        SccItemQuery query;
        // An item that yields no paths is reported as 0, and then neither the callback nor the
        // kind is used.
        if (!add || !Ask(tree, item, query) || query.paths.empty())
            return 0;
        for (const auto& path : query.paths)
            add(path.c_str(), paths);
        if (kind)
            *kind = query.kind;
        return 1;
    }
    int KZ_CALL ItemPath(void* item, wchar_t* path) override
    {
        // No size is passed in, so the caller's buffer must hold MAX_PATH characters. A longer
        // path is not copied and gives 0.
        const int needed = ItemFilePath(nullptr, nullptr, item, path, MAX_PATH);
        return needed > 0 && needed <= MAX_PATH;
    }
    int KZ_CALL IsWorkspaceItem(void* item) override { return LevelOf(item) == TreePlace::Level::Workspace; }
    int KZ_CALL IsTargetItem(void* item) override { return LevelOf(item) == TreePlace::Level::Target; }
    // The proxy server of the user's settings, when one is to be used.
    int KZ_CALL QueryProxy(wchar_t* server, int serverSize, int* port, wchar_t* user, int userSize, wchar_t* password,
                           int passwordSize, int* flag) override
    {
        const Key settings = SettingsKey(KEY_READ);
        // A return of 0 means that no proxy is to be used, and the caller's buffers are then left
        // alone. That covers a missing key, a switch that is not "1", and an empty server name.
        if (!settings || settings.Text(L"ProxyUse").value_or(L"") != L"1")
            return 0;
        const std::wstring address = settings.Text(L"ProxyServer").value_or(L"");
        if (address.empty() || !server || serverSize <= 0)
            return 0;
        CopyText(server, static_cast<size_t>(serverSize), address);
        // A missing or unreadable port becomes 80; a null port pointer just means the caller does
        // not want it.
        if (port)
            *port = ParseInt(settings.Text(L"ProxyPort").value_or(L"")).value_or(80);
        if (user && userSize > 0)
            CopyText(user, static_cast<size_t>(userSize), settings.Text(L"ProxyUser").value_or(L""));
        if (password && passwordSize > 0) {
            const auto bytes = settings.Bytes(kProxyPassword);
            // A password that is missing or cannot be unprotected becomes an empty one, and the
            // proxy is still reported. The local copy is wiped once the caller has its own.
            std::wstring secret = bytes ? UnprotectSecret(*bytes).value_or(L"") : L"";
            CopyText(password, static_cast<size_t>(passwordSize), secret);
            SecureZeroMemory(secret.data(), secret.size() * sizeof(wchar_t));
        }
        if (flag)
            *flag = 1;
        return 1;
    }
    int KZ_CALL ReadSetting(const wchar_t* name, wchar_t* value, int size) override
    {
        if (!name || !value || size <= 0)
            return 0;
        const auto text = SettingsKey(KEY_READ).Text(name);
        if (!text || text->empty())
            return 0;
        // Follows the same rule as ItemFilePath: the answer is the room needed with the
        // terminating null, and the text is copied only if it fits. An empty setting counts as
        // absent.
        const int needed = static_cast<int>(text->size()) + 1;
        if (needed <= size)
            CopyText(value, static_cast<size_t>(size), *text);
        return needed;
    }
    int KZ_CALL Reserved() override { return 0; }
    void KZ_CALL Release() override { delete this; }

private:
    static bool Ask(void* tree, void* item, SccItemQuery& query)
    {
        // A null tree stands for the source-control tree, which is how ItemPath and LevelOf ask.
        HWND window = tree ? static_cast<HWND>(tree) : SourceControlTree();
        if (!window || !item || !IsWindow(window))
            return false;
        query.item = static_cast<HTREEITEM>(item);
        // SendMessageW returns only after the window's own thread has answered. That is why a
        // pointer to the caller's local query can be passed; a posted message could arrive after
        // the query was gone.
        return SendMessageW(window, kSccQueryItem, 0, reinterpret_cast<LPARAM>(&query)) != 0;
    }
    static TreePlace::Level LevelOf(void* item)
    {
        SccItemQuery query;
        // An item that cannot be asked about counts as having no workspace, so it is neither a
        // workspace nor a target.
        return Ask(nullptr, item, query) ? query.level : TreePlace::Level::NoWorkspace;
    }
};

} // namespace

void ShowSourceControlSettings()
{
    SettingsDialog dialog;
    dialog.DoModal();
}

// Hands out a new object for each call, which the caller gives back through its Release. An
// unknown kind gives null.
KZ_API void* CreateSourceControlInterface(int kind)
{
    switch (kind) {
    // Converted to the interface before it becomes a void pointer, because the receiver can only
    // cast it back to that interface. Without this step the address could be wrong if the base
    // were not at the start of the object.
    case 0: return static_cast<ISccLibraryManagerDialogs*>(new Dialogs);
    case 1: return static_cast<ISccLibraryManagerSelection*>(new Selection);
    case 2: return static_cast<ISccLibraryManagerLibraries*>(new Libraries);
    default: return nullptr;
    }
}

// Source-control output: a tab of its own in the output window, opened by each command's title.
// The marks of the tree are looked at again.
KZ_API int KZ_TreeBrowser_OnNotify(void* tree)
{
    HWND window = static_cast<HWND>(tree);
    if (!window || !IsWindow(window))
        return -1;
    // Posting lets the call return at once, from whatever thread it comes; 0 means the request was
    // queued for a live window, not that the marks are already up to date.
    PostMessageW(window, kSccRefreshMarks, 0, 0);
    return 0;
}

// Level 0 starts a new operation with the text as its title, level 2 ends it after this line, and
// any other level only adds a line. A command thus sends 0 first, then its output, then 2.
KZ_API void PL_UtilWriteSmsLog(const wchar_t* text, int, int level)
{
    RuntimeContext* context = Context();
    if (!context || !context->services || !text)
        return;
    const auto messaging = FindService<IKZ_MessagingService>(context->services);
    ComPtr<IKZ_MessagingView> view;
    // Output is dropped silently when there is no messaging service or the tab cannot be had.
    if (!messaging || FAILED(messaging->GetView(KZStringPtr(kz::LoadText(IDS_SCC_OUTPUT_TAB)), nullptr, &view)))
        return;
    BOOL running = FALSE;
    if (level == 0) {
        view->Prepare();
        view->IsInOperation(&running);
        // An operation that is still running is closed first, so a new title never opens inside an
        // earlier command's output.
        if (running)
            view->EndOperation();
        view->BeginOperation(KZStringPtr(text), nullptr);
    }
    // The line is added at every level, so a title also appears as the first line of its
    // operation.
    view->AddLine(KZStringPtr(text));
    // Asked again, since the branch above may have started an operation. Ending comes after the
    // line was added, and is skipped when nothing is running.
    view->IsInOperation(&running);
    if (level == 2 && running)
        view->EndOperation();
}

} // namespace kz
