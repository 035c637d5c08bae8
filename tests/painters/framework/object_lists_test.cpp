#include "kz/devservices/selection.h"
#include "kz/devservices/view.h"
#include "kz/painters/events.h"
#include "kz/painters/surface.h"
#include "kz/shared/list_controls.h"
#include "kz/shell/docking.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/framework_resources.h"
#include "painters/lists/script_list_view.h"
#include "painters/scriptviews/prototype/prototype_fields.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_definition.h"
#include "painters/scriptviews/script_events.h"
#include "painters/scriptviews/script_selection.h"
#include "painters/surface/surface_context.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/painters/painter_fixture.h"

#include <algorithm>
#include <commctrl.h>

namespace kz::test {
namespace {

using ObjectLists = PainterTest;

// Clicks the header of a list view's first column.
void ClickColumnHeader(const Control& list)
{
    const HWND header = reinterpret_cast<HWND>(list.Send(LVM_GETHEADER));
    RECT column{};
    SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&column));
    POINT point{(column.left + column.right) / 2, (column.top + column.bottom) / 2};
    ClientToScreen(header, &point);
    ClickAt(point);
}

// Both lists of the painted object's parts: a clicked row is the object that the properties show, the column header
// sorts the rows and a second click restores their order, and a double click opens the row's scripts.
TEST_F(ObjectLists, ARowIsSelectedSortedAndOpensItsScripts)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolStaticText, {16, 16});
    painter.Place(cmd::ToolCommandButton, {16, 64});
    painter.Command(cmd::InsertTransaction);
    painter.Command(cmd::InsertTiming);

    struct Case {
        CommandId show;
        const wchar_t* caption;
        size_t rows; // the window's own row too, in the control list
    };
    for (const Case& list :
         {Case{cmd::ViewControlList, L"Control List", 3}, Case{cmd::ViewNonVisualList, L"Non-Visual Object List", 2}}) {
        SCOPED_TRACE(ToUtf8(list.caption));
        painter.Command(list.show);
        const Control rows = painter.Pane(list.caption).OfClass(kSharedListClass);
        EXPECT_BECOMES(rows.Items().size(), list.rows);
        const std::vector<std::wstring> unsorted = rows.Items();

        ClickColumnHeader(rows);
        EXPECT_EVENTUALLY(rows.Items() != unsorted);
        ClickColumnHeader(rows);
        EXPECT_BECOMES(rows.Items(), unsorted);

        const std::wstring& row = unsorted.front();
        ClickAt(rows.ItemPoint(row));
        painter.Command(cmd::ViewProperties);
        EXPECT_BECOMES(painter.Property(L"Name"), row);

        painter.Command(list.show);
        DoubleClickAt(rows.ItemPoint(row));
        const Control objects = painter.Sheet().ScriptView().OfClass(WC_COMBOBOXW);
        EXPECT_BECOMES(objects.SelectedItem(), row);
    }
}

// The events that the painter's views hear, with the objects of those that show objects in the properties view.
class HeardSelections : public ComObject<IKZ_Subscriber> {
public:
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG*) override
    {
        if (code == event::ShowObjectProperties)
            heard.push_back({code, {static_cast<IUnknown*>(data)}});
        if (code == event::ShowCommonProperties) {
            std::vector<IUnknown*> objects;
            for (auto* const* object = static_cast<IUnknown* const*>(data); *object; ++object)
                objects.push_back(*object);
            heard.push_back({code, objects});
        }
        return S_OK;
    }
    std::vector<std::pair<EventCode, std::vector<IUnknown*>>> heard;
};

Control NonVisualList(const PainterDriver& painter)
{
    painter.Command(cmd::ViewNonVisualList);
    return painter.Pane(L"Non-Visual Object List").OfClass(kSharedListClass);
}

