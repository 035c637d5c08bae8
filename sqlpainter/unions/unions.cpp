/*
 * Runs a statement's further SELECTs as child painters: it lists, edits and deletes unions, opens
 * a child, and puts the child's result into the parent's model. A statement travels between
 * painters as KZSELECT text: PDV_OpenChildPainter writes it, PDV_StartAsChild reads it in the
 * child, and PDV_MergeChildResult reads what comes back. The same route serves unions, nested
 * selects and the SELECT of an INSERT. The painter's context carries the state between these
 * steps: childPainter says whose messages count, and pendingStatement which statement is being
 * replaced. PDV_MergeChildResult has to come before PDV_ChildFinished, which clears both.
 */
#include "sqlpainter/unions/unions.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/resources.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/unions/resources.h"
#include "sqlpainter/values/resources.h"
#include "sqlpainter/values/values_dialog.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <cwchar>
#include <string>
#include <vector>

namespace kz {

namespace {

constexpr UINT kUnionsHelpTopic = 187;

void MarkStructure(tagPDVContext* context)
{
    // The structure is marked at each call, but the title is redrawn just once: titleModified
    // stays 1 afterwards, so later calls for the same query skip PDV_Retitle.
    context->structureModified = 1;
    if (context->statementKind == stmt::Query && context->titleModified != 1) {
        context->titleModified = 1;
        PDV_Retitle(context);
    }
}

std::wstring UnionText(int position)
{
    // Positions count from 0 and the shown numbers from 1, so position 0 ends in "1".
    return LoadText(PDV_TEXT_UNION) + L" " + std::to_wstring(position + 1);
}

// The KZSELECT text of one of the statements of the painter, as its own query.
std::wstring WriteStatement(tagPDVStatement* statement, tagPDVContext* context)
{
    // PDV_WriteKZSelect writes whatever context->statement points to, so the wanted statement is
    // swapped in for the call and the painter's own put back at once. The text belongs to the
    // context's heap and is copied before it is freed. A null text becomes an empty string, which
    // PDV_OpenChildPainter treats as no statement at all.
    tagPDVStatement* current = context->statement;
    context->statement = statement;
    wchar_t* text = PDV_WriteKZSelect(context, 0);
    context->statement = current;
    std::wstring copy = text ? text : L"";
    shr_MemFree(context->heap, text);
    return copy;
}

// A text of a union member read into a new statement of the painter, without windows and leaving the painter's
// own arguments and state as they are. Null when the text does not read.
tagPDVStatement* ReadStatement(const wchar_t* text, tagPDVContext* context)
{
    tagPDVStatement* current = context->statement;
    // The readers work on the context itself, so what they may change is saved here and restored
    // below on success and failure alike. The argument list is moved out rather than copied:
    // arguments read from the text then collect in a list of their own and cannot mix with the
    // painter's.
    tagPDVArgList* arguments = std::exchange(context->retrievalArgs, nullptr);
    const int reading = context->readingSyntax;
    const int mode = context->workspaceMode;
    const int kind = context->statementKind;
    context->readingSyntax = 1;
    context->statement = PDV_NewStatement(stmt::Select, context);
    bool read = false;
    // The two readers report success differently: PDV_ReadKZSelect answers 0, PDV_ParseSQL a null
    // message. Plain SQL is parsed with statementKind set to Select, so an INSERT painter can read
    // a SELECT too.
    if (PDV_StartsNoCase(PDV_Trim(text), L"KZSELECT")) {
        read = PDV_ReadKZSelect(text, context, 0) == 0;
    } else {
        context->statementKind = stmt::Select;
        wchar_t* message = PDV_ParseSQL(text, context, 0);
        read = !message;
        shr_MemFree(context->heap, message);
    }
    // The result is taken from the context before the painter's own statement goes back there;
    // after that the context no longer leads to it.
    tagPDVStatement* member = context->statement;
    shr_MemFree(context->heap, context->retrievalArgs);
    context->retrievalArgs = arguments;
    context->statement = current;
    context->readingSyntax = reading;
    context->workspaceMode = mode;
    context->statementKind = kind;
    if (!read) {
        PDV_ReleaseStatement(member, context);
        return nullptr;
    }
    // Union member is the default kind; PDV_MergeChildResult changes it for an INSERT's SELECT and
    // for a nested select. The caller owns the statement and must link it or release it.
    member->kind = stmt::UnionMember;
    return member;
}

void UpdateUnionCommands(tagPDVContext* context)
{
    PDV_UpdateCommandState(0, context);
}

void FillList(HWND dialog, tagPDVContext* context)
{
    HWND list = GetDlgItem(dialog, PDV_UNIONS_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    const int count = PDV_ListCount(context->statement->unions);
    // Rows go in list order, since EditUnion and DeleteUnion take row i to be item i + 1 of the
    // unions.
    for (int i = 0; i < count; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, AsParam(UnionText(i).c_str()));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    EnableWindow(GetDlgItem(dialog, IDOK), count > 0);
    EnableWindow(GetDlgItem(dialog, PDV_UNIONS_DELETE), count > 0);
    // With unions present, Enter edits the first one; with none, edit and delete are disabled, so
    // the focus goes to the button for a new one.
    SetFocus(GetDlgItem(dialog, count > 0 ? IDOK : PDV_UNIONS_NEW));
}

int Selected(HWND dialog)
{
    // LB_GETCURSEL gives -1 when no row is selected, hence the callers' test for at >= 0.
    return static_cast<int>(SendDlgItemMessageW(dialog, PDV_UNIONS_LIST, LB_GETCURSEL, 0, 0));
}

void EditUnion(HWND dialog, tagPDVContext* context)
{
    const int at = Selected(dialog);
    // List items count from 1 and rows from 0: row 0 is item 1.
    auto* member =
        at >= 0 ? static_cast<tagPDVStatement*>(PDV_ListItemAt(context->statement->unions, at + 1)) : nullptr;
    if (!member)
        return;
    MarkStructure(context);
    EndDialog(dialog, IDOK);
    // The member stays in the unions while the child edits its text, so closing the child without
    // a result loses nothing. The pointer tells PDV_MergeChildResult which item to replace; if no
    // child opens it is cleared, or the next child's result would replace this union.
    context->pendingStatement = member;
    if (!PDV_OpenChildPainter(stmt::UnionMember, at + 1, nullptr, context))
        context->pendingStatement = nullptr;
}

void DeleteUnion(HWND dialog, tagPDVContext* context)
{
    const int at = Selected(dialog);
    auto* member =
        at >= 0 ? static_cast<tagPDVStatement*>(PDV_ListItemAt(context->statement->unions, at + 1)) : nullptr;
    if (!member)
        return;
    const std::wstring question = FormatText(PDV_TEXT_ABOUT_TO_DELETE, UnionText(at));
    if (PDV_MessageBox(dialog, 0, question.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, context) != IDYES) {
        // Clicking Delete made it the default button. Both styles are set back, so that Enter
        // edits again instead of asking to delete once more.
        SendDlgItemMessageW(dialog, PDV_UNIONS_DELETE, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        SendDlgItemMessageW(dialog, IDOK, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        SetFocus(GetDlgItem(dialog, IDOK));
        return;
    }
    MarkStructure(context);
    // The member leaves the list before it is released, so the list never holds a freed statement.
    PDV_ListRemove(context->statement->unions, member);
    PDV_ReleaseStatement(member, context);
    // PDV_KeepUnionSorts tests just the list pointer, so an empty list left here would still count
    // as having unions.
    if (PDV_ListCount(context->statement->unions) == 0)
        PDV_ListDestroy(&context->statement->unions);
    UpdateUnionCommands(context);
    PDV_RefreshPages(context);
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK UnionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is null until WM_INITDIALOG stores it; messages that arrive earlier are turned
    // away by the null test below.
    auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        context = FromParam<tagPDVContext>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        KZ_UtilDlgBoxCenter(context->shellContext, dialog);
        FillList(dialog, context);
        // FALSE keeps the dialog manager from moving the focus that FillList has just set.
        return FALSE;
    }
    if (!context || message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: EditUnion(dialog, context); return TRUE;
    case PDV_UNIONS_LIST:
        if (HIWORD(wParam) == LBN_DBLCLK)
            EditUnion(dialog, context);
        return TRUE;
    case PDV_UNIONS_DELETE: DeleteUnion(dialog, context); return TRUE;
    case PDV_UNIONS_NEW:
        // The command is posted, not sent, so it is handled after this procedure has returned and
        // not from inside the closing dialog. The menu selection is queued ahead of the command it
        // belongs to.
        EndDialog(dialog, IDOK);
        if (context->shellContext && context->shellContext->hwndFrame) {
            PostMessageW(context->shellContext->hwndFrame, WM_MENUSELECT, PDV_CMD_CREATE_UNION, 0);
            PostMessageW(context->shellContext->hwndFrame, WM_COMMAND, PDV_CMD_CREATE_UNION, 0);
        }
        return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case PDV_UNIONS_HELP: KZ_HelpForDialogEx(context->shellContext, kUnionsHelpTopic); return TRUE;
    default: return FALSE;
    }
}

} // namespace

void PDV_UnionsDialog(tagPDVContext* context)
{
    MarkStructure(context);
    PDV_RunDialog(context->painterWindow, PDV_DIALOG_UNIONS, 0, &UnionsProc, context);
}

int PDV_CheckUnionCompatible(tagPDVContext* context)
{
    tagPDVContext* parent = context->callerPainter ? PDV_PainterFromWindow(context->callerPainter) : nullptr;
    // Without a parent painter or a parent statement there is nothing to compare with, and the
    // check passes.
    if (!parent || !parent->statement || PDV_UnionCompatible(parent->statement, context->statement))
        return 1;
    HWND owner = context->shellContext ? context->shellContext->hwndFrame : context->painterWindow;
    PDV_MessageBox(owner, PDV_TEXT_NOT_UNION_COMPATIBLE, nullptr, MB_OK | MB_ICONWARNING, context);
    return 0;
}

void PDV_KeepUnionSorts(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (!statement || !statement->unions)
        return;
    // The columns are collected first and removed afterwards, because PDV_RemoveFromOrder changes
    // the list that this loop walks. With a and b selected and a sort on b, c and d, the vector
    // holds c and d; b stays.
    std::vector<tagPDVColumn*> unsorted;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->orderBy)) {
        if (!PDV_ListFind(statement->selection, column))
            unsorted.push_back(column);
    }
    if (unsorted.empty())
        return;
    std::wstring names;
    for (tagPDVColumn* column : unsorted) {
        PDV_RemoveFromOrder(column, context);
        names += (names.empty() ? L"" : L", ") + PDV_ColumnRefName(column, context);
    }
    context->structureModified = 1;
    PDV_MessageBox(context->painterWindow, 0, FormatText(PDV_TEXT_UNION_SORT_REMOVED, names).c_str(),
                   MB_OK | MB_ICONINFORMATION, context);
}

bool PDV_OpenChildPainter(int kind, int number, tagPDVCriterion* nestedRow, tagPDVContext* context)
{
    std::wstring text;
    if (context->pendingStatement)
        text = WriteStatement(context->pendingStatement, context);
    tagPDVStartRequest request{};
    request.flags = start_request::Flag;
    request.kind = start_request::Child;
    request.parent = context;
    // The request points into the local text, and both end with this function, so the child has to
    // read them during PDV_Create.
    request.text = text.empty() ? nullptr : text.c_str();
    request.arguments = context->retrievalArgs;
    request.number = number;
    request.nestedRow = nestedRow;
    HWND sheet = nullptr;
    {
        const WaitCursor wait;
        sheet = PDV_Create(context->painterWindow, kind, context->statementKind, nullptr, context->shellContext,
                           &request, 0);
    }
    if (!sheet)
        return false;
    // From here on PDV_MergeChildResult and PDV_ChildFinished accept calls for this sheet and
    // ignore those for another.
    context->childPainter = sheet;
    SendMessageW(sheet, msg::SheetLinked, AsParam(CPDV_SqlPainter::FromContext(context)->Sheet()), 0);
    return true;
}

bool PDV_StartAsChild(const tagPDVStartRequest* request, tagPDVContext* context)
{
    const tagPDVContext* parent = request->parent;
    if (!parent)
        return false;
    context->startOption = parent->startOption;
    context->startFlag = parent->startFlag;
    context->sourceKind = parent->sourceKind;
    context->hostPrefix = parent->hostPrefix;
    context->multiDatabase = parent->multiDatabase;
    context->painterNumber = request->number;
    // The options above are taken over even when there is no statement to edit, as for a new
    // union.
    if (!request->text)
        return false;
    // The model the child started with is freed first, as the text is read into the same
    // statement. The kind is set after reading, so it follows the painter and not the text.
    PDV_FreeQueryModel(context->statement, context);
    const int failed = PDV_ReadKZSelect(request->text, context, 0);
    context->statement->kind = context->statementKind;
    return failed == 0;
}

int PDV_CheckInsertSelect(tagPDVContext* context)
{
    tagPDVContext* parent = context->callerPainter ? PDV_PainterFromWindow(context->callerPainter) : nullptr;
    if (!parent || !parent->statement || parent->statementKind != stmt::Insert)
        return 1;
    int columns = 0;
    // In syntax mode the typed text is what counts, so it is read into a temporary statement just
    // to count its columns. Text that does not read leaves the count at 0, and
    // PDV_InsertSelectFits decides on that.
    if (!context->syntaxMode) {
        columns = context->statement ? PDV_ListCount(context->statement->selection) : 0;
    } else if (tagPDVStatement* typed = ReadStatement(PDV_SyntaxText(context).c_str(), context)) {
        columns = PDV_ListCount(typed->selection);
        PDV_ReleaseStatement(typed, context);
    }
    if (PDV_InsertSelectFits(columns, parent->statement))
        return 1;
    PDV_MessageBox(context->painterWindow, PDV_TEXT_INSERT_SELECT_MISMATCH, nullptr, MB_OK | MB_ICONWARNING, context);
    return 0;
}

void PDV_MergeChildResult(HWND childSheet, const wchar_t* text, tagPDVContext* context)
{
    if (!context->childPainter || childSheet != context->childPainter || !text)
        return;
    // Text that does not read changes nothing: the edited union keeps its place and
    // pendingStatement stays set until PDV_ChildFinished clears it.
    tagPDVStatement* member = ReadStatement(text, context);
    if (!member)
        return;
    // An INSERT's SELECT gives the rows: it must give as many columns as the INSERT fills. Its painter has made sure
    // of that before it handed the SELECT back; what does not fit all the same is not taken.
    if (context->statementKind == stmt::Insert) {
        context->pendingStatement = nullptr;
        tagPDVStatement* statement = context->statement;
        if (!PDV_InsertSelectFits(PDV_ListCount(member->selection), statement)) {
            PDV_MessageBox(context->painterWindow, PDV_TEXT_INSERT_SELECT_MISMATCH, nullptr, MB_OK | MB_ICONWARNING,
                           context);
            PDV_ReleaseStatement(member, context);
            return;
        }
        // An INSERT holds one SELECT, so the former one is released before the new one takes its
        // place.
        if (statement->linked)
            PDV_ReleaseStatement(statement->linked, context);
        member->kind = stmt::Select;
        statement->linked = member;
        context->syntaxModified = context->designModified = 1;
        PDV_DesignChanged(context);
        return;
    }
    // A nested select goes back to the criteria row it was opened from.
    if (context->hostListFlag) {
        // hostListFlag is left set, since PDV_ChildFinished still tests it; the flag is cleared
        // there.
        context->pendingStatement = nullptr;
        member->kind = stmt::NestedSelect;
        if (HWND page = PDV_NestedSelectPage(context))
            SendMessageW(page, PDV_MSG_NESTED_RETURNED, 0, AsParam(member));
        else
            PDV_ReleaseStatement(member, context);
        return;
    }
    tagPDVStatement* pending = std::exchange(context->pendingStatement, nullptr);
    ItemList*& unions = context->statement->unions;
    // The edited union keeps its place; a new one goes last.
    const int place = pending ? PDV_ListIndexOf(unions, pending) : 0;
    if (place > 0) {
        PDV_ListRemove(unions, pending);
        PDV_ReleaseStatement(pending, context);
    }
    // A result without tables is dropped. As the edited union has been removed by then, emptying a
    // union in its painter deletes it.
    if (PDV_ListCount(member->tables) == 0) {
        PDV_ReleaseStatement(member, context);
    } else if (void* next = place > 0 ? PDV_ListItemAt(unions, place) : nullptr) {
        shr_ListSetCurrent(unions, next);
        shr_ListInsert(unions, member);
    } else {
        PDV_ListAppend(&unions, member, context->heap);
    }
    if (PDV_ListCount(unions) == 0)
        PDV_ListDestroy(&unions);
    context->structureModified = 1;
    context->designModified = 1;
    // Sorts are adjusted before PDV_DesignChanged, so the change is announced with the final sort
    // order.
    PDV_KeepUnionSorts(context);
    PDV_DesignChanged(context);
    UpdateUnionCommands(context);
}

void PDV_ChildFinished(HWND childSheet, tagPDVContext* context)
{
    if (!context->childPainter || childSheet != context->childPainter)
        return;
    // Clearing childPainter first makes any later call for this sheet fail the test above.
    // Dropping pendingStatement does not touch the union itself, which is still in its list if no
    // result replaced it.
    context->childPainter = nullptr;
    context->pendingStatement = nullptr;
    // The flag is read and reset in one step, so it holds for this child alone and the next one
    // starts without it.
    const bool fromValues = std::exchange(context->nestedFromValues, 0) != 0;
    // A nested select painter closed without handing anything back leaves its row as it was.
    if (HWND page = !fromValues && context->hostListFlag ? PDV_NestedSelectPage(context) : nullptr)
        SendMessageW(page, PDV_MSG_NESTED_RETURNED, 0, 0);
    // Cleared after the test above has used it; left set, it would send the next union's result to
    // the nested select branch of PDV_MergeChildResult.
    context->hostListFlag = 0;
    if (context->shellContext)
        KZ_SheetRestore(context->shellContext, CPDV_SqlPainter::FromContext(context)->Sheet());
    if (context->painterWindow)
        InvalidateRect(context->painterWindow, nullptr, TRUE);
    UpdateUnionCommands(context);
    if (!fromValues || !context->painterWindow)
        return;
    // The dialog that the SELECT was painted from comes back to show what its rows come from now: the values of an
    // INSERT, else the clause that opened it.
    const UINT command = context->statementKind == stmt::Insert                 ? PDV_CMD_COLUMN_VALUES
                         : context->clauseCommand == int(PDV_CMD_DEFINE_HAVING) ? PDV_CMD_DEFINE_HAVING
                                                                                : PDV_CMD_DEFINE_WHERE;
    if (context->shellContext && context->shellContext->hwndFrame)
        PostMessageW(context->shellContext->hwndFrame, WM_MENUSELECT, command, 0);
    // Posted so that the dialog opens after this function has returned and the sheet is restored.
    PostMessageW(context->painterWindow, WM_COMMAND, command, 0);
}

} // namespace kz
