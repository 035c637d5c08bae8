// The paint surface, the menu painter and the structure painter on large objects.

#include "kz/shared/memory.h"
#include "painters/menupainter/menu_resources.h"
#include "painters/structure/structure_resources.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/retained.h"
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

// The parts of an object's source that have a line or a block for each of its controls or items.
struct Members {
    // These grow side by side, one addition to each per member. An empty list stands for having no
    // members.
    std::wstring forward, fields, create, types, list;

    // Adds a member together with what its own members have gathered. The inner fields go inside
    // the member's type block, while the inner forward lines and types follow the member's own.
    // The text of inner is copied here, so inner has to be complete before the call; what is added
    // to it later does not show.
    void Add(const std::wstring& name, const wchar_t* kind, const std::wstring& owner, const std::wstring& values,
             const Members& inner, const wchar_t* array)
    {
        const std::wstring head = Format(L"type %s from %s within %s\n", name, kind, owner);
        forward += head + L"end type\n" + inner.forward;
        fields += name + L' ' + name + L'\n';
        create += Format(L"this.%s=create %s\n", name, name);
        // The first name goes in as this.cb_1 and the next adds a comma and this.cb_2, so the text
        // can stand between the braces of the array as it is.
        list += (list.empty() ? L"this." : L",this.") + name;
        types += head + values + inner.fields + L"end type\n\n" + inner.CreateEvent(name, array) + inner.types;
    }

    // Gives the event that creates the members and then puts them in the owner's array, as in
    // this.Control[]={this.cb_1,this.cb_2}. The create lines come first, since the array refers to
    // what they made. An owner without members gets no event.
    std::wstring CreateEvent(const std::wstring& owner, const wchar_t* array) const
    {
        return list.empty()
                   ? L""
                   : L"on " + owner + L".create\n" + create + L"this." + array + L"[]={" + list + L"}\nend on\n\n";
    }

    // Puts the gathered parts in the order of an object's source. The type's header appears twice,
    // bare in the forward block and later with its values and fields; the global variable, the
    // create event and the members' types follow.
    std::wstring Source(const std::wstring& name, const wchar_t* kind, const wchar_t* values,
                        const wchar_t* array) const
    {
        const std::wstring head = Format(L"global type %s from %s\n", name, kind);
        return L"forward\n" + head + L"end type\n" + forward + L"end forward\n\n" + head + values + fields
               + L"end type\n" + Format(L"global %s %s\n\n", name, name) + CreateEvent(name, array) + types;
    }
};

constexpr wchar_t kWindowSize[] = L"integer Width = 2600\ninteger Height = 1700\n";

// Sets the buttons out 25 to a row: index 27 lands at X = 2 * 96 = 192 and Y = 1 * 64 = 64. A
// button of 90 by 56 leaves a gap on both sides, so none overlap. The first number affects the
// names and not the places, which lets several owners in one source have buttons with different
// names.
Members Buttons(const std::wstring& owner, int count, int firstNumber = 1)
{
    Members buttons;
    for (int index = 0; index < count; ++index) {
        const std::wstring values =
            Format(L"integer X = %d\ninteger Y = %d\ninteger Width = 90\ninteger Height = 56\nstring Text = \"b\"\n",
                   index % 25 * 96, index / 25 * 64);
        buttons.Add(Format(L"cb_%d", firstNumber + index), L"commandbutton", owner, values, {}, L"Control");
    }
    return buttons;
}

// A menu bar of `columns` menus with `items` items each.
std::wstring MenuSource(const std::wstring& menu, int columns, int items)
{
    Members bar;
    for (int column = 0; column < columns; ++column) {
        const std::wstring name = Format(L"m_%d", column);
        // The items are gathered before their menu is added to the bar, because Add copies their
        // text.
        Members columnItems;
        for (int item = 0; item < items; ++item)
            columnItems.Add(Format(L"%s_%d", name, item), L"menu", name, L"string Text = \"Item\"\n", {}, L"Item");
        bar.Add(name, L"menu", menu, L"string Text = \"Menu\"\n", columnItems, L"Item");
    }
    return bar.Source(menu, L"menu", L"", L"Item");
}

