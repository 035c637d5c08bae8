/*
 * Asks the user for a file to open or save, through the host's dialogs in hosted mode and through
 * the Windows dialogs otherwise. Both questions return an empty optional when nothing was chosen.
 * On the Windows path a FolderMemory object surrounds the dialog, so the remembered folder is
 * switched in and out on each way of leaving. The save dialog also gets a row for the encoding,
 * run by EncodingHook, which writes the choice straight into a local variable of AskFileToSave.
 */
#include "scripteditor/editor/file_dialogs.h"

#include "kz/editcontrol/edit_control.h"
#include "kz/shared/dialogs.h"
#include "kz/shell/frame.h"
#include "kz/shell/hosted.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/util.h"
#include "scripteditor/debugui/wide_name_holder.h"
#include "scripteditor/editor/resources.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <dlgs.h>

#include <algorithm>

namespace kz {
namespace {

constexpr std::pair<const wchar_t*, int> kEncodings[] = {
    {L"ANSI/DBCS", wed::encoding::Ansi},
    {L"Unicode LE", wed::encoding::Utf16LE},
    {L"Unicode BE", wed::encoding::Utf16BE},
    {L"UTF8", wed::encoding::Utf8},
};

// Makes the remembered folder the current one while a dialog is up. When the dialog closes, the folder of the chosen
// file is remembered, or without one the folder that the user went to, and the process's own current folder comes back.
class FolderMemory : NonCopyable {
public:
    explicit FolderMemory(tagThis* context) : m_services(RootContext(context)->services)
    {
        // Without a remembered folder, the dialog starts from the process's current one.
        if (const auto folder = FindService<IKZ_String>(m_services, service::LastFileFolder))
            SetCurrentDirectoryW(TextOf(folder.Get()).data());
    }
    ~FolderMemory()
    {
        // This must come before the current folder is restored: after a cancelled dialog, "."
        // still means the folder the user went to.
        m_services->Register(service::LastFileFolder, WideNameHolder(m_chosen.empty() ? FullPath(L".") : m_chosen));
        SetCurrentDirectoryW(m_previous.c_str());
    }

