/*
 * Keeps a graph's settings, its window and its rows in the properties view in step. The rows show
 * one axis and one text at a time, chosen by m_axis and m_text, and the refresh methods fit them
 * to the graph type. A user's edit passes through TypedValue and SetStoredValue into the settings,
 * is recorded for undo and ends in Redraw. Values travel as strings, so undo can reuse
 * SetStoredValue. While rows are written by the code, m_showing keeps those writes from counting
 * as edits. AddExtraProperties must supply the list first.
 */
#include "painters/designobjects/graph.h"

#include <cwchar>

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/scripts.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/message_boxes.h"
#include "painters/designobjects/graph_source.h"
#include "painters/designobjects/ravelin_rules.h"
#include "painters/designobjects/resources.h"
#include "painters/designobjects/value_undo.h"
#include "painters/surface/surface_context.h"
#include "support/handles.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

// Indexed by CDS_Graph::Row, so the names must stand in the order of that enum. The assertion
// below compares just the counts and would not notice two names that changed places.
constexpr const wchar_t* kRowNames[] = {
    L"Axis",
    L"Label",
    L"AutoScale",
    L"DataType",
    L"RoundTo",
    L"RoundToUnit",
    L"MinimumValue",
    L"MaximumValue",
    L"ScaleType",
    L"MajorDivisions",
    L"MajorTic",
    L"MajorGridLine",
    L"DropLines",
    L"DisplayEveryNLabels",
    L"ShadeBackEdge",
    L"MinorDivisions",
    L"MinorTic",
    L"MinorGridLine",
    L"PrimaryLine",
    L"SecondaryLine",
    L"OriginLine",
    L"Frame",
    L"TextObject",
    L"FaceName",
    L"TextSize",
    L"Weight",
    L"Italic",
    L"UnderLine",
    L"TextObjectTextColor",
    L"TextObjectBackColor",
    L"Escapement",
    L"FontCharSet",
    L"FontPitch",
    L"FontFamily",
    L"Alignment",
    L"DisplayExpression",
    L"AutoSize",
    L"Format",
};
static_assert(std::size(kRowNames) == CDS_Graph::RowCount);

// The control's own properties whose rows the graph enables and disables.
constexpr const wchar_t* kOverlapRow = L"OverlapPercent";

constexpr ControlClass kGraphClass{
    .presets = has::Input,
    .traits = trait::Framed | trait::ToolbarBorder,
    // A graph that is partly transparent shows what lies behind it.
    .fade = Fade::OverParent,
    .dialogUnits = {110, 90},
    .colors = ColorKind::Input,
};

using CKZWS_UndoGraph = CKZWS_UndoValue<CDS_Graph::Change>;

using Row = CDS_Graph::Row;

// The form in which a row exchanges its value with the view.
enum class Shown { Text, Number, Flag };

// Two rows differ from what they store. The weight is a flag: it shows whether the font is bold
// and stores FW_BOLD or 0. The text size is a text, because it is converted to and from a signed
// height. Rows not listed are numbers.
Shown ShownAs(Row row)
{
    switch (row) {
    case Row::LabelRow:
    case Row::RoundToRow:
    case Row::MinimumValueRow:
    case Row::MaximumValueRow:
    case Row::FaceNameRow:
    case Row::DisplayExpressionRow:
    case Row::FormatRow:
    case Row::TextSizeRow: return Shown::Text;
    case Row::AutoScaleRow:
    case Row::ShadeBackEdgeRow:
    case Row::WeightRow:
    case Row::ItalicRow:
    case Row::UnderLineRow:
    case Row::AutoSizeRow: return Shown::Flag;
    default: return Shown::Number;
    }
}

// Relies on the order of the enum: the rows of an axis lie strictly between the two rows that
// choose the axis and the text.
bool IsAxisRow(Row row)
{
    return row > Row::AxisRow && row < Row::TextObjectRow;
}

std::wstring Whole(long long value)
{
    return Format(L"%lld", value);
}

// The text must be a number to its end: " 12 " gives 12, while "12pt" and an empty text give
// nothing. A number beyond the range of long long comes back as its nearest limit.
std::optional<long long> ReadWhole(const std::wstring& text)
{
    const std::wstring trimmed(Trim(text));
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(trimmed.c_str(), &end, 10);
    return !trimmed.empty() && end && *end == 0 ? std::optional(value) : std::nullopt;
}

// Holds to the same rule as ReadWhole. wcstod also takes forms such as "1e3", and its decimal
// point follows the C locale.
std::optional<double> ReadNumber(const std::wstring& text)
{
    const std::wstring trimmed(Trim(text));
    wchar_t* end = nullptr;
    const double value = std::wcstod(trimmed.c_str(), &end);
    return !trimmed.empty() && end && *end == 0 ? std::optional(value) : std::nullopt;
}

template <class T>
T& Pick(GraphSettings& settings, GraphAxisKind axis, T GraphAxis::*member)
{
    return settings.Axis(axis).*member;
}

// Returns either end of the axis, by the last argument. The graph's text is copied into the string
// before it is released with rve_FreeString.
std::wstring AxisMinText(HWND graph, GraphAxisKind axis, bool maximum)
{
    wchar_t* text = maximum ? rve_GraphGetAxisMaxText(graph, axis) : rve_GraphGetAxisMinText(graph, axis);
    std::wstring value = OrEmpty(text);
    rve_FreeString(text);
    return value;
}

} // namespace

CDS_Graph::CDS_Graph(IKZ_ServiceTable* services) : CDS_DragObject(services, systype::Graph, kGraphClass) {}

HRESULT CDS_Graph::CreateControl(HWND parent)
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::CreateControl(parent));
    const HWND graph = ControlWindow();
    // Having no window counts as success; there is just nothing to give sample data to.
    if (!graph)
        return S_OK;
    // Its data comes only at run time: at design time it draws sample series.
    constexpr const wchar_t* kCategories[] = {L"A", L"B", L"C", L"D"};
    for (int series = 1; series <= 2; ++series) {
        const int number = rve_GraphAddSeries(graph, Format(L"Series %d", series).c_str());
        // The remainder keeps the samples between 10 and 22, and the series number shifts them so
        // that the two series differ. Series 1 gets 15, 22, 16 and 10.
        for (int category = 0; category < static_cast<int>(std::size(kCategories)); ++category)
            rve_GraphAddData(graph, number, kCategories[category], 10 + ((category * 7 + series * 5) % 13));
    }
    return S_OK;
}

