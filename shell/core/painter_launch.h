#pragma once

#include "kz/shell/entry.h"

namespace kz {

// KZ_SysPainterCmd for an entry record that the caller has no further use for, whatever the command.
HWND OpenEntry(tagThis* context, CommandId command, EntryPtr entry);

// An entry record together with its own copy of the argument.
struct EntryCopy {
    explicit EntryCopy(const tagLibEntry& original);
    EntryCopy(const EntryCopy&) = delete;

    std::wstring argument;
    tagLibEntry entry;
};

// Carries out an entry that names a service in place of a painter.
void RunEntryService(tagThis* context, CommandId command, const tagLibEntry& entry);

// Fails when the project was not deployed.
HRESULT KZ_DeployProject(const tagLibEntry& project, tagThis* context);

void KZ_SysRunWindowCommand(tagThis* context);
void KZ_SysRunWindowByName(tagThis* context, const wchar_t* name);

} // namespace kz
