// The graph window: its settings and data, its drawing, and the exports that reach it.

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <ranges>
#include <tuple>
#include <vector>

#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "kz/runtime/window_host.h"
#include "platform/ravelin/data/values.h"
#include "platform/ravelin/engine_resources.h"
#include "platform/ravelin/engine_text.h"
#include "platform/ravelin/expression/expression.h"
#include "platform/ravelin/graph/graph_data.h"
#include "platform/ravelin/grid_control.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

using ravelin::GraphData;

// Draws a business graph in a window of its own or into a given device context, and lets callers
// change its settings and data through plain functions on the window handle. Each graph window
// owns one GraphData, held in its user data from creation to destruction. The setters go through
// Change, which edits that data and invalidates the window; the next paint builds a Painter, which
// cuts title, legend and axis labels off the area in turn and draws the data in what remains.
// Accesses to the parent grid control are kept apart, in a map by window handle.
constexpr int kMargin = 8;
constexpr int kWidestLegend = 110;
constexpr int kDepth = 8; // of a three-dimensional bar, in pixels
constexpr COLORREF kSeriesColors[] = {RGB(70, 110, 190),  RGB(220, 120, 50), RGB(90, 170, 90),  RGB(190, 70, 80),
                                      RGB(140, 100, 180), RGB(60, 170, 180), RGB(200, 180, 60), RGB(120, 120, 120)};

COLORREF SeriesColor(size_t index)
{
    // Colours repeat after the eighth series: index 8 gets the colour of index 0 again.
    return kSeriesColors[index % std::size(kSeriesColors)];
}

COLORREF Darker(COLORREF color)
{
    // Three quarters of each channel, rounded down: RGB(70, 110, 190) becomes RGB(52, 82, 142).
    return RGB(GetRValue(color) * 3 / 4, GetGValue(color) * 3 / 4, GetBValue(color) * 3 / 4);
}

// Gives the data only for a window of the graph class, because the user data of another window
// would not be a GraphData. The functions below rely on the null for any other handle.
GraphData* DataOf(HWND window)
{
    wchar_t name[32] = L"";
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return EqualsNoCase(name, kRavelinGraphClass) ? FromParam<GraphData>(GetWindowLongPtrW(window, GWLP_USERDATA))
                                                  : nullptr;
}

void Fill(HDC dc, const RECT& area, COLORREF color)
{
    const UniqueBrush brush(CreateSolidBrush(color));
    FillRect(dc, &area, brush.get());
}

// Draws the top and right faces first and the front over them. The faces reach kDepth beyond the
// area: with a right edge of 30 and a top of 50 they extend to 38 and 42, which is why Axes keeps
// that room free.
void Box(HDC dc, RECT area, COLORREF color, bool threeD)
{
    if (threeD) {
        const UniqueBrush side(CreateSolidBrush(Darker(color)));
        const SelectedObject selected(dc, side.get());
        const POINT top[] = {{area.left, area.top},
                             {area.left + kDepth, area.top - kDepth},
                             {area.right + kDepth, area.top - kDepth},
                             {area.right, area.top}};
        const POINT right[] = {{area.right, area.top},
                               {area.right + kDepth, area.top - kDepth},
                               {area.right + kDepth, area.bottom - kDepth},
                               {area.right, area.bottom}};
        Polygon(dc, top, 4);
        Polygon(dc, right, 4);
    }
    Fill(dc, area, color);
}

// The pen of a line style; null for a line that is not drawn.
HPEN NewPen(GraphLine style, COLORREF color)
{
    // The numeric value of the style is the index, so this order must follow the enumeration. The
    // pen stays one pixel wide because GDI draws dashes and dots only at that width.
    constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    const auto index = static_cast<size_t>(style);
    // A negative style turns into a huge size_t and so also ends up with no pen.
    return index < std::size(kStyles) ? CreatePen(kStyles[index], 1, color) : nullptr;
}

enum class Family { Area, Bar, Column, Line, Pie, Scatter };

Family FamilyOf(GraphType type)
{
    switch (type) {
    case GraphType::AreaGraph:
    case GraphType::Area3D: return Family::Area;
    case GraphType::BarGraph:
    case GraphType::Bar3DGraph:
    case GraphType::Bar3DObjGraph:
    case GraphType::BarStackGraph:
    case GraphType::BarStack3DObjGraph: return Family::Bar;
    case GraphType::LineGraph:
    case GraphType::Line3D: return Family::Line;
    case GraphType::PieGraph:
    case GraphType::Pie3D: return Family::Pie;
    case GraphType::ScatterGraph: return Family::Scatter;
    // Column types are not listed, so they arrive here together with any unknown type.
    default: return Family::Column;
    }
}

bool IsStacked(GraphType type)
{
    return type == GraphType::BarStackGraph || type == GraphType::BarStack3DObjGraph || type == GraphType::ColStackGraph
           || type == GraphType::ColStack3DObjGraph;
}

// The size at which a text with AutoSize is drawn: larger in a larger graph, the title a little larger still.
int AutoTextSize(GraphText text, RECT client)
{
    // A graph 280 pixels high gets 10 points and its title 12; at 100 pixels the 3 that the
    // division gives is raised to 7. The result is negated, and TextStyle takes its absolute
    // value.
    const int points = std::clamp(static_cast<int>(client.bottom - client.top) / 28, 7, 12);
    return -(text == GraphText::Title ? points + 2 : points);
}

// What a text object's display expression reads: the value that the text object shows, by names of its own
// (docs/ravelin-objects.md).
class GraphTextRow final : public ravelin::ExprRow {
public:
    struct Named {
        const wchar_t* name;
        ravelin::ExprValue value;
    };

    explicit GraphTextRow(std::vector<Named> values) : m_values(std::move(values)) {}