HRESULT CDS_Graph::ApplyStyle(const ControlSettings& previous)
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::ApplyStyle(previous));
    // The base has applied the common settings; the graph's window is then refreshed from the
    // record.
    if (ControlWindow())
        vm_ControlRefresh(Host(), m_pRecord);
    return S_OK;
}

// The settings of the axes and texts are in the class's create event, which a reopened graph reads back. An
// inherited graph's event holds only what differs from its ancestor's, so the events are read from the furthest
// ancestor on; the chain ends at the system's graph class.
HRESULT CDS_Graph::ReadStyle(ControlRecord* record)
{
    m_style |= 0x320;
    KZ_RETURN_IF_FAILED(CDS_DragObject::ReadStyle(record));
    GraphSettings& settings = record->Block<GraphBlock>().settings;
    // The axes and texts go back to their defaults before the events are read, because a line that
    // is absent from an event changes nothing and would leave the value of an earlier read. The
    // other settings are not reset here.
    const GraphSettings defaults;
    std::ranges::copy(defaults.axes, settings.axes);
    settings.titleText = defaults.titleText;
    settings.legendText = defaults.legendText;
    settings.pieText = defaults.pieText;
    // Bounds the walk, so that it ends even if the ancestry never reaches a system class.
    constexpr int kDeepest = 64;
    std::vector<ClassHandle> chain;
    for (ClassHandle type = m_hClass; type && !type.IsSystem() && chain.size() < kDeepest;
         type = vm_ClassGetAncestor(m_pSession, type))
        chain.push_back(type);
    // The events write over the same settings one after the other: if an ancestor sets an axis
    // label and the graph's own event sets another, the graph's own remains. A class without a
    // create event adds nothing.
    for (auto type = chain.rbegin(); type != chain.rend(); ++type) {
        const ScriptIndex create = vm_ScriptFindByName(m_pSession, *type, L"create");
        if (create != kNoScript)
            ReadGraphCreateLines(OrEmpty(vm_ScriptGetSource(m_pSession, *type, create)), settings);
    }
    return S_OK;
}

// The settings that the graph's own are set against when its create event is written: those of its
// ancestor, or the defaults if the ancestor is absent, is no graph or has no record.
GraphSettings CDS_Graph::Reference() const
{
    if (const auto* ancestor = dynamic_cast<const CDS_Graph*>(m_pAncestorObject); ancestor && ancestor->m_pRecord)
        return ancestor->Settings();
    return {};
}

HRESULT CDS_Graph::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    for (const InternedName off : {name::FocusRectangle, name::Render3D, name::PlotNullData})
        SetBoolProperty(off, false);
    SetIntProperty(name::GraphType, static_cast<int>(GraphType::ColGraph));
    SetShortProperty(name::OverlapPercent, 0);
    // Setting this property also stores 100 in the graph's settings, so the assignment of -1 at
    // the end has to stay behind it.
    SetShortProperty(name::Spacing, 100);
    SetShortProperty(name::Elevation, 20);
    SetShortProperty(name::Rotation, -20);
    SetShortProperty(name::Perspective, 2);
    SetShortProperty(name::Depth, 100);
    SetIntProperty(name::SeriesSort, 1);
    SetIntProperty(name::CategorySort, 1);
    SetIntProperty(name::Legend, static_cast<int>(GraphLegend::AtBottom));
    SetStringProperty(name::Title, LoadText(text::GraphNoTitle));
    // A new graph's window is made with the spacing of -1, which draws the usual gap, whatever the property says.
    Settings().spacing = -1;
    return S_OK;
}

// Properties fall into three groups. Those marked as handled go into the graph's settings and do
// not reach the base; the two colours and the title go to the base and to the graph; anything else
// is the base's alone.
HRESULT CDS_Graph::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    GraphSettings& settings = Settings();
    // The table holds pointers into this object's settings, so it is built on each call and must
    // not be made static.
    const struct {
        InternedName name;
        int* field;
    } kNumbers[] = {
        {name::OverlapPercent, &settings.overlapPercent}, {name::Spacing, &settings.spacing},
        {name::Elevation, &settings.elevation},           {name::Rotation, &settings.rotation},
        {name::Perspective, &settings.perspective},       {name::Depth, &settings.depth},
        {name::SeriesSort, &settings.seriesSort},         {name::CategorySort, &settings.categorySort},
    };
    bool handled = false;
    for (const auto& [propertyName, field] : kNumbers) {
        if (NameEquals(property, propertyName)) {
            *field = GetShort(variable);
            handled = true;
        }
    }
    if (NameEquals(property, name::GraphType)) {
        settings.type = static_cast<GraphType>(GetLong(variable));
        handled = true;
    } else if (NameEquals(property, name::Legend)) {
        settings.legend = static_cast<GraphLegend>(GetLong(variable));
        handled = true;
    } else if (NameEquals(property, name::Render3D)) {
        settings.render3D = GetFlag(variable);
        handled = true;
    } else if (NameEquals(property, name::PlotNullData)) {
        settings.plotNullData = GetFlag(variable);
        handled = true;
    } else if (NameEquals(property, name::FocusRectangle)) {
        settings.focusRectangle = GetFlag(variable);
        handled = true;
    } else if (NameIsAnyOf(property, {name::TextColor, name::BackColor})) {
        // The record takes the colour; the graph alone is told of it and repainted.
        const HRESULT result = CDS_DragObject::OnPropertyChanged(variable, property);
        // Comes after the base's call, since the colours are read back from the record that the
        // base has just updated.
        if (const HWND graph = ControlWindow()) {
            if (NameEquals(property, name::TextColor))
                rve_GraphUpdateTextColor(graph, m_pRecord->textColor);
            else
                rve_GraphUpdateBackColor(graph, m_pRecord->backColor);
            InvalidateRect(graph, nullptr, FALSE);
        }
        return result;
    } else if (NameEquals(property, name::ShadeColor)) {
        settings.shadeColor = static_cast<RuntimeColor>(GetLong(variable));
        handled = true;
    } else if (NameEquals(property, name::Title)) {
        // The control's text is the base's; the graph draws the title of its settings.
        settings.title = GetText(variable).c_str();
        const HRESULT result = CDS_DragObject::OnPropertyChanged(variable, property);
        Redraw();
        return result;
    }
    if (!handled)
        return CDS_DragObject::OnPropertyChanged(variable, property);
    Redraw();
    // The type and the 3D setting decide which rows apply, so all are refreshed, provided that the
    // view still shows this graph.
    if (NameIsAnyOf(property, {name::GraphType, name::Render3D}) && Shown())
        RefreshAll();
    return S_OK;
}

