// The results view of a hosted SQL painter: a Ravelin grid of the rows of the painter's statement, on the painter's
// connection. The painter hands it what to show through the results record; the view makes its grid when it is made
// and whenever the painter tells it that the record holds a new statement, and retrieves as the settings say.

#include "kz/devservices/selection.h"
#include "kz/devservices/view.h"
#include "kz/painters/events.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/sqlpainter/context.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "platform/ravelin/painter/results_commands.h"
#include "support/clipboard.h"
#include "support/com_object.h"
#include "support/label.h"
#include "support/result.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kz {

// What the results view shows: the source of an object and the transaction it retrieves through.
struct IRVP_Presentation : IUnknown {
    virtual const wchar_t* KZ_CALL Source() = 0;
    virtual db::tagDBRequest* KZ_CALL Transaction() = 0;
};
// Show asks the record's object for this interface. An object that does not answer it counts as no
// presentation, and the view then shows its empty message.
KZ_INTERFACE_ID(IRVP_Presentation, "{6B0E5C3A-41D2-4F7B-9A1E-3C7D2E8B5F10}")

namespace {

constexpr wchar_t kViewClass[] = L"KZRVPResults170";
constexpr wchar_t kViewCode[] = L"RVPR";
constexpr UINT kGridId = 1;

// Carries a source and its connection to the view. The source is copied, so the caller's text may
// go at once; the transaction is kept as a bare pointer that is not released here, so it must
// outlive the presentation. The pointer that Source answers lies in the copy and holds as long as
// the presentation does.
class Presentation : public ComObject<IRVP_Presentation> {
public:
    Presentation(const wchar_t* source, db::tagDBRequest* transaction) : m_source(source), m_transaction(transaction) {}
    const wchar_t* KZ_CALL Source() override { return m_source.c_str(); }
    db::tagDBRequest* KZ_CALL Transaction() override { return m_transaction; }

private:
    std::wstring m_source;
    db::tagDBRequest* m_transaction;
};

// One reference belongs to the window: Create takes it and WM_NCDESTROY drops it, so the object
// stays while its window stands. The grid comes and goes with each statement shown, so code that
// uses m_grid must allow for null, while the message label is made once and reused.
class ResultsView : public ComObject<IVS_ViewWindow, IKZ_Subscriber> {
public:
    ResultsView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
        : m_services(services), m_pane(pane), m_events(FindService<ISelectionService>(services))
    {
    }

    HRESULT Create(HWND parent);

