// Where a control's cells lie, its scrolling and its drawing. Row 0 stands for the header.

#include "kz/ravelin/control.h"
#include "kz/runtime/units.h"
#include "kz/runtime/window_host.h"
#include "kz/shared/pictures.h"
#include "platform/ravelin/data/row_context.h"
#include "platform/ravelin/graph/graph_data.h"
#include "platform/ravelin/grid_control.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kTextMargin = 4;
constexpr int kSideStep = 16;
constexpr int kBoxSize = 13;

using ravelin::Element;

// Of the object's units; 0 when they are pixels.
int UnitsPerInch(const RavelinObject& object)
{
    const Element* general = object.Find(L"ravelin");
    const int units = general ? general->Number(L"units") : 0;
    return units == 2 ? 1000 : units == 3 ? 2540 : 0;
}

int ScreenPixelsPerInch(int axis)
{
    const WindowDC screen(nullptr);
    return GetDeviceCaps(screen, axis);
}

// Colours are RGB values or the runtime's codes of the system's colours (kz/runtime/units.h).
COLORREF ColorOf(const Element& object, const wchar_t* attribute, COLORREF otherwise)
{
    const auto color = ParseInt(object.Text(attribute));
    return color && *color >= 0 ? color::ToRgb(static_cast<RuntimeColor>(*color)) : otherwise;
}

// A colour that the grid paints itself; none for a transparent one, which leaves the grid's own.
std::optional<COLORREF> PlainColorOf(const Element* object, const wchar_t* attribute)
{
    const auto color = object ? ParseInt(object->Text(attribute)) : std::nullopt;
    if (!color || *color < 0 || color::IsTransparent(static_cast<RuntimeColor>(*color)))
        return std::nullopt;
    return color::ToRgb(static_cast<RuntimeColor>(*color));
}

// An object's background, unless it is marked transparent.
std::optional<COLORREF> BackgroundOf(const Element* object)
{
    return object && object->Text(L"background.mode") != L"1" ? PlainColorOf(object, L"background.color")
                                                              : std::nullopt;
}

UINT AlignmentOf(const Element& object)
{
    const std::wstring alignment = object.Text(L"alignment");
    return alignment == L"1" ? DT_RIGHT : alignment == L"2" ? DT_CENTER : DT_LEFT;
}

// The object's own font when it names one, as tall as the height given for the device (0 keeps the interface
// font's).
UniqueFont FontOf(const Element& object, int height)
{
    const std::wstring face = object.Text(L"font.face");
    if (face.empty() && !height && !object.Has(L"font.weight"))
        return nullptr;
    LOGFONTW font{};
    GetObjectW(InterfaceFont(), sizeof font, &font);
    if (height)
        font.lfHeight = height;
    if (object.Has(L"font.weight"))
        font.lfWeight = object.Number(L"font.weight");
    font.lfItalic = object.IsYes(L"font.italic");
    font.lfUnderline = object.IsYes(L"font.underline");
    if (!face.empty())
        CopyText(font.lfFaceName, face.substr(0, LF_FACESIZE - 1));
    return UniqueFont(CreateFontIndirectW(&font));
}

// It points into the row: to the right, or to the left in a right-to-left control.
void DrawArrow(HDC dc, const RECT& cell, bool leftwards)
{
    const POINT middle{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 - 1};
    const int side = leftwards ? -2 : 2;
    const POINT corners[] = {
        {middle.x - side, middle.y - 4}, {middle.x + side, middle.y}, {middle.x - side, middle.y + 4}};
    const SelectedObject brush(dc, GetSysColorBrush(COLOR_BTNTEXT));
    Polygon(dc, corners, static_cast<int>(std::size(corners)));
}

