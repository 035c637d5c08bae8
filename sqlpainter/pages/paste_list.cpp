#include "sqlpainter/pages/paste_list.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/database/signon.h"
#include "kz/database/site.h"
#include "kz/database/types.h"
#include "kz/devservices/data_sources.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "kz/runtime/units.h"
#include "kz/shared/service_table.h"
#include "kz/shell/context.h"
#include "kz/sqlpainter/host_services.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/url_properties.h"
#include "sqlpainter/procedures/host_variables.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "support/clipboard.h"
#include "support/handles.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kz {

using Microsoft::WRL::ComPtr;

namespace {

constexpr UINT kColumnsCommand = PDV_CMD_PASTE_COLUMNS;
constexpr UINT kFunctionsCommand = PDV_CMD_PASTE_FUNCTIONS;
constexpr UINT kArgumentsCommand = PDV_CMD_PASTE_ARGUMENTS;
constexpr UINT kValuesCommand = PDV_CMD_PASTE_VALUES;

struct PasteState {
    int mode; // paste_list
    std::vector<std::wstring> items;
    bool copied = false; // the chosen text is on the clipboard
    tagPDVContext* context;
    // The values mode shows a Ravelin control of the column's values instead of a list.
    const tagPDVColumn* column = nullptr;
    HWND values = nullptr;
};

constexpr int kLists[] = {PDV_PASTE_COLUMNS_LIST, PDV_PASTE_FUNCTIONS_LIST, PDV_PASTE_ARGUMENTS_LIST};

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
    const HFONT tableFont =
        context->tableFont ? context->tableFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(tableFont, sizeof(font), &font);
    // The engine takes a negative height as points: the font's character height without its internal leading.
    TEXTMETRICW metrics{};
    const WindowDC screen(nullptr);
    {
        const SelectedObject selected(screen, tableFont);
        GetTextMetricsW(screen, &metrics);
    }
    const int points = -MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, GetDeviceCaps(screen, LOGPIXELSY));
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
    const std::wstring fontText =
        Format(L"font.height=%d font.weight=%d font.italic=%d font.underline=%d font.charset=%d font.pitch=%d "
               L"font.family=%d font.face=\"%s\" color=%ld ",
               points, FW_NORMAL, font.lfItalic ? 1 : 0, font.lfUnderline ? 1 : 0, static_cast<int>(font.lfCharSet),
               pitch, family, font.lfFaceName, static_cast<long>(color::WindowText));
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
HWND PDV_RetrieveDistinctValues(HWND dialog, const tagPDVColumn* column, tagPDVContext* context)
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
    HWND list = GetDlgItem(dialog, PDV_PASTE_COLUMNS_LIST);
    RECT place = ScreenRect(list);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    HWND control = rve_CreateControl(
        kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, place.left,
        place.top, Width(place), Height(place) - 1, dialog, PDV_PASTE_VALUES_CONTROL, ThisModule(), object);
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

// The entries of the mode's list: every column of the statement's tables, or the database's functions (its scalar
// functions, then its aggregate functions); the arguments' list is filled where it stands.
std::vector<std::wstring> Items(int mode, tagPDVContext* context)
{
    std::vector<std::wstring> items;
    if (mode == paste_list::Columns) {
        for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement ? context->statement->tables : nullptr)) {
            for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
                items.push_back(PDV_QualifiedColumnName(column, context));
        }
    } else if (mode == paste_list::Functions) {
        ItemList* functions = nullptr;
        if (context->dbSite && SUCCEEDED(context->dbSite->GetFunctions(&functions))) {
            for (const wchar_t* text : PDV_Items<const wchar_t>(functions)) {
                if (text && *text)
                    items.emplace_back(text);
            }
        }
        for (std::wstring& aggregate : PDV_RequestTexts(PDV_Request(context), db::req::AggregateFunctions))
            items.push_back(std::move(aggregate));
    }
    return items;
}

void PDV_FillPasteList(HWND dialog, const PasteState& state)
{
    if (state.mode == paste_list::Arguments) {
        PDV_FillHostVariables(dialog, state.context, PDV_PASTE_ARGUMENTS_LIST);
        return;
    }
    HWND list = GetDlgItem(dialog, kLists[state.mode]);
    for (const std::wstring& item : state.items)
        SendMessageW(list, LB_ADDSTRING, 0, AsParam(item.c_str()));
    FitListBoxWidth(list);
}

