// Return: the statement goes back to the caller as its text (SQL, or KZSELECT for a data source), ended by the
// terminator that scripts and embedded statements take; then the caller hears that this painter is done.

#include "sqlpainter/returns/return.h"
#include "kz/database/layer.h"
#include "kz/database/signon.h"
#include "kz/database/sql_scanner.h"
#include "kz/devservices/selection.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/painter/url_properties.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/arguments.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/resources.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/unions/unions.h"
#include "sqlpainter/values/resources.h"
#include "sqlpainter/values/values_dialog.h"
#include "support/services.h"
#include "support/window.h"

#include "sqlpainter/returns/resources.h"
#include "sqlpainter/returns/view.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace kz {

namespace {

constexpr UINT kReady = 150;
// Posted to the thread before an OData service runs a data source's statement.
constexpr UINT kODataWait = 1375;
constexpr WPARAM kODataWaitTime = 5000;

// A designer's host that offers this service has the sheet that opened the painter hidden while it works; without
// it the host keeps that sheet as it is.
constexpr GUID kDesignerHidesCaller = MakeGuid("{CEE36268-778E-4BE9-803B-BD005D5593CD}");

bool IsDataSourceCaller(int callerKind)
{
    return callerKind == caller_kind::None || callerKind == caller_kind::FormPainter
           || callerKind == caller_kind::ReportPainter || callerKind == caller_kind::DataPipeline;
}

bool TakesTerminator(tagPDVContext* context)
{
    const int kind = context->statementKind;
    return context->callerKind == caller_kind::Script || (kind >= stmt::DeclareCursor && kind <= stmt::Delete)
           || kind == stmt::DeclareProcedure || kind == stmt::FetchProcedure;
}

// Only the setting's first character counts.
wchar_t TerminatorSetting()
{
    wchar_t text[8] = {};
    shr_ProfileGetString(L"Database", L"TerminatorCharacter", L";", text, 7);
    return text[0] ? text[0] : L';';
}

wchar_t Terminator(tagPDVContext* context)
{
    return context->callerKind == caller_kind::Script ? TerminatorSetting() : L';';
}

// How wide the caller must make the log's column: its widest piece of 120 characters in the painter's font.
int LogWidth(const std::wstring& log, tagPDVContext* context)
{
    HDC dc = GetDC(context->painterWindow);
    const HGDIOBJ old = SelectObject(dc, context->tableFont ? context->tableFont : GetStockObject(DEFAULT_GUI_FONT));
    int widest = 0;
    for (size_t at = 0; at < log.size(); at += 120) {
        std::wstring piece = log.substr(at, 120);
        while (!piece.empty() && std::iswspace(piece.back()))
            piece.pop_back();
        SIZE size{};
        GetTextExtentPoint32W(dc, piece.c_str(), static_cast<int>(piece.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SIZE terminator{};
    GetTextExtentPoint32W(dc, L";", 1, &terminator);
    SelectObject(dc, old);
    ReleaseDC(context->painterWindow, dc);
    return widest + terminator.cx;
}

// The terminator takes the place of the blank before the last line break; a text whose last line ends in no blank
// keeps all its characters and gets the terminator added there, and a text of one line gets it at its end.
void Terminate(std::wstring& text, wchar_t terminator)
{
    const size_t lineEnd = text.rfind(L'\r');
    if (lineEnd == std::wstring::npos) {
        while (!text.empty() && std::iswspace(text.back()))
            text.pop_back();
        if (!text.empty() && text.back() != terminator)
            text += terminator;
        return;
    }
    if (lineEnd > 0 && text[lineEnd - 1] == L' ')
        text[lineEnd - 1] = terminator;
    else
        text.insert(lineEnd, 1, terminator);
}

// The question after a data source was found wanting: Yes keeps the painter for it to be corrected (0), No gives up
// the return (2).
int AskToCorrect(const std::wstring& question, tagPDVContext* context)
{
    if (PDV_MessageBox(context->painterWindow, 0, question.c_str(), MB_YESNO | MB_ICONQUESTION, context) == IDYES)
        return 0;
    context->returnCancelled = 1;
    return 2;
}

// The connection the data source is checked on: the one in force, or a new one that the user signs on to.
db::tagDBRequest* SignedOn(tagPDVContext* context)
{
    if (db::tagDBRequest* request = PDV_Request(context))
        return request;
    tagThis* shell = context->shellContext;
    if (!shell)
        return nullptr;
    const std::wstring title = PDV_GetPainterTitle(context);
    db::tagDBRequest* connection = db::dts_Signon(shell, title.c_str(), shell->hwndFrame, 0);
    if (!connection)
        return nullptr;
    shell->transaction = connection;
    // The new connection brings its own site and options.
    if (context->painterWindow)
        SendMessageW(context->painterWindow, msg::TransactionChanged, 0, 0);
    return connection;
}

// A designer's host, or the one that drives the painter from outside, shows the statement for correction itself.
void TellHostToCorrect(tagPDVContext* context)
{
    tagThis* shell = context->shellContext;
    if (!shell || !(shell->InMode(mode::DesignerPlugin) || shell->InMode(mode::PlugOut)))
        return;
    ComPtr<ISelectionService> host;
    host.Attach(PDV_HostServiceOfMode(context));
    if (host)
        Publish(*host.Get(), nullptr, pdv_event::CorrectStatement, CPDV_SqlPainter::FromContext(context)->Sheet());
}

} // namespace

// A statement that reads into program variables goes back only with one variable for each column it reads: a
// FETCH that is short of them opens Into Variables again; one of no declared cursor or procedure reads only the
// columns that have a variable.
bool PDV_IntoVariablesReady(tagPDVContext* context)
{
    const int kind = context->statementKind;
    const bool fetch = kind == stmt::FetchCursor || kind == stmt::FetchProcedure;
    if (!PDV_CheckIntoVariables(context)) {
        if (fetch && context->shellContext && context->shellContext->hwndFrame) {
            PostMessageW(context->shellContext->hwndFrame, WM_MENUSELECT, PDV_CMD_INTO_VARIABLES, 0);
            PostMessageW(context->shellContext->hwndFrame, WM_COMMAND, PDV_CMD_INTO_VARIABLES, 0);
        }
        return false;
    }
    tagPDVStatement* statement = context->statement;
    if (fetch) {
        std::vector<tagPDVColumn*> unused;
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->selection)) {
            if (!column->intoVariable || !*column->intoVariable)
                unused.push_back(column);
        }
        for (tagPDVColumn* column : unused) {
            if (column->table)
                PDV_ToggleSelection(column, context);
            else
                PDV_ListRemove(statement->selection, column);
        }
    }
    // What is left must name a variable for every column: a statement that the script cannot compile is never
    // handed back.
    bool complete = PDV_ListCount(statement->selection) > 0;
    for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->selection))
        complete = complete && column->intoVariable && *column->intoVariable;
    if (!complete)
        PDV_MessageBox(context->painterWindow, PDV_TEXT_NEEDS_INTO, nullptr, MB_OK | MB_ICONWARNING, context);
    return complete;
}

