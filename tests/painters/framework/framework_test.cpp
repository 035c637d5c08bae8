// The window painter as the shell and the dock see it: the entry that a sheet shows, the place it is sent to, its
// panes and their windows.

#include "kz/devservices/view.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/list_controls.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/shell/docking.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/exports.h"
#include "painters/framework/painter.h"
#include "painters/function/function_resources.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_events.h"
#include "painters/scriptviews/script_selection.h"
#include "painters/surface/group_save.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/painters/painter_fixture.h"

#include <commctrl.h>

namespace kz::test {
namespace {

constexpr wchar_t kLayoutKey[] = L"Layout\\Default";
constexpr wchar_t kWindowLayout[] = L"Window";

class PainterFramework : public PainterTest {
protected:
    std::wstring StoredLayout()
    {
        std::wstring layout;
        ide.Run([&](tagThis* context) { layout = RegistryText(context, kLayoutKey, kWindowLayout); });
        return layout;
    }

    void StoreLayout(const wchar_t* layout)
    {
        ide.Run([=](tagThis* context) { KZ_UtilPutRegStr(context, kLayoutKey, kWindowLayout, layout); });
    }

    // What the first pane of the sheet's status bar shows: the script's line and column, behind a mark of unsaved text.
    std::wstring PositionText(const PainterDriver& painter)
    {
        std::wstring text;
        ide.Run([&](tagThis*) {
            if (const wchar_t* shown = KZ_GetSheet(painter.Sheet())->microBar->panes[0].text)
                text = shown;
        });
        return text;
    }
};

tagLibEntry Described(const PainterDriver& painter)
{
    tagLibEntry entry{};
    EXPECT_EQ(painter.Sheet().Send(msg::GetEntry, 0, AsParam(&entry)), 1);
    return entry;
}

// An untitled sheet describes itself with an empty name, and says that it shows the entry it described.
TEST_F(PainterFramework, AnUntitledSheetShowsTheEntryItDescribes)
{
    const PainterDriver painter = NewWindow();
    tagLibEntry entry = Described(painter);
    EXPECT_EQ(entry.name[0], L'\0');
    EXPECT_EQ(entry.painterCommand, 1002);
    EXPECT_EQ(painter.Sheet().Send(msg::ShowsEntry, 0, AsParam(&entry)), AsParam(HWND(painter.Sheet())));
    entry.painterCommand = 1022;
    EXPECT_EQ(painter.Sheet().Send(msg::ShowsEntry, 0, AsParam(&entry)), 0);
}

// Every way that a request to open an object ends, the entry record that carried it is freed once: an object opened
// by its URL, an object that is open already, and one that no painter takes.
TEST_F(PainterFramework, NoRequestLeavesItsEntryRecordBehind)
{
    const auto urlOf = [&](CommandId painter, EntryAction action, const wchar_t* name) {
        std::wstring url;
        ide.Run([&](tagThis* context) {
            const EntryPtr entry =
                OwnEntry(context, KZ_EntryCreate(context, painter, action, s_workspace->LibraryPath().c_str(), name));
            wchar_t* text = nullptr;
            ASSERT_EQ(KZ_EntryToURL(context, entry.get(), &text), S_OK);
            url = text;
            shr_MemFree(context->heap, text);
        });
        return url;
    };
    // A new object opens a sheet each time; an object that is open already is shown by its sheet.
    const struct {
        std::wstring url;
        size_t sheetsOfTwo;
    } requests[] = {
        {urlOf(cmd::WindowPainter, EntryAction::Open, L"w_main"), 1},
        {urlOf(cmd::WindowPainter, EntryAction::New, L""), 2},
        {L"userobject://?action=new&udotype=cnv", 2},
        {urlOf(cmd::MenuPainter, EntryAction::New, L""), 2},
        {urlOf(cmd::StructurePainter, EntryAction::New, L""), 2},
        {urlOf(cmd::FunctionPainter, EntryAction::New, L""), 2},
        {urlOf(cmd::ApplicationPainter, EntryAction::Open, L"sample"), 1},
        // The data pipeline painter's library is not there: the request beeps, and the link fails.
        {L"pipeline://?action=new", 0},
    };
    const auto blocks = [&] {
        size_t count = 0;
        ide.Run([&](tagThis*) { count = shr_HeapBlockCount(KZ_GetKzThis()->heap); });
        return count;
    };
    const auto openAndClose = [&](const std::wstring& url, size_t sheets, int times) {
        for (int time = 0; time < times; time++)
            ide.Run([&](tagThis* context) {
                EXPECT_EQ(KZ_Hyperlink(context, url.c_str()), sheets > 0 ? S_OK : E_FAIL) << url;
            });
        EXPECT_BECOMES(ide.Sheets().size(), sheets) << url;
        PainterTest::TearDown();
    };
    // The first round leaves what the painters keep for the rest of the process.
    for (const auto& [url, sheetsOfTwo] : requests)
        openAndClose(url, std::min<size_t>(sheetsOfTwo, 1), 1);
    for (const auto& [url, sheetsOfTwo] : requests) {
        const size_t before = blocks();
        openAndClose(url, sheetsOfTwo, 2);
        EXPECT_EQ(blocks(), before) << url;
    }
}

TEST_F(PainterFramework, TellsTheShellWhatItShowsAndOpensTheScriptItIsSentTo)
{
    s_workspace->Write(L"w_goto.srw", WindowSource(L"w_goto",
                                                   L"forward prototypes\npublic function long of_f ()\nend prototypes\n"
                                                   L"public function long of_f ();return 1\nend function\n",
                                                   L"event clicked;Visible = false\nend event\n"));
    const PainterDriver painter = OpenWindow(L"w_goto");
    const tagLibEntry shown = Described(painter);
    EXPECT_STREQ(shown.name, L"w_goto");
    EXPECT_TRUE(EqualsNoCase(shown.library, s_workspace->LibraryPath()));
    EXPECT_EQ(shown.painterCommand, cmd::WindowPainter);
    EXPECT_EQ(painter.Sheet().Send(msg::GetEntry), 0);
    EXPECT_EQ(painter.Sheet().Send(msg::ShowsEntry), 0);

    tagLibEntry other = shown;
    CopyText(other.name, L"w_main");
    EXPECT_EQ(painter.Sheet().Send(msg::ShowsEntry, 0, AsParam(&other)), 0);
    other = shown;
    other.painterCommand = cmd::UserObjectPainter;
    EXPECT_EQ(painter.Sheet().Send(msg::ShowsEntry, 0, AsParam(&other)), 0);

    std::wstring url = L"window://?entry=W_GOTO&control=cb_1&event=clicked&line=1";
    tagLibEntry sent = shown;
    CopyText(sent.name, L"W_GOTO");
    sent.argument = url.data();
    EXPECT_EQ(painter.Sheet().Send(msg::ShowsEntry, 0, AsParam(&sent)), AsParam(static_cast<HWND>(painter.Sheet())));
    const Control view = painter.Pane(L"Script").ScriptView();
    EXPECT_BECOMES(view.OfClass(L"wedit").Text(), L"Visible = false");
    EXPECT_BECOMES(view.Item(navigation_bar::ObjectList).Text(), L"cb_1");

    // A function goes by its name, a menu item's label only by its whole prototype.
    const auto sendTo = [&](std::wstring location) {
        sent.argument = location.data();
        painter.Sheet().Send(msg::ShowsEntry, 0, AsParam(&sent));
        ide.Settle();
    };
    sendTo(L"window://?entry=W_GOTO&function=x&itemlabel=of_f");
    EXPECT_EQ(view.OfClass(L"wedit").Text(), L"Visible = false");
    sendTo(L"window://?entry=W_GOTO&function=of_f");
    EXPECT_BECOMES(view.OfClass(L"wedit").Text(), L"return 1");
}

// The function painter's toolbar ends with a separator and the Return button's place; the palette of buttons to
// choose from has no separator there. A new function that nothing was typed into has nothing to save yet.
TEST_F(PainterFramework, ANewFunctionHasNothingToSaveAndItsPaletteNoSeparatorBeforeReturn)
{
    Launch(cmd::FunctionPainter, EntryAction::New, L"");
    const Control sheet = ide.Sheet(L"Function");
    EXPECT_EQ(MenuState(cmd::Save) & MF_GRAYED, UINT(MF_GRAYED));
    const Control painter = sheet.Find(L"the painter window",
                                       [](const Control& child) { return child.ClassName().starts_with(L"kzwork"); });
    for (const auto& [kind, count] : {std::pair{toolbar::MainBar, 31}, std::pair{toolbar::Palette, 30}}) {
        WORD commands[kMaxToolbarAnswer]{};
        EXPECT_EQ(painter.Send(msg::ToolbarCommands, kind, reinterpret_cast<LPARAM>(commands)), count) << kind;
        EXPECT_EQ(commands[count - 1], cmd::Placeholder) << kind;
        EXPECT_EQ(commands[count - 2] == cmd::Separator, kind == toolbar::MainBar) << kind;
    }
}

// A function's sheet carries a word of its own; its panes are kept whenever it is asked to close, even when it stays
// open.
TEST_F(PainterFramework, AFunctionsSheetKeepsItsPanesWhenItIsAskedToClose)
{
    ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, kLayoutKey, L"Function", L""); });
    Launch(cmd::FunctionPainter, EntryAction::New, L"");
    const Control sheet = ide.Sheet(L"Function");
    ide.Run([&](tagThis*) { EXPECT_EQ(KZ_GetSheet(sheet)->workDataSize, 5u); });
    sheet.Post(WM_CLOSE);
    AnswerDialog(L"Discard changes and close?", L"&No");
    ide.Settle();
    EXPECT_TRUE(IsWindow(sheet));
    std::wstring layout;
    ide.Run([&](tagThis* context) { layout = RegistryText(context, kLayoutKey, L"Function"); });
    EXPECT_CONTAINS(layout, L"WSS");
}

