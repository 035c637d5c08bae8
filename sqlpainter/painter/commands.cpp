#include "kz/runtime/commands.h"
#include "kz/database/layer.h"
#include "kz/database/request_codes.h"
#include "kz/database/site.h"
#include "kz/database/sql_scanner.h"
#include "kz/devservices/selection.h"
#include "kz/library/dialogs.h"
#include "kz/ravelin/painter.h"
#include "kz/scripteditor/editor.h"
#include "kz/shared/dialogs.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/dialogs/alias_dialog.h"
#include "sqlpainter/dialogs/argument_dialog.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/options/options.h"
#include "sqlpainter/options/resources.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/painter/url_properties.h"
#include "sqlpainter/procedures/procedures.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/returns/return.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/resources.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/unions/resources.h"
#include "sqlpainter/unions/unions.h"
#include "sqlpainter/values/resources.h"
#include "sqlpainter/values/values_dialog.h"
#include "sqlpainter/views/resources.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/services.h"
#include "support/text.h"

namespace kz {

namespace {

constexpr UINT kReady = 150;

struct EditorCommand {
    UINT command;
    HRESULT (KZ_CALL IQN_Editor::*action)();
};

constexpr EditorCommand kEditorCommands[] = {
    {cmd::Undo, &IQN_Editor::Undo},
    {cmd::Cut, &IQN_Editor::Cut},
    {cmd::Copy, &IQN_Editor::Copy},
    {cmd::Paste, &IQN_Editor::Paste},
    {cmd::Delete, &IQN_Editor::Clear},
    {cmd::SelectAll, &IQN_Editor::SelectAll},
    {PDV_CMD_FIND, &IQN_Editor::ShowFind},
    {PDV_CMD_FIND_NEXT, &IQN_Editor::FindNext},
    {PDV_CMD_REPLACE, &IQN_Editor::ShowReplace},
    {PDV_CMD_GO_TO, &IQN_Editor::GoToLine},
};

void Ready(tagPDVContext* context)
{
    if (context->shellContext)
        _KZ_HelpSetMicro(context->shellContext, nullptr, kReady, 0);
}

void SetMenu(tagPDVContext* context, bool syntax)
{
    if (!context->shellContext || !context->painterWindow)
        return;
    KZ_SheetSetMenu(context->shellContext, context->painterWindow, ThisModule(),
                    syntax ? PDV_MENU_SYNTAX : PDV_MENU_GRAPHICS,
                    syntax ? PDV_ACCEL_SYNTAX : context->graphicsAccelerators);
    KZ_ToolBarSwitch(context->shellContext, context->painterWindow,
                     Number(syntax ? SheetKind::SqlSyntax : SheetKind::SqlDesign));
    PDV_AdaptKindMenu(context);
    PDV_AdaptHostMenu(context, !syntax);
    PDV_AdaptODataMenu(context);
    HMENU menu = KZ_SheetGetMenu(context->shellContext, context->painterWindow);
    if (syntax || !menu)
        return;
    // The design that comes back from the text leaves its statement's dialogs to its toolbar, and its preview too
    // outside the hosts that execute it. A view keeps Modify Column Aliases: no toolbar offers it and its text
    // cannot give output names, which a view with two columns of one name needs.
    const int kind = context->statementKind;
    for (const UINT command : {PDV_CMD_PARAMETERS, PDV_CMD_PROCEDURES, PDV_CMD_ALIASES, PDV_CMD_INTO_VARIABLES,
                               PDV_CMD_COLUMN_VALUES, PDV_CMD_CURSORS}) {
        if (command != PDV_CMD_ALIASES || kind != stmt::View)
            DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    if (!context->shellContext->InMode(mode::EclipseHosted | mode::PlugOut))
        DeleteMenu(menu, PDV_CMD_PREVIEW, MF_BYCOMMAND);
    // It may be started again, a union's too; a cursor's statement still starts again only with its cursor's
    // painter, as its columns are the cursor's.
    if (kind >= stmt::FetchCursor && kind <= stmt::DeleteCursor)
        EnableMenuItem(menu, cmd::NewObject, MF_BYCOMMAND | MF_GRAYED);
}

void MarkModified(tagPDVContext* context)
{
    if (context->statementKind == stmt::Query && context->titleModified != 1) {
        context->titleModified = 1;
        PDV_Retitle(context);
    }
}

void NewStatement(tagPDVContext* context)
{
    if (context->statementKind == stmt::Query) {
        // The question only decides whether to save; a save that the user asked for and that did not happen keeps
        // the statement.
        if (!PDV_PromptSaveChanges(MB_YESNO, context))
            return;
        shr_MemFree(context->heap, context->retrievalArgs);
        context->retrievalArgs = nullptr;
        PDV_ClearStatement(context);
        context->syntaxModified = context->designModified = context->structureModified = context->titleModified = 0;
        shr_MemFree(context->heap, context->objectEntry.name);
        shr_MemFree(context->heap, context->objectEntry.library);
        context->objectEntry.name = PDV_HeapText(context, L"");
        context->objectEntry.library = PDV_HeapText(context, L"");
        PDV_Retitle(context);
    } else {
        if (!PDV_ConfirmClear(context))
            return;
        PDV_ClearStatement(context);
    }
    shr_MemFree(context->heap, context->convertedText);
    context->convertedText = nullptr;
    PDV_BeginStatement(context);
    KZ_ToolBarReset(context->shellContext, nullptr);
}

// The 16 custom colours of the colour chooser, as the Ravelin painter keeps them for every painter.
void CustomColors(tagPDVContext* context)
{
    HMODULE library = PDV_RavelinPainterLibrary();
    auto* dialog = library ? FindExport<decltype(rvp_CustomColorsDialog)>(library, "rvp_CustomColorsDialog") : nullptr;
    if (!dialog) {
        PDV_MessageBox(context->painterWindow, PDV_TEXT_NO_RAVELIN_PAINTER, nullptr, MB_OK | MB_ICONINFORMATION,
                       context);
        return;
    }
    dialog(context->painterWindow);
}

// Comments, data types and labels of the table windows, shown or not, for this painter and the next.
void ToggleShown(tagPDVContext* context, int* hidden)
{
    *hidden = *hidden ? 0 : 1;
    PDV_SaveHideFlags(context);
    PDV_RefreshTableWindows(context);
    PDV_UpdateCommandState(0, context);
}

// Undo All: the tables chosen next replace the design, which starts again from the data source's SELECT.
void UndoAll(tagPDVContext* context)
{
    PDV_CommitPages(context);
    context->statementKind = stmt::SecondFrom;
    PDV_SelectTables(context);
    if (context->statementKind == stmt::SecondFrom)
        context->statementKind = context->statement->kind = stmt::Select;
    PDV_UpdateCommandState(1, context);
}

// Unions follow the statements that stand as a query on their own, where the database takes them.
bool TakesUnions(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    return context->dbUnions
           && (kind == stmt::DeclareCursor || kind == stmt::SingletonSelect || kind == stmt::Select
               || kind == stmt::Query);
}

// A statement of a declared cursor, and a union of its query, start again only with their painter as it starts.
bool TakesNew(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    return kind != stmt::UnionMember && !(kind >= stmt::FetchCursor && kind <= stmt::DeleteCursor);
}

// New is taken as the painter's menu offers it; a menu without the item leaves it to the statement's kind.
bool NewOffered(tagPDVContext* context)
{
    HMENU menu = context->shellContext && context->painterWindow
                     ? KZ_SheetGetMenu(context->shellContext, context->painterWindow)
                     : nullptr;
    const UINT state = menu ? GetMenuState(menu, cmd::NewObject, MF_BYCOMMAND) : static_cast<UINT>(-1);
    return state == static_cast<UINT>(-1) ? TakesNew(context) : !(state & MF_GRAYED);
}

bool TakesCursor(const tagPDVContext* context)
{
    return context->statementKind >= stmt::FetchCursor && context->statementKind <= stmt::DeleteCursor;
}

bool TakesProcedure(const tagPDVContext* context)
{
    return context->statementKind == stmt::DeclareProcedure || context->statementKind == stmt::FetchProcedure;
}

// A query object holds a SELECT: a query's statement is saved as one, and so is the design of a cursor's, a singleton
// select's, a nested select's or a union's SELECT (their text holds more than the SELECT).
bool SavesAsQuery(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    if (kind == stmt::Select || kind == stmt::Query)
        return true;
    return !context->syntaxMode
           && (kind == stmt::DeclareCursor || kind == stmt::SingletonSelect || kind == stmt::NestedSelect
               || kind == stmt::UnionMember);
}

// The statements that give rows.
bool GivesRows(int kind)
{
    return kind == stmt::DeclareCursor || kind == stmt::SingletonSelect
           || (kind >= stmt::View && kind <= stmt::UnionMember) || kind == stmt::Query;
}

bool TakesDistinct(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    return !(kind >= stmt::FetchCursor && kind <= stmt::DeleteCursor) && kind != stmt::Insert && kind != stmt::Update
           && kind != stmt::Delete && kind != stmt::FetchProcedure;
}

void ToggleDistinct(tagPDVContext* context)
{
    if (!TakesDistinct(context))
        return;
    tagPDVStatement* statement = context->statement;
    PDV_ReadGovernor(context);
    if (!(statement->flags & stmt_flag::Distinct) && context->queryGovernor.rules[governor_rule::NoDistinct])
        return;
    statement->flags ^= stmt_flag::Distinct;
    PDV_RefreshPages(context);
    context->designModified = 1;
    MarkModified(context);
    PDV_UpdateCommandState(0, context);
}

// "Use cursor for browsing": a check of the design, shown on a toolbar button where one carries the command.
void ToggleBrowseCursor(tagPDVContext* context)
{
    context->browseCursor = !context->browseCursor;
    if (context->shellContext) {
        const UINT state = KZ_ToolBarGetState(context->shellContext, context->painterWindow, PDV_CMD_BROWSE_CURSOR);
        KZ_ToolBarSetState(context->shellContext, context->painterWindow, PDV_CMD_BROWSE_CURSOR,
                           context->browseCursor ? state | button_state::Checked : state & ~button_state::Checked);
    }
    PDV_RefreshPages(context);
    context->designModified = 1;
    MarkModified(context);
}

// The syntax editor's settings: its general page, its font and, as it colours SQL, its colours.
void ShowEditorOptions(tagPDVContext* context)
{
    IQN_Editor* editor = context->syntaxEditor;
    if (!editor)
        return;
    enum Page { General, Font, Colors, PageCount };
    ComPtr<IUnknown> objects[PageCount];
    PROPSHEETPAGEW pages[PageCount]{};
    BOOL colored = FALSE;
    editor->CreateGeneralPage(FALSE, TRUE, FALSE, TRUE, FALSE, 0, L"", &objects[General], &pages[General]);
    editor->CreateFontPage(&objects[Font], &pages[Font]);
    editor->CreateColorPage(L"", FALSE, &objects[Colors], &pages[Colors], &colored, FALSE, TRUE);
    const std::wstring caption = LoadText(PDV_TEXT_EDITOR_OPTIONS);
    PROPSHEETHEADERW header{sizeof header, PSH_PROPSHEETPAGE | PSH_PROPTITLE,
                            context->syntaxWindow ? context->syntaxWindow : context->painterWindow, ThisModule()};
    header.pszCaption = caption.c_str();
    header.nPages = colored ? PageCount : PageCount - 1;
    header.ppsp = pages;
    shr_PropertySheet(&header);
}

void Preview(tagPDVContext* context)
{
    const WaitCursor wait;
    // The Eclipse and designer hosts' rows come from the SQL text; the others' from the design's KZSELECT text, or,
    // for a statement being written as text, from the text as it stands.
    const bool sql = context->shellContext && context->shellContext->InMode(mode::EclipseHosted | mode::DesignerPlugin);
    wchar_t* text = sql                   ? PDV_BuildSQLText(sql_mode::Lines, context)
                    : context->syntaxMode ? PDV_HeapText(context, PDV_SyntaxText(context))
                                          : PDV_WriteKZSelect(context, 0);
    if (context->previewWindow) {
        DestroyWindow(context->previewWindow);
        context->previewWindow = nullptr;
    }
    context->previewWindow =
        PDV_UtilityPreview(context->painterWindow, LoadText(PDV_TEXT_PREVIEW_TITLE).c_str(), text, PDV_Request(context),
                           context->retrievalArgs, context->shellContext, context);
    shr_MemFree(context->heap, text);
    if (!context->previewWindow)
        PDV_UpdateCommandState(1, context);
}

// Preview and a host's Execute: on a connection, and only for a design that the governor lets through.
void PreviewCommand(tagPDVContext* context)
{
    if (!PDV_Reconnect(context))
        return;
    if (!context->syntaxMode && PDV_CheckGovernor(context, false) != 1) {
        // A painter hidden while it worked is shown again with its parts, so that the design can be corrected.
        if (context->painterWindow && !IsWindowVisible(context->painterWindow)) {
            for (HWND window :
                 {context->painterWindow, context->pageWindow, context->columnListWindow, context->scrollBar}) {
                if (window)
                    ShowWindow(window, SW_SHOW);
            }
        }
        return;
    }
    Preview(context);
    // A connection whose server end went away is found by the first statement that needs it: the user is asked at
    // once to sign on again, and the rows come on the new connection.
    if (!context->previewWindow && PDV_ConnectionLost(context) && PDV_Reconnect(context))
        Preview(context);
}

// An OData retrieval reads one entity: choosing another replaces the one there, once the user agrees.
bool ReplacesEntity(tagPDVContext* context)
{
    const int kind = context->statementKind;
    const bool oneTable =
        kind == stmt::Insert || ((kind == stmt::Update || kind == stmt::Delete) && !context->dbMultiTableDml);
    if (!context->odataSource || oneTable || context->multiDatabase || PDV_ListCount(context->statement->tables) == 0)
        return true;
    const std::wstring caption = LoadText(PDV_TEXT_ODATA_CAPTION);
    if (_KZ_UtilMsgBox(context->shellContext, context->painterWindow, caption.c_str(), MB_YESNO | MB_ICONQUESTION,
                       ThisModule(), PDV_TEXT_ODATA_REPLACE_ENTITY)
        != IDYES)
        return false;
    context->joinTable = static_cast<tagPDVTable*>(PDV_ListFirst(context->statement->tables));
    if (!context->workspaceWindow)
        return true;
    SendMessageW(context->workspaceWindow, WM_COMMAND, PDV_CMD_CLOSE_TABLE, 0);
    // Closing the last table asks for the next one by itself: a second dialog would add a second entity.
    return PDV_ListCount(context->statement->tables) != 0;
}

void EditArguments(tagPDVContext* context)
{
    tagPDVArgList* edited = PDV_EditArguments(context->painterWindow, context);
    if (!edited)
        return;
    shr_MemFree(context->heap, context->retrievalArgs);
    context->retrievalArgs = edited == kPDVNoArguments ? nullptr : edited;
    MarkModified(context);
    PDV_UpdateCommandState(1, context);
}

} // namespace

bool PDV_ConfirmClear(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    const bool text = context->syntaxMode && !PDV_Trim(PDV_SyntaxText(context)).empty();
    if (PDV_ListCount(statement->procCalls) == 0 && PDV_ListCount(statement->tables) == 0 && !text)
        return true;
    return PDV_MessageBox(context->painterWindow, PDV_TEXT_CONFIRM_CLEAR, nullptr,
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, context)
           != IDNO;
}

void PDV_ClearStatement(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    PDV_FreeQueryModel(statement, context);
    // Nothing of the old statement carries over, DISTINCT and the row limit included.
    const int kind = statement->kind;
    *statement = {};
    statement->kind = kind;
    if (context->workspaceMode == workspace_mode::Join)
        PDV_SetJoinMode(context, false);
    // The next statement's tables start from the area's origin.
    PDV_ScrollWorkspaceHome(context);
    PDV_RefreshWorkspace(context);
    PDV_UpdateCommandState(1, context);
}

void PDV_BeginStatement(tagPDVContext* context)
{
    if (context->syntaxMode) {
        PDV_SetSyntaxText(context, L"");
        if (context->syntaxEditor)
            context->syntaxEditor->SetFocus();
        return;
    }
    // A design starts from its tables, or a procedure statement from its procedure.
    const UINT next = context->statementKind == stmt::DeclareProcedure ? PDV_CMD_PROCEDURES : PDV_CMD_SELECT_TABLES;
    if (context->painterWindow)
        PostMessageW(context->painterWindow, WM_COMMAND, next, 0);
}

void PDV_RestartSelect(tagPDVContext* context)
{
    // The caller's SELECT: the text its request brought, or the one its URL named.
    std::wstring text = context->requestText ? context->requestText : L"";
    if (text.empty())
        text = PDV_UrlProperty(context, L"select").value_or(L"");
    // The design starts again from the caller's SELECT alone: DISTINCT too comes only from that text.
    PDV_FreeQueryModel(context->statement, context);
    *context->statement = {};
    context->statement->kind = context->statementKind;
    PDV_RefreshWorkspace(context);
    if (context->statementKind != stmt::Select || (text.empty() && context->graphicsMode))
        return;
    shr_MemFree(context->heap, context->convertedText);
    context->convertedText = nullptr;
    if (context->startedWithText) {
        if (context->graphicsMode)
            PDV_SetMode(context, true);
        PDV_SetSyntaxText(context, text);
        return;
    }
    if (context->syntaxMode)
        PDV_SetMode(context, false);
    if (!text.empty() && PDV_ReadKZSelect(text.c_str(), context, 0) != 0) {
        db::tagDBRequest* request = PDV_Request(context);
        const std::wstring why = request ? request->messageText : LoadText(PDV_TEXT_COULD_NOT_RECONSTRUCT);
        if (PDV_MessageBox(context->painterWindow, 0, why.c_str(), MB_YESNO | MB_ICONQUESTION, context) != IDYES) {
            PDV_FreeQueryModel(context->statement, context);
            PDV_SetMode(context, true);
            Ready(context);
            return;
        }
    }
    context->statement->kind = stmt::Select;
    context->workspaceMode = workspace_mode::Select;
    PDV_RefreshWorkspace(context);
    PDV_RefreshPages(context);
    PDV_UpdateCommandState(1, context);
    Ready(context);
}

std::wstring PDV_SyntaxText(tagPDVContext* context)
{
    if (!context->syntaxEditor)
        return {};
    int count = 0;
    wchar_t* text = nullptr;
    if (FAILED(context->syntaxEditor->GetText(&count, &text)) || !text)
        return {};
    std::wstring copy = text;
    shr_MemFree(context->shellContext ? context->shellContext->heap : context->heap, text);
    return copy;
}

void PDV_SetSyntaxText(tagPDVContext* context, const std::wstring& text)
{
    if (context->syntaxEditor)
        context->syntaxEditor->SetText(text.c_str());
}

void PDV_ShowWorkspace(tagPDVContext* context, BOOL show)
{
    // The panes of the views lie in the painter's window beside the editor; the design's windows in their view.
    for (HWND child = context->painterWindow ? GetWindow(context->painterWindow, GW_CHILD) : nullptr; child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (child != context->syntaxWindow && child != context->workspaceWindow && child != context->pageWindow)
            ShowWindow(child, show ? SW_SHOWNA : SW_HIDE);
    }
    for (HWND window : {context->workspaceWindow, context->pageWindow}) {
        if (window && GetParent(window) != context->painterWindow)
            ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    }
    if (context->syntaxEditor)
        context->syntaxEditor->Show(show ? SW_HIDE : SW_SHOW);
    if (PDV_IsEditorHost(context->syntaxWindow))
        ShowWindow(context->syntaxWindow, show ? SW_HIDE : SW_SHOW);
    if (!show && context->syntaxEditor)
        context->syntaxEditor->SetFocus();
    if (show)
        PDV_RefreshWorkspace(context);
}

void PDV_SetMode(tagPDVContext* context, bool syntax)
{
    context->syntaxMode = syntax ? 1 : 0;
    context->graphicsMode = syntax ? 0 : 1;
    SetMenu(context, syntax);
    PDV_ShowWorkspace(context, syntax ? FALSE : TRUE);
    // The micro-help bar takes the panes of the mode.
    RECT frame{};
    if (context->shellContext && context->painterWindow && GetClientRect(context->shellContext->hwndFrame, &frame))
        SendMessageW(context->painterWindow, msg::MicroBarLayout, static_cast<WPARAM>(frame.right), 0);
}

void PDV_ToSyntaxMode(tagPDVContext* context)
{
    PDV_CommitPages(context);
    wchar_t* sql = PDV_BuildSQLText(sql_mode::Lines, context);
    PDV_SetSyntaxText(context, sql ? sql : L"");
    shr_MemFree(context->heap, sql);
    // From here on an edit of the text is what the editor's modified mark tells.
    if (context->syntaxEditor)
        context->syntaxEditor->SetModified(FALSE);
    shr_MemFree(context->heap, context->convertedText);
    context->convertedText = PDV_WriteKZSelect(context, 1);
    PDV_SetMode(context, true);
    PDV_FreeQueryModel(context->statement, context);
    context->structureModified = 1;
    MarkModified(context);
    Ready(context);
    PDV_TellHostState(context);
}

bool PDV_ToGraphicsMode(tagPDVContext* context)
{
    const auto back = [&](int start, int length) {
        PDV_FreeQueryModel(context->statement, context);
        PDV_SetMode(context, true);
        if (length > 0 && context->syntaxEditor)
            context->syntaxEditor->SetSelection(start, start + length);
        Ready(context);
        PDV_TellHostState(context);
        return false;
    };
    const std::wstring text = PDV_SyntaxText(context);
    PDV_FreeQueryModel(context->statement, context);
    // The design is taken back as it was only while its text is untouched; an edited text is read as SQL.
    BOOL edited = FALSE;
    if (context->convertedText && context->syntaxEditor && SUCCEEDED(context->syntaxEditor->GetModified(&edited))
        && edited) {
        shr_MemFree(context->heap, context->convertedText);
        context->convertedText = nullptr;
    }
    if (context->convertedText) {
        // The text was not edited since the design was turned into it: the design comes back as it was. What the
        // site could not give is its last error; a design the reader could not rebuild otherwise is the reader's
        // message. Without the connection's site there is nothing to go on with.
        if (context->dbSite)
            context->dbSite->ClearLastError();
        if (PDV_ReadKZSelect(context->convertedText, context, 0) != 0) {
            if (!context->dbSite)
                return back(0, 0);
            db::tagDBRequest* request = PDV_Request(context);
            std::wstring why = PDV_SiteErrorText(context);
            if (why.empty())
                why = request ? request->messageText : LoadText(PDV_TEXT_COULD_NOT_RECONSTRUCT);
            if (PDV_MessageBox(context->painterWindow, 0, why.c_str(), MB_YESNO | MB_ICONWARNING, context) != IDYES)
                return back(0, 0);
        }
    } else if (!PDV_Trim(text).empty()) {
        context->syntaxErrorPos = context->syntaxErrorLength = 0;
        // What the database says is asked about in one box with the question; after Yes the reading goes on with
        // what it can take and asks nothing more.
        const std::wstring refused = PDV_CheckWithDatabase(text, context);
        if (!refused.empty()) {
            const std::wstring asked = refused + LoadText(PDV_TEXT_CONTINUE_GRAPHIC);
            if (PDV_MessageBox(context->painterWindow, 0, asked.c_str(), MB_YESNO | MB_ICONQUESTION, context) != IDYES)
                return back(context->syntaxErrorPos, context->syntaxErrorLength);
        }
        wchar_t* message = PDV_ParseSQL(text.c_str(), context, refused.empty() ? 1 : 0);
        if (message && !refused.empty()) {
            shr_MemFree(context->heap, message);
        } else if (message) {
            const int answer = PDV_MessageBox(context->painterWindow, 0, message, MB_YESNO | MB_ICONQUESTION, context);
            shr_MemFree(context->heap, message);
            if (answer != IDYES)
                return back(context->syntaxErrorPos, context->syntaxErrorLength);
        }
    }
    shr_MemFree(context->heap, context->convertedText);
    context->convertedText = nullptr;
    PDV_SetMode(context, false);
    context->structureModified = 1;
    MarkModified(context);
    PDV_UpdateCommandState(1, context);
    Ready(context);
    PDV_TellHostState(context);
    return true;
}

int PDV_DoCommand(UINT command, UINT, tagPDVContext* context)
{
    command = LOWORD(command);
    if (context->syntaxMode) {
        PDV_UpdateCommandState(1, context);
        // Save All is the frame's: every painter is asked, this one too.
        if (command == cmd::SaveAll) {
            if (context->shellContext && context->shellContext->hwndFrame)
                SendMessageW(context->shellContext->hwndFrame, WM_COMMAND, cmd::SaveAll, 0);
            return 0;
        }
        if (command == PDV_CMD_EDITOR_OPTIONS) {
            ShowEditorOptions(context);
            return 0;
        }
        for (const EditorCommand& edit : kEditorCommands) {
            if (context->syntaxEditor && edit.command == command) {
                (context->syntaxEditor->*edit.action)();
                // The toolbar shows what the command left; the text keeps the caret, but beside the find dialogs.
                if (command != PDV_CMD_GO_TO && context->shellContext)
                    KZ_ToolBarReset(context->shellContext, nullptr);
                if (command != PDV_CMD_FIND && command != PDV_CMD_REPLACE)
                    context->syntaxEditor->SetFocus();
                return 0;
            }
        }
    }
    // The toolbar's Return button names the painter it returns to. With no painter to hand the statement to, it
    // closes the painter the ordinary way, which asks about unsaved changes first.
    if (PDV_IsReturnCommand(command)) {
        if (PDV_ReturnToHost(command, context))
            return 0;
        if (context->callerPainter)
            PDV_Return(context);
        else
            PostMessageW(GetParent(context->painterWindow), WM_CLOSE, 0, 0);
        return 0;
    }
    switch (command) {
    case cmd::CloseSheet: PostMessageW(GetParent(context->painterWindow), WM_CLOSE, 0, 0); return 0;
    case cmd::NewObject:
        if (NewOffered(context))
            NewStatement(context);
        return 0;
    case PDV_CMD_OPEN_QUERY:
        PDV_OpenQuery(context);
        KZ_ToolBarReset(context->shellContext, nullptr);
        return 0;
    case cmd::Save:
        if (!SavesAsQuery(context))
            return 0;
        PDV_SaveQuery(context, 0);
        KZ_ToolBarReset(context->shellContext, nullptr);
        return 0;
    case PDV_CMD_SAVE_AS:
        if (SavesAsQuery(context))
            PDV_SaveQuery(context, 1);
        return 0;
    case PDV_CMD_DELETE_QUERY:
        // The library asks which query goes and asks again before it deletes; the one open here stays.
        if (context->shellContext)
            lib_DeleteEntry(context->shellContext, ObjectKind::Query, context->painterWindow);
        KZ_ToolBarReset(context->shellContext, nullptr);
        return 0;
    case PDV_CMD_CONVERT:
        if (context->syntaxMode)
            PDV_ToGraphicsMode(context);
        else
            PDV_ToSyntaxMode(context);
        return 0;
    case PDV_CMD_DISTINCT: ToggleDistinct(context); return 0;
    case PDV_CMD_BROWSE_CURSOR: ToggleBrowseCursor(context); return 0;
    case PDV_CMD_UNDO_ALL:
        if (PDV_IsDataSource(context))
            UndoAll(context);
        return 0;
    case PDV_CMD_EXECUTE:
    case PDV_CMD_PREVIEW: PreviewCommand(context); return 0;
    case PDV_CMD_SELECT_TABLES:
        if (context->syntaxMode || !PDV_Reconnect(context))
            return 0;
        if (context->shellContext) {
            KZ_ToolBarSetState(context->shellContext, context->painterWindow, PDV_CMD_SELECT_MODE,
                               button_state::Normal);
            KZ_ToolBarSetState(context->shellContext, context->painterWindow, PDV_CMD_JOINS, button_state::Normal);
        }
        if (ReplacesEntity(context)) {
            PDV_SelectTables(context);
            PDV_UpdateCommandState(1, context);
        }
        return 0;
    case PDV_CMD_OPTIONS: PDV_ShowOptions(context); return 0;
    case PDV_CMD_CUSTOM_COLORS: CustomColors(context); return 0;
    case PDV_CMD_SHOW_COMMENTS: ToggleShown(context, &context->hideComments); return 0;
    case PDV_CMD_SHOW_DATATYPES: ToggleShown(context, &context->hideDatatypes); return 0;
    case PDV_CMD_SHOW_LABELS: ToggleShown(context, &context->hideLabels); return 0;
    case PDV_CMD_CHECK_OPTION:
        if (HMENU menu = KZ_SheetGetMenu(context->shellContext, context->painterWindow);
            menu && context->statementKind == stmt::View && context->dbCanCheckOption) {
            const bool checked = GetMenuState(menu, PDV_CMD_CHECK_OPTION, MF_BYCOMMAND) & MF_CHECKED;
            CheckMenuItem(menu, PDV_CMD_CHECK_OPTION, MF_BYCOMMAND | (checked ? MF_UNCHECKED : MF_CHECKED));
            PDV_RefreshPages(context);
            context->designModified = 1;
            MarkModified(context);
        }
        return 0;
    case PDV_CMD_ARRANGE_TABLES:
        if (!context->syntaxMode)
            PDV_ArrangeTables(context);
        return 0;
    case PDV_CMD_COLUMN_VALUES:
        if (!context->syntaxMode)
            PDV_ColumnValuesDialog(context);
        return 0;
    case PDV_CMD_INTO_VARIABLES:
        if (!context->syntaxMode)
            PDV_IntoVariablesDialog(context);
        return 0;
    case PDV_CMD_CURSORS:
        if (!context->syntaxMode && TakesCursor(context))
            PDV_SelectCursorDialog(context);
        return 0;
    case PDV_CMD_PROCEDURES:
        if (!context->syntaxMode && TakesProcedure(context) && PDV_Reconnect(context))
            PDV_SelectProcedureDialog(context);
        return 0;
    case PDV_CMD_PARAMETERS:
        if (!context->syntaxMode && context->statementKind == stmt::DeclareProcedure)
            PDV_ParametersDialog(context);
        return 0;
    case PDV_CMD_RETURN: PDV_Return(context); return 0;
    case PDV_CMD_CREATE_UNION:
        if (TakesUnions(context) && !context->childPainter) {
            MarkModified(context);
            context->structureModified = 1;
            PDV_OpenChildPainter(stmt::UnionMember, PDV_ListCount(context->statement->unions) + 1, nullptr, context);
        }
        return 0;
    case PDV_CMD_UNIONS:
        if (TakesUnions(context) && !context->childPainter) {
            MarkModified(context);
            context->structureModified = 1;
            PDV_UnionsDialog(context);
        }
        return 0;
    // Select mode is the one the command states set; the command itself needs nothing more.
    case PDV_CMD_SELECT_MODE: return 0;
    case PDV_CMD_JOINS: PDV_SetJoinMode(context, context->workspaceMode != workspace_mode::Join); return 0;
    case PDV_CMD_ARGUMENTS: EditArguments(context); return 0;
    case PDV_CMD_ALIASES:
        if (PDV_EditColumnAliases(context->painterWindow, context)) {
            if (context->activePage)
                PostMessageW(context->activePage, PDV_MSG_RELOAD, 0, 0);
            PDV_PostPagesChanged(context);
        }
        return 0;
    default: return context->shellContext && context->shellContext->InMode(0x38000) ? 1 : 0;
    }
}

namespace {

// The Rows menu of a host's query, select, declared cursor or nested painter (and view, for the plug-out) as it
// starts: the results view's commands, the XML view among them. The design's menu gets it again after the text's,
// for every statement in the Eclipse and plug-out hosts and for those it started with in the designer's; the text's
// menu, taken after the design's, goes without it.
void AppendRowsMenu(HMENU menu, tagPDVContext* context, bool starting)
{
    const int kind = context->statementKind;
    const bool rows = (!starting && context->shellContext->InMode(mode::EclipseHosted | mode::PlugOut))
                      || kind == stmt::DeclareCursor || kind == stmt::SingletonSelect || kind == stmt::Select
                      || kind == stmt::NestedSelect || kind == stmt::UnionMember || kind == stmt::Query
                      || (kind == stmt::View && context->shellContext->InMode(mode::PlugOut));
    if (!rows || GetMenuState(menu, PDV_CMD_VIEW_RESULTS, MF_BYCOMMAND) != static_cast<UINT>(-1))
        return;
    HMENU resource = LoadMenuW(ThisModule(), MAKEINTRESOURCEW(PDV_MENU_ROWS));
    if (!resource)
        return;
    wchar_t title[32] = {};
    GetMenuStringW(resource, 0, title, static_cast<int>(std::size(title)), MF_BYPOSITION);
    HMENU popup = GetSubMenu(resource, 0);
    RemoveMenu(resource, 0, MF_BYPOSITION);
    DestroyMenu(resource);
    // The plug-out host fills two rows of its own when the painter starts: New where the statement is some caller's
    // rows, and its own command.
    if (starting && context->shellContext->InMode(mode::PlugOut)) {
        if (kind == stmt::SingletonSelect || kind == stmt::NestedSelect
            || (kind == stmt::Select && context->callerKind != caller_kind::None))
            AppendMenuW(popup, MF_STRING, cmd::NewObject, L"");
        AppendMenuW(popup, MF_STRING, PDV_CMD_HOST_ROWS, L"");
    }
    AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), title);
}

// Takes a command out of whichever popup holds it, with the separator that follows it.
void DropWithSeparator(HMENU menu, UINT command)
{
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        HMENU popup = GetSubMenu(menu, item);
        if (!popup)
            continue;
        for (int position = 0; position < GetMenuItemCount(popup); ++position) {
            if (GetMenuItemID(popup, position) != command)
                continue;
            if (GetMenuState(popup, position + 1, MF_BYPOSITION) & MF_SEPARATOR)
                DeleteMenu(popup, position + 1, MF_BYPOSITION);
            DeleteMenu(popup, position, MF_BYPOSITION);
            return;
        }
    }
}

} // namespace

