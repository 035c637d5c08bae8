#pragma once

#include <array>

#include <map>
#include <memory>

#include "platform/ravelin/cell_editor.h"
#include "platform/ravelin/data/database_rows.h"
#include "platform/ravelin/data/row_buffers.h"
#include "platform/ravelin/expression/expression.h"
#include "support/handles.h"

namespace kz {

namespace db {
struct tagDBRequest;
} // namespace db

// The object behind a "kzrv170" window: the rows of its object, a current cell and a selection of rows.
// grid_painting.cpp has the geometry and the drawing, grid_data.cpp retrieval and update.
class GridControl {
public:
    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell&) const = default;
    };

    // Takes the object over when it makes the window.
    static HWND Create(DWORD exStyle, DWORD style, RECT bounds, HWND parent, UINT id, RavelinObject* object);
    // Null for a window of another class.
    static GridControl* Of(HWND window);
    // Data accesses that graphs hold on the control's rows: the control outlives its window until the last is
    // given back. ReleaseAccess answers the accesses still held and deletes a control whose window has gone with
    // its last.
    void HoldAccess() { ++m_accesses; }
    static int ReleaseAccess(GridControl* grid);

    const RavelinObject& Definition() const { return m_definition; }
    RavelinObject* Object() const { return m_object.get(); }
    std::wstring Modify(std::wstring_view statements);
    // A property of the object, or of what the window shows: "ravelin.firstrowonpage" and "ravelin.lastrowonpage"
    // are the first and last row in sight (0 for both without rows).
    std::wstring Describe(const std::wstring& property) const;
    const std::wstring& LastError() const { return m_lastError; }

    // Null when there is no such cell.
    const ravelin::CellValue* Item(Cell cell) const;
    RavelinType ColumnType(int column) const;
    // False when there is no such cell or the text does not suit the column's type.
    bool SetItem(Cell cell, std::wstring_view text);
    bool SetCurrentCell(Cell cell);
    Cell CellAtPointer() const;
    // "name\trow" of what lies under the point; "" when nothing does.
    std::wstring ObjectAt(POINT point) const;
    std::wstring ObjectAtPointer() const;
    std::wstring ClickedObject() const { return m_clickedObject; }
    void SetHitTestCursor(int hitTest);
    // Where an x of the object stands in the window, and back: the edge of a place maps to the edge of the other.
    int WindowX(int objectX) const;
    int ObjectX(int windowX) const;

    // The first row from first to last whose expression is true; 0 when none, -1 for a bad expression.
    int Find(std::wstring_view expression, int first, int last) const;
    std::optional<std::wstring> Evaluate(std::wstring_view expression, int row) const;
    bool MoveRows(int first, int last, int before);
    bool SetCodeValue(int column, int index, std::wstring_view text);
    bool ClearCodeValues(int column);
    void SetTransparency(int percent);
    void Ready();

    void SetTransaction(db::tagDBRequest* transaction)
    {
        m_transaction = transaction;
        m_dropDowns.clear();
    }
    int Retrieve(const std::vector<std::wstring>& arguments);
    int Update();
    // The pages printed, or -1.
    int Print(const wchar_t* documentName);

    const ravelin::RowBuffers& Rows() const { return m_rows; }