// The rows -----------------------------------------------------------------------------------------------------

const wchar_t* CDS_Graph::RowName(Row row) const
{
    return kRowNames[row];
}

IKZ_PropertyItem* CDS_Graph::Item(Row row) const
{
    return m_rows.Row(RowName(row));
}

bool CDS_Graph::AddRow(Row row, TextId descriptor)
{
    // The font rows of one object belong together.
    const std::wstring described =
        LoadText(descriptor) + Format(L"\tFontSet=%lld", static_cast<long long>(reinterpret_cast<INT_PTR>(this)));
    // At most 1024 characters are passed on. The object's address serves as the number of the font
    // set, which makes it differ between graphs that exist at the same time.
    return m_rows.AddDescribed(*m_list.Get(), RowName(row), described.substr(0, 1024).c_str());
}

// m_descriptors remembers what a row was made from, so asking for the same descriptor again
// returns at once. The list must be there; the callers test for it.
void CDS_Graph::RebuildRow(Row row, TextId descriptor)
{
    // A row is made again only when its choices change: the view loses its place in the rows each time.
    if (std::exchange(m_descriptors[row], descriptor) == descriptor)
        return;
    // Removing and adding a row happens under the flag, so that a change reported meanwhile is not
    // taken for the user's.
    const ScopedValue showing(m_showing, true);
    m_list->RemoveProperty(RowName(row));
    AddRow(row, descriptor);
}

// Having a list does not prove that it still holds this graph's rows. The overlap row is therefore
// looked up by name and compared with the one found when the rows were added: the same item means
// that the view is still this graph's.
bool CDS_Graph::Shown() const
{
    ComPtr<IKZ_PropertyItem> overlap;
    return m_list && m_rows.Row(kOverlapRow) && SUCCEEDED(m_list->FindProperty(kOverlapRow, &overlap))
           && overlap.Get() == m_rows.Row(kOverlapRow);
}

void CDS_Graph::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_DragObject::AddExtraProperties(list, several);
    // The state of the former view is dropped before the test for several objects. m_list then
    // stays null, and the refresh methods that test it return at once.
    m_rows.Clear();
    m_list = nullptr;
    m_axisGroupShown = true;
    if (several)
        return;
    m_list = &list;
    for (int row = 0; row < RowCount; ++row) {
        // The descriptors are consecutive text ids in the order of the rows: row 2 takes
        // GraphAxisRow + 2. A row inserted into the enum therefore needs its name and its text at
        // the same place.
        m_descriptors[row] = text::GraphAxisRow + row;
        AddRow(static_cast<Row>(row), m_descriptors[row]);
    }
    // Rows that the graph did not add itself but enables and disables in RefreshAll. The overlap
    // row is also the one by which Shown recognises its view.
    m_rows.Find(list, {kOverlapRow, L"Spacing", L"Elevation", L"Rotation", L"Perspective", L"Depth", L"PlotNullData",
                       L"Legend", L"Render3D"});
    m_axis = GraphAxisKind::Category;
    m_text = GraphText::Title;
    RefreshAll();
}

void CDS_Graph::RefreshAll()
{
    if (!m_list)
        return;
    // Drawing stays off until the last line. Nothing in between returns, so it is turned on again;
    // an early return added here would leave the view frozen.
    m_list->SetRedraw(FALSE);
    const GraphSettings& settings = Settings();
    const GraphType type = settings.type;
    const bool pie = IsPieGraph(type);
    const bool threeD = settings.Is3D();
    const auto among = [&](std::initializer_list<GraphType> types) {
        return std::ranges::find(types, type) != types.end();
    };
    // Without a window the count is 0, so the legend is then enabled for a pie graph alone.
    const int seriesCount = ControlWindow() ? rve_GraphSeriesCount(ControlWindow()) : 0;
    m_rows.Enable(L"Legend", pie || seriesCount > 1);
    m_rows.Enable(L"Spacing",
                  !among({GraphType::AreaGraph, GraphType::LineGraph, GraphType::PieGraph, GraphType::ScatterGraph}));
    m_rows.Enable(kOverlapRow, among({GraphType::BarGraph, GraphType::ColGraph}));
    m_rows.Enable(L"PlotNullData", type == GraphType::LineGraph);
    m_rows.Enable({L"Elevation", L"Rotation", L"Perspective", L"Depth"}, threeD);
    m_rows.Enable(L"Render3D", CanRender3D(type));

    // The flag remembers whether the group is visible, so the view is told only when that changes:
    // on the way into a pie graph and on the way out.
    if (pie && m_axisGroupShown)
        m_list->ShowGroup(LoadText(text::GraphAxisGroup).c_str(), FALSE);
    if (pie) {
        m_axisGroupShown = false;
    } else {
        if (!m_axisGroupShown)
            m_list->ShowGroup(LoadText(text::GraphAxisGroup).c_str(), TRUE);
        m_axisGroupShown = true;
        if (const auto choices = QueryAs<IKZ_PropertyChoices>(Item(Row::AxisRow))) {
            const std::wstring series = LoadText(text::GraphSeriesChoice);
            // Removed first and added again if it applies, so that repeated refreshes do not pile
            // up the same choice.
            choices->RemoveEntry(series.c_str());
            if (threeD)
                choices->AddEntry(series.c_str(), FALSE);
        }
        // The series axis can be selected only in a 3D graph. When the graph becomes flat, the
        // selection returns to the category axis before any row is filled.
        if (m_axis == GraphAxisKind::Series && !threeD)
            m_axis = GraphAxisKind::Category;
        ShowRow(Row::AxisRow);
    }
    RefreshAxisRows();

    // A pie graph offers other text objects, so the row that chooses them is made again when the
    // graph changes to or from a pie.
    RebuildRow(Row::TextObjectRow, pie ? text::GraphPieTextObjects : text::GraphAxisRow + Row::TextObjectRow);
    // A pie graph has a title, a legend and pie labels; other graphs have everything but the pie
    // labels. If pie labels are selected and the graph becomes a column graph, the selection goes
    // back to the title.
    const bool textFits =
        pie ? (m_text == GraphText::Title || m_text == GraphText::Legend || m_text == GraphText::PieLabels)
            : m_text != GraphText::PieLabels;
    if (!textFits)
        m_text = GraphText::Title;
    ShowRow(Row::TextObjectRow);
    RefreshTextRows();
    m_list->SetRedraw(TRUE);
}