void DrawText(HDC dc, const std::wstring& text, RECT bounds, UINT alignment)
{
    DrawTextW(dc, text.c_str(), -1, &bounds, alignment | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// At the start of the bounds, which is their right end when they read from right to left; answers what is left
// for the box's text.
RECT DrawBox(HDC dc, RECT bounds, bool round, bool marked, bool rightToLeft)
{
    const int top = (bounds.top + bounds.bottom - kBoxSize) / 2;
    const int left = rightToLeft ? bounds.right - 2 - kBoxSize : bounds.left + 2;
    RECT box{left, top, left + kBoxSize, top + kBoxSize};
    const UINT state = round ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    DrawFrameControl(dc, &box, DFC_BUTTON, state | (marked ? DFCS_CHECKED : 0));
    if (rightToLeft)
        bounds.right -= kBoxSize + kTextMargin + 2;
    else
        bounds.left += kBoxSize + kTextMargin + 2;
    return bounds;
}

} // namespace

int GridControl::PixelsX(int length) const
{
    static const int perInch = ScreenPixelsPerInch(LOGPIXELSX);
    const int units = UnitsPerInch(m_definition);
    return units ? MulDiv(length, perInch, units) : length;
}

int GridControl::FontHeight(const Element& object, HDC dc) const
{
    // A printed page is drawn in the control's pixels, scaled to the printer at 96 of them to the inch.
    const int perInch = m_printing.number ? 96 : GetDeviceCaps(dc, LOGPIXELSY);
    const int height = object.Number(L"font.height");
    return height < 0 ? -MulDiv(-height, perInch, 72) : PixelsY(height);
}

int GridControl::PixelsY(int length) const
{
    static const int perInch = ScreenPixelsPerInch(LOGPIXELSY);
    const int units = UnitsPerInch(m_definition);
    return units ? MulDiv(length, perInch, units) : length;
}

int GridControl::WidthOf(const Element& column) const
{
    return ravelin::IsVisible(column) ? std::max(PixelsX(column.Number(L"width")), 0) : 0;
}

RECT GridControl::BoundsOf(const Element& object, POINT origin) const
{
    const int x = origin.x + PixelsX(object.Number(L"x"));
    const int y = origin.y + PixelsY(object.Number(L"y"));
    return {x, y, x + std::max(PixelsX(object.Number(L"width")), 0),
            y + std::max(PixelsY(object.Number(L"height")), 0)};
}

bool GridControl::RightToLeft() const
{
    return GetWindowLongW(m_window, GWL_STYLE) & rvs::RightToLeft;
}

// A page prints mirrored like the window, from its right edge.
int GridControl::MirrorWidth() const
{
    return m_printing.number ? m_printing.width : ClientRect(m_window).right;
}

RECT GridControl::Shown(RECT place) const
{
    if (!RightToLeft())
        return place;
    const int width = MirrorWidth();
    return {width - place.right, place.top, width - place.left, place.bottom};
}

// What stands at the left of a place stands at its right, read from right to left.
UINT GridControl::ShownAlignment(UINT alignment) const
{
    if (!RightToLeft())
        return alignment;
    const UINT across = alignment & (DT_CENTER | DT_RIGHT);
    return (alignment & ~(DT_CENTER | DT_RIGHT)) | DT_RTLREADING
           | (across == DT_CENTER  ? DT_CENTER
              : across == DT_RIGHT ? DT_LEFT
                                   : DT_RIGHT);
}

int GridControl::WindowX(int objectX) const
{
    const int x = objectX - m_pixelsScrolled;
    return RightToLeft() ? MirrorWidth() - x : x;
}

int GridControl::ObjectX(int windowX) const
{
    return (RightToLeft() ? MirrorWidth() - windowX : windowX) + m_pixelsScrolled;
}

int GridControl::RowHeight() const
{
    return std::max(BandPixels(L"detail"), 1);
}

int GridControl::RowsPerPage() const
{
    const int room = Height(ClientRect(m_window)) - HeaderHeight() - BandPixels(L"footer");
    if (!HasGroupBands())
        return std::max(room / RowHeight(), 1);
    const std::vector<PrintedItem> items = ShownItems();
    const auto whole = std::ranges::count_if(
        items, [&](const PrintedItem& item) { return item.band == L"detail" && item.y + item.height <= room; });
    return std::max(static_cast<int>(whole), 1);
}

int GridControl::LastShownRow() const
{
    if (!HasGroupBands())
        return std::min(RowCount(), m_rowsScrolled + RowsPerPage() + 1);
    int last = m_rowsScrolled;
    for (const PrintedItem& item : ShownItems())
        last = item.band == L"detail" ? item.row : last;
    return last;
}

RECT GridControl::CellRect(Cell cell) const
{
    const int top = RowTop(cell.row);
    if (!IsGrid()) {
        const Element* column = m_definition.Column(cell.column);
        if (!cell.row)
            return {-m_pixelsScrolled, 0, -m_pixelsScrolled + Width(ClientRect(m_window)), HeaderHeight()};
        return column ? BoundsOf(*column, {-m_pixelsScrolled, top}) : RECT{0, top, 0, top + RowHeight()};
    }
    return GridCellRect(m_definition.Column(cell.column), cell.row);
}

std::vector<const Element*> GridControl::GridCells() const
{
    std::vector<const Element*> cells = m_definition.OfKind(L"column");
    for (const Element* compute : m_definition.OfKind(L"compute")) {
        if (EqualsNoCase(compute->Text(L"band"), L"detail"))
            cells.push_back(compute);
    }
    std::ranges::stable_sort(cells, {}, [](const Element* cell) { return cell->Number(L"x"); });
    return cells;
}

bool GridControl::IsHeading(const Element& element) const
{
    return IsHeadingOf(element, GridCells());
}

bool GridControl::IsHeadingOf(const Element& element, const std::vector<const Element*>& cells)
{
    if (element.kind != L"text" || !EqualsNoCase(element.Text(L"band"), L"header"))
        return false;
    const std::wstring name = element.Text(L"name");
    if (name.size() < 3 || !EqualsNoCase(std::wstring_view(name).substr(name.size() - 2), L"_t"))
        return false;
    const std::wstring_view cell = std::wstring_view(name).substr(0, name.size() - 2);
    return std::ranges::any_of(cells, [&](const Element* each) { return EqualsNoCase(each->Text(L"name"), cell); });
}

// The headings fill the header band, unless it holds other objects: then they start at the highest heading's top,
// and the others keep their places above and beside them.
int GridControl::HeadingTop() const
{
    return HeadingTop(GridCells());
}

int GridControl::HeadingTop(const std::vector<const Element*>& cells) const
{
    int top = HeaderHeight();
    bool others = false;
    for (const Element& element : m_definition.source.elements) {
        if (!EqualsNoCase(element.Text(L"band"), L"header") || element.kind == L"line")
            continue;
        if (IsHeadingOf(element, cells))
            top = std::min(top, std::max(PixelsY(element.Number(L"y")), 0));
        else
            others = others || ravelin::IsVisible(element);
    }
    return others && top < HeaderHeight() ? top : 0;
}

// Side by side in the order of their places, each as wide as it says; past the last one without a cell.
GridControl::GridLayout GridControl::Layout() const
{
    GridLayout layout{GridCells()};
    layout.headingTop = HeadingTop(layout.cells);
    return layout;
}

RECT GridControl::GridCellRect(const Element* cell, int row) const
{
    return GridCellRect(cell, row, Layout());
}

RECT GridControl::GridCellRect(const Element* cell, int row, const GridLayout& layout) const
{
    RECT bounds{0, layout.headingTop, -m_pixelsScrolled, HeaderHeight()};
    if (row > 0) {
        bounds.top = RowTop(row);
        bounds.bottom = bounds.top + RowHeight();
    }
    for (const Element* each : layout.cells) {
        bounds.left = std::exchange(bounds.right, bounds.right + WidthOf(*each));
        if (each == cell)
            break;
    }
    return bounds;
}

GridControl::Cell GridControl::CellAt(POINT point) const
{
    const PrintedItem item = ItemAt(point.y);
    const int row = point.y < HeaderHeight() || item.band != L"detail" ? 0 : item.row;
    Cell cell{IsRow(row) ? row : 0, 0};
    for (const Element* column : m_definition.Columns()) {
        const RECT bounds = Shown(CellRect({IsGrid() ? 0 : std::max(cell.row, 1), column->Number(L"id")}));
        const bool across = point.x >= bounds.left && point.x < bounds.right;
        if (across && (IsGrid() || (point.y >= bounds.top && point.y < bounds.bottom)))
            cell.column = column->Number(L"id");
    }
    return cell;
}

GridControl::Cell GridControl::CellAtPointer() const
{
    POINT point = PointFrom(GetMessagePos());
    ScreenToClient(m_window, &point);
    return CellAt(point);
}

// Bands by their place; in a band the object whose bounds hold the point, the last drawn first. A group's band
// answers the first row of its group for its header, the last for its trailer.
std::wstring GridControl::ObjectAt(POINT point) const
{
    const int header = HeaderHeight();
    const bool inHeader = point.y < header;
    const PrintedItem item = inHeader ? PrintedItem{L"header", 0, header, 0} : ItemAt(point.y);
    const int row = item.row;
    const std::wstring band = item.band;
    const POINT origin{-m_pixelsScrolled, inHeader ? 0 : header + item.y};
    const bool cells = inHeader ? point.y >= HeadingTop() : band == L"detail";
    if (IsGrid() && cells) {
        const Element* column = nullptr;
        const GridLayout layout = Layout();
        for (const Element* cell : layout.cells) {
            const RECT bounds = Shown(GridCellRect(cell, 0, layout));
            if (point.x >= bounds.left && point.x < bounds.right)
                column = cell;
        }
        if (column && row && IsRow(row))
            return Format(L"%s\t%d", column->Text(L"name").c_str(), row);
        const Element* title = column ? m_definition.Find(column->Text(L"name") + L"_t") : nullptr;
        if (title && inHeader)
            return Format(L"%s\t0", title->Text(L"name").c_str());
    } else {
        // A grid's group and summary bands, and what its header holds besides the headings, place their objects
        // themselves like the other styles' bands.
        const auto& elements = m_definition.source.elements;
        for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
            if (!EqualsNoCase(element->Text(L"band"), band) || !element->Has(L"name"))
                continue;
            const RECT bounds = Shown(BoundsOf(*element, origin));
            if (PtInRect(&bounds, point))
                return Format(L"%s\t%d", element->Text(L"name").c_str(), IsRow(row) ? row : 0);
        }
    }
    return Format(L"%s\t%d", band.c_str(), IsRow(row) ? row : 0);
}

