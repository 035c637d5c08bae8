// What other libraries ask of the dock and the messaging service, and files dropped on the frame.

#include "kz/shared/list_controls.h"
#include "kz/shell/frame.h"
#include "kz/shell/messaging.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "shell/toolwindows/output_commands.h"
#include "shell/toolwindows/texts.h"
#include "support/clipboard.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/window.h"
#include "tests/shell/workspace/workspace_fixture.h"

#include <shlobj.h>

namespace kz::test {
namespace {

// The tests of this fixture work in one IDE, so panes, tabs and an opened workspace outlive the
// test that made them. The drop test expects sample.kzw in its folder.
HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        QuietStartProfile();
        shr_ProfilePutString(L"kz", L"StartDialog", L"0");
        const SampleWorkspace sample(ide.Folder());
        return std::wstring();
    });
}

// Writes to a tab go through a view found by the tab's name. Separate calls with one name reach
// the same tab, so an operation can begin through one call and end through another.
ComPtr<IKZ_MessagingView> View(tagThis* root, const std::wstring& tab)
{
    ComPtr<IKZ_MessagingView> view;
    FindService<IKZ_MessagingService>(root->services)->GetView(KZStringPtr(tab), nullptr, &view);
    return view;
}

// What a drag from the Windows shell carries: the files, or a text.
ComPtr<IDataObject> DraggedData(HWND owner, const std::vector<std::wstring>& files, const std::wstring& text = L"")
{
    // The clipboard stands in for a drag: what is put there comes back from OleGetClipboard as a
    // data object. If there are files, the text is ignored.
    if (files.empty()) {
        CopyTextToClipboard(owner, text);
    } else {
        std::wstring names;
        // CF_HDROP holds names that each end in a null, with one more null closing the list. The
        // names a and b make five characters, or 10 bytes after the 20-byte header.
        for (const std::wstring& file : files)
            names += file + L'\0';
        names += L'\0';
        const size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
        // SetClipboardData requires a movable block.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* header = static_cast<DROPFILES*>(GlobalLock(block));
        *header = {.pFiles = sizeof(DROPFILES), .fWide = TRUE};
        // The names start right behind the header, where pFiles points, and fWide marks them as
        // UTF-16.
        std::memcpy(header + 1, names.data(), names.size() * sizeof(wchar_t));
        GlobalUnlock(block);
        OpenClipboard(owner);
        // This makes the window given to OpenClipboard the owner, which has to happen before data
        // is set.
        EmptyClipboard();
        // The system owns the block from here on, so it is not freed here.
        SetClipboardData(CF_HDROP, block);
        // OLE has to open the clipboard itself to fetch the data object, so it must be closed
        // first.
        CloseClipboard();
    }
    ComPtr<IDataObject> data;
    OleGetClipboard(&data);
    return data;
}

// Services are reached inside Run, which hands over the root; what a user would see is read
// through window controls. State carries over between tests, so a test that adds tabs has to close
// them or tolerate leftovers in its comparisons.
class ToolWindowServices : public testing::Test {
protected:
    std::wstring Path(std::wstring_view name) const { return ide.Folder().Path(name); }

    HostedIde& ide = TheIde();
};

// A new output window tells its tabs apart only once an operation has begun: lines before go to the tab in front.
TEST_F(ToolWindowServices, UntilAnOperationBeginsLinesGoToTheShownTab)
{
    // The output window has to be new here, so no test that begins an operation in the shared IDE
    // may run before this one.
    ide.Run([&](tagThis* root) {
        FindService<IKZ_Dock>(root->services)->SetVisible(dock::Output, TRUE);
        EXPECT_EQ(View(root, L"Search")->AddLine(KZStringPtr(L"before any operation")), S_OK);
        // Even the Default tab on show is not found by name before the first operation.
        EXPECT_EQ(FindService<IKZ_MessagingService>(root->services)->HasTab(KZStringPtr(L"Default")), E_FAIL);
    });
    const Control tabs = ide.Frame().Item(dock::Output).OfClass(kSharedTabClass);
    EXPECT_EQ(tabs.Items(), Texts{L"Default"});
    EXPECT_EQ(OutputList(ide).Items(), Texts{L"before any operation"});

    ide.Run([&](tagThis* root) {
        // One operation, begun and ended, is enough for the line meant for Search to open its own
        // tab and bring it to the front.
        View(root, L"Default")->BeginOperation(KZStringPtr(L"Work"), nullptr);
        View(root, L"Default")->EndOperation();
        View(root, L"Search")->AddLine(KZStringPtr(L"a match"));
        EXPECT_EQ(FindService<IKZ_MessagingService>(root->services)->HasTab(KZStringPtr(L"Search")), S_OK);
    });
    EXPECT_EQ(tabs.SelectedItem(), L"Search");
    EXPECT_EQ(OutputList(ide).Items(), Texts{L"a match"});
    ide.Run(
        [&](tagThis* root) { FindService<IKZ_MessagingService>(root->services)->CloseTab(KZStringPtr(L"Search")); });
}