class Painters : public PainterTest {
protected:
    // The pointer is over the control beforehand, so that the time runs from the press until the IDE is at rest.
    void PressAndRelease() const
    {
        // The press and the release go in as system input, so their way through the message queue
        // is part of the time.
        for (const DWORD change : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT input{INPUT_MOUSE};
            input.mi.dwFlags = change;
            SendInput(1, &input, sizeof input);
        }
        ide.Settle();
    }

    // The name comes from the count, so 500 controls make w_500. A second call with the same count
    // writes the same entry again.
    std::wstring WriteWindow(int controls)
    {
        const std::wstring name = Format(L"w_%d", controls);
        s_workspace->Write(name + L".srw", Buttons(name, controls).Source(name, L"window", kWindowSize, L"Control"));
        return name;
    }

    // Runs the fixture's clean-up in the middle of a test. It runs once more when the test ends,
    // so TearDown has to bear being called repeatedly.
    void CloseAll() { TearDown(); }

    double OpenSeconds(CommandId painter, const std::wstring& name)
    {
        // Closing before each run also closes what the test had open. Nothing closes after the
        // last run, so that painter stays open for the caller.
        return MedianSeconds(
            3,
            [&] {
                Launch(painter, EntryAction::Open, name);
                ide.Settle();
            },
            [&] { CloseAll(); });
    }

    // A command that would find its work already done on a second run is given one run and an
    // empty preparation.
    double CommandSeconds(CommandId command, const std::function<void()>& prepare, int runs = 3)
    {
        return MedianSeconds(
            runs, [&] { ide.Command(command); }, prepare);
    }

