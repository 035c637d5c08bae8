#include "sqlpainter/pages/paste_list.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/database/site.h"
#include "kz/database/types.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/procedures/host_variables.h"
#include "sqlpainter/resources.h"
#include "support/handles.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <string>
#include <vector>

namespace kz {

namespace {

constexpr UINT kColumnsCommand = 4587;
constexpr UINT kFunctionsCommand = 4588;
constexpr UINT kArgumentsCommand = 4589;
constexpr UINT kValuesCommand = 4586;
constexpr int kMostValues = 500;

struct PasteState {
    std::vector<std::wstring> items;
    UINT caption;
    std::wstring chosen;
};

// A catalog name as the database quotes it, part by part.
std::wstring QuotedName(tagPDVContext* context, std::wstring_view name)
{
    std::wstring quoted;
    while (true) {
        const size_t dot = name.find(L'.');
        const std::wstring part(name.substr(0, dot));
        KZStringPtr text;
        quoted += context->dbSite && SUCCEEDED(context->dbSite->QuoteName(part.c_str(), text.Out())) && text
                      ? text.ToString()
                      : part;
        if (dot == std::wstring_view::npos)
            return quoted;
        quoted += L'.';
        name.remove_prefix(dot + 1);
    }
}

bool TakesValues(const tagPDVColumn* column)
{
    return column && column->table && column->dataType != 15 && column->dataType != 18;
}

// The column's distinct values as the database gives them; a character value as a literal.
std::vector<std::wstring> ColumnValues(const tagPDVColumn* column, tagPDVContext* context)
{
    std::vector<std::wstring> values;
    db::tagDBRequest* request = PDV_Request(context);
    if (!request || !TakesValues(column))
        return values;
    const tagPDVTable* table = column->table;
    const std::wstring columnName = QuotedName(context, column->name);
    const std::wstring sql = L"SELECT DISTINCT " + columnName + L" FROM "
                             + QuotedName(context, table->realName ? table->realName : table->name) + L" ORDER BY "
                             + columnName;
    const WaitCursor wait;
    db::shr_DbSetText(request, &request->statementText, sql.c_str());
    const auto run = [&](int code, intptr_t argument) {
        request->requestCode = code;
        request->argument = argument;
        return db::shr_DbRequest(request);
    };
    if (run(db::req::Prepare, 0) == 0 && run(db::req::DescribeResult, 1) == 0 && run(db::req::BindColumns, 0) == 0) {
        const bool character = column->dataType == 1 || column->dataType == 2;
        while (std::ssize(values) < kMostValues && run(db::req::FetchNext, 0) == 0) {
            auto* fetched =
                static_cast<db::tagDBColumnInfo*>(PDV_ListFirst(static_cast<ItemList*>(request->columnList)));
            if (!fetched || *fetched->indicator == db::kNullIndicator)
                continue;
            wchar_t* text = nullptr;
            db::shr_DbValueToText(request, fetched->dataBuffer, fetched->runtimeType, &text);
            std::wstring value = text ? text : L"";
            shr_MemFree(request->heap, text);
            if (value.empty())
                continue;
            if (character) {
                std::wstring literal = L"'";
                for (wchar_t c : value)
                    literal.append(c == L'\'' ? 2 : 1, c);
                value = literal + L"'";
            }
            values.push_back(std::move(value));
        }
    }
    const bool failed = request->errorCode != 0 && request->errorCode != db::error::NoMoreRows;
    if (failed)
        PDV_ShowDbError(context);
    db::shr_DbStatementReset(request);
    return values;
}

std::vector<std::wstring> Items(int mode, const tagPDVColumn* column, tagPDVContext* context)
{
    std::vector<std::wstring> items;
    switch (mode) {
    case paste_list::Columns:
        for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement ? context->statement->tables : nullptr)) {
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
                if (PDV_FilterPasteItem(column->dataType, context))
                    items.push_back(PDV_ColumnRefName(column, context));
            }
        }
        break;
    case paste_list::Functions: {
        ItemList* functions = nullptr;
        if (context->dbSite && SUCCEEDED(context->dbSite->GetFunctions(&functions))) {
            for (const wchar_t* text : PDV_Items<const wchar_t>(functions))
                items.emplace_back(text);
        }
        std::ranges::sort(items);
        break;
    }
    case paste_list::Values: items = ColumnValues(column, context); break;
    default: items = PDV_HostVariableNames(context); break;
    }
    return items;
}