void PDV_AdaptKindMenu(tagPDVContext* context)
{
    HMENU menu = context->shellContext && context->painterWindow
                     ? KZ_SheetGetMenu(context->shellContext, context->painterWindow)
                     : nullptr;
    if (!menu)
        return;
    const int kind = context->statementKind;
    const auto drop = [&](UINT command) { DeleteMenu(menu, command, MF_BYCOMMAND); };
    // The development environment deletes library entries from its library views, not from a painter; a view's
    // painter has no query object to delete.
    if (context->shellContext->InMode(mode::Ide))
        drop(PDV_CMD_DELETE_QUERY);
    else if (kind == stmt::View)
        EnableMenuItem(menu, PDV_CMD_DELETE_QUERY, MF_BYCOMMAND | MF_GRAYED);
    // Only a procedure's statements call one; only a declared procedure takes parameters.
    if (kind != stmt::DeclareProcedure)
        drop(PDV_CMD_PARAMETERS);
    if (kind != stmt::DeclareProcedure && kind != stmt::FetchProcedure)
        drop(PDV_CMD_PROCEDURES);
    // A data source, a nested select, a union and a query name no output columns, variables, values or cursors.
    if (PDV_IsDataSource(context) || kind == stmt::NestedSelect || kind == stmt::UnionMember || kind == stmt::Query) {
        for (const UINT command : {PDV_CMD_ALIASES, PDV_CMD_INTO_VARIABLES, PDV_CMD_COLUMN_VALUES, PDV_CMD_CURSORS})
            drop(command);
    }
    // A stored query opens into a SELECT of its own kind only.
    if (kind != stmt::Select && kind != stmt::NestedSelect && kind != stmt::UnionMember)
        drop(PDV_CMD_OPEN_QUERY);
    // A query object is designed, not written: its design menu has no way into the text (a query stored as text
    // opens in the text's own menu).
    if (kind == stmt::Query && !context->syntaxMode)
        DropWithSeparator(menu, PDV_CMD_CONVERT);
    // A data source's rows are shown by its caller; a host that shows them itself executes it instead.
    if (PDV_IsDataSource(context) && !context->shellContext->InMode(mode::EclipseHosted | mode::PlugOut))
        drop(PDV_CMD_PREVIEW);
    // The plug-out host saves what it holds itself; only a SELECT started there without a painter of its own to go
    // back to is saved as a query object of its own.
    if (context->shellContext->InMode(mode::PlugOut)
        && !(kind == stmt::Select
             && (context->callerKind == caller_kind::None || context->callerKind == caller_kind::ReportPainter)))
        drop(PDV_CMD_SAVE_AS);
    if (GetMenuState(menu, PDV_CMD_RETURN, MF_BYCOMMAND) == static_cast<UINT>(-1))
        return;
    // A query object is saved, never handed back: it has no Return.
    if (kind == stmt::Query) {
        drop(PDV_CMD_RETURN);
        return;
    }
    const WORD command = PDV_MenuReturnCommand(context);
    std::wstring text = LoadText(command);
    if (text.empty())
        return;
    text.insert(1, L"&");
    ModifyMenuW(menu, PDV_CMD_RETURN, MF_BYCOMMAND | MF_STRING, command, text.c_str());
}

