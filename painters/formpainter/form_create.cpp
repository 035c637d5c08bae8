#include "painters/formpainter/form_create.h"

#include <cwctype>
#include <utility>

#include "kz/runtime/system_types.h"
#include "painters/formpainter/form_text.h"

namespace kz::form {
namespace {

// Each begins with a blank, as every attribute is followed by one.
constexpr wchar_t kTooltip[] = L" tooltip.enabled=\"0\" tooltip.icon=\"0\" tooltip.backcolor=\"134217752\" "
                               L"tooltip.textcolor=\"134217751\" tooltip.delay.initial=\"0\" "
                               L"tooltip.delay.visible=\"32000\" tooltip.isbubble=\"0\" ";
constexpr wchar_t kBackground[] =
    L" background.brushmode=\"0\" background.gradient.color=\"8421504\" background.gradient.scale=\"100\" "
    L"background.gradient.spread=\"100\" background.gradient.repetition.mode=\"0\" "
    L"background.gradient.repetition.count=\"0\" background.gradient.repetition.length=\"100\" ";

std::wstring Attribute(const wchar_t* name, long long value)
{
    return std::wstring(name) + L"='" + std::to_wstring(value) + L"' ";
}

// A shape's head, its size and pen; its colours close it.
std::wstring Shape(const wchar_t* kind, const NewInnerObject& object, std::wstring_view extraHead,
                   std::wstring_view extraBody)
{
    return L"create " + std::wstring(kind) + L"(band=" + object.band + L" name=" + object.name + L" "
           + Attribute(L"x", object.x) + Attribute(L"y", object.y) + Attribute(L"height", object.height)
           + std::wstring(extraHead) + kTooltip + kBackground + Attribute(L"width", object.width)
           + std::wstring(extraBody) + L"brush.hatch='6' " + Attribute(L"brush.color", object.textColor)
           + L"pen.style='0' " + Attribute(L"pen.width", 1) + Attribute(L"pen.color", object.backColor)
           + L"background.mode='0' " + Attribute(L"background.color", object.textColor) + L")";
}

} // namespace

std::wstring CreateStatement(const NewInnerObject& object)
{
    const std::wstring head = L"create ";
    switch (object.tool) {
    case DrawingTool::Line:
        return head + L"line(band=" + object.band + L" name=" + object.name + L" " + Attribute(L"x1", object.x)
               + Attribute(L"x2", object.x + object.width) + Attribute(L"y1", object.y)
               + Attribute(L"y2", object.y + object.height) + kTooltip + kBackground + L"pen.style='0' "
               + Attribute(L"pen.width", 1) + Attribute(L"pen.color", object.textColor) + L"background.mode='1')";
    case DrawingTool::Oval: return Shape(L"ellipse", object, L"", L"");
    case DrawingTool::Rectangle: return Shape(L"rectangle", object, L"", L"");
    case DrawingTool::RoundRectangle:
        return Shape(L"roundrectangle", object, L"ellipsewidth='60' ", L"ellipseheight='70' ");
    case DrawingTool::Picture:
        return head + L"bitmap(band=" + object.band + L" name=" + object.name + L" " + Attribute(L"x", object.x)
               + Attribute(L"y", object.y) + Attribute(L"height", object.height) + kTooltip
               + Attribute(L"width", object.width) + L"border='2' filename='')";
    case DrawingTool::Text:
        return head + L"text(band=" + object.band + L" name=" + object.name + L" " + Attribute(L"x", object.x)
               + Attribute(L"y", object.y) + Attribute(L"height", object.height) + kTooltip + kBackground
               + Attribute(L"width", object.width) + L"text='" + QuoteForModify(object.text) + L"')";
    case DrawingTool::Column:
        return head + L"column(band=detail id=" + std::to_wstring(object.columnId) + L" name=" + object.name + L" "
               + Attribute(L"x", object.x) + Attribute(L"y", object.y) + kTooltip + kBackground
               + Attribute(L"height", object.height) + Attribute(L"width", object.width)
               + L"format='[GENERAL]' border='1' tabsequence=" + std::to_wstring(object.tabSequence) + L" )";
    case DrawingTool::ComputedField:
        return head + L"compute(band=" + object.band + L" name=" + object.name + L" " + Attribute(L"x", object.x)
               + Attribute(L"y", object.y) + Attribute(L"height", object.height) + kTooltip + kBackground
               + Attribute(L"width", object.width) + L"format='[GENERAL]' expression='' border='1')";
    }
    return {};
}

ToolClass ClassOf(DrawingTool tool)
{
    switch (tool) {
    case DrawingTool::Line: return {systype::Line, L"line"};
    case DrawingTool::Oval: return {systype::Oval, L"oval"};
    case DrawingTool::Rectangle: return {systype::Rectangle, L"rectangle"};
    case DrawingTool::RoundRectangle: return {systype::RoundRectangle, L"roundrectangle"};
    case DrawingTool::Text: return {systype::StaticText, L"statictext"};
    case DrawingTool::Picture: return {systype::Picture, L"picture"};
    case DrawingTool::ComputedField:
    case DrawingTool::Column: break;
    }
    return {systype::Function, nullptr};
}

int BorderByName(std::wstring_view name)
{
    constexpr std::pair<const wchar_t*, int> kBorders[] = {
        {L"Shadow Box", 1}, {L"Box", 2}, {L"Underline", 4}, {L"3-D Lowered", 5}, {L"3-D Raised", 6}};
    for (const auto& [text, border] : kBorders) {
        const std::wstring_view candidate(text);
        if (candidate.size() == name.size()
            && std::equal(candidate.begin(), candidate.end(), name.begin(),
                          [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); }))
            return border;
    }
    return 0;
}

} // namespace kz::form
