#pragma once

// What a newcomer does over and over on the roads through the IDE: menus by their access keys, typing over a field,
// waiting for a list to show an item, and choosing a tool of the New dialog.

#include "tests/harness/control.h"
#include "tests/harness/ide.h"

#include <string>
#include <string_view>

namespace kz::test {

// Alt with the first letter opens a menu, and the others choose from it.
void UseMenu(std::string_view mnemonics);
// Opens the menus so, and goes down the one in front to the item whose micro-help the status bar shows, and chooses
// it: for an item without an access key.
void UseMenu(const IdeDriver& ide, std::string_view mnemonics, const std::wstring& microHelp);
// Clicks the close box in the window's caption.
void CloseByItsCaption(const Control& window);
// Clicks the down arrow of the window's vertical scroll bar, which scrolls it by a line.
void ScrollALineDown(const Control& window);
// In a drop-down list: a click drops it, and a click on the item chooses it.
void ChooseFromDropDown(const Control& list, const std::wstring& item);
// Clicks the field, selects what it holds and types over it.
void Overtype(const Control& field, const std::wstring& text);
// The first item of the list, tree or tab control in which the text occurs, once there is one.
std::wstring WaitForItemWith(const Control& list, const std::wstring& part);
// In the New dialog that is up: the tool of that page, double-clicked.
void ChooseTool(const std::wstring& tab, const std::wstring& tool);
// Clicks the dialog's field, and once it has the focus selects all it holds and types over it.
void TypeIntoField(const Control& dialog, int id, const std::wstring& text);
// From the menu of the orders workspace in the system tree: the workspace into Git, signed by Ann Example, as far as
// the dialog of the files to include, with the comment typed into it; that dialog.
Control StartKeepingInGit(const Control& tree, const std::wstring& comment);

// Library access makes the program of the application of the library, with all of its objects packed in; the code
// that ExecutableCreate answers.
int BuildProgram(const std::wstring& library, const wchar_t* application, const std::wstring& program);

// From the form painter's New Form dialog: a grid form of the query, saved under that name; the form's sheet.
Control SaveGridFormOfQuery(const IdeDriver& ide, const std::wstring& query, const std::wstring& name);

// A database of that name on the checkout's server, made afresh from the sample script, so that what a test changes
// reaches no other suite.
void MakeServerDatabase(const std::wstring& name);
// Runs a line of the checkout's services script (tools/services.sh) on the machine; its exit code.
int RunServices(const std::wstring& line, unsigned timeoutMs = 120000);

} // namespace kz::test