void PDV_AdaptHostMenu(tagPDVContext* context, bool rows, bool starting)
{
    if (!context->shellContext || !context->shellContext->InMode(mode::Hosted) || !context->painterWindow)
        return;
    HMENU menu = KZ_SheetGetMenu(context->shellContext, context->painterWindow);
    if (!menu)
        return;
    // A text that is also a command's string holds the micro-help first and the item's text after the line break.
    const auto retext = [&](UINT item, UINT command, UINT text) {
        const std::wstring label = LoadText(text);
        if (GetMenuState(menu, item, MF_BYCOMMAND) != static_cast<UINT>(-1))
            ModifyMenuW(menu, item, MF_BYCOMMAND | MF_STRING, command, label.substr(label.find(L'\n') + 1).c_str());
    };
    if (rows)
        AppendRowsMenu(menu, context, starting);
    // A host shows the rows in a view of its own, and the Syntax page is its preview of the statement.
    retext(PDV_CMD_PREVIEW, PDV_CMD_EXECUTE, PDV_TEXT_EXECUTE);
    retext(PDV_CMD_VIEW_SYNTAX, PDV_CMD_VIEW_SYNTAX, PDV_TEXT_PREVIEW_PAGE);
    if (context->sourceKind == source_kind::Arguments) {
        DeleteMenu(menu, PDV_CMD_ARGUMENTS, MF_BYCOMMAND);
        return;
    }
    if (context->sourceKind == 1 || context->sourceKind == source_kind::Parameters)
        retext(PDV_CMD_ARGUMENTS, PDV_CMD_ARGUMENTS, PDV_TEXT_PASTE_PARAMETERS);
}