void CDS_Graph::RefreshAxisRows()
{
    if (!m_list || IsPieGraph(Settings().type))
        return;
    const GraphSettings& settings = Settings();
    const GraphAxis& axis = settings.Axis(m_axis);
    const bool scatter = settings.type == GraphType::ScatterGraph;
    // Text is offered for the series axis, and for the category axis unless the graph is a scatter
    // graph. It is not offered for the value axis.
    if (const auto choices = QueryAs<IKZ_PropertyChoices>(Item(Row::DataTypeRow))) {
        const std::wstring textChoice = LoadText(text::GraphTextChoice);
        choices->RemoveEntry(textChoice.c_str());
        if (m_axis == GraphAxisKind::Series || (m_axis == GraphAxisKind::Category && !scatter))
            choices->AddEntry(textChoice.c_str(), FALSE);
    }
    // The units to round to depend on the type of the axis's values.
    constexpr TextId kUnits[] = {text::GraphAxisRow + Row::RoundToUnitRow,
                                 text::GraphAxisRow + Row::RoundToUnitRow,
                                 text::GraphRoundToNumber,
                                 text::GraphRoundToDateTime,
                                 text::GraphRoundToDate,
                                 text::GraphRoundToTime};
    const auto type = static_cast<size_t>(axis.dataType);
    // The data type is the index into the units. A type outside the table, a negative one included
    // since it wraps round as size_t, takes the first entry.
    RebuildRow(Row::RoundToUnitRow, type < std::size(kUnits) ? kUnits[type] : kUnits[0]);
    // Runs after the unit row may have been made again, because a new row does not show the stored
    // value yet.
    for (int row = Row::LabelRow; row < Row::TextObjectRow; ++row)
        ShowRow(static_cast<Row>(row));
    // Numbers round to a number only.
    if (axis.dataType == AxisDataType::Double)
        m_rows.SetText(RowName(Row::RoundToUnitRow), L"8");
    // Has to be last: for an axis that scales itself it empties the minimum and maximum rows,
    // which the loop has just filled.
    EnableAxisRows();
}

void CDS_Graph::EnableAxisRows()
{
    const GraphSettings& settings = Settings();
    const GraphAxis& axis = settings.Axis(m_axis);
    const GraphType type = settings.type;
    const bool scatter = type == GraphType::ScatterGraph;
    const bool threeD = settings.Is3D();
    // A pie graph has no axis rows in view, and a flat graph has no series axis to set.
    if (IsPieGraph(type) || (m_axis == GraphAxisKind::Series && !threeD))
        return;
    const auto enable = [&](Row row, bool on) {
        if (IKZ_PropertyItem* item = Item(row))
            item->Enable(on);
    };
    // The four rows that depend on scaling start disabled; the branches below enable just those
    // that apply.
    for (const Row row : {Row::RoundToRow, Row::RoundToUnitRow, Row::MinimumValueRow, Row::MaximumValueRow})
        enable(row, false);
    const bool scaled = m_axis == GraphAxisKind::Value || (m_axis == GraphAxisKind::Category && scatter);
    // An axis that scales itself takes a rounding, with a unit unless its values are Text or
    // Double, and its range is shown empty. With automatic scaling off, the range can be typed and
    // the rounding cannot.
    if (scaled && axis.autoScale) {
        const bool units = axis.dataType != AxisDataType::Text && axis.dataType != AxisDataType::Double;
        enable(Row::RoundToRow, true);
        enable(Row::RoundToUnitRow, units);
        m_rows.SetText(RowName(Row::MinimumValueRow), L"");
        m_rows.SetText(RowName(Row::MaximumValueRow), L"");
    } else if (scaled) {
        enable(Row::MinimumValueRow, true);
        enable(Row::MaximumValueRow, true);
    }
    enable(Row::DataTypeRow, m_axis == GraphAxisKind::Category || m_axis == GraphAxisKind::Value);
    // In a scatter graph the scale rows are enabled for the category axis as well as for the value
    // axis.
    const bool scaleRows = m_axis == GraphAxisKind::Value || scatter;
    for (const Row row : {Row::AutoScaleRow, Row::ScaleTypeRow, Row::MajorDivisionsRow, Row::MinorDivisionsRow,
                          Row::MinorTicRow, Row::MinorGridLineRow, Row::OriginLineRow})
        enable(row, scaleRows);
    const bool dropLines = type == GraphType::AreaGraph || type == GraphType::LineGraph || scatter
                           || type == GraphType::Area3D || type == GraphType::Line3D;
    enable(Row::DropLinesRow, m_axis != GraphAxisKind::Series && dropLines);
    enable(Row::FrameRow, threeD);
    enable(Row::ShadeBackEdgeRow, threeD);
}

void CDS_Graph::RefreshTextRows()
{
    if (!m_list)
        return;
    // Relies on the order of the enum: the texts from SeriesText to PieLabels have no alignment of
    // their own to choose.
    const bool automatic = m_text >= GraphText::SeriesText && m_text <= GraphText::PieLabels;
    RebuildRow(Row::AlignmentRow, automatic ? text::GraphAutoAlignment : text::GraphAxisRow + Row::AlignmentRow);
    for (int row = Row::FaceNameRow; row < Row::RowCount; ++row)
        ShowRow(static_cast<Row>(row));
    // Follows the loop, which has written the stored alignment into the row; here it is replaced
    // by Automatic and locked.
    if (automatic) {
        m_rows.SetInt(RowName(Row::AlignmentRow), static_cast<int>(GraphTextAlignment::Automatic));
        m_rows.Enable(RowName(Row::AlignmentRow), false);
    }
    // The title and the legend cannot be turned, so their escapement is disabled.
    m_rows.Enable(RowName(Row::EscapementRow), m_text != GraphText::Title && m_text != GraphText::Legend);
    LoadFormatChoices();
}

