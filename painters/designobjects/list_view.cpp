/*
 * Sets up the list view and the tree view in the designer by tables that tie each property name to
 * a field or style bit of the control's record. Most rules only store the value, while a few also
 * pass it straight to the live window. Both controls can be see-through, and each gets there
 * differently. The list view keeps a picture of its parent's background as a watermark, made at
 * the first erase and dropped when the size or the background changes. The tree view has its
 * parent paint when it is asked to print its client area.
 */
#include "painters/designobjects/list_view.h"

#include "painters/designobjects/list_rules.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

// The two bits are set and cleared as one. The second keeps child windows, such as the header of a
// list view, from taking over the mirrored layout.
constexpr DWORD kMirrored = WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT;
// The low word of a window style belongs to the window's class, and the high word holds the
// general WS_ bits. The LVS_ and TVS_ bits that the rules below write all lie in the low word, so
// this mask covers them and leaves out bits such as WS_VISIBLE.
constexpr DWORD kControlStyles = 0xFFFF;

// These two reach the window without a new one being made.
template <DWORD Bits>
void SetListViewExStyle(CDS_Object& object, IMT_VariableQuery& value)
{
    // The record is changed first, because the call below sends the whole stored word and replaces
    // every extended list view style of the window. With full row select (0x20) stored, turning on
    // grid lines (0x01) sends 0x21. Sending the new bit alone would turn full row select off.
    store::Bits<Bits, true, &ListBlock::listViewExStyle>(object, value);
    if (const HWND window = object.ControlWindow())
        ListView_SetExtendedListViewStyle(window, object.m_pRecord->Block<ListBlock>().listViewExStyle);
}

