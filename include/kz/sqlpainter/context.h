#pragma once

// The SQL painter's working state. The painter object is this record; every painter function takes it, and the
// painter's child windows, dialogs and pages find it through their window property "MAIN". In-process only.

#include "kz/sqlpainter/query_model.h"

namespace kz {

struct tagThis;
struct IQN_Editor;
struct IKZ_DBSite;
struct IKZ_ServiceTable;
struct ISelectionService;
struct IUndoService;
namespace db {
struct tagDBRequest;
}

// The window property that leads from a painter's windows to its context: a movable global block holding the
// pointer.
inline constexpr wchar_t kPDVMainProperty[] = L"MAIN";

constexpr int kPDVClassNameLength = 25;

// The query object a painter edits: an empty name means never saved. Names are kept whole.
struct tagPDVObjectEntry {
    wchar_t* name;
    wchar_t* library;
};

// The query governor's rules (read from the data presentation painter's options).
struct tagPDVGovernor {
    WORD rules[15];
};

namespace governor_rule {
constexpr int TableLimitOn = 0;
constexpr int TableLimit = 1;
constexpr int NoCrossProducts = 2;
constexpr int NoOuterJoins = 3;
constexpr int NoDistinct = 4;
} // namespace governor_rule

// Which way the workspace takes clicks.
namespace workspace_mode {
constexpr int Select = 2124;
constexpr int Join = 2128;
} // namespace workspace_mode

// The painters and statements that start a painter.
namespace caller_kind {
constexpr int None = 0;
constexpr int Insert = 1005;
constexpr int Script = 1016;
constexpr int FormPainter = 1027;
constexpr int ReportPainter = 1028;
constexpr int DataPipeline = 1035;
} // namespace caller_kind

// What the data source behind the painter is.
namespace source_kind {
constexpr int Arguments = 2;
constexpr int Parameters = 3;
constexpr int Normal = 4;
} // namespace source_kind

// What the results view of a hosted painter shows, shared with that view: it asks the painter for it with
// pdv_event::ResultsRecord.
struct tagPDVResultsInfo {
    IUnknown* presentation; // the presentation object to show, set by the data preview
    intptr_t reserved;
    wchar_t* title; // "Results"
    wchar_t* caption;
    DWORD previewFlags;
    DWORD reserved2[3];
    HWND painter;
    IUnknown* dataSource; // held
};

// Events the painter answers on its selection service and on its host's service.
namespace pdv_event {
constexpr uint32_t ForwardedCommand = 256;       // [CommandRecord] a command the painter passes on to its views
constexpr uint32_t ResultsRecord = 34001;        // [tagPDVResultsInfo** to fill] answered 1
constexpr uint32_t IsOwnDataSource = 0x70000105; // [IKZ_DataSource*] answered 1 when it has the painter's profile
// To the host's events service:
constexpr uint32_t PainterReady = 0x70000100;     // [the painter's sheet] the painter has started
constexpr uint32_t PageClosed = 0x70000104;       // [the page index] a designer host's user closed a clause page
constexpr uint32_t CorrectStatement = 0x70000107; // [the painter's sheet] the database refused the statement
constexpr uint32_t OneTable = 0x70000108;         // [the painter's sheet] the design has no more than one table
} // namespace pdv_event

// The events service of a designer host (mode DesignerPlugin), found by this id in the shell's service table.
inline constexpr GUID DesignerHostEvents = MakeGuid("{2BE733AD-0D36-11D3-BF68-00C04F7947D7}");

struct tagPDVContext {
    int dbCap103;
    int dbCanCheckOption; // capability 78
    int dbCap80;
    int dbCap82;
    int dbHoldlock;      // capability 79
    int dbMultiTableDml; // capability 83
    int dbCap105;
    int dbUnions; // capability 77
    int dbCap135;
    int autoQuote;
    int aliasCancelDown;
    int aliasValidating;
    int hideComments;
    int hideLabels;
    int hideDatatypes;
    int noWorkspaceMenu;
    int dmlStatement;
    int odataSource;
    short dbMaxNameLength; // capability 122; 0 none
    wchar_t windowClassNames[5][kPDVClassNameLength];
    wchar_t* untitledName; // the cursor, view or procedure name; "(Untitled)" at start
    HCURSOR savedCursor;
    HCURSOR selectCursor;
    HFONT tableFont;
    HPEN joinPen;
    HWND callerPainter;
    HWND childPainter;
    WNDPROC savedEditProc;
    WNDPROC savedRowProcs[4];
    WNDPROC rowSubclassProc;
    int clauseCommand;
    HWND valuesList;
    tagPDVTable* currentTable;
    tagPDVColumn* currentColumn;
    tagPDVStatement* pendingStatement;
    tagPDVStatement* statement;
    int systemInfoLoaded;
    int workspaceFrozen;
    int syntaxModified;
    int designModified;
    int structureModified;
    int argumentsModified;
    int optionsModified;
    int syntaxMode;
    int graphicsMode;
    int dragActive;
    int dragSourceId;
    void* dragData;
    POINT dragPoint;
    RECT dragRect;
    HCURSOR dragCursor;
    int clauseEditFlag;
    int hostListFlag;
    int startOption;
    int startFlag;
    int workspaceState;
    int readingSyntax;
    int syntaxPageFlag;
    HWND pageWindow;
    HWND columnListWindow;
    HWND scrollBar;
    HWND painterWindow;
    HWND workspaceWindow;
    HWND syntaxWindow;
    HWND syntaxPage;
    int callerKind;
    int statementKind;
    int workspaceMode;
    int browseCursor; // the design's "Use cursor for browsing"; kept here, as no toolbar need show it
    int painterNumber;
    int syntaxErrorPos;
    int syntaxErrorLength;
    int charUnit;
    int tableTop;
    WORD callerId;
    Heap* heap;
    tagThis* shellContext;
    Heap* resultHeap;
    int resultGroup;
    short stripOwner; // capability 239
    int editBaseId;
    int valueRowCount;
    void* startRequest;
    void* startPayload;
    tagPDVStatement* insertSelect;
    tagPDVNameTable* nameTable;
    ItemList* dbTableCache; // db::tagPDVTableDesc, loaded from the catalog
    ItemList* editList;
    UINT nextColumnId;
    UINT nextJoinId;
    UINT nextTableId;
    tagPDVArgList* retrievalArgs;
    void* procedureState;
    wchar_t* procedureName;
    HWND previewWindow;
    int cursorChosen;
    int tableCount;
    wchar_t* convertedText; // the model's KZSELECT text while the syntax text is untouched
    tagPDVObjectEntry objectEntry;
    int returnCancelled;
    HWND activePage;
    int titleModified;
    int remoteProcState;
    HWND pasteTarget;
    const tagPDVColumn* pasteObject; // the column whose values the paste list offers
    wchar_t* dbRequest270;           // the login text the connection answers
    tagPDVGovernor queryGovernor;
    void* tablePresentation;
    tagPDVTable* joinTable;
    HWND wherePage;
    HWND havingPage;
    HWND sortPage;
    HWND groupPage;
    HWND computePage;
    ItemList* dbTypeList; // the data source's types (request 252), freed with shr_DbObjectFree
    POINT menuPoint;
    DWORD tableHeaderTextColor;
    DWORD tableHeaderColor;
    DWORD tableDetailTextColor;
    DWORD tableDetailColor;
    DWORD columnNameTextColor;
    DWORD backgroundColor;
    UINT graphicsAccelerators;
    IQN_Editor* syntaxEditor;
    int conversionOnly;
    int sourceKind;
    wchar_t* sourceOptions;
    wchar_t hostPrefix;
    int forXml;
    IKZ_DBSite* dbSite; // the connection's database site: capabilities, names, quoting, the last error
    IUnknown* serviceObject;
    int multiDatabase;
    int dbCap385; // TOP n
    int dbCap384; // FIRST
    tagPDVNameTable* functionNames;
    wchar_t* viewText;
    HWND sizeGrip;
    RECT workspaceRect;
    int dataSetMode;
    int startedWithText;
    IUnknown* urlProperties;
    tagPDVResultsInfo* resultsInfo;
    IUnknown* dataSource;
    // The painter's own service table, a child of the shell context's: its views find the painter, the selection
    // service and the undo service there.
    IKZ_ServiceTable* services;
    ISelectionService* selectionService;
    IUndoService* undoService;
    wchar_t* callerScript;  // the text of the script that started the painter: its cursors and procedures
    wchar_t* callerLog;     // a view's caller's log as it came: the view's statements go back after it
    wchar_t* callerTitle;   // the caller's window title as the start request gave it
    wchar_t* requestText;   // the caller's statement as it came: Undo All starts from it again
    wchar_t* nestedRowText; // a nested select's criteria row as its title begins: "left op "
    // The connection the painter signed on with a profile a host named, counted in the data source service until
    // the painter goes.
    void* signedOnConnection;
    // A sign-on of the painter's failed, or was refused: the next command that needs the database asks first.
    BOOL signOnFailed;
    // A host's painter started with a request works on a context block of its own, made for it and freed after it.
    tagThis* ownContext;
    // The nested select painter open now was opened from the values dialog, which comes back when it finishes.
    int nestedFromValues;
};

// The painter context service, registered under this id in the painter's service table: how a view reaches the
// painter it belongs to.
struct IPDV_PainterContext : IUnknown {
    virtual tagPDVContext* KZ_CALL Context() = 0;
};
KZ_INTERFACE_ID(IPDV_PainterContext, "{1D67C91B-D472-11D1-A4A9-080009DCA9DB}")
// The painter itself in its service table; it answers IPDV_PainterContext.
inline constexpr GUID kPDVPainterService = MakeGuid("{8899FBF5-D3A5-11D1-A4A9-080009DCA9DB}");

} // namespace kz