// The display formats of the connected database for the kind of value that the text object shows. Only a graph that
// presents the rows of a data object has values to format; without one, or without formats, the row keeps its
// choices.
void CDS_Graph::LoadFormatChoices()
{
    const GraphSettings& settings = Settings();
    // Gives the number by which the formats that are read mark their kind. A type not listed takes
    // the caller's choice: the one for Text on the category axis, the one for Double on the value
    // axis.
    const auto kindOf = [](AxisDataType type, int otherwise) {
        switch (type) {
        case AxisDataType::Double: return 81;
        case AxisDataType::Date: return 82;
        case AxisDataType::Time: return 83;
        case AxisDataType::DateTime: return 84;
        case AxisDataType::Text: return 80;
        default: return otherwise;
        }
    };
    const int kind = m_text == GraphText::CategoryText ? kindOf(settings.Axis(GraphAxisKind::Category).dataType, 80)
                     : m_text == GraphText::ValueText  ? kindOf(settings.Axis(GraphAxisKind::Value).dataType, 81)
                     : m_text == GraphText::PieLabels  ? 81
                                                       : 80;
    // A graph in a Ravelin control keeps that control's rows while the formats are read.
    const GraphDataAccess access(ControlWindow());
    const tagThis* context = Surface().context;
    auto* transaction = context ? static_cast<db::tagDBRequest*>(context->transaction) : nullptr;
    const auto choices = QueryAs<IKZ_PropertyChoices>(m_rows.Row(RowName(Row::FormatRow)));
    // Tested before the heap is made, so this return has nothing to release.
    if (!access.Object() || !transaction || !choices)
        return;
    // The formats are read into a heap of their own, which is destroyed in one go; `read` must not
    // be used after that.
    Heap* heap = shr_HeapCreate(L"graph formats");
    RavelinDisplayFormat* read = nullptr;
    std::vector<rvrules::DisplayFormat> formats;
    const int count = rvp_ReadDisplayFormats(transaction, heap, &read);
    for (int index = 0; index < count; ++index)
        formats.push_back({read[index].name, read[index].format, read[index].kind});
    shr_HeapDestroy(heap);
    // This test has to precede Clear, or a kind without formats would lose the choices it has.
    if (std::ranges::none_of(formats, [&](const rvrules::DisplayFormat& format) { return format.kind == kind; }))
        return;
    choices->Clear();
    choices->AddEntry(rvrules::FormatChoices(formats, kind, Settings().Text(m_text)->format.c_str()).c_str(), FALSE);
}

// Shows the value of the selected axis or text in the row.
void CDS_Graph::ShowRow(Row row)
{
    // Held for the whole method: while it is set, OnExtraPropertyChanged returns at once, so
    // filling a row is not recorded as an edit.
    const ScopedValue showing(m_showing, true);
    const GraphSettings& settings = Settings();
    if (row == Row::TextSizeRow)
        return ShowTextSize();
    // Begins with the stored form; the rows below replace it where the view shows something else.
    // Pitch and family share one byte, with the pitch in the two lowest bits and the family in the
    // upper four: 0x22 shows pitch 2 and family 2.
    std::wstring value = StoredValue(row, m_axis, m_text);
    if (row == Row::AxisRow)
        value = Whole(static_cast<int>(m_axis));
    else if (row == Row::TextObjectRow)
        value = Whole(static_cast<int>(m_text));
    else if (row == Row::WeightRow)
        value = Whole(settings.Text(m_text)->font.lfWeight >= FW_BOLD);
    else if (row == Row::FontPitchRow)
        value = Whole(settings.Text(m_text)->font.lfPitchAndFamily & 3);
    else if (row == Row::FontFamilyRow)
        value = Whole(settings.Text(m_text)->font.lfPitchAndFamily >> 4);
    else if (row == Row::MinimumValueRow || row == Row::MaximumValueRow) {
        // The category axis has a range only in a scatter graph; elsewhere its two range rows are
        // shown empty.
        const bool noRange = m_axis == GraphAxisKind::Category && settings.type != GraphType::ScatterGraph;
        value = noRange ? L"" : value;
    }
    // The value is still a string here and is converted to what the row takes. A number row whose
    // value cannot be read shows 0.
    switch (ShownAs(row)) {
    case Shown::Text: m_rows.SetText(RowName(row), value); break;
    case Shown::Flag: m_rows.SetBool(RowName(row), value != L"0"); break;
    case Shown::Number: m_rows.SetInt(RowName(row), static_cast<int>(ReadWhole(value).value_or(0))); break;
    }
}

// In points; with AutoSize the size the graph draws the text at.
void CDS_Graph::ShowTextSize()
{
    const ScopedValue showing(m_showing, true);
    const GraphDispAttr& attr = *Settings().Text(m_text);
    const int size =
        attr.autoSize && ControlWindow() ? rve_GraphGetAutoTextSize(ControlWindow(), m_text) : attr.font.lfHeight;
    // A typed size is stored as a negative height, so the sign is dropped for display: -12 shows
    // as 12.
    m_rows.SetText(RowName(Row::TextSizeRow), Whole(std::abs(size)));
    // With AutoSize on, the graph decides the size and the row is locked.
    m_rows.Enable(RowName(Row::TextSizeRow), !attr.autoSize);
}

// Values -------------------------------------------------------------------------------------------------------