    // Gives the floor that opening a window painter is measured against: as many system buttons,
    // created and painted on the IDE's side. They stand 25 to a row, like those that Buttons
    // writes.
    double BareButtonSeconds(int count)
    {
        return MedianSeconds(
            3,
            [&] {
                ide.Run([&](tagThis*) {
                    const HWND parent = CreateWindowW(WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 650, 430, nullptr,
                                                      nullptr, nullptr, nullptr);
                    for (int index = 0; index < count; ++index)
                        CreateWindowW(WC_BUTTONW, L"b", WS_CHILD | WS_VISIBLE, index % 25 * 24, index / 25 * 16, 22, 14,
                                      parent, nullptr, nullptr, nullptr);
                    // This paints the parent and its children at once, so that the painting falls
                    // within the time.
                    RedrawWindow(parent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                    ShowWindow(parent, SW_HIDE);
                    // The message is posted and not sent, so destroying the buttons is left for
                    // after this call and the next preparation waits for it.
                    PostMessageW(parent, WM_CLOSE, 0, 0);
                });
            },
            [&] { ide.Settle(); });
    }
};

TEST_F(Painters, OpeningAndSavingLargeWindows)
{
    const double bare = BareButtonSeconds(500);
    const double thousand = OpenSeconds(cmd::WindowPainter, WriteWindow(1000));
    // The window of 500 controls is measured last because it stays open, and the selecting and
    // saving below work on it.
    const double open = OpenSeconds(cmd::WindowPainter, WriteWindow(500));
    printf("500 bare buttons %.2f s, open 500 %.2f s, open 1,000 %.2f s\n", bare, open, thousand);
    ReportAtMost("open 500 controls, over 500 bare buttons", open / bare, 3, "x");
    ReportAtMost("open 1,000 controls, over 500", thousand / open, 2.5, "x");

    const PainterDriver painter(ide, L"w_500");
    // Goes up by 24 before each press, to 36, 60, 84 and so on. The pointer is then over the next
    // button in the top row, so each press selects a control that the one before did not.
    LONG x = 12;
    ReportAtMost("select a control, from the press",
                 MedianSeconds(
                     5, [&] { PressAndRelease(); },
                     [&] {
                         MoveMouseTo(painter.Surface().ToScreen({x += 24, 8}));
                     }),
                 0.05, "s");
    // The key acts on the control selected last, so that each save has a change to write.
    ReportAtMost("save 500 controls", CommandSeconds(cmd::Save, [] { Press(VK_DOWN); }), 0.5, "s");
}

TEST_F(Painters, OpeningAndClosingFiftyTimesLeaksNothing)
{
    constexpr int kRounds = 50;
    // Three rounds before the first count let what is allocated once settle, so that it does not
    // pass for a leak.
    for (int round = 0; round < 3; ++round)
        OpenWindow().Close();
    const Retained before = CountRetained(ide);
    // One run holds all the rounds, so the seconds printed are for the 50 together.
    const double seconds = MedianSeconds(1, [&] {
        for (int round = 0; round < kRounds; ++round)
            OpenWindow().Close();
    });
    const Retained after = CountRetained(ide);
    printf("%d rounds of open and close in %.1f s; before: %ld windows, %ld GDI objects, %ld heap blocks, "
           "%ld session heap blocks\n",
           kRounds, seconds, before.windows, before.gdiObjects, before.heapBlocks, before.sessionBlocks);
    ReportLeft(" left by 50 rounds", before, after, kRounds);
}

// A painter kind, opened on an object of its own; a command may follow, such as the one that shows the script view.
struct PainterKind {
    const char* name;
    CommandId painter;
    EntryAction action;
    // Names the entry to open and, afterwards, the painter to drive. For the file editor it is the
    // file's name, and the test supplies the path.
    const wchar_t* entry;
    // Sent to the painter once it is open; 0 stands for no command.
    CommandId then;
};

constexpr PainterKind kPainterKinds[] = {
    {"the application painter", cmd::ApplicationPainter, EntryAction::Open, L"sample", 0},
    {"the structure painter", cmd::StructurePainter, EntryAction::Open, L"s_round", 0},
    {"the function painter", cmd::FunctionPainter, EntryAction::Open, L"f_round", 0},
    {"the menu painter", cmd::MenuPainter, EntryAction::Open, L"m_round", 0},
    {"the user object painter", cmd::UserObjectPainter, EntryAction::Open, L"u_round", 0},
    {"an inherited window", cmd::WindowPainter, EntryAction::Open, L"w_heir", 0},
    {"a window's script view", cmd::WindowPainter, EntryAction::Open, L"w_main", cmd::EditScript},
    {"the source editor", cmd::WindowPainter, EntryAction::OpenSource, L"w_main", 0},
    {"the file editor", cmd::FileEditor, EntryAction::File, L"round.txt", 0},
};

TEST_F(Painters, OpeningAndClosingEachPainterKindLeaksNothing)
{
    constexpr int kRounds = 20;
    s_workspace->Write(L"s_round.srs",
                       L"global type s_round from structure\n\tlong\t\tcount\n\tstring\t\ttext\nend type\n");
    s_workspace->Write(L"f_round.srf", L"global type f_round from function_object\nend type\n\n"
                                       L"global function integer f_round (integer n);return n + 1\nend function\n");
    s_workspace->Write(L"m_round.srm", MenuSource(L"m_round", 2, 3));
    s_workspace->Write(L"u_round.sru", Buttons(L"u_round", 3)
                                           .Source(L"u_round", L"userobject",
                                                   L"integer Width = 1600\ninteger Height = 1200\n", L"Control"));
    s_workspace->Write(L"w_heir.srw", DescendantWindowSource(L"w_heir", L"w_main"));
    // The build comes after the writes, so that the new entries are in place before a painter
    // opens one.
    s_workspace->Build();
    const std::wstring file = ide.Folder().Write(L"round.txt", "one\r\ntwo\r\n");

    for (const PainterKind& kind : kPainterKinds) {
        SCOPED_TRACE(kind.name);
        const auto round = [&] {
            // The file editor opens a file outside the library, so it gets an empty entry and the
            // path.
            if (kind.action == EntryAction::File)
                Launch(kind.painter, kind.action, L"", file);
            else
                Launch(kind.painter, kind.action, kind.entry);
            // The driver finds the painter by name, so it is made after the launch.
            const PainterDriver painter(ide, kind.entry);
            if (kind.then)
                painter.Command(kind.then);
            ide.Settle();
            painter.Close();
        };
        ReportRoundsLeft(ide, " left by " + std::to_string(kRounds) + " rounds of " + kind.name, kRounds, round);
    }
}

TEST_F(Painters, RunningAWindowLeaksNothing)
{
    constexpr int kRounds = 20;
    s_workspace->Write(L"sample.sra", ApplicationSource(L"event open;Open(w_main)\nend event\n"));
    const auto round = [&] {
        ide.Command(cmd::Run);
        WaitForWindow(L"Sample window").Post(WM_CLOSE);
        // The frame is minimised while the application runs, so its return marks the end of the
        // run.
        WaitFor(L"the run to end", [&] { return !IsIconic(ide.Frame()); });
    };
    ReportRoundsLeft(ide, " left by 20 runs of a window", kRounds, round);
    // Other tests use this workspace too, so the application that opens no window is put back.
    s_workspace->Write(L"sample.sra", ApplicationSource());
}

// True when no visible window of the frame waits to be drawn.
bool IsDrawn(HWND frame)
{
    // GetUpdateRect returns zero for a window with nothing waiting to be painted, and its last
    // argument keeps the question from erasing the background. EnumChildWindows goes down through
    // all levels of children. Hidden ones are passed over, since what waits in them is not on the
    // screen.
    bool drawn = !GetUpdateRect(frame, nullptr, FALSE);
    EnumChildWindows(
        frame,
        [](HWND child, LPARAM drawn) {
            if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE))
                *FromParam<bool>(drawn) = false;
            return TRUE;
        },
        AsParam(&drawn));
    return drawn;
}