    int ColumnId(std::wstring_view name) const override
    {
        // Ids are positions plus one, since 0 has to mean that no column has the name. Case does
        // not matter in the names.
        for (size_t index = 0; index < m_values.size(); ++index) {
            if (EqualsNoCase(name, m_values[index].name))
                return static_cast<int>(index) + 1;
        }
        return 0;
    }
    ravelin::ExprValue Column(int id) const override
    {
        // An id past the end gives null, and rve_GraphCheckExpression counts on that to stop its
        // loop over the names.
        return id >= 1 && id <= static_cast<int>(m_values.size()) ? m_values[id - 1].value : ravelin::ExprValue{};
    }
    int RowNumber() const override { return 1; }
    int RowCount() const override { return 1; }
    ravelin::ExprValue ColumnInRow(int id, int) const override { return Column(id); }
    // Unlike Column this does not check the id, so it must be one that Column has answered for.
    std::wstring NameOf(int id) const { return m_values[id - 1].name; }

private:
    std::vector<Named> m_values;
};

// The names of each text object, with a value of the kind that it reads them as, for checking an expression.
GraphTextRow SampleRow(GraphText text)
{
    using ravelin::ExprValue;
    // The names must agree with those that Painter puts in its rows, or an expression would pass
    // the check and then find no value when drawn. Empty texts and zeros do as samples because
    // they are not null.
    switch (text) {
    case GraphText::Title: return GraphTextRow({{L"title", ExprValue::Of(L"")}});
    case GraphText::SeriesLabel:
    case GraphText::CategoryLabel:
    case GraphText::ValueLabel: return GraphTextRow({{L"label", ExprValue::Of(L"")}});
    case GraphText::SeriesText:
    case GraphText::Legend: return GraphTextRow({{L"series", ExprValue::Of(L"")}});
    case GraphText::CategoryText: return GraphTextRow({{L"category", ExprValue::Of(L"")}});
    case GraphText::ValueText: return GraphTextRow({{L"value", ExprValue::Of(0.0)}});
    case GraphText::PieLabels:
        return GraphTextRow({{L"category", ExprValue::Of(L"")},
                             {L"value", ExprValue::Of(0.0)},
                             {L"percentofseries", ExprValue::Of(0.0)}});
    }
    return GraphTextRow({});
}

// A text drawn with its display attributes.
class TextStyle {
public:
    // The attributes are kept by reference and must outlive the style; the font is made once here
    // and selected for each drawing or measuring.
    TextStyle(HDC dc, const GraphDispAttr& attr, GraphText text, RECT client) : m_dc(dc), m_attr(attr)
    {
        LOGFONTW font = attr.font;
        const int points = attr.autoSize ? AutoTextSize(text, client) : font.lfHeight;
        // The size counts as points whatever its sign: 10 points at 96 dots per inch become a
        // height of -13, where the minus asks GDI for the character height without internal
        // leading.
        font.lfHeight = -MulDiv(std::abs(points), GetDeviceCaps(dc, LOGPIXELSY), 72);
        // In GDI's compatible graphics mode both angles have to be equal for rotated text.
        font.lfOrientation = font.lfEscapement;
        m_font.reset(CreateFontIndirectW(&font));
    }

    void Draw(const std::wstring& text, RECT area, UINT format) const
    {
        const SelectedObject font(m_dc, m_font.get());
        if (!color::IsTransparent(m_attr.backColor)) {
            // The background covers only the text, not the whole area. The measured rectangle is
            // moved to where the text will stand: a text 40 wide in an area of 100 shifts by 30
            // when centred and by 60 when right-aligned.
            RECT used = area;
            DrawTextW(m_dc, text.c_str(), -1, &used, format | DT_CALCRECT);
            OffsetRect(&used,
                       (format & DT_CENTER)  ? (Width(area) - Width(used)) / 2
                       : (format & DT_RIGHT) ? Width(area) - Width(used)
                                             : 0,
                       (format & DT_VCENTER) ? (Height(area) - Height(used)) / 2 : 0);
            Fill(m_dc, used, color::ToRgb(m_attr.backColor));
        }
        SetTextColor(m_dc, color::ToRgb(m_attr.textColor));
        DrawTextW(m_dc, text.c_str(), -1, &area, format | DT_NOPREFIX);
    }

    // The text that the text object shows: what its display expression gives for the row, else its own text, and a
    // number in its display format.
    std::wstring Shown(const GraphTextRow& row, std::wstring own, std::optional<double> number = std::nullopt) const
    {
        const std::wstring format = m_attr.format.c_str();
        if (const std::wstring text = m_attr.displayExpression.c_str(); !text.empty()) {
            const auto expression = ravelin::Expression::Parse(text);
            const ravelin::ExprValue value = expression ? expression->Evaluate(row) : ravelin::ExprValue{};
            // An expression that does not parse counts as null too, so the text object falls back
            // to its own text instead of showing nothing. The display format is not applied in
            // that case.
            if (value.IsNull())
                return own;
            if (value.kind != ravelin::ExprValue::Kind::Number || format.empty())
                return value.Text();
            return ravelin::FormatValue(RavelinType::Number, value.Text(), format);
        }
        // The number is formatted from 15 digits rather than from the own text, which may already
        // be rounded: for 1234567 the axis passes "1.23457e+06" as its own text.
        if (number && !format.empty())
            return ravelin::FormatValue(RavelinType::Number, Format(L"%.15g", *number), format);
        return own;
    }

    // An alignment set in the attributes wins; otherwise the caller's usual one for that place
    // applies.
    UINT Aligned(UINT usual) const
    {
        switch (m_attr.alignment) {
        case GraphTextAlignment::Left: return DT_LEFT;
        case GraphTextAlignment::Center: return DT_CENTER;
        case GraphTextAlignment::Right: return DT_RIGHT;
        default: return usual;
        }
    }

    int LineHeight() const
    {
        const SelectedObject font(m_dc, m_font.get());
        TEXTMETRICW metrics{};
        GetTextMetricsW(m_dc, &metrics);
        return metrics.tmHeight + 2;
    }

private:
    HDC m_dc;
    const GraphDispAttr& m_attr;
    UniqueFont m_font;
};

