/*
 * Edits a tab control whose pages are child objects in the document and whose items belong to the
 * Windows control. Style changes are sent to the control, after which items are refreshed and
 * pages laid out in the display area. A click on an item and the posted start message both end in
 * CDS_TabSelectPage, which shows one page and hides the others. The grid's page order travels as
 * one string, which is parsed back into moves of items and document subtrees, with an undo entry
 * for the change.
 */
#include "painters/designobjects/tab.h"

#include "kz/painters/events.h"
#include "painters/designobjects/resources.h"
#include "painters/designobjects/value_undo.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/tab_pages.h"
#include "painters/surface/z_order.h"
#include "support/handles.h"

namespace kz {
namespace {

constexpr wchar_t kPageOrderRow[] = L"PageOrder";
constexpr wchar_t kCellSeparator = L'|';
// Posted by the tab to itself, for when its pages have their windows.
constexpr UINT kShowSelectedPage = WM_USER;
// Hit flags of the tab row's scroll arrows.
constexpr UINT kHitScrollLeft = 0x4000;
constexpr UINT kHitScrollRight = 0x8000;

// With When false the bit is stored inverted: ShowText set to true clears HideText, so a zero
// style shows text and pictures.
template <DWORD Bits, bool When = true>
constexpr auto TabStyle = store::Bits<Bits, When, &TabBlock::tabStyle>;

void StorePosition(CDS_Object& object, IMT_VariableQuery& value)
{
    DWORD& style = object.m_pRecord->Block<TabBlock>().tabStyle;
    // A negative number becomes a huge size_t, so the one range check below covers both ends; a
    // position outside the table leaves the mask's bits at zero.
    const auto position = static_cast<size_t>(CDS_Object::GetShort(value));
    style = (style & ~tab_style::PositionMask)
            | (position < std::size(tab_style::kPositions) ? tab_style::kPositions[position] : 0);
}

void StoreAlignment(CDS_Object& object, IMT_VariableQuery& value)
{
    // One value is spread over three places: the window style, the block's tab style and the
    // object's own style. Each bit is set or cleared, so going from Right to Left also removes
    // both right-alignment bits.
    const auto alignment = static_cast<Alignment>(CDS_Object::GetShort(value));
    SetBits(object.m_pRecord->style, TCS_FORCELABELLEFT, alignment == Alignment::Left);
    SetBits(object.m_pRecord->Block<TabBlock>().tabStyle, tab_style::AlignRight, alignment == Alignment::Right);
    SetBits(object.m_style, style_bit::AlignCenter, alignment == Alignment::Center);
    SetBits(object.m_style, style_bit::AlignRight, alignment == Alignment::Right);
}

constexpr PropertyRule kRules[] = {
    {name::FixedWidth, store::WindowStyle<TCS_FIXEDWIDTH>},
    {name::Multiline, store::WindowStyle<TCS_MULTILINE>},
    {name::RaggedRight, store::WindowStyle<TCS_RAGGEDRIGHT>},
    {name::FocusOnButtonDown, store::WindowStyle<TCS_FOCUSONBUTTONDOWN>},
    {name::GlintTips, TabStyle<tab_style::GlintTips>},
    {name::ShowText, TabStyle<tab_style::HideText, false>},
    {name::ShowPicture, TabStyle<tab_style::HidePicture, false>},
    {name::BoldSelectedText, TabStyle<tab_style::BoldSelectedText>},
    {name::PerpendicularText, TabStyle<tab_style::PerpendicularText>},
    {name::PictureOnRight, TabStyle<tab_style::PictureOnRight>},
    {name::TabPosition, StorePosition},
    {name::Alignment, StoreAlignment},
    {name::CreateOnDemand, store::Field<&TabBlock::createOnDemand>},
    {name::SelectedTab, store::Field<&TabBlock::selectedTab>},
};

constexpr ControlClass kTabClass{
    .presets = has::Input,
    .traits = trait::RefusesFocus | trait::ToolbarFont,
    .style = WS_CLIPCHILDREN,
    .keptStyle = 0xFFFF,
    .rules = kRules,
};

// An item's lParam holds the window of its page. Null comes back when there is no item at the
// index.
HWND PageWindow(HWND tab, int index)
{
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    return TabCtrl_GetItem(tab, index, &item) ? FromParam<HWND__>(item.lParam) : nullptr;
}

} // namespace

CDS_Tab::CDS_Tab(IKZ_ServiceTable* services) : CDS_DragObject(services, systype::Tab, kTabClass, kind_bit::Tab) {}

HRESULT CDS_Tab::CreateControl(HWND parent)
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::CreateControl(parent));
    PostMessageW(ControlWindow(), kShowSelectedPage, 0, 0);
    return S_OK;
}