private:
    GridControl(HWND window, RavelinObject* object);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnEditorNotification(UINT code);
    void OnPress(POINT point);
    void OnStyleChanged(DWORD before);
    void OnKey(WPARAM key);
    LRESULT Notify(UINT code) const;
    // To be drawn again: only while the window shows, since a window hidden or with its drawing off is drawn whole
    // when it shows again.
    void Invalidate() const;
    // Over the client area the object's pointer, unless the parent sets one.
    bool OnSetCursor(HWND over, int hitTest);
    HCURSOR ObjectPointer() const;
    // The notification, with the text of what went wrong kept for rve_GetLastError.
    void Fail(UINT code, std::wstring error);

    int RowCount() const { return m_rows.Count(); }
    bool IsRow(int row) const { return m_rows.IsRow(row); }
    int InsertRow(int before);
    void DeleteRow(int row);
    void Reset();
    // 1 when the typed text has become the item, 0 when there was nothing to take, -1 when it was refused.
    int AcceptText();
    // What a column shows for what it stores: its code table, or the rows of its drop-down object.
    std::vector<ravelin::CodeEntry> Codes(const ravelin::Element& column) const;
    // The display and data columns of the drop-down object's rows, retrieved once through the transaction.
    const std::vector<ravelin::CodeEntry>& DropDownRows(const ravelin::Element& column) const;
    // Follows "ravelin.querymode": on, it shows empty criteria rows; off, it keeps what they hold for the next
    // retrieval and shows the data rows again.
    void SyncQueryMode();
    // The edit mask of a text column whose edit style is an edit mask; empty for the others.
    std::wstring TextMask(const ravelin::Element& column, int id) const;
    void GoTo(Cell cell);
    void OpenEditor();
    std::vector<int> EditableColumns() const;
    void Toggle(Cell cell, POINT point);
    // Keeps the current row where it is among the rows after they are sorted, filtered or moved.
    void AfterReorder(uint64_t currentId);
    void Sort();
    void ApplyFilter();

    // Grid style: columns side by side below their titles. Other styles place each object of the bands itself.
    // A query's criteria are laid out as a grid's rows.
    bool IsGrid() const
    {
        return m_definition.Style() == RavelinStyle::Grid || m_definition.Style() == RavelinStyle::Query;
    }
    int HeaderHeight() const { return BandPixels(L"header"); }
    // Lengths of the object are in its units: "ravelin.units" 2 counts thousandths of an inch, 3 thousandths of a
    // centimetre, anything else pixels. These give them as pixels of the screen.
    int PixelsX(int length) const;
    int PixelsY(int length) const;
    // The LOGFONT height of an object's "font.height" on the device context: negative is points, positive is in
    // the object's units.
    int FontHeight(const ravelin::Element& object, HDC dc) const;
    int BandPixels(std::wstring_view band) const { return PixelsY(m_definition.BandHeight(band)); }
    int WidthOf(const ravelin::Element& column) const;
    RECT BoundsOf(const ravelin::Element& object, POINT origin) const;
    int RowHeight() const;
    int RowsPerPage() const;
    // The last row that the window shows.
    int LastShownRow() const;
    RECT CellRect(Cell cell) const;
    // A grid's cells: its columns and the computed fields of its detail band, from left to right.
    std::vector<const ravelin::Element*> GridCells() const;
    // The cells and where their headings start, worked out once for a whole paint, search or print.
    struct GridLayout {
        std::vector<const ravelin::Element*> cells;
        int headingTop = 0;
    };
    GridLayout Layout() const;
    RECT GridCellRect(const ravelin::Element* cell, int row) const;
    RECT GridCellRect(const ravelin::Element* cell, int row, const GridLayout& layout) const;
    // A header text named after one of the grid's cells with "_t": the cell's heading, drawn in its place.
    bool IsHeading(const ravelin::Element& element) const;
    static bool IsHeadingOf(const ravelin::Element& element, const std::vector<const ravelin::Element*>& cells);
    // Where the headings start in the header band.
    int HeadingTop() const;
    int HeadingTop(const std::vector<const ravelin::Element*>& cells) const;
    Cell CellAt(POINT point) const;
    void OnScroll(int bar, int code);
    // A right-to-left control shows its object mirrored, from the window's right edge. The places are worked out
    // left to right and mirrored where they meet the window: in drawing, hit-testing and the cell's field.
    bool RightToLeft() const;
    // The width that a right-to-left control is mirrored in: its window's, or the page's while it prints.
    int MirrorWidth() const;
    RECT Shown(RECT place) const;
    UINT ShownAlignment(UINT alignment) const;
    void Reveal(Cell cell);
    // After a change of the definition, the size or the scroll position. New rows wait for the next painting.
    void Relayout();
    void Paint() const;
    // The whole window into the device context, as WM_PAINT and WM_PRINTCLIENT ask.
    void PaintTo(HDC dc) const;
    void PaintGrid(HDC dc, const RECT& client) const;
    void PaintBands(HDC dc, const RECT& client) const;
    // A band shown or printed once: the detail band of a row, a group's header before its first row or its trailer
    // after its last, the summary; y is its place below the header band.
    struct PrintedItem {
        std::wstring band;
        int row = 0;
        int height = 0;
        int y = 0;
    };
    // Whether a group has a band of some height; without, the rows stand evenly and are found by arithmetic.
    bool HasGroupBands() const;
    // What the window shows below its header band, from the first row scrolled to down to its bottom; the summary
    // when the last row is among them.
    std::vector<PrintedItem> ShownItems() const;
    // Where the row's detail band starts in the window, shown or not.
    int RowTop(int row) const;
    // What is shown at the height below the header band; the summary below the last of them.
    PrintedItem ItemAt(int y) const;
    // The header band at the top and the footer band at the bottom; a grid's headings as cells.
    void DrawHeaderAndFooter(HDC dc, int bottom) const;
    // The items below the header band: the rows, in a grid as its cells, and the group and summary bands.
    void DrawItems(HDC dc, const std::vector<PrintedItem>& items) const;
    // The bands of the rows laid out on pages of that room between the header and the footer band.
    std::vector<std::vector<PrintedItem>> FlowPages(int room) const;
    // The parts of the object's width, from its left edge, that pages of that width print side by side: each ends
    // at the right edge of a column or object that it holds whole, and only what is wider than a page is cut.
    std::vector<std::pair<int, int>> AcrossPages(int width) const;
    // A page: the header band at its top, the items below it, the footer band at its bottom; of the object's width
    // only the part from `left` to `right`.
    void PrintPage(HDC dc, const std::vector<PrintedItem>& items, std::pair<int, int> part, int pageHeight) const;
    void DrawCell(HDC dc, const ravelin::Element& column, int row, RECT bounds) const;
    void DrawValue(HDC dc, const ravelin::Element& column, int row, RECT bounds, bool selected) const;
    void DrawObject(HDC dc, const ravelin::Element& object, int row, POINT origin) const;
    // A file named as it stands, or else beside the libraries that the object came from.
    std::wstring FileBesideLibraries(const std::wstring& file) const;
    // The picture of a bitmap object's file; null when there is none or it cannot be read.
    HBITMAP Picture(const std::wstring& file) const;
    // The text of the header that goes with the column: the header text object named after it with "_t".
    std::wstring Title(const ravelin::Element& column) const;
    std::wstring DisplayText(const ravelin::Element& column, int row) const;
    std::wstring ComputedText(const ravelin::Element& compute, int row) const;
    int RowIndent(const ravelin::Element& column, int row) const;
    // A graph object shows its row in the detail band and all the rows elsewhere: the sum of its `values` for each
    // `category` (and `series`), expressions over a row.
    void DrawGraphObject(HDC dc, const ravelin::Element& graph, int row, RECT bounds) const;

    HWND m_window;
    int m_accesses = 0;
    bool m_windowGone = false;
    std::unique_ptr<RavelinObject> m_object;
    RavelinObject& m_definition;
    ravelin::RowBuffers m_rows;
    // In query mode the rows shown are the criteria, typed as texts; the data rows wait here.
    bool m_queryMode = false;
    ravelin::RowBuffers m_dataRows;
    ravelin::QueryCriteria m_criteria; // for the next retrieval
    Cell m_current;
    Cell m_clicked;
    std::array<LPARAM, 4> m_eventArguments{};
    std::wstring m_clickedObject;
    CellEditor m_editor;
    bool m_fillingEditor = false;
    bool m_designTime = false;
    bool m_ready = false;
    bool m_restyling = false;
    int m_rowsScrolled = 0;
    int m_pixelsScrolled = 0;
    int m_transparency = 0;
    HCURSOR m_cursor = nullptr;
    bool m_askingCursor = false;
    bool m_cursorSet = false;
    // What the parent was last told the window shows.
    std::pair<int, int> m_scrolledTold{0, 0};
    mutable std::map<std::wstring, UniqueCursor> m_pointers; // by file name
    mutable struct {
        std::vector<RavelinType> types;
        int revision = 0;
        bool known = false;
    } m_types;
    std::wstring m_filter;
    std::wstring m_lastError;
    db::tagDBRequest* m_transaction = nullptr;
    // While a page prints: its number, the job's page count and the page's width; 0 on the screen.
    struct PrintedPage {
        int number = 0;
        int count = 0;
        int width = 0;
    } m_printing;
    // The rich text document that shows the rows of an object of style "richtext"; null for the other styles.
    HWND m_richText = nullptr;
    mutable std::map<std::wstring, std::vector<ravelin::CodeEntry>> m_dropDowns; // by column name
    mutable std::map<std::wstring, UniqueBitmap> m_pictures;                     // by file name
};

} // namespace kz
