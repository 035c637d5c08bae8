// The remote procedure browser: the stored procedures of the connection, of which the chosen ones become
// declarations of remote procedure calls, a line each, on the clipboard (or, for the plug-out host, as text).

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/database/types.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/procedures/resources.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <string>

namespace kz {

namespace {

// Lets the user pick stored procedures in a modal dialog and turns the chosen ones into RPCFUNC
// declaration lines. The exported entries keep an RpcState on their stack and pass it to the
// dialog, where a window property hands it to later messages. Init fills the list box and holds
// the procedure list until Close frees it, so Build has to run before Close. Build matches the
// selected rows back to procedure records and joins their declarations. In designer mode the text
// stays in the state for PDV_DBRPC_GetText to copy; otherwise it goes to the clipboard.
constexpr wchar_t kStateProperty[] = L"P_RPC170";
constexpr wchar_t kSizeSection[] = L"Settings\\SelectRemoteProc";
constexpr UINT kReady = 150;
constexpr UINT kHelpTopic = 194;
constexpr int kGrip = 16;
constexpr UINT kDesignerMode = 0x20000;

struct RpcState {
    tagThis* shell;
    HWND owner;
    // Filled by Init and released by Close; pointers that FindProcedure returns are good just
    // between the two.
    ItemList* procedures = nullptr;
    HWND grip = nullptr;
    // The client area as last laid out. Layout moves the controls by the difference from it, so it
    // has to be brought up to date after each move.
    RECT client{};
    std::wstring text; // the declarations, kept in the designer for the plug-out host
};

// Null before WM_INITDIALOG has set the property and again once Close has removed it; the dialog
// procedure then leaves the message to the default handling.
RpcState* StateOf(HWND dialog)
{
    return reinterpret_cast<RpcState*>(GetPropW(dialog, kStateProperty));
}

db::tagDBRequest* Request(const RpcState* state)
{
    return static_cast<db::tagDBRequest*>(state->shell->transaction);
}

// The text id is looked up in this module when `own` is true; otherwise no module is passed, as
// for kReady.
void Micro(RpcState* state, UINT text, bool own = true)
{
    _KZ_HelpSetMicro(state->shell, own ? ThisModule() : nullptr, text, micro::Plain);
}

// The words end in a blank so that a name can follow directly. Types without a case of their own,
// String among them, become "string ".
std::wstring ReturnType(int type)
{
    switch (type) {
    case db::rt::Double: return L"double ";
    case db::rt::Decimal: return L"decimal ";
    case db::rt::Long:
    case db::rt::UnsignedLong:
    case 22: return L"long ";
    case db::rt::Integer:
    case db::rt::Byte:
    case db::rt::UnsignedInteger: return L"int ";
    case db::rt::Date: return L"date ";
    case db::rt::Time: return L"time ";
    case db::rt::DateTime: return L"datetime ";
    case db::rt::Blob: return L"blob ";
    case db::rt::Boolean: return L"boolean ";
    case db::rt::Real: return L"real ";
    case db::rt::LongLong:
    case db::rt::UnsignedLongLong: return L"longlong ";
    default: return L"string ";
    }
}

// A decimal carries its scale in braces: scale 2 gives "decimal{2} ", scale 0 plain "decimal ".
// Money has a fixed scale of 4, and the rest share the words of ReturnType.
std::wstring ParameterType(int type, int scale)
{
    if (type == db::rt::Decimal)
        return scale != 0 ? Format(L"decimal{%u} ", static_cast<unsigned>(scale)) : L"decimal ";
    if (type == db::rt::Money)
        return L"decimal{4} ";
    return ReturnType(type);
}

// Growing the client area from 300x200 to 340x230 gives dx 40 and dy 30: the list becomes 40 wider
// and 30 taller, while the buttons move 40 to the right and keep their top.
void Layout(HWND dialog, RpcState* state)
{
    const RECT client = ClientRect(dialog);
    if (EqualRect(&client, &state->client))
        return;
    const int dx = Width(client) - Width(state->client);
    const int dy = Height(client) - Height(state->client);
    HWND list = GetDlgItem(dialog, PDV_RPC_LIST);
    const RECT at = RectInParent(list);
    MoveWindow(list, at.left, at.top, Width(at) + dx, Height(at) + dy, TRUE);
    for (UINT id : {IDOK, IDCANCEL, PDV_RPC_HELP}) {
        HWND button = GetDlgItem(dialog, id);
        const RECT place = RectInParent(button);
        SetWindowPos(button, nullptr, place.left + dx, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // Init resizes the dialog before it creates the grip, so a WM_SIZE can arrive while there is
    // none.
    if (state->grip)
        SetWindowPos(state->grip, nullptr, client.right - kGrip, client.bottom - kGrip, kGrip, kGrip, SWP_NOZORDER);
    state->client = client;
}

void Init(HWND dialog, RpcState* state)
{
    // Measured before SetWindowPos below, because the WM_SIZE it causes runs Layout, which needs
    // the old size to compare with.
    state->client = ClientRect(dialog);
    int width = KZ_UtilGetRegInt(state->shell, kSizeSection, L"Width", 0);
    int height = KZ_UtilGetRegInt(state->shell, kSizeSection, L"Height", 0);
    // A size that was not saved reads as 0. If either value is below 11, both are replaced, so a
    // saved width is never paired with a default height.
    if (width < 11 || height < 11) {
        width = Width(state->client);
        height = Height(state->client);
    }
    SetWindowPos(dialog, nullptr, 1, 1, width, height, SWP_NOZORDER);
    KZ_UtilDlgBoxCenter(state->shell, dialog);
    Micro(state, PDV_TEXT_LOADING_PROCEDURES);
    db::tagDBRequest* request = Request(state);
    // A nonzero answer with errorCode 0 passes without a message. After a reported error the
    // dialog still opens, with an empty list.
    if (db::shr_DbProcedureList(request, &state->procedures, db::proc_kind::Any) != 0 && request->errorCode != 0) {
        MessageBoxW(state->owner, request->messageText, WindowText(state->owner).c_str(), MB_OK | MB_ICONWARNING);
        state->procedures = nullptr;
    }
    HWND list = GetDlgItem(dialog, PDV_RPC_LIST);
    HDC dc = GetDC(list);
    // A fresh device context holds the system font, so the list's own font must be selected or the
    // widths measured below would not fit what is drawn.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int extent = 0;
    for (void* item = shr_ListFirst(state->procedures); item; item = shr_ListNext(state->procedures)) {
        const auto* procedure = static_cast<const db::tagDBProcedure*>(item);
        SendMessageW(list, LB_ADDSTRING, 0, AsParam(procedure->name));
        SIZE size{};
        GetTextExtentPoint32W(dc, procedure->name, static_cast<int>(std::wcslen(procedure->name)), &size);
        extent = std::max<int>(extent, size.cx + metrics.tmAveCharWidth);
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // A list box does not derive its horizontal scroll range from its strings, so the widest name,
    // plus one average character, is set by hand.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent), 0);
    const RECT client = ClientRect(dialog);
    state->grip = CreateWindowExW(
        0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN,
        client.right - kGrip, client.bottom - kGrip, kGrip, kGrip, dialog, nullptr, ThisModule(), nullptr);
    Layout(dialog, state);
    Micro(state, PDV_TEXT_PASTE_RPC);
}

// OK and Cancel both come through here before EndDialog. The outer frame size is saved because
// Init passes it back to SetWindowPos, and the property goes last, which cuts later messages off
// from the state.
void Close(HWND dialog, RpcState* state)
{
    Micro(state, kReady, false);
    const RECT frame = ScreenRect(dialog);
    KZ_UtilPutRegStr(state->shell, kSizeSection, L"Width", std::to_wstring(Width(frame)).c_str());
    KZ_UtilPutRegStr(state->shell, kSizeSection, L"Height", std::to_wstring(Height(frame)).c_str());
    if (state->grip)
        DestroyWindow(std::exchange(state->grip, nullptr));
    db::shr_DbResultFree(Request(state), &state->procedures);
    RemovePropW(dialog, kStateProperty);
}

// Compares the whole name with case. Of several records with the same name the first is taken;
// null, when none fits, makes Build skip the row.
const db::tagDBProcedure* FindProcedure(RpcState* state, const std::wstring& shown)
{
    for (void* item = shr_ListFirst(state->procedures); item; item = shr_ListNext(state->procedures)) {
        const auto* procedure = static_cast<const db::tagDBProcedure*>(item);
        if (shown == procedure->name)
            return procedure;
    }
    return nullptr;
}

// A procedure "dbo.get_total;1" with an integer @id and an output decimal @sum of scale 2 gives
// "subroutine get_total(int id,ref decimal{2} sum) RPCFUNC " and a line end, if no alias is asked
// for.
std::wstring Declaration(RpcState* state, const db::tagDBProcedure* procedure, bool alias)
{
    db::tagDBRequest* request = Request(state);
    ItemList* parameters = nullptr;
    const int describe = request->describeFlag;
    // The request is shared with the rest of the shell, so the flag is raised for this one call
    // and then put back.
    request->describeFlag = 1;
    db::shr_DbProcedureParams(request, procedure, &parameters);
    request->describeFlag = describe;
    // The first record, numbered 0, is the routine's result where the driver can tell it; otherwise the catalog's
    // kind decides, and a function's value comes back as text.
    const auto* result = static_cast<const db::tagDBColumnInfo*>(shr_ListFirst(parameters));
    if (result && result->columnNumber != 0)
        result = nullptr;
    // A result record with runtimeType 0 still means a subroutine. Without such a record, a kind
    // other than Procedure makes a function.
    const bool returns = result ? result->runtimeType != 0 : procedure->kind != db::proc_kind::Procedure;
    std::wstring line =
        returns ? L"function " + ReturnType(result ? result->runtimeType : db::rt::String) : L"subroutine ";
    std::wstring name = procedure->realName && *procedure->realName ? procedure->realName : procedure->name;
    if (const size_t dot = name.find(L'.'); dot != std::wstring::npos)
        name = name.substr(dot + 1);
    if (const size_t semicolon = name.find(L';'); semicolon != std::wstring::npos)
        name.resize(semicolon);
    line += name;
    // The second procedure of a name becomes "calc_2", which keeps the declared names apart; the
    // alias below carries the number as ";2" instead.
    if (procedure->overload > 1)
        line += Format(L"_%lu", static_cast<unsigned long>(procedure->overload));
    line += L"(";
    bool first = true;
    for (void* item = shr_ListFirst(parameters); item; item = shr_ListNext(parameters)) {
        const auto* parameter = static_cast<const db::tagDBColumnInfo*>(item);
        if (parameter == result)
            continue;
        if (!first)
            line += L",";
        first = false;
        if (parameter->isOutput)
            line += L"ref ";
        line += ParameterType(parameter->runtimeType, parameter->scale);
        std::wstring parameterName = parameter->name ? parameter->name : L"";
        if (!parameterName.empty() && parameterName.front() == L'@')
            parameterName.erase(0, 1);
        line += parameterName;
        // An array is named so by its type: "integer[]".
        if (parameter->nativeTypeName && std::wstring_view(parameter->nativeTypeName).ends_with(L"[]"))
            line += L"[]";
    }
    // `result` points into this list, so it must not be used after this point.
    if (parameters)
        db::shr_DbObjectFree(request, parameters);
    line += L") RPCFUNC ";
    if (alias) {
        line += L"ALIAS FOR \"";
        const db::tagDBProcedure* named = procedure->alias ? procedure->alias : procedure;
        if (wchar_t* real = db::shr_DbProcedureRealName(request, procedure->owner, named)) {
            line += real;
            if (procedure->overload > 1)
                line += Format(L";%lu", static_cast<unsigned long>(procedure->overload));
            shr_MemFree(request->heap, real);
        }
        line += L"\"";
    }
    return line + L"\r\n";
}

void ToClipboard(HWND dialog, const std::wstring& text)
{
    // Opening fails while another window holds the clipboard; its contents are then left as they
    // were.
    if (!OpenClipboard(dialog))
        return;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)) {
        if (void* at = GlobalLock(block)) {
            std::memcpy(at, text.c_str(), bytes);
            GlobalUnlock(block);
            // On success the system owns the block and it must not be freed here; on failure it is
            // still ours.
            if (!SetClipboardData(CF_UNICODETEXT, block))
                GlobalFree(block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

void Build(HWND dialog, RpcState* state)
{
    Micro(state, PDV_TEXT_RETRIEVING_PARAMETERS);
    HWND list = GetDlgItem(dialog, PDV_RPC_LIST);
    const int count = static_cast<int>(SendMessageW(list, LB_GETSELCOUNT, 0, 0));
    if (count > 0) {
        db::tagDBRequest* request = Request(state);
        request->requestCode = db::req::ProcedureAlias;
        // Asked once for the whole selection; an answer of 0 means the connection wants the ALIAS
        // FOR clause, and that holds for all lines built below.
        const bool alias = db::shr_DbRequest(request) == 0;
        std::wstring text;
        const int items = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < items; ++i) {
            // LB_GETSEL answers a positive number for a selected row, 0 for an unselected one and
            // -1 on an error, so both of the latter are passed over.
            if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0)
                continue;
            if (const db::tagDBProcedure* procedure = FindProcedure(state, ListBoxText(list, i)))
                text += Declaration(state, procedure, alias);
        }
        if (!text.empty()) {
            if (state->shell->InMode(kDesignerMode))
                state->text = text;
            else
                ToClipboard(dialog, text);
        }
    }
    Micro(state, kReady, false);
}

INT_PTR CALLBACK RpcDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* state = FromParam<RpcState>(lParam);
        SetPropW(dialog, kStateProperty, reinterpret_cast<HANDLE>(state));
        Init(dialog, state);
        return TRUE;
    }
    RpcState* state = StateOf(dialog);
    if (!state)
        return FALSE;
    switch (message) {
    case WM_SIZE: Layout(dialog, state); return TRUE;
    case WM_GETMINMAXINFO: {
        auto* info = FromParam<MINMAXINFO>(lParam);
        info->ptMinTrackSize = {250, 150};
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case PDV_RPC_LIST:
            // OK is available just while at least one row is selected.
            if (HIWORD(wParam) == LBN_SELCHANGE)
                EnableWindow(GetDlgItem(dialog, IDOK),
                             SendDlgItemMessageW(dialog, PDV_RPC_LIST, LB_GETSELCOUNT, 0, 0) > 0);
            return TRUE;
        case IDOK:
            // The declarations are built from the procedure list, which Close frees, so these two
            // calls cannot change places.
            Build(dialog, state);
            Close(dialog, state);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            Close(dialog, state);
            EndDialog(dialog, 0);
            return TRUE;
        case PDV_RPC_HELP: KZ_HelpForDialogEx(state->shell, kHelpTopic); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

INT_PTR Run(RpcState* state)
{
    return DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(PDV_DIALOG_REMOTE_PROCEDURES), state->owner, &RpcDlgProc,
                           AsParam(state));
}

} // namespace

// The answer is 1 whenever the dialog ends with OK, even if no declaration came out of it. The
// state can live on the stack because the dialog is modal.
KZ_API int PDV_DBRPC_Browse(tagThis* context, HWND owner)
{
    if (!context || !context->transaction)
        return 0;
    RpcState state{context, owner};
    return Run(&state) == IDOK ? 1 : 0;
}

// Outside designer mode Build sends the text to the clipboard and leaves the state's text empty,
// so the answer is null even after OK. The returned copy comes from the context's heap and is the
// caller's to free.
KZ_API wchar_t* PDV_DBRPC_GetText(tagThis* context, HWND owner)
{
    if (!context || !context->transaction)
        return nullptr;
    RpcState state{context, owner};
    if (Run(&state) != IDOK || state.text.empty())
        return nullptr;
    return shr_StrDup(context->heap, state.text.c_str());
}

} // namespace kz