class Painter {
public:
    // Keeps references to the data and its settings, so a painter must not outlive them; it is
    // made for one drawing and dropped.
    Painter(HWND window, HDC dc, const GraphData& data, RECT client)
        : m_window(window),
          m_dc(dc),
          m_data(data),
          m_settings(data.settings),
          m_client(client),
          m_family(FamilyOf(m_settings.type))
    {
    }

    void Draw()
    {
        // A transparent graph shows what its container has behind it.
        // Drawn without a window of its own, it leaves what is there.
        if (color::IsTransparent(m_settings.backColor)) {
            if (m_window) {
                // The button face colour comes first, so that the area has a defined background
                // wherever the parent paints nothing into it.
                Fill(m_dc, m_client, GetSysColor(COLOR_BTNFACE));
                SendMessageW(GetParent(m_window), msg::PaintBackground, AsParam(m_dc), AsParam(m_window));
            }
        } else {
            Fill(m_dc, m_client, color::ToRgb(m_settings.backColor));
        }
        // Keeps text and the gaps of dashed lines from being filled with the background colour of
        // the device context.
        SetBkMode(m_dc, TRANSPARENT);
        RECT plot = m_client;
        InflateRect(&plot, -kMargin, -kMargin);
        if (const std::wstring title = m_settings.title.c_str(); !title.empty()) {
            const TextStyle style(m_dc, m_settings.titleText, GraphText::Title, m_client);
            RECT area = plot;
            area.bottom = area.top + style.LineHeight();
            style.Draw(style.Shown(GraphTextRow({{L"title", ravelin::ExprValue::Of(title)}}), title), area,
                       style.Aligned(DT_CENTER) | DT_SINGLELINE | DT_END_ELLIPSIS);
            // The title takes one text line and 4 pixels more from the top. What is left goes to
            // the legend, and the rest of that to the pie or the axes, so this order decides the
            // layout.
            plot.top = area.bottom + 4;
        }
        plot = Legend(plot);
        if (m_family == Family::Pie)
            return Pie(plot);
        Axes(plot);
    }

private:
    bool Depth() const { return HasDepth(m_settings.type); }

    // Takes the legend's place from the plot.
    RECT Legend(RECT plot)
    {
        const GraphLegend legend = m_settings.legend;
        const bool pie = m_family == Family::Pie;
        if (legend == GraphLegend::None || m_data.series.empty())
            return plot;
        const TextStyle style(m_dc, m_settings.legendText, GraphText::Legend, m_client);
        const int line = std::max(style.LineHeight(), 14);
        const bool beside = legend == GraphLegend::AtLeft || legend == GraphLegend::AtRight;
        // A small graph gives its legend a third of its width at the most.
        const int legendWidth = std::min(kWidestLegend, static_cast<int>(plot.right - plot.left) / 3);
        RECT area = plot;
        // A pie shows one series, so its legend has a row for each category instead; row i takes
        // SeriesColor(i), the colour that Pie gives to the same category.
        const int rows = static_cast<int>(pie ? m_data.categories.size() : m_data.series.size());
        if (beside) {
            // One assignment moves the edge of the plot and the edge of the legend, so that the
            // two meet exactly. In a plot 240 wide the legend gets 80 pixels.
            if (legend == GraphLegend::AtLeft)
                area.right = (plot.left += legendWidth);
            else
                area.left = (plot.right -= legendWidth);
        } else if (legend == GraphLegend::AtTop) {
            area.bottom = (plot.top += line + 2);
        } else {
            area.top = (plot.bottom -= line + 2);
        }
        for (int i = 0; i < rows; ++i) {
            // Beside the plot the keys stand below each other, one text line apart; above or below
            // it they stand in a single row, one legendWidth apart.
            RECT key = beside ? RECT{area.left + 4, area.top + i * line + 2, area.left + 14, area.top + i * line + 12}
                              : RECT{area.left + i * legendWidth, area.top + 4, area.left + i * legendWidth + 10,
                                     area.top + 14};
            Fill(m_dc, key, SeriesColor(i));
            RECT label{key.right + 4, key.top - 3, key.right + legendWidth - 20, key.top - 3 + line};
            const std::wstring& text = pie ? m_data.categories[i] : m_data.series[i].name;
            // The name "series" is used for pies as well, where it holds the category's name.
            style.Draw(style.Shown(GraphTextRow({{L"series", ravelin::ExprValue::Of(text)}}), text), label,
                       DT_SINGLELINE | DT_END_ELLIPSIS);
        }
        return plot;
    }

