#pragma once

// Ravelin graphs (KZRVE170): a window of class "kzgraph170" that draws series of values over categories, with the
// settings of its axes and texts. The settings are records that the graph copies: the caller keeps its own.

#include "kz/base.h"
#include "kz/runtime/control_values.h"
#include "kz/runtime/units.h"

namespace kz {

inline constexpr wchar_t kRavelinGraphClass[] = L"kzgraph170";

// The numbers of the runtime's enumeration grGraphType.
enum class GraphType : int {
    AreaGraph,
    BarGraph,
    Bar3DGraph,
    Bar3DObjGraph,
    BarStackGraph,
    BarStack3DObjGraph,
    ColGraph,
    Col3DGraph,
    Col3DObjGraph,
    ColStackGraph,
    ColStack3DObjGraph,
    LineGraph,
    PieGraph,
    ScatterGraph,
    Pie3D,
    Area3D,
    Line3D,
};
inline constexpr int kGraphTypeCount = 17;

enum class GraphLegend : int { None, AtLeft, AtRight, AtTop, AtBottom };

// The axes, and the texts whose display attributes a graph keeps.
enum class GraphAxisKind : int { Series, Category, Value };
enum class GraphText : int {
    Title = 1,
    SeriesLabel,
    CategoryLabel,
    ValueLabel,
    SeriesText,
    CategoryText,
    ValueText,
    Legend,
    PieLabels,
};

enum class AxisDataType : int { Default, Text, Double, DateTime, Date, Time };
// LineStyle: 5 draws nothing.
enum class GraphLine : int { Continuous, Dash, Dot, DashDot, DashDotDot, Transparent };
enum class GraphScale : int { Linear, Log10, LogE };
enum class GraphScaleValue : int { Actual, Cumulative, Percentage, CumulativePercent };
enum class GraphTic : int { None, Inside, Outside, Straddle };
enum class GraphTextAlignment : int { Left, Center, Right, Automatic = 4 };

inline bool IsPieGraph(GraphType type)
{
    return type == GraphType::PieGraph || type == GraphType::Pie3D;
}

// The types that can be drawn in true three dimensions, when Render3D is set.
inline bool CanRender3D(GraphType type)
{
    return type == GraphType::Bar3DGraph || type == GraphType::Col3DGraph || type == GraphType::Pie3D
           || type == GraphType::Area3D || type == GraphType::Line3D;
}

// The types drawn with depth, with or without Render3D.
inline bool HasDepth(GraphType type)
{
    switch (type) {
    case GraphType::Bar3DGraph:
    case GraphType::Bar3DObjGraph:
    case GraphType::BarStack3DObjGraph:
    case GraphType::Col3DGraph:
    case GraphType::Col3DObjGraph:
    case GraphType::ColStack3DObjGraph:
    case GraphType::Pie3D:
    case GraphType::Area3D:
    case GraphType::Line3D: return true;
    default: return false;
    }
}

// A date, a time of day, or both; a part that is not there is all zeros with `hasDate` or `hasTime` false.
struct GraphDateTime {
    bool hasDate = false;
    int year = 1900;
    int month = 1;
    int day = 1;
    bool hasTime = false;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;
    bool operator==(const GraphDateTime&) const = default;
};

// How one text of a graph is drawn. The font's height is the runtime's TextSize: points, negated.
struct GraphFont : LOGFONTW {
    bool operator==(const GraphFont& other) const { return memcmp(this, &other, sizeof other) == 0; }
};

struct GraphDispAttr {
    RuntimeColor textColor = color::WindowText;
    RuntimeColor backColor = color::Transparent;
    int fillPattern = 0;
    bool autoSize = true;
    GraphTextAlignment alignment = GraphTextAlignment::Center;
    GraphFont font = DefaultFont();
    ControlText format;
    ControlText displayExpression;
    bool operator==(const GraphDispAttr&) const = default;

