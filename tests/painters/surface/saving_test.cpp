/*
 * Saves windows in different ways and compares the source in the library with the edits made in
 * the painter. A save that succeeds must write what was read plus the changes, and one that is
 * refused must leave both the library and the edits alone. The refused cases therefore check two
 * things: the stored source is still the earlier text, and the title still has the star of unsaved
 * work. Source reads what is stored at that moment, so it has to be called before a save to get
 * the earlier text.
 */
#include "kz/devservices/application.h"
#include "kz/shell/context.h"
#include "kz/shell/util.h"
#include "platform/library/dialog_ids.h"
#include "support/file.h"
#include "support/library.h"
#include "tests/painters/surface/surface_fixture.h"

namespace kz::test {
namespace {

class SurfaceSaving : public SurfaceTest {
protected:
    // A scripted copy of w_main whose button now reads `text`. Gives its painter and the source it was stored with.
    std::pair<PainterDriver, std::wstring> OpenAndRetitle(const std::wstring& name, const std::wstring& text)
    {
        const PainterDriver painter = OpenScripted(name);
        // This is read before the edit and nothing is saved here, so the painter comes back with
        // unsaved work. Callers compare the library with this text to prove that an action stored
        // nothing.
        const std::wstring stored = Source(name);
        painter.ClickSurface(kButton);
        painter.SetProperty(L"Text", text);
        return {painter, stored};
    }
};

TEST_F(SurfaceSaving, ReopeningAndSavingChangesNothing)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    painter.Command(cmd::Save);
    PainterDriver::AnswerSaveDialog(L"w_stable");
    const std::wstring first = Source(L"w_stable");
    EXPECT_CONTAINS(first, L"type cb_3 from commandbutton within w_stable");
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_stable");
    EXPECT_EQ(UndoText(), L"Can't &Undo");
    reopened.ClickSurface({40, 28});
    // The two keys undo each other's effect, so the window has been handled but ends as it began.
    // The save must then give the first source to the character.
    Press(VK_RIGHT);
    Press(VK_LEFT);
    EXPECT_EQ(Save(L"w_stable"), first);
}

TEST_F(SurfaceSaving, EscapedCharactersOfValuesAndDescriptorsComeBackAsTheyWere)
{
    constexpr wchar_t kDescriptor[] = LR"( descriptor "note" = "say ~"hi~"~t~~" )";
    constexpr wchar_t kTag[] = LR"(Tag = "page~fbreak~r~n~'~"~~")";
    // The replaced text, a type line followed directly by integer, occurs where the window's
    // values are. The tildes are escapes of the source language and, inside raw strings, reach the
    // file as they stand.
    std::wstring source = ReplaceAll(WindowSource(L"w_marks"), L"from window\ninteger",
                                     std::wstring(L"from window") + kDescriptor + L"\ninteger");
    source = ReplaceAll(source, L"boolean controlmenu", std::wstring(L"string ") + kTag + L"\nboolean controlmenu");
    s_workspace->Write(L"w_marks.srw", source);

    OpenWindow(L"w_marks");
    const std::wstring saved = Save(L"w_marks");
    EXPECT_CONTAINS(saved, std::wstring(L"global type w_marks from window") + kDescriptor + L"\r\n");
    EXPECT_CONTAINS(saved, kTag);
}

TEST_F(SurfaceSaving, EventsArraysAndDatesAreWrittenAsTheyWereRead)
{
    // The uneven spacing in the parameter list is part of the check: the declarations have to be
    // written as they were read and not put together anew.
    constexpr wchar_t kEvents[] = L"event type long ue_count ( integer ai_a,  ref string as_b )\nevent ue_note ( )\n";
    constexpr wchar_t kList[] = L"string Item[] = {\"a~\"b\",\"c\"}\n";
    constexpr wchar_t kDates[] = L"date MaxDate = Date(\"2024-01-31\")\n"
                                 L"datetime Value = DateTime(Date(\"2024-01-31\"), Time(\"10:20:30.000000\"))\n";
    std::wstring source = ReplaceAll(WindowSource(L"w_values"), L"cb_1 cb_1\n",
                                     std::wstring(kEvents) + L"cb_1 cb_1\nlb_1 lb_1\ndp_1 dp_1\n");
    source = ReplaceAll(source, L"end type\nend forward",
                        L"end type\ntype lb_1 from listbox within w_values\nend type\n"
                        L"type dp_1 from datepicker within w_values\nend type\nend forward");
    // The two added controls also have to be created and listed in the array, so that the window
    // is complete and the painter keeps them along with their values.
    source = ReplaceAll(source, L"this.Control[]={this.cb_1}",
                        L"this.lb_1=create lb_1\nthis.dp_1=create dp_1\nthis.Control[]={this.cb_1,&\nthis.lb_1,&\n"
                        L"this.dp_1}");
    source += std::wstring(L"type lb_1 from listbox within w_values\ninteger X = 800\n") + kList
              + L"end type\ntype dp_1 from datepicker within w_values\ninteger X = 800\ninteger Y = 400\n" + kDates
              + L"end type\n";
    s_workspace->Write(L"w_values.srw", source);

    OpenWindow(L"w_values");
    const std::wstring saved = Save(L"w_values");
    // The source was written with bare line feeds and is saved with carriage returns as well, so
    // the expected lines are converted before they are looked for.
    for (const wchar_t* lines : {kEvents, kList, kDates})
        EXPECT_CONTAINS(saved, ReplaceAll(lines, L"\n", L"\r\n"));
}

TEST_F(SurfaceSaving, TheProfileMayNameAFileThatGetsACopyOfTheSource)
{
    const std::wstring copy = ide.Folder().Path(L"source-copy.txt");
    const auto copyTo = [&](const std::wstring& path) {
        ide.Run([&](tagThis* context) { KZ_UtilPutProfStr(context, L"Window", L"debug", path.c_str()); });
    };
    copyTo(copy);
    OpenScripted(L"w_copied");
    const std::wstring saved = Save(L"w_copied");
    // The entry is cleared as soon as the save is done and before the first assertion that can
    // leave the test, so later saves write no copy.
    copyTo(L"");

    std::string bytes;
    ASSERT_EQ(LoadFile(copy, bytes), S_OK);
    // The copy holds UTF-16 text, two bytes a character, so the length is halved. The bytes are
    // copied over because a char buffer need not be aligned for wide characters.
    std::wstring copied(bytes.size() / sizeof(wchar_t), L'\0');
    memcpy(copied.data(), bytes.data(), copied.size() * sizeof(wchar_t));
    EXPECT_CONTAINS(copied, L"global type w_copied from window\r\nend type\r\n");
    EXPECT_CONTAINS(copied, Declaration(saved, L"cb_1"));
}

TEST_F(SurfaceSaving, ADescendantStoresOnlyWhatItChanges)
{
    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_main");
    const PainterDriver painter(ide, L"inherited from w_main");
    painter.ClickSurface(kButton);
    // An inherited control cannot be deleted by its descendant. The button stays and stays
    // selected, which is why the text set next still goes to cb_1.
    painter.Command(cmd::Delete);
    painter.SetProperty(L"Text", L"Pull");
    painter.Place(cmd::ToolCommandButton, {16, 120});

    const std::wstring source = SaveAs(L"w_child");
    // The declaration is compared whole: the reference to the ancestor's control and the changed
    // text, with no position or size, since those are still the ancestor's.
    EXPECT_EQ(Declaration(source, L"cb_1"), L"type cb_1 from w_main`cb_1 within w_child\r\nstring Text = \"Pull\"\r\n");
    EXPECT_CONTAINS(source, L"call super::create");
    EXPECT_CONTAINS(Declaration(source, L"cb_2"), L"from commandbutton within w_child");
    painter.Close();
    // Two buttons are the inherited one and the one added here, so the deletion above has left no
    // trace in what was stored either.
    EXPECT_EQ(OpenWindow(L"w_child").Surface().AllOfClass(WC_BUTTONW).size(), 2u);
}

TEST_F(SurfaceSaving, ADescendantOfAnOpenWindowIsRefused)
{
    s_workspace->Write(L"w_heir.srw", DescendantWindowSource(L"w_heir", L"w_main"));
    OpenWindow();
    Launch(cmd::WindowPainter, EntryAction::Open, L"w_heir");
    AnswerDialog(L"is already open in another Window Painter");
    EXPECT_BECOMES(ide.Sheets().size(), 1u);
}

TEST_F(SurfaceSaving, ControlsTheAncestorLostAreDroppedAndTheWindowIsLeftToSave)
{
    // Renaming the control in the descendant's source makes it refer to a cb_9 that w_main does
    // not have, the same state as if the ancestor had lost it.
    s_workspace->Write(L"w_orphan.srw", ReplaceAll(DescendantWindowSource(L"w_orphan", L"w_main"), L"cb_1", L"cb_9"));
    Launch(cmd::WindowPainter, EntryAction::Open, L"w_orphan");
    AnswerDialog(L"deleted from its ancestor");
    const PainterDriver painter(ide, L"w_orphan");
    painter.Command(cmd::CloseSheet);
    // Nothing has been edited since opening, yet closing asks. Dropping the lost control counts as
    // a change, so the user decides whether the library loses it too.
    AnswerDialog(L"Save changes to", L"Yes");
    EXPECT_EVENTUALLY(!IsWindow(painter.Sheet()));
    EXPECT_EQ(Source(L"w_orphan").find(L"cb_9"), std::wstring::npos);
}

TEST_F(SurfaceSaving, AnMdiFrameNeedsAMenuAndGetsAClient)
{
    s_workspace->Write(L"m_frame.srm", L"forward\nglobal type m_frame from menu\nend type\nend forward\n\n"
                                       L"global type m_frame from menu\nend type\nglobal m_frame m_frame\n");
    const PainterDriver painter = NewWindow();
    painter.SetProperty(L"WindowType", L"mdi!");
    painter.Command(cmd::Save);
    AnswerDialog(L"A menu is required for all MDI frame windows.");

    painter.SetProperty(L"MenuName", L"m_frame");
    EXPECT_CONTAINS(SaveAs(L"w_frame"), L"type mdi_1 from mdiclient within w_frame");
    painter.Close();
    OpenWindow(L"w_frame");
    // The client written by the first save must be recognised when the window is read and written
    // again under the new name, without anyone placing it.
    EXPECT_CONTAINS(SaveAs(L"w_frame_copy"), L"type mdi_1 from mdiclient within w_frame_copy");
}

TEST_F(SurfaceSaving, EditsGoOnUnderTheNameOfASaveAs)
{
    const auto [painter, original] = OpenAndRetitle(L"w_old_name", L"First");
    SaveAs(L"w_new_name");
    // The edit made after the save-as has to go to the new window. The later checks look for both
    // edits and the script there, and for the old window exactly as it was stored.
    painter.ClickSurface(kButton);
    painter.SetProperty(L"Tag", L"second");

    const std::wstring source = Save(L"w_new_name");
    for (const wchar_t* part : {L"Text = \"First\"", L"Tag = \"second\"", L"Visible = false"})
        EXPECT_CONTAINS(source, part);
    EXPECT_EQ(source.find(L"w_old_name"), source.npos);
    EXPECT_EQ(Source(L"w_old_name"), original);
}

TEST_F(SurfaceSaving, ASaveAsIntoAnotherLibraryGoesOnThereAndLeavesTheFirstAlone)
{
    const std::wstring first = s_workspace->LibraryPath();
    const std::wstring second = ide.Folder().Path(L"second.kzl");
    shr_LibCreate(nullptr, second.c_str(), L"");
    const auto useLibraries = [&](const std::wstring& list) {
        ide.Run([&](tagThis*) {
            // The library list belongs to the application's context, not to the shell's.
            tagThis* context = KZ_GetKzThis();
            // Both libraries are on the list while the first remains the default, so the second is
            // used only because it is chosen in the dialog. The application's name stays the same.
            dev_LibListSet(context, first.c_str(), L"sample", list.c_str(), FALSE);
            dev_SetDefaultLibrary(context, first.c_str());
        });
    };
    const auto sourceIn = [&](const std::wstring& library, const std::wstring& window) {
        ide.Settle();
        std::wstring source;
        // This reads a given library directly, whichever one is the default. The string starts
        // empty and stays so when there is no such entry, which is how the absence of w_moved in
        // the first library is shown.
        Library(library, LibMode::Read).ReadSource(window + L".srw", source);
        return source;
    };
    useLibraries(first + L";" + second + L";");

    const auto [painter, original] = OpenAndRetitle(L"w_mover", L"Moved");
    painter.Command(cmd::SaveWindowAs);
    const Control dialog = WaitForDialog(L"Comments:");
    const Control libraries = dialog.Item(object_list::Libraries);
    for (const std::wstring& library : libraries.Items()) {
        // The list shows paths, so the row is found by a part of the name and not by its position.
        if (library.find(L"second") != library.npos)
            libraries.Select(library);
    }
    dialog.Item(object_list::Name).SetText(L"w_moved");
    dialog.Push(L"OK");
    ide.Sheet(L"w_moved");
    EXPECT_CONTAINS(painter.Sheet().Text(), second);

    painter.ClickSurface(kButton);
    painter.SetProperty(L"Tag", L"there");
    // This save asks for no name or library. It must go to the second library, where the painter
    // now belongs, and not back to the default one.
    ide.Command(cmd::Save);
    const std::wstring moved = sourceIn(second, L"w_moved");
    EXPECT_CONTAINS(moved, L"Text = \"Moved\"");
    EXPECT_CONTAINS(moved, L"Tag = \"there\"");
    EXPECT_EQ(sourceIn(first, L"w_moved"), L"");
    EXPECT_EQ(Source(L"w_mover"), original);

    // The painter is working in the second library, so it is closed before that library is taken
    // off the list.
    painter.Close();
    useLibraries(first + L";");
}

TEST_F(SurfaceSaving, ANameTakenByAControlOrTheAncestorIsRefused)
{
    const PainterDriver painter = OpenScripted(L"w_naming");
    // cb_1 is a control on the window and Window is its ancestor in other capitals, so names are
    // compared without regard to case. The message shows the name in lower case, hence the
    // ToLower.
    for (const wchar_t* name : {L"cb_1", L"Window"}) {
        painter.Command(cmd::SaveWindowAs);
        PainterDriver::AnswerSaveDialog(name);
        AnswerDialog(Format(L"'%s' is an invalid object name.", ToLower(name)));
    }
    EXPECT_CONTAINS(painter.Sheet().Text(), L"w_naming (");
    EXPECT_EQ(Source(L"cb_1"), L"");
}

TEST_F(SurfaceSaving, ASaveAsOverAWindowOpenElsewhereIsRefused)
{
    OpenWindow();
    const auto [painter, stored] = OpenAndRetitle(L"w_second", L"Second");
    painter.Command(cmd::SaveWindowAs);
    PainterDriver::AnswerSaveDialog(L"w_main");
    // Agreeing to replace is not enough: the refusal comes after the answer, because w_main is
    // open in the first painter.
    AnswerDialog(L"Do you want to replace it?", L"Yes");
    AnswerDialog(L"Window w_main, or one of its ancestors or descendants, is already open in another Window Painter");

    EXPECT_CONTAINS(painter.Sheet().Text(), L"w_second *");
    EXPECT_EQ(Source(L"w_main").find(L"Second"), std::wstring::npos);
    EXPECT_EQ(Source(L"w_second"), stored);
}

TEST_F(SurfaceSaving, ASaveAsThatDoesNotCompileLeavesEverythingAsItWas)
{
    // The script cannot compile once the window has another name.
    s_workspace->Write(L"w_fragile.srw",
                       WindowSource(L"w_fragile", L"", L"event clicked;w_fragile lw\nlw = parent\nend event\n"));
    const PainterDriver painter = OpenWindow(L"w_fragile");
    const std::wstring original = Source(L"w_fragile");
    painter.Place(cmd::ToolCheckBox, {16, 120});
    painter.Command(cmd::SaveWindowAs);
    painter.AnswerSaveDialog(L"w_broken");

    // The status text returns to Ready when the attempt is over. Reading the library earlier could
    // find it untouched merely because nothing had been tried yet.
    EXPECT_BECOMES(ide.Frame().OfClass(L"KZHELP170").Text(), L"Ready");
    EXPECT_EQ(Source(L"w_broken"), L"");
    EXPECT_EQ(Source(L"w_fragile"), original);
    EXPECT_CONTAINS(painter.Sheet().Text(), L"w_fragile *");
    // After the failure the painter must still go by its old name, so the plain save compiles
    // again and stores the check box placed before the attempt.
    EXPECT_CONTAINS(Save(L"w_fragile"), L"type cbx_1 from checkbox within w_fragile");
}

TEST_F(SurfaceSaving, APreviewRunsTheEditsWithoutStoringThem)
{
    const auto [painter, stored] = OpenAndRetitle(L"w_shown", L"Previewed");
    painter.Command(cmd::Preview);

    const Control running = WaitForWindow(L"Sample window");
    // The running window shows the new text while the library still has the old one, so the
    // preview works from the painter's state and not from the stored source.
    EXPECT_EQ(running.OfClass(WC_BUTTONW).Text(), L"Previewed");
    running.Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsWindow(running));
    EXPECT_EQ(Source(L"w_shown"), stored);
    EXPECT_CONTAINS(painter.Sheet().Text(), L"w_shown *");
}

