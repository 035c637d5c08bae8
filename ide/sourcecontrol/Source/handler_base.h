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
// The workspace file of the object's workspace service, or of the shell's.
std::wstring GetWorkspacePath(void* item, void* object);

// Leaves the workspace without a binding: the client and converter go, and the settings are forgotten.
void DetachSourceControl();

// The first file in the folder whose name ends in the suffix (any case); empty when none does.
std::wstring FindFileBySuffix(const std::wstring& folder, const std::wstring& suffix);

// Closes and opens the workspace again, so that the environment shows what changed on disk.
bool ReopenWorkspace(void* item, void* object);

// Has the library manager refresh the marks of the tree.
void RefreshTreeStatus(void* item, void* object);

} // namespace kz::scc