TEST_F(Painters, NothingIsLeftHalfDrawnAfterARun)
{
    s_workspace->Write(L"sample.sra", ApplicationSource(L"event open;Open(w_main)\nend event\n"));
    OpenWindow();
    ide.Settle();
    // Carries the window from the preparation, which starts a run and finds it, to the timed part,
    // which closes it.
    Control running;
    const auto untilDrawn = [&](const std::function<void()>& start) {
        return MedianSeconds(
            5,
            [&] {
                running.Post(WM_CLOSE);
                // The three conditions are needed together: just after the message is posted the
                // frame may have nothing to draw simply because nothing has happened yet.
                WaitFor(L"the frame to be drawn again",
                        [&] { return !IsWindow(running) && !IsIconic(ide.Frame()) && IsDrawn(ide.Frame()); });
            },
            [&] {
                start();
                running = WaitForWindow(L"Sample window");
            });
    };
    ReportAtMost("from closing the running application until the frame is drawn again",
                 untilDrawn([&] { ide.Command(cmd::Run); }), 0.5, "s");
    ReportAtMost("from closing a window's preview until the frame is drawn again",
                 untilDrawn([&] { Launch(cmd::RunWindow, EntryAction::Open, L"w_main"); }), 0.5, "s");
    s_workspace->Write(L"sample.sra", ApplicationSource());
}

TEST_F(Painters, ARefusedInherit)
{
    // This window stays open for all the runs, as it is what the inherit is refused for.
    OpenWindow();
    ide.Settle();
    Control refusal;
    const double seconds = MedianSeconds(
        5,
        [&] {
            Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_main");
            refusal = WaitForDialog(L"Inherit of w_main failed");
        },
        [&] {
            // There is no dialog before the first run. Later preparations close the one that the
            // run before left open.
            if (refusal)
                refusal.Push(L"OK");
            ide.Settle();
        });
    // No preparation follows the last run, so its dialog is closed here.
    refusal.Push(L"OK");
    ReportAtMost("from inheriting from an open window until the refusal shows", seconds, 0.5, "s");
}

TEST_F(Painters, ClosingTenPainters)
{
    for (int number = 1; number <= 10; ++number)
        WriteWindow(number);
    // Close All leaves nothing for a second run, so the ten painters are opened again before each,
    // and the pause keeps their opening out of the time.
    const double seconds = MedianSeconds(
        3, [&] { ide.Command(cmd::CloseAll); },
        [&] {
            for (int number = 1; number <= 10; ++number)
                Launch(cmd::WindowPainter, EntryAction::Open, Format(L"w_%d", number));
            ide.Settle();
        });
    ReportAtMost("Close All of 10 window painters", seconds, 0.5, "s");
}

