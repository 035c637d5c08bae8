// A view painter's end: the view gets its name, "Create" runs CREATE VIEW through the connection and "Log Only" only
// hands the statement back for the caller's log; and the host's Finish message.

#include "sqlpainter/returns/view.h"
#include "kz/database/layer.h"
#include "kz/database/site.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/util.h"
#include "sqlpainter/dialogs/alias_dialog.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/returns/resources.h"
#include "sqlpainter/returns/return.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/values/values_dialog.h"
#include "support/text.h"
#include "support/window.h"

#include <string>

namespace kz {

namespace {

constexpr UINT kViewHelpTopic = 189;
constexpr UINT kCursorHelpTopic = 190;
constexpr UINT kProcedureHelpTopic = 188;
constexpr WPARAM kDeclaredNameLength = 40;

UINT HelpTopic(const tagPDVContext* context)
{
    if (context->statementKind == stmt::DeclareCursor)
        return kCursorHelpTopic;
    return context->statementKind == stmt::DeclareProcedure ? kProcedureHelpTopic : kViewHelpTopic;
}

// The one dialog names a view, a declared cursor and a declared procedure: only a view is made or only logged, and a
// declared procedure is kept or not.
void FitToKind(HWND dialog, const tagPDVContext* context)
{
    const int kind = context->statementKind;
    const bool declared = kind == stmt::DeclareCursor || kind == stmt::DeclareProcedure;
    if (declared) {
        SetWindowTextW(dialog,
                       LoadText(kind == stmt::DeclareCursor ? PDV_TEXT_SAVE_CURSOR : PDV_TEXT_SAVE_PROCEDURE).c_str());
        SendDlgItemMessageW(dialog, PDV_VIEW_NAME_EDIT, EM_LIMITTEXT, kDeclaredNameLength, 0);
    } else if (context->dbMaxNameLength > 0) {
        SendDlgItemMessageW(dialog, PDV_VIEW_NAME_EDIT, EM_LIMITTEXT, static_cast<WPARAM>(context->dbMaxNameLength), 0);
    }
    if (kind == stmt::DeclareProcedure) {
        SetDlgItemTextW(dialog, IDOK, LoadText(PDV_TEXT_BUTTON_YES).c_str());
        SetDlgItemTextW(dialog, PDV_VIEW_LOG_ONLY, LoadText(PDV_TEXT_BUTTON_NO).c_str());
        return;
    }
    const bool hosted = context->shellContext && context->shellContext->InMode(mode::EclipseHosted);
    if (kind != stmt::View || hosted)
        ShowWindow(GetDlgItem(dialog, PDV_VIEW_LOG_ONLY), SW_HIDE);
    if (kind != stmt::View)
        SetDlgItemTextW(dialog, IDOK, LoadText(PDV_TEXT_BUTTON_OK).c_str());
}

INT_PTR CALLBACK ViewNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* context = reinterpret_cast<tagPDVContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        context = FromParam<tagPDVContext>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        PDV_ShareMainProp(dialog, context->painterWindow);
        const std::wstring untitled = LoadText(PDV_TEXT_UNTITLED);
        if (context->untitledName && untitled != context->untitledName)
            SetDlgItemTextW(dialog, PDV_VIEW_NAME_EDIT, context->untitledName);
        FitToKind(dialog, context);
        const bool named = GetWindowTextLengthW(GetDlgItem(dialog, PDV_VIEW_NAME_EDIT)) > 0;
        EnableWindow(GetDlgItem(dialog, IDOK), named);
        EnableWindow(GetDlgItem(dialog, PDV_VIEW_LOG_ONLY), named);
        KZ_UtilDlgBoxCenter(context->shellContext, dialog);
        return TRUE;
    }
    if (!context)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case PDV_VIEW_NAME_EDIT:
            if (HIWORD(wParam) == EN_CHANGE) {
                const bool named = GetWindowTextLengthW(GetDlgItem(dialog, PDV_VIEW_NAME_EDIT)) > 0;
                EnableWindow(GetDlgItem(dialog, IDOK), named);
                EnableWindow(GetDlgItem(dialog, PDV_VIEW_LOG_ONLY), named);
            }
            return TRUE;
        case PDV_VIEW_LOG_ONLY:
            // A declared procedure's "No" keeps nothing.
            if (context->statementKind == stmt::DeclareProcedure) {
                EndDialog(dialog, PDV_VIEW_LOG_ONLY);
                return TRUE;
            }
            [[fallthrough]];
        case IDOK: {
            const std::wstring name(PDV_Trim(WindowText(GetDlgItem(dialog, PDV_VIEW_NAME_EDIT))));
            if (!PDV_CheckName(dialog, name.c_str(), true, context)) {
                SetFocus(GetDlgItem(dialog, PDV_VIEW_NAME_EDIT));
                return TRUE;
            }
            PDV_SetStatementTitle(name.c_str(), context);
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case PDV_VIEW_HELP: KZ_HelpForDialogEx(context->shellContext, HelpTopic(context)); return TRUE;
        default: return FALSE;
        }
    case WM_DESTROY: PDV_RemoveMainProp(dialog); return FALSE;
    default: return FALSE;
    }
}