INT_PTR CALLBACK PasteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<PasteState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = FromParam<PasteState>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // The menu item's text, without its mnemonic and dots, names the list.
        std::wstring caption = LoadText(state->caption);
        std::erase(caption, L'&');
        while (caption.ends_with(L'.'))
            caption.pop_back();
        SetWindowTextW(dialog, caption.c_str());
        HWND list = GetDlgItem(dialog, PDV_PASTE_LIST);
        for (const std::wstring& item : state->items)
            SendMessageW(list, LB_ADDSTRING, 0, AsParam(item.c_str()));
        FitListBoxWidth(list);
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        // The list opens where it was asked for, on the screen.
        POINT at{};
        GetCursorPos(&at);
        const RECT frame = ScreenRect(dialog);
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        SetWindowPos(dialog, nullptr, std::clamp<int>(at.x, 0, std::max(0, width - Width(frame))),
                     std::clamp<int>(at.y - Height(frame), 0, std::max(0, height - Height(frame))), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        SetFocus(list);
        return FALSE;
    }
    case WM_COMMAND: {
        HWND list = GetDlgItem(dialog, PDV_PASTE_LIST);
        const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
        switch (LOWORD(wParam)) {
        case PDV_PASTE_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                EnableWindow(GetDlgItem(dialog, IDOK), at >= 0);
            else if (HIWORD(wParam) == LBN_DBLCLK && at >= 0)
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            return TRUE;
        case IDOK:
            if (at < 0)
                return TRUE;
            state->chosen = ListBoxText(list, static_cast<int>(at));
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

} // namespace

void PDV_AppendPasteItems(HMENU menu, const tagPDVColumn* column, tagPDVContext* context)
{
    const auto item = [&](UINT command, UINT text, bool on) {
        AppendMenuW(menu, MF_STRING | (on ? MF_ENABLED : MF_GRAYED), command, LoadText(text).c_str());
    };
    item(kColumnsCommand, PDV_TEXT_PASTE_COLUMNS, context->statement && PDV_ListCount(context->statement->tables) > 0);
    item(kFunctionsCommand, PDV_TEXT_PASTE_FUNCTIONS, context->dbSite && !context->odataSource);
    item(kArgumentsCommand,
         context->sourceKind == 1 || context->sourceKind == source_kind::Parameters ? PDV_TEXT_PASTE_PARAMETERS
                                                                                    : PDV_TEXT_PASTE_ARGUMENTS,
         PDV_HasPasteArguments(context));
    item(kValuesCommand, PDV_TEXT_PASTE_VALUES, TakesValues(column) && PDV_Request(context));
}

bool PDV_RunPasteCommand(UINT command, HWND edit, const tagPDVColumn* column, tagPDVContext* context)
{
    const int mode = command == kColumnsCommand     ? paste_list::Columns
                     : command == kFunctionsCommand ? paste_list::Functions
                     : command == kArgumentsCommand ? paste_list::Arguments
                     : command == kValuesCommand    ? paste_list::Values
                                                    : -1;
    if (mode < 0)
        return false;
    const UINT caption = mode == paste_list::Columns     ? PDV_TEXT_PASTE_COLUMNS
                         : mode == paste_list::Functions ? PDV_TEXT_PASTE_FUNCTIONS
                         : mode == paste_list::Values    ? PDV_TEXT_PASTE_VALUES
                                                         : PDV_TEXT_PASTE_ARGUMENTS;
    PasteState state{Items(mode, column, context), caption, {}};
    if (DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(PDV_DIALOG_PASTE_LIST), GetParent(edit), &PasteProc,
                        AsParam(&state))
            != IDOK
        || state.chosen.empty())
        return true;
    SendMessageW(edit, EM_REPLACESEL, TRUE, AsParam(state.chosen.c_str()));
    SetFocus(edit);
    return true;
}

} // namespace kz
