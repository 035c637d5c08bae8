/*
 * Carries out user actions for the end-to-end tests, and runs host scripts and library builds for
 * them. The interface steps find a control, click it, and send keys that name no receiver, so they
 * go wherever the focus is at that moment. That makes the order of clicks, waits and keys part of
 * each step. An ASSERT that fails here ends only the helper, and control goes back to the test
 * that called it. RunServices writes its script below the folder that PrinterFolder gives, and
 * MakeServerDatabase goes through RunServices.
 */
#include "tests/e2e/road_steps.h"

#include "kz/runtime/commands.h"
#include "painters/formpainter/formpainter_resources.h"
#include "platform/library/source_control_resources.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/wait.h"
#include "tests/libaccess/kelp.h"

#include <commctrl.h>

#include <algorithm>

namespace kz::test {

void UseMenu(std::string_view mnemonics)
{
    Press(mnemonics.front(), {VK_MENU});
    for (const char key : mnemonics.substr(1))
        Press(key);
}

void UseMenu(const IdeDriver& ide, std::string_view mnemonics, const std::wstring& microHelp)
{
    UseMenu(mnemonics);
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    // The menu opens with its first item lit.
    constexpr int kLongestMenu = 64;
    // The text is compared before Down is pressed, so the first item can match too. The bound
    // turns a micro-help that no item shows into a failure instead of an endless walk.
    for (int item = 0; item < kLongestMenu; ++item) {
        if (status.Text() == microHelp)
            return Press(VK_RETURN);
        Press(VK_DOWN);
    }
    ADD_FAILURE() << "no item of the menu says " << ToUtf8(microHelp) << ", the last said " << ToUtf8(status.Text());
}

void CloseByItsCaption(const Control& window)
{
    // The close box is where the window's frame answers that it is, at the right end of the caption.
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(window, &frame));
    // With a caption of 23 pixels and a frame of 4, this gives 31: the search then covers the top
    // 31 pixels of the window and the 62 at its right end.
    const int height = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    for (int y = frame.top + 1; y < frame.top + height; y += 2) {
        for (int x = frame.right - 2; x > frame.right - height * 2; x -= 2) {
            // The hit test takes screen coordinates, which GetWindowRect already gives, so the
            // point that answers can be clicked as it is.
            if (window.Send(WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                return ClickAt({x, y});
        }
    }
    ADD_FAILURE() << "no close box in the caption of " << ToUtf8(window.Text());
}

void ScrollALineDown(const Control& window)
{
    const RECT client = ClientRect(window);
    const POINT corner = window.ToScreen({client.right, client.bottom});
    // The scroll bar lies just outside the client area. With a bar 17 wide, an arrow 17 high and
    // the client's corner at (500, 400), the click goes to (508, 392).
    const POINT arrow{corner.x + GetSystemMetrics(SM_CXVSCROLL) / 2, corner.y - GetSystemMetrics(SM_CYVSCROLL) / 2};
    // Without a vertical scroll bar at that point the step fails here, rather than clicking
    // something else.
    ASSERT_EQ(window.Send(WM_NCHITTEST, 0, MAKELPARAM(arrow.x, arrow.y)), HTVSCROLL);
    ClickAt(arrow);
}

void ChooseFromDropDown(const Control& list, const std::wstring& item)
{
    list.Click();
    Control dropped;
    WaitFor(L"the dropped list", [&] {
        // The dropped list of a combo box is a top-level window and no child of the combo box, so
        // it is looked for among those. A window of another class leaves the earlier find in
        // place.
        for (const Control& window : TopLevelWindows())
            dropped = window.ClassName() == L"ComboLBox" ? window : dropped;
        return !!dropped;
    });
    ClickAt(dropped.ItemPoint(item));
}

void Overtype(const Control& field, const std::wstring& text)
{
    field.Click();
    // Home and Shift+End select one line, so in a field of several lines only the caret's line is
    // replaced.
    Press(VK_HOME);
    Press(VK_END, {VK_SHIFT});
    Type(text);
}

std::wstring WaitForItemWith(const Control& list, const std::wstring& part)
{
    std::wstring found;
    WaitFor(L"an item with " + part, [&] {
        // Each try reads the items anew. any_of stops at the first match, so found then holds the
        // whole text of that item, which ItemPoint and Select can be given.
        return std::ranges::any_of(list.Items(),
                                   [&](const std::wstring& item) { return (found = item).find(part) != part.npos; });
    });
    return found;
}

void ChooseTool(const std::wstring& tab, const std::wstring& tool)
{
    const Control dialog = WaitForDialog(L"Target:");
    dialog.OfClass(WC_TABCONTROLW).Select(tab);
    DoubleClickAt(dialog.OfClass(WC_LISTVIEWW).ItemPoint(tool));
}

void TypeIntoField(const Control& dialog, int id, const std::wstring& text)
{
    const Control field = dialog.Item(id);
    field.Click();
    // Keys go to the focused control, so without this wait Ctrl+A and the text could land in the
    // field that had the focus before.
    WaitFor(L"the focus in the field", [&] { return FocusedControl() == field; });
    Press('A', {VK_CONTROL});
    Type(text);
}

// Three dialogs follow one another, and each must be confirmed before the next is awaited. The
// last is left open, so that the caller can tick files and confirm it.
Control StartKeepingInGit(const Control& tree, const std::wstring& comment)
{
    RightClickAt(tree.ItemPoint(WaitForItemWith(tree, L"orders (")));
    Press('T');
    WaitForDialog(L"Keep the workspace in:").Item(IDOK).Click();
    const Control author = WaitForDialog(L"E-mail:");
    TypeIntoField(author, IDC_SCC_AUTHOR, L"Ann Example");
    TypeIntoField(author, IDC_SCC_EMAIL, L"ann@example.org");
    author.Item(IDOK).Click();
    const Control files = WaitForDialog(L"Tick the files to include.");
    TypeIntoField(files, IDC_SCC_COMMENT, comment);
    return files;
}

// The folder above the printer's files, as the machine names it: build/printer of the checkout, or the queue's own
// folder below /var/tmp for a checkout that the queue's filters cannot reach.
std::wstring PrinterFolder()
{
    const wchar_t* printed = _wgetenv(L"KZ_PRINTED");
    return printed ? std::wstring(printed) + L"/.." : L"";
}

int RunServices(const std::wstring& line, unsigned timeoutMs)
{
    // The process id keeps test processes that run at the same time from overwriting each other's
    // script.
    const std::wstring script = Format(L"%s/services-%lu.sh", PrinterFolder(), GetCurrentProcessId());
    // The file is written through Windows and run by the host, so it needs both names:
    // /tmp/services-42.sh is Z:\tmp\services-42.sh here.
    const std::wstring path = L"Z:" + ReplaceAll(script, L"/", L"\\");
    const wchar_t* root = _wgetenv(L"KZ_ROOT");
    // The services script is sourced, not run, so that the line after it can use its functions and
    // $root.
    const std::string lines =
        ToUtf8(Format(L"root='%s'\n", root ? root : L"") + L"source \"$root/tools/services.sh\"\n" + line + L"\n");
    if (FAILED(SaveFile(path, lines)))
        return -1;
    const int code = RunHostProgram(L"bash '" + script + L"'", timeoutMs);
    DeleteFileW(path.c_str());
    return code;
}

void MakeServerDatabase(const std::wstring& name)
{
    // Each -c is sent on its own, because PostgreSQL refuses to drop or create a database inside a
    // transaction. Force ends sessions still connected, which would block the drop. The name
    // stands unquoted in the SQL but goes unchanged to -d, so it must be a plain lower-case
    // identifier: Shop would be created as shop and then not be found.
    const int made = RunServices(
        Format(L"postgres_psql -d postgres -c 'drop database if exists %s with (force)' -c 'create database %s' &&\n"
               L"\"$root/examples/sampledb/dialect\" postgres <\"$root/examples/sampledb/sampledb.sql\" |\n"
               L"    postgres_psql -d %s >/dev/null",
               name, name, name));
    ASSERT_EQ(made, 0) << "the database " << name << " could not be made";
}

Control SaveGridFormOfQuery(const IdeDriver& ide, const std::wstring& query, const std::wstring& name)
{
    constexpr int kGridStyle = form::ctl::FirstStyle + 1;
    ide.Command(cmd::FormPainter);
    const Control dialog = WaitForDialog(L"New Form");
    dialog.Item(kGridStyle).Click();
    dialog.Item(form::ctl::Query).Click();
    dialog.Push(L"OK");
    const Control select = WaitForDialog(L"Select");
    select.OfClass(WC_LISTVIEWW).Select(query);
    select.Push(L"OK");
    const Control sheet = ide.Sheet(L"Form");
    sheet.Command(cmd::SaveForm);
    PainterDriver::AnswerSaveDialog(name);
    // The sheet's title takes up the name once the form is saved, so the caller gets a sheet whose
    // saving is done.
    WaitFor(L"the saved form", [&] { return sheet.Text().find(name) != std::wstring::npos; });
    return sheet;
}

int BuildProgram(const std::wstring& library, const wchar_t* application, const std::wstring& program)
{
    const wchar_t* libraries[] = {library.c_str()};
    const int dynamic[] = {FALSE};
    KZKELP_Session* session = KELP(SessionOpen)();
    KELP(SessionSetLibraryList)(session, libraries, 1);
    KELP(SessionSetCurrentAppl)(session, libraries[0], application);
    // The dynamic array runs parallel to the library list, with one entry for each library; FALSE
    // keeps the library's objects in the program itself. The code is held until the session is
    // closed, so a failed build releases it as well.
    const int built =
        KELP(ExecutableCreate)(session, program.c_str(), L"", nullptr, nullptr, nullptr, dynamic, 1, 0, nullptr);
    KELP(SessionClose)(session);
    return built;
}

} // namespace kz::test