void PDV_AdaptODataMenu(tagPDVContext* context)
{
    if (!context->odataSource || !context->shellContext || !context->painterWindow)
        return;
    HMENU menu = KZ_SheetGetMenu(context->shellContext, context->painterWindow);
    if (!menu)
        return;
    // An OData service gives one entity at a time, filtered: there is no query to open, no table to arrange, and no
    // distinct rows, text, unions, check option, sorting, grouping or computed columns.
    for (const UINT command :
         {PDV_CMD_OPEN_QUERY, PDV_CMD_ARRANGE_TABLES, PDV_CMD_DISTINCT, PDV_CMD_CONVERT, PDV_CMD_UNIONS,
          PDV_CMD_CHECK_OPTION, PDV_CMD_VIEW_SORT, PDV_CMD_VIEW_GROUP, PDV_CMD_VIEW_HAVING, PDV_CMD_VIEW_COMPUTE})
        DeleteMenu(menu, command, MF_BYCOMMAND);
}

void PDV_OfferNew(tagPDVContext* context)
{
    HMENU menu = context->shellContext && context->painterWindow
                     ? KZ_SheetGetMenu(context->shellContext, context->painterWindow)
                     : nullptr;
    if (menu && !TakesNew(context))
        EnableMenuItem(menu, cmd::NewObject, MF_BYCOMMAND | MF_GRAYED);
}