TEST_F(ToolWindowServices, FilesDroppedOnTheFrameAreOpened)
{
    ide.Folder().Write(L"notes.xyz", "nothing to open");
    ide.Run([&](tagThis* root) {
        // Where OLE keeps the drop target of a window.
        auto* frame = static_cast<IDropTarget*>(GetPropW(root->hwndFrame, L"OleDropTargetInterface"));
        // A failed ASSERT leaves just this lambda, which is enough to keep the calls below from
        // going through a null target.
        ASSERT_NE(frame, nullptr);
        const auto drop = [&](const ComPtr<IDataObject>& data) {
            // DragEnter replaces the offered effects with the one it would carry out. Drop gets
            // the full offer again and has to settle on the same effect.
            DWORD entered = DROPEFFECT_COPY | DROPEFFECT_MOVE;
            frame->DragEnter(data.Get(), MK_LBUTTON, {100, 100}, &entered);
            DWORD dropped = DROPEFFECT_COPY | DROPEFFECT_MOVE;
            // The key state is 0 because the mouse button has been let go by the time of a drop.
            frame->Drop(data.Get(), 0, {100, 100}, &dropped);
            EXPECT_EQ(dropped, entered);
            return dropped;
        };

        // A path sent as plain text is refused even though it names a workspace; the next line
        // shows the same for a file of an unknown type.
        EXPECT_EQ(drop(DraggedData(root->hwndFrame, {}, Path(L"sample.kzw"))), DWORD{DROPEFFECT_NONE});
        EXPECT_EQ(drop(DraggedData(root->hwndFrame, {Path(L"notes.xyz")})), DWORD{DROPEFFECT_NONE});
        // The workspace service cannot be found until a workspace is open, so this shows that
        // neither drop opened one.
        EXPECT_FALSE(FindService<IKZ_Workspace>(root->services));

        // One file that can be opened is enough for the whole list to be accepted as a copy.
        EXPECT_EQ(drop(DraggedData(root->hwndFrame, {Path(L"notes.xyz"), Path(L"sample.kzw")})),
                  DWORD{DROPEFFECT_COPY});
        const auto workspace = FindService<IKZ_Workspace>(root->services);
        ASSERT_TRUE(workspace);
        KZStringPtr name;
        workspace->GetPath(name.Out());
        EXPECT_TRUE(EqualsNoCase(name.View(), Path(L"sample.kzw")));
    });
}

// Peers built by other compilers call these operations by their place in the table.
TEST_F(ToolWindowServices, OperationsKeepTheirPlaces)
{
    ide.Run([&](tagThis* root) {
        const auto view = View(root, L"Slots");
        view->BeginOperation(KZStringPtr(L"Counting"), nullptr);
        // The object's first pointer leads to its table of functions, indexed from 0 with
        // inherited operations included. A method inserted into the interface shifts the later
        // ones, and the calls below would then reach the wrong function.
        void** slots = *reinterpret_cast<void***>(view.Get());
        BOOL running = FALSE;
        // The object goes in as an explicit first argument, and convention and signature must
        // match the declared method.
        reinterpret_cast<HRESULT(KZ_CALL*)(IKZ_MessagingView*, BOOL*)>(slots[12])(view.Get(), &running);
        EXPECT_TRUE(running);
        KZStringPtr title;
        reinterpret_cast<HRESULT(KZ_CALL*)(IKZ_MessagingView*, IKZ_String**)>(slots[13])(view.Get(), title.Out());
        EXPECT_EQ(title.View(), L"Counting");
        // Left running, the operation would carry over into the tests that follow.
        view->EndOperation();

        const auto dock = FindService<IKZ_Dock>(root->services);
        HWND output = nullptr;
        ASSERT_EQ(dock->GetDockedWindow(dock::Output, &output), S_OK);
        void** dockSlots = *reinterpret_cast<void***>(dock.Get());
        RECT area{};
        reinterpret_cast<HRESULT(KZ_CALL*)(IKZ_Dock*, HWND, RECT*)>(dockSlots[6])(dock.Get(), output, &area);
        // Slot 6 has filled in the room for the pane's content: 4 pixels of border on each side
        // plus 12 for the caption strip, so a client area starting at 0 has its content start at
        // 16.
        const RECT client = ClientRect(output);
        // A pane at the bottom has its caption strip at the left.
        EXPECT_EQ(area.left, client.left + 4 + 12);
        EXPECT_EQ(area.top, client.top + 4);
        EXPECT_EQ(area.right, client.right - 4);
        EXPECT_EQ(area.bottom, client.bottom - 4);
        // Slot 7 is SetVisible, recognised by its effect on the window and then undone by name.
        reinterpret_cast<HRESULT(KZ_CALL*)(IKZ_Dock*, int, BOOL)>(dockSlots[7])(dock.Get(), dock::Output, FALSE);
        EXPECT_FALSE(IsWindowVisible(output));
        dock->SetVisible(dock::Output, TRUE);
        EXPECT_TRUE(IsWindowVisible(output));
    });
}