std::wstring GridControl::ObjectAtPointer() const
{
    POINT point = PointFrom(GetMessagePos());
    ScreenToClient(m_window, &point);
    return ObjectAt(point);
}

void GridControl::OnScroll(int bar, int code)
{
    SCROLLINFO state{.cbSize = sizeof state, .fMask = SIF_ALL};
    GetScrollInfo(m_window, bar, &state);
    int& scrolled = bar == SB_VERT ? m_rowsScrolled : m_pixelsScrolled;
    // A right-to-left control's horizontal bar starts at its right end.
    const bool reversed = bar == SB_HORZ && RightToLeft();
    const int farthest = std::max(state.nMax - static_cast<int>(state.nPage) + 1, 0);
    int position = reversed ? farthest - scrolled : scrolled;
    const int step = code == SB_PAGEUP || code == SB_PAGEDOWN ? static_cast<int>(state.nPage)
                     : bar == SB_VERT                         ? 1
                                                              : kSideStep;
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
        position = state.nTrackPos;
    else if (code == SB_TOP)
        position = 0;
    else if (code == SB_BOTTOM)
        position = state.nMax;
    else if (code <= SB_PAGEDOWN)
        position += code == SB_LINEUP || code == SB_PAGEUP ? -step : step;
    scrolled = reversed ? farthest - position : position;
    Relayout();
}

