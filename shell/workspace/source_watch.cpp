// What source control asks about the open painters and the exported sources of their objects.

#include "kz/library/entries.h"
#include "kz/library/object_kinds.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/targets.h"
#include "kz/sourcecontrol/library_manager.h"
#include "shell/workspace/open_sheets.h"
#include "shell/workspace/texts.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "support/window.h"

namespace kz {
namespace {

std::wstring SourceFolderOf(const wchar_t* library)
{
    KZStringPtr folder;
    lib_LibraryGetFolder(library, folder.Out());
    return folder.ToString();
}

// The library's file name as the file system spells it.
std::wstring SpelledOnDisk(const wchar_t* library)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(library, &found);
    if (search == INVALID_HANDLE_VALUE)
        return library;
    FindClose(search);
    return JoinPath(FolderOf(library), found.cFileName);
}

// Empty for what is no library object.
std::wstring SourceFileOf(const tagLibEntry& entry)
{
    const ObjectKindInfo* kind = FindPainterKind(entry.painterCommand);
    if (!kind || !*entry.name || !*entry.library)
        return {};
    return JoinPath(SourceFolderOf(SpelledOnDisk(entry.library).c_str()),
                    std::wstring(entry.name) + kind->sourceExtension);
}

// What cannot be read counts as the same: there is nothing to offer the user then. Otherwise the file must hold the
// bytes that an export of the object writes, the UTF-8 mark and the text; the same text in another form is a change
// that the library does not have.
bool IsSameSource(const std::wstring& file, const wchar_t* library, const std::wstring& entryName)
{
    std::string exported;
    std::wstring stored;
    if (FAILED(LoadFile(file, exported))
        || Library(library, LibMode::Read).ReadSource(entryName, stored) != LibStatus::Ok)
        return true;
    return exported == std::string(ByteOrderMark(Encoding::Utf8)) + ToUtf8(stored);
}

bool FileMatchesEntry(const wchar_t* file, const tagLibEntry& entry)
{
    const std::wstring ownFile = SourceFileOf(entry);
    return !EqualsNoCase(ownFile, file) || IsSameSource(file, entry.library, FileNameOf(ownFile));
}

bool ConfirmReload(HWND sheet, const tagLibEntry& entry)
{
    const std::wstring question =
        Format(L"%s(%s) \r\r\r %s", &entry.library[0], &entry.name[0], LoadText(text::AskReloadFile));
    return MessageBoxW(sheet, question.c_str(), LoadText(text::FileUpdatedCaption).c_str(), MB_ICONQUESTION | MB_YESNO)
           == IDYES;
}

// The changed file goes into the library the way source control's update takes a source in: imported, then
// compiled. When that fails the user is told, in source control's output and here, and the painter stays as it is:
// closing it would open the library's old text again and lose the change at the next save.
bool ImportChangedSource(HWND sheet, const wchar_t* file, const tagLibEntry& entry)
{
    auto* libraries = static_cast<ISccLibraryManagerLibraries*>(CreateSourceControlInterface(2));
    int code = 0;
    const bool imported = libraries && libraries->ImportObject(file, entry.library, &code, 0, L"");
    if (libraries)
        libraries->Release();
    if (imported)
        return true;
    std::wstring line = SourceImportLine(true, entry.library, FileNameOf(file), false);
    PL_UtilWriteSmsLog(line.c_str(), 4, 1);
    // A source that is not UTF-8 is not taken in at all; where it stops being so is said too.
    if (const auto offset = FirstInvalidUtf8InFile(file)) {
        const std::wstring why = SourceNotUtf8Line(FileNameOf(file), *offset);
        PL_UtilWriteSmsLog(why.c_str(), 4, 1);
        line += L"\r\n" + why;
    }
    MessageBoxW(sheet, line.c_str(), LoadText(text::FileUpdatedCaption).c_str(), MB_ICONWARNING | MB_OK);
    return false;
}

bool IsExportedSource(const wchar_t* path)
{
    return FindNoCase(path, L".kzl.src\\") != std::wstring_view::npos;
}

// Offers to reload the painters whose objects have changed on disk. It has the shape of a file watch sink; source
// control is its one caller.
class CKzFileWatchSink {
public:
    explicit CKzFileWatchSink(tagThis* context) : m_context(context) {}
    CKzFileWatchSink(const CKzFileWatchSink&) = delete;
    CKzFileWatchSink& operator=(const CKzFileWatchSink&) = delete;
    virtual ~CKzFileWatchSink() = default;