void PDV_UpdateEditMenu(HMENU menu, tagPDVContext* context)
{
    IQN_Editor* editor = context->syntaxEditor;
    if (!menu || !editor)
        return;
    BOOL canUndo = FALSE;
    BOOL finding = FALSE;
    BOOL searchText = FALSE;
    BOOL selection = FALSE;
    int length = 0;
    editor->CanUndo(&canUndo);
    editor->IsFindActive(&finding);
    editor->HasSearchText(&searchText);
    editor->HasSelection(&selection);
    editor->GetTextLength(&length);
    const bool text = length > 0;
    const std::pair<UINT, bool> states[] = {
        {cmd::Undo, canUndo != FALSE},
        {cmd::Cut, selection != FALSE},
        {cmd::Copy, selection != FALSE},
        {cmd::Delete, selection != FALSE},
        {cmd::Paste, IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE},
        {PDV_CMD_FIND, text && !finding},
        {PDV_CMD_REPLACE, text && !finding},
        {PDV_CMD_FIND_NEXT, text && searchText && !finding},
        {PDV_CMD_GO_TO, text},
        {cmd::CommentSelection, text},
        {cmd::UncommentSelection, text},
    };
    for (const auto& [command, on] : states)
        EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

namespace {

// The workspace's mode is chosen again through the frame, as a user's choice of its command would be (its
// micro-help first): the join mode's command ends that mode, select mode's is the design's ordinary one. The
// statements of a cursor, the one-table statements and a procedure's fetch pick their columns without a mode.
void ReissueWorkspaceMode(tagPDVContext* context)
{
    HWND frame = context->shellContext->hwndFrame;
    if (!frame || context->childPainter)
        return;
    const int kind = context->statementKind;
    int mode = context->workspaceMode;
    if (!mode) {
        if ((kind >= stmt::FetchCursor && kind <= stmt::DeleteCursor) || (kind >= stmt::Insert && kind <= stmt::Delete)
            || kind == stmt::FetchProcedure)
            return;
        mode = workspace_mode::Select;
    }
    PostMessageW(frame, WM_MENUSELECT, static_cast<WPARAM>(mode), 0);
    PostMessageW(frame, WM_COMMAND, static_cast<WPARAM>(mode), 0);
}

} // namespace

void PDV_UpdateCommandState(int refresh, tagPDVContext* context)
{
    if (!context->shellContext || !context->painterWindow)
        return;
    // A design without tables has its toolbar read again whatever changed.
    if (refresh || context->syntaxMode || !context->statement || PDV_ListCount(context->statement->tables) == 0)
        KZ_ToolBarReset(context->shellContext, nullptr);
    HMENU menu = KZ_SheetGetMenu(context->shellContext, context->painterWindow);
    if (menu)
        EnableMenuItem(menu, PDV_MenuReturnCommand(context),
                       MF_BYCOMMAND | (context->callerPainter ? MF_ENABLED : MF_GRAYED));
    // Only a data source has a SELECT of its caller's to start again from. A query object has no check option; the
    // other statements show it, taken only by a view.
    if (menu && !PDV_IsDataSource(context) && context->statementKind != stmt::SecondFrom)
        DeleteMenu(menu, PDV_CMD_UNDO_ALL, MF_BYCOMMAND);
    if (menu && context->statementKind == stmt::Query)
        DeleteMenu(menu, PDV_CMD_CHECK_OPTION, MF_BYCOMMAND);
    if (menu && context->syntaxMode)
        PDV_UpdateEditMenu(menu, context);
    if (!menu || context->syntaxMode)
        return;
    tagPDVStatement* statement = context->statement;
    const int tables = PDV_ListCount(statement->tables);
    const int selected = PDV_ListCount(statement->selection);
    const int computed = PDV_ListCount(statement->computed);
    const auto enable = [&](UINT item, bool on) {
        EnableMenuItem(menu, item, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    if (tables == 1 && context->workspaceMode == workspace_mode::Join)
        PDV_SetJoinMode(context, false);
    if (tables > 0 && refresh)
        ReissueWorkspaceMode(context);
    // A designer's host hears of a design of no more than one table.
    if (tables <= 1 && context->shellContext->InMode(mode::DesignerPlugin)) {
        if (const auto host = FindService<ISelectionService>(context->shellContext->services, DesignerHostEvents))
            Publish(*host.Get(), nullptr, pdv_event::OneTable, GetParent(context->painterWindow));
    }
    const int kind = context->statementKind;
    // A union's preview stays as the menu has it; a statement that gives no rows has none.
    if (kind != stmt::UnionMember)
        enable(PDV_CMD_PREVIEW, GivesRows(kind) && selected + computed > 0);
    // A host runs a query's rows; a view's definition is created, not run.
    enable(PDV_CMD_EXECUTE, selected + computed > 0 && context->statementKind != stmt::View);
    const int caller = context->callerKind;
    const bool queryCaller = caller == caller_kind::None || caller == caller_kind::FormPainter
                             || caller == caller_kind::ReportPainter || caller == caller_kind::DataPipeline;
    const bool hostsArguments =
        context->sourceKind == source_kind::Arguments || context->sourceKind == source_kind::Parameters;
    // A data source's or a query's design is saved once it defines something; the other SELECTs, and those of a
    // host's variables, may be saved as they stand (an empty one is refused with its message).
    const bool dataSource = (kind == stmt::Select || kind == stmt::Query) && queryCaller && !hostsArguments;
    const bool saves = SavesAsQuery(context) && (!dataSource || computed > 0 || (tables > 0 && selected > 0));
    enable(cmd::Save, saves);
    enable(PDV_CMD_SAVE_AS, saves);
    // A data source's text comes back to a design only when there is one to come back to; the other statements
    // convert as they stand.
    if (kind == stmt::Select && queryCaller)
        enable(PDV_CMD_CONVERT, tables == 0 || selected > 0);
    enable(PDV_CMD_JOINS, tables >= 2);
    enable(PDV_CMD_ARRANGE_TABLES, tables > 0 && !(kind >= stmt::FetchCursor && kind <= stmt::DeleteCursor)
                                       && kind != stmt::FetchProcedure && !context->odataSource);
    enable(PDV_CMD_COLUMN_VALUES, PDV_TakesColumnValues(context) && tables > 0);
    // A fetch's variables may be named before its columns; a singleton select's once it selects something.
    if (kind == stmt::FetchCursor || kind == stmt::FetchProcedure)
        enable(PDV_CMD_INTO_VARIABLES, true);
    else
        enable(PDV_CMD_INTO_VARIABLES, kind == stmt::SingletonSelect && selected + computed > 0);
    enable(PDV_CMD_CURSORS, TakesCursor(context));
    enable(PDV_CMD_CHECK_OPTION, kind == stmt::View && context->dbCanCheckOption);
    // Output names are written only in a view's column list.
    enable(PDV_CMD_ALIASES, kind == stmt::View && selected > 0);
    // Retrieval arguments belong to a query that a data source or a query object runs, once it has a table.
    if (GivesRows(kind))
        enable(PDV_CMD_ARGUMENTS, (kind == stmt::Select || kind == stmt::Query) && tables > 0 && queryCaller);
    // A statement that takes one table takes it once.
    if (kind == stmt::Insert || ((kind == stmt::Update || kind == stmt::Delete) && !context->dbMultiTableDml))
        enable(PDV_CMD_SELECT_TABLES, tables == 0);
    // Without a connection the command signs on first.
    enable(PDV_CMD_PROCEDURES, TakesProcedure(context));
    enable(PDV_CMD_PARAMETERS, kind == stmt::DeclareProcedure && PDV_ListCount(statement->procCalls) > 0);
    enable(PDV_CMD_CREATE_UNION, TakesUnions(context) && tables > 0 && !context->childPainter);
    enable(PDV_CMD_UNIONS, TakesUnions(context) && !context->childPainter);
    CheckMenuItem(menu, PDV_CMD_SHOW_COMMENTS, MF_BYCOMMAND | (context->hideComments ? MF_UNCHECKED : MF_CHECKED));
    CheckMenuItem(menu, PDV_CMD_SHOW_DATATYPES, MF_BYCOMMAND | (context->hideDatatypes ? MF_UNCHECKED : MF_CHECKED));
    CheckMenuItem(menu, PDV_CMD_SHOW_LABELS, MF_BYCOMMAND | (context->hideLabels ? MF_UNCHECKED : MF_CHECKED));
    CheckMenuItem(menu, PDV_CMD_JOINS,
                  MF_BYCOMMAND | (context->workspaceMode == workspace_mode::Join ? MF_CHECKED : MF_UNCHECKED));
    // DISTINCT is a query's; the governor may forbid it, but one already there can always be taken off.
    const bool distinct = (statement->flags & stmt_flag::Distinct) != 0;
    PDV_ReadGovernor(context);
    enable(PDV_CMD_DISTINCT,
           TakesDistinct(context) && (distinct || !context->queryGovernor.rules[governor_rule::NoDistinct]));
    CheckMenuItem(menu, PDV_CMD_DISTINCT, MF_BYCOMMAND | (distinct ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace kz