bool IsSelectedRow(const Control& list, int row)
{
    return list.Send(LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0;
}

// Both lists are report lists of the product's own list class, clipping what lies under and over them.
TEST_F(ObjectLists, BothListsAreReportListsOfTheSharedClass)
{
    const PainterDriver painter = NewWindow();
    for (const CommandId show : {cmd::ViewControlList, cmd::ViewNonVisualList}) {
        painter.Command(show);
        const Control list =
            painter.Pane(show == cmd::ViewControlList ? L"Control List" : L"Non-Visual").OfClass(kSharedListClass);
        EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL), 0x56000009) << show;
        EXPECT_EQ(list.Send(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_FULLROWSELECT, 0) << show;
    }
}

// A name the runtime makes up for an object is shown as untitled; any other name as it was typed.
TEST_F(ObjectLists, ANonVisualObjectIsListedByTheNameItWasGiven)
{
    const PainterDriver painter = NewWindow();
    painter.Command(cmd::InsertTransaction);
    const Control list = NonVisualList(painter);
    EXPECT_BECOMES(list.Items().size(), 1u);
    for (const auto& [typed, shown] : {std::pair{L"u12", L"(Untitled)"}, std::pair{L"w", L"w"},
                                       std::pair{L"w12x", L"w12x"}, std::pair{L"Tr_Mixed", L"Tr_Mixed"}}) {
        SCOPED_TRACE(ToUtf8(typed));
        ClickAt(list.ItemPoint(list.Items().at(0)));
        painter.Command(cmd::ViewProperties);
        painter.SetProperty(L"Name", typed);
        EXPECT_BECOMES(list.Items(), std::vector<std::wstring>{shown});
    }
    EXPECT_CONTAINS(SaveAs(L"w_mixed_case"), L"type Tr_Mixed from transaction within w_mixed_case");
}

// The Insert menu's two synchronisation objects are placement tools: the click on the surface places the object,
// which joins the non-visual list (not the control list) and is declared in the saved source. A painter without a
// surface inserts them at once.
TEST_F(ObjectLists, ASynchronisationToolPlacesANonVisualObjectWithTheClick)
{
    const PainterDriver painter = NewWindow();
    const Control list = NonVisualList(painter);
    painter.Place(cmd::InsertSnSync, {24, 24});
    EXPECT_BECOMES(list.Items(), std::vector<std::wstring>{L"snsync_1"});
    painter.Place(cmd::InsertFbSync, {64, 64});
    EXPECT_BECOMES(list.Items().size(), 2u);
    ide.Run([&](tagThis*) { EXPECT_EQ(SurfaceOf(painter).GetSurface()->document.Count(), 1u); });
    const std::wstring source = SaveAs(L"w_syncs");
    EXPECT_CONTAINS(source, L"type snsync_1 from snsync within w_syncs");
    EXPECT_CONTAINS(source, L"type fbsync_1 from fbsync within w_syncs");

    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cnv"); });
    const PainterDriver nonVisual(ide, L"Untitled");
    const Control rows = NonVisualList(nonVisual);
    nonVisual.Command(cmd::InsertSnSync);
    EXPECT_BECOMES(std::ranges::count(rows.Items(), L"snsync_1"), 1);
}

