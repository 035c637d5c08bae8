#pragma once

// The dialogs that lib_RunToolDialog knows. Each returns whether the user completed it.

#include "kz/runtime/context.h"

#include <string>

namespace kz {

struct ToolRequest {
    // The runtime's record of the active target, when there is one.
    RuntimeContext* context;
    HWND owner;
    // What follows the "/" of the dialog's name.
    std::wstring page;
};

bool RunNewApplicationDialog(const ToolRequest& request);
// The new library joins the target's library list; outside the IDE it becomes the one that is worked on.
bool RunNewLibraryDialog(const ToolRequest& request);
// Only creates it. Empty when the user cancels.
std::wstring AskForNewLibrary(RuntimeContext* context, HWND owner);

bool RunTargetProperties(const ToolRequest& request);

// The choosers that a host runs; they answer through the context's answer slot.
struct HostDialog {
    const wchar_t* name;
    bool (*run)(const ToolRequest& request);
};
extern const HostDialog kHostDialogs[7];
bool RunWorkspaceProperties(const ToolRequest& request);

} // namespace kz