void GridControl::Reveal(Cell cell)
{
    m_rowsScrolled = std::clamp(m_rowsScrolled, cell.row - RowsPerPage(), cell.row - 1);
    // The bands of the groups among the rows take room too: on until the row is wholly in sight.
    const int bottom = Height(ClientRect(m_window)) - BandPixels(L"footer");
    while (m_rowsScrolled < cell.row - 1 && HasGroupBands() && RowTop(cell.row) + RowHeight() > bottom)
        ++m_rowsScrolled;
    const RECT bounds = CellRect(cell);
    m_pixelsScrolled += std::min(std::max<LONG>(bounds.right - ClientRect(m_window).right, 0), bounds.left);
    Relayout();
}

// The scroll bars keep the positions within their ranges.
void GridControl::Relayout()
{
    const auto update = [this](int bar, int extent, int page, int position) {
        const SCROLLINFO range{sizeof range,
                               SIF_RANGE | SIF_PAGE | SIF_POS,
                               0,
                               std::max(extent - 1, 0),
                               static_cast<UINT>(page),
                               position,
                               0};
        return SetScrollInfo(m_window, bar, &range, TRUE);
    };
    int width = CellRect({}).right + m_pixelsScrolled;
    if (!IsGrid()) {
        // As far across as what it shows: an object that is hidden takes no room.
        width = 0;
        for (const Element& element : m_definition.source.elements) {
            if (ravelin::IsVisible(element))
                width = std::max(width, PixelsX(element.Number(L"x") + element.Number(L"width")));
        }
    }
    m_rowsScrolled = update(SB_VERT, RowCount(), RowsPerPage(), m_rowsScrolled);
    const int page = ClientRect(m_window).right;
    const int farthest = std::max(width - page, 0);
    m_pixelsScrolled = RightToLeft() ? farthest - update(SB_HORZ, width, page, farthest - m_pixelsScrolled)
                                     : update(SB_HORZ, width, page, m_pixelsScrolled);

    // Out of sight it keeps the focus, but must not cover the header.
    RECT field = CellRect(m_current);
    if (m_current.row <= m_rowsScrolled)
        OffsetRect(&field, 0, -2 * RowHeight() - HeaderHeight());
    m_editor.Place(Shown(field));
    Invalidate();
    if (const std::pair scrolled{m_rowsScrolled, m_pixelsScrolled}; scrolled != m_scrolledTold) {
        m_scrolledTold = scrolled;
        Notify(rvn::RowsScrolled);
    }
}

void GridControl::Paint() const
{
    const PaintDC dc(m_window);
    PaintTo(dc);
}

