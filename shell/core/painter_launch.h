#pragma once

#include "kz/shell/entry.h"

namespace kz {

// What a request that makes no window came to, for the callers that tell.
enum class LaunchOutcome {
    Done,        // a window opened, or the service did its work
    Declined,    // the user chose not to go on
    NoWorkspace, // the command works in a target, and no workspace is open: nothing says so
    Failed,      // nothing opened; whatever is said of it has been said
};

// KZ_SysPainterCmd for an entry record that the caller has no further use for, whatever the command.
HWND OpenEntry(tagThis* context, CommandId command, EntryPtr entry, LaunchOutcome* outcome = nullptr);

// An entry record together with its own copy of the argument.
struct EntryCopy {
    explicit EntryCopy(const tagLibEntry& original);
    EntryCopy(const EntryCopy&) = delete;

    std::wstring argument;
    tagLibEntry entry;
};

// The environment that hosts the shell names, in the entry's URL, the libraries that an object or a wizard of the
// data presentation painter is to see; it is given a session for them first.
void TakeHostedLibraryList(tagThis* context, const tagLibEntry& entry);

// Carries out an entry that names a service in place of a painter; false when that could not be done.
bool RunEntryService(tagThis* context, CommandId command, const tagLibEntry& entry);

// Fails when the project was not deployed.
HRESULT KZ_DeployProject(const tagLibEntry& project, tagThis* context);

void KZ_SysRunWindowCommand(tagThis* context);
void KZ_SysRunWindowByName(tagThis* context, const wchar_t* name);

} // namespace kz
