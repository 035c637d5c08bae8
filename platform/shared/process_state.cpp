#include "kz/shared/process_state.h"

#include "support/path.h"

namespace kz {

struct EnvState {
    std::wstring folder;
    UINT errorMode = 0;
};

EnvState* shr_EnvStateSave()
{
    auto* state = new (std::nothrow) EnvState;
    if (state) {
        state->folder = FullPath(L".");
        state->errorMode = GetErrorMode();
    }
    return state;
}

void shr_EnvStateRestore(EnvState* state)
{
    if (!state)
        return;
    const std::unique_ptr<EnvState> owned(state);
    SetCurrentDirectoryW(state->folder.c_str());
    SetErrorMode(state->errorMode);
}

} // namespace kz