void GridControl::PaintTo(HDC dc) const
{
    const RECT client = ClientRect(m_window);
    const SIZE size{std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)};
    // Drawn aside and copied at once, so that scrolling shows no half-drawn page.
    const UniqueDC memory(CreateCompatibleDC(dc));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(dc, size.cx, size.cy));
    const SelectedObject selectedBitmap(memory.get(), bitmap.get());
    const SelectedObject font(memory.get(), InterfaceFont());
    SetBkMode(memory.get(), TRANSPARENT);
    const auto general = m_definition.Find(L"ravelin");
    const UniqueBrush background(
        CreateSolidBrush(general ? ColorOf(*general, L"color", GetSysColor(COLOR_WINDOW)) : GetSysColor(COLOR_WINDOW)));
    FillRect(memory.get(), &client, background.get());
    if (IsGrid())
        PaintGrid(memory.get(), client);
    else
        PaintBands(memory.get(), client);
    if (m_transparency <= 0)
        return static_cast<void>(BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY));
    // A control that is partly transparent lets what lies behind it in its container show through.
    const UniqueDC behind(CreateCompatibleDC(dc));
    const UniqueBitmap behindBitmap(CreateCompatibleBitmap(dc, size.cx, size.cy));
    const SelectedObject selectedBehind(behind.get(), behindBitmap.get());
    FillRect(behind.get(), &client, GetSysColorBrush(COLOR_BTNFACE));
    SendMessageW(GetParent(m_window), msg::PaintBackground, AsParam(behind.get()), AsParam(m_window));
    const BYTE opacity = static_cast<BYTE>(255 * (100 - m_transparency) / 100);
    GdiAlphaBlend(behind.get(), 0, 0, size.cx, size.cy, memory.get(), 0, 0, size.cx, size.cy,
                  {AC_SRC_OVER, 0, opacity, 0});
    BitBlt(dc, 0, 0, client.right, client.bottom, behind.get(), 0, 0, SRCCOPY);
}

void GridControl::PaintGrid(HDC dc, const RECT& client) const
{
    DrawItems(dc, ShownItems());
    DrawHeaderAndFooter(dc, client.bottom);
    const UniquePen pen(CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT)));
    const SelectedObject selected(dc, pen.get());
    for (const Element* line : m_definition.OfKind(L"line")) {
        MoveToEx(dc, 0, PixelsY(line->Number(L"y1")) - m_rowsScrolled * RowHeight(), nullptr);
        if (ravelin::IsVisible(*line))
            LineTo(dc, client.right, PixelsY(line->Number(L"y2")) - m_rowsScrolled * RowHeight());
    }
}

void GridControl::PaintBands(HDC dc, const RECT& client) const
{
    const std::vector<PrintedItem> items = ShownItems();
    // The bands' colours behind their objects; a selected row in the colours of the selection.
    const auto fill = [&](RECT band, std::optional<COLORREF> color) {
        if (color) {
            const UniqueBrush brush(CreateSolidBrush(*color));
            FillRect(dc, &band, brush.get());
        }
    };
    fill({0, 0, client.right, HeaderHeight()}, PlainColorOf(m_definition.Find(L"ravelin.header"), L"color"));
    const int footer = BandPixels(L"footer");
    fill({0, client.bottom - footer, client.right, client.bottom},
         PlainColorOf(m_definition.Find(L"ravelin.footer"), L"color"));
    for (const PrintedItem& item : items) {
        const RECT band{0, HeaderHeight() + item.y, client.right, HeaderHeight() + item.y + item.height};
        if (item.band == L"detail" && m_rows.At(item.row).selected && !m_printing.number)
            fill(band, GetSysColor(COLOR_HIGHLIGHT));
        else if (item.band == L"detail" || item.band == L"summary")
            fill(band, PlainColorOf(m_definition.Find(L"ravelin." + item.band), L"color"));
    }
    DrawItems(dc, items);
    DrawHeaderAndFooter(dc, client.bottom);
}

// A grid's lines are drawn across it by themselves.
void GridControl::DrawHeaderAndFooter(HDC dc, int bottom) const
{
    const GridLayout layout = IsGrid() ? Layout() : GridLayout{};
    for (const Element* cell : layout.cells)
        DrawCell(dc, *cell, 0, Shown(GridCellRect(cell, 0, layout)));
    const int footer = BandPixels(L"footer");
    for (const Element& element : m_definition.source.elements) {
        if (!ravelin::IsVisible(element)
            || (IsGrid() && (element.kind == L"line" || IsHeadingOf(element, layout.cells))))
            continue;
        const std::wstring band = element.Text(L"band");
        if (EqualsNoCase(band, L"header"))
            DrawObject(dc, element, 0, {-m_pixelsScrolled, 0});
        else if (EqualsNoCase(band, L"footer"))
            DrawObject(dc, element, 0, {-m_pixelsScrolled, bottom - footer});
    }
}

void GridControl::DrawItems(HDC dc, const std::vector<PrintedItem>& items) const
{
    const int header = HeaderHeight();
    if (IsGrid()) {
        const GridLayout layout = Layout();
        for (const PrintedItem& item : items) {
            if (item.band != L"detail")
                continue;
            for (const Element* cell : layout.cells) {
                RECT bounds = Shown(GridCellRect(cell, 0, layout));
                bounds.top = header + item.y;
                bounds.bottom = bounds.top + item.height;
                DrawCell(dc, *cell, item.row, bounds);
            }
        }
    }
    for (const Element& element : m_definition.source.elements) {
        const std::wstring band = element.Text(L"band");
        if (!ravelin::IsVisible(element) || band.empty())
            continue;
        if (IsGrid() && (element.kind == L"line" || EqualsNoCase(band, L"detail")))
            continue;
        for (const PrintedItem& item : items) {
            if (EqualsNoCase(band, item.band))
                DrawObject(dc, element, item.row, {-m_pixelsScrolled, header + item.y});
        }
    }
}