// The painter a statement goes back to, as the close question names it: the text of its Return command.
UINT ReturnTitle(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    const int caller = context->callerKind;
    if (kind == stmt::Select)
        return PDV_SelectReturnCommand(caller);
    if (kind == stmt::NestedSelect || kind == stmt::UnionMember)
        return PDV_ParentReturnCommand(kind, caller, PDV_CMD_RETURN_TO_VIEW);
    // Only an INSERT, UPDATE or DELETE names the administration painter; cursors and procedures return to the script.
    const bool dml = kind == stmt::Insert || kind == stmt::Update || kind == stmt::Delete;
    return dml && caller == caller_kind::Script ? PDV_CMD_RETURN_TO_SCRIPT : PDV_CMD_RETURN_TO_PAINTER;
}

UINT ReturnWhat(int kind)
{
    switch (kind) {
    case stmt::Select: return PDV_TEXT_WITH_SELECT;
    case stmt::NestedSelect: return PDV_TEXT_WITH_NESTED_SELECT;
    case stmt::UnionMember: return PDV_TEXT_WITH_UNION;
    default: return PDV_TEXT_WITH_STATEMENT;
    }
}

} // namespace

std::wstring PDV_ReturnQuestion(const tagPDVContext* context)
{
    // The statements that go back to a painter name it; a view, and any statement of no painter's, only asks to be
    // kept.
    const int kind = context->statementKind;
    const bool returned = (kind >= stmt::DeclareCursor && kind <= stmt::Delete)
                          || (kind >= stmt::Select && kind <= stmt::UnionMember) || kind == stmt::DeclareProcedure
                          || kind == stmt::FetchProcedure;
    if (!returned)
        return LoadText(PDV_TEXT_SAVE_VIEW);
    return LoadText(ReturnTitle(context)) + LoadText(ReturnWhat(context->statementKind))
           + LoadText(PDV_TEXT_RETURN_CHOICES);
}

bool PDV_HasSomethingToReturn(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    const int kind = context->statementKind;
    if (context->syntaxMode)
        return !PDV_SyntaxText(context).empty();
    // A declared procedure has its procedure call where the others have tables: without it, closing would drop the
    // declaration unasked.
    return (PDV_ListCount(statement->selection) > 0 && PDV_ListCount(statement->tables) > 0)
           || context->pendingStatement
           || (kind >= stmt::Insert && kind <= stmt::Delete && PDV_ListCount(statement->tables) > 0)
           || (kind == stmt::DeclareProcedure && PDV_ListCount(statement->procCalls) > 0);
}

int PDV_ViewNameDialog(tagPDVContext* context)
{
    return static_cast<int>(PDV_RunDialog(context->painterWindow, PDV_DIALOG_VIEW_NAME, 0, &ViewNameProc, context));
}

