#include "painters/designobjects/ravelin_control.h"

#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"

namespace kz {
namespace {

constexpr FlagProperty kRavelinFlags[] = {
    kHScrollBarFlag,
    kVScrollBarFlag,
    {name::TitleBar, kStyleWord, style_bit::TitleBar, WS_CAPTION},
    {name::ControlMenu, kStyleWord, style_bit::ControlMenu, WS_SYSMENU},
    {name::Resizable, kStyleWord, style_bit::Resizable, WS_THICKFRAME},
    {name::MaxBox, kStyleWord, style_bit::MaxBox, WS_MAXIMIZEBOX},
    {name::MinBox, kStyleWord, style_bit::MinBox, WS_MINIMIZEBOX},
    {name::HSplitScroll, kStateWord, state_bit::SplitScroll, rvs::HSplitScroll},
    {name::LiveScroll, kStateWord, state_bit::LiveScroll, rvs::LiveScroll},
    RightToLeftFlag(rvs::RightToLeft, 0),
};

// A new object means a new control: the engine takes its object when the window is made.
constexpr PropertyRule kRavelinRules[] = {
    {name::DataObject, store::Field<&RavelinBlock::dataObject>},
    {name::Title, store::Field<&ControlSettings::text>},
};

constexpr ControlClass kRavelinClass{
    .presets = has::Input,
    .traits = trait::Framed,
    .style = WS_CLIPCHILDREN,
    .flags = kRavelinFlags,
    .rules = kRavelinRules,
    .rebuild = Rebuild::OnNewStyle,
};

constexpr PropertyRule kGraphRules[] = {
    {name::GraphType, store::Field<&GraphBlock::graphType>}, {name::Title, store::Field<&GraphBlock::title>},
    {name::Render3D, store::Field<&GraphBlock::render3D>},   {name::Legend, store::Field<&GraphBlock::legend>},
    {name::Spacing, store::Field<&GraphBlock::spacing>},
};

constexpr ControlClass kGraphClass{
    .presets = has::Input,
    .traits = trait::Framed,
    .rules = kGraphRules,
};

// The rows a control shows at design time, so that its detail band can be seen.
constexpr int kDesignRows = 2;

} // namespace

CDS_Ravelin::CDS_Ravelin(IKZ_ServiceTable* services) : CDS_DragObject(services, systype::Ravelin, kRavelinClass) {}

HRESULT CDS_Ravelin::CreateControl(HWND parent)
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::CreateControl(parent));
    if (m_pRecord->window)
        PrepareForDesign(m_pRecord->window);
    return S_OK;
}

// Another DataObject is another object, which only a new window takes.
HRESULT CDS_Ravelin::ApplyStyle(const ControlSettings& previous)
{
    const HWND before = m_pRecord->window;
    if (previous.block == m_pRecord->block) {
        KZ_RETURN_IF_FAILED(CDS_DragObject::ApplyStyle(previous));
    } else {
        StoreStyles(previous);
        RebuildControl();
    }
    if (m_pRecord->window && m_pRecord->window != before)
        PrepareForDesign(m_pRecord->window);
    return S_OK;
}

void CDS_Ravelin::PrepareForDesign(HWND control)
{
    for (int row = 1; row <= kDesignRows; ++row)
        SendMessageW(control, rvm::InsertRow, 0, row);
    SendMessageW(control, rvm::DesignTime, 0, 0);
    rve_ControlReady(control);
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EnableWindow(child, FALSE);
}

// A new control is 150 by 100 pixels and scrolls as its thumb is dragged.
HRESULT CDS_Ravelin::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    KZ_RETURN_IF_FAILED(SetBoolProperty(name::LiveScroll, true));
    KZ_RETURN_IF_FAILED(SetShortProperty(name::Width, vm_PixelsToUnits(150, UnitConversion::XToUnits)));
    return SetShortProperty(name::Height, vm_PixelsToUnits(100, UnitConversion::YToUnits));
}

CDS_Graph::CDS_Graph(IKZ_ServiceTable* services) : CDS_DragObject(services, systype::Graph, kGraphClass) {}

HRESULT CDS_Graph::CreateControl(HWND parent)
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::CreateControl(parent));
    const HWND graph = m_pRecord->window;
    if (!graph)
        return S_OK;
    constexpr const wchar_t* kCategories[] = {L"A", L"B", L"C", L"D"};
    for (int series = 1; series <= 2; ++series) {
        const int number = rve_GraphAddSeries(graph, Format(L"Series %d", series).c_str());
        for (int category = 0; category < static_cast<int>(std::size(kCategories)); ++category)
            rve_GraphAddData(graph, number, kCategories[category], 10 + ((category * 7 + series * 5) % 13));
    }
    return S_OK;
}

// Its settings live in the block, which the window takes again.
HRESULT CDS_Graph::ApplyStyle(const ControlSettings& previous)
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::ApplyStyle(previous));
    if (previous.block != m_pRecord->block && m_pRecord->window)
        vm_ControlRefresh(Host(), m_pRecord);
    return S_OK;
}

// A new graph is 200 by 150 pixels, with columns and a legend at the right.
HRESULT CDS_Graph::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    KZ_RETURN_IF_FAILED(SetIntProperty(name::GraphType, static_cast<int>(GraphType::Column)));
    KZ_RETURN_IF_FAILED(SetIntProperty(name::Legend, static_cast<int>(GraphLegend::Right)));
    KZ_RETURN_IF_FAILED(SetIntProperty(name::Spacing, 100));
    KZ_RETURN_IF_FAILED(SetShortProperty(name::Width, vm_PixelsToUnits(200, UnitConversion::XToUnits)));
    return SetShortProperty(name::Height, vm_PixelsToUnits(150, UnitConversion::YToUnits));
}

} // namespace kz