void GridControl::DrawObject(HDC dc, const Element& object, int row, POINT origin) const
{
    const RECT bounds = Shown(BoundsOf(object, origin));
    const UniqueFont own = FontOf(object, FontHeight(object, dc));
    const SelectedObject font(dc, own ? own.get() : InterfaceFont());
    SetTextColor(dc, ColorOf(object, L"color", GetSysColor(COLOR_WINDOWTEXT)));
    const UniquePen pen(CreatePen(object.Number(L"pen.style"), std::max(object.Number(L"pen.width", 1), 1),
                                  ColorOf(object, L"pen.color", GetSysColor(COLOR_WINDOWTEXT))));
    const UniqueBrush fill(CreateSolidBrush(ColorOf(object, L"brush.color", GetSysColor(COLOR_WINDOW))));
    const SelectedObject selectedPen(dc, pen.get());
    const SelectedObject selectedBrush(dc, object.Has(L"brush.color") ? fill.get() : GetStockObject(NULL_BRUSH));
    const std::wstring& kind = object.kind;
    if (kind == L"text") {
        if (const auto back = BackgroundOf(&object)) {
            const UniqueBrush brush(CreateSolidBrush(*back));
            FillRect(dc, &bounds, brush.get());
        }
        DrawText(dc, object.Text(L"text"), bounds, ShownAlignment(AlignmentOf(object)));
    } else if (kind == L"column" && m_designTime) {
        // While the object is designed its columns show where they are and which they are.
        RECT frame = bounds;
        DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&frame, -kTextMargin, 0);
        DrawText(dc, object.Text(L"name"), frame, ShownAlignment(DT_LEFT));
    } else if (kind == L"column" && row) {
        const bool selected = !IsGrid() && EqualsNoCase(object.Text(L"band"), L"detail") && IsRow(row)
                              && m_rows.At(row).selected && !m_printing.number;
        if (const auto back = selected ? std::nullopt : BackgroundOf(&object)) {
            const UniqueBrush brush(CreateSolidBrush(*back));
            FillRect(dc, &bounds, brush.get());
        }
        DrawValue(dc, object, row, bounds, selected);
    } else if (kind == L"compute") {
        DrawText(dc, ComputedText(object, row), bounds, ShownAlignment(AlignmentOf(object)));
    } else if (kind == L"line") {
        const auto across = [&](const wchar_t* end) {
            const int x = origin.x + PixelsX(object.Number(end));
            return static_cast<int>(Shown({x, 0, x, 0}).left);
        };
        MoveToEx(dc, across(L"x1"), origin.y + PixelsY(object.Number(L"y1")), nullptr);
        LineTo(dc, across(L"x2"), origin.y + PixelsY(object.Number(L"y2")));
    } else if (kind == L"rectangle") {
        Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    } else if (kind == L"roundrectangle") {
        RoundRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom, object.Number(L"ellipsewidth", 8),
                  object.Number(L"ellipseheight", 8));
    } else if (kind == L"ellipse") {
        Ellipse(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    } else if (const HBITMAP picture =
                   kind == L"bitmap" && !m_designTime ? Picture(object.Text(L"filename")) : nullptr) {
        BITMAP shape{};
        GetObjectW(picture, sizeof shape, &shape);
        const UniqueDC memory(CreateCompatibleDC(dc));
        const SelectedObject selected(memory.get(), picture);
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, bounds.left, bounds.top, Width(bounds), Height(bounds), memory.get(), 0, 0, shape.bmWidth,
                   shape.bmHeight, SRCCOPY);
    } else if (kind == L"graph" && !m_designTime) {
        DrawGraphObject(dc, object, row, bounds);
    } else if (kind == L"bitmap" || kind == L"report" || kind == L"graph") {
        RECT frame = bounds;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        DrawText(dc, object.Text(L"name"), bounds, ShownAlignment(DT_CENTER));
    }
}