bool PDV_IsDataSource(const tagPDVContext* context)
{
    return context->statementKind == stmt::Select && IsDataSourceCaller(context->callerKind);
}

void PDV_LinkCaller(HWND callerSheet, tagPDVContext* context)
{
    tagThis* shell = context->shellContext;
    if (!callerSheet || !shell)
        return;
    if (shell->InMode(mode::DesignerPlugin)) {
        ComPtr<IUnknown> hides;
        if (!shell->services || FAILED(shell->services->Query(kDesignerHidesCaller, hides.GetAddressOf())) || !hides)
            return;
    }
    // The caller may name any window of its sheet.
    HWND sheet = callerSheet;
    while (sheet && GetParent(sheet) && GetParent(sheet) != context->shellContext->hwndClient)
        sheet = GetParent(sheet);
    if (sheet && sheet != CPDV_SqlPainter::FromContext(context)->Sheet())
        KZ_SheetMinimize(context->shellContext, sheet);
}

std::wstring PDV_BuildReturnText(tagPDVContext* context)
{
    std::wstring text;
    if (context->syntaxMode) {
        text = PDV_SyntaxText(context);
    } else if (PDV_IsDataSource(context) || context->statementKind == stmt::UnionMember
               || context->statementKind == stmt::NestedSelect
               || (context->statementKind == stmt::Select && context->callerKind == caller_kind::Insert)) {
        // A union, nested select or an INSERT's SELECT goes back as its design, which the parent reads into its own
        // statement.
        const bool child = !PDV_IsDataSource(context);
        if (wchar_t* kzselect = PDV_WriteKZSelect(context, !child)) {
            text = kzselect;
            shr_MemFree(context->heap, kzselect);
        }
        return text;
    } else if (wchar_t* sql = PDV_BuildSQLText(sql_mode::Lines, context)) {
        text = sql;
        shr_MemFree(context->heap, sql);
    }
    PDV_AddTerminator(context, text);
    return text;
}