std::wstring CDS_Graph::StoredValue(Row row, GraphAxisKind axisKind, GraphText text) const
{
    // The strings made here have the form that SetStoredValue reads, which is what lets undo keep
    // a value as text and put it back later.
    const GraphSettings& settings = Settings();
    const GraphAxis& axis = settings.Axis(axisKind);
    const GraphDispAttr& attr = *settings.Text(text);
    switch (row) {
    case Row::AxisRow: return Whole(static_cast<int>(axisKind));
    case Row::LabelRow: return axis.label.c_str();
    case Row::AutoScaleRow: return Whole(axis.autoScale);
    case Row::DataTypeRow: return Whole(static_cast<int>(axis.dataType));
    // Fifteen significant digits keep a decimal as it was typed: 0.1 stays "0.1" and does not
    // become 0.10000000000000001.
    case Row::RoundToRow: return Format(L"%.15g", axis.roundTo);
    case Row::RoundToUnitRow: return Whole(axis.roundToUnit);
    case Row::MinimumValueRow:
    case Row::MaximumValueRow:
        // The range is asked of the graph's window, as text, and not read from the settings.
        // Without a window it is empty.
        return ControlWindow() ? AxisMinText(ControlWindow(), axisKind, row == Row::MaximumValueRow) : L"";
    case Row::ScaleTypeRow: return Whole(static_cast<int>(axis.scaleType));
    case Row::MajorDivisionsRow: return Whole(axis.majorDivisions);
    case Row::MajorTicRow: return Whole(static_cast<int>(axis.majorTic));
    case Row::MajorGridLineRow: return Whole(static_cast<int>(axis.majorGridLine));
    case Row::DropLinesRow: return Whole(static_cast<int>(axis.dropLines));
    case Row::DisplayEveryNLabelsRow: return Whole(axis.displayEveryNLabels);
    case Row::ShadeBackEdgeRow: return Whole(axis.shadeBackEdge);
    case Row::MinorDivisionsRow: return Whole(axis.minorDivisions);
    case Row::MinorTicRow: return Whole(static_cast<int>(axis.minorTic));
    case Row::MinorGridLineRow: return Whole(static_cast<int>(axis.minorGridLine));
    case Row::PrimaryLineRow: return Whole(static_cast<int>(axis.primaryLine));
    case Row::SecondaryLineRow: return Whole(static_cast<int>(axis.secondaryLine));
    case Row::OriginLineRow: return Whole(static_cast<int>(axis.originLine));
    case Row::FrameRow: return Whole(static_cast<int>(axis.frame));
    case Row::TextObjectRow: return Whole(static_cast<int>(text));
    case Row::FaceNameRow: return attr.font.lfFaceName;
    case Row::TextSizeRow: return Whole(attr.font.lfHeight);
    case Row::WeightRow: return Whole(attr.font.lfWeight);
    case Row::ItalicRow: return Whole(attr.font.lfItalic);
    case Row::UnderLineRow: return Whole(attr.font.lfUnderline);
    case Row::TextColorRow: return Whole(attr.textColor);
    case Row::BackColorRow: return Whole(attr.backColor);
    case Row::EscapementRow: return Whole(attr.font.lfEscapement);
    case Row::FontCharSetRow: return Whole(attr.font.lfCharSet);
    // Both rows store the whole byte; TypedValue merges the part that was typed with the part that
    // stays.
    case Row::FontPitchRow:
    case Row::FontFamilyRow: return Whole(attr.font.lfPitchAndFamily);
    case Row::AlignmentRow: return Whole(static_cast<int>(attr.alignment));
    case Row::DisplayExpressionRow: return attr.displayExpression.c_str();
    case Row::AutoSizeRow: return Whole(attr.autoSize);
    case Row::FormatRow: return attr.format.c_str();
    default: return L"";
    }
}

