#pragma once

#include "kz/shell/context.h"
#include "support/handles.h"

#include <string>

namespace kz {

// For the length of a run: the painters know of it, the frame is out of the way, and the application's folder is
// current.
class RunScope : NonCopyable {
public:
    RunScope(tagThis* context, bool minimizeFrame);
    ~RunScope();

    // The runtime's RunFlags.
    static UINT Flags();

private:
    tagThis* m_context;
    std::wstring m_folder;
};

} // namespace kz