void GridControl::DrawCell(HDC dc, const Element& column, int row, RECT bounds) const
{
    const Cell cell{row, column.Number(L"id")};
    const bool isMarker = column.IsYes(L"marker");
    const bool selected = row && m_rows.At(row).selected && !m_printing.number;
    const bool rightToLeft = RightToLeft();
    // A heading takes the colours of its text, else the header band's; a cell its column's, else the detail band's.
    const Element* heading = row ? nullptr : m_definition.Find(column.Text(L"name") + L"_t");
    if (!row || isMarker) {
        DrawEdge(dc, &bounds, selected ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
        std::optional<COLORREF> back;
        if (!isMarker) {
            back = BackgroundOf(heading);
            if (!back)
                back = PlainColorOf(m_definition.Find(L"ravelin.header"), L"color");
        }
        if (back) {
            const UniqueBrush brush(CreateSolidBrush(*back));
            const RECT inside{bounds.left + 1, bounds.top + 1, bounds.right - 1, bounds.bottom - 1};
            FillRect(dc, &inside, brush.get());
        }
    } else {
        FillRect(dc, &bounds, GetSysColorBrush(COLOR_3DLIGHT));
        // The line between two cells closes a cell at its end, which is its left in a right-to-left control.
        const RECT inside{bounds.left + rightToLeft, bounds.top, bounds.right - !rightToLeft, bounds.bottom - 1};
        std::optional<COLORREF> back = BackgroundOf(&column);
        if (!back)
            back = PlainColorOf(m_definition.Find(L"ravelin.detail"), L"color");
        const UniqueBrush brush(back && !selected ? CreateSolidBrush(*back) : nullptr);
        FillRect(dc, &inside, brush ? brush.get() : GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    }
    const Element* fontOwner = row ? &column : heading;
    const UniqueFont own = fontOwner ? FontOf(*fontOwner, FontHeight(*fontOwner, dc)) : UniqueFont{};
    const SelectedObject font(dc, own ? own.get() : GetCurrentObject(dc, OBJ_FONT));
    if (isMarker) {
        if (row && Item(cell) && !Item(cell)->value_or(L"").empty())
            DrawArrow(dc, bounds, rightToLeft);
        return;
    }
    if (!row) {
        SetTextColor(dc, PlainColorOf(heading, L"color").value_or(GetSysColor(COLOR_BTNTEXT)));
        InflateRect(&bounds, -kTextMargin, 0);
        return DrawText(dc, Title(column), bounds, ShownAlignment(DT_LEFT));
    }
    if (m_designTime) {
        // While the object is designed its cells say which column or expression they show.
        const std::wstring shown = column.Text(column.kind == L"compute" ? L"expression" : L"name");
        SetTextColor(dc, ColorOf(column, L"color", GetSysColor(COLOR_WINDOWTEXT)));
        InflateRect(&bounds, -kTextMargin, 0);
        return DrawText(dc, shown, bounds, ShownAlignment(AlignmentOf(column)));
    }
    if (const int indent = RowIndent(column, row)) {
        if (rightToLeft)
            bounds.right -= indent;
        else
            bounds.left += indent;
    }
    if (column.kind == L"compute") {
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                  : ColorOf(column, L"color", GetSysColor(COLOR_WINDOWTEXT)));
        InflateRect(&bounds, -kTextMargin, 0);
        return DrawText(dc, ComputedText(column, row), bounds, ShownAlignment(AlignmentOf(column)));
    }
    DrawValue(dc, column, row, bounds, selected);
}

// The expression over the row, a number in the field's format; without a row, over the last one.
void GridControl::DrawGraphObject(HDC dc, const Element& graph, int row, RECT bounds) const
{
    ravelin::GraphData data;
    GraphSettings& settings = data.settings;
    const int type = graph.Number(L"graphtype", static_cast<int>(GraphType::ColGraph));
    settings.type = 0 <= type && type < kGraphTypeCount ? static_cast<GraphType>(type) : GraphType::ColGraph;
    settings.title = graph.Text(L"title").c_str();
    if (graph.Has(L"color"))
        settings.backColor = static_cast<RuntimeColor>(graph.Number(L"color"));
    const auto category = ravelin::Expression::Parse(graph.Text(L"category"));
    const auto values = ravelin::Expression::Parse(graph.Text(L"values"));
    const auto series = ravelin::Expression::Parse(graph.Text(L"series"));
    const bool ownRow = EqualsNoCase(graph.Text(L"band"), L"detail") && row;
    for (int each = ownRow ? row : 1; category && values && each <= (ownRow ? row : RowCount()); ++each) {
        const ravelin::RowContext context(m_definition, m_rows, each);
        const auto amount = values->Evaluate(context).Number();
        if (!amount)
            continue;
        const std::wstring name = category->Evaluate(context).Text();
        const int line = data.AddSeries(series ? series->Evaluate(context).Text() : graph.Text(L"values"));
        const int place = data.AddCategory(name);
        data.AddData(line, name, data.Value(line, place).value_or(0) + *amount);
    }
    ravelin::DrawGraph(dc, data, bounds);
}

// A place written with an expression after its number ("24\tlevel * 24") is each row's own; side by side in a grid
// the cells keep their order, and a row's text is set in by what its place adds to the written one.
int GridControl::RowIndent(const Element& column, int row) const
{
    const std::wstring place = column.Text(L"x");
    const size_t tab = place.find(L'\t');
    if (tab == place.npos)
        return 0;
    const auto expression = ravelin::Expression::Parse(std::wstring_view(place).substr(tab + 1));
    if (!expression)
        return 0;
    const auto rowPlace = expression->Evaluate(ravelin::RowContext(m_definition, m_rows, row)).Number();
    return rowPlace ? std::max(PixelsX(static_cast<int>(*rowPlace)) - PixelsX(column.Number(L"x")), 0) : 0;
}

std::wstring GridControl::ComputedText(const Element& compute, int row) const
{
    const auto expression = ravelin::Expression::Parse(compute.Text(L"expression"));
    ravelin::RowContext context(m_definition, m_rows, row ? row : RowCount());
    if (m_printing.number) {
        context.SetPage(m_printing.number, m_printing.count);
    } else {
        // On the screen a page is what the window shows at once.
        const int perPage = RowsPerPage();
        context.SetPage(m_rowsScrolled / perPage + 1, std::max((RowCount() + perPage - 1) / perPage, 1));
    }
    const ravelin::ExprValue value = expression ? expression->Evaluate(context) : ravelin::ExprValue::Null();
    const auto number = value.kind == ravelin::ExprValue::Kind::Number ? value.Number() : std::nullopt;
    return number ? ravelin::FormatValue(RavelinType::Number, value.Text(), compute.Text(L"format")) : value.Text();
}

void GridControl::DrawValue(HDC dc, const Element& column, int row, RECT bounds, bool selected) const
{
    const ravelin::CellValue* value = Item({row, column.Number(L"id")});
    if (!value)
        return;
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                              : ColorOf(column, L"color", GetSysColor(COLOR_WINDOWTEXT)));
    const bool rightToLeft = RightToLeft();
    switch (ravelin::EditStyleOf(column)) {
    case ravelin::EditStyle::CheckBox: {
        const RECT text = DrawBox(dc, bounds, false, value->value_or(L"") == column.Text(L"checkbox.on"), rightToLeft);
        return DrawText(dc, column.Text(L"checkbox.text"), text, ShownAlignment(DT_LEFT));
    }
    case ravelin::EditStyle::RadioButtons: {
        // The buttons follow each other from the start of the cell.
        const auto entries = ravelin::CodeTable(column);
        const int width = entries.empty() ? 0 : Width(bounds) / static_cast<int>(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const int offset = static_cast<int>(i) * width;
            RECT part{bounds.left + offset, bounds.top, bounds.left + offset + width, bounds.bottom};
            if (rightToLeft)
                part = {bounds.right - offset - width, bounds.top, bounds.right - offset, bounds.bottom};
            const RECT text = DrawBox(dc, part, true, value->value_or(L"") == entries[i].data, rightToLeft);
            DrawText(dc, entries[i].display, text, ShownAlignment(DT_LEFT));
        }
        return;
    }
    default: break;
    }
    InflateRect(&bounds, -kTextMargin, 0);
    DrawText(dc, DisplayText(column, row), bounds, ShownAlignment(AlignmentOf(column)));
}