// Writes the extended style of the record to the window as a whole, so the record must hold every
// extended bit that the window is to keep.
template <DWORD Bits>
void SetWindowExStyle(CDS_Object& object, IMT_VariableQuery& value)
{
    // Without a control window the value is only stored.
    store::WindowExStyle<Bits>(object, value);
    if (const HWND window = object.ControlWindow()) {
        SetWindowLongW(window, GWL_EXSTYLE, object.m_pRecord->exStyle);
        // Windows keeps cached frame data after a style change until SWP_FRAMECHANGED makes it
        // work the frame out again. The other flags leave place, size, order and activation alone.
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

// The view is a number in the two lowest style bits and not a set of flags, so the old one is
// cleared before the new one goes in. Going from report (1) to small icons (2) without that would
// give 3, the list view. Values above 3 are cut to 3, and a negative one becomes a huge DWORD and
// ends there too.
void StoreView(CDS_Object& object, IMT_VariableQuery& value)
{
    DWORD& style = object.m_pRecord->style;
    style = (style & ~LVS_TYPEMASK) | std::min<DWORD>(CDS_Object::GetShort(value), LVS_LIST);
}

// A rule with false as its second argument is for a property that says the opposite of its style
// bit: ExtendedSelect set to true clears LVS_SINGLESEL. Checkboxes is stored in the same word as
// Gridlines and its neighbours, but by the plain store, so it is not sent to the live window as
// they are. RightToLeft is likewise only stored here, while LayoutRTL is applied at once.
constexpr PropertyRule kListViewRules[] = {
    {name::AutoArrange, store::WindowStyle<LVS_AUTOARRANGE>},
    {name::ButtonHeader, store::WindowStyle<LVS_NOSORTHEADER, false>},
    {name::EditLabels, store::WindowStyle<LVS_EDITLABELS>},
    {name::ExtendedSelect, store::WindowStyle<LVS_SINGLESEL, false>},
    {name::ShowHeader, store::WindowStyle<LVS_NOCOLUMNHEADER, false>},
    {name::LabelWrap, store::WindowStyle<LVS_NOLABELWRAP, false>},
    {name::Scrolling, store::WindowStyle<LVS_NOSCROLL, false>},
    {name::HideSelection, store::WindowStyle<LVS_SHOWSELALWAYS, false>},
    {name::RightToLeft, store::WindowExStyle<WS_EX_RTLREADING>},
    {name::View, StoreView},
    {name::FixedLocations, store::Field<&ListBlock::fixedLocations>},
    {name::LargePictureName, store::Field<&ListBlock::pictures, &PictureList::names>},
    {name::LargePictureWidth, store::Field<&ListBlock::pictures, &PictureList::width>},
    {name::LargePictureHeight, store::Field<&ListBlock::pictures, &PictureList::height>},
    {name::LargePictureMaskColor, store::Field<&ListBlock::pictures, &PictureList::maskColor>},
    {name::SmallPictureName, store::Field<&ListBlock::smallPictures, &PictureList::names>},
    {name::SmallPictureWidth, store::Field<&ListBlock::smallPictures, &PictureList::width>},
    {name::SmallPictureHeight, store::Field<&ListBlock::smallPictures, &PictureList::height>},
    {name::SmallPictureMaskColor, store::Field<&ListBlock::smallPictures, &PictureList::maskColor>},
    {name::Checkboxes, store::Bits<LVS_EX_CHECKBOXES, true, &ListBlock::listViewExStyle>},
    {name::Gridlines, SetListViewExStyle<LVS_EX_GRIDLINES>, Effect::Repaint},
    {name::TrackSelect, SetListViewExStyle<LVS_EX_TRACKSELECT>, Effect::Repaint},
    {name::HeaderDragDrop, SetListViewExStyle<LVS_EX_HEADERDRAGDROP>, Effect::Repaint},
    {name::FullRowSelect, SetListViewExStyle<LVS_EX_FULLROWSELECT>, Effect::Repaint},
    {name::OneClickActivate, SetListViewExStyle<LVS_EX_ONECLICKACTIVATE>, Effect::Repaint},
    {name::TwoClickActivate, SetListViewExStyle<LVS_EX_TWOCLICKACTIVATE>, Effect::Repaint},
    {name::UnderlineHot, SetListViewExStyle<LVS_EX_UNDERLINEHOT>, Effect::Repaint},
    {name::UnderlineCold, SetListViewExStyle<LVS_EX_UNDERLINECOLD>, Effect::Repaint},
    {name::LayoutRTL, SetWindowExStyle<kMirrored>, Effect::Repaint},
};

// The kept masks cover the bits that the rules above write to the two style words. A rule for a
// further extended bit needs that bit in keptExStyle as well.
constexpr ControlClass kListViewClass{
    .base = &kListClass,
    .presets = has::Font,
    .traits = kListTraits,
    .keptStyle = kControlStyles,
    .keptExStyle = kMirrored | WS_EX_RTLREADING,
    .rules = kListViewRules,
    .rebuild = Rebuild::Always,
    .dialogUnits = kListDialogUnits,
    .colors = ColorKind::Input,
};

// The tree needs its own rules even where the names are those of the list view, since the bits
// mean different things: 0x0008 is LVS_SHOWSELALWAYS for a list view but TVS_EDITLABELS for a
// tree. Both reading order and mirroring are applied to the live window here.
constexpr PropertyRule kTreeViewRules[] = {
    {name::Indent, store::Field<&ListBlock::indent>},
    {name::HasButtons, store::WindowStyle<TVS_HASBUTTONS>},
    {name::HasLines, store::WindowStyle<TVS_HASLINES>},
    {name::LinesAtRoot, store::WindowStyle<TVS_LINESATROOT>},
    {name::EditLabels, store::WindowStyle<TVS_EDITLABELS>},
    {name::DisableDragDrop, store::WindowStyle<TVS_DISABLEDRAGDROP>},
    {name::HideSelection, store::WindowStyle<TVS_SHOWSELALWAYS, false>},
    {name::RightToLeft, SetWindowExStyle<WS_EX_RTLREADING>, Effect::Repaint},
    {name::LayoutRTL, SetWindowExStyle<kMirrored>, Effect::Repaint},
};

// Unlike the list view, which asks for a rebuild always, the tree asks for one only on a new
// style.
constexpr ControlClass kTreeViewClass{
    .base = &kListClass,
    .presets = has::Input,
    .traits = kListTraits,
    .keptStyle = kControlStyles,
    .keptExStyle = kMirrored | WS_EX_RTLREADING,
    .rules = kTreeViewRules,
    .rebuild = Rebuild::OnNewStyle,
    .dialogUnits = kListDialogUnits,
    .colors = ColorKind::Input,
};

} // namespace

// WithItemGrid tests for this type id, so the list view keeps its row Item in the property list,
// where the picture list boxes have theirs hidden.
CDS_ListView::CDS_ListView(IKZ_ServiceTable* services) : WithItemGrid(services, systype::ListView, kListViewClass) {}

// Each message still goes on to the base class after the watermark has been dealt with.
LRESULT CDS_ListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The watermark is made before the base class erases, so that this same erase can already show
    // it. The flag keeps it from being made again at each erase.
    if (message == WM_ERASEBKGND && HasTransparentBackground() && !m_hasWatermark)
        ShowWatermark(FromParam<HDC__>(wParam));
    // The bitmap has the size of the client area and a copy of what lies behind it, so a change of
    // either makes it stale. It is only dropped here, and the next erase makes a new one.
    if (message == msg::BackgroundChanged || message == WM_SIZE || message == LVM_SETBKCOLOR)
        RemoveWatermark();
    return WithItemGrid::WindowProc(message, wParam, lParam);
}

