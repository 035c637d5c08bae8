// The IDE starts on a workspace that is already kept in Git: a change made outside the IDE to the source file of an
// object that a painter shows is offered to that painter, as it is once the workspace is added in the same run.

#include "kz/shared/keys.h"
#include "tests/ide/sourcecontrol/workflow_fixture.h"

namespace kz::test {
namespace {

// The sample workspace, its object sources committed and its settings naming Git, as a first run left it.
HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        const std::wstring arguments = PrepareSampleWorkspace(ide, true);
        const std::wstring root = ide.Folder().Path();
        std::wstring source;
        kz::Library(ide.Folder().Path(L"sample.kzl"), LibMode::Read).ReadSource(L"w_main.srw", source);
        ide.Folder().Write(L"ws_objects\\sample.kzl.src\\w_main.srw", "");
        EXPECT_TRUE(SUCCEEDED(
            SaveTextFile(ide.Folder().Path(L"ws_objects\\sample.kzl.src\\w_main.srw"), source, Encoding::Utf8)));
        Git(root, {"init", "-q"});
        Git(root, {"add", "sample.kzw", "sample.kzt", "ws_objects"});
        Git(root, {"-c", "user.name=Ann", "-c", "user.email=ann@example.org", "commit", "-q", "-m", "workspace"});
        std::wstring name = ide.Folder().Path(L"sample.kzw");
        std::replace(name.begin(), name.end(), L'\\', L'$');
        const Key settings =
            Key::Registry(HKEY_CURRENT_USER,
                          std::wstring(kProductKey) + L"\\Workspace\\" + name + L"\\SourceControlVersion2", KEY_WRITE);
        settings.SetText(L"Type", L"Git");
        settings.SetText(L"Author", L"Ann");
        settings.SetText(L"email", L"ann@example.org");
        return arguments;
    });
}

class StartUnderGit : public Workflow {
protected:
    StartUnderGit() : Workflow(TheIde()) {}
};

TEST_F(StartUnderGit, AnOutsideChangeOfAnOpenObjectsSourceIsOfferedToItsPainter)
{
    WaitForStatus(L"w_main.srw", 4);
    const Control painter = OpenMainWindow();
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(Source(L"w_main.srw"), Stored(L"w_main.srw") + L"// from outside\r\n", Encoding::Utf8)));
    const Control offer = WaitForDialog(L"Do you want to load the updated file now?");
    EXPECT_EQ(offer.Text(), L"File Updated");
    offer.Push(L"&No");
    EXPECT_FALSE(ide.Sheets().empty()) << "the painter stays as it was";
    painter.Post(WM_CLOSE);
    WaitFor(L"the painter to close", [&] { return ide.Sheets().empty(); });
}

} // namespace
} // namespace kz::test
