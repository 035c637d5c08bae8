#include "kz/devservices/view.h"
#include "kz/painters/exports.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/list_controls.h"
#include "kz/shared/memory.h"
#include "kz/shell/messages.h"
#include "kz/shell/util.h"
#include "painters/framework/framework_resources.h"
#include "painters/surface/surface_context.h"
#include "support/encoding.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/painters/painter_fixture.h"

#include <algorithm>
#include <commctrl.h>

namespace kz::test {
namespace {

using WindowPainter = PainterTest;

TEST_F(WindowPainter, ANewWindowWithAButtonIsSavedAndComesBack)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolCommandButton, {40, 40});
    painter.SetProperty(L"Text", L"Say \"hello\"");
    SaveScreenshot(L"window-painter");
    painter.Command(cmd::Save);
    painter.AnswerSaveDialog(L"w_first");
    ide.Sheet(L"w_first");
    const std::wstring saved = Source(L"w_first");
    EXPECT_CONTAINS(saved, L"string Text = \"Say ~\"hello~\"\"");
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_first");
    reopened.ClickSurface({50, 50});
    EXPECT_BECOMES(reopened.Property(L"Text"), L"Say \"hello\"");
    reopened.SetProperty(L"Text", L"Other");
    reopened.SetProperty(L"Text", L"Say \"hello\"");
    reopened.Command(cmd::Save);
    EXPECT_EQ(Source(L"w_first"), saved);
}

// The first window of a class among the descendants of a window.
HWND Descendant(HWND window, const wchar_t* className)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (std::wstring_view(name) == className)
            return child;
        if (const HWND inner = Descendant(child, className))
            return inner;
    }
    return nullptr;
}

// Until something changes there is nothing to save, even for an object that has no name yet.
TEST_F(WindowPainter, SaveIsOfferedOnceTheObjectHasChanged)
{
    const PainterDriver painter = NewWindow();
    EXPECT_EQ(MenuState(cmd::Save) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(MenuState(cmd::Print) & MF_GRAYED, UINT(MF_GRAYED));
    painter.Place(cmd::ToolStaticText, {16, 16});
    EXPECT_EVENTUALLY((MenuState(cmd::Save) & MF_GRAYED) == 0);
    EXPECT_EQ(MenuState(cmd::Print) & MF_GRAYED, 0u);
}

TEST_F(WindowPainter, ARichTextEditIsPlacedAsTheRealControlAndSaved)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolRichTextEdit, {16, 16});
    WaitFor(L"the rich text window on the surface",
            [&] { return Descendant(painter.Surface(), L"KZRTC170") != nullptr; });
    SaveScreenshot(L"window-painter-rich-text");
    painter.Command(cmd::Save);
    painter.AnswerSaveDialog(L"w_letter");
    ide.Sheet(L"w_letter");
    EXPECT_CONTAINS(Source(L"w_letter"), L"richtextedit");
    painter.Close();
}

TEST_F(WindowPainter, ClosingAsksAboutATextThatIsStillBeingTyped)
{
    const PainterDriver painter = OpenWindow();
    painter.GoToProperty(L"Title");
    Type(L"Pending");
    painter.Command(cmd::CloseSheet);
    EXPECT_CONTAINS(AnswerDialog(L"Save changes to", L"Cancel"), L"w_main");
    EXPECT_BECOMES(painter.Property(L"Title"), L"Pending");

    painter.Command(cmd::CloseSheet);
    AnswerDialog(L"Save changes to", L"No");
    EXPECT_EVENTUALLY(!IsWindow(painter.Sheet()));
    EXPECT_CONTAINS(Source(L"w_main"), L"Sample window");
}

// Closing the workspace brings forward only the painters that will ask: one says beforehand whether it would, a text
// still being typed counting as a change, and the one that asks is in front while it asks.
TEST_F(WindowPainter, ClosingTheWorkspaceAsksAChangedWindowInView)
{
    const PainterDriver changed = OpenWindow();
    changed.GoToProperty(L"Title");
    Type(L"Pending");
    EXPECT_EQ(changed.Sheet().Send(msg::ClosesUnasked), 0);
    const PainterDriver unchanged = NewWindow();
    EXPECT_EQ(unchanged.Sheet().Send(msg::ClosesUnasked), 1);
    ASSERT_EQ(GetWindow(GetParent(unchanged.Sheet()), GW_CHILD), HWND(unchanged.Sheet()));

    ide.Command(cmd::CloseWorkspace);
    const Control question = WaitForDialog(L"Save changes to");
    EXPECT_CONTAINS(question.AllText(), L"w_main");
    EXPECT_EQ(GetWindow(GetParent(changed.Sheet()), GW_CHILD), HWND(changed.Sheet()));
    question.Push(L"Cancel");
    EXPECT_BECOMES(ide.Sheets().size(), 2u);
    EXPECT_EQ(changed.Property(L"Title"), L"Pending");
}