// False means that the value was not taken, and the settings are then as before. Numbers outside a
// row's range are not refused but moved to the nearest limit. It neither redraws nor records
// anything; the callers do that.
bool CDS_Graph::SetStoredValue(Row row, GraphAxisKind axisKind, GraphText text, const std::wstring& value)
{
    GraphSettings& settings = Settings();
    GraphAxis& axis = settings.Axis(axisKind);
    GraphDispAttr& attr = *settings.Text(text);
    const auto whole = ReadWhole(value);
    // These rows may hold something other than a whole number. RoundTo is among them because it
    // reads its own number further down, so that "2.5" gets past this test.
    const bool textRow = row == Row::LabelRow || row == Row::FaceNameRow || row == Row::DisplayExpressionRow
                         || row == Row::FormatRow || row == Row::RoundToRow || row == Row::MinimumValueRow
                         || row == Row::MaximumValueRow;
    if (!textRow && !whole)
        return false;
    const auto n = static_cast<int>(whole.value_or(0));
    const auto line = static_cast<GraphLine>(std::clamp(n, 0, 5));
    const auto tic = static_cast<GraphTic>(std::clamp(n, 0, 3));
    switch (row) {
    case Row::LabelRow: axis.label = value.c_str(); break;
    case Row::AutoScaleRow: axis.autoScale = n != 0; break;
    case Row::DataTypeRow: axis.dataType = static_cast<AxisDataType>(std::clamp(n, 0, 5)); break;
    case Row::RoundToRow: {
        const auto number = ReadNumber(value);
        if (!number)
            return false;
        axis.roundTo = *number;
        break;
    }
    case Row::RoundToUnitRow: axis.roundToUnit = std::clamp(n, 0, 8); break;
    case Row::MinimumValueRow:
    case Row::MaximumValueRow: {
        const HWND graph = ControlWindow();
        if (!graph)
            return false;
        // The window gets the present settings first, so that the other end of the range, read
        // from it next, belongs to them.
        rve_GraphSetSettings(graph, &settings);
        const bool minimum = row == Row::MinimumValueRow;
        // The last argument asks for the maximum, so a new minimum fetches the maximum and the
        // other way round; the range is always set with both ends.
        const std::wstring other = AxisMinText(graph, axisKind, minimum);
        // A result other than 0 means that the graph refused the range. The settings have not been
        // touched yet.
        if (rve_GraphSetAxisRange(graph, axisKind, (minimum ? value : other).c_str(),
                                  (minimum ? other : value).c_str()))
            return false;
        // The graph has turned the texts into values. They are fetched into a separate axis and
        // just the four range fields are taken over, so the rest of the axis stays as it is.
        GraphAxis ranged;
        rve_GraphGetAxis(graph, axisKind, &ranged);
        axis.minimumValue = ranged.minimumValue;
        axis.maximumValue = ranged.maximumValue;
        axis.minimumDateTime = ranged.minimumDateTime;
        axis.maximumDateTime = ranged.maximumDateTime;
        break;
    }
    case Row::ScaleTypeRow: axis.scaleType = static_cast<GraphScale>(std::clamp(n, 0, 2)); break;
    case Row::MajorDivisionsRow: axis.majorDivisions = std::clamp(n, 0, 32767); break;
    case Row::MajorTicRow: axis.majorTic = tic; break;
    case Row::MajorGridLineRow: axis.majorGridLine = line; break;
    case Row::DropLinesRow: axis.dropLines = line; break;
    case Row::DisplayEveryNLabelsRow: axis.displayEveryNLabels = std::clamp(n, 0, 32767); break;
    case Row::ShadeBackEdgeRow: axis.shadeBackEdge = n != 0; break;
    case Row::MinorDivisionsRow: axis.minorDivisions = std::clamp(n, 0, 32767); break;
    case Row::MinorTicRow: axis.minorTic = tic; break;
    case Row::MinorGridLineRow: axis.minorGridLine = line; break;
    case Row::PrimaryLineRow: axis.primaryLine = line; break;
    case Row::SecondaryLineRow: axis.secondaryLine = line; break;
    case Row::OriginLineRow: axis.originLine = line; break;
    case Row::FrameRow: axis.frame = line; break;
    // LF_FACESIZE is 32, so 31 characters fit beside the terminator.
    case Row::FaceNameRow: CopyText(attr.font.lfFaceName, std::wstring_view(value).substr(0, LF_FACESIZE - 1)); break;
    case Row::TextSizeRow: attr.font.lfHeight = n; break;
    case Row::WeightRow: attr.font.lfWeight = n; break;
    case Row::ItalicRow: attr.font.lfItalic = n != 0; break;
    case Row::UnderLineRow: attr.font.lfUnderline = n != 0; break;
    // Colours are converted from the long long itself and do not pass through int.
    case Row::TextColorRow: attr.textColor = static_cast<RuntimeColor>(whole.value_or(0)); break;
    case Row::BackColorRow: attr.backColor = static_cast<RuntimeColor>(whole.value_or(0)); break;
    case Row::EscapementRow: attr.font.lfEscapement = n; break;
    case Row::FontCharSetRow: attr.font.lfCharSet = static_cast<BYTE>(n); break;
    case Row::FontPitchRow:
    case Row::FontFamilyRow: attr.font.lfPitchAndFamily = static_cast<BYTE>(n); break;
    // The valid values are 0 to 2 and 4. A 3 lies in the gap and becomes 2, as does anything above
    // 4.
    case Row::AlignmentRow: attr.alignment = static_cast<GraphTextAlignment>(n == 4 ? 4 : std::clamp(n, 0, 2)); break;
    case Row::DisplayExpressionRow: attr.displayExpression = value.c_str(); break;
    case Row::AutoSizeRow:
        attr.autoSize = n != 0;
        // The height is fetched whichever way the flag goes, so that switching AutoSize off starts
        // from the size the graph reports.
        if (ControlWindow())
            attr.font.lfHeight = rve_GraphGetAutoTextSize(ControlWindow(), text);
        break;
    case Row::FormatRow: attr.format = value.c_str(); break;
    default: return false;
    }
    return true;
}

// The counterpart of ShowRow: reads what the view holds and returns it in the stored form, or
// nothing if the row is empty of a value or cannot be read. It changes no setting.
std::optional<std::wstring> CDS_Graph::TypedValue(Row row) const
{
    const GraphDispAttr& attr = *Settings().Text(m_text);
    switch (ShownAs(row)) {
    case Shown::Flag: {
        const auto on = m_rows.Bool(RowName(row));
        if (!on)
            return std::nullopt;
        // A weight is stored as a number, so a set flag becomes FW_BOLD, which is 700, and a
        // cleared one 0.
        return row == Row::WeightRow ? Whole(*on ? FW_BOLD : 0) : Whole(*on);
    }
    case Shown::Number: {
        const auto n = m_rows.Int(RowName(row));
        if (!n)
            return std::nullopt;
        // Pitch and family each replace their own bits and keep the rest. With 0x22 stored, pitch
        // 1 gives 0x21, and family 1 gives 0x12.
        if (row == Row::FontPitchRow)
            return Whole((attr.font.lfPitchAndFamily & ~3) | (*n & 3));
        if (row == Row::FontFamilyRow)
            return Whole((attr.font.lfPitchAndFamily & 0x0F) | (*n & 0x0F) << 4);
        return Whole(*n);
    }
    case Shown::Text: {
        auto typed = m_rows.Text(RowName(row));
        if (typed && row == Row::TextSizeRow) {
            const auto points = ReadWhole(*typed);
            // A size is stored as a negative height whichever sign was typed: "12" and "-12" both
            // become "-12".
            return points ? std::optional(Whole(-std::abs(*points))) : std::nullopt;
        }
        if (typed && row == Row::FaceNameRow)
            typed->resize(std::min<size_t>(typed->size(), LF_FACESIZE - 1));
        return typed;
    }
    }
    return std::nullopt;
}