void PDV_AddTerminator(tagPDVContext* context, std::wstring& text)
{
    if (!text.empty() && TakesTerminator(context))
        Terminate(text, Terminator(context));
}

int PDV_ReturnToCaller(int mode, tagPDVContext* context)
{
    return PDV_ReturnViewToCaller(mode, std::wstring(), context);
}

int PDV_CheckDataSource(tagPDVContext* context)
{
    db::tagDBRequest* request = SignedOn(context);
    if (!request)
        return 0;
    std::wstring sql;
    if (context->syntaxMode) {
        sql = PDV_SyntaxText(context);
        // A data source takes a query and nothing else: another statement is never handed back (and never run). Six
        // characters are too few for any query.
        const size_t start = sql.find_first_not_of(L" \t\r\n");
        if (start == std::wstring::npos || sql.size() - start <= 6 || !PDV_IsSingleQuery(sql))
            return AskToCorrect(LoadText(PDV_TEXT_ONLY_SELECT_CORRECT), context);
        if (wchar_t* normal = db::shr_SqlNormalize(context->heap, sql.c_str())) {
            if (*normal && std::wcslen(normal) <= sql.size())
                sql = normal;
            shr_MemFree(context->heap, normal);
        }
    } else {
        if (!context->statement || PDV_ListCount(context->statement->selection) == 0)
            return AskToCorrect(LoadText(PDV_TEXT_COLUMNS_REQUIRED), context);
        if (const int governed = PDV_CheckGovernor(context, true); governed != 1)
            return governed;
        // The arguments as SQL names them: the design's KZSELECT keeps them apart from its text.
        wchar_t* built = PDV_BuildSQLText(sql_mode::Lines, context);
        sql = built ? built : L"";
        shr_MemFree(context->heap, built);
    }
    std::vector<wchar_t> condensed(sql.begin(), sql.end());
    condensed.push_back(L'\0');
    PDV_UtilityCondenseSyntax(condensed.data(), TRUE);
    int status = 0;
    const std::wstring bound = PDV_ArgsToMarkers(condensed.data(), context, &status);
    if (status == -2) {
        PDV_MessageBox(context->painterWindow, PDV_TEXT_ARGUMENT_UNDEFINED, nullptr, MB_OK | MB_ICONWARNING, context);
        return 0;
    }
    if (const wchar_t* unreferenced = PDV_UnreferencedArgument(condensed.data(), context)) {
        const std::wstring question = FormatText(PDV_TEXT_ARGUMENT_UNREFERENCED, unreferenced);
        if (PDV_MessageBox(context->painterWindow, 0, question.c_str(), MB_YESNO | MB_ICONQUESTION, context) != IDYES)
            return 0;
    }
    // The database reads the statement as the caller will retrieve it: it is prepared, and never run. An OData
    // service checks a request only by answering it, so its statement is run as well.
    request->errorCode = 0;
    bool refused = db::shr_DbExecSqlEx(request, bound.c_str(), 0) != 0 || request->errorCode != 0;
    if (!refused && context->odataSource) {
        refused = db::shr_DbDescribeResult(request, 1, nullptr) != 0 || request->errorCode != 0;
        PostThreadMessageW(GetCurrentThreadId(), kODataWait, kODataWaitTime, 0);
        request->executeFlag = 1;
        refused = refused || db::shr_DbExecute(request) != 0 || request->errorCode != 0;
        request->executeFlag = 0;
    }
    const std::wstring error = refused ? std::wstring(request->messageText) : std::wstring();
    db::shr_DbCloseStatement(request);
    if (!refused)
        return 1;
    if (AskToCorrect(error + LoadText(PDV_TEXT_GOVERNOR_CORRECT), context) == 2)
        return 2;
    TellHostToCorrect(context);
    return 0;
}

