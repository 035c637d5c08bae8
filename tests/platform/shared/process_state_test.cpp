/*
 * Checks that restoring a saved state brings back the current folder and the error mode, and that
 * null can be passed.
 */
#include "kz/shared/process_state.h"
#include "support/path.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

TEST(ProcessState, ARestoredStatePutsBackTheFolderAndTheErrorMode)
{
    const ScratchFolder scratch;
    const std::wstring before = FullPath(L".");
    const UINT errorMode = GetErrorMode();
    EnvState* state = shr_EnvStateSave();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(SetCurrentDirectoryW(scratch.Path().c_str()));
    // Flips one flag, so the mode differs from the saved one whatever it was before.
    SetErrorMode(errorMode ^ SEM_NOGPFAULTERRORBOX);
    shr_EnvStateRestore(state);
    EXPECT_EQ(FullPath(L"."), before);
    EXPECT_EQ(GetErrorMode(), errorMode);
    shr_EnvStateRestore(nullptr);
}

} // namespace
} // namespace kz::test