    // Works from the outside in: axis labels, room for the scale texts, grid and scale, category
    // names, data, and the axis lines last. Only the bar family is horizontal, with its values
    // running to the right; the other families have them running up.
    void Axes(RECT plot)
    {
        const GraphAxis& valueAxis = m_settings.Axis(GraphAxisKind::Value);
        const GraphAxis& categoryAxis = m_settings.Axis(GraphAxisKind::Category);
        const bool horizontal = m_family == Family::Bar;
        const bool stacked = IsStacked(m_settings.type);
        const GraphData::Scale scale = m_data.ValueScale(stacked);
        const TextStyle valueText(m_dc, valueAxis.text, GraphText::ValueText, m_client);
        const TextStyle categoryText(m_dc, categoryAxis.text, GraphText::CategoryText, m_client);
        // Both kinds of axis text share the larger line height, so the room below the plot suits
        // whichever of them stands there.
        const int line = std::max(valueText.LineHeight(), categoryText.LineHeight());

        // The axis labels take their room first: the value axis's above the plot, the category axis's below.
        const auto axisLabel = [&](const GraphAxis& axis, GraphText text, bool top) {
            const std::wstring label = axis.label.c_str();
            if (label.empty())
                return;
            const TextStyle style(m_dc, axis.title, text, m_client);
            const int height = style.LineHeight();
            RECT area = plot;
            if (top)
                area.bottom = (plot.top += height) - 0;
            else
                area.top = (plot.bottom -= height);
            style.Draw(label, area, style.Aligned(top ? DT_LEFT : DT_CENTER) | DT_SINGLELINE | DT_END_ELLIPSIS);
        };
        // The upper label belongs to the vertical axis, which is the category axis for horizontal
        // bars.
        axisLabel(horizontal ? categoryAxis : valueAxis, horizontal ? GraphText::CategoryLabel : GraphText::ValueLabel,
                  true);
        axisLabel(horizontal ? valueAxis : categoryAxis, horizontal ? GraphText::ValueLabel : GraphText::CategoryLabel,
                  false);

        // Room for the texts left of the vertical axis, which are drawn from the client's left
        // edge to 4 pixels before the plot.
        plot.left += horizontal ? 56 : 48;
        plot.bottom -= line + 4;
        // Bars with depth reach up and to the right of their front, so the plot gives up that much
        // on both sides.
        if (Depth())
            plot.top += kDepth, plot.right -= kDepth;
        // In a window too small for a plot, nothing further is drawn; beyond this point length is
        // at least 1.
        if (plot.right <= plot.left || plot.bottom <= plot.top)
            return;
        const int length = horizontal ? plot.right - plot.left : plot.bottom - plot.top;
        // The pixel of a value along the value axis.
        const auto at = [&](double value) {
            const int offset = static_cast<int>((value - scale.bottom) / (scale.top - scale.bottom) * length);
            return horizontal ? static_cast<int>(plot.left) + offset : static_cast<int>(plot.bottom) - offset;
        };

        // Grid lines and the values at each step; labels that would overlap stand on every second, fifth ... step.
        const int spacing = std::max(length / std::max(scale.steps, 1), 1);
        // Rounds up: texts 16 pixels high on steps of 6 give (16 + 5) / 6 = 3, so labels stand 18
        // pixels apart. Horizontal scales reckon with 40 pixels for a text.
        const int labelEvery = ((horizontal ? 40 : line) + spacing - 1) / spacing;
        const UniquePen grid(NewPen(valueAxis.majorGridLine, GetSysColor(COLOR_3DSHADOW)));
        for (int i = 0; i <= scale.steps; ++i) {
            // Multiplied afresh for each step, so that rounding errors do not add up along the
            // scale.
            const double value = scale.bottom + i * scale.step;
            const int p = at(value);
            // The first step lies on the edge where the axis line is drawn, so it gets no grid
            // line; without a pen there are none at all.
            if (grid && i > 0) {
                const SelectedObject pen(m_dc, grid.get());
                horizontal ? (MoveToEx(m_dc, p, plot.top, nullptr), LineTo(m_dc, p, plot.bottom))
                           : (MoveToEx(m_dc, plot.left, p, nullptr), LineTo(m_dc, plot.right, p));
            }
            if (i % labelEvery != 0)
                continue;
            const std::wstring text =
                valueText.Shown(GraphTextRow({{L"value", ravelin::ExprValue::Of(value)}}), Format(L"%g", value), value);
            if (horizontal)
                valueText.Draw(text, RECT{p - 30, plot.bottom + 2, p + 30, plot.bottom + 2 + line},
                               DT_CENTER | DT_SINGLELINE);
            else
                valueText.Draw(text, RECT{m_client.left, p - line / 2, plot.left - 4, p + line / 2},
                               DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        }

        const int categories = std::max(static_cast<int>(m_data.categories.size()), 1);
        // Whole pixels for each category: 300 pixels for 7 categories give slots of 42, and the
        // last 6 pixels stay empty. At least 1, even when there are more categories than pixels.
        const int slot =
            std::max(static_cast<int>(horizontal ? plot.bottom - plot.top : plot.right - plot.left) / categories, 1);
        // Thins out only the names; the data loop below still visits each category. Zero and
        // negative settings count as 1.
        const int every = std::max(categoryAxis.displayEveryNLabels, 1);
        for (int c = 0; c < static_cast<int>(m_data.categories.size()); c += every) {
            const std::wstring name = categoryText.Shown(
                GraphTextRow({{L"category", ravelin::ExprValue::Of(m_data.categories[c])}}), m_data.categories[c]);
            if (horizontal)
                categoryText.Draw(name,
                                  RECT{m_client.left, plot.top + c * slot, plot.left - 4, plot.top + (c + 1) * slot},
                                  DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
            else
                categoryText.Draw(
                    name,
                    RECT{plot.left + c * slot, plot.bottom + 2, plot.left + (c + 1) * slot, plot.bottom + 2 + line},
                    DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }

        // Values beyond a fixed scale are cut at the plot's edges.
        const int saved = SaveDC(m_dc);
        // The clip area includes the depth above and to the right, and one more row at the bottom
        // because the lower edge of a clip rectangle is exclusive.
        IntersectClipRect(m_dc, plot.left, plot.top - (Depth() ? kDepth : 0), plot.right + (Depth() ? kDepth : 0),
                          plot.bottom + 1);
        // Bars start at zero, or at the nearer end of a scale that does not contain it: on a scale
        // from 10 to 50 they start at 10.
        const int zero = at(std::clamp(0.0, scale.bottom, scale.top));
        const int series = static_cast<int>(m_data.series.size());
        // Running totals by category for stacked bars, with positive and negative values kept
        // apart. The values 3, -2 and 4 cover 0 to 3, 0 to -2 and 3 to 7.
        std::vector<double> above(m_data.categories.size()), below(m_data.categories.size());
        for (int s = 0; s < series; ++s) {
            POINT previous{};
            const UniquePen pen(CreatePen(PS_SOLID, 2, SeriesColor(s)));
            for (int c = 0; c < static_cast<int>(m_data.categories.size()); ++c) {
                const std::optional<double> value = m_data.Value(s + 1, c + 1);
                // A missing value is skipped, unless the settings ask for it to be plotted, and
                // then it counts as 0. Value numbers series and categories from 1.
                if (!value && !m_settings.plotNullData)
                    continue;
                const double v = value.value_or(0);
                // The middle of the category's slot: with the plot starting at 56 and slots of 40,
                // the third category has its point at 156.
                const int middle = plot.left + c * slot + slot / 2;
                if (m_family == Family::Line || m_family == Family::Scatter || m_family == Family::Area) {
                    const POINT point{middle, at(v)};
                    const SelectedObject selected(m_dc, pen.get());
                    if (m_family == Family::Area) {
                        // An area consists of boxes around the middle of each slot, from the zero
                        // line to the value; min and max keep the rectangle upright for values
                        // below zero.
                        Box(m_dc,
                            RECT{middle - slot / 2, std::min<LONG>(point.y, zero), middle + slot / 2,
                                 std::max<LONG>(point.y, zero)},
                            SeriesColor(s), Depth());
                    } else if (m_family == Family::Scatter || previous.x == 0) {
                        Ellipse(m_dc, point.x - 3, point.y - 3, point.x + 4, point.y + 4);
                    }
                    // A previous x of 0 stands for no earlier point, so the first point of a line
                    // has only its dot. A skipped value leaves previous as it was, and the line
                    // then runs straight across the gap.
                    if (m_family == Family::Line && previous.x != 0) {
                        MoveToEx(m_dc, previous.x, previous.y, nullptr);
                        LineTo(m_dc, point.x, point.y);
                    }
                    previous = point;
                    continue;
                }
                // Bars of a category stand side by side (or on each other, stacked), with the spacing as the gap
                // between categories and the overlap taken from their width.
                const int spacingPercent = std::clamp(m_settings.spacing < 0 ? 100 : m_settings.spacing, 0, 300);
                const int lanes = stacked ? 1 : std::max(series, 1);
                // The gap shares the slot with the bars: a slot of 90 with two series and a
                // spacing of 100 gives 9000 / 400 = 22, which leaves (90 - 22) / 2 = 34 for each
                // bar.
                const int gap = slot * spacingPercent / (100 * (lanes + 1) + spacingPercent);
                const int overlap = std::clamp(m_settings.overlapPercent, 0, 100);
                const int width = std::max((slot - gap) / lanes, 1);
                // The overlap moves the bars closer together without making them narrower: at 25
                // percent, bars 34 wide start 25 pixels apart.
                const int step = lanes > 1 ? width * (100 - overlap) / 100 : 0;
                const int start = (horizontal ? plot.top : plot.left) + c * slot + gap / 2 + (stacked ? 0 : s * step);
                double& base = v < 0 ? below[c] : above[c];
                // A stacked bar starts at the pixel computed from the same total at which the one
                // before it ended, so rounding leaves no gap between them.
                const int from = stacked ? at(base) : zero;
                const int to = at(stacked ? base + v : v);
                base += stacked ? v : 0;
                // The ends are sorted because a negative value runs the other way from its start.
                // One pixel of the width is left free, so that neighbouring bars stay apart.
                const RECT bar = horizontal ? RECT{std::min(from, to), start, std::max(from, to), start + width - 1}
                                            : RECT{start, std::min(from, to), start + width - 1, std::max(from, to)};
                Box(m_dc, bar, SeriesColor(s), Depth());
            }
        }

        // Takes the clipping off again, so that the axis lines are not cut by it.
        RestoreDC(m_dc, saved);

        // The axes themselves, over the data.
        const auto axisLine = [&](const GraphAxis& axis, POINT from, POINT to) {
            const UniquePen style(NewPen(axis.primaryLine, GetSysColor(COLOR_WINDOWTEXT)));
            if (!style)
                return;
            const SelectedObject selected(m_dc, style.get());
            MoveToEx(m_dc, from.x, from.y, nullptr);
            LineTo(m_dc, to.x, to.y);
        };
        // Both lines lie on the plot's left and bottom edges, so with negative values on the scale
        // the category axis is not the zero line.
        axisLine(horizontal ? categoryAxis : valueAxis, {plot.left, plot.top}, {plot.left, plot.bottom});
        axisLine(horizontal ? valueAxis : categoryAxis, {plot.left, plot.bottom}, {plot.right, plot.bottom});
    }

    // Shows the first series only, each category with its share of the total. Negative and missing
    // values count as 0 and get no slice.
    void Pie(RECT plot)
    {
        double total = 0;
        for (int c = 1; c <= static_cast<int>(m_data.categories.size()); ++c)
            total += std::max(m_data.Value(1, c).value_or(0), 0.0);
        const int size = std::min(plot.right - plot.left, plot.bottom - plot.top) - (Depth() ? kDepth : 0);
        // Without a positive total there are no shares, and the division below would be by zero.
        if (total <= 0 || size <= 0)
            return;
        const POINT centre{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
        const int radius = size / 2;
        const TextStyle labels(m_dc, m_settings.pieText, GraphText::PieLabels, m_client);
        // With depth there are two passes: a darker disc kDepth lower, then the coloured one over
        // it. The lower one has to come first, or it would cover the slices.
        for (int layer = Depth() ? kDepth : 0; layer >= 0; layer -= Depth() ? kDepth : 1) {
            double angle = 0;
            for (int c = 1; c <= static_cast<int>(m_data.categories.size()); ++c) {
                const double share = std::max(m_data.Value(1, c).value_or(0), 0.0) / total;
                if (share <= 0)
                    continue;
                // Angles are in radians, starting at the right and running counterclockwise: a
                // first share of 0.25 ends at the top of the circle.
                const double end = angle + share * 2 * std::numbers::pi;
                const COLORREF color = layer ? Darker(SeriesColor(c - 1)) : SeriesColor(c - 1);
                const UniqueBrush brush(CreateSolidBrush(color));
                const SelectedObject selected(m_dc, brush.get());
                Pie(m_dc, POINT{centre.x, centre.y + layer}, radius, angle, end);
                // Labels belong to the front disc only, at 60 percent of the radius along the
                // middle of the slice.
                if (!layer) {
                    const double middle = (angle + end) / 2;
                    const POINT label{centre.x + static_cast<int>(radius * 0.6 * std::cos(middle)),
                                      centre.y - static_cast<int>(radius * 0.6 * std::sin(middle))};
                    const GraphTextRow row({{L"category", ravelin::ExprValue::Of(m_data.categories[c - 1])},
                                            {L"value", ravelin::ExprValue::Of(m_data.Value(1, c).value_or(0))},
                                            {L"percentofseries", ravelin::ExprValue::Of(share * 100)}});
                    labels.Draw(labels.Shown(row, Format(L"%.0f%%", share * 100)),
                                RECT{label.x - 30, label.y - 8, label.x + 30, label.y + 8},
                                DT_CENTER | DT_SINGLELINE | DT_VCENTER);
                }
                angle = end;
            }
            if (!Depth())
                break;
        }
    }

    // Turns the two angles into the points on the circle that GDI expects. GDI draws
    // counterclockwise from the first to the second by default, and y is subtracted because it
    // grows downwards on the screen.
    static void Pie(HDC dc, POINT centre, int radius, double from, double to)
    {
        const auto at = [&](double a) {
            return POINT{centre.x + static_cast<int>(radius * std::cos(a)),
                         centre.y - static_cast<int>(radius * std::sin(a))};
        };
        const POINT start = at(from);
        const POINT end = at(to);
        ::Pie(dc, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, start.x, start.y, end.x,
              end.y);
    }

    HWND m_window;
    HDC m_dc;
    const GraphData& m_data;
    // Has to stay declared before m_family, which is initialised from it; members are initialised
    // in the order of their declaration.
    const GraphSettings& m_settings;
    RECT m_client;
    Family m_family;
};

LRESULT CALLBACK GraphProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null before WM_NCCREATE and after WM_NCDESTROY, so the messages that need the data test for
    // it.
    GraphData* data = FromParam<GraphData>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: SetWindowLongPtrW(window, GWLP_USERDATA, AsParam(new GraphData)); break;
    case WM_NCDESTROY:
        // The pointer is cleared before the data goes, so that DataOf cannot hand out deleted data
        // for this handle.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete data;
        break;
    // Painting covers the whole client area from a bitmap, so erasing it first would only make it
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, FALSE); return 0;
    case msg::BackgroundChanged:
        // Only a transparent graph shows anything of the changed background, so others need no new
        // painting.
        if (data && color::IsTransparent(data->settings.backColor))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Clicks reach the parent as those of a button would, with the graph's control id and
        // handle.
        SendMessageW(GetParent(window), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(window), message == WM_LBUTTONDOWN ? BN_CLICKED : BN_DOUBLECLICKED),
                     AsParam(window));
        return 0;
    case WM_PRINTCLIENT:
        // The window host paints a partly transparent graph over what lies behind it from this picture.
        if (data) {
            Painter(window, FromParam<HDC__>(wParam), *data, ClientRect(window)).Draw();
            return 0;
        }
        break;
    case WM_PAINT:
        if (data) {
            const PaintDC dc(window);
            const RECT client = ClientRect(window);
            const UniqueDC memory(CreateCompatibleDC(dc));
            const UniqueBitmap bitmap(
                CreateCompatibleBitmap(dc, std::max<int>(client.right, 1), std::max<int>(client.bottom, 1)));
            // Declared last and so destroyed first, before the bitmap and the memory device
            // context that it refers to.
            const SelectedObject selected(memory.get(), bitmap.get());
            Painter(window, memory.get(), *data, client).Draw();
            // Drawn into the bitmap after the graph, so that the graph does not cover it; a change
            // of focus invalidates the window to keep it current.
            if (data->settings.focusRectangle && GetFocus() == window)
                DrawFocusRect(memory.get(), &client);
            BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Does nothing for a handle that is not a graph's. Callers that return a number therefore set it
// to -1 beforehand.
template <typename Edit>
void Change(HWND graph, Edit change)
{
    if (GraphData* data = DataOf(graph)) {
        change(*data);
        InvalidateRect(graph, nullptr, FALSE);
    }
}

bool KnownAxis(GraphAxisKind axis)
{
    // Guards the lookup of an axis in the settings, which the callers make only after this test.
    return axis >= GraphAxisKind::Series && axis <= GraphAxisKind::Value;
}

wchar_t* BoundText(HWND graph, GraphAxisKind axis, bool maximum)
{
    // A wrong handle or an unknown axis gives a new empty string, so the result has the same form
    // in each case.
    const GraphData* data = DataOf(graph);
    if (!data || !KnownAxis(axis))
        return ravelin::NewString(L"");
    const GraphAxis& settings = data->settings.Axis(axis);
    // The axis's data type decides which pair of bounds counts; the settings hold dates and
    // numbers side by side.
    if (ravelin::IsDateAxis(settings.dataType))
        return ravelin::NewString(ravelin::AxisDateTimeText(
            maximum ? settings.maximumDateTime : settings.minimumDateTime, settings.dataType));
    return ravelin::NewString(ravelin::AxisNumberText(maximum ? settings.maximumValue : settings.minimumValue));
}

// The data accesses that graphs hold on their Ravelin control, by graph, the latest last.
struct DataAccess {
    GridControl* control;
    // Set when the access is ended; the entry stays in the list until it is released.
    bool ended;
};

std::map<HWND, std::vector<DataAccess>>& DataAccesses()
{
    static std::map<HWND, std::vector<DataAccess>> accesses;
    return accesses;
}

} // namespace

void ravelin::DrawGraph(HDC dc, const GraphData& data, RECT area)
{
    // With no window the painter leaves the background alone for a transparent graph, and no focus
    // rectangle is drawn.
    Painter(nullptr, dc, data, area).Draw();
}

HWND rve_GraphCreateControl(DWORD exStyle, DWORD style, int x, int y, int width, int height, HWND parent, UINT id)
{
    // CS_DBLCLKS is needed for the window to receive WM_LBUTTONDBLCLK, which GraphProc passes on.
    // Later calls register the class again; that fails without effect, and the first registration
    // stays in use.
    WNDCLASSW windowClass{
        .style = CS_DBLCLKS, .lpfnWndProc = GraphProc, .hInstance = ThisModule(), .lpszClassName = kRavelinGraphClass};
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&windowClass);
    // For a child window the menu argument carries the control id, which GetDlgCtrlID returns when
    // a click is reported.
    return CreateWindowExW(exStyle, kRavelinGraphClass, L"", style, x, y, width, height, parent,
                           FromParam<HMENU__>(UINT_PTR{id}), ThisModule(), nullptr);
}

BOOL rve_GraphSetSettings(HWND graph, const GraphSettings* settings)
{
    if (!settings || !DataOf(graph))
        return FALSE;
    Change(graph, [&](GraphData& data) { data.settings = *settings; });
    return TRUE;
}

BOOL rve_GraphGetSettings(HWND graph, GraphSettings* settings)
{
    const GraphData* data = DataOf(graph);
    if (!data || !settings)
        return FALSE;
    *settings = data->settings;
    return TRUE;
}

void rve_GraphSetType(HWND graph, GraphType type)
{
    // A number outside the known types turns into a column graph instead of being stored.
    const bool known = static_cast<int>(type) >= 0 && static_cast<int>(type) < kGraphTypeCount;
    Change(graph, [&](GraphData& data) { data.settings.type = known ? type : GraphType::ColGraph; });
}

void rve_GraphSetTitle(HWND graph, const wchar_t* title)
{
    Change(graph, [&](GraphData& data) { data.settings.title = title; });
}

void rve_GraphSetRender3D(HWND graph, BOOL threeD)
{
    Change(graph, [&](GraphData& data) { data.settings.render3D = threeD != 0; });
}

void rve_GraphSetTextColor(HWND graph, RuntimeColor color)
{
    Change(graph, [&](GraphData& data) { data.settings.textColor = color; });
}

void rve_GraphSetBackColor(HWND graph, RuntimeColor color)
{
    Change(graph, [&](GraphData& data) { data.settings.backColor = color; });
}

void rve_GraphSetShadeColor(HWND graph, RuntimeColor color)
{
    Change(graph, [&](GraphData& data) { data.settings.shadeColor = color; });
}

void rve_GraphUpdateTextColor(HWND graph, RuntimeColor color)
{
    // Does the same as the setter, but UpdateWindow then paints at once instead of when the
    // message queue gets to it.
    rve_GraphSetTextColor(graph, color);
    if (DataOf(graph))
        UpdateWindow(graph);
}

void rve_GraphUpdateBackColor(HWND graph, RuntimeColor color)
{
    rve_GraphSetBackColor(graph, color);
    if (DataOf(graph))
        UpdateWindow(graph);
}

void rve_GraphSetLegend(HWND graph, GraphLegend legend)
{
    const bool known = legend >= GraphLegend::None && legend <= GraphLegend::AtBottom;
    Change(graph, [&](GraphData& data) { data.settings.legend = known ? legend : GraphLegend::None; });
}

void rve_GraphSetSpacing(HWND graph, int percent)
{
    // Stored as given; the limits and the meaning of negative values are applied when the bars are
    // drawn.
    Change(graph, [&](GraphData& data) { data.settings.spacing = percent; });
}

void rve_GraphSetAxis(HWND graph, GraphAxisKind axis, const GraphAxis* settings)
{
    if (settings && KnownAxis(axis))
        Change(graph, [&](GraphData& data) { data.settings.Axis(axis) = *settings; });
}

BOOL rve_GraphGetAxis(HWND graph, GraphAxisKind axis, GraphAxis* settings)
{
    const GraphData* data = DataOf(graph);
    if (!data || !settings || !KnownAxis(axis))
        return FALSE;
    *settings = data->settings.Axis(axis);
    return TRUE;
}

void rve_GraphSetDispAttr(HWND graph, GraphText text, const GraphDispAttr* settings)
{
    Change(graph, [&](GraphData& data) {
        // Without settings, or for a text that the graph does not have, nothing is changed, though
        // the window is still redrawn.
        if (GraphDispAttr* attr = settings ? data.settings.Text(text) : nullptr)
            *attr = *settings;
    });
}

BOOL rve_GraphGetDispAttr(HWND graph, GraphText text, GraphDispAttr* settings)
{
    const GraphData* data = DataOf(graph);
    const GraphDispAttr* attr = data ? data->settings.Text(text) : nullptr;
    if (!attr || !settings)
        return FALSE;
    *settings = *attr;
    return TRUE;
}

BOOL rve_GraphIs3D(HWND graph)
{
    const GraphData* data = DataOf(graph);
    return data && data->settings.Is3D();
}

// Returns 0 when the range is set and 1 when it is refused. Both bounds are parsed and compared
// before either is stored, so a refused call leaves the old range as it was.
int rve_GraphSetAxisRange(HWND graph, GraphAxisKind axis, const wchar_t* minimum, const wchar_t* maximum)
{
    GraphData* data = DataOf(graph);
    if (!data || !KnownAxis(axis))
        return 1;
    GraphAxis& settings = data->settings.Axis(axis);
    if (ravelin::IsDateAxis(settings.dataType)) {
        const auto low = ravelin::ParseAxisDateTime(OrEmpty(minimum), settings.dataType);
        const auto high = ravelin::ParseAxisDateTime(OrEmpty(maximum), settings.dataType);
        // Tuples compare from the first member on, so the year decides before the month and so on
        // down to the microsecond.
        const auto key = [](const GraphDateTime& t) {
            return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.microsecond);
        };
        if (!low || !high || key(*low) >= key(*high))
            return 1;
        // The reference already points into this graph's data, so Change serves here only to store
        // the bounds and invalidate the window.
        Change(graph, [&](GraphData&) { settings.minimumDateTime = *low, settings.maximumDateTime = *high; });
        return 0;
    }
    const auto low = ravelin::ParseAxisNumber(OrEmpty(minimum));
    const auto high = ravelin::ParseAxisNumber(OrEmpty(maximum));
    // Equal bounds are refused too: "10" to "10" would leave a range without extent.
    if (!low || !high || *low >= *high)
        return 1;
    Change(graph, [&](GraphData&) { settings.minimumValue = *low, settings.maximumValue = *high; });
    return 0;
}