// Copy, Cut, Delete and Duplicate need objects, not a chosen row; Paste is never offered, and sent all the same it
// only marks the object changed. A placement tool of the Insert menu only arms the surface's tool: nothing is
// inserted before the click on the surface.
TEST_F(ObjectLists, TheNonVisualListsCommandsNeedObjectsAndPasteOnlyMarksTheObjectChanged)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolStaticText, {16, 16});
    painter.Command(cmd::InsertTransaction);
    SaveAs(L"w_pastes_nothing");
    const Control list = NonVisualList(painter);
    const Control view = painter.Pane(L"Non-Visual Object List").OfClass(L"CKZWS_View");
    EXPECT_BECOMES(list.Items().size(), 1u);
    ClickAt(list.ToScreen({200, 120}));
    EXPECT_FALSE(IsSelectedRow(list, 0));
    for (const CommandId command : {cmd::Copy, cmd::Cut, cmd::Delete, cmd::Duplicate, cmd::SelectAll})
        EXPECT_EQ(MenuState(command) & MF_GRAYED, 0u) << command;
    EXPECT_EQ(MenuState(cmd::Paste) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(MenuState(cmd::Save) & MF_GRAYED, UINT(MF_GRAYED));

    view.Send(WM_COMMAND, cmd::InsertSnSync);
    view.Send(WM_COMMAND, cmd::Paste);
    EXPECT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(MenuState(cmd::Save) & MF_GRAYED, 0u);

    // A chosen row takes the selection from the surface.
    painter.Command(cmd::ToolSelect);
    painter.ClickSurface({20, 20});
    ide.Run([&](tagThis*) { EXPECT_FALSE(SurfaceOf(painter).GetSurface()->selection.Empty()); });
    ClickAt(list.ItemPoint(list.Items().at(0)));
    ide.Settle();
    ide.Run([&](tagThis*) { EXPECT_TRUE(SurfaceOf(painter).GetSurface()->selection.Empty()); });
}

// In the painter of a non-visual object the object itself has a row, selected and shown in the properties view when
// the list opens and again after a delete; while it is selected nothing can be copied, cut, deleted or duplicated.
TEST_F(ObjectLists, ANonVisualObjectsOwnRowIsSelectedAndNeitherCopiedNorDeleted)
{
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cnv"); });
    const PainterDriver painter(ide, L"Untitled");
    const Control list = NonVisualList(painter);
    EXPECT_BECOMES(list.Items(), std::vector<std::wstring>{L"(Untitled)"});
    EXPECT_TRUE(IsSelectedRow(list, 0));
    painter.Command(cmd::InsertTransaction);
    EXPECT_BECOMES(list.Items().size(), 2u);

    ClickAt(list.ItemPoint(L"(Untitled)"));
    for (const CommandId command : {cmd::Copy, cmd::Cut, cmd::Delete, cmd::Duplicate})
        EXPECT_EQ(MenuState(command) & MF_GRAYED, UINT(MF_GRAYED)) << command;
    ClickAt(list.ItemPoint(list.Items().at(0)));
    for (const CommandId command : {cmd::Copy, cmd::Cut, cmd::Delete, cmd::Duplicate})
        EXPECT_EQ(MenuState(command) & MF_GRAYED, 0u) << command;

    const auto heard = MakeCom<HeardSelections>();
    ide.Run([&](tagThis*) { SurfaceOf(painter).GetSurface()->events->Subscribe(heard.Get()); });
    painter.Command(cmd::Delete);
    EXPECT_BECOMES(list.Items(), std::vector<std::wstring>{L"(Untitled)"});
    EXPECT_TRUE(IsSelectedRow(list, 0));
    ide.Run([&](tagThis*) {
        SurfaceOf(painter).GetSurface()->events->Unsubscribe(heard.Get());
        IUnknown* owner = SurfaceOf(painter).GetSurface()->document.Main()->m_pType.Get();
        using Heard = std::vector<std::pair<EventCode, std::vector<IUnknown*>>>;
        EXPECT_EQ(heard->heard,
                  (Heard{{event::ShowObjectProperties, {owner}}, {event::ShowCommonProperties, {owner}}}));
    });
}

