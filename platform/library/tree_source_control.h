#pragma once

// The system tree's side of source control: the commands of its menus, the marks of its items, and what an item
// stands for when the source-control library asks.

#include "platform/library/workspace_nodes.h"

#include <functional>
#include <string>
#include <vector>

namespace kz {

// Sent to the tree's window, from any thread, to learn what an item stands for.
struct SccItemQuery {
    HTREEITEM item = nullptr;
    TreePlace::Level level = TreePlace::Level::NoWorkspace;
    std::wstring path;
    std::vector<std::wstring> paths;
    int kind = 0;
};

// Messages of the system tree's window: an SccItemQuery in lParam, answered in place; a refresh of the marks;
// object source files changed (ForwardChangedSources).
constexpr UINT kSccQueryItem = WM_APP + 2;
constexpr UINT kSccRefreshMarks = WM_APP + 3;
constexpr UINT kSccSourcesChanged = WM_APP + 4;

// Watches the object source files of the workspace folder for changes made outside the IDE, such as a pull's, and
// tells the tree's window. Another folder replaces the one watched; without a tree the watch ends.
void WatchObjectSources(HWND tree, const std::wstring& workspaceFolder);
// On the tree's thread: each changed object source file goes to the frame as the command that a changed source
// file is, so that painters showing it offer to load it again.
void ForwardChangedSources(HWND frame);

// The marks of the tree's items, in the order of their state pictures.
enum SccMark { NoMark = 0, ModifiedMark, NewMark, UnchangedMark, ConflictedMark, LockedMark, DeletedMark };

// The source-control programs' status of a working copy is read again at most this often: a mark looked at
// sooner after a change of its file may still show the file as it was.
constexpr UINT kSccStatusSettleMs = 2000;

// The tree tells the source-control library its window, which comes back with each question about an item.
void StartSourceControlMarks(HWND tree);
HWND SourceControlTree();

// The source-control library, when the shell loaded it.
HMODULE SourceControlLibrary();

// Adds the source-control commands that suit the item to its menu; those that cannot act on it are greyed.
void AppendSourceControlCommands(HMENU menu, const TreePlace& place, IKZ_ServiceTable* services, HTREEITEM item);
bool IsSourceControlCommand(UINT command);
// The command of the menus that opens the user's source-control settings, and their dialog.
constexpr UINT kSccSettingsCommand = 21190;
void ShowSourceControlSettings();
void RunSourceControlCommand(tagThis* root, HTREEITEM item, UINT command);

// The folder of a library's object sources: below the workspace folder's "ws_objects" for a library inside the
// workspace's folder, else beside the library.
std::wstring SourceFolder(const std::wstring& library, const std::wstring& workspaceFolder);

// The paths of an item, as the source-control library expects them.
void DescribeItem(IKZ_ServiceTable* services, const TreePlace& place, SccItemQuery& query);

// What source control holds against an edit of the object's source file: 0, kEntryNotCheckedOut when the file needs
// a lock that this working copy does not hold, or kEntryCheckedOutByOther when another holds it.
int SourceEditState(IKZ_ServiceTable* services, const std::wstring& library, const std::wstring& name,
                    const ObjectKindInfo& kind);

// The state picture of an item: its mark, or 0 for none.
int SourceControlMark(IKZ_ServiceTable* services, const TreePlace& place);
HIMAGELIST MakeMarkImages();

// Each object saved since its source file was written is written again: the object folders follow the
// libraries. Nothing happens while the workspace is not under source control. True when a file was written.
bool MirrorSavedObjects(IKZ_ServiceTable* services);

// Whether a source file was taken into its library. One that was not, until it changes or is taken in, is not
// written over by MirrorSavedObjects with the library's older source in the second that its object was stored.
void NoteSourceTakenIn(const std::wstring& path, bool taken);

// Compiles the objects of a library, given those just imported into it; answers those that did not compile.
using CompileStep = std::function<std::vector<std::wstring>(const std::vector<std::wstring>& imported)>;

// Libraries take in the object sources of their folders: those that changed are imported, those that went are
// deleted. A source in conflict is left out until it is resolved. False when a file or the library could not be
// written, each such path given to failed, or when an object did not compile in the compile step.
bool ImportLibrarySources(const std::wstring& library, const std::wstring& workspaceFolder,
                          const std::function<void(const std::wstring&)>& failed = {},
                          std::vector<std::wstring>* written = nullptr,
                          const std::function<void(const std::wstring&)>& progress = {},
                          const CompileStep& compile = {});

// Objects whose sources source control wrote into a library, from any thread: the tree's thread compiles them
// (CompileImportedEntries), so that what runs is what the sources say.
void QueueImportedEntries(const std::wstring& library, const std::vector<std::wstring>& entries);
constexpr UINT kSccCompileEntries = WM_APP + 5;
void CompileImportedEntries(RuntimeContext* context);
// On the tree's thread, once the workspace that holds the library is open: the objects imported into it, those still
// waiting, and those that have no compiled form yet are compiled now. Answers the sources that did not compile; they
// stay in the library.
std::vector<std::wstring> CompileLibraryEntries(RuntimeContext* context, const std::wstring& library,
                                                const std::vector<std::wstring>& imported);

} // namespace kz