TEST_F(WindowPainter, RunningNeedsTheChangesSavedFirst)
{
    s_workspace->Write(L"sample.sra", ApplicationSource(L"event open;Open(w_main)\nend event\n"));
    const PainterDriver painter = OpenWindow();
    painter.SetProperty(L"Title", L"Changed");

    // No keeps the changes in the painter and runs nothing.
    ide.Command(cmd::Run);
    EXPECT_CONTAINS(AnswerDialog(L"Save changes to", L"No"), L".kzl(w_main)?");
    ide.Settle();
    EXPECT_FALSE(IsIconic(ide.Frame()));
    EXPECT_EQ(painter.Property(L"Title"), L"Changed");
    EXPECT_CONTAINS(Source(L"w_main"), L"Sample window");

    // Yes stores them, and the run shows them.
    ide.Command(cmd::Run);
    AnswerDialog(L"Save changes to", L"Yes");
    WaitForWindow(L"Changed").Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
    EXPECT_CONTAINS(Source(L"w_main"), L"Changed");
    painter.SetProperty(L"Title", L"Sample window");
    painter.Command(cmd::Save);
    EXPECT_CONTAINS(Source(L"w_main"), L"Sample window");
    s_workspace->Write(L"sample.sra", ApplicationSource());
}

TEST_F(WindowPainter, InheritingFromAnOpenOrMissingWindowFailsAndOpensNothing)
{
    OpenWindow();
    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_main");
    EXPECT_CONTAINS(AnswerDialog(L"Inherit of w_main failed"), L"Window Painter");
    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_absent");
    EXPECT_CONTAINS(AnswerDialog(L"Inherit of w_absent failed"), L"Object does not exist");
    EXPECT_BECOMES(ide.Sheets().size(), 1u);
}

TEST_F(WindowPainter, ADuplicateIsListedUntilItIsUndoneAndTheLayoutIsKept)
{
    const PainterDriver painter = OpenWindow();
    painter.ClickSurface(kButton);
    painter.Command(cmd::Duplicate);
    EXPECT_EQ(UndoText(), L"&Undo Control Add");
    painter.Command(cmd::ViewControlList);
    const Control list = painter.Pane(L"Control List").OfClass(kSharedListClass);
    EXPECT_EVENTUALLY(std::ranges::count(list.Items(), L"cb_2"));
    SaveScreenshot(L"control-list");
    painter.Command(cmd::Undo);
    EXPECT_EVENTUALLY(!std::ranges::count(list.Items(), L"cb_2"));
    TearDown();

    const PainterDriver reopened = OpenWindow();
    reopened.Pane(L"Control List");
    reopened.Command(cmd::DefaultLayout);
    EXPECT_BECOMES(reopened.Property(L"Title"), L"Sample window");
}

TEST_F(WindowPainter, APaneIsDockedElsewhereClosedAndOpenedAgain)
{
    constexpr int kIntoCaption = 10;
    const PainterDriver painter = OpenWindow();
    const Control layout = painter.Pane(L"Layout"), properties = painter.Pane(L"Properties");
    Drag(properties.ToScreen({60, -kIntoCaption}), {layout.Center().x, ScreenRect(layout).bottom - 5});
    EXPECT_EVENTUALLY(ScreenRect(properties).top > ScreenRect(layout).bottom);
    SaveScreenshot(L"pane-docked-below");

    ClickAt(properties.ToScreen({ClientRect(properties).right - kIntoCaption, -kIntoCaption}));
    EXPECT_EVENTUALLY(!IsWindow(properties));
    painter.Command(cmd::ViewProperties);
    EXPECT_BECOMES(painter.Property(L"Title"), L"Sample window");

    Drag(painter.Pane(L"Properties").ToScreen({60, -kIntoCaption}), ide.Frame().ToScreen({100, 300}));
    EXPECT_TRUE(painter.Sheet().AllOfClass(L"KZPropertiesView").empty());
    SaveScreenshot(L"pane-floating");
    painter.Command(cmd::DefaultLayout);
    EXPECT_BECOMES(painter.Property(L"Title"), L"Sample window");
}