wchar_t* rve_GraphGetAxisMinText(HWND graph, GraphAxisKind axis)
{
    return BoundText(graph, axis, false);
}

wchar_t* rve_GraphGetAxisMaxText(HWND graph, GraphAxisKind axis)
{
    return BoundText(graph, axis, true);
}

int rve_GraphGetAutoTextSize(HWND graph, GraphText text)
{
    return AutoTextSize(text, ClientRect(graph));
}

BOOL rve_GraphCheckExpression(GraphText text, const wchar_t* expression, wchar_t* error, int size)
{
    const std::wstring_view typed = OrEmpty(expression);
    // Blank text means no display expression and is valid.
    if (Trim(typed).empty())
        return TRUE;
    std::wstring reason;
    const auto parsed = ravelin::Expression::Parse(typed, &reason);
    const GraphTextRow row = SampleRow(text);
    std::wstring unknown;
    // A valid expression must parse and may name only what the text object offers; it is not
    // evaluated here.
    if (parsed && parsed->NamesOnlyKnownColumns(row, &unknown))
        return TRUE;
    // Here the expression parsed but names something unknown, so the message lists the names
    // allowed. Otherwise reason still holds what the parser reported.
    if (parsed) {
        std::vector<std::wstring> names;
        for (int id = 1; !row.Column(id).IsNull(); ++id)
            names.push_back(row.NameOf(id));
        reason = FormatText(rve::text::GraphNameUnknown, unknown.c_str(), Join(names, L", ").c_str());
    }
    if (error && size > 0)
        CopyText(error, static_cast<size_t>(size), reason);
    return FALSE;
}

