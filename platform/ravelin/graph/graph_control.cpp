// The graph window: its settings and data, its drawing, and the exports that reach it.

#include <cmath>
#include <numbers>

#include "kz/ravelin/graph.h"
#include "platform/ravelin/graph/graph_data.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

using ravelin::GraphData;

constexpr int kMargin = 8;
constexpr int kWidestLegend = 110;
constexpr int kDepth = 8; // of a three-dimensional bar, in pixels
constexpr COLORREF kSeriesColors[] = {RGB(70, 110, 190),  RGB(220, 120, 50), RGB(90, 170, 90),  RGB(190, 70, 80),
                                      RGB(140, 100, 180), RGB(60, 170, 180), RGB(200, 180, 60), RGB(120, 120, 120)};

COLORREF SeriesColor(size_t index)
{
    return kSeriesColors[index % std::size(kSeriesColors)];
}

COLORREF Darker(COLORREF color)
{
    return RGB(GetRValue(color) * 3 / 4, GetGValue(color) * 3 / 4, GetBValue(color) * 3 / 4);
}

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

class Painter {
public:
    Painter(HDC dc, const GraphData& data, RECT client) : m_dc(dc), m_data(data), m_client(client) {}

    void Draw()
    {
        Fill(m_dc, m_client, GetSysColor(COLOR_WINDOW));
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, GetSysColor(COLOR_WINDOWTEXT));
        const SelectedObject font(m_dc, InterfaceFont());
        RECT plot = m_client;
        InflateRect(&plot, -kMargin, -kMargin);
        if (!m_data.title.empty()) {
            RECT title = plot;
            title.bottom = title.top + 18;
            DrawTextW(m_dc, m_data.title.c_str(), -1, &title,
                      DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            plot.top = title.bottom + 4;
        }
        plot = Legend(plot);
        if (m_data.type == GraphType::Pie)
            return Pie(plot);
        Axes(plot);
    }

private:
    // Takes the legend's place from the plot.
    RECT Legend(RECT plot)
    {
        if (m_data.legend == GraphLegend::None || m_data.series.empty())
            return plot;
        const bool beside = m_data.legend == GraphLegend::Left || m_data.legend == GraphLegend::Right;
        // A small graph gives its legend a third of its width at the most.
        const int legendWidth = std::min(kWidestLegend, static_cast<int>(plot.right - plot.left) / 3);
        RECT area = plot;
        const int rows =
            static_cast<int>(m_data.type == GraphType::Pie ? m_data.categories.size() : m_data.series.size());
        if (beside) {
            if (m_data.legend == GraphLegend::Left)
                area.right = (plot.left += legendWidth);
            else
                area.left = (plot.right -= legendWidth);
        } else if (m_data.legend == GraphLegend::Top) {
            area.bottom = (plot.top += 18);
        } else {
            area.top = (plot.bottom -= 18);
        }
        for (int i = 0; i < rows; ++i) {
            RECT key = beside ? RECT{area.left + 4, area.top + i * 18, area.left + 14, area.top + i * 18 + 10}
                              : RECT{area.left + i * legendWidth, area.top + 4, area.left + i * legendWidth + 10,
                                     area.top + 14};
            Fill(m_dc, key, SeriesColor(i));
            RECT label{key.right + 4, key.top - 3, key.right + legendWidth - 20, key.bottom + 4};
            const std::wstring& text = m_data.type == GraphType::Pie ? m_data.categories[i] : m_data.series[i].name;
            DrawTextW(m_dc, text.c_str(), -1, &label, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        return plot;
    }

    void Axes(RECT plot)
    {
        const auto [low, high] = m_data.Range();
        const auto [step, steps] = GraphData::Steps(low, high);
        const double bottom = std::floor(low / step) * step;
        const double top = bottom + step * std::max(steps, 1);
        plot.left += 48;
        plot.bottom -= 20;
        if (m_data.threeD)
            plot.top += kDepth, plot.right -= kDepth;
        const auto y = [&](double value) {
            return static_cast<int>(plot.bottom)
                   - static_cast<int>((value - bottom) / (top - bottom) * (plot.bottom - plot.top));
        };
        const UniquePen grid(CreatePen(PS_DOT, 1, GetSysColor(COLOR_3DSHADOW)));
        // Labels that would overlap in a low graph stand on every second, fifth ... line only.
        constexpr int kLabelHeight = 16;
        const int spacing = std::max(static_cast<int>(plot.bottom - plot.top) / std::max(steps, 1), 1);
        const int labelEvery = (kLabelHeight + spacing - 1) / spacing;
        for (int i = 0; i <= steps; ++i) {
            const double value = bottom + i * step;
            const SelectedObject pen(m_dc, grid.get());
            MoveToEx(m_dc, plot.left, y(value), nullptr);
            LineTo(m_dc, plot.right, y(value));
            if (i % labelEvery != 0)
                continue;
            RECT label{m_client.left, y(value) - 8, plot.left - 4, y(value) + 8};
            const std::wstring text = Format(L"%g", value);
            DrawTextW(m_dc, text.c_str(), -1, &label, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        }
        MoveToEx(m_dc, plot.left, plot.top, nullptr);
        LineTo(m_dc, plot.left, plot.bottom);
        LineTo(m_dc, plot.right, plot.bottom);

        const int categories = std::max(static_cast<int>(m_data.categories.size()), 1);
        const int slot = std::max(static_cast<int>(plot.right - plot.left) / categories, 1);
        for (int c = 0; c < static_cast<int>(m_data.categories.size()); ++c) {
            RECT label{plot.left + c * slot, plot.bottom + 2, plot.left + (c + 1) * slot, plot.bottom + 20};
            DrawTextW(m_dc, m_data.categories[c].c_str(), -1, &label, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
        const int series = static_cast<int>(m_data.series.size());
        const int zero = y(std::clamp(0.0, bottom, top));
        for (int s = 0; s < series; ++s) {
            POINT previous{};
            const UniquePen line(CreatePen(PS_SOLID, 2, SeriesColor(s)));
            for (int c = 0; c < static_cast<int>(m_data.categories.size()); ++c) {
                const std::optional<double> value = m_data.Value(s + 1, c + 1);
                if (!value)
                    continue;
                const int middle = plot.left + c * slot + slot / 2;
                if (m_data.type == GraphType::Line || m_data.type == GraphType::Scatter
                    || m_data.type == GraphType::Area) {
                    const POINT point{middle, y(*value)};
                    const SelectedObject pen(m_dc, line.get());
                    if (m_data.type == GraphType::Area) {
                        RECT column{middle - slot / 2, std::min<LONG>(point.y, zero), middle + slot / 2,
                                    std::max<LONG>(point.y, zero)};
                        Fill(m_dc, column, SeriesColor(s));
                    } else if (m_data.type == GraphType::Scatter || previous.x == 0) {
                        Ellipse(m_dc, point.x - 3, point.y - 3, point.x + 4, point.y + 4);
                    }
                    if (m_data.type == GraphType::Line && previous.x != 0) {
                        MoveToEx(m_dc, previous.x, previous.y, nullptr);
                        LineTo(m_dc, point.x, point.y);
                    }
                    previous = point;
                    continue;
                }
                // Bars of a category stand side by side, with the spacing as the gap between categories.
                const int gap = slot * std::clamp(m_data.spacing, 0, 300)
                                / (100 * (series + 1) + std::clamp(m_data.spacing, 0, 300));
                const int width = std::max((slot - gap) / std::max(series, 1), 1);
                const int left = plot.left + c * slot + gap / 2 + s * width;
                const RECT bar{left, std::min(y(*value), zero), left + width - 1, std::max(y(*value), zero)};
                Box(m_dc, bar, SeriesColor(s), m_data.threeD);
            }
        }
    }

    void Pie(RECT plot)
    {
        double total = 0;
        for (int c = 1; c <= static_cast<int>(m_data.categories.size()); ++c)
            total += std::max(m_data.Value(1, c).value_or(0), 0.0);
        const int size = std::min(plot.right - plot.left, plot.bottom - plot.top);
        if (total <= 0 || size <= 0)
            return;
        const POINT centre{(plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2};
        const int radius = size / 2;
        double angle = 0;
        for (int c = 1; c <= static_cast<int>(m_data.categories.size()); ++c) {
            const double share = std::max(m_data.Value(1, c).value_or(0), 0.0) / total;
            if (share <= 0)
                continue;
            const double end = angle + share * 2 * std::numbers::pi;
            const UniqueBrush brush(CreateSolidBrush(SeriesColor(c - 1)));
            const SelectedObject selected(m_dc, brush.get());
            Pie(m_dc, centre, radius, angle, end);
            angle = end;
        }
    }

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

    HDC m_dc;
    const GraphData& m_data;
    RECT m_client;
};

LRESULT CALLBACK GraphProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    GraphData* data = FromParam<GraphData>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: SetWindowLongPtrW(window, GWLP_USERDATA, AsParam(new GraphData)); break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete data;
        break;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SendMessageW(GetParent(window), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(window), message == WM_LBUTTONDOWN ? BN_CLICKED : BN_DOUBLECLICKED),
                     AsParam(window));
        return 0;
    case WM_PAINT:
        if (data) {
            const PaintDC dc(window);
            const RECT client = ClientRect(window);
            const UniqueDC memory(CreateCompatibleDC(dc));
            const UniqueBitmap bitmap(
                CreateCompatibleBitmap(dc, std::max<int>(client.right, 1), std::max<int>(client.bottom, 1)));
            const SelectedObject selected(memory.get(), bitmap.get());
            Painter(memory.get(), *data, client).Draw();
            BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

template <typename Edit>
void Change(HWND graph, Edit change)
{
    if (GraphData* data = DataOf(graph)) {
        change(*data);
        InvalidateRect(graph, nullptr, FALSE);
    }
}

} // namespace

HWND rve_GraphCreateControl(DWORD exStyle, DWORD style, int x, int y, int width, int height, HWND parent, UINT id)
{
    WNDCLASSW windowClass{
        .style = CS_DBLCLKS, .lpfnWndProc = GraphProc, .hInstance = ThisModule(), .lpszClassName = kRavelinGraphClass};
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&windowClass);
    return CreateWindowExW(exStyle, kRavelinGraphClass, L"", style, x, y, width, height, parent,
                           FromParam<HMENU__>(UINT_PTR{id}), ThisModule(), nullptr);
}

void rve_GraphSetType(HWND graph, GraphType type)
{
    const bool known = type >= GraphType::Area && type <= GraphType::Scatter;
    Change(graph, [&](GraphData& data) { data.type = known ? type : GraphType::Column; });
}

void rve_GraphSetTitle(HWND graph, const wchar_t* title)
{
    Change(graph, [&](GraphData& data) { data.title = OrEmpty(title); });
}

void rve_GraphSetRender(HWND graph, BOOL threeD)
{
    Change(graph, [&](GraphData& data) { data.threeD = threeD != 0; });
}

void rve_GraphSetLegend(HWND graph, GraphLegend legend)
{
    const bool known = legend >= GraphLegend::None && legend <= GraphLegend::Bottom;
    Change(graph, [&](GraphData& data) { data.legend = known ? legend : GraphLegend::None; });
}

void rve_GraphSetSpacing(HWND graph, int percent)
{
    Change(graph, [&](GraphData& data) { data.spacing = percent < 0 ? 100 : percent; });
}

int rve_GraphAddSeries(HWND graph, const wchar_t* name)
{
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
    return data ? data->Value(series, category).value_or(0) : 0;
}

} // namespace kz
