#pragma once

// One SQL painter: the work window of a sheet, which is also the painter context that every painter function takes.
// It shows the statement either as text, in the syntax editor, or as its design in the workspace.

#include "kz/devservices/view.h"
#include "kz/shell/entry.h"
#include "kz/shell/sheets.h"
#include "kz/sqlpainter/context.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/painter/painter_events.h"

#include "support/com_object.h"
#include "support/winbase/window.h"
#include <string>
#include <utility>
#include <vector>

namespace kz {

class CPDV_SqlPainter : public KZWnd, public tagPDVContext {
public:
    CPDV_SqlPainter(tagThis* context, int statementKind, int callerKind);
    ~CPDV_SqlPainter() override;

    // Makes the sheet and opens the entry; null when no sheet may open.
    HWND Start(HWND caller, const tagLibEntry* entry);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static CPDV_SqlPainter* FromContext(tagPDVContext* context) { return static_cast<CPDV_SqlPainter*>(context); }
    HWND Sheet() const { return GetParent(m_window); }
    // Text typed in the editor counts as a change of the statement's syntax.
    bool SyntaxTyped() const;
    // The arguments count as changed only when they differ from those the painter started with.
    void NoteArgumentChanges() { argumentsModified = ShapeOf(retrievalArgs) != m_startArguments ? 1 : 0; }