// Gives the Ravelin control that the graph stands in, or null when its parent is no such control.
// Each successful call holds one more access, which rve_GraphReleaseDataAccess gives back.
HWND rve_GraphGetDataObject(HWND graph)
{
    if (!DataOf(graph))
        return nullptr;
    const HWND parent = GetParent(graph);
    wchar_t name[32] = L"";
    GetClassNameW(parent, name, static_cast<int>(std::size(name)));
    GridControl* control = EqualsNoCase(name, kRavelinControlClass) ? GridControl::Of(parent) : nullptr;
    if (!control)
        return nullptr;
    control->HoldAccess();
    DataAccesses()[graph].push_back({control, false});
    return parent;
}

// On success an access is held just as by rve_GraphGetDataObject and has to be released in the
// same way; for an unknown text the context is set to null.
BOOL rve_GraphBeginExpression(HWND, HWND graph, HWND* context, GraphText text)
{
    if (!context)
        return FALSE;
    // Every text of the graph is written in the names of the rows that the graph presents.
    *context = GraphText::Title <= text && text <= GraphText::PieLabels ? rve_GraphGetDataObject(graph) : nullptr;
    return *context != nullptr;
}

int rve_GraphEndDataAccess(HWND graph)
{
    const auto found = DataAccesses().find(graph);
    if (found == DataAccesses().end())
        return -1;
    auto& accesses = found->second;
    // Ends the latest access still open. With two open, the first call returns 1, the second 0 and
    // a third -1, while both entries stay listed for release.
    const auto open = std::ranges::find(accesses | std::views::reverse, false, &DataAccess::ended);
    if (open == (accesses | std::views::reverse).end())
        return -1;
    open->ended = true;
    return static_cast<int>(std::ranges::count(accesses, false, &DataAccess::ended));
}