std::vector<WORD> ToolbarList(const Control& sheet, WPARAM kind)
{
    const Control painter = sheet.Find(L"the painter window",
                                       [](const Control& child) { return child.ClassName().starts_with(L"kzwork"); });
    WORD commands[kMaxToolbarAnswer]{};
    const auto count = static_cast<size_t>(painter.Send(msg::ToolbarCommands, kind, AsParam(commands)));
    return std::vector<WORD>(commands, commands + count);
}

// Names are pasted into, and the event, function and control lists go from, a script: the declarations offer none.
TEST_F(PainterFramework, DeclarationsOfferNoNamesToPasteNorListsToGoFrom)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::EditScript);
    constexpr UINT kFromScripts[] = {cmd::PasteGlobal, cmd::PasteWindow, cmd::PasteObject};
    for (const UINT command : kFromScripts)
        EXPECT_EQ(MenuState(command) & MF_GRAYED, 0u) << command;
    painter.Command(cmd::GoToInstanceVariables);
    ide.Settle();
    for (const UINT command : kFromScripts)
        EXPECT_EQ(MenuState(command) & MF_GRAYED, static_cast<UINT>(MF_GRAYED)) << command;
    EXPECT_EQ(MenuState(cmd::PasteFromFile) & MF_GRAYED, 0u);
}

// The script view describes the script toolbar: its commands, the palette to customise it from, the painter's return
// command for its placeholder, and the painter's commands whose pictures the script's own commands show.
TEST_F(PainterFramework, TheScriptViewDescribesTheScriptToolbar)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::EditScript);
    const Control view = painter.Pane(L"Script").ScriptView();
    const auto describe = [&view](WPARAM kind) {
        WORD commands[kMaxToolbarAnswer]{};
        const auto count = static_cast<size_t>(view.Send(msg::ToolbarCommands, kind, AsParam(commands)));
        return std::vector<WORD>(commands, commands + count);
    };
    constexpr WORD kGap = cmd::Separator;
    EXPECT_EQ(describe(toolbar::MainBar), (std::vector<WORD>{40247, 40236, 40235, 40244, 1330, 1266, kGap, 1268, kGap,
                                                             1270, 1272, kGap, 1324, 1326, 1328, kGap, 1334, kGap, 1}));
    EXPECT_EQ(describe(toolbar::Palette),
              (std::vector<WORD>{40245, 40247, 40236, 40235, 40244, 1330, 1266, kGap, 1268,  kGap, 1270,
                                 1272,  kGap,  1324,  1326,  1328,  kGap, 1334, kGap, 40243, 1}));
    EXPECT_EQ(describe(toolbar::Placeholder), std::vector<WORD>{cmd::ReturnToWindowPainter});
    EXPECT_EQ(describe(3), std::vector<WORD>{});
    const std::pair<UINT, LRESULT> kPictures[] = {{40239, 4028}, {40245, 1438}, {40243, 1322}, {1234, 0}};
    for (const auto& [command, picture] : kPictures)
        EXPECT_EQ(view.Send(msg::ToolbarCommands, toolbar::Picture, command), picture) << command;
}