int PDV_FinishView(int mode, tagPDVContext* context)
{
    PDV_CommitPages(context);
    const bool create = mode != PDV_VIEW_LOG_ONLY;
    wchar_t* sql = PDV_BuildSQLText(sql_mode::Lines, context);
    const std::wstring text = sql ? sql : L"";
    shr_MemFree(context->heap, sql);
    if (text.empty())
        return 0;
    if (create) {
        db::tagDBRequest* request = PDV_Request(context);
        if (!request)
            return 0;
        // A site that runs data definition as written gets the text with its line ends; another gets it condensed,
        // as a script of statements where it takes more than one at a time. "Log Only" runs nothing.
        int failed = 0;
        if (PDV_SiteCapability(context, db::site_property::ExecuteDdlDirectly, 1)) {
            failed = db::shr_DbExecSql(request, text.c_str());
        } else {
            wchar_t* padded = PDV_BuildSQLText(sql_mode::Padded, context);
            std::wstring condensed = padded ? padded : L"";
            shr_MemFree(context->heap, padded);
            condensed.push_back(L'\0');
            PDV_UtilityCondenseSyntax(condensed.data(), TRUE);
            const bool script = PDV_SiteCapability(context, db::site_property::Transactions, 0)
                                && !PDV_SiteCapability(context, db::site_property::SingleStatement, 0);
            failed = script ? db::shr_DbRunSqlText(request, condensed.c_str())
                            : db::shr_DbExecSql(request, condensed.c_str());
        }
        if (failed != 0 || request->errorCode != 0) {
            PDV_ShowDbError(context);
            PDV_UpdateCommandState(1, context);
            return 0;
        }
    }
    // The view is made by now: a catalog that refuses its attributes is said so, and the view goes back all the same,
    // so that nobody is asked to make it again.
    std::wstring catalogLog;
    if (!PDV_CreateView(mode, context, catalogLog))
        PDV_ShowDbError(context);
    context->syntaxModified = 0;
    context->designModified = 0;
    if (context->callerPainter)
        PDV_ReturnViewToCaller(mode, catalogLog, context);
    return 1;
}

int PDV_Finish(WPARAM save, LPARAM prompt, tagPDVContext* context)
{
    auto* painter = CPDV_SqlPainter::FromContext(context);
    if (!save) {
        PostMessageW(painter->Sheet(), WM_CLOSE, 1, 0);
        return 1;
    }
    if (prompt) {
        // The user is asked as at a close; a painter that stays answers 0.
        HWND sheet = painter->Sheet();
        SendMessageW(sheet, WM_CLOSE, 0, 0);
        return IsWindow(sheet) ? 0 : 1;
    }
    // The host wants the painter's last word without a question: each kind does what its Return would.
    const int kind = context->statementKind;
    const tagPDVStatement* statement = context->statement;
    const auto stay = [context](int answer) {
        PDV_UpdateCommandState(1, context);
        return answer;
    };
    if (kind == stmt::View || kind == stmt::DeclareCursor || kind == stmt::DeclareProcedure) {
        if (statement && (PDV_ListCount(statement->tables) > 0 || PDV_ListCount(statement->procCalls) > 0)) {
            const int answer = PDV_ViewNameDialog(context);
            if (answer == IDCANCEL) {
                // A procedure not named yet goes back to choosing the procedure.
                if (kind == stmt::DeclareProcedure && context->shellContext && context->shellContext->hwndFrame) {
                    PostMessageW(context->shellContext->hwndFrame, WM_MENUSELECT, PDV_CMD_PROCEDURES, 0);
                    PostMessageW(context->shellContext->hwndFrame, WM_COMMAND, PDV_CMD_PROCEDURES, 0);
                }
                return stay(0);
            }
            // A view is made (or only logged) as it goes back; a declaration is the script's, which the database
            // does not run, and a declared procedure's "No" keeps nothing.
            if (kind == stmt::View ? !PDV_FinishView(answer, context)
                                   : answer != PDV_VIEW_LOG_ONLY && !PDV_ReturnToCaller(answer, context))
                return stay(0);
        }
    } else if (PDV_TakesIntoVariables(context)) {
        // Every column it reads needs a variable to go into.
        if (PDV_HasSomethingToReturn(context)
            && ((!context->syntaxMode && !PDV_IntoVariablesReady(context)) || !PDV_ReturnToCaller(0, context)))
            return stay(0);
    } else if (kind == stmt::Select) {
        // A data set's SELECT goes to its host, which retrieves it: the database reads it first, and the painter
        // stays while the user corrects it, or gave up on it.
        const bool checked = context->callerPainter && PDV_IsDataSource(context);
        const int answer = PDV_ReturnToCaller(0, context);
        if (context->dataSetMode) {
            if (const int verdict = checked ? answer : PDV_CheckDataSource(context); verdict != 1)
                return stay(verdict);
        } else if (answer == 0) {
            return stay(0);
        }
    } else if (PDV_HasSomethingToReturn(context)) {
        PDV_ReturnToCaller(0, context);
    }
    PDV_ReleaseCaller(context);
    PostMessageW(painter->Sheet(), WM_CLOSE, 1, 0);
    return 1;
}

} // namespace kz
