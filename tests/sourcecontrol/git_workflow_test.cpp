// A developer puts his workspace under Git from the IDE and works on it there.

#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "platform/vcsclient/runner/program_runner.h"
#include "support/file.h"
#include "support/path.h"
#include "tests/harness/sample_workspace.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

constexpr int kOk = IDOK;

std::string Git(const std::wstring& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "git");
    const auto result = vcs::RunProgram({arguments, folder});
    return result.Succeeded() ? result.output : std::string();
}

std::wstring RegistryText(const std::wstring& key, const wchar_t* name)
{
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size);
    return buffer;
}

HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        ResetSettings();
        const SampleWorkspace sample(ide.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        sample.Write(L"w_help.srw", WindowSource(L"w_help"));
        return sample.Arguments();
    });
}

void TypeInto(const Control& dialog, int id, const std::wstring& text)
{
    dialog.Item(id).Click();
    Press('A', {VK_CONTROL});
    Type(text);
}

class GitWorkflow : public testing::Test {
protected:
    // As the system tree's menus ask.
    void Request(uint32_t command, const std::wstring& path = L"") const
    {
        ide.Begin([command, path](tagThis* context) {
            RequestHandle(path.empty() ? nullptr : const_cast<wchar_t*>(path.c_str()), context->services, command);
        });
    }
    std::wstring Path(const std::wstring& name) const { return ide.Folder().Path(name); }
    std::wstring Source(const std::wstring& name) const { return Path(L"ws_objects\\sample.kzl.src\\" + name); }

    HostedIde& ide = TheIde();
};

TEST_F(GitWorkflow, AddingTheWorkspaceMakesOneCommitOfItsObjectSources)
{
    Request(kz::scc::kCommandAddWorkspace);
    const Control provider = WaitForDialog(L"Keep the workspace in:");
    EXPECT_TRUE(provider.Item(101).IsChecked());
    SaveScreenshot(L"GitWorkflow.Provider");
    provider.Item(kOk).Click();

    const Control author = WaitForDialog(L"E-mail:");
    TypeInto(author, 107, L"Ann Example");
    TypeInto(author, 108, L"ann@example.org");
    author.Item(kOk).Click();

    const Control selection = WaitForDialog(L"Tick the files to include.");
    const Control tree = selection.Item(112);
    EXPECT_NE(std::ranges::count(tree.Items(), L"w_main.srw"), 0);
    EXPECT_NE(std::ranges::count(tree.Items(), L"sample.kzg"), 0);
    TypeInto(selection, 111, L"The first objects");
    SaveScreenshot(L"GitWorkflow.Selection");
    selection.Item(kOk).Click();

    WaitFor(L"the first commit", [&] { return !Git(Path(L""), {"log", "--format=%s"}).empty(); });
    EXPECT_EQ(Git(Path(L""), {"log", "--format=%s|%an"}), "The first objects|Ann Example\n");
    const std::string tracked = Git(Path(L""), {"ls-files"});
    for (const char* file :
         {"ws_objects/sample.kzl.src/w_main.srw", "ws_objects/sample.kzl.src/sample.kzg", "sample.kzw", "sample.kzt"})
        EXPECT_NE(tracked.find(file), std::string::npos) << file << " in\n" << tracked;
    EXPECT_EQ(tracked.find("sample.kzl\n"), std::string::npos) << "the library file itself stays out";

    std::wstring key = Path(L"sample.kzw");
    std::replace(key.begin(), key.end(), L'\\', L'$');
    key = std::wstring(kProductKey) + L"\\Workspace\\" + key + L"\\SourceControlVersion2";
    WaitFor(L"the settings", [&] { return RegistryText(key, L"Type") == L"Git"; });
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetSourceControlType(), 2);
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 4);
    });
    SaveScreenshot(L"GitWorkflow.Added");
}

} // namespace
} // namespace kz::test