    static GraphFont DefaultFont()
    {
        GraphFont font{};
        font.lfHeight = -8;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        wcscpy_s(font.lfFaceName, L"Tahoma");
        return font;
    }
};

struct GraphAxis {
    ControlText label;
    bool autoScale = true;
    double minimumValue = 0;
    double maximumValue = 0;
    double roundTo = 0;
    int roundToUnit = 0;
    int majorDivisions = 0;
    int minorDivisions = 0;
    GraphScaleValue scaleValue = GraphScaleValue::Actual;
    GraphScale scaleType = GraphScale::Linear;
    GraphLine frame = GraphLine::Continuous;
    GraphLine primaryLine = GraphLine::Continuous;
    GraphLine secondaryLine = GraphLine::Transparent;
    GraphLine majorGridLine = GraphLine::Transparent;
    GraphLine minorGridLine = GraphLine::Transparent;
    GraphLine dropLines = GraphLine::Transparent;
    GraphLine originLine = GraphLine::Continuous;
    GraphTic majorTic = GraphTic::Outside;
    GraphTic minorTic = GraphTic::None;
    bool shadeBackEdge = false;
    GraphDispAttr text;  // the values along the axis
    GraphDispAttr title; // the axis label
    AxisDataType dataType = AxisDataType::Default;
    int displayEveryNLabels = 0;
    GraphDateTime minimumDateTime;
    GraphDateTime maximumDateTime;
    bool operator==(const GraphAxis&) const = default;
};

// Everything a graph draws by but its data.
struct GraphSettings {
    GraphType type = GraphType::ColGraph;
    ControlText title;
    GraphLegend legend = GraphLegend::AtBottom;
    bool render3D = false;
    bool plotNullData = false;
    bool focusRectangle = false;
    int overlapPercent = 0;
    int spacing = 100; // the gap between groups of bars, in percent of a bar; below 0 the usual gap
    int elevation = 20;
    int rotation = -20;
    int perspective = 2;
    int depth = 100;
    int seriesSort = 1;
    int categorySort = 1;
    RuntimeColor textColor = color::WindowText;
    RuntimeColor backColor = color::Window;
    RuntimeColor shadeColor = RGB(128, 128, 128);
    GraphAxis axes[3]; // by GraphAxisKind
    GraphDispAttr titleText;
    GraphDispAttr legendText;
    GraphDispAttr pieText;
    bool operator==(const GraphSettings&) const = default;