TEST_F(WindowPainter, ClosingOneOfTwoPaintersLeavesTheOtherItsNames)
{
    const PainterDriver other = NewWindow();
    other.Place(cmd::ToolCommandButton, {16, 16});
    const PainterDriver painter = OpenWindow();
    other.Sheet().Post(WM_CLOSE, 1);
    EXPECT_BECOMES(ide.Sheets().size(), 1u);

    painter.ClickSurface(kButton);
    EXPECT_BECOMES(painter.Property(L"Text"), L"Push");
    painter.SetProperty(L"Width", L"123");
    EXPECT_CONTAINS(SaveAs(L"w_named_after_close"), L"integer Width = 123");
}

TEST_F(WindowPainter, AMissingLibraryIsReported)
{
    Launch(cmd::WindowPainter, EntryAction::Open, L"w_main", ide.Folder().Path(L"gone.kzl"));
    EXPECT_CONTAINS(AnswerDialog(L"gone.kzl does not exist."), L"Library ");
    EXPECT_TRUE(ide.Sheets().empty());
}

TEST_F(WindowPainter, AWindowWithARavelinControlAndAGraphOpensSavesAndComesBack)
{
    const std::wstring name = L"w_with_both";
    std::wstring source = WindowSource(name);
    source = ReplaceAll(source, L"commandbutton", L"ravelin");
    source = ReplaceAll(source, L"string text = \"Push\"\n", L"");
    s_workspace->Write(name + L".srw", source);
    const auto shown = [&](const PainterDriver& painter) {
        return painter.Sheet().AllOfClass(kRavelinControlClass).size() == 1
               && painter.Sheet().AllOfClass(kRavelinGraphClass).size() == 1;
    };
    const PainterDriver painter = OpenWindow(name);
    EXPECT_EVENTUALLY(!painter.Sheet().AllOfClass(kRavelinControlClass).empty());
    painter.Place(cmd::ToolGraph, {220, 60});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    painter.SetProperty(L"Title", L"Sales");
    // The graph draws the new title at once.
    EXPECT_EVENTUALLY([&] {
        GraphSettings settings;
        return rve_GraphGetSettings(painter.Sheet().OfClass(kRavelinGraphClass), &settings)
               && settings.title == ControlText(L"Sales");
    }());
    SaveScreenshot(L"window-with-ravelin-control-and-graph");
    painter.Command(cmd::Save);
    const std::wstring saved = Source(name);
    EXPECT_CONTAINS(saved, L"string Title = \"Sales\"");
    painter.Close();

    const PainterDriver reopened = OpenWindow(name);
    EXPECT_EVENTUALLY(shown(reopened));
    reopened.Close();
}

TEST_F(WindowPainter, OpeningAndClosingLeavesNothingBehind)
{
    const auto blocksAfter = [&](int rounds) {
        for (int round = 0; round < rounds; ++round)
            OpenWindow().Close();
        size_t blocks = 0;
        ide.Run([&](tagThis* context) { blocks = shr_HeapBlockCount(context->heap); });
        return blocks;
    };
    const size_t warm = blocksAfter(2);
    EXPECT_EQ(blocksAfter(5), warm);
}

TEST_F(WindowPainter, ANonVisualObjectIsInsertedNamedAndSaved)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::InsertTransaction);
    SaveScreenshot(L"non-visual-list");
    painter.Command(cmd::ViewProperties);
    painter.SetProperty(L"Name", L"cb_1");
    AnswerDialog(L"'cb_1' is a duplicate object name.");
    painter.SetProperty(L"Name", L"tr_orders");
    EXPECT_CONTAINS(SaveAs(L"w_holder"), L"type tr_orders from transaction within w_holder");
}