// The menu's main bar has no control palette; a layout painter's palette offers every control tool, the arrange,
// The menu's main bar has no control palette. Each painter's palette is made of its bars as they are, separators
// kept: its main bar, its print command in a group of its own (an application has none), the script bar, and for a
// painter that lays controls out the control tools, the arranging commands with the colours and borders, and the style
// bar.
TEST_F(PainterFramework, EachPainterListsItsOwnToolbarsAndPalette)
{
    constexpr WORD kGap = 0xFFFF;
    const std::vector<WORD> scriptBar = {1268, kGap, 1270, 1272, kGap, 1324, 1326, 1328, kGap, 1334,
                                         kGap, 1330, 1332, 1276, 1352, 1354, 1356, 1358, 1360, 1362};
    const auto joined = [](std::initializer_list<std::vector<WORD>> parts) {
        std::vector<WORD> all;
        for (const std::vector<WORD>& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };

    Launch(cmd::MenuPainter, EntryAction::New, L"");
    const Control menu = ide.Sheet(L"(Untitled)");
    const std::vector<WORD> menuBar = {40026, kGap,  1260,  1262, 1264, kGap, 1258, 1348,
                                       kGap,  40318, 40016, kGap, 1416, 1456, kGap, 40017};
    EXPECT_EQ(ToolbarList(menu, toolbar::MainBar), menuBar);
    const std::vector<WORD> menuPalette = ToolbarList(menu, toolbar::Palette);
    EXPECT_EQ(menuPalette, joined({menuBar, {kGap, WORD(cmd::PrintMenu), kGap}, scriptBar}));
    EXPECT_EQ(menuPalette.size(), 39u);
    menu.Post(WM_CLOSE, 1);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);

    Launch(cmd::ApplicationPainter, EntryAction::Open, L"sample");
    const Control application = ide.Sheet(L"sample");
    const std::vector<WORD> applicationBar = {2308, kGap, 1260, 1262, 1264, kGap, 1258,
                                              1348, kGap, 1414, 1456, kGap, 2290};
    EXPECT_EQ(ToolbarList(application, toolbar::MainBar), applicationBar);
    const std::vector<WORD> applicationPalette = ToolbarList(application, toolbar::Palette);
    EXPECT_EQ(applicationPalette, joined({applicationBar, scriptBar}));
    EXPECT_EQ(applicationPalette.size(), 33u);
    application.Post(WM_CLOSE, 1);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);

    const PainterDriver window = NewWindow();
    EXPECT_EQ(ToolbarList(window.Sheet(), 2), (std::vector<WORD>{1470, 1472, kGap, 732, kGap, 702, 700, 728}));
    const std::vector<WORD> windowBar = {1452, kGap, 1260, 1262, 1264, kGap, 1258, 1348, kGap,
                                         726,  kGap, 1414, 1456, kGap, 1468, 1814, kGap, 2290};
    EXPECT_EQ(ToolbarList(window.Sheet(), toolbar::MainBar), windowBar);
    std::vector<WORD> tools = {1386};
    for (const CommandId tool : kControlTools)
        tools.push_back(static_cast<WORD>(tool));
    std::vector<WORD> arranging = {1470, 1472};
    for (WORD command = 1774; command <= 1792; command += 2)
        arranging.push_back(command);
    for (const WORD command : {700, 702, 728, 730, 732})
        arranging.push_back(command);
    for (WORD command = 1760; command <= 1772; command += 2)
        arranging.push_back(command);
    const std::vector<WORD> styleBar = {600, 602, 604, 1084, 1086, 1088, kGap, 1092, 1094, 1096};
    const std::vector<WORD> palette = ToolbarList(window.Sheet(), toolbar::Palette);
    EXPECT_EQ(palette, joined({windowBar, {kGap, 1438, kGap}, scriptBar, tools, arranging, styleBar}));
    EXPECT_EQ(palette.size(), 115u);
    window.Close();

    // A visual user object's main bar has no preview, so its palette has one entry fewer than the window's; a
    // non-visual one's bar is the application's, with the user object's print command.
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cv"); });
    const PainterDriver visual(ide, L"Untitled");
    const std::vector<WORD> visualBar = {2308, kGap, 1260, 1262, 1264, kGap, 1258, 1348, kGap,
                                         726,  kGap, 1414, 1456, kGap, 1468, kGap, 2290};
    EXPECT_EQ(ToolbarList(visual.Sheet(), toolbar::MainBar), visualBar);
    const std::vector<WORD> visualPalette = ToolbarList(visual.Sheet(), toolbar::Palette);
    EXPECT_EQ(visualPalette,
              joined({visualBar, {kGap, WORD(cmd::PrintUserObject), kGap}, scriptBar, tools, arranging, styleBar}));
    EXPECT_EQ(visualPalette.size(), 114u);
    visual.Close();

    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cnv"); });
    const PainterDriver nonVisual(ide, L"Untitled");
    EXPECT_EQ(ToolbarList(nonVisual.Sheet(), toolbar::MainBar), applicationBar);
    const std::vector<WORD> nonVisualPalette = ToolbarList(nonVisual.Sheet(), toolbar::Palette);
    EXPECT_EQ(nonVisualPalette, joined({applicationBar, {kGap, WORD(cmd::PrintUserObject), kGap}, scriptBar}));
    EXPECT_EQ(nonVisualPalette.size(), 36u);
    nonVisual.Close();
}

// Custom Colors opens the colour chooser whose custom colours every painter shares; the toolbar's ask of code -1000 is
// answered 1.
TEST_F(PainterFramework, CustomColorsAreChosenForEveryPainter)
{
    const PainterDriver window = NewWindow();
    const HWND painter = PainterWindowOf(window.Sheet());
    ide.Run([&](tagThis*) {
        NMHDR asked{painter, 0, static_cast<UINT>(-1000)};
        EXPECT_EQ(SendMessageW(painter, WM_NOTIFY, 0, AsParam(&asked)), 1);
    });
    ide.Run([](tagThis*) { shr_ProfilePutString(L"Ravelin", L"CustomColors", L"255"); });
    window.Command(cmd::CustomColors);
    WaitForDialog(L"Custom Colors").Push(L"OK");
    ide.Run([](tagThis*) {
        wchar_t kept[256] = L"";
        shr_ProfileGetString(L"Ravelin", L"CustomColors", L"", kept, static_cast<int>(std::size(kept)));
        EXPECT_EQ(Split(kept, L' ').size(), 16u) << kept;
    });
}

// Hears the events of a painter's views, in order, from a set of them.
class HeardEvents : public ComObject<IKZ_Subscriber> {
public:
    explicit HeardEvents(std::vector<EventCode> listened) : m_listened(std::move(listened)) {}
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG*) override
    {
        if (std::ranges::count(m_listened, code))
            heard.push_back(code);
        if (code == event::BeforeSave || code == event::AfterSave)
            saves.push_back(*static_cast<const SaveNotification*>(data));
        return S_OK;
    }
    std::vector<EventCode> heard;
    std::vector<SaveNotification> saves; // of the events before and after a save

private:
    std::vector<EventCode> m_listened;
};

// A function saved already and not changed since is committed as it is, and nothing is written to its library.
TEST_F(PainterFramework, AnUnchangedFunctionIsCommittedButNotWrittenAgain)
{
    s_workspace->Write(L"f_unchanged.srf", L"global type f_unchanged from function_object\nend type\n\n"
                                           L"global function integer f_unchanged ();return 1\nend function\n");
    Launch(cmd::FunctionPainter, EntryAction::Open, L"f_unchanged");
    const Control sheet = ide.Sheet(L"f_unchanged");
    const std::wstring before = Source(L"f_unchanged", L".srf");
    const auto heard = MakeCom<HeardEvents>(
        std::vector<EventCode>{event::CommitPendingEdits, event::BeforeSave, 402, 401, event::AfterSave});
    ide.Run([&](tagThis*) {
        auto* painter =
            dynamic_cast<CKZWS_Painter*>(static_cast<KZWnd*>(GetPropW(PainterWindowOf(sheet), L"PROP_KZWND")));
        ASSERT_NE(painter, nullptr);
        painter->Events().Subscribe(heard.Get());
        SendMessageW(PainterWindowOf(sheet), WM_COMMAND, cmd::Save, 0);
        painter->Events().Unsubscribe(heard.Get());
    });
    EXPECT_EQ(heard->heard,
              (std::vector<EventCode>{event::CommitPendingEdits, event::BeforeSave, 402, 401, event::AfterSave}));
    EXPECT_EQ(Source(L"f_unchanged", L".srf"), before);
    // Only the notice after the save names the group.
    ASSERT_EQ(heard->saves.size(), 2u);
    for (const SaveNotification& save : heard->saves) {
        EXPECT_FALSE(save.isNew);
        EXPECT_FALSE(save.saveAs);
        EXPECT_EQ(std::wstring(save.name), L"f_unchanged");
    }
    EXPECT_EQ(heard->saves[0].group, kNoGroup);
    EXPECT_EQ(heard->saves[1].group, heard->saves[1].classHandle.group);
}