// The dock's cursors and close button are its own pictures.
TEST_F(ToolWindowServices, PanesShowTheDocksOwnCursorsAndCloseButton)
{
    ide.Run([&](tagThis* root) {
        const HMODULE shell = GetModuleHandleW(L"kzsys170.dll");
        HWND tree = nullptr;
        ASSERT_EQ(FindService<IKZ_Dock>(root->services)->GetDockedWindow(dock::SystemTree, &tree), S_OK);
        const RECT pane = ScreenRect(tree);
        // The tree stands at the left: its caption lies across its top, its splitter is its right edge.
        const struct {
            POINT at;
            UINT cursor;
        } places[] = {{{pane.left + 30, pane.top + 8}, 475}, {{pane.right - 2, (pane.top + pane.bottom) / 2}, 478}};
        for (const auto& place : places) {
            // WM_SETCURSOR carries no coordinates, so the real pointer has to be on the spot
            // first.
            SetCursorPos(place.at.x, place.at.y);
            // Sending the message, not posting it, has the cursor set before GetCursor reads it.
            SendMessageW(tree, WM_SETCURSOR, AsParam(tree), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            // LoadCursorW returns the same handle for a resource that is already loaded, so the
            // handles can be compared.
            EXPECT_EQ(GetCursor(), LoadCursorW(shell, MAKEINTRESOURCEW(place.cursor))) << place.cursor;
        }

        // The normal picture is the second half of the strip; magenta lets the caption show through.
        RedrawWindow(tree, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const UniqueBitmap strip(static_cast<HBITMAP>(LoadImageW(
            shell, MAKEINTRESOURCEW(tool_window_res::CloseButtonPictures), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        ASSERT_TRUE(strip);
        // Declared after the bitmap, the DC is destroyed first. That order matters because a
        // bitmap cannot be deleted while it is selected into a DC.
        const UniqueDC pictures(CreateCompatibleDC(nullptr));
        SelectObject(pictures.get(), strip.get());
        // The repaint above was immediate, so the pixels read from here on are current.
        const HDC dc = GetDC(tree);
        // The 12 by 12 picture runs from 16 to 5 pixels left of the right edge, which leaves the
        // 4-pixel border free, and from 3 to 14 down.
        const POINT corner{ClientRect(tree).right - 16, 3};
        int differing = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                COLORREF expected = GetPixel(pictures.get(), 12 + x, y);
                if (expected == RGB(255, 0, 255))
                    expected = GetSysColor(COLOR_BTNFACE);
                // Counting the mismatches makes a failure report one number out of 144 instead of
                // a message per pixel.
                differing += GetPixel(dc, corner.x + x, corner.y + y) != expected;
            }
        }
        ReleaseDC(tree, dc);
        EXPECT_EQ(differing, 0);
    });
}

TEST_F(ToolWindowServices, AnUnknownPaneThatIsHiddenStaysAbsent)
{
    ide.Run([&](tagThis* root) {
        const auto dock = FindService<IKZ_Dock>(root->services);
        const std::wstring before = SettingText(L"Dock");
        constexpr int kUnknown = 7777;
        // Hiding an unknown id succeeds without adding an entry, so the stored Dock text must stay
        // as it was.
        EXPECT_EQ(dock->SetVisible(kUnknown, FALSE), S_OK);
        HWND pane = nullptr;
        EXPECT_EQ(dock->GetDockedWindow(kUnknown, &pane), E_FAIL);
        EXPECT_EQ(pane, nullptr);
        EXPECT_EQ(SettingText(L"Dock"), before);
    });
}

TEST_F(ToolWindowServices, ALogTakesTheLinesOfViewsMadeAfterItOpened)
{
    const std::wstring log = Path(L"build output.log");
    ide.Run([&](tagThis* root) {
        const auto messaging = FindService<IKZ_MessagingService>(root->services);
        // Whether a view writes to the log is settled when it is obtained: this one stays out of
        // the file although it is used while the log is open.
        const auto before = View(root, L"Before");
        messaging->OpenLogFile(KZStringPtr(log));
        const auto after = View(root, L"After");
        EXPECT_EQ(after->AddLine(KZStringPtr(L"into the log")), S_OK);
        before->AddLine(KZStringPtr(L"only shown"));
        // The text goes into the log, the value 7 does not.
        after->AddDataLine(KZStringPtr(L"with a value"), 7);
        messaging->CloseLogFile();
        // Written after the close, this line must not reach the file.
        after->AddLine(KZStringPtr(L"after the close"));
    });
    EXPECT_EQ(ide.Folder().Read(L"build output.log"), "into the log\r\nwith a value\r\n");
}

TEST_F(ToolWindowServices, ADefaultOperationAloneEmptiesTheMessageTabs)
{
    // The list holds the lines of the tab in front, so the tab has to be selected before they are
    // read.
    const auto linesOf = [&](const wchar_t* tab) {
        ide.Frame().Item(dock::Output).OfClass(kSharedTabClass).Select(tab);
        return OutputList(ide).Items();
    };
    const auto operation = [&](const wchar_t* tab) {
        ide.Run([&](tagThis* root) {
            // With null as the second argument the operation writes no lines of its own, as the
            // empty Search tab below shows.
            View(root, tab)->BeginOperation(KZStringPtr(L"Work"), nullptr);
            View(root, tab)->EndOperation();
        });
    };
    // Starts from empty message tabs, whatever earlier tests left in them.
    operation(L"Default");
    ide.Run([&](tagThis* root) {
        View(root, L"Errors")->AddLine(KZStringPtr(L"an error"));
        View(root, L"Search")->AddLine(KZStringPtr(L"a match"));
    });
    // An operation on Search empties Search and spares Errors; the later one on Default empties
    // Errors too.
    operation(L"Search");
    EXPECT_EQ(linesOf(L"Search"), Texts{});
    EXPECT_EQ(linesOf(L"Errors"), Texts{L"an error"});
    operation(L"Default");
    EXPECT_EQ(linesOf(L"Errors"), Texts{});
}

// An operation ends marking its first line; Clear and Next and Previous take the view's own word: a view that no
// longer writes to the window empties nothing.
TEST_F(ToolWindowServices, AnOperationMarksItsFirstLineAndTheViewRulesNavigation)
{
    const Control tabs = ide.Frame().Item(dock::Output).OfClass(kSharedTabClass);
    ide.Run([&](tagThis* root) {
        const auto view = View(root, L"Default");
        view->BeginOperation(KZStringPtr(L"Build"), KZStringPtr(L"orders"));
        view->AddLine(KZStringPtr(L"a summary"));
        view->EndOperation();
    });
    EXPECT_EQ(tabs.SelectedItem(), L"Default");
    const Control lines = OutputList(ide);
    // The summary is one line; the operation, this time begun with a second argument, adds the
    // other two.
    EXPECT_EQ(lines.Items().size(), 3u);
    EXPECT_EQ(lines.Send(LB_GETCURSEL, 0, 0), 0);

    const auto offered = [](tagThis* root) {
        // GetMenuState returns -1 for a missing item, which has the MF_GRAYED bit set too, so such
        // an item counts as not offered.
        return !(GetMenuState(root->frameBlock->runMenu, cmd::NextMessage, MF_BYCOMMAND) & MF_GRAYED);
    };
    ide.Run([&](tagThis* root) {
        const auto view = View(root, L"Default");
        // The operation is over, so this leaves the three lines in place, as the last check
        // confirms.
        view->Clear();
        // No linked line is added here, so the menu state checked next follows the view's flag and
        // not the list.
        view->SetHasLinks(TRUE);
        view->UpdateNavigationMenu();
        EXPECT_TRUE(offered(root));
        view->SetHasLinks(FALSE);
        view->UpdateNavigationMenu();
        EXPECT_FALSE(offered(root));
    });
    EXPECT_EQ(lines.Items().size(), 3u);
}

// Any linked line, even one with an empty link, offers Next and Previous on every tab until a tab is emptied; they walk
// the tab in front.
TEST_F(ToolWindowServices, ALinkedLineOffersNavigationUntilATabIsEmptied)
{
    const auto offered = [&] {
        // The result leaves the lambda by reference, which depends on Run returning after the
        // lambda has finished.
        bool enabled = false;
        ide.Run([&](tagThis* root) {
            enabled = !(GetMenuState(root->frameBlock->runMenu, cmd::NextMessage, MF_BYCOMMAND) & MF_GRAYED);
        });
        return enabled;
    };
    ide.Run([&](tagThis* root) {
        View(root, L"Default")->BeginOperation(KZStringPtr(L"Work"), nullptr);
        View(root, L"Default")->EndOperation();
        View(root, L"Errors")->AddLine(KZStringPtr(L"a heading"));
        View(root, L"Errors")->AddLinkedLine(KZStringPtr(L"an error"), KZStringPtr(L""), nullptr);
    });
    const Control tabs = ide.Frame().Item(dock::Output).OfClass(kSharedTabClass);
    tabs.Select(L"Default");
    EXPECT_TRUE(offered());
    tabs.Select(L"Errors");
    ide.Command(cmd::NextMessage);
    // The heading has no link, so Next passes over it and selects the second line.
    EXPECT_EQ(OutputList(ide).SelectedItem(), L"an error");

    tabs.Select(L"Default");
    // Emptying Default turns navigation off even though the linked line is still in Errors.
    ide.Frame().Item(dock::Output).Command(output_command::Clear);
    EXPECT_FALSE(offered());
    ide.Run(
        [&](tagThis* root) { FindService<IKZ_MessagingService>(root->services)->CloseTab(KZStringPtr(L"Errors")); });
}

TEST_F(ToolWindowServices, ClosingATabShowsTheOneBeforeIt)
{
    ide.Run([&](tagThis* root) {
        FindService<IKZ_Dock>(root->services)->SetVisible(dock::Output, TRUE);
        // A new tab comes to the front, so Third is on show when Second gets closed.
        for (const wchar_t* name : {L"First", L"Second", L"Third"})
            View(root, name)->AddLine(KZStringPtr(L"a line"));
    });
    const Control tabs = ide.Frame().Item(dock::Output).OfClass(kSharedTabClass);
    EXPECT_EQ(tabs.SelectedItem(), L"Third");
    ide.Run([&](tagThis* root) {
        EXPECT_EQ(FindService<IKZ_MessagingService>(root->services)->CloseTab(KZStringPtr(L"Second")), S_OK);
    });
    EXPECT_EQ(tabs.SelectedItem(), L"First");
    const Texts names = tabs.Items();
    // Earlier tests may have left tabs in the shared window, so just the last two are compared.
    EXPECT_EQ(Texts(names.end() - 2, names.end()), (Texts{L"First", L"Third"}));
    ide.Run([&](tagThis* root) {
        const auto messaging = FindService<IKZ_MessagingService>(root->services);
        for (const wchar_t* name : {L"First", L"Third"})
            messaging->CloseTab(KZStringPtr(name));
    });
}

// The operation that runs ends whichever tab is closed; a tab closed by name is shown while it is emptied, so the
// first tab stays in front.
TEST_F(ToolWindowServices, ClosingATabEndsTheRunningOperation)
{
    const Control tabs = ide.Frame().Item(dock::Output).OfClass(kSharedTabClass);
    ide.Run([&](tagThis* root) {
        const auto messaging = FindService<IKZ_MessagingService>(root->services);
        View(root, L"Other")->AddLine(KZStringPtr(L"a line"));
        const auto work = View(root, L"Work");
        work->BeginOperation(KZStringPtr(L"Build"), KZStringPtr(L"orders"));
        // The operation runs through the view of Work, yet closing the unrelated Other ends it.
        EXPECT_EQ(messaging->CloseTab(KZStringPtr(L"Other")), S_OK);
        // Starts as TRUE so that a call that writes nothing fails the check.
        BOOL running = TRUE;
        work->IsInOperation(&running);
        EXPECT_FALSE(running);
        messaging->CloseTab(KZStringPtr(L"Work"));
        // Closing Default succeeds but the tab stays, merely emptied, as the checks after the
        // lambda show.
        EXPECT_EQ(messaging->CloseTab(KZStringPtr(L"Default")), S_OK);
    });
    EXPECT_EQ(tabs.SelectedItem(), L"Default");
    EXPECT_EQ(OutputList(ide).Items(), Texts{});
}

} // namespace
} // namespace kz::test