    virtual HRESULT OnFileChanged(const wchar_t* path)
    {
        return IsExportedSource(path) ? ReloadChangedPainters(path) : 0;
    }
    virtual HRESULT OnFileAdded(const wchar_t* path) { return OnFileChanged(path); }
    virtual HRESULT OnFileRemoved(const wchar_t*, const wchar_t*) { return 0; }
    virtual HRESULT OnFileRenamed(const wchar_t*, const wchar_t*) { return 0; }
    virtual HRESULT OnFolderChanged(const wchar_t*, const wchar_t*) { return 0; }

private:
    // The first painter whose object the user reloads ends the walk, with the result of opening it again, in the
    // painter's own target: the active one may not list the object's library. A change that cannot be taken into
    // the library ends it too, with the painter left open.
    HRESULT ReloadChangedPainters(const wchar_t* file) const
    {
        for (HWND sheet : ListSheets(m_context)) {
            tagThis* context = SheetContext(sheet);
            tagLibEntry entry{};
            const std::wstring url = context ? SheetUrl(sheet, context, entry) : L"";
            // An untitled painter is passed over: it cannot show the changed file, and the painters beneath it may.
            if (url.empty() || !*entry.library || !*entry.name)
                continue;
            if (!FileMatchesEntry(file, entry) && ConfirmReload(sheet, entry)) {
                if (!ImportChangedSource(sheet, file, entry))
                    return 0;
                CloseSheet(sheet);
                return KZ_Hyperlink(context, url.c_str());
            }
        }
        return 0;
    }

    tagThis* m_context;
};

} // namespace

HWND* KZ_GetPainters_SrcCtrl(IKZ_Workspace*, int* count)
{
    const std::vector<HWND> sheets = ListSheets(KZ_GetKzThis());
    *count = static_cast<int>(sheets.size());
    // Also without painters: the caller frees what it was given.
    auto* array = static_cast<HWND*>(shr_New(sheets.size() * sizeof(HWND)));
    std::ranges::copy(sheets, array);
    return array;
}

BOOL KZ_FreePainters_SrcCtrl(HWND* sheets, int)
{
    shr_Delete(sheets);
    return sheets != nullptr;
}

BOOL KZ_GetPainterFullPath_SrcCtrl(HWND sheet, wchar_t* buffer, int size)
{
    tagLibEntry entry{};
    if (!buffer || !SendMessageW(sheet, msg::GetEntry, 0, AsParam(&entry)))
        return FALSE;
    const std::wstring file = SourceFileOf(entry);
    return !file.empty() && std::ssize(file) < size && CopyText(buffer, size, file);
}

BOOL KZ_Refresh_Painter_SrcCtrl(IKZ_Workspace* workspace, const wchar_t* changedFile)
{
    if (!workspace || !changedFile)
        return FALSE;
    CKzFileWatchSink(KZ_GetKzThis()).OnFileChanged(changedFile);
    return TRUE;
}

BOOL KZ_IsObjectSrcSame(IKZ_Workspace*, const wchar_t* path, const tagLibEntry* entry, const wchar_t* fileName)
{
    if (!path)
        return FALSE;
    if (entry)
        return FileMatchesEntry(path, *entry);
    return !fileName || IsSameSource(JoinPath(SourceFolderOf(path), fileName), path, fileName);
}

} // namespace kz
