#pragma once

// The test process as an environment that embeds Korvane: its host objects, a top window and a document window, and
// the server registered for the user and created by its ProgID.

#include "examples/embedding/host_objects.h"
#include "support/com_object.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

#include <string>

namespace kz::test {

using embedding::HostShell;
using embedding::HostWindow;

std::wstring ServerPath();
HMODULE LoadedServer();

class PlugOutHost : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Connects a new server object with a new shell.
    void Connect(LONG reporting = 0);
    static int Handle(HWND window) { return static_cast<int>(reinterpret_cast<INT_PTR>(window)); }

    HWND m_top = nullptr;
    HWND m_document = nullptr;
    ComPtr<IKZVSX_PlugOut> m_server;
    ComPtr<HostShell> m_shell;
    ComPtr<HostWindow> m_window;
};

// Handles messages until the queue is empty, as the host's loop would.
void Pump();

// Makes the profile "Plug-out sample" the default, connecting with the ODBC connect string; the second forgets it.
void UseProfile(const std::wstring& connectString);
void ForgetProfile();
// A copy of the sample database in `folder`, as a connect string for the SQLite driver.
std::wstring SampleDatabaseCopy(const ScratchFolder& folder);

} // namespace kz::test