// Puts the chosen text on the clipboard, from which the page pastes it; an empty text copies nothing.
bool PDV_CopyPasteItem(const std::wstring& text)
{
    if (text.empty() || !OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool copied = false;
    if (void* data = block ? GlobalLock(block) : nullptr) {
        std::memcpy(data, text.c_str(), bytes);
        GlobalUnlock(block);
        copied = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    }
    if (!copied && block)
        GlobalFree(block);
    CloseClipboard();
    return copied;
}

// The list of the mode, or null in the values mode; also while the dialog itself is not shown yet.
HWND ShownList(HWND dialog)
{
    for (const int id : kLists) {
        HWND list = GetDlgItem(dialog, id);
        if (list && (GetWindowLongW(list, GWL_STYLE) & WS_VISIBLE))
            return list;
    }
    return nullptr;
}

void PDV_InitPasteList(HWND dialog, PasteState* state)
{
    tagPDVContext* context = state->context;
    if (context->tableFont) {
        for (const int id :
             {PDV_PASTE_COLUMNS_LIST, PDV_PASTE_FUNCTIONS_LIST, PDV_PASTE_ARGUMENTS_LIST, IDOK, IDCANCEL})
            SendDlgItemMessageW(dialog, id, WM_SETFONT, AsParam(context->tableFont), FALSE);
    }
    // The dialog's bottom stands at the pointer, and it stays on the screen.
    const POINT at = context->menuPoint;
    const RECT frame = ScreenRect(dialog);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(dialog, nullptr, std::clamp<int>(at.x, 0, std::max(0, width - Width(frame))),
                 std::clamp<int>(std::min<int>(at.y, height) - Height(frame), 0, std::max(0, height - Height(frame))),
                 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (state->mode == paste_list::Values) {
        state->values = PDV_RetrieveDistinctValues(dialog, state->column, context);
        if (state->values)
            PostMessageW(dialog, kRetrieveValues, 0, 0);
    } else {
        ShowWindow(GetDlgItem(dialog, kLists[state->mode]), SW_SHOW);
        PDV_FillPasteList(dialog, *state);
    }
    EnableWindow(GetDlgItem(dialog, IDOK), state->mode == paste_list::Values);
    HWND list = ShownList(dialog);
    SetFocus(state->values ? state->values : list ? list : GetDlgItem(dialog, IDCANCEL));
}

INT_PTR CALLBACK PasteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<PasteState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        state = FromParam<PasteState>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        PDV_InitPasteList(dialog, state);
        return FALSE;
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
        const int id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        // A value is the text of the row's first column.
        const auto valueOf = [&](int row) {
            std::wstring text(static_cast<size_t>(std::max(rve_GetItemStringLength(state->values, row, 1), 0)), L'\0');
            if (!text.empty())
                rve_GetItemString(state->values, row, 1, text.data(), static_cast<int>(text.size()) + 1);
            return PastedValue(state->column, text);
        };
        const auto choose = [&](const std::wstring& text) {
            state->copied = PDV_CopyPasteItem(text);
            EndDialog(dialog, IDOK);
        };
        if (id == PDV_PASTE_VALUES_CONTROL && code == rvn::RowPressed && state->values) {
            choose(valueOf(static_cast<int>(SendMessageW(state->values, rvm::GetClickedRow, 0, 0))));
            return TRUE;
        }
        if (std::ranges::find(kLists, id) != std::end(kLists)) {
            HWND list = GetDlgItem(dialog, id);
            const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
            if (code == LBN_SELCHANGE)
                EnableWindow(GetDlgItem(dialog, IDOK), at >= 0);
            else if (code == LBN_DBLCLK && at >= 0)
                choose(ListBoxText(list, static_cast<int>(at)));
            return TRUE;
        }
        switch (id) {
        case IDOK:
            // From the list that shows, else from the values.
            if (HWND list = ShownList(dialog)) {
                const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
                if (at >= 0)
                    choose(ListBoxText(list, static_cast<int>(at)));
            } else if (state->values) {
                choose(valueOf(static_cast<int>(SendMessageW(state->values, rvm::GetRow, 0, 0))));
            }
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

// The texts of the connection's two objects: its profile's and its catalogue's.
std::pair<std::wstring, std::wstring> ConnectionTexts(tagPDVContext* context)
{
    db::tagDBRequest* request = PDV_Request(context);
    ComPtr<IUnknown> objects[2];
    std::wstring texts[2];
    if (!request || FAILED(db::dts_GetConnectionObjects(request, objects[0].GetAddressOf(), objects[1].GetAddressOf())))
        return {};
    for (int at = 0; at < 2; ++at) {
        ComPtr<IKZ_String> text;
        if (objects[at] && SUCCEEDED(objects[at].As(&text)))
            texts[at] = TextOf(text.Get());
    }
    return {texts[0], texts[1]};
}

// The Eclipse host's messaging, for a connection that reaches its database through the host's JDB interface.
ComPtr<IKZ_HostStatus> MessagingHost(tagPDVContext* context)
{
    if (!context->shellContext || !context->shellContext->InMode(mode::EclipseHosted)
        || !context->shellContext->services)
        return nullptr;
    ComPtr<IKZ_DataSource> source;
    ComPtr<IKZ_String> reached;
    IUnknown* known = PDV_GetDataSource(context);
    if (!known || FAILED(known->QueryInterface(IID_IKZ_DataSource, reinterpret_cast<void**>(source.GetAddressOf())))
        || FAILED(source->GetConnectionName(reached.GetAddressOf())) || !reached
        || TextOf(reached.Get()).find(L"JDB") == std::wstring_view::npos)
        return nullptr;
    ComPtr<IUnknown> service;
    ComPtr<IKZ_HostStatus> host;
    if (FAILED(context->shellContext->services->Query(HostStatusService, service.GetAddressOf())) || !service
        || FAILED(service.As(&host)))
        return nullptr;
    return host;
}

// The host's text for the expression, pasted through the clipboard when the host says it is to be pasted.
bool PasteMessaging(HWND edit, tagPDVContext* context)
{
    const auto host = MessagingHost(context);
    if (!host)
        return false;
    const auto [profile, catalog] = ConnectionTexts(context);
    ComPtr<IKZ_String> result;
    BOOL paste = FALSE;
    if (FAILED(host->CarryOut(host_command::Messaging, profile.c_str(), catalog.c_str(), result.GetAddressOf(), &paste))
        || !paste || !result)
        return false;
    {
        Clipboard clipboard(edit);
        if (!clipboard || !clipboard.Empty() || !clipboard.PutText(TextOf(result.Get())))
            return false;
    }
    SendMessageW(edit, WM_PASTE, 0, 0);
    return true;
}

} // namespace

HMENU PDV_ExpressionMenu(const tagPDVColumn* column, tagPDVContext* context)
{
    // The paste items are the first popup of the menu resource; it is taken out of the bar, which goes.
    HMENU bar = LoadMenuW(ThisModule(), MAKEINTRESOURCEW(PDV_MENU_EXPRESSION));
    HMENU menu = bar ? GetSubMenu(bar, 0) : nullptr;
    if (!menu) {
        if (bar)
            DestroyMenu(bar);
        return CreatePopupMenu();
    }
    RemoveMenu(bar, 0, MF_BYPOSITION);
    DestroyMenu(bar);
    PDV_EnablePasteMenu(context, menu, column);
    return menu;
}

void PDV_EnablePasteMenu(tagPDVContext* context, HMENU menu, const tagPDVColumn* column)
{
    const auto enable = [menu](UINT command, bool on) {
        EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    enable(kColumnsCommand, context->statement && PDV_ListCount(context->statement->tables) > 0);
    enable(kFunctionsCommand, !context->odataSource);
    if (context->sourceKind == 1 || context->sourceKind == source_kind::Parameters)
        ModifyMenuW(menu, kArgumentsCommand, MF_BYCOMMAND | MF_STRING, kArgumentsCommand,
                    LoadText(PDV_TEXT_PASTE_PARAMETERS).c_str());
    enable(kArgumentsCommand, PDV_HasPasteArguments(context));
    enable(kValuesCommand, PDV_Request(context) && TakesValues(column, context));
}

void PDV_AppendMessagingItem(HMENU menu, tagPDVContext* context)
{
    const auto host = MessagingHost(context);
    if (host && SUCCEEDED(host->Offers(host_command::Messaging, ConnectionTexts(context).first.c_str())))
        AppendMenuW(menu, MF_STRING, host_command::Messaging, LoadText(PDV_TEXT_MESSAGING).c_str());
}

int PDV_RunPasteList(tagPDVContext* context, int mode)
{
    if (mode < paste_list::Columns || mode > paste_list::Values)
        return 0;
    GetCursorPos(&context->menuPoint);
    PasteState state{mode, Items(mode, context), false, context,
                     mode == paste_list::Values ? context->pasteObject : nullptr};
    HWND owner = context->activePage ? context->activePage : context->painterWindow;
    const INT_PTR answer =
        DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(PDV_DIALOG_PASTE_LIST), owner, &PasteProc, AsParam(&state));
    return answer == IDOK && state.copied ? 1 : 0;
}

bool PDV_IsPasteCommand(UINT command)
{
    return command == kColumnsCommand || command == kFunctionsCommand || command == kArgumentsCommand
           || command == kValuesCommand || command == host_command::Messaging;
}

bool PDV_RunPasteCommand(UINT command, HWND edit, const tagPDVColumn* column, tagPDVContext* context)
{
    if (command == host_command::Messaging)
        return PasteMessaging(edit, context);
    const int mode = command == kColumnsCommand     ? paste_list::Columns
                     : command == kFunctionsCommand ? paste_list::Functions
                     : command == kArgumentsCommand ? paste_list::Arguments
                     : command == kValuesCommand    ? paste_list::Values
                                                    : -1;
    if (mode < 0)
        return false;
    context->pasteObject = column;
    if (!PDV_RunPasteList(context, mode))
        return true;
    SetFocus(edit);
    SendMessageW(edit, WM_PASTE, 0, 0);
    return true;
}

} // namespace kz
