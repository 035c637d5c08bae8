#pragma once

// A workspace under source control keeps each library as a folder of object source files below "ws_objects":
// W\lib\common.kzl has the folder W\ws_objects\lib\common.kzl.src, which holds one file an object and the list
// of the objects, common.kzg.

#include <string>
#include <vector>

namespace kz::scc {

// Empty when the library lies outside the workspace folder.
std::wstring LibraryToSourceFolder(const std::wstring& library, const std::wstring& workspaceFolder);
// The library of an existing library source folder of the workspace: W\ws_objects\lib\common.kzl.src gives
// W\lib\common.kzl, a folder W\lib\common.kzl.src elsewhere in it gives W\lib\common.kzl. Empty for another folder
// or one outside the workspace folder. Without a workspace folder, that of the open workspace.
std::wstring LibraryPathOfSourceFolder(const std::wstring& folder, const std::wstring& workspaceFolder);
std::wstring LibraryPathOfSourceFolder(const std::wstring& folder);
bool IsKzlSourceFolder(const std::wstring& path);
bool IsKzlFile(const std::wstring& path);
bool IsObjectSourceFile(const std::wstring& path);
// A file name that the workspace keeps under source control: neither a file that is being saved this moment nor a
// target's user options file, which is one developer's own.
bool IsWorkspaceFileName(const std::wstring& name);
// A name that stays inside the folder it is joined to: no path, no drive, no parent.
bool IsPlainFileName(const std::wstring& name);
// The object source file of a library entry: w_main.win gives w_main.srw; empty for a name without a point.
std::wstring ObjectFileNameOfEntry(const std::wstring& entryName);

// Every library source folder below the folder, depth first.
std::vector<std::wstring> SourceFoldersBelow(const std::wstring& folder);

// Walks a workspace folder: every file and folder is collected but the targets' user options files, and each library
// is decomposed into its source folder first, whose files follow it. Library files are collected too when asked for.
std::vector<std::wstring> DecomposeWorkspace(const std::wstring& workspaceFolder, bool withLibraries);

} // namespace kz::scc
