// The choosers that another environment's host runs by name: an entry of the libraries, a library file and a
// folder. Each leaves what was chosen as a text in the context's answer slot.

#include "kz/library/dialogs.h"
#include "kz/shared/service_table.h"
#include "kz/shell/service_ids.h"
#include "platform/library/tool_dialogs.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <commdlg.h>
#include <shlobj.h>

#include <map>

namespace kz {
namespace {

// Called only when something was chosen. A cancelled dialog leaves the slot as it was, so the slot
// tells of this run only if the dialog returned true.
void Answer(const ToolRequest& request, const std::wstring& text)
{
    request.context->services->Register(service::DialogAnswer, KZStringPtr(text.c_str()).Get());
}

// "key=value" pairs joined by tabs; keys ignore case.
std::map<std::wstring, std::wstring> Parameters(const std::wstring& page)
{
    // Text without an equals sign is skipped, and a repeated key keeps its last value. The split
    // is at the first equals sign, so "Type=a=b" gives the key "type" and the value "a=b". Keys
    // are stored in lower case and must be looked up that way.
    std::map<std::wstring, std::wstring> values;
    for (const std::wstring& pair : Split(page, L'\t')) {
        const size_t equals = pair.find(L'=');
        if (equals != std::wstring::npos)
            values[ToLower(pair.substr(0, equals))] = pair.substr(equals + 1);
    }
    return values;
}

ObjectKind KindNamed(const std::wstring& name)
{
    constexpr std::pair<const wchar_t*, ObjectKind> kKinds[] = {
        {L"application", ObjectKind::Application},
        {L"ravelin", ObjectKind::Ravelin},
        {L"function", ObjectKind::Function},
        {L"menu", ObjectKind::Menu},
        {L"structure", ObjectKind::Structure},
        {L"userobject", ObjectKind::UserObject},
        {L"query", ObjectKind::Query},
        {L"window", ObjectKind::Window},
    };
    const auto found = std::ranges::find_if(kKinds, [&](const auto& row) { return EqualsNoCase(row.first, name); });
    // A missing or unknown type counts as a window.
    return found != std::end(kKinds) ? found->second : ObjectKind::Window;
}

bool RunSelectObject(const ToolRequest& request)
{
    // Not const, because looking up an absent key with [] adds it with an empty value. Parameters
    // that were not passed thus read as empty texts.
    auto values = Parameters(request.page);
    // The choice goes both ways: it brings the preselected name and library to the dialog and
    // takes the user's choice back.
    EntryChoice choice{};
    CopyText(choice.name, values[L"selectobject"]);
    CopyText(choice.library, values[L"selectlibrary"]);
    lib_SelectEntryDialog(request.context, KindNamed(values[L"type"]), request.owner, &choice);
    if (choice.status != ChoiceStatus::Chosen)
        return false;
    // The object that the host is saving over is no choice.
    if (EqualsNoCase(choice.name, values[L"excludeobject"]) && EqualsNoCase(choice.library, values[L"excludelibrary"]))
        return false;
    Answer(request, std::wstring(choice.name) + L"\t" + choice.library);
    return true;
}

// Answers the name, the comment and the library, joined by tabs.
bool RunSaveAsObject(const ToolRequest& request)
{
    auto values = Parameters(request.page);
    // These references stay valid when the lookup of "type" below adds a key, since inserting into
    // a std::map moves no existing element.
    const std::wstring& name = values[L"selectobject"];
    const std::wstring& library = values[L"selectlibrary"];
    SaveChoice choice{};
    // An empty name or library is passed as null, so the dialog is told that there is none.
    lib_SaveObjectDialog(request.context, KindNamed(values[L"type"]), request.owner,
                         name.empty() ? nullptr : name.c_str(), library.empty() ? nullptr : library.c_str(), FALSE,
                         &choice);
    if (choice.status != ChoiceStatus::Chosen)
        return false;
    Answer(request, std::wstring(choice.name) + L"\t" + choice.comment + L"\t" + choice.library);
    return true;
}

// Both answer the chosen object's name and its library, joined by a tab.
bool RunInheritFromObject(const ToolRequest& request)
{
    EntryChoice choice{};
    // The request's page is not read here: objects of all kinds are offered and nothing is
    // preselected. Success is the status Inherit, not Chosen as in the other object dialogs.
    lib_InheritDialog(request.context, ObjectKind::All, request.owner, &choice);
    if (choice.status != ChoiceStatus::Inherit)
        return false;
    Answer(request, std::wstring(choice.name) + L"\t" + choice.library);
    return true;
}

bool RunOpenObject(const ToolRequest& request)
{
    EntryChoice choice{};
    lib_SelectEntryDialog(request.context, ObjectKind::All, request.owner, &choice);
    if (choice.status != ChoiceStatus::Chosen)
        return false;
    Answer(request, std::wstring(choice.name) + L"\t" + choice.library);
    return true;
}

// Here the whole page is the starting folder, not a list of pairs. Neither form creates or opens a
// file; only the path is answered.
bool RunLibraryFile(const ToolRequest& request, bool create)
{
    wchar_t path[MAX_PATH] = {};
    const std::wstring folder = request.page;
    OPENFILENAMEW dialog{sizeof dialog};
    dialog.hwndOwner = request.owner;
    // The list must end with two null characters: one is written out and the literal's own
    // terminator is the second.
    dialog.lpstrFilter = L"Libraries (*.kzl)\0*.kzl\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = L"kzl";
    // A new file may replace an existing one after a question; a file to open must exist.
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (create ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    // False stands for Cancel and for a failure of the dialog alike, such as a path too long for
    // the buffer.
    if (!(create ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)))
        return false;
    Answer(request, path);
    return true;
}

// The table below holds functions that take only the request, so this and the next one fix the
// create argument.
bool RunBrowseLibraries(const ToolRequest& request)
{
    return RunLibraryFile(request, false);
}

bool RunNewLibraries(const ToolRequest& request)
{
    return RunLibraryFile(request, true);
}

int CALLBACK StartIn(HWND window, UINT message, LPARAM, LPARAM folder)
{
    // The folder can be selected only once the dialog's window is initialized. TRUE says that the
    // parameter is a path and not an item id list.
    if (message == BFFM_INITIALIZED && folder)
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

bool RunBrowseFolders(const ToolRequest& request)
{
    BROWSEINFOW browse{};
    browse.hwndOwner = request.owner;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = StartIn;
    // Points into the request's text, which outlives the modal call. Zero makes StartIn leave the
    // selection alone.
    browse.lParam = request.page.empty() ? 0 : reinterpret_cast<LPARAM>(request.page.c_str());
    LPITEMIDLIST chosen = SHBrowseForFolderW(&browse);
    wchar_t path[MAX_PATH] = {};
    const bool found = chosen && SHGetPathFromIDListW(chosen, path);
    // The caller owns the returned id list. After Cancel it is null, which CoTaskMemFree accepts.
    CoTaskMemFree(chosen);
    if (found)
        Answer(request, path);
    return found;
}

} // namespace

// The size is written out, so it has to change together with the rows: an extra row does not
// compile, and a missing one leaves an empty row at the end.
const HostDialog kHostDialogs[7] = {
    {L"w_browsefolders", RunBrowseFolders},
    {L"w_browsekzls", RunBrowseLibraries},
    {L"w_inheritfromobject", RunInheritFromObject},
    {L"w_newkzls", RunNewLibraries},
    {L"w_openobject", RunOpenObject},
    {L"w_saveasobject", RunSaveAsObject},
    {L"w_selectobject", RunSelectObject},
};

} // namespace kz
