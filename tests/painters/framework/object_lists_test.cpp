#include "painters/framework/framework_resources.h"
#include "support/encoding.h"
#include "support/window.h"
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
        const Control rows = painter.Pane(list.caption).OfClass(WC_LISTVIEWW);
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
        const Control objects = painter.Sheet().OfClass(L"CKZWS_ScriptView").OfClass(WC_COMBOBOXW);
        EXPECT_BECOMES(objects.SelectedItem(), row);
    }
}

} // namespace
} // namespace kz::test
