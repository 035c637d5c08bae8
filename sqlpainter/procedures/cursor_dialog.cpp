// Select Declared Cursor: a FETCH, UPDATE or DELETE painted for a cursor starts from one that the calling script
// declares. The cursor's table becomes the statement's; a FETCH gets one column for each of the cursor's, an UPDATE
// the described columns of its table.

#include "kz/database/sql_scanner.h"
#include "kz/shared/profile.h"
#include "kz/shell/help.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/procedures/host_variables.h"
#include "sqlpainter/procedures/picker.h"
#include "sqlpainter/procedures/procedures.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/values/resources.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

namespace {

constexpr wchar_t kStateProperty[] = L"KZ.SelectCursor";
constexpr wchar_t kSizeKey[] = L"Settings\\SelectCursor";
constexpr UINT kHelpTopic = 179;
constexpr int kDefaultFetchColumns = 25;

struct CursorState {
    tagPDVContext* context;
    std::vector<PDV_Declaration> cursors;
    PDV_Picker picker;
    int chosen = -1;
};

CursorState* StateOf(HWND dialog)
{
    return reinterpret_cast<CursorState*>(GetPropW(dialog, kStateProperty));
}

struct CursorTable {
    std::wstring owner;
    std::wstring table;
};

// The first table the cursor's select reads, as it writes it.
CursorTable FirstTable(tagPDVContext* context, const std::wstring& declaration)
{
    db::tagDBRequest* request = PDV_Request(context);
    const size_t select = PDV_Lower(declaration).find(L"select");
    if (!request || select == std::wstring::npos)
        return {};
    ItemList* items = nullptr;
    wchar_t* first = nullptr;
    request->errorCode = 0;
    CursorTable found;
    if (shr_SqlParseTables(request, declaration.c_str() + select, &items, &first) == 0) {
        if (auto* item = static_cast<db::tagPDVFromItem*>(PDV_ListFirst(items)))
            found = {item->owner, item->table};
    }
    shr_MemFree(request->heap, first);
    shr_SqlTablesFree(request, items);
    return found;
}

void ShowSource(HWND dialog, CursorState* state)
{
    const LRESULT at = SendDlgItemMessageW(dialog, PDV_PICK_LIST, LB_GETCURSEL, 0, 0);
    if (at < 0 || at >= std::ssize(state->cursors))
        return;
    const WaitCursor wait;
    tagPDVContext* context = state->context;
    const PDV_Declaration& cursor = state->cursors[static_cast<size_t>(at)];
    state->chosen = static_cast<int>(at);
    context->cursorChosen = cursor.columns;
    if (!context->procedureName || cursor.text != context->procedureName) {
        shr_MemFree(context->heap, context->procedureName);
        context->procedureName = PDV_HeapText(context, cursor.text);
        SetDlgItemTextW(dialog, PDV_PICK_SOURCE, cursor.text.c_str());
    }
}

bool Init(HWND dialog, CursorState* state)
{
    tagPDVContext* context = state->context;
    PDV_ShareMainProp(dialog, context->painterWindow);
    shr_MemFree(context->heap, context->procedureName);
    context->procedureName = nullptr;
    state->cursors = PDV_ScriptDeclarations(context, false);
    HWND list = GetDlgItem(dialog, PDV_PICK_LIST);
    for (const PDV_Declaration& cursor : state->cursors)
        SendMessageW(list, LB_ADDSTRING, 0, AsParam(cursor.name.c_str()));
    FitListBoxWidth(list);
    if (state->cursors.empty()) {
        PDV_MessageBox(context->painterWindow, PDV_TEXT_NO_CURSORS, nullptr, MB_OK | MB_ICONINFORMATION, context);
        return false;
    }
    state->picker.Init(dialog);
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    ShowSource(dialog, state);
    SetFocus(GetDlgItem(dialog, IDOK));
    return true;
}

void Choose(HWND dialog, CursorState* state)
{
    tagPDVContext* context = state->context;
    if (state->chosen < 0 || !context->procedureName) {
        PDV_MessageBox(dialog, PDV_TEXT_CURSOR_UNSAVED, nullptr, MB_OK | MB_ICONWARNING, context);
        SetFocus(GetDlgItem(dialog, IDOK));
        return;
    }
    const std::wstring name = state->cursors[static_cast<size_t>(state->chosen)].name;
    PDV_UseDeclaredCursor(context);
    PDV_SetStatementTitle(name.c_str(), context);
    EndDialog(dialog, IDOK);
    const UINT next = context->statementKind == stmt::FetchCursor    ? PDV_CMD_INTO_VARIABLES
                      : context->statementKind == stmt::UpdateCursor ? PDV_CMD_COLUMN_VALUES
                                                                     : 0;
    if (next)
        PostMessageW(context->painterWindow, WM_COMMAND, next, 0);
}

INT_PTR CALLBACK CursorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* state = FromParam<CursorState>(lParam);
        SetPropW(dialog, kStateProperty, reinterpret_cast<HANDLE>(state));
        if (!Init(dialog, state))
            EndDialog(dialog, 0);
        return FALSE;
    }
    CursorState* state = StateOf(dialog);
    if (!state)
        return FALSE;
    if (state->picker.OnMessage(dialog, message, lParam))
        return TRUE;
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case PDV_PICK_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                ShowSource(dialog, state);
            else if (HIWORD(wParam) == LBN_DBLCLK)
                Choose(dialog, state);
            return TRUE;
        case IDOK: Choose(dialog, state); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case PDV_PICK_HELP: KZ_HelpForDialogEx(state->context->shellContext, kHelpTopic); return TRUE;
        default: return FALSE;
        }
    case WM_DESTROY:
        RemovePropW(dialog, kStateProperty);
        PDV_RemoveMainProp(dialog);
        return FALSE;
    default: return FALSE;
    }
}

} // namespace