// Save As tells the views when it begins, before the name is asked for, and when it ends, after the function is
// committed under its new name.
TEST_F(PainterFramework, SaveAsOfAFunctionIsAnnouncedAroundTheWholeSave)
{
    s_workspace->Write(L"f_first.srf", L"global type f_first from function_object\nend type\n\n"
                                       L"global function integer f_first ();return 1\nend function\n");
    Launch(cmd::FunctionPainter, EntryAction::Open, L"f_first");
    const Control sheet = ide.Sheet(L"f_first");
    constexpr EventCode kSavingAs = 407;
    const auto heard =
        MakeCom<HeardEvents>(std::vector<EventCode>{event::BeforeSave, kSavingAs, 402, 401, event::AfterSave});
    CKZWS_Painter* painter = nullptr;
    ide.Run([&](tagThis*) {
        painter = dynamic_cast<CKZWS_Painter*>(static_cast<KZWnd*>(GetPropW(PainterWindowOf(sheet), L"PROP_KZWND")));
        ASSERT_NE(painter, nullptr);
        painter->Events().Subscribe(heard.Get());
    });
    PostMessageW(PainterWindowOf(sheet), WM_COMMAND, cmd::SaveFunctionAs, 0);
    PainterDriver::AnswerSaveDialog(L"f_second");
    EXPECT_BECOMES(sheet.Text().starts_with(L"f_second"), true);
    ide.Run([&](tagThis*) { painter->Events().Unsubscribe(heard.Get()); });
    EXPECT_EQ(heard->heard,
              (std::vector<EventCode>{event::BeforeSave, kSavingAs, 402, 401, kSavingAs, event::AfterSave}));
    EXPECT_CONTAINS(Source(L"f_second", L".srf"), L"f_second ();return 1");
}

// A function that something else holds for editing is said to be held; the painter stays, with nothing loaded.
TEST_F(PainterFramework, AFunctionHeldElsewhereLeavesAnEmptyPainter)
{
    s_workspace->Write(L"f_held.srf", L"global type f_held from function_object\nend type\n\n"
                                      L"global function integer f_held ();return 1\nend function\n");
    ClassHandle held;
    ide.Run([&](tagThis*) {
        ASSERT_GE(vm_GroupFindInLibrary(KZ_GetKzThis()->session, L"f_held", s_workspace->LibraryPath().c_str(), &held),
                  0);
        ASSERT_TRUE(vm_GroupOpen(KZ_GetKzThis()->session, held.group, true));
    });
    Launch(cmd::FunctionPainter, EntryAction::Open, L"f_held");
    AnswerDialog(L"Function f_held is already open in another Function Painter and cannot be modified.");
    const Control sheet = ide.Sheet(L"(Untitled)");
    EXPECT_CONTAINS(sheet.Text(), L"- Function");
    ide.Run([&](tagThis*) { vm_GroupClose(KZ_GetKzThis()->session, held.group); });
}

// Answers that the window is the one that hands text over to paste.
class PasteSource : public ComObject<IKZ_Subscriber> {
public:
    explicit PasteSource(HWND window) : m_window(window) {}
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override
    {
        if (code == event::GetPasteSource) {
            *static_cast<HWND*>(data) = m_window;
            *answer = 1;
        }
        if (code == event::PasteText)
            pasted.emplace_back(static_cast<const wchar_t*>(data));
        return S_OK;
    }

    std::vector<std::wstring> pasted;

private:
    HWND m_window;
};

LRESULT CALLBACK RefusesToClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_CLOSE ? 1 : DefWindowProcW(window, message, wParam, lParam);
}

// The window that handed text over to paste is closed with the function; while it refuses, the sheet stays.
TEST_F(PainterFramework, AFunctionStaysOpenWhileTheWindowThatPastesIntoItStays)
{
    s_workspace->Write(L"f_pasted.srf", L"global type f_pasted from function_object\nend type\n\n"
                                        L"global function integer f_pasted ();return 1\nend function\n");
    Launch(cmd::FunctionPainter, EntryAction::Open, L"f_pasted");
    const Control sheet = ide.Sheet(L"f_pasted");
    HWND source = nullptr;
    ComPtr<PasteSource> answers;
    CKZWS_Painter* painter = nullptr;
    ide.Run([&](tagThis*) {
        const WNDCLASSW type{
            .lpfnWndProc = RefusesToClose, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = L"RefusesToClose"};
        RegisterClassW(&type);
        source = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, type.hInstance,
                                 nullptr);
        answers = MakeCom<PasteSource>(source);
        painter = dynamic_cast<CKZWS_Painter*>(static_cast<KZWnd*>(GetPropW(PainterWindowOf(sheet), L"PROP_KZWND")));
        painter->Events().Subscribe(answers.Get());
        SendMessageW(PainterWindowOf(sheet), msg::LinkedSheetText, AsParam(source), 0);
    });
    // Only a reply that is a text is pasted.
    for (const WORD kind : {WORD{0}, start_request::Child}) {
        const tagPDVReply reply{.flags = start_request::Flag, .kind = kind, .text = L"/*handed*/"};
        ide.Run([&](tagThis*) {
            SendMessageW(PainterWindowOf(sheet), msg::LinkedSheetText, AsParam(source), AsParam(&reply));
        });
    }
    EXPECT_EQ(answers->pasted, std::vector<std::wstring>{L"/*handed*/"});
    // Also a close that asks no questions.
    for (const LPARAM forced : {0, 1}) {
        sheet.Post(WM_CLOSE, 0, forced);
        ide.Settle();
        EXPECT_TRUE(IsWindow(sheet)) << forced;
    }
    ide.Run([&](tagThis*) {
        painter->Events().Unsubscribe(answers.Get());
        DestroyWindow(source);
    });
    sheet.Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsWindow(sheet));
}

// Hears the requests that open a script, as the script view reads them.
class ScriptRequests : public ComObject<IKZ_Subscriber> {
public:
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG*) override
    {
        if (code != event::OpenScript)
            return S_OK;
        const auto* request = static_cast<const ScriptSelection*>(data);
        heard.push_back({request->object, request->routine, request->kind, OrEmpty(request->routineText),
                         OrEmpty(request->viewCode), request->scriptKind, OrEmpty(request->libraryPath)});
        return S_OK;
    }

    struct Heard {
        ClassHandle object;
        ScriptIndex routine;
        SectionKind kind;
        std::wstring name, viewCode;
        ScriptKind scriptKind;
        std::wstring library;
    };
    std::vector<Heard> heard;
};