    GraphAxis& Axis(GraphAxisKind kind) { return axes[static_cast<int>(kind)]; }
    const GraphAxis& Axis(GraphAxisKind kind) const { return axes[static_cast<int>(kind)]; }
    // Null for a number that names no text.
    GraphDispAttr* Text(GraphText text);
    const GraphDispAttr* Text(GraphText text) const { return const_cast<GraphSettings*>(this)->Text(text); }
    // Drawn in true three dimensions.
    bool Is3D() const { return render3D && CanRender3D(type); }
};

inline GraphDispAttr* GraphSettings::Text(GraphText text)
{
    switch (text) {
    case GraphText::Title: return &titleText;
    case GraphText::Legend: return &legendText;
    case GraphText::PieLabels: return &pieText;
    case GraphText::SeriesLabel: return &axes[0].title;
    case GraphText::CategoryLabel: return &axes[1].title;
    case GraphText::ValueLabel: return &axes[2].title;
    case GraphText::SeriesText: return &axes[0].text;
    case GraphText::CategoryText: return &axes[1].text;
    case GraphText::ValueText: return &axes[2].text;
    default: return nullptr;
    }
}

// Null when the window cannot be made.
KZ_API HWND rve_GraphCreateControl(DWORD exStyle, DWORD style, int x, int y, int width, int height, HWND parent,
                                   UINT id);

// The whole of the settings, which redraw the graph. An unknown type draws columns. False for a window that is no
// graph.
KZ_API BOOL rve_GraphSetSettings(HWND graph, const GraphSettings* settings);
KZ_API BOOL rve_GraphGetSettings(HWND graph, GraphSettings* settings);
// One part of them.
KZ_API void rve_GraphSetType(HWND graph, GraphType type);
KZ_API void rve_GraphSetTitle(HWND graph, const wchar_t* title);
KZ_API void rve_GraphSetRender3D(HWND graph, BOOL threeD);
KZ_API void rve_GraphSetLegend(HWND graph, GraphLegend legend);
KZ_API void rve_GraphSetSpacing(HWND graph, int percent);
KZ_API void rve_GraphSetTextColor(HWND graph, RuntimeColor color);
KZ_API void rve_GraphSetBackColor(HWND graph, RuntimeColor color);
KZ_API void rve_GraphSetShadeColor(HWND graph, RuntimeColor color);
// The same for a colour that alone has changed: the graph is repainted with it at once.
KZ_API void rve_GraphUpdateTextColor(HWND graph, RuntimeColor color);
KZ_API void rve_GraphUpdateBackColor(HWND graph, RuntimeColor color);
KZ_API void rve_GraphSetAxis(HWND graph, GraphAxisKind axis, const GraphAxis* settings);
KZ_API BOOL rve_GraphGetAxis(HWND graph, GraphAxisKind axis, GraphAxis* settings);
KZ_API void rve_GraphSetDispAttr(HWND graph, GraphText text, const GraphDispAttr* settings);
KZ_API BOOL rve_GraphGetDispAttr(HWND graph, GraphText text, GraphDispAttr* settings);
KZ_API BOOL rve_GraphIs3D(HWND graph);

// The bounds of a fixed scale as they are typed: numbers, or dates and times for such an axis. Nonzero, and nothing
// changed, when either is no value of the axis's type or the minimum is not below the maximum.
KZ_API int rve_GraphSetAxisRange(HWND graph, GraphAxisKind axis, const wchar_t* minimum, const wchar_t* maximum);
// The bound as it is typed; empty when the graph has none. Free it with rve_FreeString.
KZ_API wchar_t* rve_GraphGetAxisMinText(HWND graph, GraphAxisKind axis);
KZ_API wchar_t* rve_GraphGetAxisMaxText(HWND graph, GraphAxisKind axis);
// The size, as a TextSize, at which a text with AutoSize is drawn in the graph's present size.
KZ_API int rve_GraphGetAutoTextSize(HWND graph, GraphText text);
// Whether a display expression of the text object reads only what the text shows (docs/ravelin-objects.md); an
// empty one does. FALSE with the reason in `error` when it does not.
KZ_API BOOL rve_GraphCheckExpression(GraphText text, const wchar_t* expression, wchar_t* error, int size);

// The Ravelin control whose rows the graph presents, when it lies in one; a graph on a window has none (null).
// A control given out is a data access held on it: the control keeps its rows and definition, even when its window
// is destroyed, until the access is ended and released (rve_GraphEndDataAccess, then rve_GraphReleaseDataAccess).
KZ_API HWND rve_GraphGetDataObject(HWND graph);
// The context in which an expression of the text object is written: the graph's data object, held as by
// rve_GraphGetDataObject and given back in the same way. FALSE, with a null context and nothing held, when the
// graph has none. `owner` is the window that asks.
KZ_API BOOL rve_GraphBeginExpression(HWND owner, HWND graph, HWND* context, GraphText text);
// Ends the graph's latest use of its data object: the uses still open, -1 when none was.
KZ_API int rve_GraphEndDataAccess(HWND graph);
// Gives the latest access back (ending it first when it is still open) and frees the context it handed out: the
// accesses still held on the control, -1 when the graph held none.
KZ_API int rve_GraphReleaseDataAccess(HWND graph);

// One use of a graph's data object or of an expression context, ended and released when it goes.
class GraphDataAccess {
public:
    explicit GraphDataAccess(HWND graph) : m_graph(graph), m_object(rve_GraphGetDataObject(graph)) {}
    GraphDataAccess(HWND owner, HWND graph, GraphText text) : m_graph(graph)
    {
        rve_GraphBeginExpression(owner, graph, &m_object, text);
    }
    GraphDataAccess(const GraphDataAccess&) = delete;
    GraphDataAccess& operator=(const GraphDataAccess&) = delete;
    ~GraphDataAccess()
    {
        if (m_object) {
            rve_GraphEndDataAccess(m_graph);
            rve_GraphReleaseDataAccess(m_graph);
        }
    }
    // The data object or context; null when the graph has none.
    HWND Object() const { return m_object; }

private:
    HWND m_graph;
    HWND m_object = nullptr;
};

// Series and categories count from 1; adding a name that is there gives its number. 0 or -1 when it fails.
KZ_API int rve_GraphAddSeries(HWND graph, const wchar_t* name);
KZ_API int rve_GraphAddCategory(HWND graph, const wchar_t* name);
// The value of a series at a category, which is added when it is new; the series' number, or -1.
KZ_API int rve_GraphAddData(HWND graph, int series, const wchar_t* category, double value);
KZ_API void rve_GraphReset(HWND graph);
KZ_API int rve_GraphSeriesCount(HWND graph);
KZ_API int rve_GraphCategoryCount(HWND graph);
// 0 for a series or category that is not there.
KZ_API double rve_GraphGetData(HWND graph, int series, int category);

} // namespace kz
