// The SQL painter's suites in the running IDE share one IDE on the sample workspace, one connection of their own to
// the sample database holding dept and emp, and the ways they open, find and close a painter.

#pragma once

#include "kz/sqlpainter/context.h"
#include "tests/harness/db_session.h"
#include "tests/harness/ide.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/sample_workspace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kz::test {

// The IDE the suite shares, started on the sample workspace, and that workspace.
const HostedIde& PainterIde();
SampleWorkspace& PainterWorkspace();
// dept(id key, name not null) and emp(id key, name, dept_id -> dept), made afresh with three employees in two
// departments.
void MakeDeptAndEmp(DbSession& session);
// A connection of its own to the back end, holding dept and emp afresh, handed to the IDE as its connection; null,
// with the test failed, when it cannot connect.
std::unique_ptr<DbSession> ConnectIdeTo(Backend backend);
// The grids that the sheet's results view shows (the clause pages have grids of their own).
std::vector<Control> ResultsGrids(const Control& sheet);
// The query entry's painter, opened as the system tree opens it.
Control OpenQuery(const std::wstring& name);
// Closes the painter's sheet, which the test has left saved or unchanged, so that no question stops the close.
void CloseSheet(const Control& sheet);
// A new statement's painter opens Select Tables (or Select Table) by itself: cancelled, it leaves an empty design.
void CancelFirstTables();

// The File menu's Return item of the active sheet: its command and its text (empty without one).
std::pair<UINT, std::wstring> FileMenuReturnItem();

// The table windows of a painter's design: the Ravelin controls on its workspace (its clause pages hold some too).
std::vector<Control> TableWindows(const Control& sheet);

class PainterIdeTest : public ::testing::Test {
protected:
    static const HostedIde& Ide();
    static SampleWorkspace& Workspace();
    static DbSession& Session();

    // Connects once and hands the IDE the connection before every test (a test may have taken it away).
    void SetUp() override;

    // The painter's work window: the child of the sheet that holds the painter's window property.
    static HWND WorkWindow(const Control& sheet);
    // The painter of a sheet, as its views find it: through that property.
    static tagPDVContext* PainterOf(const Control& sheet);
    // Starts the painter as a form painter starts its data source, from that SELECT, and returns its sheet.
    static Control OpenDataSource(const wchar_t* select);
    // The same for a caller window that hears the statement come back, from a SELECT text, which the painter shows
    // in its editor; its sheet.
    static Control OpenDataSourceText(HWND caller, const wchar_t* select);
    // Right-clicks the middle of a control of a clause page and chooses the item of that access key from its menu.
    static void ChooseFromMenuOf(HWND control, wchar_t key);
};

} // namespace kz::test
