// The pictures of controls, shapes, borders and arrangements, each a short list of strokes.

#include "kz/runtime/toolbar.h"
#include "platform/runtime/toolbar/pictures.h"

namespace kz {
namespace {

constexpr COLORREF kClear = RGB(255, 0, 255);
constexpr COLORREF kInk = RGB(56, 62, 72);
constexpr COLORREF kEdge = RGB(112, 128, 150);
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(222, 226, 232);
constexpr COLORREF kBlue = RGB(66, 122, 196);
constexpr COLORREF kSky = RGB(184, 212, 244);
constexpr COLORREF kGreen = RGB(74, 160, 66);
constexpr COLORREF kOrange = RGB(232, 150, 44);

enum class Shape { Box, Rounded, Oval, Line };

// Both corners belong to the stroke.
struct Stroke {
    Shape shape;
    int left, top, right, bottom;
    COLORREF outline, fill;
};

constexpr Stroke Box(int left, int top, int right, int bottom, COLORREF fill, COLORREF outline = kEdge)
{
    return {Shape::Box, left, top, right, bottom, outline, fill};
}

constexpr Stroke Solid(int left, int top, int right, int bottom, COLORREF color)
{
    return Box(left, top, right, bottom, color, color);
}

constexpr Stroke Line(int x1, int y1, int x2, int y2, COLORREF color = kInk)
{
    return {Shape::Line, x1, y1, x2, y2, color, color};
}

struct Glyph {
    CommandId command;
    // The command whose picture is this one mirrored on its diagonal, or 0.
    CommandId mirrored;
    std::vector<Stroke> strokes;
};

const std::vector<Glyph>& Glyphs()
{
    constexpr Stroke button = {Shape::Rounded, 0, 3, 15, 12, kEdge, kFace};
    constexpr Stroke field = Box(0, 3, 15, 12, kPaper);
    constexpr Stroke page = Box(1, 1, 14, 14, kPaper);
    constexpr Stroke comboField = Box(0, 1, 15, 7, kPaper);
    constexpr Stroke comboButton = Box(10, 1, 15, 7, kSky);
    constexpr Stroke comboList = Box(0, 7, 12, 15, kPaper);
    constexpr Stroke sample = Solid(5, 7, 10, 8, kBlue);
    static const std::vector<Glyph> s_glyphs = {
        {cmd::ToolCheckBox,
         0,
         {Box(2, 2, 13, 13, kPaper), Line(4, 7, 7, 10, kGreen), Line(4, 8, 7, 11, kGreen), Line(7, 9, 11, 5, kGreen),
          Line(7, 10, 11, 6, kGreen)}},
        {cmd::ToolRadioButton,
         0,
         {{Shape::Oval, 2, 2, 13, 13, kEdge, kPaper}, {Shape::Oval, 5, 5, 10, 10, kGreen, kGreen}}},
        {cmd::ToolCommandButton, 0, {button, Line(2, 4, 13, 4, kPaper), Solid(4, 7, 11, 8, kInk)}},
        {cmd::ToolPictureButton,
         0,
         {button, Solid(4, 5, 11, 10, kSky), Solid(4, 9, 11, 10, kGreen), Solid(9, 6, 10, 7, kOrange)}},
        {cmd::ToolGroupBox, 0, {Box(0, 3, 15, 14, kClear), Solid(2, 3, 10, 3, kClear), Solid(3, 2, 9, 4, kBlue)}},
        {cmd::ToolSingleLineEdit, 0, {field, Solid(2, 7, 7, 8, kBlue), Line(10, 5, 10, 10)}},
        {cmd::ToolEditMask, 0, {field, Solid(2, 9, 4, 10, kBlue), Line(6, 10, 9, 5), Solid(10, 9, 13, 10, kBlue)}},
        {cmd::ToolMultiLineEdit,
         0,
         {page, Line(3, 4, 12, 4, kBlue), Line(3, 7, 12, 7, kBlue), Line(3, 10, 7, 10, kBlue), Line(9, 9, 9, 12)}},
        {cmd::ToolListBox,
         0,
         {page, Box(11, 1, 14, 14, kFace), Line(3, 4, 8, 4), Solid(2, 6, 10, 8, kBlue), Line(3, 11, 8, 11)}},
        {cmd::ToolPictureListBox,
         0,
         {page, Solid(3, 3, 5, 5, kOrange), Line(7, 4, 12, 4), Solid(3, 7, 5, 8, kGreen), Line(7, 8, 12, 8),
          Solid(3, 10, 5, 12, kBlue), Line(7, 11, 12, 11)}},
        {cmd::ToolDropDownListBox,
         0,
         {comboField, comboButton, comboList, Solid(12, 4, 13, 4, kInk), Line(2, 4, 7, 4), Solid(1, 9, 11, 10, kBlue),
          Line(2, 13, 9, 13)}},
        {cmd::ToolDropDownPictureListBox,
         0,
         {comboField, comboButton, comboList, Solid(12, 4, 13, 4, kInk), Solid(2, 3, 4, 5, kOrange),
          Solid(2, 10, 4, 12, kGreen), Line(6, 11, 10, 11)}},
        {cmd::ToolHScrollBar,
         cmd::ToolVScrollBar,
         {Box(0, 4, 15, 11, kPaper), Box(0, 4, 4, 11, kFace), Box(11, 4, 15, 11, kFace), Box(5, 4, 8, 11, kSky, kBlue),
          Line(2, 7, 2, 8), Line(13, 7, 13, 8)}},
        {cmd::ToolHProgressBar,
         cmd::ToolVProgressBar,
         {Box(0, 4, 15, 11, kPaper), Solid(2, 6, 3, 9, kGreen), Solid(5, 6, 6, 9, kGreen), Solid(8, 6, 9, 9, kGreen)}},
        {cmd::ToolHTrackBar,
         cmd::ToolVTrackBar,
         {Box(0, 5, 15, 7, kPaper), Box(4, 2, 8, 10, kSky, kBlue), Line(1, 12, 1, 13), Line(6, 12, 6, 13),
          Line(10, 12, 10, 13), Line(14, 12, 14, 13)}},
        {cmd::ToolTab,
         0,
         {Box(6, 2, 13, 6, kFace), Box(0, 5, 15, 14, kPaper), Box(0, 1, 7, 5, kPaper), Solid(1, 2, 6, 2, kOrange),
          Solid(1, 5, 6, 5, kPaper)}},
        {cmd::Breakpoints, 0, {{Shape::Oval, 2, 2, 13, 13, RGB(150, 30, 24), RGB(214, 62, 52)}}},
        {cmd::ToolLine, 0, {Line(2, 13, 13, 2, kBlue), Line(3, 13, 13, 3, kBlue)}},
        {cmd::ToolOval, 0, {{Shape::Oval, 0, 2, 15, 13, kBlue, kSky}}},
        {cmd::ToolRectangle, 0, {Box(1, 3, 14, 12, kSky, kBlue)}},
        {cmd::ToolRoundRectangle, 0, {{Shape::Rounded, 1, 3, 14, 12, kBlue, kSky}}},

        {cmd::BorderNone, 0, {Box(1, 3, 14, 12, kClear, kFace), sample}},
        {cmd::BorderUnderline, 0, {Line(1, 12, 14, 12), sample}},
        {cmd::BorderBox, 0, {Box(1, 3, 14, 12, kPaper, kInk), sample}},
        {cmd::BorderShadowBox, 0, {Solid(3, 5, 15, 13, kInk), Box(1, 3, 13, 11, kPaper, kInk), sample}},
        {cmd::BorderRaised,
         0,
         {Solid(1, 3, 15, 13, kInk), Box(1, 3, 13, 11, kFace, kPaper), Box(0, 2, 15, 13, kClear), sample}},
        {cmd::BorderLowered, 0, {Solid(0, 2, 15, 13, kInk), Box(2, 4, 15, 13, kPaper, kFace), sample}},
        {cmd::BorderResize, 0, {Box(0, 2, 15, 13, kFace, kInk), Box(2, 4, 13, 11, kPaper, kInk), sample}},

        {cmd::SpaceHorizontally,
         cmd::SpaceVertically,
         {Box(0, 5, 3, 13, kSky, kBlue), Box(6, 5, 9, 13, kSky, kBlue), Box(12, 5, 15, 13, kSky, kBlue),
          Solid(3, 2, 6, 3, kOrange), Solid(9, 2, 12, 3, kOrange)}},
        {cmd::SizeWidth,
         cmd::SizeHeight,
         {Box(2, 1, 13, 5, kSky, kBlue), Box(2, 10, 13, 14, kSky, kBlue), Solid(2, 7, 13, 8, kOrange)}},
        {cmd::SizeBoth, 0, {Box(4, 4, 14, 14, kSky, kBlue), Solid(4, 1, 14, 2, kOrange), Solid(1, 4, 2, 14, kOrange)}},
    };
    return s_glyphs;
}

void Draw(HDC dc, Stroke stroke, bool mirrored)
{
    constexpr int kCorner = 6;
    if (mirrored) {
        std::swap(stroke.left, stroke.top);
        std::swap(stroke.right, stroke.bottom);
    }
    const SelectedObject pen(dc, GetStockObject(DC_PEN));
    const SelectedObject brush(
        dc, GetStockObject(stroke.fill == kClear && stroke.outline != kClear ? NULL_BRUSH : DC_BRUSH));
    SetDCPenColor(dc, stroke.outline);
    SetDCBrushColor(dc, stroke.fill);
    switch (stroke.shape) {
    case Shape::Box: Rectangle(dc, stroke.left, stroke.top, stroke.right + 1, stroke.bottom + 1); break;
    case Shape::Rounded:
        RoundRect(dc, stroke.left, stroke.top, stroke.right + 1, stroke.bottom + 1, kCorner, kCorner);
        break;
    case Shape::Oval: Ellipse(dc, stroke.left, stroke.top, stroke.right + 1, stroke.bottom + 1); break;
    case Shape::Line:
        MoveToEx(dc, stroke.left, stroke.top, nullptr);
        LineTo(dc, stroke.right, stroke.bottom);
        SetPixel(dc, stroke.right, stroke.bottom, stroke.outline);
        break;
    }
}

} // namespace

UniqueIcon DrawGlyph(UINT pictureId)
{
    const auto glyph = std::ranges::find_if(
        Glyphs(), [pictureId](const Glyph& each) { return each.command == pictureId || each.mirrored == pictureId; });
    if (glyph == Glyphs().end())
        return nullptr;
    const PictureCanvas canvas;
    std::ranges::fill(canvas.Pixels(), kClear);
    for (const Stroke& stroke : glyph->strokes)
        Draw(canvas, stroke, glyph->mirrored == pictureId);
    return canvas.ToIcon(kClear);
}

} // namespace kz