// Each request adds an object of the user object, however many there are of it already; the painted object is not
// placed in itself.
TEST_F(ObjectLists, ANonVisualUserObjectIsAddedAsOftenAsItIsAskedForButNotIntoItself)
{
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cnv"); });
    const PainterDriver made(ide, L"Untitled");
    made.Command(cmd::SaveObject);
    made.AnswerSaveDialog(L"n_listed");
    ide.Sheet(L"n_listed");
    made.Close();

    const PainterDriver painter = NewWindow();
    const Control list = NonVisualList(painter);
    const auto add = [&](const PainterDriver& to) {
        ide.Begin([&](tagThis*) {
            Publish(*SurfaceOf(to).GetSurface()->events, nullptr, event::AddNonVisualObject, L"n_listed");
        });
    };
    add(painter);
    add(painter);
    EXPECT_BECOMES(list.Items().size(), 2u);
    EXPECT_EQ(list.Items(1), (std::vector<std::wstring>{L"n_listed", L"n_listed"}));

    Launch(cmd::UserObjectPainter, EntryAction::Open, L"n_listed");
    const PainterDriver itself(ide, L"inherited from nonvisualobject");
    const Control own = NonVisualList(itself);
    add(itself);
    AnswerDialog(L"The User Object class name conflicts with an existing control.");
    EXPECT_EQ(own.Items().size(), 1u);

    // Dragged from the library onto its own list, it is taken, and refused with the reason at the drop.
    const Control tree = ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
    tree.Expand(L"sample.kzl");
    ClickAt(tree.ItemPoint(L"sample.kzl"));
    ASSERT_TRUE(Eventually([&] { return std::ranges::count(tree.Items(), L"n_listed") > 0; }));
    Drag(tree.ItemPoint(L"n_listed"), own.Center());
    AnswerDialog(L"The User Object class name conflicts with an existing control.");
    EXPECT_EQ(own.Items().size(), 1u);
}

// In the control list a name that an object goes by until it is saved shows as untitled. Its rows follow the
// controls at once, even while another pane is in front of it.
TEST_F(ObjectLists, TheControlListShowsTemporaryNamesUntitledAndFollowsAtOnce)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolStaticText, {16, 16});
    painter.Command(cmd::ViewControlList);
    const Control list = painter.Pane(L"Control List").OfClass(kSharedListClass);
    EXPECT_BECOMES(list.Items(), (std::vector<std::wstring>{L"st_1", L"(Untitled)"}));

    // The properties are in front of the list from here on.
    painter.Command(cmd::ViewProperties);
    EXPECT_FALSE(IsWindowVisible(list));
    struct Case {
        const wchar_t* name;
        const wchar_t* row;
    };
    for (const Case& each :
         {Case{L"u12", L"(Untitled)"}, Case{L"m3", L"(Untitled)"}, Case{L"u12x", L"u12x"}, Case{L"w", L"w"}}) {
        painter.SetProperty(L"Name", each.name);
        EXPECT_BECOMES(list.Items().front(), each.row) << ToUtf8(each.name);
    }

    painter.Place(cmd::ToolCommandButton, {16, 64});
    ide.Settle();
    EXPECT_EQ(list.Items().size(), 3u);
    // The next painter is to find its panes as they were.
    painter.Command(cmd::DefaultLayout);
}

// Only a click on a row selects on the surface: the arrow keys move in the list alone, and the right button's menu
// is that of the row's object.
TEST_F(ObjectLists, OnlyAClickInTheControlListSelectsOnTheSurface)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolStaticText, {16, 16});
    painter.Place(cmd::ToolCommandButton, {16, 64});
    painter.Command(cmd::ViewControlList);
    const Control list = painter.Pane(L"Control List").OfClass(kSharedListClass);
    EXPECT_BECOMES(list.Items().size(), 3u);
    ClickAt(list.ItemPoint(L"st_1"));
    RightClickAt(list.ItemPoint(L"(Untitled)"));
    Control popup;
    EXPECT_EVENTUALLY((popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup));
    const auto menu = FromParam<HMENU__>(popup.Send(MN_GETHMENU));
    EXPECT_EQ(GetMenuItemCount(menu), 5); // the painted object's: Script, Paste and Properties
    EXPECT_EQ(GetMenuItemID(menu, 2), UINT(cmd::PasteAtPoint));
    Press(VK_ESCAPE);
    EXPECT_EVENTUALLY(!IsWindowVisible(popup));

    ClickAt(list.ItemPoint(L"cb_1"));
    Press(VK_DOWN);
    EXPECT_BECOMES(list.SelectedItem(), L"st_1");
    painter.Command(cmd::ViewProperties);
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    // The next painter is to find its panes as they were.
    painter.Command(cmd::DefaultLayout);
}