std::wstring GridControl::DisplayText(const Element& column, int row) const
{
    const int id = column.Number(L"id");
    const ravelin::CellValue* value = Item({row, id});
    if (!value || !*value)
        return L"";
    for (const ravelin::CodeEntry& entry : Codes(column)) {
        if (entry.data == **value)
            return entry.display;
    }
    // An edit mask shows a text in its places and formats the other types.
    const std::wstring mask =
        ravelin::EditStyleOf(column) == ravelin::EditStyle::EditMask ? column.Text(L"editmask.mask") : L"";
    if (const std::wstring textMask = TextMask(column, id); !textMask.empty())
        return ravelin::ApplyTextMask(**value, textMask);
    return ravelin::FormatValue(ColumnType(id), *value, mask.empty() ? column.Text(L"format") : mask);
}

// Named as it stands, or beside the libraries that the object came from; read once.
HBITMAP GridControl::Picture(const std::wstring& file) const
{
    if (file.empty())
        return nullptr;
    auto found = m_pictures.find(file);
    if (found == m_pictures.end())
        found = m_pictures.emplace(file, UniqueBitmap(shr_PictureLoad(FileBesideLibraries(file).c_str()))).first;
    return found->second.get();
}

std::wstring GridControl::FileBesideLibraries(const std::wstring& file) const
{
    std::wstring path = file;
    for (const std::wstring& library : m_definition.libraries) {
        if (FileExists(path))
            break;
        path = JoinPath(FolderOf(library), file);
    }
    return path;
}

std::wstring GridControl::Title(const Element& column) const
{
    const Element* title = m_definition.Find(column.Text(L"name") + L"_t");
    return title && title->kind == L"text" ? title->Text(L"text") : L"";
}

} // namespace kz