TEST_F(SurfaceSaving, ALibraryThatCannotBeWrittenIsReportedAndCostsNoWork)
{
    const PainterDriver painter = OpenScripted(L"w_locked");
    const std::wstring library = s_workspace->LibraryPath();
    painter.Place(cmd::ToolCheckBox, {16, 120});
    const auto saveIsRefused = [&] {
        painter.Command(cmd::Save);
        AnswerDialog(L"Save of object failed.");
    };

    // The library fails in two ways, first by being read-only and then by not being there. Each is
    // reversed before the next step, so each refusal has one cause and the last save finds a
    // library it can write.
    SetFileAttributesW(library.c_str(), FILE_ATTRIBUTE_READONLY);
    saveIsRefused();
    SetFileAttributesW(library.c_str(), FILE_ATTRIBUTE_NORMAL);

    MoveFileW(library.c_str(), (library + L".away").c_str());
    saveIsRefused();
    MoveFileW((library + L".away").c_str(), library.c_str());

    EXPECT_CONTAINS(painter.Sheet().Text(), L"w_locked *");
    // The work has survived two failed saves: the check box added before them and the script the
    // window came with are both stored now.
    const std::wstring source = Save(L"w_locked");
    EXPECT_CONTAINS(source, L"type cbx_1 from checkbox");
    EXPECT_CONTAINS(source, L"Visible = false");
}

} // namespace
} // namespace kz::test