// The event and function lists: the shared list control with a record behind each row, marks of 13 pixels and a
// column as wide as the widest text and a little more. Any selected row offers the edit commands; Delete needs one
// of the listed class.
TEST_F(ObjectLists, TheScriptListsKeepARecordForEachRowAndOfferTheirCommandsForAnyRow)
{
    const PainterDriver painter = OpenWindow();
    struct Case {
        CommandId show;
        const wchar_t* caption;
        LONG style;
    };
    for (const Case& each : {Case{cmd::ViewEventList, L"Event List", 0x5600400D},
                             Case{cmd::ViewFunctionList, L"Function List", 0x5600401D}}) {
        SCOPED_TRACE(ToUtf8(each.caption));
        painter.Command(each.show);
        const Control list = painter.Pane(each.caption).OfClass(kSharedListClass);
        EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL), each.style);
        const auto images = reinterpret_cast<HIMAGELIST>(list.Send(LVM_GETIMAGELIST, LVSIL_SMALL));
        int width = 0, height = 0;
        ImageList_GetIconSize(images, &width, &height);
        EXPECT_EQ(width, 13);
        EXPECT_EQ(height, 13);
        EXPECT_EQ(ImageList_GetImageCount(images), 3);

        const std::vector<std::wstring> rows = list.Items();
        int widest = 0;
        ide.Run([&](tagThis*) {
            for (int row = 0; row < std::ssize(rows); ++row) {
                widest = std::max<int>(widest, list.Send(LVM_GETSTRINGWIDTHW, 0, AsParam(rows[row].c_str())));
                LVITEMW item{.mask = LVIF_PARAM, .iItem = row};
                list.Send(LVM_GETITEMW, 0, AsParam(&item));
                const wchar_t* text = each.show == cmd::ViewEventList
                                          ? reinterpret_cast<const EventListItem*>(item.lParam)->text
                                          : reinterpret_cast<const ScriptListRow*>(item.lParam)->prototype;
                EXPECT_EQ(text, rows[row]);
            }
        });
        EXPECT_EQ(list.Send(LVM_GETCOLUMNWIDTH, 0), widest + 24);
    }

    // "open" is the window's event, not one of the listed class's own.
    painter.Command(cmd::ViewEventList);
    const Control events = painter.Pane(L"Event List").OfClass(kSharedListClass);
    const auto RowStartingWith = [&](const std::wstring& start) {
        for (const std::wstring& row : events.Items()) {
            if (row.starts_with(start))
                return row;
        }
        return std::wstring();
    };
    ClickAt(events.ItemPoint(RowStartingWith(L"open")));
    EXPECT_BECOMES(ide.EnabledCommands({cmd::Duplicate, cmd::Cut, cmd::Copy, cmd::Paste}),
                   (std::vector<bool>{true, true, true, true}));
    // The right button's menu has its seven items, with those that change the class grayed for this row.
    RightClickAt(events.ItemPoint(RowStartingWith(L"open")));
    Control popup;
    EXPECT_EVENTUALLY((popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup));
    const auto menu = FromParam<HMENU__>(popup.Send(MN_GETHMENU));
    EXPECT_EQ(GetMenuItemCount(menu), 7);
    for (const CommandId command : {cmd::Cut, cmd::Copy, cmd::DeleteScript})
        EXPECT_EQ(GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED)) << command;
    EXPECT_EQ(GetMenuState(menu, cmd::OpenListedScript, MF_BYCOMMAND) & MF_GRAYED, 0u);
    Press(VK_ESCAPE);
    EXPECT_EVENTUALLY(!IsWindowVisible(popup));
    // The next painter is to find its panes as they were.
    painter.Command(cmd::DefaultLayout);
}