    HRESULT KZ_CALL GetStatus(DWORD* status) override
    {
        return Answer(status, view_status::Closable | view_status::Movable);
    }
    HRESULT KZ_CALL Commit() override { return S_OK; }
    HRESULT KZ_CALL Destroy() override
    {
        // WM_NCDESTROY clears m_window, so a second call finds nothing to destroy.
        if (m_window)
            DestroyWindow(m_window);
        return S_OK;
    }
    HRESULT KZ_CALL Refresh() override { return S_OK; }
    HRESULT KZ_CALL Move(const RECT* bounds) override
    {
        // The new size comes back to Procedure as WM_SIZE, which fits the grid and the message to
        // it.
        MoveWindow(m_window, bounds->left, bounds->top, Width(*bounds), Height(*bounds), TRUE);
        return S_OK;
    }
    HRESULT KZ_CALL GetRect(RECT* bounds) override { return Answer(bounds, RectInParent(m_window)); }
    HRESULT KZ_CALL SetParent(HWND parent) override
    {
        ::SetParent(m_window, parent);
        return S_OK;
    }
    HRESULT KZ_CALL SetFocus() override
    {
        ::SetFocus(m_grid ? m_grid : m_window);
        return S_OK;
    }
    HRESULT KZ_CALL BringToTop() override
    {
        BringWindowToTop(m_window);
        return S_OK;
    }
    HRESULT KZ_CALL GetViewCode(IKZ_String** code) override { return ReturnText(kViewCode, code); }
    // The view has no state to keep: it answers empty text here and accepts whatever SetViewState
    // is given.
    HRESULT KZ_CALL GetViewState(IKZ_String** state) override { return ReturnText(L"", state); }
    HRESULT KZ_CALL SetViewState(IKZ_String*) override { return S_OK; }

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    tagPDVResultsInfo* Record() const;
    void Show(bool retrieve);
    void Retrieve();
    void ShowMessage(const std::wstring& text);
    bool Run(UINT command);
    void PublishStates();
    int Rows() const;
    int PageRows() const;
    void GoToRow(int row);
    // The root window above the view, handed to commands such as Find and Sort as the owner of
    // what they ask.
    HWND Owner() const { return GetAncestor(m_window, GA_ROOT); }

    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IVS_ViewPane> m_pane;
    ComPtr<ISelectionService> m_events;
    HWND m_window = nullptr;
    // Null before the first statement, when the object or the grid could not be made, and after a
    // failed retrieval.
    HWND m_grid = nullptr;
    HWND m_message = nullptr;
    std::wstring m_find;        // what Find looked for last
    std::wstring m_filter;      // the filter in force
    bool m_unretrieved = false; // the grid was made without its rows, which a preview's Retrieve may fetch
};

// Whether a preview retrieves its rows at once; a painter may hold it back while it makes the view.
bool RetrievesOnPreview()
{
    wchar_t value[8] = {};
    // With no stored setting the default L"1" applies and the rows are retrieved at once. The
    // first character alone decides: "1" and "10" retrieve, "0" and "yes" do not.
    shr_ProfileGetString(kResultsSettings, kPreviewRetrieve, L"1", value, static_cast<int>(std::size(value)));
    return value[0] == L'1';
}

HRESULT ResultsView::Create(HWND parent)
{
    WNDCLASSW windowClass{.lpfnWndProc = Procedure, .hInstance = ThisModule(), .lpszClassName = kViewClass};
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    // The result is not looked at: for a second view the class is there already, the call fails
    // and the window is made from the existing class. CreateWindowExW's own result tells whether
    // there is a window.
    RegisterClassW(&windowClass);
    // WM_NCCREATE gets "this" as the creation parameter and ties the window to the view. The size
    // is 0 by 0 until Move or the pane gives it one.
    m_window = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                               ThisModule(), this);
    if (!m_window)
        return E_FAIL;
    AddRef(); // the window's own, dropped when it goes
    // The subscription must end before the view goes; WM_NCDESTROY sees to it.
    if (m_events)
        m_events->Subscribe(this);
    m_pane->SetCaption(LoadText(rvp::text::ResultsCaption).c_str());
    Show(RetrievesOnPreview());
    return S_OK;
}

tagPDVResultsInfo* ResultsView::Record() const
{
    tagPDVResultsInfo* record = nullptr;
    // The record is asked for by an event whose data is the address to fill. Without the selection
    // service, or when nobody answers, there is no record. The callers ask again each time rather
    // than keep the pointer, since the painter may have changed what it shows.
    return m_events && Publish(*m_events.Get(), nullptr, pdv_event::ResultsRecord, &record) ? record : nullptr;
}