    // The context the painter was started on, which signs on when it has no connection yet.
    tagThis* signOnContext = nullptr;

private:
    bool Connect(const tagLibEntry* entry);
    void TakeRequest(const tagPDVStartRequest* start, bool child, const std::wstring& sourceText);
    bool CreateSheet();
    bool StartFromRequest(const tagPDVStartRequest* request, const std::wstring& text, bool sql);
    void StartFromDescription(const std::wstring& text);
    bool ContinueInGraphicMode();
    bool SignsOnAtStart() const;
    bool StartFromUrl();
    void OnCreate();
    void OnDestroy();
    void Subscribe();
    void Unsubscribe();
    void Layout();
    void OnConnectionChanged();
    // Reads the table windows' colours and shows them on the windows of the statement's tables.
    void LoadTableColors();
    void LayOutMicroBar(int width);
    void OnInitMenu(HMENU menu);
    bool OfferToViews(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Whether the painter may close, after the close question; finishing is clear when the question only asks.
    bool MayClose(bool finishing);
    void DescribeEntry(tagLibEntry& entry) const;
    bool ShowsEntry(const tagLibEntry& asked) const;

    // The retrieval arguments the painter started with, by name and type, so that a caller hears of a change only
    // when they differ.
    using ArgumentShape = std::vector<std::pair<std::wstring, BYTE>>;
    static ArgumentShape ShapeOf(const tagPDVArgList* arguments);
    ArgumentShape m_startArguments;
    // Places the workspace and the clause pages in panes.
    ComPtr<IViewService> m_views;
    // Answers the views and the host: on the painter's selection service, and on the host's service in a host.
    ComPtr<CPDV_PainterEvents> m_events;
    ComPtr<ISelectionService> m_hostService;
};

// The painter's own services, over its context.
void PDV_Retitle(tagPDVContext* context);
// A query object's first change since it was saved puts the changed mark into its title.
void PDV_MarkQueryTitle(tagPDVContext* context);
// The statement's own name (cursor, view, procedure) and the title that shows it.
void PDV_SetStatementTitle(const wchar_t* name, tagPDVContext* context);
// The sheet's caption cut before its first "-": what message boxes of the painter carry as their caption.
std::wstring PDV_GetPainterTitle(tagPDVContext* context);
int PDV_MessageBox(HWND owner, UINT textId, const wchar_t* text, UINT type, tagPDVContext* context);
std::wstring PDV_TitleForKind(tagPDVContext* context);
// Tells the Eclipse host's status service that the painter's state changed (its mode); nothing in other modes or
// without the service.
void PDV_TellHostState(tagPDVContext* context);

// The sheet of the statement's kind (its toolbar set): the text's in syntax mode, else one for each statement
// painter, a SELECT's for the kinds without one of their own.
SheetKind PDV_SheetKindOf(const tagPDVContext* context);
// The sheet toolbar's commands (msg::ToolbarCommands), the command of its Return button, and whether a command is
// one of the Return buttons.
LRESULT PDV_ToolbarCommands(WPARAM kind, LPARAM buffer, const tagPDVContext* context);
WORD PDV_ReturnCommand(const tagPDVContext* context);
// The command and text of the File menu's Return item, which names the painter returned to.
WORD PDV_MenuReturnCommand(const tagPDVContext* context);
// The Return of a nested select or a union (kind) to the painter of its parent's kind; `otherwise` for a parent
// that has no Return of its own.
WORD PDV_ParentReturnCommand(int kind, int parentKind, WORD otherwise);
// The Return command of a SELECT painted for a caller of that kind.
WORD PDV_SelectReturnCommand(int callerKind);
bool PDV_IsReturnCommand(UINT command);

// Without a connection, asks to sign on again and takes the new connection; true when there is one.
bool PDV_Reconnect(tagPDVContext* context);
// Whether the painter's connection is one whose server end went away (known once a statement failed on it).
bool PDV_ConnectionLost(tagPDVContext* context);

// Commands of the menus and toolbars; 0 when handled.
int PDV_DoCommand(UINT command, UINT unused, tagPDVContext* context);
void PDV_UpdateCommandState(int refresh, tagPDVContext* context);
void PDV_ShowWorkspace(tagPDVContext* context, BOOL show);
// True for the window that holds a data source's editor.
bool PDV_IsEditorHost(HWND window);
// The sheet menu of a painter that a host holds: its own names for Preview, the Syntax page and the arguments, and
// with `rows` the Rows menu (`starting`: as the painter starts, with the plug-out host's rows).
void PDV_AdaptHostMenu(tagPDVContext* context, bool rows, bool starting = false);
// The sheet menu of the statement's kind: without the commands the kind does not take, and with a Return item that
// names the painter returned to and carries the Return button's command (a query has none).
void PDV_AdaptKindMenu(tagPDVContext* context);
// New as the painter starts: greyed for a cursor's statement and for a union.
void PDV_OfferNew(tagPDVContext* context);
// An OData source's menu, without what such a service does not take.
void PDV_AdaptODataMenu(tagPDVContext* context);
// Shows the text or the design, with the menus and toolbars of that mode; the model is left as it is.
void PDV_SetMode(tagPDVContext* context, bool syntax);
void PDV_ToSyntaxMode(tagPDVContext* context);
bool PDV_ToGraphicsMode(tagPDVContext* context);
// After Undo All: the data source's SELECT as the caller gave it, in the mode it came in; the tables chosen in Select
// Tables follow.
void PDV_RestartSelect(tagPDVContext* context);
// Whether the current statement may go: asks only when there is something to lose.
bool PDV_ConfirmClear(tagPDVContext* context);
// Empties the statement, keeping its kind, and shows the empty design.
void PDV_ClearStatement(tagPDVContext* context);
// What a new statement starts from: an empty text in syntax mode, else Select Tables (Procedures for a procedure).
void PDV_BeginStatement(tagPDVContext* context);

// The editor's whole text, and its replacement.
std::wstring PDV_SyntaxText(tagPDVContext* context);
void PDV_SetSyntaxText(tagPDVContext* context, const std::wstring& text);
// The painter hears the editor of its text: its right-button menu and the first change of the text.
void PDV_ListenToEditor(tagPDVContext* context);
// The edit commands of a menu enabled as the text, its selection, the clipboard and a running find allow.
void PDV_UpdateEditMenu(HMENU menu, tagPDVContext* context);

// Query objects (kind 1029 and Open Query): 1 when done.
int PDV_SaveQuery(tagPDVContext* context, int saveAs);
int PDV_LoadQuery(const wchar_t* library, const wchar_t* name, tagPDVContext* context);
void PDV_OpenQuery(tagPDVContext* context);
// In the plug-out host a cursor's or procedure's Return (2146) is the host's: it saves its document, reading the
// statement from the sheet. False, with nothing done, for any other command, statement or host.
bool PDV_ReturnToHost(UINT command, tagPDVContext* context);
// In the plug-out host: the host's chooser picks a query of the target; true when it gave both its library and name.
bool PDV_PickTargetQuery(tagPDVContext* context, const std::wstring& target, std::wstring& library, std::wstring& name);
// The "Save changes" question of a query, asked as every painter asks it; `buttons` as for MayCloseDocument. True when
// the caller may go on: nothing was changed, the user gave the changes up, or they were saved.
bool PDV_PromptSaveChanges(UINT buttons, tagPDVContext* context);

// The workspace that shows the design; the table windows of the graphical painter are made on it.
HWND PDV_CreateWorkspace(tagPDVContext* context);
void PDV_RefreshWorkspace(tagPDVContext* context);
// The table windows in one row at the top of the workspace.
void PDV_ArrangeTables(tagPDVContext* context);
// Scrolls the workspace back to the origin of its area.
void PDV_ScrollWorkspaceHome(tagPDVContext* context);
// Scrolls the workspace for a new table window to be laid at x, so that it is seen; answers its x in the client.
int PDV_ScrollForTableWindow(int x, int width, tagPDVContext* context);

} // namespace kz