// While it holds its commands the function list tells its class (508) and lists the class that a request for "WSFL"
// names (0), refilled with no row selected; whether a function list is there is not asked of it.
TEST_F(ObjectLists, TheFunctionListAnswersTheRequestsForItsClass)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::ViewFunctionList);
    const Control list = painter.Pane(L"Function List").OfClass(kSharedListClass);
    EXPECT_BECOMES(list.Items().empty(), false);
    ClickAt(list.ItemPoint(list.Items().front()));
    EXPECT_BECOMES(list.Send(LVM_GETSELECTEDCOUNT), 1);
    ide.Run([&](tagThis*) {
        SurfaceContext& surface = *SurfaceOf(painter).GetSurface();
        const ClassHandle main = surface.document.Main()->m_hClass;
        ClassHandle listed;
        EXPECT_NE(Publish(*surface.events, nullptr, event::GetListedClass, &listed), 0);
        EXPECT_TRUE(listed == main);
        EXPECT_EQ(Publish(*surface.events, nullptr, event::IsViewPresent, view_code::FunctionList), 0);
        const ScriptSelection request{.object = main, .viewCode = view_code::FunctionList};
        EXPECT_NE(Publish(*surface.events, nullptr, event::OpenScript, &request), 0);
    });
    EXPECT_EQ(list.Send(LVM_GETSELECTEDCOUNT), 0);
    painter.Command(cmd::DefaultLayout);
}

// What the script lists ask of the script and prototype views, with the words of each request.
class HeardRequests : public ComObject<IKZ_Subscriber> {
public:
    struct Heard {
        EventCode code;
        std::wstring text; // the view code, or what the request names
        std::vector<int32_t> words;

        bool operator==(const Heard&) const = default;
    };

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG*) override
    {
        switch (code) {
        case event::OpenScript:
        case event::ScriptDeleted:
            if (const auto& request = *static_cast<const ScriptSelection*>(data);
                EqualsNoCase(OrEmpty(request.viewCode), L"WSS") || EqualsNoCase(OrEmpty(request.viewCode), L"WSP"))
                heard.push_back({code,
                                 OrEmpty(request.viewCode) + std::wstring(L":") + OrEmpty(request.routineText),
                                 {static_cast<int32_t>(request.kind), request.ownerCommand,
                                  static_cast<int32_t>(request.scriptKind), request.explicitRoutine}});
            break;
        case event::ShowPane:
            heard.push_back({code,
                             OrEmpty(static_cast<const PaneRequest*>(data)->viewCode),
                             {static_cast<const PaneRequest*>(data)->scriptKind}});
            break;
        case event::NewScript: {
            const auto& start = *static_cast<const NewScriptRequest*>(data);
            heard.push_back({code, L"", {start.kind, start.painterCode, start.location, start.isNew}});
            break;
        }
        case event::DuplicateShown: heard.push_back({code, static_cast<const wchar_t*>(data), {}}); break;
        case event::RefreshListOf:
            heard.push_back({code, OrEmpty(static_cast<const ListRefresh*>(data)->viewCode), {}});
            break;
        case event::CreateScript: {
            const auto& made = *static_cast<const ScriptDefinitionRecord*>(data);
            heard.push_back({code,
                             OrEmpty(made.name) + std::wstring(L":") + OrEmpty(made.body),
                             {made.kind, made.processId != 0, made.prototype != nullptr, made.arguments != nullptr}});
            break;
        }
        case event::Modified: heard.push_back({code, L"", {}}); break;
        }
        return S_OK;
    }

    // What was heard from the first request of the code on, in order.
    std::vector<Heard> From(EventCode code) const
    {
        const auto first = std::ranges::find(heard, code, &Heard::code);
        return {first, heard.end()};
    }

    std::vector<Heard> heard;
};

