// The dialogs that make a new application and a new library.

#include "kz/devservices/application.h"
#include "kz/library/entries.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/targets.h"
#include "platform/library/dialog_ids.h"
#include "platform/library/objects.h"
#include "platform/library/texts.h"
#include "platform/library/tool_dialogs.h"
#include "support/file.h"
#include "support/path.h"
#include "support/services.h"
#include "support/shell_site.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

// An edit box for the path of a new file, and the Browse button beside it.
struct PathField {
    int edit;
    int button;
    // Starts with its dot: TakePath appends it as it stands, while Browse skips the first
    // character and passes "kzl".
    const wchar_t* extension;
    TextId caption;
    TextId filter;
};

constexpr PathField kLibraryField{creation_dialog::Library, creation_dialog::BrowseLibrary, L".kzl",
                                  text::LibraryFileCaption, text::LibraryFileFilter};
constexpr PathField kTargetField{creation_dialog::Target, creation_dialog::BrowseTarget, L".kzt", text::TargetFileTitle,
                                 text::TargetFileTypes};

// The base runs the message loop's side of both dialogs: a derived class supplies Make, which does
// the work of OK, and may react to opening and to edits. The dialog closes with IDOK only when
// Make returns true. After a refusal it stays open with what the user typed.
class CreationDialog : public KZDialog {
public:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG)
            return OnInit();
        if (message != WM_COMMAND)
            return FALSE;

        const int id = LOWORD(wParam);
        // The notification code is tested before the id, so a change in an edit box never reaches
        // the button branches. Text set by code can arrive here as well, not only typing.
        if (HIWORD(wParam) == EN_CHANGE)
            OnEdited(id);
        else if (id == kLibraryField.button || id == kTargetField.button)
            Browse(id == kLibraryField.button ? kLibraryField : kTargetField);
        else if (id == IDCANCEL || (id == IDOK && Make()))
            EndDialog(m_window, id);
        return TRUE;
    }

protected:
    // Names without a folder go into this one.
    CreationDialog(RuntimeContext* context, UINT templateId, HWND owner, const std::wstring& folder)
        : KZDialog(context, ThisModule(), templateId),
          m_runtime(context),
          m_folder(folder.empty() ? FullPath(L".") : folder)
    {
        SetOwner(owner);
    }

    // True leaves the focus to the dialog manager.
    virtual bool OnInit() { return true; }
    virtual void OnEdited(int) {}
    virtual bool Make() = 0;

    // Shows the message, puts the focus on the control to correct and returns false, so that a
    // check can end in "return Refuse(...)" or "|| Refuse(...)".
    template <typename... Arguments>
    bool Refuse(int control, TextId message, const Arguments&... arguments) const
    {
        ShowSiteText(m_window, MB_ICONEXCLAMATION, message, arguments...);
        FocusItem(control);
        return false;
    }

    // The full path with its extension, in a folder that now exists.
    bool TakePath(const PathField& field, std::wstring& path) const
    {
        // With the folder C:\work, "orders" becomes "orders.kzl" and then C:\work\orders.kzl.
        // Another extension is kept inside the name: "orders.txt" gives "orders.txt.kzl".
        path = Trim(ItemText(field.edit));
        if (StemOf(path).empty())
            return Refuse(field.edit, text::PathNeeded);
        if (!EndsWithNoCase(path, field.extension))
            path += field.extension;
        // Library lists are joined with semicolons, as in RunNewLibraryDialog, so a path that
        // holds one would fall apart there. The folder is joined on first because the semicolon
        // may be in it rather than in the typed text.
        if (JoinPath(m_folder, path).find(L';') != std::wstring::npos)
            return Refuse(field.edit, text::PathHasSeparator, path);
        path = MakeAbsolute(path, m_folder);
        return CreateFolder(FolderOf(path))
               || Refuse(field.edit, text::FileNotWritten, path, ErrorText(LastErrorResult()));
    }

    RuntimeContext* m_runtime;
    std::wstring m_folder;

private:
    // The buffer carries the typed path in and the chosen path out. It stays empty when the box
    // names no file, as when it holds only a folder. Without a shell site the button does nothing.
    void Browse(const PathField& field) const
    {
        wchar_t path[MAX_PATH] = {};
        if (const std::wstring typed = ItemText(field.edit); !StemOf(typed).empty())
            CopyText(path, typed);
        IKZ_ShellSite* site = shr_GetShellSite();
        if (site
            && site->AskForFileToSave(m_runtime, m_window, LoadText(field.caption).c_str(), field.extension + 1,
                                      LoadText(field.filter).c_str(), path))
            SetItemText(field.edit, path);
    }
};

class NewApplicationDialog : public CreationDialog {
public:
    NewApplicationDialog(RuntimeContext* context, HWND owner, const std::wstring& folder)
        : CreationDialog(context, library_dialog::NewApplication, owner, folder)
    {
    }

    // Meaningful only after DoModal has returned IDOK, since a refused attempt can leave a path
    // here too.
    const std::wstring& TargetPath() const { return m_target; }

private:
    // The two files are named after the application, until the user names them otherwise.
    void OnEdited(int id) override
    {
        if (id != creation_dialog::Name)
            return;
        const std::wstring name(Trim(ItemText(creation_dialog::Name)));
        // An empty name proposes an empty path, which matches the boxes while they are still
        // blank, so the first letter typed already fills them.
        const auto proposal = [this](const std::wstring& stem, const PathField& field) {
            return stem.empty() ? stem : JoinPath(m_folder, stem + field.extension);
        };
        // A box follows the name only while it still holds the proposal for the previous name.
        // When "a" becomes "ab", C:\work\a.kzl turns into C:\work\ab.kzl, but a path the user
        // typed stays.
        for (const PathField& field : {kLibraryField, kTargetField}) {
            if (ItemText(field.edit) == proposal(m_name, field))
                SetItemText(field.edit, proposal(name, field));
        }
        // Stored last, because the comparison above needs the previous name. Make takes the name
        // from here and not from the box.
        m_name = name;
    }