TEST_F(Painters, CommandsOnManyControls)
{
    const PainterDriver painter = OpenWindow(WriteWindow(300));
    // The 300 buttons fill 12 rows, the last ending at 11 * 64 + 56 = 760 units. The click goes
    // below them, so each run starts without the controls selected.
    ReportAtMost("select 300 controls",
                 CommandSeconds(cmd::SelectAll,
                                [&] {
                                    painter.ClickSurface({300, 240});
                                }),
                 0.5, "s");
    // These two run once and in this order: aligning works on the selection made above, and Undo
    // takes back the aligning.
    ReportAtMost("align 300 controls", CommandSeconds(cmd::AlignLeft, {}, 1), 0.5, "s");
    ReportAtMost("undo that", CommandSeconds(cmd::Undo, {}, 1), 0.5, "s");
}

TEST_F(Painters, PastingALargeTab)
{
    Members pages, controls;
    for (int page = 1; page <= 10; ++page) {
        const std::wstring name = Format(L"tabpage_%d", page);
        // The numbers start at page * 30, so page 1 has cb_30 to cb_59 and page 2 cb_60 to cb_89,
        // and no name is used twice within the window.
        pages.Add(name, L"userobject", L"tab_1", L"string Text = \"p\"\n", Buttons(name, 30, page * 30), L"Control");
    }
    controls.Add(L"tab_1", L"tab", L"w_tab", L"integer Width = 2400\ninteger Height = 600\n", pages, L"Control");
    s_workspace->Write(L"w_tab.srw", controls.Source(L"w_tab", L"window", kWindowSize, L"Control"));
    const PainterDriver painter = OpenWindow(L"w_tab");
    // This click selects the tab for copying. The later one, below the tab, moves the selection to
    // the window, which then receives the copy.
    painter.ClickSurface({580, 8});
    painter.Command(cmd::Copy);
    painter.ClickSurface({300, 240});
    ReportAtMost("paste a tab of 10 pages with 30 controls each", CommandSeconds(cmd::Paste, {}, 1), 1.5, "s");
    // The two tabs describe 600 buttons between them. The 60 expected are one page of 30 for each
    // tab.
    EXPECT_EQ(painter.Surface().AllOfClass(WC_BUTTONW).size(), 60u);
}

TEST_F(Painters, ALargeMenu)
{
    // The 20 menus with 24 items each make 480, and the menus themselves bring it to 500.
    s_workspace->Write(L"m_large.srm", MenuSource(L"m_large", 20, 24));
    // The menu is marked as modified before each run, so that there is something to save.
    const auto save = [&] { return CommandSeconds(cmd::SaveMenu, [&] { ide.Command(cmd::MarkMenuModified); }); };
    // Saving needs the painter open, so it is measured first; the measurement of opening then
    // begins by closing it.
    Launch(cmd::MenuPainter, EntryAction::Open, L"m_large");
    ReportAtMost("save a menu of 500 items", save(), 0.5, "s");
    ReportAtMost("open it", OpenSeconds(cmd::MenuPainter, L"m_large"), 0.5, "s");
}

TEST_F(Painters, ALargeStructure)
{
    std::wstring source = L"global type s_large from structure\n";
    for (int member = 0; member < 300; ++member)
        source += Format(L"\tlong\t\tmember_%d\n", member);
    s_workspace->Write(L"s_large.srs", source + L"end type\n");
    Launch(cmd::StructurePainter, EntryAction::Open, L"s_large");
    // Gives each run a new name, more_1, more_2 and more_3, so that the structure has changed
    // before every save and no member appears twice.
    int added = 0;
    ReportAtMost("save a structure of 300 members",
                 CommandSeconds(cmd::SaveStructure, [&] { Type(Format(L"more_%d\n", ++added)); }), 0.2, "s");
}

} // namespace
} // namespace kz::test
