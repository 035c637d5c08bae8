#pragma once

// The test process as an environment that embeds Korvane: its host objects, a top window and a document window, and
// the server registered for the user and created by its ProgID.

#include "examples/embedding/host_objects.h"
#include "support/com_object.h"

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

} // namespace kz::test
