#pragma once

// What the library manager offers the source-control library: CreateSourceControlInterface(kind) of KZLIB170 makes
// one of three objects, each released through its last operation. Items are the system tree's items, objects the
// service containers that come with each command.

#include "kz/base.h"

#include <cstddef>
#include <string>

namespace kz {

// The texts of the library manager that the source-control library writes to the output window or names its
// dialogs by: their titles, from ConnectTitle on, also tell the dialogs what they ask for.
namespace manager_text {
constexpr int ExportingObject = 144;
constexpr int ConnectCancelled = 145;
constexpr int ConnectingToServer = 146;
constexpr int AddCancelled = 147;
constexpr int UploadingWorkspace = 148;
constexpr int ExportingLibraries = 149;
constexpr int LibrariesExported = 150;
constexpr int SettingsSaved = 157;
constexpr int AddFailed = 158;
constexpr int DownloadingWorkspace = 159;
constexpr int WorkspaceDownloaded = 162;
constexpr int NoWorkspaceFile = 164;
constexpr int WorkspaceOpened = 165;
constexpr int WorkspaceNotOpened = 170;
constexpr int PreparingPush = 171;
constexpr int GitPushSucceeded = 172;
constexpr int GitPushFailed = 173;
constexpr int ConnectTitle = 210;
constexpr int AddToSvnTitle = 211;
constexpr int AddToGitTitle = 212;
constexpr int SvnSettingsTitle = 220;
constexpr int SvnResolveTitle = 221;
constexpr int SvnRevertTitle = 222;
constexpr int SvnCommitTitle = 223;
constexpr int SvnGetLockTitle = 224;
constexpr int SvnReleaseLockTitle = 225;
constexpr int GitSettingsTitle = 230;
constexpr int GitCommitTitle = 231;
constexpr int GitResolveTitle = 232;
constexpr int GitRevertTitle = 233;
constexpr int UploadLibraryTitle = 244;
} // namespace manager_text

using SccTextCallback = int(__cdecl*)(const wchar_t* text, void* context);

// The stored sign-on of one provider, which the connect and credential dialogs edit in place.
struct SccCredentialRecord {
    static constexpr int kTextSize = 1024;
    int32_t type; // 1 Subversion, 2 Git
    wchar_t url[kTextSize];
    wchar_t serverUrl[kTextSize];
    wchar_t repository[kTextSize];
    wchar_t name[kTextSize];
    wchar_t password[kTextSize];
    wchar_t author[kTextSize];
    wchar_t email[kTextSize];
    wchar_t localFolder[kTextSize];
};

// The Subversion record first, the Git record second.
struct SccCredentialList {
    SccCredentialRecord records[2];
};

// One node of the tree of files that a selection dialog offers: the dialog sets checked.
struct SccFileNode {
    enum Kind : int32_t { Folder = 1, File = 2 };
    enum Display : int32_t { Plain = 0, New = 1, Deleted = 2, Modified = 3, Conflicted = 4 };
    static constexpr size_t kPathSize = 260;
    wchar_t path[kPathSize];
    int32_t display;
    int32_t kind;
    int32_t value;
    int32_t checked;
    SccFileNode* previousSibling;
    SccFileNode* nextSibling;
    SccFileNode* parent;
    SccFileNode* firstChild;
    int32_t reserved;
};
static_assert(offsetof(SccFileNode, display) == 520 && offsetof(SccFileNode, previousSibling) == 536);

// What a task hands to the selection dialog: the tree, once its worker has collected the files.
struct ISccTaskData {
    virtual uint8_t KZ_CALL IsReady() = 0;
    virtual SccFileNode* KZ_CALL GetFileTree() = 0;
    virtual void KZ_CALL SetReady(uint8_t ready) = 0;
};

// Kind 0: the dialogs, and the actions of a tree item.
struct ISccLibraryManagerDialogs {
    virtual HRESULT KZ_CALL EnumActions(void* item, void** actions) = 0;
    virtual HRESULT KZ_CALL EnumGitActions(void* item, void** actions) = 0;
    virtual HRESULT KZ_CALL EnumSvnActions(void* item, void** actions) = 0;
    // Non-zero when confirmed; the comment then holds what the user wrote, when the dialog asks for one, and the
    // option, when there is one, whether the locks of the committed files are kept (1) or given back (0).
    virtual int KZ_CALL ShowSelectionDialog(ISccTaskData* taskData, wchar_t* comment, int size, void* object,
                                            const wchar_t* title, int dialogId, int* option) = 0;
    virtual int KZ_CALL ShowCredentialDialog(void* owner, int type, SccCredentialList* records,
                                             const wchar_t* title) = 0;
    // The provider chosen (1 or 2), with its record filled in; 0 when cancelled.
    virtual int KZ_CALL ShowConnectDialog(void* owner, int type, SccCredentialList* records, const wchar_t* title) = 0;
    virtual int KZ_CALL ShowInputDialog(wchar_t* text, int size, int* value, INT_PTR argument, void* services,
                                        const wchar_t* title, const wchar_t* secondText, int dialogId) = 0;
    virtual int KZ_CALL ShowConfirmDialog(const wchar_t* text, INT_PTR argument, const wchar_t* title,
                                          const wchar_t* secondText, int dialogId) = 0;
    // The provider chosen (1 or 2), 0 when cancelled; the option asks for the library files themselves.
    virtual int KZ_CALL ShowProviderDialog(void* object, int* option) = 0;
    virtual int KZ_CALL ShowAuthorDialog(void* owner, wchar_t* author, int authorSize, wchar_t* email, int emailSize,
                                         int flags) = 0;
    virtual int KZ_CALL LoadText(wchar_t* text, int size, int id) = 0;
    virtual void KZ_CALL Release() = 0;
};

// Kind 1: what the system tree's items stand for.
struct ISccLibraryManagerSelection {
    // The characters that the item's path needs with its terminator, and the path when that fits; 0 for none.
    virtual int KZ_CALL ItemFilePath(void* object, void* tree, void* item, wchar_t* path, int size) = 0;
    virtual int KZ_CALL CollectSelectedPaths(void* object, void* tree, void* selection, SccTextCallback add,
                                             void* paths, int* kind) = 0;
    virtual int KZ_CALL ItemPath(void* item, wchar_t* path) = 0;
    virtual int KZ_CALL IsWorkspaceItem(void* item) = 0;
    virtual int KZ_CALL IsTargetItem(void* item) = 0;
    virtual int KZ_CALL QueryProxy(wchar_t* server, int serverSize, int* port, wchar_t* user, int userSize,
                                   wchar_t* password, int passwordSize, int* flag) = 0;
    // A source-control setting of the user's, such as the program that shows differences: the characters it needs
    // with its terminator, and the text when that fits; 0 when it is not set.
    virtual int KZ_CALL ReadSetting(const wchar_t* name, wchar_t* value, int size) = 0;
    virtual int KZ_CALL Reserved() = 0;
    virtual void KZ_CALL Release() = 0;
};

// Kind 2: the libraries and their objects.
struct ISccLibraryManagerLibraries {
    virtual int KZ_CALL DecomposeLibrary(const wchar_t* library, const wchar_t* folder, int* code, int flags) = 0;
    // The libraries of the workspace (mode 1), of the target named by text (2) or the library text (3, of the
    // workspace folder secondText) take in their object sources. 1 when all were written, else 0, with each library
    // that could not be written given to failed; each object imported or deleted is told to progress as a line.
    virtual int KZ_CALL NotifyItem(void* object, int mode, const wchar_t* text, const wchar_t* secondText,
                                   SccTextCallback failed, SccTextCallback progress, void* context) = 0;
    virtual int KZ_CALL ExportObject(const wchar_t* library, const wchar_t* fileName, const wchar_t* folder, int size,
                                     int* code, int reserved, int flags) = 0;
    virtual int KZ_CALL ImportObject(const wchar_t* file, const wchar_t* library, int* code, INT_PTR value,
                                     const wchar_t* data) = 0;
    virtual int KZ_CALL Reserved() = 0;
    virtual int KZ_CALL ListFolderLibraries(const wchar_t* path, SccTextCallback callback) = 0;
    virtual int KZ_CALL ListTargetLibraries(const wchar_t* path, SccTextCallback callback) = 0;
    virtual int KZ_CALL ListObjects(const wchar_t* library, SccTextCallback callback, void* names) = 0;
    virtual int KZ_CALL Reserved2() = 0;
    virtual void KZ_CALL Release() = 0;
};

KZ_API void* CreateSourceControlInterface(int kind);

// The output line that tells of an object source taken into its library (or deleted from it), with " fail" when
// that could not be done.
inline std::wstring SourceImportLine(bool import, const std::wstring& library, const std::wstring& name, bool done)
{
    return std::wstring(import ? L"Import file: " : L"Delete file: ") + library + L"(" + name + L")"
           + (done ? L"" : L" fail");
}

// The output line that tells why an object source file was not taken in: its bytes are not well-formed UTF-8 from
// `offset`, counted from the file's first byte.
inline std::wstring SourceNotUtf8Line(const std::wstring& name, size_t offset)
{
    return L"The source of '" + name + L"' is not valid UTF-8 at byte offset " + std::to_wstring(offset)
           + L"; nothing was stored";
}

// A line of source-control output, into a tab of its own of the output window. `kind` is 4. Level 0 starts an
// operation with the line as its title, 1 adds a line to it, and 2 adds the last line and ends it.
KZ_API void PL_UtilWriteSmsLog(const wchar_t* text, int kind, int level);
// Has the system tree `tree` look at its source-control marks again: 0, or a negative answer when it is no window.
KZ_API int KZ_TreeBrowser_OnNotify(void* tree);

} // namespace kz