    // The checks run first, then the target file is written, and the application is created last.
    // A refused name or an existing target therefore leaves no new target file behind.
    bool Make() override
    {
        // The application is created under the lower-case name, while a refusal of the name shows
        // it as it was typed.
        const std::wstring name = ToLower(m_name);
        std::wstring library;
        if (!lib_IsValidName(m_runtime, name.c_str(), 0, TRUE))
            return Refuse(creation_dialog::Name, text::InvalidObjectName, m_name);
        if (!TakePath(kLibraryField, library) || !TakePath(kTargetField, m_target))
            return false;
        if (FileExists(m_target))
            return Refuse(kTargetField.edit, text::FileExistsAlready, m_target);

        IKZ_ShellSite* site = shr_GetShellSite();
        const HRESULT written =
            site ? site->WriteTargetFile(m_runtime, m_target.c_str(), library.c_str(), name.c_str()) : E_NOTIMPL;
        if (FAILED(written))
            return Refuse(kTargetField.edit, text::FileNotWritten, m_target, ErrorText(written));
        const LibStatus created = dev_ApplicationCreate(name.c_str(), library.c_str());
        if (created == LibStatus::Ok)
            return true;

        // The target file was written a moment ago for an application that was not made. If it
        // stayed, the next OK would be refused because the target exists already.
        DeleteFileW(m_target.c_str());
        return created == LibStatus::Exists
                   ? Refuse(creation_dialog::Name, text::ApplicationExists, library, name)
                   : Refuse(kLibraryField.edit, text::CannotWriteLibrary, library, DescribeLibStatus(created));
    }

    std::wstring m_name;
    std::wstring m_target;
};

class NewLibraryDialog : public CreationDialog {
public:
    // Starts in the folder of the current application's library, or in the current directory when
    // no application is set. The context itself must not be null.
    NewLibraryDialog(RuntimeContext* context, HWND owner)
        : CreationDialog(context, library_dialog::NewLibrary, owner,
                         context->appRecord ? FolderOf(context->appRecord->library) : L"")
    {
    }

    const std::wstring& Path() const { return m_path; }

private:
    // The user only has to add the name.
    bool OnInit() override
    {
        const std::wstring folder = m_folder + (m_folder.ends_with(L'\\') ? L"" : L"\\");
        SetItemText(kLibraryField.edit, folder);
        SetFocus(Item(kLibraryField.edit));
        // Equal start and end select nothing and put the caret behind the folder, so typing
        // extends the path instead of replacing it. OnInit then returns false, or the dialog
        // manager would set the focus itself.
        SendItem(kLibraryField.edit, EM_SETSEL, folder.size(), folder.size());
        return false;
    }

    bool Make() override
    {
        if (!TakePath(kLibraryField, m_path))
            return false;
        const LibStatus status = shr_LibCreate(nullptr, m_path.c_str(), ItemText(creation_dialog::Comment).c_str());
        return status == LibStatus::Ok
               || Refuse(kLibraryField.edit,
                         status == LibStatus::Exists ? text::FileExistsAlready : text::CannotWriteLibrary, m_path,
                         DescribeLibStatus(status));
    }

    std::wstring m_path;
};

} // namespace

bool RunNewApplicationDialog(const ToolRequest& request)
{
    // The new target belongs to the workspace, whichever target is active.
    const auto root = FindService<RuntimeContext>(request.context->services, service::RootContext);
    // Without a root context the request's own context serves. The workspace is looked up in
    // whichever was taken, and the same context adds the target below.
    RuntimeContext* context = root ? root.Get() : request.context;
    const auto workspace = FindService<IKZ_Workspace>(context->services);
    NewApplicationDialog dialog(context, request.owner, FolderOf(PathOf(workspace.Get())));
    IKZ_ShellSite* site = shr_GetShellSite();
    // Only S_OK counts as added; another success code gives false, as do Cancel and a missing
    // shell site.
    return dialog.DoModal() == IDOK && site && site->AddTargetToWorkspace(context, dialog.TargetPath().c_str()) == S_OK;
}

// Returns the full path of the library just created, or an empty text when the user cancels.
std::wstring AskForNewLibrary(RuntimeContext* context, HWND owner)
{
    NewLibraryDialog dialog(context, owner);
    return dialog.DoModal() == IDOK ? dialog.Path() : L"";
}

bool RunNewLibraryDialog(const ToolRequest& request)
{
    RuntimeContext* context = request.context;
    const std::wstring library = AskForNewLibrary(context, request.owner);
    if (library.empty())
        return false;
    // Outside the development environment there is no list to extend: the new library is opened
    // directly, with no application name.
    if (!context->InMode(mode::Ide))
        return SUCCEEDED(dev_ApplicationOpen(context, nullptr, library.c_str()));

    // The new library goes to the end, so the order of the others is kept: "a.kzl;b.kzl" becomes
    // "a.kzl;b.kzl;c.kzl". Without a current application the list is not set and the result is
    // false, although the library file exists by then.
    const std::wstring list = Join(LibrariesOf(context), L";") + L";" + library;
    const AppRecord* application = context->appRecord;
    return application
           && SUCCEEDED(dev_LibListSet(context, application->library, application->name, list.c_str(), FALSE));
}

} // namespace kz
