#pragma once

#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "tests/harness/ide.h"

#include <map>
#include <vector>

namespace kz::test {

// A painter that notes what the shell tells it, and answers as the test has arranged. It has the window painter's kind
// and toolbars like its.
struct ProbePainter {
    // On the IDE's thread. Null when the shell refuses.
    static std::shared_ptr<ProbePainter> Open(tagThis* context, const wchar_t* title);

    HWND Sheet() const { return GetParent(window); }

    HWND window = nullptr;
    std::map<UINT, LRESULT> answers;
    bool isDebugger = false;
    bool canSave = true;

    std::map<UINT, int> received;
    std::vector<CommandId> commands;
    // The notifications of its toolbars' controls, with the control's id.
    std::vector<std::pair<CommandId, UINT>> controlNotifications;
    // The commands whose stand-in pictures the shell asked for.
    std::vector<CommandId> pictureRequests;
    StyleBarNotification lastStyle{};
    ToolbarColorChoice lastColor{};
};

// The settings that the suite's shell starts with: two of the five web links, and one that lacks its address.
std::wstring PrepareShell(HostedIde& ide);

// The shell on a thread of this process. Every test leaves it without sheets.
class ShellTest : public testing::Test {
protected:
    void TearDown() override;

    std::shared_ptr<ProbePainter> OpenPainter(const wchar_t* title);
    // Opens painters until their toolbars are more than the shell allows, so that it refuses the next sheet.
    void OpenTooManyToolbars();
    tagThis* Context() const;

    HostedIde& ide = HostedIde::Shared(PrepareShell);

private:
    std::vector<std::shared_ptr<ProbePainter>> m_painters;
};

// Visible or not, at any depth.
int CountWindows(HWND parent);

} // namespace kz::test