    void Remember(const std::wstring& path) { m_chosen = FolderOf(path); }

private:
    IKZ_ServiceTable* m_services;
    // Member initializers run before the constructor's body, so this catches the folder before the
    // body changes it.
    std::wstring m_previous = FullPath(L".");
    std::wstring m_chosen;
};

using UniqueBstr = Unique<BSTR, SysFreeString>;

// The string is freed when its holder goes. In the calls below the holder is a temporary, which
// lives until the host's method has returned.
UniqueBstr SystemString(const wchar_t* text)
{
    return UniqueBstr(SysAllocString(OrEmpty(text)));
}

// A program that hosts the environment brings file dialogs of its own.
ComPtr<IKZ_HostFileDialogs> HostFileDialogs(const FileRequest& request)
{
    if (!request.context->InMode(mode::EclipseHosted))
        return nullptr;
    return FindService<IKZ_HostFileDialogs>(request.context->services);
}

// Takes ownership of the path whatever the result is. The path is copied into the ChosenFile
// before the BSTR is freed, and the title is the full path, not just the file name as with the
// Windows dialogs.
std::optional<ChosenFile> HostsChoice(HRESULT result, BSTR path)
{
    const UniqueBstr owned(path);
    if (FAILED(result) || !path || !*path)
        return std::nullopt;
    return ChosenFile{path, FullPath(path)};
}

// The encoding row goes one row below the file-type row: the label under its label, the list under its list, both as
// high as that list, as far down as the file-type row is below the file-name row.
void PlaceEncodingRow(HWND row)
{
    constexpr int kRowPitch = 30; // where the dialog lacks one of the labels
    // The system makes the template's window a child of the file dialog, so the standard controls
    // belong to the parent.
    const HWND dialog = GetParent(row);
    const HWND nameLabel = GetDlgItem(dialog, stc3);
    const HWND typeLabel = GetDlgItem(dialog, stc2);
    const RECT typeList = ScreenRect(GetDlgItem(dialog, cmb1));
    // Without a file-type list there is nothing to align with, and the row stays as the template
    // laid it out.
    if (IsRectEmpty(&typeList))
        return;
    // Labels at 300 and 328 give a pitch of 28, so the row follows the dialog's real spacing.
    const int pitch = nameLabel && typeLabel ? ScreenRect(typeLabel).top - ScreenRect(nameLabel).top : kRowPitch;
    const auto place = [&](int id, RECT model) {
        model.top += pitch;
        model.bottom = model.top + (typeList.bottom - typeList.top);
        // The models are in screen coordinates, but a child control is placed in those of its
        // parent, here the row.
        MapWindowPoints(nullptr, row, reinterpret_cast<POINT*>(&model), 2);
        MoveTo(GetDlgItem(row, id), model);
    };
    if (typeLabel)
        place(encoding_row::Label, ScreenRect(typeLabel));
    place(encoding_row::List, typeList);
}

void FillEncodings(HWND list)
{
    for (const auto& [name, code] : kEncodings) {
        const LRESULT index = SendMessageW(list, CB_ADDSTRING, 0, AsParam(name));
        // The code travels with the entry, so the order of the list does not matter when the
        // choice is read.
        SendMessageW(list, CB_SETITEMDATA, index, code);
    }
    SendMessageW(list, CB_SELECTSTRING, -1, AsParam(L"Unicode LE"));
}

// Returning 0 leaves the default handling in place; for CDN_FILEOK it lets the dialog accept the
// file.
UINT_PTR CALLBACK EncodingHook(HWND row, UINT message, WPARAM, LPARAM lParam)
{
    const HWND list = GetDlgItem(row, encoding_row::List);
    if (message == WM_INITDIALOG)
        FillEncodings(list);
    if (message != WM_NOTIFY)
        return 0;
    const auto* notice = FromParam<OFNOTIFYW>(lParam);
    // This notice comes once the dialog has arranged its own controls; in WM_INITDIALOG their
    // positions would not be final.
    if (notice->hdr.code == CDN_INITDONE) {
        PlaceEncodingRow(row);
    } else if (notice->hdr.code == CDN_FILEOK) {
        // lCustData carries the address of the encoding variable in AskFileToSave, which must
        // outlive the dialog.
        const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
        *FromParam<int>(notice->lpOFN->lCustData) = static_cast<int>(SendMessageW(list, CB_GETITEMDATA, chosen, 0));
    }
    return 0;
}

} // namespace

std::optional<ChosenFile> AskFileToOpen(const FileRequest& request)
{
    if (request.context->InMode(mode::EclipseHosted)) {
        const auto host = HostFileDialogs(request);
        if (!host)
            return std::nullopt;
        BSTR path = nullptr;
        const HRESULT result = host->OpenFile(SystemString(request.title).get(), SystemString(request.filter).get(),
                                              SystemString(request.defaultExtension).get(), &path);
        return HostsChoice(result, path);
    }
    FolderMemory folder(request.context);
    wchar_t path[MAX_PATH] = L"";
    if (!KZ_FileOpenDlg(request.context, request.owner, request.title, request.defaultExtension, request.filter, path,
                        nullptr, FALSE))
        return std::nullopt;
    // Without this call, as after a cancel, FolderMemory keeps the folder that was last current.
    folder.Remember(path);
    return ChosenFile{path, FileNameOf(path)};
}

std::optional<ChosenFile> AskFileToSave(const FileRequest& request, const std::wstring& proposal)
{
    if (request.context->InMode(mode::EclipseHosted)) {
        const auto host = HostFileDialogs(request);
        if (!host)
            return std::nullopt;
        BSTR path = nullptr;
        const HRESULT result =
            host->SaveFile(SystemString(proposal.c_str()).get(), SystemString(request.defaultExtension).get(), &path);
        return HostsChoice(result, path);
    }
    // The dialog wants its parts ended by a null and the whole list by a second one. "Text,*.txt"
    // gets a last comma, the commas become nulls, and the terminator of c_str() is the second
    // null.
    std::wstring filter = std::wstring(OrEmpty(request.filter)) + L',';
    std::ranges::replace(filter, L',', L'\0');
    wchar_t path[MAX_PATH];
    CopyText(path, proposal);
    // Matches the entry that FillEncodings selects, and stands if the hook writes nothing.
    int encoding = wed::encoding::Utf16LE;

    OPENFILENAMEW dialog{sizeof dialog};
    dialog.hwndOwner = request.owner ? request.owner : request.context->hwndFrame;
    dialog.hInstance = ThisModule();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = request.title;
    // The hook and the template are used only because of the last two flags; the template is
    // looked up in hInstance.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    dialog.lpstrDefExt = request.defaultExtension && *request.defaultExtension ? request.defaultExtension : nullptr;
    dialog.lCustData = AsParam(&encoding);
    dialog.lpfnHook = EncodingHook;
    dialog.lpTemplateName = MAKEINTRESOURCEW(dialog::EncodingRow);

    FolderMemory folder(request.context);
    if (!shr_GetSaveFileName(&dialog))
        return std::nullopt;
    folder.Remember(path);
    return ChosenFile{path, FileNameOf(path), encoding};
}

} // namespace kz