TEST_F(WindowPainter, AnInheritedNonVisualObjectIsNeitherCutNorDeleted)
{
    const PainterDriver base = NewWindow();
    base.Command(cmd::InsertTransaction);
    SaveAs(L"w_holds_one");
    base.Close();

    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_holds_one");
    const PainterDriver painter(ide, L"inherited from w_holds_one");
    painter.Command(cmd::ViewNonVisualList);
    const Control view = painter.Pane(L"Non-Visual").OfClass(L"CKZWS_View");
    const Control list = view.OfClass(kSharedListClass);
    EXPECT_BECOMES(list.Items().size(), 1u);
    const std::wstring inherited = list.Items().at(0);
    ClickAt(list.ItemPoint(inherited));
    // As the view's context menu sends them, whatever the Edit menu allows.
    for (const CommandId command : {cmd::Cut, cmd::Delete})
        view.Send(WM_COMMAND, command);
    ide.Settle();
    EXPECT_EQ(list.Items(), std::vector<std::wstring>{inherited});
    painter.Command(cmd::DefaultLayout);
}

TEST_F(WindowPainter, AStandardVisualUserObjectIsChosenFromTheControlClasses)
{
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=sv"); });
    const Control dialog = WaitForDialog(L"Select Standard Visual Type");
    EXPECT_EQ(dialog.OfClass(WC_LISTBOXW).Items().size(), 34u);
    dialog.OfClass(WC_LISTBOXW).Select(L"commandbutton");
    dialog.Push(L"OK");
    const PainterDriver painter(ide, L"Untitled");
    SaveScreenshot(L"user-object-painter");
    // Nothing can be placed on a command button, yet Tab Order is offered as in every layout.
    EXPECT_BECOMES(ide.EnabledCommands({cmd::TabOrder, cmd::ToolCommandButton}), (std::vector<bool>{true, false}));
    painter.Command(cmd::SaveObject);
    painter.AnswerSaveDialog(L"u_button");
    ide.Sheet(L"u_button");
    EXPECT_CONTAINS(s_workspace->Read(L"u_button.sru"), L"global type u_button from commandbutton");
}

// A graph that is the whole user object keeps the events that set up its parts.
TEST_F(WindowPainter, AStandardVisualGraphKeepsItsOwnCreateAndDestroyEvents)
{
    const PainterDriver painter = NewStandardVisualUserObject(ide, L"graph");
    painter.Command(cmd::SaveObject);
    painter.AnswerSaveDialog(L"u_chart");
    ide.Sheet(L"u_chart");
    const std::wstring source = s_workspace->Read(L"u_chart.sru");
    EXPECT_CONTAINS(source, L"global type u_chart from graph");
    const size_t create = source.find(L"on u_chart.create");
    ASSERT_NE(create, source.npos);
    EXPECT_CONTAINS(source.substr(create, source.find(L"end on", create) - create),
                    L"TitleDispAttr = create grDispAttr");
    const size_t destroy = source.find(L"on u_chart.destroy");
    ASSERT_NE(destroy, source.npos);
    EXPECT_CONTAINS(source.substr(destroy, source.find(L"end on", destroy) - destroy), L"destroy TitleDispAttr");
}

// A non-visual standard class is chosen from the whole range at first. Asked again of a painter that made one, with
// the painter as its parameter, the dialog leaves out the ORB client.
TEST_F(WindowPainter, AStandardClassIsChosenAndTheDialogReadsItsPainter)
{
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=snv"); });
    const Control first = WaitForDialog(L"Select Standard Class Type");
    const std::vector<std::wstring> all = first.OfClass(WC_LISTBOXW).Items();
    EXPECT_EQ(all.size(), 42u);
    EXPECT_EQ(std::ranges::count(all, L"ocelleorb"), 1);
    first.OfClass(WC_LISTBOXW).Select(L"transaction");
    first.Push(L"OK");
    const PainterDriver painter(ide, L"Untitled");

    SurfaceContext* surface = SurfaceOf(painter).GetSurface();
    const HWND sheet = painter.Sheet();
    ide.Begin([=](tagThis*) {
        const HMODULE painters = GetModuleHandleW(L"kzudo170.dll");
        shr_DialogBoxParam(painters, painter_res::StandardClassDialog, sheet,
                           reinterpret_cast<DLGPROC>(GetProcAddress(painters, "PU_MainNewStdProc")), AsParam(surface));
    });
    const Control again = WaitForDialog(L"Select Standard Class Type");
    const std::vector<std::wstring> offered = again.OfClass(WC_LISTBOXW).Items();
    EXPECT_EQ(offered.size(), 41u);
    EXPECT_EQ(std::ranges::count(offered, L"ocelleorb"), 0);
    again.Push(L"Cancel");
    ide.Settle();
}

