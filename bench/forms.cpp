// The form painter on a wide table: a grid form of 200 columns is generated from a stored query and saved, and a
// colour given to one of its columns, which goes to all of them, repaints the grid once.

#include "kz/ravelin/control.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/context.h"
#include "kz/shell/sheets.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/db_session.h"
#include "tests/harness/ide.h"
#include "tests/harness/input.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/wait.h"

namespace kz::test {
namespace {

// The checks on the last column spell out c200, so a change of this number has to reach them too.
constexpr int kColumns = 200;
constexpr UINT kNewForm = 1030;
constexpr UINT kSaveForm = 2318;
constexpr int kQuery = 4142;
constexpr int kGridStyle = 4152;

// The grid's own window procedure, kept while CountingPaints stands in its place.
WNDPROC s_gridProcedure = nullptr;
int s_paints = 0;

// Counts the WM_PAINT messages and passes each message on to the grid's own procedure, so the grid
// still behaves as before. It must not run while s_gridProcedure is null.
LRESULT CALLBACK CountingPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++s_paints;
    return CallWindowProcW(s_gridProcedure, window, message, wParam, lParam);
}

TEST(Forms, AGridOfTwoHundredColumnsIsGeneratedAndSaved)
{
    // Static, so that the lambda below can reach the workspace without a capture. The session is
    // not deleted here either, as the IDE is given its request as the transaction.
    static SampleWorkspace* workspace = nullptr;
    static DbSession* session = nullptr;
    const HostedIde& ide = HostedIde::Shared([](HostedIde& started) {
        workspace = new SampleWorkspace(started.Folder());
        return workspace->Arguments();
    });
    session = new DbSession(Backend::SQLite, ide.Folder().Path());
    // The steps below need both the session and the application record, which may not be there yet
    // when the IDE has started.
    WaitFor(L"the workspace", [&] {
        bool open = false;
        ide.Run([&](tagThis*) { open = KZ_GetKzThis()->session && KZ_GetKzThis()->appRecord; });
        return open;
    });
    ASSERT_EQ(session->Connect(), 0) << session->Message();
    std::wstring create = L"create table wide (c1 integer primary key";
    std::wstring select = L"select wide.c1";
    // The loop starts at 2 because c1 is the primary key written above. Table and query list the
    // same columns in the same order.
    for (int i = 2; i <= kColumns; ++i) {
        create += Format(L", c%d varchar(20)", i);
        select += Format(L", wide.c%d", i);
    }
    session->Exec(create + L")");
    workspace->Write(L"q_wide.srq", select + L" from wide\r\n");
    // The table exists in the test's own database, so the IDE has to use that connection before
    // the form is generated from the query.
    ide.Run([](tagThis*) { KZ_GetKzThis()->transaction = session->Request(); });

    ide.Command(kNewForm);
    const Control dialog = WaitForDialog(L"New Form");
    dialog.Item(kGridStyle).Click();
    dialog.Item(kQuery).Click();
    dialog.Push(L"OK");
    const Control choice = WaitForDialog(L"Select Query");
    choice.OfClass(L"SysListView32").Select(L"q_wide");

    const double build = MedianSeconds(1, [&] {
        choice.Push(L"OK");
        // The sheets are searched anew on each try, since the new one appears only during the
        // wait. A grid that is there but has fewer columns does not end it.
        WaitFor(L"the generated grid", [&] {
            for (const Control& sheet : ide.Sheets()) {
                const Control grid = sheet.OfClass(kRavelinControlClass);
                if (grid && RavelinDescribe(grid, L"ravelin.column.count") == std::to_wstring(kColumns))
                    return true;
            }
            return false;
        });
    });
    ReportAtMost("a grid form of 200 columns is generated", build, 2.0, "s");

    const Control sheet = ide.Sheet(L"Form");
    sheet.Command(kSaveForm);
    const Control save = WaitForDialog(L"Comments:");
    save.OfClass(WC_EDITW).SetText(L"w_wide");
    const double saved = MedianSeconds(1, [&] {
        save.Push(L"OK");
        // The name showing in the sheet's title is taken as the end of the save.
        WaitFor(L"the saved form", [&] { return sheet.Text().find(L"w_wide") != std::wstring::npos; });
    });
    ReportAtMost("a grid form of 200 columns is saved", saved, 2.0, "s");
    // Finding the last column shows that the file was written for the full width of the table.
    EXPECT_NE(workspace->Read(L"w_wide@1.srd").find(L"wide.c200"), std::wstring::npos);

    // The first column is picked inside the selected grid, and given a background colour.
    const Control grid = sheet.OfClass(kRavelinControlClass);
    const PainterDriver painter(ide, L"w_wide");
    const POINT cell = grid.ToScreen({20, 28});
    // The first click selects the grid and the second, at the same point, the column under it. The
    // pause between them lets the selection take effect.
    ClickAt(cell);
    ide.Settle();
    ClickAt(cell);
    // The grid has a width of its own, so the wait ends when the property matches the width of the
    // column.
    WaitFor(L"the first column's properties",
            [&] { return painter.Property(L"Width") == RavelinDescribe(grid, L"wide_c1.width"); });
    ide.Settle();
    // CountingPaints would call through a null pointer if a message came before the assignment,
    // hence the Settle before this and the swap within one ide.Run call.
    ide.Run([&](tagThis*) {
        s_gridProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(grid, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingPaints)));
    });
    // As a number this is 255 + 255 * 256 = 65535, the text that the description of the last
    // column is compared with.
    const COLORREF color = RGB(255, 255, 0);
    const double recoloured = MedianSeconds(1, [&] {
        ide.Run([&](tagThis*) {
            const HWND work = KZ_GetSheet(sheet)->workWindow;
            // WM_NOTIFY passes a pointer to a structure that begins with the sender, the id and
            // the code; the colour comes after them. The structure lives on the stack, which is
            // enough because SendMessageW returns after the message is handled.
            ToolbarColorChoice choice{{work, cmd::BackColorTool, ToolbarColorChoice::kCode}, color};
            SendMessageW(work, WM_NOTIFY, cmd::BackColorTool, reinterpret_cast<LPARAM>(&choice));
        });
        // The repaint may come after the notification has been handled, so the pause belongs to
        // the timed part and has to precede the reading of the count.
        ide.Settle();
    });
    int paints = 0;
    // The grid gets its own procedure back before the count is read, so later paints do not add to
    // it.
    ide.Run([&](tagThis*) {
        SetWindowLongPtrW(grid, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_gridProcedure));
        paints = s_paints;
    });
    // The colour was given with the first column picked, so finding it on the last shows that it
    // went across the grid.
    EXPECT_EQ(RavelinDescribe(grid, L"wide_c200.background.color"), std::to_wstring(color));
    // Together with the upper bound of 1 below, this asks for exactly one paint.
    EXPECT_GT(paints, 0) << "the new colour is shown";
    ReportAtMost("recolouring a grid of 200 columns repaints it", paints, 1, "times");
    ReportAtMost("recolouring a grid of 200 columns", recoloured, 1.0, "s");
}

} // namespace
} // namespace kz::test