int PDV_FetchColumnCount(tagPDVContext* context)
{
    if (context->cursorChosen > 0)
        return context->cursorChosen;
    const int configured = shr_ProfileGetInt(L"database", L"FetchColumns", kDefaultFetchColumns);
    return configured > 0 ? configured : kDefaultFetchColumns;
}

void PDV_AddFetchColumns(tagPDVTable* table, int count, tagPDVContext* context)
{
    const std::wstring column = LoadText(PDV_TEXT_COLUMN);
    for (int i = 1; i <= count; ++i) {
        tagPDVColumn* made = PDV_NewColumnEntry(table, (column + std::to_wstring(i)).c_str(), 10, 0, 1, 0, 0, context);
        PDV_ListAppend(&context->statement->selection, made, context->heap);
    }
}

void PDV_UseDeclaredCursor(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    PDV_FreeQueryModel(statement, context);
    const std::wstring declaration = context->procedureName ? context->procedureName : L"";
    const CursorTable read = FirstTable(context, declaration);
    const std::wstring name = read.table.empty() ? L"" : PDV_QualifyName(context, read.owner, read.table);
    if (context->statementKind == stmt::UpdateCursor && !name.empty()) {
        const WaitCursor wait;
        if (db::tagDBTableInfo* desc = PDV_DescribeTable(context, read.owner.c_str(), read.table.c_str())) {
            tagPDVTable* table = PDV_TableFromDesc(context, desc);
            PDV_ListAppend(&statement->tables, table, context->heap);
            context->designModified = context->syntaxModified = 1;
            return;
        }
    }
    tagPDVTable* table = PDV_NewTableEntry(name.c_str(), context);
    PDV_ListAppend(&statement->tables, table, context->heap);
    if (context->statementKind == stmt::FetchCursor)
        PDV_AddFetchColumns(table, PDV_FetchColumnCount(context), context);
    context->designModified = context->syntaxModified = 1;
}

int PDV_SelectCursorDialog(tagPDVContext* context)
{
    CursorState state{context, {}, PDV_Picker(context->shellContext, kSizeKey)};
    const INT_PTR answer = DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(PDV_DIALOG_SELECT_CURSOR),
                                           context->painterWindow, &CursorProc, AsParam(&state));
    if (answer == IDOK)
        PDV_RefreshWorkspace(context);
    PDV_UpdateCommandState(1, context);
    return answer == IDOK ? 1 : 0;
}

} // namespace kz