// The lists drive the script and prototype views by requests: Add prepares the prototype pane, starts a new script
// and prepares the pane again; Duplicate prepares it, opens the row's script, has it copied and starts the copy; a
// deleted event is announced to the prototype view and the script view, then the object is changed and the list is
// refreshed; undo makes the event again through Add and its definition, redo selects its row and deletes it again.
TEST_F(ObjectLists, TheScriptListsAskTheScriptViewsInTheirOrder)
{
    const PainterDriver painter = OpenWindow();
    const auto heard = MakeCom<HeardRequests>();
    // The script views are made again after it, so that it hears the requests that they answer.
    ide.Run([&](tagThis*) {
        SurfaceContext& surface = *SurfaceOf(painter).GetSurface();
        surface.events->Subscribe(heard.Get());
        const auto views = FindService<IViewService>(surface.services);
        views->LoadLayout(L"KZTV{0 KZTB{1 WSL{0 }WSEL{0 }WSFL{0 }0 }70 KZPL{0 0}30 }");
        views->ShowView(view_code::Script, ViewPlacement::Bottom, nullptr);
    });
    using H = HeardRequests::Heard;
    const auto Row = [&](const Control& list, const std::wstring& start) {
        for (const std::wstring& row : list.Items()) {
            if (row.starts_with(start))
                return row;
        }
        return std::wstring();
    };
    constexpr int32_t kWindowEvents = 1041, kWindowPainter = 1013, kFunctionCode = 1019;
    // Add is the last item of a row's menu; the frame's command of its number inserts a structure.
    const auto AddFromMenu = [&](const Control& list, const std::wstring& row) {
        RightClickAt(list.ItemPoint(row));
        Control popup;
        EXPECT_EVENTUALLY((popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup));
        Press(VK_UP);
        Press(VK_RETURN);
        EXPECT_EVENTUALLY(!IsWindowVisible(popup));
    };

    painter.Command(cmd::ViewEventList);
    Control events = painter.Pane(L"Event List").OfClass(kSharedListClass);
    ClickAt(events.ItemPoint(Row(events, L"open")));
    heard->heard.clear();
    AddFromMenu(events, Row(events, L"open"));
    const Control name = painter.Sheet().OfClass(L"CKZWS_PrototypeView").Item(prototype_field::Name);
    EXPECT_BECOMES(IsWindowVisible(name) != FALSE, true);
    EXPECT_EQ(name.Text(), L"");
    auto added = heard->From(event::ShowPane);
    ASSERT_GE(added.size(), 3u);
    EXPECT_EQ(added[0], (H{event::ShowPane, L"WSP", {0}}));
    EXPECT_EQ(added[1].code, event::NewScript);
    EXPECT_EQ(added[1].words[0], 1);
    EXPECT_EQ(added[1].words[1], kWindowEvents);
    EXPECT_EQ(added[1].words[3], 1);
    EXPECT_EQ(added[2], (H{event::ShowPane, L"WSP", {0}}));

    // The new event is named; it is then the listed class's own to cut.
    name.Click();
    Type(L"ue_listed\n");
    painter.Command(cmd::ViewEventList);
    events = painter.Pane(L"Event List").OfClass(kSharedListClass);
    EXPECT_EVENTUALLY(!Row(events, L"ue_listed").empty());
    ClickAt(events.ItemPoint(Row(events, L"ue_listed")));
    heard->heard.clear();
    painter.Command(cmd::Cut);
    EXPECT_EVENTUALLY(Row(events, L"ue_listed").empty());
    const auto cut = heard->From(event::ScriptDeleted);
    ASSERT_GE(cut.size(), 4u);
    EXPECT_EQ(cut[0], (H{event::ScriptDeleted, L"WSP:ue_listed", {0, 0, 0, 0}}));
    EXPECT_EQ(cut[1], (H{event::ScriptDeleted, L"WSS:ue_listed", {0, 0, 0, 0}}));
    EXPECT_EQ(cut[2].code, event::Modified);
    EXPECT_EQ(cut.back(), (H{event::RefreshListOf, L"WSEL", {}}));

    heard->heard.clear();
    painter.Command(cmd::Undo);
    EXPECT_EVENTUALLY(!Row(events, L"ue_listed").empty());
    const auto remade = heard->From(event::ShowPane);
    ASSERT_GE(remade.size(), 4u);
    EXPECT_EQ(remade[1].code, event::NewScript);
    // Made again from a record of its own class, with no prototype text and no process.
    EXPECT_EQ(std::ranges::count(remade, event::CreateScript, &H::code), 1);
    EXPECT_EQ(*std::ranges::find(remade, event::CreateScript, &H::code),
              (H{event::CreateScript, L"ue_listed:", {0, 0, 0, 0}}));
    painter.Command(cmd::Redo);
    EXPECT_EVENTUALLY(Row(events, L"ue_listed").empty());

    // Duplicate: the open request names the row's event, chosen by the list, with the window's painter code.
    painter.Command(cmd::ViewEventList);
    ClickAt(events.ItemPoint(Row(events, L"open")));
    heard->heard.clear();
    painter.Command(cmd::Duplicate);
    EXPECT_EVENTUALLY(!heard->From(event::NewScript).empty());
    EXPECT_EQ(name.Text(), L"");
    auto duplicated = heard->From(event::ShowPane);
    ASSERT_GE(duplicated.size(), 4u);
    EXPECT_EQ(duplicated[0], (H{event::ShowPane, L"WSP", {0}}));
    EXPECT_EQ(duplicated[1].code, event::OpenScript);
    EXPECT_EQ(duplicated[1].text, L"WSS:");
    EXPECT_EQ(duplicated[1].words[0], 0);
    EXPECT_EQ(duplicated[1].words[2], kWindowEvents);
    EXPECT_EQ(duplicated[1].words[3], 1);
    EXPECT_EQ(std::ranges::find(duplicated, event::DuplicateShown, &H::code)->text, L"WSP");
    const auto started = std::ranges::find(duplicated, event::NewScript, &H::code);
    ASSERT_NE(started, duplicated.end());
    EXPECT_EQ(started->words[3], 0);

    // The function list: a function is added with 2 and started with the function code and the painter command.
    painter.Command(cmd::ViewFunctionList);
    const Control functions = painter.Pane(L"Function List").OfClass(kSharedListClass);
    EXPECT_BECOMES(functions.Items().empty(), false);
    ClickAt(functions.ItemPoint(functions.Items().front()));
    heard->heard.clear();
    AddFromMenu(functions, functions.Items().front());
    EXPECT_EVENTUALLY(painter.Sheet().AllText().find(L"(New Function)") != std::wstring::npos);
    added = heard->From(event::ShowPane);
    ASSERT_GE(added.size(), 3u);
    EXPECT_EQ(added[0], (H{event::ShowPane, L"WSP", {2}}));
    EXPECT_EQ(added[1], (H{event::NewScript, L"", {2, kFunctionCode, kWindowPainter, 1}}));
    EXPECT_EQ(added[2], (H{event::ShowPane, L"WSP", {2}}));

    painter.Command(cmd::ViewFunctionList);
    const std::wstring function = functions.Items().front();
    ClickAt(functions.ItemPoint(function));
    heard->heard.clear();
    painter.Command(cmd::Duplicate);
    EXPECT_EVENTUALLY(!heard->From(event::NewScript).empty());
    EXPECT_EQ(name.Text(), L"");
    duplicated = heard->From(event::ShowPane);
    ASSERT_GE(duplicated.size(), 4u);
    EXPECT_EQ(duplicated[0], (H{event::ShowPane, L"WSP", {0}}));
    EXPECT_EQ(duplicated[1], (H{event::OpenScript, L"WSS:" + function, {2, kWindowPainter, kFunctionCode, 0}}));
    EXPECT_EQ(duplicated.back(), (H{event::NewScript, L"", {2, kFunctionCode, kWindowPainter, 0}}));
    ide.Run([&](tagThis*) { SurfaceOf(painter).GetSurface()->events->Unsubscribe(heard.Get()); });
    painter.Command(cmd::DefaultLayout);
}

} // namespace
} // namespace kz::test