// The custom control library is chosen in a plain file dialog with a Help button; the answer is in lower case.
TEST_F(WindowPainter, ACustomControlLibraryIsChosenInLowerCase)
{
    wchar_t module[MAX_PATH] = L"";
    GetModuleFileNameW(GetModuleHandleW(L"kzudo170.dll"), module, MAX_PATH);
    const std::wstring library =
        std::wstring(module).substr(0, std::wstring(module).rfind(L'\\') + 1) + L"KZUDO170.DLL";
    std::wstring chosen = L"-";
    ide.Begin([&](tagThis* context) {
        const auto choose = reinterpret_cast<decltype(&PU_UtilGetDLLName)>(
            GetProcAddress(GetModuleHandleW(L"kzudo170.dll"), "PU_UtilGetDLLName"));
        wchar_t* path = choose(context, context->hwndFrame, nullptr);
        chosen = path ? path : L"";
        shr_MemFree(context->heap, path);
    });
    const Control dialog = WaitForDialog(L"Select Custom Control DLL");
    EXPECT_TRUE(dialog.WithText(L"&Help").IsEnabled());
    constexpr int kFileName = 0x480;
    dialog.Item(kFileName).SetText(library);
    dialog.Push(L"Open");
    EXPECT_BECOMES(chosen, ToLower(library));
}

// Without a chosen object the user object is an empty OLE container; with a chosen control, that control.
TEST_F(WindowPainter, AnOleUserObjectIsTheChosenControlOrAnEmptyContainer)
{
    const auto make = [&](const wchar_t* button, const wchar_t* name) {
        ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=sv"); });
        const Control types = WaitForDialog(L"Select Standard Visual Type");
        types.OfClass(WC_LISTBOXW).Select(L"olecontrol");
        types.Push(L"OK");
        const Control insert = WaitForDialog(L"Insert Object");
        insert.OfClass(WC_LISTBOXW).Select(L"ScriptControl Object");
        insert.Push(button);
        const PainterDriver painter(ide, L"Untitled");
        painter.Command(cmd::SaveObject);
        painter.AnswerSaveDialog(name);
        ide.Sheet(name);
        painter.Close();
        return s_workspace->Read(std::wstring(name) + L".sru");
    };
    EXPECT_CONTAINS(make(L"Cancel", L"u_container"), L"global type u_container from olecontrol");
    EXPECT_CONTAINS(make(L"OK", L"u_scripting"), L"global type u_scripting from olecustomcontrol");
}

TEST_F(WindowPainter, ACustomClassIsSavedAndOpensWithoutALayout)
{
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cnv"); });
    const PainterDriver painter(ide, L"Untitled");
    painter.Command(cmd::SaveObject);
    painter.AnswerSaveDialog(L"n_plain");
    ide.Sheet(L"n_plain");
    painter.Close();

    Launch(cmd::UserObjectPainter, EntryAction::Open, L"n_plain");
    const PainterDriver reopened(ide, L"inherited from nonvisualobject");
    reopened.Pane(L"Script");
    reopened.Pane(L"Properties - n_plain");
}

// The shell registers the built-in assistants, but their library has no create function for them: the item is
// grayed, since choosing it could add nothing, and sent all the same it adds nothing.
TEST_F(WindowPainter, TheValidationItemIsGrayedWhileItsAssistantIsNotInstalled)
{
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cnv"); });
    const PainterDriver painter(ide, L"Untitled");
    EXPECT_EQ(MenuState(cmd::WebServiceAssistant) & (MF_GRAYED | MF_CHECKED), UINT(MF_GRAYED));
    painter.Command(cmd::WebServiceAssistant);
    ide.Settle();
    EXPECT_EQ(MenuState(cmd::WebServiceAssistant) & (MF_GRAYED | MF_CHECKED), UINT(MF_GRAYED));
    EXPECT_EQ(MenuItemText(GetMenu(ide.Frame()), cmd::WebServiceAssistant), L"&.NET Web Service Validation");
}

