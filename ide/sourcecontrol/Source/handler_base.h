#pragma once

// What the action handlers share: the library manager's texts, the workspace of a request, and undoing a binding
// that failed.

#include "ide/sourcecontrol/Source/context.h"

#include <string>
#include <vector>

namespace kz::scc {

// Text id of the library manager's string table, written as a line; nothing when it has none.
void WriteLibraryManagerString(int id);
std::wstring LoadLibraryManagerText(int id);

// The context block that the request's object (a service table) holds.
tagThis* ContextOfObject(void* object);
// Whether the object's workspace agrees to close; false without a selection or a workspace.
bool CanCloseWorkspace(void* item, void* object);
// The workspace file of the object's workspace service, or of the shell's.
std::wstring GetWorkspacePath(void* item, void* object);
std::wstring WorkspacePathOfServices(void* object);

// Leaves the workspace without a binding: the client and converter go, and the settings are forgotten.
void DetachSourceControl();

// The first file in the folder whose name ends in the suffix (any case); empty when none does.
std::wstring FindFileBySuffix(const std::wstring& folder, const std::wstring& suffix);

// Closes and opens the workspace again, so that the environment shows what changed on disk.
bool ReopenWorkspace(void* item, void* object);

// What the request's item stands for, as the library manager tells it; GetSelectedItemPath needs both.
bool ItemFilePathOf(void* item, void* object, std::wstring& path);
bool GetSelectedItemPath(void* item, void* object, std::wstring& path);
// The item's files; the kind is non-zero when they are a library or objects in one.
bool CollectSelectedPaths(void* item, void* object, std::vector<std::wstring>& paths, int& kind);
// The library files of the item's files, appended to the list; the answer is the collection's.
bool CollectSelectedLibraries(void* item, void* object, std::vector<std::wstring>& libraries);
// The item's files, with each library replaced by its source folder in the folder list.
bool SplitSelection(void* item, void* object, std::vector<std::wstring>& files, std::vector<std::wstring>& folders,
                    int& kind);
bool IsWorkspaceItem(void* item);
bool IsTargetItem(void* item);

// The paths of the objects that painters show; true when there is one.
bool GetOpenPainters(std::vector<std::wstring>& paths, void* object);
// True when a painter open in the object's workspace shows one of the files or a file in one of the folders (any
// case); the name is then that object's file name without its extension.
bool FindOpenPainter(void* item, void* object, const std::vector<std::wstring>& files,
                     const std::vector<std::wstring>& folders, std::wstring& name);
// Refuses with a message, owned by the object's frame, while painters are open.
bool CheckNoOpenPainters(void* object);

// The library manager brings the libraries in line with their source folders: of the workspace (mode 1), of a
// target (2) or one library (3, of the workspace folder given). Each file that could not be written is reported;
// 1 when none failed.
int NotifyItemState(void* object, int mode, const std::wstring& path, const std::wstring& folder = {});
// What an import of an object source that the library refused with `code` tells: the code's text, or where the
// source holds illegal code; and where its bytes stop being UTF-8.
void WriteObjectImportFailure(const std::wstring& objectName, const std::wstring& file, int code);
// An object source file into its library.
int ImportObjectSource(void* item, void* object, const std::wstring& file, const std::wstring& library);
// When the file's bytes are not UTF-8, which a library does not take in, an output line says where they stop being so.
void WriteNotUtf8Reason(const std::wstring& file);
// An object source file written again from its library.
bool ExportObjectSource(const std::wstring& path);

// Has the library manager refresh the marks of the tree.
void RefreshTreeStatus(void* item, void* object);

} // namespace kz::scc