int PDV_ReturnViewToCaller(int mode, const std::wstring& catalogLog, tagPDVContext* context)
{
    PDV_SaveHideFlags(context);
    PDV_CommitPages(context);
    if (!context->callerPainter)
        return 1;
    // The SELECT of an INSERT stays in its painter until it gives the INSERT's columns.
    if (context->statementKind == stmt::Select && context->callerKind == caller_kind::Insert
        && !PDV_CheckInsertSelect(context))
        return 0;
    if (PDV_IsDataSource(context)) {
        if (const int checked = PDV_CheckDataSource(context); checked != 1)
            return checked;
    }
    if (!context->syntaxMode && context->statementKind == stmt::UnionMember && !PDV_CheckUnionCompatible(context))
        return 0;
    if (!context->syntaxMode && context->statement && PDV_TakesIntoVariables(context)
        && !PDV_IntoVariablesReady(context))
        return 0;
    const std::wstring text = PDV_BuildReturnText(context);
    if (text.empty())
        return 0;
    auto* painter = CPDV_SqlPainter::FromContext(context);
    painter->NoteArgumentChanges();
    tagPDVReply reply{.flags = start_request::Flag,
                      .kind = start_request::Child,
                      .arguments = context->retrievalArgs && context->retrievalArgs->count > 0 ? context->retrievalArgs
                                                                                               : nullptr,
                      .text = text.c_str(),
                      .syntaxModified = context->syntaxModified || painter->SyntaxTyped(),
                      .designModified = context->designModified,
                      .structureModified = context->structureModified,
                      .optionsModified = context->optionsModified,
                      .argumentsModified = context->argumentsModified};
    std::wstring log;
    if (context->statementKind == stmt::View) {
        // The caller's log of a view: what the caller had logged before, then the view's statement on one line, as a
        // script would run it.
        std::vector<wchar_t> condensed(text.begin(), text.end());
        condensed.push_back(L'\0');
        PDV_UtilityCondenseSyntax(condensed.data(), TRUE);
        if (context->callerLog)
            log = context->callerLog;
        log += condensed.data();
        while (!log.empty() && std::iswspace(log.back()))
            log.pop_back();
        log += TerminatorSetting();
        log += L'\n';
        log += catalogLog;
        reply.log = log.c_str();
        reply.width = LogWidth(log, context);
        if (mode != PDV_VIEW_LOG_ONLY)
            reply.viewName = context->untitledName;
    }
    SendMessageW(context->callerPainter, msg::LinkedSheetText, AsParam(painter->Sheet()), AsParam(&reply));
    return 1;
}

void PDV_ReleaseCaller(tagPDVContext* context)
{
    HWND caller = std::exchange(context->callerPainter, nullptr);
    if (caller && IsWindow(caller))
        SendMessageW(caller, msg::SheetUnlinked, AsParam(CPDV_SqlPainter::FromContext(context)->Sheet()), 0);
}

void PDV_Return(tagPDVContext* context)
{
    // A design with nothing in it has nothing to hand back, nor a name to ask for: the painter just closes. A query
    // or a data source's SELECT always answers its caller.
    const tagPDVStatement* statement = context->statement;
    const int kind = context->statementKind;
    if (!context->syntaxMode && kind != stmt::Select && kind != stmt::Query
        && (!statement || (PDV_ListCount(statement->tables) == 0 && PDV_ListCount(statement->procCalls) == 0))) {
        PDV_ReleaseCaller(context);
        PDV_ClosePainter(context);
        return;
    }
    // A view is named, then made (or only logged) as it goes back.
    if (kind == stmt::View) {
        const int named = PDV_ViewNameDialog(context);
        if (named == IDCANCEL) {
            PDV_UpdateCommandState(1, context);
            return;
        }
        if (!PDV_FinishView(named, context))
            return;
        PDV_ReleaseCaller(context);
        PDV_ClosePainter(context);
        return;
    }
    // A declared cursor or procedure is named before it goes back; a declared procedure's "No" keeps nothing.
    int mode = 1;
    if (context->statementKind == stmt::DeclareCursor || context->statementKind == stmt::DeclareProcedure) {
        mode = PDV_ViewNameDialog(context);
        if (mode == IDCANCEL) {
            PDV_UpdateCommandState(1, context);
            // A procedure not named yet goes back to choosing the procedure, through the frame as a user's choice
            // of the command (its micro-help first).
            if (context->statementKind == stmt::DeclareProcedure) {
                HWND frame = context->shellContext ? context->shellContext->hwndFrame : nullptr;
                if (frame)
                    PostMessageW(frame, WM_MENUSELECT, PDV_CMD_PROCEDURES, 0);
                if (HWND target = frame ? frame : context->painterWindow)
                    PostMessageW(target, WM_COMMAND, PDV_CMD_PROCEDURES, 0);
            }
            return;
        }
    }
    if (mode == PDV_VIEW_LOG_ONLY) {
        PDV_ReleaseCaller(context);
        PDV_ClosePainter(context);
        return;
    }
    if (!PDV_ReturnToCaller(mode, context)) {
        PDV_UpdateCommandState(1, context);
        return;
    }
    if (context->shellContext)
        _KZ_HelpSetMicro(context->shellContext, nullptr, kReady, 0);
    PDV_ReleaseCaller(context);
    // What was handed back is the caller's now: the painter closes without asking.
    PDV_ClosePainter(context);
}

} // namespace kz