void ResultsView::ShowMessage(const std::wstring& text)
{
    // The label is made on first need and then only hidden, shown and given new text. As a child
    // it is destroyed with the view's window.
    if (!m_message) {
        m_message = CreateWindowExW(0, LabelClass(), L"", WS_CHILD | SS_LEFT, 8, 8, 0, 0, m_window, nullptr,
                                    ThisModule(), nullptr);
        SendMessageW(m_message, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    const RECT client = ClientRect(m_window);
    // The margins are 8 on each side, hence 16 less than the client area. In a view still 0 wide
    // that would be -16, so the size is held at 0.
    MoveWindow(m_message, 8, 8, std::max<LONG>(client.right - 16, 0), std::max<LONG>(client.bottom - 16, 0), FALSE);
    SetWindowTextW(m_message, text.c_str());
    ShowWindow(m_message, text.empty() ? SW_HIDE : SW_SHOW);
}

// Makes a new grid of the record's statement and retrieves its rows when asked to; what goes wrong is shown in the
// view's place.
void ResultsView::Show(bool retrieve)
{
    tagPDVResultsInfo* record = Record();
    ComPtr<IRVP_Presentation> presentation;
    if (record && record->presentation)
        record->presentation->QueryInterface(IID_IRVP_Presentation,
                                             reinterpret_cast<void**>(presentation.GetAddressOf()));
    // The old grid goes before the new statement is looked at, so a failure below cannot leave the
    // old rows on show. The member is cleared before DestroyWindow runs, so a message handled
    // meanwhile finds no grid rather than a dying one.
    if (m_grid) {
        DestroyWindow(std::exchange(m_grid, nullptr));
    }
    if (!presentation) {
        ShowMessage(LoadText(rvp::text::ResultsEmpty));
        return;
    }
    wchar_t error[512] = {};
    RavelinObject* object = rve_ObjectCreate(presentation->Source(), error, static_cast<int>(std::size(error)));
    if (!object) {
        ShowMessage(error);
        return;
    }
    const RECT client = ClientRect(m_window);
    m_grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0,
                               client.right, client.bottom, m_window, kGridId, nullptr, object);
    // When no control was made to take the object, it has to be destroyed here.
    if (!m_grid) {
        rve_ObjectDestroy(object);
        ShowMessage(LoadText(rvp::text::ResultsEmpty));
        return;
    }
    // This has to come before Retrieve, which reads through the grid's transaction.
    rve_SetTransaction(m_grid, presentation->Transaction());
    // The filter held for the old grid's rows. The last search in m_find is kept, so Find can
    // start from it on the new statement too.
    m_filter.clear();
    ShowMessage(L"");
    // Set before the retrieval, which clears it. When the rows are held back it stays true, and a
    // later kResultsRetrieve can fetch them into this same grid.
    m_unretrieved = true;
    if (retrieve)
        Retrieve();
}

void ResultsView::Retrieve()
{
    if (!m_grid)
        return;
    m_unretrieved = false;
    // Only a negative answer is a failure; a statement that finds 0 rows leaves an empty grid on
    // show.
    if (rve_Retrieve(m_grid, nullptr, 0) < 0) {
        // The reason is asked of the grid, so it must be read and put into the message before the
        // grid is destroyed below. The string is the caller's to free.
        wchar_t* why = rve_GetLastError(m_grid);
        const std::wstring message = Format(LoadText(rvp::text::PreviewFailed).c_str(), OrEmpty(why));
        rve_FreeString(why);
        DestroyWindow(std::exchange(m_grid, nullptr));
        ShowMessage(message);
        return;
    }
    ShowMessage(L"");
}

// The Rows menu's commands that the view answers.
constexpr UINT kInsertRow = 4940;
constexpr UINT kDeleteRow = 4941;
constexpr UINT kRetrieve = 4944;
constexpr UINT kFirstPage = 4948;
constexpr UINT kPriorPage = 4949;
constexpr UINT kNextPage = 4950;
constexpr UINT kLastPage = 4951;
constexpr UINT kCopy = 4953;

int ResultsView::Rows() const
{
    return m_grid ? static_cast<int>(SendMessageW(m_grid, rvm::GetRowCount, 0, 0)) : 0;
}

// With the constants above these fill 4940 to 4955 without a gap or a repeat. Run switches on them
// together with kResultsRetrieve, so a new command needs a number that none of them has.
constexpr UINT kUpdate = 4942;
constexpr UINT kImport = 4943;
constexpr UINT kDescribed = 4945;
constexpr UINT kFilter = 4946;
constexpr UINT kSort = 4947;
constexpr UINT kCut = 4952;
constexpr UINT kPaste = 4954;
constexpr UINT kFind = 4955;

// The rows that the view's height holds; one when the object does not say how high a row is.
int ResultsView::PageRows() const
{
    wchar_t* height = m_grid ? rve_Describe(m_grid, L"detail.height") : nullptr;
    const int rowHeight = height ? _wtoi(height) : 0;
    rve_FreeString(height);
    // Whole rows only: a height of 20 in a client area of 210 gives 10. A row higher than the view
    // gives 0, which the next line raises to 1 so that paging still moves.
    const int rows = rowHeight > 0 ? static_cast<int>(ClientRect(m_grid).bottom) / rowHeight : 1;
    return std::max(rows, 1);
}

void ResultsView::GoToRow(int row)
{
    // A current column of 0 becomes 1, so that there is a cell to go to.
    const int column = std::max(static_cast<int>(SendMessageW(m_grid, rvm::GetColumn, 0, 0)), 1);
    // Needs at least one row, because std::clamp is undefined when its upper bound is below its
    // lower one. The paging commands refuse an empty grid first, and an insert comes here after
    // its row was made.
    rve_SetCurrentCell(m_grid, std::clamp(row, 1, Rows()), column);
}

// Runs one of the Rows commands; false for a command that is not the view's or cannot act now.
bool ResultsView::Run(UINT command)
{
    // Both are read once, before the command changes anything. Rows count from 1, and 0 stands for
    // no grid or no current row.
    const int rows = Rows();
    const int current = m_grid ? static_cast<int>(SendMessageW(m_grid, rvm::GetRow, 0, 0)) : 0;
    switch (command) {
    // Makes the grid anew from the painter's current record and retrieves whatever the setting
    // says, unlike kResultsRetrieve, which fills the grid that is there.
    case kRetrieve: Show(true); return true;
    case kResultsRetrieve:
        // A preview's own Retrieve fetches the rows of a grid made without them, as the setting says.
        if (m_unretrieved && RetrievesOnPreview())
            Retrieve();
        return true;
    case kInsertRow:
        if (!m_grid)
            return false;
        if (const int row = static_cast<int>(SendMessageW(m_grid, rvm::InsertRow, 0, 0)); row > 0)
            GoToRow(row);
        return true;
    case kDeleteRow:
        if (rows == 0)
            return false;
        SendMessageW(m_grid, rvm::DeleteRow, 0, 0);
        return true;
    case kFirstPage:
    case kPriorPage:
    case kNextPage:
    case kLastPage: {
        if (rows == 0)
            return false;
        const int page = PageRows();
        // The target may lie outside the rows, and GoToRow brings it back. With 25 rows and a page
        // of 10, Next from row 20 aims at 30 and lands on 25, and Prior from row 5 aims at -5 and
        // lands on 1.
        const int target = command == kFirstPage  ? 1
                           : command == kLastPage ? rows
                           : command == kNextPage ? current + page
                                                  : current - page;
        GoToRow(target);
        return true;
    }
    case kCopy:
        if (rows == 0 || current == 0)
            return false;
        CopyTextToClipboard(m_window, rvp::RowText(m_grid, current));
        return true;
    case kCut:
        if (rows == 0 || current == 0)
            return false;
        rvp::CutRow(m_grid, m_window);
        return true;
    case kPaste:
        if (!m_grid)
            return false;
        rvp::PasteRows(m_grid, Owner());
        return true;
    case kFind:
        if (rows == 0)
            return false;
        rvp::FindRow(m_grid, Owner(), m_find);
        return true;
    case kFilter:
        if (!m_grid)
            return false;
        rvp::FilterRows(m_grid, Owner(), m_filter);
        return true;
    case kSort:
        if (!m_grid)
            return false;
        rvp::SortRows(m_grid, Owner());
        return true;
    case kUpdate:
        // The command counts as handled even when the update fails, since UpdateRows tells the
        // owner what went wrong itself.
        if (!m_grid || !rvp::IsUpdatable(m_grid))
            return false;
        rvp::UpdateRows(m_grid, Owner());
        return true;
    case kImport:
        if (!m_grid)
            return false;
        rvp::ImportRows(m_grid, Owner());
        return true;
    case kDescribed:
        if (!m_grid)
            return false;
        rvp::DescribeColumns(m_grid, Owner());
        return true;
    // False leaves the answer in Notify as it was, so the command does not count as handled here.
    default: return false;
    }
}

// Tells the painter which of the Rows commands can act now.
void ResultsView::PublishStates()
{
    if (!m_events)
        return;
    // Retrieve depends on the record rather than the grid, so it stays enabled after a failed
    // retrieval has removed the grid and the user can try again.
    const bool presented = [&] {
        tagPDVResultsInfo* record = Record();
        return record && record->presentation;
    }();
    const int rows = Rows();
    const int current = m_grid ? static_cast<int>(SendMessageW(m_grid, rvm::GetRow, 0, 0)) : 0;
    KZWS_CommandStateList states;
    // The conditions follow those that Run checks, so a change to one belongs in the other. The
    // paging ones are stricter: on row 1 of 10, First and Prior are off while Next and Last are
    // on, though Run would accept all four.
    const auto state = [&](UINT command, bool enabled) { states.AddEnabled(command, enabled); };
    state(kRetrieve, presented);
    state(kInsertRow, m_grid != nullptr);
    state(kDeleteRow, rows > 0);
    state(kFirstPage, rows > 0 && current > 1);
    state(kPriorPage, rows > 0 && current > 1);
    state(kNextPage, rows > 0 && current < rows);
    state(kLastPage, rows > 0 && current < rows);
    state(kCopy, rows > 0 && current > 0);
    state(kCut, rows > 0 && current > 0);
    state(kPaste, m_grid != nullptr && IsClipboardFormatAvailable(CF_UNICODETEXT));
    state(kFind, rows > 0);
    state(kFilter, m_grid != nullptr);
    state(kSort, m_grid != nullptr);
    state(kUpdate, m_grid != nullptr && rvp::IsUpdatable(m_grid));
    state(kImport, m_grid != nullptr);
    state(kDescribed, m_grid != nullptr);
    Publish(*m_events.Get(), this, event::CommandStatesChanged, &states);
}

HRESULT ResultsView::Notify(EventCode code, void* data, LONG* answer)
{
    // The answer is set to 1 only where the view has handled the event and is otherwise left
    // alone, so what another subscriber wrote there survives.
    switch (code) {
    case event::CollectCommandStates: PublishStates(); break;
    case pdv_event::ForwardedCommand:
        if (data && Run(static_cast<const CommandRecord*>(data)->command))
            *answer = 1;
        break;
    case event::IsViewPresent:
        if (data && EqualsNoCase(static_cast<const wchar_t*>(data), kViewCode))
            *answer = 1;
        break;
    case rvp_event::ShowResults:
        Show(RetrievesOnPreview());
        *answer = 1;
        break;
    case rvp_event::ResultsView:
        // The data must be the address of an IKZ_Subscriber pointer, as the view is converted to
        // that base before it is stored. The reference added here is the receiver's to release.
        if (data) {
            *static_cast<IKZ_Subscriber**>(data) = this;
            AddRef();
            *answer = 1;
        }
        break;
    case rvp_event::ResultsShown: m_pane->ShowPane(); break;
    default: break;
    }
    return S_OK;
}

LRESULT CALLBACK ResultsView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Done before the view is looked up, so that this message finds it too. Anything sent earlier
    // gets null, which is why each case checks the pointer.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* view = reinterpret_cast<ResultsView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_SIZE:
        if (view && view->m_grid)
            MoveWindow(view->m_grid, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        if (view && view->m_message)
            MoveWindow(view->m_message, 8, 8, std::max(LOWORD(lParam) - 16, 0), std::max(HIWORD(lParam) - 16, 0), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (view && view->m_grid)
            ::SetFocus(view->m_grid);
        return 0;
    case WM_NCDESTROY:
        // The order matters. The link is cut first so that later messages find no view, then the
        // events stop, then the handles are cleared before the pane is told. Release comes last
        // because it may delete the view; nothing after it touches the object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (view) {
            if (view->m_events)
                view->m_events->Unsubscribe(view);
            view->m_window = view->m_grid = view->m_message = nullptr;
            view->m_pane->ViewDestroyed();
            view->Release();
        }
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// The caller owns the one reference that Detach hands over. On failure the output is null.
HRESULT rvp_CreatePresentation(const wchar_t* source, db::tagDBRequest* transaction, IUnknown** presentation)
{
    if (!presentation)
        return E_POINTER;
    *presentation = nullptr;
    if (!source || !transaction)
        return E_INVALIDARG;
    *presentation = MakeCom<Presentation>(source, transaction).Detach();
    return S_OK;
}

HRESULT rvp_CreatePreviewView(IKZ_ServiceTable* services, IVS_ViewPane* holder, HWND parent, IVS_ViewWindow** view)
{
    if (!view)
        return E_POINTER;
    *view = nullptr;
    if (!services || !holder)
        return E_INVALIDARG;
    // Holds the view through Create, so that a failure there releases it while the output stays
    // null. On success the caller gets a reference of its own, and the one held here is dropped on
    // return.
    const ComPtr<ResultsView> made = MakeCom<ResultsView>(services, holder);
    KZ_RETURN_IF_FAILED(made->Create(parent));
    *view = made.Get();
    (*view)->AddRef();
    return S_OK;
}

} // namespace kz