void CDS_Graph::OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several)
{
    CDS_DragObject::OnExtraPropertyChanged(list, item, several);
    // Only an edit by the user in a single graph goes on from here. Rows that are being filled
    // report changes too, and these would otherwise end up in the undo list.
    if (several || !m_list || m_showing || !IsUserEdit())
        return;
    int found = -1;
    for (int row = 0; row < RowCount && found < 0; ++row)
        found = m_rows.Is(item, kRowNames[row]) ? row : -1;
    if (found < 0)
        return;
    const auto row = static_cast<Row>(found);
    // These two rows choose what the others show. They change no setting, so nothing is recorded
    // for undo and the document is not marked as modified.
    if (row == Row::AxisRow || row == Row::TextObjectRow) {
        const auto chosen = m_rows.Int(RowName(row));
        if (chosen)
            row == Row::AxisRow ? Select(static_cast<GraphAxisKind>(*chosen), m_text)
                                : Select(m_axis, static_cast<GraphText>(*chosen));
        return;
    }
    // Must be read before SetStoredValue runs, as it is the value that undo returns to.
    const std::wstring before = StoredValue(row, m_axis, m_text);
    const auto typed = TypedValue(row);
    if (!typed || !SetStoredValue(row, m_axis, m_text, *typed)) {
        const TextId reason = row == Row::MinimumValueRow   ? text::GraphMinimumRefused
                              : row == Row::MaximumValueRow ? text::GraphMaximumRefused
                                                            : 0;
        // The message quotes what was typed, also where it could not be read at all.
        Refused(typed ? *typed : m_rows.Text(RowName(row)).value_or(L""), reason ? LoadText(reason) : L"");
        // Puts the stored value back in place of the refused one.
        ShowRow(row);
        item.Commit();
        return;
    }
    // Read back and not taken from what was typed, because limits may have changed it: 40000
    // divisions are stored as 32767. If 32767 was there before, nothing has changed and no undo
    // step is made.
    const std::wstring after = StoredValue(row, m_axis, m_text);
    if (after == before)
        return;
    // Each change carries its axis and text, so undo reaches the right setting even if another
    // axis or text has been selected since.
    Undo().Add(MakeCom<CKZWS_UndoGraph>(*this, &CDS_Graph::ApplyChange, Change{row, m_axis, m_text, before},
                                        Change{row, m_axis, m_text, after})
                   .Get());
    Redraw();
    // The type and the automatic scaling decide which of the axis's rows can be used, so they are
    // all shown again.
    if (row == Row::DataTypeRow || row == Row::AutoScaleRow)
        RefreshAxisRows();
    // Either change can alter the size at which the text is drawn.
    if (row == Row::FaceNameRow || row == Row::AutoSizeRow)
        ShowTextSize();
}

void CDS_Graph::OnExtraPropertyDialog(IKZ_PropertyList&, IKZ_PropertyItem& item, bool several, bool button,
                                      IKZ_String** value)
{
    if (several || !button)
        return;
    // The button of the format row just reads the choices again; no value is returned.
    if (m_rows.Is(item, RowName(Row::FormatRow)))
        return LoadFormatChoices();
    if (!value || !m_rows.Is(item, RowName(Row::DisplayExpressionRow)))
        return;
    const HWND graph = ControlWindow();
    std::wstring text = m_rows.Text(RowName(Row::DisplayExpressionRow)).value_or(L"");
    constexpr size_t kLongest = 4095;
    // The dialog writes its result into this buffer, so it gets its full 4096 characters whatever
    // the present length. The added characters are zeros, which leaves the text properly ended; a
    // longer text is cut.
    text.resize(kLongest + 1);
    if (!graph)
        return;
    // The expression is written in the names of the rows of the graph's data object; a graph without one, as on a
    // window, has no context to write it in, and the row keeps its text.
    const GraphDataAccess access(graph, graph, m_text);
    if (!access.Object())
        return;
    // A result of 0 means that there is a new expression. Building the string from c_str() drops
    // the unused rest of the buffer, and Detach hands the string over to the caller.
    if (rve_ExpressionDialog(access.Object(), graph, L"Graph Expression", text.data(), static_cast<int>(text.size()), 0)
        == 0)
        *value = KZStringPtr(text.c_str()).Detach();
}

void CDS_Graph::Select(GraphAxisKind axis, GraphText text)
{
    m_axis = axis;
    m_text = text;
    // The selection is kept even if the rows are not in view; it is then just not shown.
    if (!Shown())
        return;
    // The two choosing rows show the choice already.
    m_list->SetRedraw(FALSE);
    RefreshAxisRows();
    RefreshTextRows();
    m_list->SetRedraw(TRUE);
}

// Undo and redo both end here, one with the change that holds the old value and the other with the
// new one. It does not go through OnExtraPropertyChanged, so no further undo step arises.
void CDS_Graph::ApplyChange(CDS_Object& object, const Change& change)
{
    auto& graph = static_cast<CDS_Graph&>(object);
    graph.SetStoredValue(change.row, change.axis, change.text, change.value);
    graph.Redraw();
    if (!graph.Shown())
        return;
    // The row is written only if its axis or text is the selected one; otherwise it is showing the
    // value of another and must stay.
    const bool selected = IsAxisRow(change.row) ? change.axis == graph.m_axis : change.text == graph.m_text;
    if (!selected)
        return;
    if (change.row == Row::DataTypeRow || change.row == Row::AutoScaleRow)
        return graph.RefreshAxisRows();
    graph.ShowRow(change.row);
    if (change.row == Row::FaceNameRow || change.row == Row::AutoSizeRow)
        graph.ShowTextSize();
}

void CDS_Graph::Refused(const std::wstring& typed, const std::wstring& reason)
{
    std::wstring message = FormatText(text::GraphEntryNotValid, typed);
    if (!reason.empty())
        message += L"\n" + reason;
    // The typed text is part of the message and can be of any length, so the whole is limited to
    // 260 characters.
    message.resize(std::min<size_t>(message.size(), 260));
    _KZ_UtilMsgBox(Surface().context, ControlWindow(), LoadText(text::GraphCaption).c_str(), MB_OK | MB_ICONWARNING,
                   ThisModule(), text::GraphRefusal, message.c_str());
}

void CDS_Graph::Redraw()
{
    // Marked as modified even when there is no window to redraw.
    Surface().document.MarkModified();
    if (const HWND graph = ControlWindow()) {
        // The window takes the settings from the record before it is invalidated, and UpdateWindow
        // then paints at once instead of waiting for the next paint message.
        vm_ControlRefresh(Host(), m_pRecord);
        InvalidateRect(graph, nullptr, FALSE);
        UpdateWindow(graph);
    }
}

LRESULT CDS_Graph::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A transparent graph shows what lies behind it, which changes as it moves, so it is repainted
    // with its background erased. The base still gets the message.
    if (message == WM_MOVE && HasTransparentBackground())
        InvalidateRect(Window(), nullptr, TRUE);
    return CDS_DragObject::WindowProc(message, wParam, lParam);
}

// Can be called with any design object: one that is no graph, or a graph without a record, is
// passed over. The call inside goes to the overload that also takes the settings and the reference
// to compare them with.
void CDS_GraphWriteCreateEvent(SurfaceContext& surface, CDS_Object& object)
{
    if (auto* graph = dynamic_cast<CDS_Graph*>(&object); graph && graph->m_pRecord)
        CDS_GraphWriteCreateEvent(surface, *graph, graph->Settings(), graph->Reference());
}

} // namespace kz
