// The Rows menu's commands of the results view, on the running grid: finding, filtering and sorting rows, writing
// them back, and taking rows in from a file or the clipboard.

#include "platform/ravelin/painter/results_commands.h"

#include "kz/ravelin/control.h"
#include "kz/shared/dialogs.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "support/clipboard.h"
#include "support/file.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <vector>

namespace kz::rvp {
namespace {

int ColumnCount(HWND grid)
{
    return ParseInt(RavelinValue(grid, L"ravelin.column.count")).value_or(0);
}

int CurrentRow(HWND grid)
{
    return static_cast<int>(SendMessageW(grid, rvm::GetRow, 0, 0));
}

int RowCount(HWND grid)
{
    return static_cast<int>(SendMessageW(grid, rvm::GetRowCount, 0, 0));
}

void Tell(HWND owner, const std::wstring& text, UINT icon = MB_ICONWARNING)
{
    MessageBoxW(owner, text.c_str(), LoadText(text::ResultsCaption).c_str(), MB_OK | icon);
}

void GoTo(HWND grid, int row)
{
    const int column = std::max(static_cast<int>(SendMessageW(grid, rvm::GetColumn, 0, 0)), 1);
    rve_SetCurrentCell(grid, row, column);
}

// The one-line question of Find, Filter and Sort: a caption, what to type, and the text typed.
struct Question {
    int caption;
    int prompt;
    std::wstring* text;
};

INT_PTR CALLBACK QuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* question = DialogState<Question>(dialog, message, lParam);
    switch (message) {
    case WM_INITDIALOG:
        SetWindowTextW(dialog, LoadText(question->caption).c_str());
        SetDlgItemTextW(dialog, item::ResultsPrompt, LoadText(question->prompt).c_str());
        SetDlgItemTextW(dialog, item::ResultsText, question->text->c_str());
        SendDlgItemMessageW(dialog, item::ResultsText, EM_SETSEL, 0, -1);
        return TRUE;
    case WM_COMMAND:
        return EndOnOkOrCancel(dialog, LOWORD(wParam), [&] {
            *question->text = std::wstring(Trim(WindowText(GetDlgItem(dialog, item::ResultsText))));
            return true;
        });
    default: return FALSE;
    }
}

bool Ask(HWND owner, int caption, int prompt, std::wstring& text)
{
    Question question{caption, prompt, &text};
    return shr_DialogBoxParam(ThisModule(), dialog::ResultsQuestion, owner, QuestionProc, AsParam(&question)) == IDOK;
}

// The description of one column, between tabs: name, type, database column and how it is written.
std::wstring ColumnLine(HWND grid, int column)
{
    const std::wstring prefix = L"ravelin.table.column." + std::to_wstring(column) + L".";
    std::wstring written;
    if (EqualsNoCase(RavelinValue(grid, prefix + L"key"), L"yes"))
        written = LoadText(text::ResultsKeyColumn);
    else if (EqualsNoCase(RavelinValue(grid, prefix + L"update"), L"yes"))
        written = LoadText(text::ResultsWrittenColumn);
    return RavelinValue(grid, prefix + L"name") + L"\t" + RavelinValue(grid, prefix + L"type") + L"\t"
           + RavelinValue(grid, prefix + L"dbname") + L"\t" + written;
}

struct Description {
    HWND grid;
};

INT_PTR CALLBACK DescriptionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* description = DialogState<Description>(dialog, message, lParam);
    switch (message) {
    case WM_INITDIALOG: {
        const HWND list = GetDlgItem(dialog, item::ResultsColumns);
        const int stops[] = {70, 130, 210};
        SendMessageW(list, LB_SETTABSTOPS, std::size(stops), AsParam(stops));
        SendMessageW(list, LB_ADDSTRING, 0, AsParam(LoadText(text::ResultsColumnsHeading).c_str()));
        for (int column = 1; column <= ColumnCount(description->grid); ++column)
            SendMessageW(list, LB_ADDSTRING, 0, AsParam(ColumnLine(description->grid, column).c_str()));
        const std::wstring table = RavelinValue(description->grid, L"ravelin.table.updatetable");
        SetDlgItemTextW(dialog, item::ResultsUpdateTable,
                        table.empty() ? LoadText(text::ResultsNotWritten).c_str()
                                      : FormatText(text::ResultsWrittenTo, table).c_str());
        return TRUE;
    }
    case WM_COMMAND: return EndOnOkOrCancel(dialog, LOWORD(wParam), [] { return true; });
    default: return FALSE;
    }
}

} // namespace

std::wstring RowText(HWND grid, int row)
{
    std::wstring text;
    for (int column = 1; column <= ColumnCount(grid); ++column) {
        const int length = std::max(rve_GetItemStringLength(grid, row, column), 0);
        std::wstring value(static_cast<size_t>(length) + 1, L'\0');
        rve_GetItemString(grid, row, column, value.data(), length + 1);
        value.resize(wcslen(value.c_str()));
        text += (column > 1 ? L"\t" : L"") + value;
    }
    return text;
}