// Panes kept without a script view give way to the default ones, so that the function is shown; the request that
// shows it names the function's class, script, name and library.
TEST_F(PainterFramework, AFunctionIsShownByAFullRequestWhateverPanesWereKept)
{
    s_workspace->Write(L"f_asked.srf", L"global type f_asked from function_object\nend type\n\n"
                                       L"global function integer f_asked ();return 1\nend function\n");
    ide.Run([](tagThis* context) {
        KZ_UtilPutRegStr(context, kLayoutKey, L"Function", L"KZTR{0 KZTB{1 WSV{0 40%40%20 33 33 0 2 1}0 }100 }");
    });
    Launch(cmd::FunctionPainter, EntryAction::Open, L"f_asked");
    const Control sheet = ide.Sheet(L"f_asked");
    EXPECT_EVENTUALLY(std::ranges::any_of(sheet.AllOfClass(L"wedit"),
                                          [](const Control& editor) { return editor.Text() == L"return 1"; }));

    const auto requests = MakeCom<ScriptRequests>();
    ClassHandle function;
    ide.Run([&](tagThis*) {
        const int script =
            vm_GroupFindInLibrary(KZ_GetKzThis()->session, L"f_asked", s_workspace->LibraryPath().c_str(), &function);
        auto* painter =
            dynamic_cast<CKZWS_Painter*>(static_cast<KZWnd*>(GetPropW(PainterWindowOf(sheet), L"PROP_KZWND")));
        ASSERT_NE(painter, nullptr);
        painter->Events().Subscribe(requests.Get());
        // Views made from now on hear after the recorder.
        SendMessageW(PainterWindowOf(sheet), WM_COMMAND, cmd::DefaultLayout, 0);
        std::wstring url = L"function://?entry=f_asked&line=1";
        tagLibEntry entry{.action = EntryAction::Open, .argument = url.data(), .painterCommand = cmd::FunctionPainter};
        CopyText(entry.name, L"f_asked");
        CopyText(entry.library, s_workspace->LibraryPath());
        EXPECT_EQ(SendMessageW(PainterWindowOf(sheet), msg::ShowsEntry, 0, AsParam(&entry)), AsParam(HWND(sheet)));
        painter->Events().Unsubscribe(requests.Get());
        ASSERT_EQ(requests->heard.size(), 1u);
        const ScriptRequests::Heard& heard = requests->heard[0];
        EXPECT_EQ(heard.object, function);
        EXPECT_EQ(heard.routine, script);
        EXPECT_EQ(heard.kind, SectionKind::GlobalFunction);
        EXPECT_EQ(heard.name, L"f_asked");
        EXPECT_EQ(heard.viewCode, L"WSS");
        EXPECT_EQ(heard.scriptKind, ScriptKind::GlobalFunction);
        EXPECT_EQ(heard.library, s_workspace->LibraryPath());
    });
}

// Hears the text that a closing script view hands over, and the text that the painter gives back.
class TextHandover : public ComObject<IKZ_Subscriber> {
public:
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG*) override
    {
        if (code == event::FunctionTextLeft) {
            const auto* handover = static_cast<const FunctionTextHandover*>(data);
            left.emplace_back(handover->taken, OrEmpty(handover->text));
        } else if (code == event::ReplaceFunctionText) {
            const auto* replay = static_cast<const FunctionTextReplay*>(data);
            given.push_back({replay->object, replay->routine, OrEmpty(replay->text)});
        }
        return S_OK;
    }

    struct Given {
        ClassHandle object;
        ScriptIndex routine;
        std::wstring text;
    };
    std::vector<std::pair<LONG, std::wstring>> left;
    std::vector<Given> given;
};

// While the panes change, the painter takes the text of the script view that closes and gives it to the one that shows
// the function afterwards.
TEST_F(PainterFramework, AFunctionsTextIsHandedOnWhenThePanesChange)
{
    s_workspace->Write(L"f_handed.srf", L"global type f_handed from function_object\nend type\n\n"
                                        L"global function integer f_handed ();return 1\nend function\n");
    Launch(cmd::FunctionPainter, EntryAction::Open, L"f_handed");
    const Control sheet = ide.Sheet(L"f_handed");
    const auto editor = [&] {
        for (const Control& shown : sheet.AllOfClass(L"wedit"))
            if (shown.Text().starts_with(L"return 1"))
                return shown;
        return Control();
    };
    EXPECT_EVENTUALLY(HWND(editor()) != nullptr);
    editor().Click();
    Press(VK_END, {VK_CONTROL});
    Type(L" + 1");
    EXPECT_BECOMES(editor().Text(), L"return 1 + 1");
    const auto heard = MakeCom<TextHandover>();
    CKZWS_Painter* painter = nullptr;
    ide.Run([&](tagThis*) {
        painter = dynamic_cast<CKZWS_Painter*>(static_cast<KZWnd*>(GetPropW(PainterWindowOf(sheet), L"PROP_KZWND")));
        ASSERT_NE(painter, nullptr);
        painter->Events().Subscribe(heard.Get());
        SendMessageW(PainterWindowOf(sheet), WM_COMMAND, cmd::DefaultLayout, 0);
        painter->Events().Unsubscribe(heard.Get());
    });
    EXPECT_BECOMES(editor().Text(), L"return 1 + 1");
    ide.Run([&](tagThis*) {
        ClassHandle function;
        const int script =
            vm_GroupFindInLibrary(KZ_GetKzThis()->session, L"f_handed", s_workspace->LibraryPath().c_str(), &function);
        ASSERT_EQ(heard->left.size(), 1u);
        EXPECT_EQ(heard->left[0], (std::pair<LONG, std::wstring>{TRUE, L"return 1 + 1"}));
        ASSERT_EQ(heard->given.size(), 1u);
        EXPECT_EQ(heard->given[0].object, function);
        EXPECT_EQ(heard->given[0].routine, script);
        EXPECT_EQ(heard->given[0].text, L"return 1 + 1");
    });
}

