// The sample plug-in in an IDE whose output window the user has not opened yet. Once made, the output window stays
// until the IDE ends, so this case has a program of its own.

#include "kz/shell/docking.h"
#include "kz/shell/frame.h"
#include "support/services.h"
#include "tests/harness/ide.h"
#include "tests/shell/plugins/sample_plugin.h"
#include "tests/shell/workspace/workspace_fixture.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

std::wstring Description(tagThis* root)
{
    BSTR text = nullptr;
    Sample(root)->GetDescription(&text);
    std::wstring description = text ? text : L"";
    SysFreeString(text);
    return description;
}

TEST(SampleWithoutOutputWindow, GreetsInTheStatusBarUntilTheOutputWindowIsOpen)
{
    HostedIde& ide = HostedIde::Shared([](HostedIde& hosted) {
        QuietStartProfile();
        RegisterHostAndSample();
        const SampleWorkspace sample(hosted.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        return sample.Arguments();
    });
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    ide.Run([&](tagThis* root) {
        const auto dock = FindService<IKZ_Dock>(root->services);
        ASSERT_TRUE(dock);
        HWND output = nullptr;
        ASSERT_TRUE(FAILED(dock->GetDockedWindow(dock::Output, &output))) << "the output window was made at the start";
        const std::wstring greeting =
            std::wstring(L"Hello from the sample tools component in ") + root->sheetBlock->title;
        const std::unique_ptr<OLECHAR, decltype(&SysFreeString)> text(SysAllocString(L"service"), SysFreeString);

        EXPECT_EQ(Sample(root)->Exec(kToolsHello, text.get(), nullptr), S_OK);
        EXPECT_EQ(status.Text(), greeting);
        EXPECT_TRUE(FAILED(dock->GetDockedWindow(dock::Output, &output))) << "the greeting opened no window";
        EXPECT_TRUE(Contains(Description(root), L"; result " + greeting)) << Description(root);

        // Opened later, the output window takes the next greeting, and the status bar only says that it was given.
        ASSERT_EQ(dock->SetVisible(dock::Output, TRUE), S_OK);
        EXPECT_EQ(Sample(root)->Exec(kToolsHello, text.get(), nullptr), S_OK);
        EXPECT_EQ(status.Text(), L"The sample tools component said hello");
    });
    ide.Settle();
    const std::vector<std::wstring> lines = OutputList(ide).Items();
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::wstring& line) { return Contains(line, L"Hello from"); }), 1)
        << Join(lines, L"\n");
}

} // namespace
} // namespace kz::test