HRESULT CDS_Tab::ReadStyle(ControlRecord* record)
{
    // Taken from the property, not from a field, because the tab's block has no single alignment
    // value to read.
    ReadAlignment(static_cast<Alignment>(IntProperty(name::Alignment)));
    return CDS_DragObject::ReadStyle(record);
}

HRESULT CDS_Tab::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    SetSizeInPixels(14 * GetSystemMetrics(SM_CXSIZE), 12 * GetSystemMetrics(SM_CYSIZE));
    SetIntProperty(name::BackColor, Surface().tools.Colors(ColorKind::Container).back);
    SetBoolProperty(name::RaggedRight, true);
    SetBoolProperty(name::FocusOnButtonDown, true);
    // SelectedTab counts from 1, whereas the control counts from 0; the handler of
    // kShowSelectedPage subtracts the 1.
    return SetShortProperty(name::SelectedTab, 1);
}

HRESULT CDS_Tab::ApplyStyle(const ControlSettings& previous)
{
    // Comes before the window check, so a change of colour reaches the host even while the tab has
    // no window.
    if (previous.textColor != m_pRecord->textColor || previous.backColor != m_pRecord->backColor)
        vm_ControlUpdate(Host(), m_pRecord);
    if (!ControlWindow())
        return S_OK;
    // The TCS_ styles lie in the low word of the window style; the bits of tabStyle are merged
    // into the same message parameter.
    SendMessageW(ControlWindow(), msg::TabSetStyle, LOWORD(m_pRecord->style) | m_pRecord->Block<TabBlock>().tabStyle,
                 0);
    KZWS_TabRefreshPages(Surface(), *this);
    // Last, because tab position, multiple rows or hidden pictures can change the area that is
    // left for the pages.
    KZWS_TabLayoutPages(Surface(), *this);
    return S_OK;
}

LRESULT CDS_Tab::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM: SendMessageW(GetParent(Window()), message, wParam, lParam); return 0;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_LBUTTONUP:
    // Skips the drag handling of the base class. While a design drag is running the mode is not
    // None, and the messages take the normal way even if this window has the capture.
    case WM_NCLBUTTONUP:
        // The tab's own tracking, such as its scroll arrows, holds the capture while it runs, until the button is up.
        if (GetCapture() == Window() && Surface().mouseDrag.mode == DragMode::None)
            return KZWnd::WindowProc(message, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        // In tab order mode a press selects no page and goes straight to the base class.
        if (!Surface().tabOrder.on && OnRowPressed(PointFrom(lParam)))
            return KZWnd::WindowProc(message, wParam, lParam);
        break;
    case kShowSelectedPage: CDS_TabSelectPage(Surface(), Window(), m_pRecord->Block<TabBlock>().selectedTab - 1); break;
    // The row of items takes its background from the parent.
    case msg::BackgroundChanged: InvalidateRect(Window(), nullptr, FALSE); break;
    default: break;
    }
    const LRESULT result = CDS_DragObject::WindowProc(message, wParam, lParam);
    // Done after the base call, since the height of the row depends on the font that the control
    // has just received.
    if (message == WM_SETFONT)
        KZWS_TabLayoutPages(Surface(), *this);
    return result;
}

// A press on the row's scroll arrows belongs to the tab; one on an item's picture or label selects its page.
bool CDS_Tab::OnRowPressed(POINT point)
{
    TCHITTESTINFO hit{point, 0};
    const int item = TabCtrl_HitTest(Window(), &hit);
    // Setting the mode to None also lets the following mouse moves and the button release through
    // to the control, by the capture test in WindowProc.
    if (hit.flags & (kHitScrollLeft | kHitScrollRight)) {
        Surface().mouseDrag.mode = DragMode::None;
        return true;
    }
    if (item >= 0 && (hit.flags & TCHT_ONITEM))
        CDS_TabSelectPage(Surface(), Window(), item);
    // False even when a page was selected: the press then continues to the base class, so that the
    // tab itself can be handled as a design object.
    return false;
}

std::wstring CDS_Tab::PageOrderText() const
{
    // Two cells for a page: pages tab_1 "Main" and tab_2 "More" give tab_1|Main|tab_2|More, if
    // ShownInGrid leaves the texts as they are.
    std::vector<std::wstring> cells;
    for (const CDS_Object* page : CKZWS_ChildIterator(Surface(), this)) {
        cells.push_back(page->m_szName);
        cells.push_back(ShownInGrid(page->m_pRecord->text.c_str()));
    }
    return Join(cells, {&kCellSeparator, 1});
}

void CDS_Tab::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_DragObject::AddExtraProperties(list, several);
    // One row can describe one tab only, so it is left out when several objects are selected.
    if (!several && m_rows.Add(list, kPageOrderRow, text::PageOrderRow))
        m_rows.SetText(kPageOrderRow, PageOrderText());
}

