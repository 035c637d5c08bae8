// A newcomer's road from an empty folder to a running program, with nothing but the mouse and the keys.

#include "kz/shared/list_controls.h"
#include "kz/shared/profile.h"
#include "kz/shell/docking.h"
#include "painters/scriptviews/prototype/prototype_fields.h"
#include "support/text.h"
#include "tests/e2e/road_steps.h"
#include "tests/harness/painter_driver.h"
#include "tests/libaccess/kelp.h"

namespace kz::test {
namespace {

// The stages share one IDE and one folder, and each builds on what the earlier ones left there:
// MakeFunction needs s_person, MakeWindow needs f_greet and m_hello, and Restart needs the sheet
// that InheritAndBuild leaves open. They cannot be reordered or run alone.
class Road : public testing::Test {
protected:
    void MakeWorkspaceAndApplication()
    {
        // This comes before the launch, because the start dialog is what the next step waits for.
        shr_ProfilePutString(L"kz", L"StartDialog", nullptr);
        m_ide.Launch();
        WaitForDialog(L"Open an existing workspace").WithText(L"Create a new workspace and target").Click();
        Press(VK_RETURN);
        WaitForDialog(L"New Workspace");
        // The newline acts as Enter and confirms the dialog, here and wherever a typed name ends
        // in one.
        Type(m_ide.Folder().Path(L"hello") + L'\n');
        ChooseTool(L"Target", L"Application");
        WaitForDialog(L"Application Name");
        Type(L"hello\n");
        m_ide.WaitForFrame();
        WaitForItemWith(Tree(), L"hello.kzl");
    }

    void MakeStructure()
    {
        New(L"Structure");
        // Only the field's name is typed, and its type stays as the painter offers it. The
        // window's script later assigns the text of an edit field to it.
        Type(L"name\n");
        SaveAndClose(L"s_person");
    }

    void MakeFunction()
    {
        New(L"Function");
        const Control prototype = m_ide.Sheet().OfClass(L"CKZWS_PrototypeView");
        Overtype(prototype.Item(prototype_field::ReturnType), L"string\t");
        Overtype(prototype.Item(prototype_field::Name), L"f_greet\t");
        // The tab moves on to the next field of the row, where the following line types the
        // argument's name without a click.
        Overtype(prototype.Item(prototype_field::FirstRow + 1), L"s_person\t");
        Type(L"person\n");
        Editor().Click();
        Type(L"return 'Hello, ' + person.name");
        SaveAndClose(L"f_greet");
    }

    void MakeMenu()
    {
        New(L"Menu");
        UseMenu("IU");
        // The ampersands make F and X the access keys, which ExpectGreeting later presses to leave
        // the application.
        Type(L"&File\n");
        UseMenu("IU");
        Type(L"E&xit\n");
        DoubleClickAt(m_ide.Sheet().OfClass(kSharedTreeClass).ItemPoint(L"E&xit"));
        Editor().Click();
        Type(L"Close(ParentWindow)");
        SaveAndClose(L"m_hello");
    }

    void MakeWindow()
    {
        New(L"Window");
        const PainterDriver painter(m_ide);
        // Greet finds the running window by this title.
        painter.SetProperty(L"Title", L"Hello");
        painter.SetProperty(L"MenuName", L"m_hello");
        // The button comes last, so that it is still the selected control when Text is set below.
        const std::pair<const char*, POINT> kControls[] = {{"ICE", {16, 16}}, {"ICL", {16, 64}}, {"ICC", {160, 16}}};
        for (const auto& [menu, place] : kControls) {
            UseMenu(menu);
            painter.ClickSurface(place);
        }
        painter.SetProperty(L"Text", L"Greet");
        SaveScreenshot(L"road_window");

        // The point lies 10 pixels right of and 8 below the place where the button was put, and so
        // inside it; the double-click opens its script.
        DoubleClickAt(painter.Surface().ToScreen({170, 24}));
        // The caret ends below the faulty line, so that only following the message brings it there.
        Type(L"s_person person\nperson.name = sle_1.text\nlb_1.AddItem(f_gret(person))\n// greeted");
        Press('L', {VK_CONTROL});
        const Control errors = m_ide.Sheet().WithText(L"Errors").OfClass(WC_LISTBOXW);
        errors.Select(WaitForItemWith(errors, L"f_gret"));
        SaveScreenshot(L"road_error");
        // Selecting the message has moved the caret to the line with f_gret. Home and Shift+End
        // take in that line alone, so the correct call replaces it and the comment below stays.
        Press(VK_HOME);
        Press(VK_END, {VK_SHIFT});
        Type(L"lb_1.AddItem(f_greet(person))");
        SaveAndClose(L"w_hello");
    }