int rve_GraphReleaseDataAccess(HWND graph)
{
    // Keyed by the handle, so that an access outlives the graph's window as it does the control's.
    const auto found = DataAccesses().find(graph);
    if (found == DataAccesses().end())
        return -1;
    // The list is never empty here, since an entry is erased with its last access. The latest one
    // is released whether or not it was ended.
    GridControl* control = found->second.back().control;
    found->second.pop_back();
    if (found->second.empty())
        DataAccesses().erase(found);
    // Called last, once the list no longer holds the pointer.
    return GridControl::ReleaseAccess(control);
}

int rve_GraphAddSeries(HWND graph, const wchar_t* name)
{
    // Stays -1 when the handle is not a graph's, because Change then does not run the function.
    int number = -1;
    Change(graph, [&](GraphData& data) { number = data.AddSeries(OrEmpty(name)); });
    return number;
}

int rve_GraphAddCategory(HWND graph, const wchar_t* name)
{
    int number = -1;
    Change(graph, [&](GraphData& data) { number = data.AddCategory(OrEmpty(name)); });
    return number;
}

int rve_GraphAddData(HWND graph, int series, const wchar_t* category, double value)
{
    int number = -1;
    Change(graph, [&](GraphData& data) { number = data.AddData(series, OrEmpty(category), value); });
    return number;
}

void rve_GraphReset(HWND graph)
{
    // Removes series and categories but keeps type, axes, texts and colours, so that new data
    // appears in the same style.
    Change(graph, [](GraphData& data) {
        data.series.clear();
        data.categories.clear();
    });
}

int rve_GraphSeriesCount(HWND graph)
{
    const GraphData* data = DataOf(graph);
    return data ? static_cast<int>(data->series.size()) : -1;
}

int rve_GraphCategoryCount(HWND graph)
{
    const GraphData* data = DataOf(graph);
    return data ? static_cast<int>(data->categories.size()) : -1;
}

double rve_GraphGetData(HWND graph, int series, int category)
{
    const GraphData* data = DataOf(graph);
    // A missing value and a wrong handle both give 0, so the result alone does not tell them from
    // a stored 0.
    return data ? data->Value(series, category).value_or(0) : 0;
}

} // namespace kz