void CDS_ListView::OnAttach()
{
    // A newly attached window has no watermark yet. A flag left over from the window before it
    // would keep ShowWatermark from being called.
    m_hasWatermark = false;
}

// The list view takes the bitmap over.
void CDS_ListView::ShowWatermark(HDC dc)
{
    // The client area gives the bitmap its size, which is why WM_SIZE has to drop the watermark.
    const RECT client = ClientRect(Window());
    LVBKIMAGEW watermark{};
    watermark.ulFlags = LVBKIF_TYPE_WATERMARK;
    UniqueBitmap bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    {
        // The inner block ends before the bitmap is handed over, because a bitmap should not be
        // selected into a device context while another owner uses it. Locals go in reverse order,
        // so the bitmap is deselected first and the context deleted after it.
        const UniqueDC memory(CreateCompatibleDC(dc));
        const SelectedObject selected(memory.get(), bitmap.get());
        // Moves the parent's painting down by the height of a visible header. With a header 24
        // pixels high, what is drawn at y = 0 lands in row 24 of the bitmap. With no header, or a
        // hidden one, nothing is moved.
        if (const HWND header = ListView_GetHeader(Window()); header && IsWindowVisible(header))
            SetViewportOrgEx(memory.get(), 0, Height(ClientRect(header)), nullptr);
        // The parent paints into the bitmap and not onto the screen. The second parameter tells it
        // for which window.
        SendMessageW(GetParent(Window()), msg::PaintBackground, AsParam(memory.get()), AsParam(Window()));
    }
    watermark.hbm = bitmap.get();
    // Set before the call and whether or not it succeeds. An erase during the call then does not
    // start a second watermark, and after a failure there is no new try at each erase, only after
    // the next change of size or background.
    m_hasWatermark = true;
    // Goes to KZWnd directly, past the override above. For LVM_SETBKCOLOR below this is essential,
    // as the override would remove the watermark just set.
    if (KZWnd::WindowProc(LVM_SETBKIMAGEW, 0, AsParam(&watermark))) {
        // Ownership is given up only once the list view has accepted the bitmap. On failure the
        // UniqueBitmap still holds it and deletes it.
        bitmap.release();
        // With no background colour the list view does not fill over the watermark.
        KZWnd::WindowProc(LVM_SETBKCOLOR, 0, CLR_NONE);
    }
}

void CDS_ListView::RemoveWatermark()
{
    // A watermark request with a null bitmap takes away the present one.
    LVBKIMAGEW none{};
    none.ulFlags = LVBKIF_TYPE_WATERMARK;
    // The exchange clears the flag before the message is sent, and makes a call without a
    // watermark do nothing.
    if (std::exchange(m_hasWatermark, false))
        KZWnd::WindowProc(LVM_SETBKIMAGEW, 0, AsParam(&none));
}

CDS_TreeView::CDS_TreeView(IKZ_ServiceTable* services) : CDS_DragObject(services, systype::TreeView, kTreeViewClass) {}

// Printed for what lies on it, a see-through tree shows what lies behind it.
LRESULT CDS_TreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // PRF_CHECKVISIBLE asks for printing only if the window is visible, so a hidden tree prints
    // just when that flag is absent. The value means something for WM_PRINTCLIENT alone, and is
    // used only together with that test.
    const bool printsItself = (lParam & PRF_CLIENT) && (IsWindowVisible(Window()) || !(lParam & PRF_CHECKVISIBLE));
    if (message == WM_PRINTCLIENT && HasTransparentBackground() && printsItself) {
        // For this message wParam is the device context to print into, and it is passed on to the
        // parent as it is.
        SendMessageW(GetParent(Window()), msg::PaintBackground, wParam, AsParam(Window()));
        // The message ends here, so the base class does not paint over the background.
        return 1;
    }
    return CDS_DragObject::WindowProc(message, wParam, lParam);
}

HRESULT CDS_TreeView::SetDefaultProperties()
{
    // The tree view is not built on WithItemGrid, which does this for the other lists with
    // pictures, so it sets its two mask colours itself. Their results are not looked at, and the
    // caller gets that of the base class.
    SetIntProperty(name::PictureMaskColor, color::Transparent);
    SetIntProperty(name::StatePictureMaskColor, color::Transparent);
    return CDS_DragObject::SetDefaultProperties();
}

} // namespace kz
