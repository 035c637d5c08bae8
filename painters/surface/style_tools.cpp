/*
 * Keeps the painter's toolbars, status panes and script command in step with the surface. Defaults
 * for colours, font, alignment and borders come from the application record and are stored in
 * surface.tools, while the KZ_ToolBar calls only show them. With exactly one object selected the
 * tools are refreshed through the selection code instead. The rest loads button pictures, lays out
 * and fills the status panes, and shows or hides controls that are not visible at run time.
 */
#include "painters/surface/style_tools.h"

#include "kz/devservices/application.h"
#include "kz/painters/events.h"
#include "kz/runtime/scripts.h"
#include "kz/runtime/toolbar.h"
#include "kz/runtime/window_host.h"
#include "kz/shell/help.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "painters/surface/hit_test.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_resources.h"
#include "support/text.h"

namespace kz {
namespace {

// By border style.
constexpr CommandId kBorderCommands[] = {cmd::BorderNone,   cmd::BorderShadowBox, cmd::BorderBox,
                                         cmd::BorderResize, cmd::BorderUnderline, cmd::BorderLowered,
                                         cmd::BorderRaised};
// The index of BorderUnderline in kBorderCommands; the two must change together.
constexpr int kUnderlineBorder = 4;
constexpr RuntimeColor kHyperLinkColor = color::SystemIndex | 0x80;

enum StatusPane { kNamePane = 1, kGeometryPane = 2 };

void SetStates(const SurfaceContext& surface, std::initializer_list<CommandId> items, UINT state)
{
    for (const CommandId item : items)
        KZ_ToolBarSetState(surface.context, surface.windows.painter, item, state);
}

// Shows the colours without storing them; callers set surface.tools themselves.
void ShowColors(const SurfaceContext& surface, ToolColors colors)
{
    KZ_ToolBarSetColor(surface.context, surface.windows.painter, cmd::BackColorTool, colors.back);
    KZ_ToolBarSetColor(surface.context, surface.windows.painter, cmd::TextColorTool, colors.text);
}

LOGFONTW FontOf(const AppFont& source)
{
    LOGFONTW font{};
    // A positive height is in units and is converted to pixels. Zero and negative heights pass
    // unchanged, since for GDI they mean the default height and a character height.
    font.lfHeight = source.height > 0 ? vm_PixelsToUnits(source.height, UnitConversion::YToPixels) : source.height;
    font.lfWeight = source.weight;
    font.lfItalic = source.italic != 0;
    font.lfUnderline = source.underline != 0;
    font.lfCharSet = source.charSet;
    font.lfPitchAndFamily = source.pitchAndFamily;
    // The length is capped at LF_FACESIZE, so a face name that fills its field without a
    // terminator is not read beyond it.
    CopyText(font.lfFaceName, {source.face, wcsnlen(source.face, LF_FACESIZE)});
    return font;
}

// With the 3D default on, input controls take the window colours and labels and containers the
// button face, while drawings keep the application's own colours either way. Hyperlinks take the
// label background but a fixed text colour. The toolbar ends up showing the label and container
// pair.
void ResetColors(SurfaceContext& surface, const AppRecord& application)
{
    const ToolColors own{application.backColor, application.textColor};
    const ToolColors input = surface.tools.default3D ? ToolColors{color::Window, color::WindowText} : own;
    const ToolColors face = surface.tools.default3D ? ToolColors{color::ButtonFace, color::WindowText} : own;
    surface.tools.Colors(ColorKind::Input) = input;
    surface.tools.Colors(ColorKind::Drawing) = own;
    surface.tools.Colors(ColorKind::Label) = face;
    surface.tools.Colors(ColorKind::HyperLink) = {face.back, kHyperLinkColor};
    surface.tools.Colors(ColorKind::Container) = face;
    ShowColors(surface, face);
}

std::wstring GeometryText(const SurfaceContext& surface, const CDS_Object& object)
{
    // During a move or resize the stored placement lags behind the mouse, so the tracking
    // rectangle is shown instead.
    const bool tracked = surface.mouseDrag.resizing || surface.mouseDrag.mode == DragMode::Move;
    const RECT edges = tracked ? TrackRectInParent(object) : EdgesOf(PlacementOf(object));
    // A line shows its two ends, everything else its position and size. Leaving unit conversion
    // aside, edges 10,20 and 110,60 read "10,20 - 110,60" for a line and "10,20 100x40" for a
    // control.
    if (IsLine(object))
        return Format(L"%i,%i - %i,%i", XUnits(edges.left), YUnits(edges.top), XUnits(edges.right),
                      YUnits(edges.bottom));
    return Format(L"%i,%i %ix%i", XUnits(edges.left), YUnits(edges.top), XUnits(Width(edges)), YUnits(Height(edges)));
}

void ShowOrHideInvisible(SurfaceContext& surface, CDS_Object& object)
{
    // An object about to disappear must not stay selected or remain the current one in the tab
    // order. Showing objects again does not restore either.
    if (!surface.showInvisibles) {
        if (IsSelected(surface, object))
            KZWS_UtilSelectObject(&surface, &object, selecting::Remove | selecting::RefreshStatus);
        if (surface.tabOrder.current == &object)
            surface.tabOrder.current = nullptr;
    }
    // Which page's window shows is up to its tab.
    if (IsTabPage(object))
        object.ApplyStyle(ControlSettings(*object.m_pRecord));
    else if (object.ControlWindow())
        ShowWindow(object.ControlWindow(), surface.showInvisibles ? SW_SHOWNA : SW_HIDE);
}

} // namespace

void KZWS_SurfaceSetBorderTool(SurfaceContext& surface, BorderGroup group, int borderStyle)
{
    // A style outside the table is ignored, which leaves both the buttons and the stored style as
    // they were. Valid styles run from 0 to 6.
    if (borderStyle < 0 || borderStyle >= std::ssize(kBorderCommands))
        return;
    for (const CommandId item : {cmd::ControlBordersTool, cmd::BordersTool})
        KZ_ToolBarSetItem(surface.context, surface.windows.painter, item, kBorderCommands[borderStyle]);
    surface.tools.BorderTool(group) = borderStyle;
}

void KZWS_SurfaceSetBorderToolCB(SurfaceContext& surface, BorderGroup group, bool, int borderStyle, bool)
{
    // Underline is never taken over as the current border; the previous choice stays in force.
    if (borderStyle != kUnderlineBorder)
        KZWS_SurfaceSetBorderTool(surface, group, borderStyle);
}

void KZWS_SurfaceSetToolColors(SurfaceContext& surface, ColorKind kind, ToolColors colors)
{
    surface.tools.Colors(kind) = colors;
    // Hyperlinks and other labels share their background.
    if (kind == ColorKind::Label || kind == ColorKind::HyperLink)
        surface.tools.Colors(ColorKind::Label).back = surface.tools.Colors(ColorKind::HyperLink).back = colors.back;
    ShowColors(surface, colors);
}

// Puts the tools back to the application's defaults. Without an application record nothing but the
// menu painter's input background is set.
void KZWS_PainterResetFontTools(SurfaceContext& surface)
{
    const AppRecord* application = surface.context->appRecord;
    if (surface.painterKind == PainterKind::Menu) {
        // The menu painter has no style bar, but the controls of its toolbars start with these colours too.
        if (application)
            ResetColors(surface, *application);
        // Has to follow ResetColors, which would otherwise overwrite it with the application's
        // background when the 3D default is off.
        surface.tools.Colors(ColorKind::Input).back = color::Window;
    }
    if (!HasStyleBar(surface) || !application)
        return;

    const LOGFONTW font = FontOf(application->fonts[AppRecord::TextFont]);
    surface.tools.underline = font.lfUnderline;
    KZ_ToolBarSetFont(surface.context, surface.windows.painter, &font);

    // Must be set before the call below, which reads it to decide which button is checked.
    surface.tools.align = cmd::TextLeft;
    KZWS_UtilSetCurrentAlign(&surface);
    ResetColors(surface, *application);

    // The new border styles are only stored here, with no call that changes the border buttons;
    // the flag marks those as out of date.
    surface.tools.stale |= tool_flag::Border;
    surface.tools.BorderTool(BorderGroup::Input) = border::Lowered;
    surface.tools.BorderTool(BorderGroup::Label) = border::None;
    surface.tools.BorderTool(BorderGroup::Container) = border::None;
}

// One selected object determines what the tools show. With none or several there is no single
// style to show, so the defaults return.
void KZWS_SurfaceRefreshTools(SurfaceContext& surface)
{
    if (surface.selection.Count() == 1)
        KZWS_UtilSelectObject(&surface, nullptr, selecting::RefreshTools);
    else
        KZWS_PainterResetFontTools(surface);
}

void EnableControlTools(const SurfaceContext& surface, bool enable)
{
    SetStates(surface, {cmd::FormControlsTool, cmd::ControlsTool, cmd::ArrangeTool},
              enable ? button_state::Normal : button_state::Disabled);
}

void EnableStyleTools(const SurfaceContext& surface, bool enable)
{
    SetStates(surface,
              {cmd::BackColorTool, cmd::TextColorTool, cmd::BordersTool, cmd::ControlBordersTool, cmd::StyleFontName,
               cmd::StyleFontSize, cmd::StyleBold, cmd::StyleItalic, cmd::StyleUnderline, cmd::TextLeft,
               cmd::TextCenter, cmd::TextRight},
              enable ? button_state::Normal : button_state::Disabled);
}

// Sets all three buttons each time, so the previous one is released. If the stored alignment is
// none of the three, no button stays checked.
void KZWS_UtilSetCurrentAlign(SurfaceContext* handle)
{
    SurfaceContext& surface = *handle;
    for (const CommandId item : {cmd::TextLeft, cmd::TextCenter, cmd::TextRight})
        SetStates(surface, {item}, item == surface.tools.align ? button_state::Checked : button_state::Normal);
}

namespace {

// The command's picture on the face of a button, or null when it has none.
UniqueBitmap CommandBitmap(CommandId command)
{
    constexpr int kSize = 16;
    const HICON picture = vm_PictureIcon(command);
    if (!picture)
        return nullptr;
    const HDC screen = GetDC(nullptr);
    // Made from the screen DC on purpose: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would have no colours.
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen, kSize, kSize));
    const UniqueDC dc(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    const RECT face{0, 0, kSize, kSize};
    // The icon's transparent parts let the background through, so the button colour has to be
    // there before the icon is drawn.
    FillRect(dc.get(), &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawIconEx(dc.get(), 0, 0, picture, kSize, kSize, 0, nullptr, DI_NORMAL);
    // The bitmap must leave the DC before it is handed out, because GDI cannot select it into
    // another DC or delete it while it is still selected.
    SelectObject(dc.get(), old);
    return bitmap;
}

// The size comes from the group, not from the braced list of commands. Too many commands fail to
// compile, but too few leave the last slots with a zero command. The position in the list decides
// the slot.
template <size_t N>
void LoadBitmaps(std::array<UniqueBitmap, N>& group, const std::array<CommandId, N>& commands)
{
    for (size_t index = 0; index < N; ++index)
        group[index] = CommandBitmap(commands[index]);
}

} // namespace

void KZWS_PainterLoadBitmaps(SurfaceContext* handle)
{
    SurfaceContext& surface = *handle;
    // Releases the old pictures first, so the early return below leaves every slot empty.
    surface.bitmaps = {};
    // The toolbar engine of the context keeps the pictures.
    if (surface.painterKind == PainterKind::Menu || !surface.context || !surface.context->toolThis)
        return;
    LoadBitmaps(surface.bitmaps.alignment, {cmd::AlignLeft, cmd::AlignVerticalCenter, cmd::AlignRight, cmd::AlignTop,
                                            cmd::AlignHorizontalCenter, cmd::AlignBottom});
    LoadBitmaps(surface.bitmaps.spacing, {cmd::SpaceHorizontally, cmd::SpaceVertically});
    LoadBitmaps(surface.bitmaps.sizing, {cmd::SizeWidth, cmd::SizeHeight});
}

void KZWS_SurfaceToggleMenuCommand(SurfaceContext& surface, bool hasScript)
{
    const CommandId wanted = hasScript ? cmd::EditDefaultScript : cmd::EditScript;
    // The stored command must be the one now on the toolbar and in the menu, since both are looked
    // up by the old id below. When a first script is added, EditScript is the old id and
    // EditDefaultScript the new one.
    const CommandId old = std::exchange(surface.tools.script, wanted);
    if (old == wanted)
        return;
    KZ_ToolBarReplace(surface.context, surface.windows.painter, old, wanted);

    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    // Only the id is replaced; the item keeps its caption and state. The FALSE below makes the
    // search go by command id, not by position.
    item.fMask = MIIM_ID;
    item.wID = wanted;
    SetMenuItemInfoW(KZ_SheetGetMenu(surface.context, surface.windows.painter), old, FALSE, &item);
}

void KZWS_SurfaceRefreshScriptTool(SurfaceContext& surface)
{
    KZWS_SurfaceToggleMenuCommand(surface,
                                  vm_ClassHasDefaultEvent(SessionOf(surface), surface.document.Main()->m_hClass));
}

void KZWS_UtilStatusReset(SurfaceContext* handle)
{
    SurfaceContext& surface = *handle;
    // While frozen, both panes keep their last text.
    if (surface.statusFrozen)
        return;
    // None selected and several selected each have a fixed text, and the geometry stays empty,
    // which clears its pane. Exactly one object replaces both texts.
    std::wstring name = LoadText(surface.selection.Empty() ? text::NothingSelected : text::GroupSelected);
    std::wstring geometry;
    if (surface.selection.Count() == 1) {
        name = FormatText(text::SelectedName, surface.selection.First()->m_szName);
        geometry = GeometryText(surface, *surface.selection.First());
    }
    KZ_MicroBarSetItem(surface.context, surface.windows.painter, kNamePane, name.c_str());
    KZ_MicroBarSetItem(surface.context, surface.windows.painter, kGeometryPane, geometry.c_str());
}

void KZWS_SurfaceMicroBarLayout(SurfaceContext& surface, int width)
{
    constexpr int kNarrowest = 12;
    constexpr int kGaps = 6; // keeps the last pane clear of the size grip
    constexpr int kNarrowText = 2;
    // A width of 806 leaves 800 and gives three panes of 100 each. Below 12 the bar is set up with
    // no panes at all.
    const int pane = (width - kGaps) / 8;
    const int widths[] = {pane, pane, pane};
    if (width < kNarrowest)
        KZ_MicroBarSetPanes(surface.context, surface.windows.painter, kNarrowText, widths, 0);
    else
        KZ_MicroBarSetPanes(surface.context, surface.windows.painter, width - kGaps, widths, std::ssize(widths));
    // The texts are set again once the panes have their new layout.
    KZWS_UtilStatusReset(&surface);
}

// Visits only objects whose Visible style is off, and never the painted object itself, which stays
// on screen whatever its style. It walks a snapshot of the document while selection and windows
// change. Frames and views are updated once, after the last object.
void KZWS_SurfaceApplyShowInvisibles(SurfaceContext& surface)
{
    for (CDS_Object* object : surface.document.Snapshot()) {
        if (object != surface.document.Main() && !object->HasStyle(style_bit::Visible))
            ShowOrHideInvisible(surface, *object);
    }
    KZWS_SurfaceRefreshFrames(surface);
    PublishToViews(surface, event::ControlsChanged);
    PublishToViews(surface, event::SelectionChanged);
}

} // namespace kz
