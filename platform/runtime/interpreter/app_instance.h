#pragma once

// An application instance in which forms run in a host's frame: the session's classes over a library list, with a
// window host of its own. An instance of another application than the session's runs it in a session of its own.

#include "kz/runtime/form_run.h"

#include <string>
#include <vector>

namespace kz {

struct WindowHost;

struct AppInstance {
    LONG references = 1;
    RuntimeSession* session = nullptr;
    // Set when the instance runs an application of its own, in a session of its own (`session`).
    bool ownsSession = false;
    HWND owner = nullptr;
    WindowHost* host = nullptr;
    std::wstring application;
    std::vector<std::wstring> libraries;
    bool enabled = false;
    // The form's window while it runs, and the connection that the host gave it last.
    HWND window = nullptr;
    void* connection = nullptr;
};

} // namespace kz