// Asked for without an entry, the window painter answers its sheet at once and asks which window to open only then;
// cancelled, the empty sheet closes. Its work window carries the window painter's style bit.
TEST_F(WindowPainter, ItsSheetComesFirstAndTheOpenDialogAfter)
{
    HWND sheet = nullptr;
    ide.Run([&](tagThis* context) {
        sheet = KZ_SysPainterCmd(context, cmd::WindowPainter, 0, nullptr);
        EXPECT_TRUE(sheet && IsWindow(sheet));
        EXPECT_NE(GetWindowLongW(PainterWindowOf(Control(sheet)), GWL_STYLE) & 0x8, 0);
    });
    WaitForDialog(L"Select Window").Push(L"Cancel");
    EXPECT_BECOMES(bool(IsWindow(sheet)), false);
}

// A user object entry that asks for neither opening, nor a new nor an inherited object leaves its sheet empty.
TEST_F(WindowPainter, AUserObjectEntryOfAnotherActionOpensNothing)
{
    Launch(cmd::UserObjectPainter, EntryAction::Run, L"w_main");
    EXPECT_BECOMES(ide.Sheets().size(), 1u);
    ide.Settle();
    EXPECT_EQ(SurfaceOf(ide.Sheets().front()).GetMainObject(), nullptr);
}

TEST_F(WindowPainter, TheNewsPageOpensOnceAndIsThenNoLongerNews)
{
    ide.Run([](tagThis* context) { KZ_UtilPutProfStr(context, L"KZ Welcome", L"IsEnable", L"1"); });
    for (int time = 0; time < 2; ++time)
        ide.Begin([](tagThis* context) { KZ_SysPainterCmd(context, cmd::ProductNews, 0, nullptr); });
    EXPECT_BECOMES(ide.Sheets().size(), 1u);
    ide.Run(
        [](tagThis* context) { EXPECT_EQ(KZ_UtilGetProfInt(context, kProfileSection, L"LatestProductNews", 0), 1); });

    // Asked for while it shows maximised, the page is restored to its size.
    const Control news = ide.Sheets().front();
    ide.Run([&](tagThis* context) { SendMessageW(context->hwndClient, WM_MDIMAXIMIZE, AsParam(HWND(news)), 0); });
    ASSERT_TRUE(IsZoomed(news));
    ide.Begin([](tagThis* context) { KZ_SysPainterCmd(context, cmd::ProductNews, 0, nullptr); });
    EXPECT_BECOMES(bool(IsZoomed(news)), false);
    EXPECT_EQ(ide.Sheets().size(), 1u);
    // The page's sheet takes the toolbars of the window painter's.
    SaveScreenshot(L"news_page");
    EXPECT_EQ(news.Text(), L"Latest Product News");
    ide.Run([&](tagThis*) {
        EXPECT_EQ(reinterpret_cast<const tagSheet*>(GetWindowLongPtrW(news, 0))->kind, SheetKind::Window);
    });
}

// Each caller makes an object of its own, which knows only the page that it opened itself; the menu item goes in
// front of About, with a separator, only while the page is enabled.
TEST_F(WindowPainter, EachHolderOfTheNewsPageHasAnObjectOfItsOwn)
{
    const auto create = reinterpret_cast<decltype(&CreateUDOInterface)>(
        GetProcAddress(GetModuleHandleW(L"kzudo170.dll"), "CreateUDOInterface"));
    IIBD* const first = create(0);
    IIBD* const second = create(0x10000);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(create(1), nullptr);
    EXPECT_EQ(second->GetWindow(), nullptr);
    second->Reserved(nullptr, nullptr);

    for (const bool enabled : {false, true}) {
        ide.Run([&](tagThis* context) {
            KZ_UtilPutProfStr(context, L"KZ Welcome", L"IsEnable", enabled ? L"1" : L"0");
            HMENU menu = CreatePopupMenu();
            AppendMenuW(menu, MF_STRING, cmd::About, L"&About");
            HINSTANCE texts = context->resInstance;
            EXPECT_EQ(first->InsertMenuItem(&context, &texts, &menu) != FALSE, enabled);
            EXPECT_EQ(GetMenuItemCount(menu), enabled ? 3 : 1);
            EXPECT_EQ(GetMenuItemID(menu, 0), UINT(enabled ? cmd::ShowProductNews : cmd::About));
            if (enabled) {
                EXPECT_EQ(MenuItemText(menu, cmd::ShowProductNews), L"Latest Product News");
                EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
            }
            DestroyMenu(menu);
        });
    }
}