void CDS_Tab::OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several)
{
    CDS_DragObject::OnExtraPropertyChanged(list, item, several);
    if (const auto order = m_rows.Is(item, kPageOrderRow) ? m_rows.Text(kPageOrderRow) : std::nullopt) {
        const auto apply = [](CDS_Object& tab, const std::wstring& value) {
            static_cast<CDS_Tab&>(tab).ApplyPageOrder(value);
        };
        // Must precede ApplyPageOrder: PageOrderText still returns the old order here, which the
        // undo entry needs beside the new one.
        Undo().Add(MakeCom<CKZWS_UndoPageOrder>(*this, apply, PageOrderText(), *order).Get());
        ApplyPageOrder(*order);
    }
}

// Selection sort by name. With pages a, b, c and the order c, a, b, the first round moves c before
// a; the next two find a and b already in place. Names that are not found are skipped without
// advancing the index, and pages that are not listed end up behind the listed ones.
void CDS_Tab::ApplyPageOrder(const std::wstring& order)
{
    const std::vector<std::wstring> cells = Split(order, kCellSeparator);
    int index = 0;
    // Steps over name and text together. The text cell is not used, and a last name without a text
    // is ignored.
    for (size_t cell = 0; cell + 1 < cells.size(); cell += 2) {
        // Built anew in each round, because a move changes the order of the children. The search
        // starts at index, so pages already placed are not matched again.
        const CKZWS_ChildIterator pages(Surface(), this);
        const auto page = std::ranges::find(pages.begin() + index, pages.end(), cells[cell], &CDS_Object::m_szName);
        if (page == pages.end())
            continue;
        if (*page != pages.At(index))
            MovePageBefore(**page, *pages.At(index), index);
        ++index;
    }
    // Written back from the document, so the row shows the order reached, not the string that was
    // passed in.
    m_rows.SetText(kPageOrderRow, PageOrderText());
    Publish(event::ControlsChanged);
}

void CDS_Tab::MovePageBefore(CDS_Object& page, CDS_Object& follower, int index)
{
    SurfaceContext& surface = Surface();
    surface.document.MarkModified();
    // The control's item is moved while pageIndex still gives its old place; without a window
    // there is no item to move.
    if (ControlWindow())
        KZWS_TabMovePage(surface, *this, page.m_pRecord->pageIndex, index);
    // The page takes its descendants along, and they land before the first object of the
    // follower's subtree.
    surface.document.MoveSubtree(page, &surface.document.SubtreeStart(follower));
    KZWS_ObjectFixZOrder(surface, page);
}

// Falls back to the first page for an index out of range. Returns the page's window, or the tab's
// own window when there is no page to show.
HWND CDS_TabSelectPage(SurfaceContext& surface, HWND tabWindow, int index)
{
    const int count = TabCtrl_GetItemCount(tabWindow);
    if (index < 0 || index >= count)
        index = 0;
    const HWND selected = count > 0 ? PageWindow(tabWindow, index) : nullptr;
    if (!selected)
        return tabWindow;

    // Laid out before it is shown, so the page does not appear first with outdated bounds.
    if (CDS_Object* tab = surface.document.OwningWindow(tabWindow))
        KZWS_TabLayoutPages(surface, *tab);
    // TabCtrl_SetCurSel sends no TCN_SELCHANGE, so the pages have to be shown and hidden here.
    TabCtrl_SetCurSel(tabWindow, index);
    for (int item = 0; item < count; ++item)
        ShowWindow(PageWindow(tabWindow, item), item == index ? SW_SHOWNA : SW_HIDE);
    InvalidateRect(tabWindow, nullptr, FALSE);
    return selected;
}

void KZWS_TabLayoutPages(SurfaceContext& surface, CDS_Object& tab)
{
    if (!tab.ControlWindow())
        return;
    RECT display = ClientRect(tab.ControlWindow());
    // FALSE turns the client rectangle into the display area, without the row of items.
    TabCtrl_AdjustRect(tab.ControlWindow(), FALSE, &display);
    const std::pair<InternedName, int> geometry[] = {{name::X, XUnits(display.left)},
                                                     {name::Y, YUnits(display.top)},
                                                     {name::Width, XUnits(Width(display))},
                                                     {name::Height, YUnits(Height(display))}};
    // Layout follows from the tab and is no edit by the user: both guards last to the end of the
    // function, keeping the document's modified state and leaving these changes out of undo.
    const ScopedValue unmodified = surface.document.KeepModified();
    const UndoSuspension unrecorded(tab.Undo());
    for (CDS_Object* page : CKZWS_ChildIterator(surface, &tab)) {
        for (const auto& [property, value] : geometry) {
            // Compared in units, as the property stores them; pages that already fit get no
            // property change.
            if (page->IntProperty(property) != value)
                page->SetShortProperty(property, value);
        }
    }
}

} // namespace kz
