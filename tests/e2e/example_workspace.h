#pragma once

#include "support/file.h"
#include "support/path.h"
#include "tests/harness/ide.h"

namespace kz::test {

// Copies the example that the build made, and returns the path of the copy's workspace.
inline std::wstring CopyExample(const ScratchFolder& folder)
{
    for (const wchar_t* name : {L"orders.kzl", L"orders.kzt", L"orders.kzw"}) {
        std::string bytes;
        EXPECT_EQ(LoadFile(JoinPath(InstallFolder(), L"..\\examples\\") + name, bytes), S_OK);
        folder.Write(name, bytes);
    }
    return folder.Path(L"orders.kzw");
}

// A soak test is short in CI; ./kz soak runs its full length.
inline int Rounds(int inCi, int inFull)
{
    return _wgetenv(L"KZ_SOAK") ? inFull : inCi;
}

} // namespace kz::test
