#include "sqlpainter/painter/sql_painter.h"
#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/signon.h"
#include "kz/database/site.h"
#include "kz/devservices/drag_drop.h"
#include "kz/devservices/selection.h"
#include "kz/devservices/undo.h"
#include "kz/painters/events.h"
#include "kz/runtime/toolbar.h"
#include "kz/scripteditor/editor.h"
#include "kz/shared/service_table.h"
#include "kz/shell/help.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/url_properties.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/returns/resources.h"
#include "sqlpainter/returns/return.h"
#include "sqlpainter/returns/view.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/unions/unions.h"
#include "sqlpainter/views/resources.h"
#include "sqlpainter/views/views.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <cwchar>

namespace kz {

namespace {

// The sheet's icon of a statement kind; a SELECT's for the others.
constexpr std::pair<int, UINT> kKindIcons[] = {
    {stmt::DeclareCursor, PDV_ICON_SELECT},
    {stmt::FetchCursor, PDV_ICON_FETCH},
    {stmt::UpdateCursor, PDV_ICON_UPDATE_CURSOR},
    {stmt::DeleteCursor, PDV_ICON_DELETE_CURSOR},
    {stmt::SingletonSelect, PDV_ICON_SINGLETON},
    {stmt::Insert, PDV_ICON_INSERT},
    {stmt::Update, PDV_ICON_UPDATE},
    {stmt::Delete, PDV_ICON_DELETE},
    {stmt::View, PDV_ICON_VIEW},
    {stmt::NestedSelect, PDV_ICON_NESTED_SELECT},
    {stmt::UnionMember, PDV_ICON_UNION},
    {stmt::DeclareProcedure, PDV_ICON_DECLARE_PROCEDURE},
    {stmt::FetchProcedure, PDV_ICON_FETCH_PROCEDURE},
    {stmt::Query, PDV_ICON_QUERY},
};

UINT IconOfKind(int kind)
{
    for (const auto& [each, icon] : kKindIcons) {
        if (each == kind)
            return icon;
    }
    return PDV_ICON_SELECT;
}

// The wide characters of an Eclipse host's micro-help pane.
constexpr size_t kMicroPaneRoom = 40;

// The painters open in this process: the last to close keeps its layout.
int s_livePainters = 0;
// Each painter window made in the process takes the next number.
int s_painterSequence = 0;

// The hosts whose entries carry URL properties.
constexpr UINT kHostedSqlModes = mode::EclipseHosted | mode::PlugOut;

// Signs on with the current profile, the log-in and its messages captioned with the painter's title; the connection,
// or null.
void* SignOn(tagThis* context, const std::wstring& caption)
{
    const WaitCursor wait;
    _KZ_HelpSetMicro(context, ThisModule(), PDV_TEXT_CONNECTING, 0);
    context->transaction = db::dts_Signon(context, caption.c_str(), context->hwndFrame, 0);
    _KZ_HelpSetMicro(context, nullptr, 0, 0);
    return context->transaction;
}

// Hands the painter to its views; it lives in the painter's service table and no longer than the painter.
class PainterContextService : public ComObject<IPDV_PainterContext> {
public:
    explicit PainterContextService(tagPDVContext* context) : m_context(context) {}
    tagPDVContext* KZ_CALL Context() override { return m_context; }

private:
    tagPDVContext* m_context;
};

constexpr wchar_t kEditorHostClass[] = L"pdveditor";

// The window that holds the editor of a data source's SELECT: it keeps the editor filling it and passes what the
// editor tells its parent on to the painter.
LRESULT CALLBACK EditorHostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    tagPDVContext* context = PDV_PainterFromWindow(GetParent(window));
    switch (message) {
    case WM_SIZE:
        if (context && context->syntaxEditor)
            context->syntaxEditor->Move(0, 0, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
        if (context && context->syntaxEditor)
            context->syntaxEditor->SetFocus();
        return 0;
    case WM_PAINT: ValidateRect(window, nullptr); return 0;
    case WM_INITMENU:
        if (context)
            PDV_UpdateEditMenu(reinterpret_cast<HMENU>(wParam), context);
        return 0;
    case WM_COMMAND:
    case WM_NOTIFY: return SendMessageW(GetParent(window), message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateEditorHost(HWND painter, bool shown)
{
    WNDCLASSW type{};
    if (!GetClassInfoW(ThisModule(), kEditorHostClass, &type)) {
        type = {.style = CS_DBLCLKS,
                .lpfnWndProc = EditorHostProcedure,
                .cbWndExtra = sizeof(LONG_PTR),
                .hInstance = ThisModule(),
                .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                .lpszClassName = kEditorHostClass};
        RegisterClassW(&type);
    }
    RECT client{};
    GetClientRect(painter, &client);
    return CreateWindowExW(0, kEditorHostClass, L"", WS_CHILD | WS_CLIPCHILDREN | (shown ? WS_VISIBLE : 0), 0, 0,
                           client.right, client.bottom, painter, nullptr, ThisModule(), nullptr);
}

} // namespace

void PDV_UnregisterEditorHostClass(HINSTANCE module)
{
    UnregisterClassW(kEditorHostClass, module);
}

bool PDV_IsEditorHost(HWND window)
{
    wchar_t name[16] = {};
    return window && GetClassNameW(window, name, 16) && std::wcscmp(name, kEditorHostClass) == 0;
}

CPDV_SqlPainter::CPDV_SqlPainter(tagThis* context, int statementKind, int callerKind)
{
    PDV_ContextInit(this, context);
    this->statementKind = statementKind;
    this->callerKind = callerKind;
    untitledName = PDV_HeapText(this, LoadText(PDV_TEXT_UNTITLED));
    objectEntry.name = PDV_HeapText(this, L"");
    objectEntry.library = PDV_HeapText(this, L"");
}

CPDV_SqlPainter::~CPDV_SqlPainter()
{
    // A painter that never had a window gives back here what its start took.
    PDV_ReleaseSignOn(this);
    PDV_FreeOwnContext(this);
    PDV_FreeUrlProperties(this);
    PDV_ContextFree(this);
    if (syntaxEditor)
        syntaxEditor->Release();
}

HWND CPDV_SqlPainter::Start(HWND caller, const tagLibEntry* entry)
{
    const auto* start = static_cast<const tagPDVStartRequest*>(startRequest);
    // The database administration names the query to open in its request.
    const tagLibEntry* requestedQuery = start && statementKind == stmt::Query && callerKind == caller_kind::Script
                                                && start->kind != start_request::Child
                                            ? start->query
                                            : nullptr;
    // The entry's texts are taken now: the sheet's creation runs the message loop, and the entry is not ours to keep.
    const tagLibEntry* stored = requestedQuery ? requestedQuery : entry;
    const std::wstring library = stored ? stored->library : L"";
    const std::wstring name = stored ? stored->name : L"";
    callerPainter = caller;
    if (!Connect(entry))
        return nullptr;
    const bool fromUrl = urlProperties != nullptr;
    const bool open = requestedQuery ? !name.empty() : entry && entry->action != EntryAction::New && !name.empty();
    const bool child = start && start->kind == start_request::Child && start->parent;
    // A data source's text: SQL starts as text, a KZSELECT description as its design.
    const std::wstring sourceText = start && !child && start->text ? start->text : L"";
    const bool sourceIsSql = !sourceText.empty() && PDV_IsSingleQuery(sourceText);
    TakeRequest(start, child, sourceText);
    // A data source and a query object may have retrieval arguments; a statement painted for a script offers the
    // script's variables as host variables. A view's definition, the database administration's statement and a
    // painter that only converts offer none.
    if (statementKind == stmt::Select
        || (statementKind == stmt::Query && !(shellContext->modeFlags & mode::EclipseHosted)))
        startOption = 1;
    startFlag = statementKind != stmt::View && callerKind != caller_kind::Script && !conversionOnly ? 1 : 0;
    // Every statement starts as a design; only a caller's SELECT text starts as text. A stored query starts as it was
    // stored.
    const bool newQuery =
        statementKind == stmt::Query && entry && entry->action == EntryAction::New && !start && !fromUrl;
    // A statement of a cursor or procedure starts from the declared one or stored procedure it names.
    const UINT declared = statementKind >= stmt::FetchCursor && statementKind <= stmt::DeleteCursor ? PDV_CMD_CURSORS
                          : statementKind == stmt::DeclareProcedure || statementKind == stmt::FetchProcedure
                              ? PDV_CMD_PROCEDURES
                              : 0;
    syntaxMode = sourceIsSql ? 1 : 0;
    graphicsMode = syntaxMode ? 0 : 1;
    startedWithText = sourceIsSql ? 1 : 0;
    if (!CreateSheet())
        return nullptr;
    // A designer's host names the new query's entry already: it is saved there.
    if (newQuery && shellContext->InMode(mode::DesignerPlugin) && !name.empty()) {
        shr_MemFree(heap, std::exchange(objectEntry.library, PDV_HeapText(this, library)));
        shr_MemFree(heap, std::exchange(objectEntry.name, PDV_HeapText(this, name)));
    }
    if (open) {
        if (!PDV_LoadQuery(library.c_str(), name.c_str(), this))
            // What could not be read is not shown, so that nothing overwrites it by mistake.
            PostMessageW(Sheet(), WM_CLOSE, 1, 0);
        else if (statementKind == stmt::Query && !requestedQuery
                 && (entry->action == EntryAction::Run || entry->action == EntryAction::RunOnly))
            // A query opened to be run shows its rows at once, whether it was kept as a design or as text.
            PostMessageW(m_window, WM_COMMAND, PDV_CMD_PREVIEW, 0);
    }
    // The arguments first: the statement's text refers to them.
    if (fromUrl && startOption)
        PDV_ReadParametersProperty(this);
    // What the statement starts from when nothing else gave it: its tables, chosen first.
    bool chooseTables = false;
    if (child) {
        chooseTables = !PDV_StartAsChild(start, this);
        if (!chooseTables)
            PDV_RefreshWorkspace(this);
    } else if (requestedQuery) {
        chooseTables = false;
    } else if (start) {
        chooseTables = StartFromRequest(start, sourceText, sourceIsSql);
    } else if (fromUrl) {
        chooseTables = StartFromUrl();
    } else if (statementKind == stmt::Query) {
        // A query painter that was given no query asks which one to open.
        if (!entry)
            PostMessageW(m_window, WM_COMMAND, PDV_CMD_OPEN_QUERY, 0);
        chooseTables = newQuery;
    } else {
        chooseTables = !open;
    }
    if (shellContext->InMode(mode::Hosted))
        PostMessageW(m_window, PDV_MSG_HOST_READY, 0, 0);
    if (declared && !child && !open)
        PostMessageW(m_window, WM_COMMAND, declared, 0);
    else if (chooseTables)
        PostMessageW(m_window, WM_COMMAND, PDV_CMD_SELECT_TABLES, 0);
    startRequest = nullptr;
    m_startArguments = ShapeOf(retrievalArgs);
    PDV_ShowWorkspace(this, graphicsMode);
    PDV_AskViews(this, pdv_event::Start);
    PDV_Retitle(this);
    PDV_UpdateCommandState(0, this);
    return Sheet();
}

// The statement the entry's URL text names, and the connection: a host that names its own signs on with it, and
// the painter does not start without one.
bool CPDV_SqlPainter::Connect(const tagLibEntry* entry)
{
    // A host, or a URL that says so, names the statement and what it starts from in the entry's URL text.
    if (entry && entry->argument && (shellContext->InMode(kHostedSqlModes) || entry->action == EntryAction::FromUrl))
        statementKind = PDV_ReadUrlText(this, entry->argument, statementKind);
    const bool fromUrl = urlProperties != nullptr;
    // A host's entry may name the connection to sign on with; the painter signs on with it as it starts.
    const bool hostSignsOn = entry && entry->argument && shellContext->InMode(mode::EclipseHosted);
    if (fromUrl && shellContext->InMode(mode::EclipseHosted) && SignsOnAtStart()) {
        const WaitCursor wait;
        _KZ_HelpSetMicro(shellContext, ThisModule(), PDV_TEXT_CONNECTING, 0);
        const bool signedOn = PDV_HostSignOn(this, PDV_TitleForKind(this).c_str());
        _KZ_HelpSetMicro(shellContext, nullptr, 0, 0);
        if (!signedOn)
            return false;
    } else if (!shellContext->transaction && !hostSignsOn) {
        // A painter that needs the database and has none signs on as it starts, whatever its statement, under the
        // title of its kind; no sign-on has failed yet to ask about. The connection is the caller's: a block of the
        // painter's own shares it.
        tagThis* caller = signOnContext ? signOnContext : shellContext;
        if (SignOn(caller, PDV_TitleForKind(this)) && caller != shellContext)
            shellContext->transaction = caller->transaction;
    }
    if (!shellContext->transaction)
        return false;
    PDV_ContextConnectSite(this);
    odataSource = PDV_SiteCapability(this, db::site_property::OData) ? 1 : 0;
    if (fromUrl && shellContext->InMode(mode::EclipseHosted)
        && ((statementKind >= stmt::Insert && statementKind <= stmt::View) || statementKind == stmt::Query
            || callerKind == caller_kind::Script))
        PDV_ReadMultiDatabase(this);
    return true;
}

// What the caller's request gives the painter to keep: a nested select's row, or where the caller's texts go, its
// script and its statement as it came.
void CPDV_SqlPainter::TakeRequest(const tagPDVStartRequest* start, bool child, const std::wstring& sourceText)
{
    if (child && start->nestedRow) {
        const tagPDVCriterion* row = start->nestedRow;
        std::wstring text;
        if (row->left && *row->left)
            text.append(row->left).append(L" ");
        if (row->opText && *row->opText)
            text.append(row->opText).append(L" ");
        nestedRowText = PDV_HeapText(this, text);
    }
    if (!start || child)
        return;
    resultHeap = start->resultHeap;
    resultGroup = start->resultGroup;
    if (start->script)
        callerScript = PDV_HeapText(this, start->script);
    if (start->log && statementKind == stmt::View)
        callerLog = PDV_HeapText(this, start->log);
    if (start->callerTitle)
        callerTitle = PDV_HeapText(this, std::wstring_view(start->callerTitle).substr(0, 255));
    if (!sourceText.empty())
        requestText = PDV_HeapText(this, sourceText);
}

// The sheet of the statement's kind, with the menu of its mode, and the painter window in it.
bool CPDV_SqlPainter::CreateSheet()
{
    const std::wstring title = PDV_TitleForKind(this);
    PDV_ReadBackgroundColor(this);
    const tagSheetCreate request{
        .title = title.c_str(),
        .menuId = static_cast<UINT>(syntaxMode ? PDV_MENU_SYNTAX : PDV_MENU_GRAPHICS),
        .acceleratorId = static_cast<UINT>(syntaxMode ? PDV_ACCEL_SYNTAX : PDV_ACCEL_GRAPHICS),
        .backgroundIndex = COLOR_APPWORKSPACE,
        .procedure = KZ_WndProc,
        .instance = ThisModule(),
        .kind = PDV_SheetKindOf(this),
        .backgroundColor = backgroundColor,
        .iconId = IconOfKind(statementKind),
    };
    graphicsAccelerators = PDV_ACCEL_GRAPHICS;
    g_pWaitingWnd = this;
    HWND work = KZ_SheetCreateEx(shellContext, &request);
    g_pWaitingWnd = nullptr;
    if (!work)
        return false;
    PDV_AdaptKindMenu(this);
    PDV_AdaptHostMenu(this, true, true);
    PDV_AdaptODataMenu(this);
    PDV_OfferNew(this);
    return true;
}

// The Eclipse host's bar: the message area takes half the width, two panes of a quarter each the rest.
void CPDV_SqlPainter::LayOutMicroBar(int width)
{
    auto* layout = static_cast<tagMicroBar*>(shr_MemAlloc(shellContext->heap, sizeof(tagMicroBar)));
    *layout = {};
    layout->textWidth = (width - 4) / 2;
    layout->paneCount = 2;
    int left = layout->textWidth + 2;
    for (int i = 0; i < 2; ++i) {
        const int paneWidth = (width - 4) / 4 - 2;
        // Each pane starts with room for a text of its own, empty until the host fills it.
        auto* text = static_cast<wchar_t*>(shr_MemAlloc(shellContext->heap, kMicroPaneRoom * sizeof(wchar_t)));
        layout->panes[i] = {.x = left, .width = paneWidth, .text = text, .disabled = FALSE};
        left += paneWidth + 2;
    }
    KZ_MicroBarSetSize(shellContext, m_window, layout);
}

// In a host, the results and XML views may be brought forward while they are shown, and the views set the states of
// their own commands; the text's editor sets those of the edit commands. The text fills the painter, over every
// view, so no view is offered while it is shown.
void CPDV_SqlPainter::OnInitMenu(HMENU menu)
{
    PDV_UpdateCommandState(0, this);
    PDV_UpdateViewMenu(menu, m_views.Get(), this);
    if (shellContext && shellContext->InMode(mode::Hosted) && menu) {
        if (syntaxMode || PDV_HasView(this, L"RVPR"))
            EnableMenuItem(menu, PDV_CMD_VIEW_RESULTS, MF_BYCOMMAND | (syntaxMode ? MF_GRAYED : MF_ENABLED));
        if (syntaxMode || PDV_AskViews(this, pdv_event::HasXmlView) != 0)
            EnableMenuItem(menu, PDV_CMD_VIEW_XML, MF_BYCOMMAND | (syntaxMode ? MF_GRAYED : MF_ENABLED));
    }
    if (shellContext && shellContext->InMode(mode::Hosted) && selectionService && m_events)
        Publish(*selectionService, m_events.Get(), event::CollectCommandStates);
    if (syntaxMode && syntaxWindow)
        SendMessageW(syntaxWindow, WM_INITMENU, AsParam(menu), 0);
}

// Statements that a host's painter signs on for, with the connection the host names.
bool CPDV_SqlPainter::SignsOnAtStart() const
{
    const int kind = statementKind;
    return (kind >= stmt::DeclareCursor && kind <= stmt::Delete) || kind == stmt::DeclareProcedure
           || kind == stmt::FetchProcedure || kind == stmt::Query || kind == stmt::View
           || (kind == stmt::Select && dataSetMode);
}

bool CPDV_SqlPainter::SyntaxTyped() const
{
    BOOL typed = FALSE;
    if (syntaxMode && syntaxEditor)
        syntaxEditor->GetModified(&typed);
    return typed != FALSE;
}

CPDV_SqlPainter::ArgumentShape CPDV_SqlPainter::ShapeOf(const tagPDVArgList* arguments)
{
    ArgumentShape shape;
    for (int i = 0; arguments && i < arguments->count; ++i)
        shape.emplace_back(arguments->args[i].name, arguments->args[i].type);
    return shape;
}

// The statement the URL text names: a SELECT's text, an INSERT, UPDATE or DELETE to edit or its table. Whether the
// tables are to be chosen first: a host's query object has its statement from the host or none.
bool CPDV_SqlPainter::StartFromUrl()
{
    if (statementKind == stmt::Select)
        return !PDV_ReadSelectProperty(this);
    if (statementKind == stmt::Query) {
        // The Eclipse host gives the query's SQL, the plug-out host its design.
        if (shellContext->InMode(mode::EclipseHosted))
            PDV_ReadSelectProperty(this);
        else if (const auto select = PDV_UrlProperty(this, L"select");
                 select && !select->empty() && shellContext->InMode(mode::PlugOut))
            StartFromDescription(*select);
        return false;
    }
    if (statementKind >= stmt::Insert && statementKind <= stmt::Delete)
        return PDV_RunActionProperties(this);
    return true;
}

// A caller's statement: SQL into the editor (and the model, when it reads), KZSELECT into the design. Whether the
// caller gave none, so that the tables are to be chosen first.
bool CPDV_SqlPainter::StartFromRequest(const tagPDVStartRequest* request, const std::wstring& text, bool sql)
{
    for (int i = 0; request->arguments && i < request->arguments->count; ++i) {
        *PDV_AppendArgument(&retrievalArgs, this) = request->arguments->args[i];
        startOption = 1;
    }
    if (text.empty())
        return true;
    if (sql) {
        wchar_t* message = PDV_ParseSQL(text.c_str(), this, 1);
        shr_MemFree(heap, message);
        PDV_SetSyntaxText(this, text);
        return false;
    }
    StartFromDescription(text);
    return false;
}

// A KZSELECT description as the design. What does not read is offered as text, so that nothing of it is lost.
void CPDV_SqlPainter::StartFromDescription(const std::wstring& text)
{
    PDV_FreeQueryModel(statement, this);
    if (db::tagDBRequest* request = PDV_Request(this)) {
        request->errorCode = 0;
        request->messageText[0] = 0;
    }
    if (PDV_ReadKZSelect(text.c_str(), this, 0) != 0 && !ContinueInGraphicMode()) {
        PDV_FreeQueryModel(statement, this);
        PDV_SetMode(this, true);
        PDV_SetSyntaxText(this, text);
        return;
    }
    statement->kind = statementKind;
    PDV_RefreshWorkspace(this);
}

// A description that does not read says why and asks whether to go on with the design as far as it was read; a
// host hears why as an error, and the painter goes on with the design.
bool CPDV_SqlPainter::ContinueInGraphicMode()
{
    db::tagDBRequest* request = PDV_Request(this);
    constexpr size_t kKept = 500;
    std::wstring message = request ? std::wstring(request->messageText).substr(0, kKept) : std::wstring();
    int number = request ? request->errorCode : 0;
    if (request) {
        request->errorCode = 0;
        request->messageText[0] = 0;
    }
    if (message.empty()) {
        message = LoadText(PDV_TEXT_COULD_NOT_RECONSTRUCT);
        number = PDV_TEXT_COULD_NOT_RECONSTRUCT;
    }
    if (number == db::error::NotFound)
        message += L"\n" + LoadText(PDV_TEXT_CHECK_PROFILE);
    if (shellContext->InMode(mode::Hosted)) {
        PostMessageW(m_window, PDV_MSG_HOST_ERROR, 0, AsParam(PDV_HeapText(this, message)));
        return true;
    }
    // The reader's own message asks already.
    if (number != PDV_TEXT_COULD_NOT_RECONSTRUCT)
        message += LoadText(PDV_TEXT_CONTINUE_GRAPHIC);
    return PDV_MessageBox(m_window, 0, message.c_str(), MB_YESNO | MB_ICONQUESTION, this) == IDYES;
}

void CPDV_SqlPainter::OnCreate()
{
    painterWindow = m_window;
    PDV_SetMainProp(m_window, this);
    constexpr const wchar_t* kChildClasses[] = {L"kzsqlcl40", L"kzsqljn40", L"kzsqllt40", L"kzsqlsh40", L"kzsqlta40"};
    for (size_t i = 0; i < std::size(kChildClasses); ++i)
        wcsncpy_s(windowClassNames[i], kChildClasses[i], _TRUNCATE);
    PDV_ReadTableColors(this);
    PDV_ReadColumnsSetting(this);
    PDV_ReadHideFlags(this);
    PDV_ReadBackgroundColor(this);
    PDV_ReadDatabaseOptions(this, 1);
    tableFont = PDV_CreateTableFont(13);
    joinPen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    // Copies of the painter's own, destroyed with its window.
    selectCursor = static_cast<HCURSOR>(
        LoadImageW(ThisModule(), MAKEINTRESOURCEW(PDV_CURSOR_SELECT), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    dragCursor = static_cast<HCURSOR>(
        LoadImageW(ThisModule(), MAKEINTRESOURCEW(PDV_CURSOR_DRAG), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    painterNumber = s_painterSequence++;
    nextColumnId = 1;
    // A view's computed columns are given their output names on the Compute page.
    clauseEditFlag = statementKind == stmt::View ? 1 : 0;
    // Statements of a cursor or a procedure, and a nested select of an UPDATE, choose no tables of their own in
    // the workspace; INSERT, UPDATE and DELETE select no columns.
    const int kind = statementKind;
    noWorkspaceMenu = (kind >= stmt::FetchCursor && kind <= stmt::DeleteCursor) || kind == stmt::DeclareProcedure
                              || kind == stmt::FetchProcedure
                              || (kind == stmt::NestedSelect && callerKind == stmt::Update)
                          ? 1
                          : 0;
    dmlStatement = kind >= stmt::Insert && kind <= stmt::Delete ? 1 : 0;
    statement = PDV_NewStatement(statementKind, this);
    if (shellContext && SUCCEEDED(shr_ServiceTableCreateChild(shellContext->services, &services))) {
        const auto painter = MakeCom<PainterContextService>(this);
        services->Register(IID_IPDV_PainterContext, painter.Get());
        services->Register(kPDVPainterService, painter.Get());
        if (SUCCEEDED(dev_CreateSelectionService(&selectionService)))
            services->Register(IID_ISelectionService, selectionService);
        if (ComPtr<IDragDropService> changes; SUCCEEDED(dev_CreateSelectionChangeService(&changes)))
            services->Register(IID_IDragDropService, changes.Get());
        if (SUCCEEDED(dev_CreateUndoService(&undoService)))
            services->Register(IID_IUndoService, undoService);
    }
    Subscribe();
    // A data source's SELECT holds its editor in a window of its own; the other statements' editors lie in the
    // painter's window.
    const bool dataSource = statementKind == stmt::Select
                            && (callerKind == caller_kind::None || callerKind == caller_kind::FormPainter
                                || callerKind == caller_kind::ReportPainter || callerKind == caller_kind::DataPipeline);
    HWND editorParent = dataSource ? CreateEditorHost(m_window, syntaxMode != 0) : nullptr;
    CreateQNEditorService(shellContext, editorParent ? editorParent : m_window, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE,
                          TRUE, &syntaxEditor);
    syntaxWindow = editorParent ? editorParent : GetWindow(m_window, GW_CHILD);
    PDV_ListenToEditor(this);
    workspaceWindow = PDV_CreateWorkspace(this);
    PDV_CreateColumnList(this);
    if (services && SUCCEEDED(dev_CreateViewService(services, m_window, &m_views))) {
        services->Register(IID_IViewService, m_views.Get());
        m_views->SetViewFactory(MakeCom<CPDV_ViewFactory>(services).Get());
        PDV_LoadLayout(*m_views.Get(), this);
    }
    ++s_livePainters;
    Layout();
}

void CPDV_SqlPainter::OnDestroy()
{
    --s_livePainters;
    // The views give the design back to this window before they go.
    if (m_views)
        std::exchange(m_views, nullptr)->CloseAll();
    if (syntaxEditor)
        syntaxEditor->SetCallback(nullptr);
    if (previewWindow)
        DestroyWindow(std::exchange(previewWindow, nullptr));
    PDV_DropPendingJoin(this);
    // A union or nested select of this painter goes with it, without asking.
    if (HWND child = std::exchange(childPainter, nullptr); child && IsWindow(child))
        SendMessageW(child, WM_CLOSE, 1, 0);
    // The caller always hears that this painter is done, whatever ended it.
    PDV_ReleaseCaller(this);
    PDV_RemoveMainProp(m_window);
    Unsubscribe();
    PDV_FreeResultsInfo(this);
    PDV_ReleaseSignOn(this);
    if (services) {
        services->RevokeAll();
        services->Release();
        services = nullptr;
    }
    for (IUnknown** held :
         {reinterpret_cast<IUnknown**>(&selectionService), reinterpret_cast<IUnknown**>(&undoService)}) {
        if (*held)
            (*held)->Release();
        *held = nullptr;
    }
    if (tableFont)
        DeleteObject(std::exchange(tableFont, nullptr));
    if (joinPen)
        DeleteObject(std::exchange(joinPen, nullptr));
    for (HCURSOR* cursor : {&selectCursor, &dragCursor}) {
        if (*cursor)
            DestroyCursor(std::exchange(*cursor, nullptr));
    }
    PDV_FreeOwnContext(this);
}

void CPDV_SqlPainter::Subscribe()
{
    m_events = MakeCom<CPDV_PainterEvents>(this);
    if (selectionService)
        selectionService->Subscribe(m_events.Get());
    m_hostService.Attach(PDV_HostServiceOfMode(this));
    if (m_hostService)
        m_hostService->Subscribe(m_events.Get());
}

void CPDV_SqlPainter::Unsubscribe()
{
    if (!m_events)
        return;
    if (selectionService)
        selectionService->Unsubscribe(m_events.Get());
    if (m_hostService)
        std::exchange(m_hostService, nullptr)->Unsubscribe(m_events.Get());
    std::exchange(m_events, nullptr)->Detach();
}

// Another connection, or none: the site and the options are those of the connection now in force.
void CPDV_SqlPainter::OnConnectionChanged()
{
    PDV_FreeTypeList(this);
    PDV_FreeTableCache(this);
    if (dbSite) {
        dbSite->Release();
        dbSite = nullptr;
    }
    PDV_ContextConnectSite(this);
    PDV_ReadDatabaseOptions(this, 1);
    PDV_Retitle(this);
    const int connected = shellContext && shellContext->transaction ? 1 : 0;
    // A connection made elsewhere ends what a failed sign-on of the painter's had to ask about.
    if (connected)
        signOnFailed = FALSE;
    PDV_AskViews(this, pdv_event::ConnectionChanged, &connected);
}

void CPDV_SqlPainter::LoadTableColors()
{
    PDV_ReadTableColors(this);
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(statement ? statement->tables : nullptr)) {
        if (table->tableWindow)
            PDV_ColorTableWindow(this, table->tableWindow);
    }
    if (workspaceWindow)
        RedrawWindow(workspaceWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The views' panes follow the window through the view service; the editor fills it.
void CPDV_SqlPainter::Layout()
{
    RECT client{};
    GetClientRect(m_window, &client);
    if (PDV_IsEditorHost(syntaxWindow))
        MoveWindow(syntaxWindow, 0, 0, client.right, client.bottom, TRUE);
    else if (syntaxEditor)
        syntaxEditor->Move(0, 0, client.right, client.bottom);
}

// While the statement is text, the panes stay out of sight and only what moves them reaches the view service.
bool CPDV_SqlPainter::OfferToViews(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    if (!m_views || (syntaxMode && message != WM_SIZE && message != WM_COMMAND && message != WM_INITMENUPOPUP))
        return false;
    return SUCCEEDED(m_views->PreTranslate(message, wParam, lParam, result)) && *result;
}

namespace {

// The close question. A designer's host asks nobody: a close that ends the painter hands the statement back, one
// that only asks whether it may close does not.
int AskBeforeClosing(tagPDVContext* context, bool finishing, const std::wstring& question)
{
    if (context->shellContext && context->shellContext->InMode(mode::DesignerPlugin))
        return finishing ? IDYES : IDNO;
    return PDV_MessageBox(GetParent(CPDV_SqlPainter::FromContext(context)->Sheet()), 0, question.c_str(),
                          MB_YESNOCANCEL | MB_ICONQUESTION, context);
}

} // namespace

bool CPDV_SqlPainter::MayClose(bool finishing)
{
    if (statementKind == stmt::Query) {
        // A save that was asked for and did not happen keeps the painter open with its changes.
        return PDV_PromptSaveChanges(MB_YESNOCANCEL, this);
    }
    if (statementKind == stmt::View) {
        if (!PDV_HasSomethingToReturn(this))
            return true;
        const int answer = AskBeforeClosing(this, finishing, PDV_ReturnQuestion(this));
        if (answer != IDYES)
            return answer == IDNO;
        const int mode = PDV_ViewNameDialog(this);
        return mode != IDCANCEL && PDV_FinishView(mode, this) != 0;
    }
    if (!callerPainter || !PDV_HasSomethingToReturn(this))
        return true;
    // Whether to hand the statement back before the painter closes.
    const int answer = AskBeforeClosing(this, finishing, PDV_ReturnQuestion(this));
    if (answer == IDCANCEL)
        return false;
    // No, or a return the user gave up earlier: nothing goes back.
    if (answer == IDNO
        || (returnCancelled && statementKind != stmt::DeclareCursor && statementKind != stmt::DeclareProcedure))
        return true;
    // A declared cursor or procedure is named first; Cancel there keeps the painter, a procedure's "No" ends it.
    int mode = 0;
    if (statementKind == stmt::DeclareCursor || statementKind == stmt::DeclareProcedure) {
        mode = PDV_ViewNameDialog(this);
        if (mode == IDCANCEL)
            return false;
        if (mode == PDV_VIEW_LOG_ONLY)
            return true;
    }
    return PDV_ReturnToCaller(mode, this) != 0;
}

// Every SQL painter is the query painter's sheet; only a saved query object has a name and a library in it.
void CPDV_SqlPainter::DescribeEntry(tagLibEntry& entry) const
{
    wcsncpy_s(entry.name, objectEntry.name ? objectEntry.name : L"", _TRUNCATE);
    wcsncpy_s(entry.library, objectEntry.library ? objectEntry.library : L"", _TRUNCATE);
    entry.painterCommand = cmd::QueryPainter;
}

// A painter without a query object shows no entry: an entry that names none is a new query's.
bool CPDV_SqlPainter::ShowsEntry(const tagLibEntry& asked) const
{
    return objectEntry.name && *objectEntry.name && asked.painterCommand == cmd::QueryPainter
           && _wcsicmp(asked.name, objectEntry.name) == 0
           && _wcsicmp(asked.library, objectEntry.library ? objectEntry.library : L"") == 0;
}

LRESULT CPDV_SqlPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT handled = 0; OfferToViews(message, wParam, lParam, &handled))
        return handled;
    switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_SIZE: Layout(); return 0;
    case WM_SETFOCUS:
        if (syntaxMode && syntaxEditor)
            syntaxEditor->SetFocus();
        else if (workspaceWindow)
            SetFocus(workspaceWindow);
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // The last painter to close leaves its layout for the next one.
        if (m_views && s_livePainters == 1)
            PDV_StoreLayout(*m_views.Get(), this);
        if (wParam == 0 && !MayClose(true)) {
            // The painter stays: its sheet's toolbars show its own commands again.
            if (shellContext)
                KZ_ToolBarReset(shellContext, m_window);
            return 1;
        }
        return 0;
    case WM_PARENTNOTIFY:
        // The preview window tells when it goes, so that the painter no longer holds its handle.
        if (LOWORD(wParam) == WM_DESTROY && previewWindow && FromParam<HWND__>(lParam) == previewWindow)
            previewWindow = nullptr;
        return KZWnd::WindowProc(message, wParam, lParam);
    case WM_SYSCOMMAND:
        // The preview window goes out of sight with its painter's sheet and comes back with it.
        if (previewWindow && (wParam & 0xFFF0) == SC_MINIMIZE)
            ShowWindow(previewWindow, SW_HIDE);
        else if (previewWindow && (wParam & 0xFFF0) == SC_RESTORE)
            ShowWindow(previewWindow, SW_SHOWNA);
        return KZWnd::WindowProc(message, wParam, lParam);
    case WM_INITMENU: OnInitMenu(FromParam<HMENU__>(wParam)); return 0;
    case WM_COMMAND: {
        if (!lParam && PDV_ShowViewCommand(LOWORD(wParam), m_views.Get(), this))
            return 0;
        const int answer = PDV_DoCommand(LOWORD(wParam), 0, this);
        // A host's command that the painter does not know may be one of a view's.
        if (answer && shellContext && shellContext->InMode(mode::Hosted) && selectionService && m_events) {
            const CommandRecord record{LOWORD(wParam), FromParam<HWND__>(lParam), HIWORD(wParam)};
            Publish(*selectionService, m_events.Get(), pdv_event::ForwardedCommand, &record);
        }
        return answer;
    }
    case msg::GetEntry:
        if (auto* entry = FromParam<tagLibEntry>(lParam))
            DescribeEntry(*entry);
        return 1;
    case msg::ShowsEntry:
        if (const auto* asked = FromParam<tagLibEntry>(lParam); !asked || !ShowsEntry(*asked))
            return 0;
        SendMessageW(shellContext->hwndClient, WM_MDIACTIVATE, AsParam(Sheet()), 0);
        return AsParam(Sheet());
    case msg::MayCloseWorkspace:
        // Asked before the workspace closes, which then closes the sheet without asking again.
        if (auto** place = FromParam<tagThis*>(lParam))
            *place = shellContext;
        return MayClose(false);
    case msg::ProfileChanged:
        // The table colours and the Columns setting have messages of their own.
        PDV_ReadDatabaseOptions(this, 0);
        return 0;
    case PDV_MSG_LOAD_TABLE_COLORS: LoadTableColors(); return 0;
    case PDV_MSG_LOAD_COLUMNS: PDV_ReadColumnsSetting(this); return 0;
    case msg::DatabaseChanged:
        // A host that names the connection hands its data source; without one its painter keeps the connection.
        if (shellContext->InMode(mode::EclipseHosted)) {
            if (!lParam)
                return 0;
            PDV_TakeDataSource(this, reinterpret_cast<IUnknown*>(lParam));
        }
        OnConnectionChanged();
        return 0;
    case msg::TransactionChanged:
        // The shell says so when the development connection changes under the painter, which takes the new one as
        // for DatabaseChanged: the site, type list and tables it read through the old one go with it. Answered with
        // what it carries, so that a query of the sheets goes on past this painter.
        OnConnectionChanged();
        return static_cast<LRESULT>(wParam);
    case msg::MicroBarLayout:
        if (shellContext && shellContext->InMode(mode::EclipseHosted) && wParam > 8)
            LayOutMicroBar(static_cast<int>(wParam));
        else if (syntaxMode && syntaxEditor)
            // The text shows the caret's line and column beside the micro-help; the design shows none.
            syntaxEditor->SetMicroBarWidth(m_window, static_cast<int>(wParam));
        else if (shellContext && !shellContext->InMode(mode::EclipseHosted))
            KZ_MicroBarSetSize(shellContext, m_window, nullptr);
        return KZWnd::WindowProc(message, wParam, lParam);
    case msg::SheetDeactivated:
        // The text's Find and Replace dialogs do not stay over another sheet.
        if (syntaxEditor)
            syntaxEditor->CloseFindDialogs();
        return KZWnd::WindowProc(message, wParam, lParam);
    case msg::IsPainterOpen:
    case msg::IsObjectPainterOpen: return 1;
    case msg::GetContext:
    case msg::HostGetContext:
        if (auto** place = FromParam<tagThis*>(lParam))
            *place = shellContext;
        return 0;
    case msg::PrepareToRun:
    case msg::PrepareToDebug: {
        // A query with changes is saved first, when the user wants it; only a save that failed keeps the run back.
        return statementKind == stmt::Query && !PDV_PromptSaveChanges(MB_YESNO, this) ? 1 : 0;
    }
    case msg::SheetLinked: PDV_LinkCaller(FromParam<HWND__>(wParam), this); return 0;
    case msg::LinkedSheetText:
        if (const auto* reply = FromParam<const tagPDVReply>(lParam); reply && reply->kind == start_request::Child)
            PDV_MergeChildResult(FromParam<HWND__>(wParam), reply->text, this);
        return 0;
    case msg::SheetUnlinked: PDV_ChildFinished(FromParam<HWND__>(wParam), this); return 0;
    case msg::ReturnedChanges:
        NoteArgumentChanges();
        return (syntaxModified || SyntaxTyped() ? returned_change::Syntax : 0)
               | (designModified ? returned_change::Design : 0) | (structureModified ? returned_change::Structure : 0)
               | (argumentsModified ? returned_change::Arguments : 0);
    case msg::HostMayClose: return PDV_Finish(wParam, lParam, this);
    case msg::HostIsModified:
    case msg::HostSetModified:
    case msg::HostGetDocument:
    case msg::HostCheckSave: {
        LRESULT answer = 0;
        PDV_HostMessage(message, wParam, lParam, this, &answer);
        return answer;
    }
    case msg::ToolbarCommands: return PDV_ToolbarCommands(wParam, lParam, this);
    case PDV_MSG_COMMIT_EDIT: PDV_CommitPages(this); return 0;
    case PDV_MSG_RELOAD: PDV_RefreshWorkspace(this); return 0;
    case PDV_MSG_HOST_READY: PDV_TellHostReady(this); return 0;
    case PDV_MSG_HOST_ERROR: {
        // The painter cannot go on: the host hears why, and the painter finishes.
        auto* text = FromParam<wchar_t>(lParam);
        PDV_MessageBox(m_window, 0, text, MB_OK | MB_ICONSTOP, this);
        shr_MemFree(heap, text);
        PostMessageW(m_window, msg::HostMayClose, 0, 0);
        return 0;
    }
    default: return KZWnd::WindowProc(message, wParam, lParam);
    }
}

namespace {

bool AsksToSignOn(tagThis* context, HWND owner, const wchar_t* caption, UINT question)
{
    return _KZ_UtilMsgBox(context, owner, caption, MB_YESNO | MB_ICONQUESTION, ThisModule(), question) == IDYES;
}

// Whether the server's end of the connection went away, as when the server was stopped under a statement.
bool IsConnectionLost(void* transaction)
{
    auto* request = static_cast<db::tagDBRequest*>(transaction);
    request->requestCode = db::req::IsConnectionLost;
    request->data3 = 0;
    db::shr_DbRequest(request);
    return request->result == 1;
}

} // namespace

bool PDV_ConnectionLost(tagPDVContext* context)
{
    tagThis* shell = context ? context->shellContext : nullptr;
    return shell && shell->transaction && IsConnectionLost(shell->transaction);
}

bool PDV_Reconnect(tagPDVContext* context)
{
    tagThis* shell = context->shellContext;
    if (!shell)
        return false;
    // A connection that is gone is given up, and the user asked to sign on again once the server is back.
    const bool lost = shell->transaction && IsConnectionLost(shell->transaction);
    if (lost)
        KZ_Signoff(shell->transaction);
    if (!shell->transaction) {
        const std::wstring title = PDV_GetPainterTitle(context);
        // The user says whether to sign on again; a connection the server ended is named as such.
        const UINT question = lost ? PDV_TEXT_CONNECTION_LOST : PDV_TEXT_SIGN_ON_AGAIN;
        if (AsksToSignOn(shell, context->painterWindow, title.c_str(), question)) {
            context->signOnFailed = SignOn(shell, title) == nullptr;
            // The new connection brings its own site, options and title.
            if (!context->signOnFailed && context->painterWindow)
                SendMessageW(context->painterWindow, msg::TransactionChanged, 0, 0);
        }
        KZ_ToolBarReset(shell, nullptr);
    }
    return shell->transaction != nullptr;
}

KZ_API HWND PDV_Create(HWND caller, int statementKind, int callerKind, tagLibEntry* entry, tagThis* context,
                       void* startRequest, WORD callerId)
{
    // The painter takes the entry's texts as it starts; the record is ours to free on every path.
    const EntryPtr owned = OwnEntry(context, entry);
    if (!context)
        return nullptr;
    // A query object of a library that is not there cannot be opened, nor saved where it belongs.
    if (entry && entry->library[0] && GetFileAttributesW(entry->library) == INVALID_FILE_ATTRIBUTES) {
        const std::wstring caption = LoadText(PDV_TEXT_LIBRARY_MISSING_CAPTION);
        _KZ_UtilMsgBox(context, context->DialogOwner(), caption.c_str(), MB_OK | MB_ICONSTOP, ThisModule(),
                       PDV_TEXT_LIBRARY_MISSING, entry->library);
        return nullptr;
    }
    if (statementKind == 0)
        statementKind = stmt::View;
    // A host's painter started with a request works on a block of its own, on the caller's connection: what the
    // painter changes of its context stays off the caller's.
    tagThis* own = nullptr;
    if (startRequest && context->InMode(mode::Hosted)) {
        if (tagThis* current = KZ_GetKzThis()) {
            own = KZ_CreateSecondaryKZThis(current);
            own->transaction = context->transaction;
            // The plug-out host's document window of the caller's sheet stays the painter's: it answers the
            // script's variables and cursors and hears that the statement changed.
            ComPtr<IUnknown> document;
            if (context->services
                && SUCCEEDED(context->services->Query(service::HostDocumentWindow, document.GetAddressOf())))
                own->services->Register(service::HostDocumentWindow, document.Get());
        }
    }
    auto* painter = new CPDV_SqlPainter(own ? own : context, statementKind, callerKind);
    painter->ownContext = own;
    painter->signOnContext = context;
    painter->callerId = callerId;
    painter->startRequest = startRequest;
    HWND sheet = painter->Start(caller, entry);
    if (!sheet && !painter->Window())
        delete painter;
    return UnlessClosedAtOnce(sheet);
}

} // namespace kz