// A close that must not be refused asks nothing; an ending session asks about unsaved changes all the same.
TEST_F(PainterFramework, AFunctionClosedWithoutQuestionsAsksNothing)
{
    s_workspace->Write(L"f_forced.srf", L"global type f_forced from function_object\nend type\n\n"
                                        L"global function integer f_forced ();return 1\nend function\n");
    Launch(cmd::FunctionPainter, EntryAction::Open, L"f_forced");
    const Control sheet = ide.Sheet(L"f_forced");
    EXPECT_EVENTUALLY(std::ranges::any_of(sheet.AllOfClass(L"wedit"),
                                          [](const Control& editor) { return editor.Text() == L"return 1"; }));
    for (const Control& editor : sheet.AllOfClass(L"wedit"))
        if (editor.Text() == L"return 1")
            editor.Click();
    Press(VK_END, {VK_CONTROL});
    Type(L" + 1");
    EXPECT_BECOMES(sheet.Text().find(L"returns integer *") != std::wstring::npos, true);
    sheet.Post(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    AnswerDialog(L"Save changes to", L"Cancel");
    ide.Settle();
    EXPECT_TRUE(IsWindow(sheet));
    sheet.Post(WM_CLOSE, 0, 1);
    EXPECT_EVENTUALLY(!IsWindow(sheet));
    EXPECT_EQ(Source(L"f_forced", L".srf").find(L"+ 1"), std::wstring::npos);
}

// A function's status bar keeps an eighth of its width, less a margin, for the caret's position, and only from four
// units on; the position shown stays through a new layout.
TEST_F(PainterFramework, AFunctionsStatusBarGivesTheCaretAnEighth)
{
    Launch(cmd::FunctionPainter, EntryAction::New, L"");
    const Control sheet = ide.Sheet(L"Function");
    ide.Run([&](tagThis* context) {
        const HWND painter = PainterWindowOf(sheet);
        const auto layOut = [&](int width) {
            SendMessageW(painter, msg::MicroBarLayout, width, 0);
            return KZ_GetSheet(sheet)->microBar;
        };
        const tagMicroBar* narrow = layOut(3);
        EXPECT_EQ(narrow->textWidth, 2);
        EXPECT_EQ(narrow->paneCount, 0);
        layOut(400);
        KZ_MicroBarSetItem(context, painter, 0, L"0007:0003");
        const tagMicroBar* wide = layOut(802);
        EXPECT_EQ(wide->textWidth, 698);
        ASSERT_EQ(wide->paneCount, 1);
        EXPECT_EQ(wide->panes[0].x, 700);
        EXPECT_EQ(wide->panes[0].width, 100);
        EXPECT_EQ(std::wstring(OrEmpty(wide->panes[0].text)), L"0007:0003");
    });
}

TEST_F(PainterFramework, TheStoredPanesAreRestoredAndKept)
{
    StoreLayout(L"KZTV{0 WSL{0 }60 WSCL{0 }40 }");
    const PainterDriver painter = OpenWindow();
    EXPECT_TRUE(painter.Pane(L"Control List").OfClass(kSharedListClass));
    EXPECT_TRUE(painter.Sheet().AllOfClass(L"KZPropertiesView").empty());
    painter.Close();
    EXPECT_CONTAINS(StoredLayout(), L"WSCL");
    EXPECT_EQ(StoredLayout().find(L"KZPL"), std::wstring::npos);

    // Nothing stored, or something the dock can't read, gives the painter's own panes.
    for (const wchar_t* layout : {L"", L"KZTV{0 WSL{"}) {
        StoreLayout(layout);
        const PainterDriver again = OpenWindow();
        EXPECT_EQ(again.Sheet().AllOfClass(L"KZPropertiesView").size(), 1u) << ToUtf8(layout);
        again.Pane(L"Layout");
        again.Close();
    }
    EXPECT_CONTAINS(StoredLayout(), L"KZPL");
}

TEST_F(PainterFramework, AUserObjectDraggedFromTheLibraryTreeIsPlacedWhereItIsDropped)
{
    s_workspace->Write(L"u_dropped.sru", L"forward\nglobal type u_dropped from userobject\nend type\nend forward\n"
                                         L"global type u_dropped from userobject\ninteger width = 800\n"
                                         L"integer height = 400\nend type\nglobal u_dropped u_dropped\n");
    const PainterDriver painter = NewWindow();
    const Control tree = ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
    tree.Expand(L"sample.kzl");
    // The tree reads the library again when it gets the focus.
    ClickAt(tree.ItemPoint(L"sample.kzl"));
    ASSERT_TRUE(Eventually([&] { return std::ranges::count(tree.Items(), L"u_dropped") > 0; }));
    Drag(tree.ItemPoint(L"u_dropped"), painter.Surface().ToScreen({40, 48}));
    SaveScreenshot(L"layout-drop");
    const std::wstring source = SaveAs(L"w_dropped");
    EXPECT_CONTAINS(source, L"type uo_1 from u_dropped within w_dropped");
    EXPECT_CONTAINS(source, L"this.uo_1=create uo_1");
}

// A save stores the script while a list is in front; the position pane must not keep the mark of unsaved text.
TEST_F(PainterFramework, TheScriptsPositionPaneFollowsAScriptSavedWhileAListWasInFront)
{
    s_workspace->Write(L"w_position.srw", WindowSource(L"w_position"));
    const PainterDriver painter = OpenWindow(L"w_position");
    painter.Command(cmd::EditScript);
    painter.Pane(L"Script").OfClass(L"wedit").Click();
    Type(L"integer li_unused\n");
    EXPECT_TRUE(PositionText(painter).starts_with(L"* 0002:")) << PositionText(painter);
    painter.Command(cmd::ViewEventList);
    painter.Command(cmd::Save);
    EXPECT_BECOMES(painter.Sheet().Text().find(L'*'), std::wstring::npos);
    EXPECT_CONTAINS(Source(L"w_position"), L"integer li_unused");
    painter.Command(cmd::ViewScript);
    ide.Settle();
    EXPECT_TRUE(PositionText(painter).starts_with(L"  0002:")) << PositionText(painter);
}

// The mark of unsaved text goes with a save from the menu, the keyboard or the toolbar while the script is in front.
TEST_F(PainterFramework, TheScriptsPositionPaneLosesItsMarkAtASaveFromTheScript)
{
    s_workspace->Write(L"w_marked.srw", WindowSource(L"w_marked"));
    const PainterDriver painter = OpenWindow(L"w_marked");
    painter.Command(cmd::EditScript);
    const std::pair<const wchar_t*, std::function<void()>> saves[] = {
        {L"menu", [&] { painter.Command(cmd::Save); }},
        {L"keys", [&] { Press('S', {VK_CONTROL}); }},
    };
    for (int round = 0; const auto& [how, save] : saves) {
        painter.Pane(L"Script").OfClass(L"wedit").Click();
        Type(Format(L"integer li_unused%d\n", ++round));
        EXPECT_TRUE(PositionText(painter).starts_with(L"* ")) << how << L": " << PositionText(painter);
        save();
        EXPECT_BECOMES(painter.Sheet().Text().find(L'*'), std::wstring::npos);
        ide.Settle();
        EXPECT_TRUE(PositionText(painter).starts_with(L"  ")) << how << L": " << PositionText(painter);
    }
    EXPECT_CONTAINS(Source(L"w_marked"), L"integer li_unused2");
}

// Their toolbar buttons follow the menu items, so both must stand for the script view's paste menus.
TEST_F(PainterFramework, ThePasteSpecialMenusOfTheScriptCanBeChosen)
{
    const PainterDriver painter = OpenWindow();
    for (const UINT command : {cmd::PasteFunction, cmd::PasteSql, cmd::PasteStatement})
        EXPECT_EQ(MenuState(command) & MF_GRAYED, 0u) << command;
    painter.Command(cmd::EditScript);
    painter.Command(cmd::PasteStatement);
    WaitFor(L"the statement menu", [] {
        return std::ranges::any_of(TopLevelWindows(), [](const Control& w) { return w.ClassName() == L"#32768"; });
    });
    Press(VK_ESCAPE);
}

struct MenuItemState {
    UINT state = 0;
    std::wstring text;
};

// Several items of the script's menu at once, with the texts they are given.
std::map<UINT, MenuItemState> ScriptMenu(const Control& editor, const std::vector<UINT>& commands,
                                         const wchar_t* screenshot = nullptr)
{
    RightClickAt(editor.Center());
    Control popup;
    WaitFor(L"the script's menu", [&] {
        for (const Control& window : TopLevelWindows())
            popup = window.ClassName() == L"#32768" ? window : popup;
        return popup != nullptr;
    });
    const auto menu = reinterpret_cast<HMENU>(popup.Send(MN_GETHMENU));
    if (screenshot)
        SaveScreenshot(screenshot);
    std::map<UINT, MenuItemState> items;
    for (const UINT command : commands) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, command, text, 255, MF_BYCOMMAND);
        items[command] = {GetMenuState(menu, command, MF_BYCOMMAND), text};
    }
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    EXPECT_EVENTUALLY(!IsWindow(popup));
    return items;
}