// A custom visual user object is painted on a surface of its own window style, but enabled where the object is not:
// a disabled surface would take no clicks. The layout keeps where it drew the raised edge round the surface.
TEST_F(WindowPainter, ACustomVisualUserObjectIsPaintedInItsOwnStyleButEnabled)
{
    s_workspace->Write(L"u_styled.sru", L"forward\nglobal type u_styled from userobject\nend type\nend forward\n"
                                        L"global type u_styled from userobject\ninteger width = 400\n"
                                        L"integer height = 300\nboolean enabled = false\nboolean hscrollbar = true\n"
                                        L"boolean border = true\nend type\nglobal u_styled u_styled\n");
    Launch(cmd::UserObjectPainter, EntryAction::Open, L"u_styled");
    const PainterDriver painter(ide, L"u_styled");
    const Control surface = painter.Surface();
    EXPECT_EQ(GetWindowLongW(surface, GWL_STYLE) & (WS_DISABLED | WS_HSCROLL | WS_BORDER), WS_HSCROLL | WS_BORDER);
    EXPECT_EQ(painter.Property(L"Enabled"), L"false");
    ide.Settle();
    ide.Run([&](tagThis*) {
        UpdateWindow(GetParent(surface));
        RECT expected = RectInParent(surface);
        InflateRect(&expected, 2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
        const RECT& frame = SurfaceOf(painter).GetSurface()->windows.frame;
        EXPECT_TRUE(EqualRect(&frame, &expected));
    });
}

// The window frame is added to a window's size when its layout is first shown, not before, and never counts as a
// change; what is saved is the size without it.
TEST_F(WindowPainter, AWindowTakesItsFrameWhenItsLayoutIsFirstShown)
{
    const PainterDriver painter = OpenWindow();
    const int framed = std::stoi(painter.Property(L"Width"));
    ide.Run([&](tagThis*) {
        FindService<IViewService>(SurfaceOf(painter).GetSurface()->services)
            ->LoadLayout(L"KZTV{0 KZTB{1 WSEL{0 }WSFL{0 }0 }70 KZPL{0 0}30 }");
    });
    painter.Close();

    const PainterDriver unframed = OpenWindow();
    const int stored = std::stoi(unframed.Property(L"Width"));
    EXPECT_LT(stored, framed);
    unframed.Command(cmd::ViewLayout);
    EXPECT_BECOMES(std::stoi(unframed.Property(L"Width")), framed);
    ide.Run([&](tagThis*) { EXPECT_FALSE(SurfaceOf(unframed).GetSurface()->document.Modified()); });
    EXPECT_CONTAINS(SaveAs(L"w_framed"), L"integer Width = " + std::to_wstring(stored));
    unframed.Command(cmd::DefaultLayout);
}

// A painter's second menu lists the commands that its keys reach and its menu bar does not offer, so that the
// Keyboard Shortcuts dialog shows them with their keys: the painters with a layout and those without alike.
TEST_F(WindowPainter, TheKeysThatNoMenuOffersAreListedWithTheirShortcuts)
{
    wchar_t name[32];
    GetKeyNameTextW(MAKELONG(0, MapVirtualKeyW(VK_CONTROL, MAPVK_VK_TO_VSC)), name, ARRAYSIZE(name));
    const std::wstring control = name;
    for (const bool visual : {true, false}) {
        SCOPED_TRACE(visual ? "window" : "non-visual user object");
        if (visual)
            OpenWindow();
        else
            ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cnv"); });
        const PainterDriver painter(ide, visual ? L"w_main" : L"Untitled");
        ide.Command(cmd::KeyboardShortcuts);
        const Control dialog = WaitForDialog(L"Keyboard Shortcuts");
        const Control tree = dialog.OfClass(WC_TREEVIEWW);
        tree.Expand(L"Keys");
        tree.Select(L"Go To Prototype [" + control + L"+4]");
        tree.Select(L"Open Object List [" + control + L"+1]");
        tree.Select(L"Cancel [Escape]");
        dialog.Push(L"Cancel");
        painter.Close();
    }
}

} // namespace
} // namespace kz::test
