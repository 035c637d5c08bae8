#pragma once

#include "kz/shell/context.h"
#include "support/handles.h"

namespace kz {

struct EnvState;
struct PrinterCopy;

// For the length of a run: the painters know of it, the frame is out of the way, and for the application the
// application's folder is current. Afterwards the process and the chosen printer are as they were before.
class RunScope : NonCopyable {
public:
    // A single window runs in the environment's current folder.
    enum class Folder { Current, Application };

    RunScope(tagThis* context, bool minimizeFrame, Folder folder);
    ~RunScope();

    // The runtime's RunFlags.
    static UINT Flags();

private:
    tagThis* m_context;
    EnvState* m_processState;
    PrinterCopy* m_printer;
};

} // namespace kz