    void ScriptApplicationAndRun()
    {
        OpenFromTree(L"hello");
        Editor().Click();
        Type(L"Open(w_hello)");
        // No name is passed, because the application object has existed since the target was made
        // and saving it asks for none.
        SaveAndClose();
        Press('R', {VK_CONTROL});
        ExpectGreeting(Greet(L"Ada"), L"Ada");
    }

    void Debug()
    {
        OpenFromTree(L"w_hello");
        DoubleClickAt(PainterDriver(m_ide).Surface().ToScreen({170, 24}));
        RightClickAt(Editor().ToScreen({60, 24}));
        // Up in a menu just opened starts from its end, so the second press lights the last item
        // but one.
        for (const WORD key : {VK_UP, VK_UP, VK_RETURN})
            Press(key);
        Press('W', {VK_CONTROL});

        Press('D', {VK_CONTROL});
        const Control debugger = m_ide.Sheet(L"Debugger");
        Press('T', {VK_CONTROL});
        // The click on Greet runs the script that is to be debugged, so the window is kept here
        // and its greeting is checked only after the program goes on.
        const Control window = Greet(L"Grace");
        Press(VK_F10);
        Press(VK_F8);
        SaveScreenshot(L"road_debugger");
        // Other views may be trees of the same class, so the one wanted is known by the local
        // variable it lists.
        const Control variables = debugger.Find(L"the local variables", [](const Control& view) {
            return view.ClassName() == kSharedTreeClass
                   && Join(view.Items(), L"\n").find(L"s_person person") != std::wstring::npos;
        });
        // Opened as a user would: a click on the variable, then the right arrow.
        variables.Select(WaitForItemWith(variables, L"person"));
        Press(VK_RIGHT);
        WaitForItemWith(variables, L"name = \"Grace\"");
        // Going on hands the keys back to the application's window, with no click needed.
        Press('C', {VK_CONTROL});
        // Focus::Kept leaves out the click into the window, so the menu keys reach the application
        // only if it really got the focus back.
        ExpectGreeting(window, L"Grace", Focus::Kept);
        debugger.Click();
        Press('W', {VK_CONTROL});
        EXPECT_EVENTUALLY(!IsWindow(debugger));
    }

    void InheritAndBuild()
    {
        UseMenu("WL");
        RightClickAt(Tree().ItemPoint(L"w_hello"));
        Press('I');
        PainterDriver(m_ide, L"inherited from w_hello").SetProperty(L"Title", L"Hello again");
        // The sheet is saved but not closed, because Restart expects to find it open again.
        Save(L"w_again");
        UseMenu("UF");
        // The six are hello, s_person, f_greet, m_hello, w_hello and w_again. A stage that adds or
        // drops an object changes this number.
        WaitForItemWith(m_ide.Frame().Item(dock::Output).OfClass(WC_LISTBOXW), L"6 object(s) compiled. Succeeded");
    }

