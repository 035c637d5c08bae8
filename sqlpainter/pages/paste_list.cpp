#include "sqlpainter/pages/paste_list.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/database/site.h"
#include "kz/database/types.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "kz/runtime/units.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/procedures/host_variables.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "support/handles.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <string>
#include <vector>

namespace kz {

namespace {

constexpr UINT kColumnsCommand = PDV_CMD_PASTE_COLUMNS;
constexpr UINT kFunctionsCommand = PDV_CMD_PASTE_FUNCTIONS;
constexpr UINT kArgumentsCommand = PDV_CMD_PASTE_ARGUMENTS;
constexpr UINT kValuesCommand = PDV_CMD_PASTE_VALUES;

struct PasteState {
    std::vector<std::wstring> items;
    UINT caption;
    std::wstring chosen;
    // The values mode shows a Ravelin control of the column's values instead of the list.
    const tagPDVColumn* column = nullptr;
    tagPDVContext* context = nullptr;
    HWND values = nullptr;
};

// The dialog asks its values control for the rows once it shows.
constexpr UINT kRetrieveValues = WM_APP + 1;

// "Value..." of a long text or binary column only where the transaction says such a column can be read.
bool TakesValues(const tagPDVColumn* column, tagPDVContext* context)
{
    if (!column || !column->table || column->dataType == db::rt::Blob || column->dataType == 18)
        return false;
    if (column->dataType != db::rt::Text)
        return true;
    db::tagDBRequest* request = PDV_Request(context);
    if (!request)
        return false;
    request->requestCode = db::req::BlobColumnsAllowed;
    request->result = 0;
    const bool allowed = db::shr_DbRequest(request) == 0 && request->result != 0;
    request->result = 0;
    request->errorCode = 0;
    return allowed;
}

// The values are shown in the table font, in a tabular object measured in thousandths of an inch.
std::wstring ValuesStyle(tagPDVContext* context)
{
    LOGFONTW font{};
    GetObjectW(context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    const int pitch = (font.lfPitchAndFamily & 0x3) == VARIABLE_PITCH ? 2 : 1;
    int family = 0;
    switch (font.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: family = 1; break;
    case FF_SWISS: family = 2; break;
    case FF_MODERN: family = 3; break;
    case FF_SCRIPT: family = 4; break;
    case FF_DECORATIVE: family = 5; break;
    default: break;
    }
    // The engine takes a font's height in pixels.
    const std::wstring fontText =
        Format(L"font.height=%d font.weight=%d font.italic=%d font.underline=%d font.charset=%d font.pitch=%d "
               L"font.family=%d font.face=\"%s\" color=%ld ",
               static_cast<int>(font.lfHeight), FW_NORMAL, font.lfItalic ? 1 : 0, font.lfUnderline ? 1 : 0,
               static_cast<int>(font.lfCharSet), pitch, family, font.lfFaceName, static_cast<long>(color::WindowText));
    return Format(L"style(type=tabular report=yes) ravelin(color=%ld units=%d) text(%s) column(%s) ",
                  static_cast<long>(color::Window), 2, fontText.c_str(), fontText.c_str());
}

// A value as it is pasted: a character value as a literal, its apostrophes doubled.
std::wstring PastedValue(const tagPDVColumn* column, std::wstring value)
{
    if (value.empty() || (column->dataType != 1 && column->dataType != 2))
        return value;
    std::wstring literal = L"'";
    for (const wchar_t c : value)
        literal.append(c == L'\'' ? 2 : 1, c);
    return literal + L"'";
}

// The values of the column in a Ravelin control where the list stands, on the painter's transaction; null when the
// database cannot give them.
HWND MakeValuesControl(HWND dialog, const tagPDVColumn* column, tagPDVContext* context)
{
    db::tagDBRequest* request = PDV_Request(context);
    if (!request || !TakesValues(column, context))
        return nullptr;
    const WaitCursor wait;
    request->busy = 1;
    db::shr_DbStatementReset(request);
    wchar_t error[512] = L"";
    wchar_t* source =
        rve_SyntaxFromSelect(context->heap, request, PDV_DistinctValuesSql(column, context).c_str(), nullptr, 0,
                             ValuesStyle(context).c_str(), error, static_cast<int>(std::size(error)));
    RavelinObject* object = source ? rve_ObjectCreate(source, nullptr, 0) : nullptr;
    rve_FreeSyntax(context->heap, source);
    request->busy = 0;
    db::shr_DbStatementReset(request);
    if (!object)
        return nullptr;
    HWND list = GetDlgItem(dialog, PDV_PASTE_LIST);
    RECT place = ScreenRect(list);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    HWND control = rve_CreateControl(
        kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, place.left,
        place.top, Width(place), Height(place) - 1, dialog, kValuesCommand, ThisModule(), object);
    if (!control) {
        rve_ObjectDestroy(object);
        return nullptr;
    }
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    rve_SetTransaction(control, request);
    wchar_t* name = rve_Describe(control, L"#1.name");
    const std::wstring columnName = name ? name : L"";
    rve_FreeString(name);
    for (const std::wstring& command :
         {Format(L"ravelin.header.color=\"%ld\"", static_cast<long>(color::ButtonFace)),
          std::wstring(L"ravelin.retrieve.asneeded=yes"),
          Format(L"#1.alignment=0 %s_t.alignment=0 #1.edit.displayonly=yes", columnName.c_str())})
        rve_FreeString(rve_Modify(control, command.c_str()));
    SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    return control;
}

// The values of a column come from its control instead.
std::vector<std::wstring> Items(int mode, tagPDVContext* context)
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
    case paste_list::Values: break;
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
        if (state->column) {
            state->values = MakeValuesControl(dialog, state->column, state->context);
            if (state->values) {
                ShowWindow(list, SW_HIDE);
                PostMessageW(dialog, kRetrieveValues, 0, 0);
            }
        }
        EnableWindow(GetDlgItem(dialog, IDOK), state->column != nullptr);
        // The list opens where it was asked for, on the screen.
        POINT at{};
        GetCursorPos(&at);
        const RECT frame = ScreenRect(dialog);
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        SetWindowPos(dialog, nullptr, std::clamp<int>(at.x, 0, std::max(0, width - Width(frame))),
                     std::clamp<int>(at.y - Height(frame), 0, std::max(0, height - Height(frame))), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        SetFocus(state->values ? state->values : list);
        return FALSE;
    }
    case kRetrieveValues:
        if (state->values)
            rve_Retrieve(state->values, nullptr, 0);
        return TRUE;
    case WM_DESTROY:
        // The transaction is the painter's again, its statement closed.
        if (state && state->values) {
            rve_ReleaseTransaction(state->values);
            if (db::tagDBRequest* request = PDV_Request(state->context))
                db::shr_DbStatementClose(request);
        }
        return FALSE;
    case WM_COMMAND: {
        HWND list = GetDlgItem(dialog, PDV_PASTE_LIST);
        const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
        // A value is the text of the row's first column.
        const auto valueOf = [&](int row) {
            std::wstring text(static_cast<size_t>(std::max(rve_GetItemStringLength(state->values, row, 1), 0)), L'\0');
            if (!text.empty())
                rve_GetItemString(state->values, row, 1, text.data(), static_cast<int>(text.size()) + 1);
            return PastedValue(state->column, text);
        };
        if (LOWORD(wParam) == kValuesCommand && HIWORD(wParam) == rvn::RowPressed && state->values) {
            state->chosen = valueOf(static_cast<int>(SendMessageW(state->values, rvm::GetClickedRow, 0, 0)));
            if (!state->chosen.empty())
                EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK && state->values) {
            state->chosen = valueOf(static_cast<int>(SendMessageW(state->values, rvm::GetRow, 0, 0)));
            if (!state->chosen.empty())
                EndDialog(dialog, IDOK);
            return TRUE;
        }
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
    item(kValuesCommand, PDV_TEXT_PASTE_VALUES, PDV_Request(context) && TakesValues(column, context));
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
    PasteState state{Items(mode, context), caption, {}};
    if (mode == paste_list::Values) {
        state.column = column;
        state.context = context;
    }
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
