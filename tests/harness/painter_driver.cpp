/*
 * Drives a painter's sheet with commands, clicks and typing, and reads the results back from its
 * properties list. The constructor fixes the sheet, and the later lookups search inside it afresh,
 * so they follow panes that are replaced. Placing a control selects a tool by command and then
 * clicks the surface; property changes go through the list's rows and the keyboard. ShowPage works
 * without a driver, on a sheet given to it.
 */
#include "tests/harness/painter_driver.h"

#include "kz/painters/commands.h"
#include "tests/harness/wait.h"

#include <algorithm>
#include <commctrl.h>

namespace kz::test {

// The driver keeps a reference to the IDE, which must therefore outlive it.
PainterDriver::PainterDriver(const IdeDriver& ide, const std::wstring& title) : m_ide(ide), m_sheet(ide.Sheet(title))
{
    ide.Settle();
}

Control PainterDriver::Pane(const std::wstring& caption) const
{
    return m_sheet.Find(L"the view " + caption, [&](const Control& window) {
        return window.ClassName() == L"KZViewPane" && window.Text().starts_with(caption);
    });
}

Control PainterDriver::Surface() const
{
    return m_sheet.OfClass(L"kzwssurface170");
}

void PainterDriver::Place(UINT tool, POINT point) const
{
    Command(tool);
    ClickSurface(point);
}

void PainterDriver::ClickSurface(POINT point, Held held) const
{
    ClickAt(Surface().ToScreen(point), held);
}

Control PainterDriver::Properties() const
{
    return m_sheet.OfClass(L"KZPropertiesView").OfClass(WC_LISTVIEWW);
}

std::wstring PainterDriver::Property(const std::wstring& label) const
{
    const Control grid = Properties();
    const std::vector<std::wstring> labels = grid.Items(), values = grid.Items(1);
    // A label that is not found gives a row equal to the number of labels, which the bounds check
    // turns into the placeholder text.
    const auto row = static_cast<size_t>(std::ranges::find(labels, label) - labels.begin());
    return row < labels.size() && row < values.size() ? values[row] : L"(no such row)";
}

void PainterDriver::GoToProperty(const std::wstring& label) const
{
    const Control grid = Properties();
    // Only the height comes from the row; the horizontal position is fixed 20 pixels inside the
    // left edge of the list.
    ClickAt({grid.ToScreen({20, 0}).x, grid.ItemPoint(label).y});
}

void PainterDriver::SetProperty(const std::wstring& label, const std::wstring& typed) const
{
    GoToProperty(label);
    // The final Enter is typed as a key and ends the entry in the row.
    Type(typed + L'\n');
}

void PainterDriver::AnswerSaveDialog(const std::wstring& name)
{
    const Control dialog = WaitForDialog(L"Comments:");
    dialog.OfClass(WC_EDITW).SetText(name);
    dialog.Push(L"OK");
}

void PainterDriver::Close() const
{
    Command(cmd::CloseSheet);
    WaitFor(L"the sheet to close", [&] { return !IsWindow(m_sheet); });
}

void PainterDriver::Place(UINT tool, POINT point, const std::wstring& name,
                          std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> properties) const
{
    Place(tool, point);
    // The given name is checked before the properties are set, as one of them may change it. It
    // also shows that the new control has reached the properties view before anything is typed
    // there.
    EXPECT_BECOMES(Property(L"Name"), name);
    for (const auto& [label, typed] : properties)
        SetProperty(label, typed);
}

Control ShowPage(const Control& sheet, const std::wstring& title)
{
    // Of the panes, only the one in front of each tab group is shown; the design's has no tabs.
    const auto front = [&] {
        // Searched again after each click, because another tab brings a different pane window to
        // the front.
        for (const Control& pane : sheet.AllOfClass(L"KZViewPane")) {
            if (pane.Text() != L"Table Layout")
                return pane;
        }
        return Control();
    };
    Control pane = front();
    RECT bounds{};
    GetClientRect(pane, &bounds);
    // The tabs lie along the top of the pane in front.
    for (int x = 12; pane && pane.Text() != title && x < bounds.right; x += 16) {
        // The clicks go 8 pixels above the pane's client area, at 12, 28, 44 and so on. Steps of
        // 16 cannot jump over a tab at least that wide, so the tabs' positions need not be known.
        ClickAt(pane.ToScreen({x, -8}));
        Settle(sheet);
        pane = front();
    }
    EXPECT_EQ(pane.Text(), title) << "no tab shows the page";
    return pane;
}

} // namespace kz::test