// As the script's context menu shows the item.
UINT ContextMenuState(const Control& editor, UINT command)
{
    return ScriptMenu(editor, {command})[command].state;
}

// The script's own menu offers in the declarations what exists to be pasted, the markers and the auto script, which
// the painter's menus keep for a shown event or function.
TEST_F(PainterFramework, TheScriptsMenuOffersNamesInTheDeclarations)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::EditScript);
    const Control editor = painter.Pane(L"Script").OfClass(L"wedit");
    painter.Command(cmd::GoToInstanceVariables);
    ide.Settle();
    const std::vector<UINT> offered = {cmd::PasteGlobal, cmd::PasteWindow,        cmd::PasteObject,
                                       cmd::NextMarker,  cmd::ActivateAutoScript, cmd::PasteFromFile};
    const auto items = ScriptMenu(editor, offered);
    for (const UINT command : offered)
        EXPECT_EQ(items.at(command).state & (MF_GRAYED | 0x80000000u), 0u) << command;
}

// The script's menu follows the shown script: a descendant's inherited event extends its ancestor's until told
// otherwise and cannot be deleted here, the breakpoint items follow the stop on the caret's line, and the ancestor's
// script, read-only, can be searched and given breakpoints but not changed, and leads nowhere else.
TEST_F(PainterFramework, TheScriptsMenuFollowsTheShownScript)
{
    s_workspace->Write(L"w_heir.srw", DescendantWindowSource(L"w_heir", L"w_main"));
    const PainterDriver painter = OpenWindow(L"w_heir");
    painter.Command(cmd::EditScript);
    const Control view = painter.Pane(L"Script").ScriptView();
    const Control editor = view.OfClass(L"wedit");
    view.Item(navigation_bar::ObjectList).Select(L"cb_1");
    const Control scripts = view.Item(navigation_bar::ScriptList);
    std::wstring clicked;
    WaitFor(L"the clicked event", [&] {
        for (const std::wstring& row : scripts.Items())
            clicked = row.starts_with(L"clicked") ? row : clicked;
        return !clicked.empty();
    });
    scripts.Select(clicked);
    editor.Click();
    Type(L"x = 2");

    auto items = ScriptMenu(
        editor, {cmd::ExtendAncestorScript, cmd::DeleteScript, cmd::ToggleBreakpoint, cmd::EnableBreakpoint});
    EXPECT_EQ(items[cmd::ExtendAncestorScript].state & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(items[cmd::DeleteScript].state & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(items[cmd::ToggleBreakpoint].text, L"Insert Breakpoint");
    EXPECT_EQ(items[cmd::ToggleBreakpoint].state & MF_GRAYED, 0u);
    EXPECT_EQ(items[cmd::EnableBreakpoint].text, L"Enable Breakpoint");
    EXPECT_EQ(items[cmd::EnableBreakpoint].state & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

    painter.Command(cmd::ToggleBreakpoint);
    painter.Command(cmd::EnableBreakpoint);
    items = ScriptMenu(editor, {cmd::ToggleBreakpoint, cmd::EnableBreakpoint});
    EXPECT_EQ(items[cmd::ToggleBreakpoint].text, L"Clear Breakpoint");
    EXPECT_EQ(items[cmd::EnableBreakpoint].text, L"Enable Breakpoint");
    EXPECT_EQ(items[cmd::EnableBreakpoint].state & MF_GRAYED, 0u);

    painter.Command(cmd::AncestorScript);
    EXPECT_BECOMES(editor.Text(), L"");
    // The ancestor's script is empty, so there is nothing to search in it either.
    const std::vector<UINT> kOffered = {cmd::SelectAll, cmd::RevertScript, cmd::DescendantScript};
    const std::vector<UINT> kWithheld = {cmd::ScriptCut,
                                         cmd::ScriptCopy,
                                         cmd::ScriptPaste,
                                         cmd::Delete,
                                         cmd::Replace,
                                         cmd::Compile,
                                         cmd::PasteGlobal,
                                         cmd::PasteObject,
                                         cmd::PasteBuiltinFunction,
                                         cmd::PasteFromFile,
                                         cmd::PasteIfThen,
                                         cmd::PasteTryCatch,
                                         cmd::PasteIfDefined,
                                         cmd::CommentSelection,
                                         cmd::UncommentSelection,
                                         cmd::GoToEvent,
                                         cmd::GoToFunction,
                                         cmd::GoToControl,
                                         cmd::GoToGlobalVariables,
                                         cmd::NextMarker,
                                         cmd::DeleteScript,
                                         cmd::ActivateAutoScript,
                                         cmd::Find,
                                         cmd::FindNext,
                                         cmd::GoToScriptLine};
    std::vector<UINT> all = kOffered;
    all.insert(all.end(), kWithheld.begin(), kWithheld.end());
    items = ScriptMenu(editor, all, L"script_menu_ancestor");
    for (const UINT command : kOffered)
        EXPECT_EQ(items[command].state & (MF_GRAYED | 0x80000000u), 0u) << command;
    for (const UINT command : kWithheld)
        EXPECT_EQ(items[command].state & (MF_GRAYED | 0x80000000u), static_cast<UINT>(MF_GRAYED)) << command;
}

// A list of the script's navigation bar shows its tip over its closed box, but not over the list that it opens, where
// the tip would cover the list's scroll bar.
TEST_F(PainterFramework, ANavigationListKeepsItsTipOffItsOpenList)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::EditScript);
    const Control list = painter.Pane(L"Script").Item(navigation_bar::ObjectList);
    const HWND bar = GetParent(list);
    const RECT box = ScreenRect(list);
    const POINT arrow{box.right - 6, (box.top + box.bottom) / 2};
    MoveMouseTo({arrow.x - 20, arrow.y});
    MoveMouseTo(arrow);
    EXPECT_BECOMES(ShownTip(bar), L"Select Objects, Functions, or Declares");

    // The pointer comes and clicks at once, as a user's does: the tip's wait has begun when the list opens.
    MoveMouseTo({box.left - 20, box.bottom + 20});
    EXPECT_BECOMES(ShownTip(bar), L"");
    ClickAt(arrow);
    EXPECT_BECOMES(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    // A tip waits the double-click time before it shows: this is long enough for it to show several times over.
    EXPECT_FALSE(Eventually([&] { return !ShownTip(bar).empty(); }, 4 * GetDoubleClickTime()));
    Press(VK_ESCAPE);
    EXPECT_BECOMES(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    MoveMouseTo({arrow.x - 20, arrow.y});
    EXPECT_BECOMES(ShownTip(bar), L"Select Objects, Functions, or Declares");
}

// An empty script has nothing to search, and Find Next waits for a search, in the painter's menu. The script's own menu
// greys searching, going to a line and commenting for an empty text too; cutting and copying there wait for a
// selection.
TEST_F(PainterFramework, SearchingAndCommentingWaitForText)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::EditScript);
    const Control editor = painter.Pane(L"Script").OfClass(L"wedit");
    for (const wchar_t* text : {L"", L"x = 1"}) {
        SCOPED_TRACE(text);
        editor.Click();
        painter.Command(cmd::SelectAll);
        Press(VK_DELETE);
        Type(text);
        ide.Settle();
        const UINT grayed = *text ? 0 : MF_GRAYED;
        EXPECT_EQ(MenuState(cmd::Find) & MF_GRAYED, grayed);
        EXPECT_EQ(MenuState(cmd::Replace) & MF_GRAYED, grayed);
        EXPECT_EQ(MenuState(cmd::FindNext) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
        // The script's own menu follows the text too; Find Next waits for something to have been searched.
        for (const UINT command :
             {cmd::Find, cmd::GoToScriptLine, cmd::Replace, cmd::CommentSelection, cmd::UncommentSelection})
            EXPECT_EQ(ContextMenuState(editor, command) & MF_GRAYED, grayed) << command;
        EXPECT_EQ(ContextMenuState(editor, cmd::FindNext) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
        EXPECT_EQ(ContextMenuState(editor, cmd::Compile) & MF_GRAYED, 0u);
        for (const UINT command : {cmd::ScriptCut, cmd::ScriptCopy})
            EXPECT_EQ(ContextMenuState(editor, command) & MF_GRAYED, static_cast<UINT>(MF_GRAYED)) << command;
    }
    painter.Command(cmd::SelectAll);
    for (const UINT command : {cmd::ScriptCut, cmd::ScriptCopy})
        EXPECT_EQ(ContextMenuState(editor, command) & MF_GRAYED, 0u) << command;
}

// The script's menu counts the system functions that every window has, so it goes to functions without one of its own.
TEST_F(PainterFramework, TheScriptsMenuGoesToAWindowsFunctions)
{
    const struct {
        const wchar_t* name;
        const wchar_t* blocks;
        UINT grayed;
    } kWindows[] = {
        {L"w_nofunction", L"", 0},
        {L"w_function",
         L"forward prototypes\npublic function long of_f ()\nend prototypes\n"
         L"public function long of_f ();return 1\nend function\n",
         0},
    };
    for (const auto& [name, blocks, grayed] : kWindows) {
        SCOPED_TRACE(name);
        s_workspace->Write(std::wstring(name) + L".srw", WindowSource(name, blocks));
        const PainterDriver painter = OpenWindow(name);
        painter.Command(cmd::EditScript);
        const Control editor = painter.Pane(L"Script").OfClass(L"wedit");
        EXPECT_EQ(ContextMenuState(editor, cmd::GoToFunction) & (MF_GRAYED | 0x80000000u), grayed);
        EXPECT_EQ(ContextMenuState(editor, cmd::GoToEvent) & (MF_GRAYED | 0x80000000u), 0u);
    }
}

// The script view's window is a view window like the others; the script views' own class is there while one lives.
TEST_F(PainterFramework, TheScriptViewClassLivesAsLongAsAScriptView)
{
    const HMODULE painters = GetModuleHandleW(L"kzudo170.dll");
    WNDCLASSEXW info{sizeof info};
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::EditScript);
    const Control view = painter.Pane(L"Script").ScriptView();
    EXPECT_EQ(view.ClassName(), L"CKZWS_View");
    EXPECT_EQ(GetWindowLongW(view, GWL_STYLE) & 0xFFFF0000, 0x56000000);
    EXPECT_EQ(view.Send(msg::IsVisualPainterOpen), 1);
    EXPECT_TRUE(GetClassInfoExW(painters, L"CKZWS_ScriptView", &info));
    TearDown();
    EXPECT_BECOMES(GetClassInfoExW(painters, L"CKZWS_ScriptView", &info) != FALSE, false);
}

TEST_F(PainterFramework, ViewsClipTheirNeighboursAndTheirChildren)
{
    constexpr LONG kView = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const PainterDriver painter = OpenWindow();
    const Control layout = painter.Pane(L"Layout").OfClass(L"CKZWS_WindowLayoutView");
    EXPECT_EQ(GetWindowLongW(layout, GWL_STYLE) & 0xFFFF0000, kView | WS_HSCROLL | WS_VSCROLL);
    painter.Command(cmd::ViewControlList);
    const Control list = painter.Pane(L"Control List").OfClass(kSharedListClass);
    EXPECT_EQ(GetWindowLongW(GetParent(list), GWL_STYLE) & 0xFFFF0000, kView);
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & 0xFFFF0000 & ~(WS_HSCROLL | WS_VSCROLL), kView);
}

// The layout window puts the surface half a line of the painter's font down and one average character in; its window
// class lives only while a layout window may be made.
TEST_F(PainterFramework, TheLayoutPlacesTheSurfaceByThePaintersFontAndItsClassGoesWithTheLastPainter)
{
    const auto classExists = [] {
        WNDCLASSEXW type{.cbSize = sizeof type};
        return GetClassInfoExW(GetModuleHandleW(L"kzudo170.dll"), L"CKZWS_WindowLayoutView", &type) != FALSE;
    };
    const PainterDriver painter = OpenWindow();
    const Control surface = painter.Surface();
    EXPECT_TRUE(classExists());
    TEXTMETRICW metrics{};
    ide.Run([&](tagThis* context) {
        const UniqueFont font(KZ_UtilHelvFont(context, 13));
        const WindowDC dc(GetDesktopWindow());
        const SelectedObject selected(dc, font.get());
        GetTextMetricsW(dc, &metrics);
    });
    RECT placed = ScreenRect(surface);
    MapWindowPoints(nullptr, GetParent(surface), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, metrics.tmAveCharWidth);
    EXPECT_EQ(placed.top, metrics.tmHeight / 2);
    painter.Close();
    EXPECT_BECOMES(classExists(), false);
}

// The application is printed with its library, and the question before the print names that library.
TEST_F(PainterFramework, PrintingAChangedApplicationAsksAboutItsLibrary)
{
    Launch(cmd::ApplicationPainter, EntryAction::Open, L"sample");
    const PainterDriver painter(ide, L"sample");
    // Its sheet has a work word of its own.
    ide.Run([&](tagThis*) { EXPECT_EQ(KZ_GetSheet(painter.Sheet())->workDataSize, 5u); });
    painter.SetProperty(L"MicroHelpDefault", L"Busy");
    painter.Command(cmd::Print);
    // The question shows no icon.
    const Control box = WaitForDialog(L"Save changes to");
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EXPECT_FALSE(IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0));
    const std::wstring question = AnswerDialog(L"Save changes to", L"No");
    EXPECT_CONTAINS(question, s_workspace->LibraryPath() + L"?");
    EXPECT_EQ(question.find(L"(sample)"), std::wstring::npos) << ToUtf8(question);
}

// Both lists of the painted object's parts show their two columns at their own width, however wide the pane is.
TEST_F(PainterFramework, TheObjectListsKeepTheirColumnWidths)
{
    const PainterDriver painter = OpenWindow();
    for (const auto& [command, caption] : {std::pair{cmd::ViewControlList, L"Control List"},
                                           std::pair{cmd::ViewNonVisualList, L"Non-Visual Object List"}}) {
        painter.Command(command);
        const Control list = painter.Pane(caption).OfClass(kSharedListClass);
        for (const int column : {0, 1})
            EXPECT_EQ(list.Send(LVM_GETCOLUMNWIDTH, column), 150) << ToUtf8(caption) << " column " << column;
    }
}

} // namespace
} // namespace kz::test
