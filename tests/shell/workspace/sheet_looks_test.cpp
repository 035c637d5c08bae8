// How the sheets and dialogs of workspaces and targets look: every page shows all of its texts.

#include "support/key.h"
#include "tests/harness/looks.h"
#include "tests/shell/workspace/workspace_fixture.h"

namespace kz::test {
namespace {

using SheetLooks = WorkspaceFixture;

// Both are reached from the item's menu in the system tree; the target's also from its Library List item.
TEST_F(SheetLooks, ThePropertiesOfTheWorkspaceAndOfATargetShowEveryPage)
{
    ide.Start(sample.Arguments());
    UseMenu(Title(L"sample"), 'P');
    // The target's sheet is also called "Properties of sample", so the workspace's sheet is
    // recognised by a text on it and not by its caption.
    Control sheet = WaitForDialog(L"the checked targets");
    LookAtEveryPage(sheet, L"workspace_properties");
    sheet.Push(L"Cancel");

    const auto useTargetMenu = [&](WORD mnemonic) {
        // The target is the item below the workspace, which has the same text.
        Tree().Select(Title(L"sample"));
        // The keys go to whatever item is selected. The arrow has to come before the menu key, or
        // the workspace's menu would open, and the mnemonic has to come last because it picks from
        // the open menu.
        Press(VK_DOWN);
        Press(VK_APPS);
        Press(mnemonic);
        return WaitForDialog(L"Properties of sample");
    };
    sheet = useTargetMenu('P');
    LookAtEveryPage(sheet, L"target_properties");
    sheet.Push(L"Cancel");

    // It opens on the page where it was left, and on the list from the Library List item.
    sheet = useTargetMenu('P');
    // Looking at every page left the sheet on Deploy, and closing it with Cancel must not lose
    // that.
    EXPECT_EQ(sheet.OfClass(WC_TABCONTROLW).SelectedItem(), L"Deploy");
    sheet.Push(L"Cancel");
    sheet = useTargetMenu('L');
    // Deploy is still the page left last, so this shows that the Library List item overrides the
    // remembered page.
    EXPECT_EQ(sheet.OfClass(WC_TABCONTROLW).SelectedItem(), L"Library List");
    sheet.Push(L"Cancel");
}

TEST_F(SheetLooks, TheNewDialogShowsEveryTabAndWhyAToolCannotBeUsed)
{
    ide.Start(sample.Arguments());
    ide.Command(cmd::New);
    LookAtEveryPage(WaitForDialog(L"Target:"), L"new");
    const Control dialog = ChooseTool(ide, L"Project", L".NET Web Service Wizard");
    // The reason appears in answer to the selection, so the dialog's texts are polled until it is
    // there.
    EXPECT_EVENTUALLY(Contains(dialog.AllText(), L"not valid for the selected target"));
    LookAt(dialog, L"new_refused").Push(L"Cancel");
}

TEST_F(SheetLooks, TheDialogsThatCreateAnApplicationOrALibraryShowTheirTexts)
{
    ide.Start(sample.Arguments());
    // OK in the New dialog only leads on to the tool's own dialog. Cancelling that one creates
    // nothing, so the second half starts from the same workspace.
    ChooseTool(ide, L"Target", L"Application").Push(L"OK");
    LookAt(WaitForDialog(L"Specify New Application and Library"), L"new_application_dialog").Push(L"Cancel");
    ChooseTool(ide, L"Library", L"Library").Push(L"OK");
    LookAt(WaitForDialog(L"New Library"), L"new_library_dialog").Push(L"Cancel");
}

TEST_F(SheetLooks, TheDialogsThatOpenInheritOrRunAnObjectShowTheirTexts)
{
    // All three dialogs carry the text "Objects of Type:", so the name given to each look is what
    // keeps them apart.
    constexpr std::pair<CommandId, const wchar_t*> kDialogs[] = {
        {cmd::Open, L"open"},
        {cmd::Inherit, L"inherit"},
        {cmd::RunPreview, L"run_preview"},
    };
    ide.Start(sample.Arguments());
    for (const auto& [command, name] : kDialogs) {
        ide.Command(command);
        LookAt(WaitForDialog(L"Objects of Type:"), name).Push(L"Cancel");
    }
}

TEST_F(SheetLooks, TheDialogsThatChooseATargetShowTheirTexts)
{
    // A copy of the sample target is enough to give the workspace a second target to choose from.
    ide.Folder().Write(L"other.kzt", ide.Folder().Read(L"sample.kzt"));
    const Key workspace = ReadKeyFile(Path(L"sample.kzw"));
    workspace.Create(L"Targets").SetText(L"1", L"other.kzt");
    // The IDE is a separate process that reads the workspace from disk, so the entry must be in
    // the file before it starts.
    workspace.Flush();
    ide.Start(sample.Arguments());
    ide.Command(cmd::SelectAndRun);
    LookAt(WaitForDialog(L"Select a target"), L"select_target").Push(L"Cancel");

    ChooseTool(ide, L"Target", L"Existing Application").Push(L"OK");
    const Control sheet = WaitForDialog(L"Select Application");
    LookAtEveryPage(sheet, L"select_application");
    // The application is named by the path of its library followed by its own name, as if the
    // library were a folder.
    sheet.OfClass(L"Edit").SetText(Path(L"sample.kzl\\sample"));
    sheet.Push(L"OK");
    LookAt(WaitForDialog(L"Specify Target File"), L"target_file").Push(L"Cancel");
    // Cancelling the target file dialog returns to Select Application, which then needs a Cancel
    // of its own.
    WaitForDialog(L"Select Application").Push(L"Cancel");
}

TEST_F(SheetLooks, TheDialogsOfTargetsThatCannotBeOpenedShowTheirTexts)
{
    const Key workspace = ReadKeyFile(Path(L"sample.kzw"));
    // One target has no file at all and the other has a file that is no target; each kind gets its
    // own dialog.
    workspace.Create(L"Targets").SetText(L"1", L"gone.kzt");
    workspace.Create(L"Targets").SetText(L"2", L"damaged.kzt");
    workspace.Flush();
    ide.Folder().Write(L"damaged.kzt", "not a target");

    ide.Launch(sample.Arguments());
    LookAt(WaitForDialog(L"Targets Not Found"), L"targets_not_found").Push(L"OK");
    LookAt(WaitForDialog(L"Targets That Cannot Be Opened"), L"targets_not_opened").Push(L"OK");
    // The frame is awaited only after both dialogs are answered, because they come up while the
    // workspace is still being opened.
    ide.WaitForFrame();
    EXPECT_BECOMES(ide.Frame().Text(), L"sample - Tamsley Korvane");
}

TEST_F(SheetLooks, TheSheetsOfTheVariantThatWorksOnALibraryShowEveryPage)
{
    sample.Build();
    // The library is named on the command line, so it has to be built before the IDE starts.
    ide.Start(L"-reporting /appname sample /library " + sample.LibraryPath());
    ide.Command(cmd::SelectLibrary);
    Control sheet = WaitForDialog(L"Select Library");
    LookAtEveryPage(sheet, L"select_library");
    sheet.Push(L"Cancel");
    ide.Command(cmd::SystemOptions);
    sheet = WaitForDialog(L"System Options");
    LookAtEveryPage(sheet, L"library_variant_options");
    sheet.Push(L"Cancel");
}

} // namespace
} // namespace kz::test