int InsertRows(HWND grid, std::wstring_view text, int before, std::wstring* problem)
{
    const int columns = ColumnCount(grid);
    const std::vector<std::wstring> lines = SplitLines(text);
    std::vector<int> inserted;
    const auto undo = [&] {
        for (auto row = inserted.rbegin(); row != inserted.rend(); ++row)
            SendMessageW(grid, rvm::DeleteRow, 0, *row);
        return 0;
    };
    for (size_t line = 0; line < lines.size(); ++line) {
        const std::vector<std::wstring> values = Split(lines[line], L'\t');
        if (std::ssize(values) > columns) {
            *problem = FormatText(text::ResultsTooManyValues, static_cast<int>(line + 1),
                                  static_cast<int>(values.size()), columns);
            return undo();
        }
        const int at = before > 0 ? before + static_cast<int>(inserted.size()) : 0;
        const int row = static_cast<int>(SendMessageW(grid, rvm::InsertRow, 0, at));
        if (row <= 0) {
            *problem = RavelinTaken(rve_GetLastError(grid));
            return undo();
        }
        inserted.push_back(row);
        for (size_t column = 0; column < values.size(); ++column) {
            if (values[column].empty())
                continue;
            if (!rve_SetItem(grid, row, static_cast<int>(column + 1), values[column].c_str())) {
                *problem =
                    FormatText(text::ResultsValueRefused, static_cast<int>(line + 1), values[column],
                               RavelinValue(grid, L"ravelin.table.column." + std::to_wstring(column + 1) + L".name"));
                return undo();
            }
        }
    }
    if (!inserted.empty())
        GoTo(grid, inserted.front());
    return static_cast<int>(inserted.size());
}

bool IsUpdatable(HWND grid)
{
    return !RavelinValue(grid, L"ravelin.table.updatetable").empty();
}

void FindRow(HWND grid, HWND owner, std::wstring& expression)
{
    if (!Ask(owner, text::FindCaption, text::FindPrompt, expression) || expression.empty())
        return;
    const int rows = RowCount(grid);
    const int current = CurrentRow(grid);
    int found = rve_Find(grid, expression.c_str(), current + 1, rows);
    if (found == 0 && current > 0)
        found = rve_Find(grid, expression.c_str(), 1, current);
    if (found < 0)
        Tell(owner, FormatText(text::ResultsBadExpression, expression));
    else if (found == 0)
        Tell(owner, FormatText(text::FindNoRow, expression), MB_ICONINFORMATION);
    else
        GoTo(grid, found);
}

void FilterRows(HWND grid, HWND owner, std::wstring& expression)
{
    std::wstring typed = expression;
    if (!Ask(owner, text::FilterCaption, text::FilterPrompt, typed))
        return;
    if (SendMessageW(grid, rvm::SetFilter, 0, AsParam(typed.c_str())) < 0) {
        Tell(owner, FormatText(text::ResultsBadExpression, typed) + L"\n" + RavelinTaken(rve_GetLastError(grid)));
        return;
    }
    expression = typed;
    SendMessageW(grid, rvm::Filter, 0, 0);
}

void SortRows(HWND grid, HWND owner)
{
    std::wstring typed = RavelinValue(grid, L"ravelin.table.sort");
    if (!Ask(owner, text::SortCaption, text::SortPrompt, typed))
        return;
    std::wstring wrong;
    const std::wstring order = RavelinSortOrder(grid, typed, &wrong);
    if (!wrong.empty()) {
        Tell(owner, FormatText(text::SortBadColumn, wrong));
        return;
    }
    if (const std::wstring error =
            RavelinTaken(rve_Modify(grid, (L"ravelin.table.sort=" + TildeQuoted(order, L'"')).c_str()));
        !error.empty()) {
        Tell(owner, error);
        return;
    }
    SendMessageW(grid, rvm::Sort, 0, 0);
}

bool UpdateRows(HWND grid, HWND owner)
{
    if (SendMessageW(grid, rvm::AcceptText, 0, 0) < 0)
        return false;
    if (rve_Update(grid) == 1)
        return true;
    Tell(owner, FormatText(text::UpdateFailed, RavelinTaken(rve_GetLastError(grid))));
    return false;
}

void ImportRows(HWND grid, HWND owner)
{
    wchar_t path[MAX_PATH] = {};
    const std::wstring filter = ReplaceAll(LoadText(text::ImportFilter), L"|", std::wstring_view(L"\0", 1));
    const std::wstring title = LoadText(text::ImportCaption);
    OPENFILENAMEW request{.lStructSize = sizeof request, .hwndOwner = owner};
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = path;
    request.nMaxFile = MAX_PATH;
    request.lpstrTitle = title.c_str();
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!shr_GetOpenFileName(&request))
        return;
    std::wstring text;
    if (const HRESULT result = LoadTextFile(path, text, Encoding::Utf8); FAILED(result)) {
        Tell(owner, FormatText(text::ImportUnreadable, std::wstring(path), ErrorText(result)));
        return;
    }
    std::wstring problem;
    if (InsertRows(grid, text, 0, &problem) == 0 && !problem.empty())
        Tell(owner, FormatText(text::ImportRefused, std::wstring(path), problem));
}

void DescribeColumns(HWND grid, HWND owner)
{
    Description description{grid};
    shr_DialogBoxParam(ThisModule(), dialog::ResultsDescription, owner, DescriptionProc, AsParam(&description));
}

void CutRow(HWND grid, HWND owner)
{
    const int row = CurrentRow(grid);
    if (row <= 0 || !CopyTextToClipboard(owner, RowText(grid, row)))
        return;
    SendMessageW(grid, rvm::DeleteRow, 0, row);
}

void PasteRows(HWND grid, HWND owner)
{
    std::optional<std::wstring> text;
    if (Clipboard clipboard(owner); clipboard)
        text = clipboard.GetText();
    if (!text || text->empty())
        return;
    std::wstring problem;
    if (InsertRows(grid, *text, std::max(CurrentRow(grid), 0), &problem) == 0 && !problem.empty())
        Tell(owner, FormatText(text::PasteRefused, problem));
}

} // namespace kz::rvp