    void Restart()
    {
        // The items are read before the IDE ends, to be compared with those of the new process.
        const Texts tree = Tree().Items();
        UseMenu("FX");
        ASSERT_EQ(m_ide.WaitForExit(), 0u);
        m_ide.Start();
        EXPECT_BECOMES(PainterDriver(m_ide, L"w_again").Property(L"Title"), L"Hello again");
        EXPECT_BECOMES(Tree().Items(), tree);
        // The sheet comes back whole, with none of it under the panes.
        const HWND sheet = m_ide.Sheet(L"w_again");
        RECT bounds{}, area{};
        GetWindowRect(sheet, &bounds);
        GetWindowRect(GetParent(sheet), &area);
        // Both rectangles are in screen coordinates, so their lower edges can be compared
        // directly.
        EXPECT_LE(bounds.bottom, area.bottom);
        ASSERT_EQ(m_ide.Exit(), 0u);
    }

    void BuildAndRunProgram()
    {
        const std::wstring program = m_ide.Folder().Path(L"hello.exe");
        EXPECT_EQ(BuildProgram(m_ide.Folder().Path(L"hello.kzl"), L"hello", program), 0);

        const UniqueHandle process = StartProgram(program, m_ide.Folder().Path());
        ExpectGreeting(Greet(L"Edsger"), L"Edsger");
        // ExpectGreeting has only seen the window go; this checks that the process ends too.
        EXPECT_EQ(WaitForSingleObject(process.get(), kPatienceMs), WAIT_OBJECT_0);
    }

private:
    // The tree is looked up at each call, so it is also found after Restart, when the earlier
    // window no longer exists.
    Control Tree() const { return m_ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW); }
    Control Editor() const { return m_ide.Sheet().OfClass(L"wedit"); }

    void New(const std::wstring& kind) const
    {
        Press('N', {VK_CONTROL});
        ChooseTool(L"KZ Object", kind);
        m_ide.Sheet(kind);
    }

    void OpenFromTree(const std::wstring& name) const
    {
        DoubleClickAt(Tree().ItemPoint(name));
        m_ide.Sheet(name);
    }

    // Only a new object is asked for its name.
    void Save(const std::wstring& name) const
    {
        Press('S', {VK_CONTROL});
        if (name.empty())
            return;
        WaitForDialog(L"Comments:");
        Type(name + L'\n');
        // The name in the tree shows that the object has been stored, and later stages look for it
        // there.
        WaitForItemWith(Tree(), name);
    }

    void SaveAndClose(const std::wstring& name = L"") const
    {
        Save(name);
        Press('W', {VK_CONTROL});
        // This waits until no sheet at all is open, so it can only succeed when the sheet being
        // closed is the last one.
        WaitFor(L"the sheet to close", [this] { return m_ide.Sheets().empty(); });
    }

    // Returns the window without waiting for the greeting, so that Debug can step through the
    // script in between.
    static Control Greet(const std::wstring& name)
    {
        const Control window = WaitForWindow(L"Hello");
        Overtype(window.OfClass(WC_EDITW), name);
        window.WithText(L"Greet").Click();
        return window;
    }

    enum class Focus { Click, Kept };

    // Leaves the application through its menu.
    static void ExpectGreeting(const Control& window, const std::wstring& name, Focus focus = Focus::Click)
    {
        // The list must hold exactly one item, such as "Hello, Ada", so Greet may be called only
        // once for each run of the application.
        EXPECT_BECOMES(window.OfClass(WC_LISTBOXW).Items(), Texts{L"Hello, " + name});
        // The click gives the window the focus, without which Alt+F would go to another window.
        if (focus == Focus::Click)
            window.OfClass(WC_EDITW).Click();
        UseMenu("FX");
        WaitFor(L"the application to end", [&] { return !IsWindow(window); });
    }

    Ide m_ide;
};

TEST_F(Road, FromAnEmptyFolderToARunningProgram)
{
    MakeWorkspaceAndApplication();
    MakeStructure();
    MakeFunction();
    MakeMenu();
    MakeWindow();
    ScriptApplicationAndRun();
    Debug();
    InheritAndBuild();
    Restart();
    BuildAndRunProgram();
}

} // namespace
} // namespace kz::test
