#include "plugout/ravelin_syntax.h"

#include "support/text.h"

namespace kz::plugout {

const std::vector<SyntaxKind>& RavelinSyntax()
{
    static const std::vector<SyntaxKind> kinds = {
        {L"ravelin", {L"style", L"color", L"pointer", L"grid.lines", L"help.file", L"help.topic"}},
        {L"header", {L"height", L"color"}},
        {L"detail", {L"height", L"color"}},
        {L"summary", {L"height", L"color"}},
        {L"footer", {L"height", L"color"}},
        {L"group", {L"level", L"header.height", L"trailer.height", L"by"}},
        {L"table",
         {L"column", L"select", L"arguments", L"updatetable", L"updatewhere", L"updatekeyinplace", L"sort", L"filter"}},
        {L"column",
         {L"band",
          L"id",
          L"name",
          L"x",
          L"y",
          L"width",
          L"height",
          L"format",
          L"visible",
          L"tabsequence",
          L"validation",
          L"validationmsg",
          L"values",
          L"marker",
          L"edit.limit",
          L"edit.case",
          L"ddlb.limit",
          L"ddrv.name",
          L"checkbox.on",
          L"checkbox.off",
          L"radiobuttons.columns",
          L"editmask.mask"}},
        {L"text",
         {L"band", L"name", L"text", L"x", L"y", L"width", L"height", L"alignment", L"font.face", L"font.height",
          L"font.weight", L"font.italic", L"font.underline"}},
        {L"compute", {L"band", L"name", L"expression", L"x", L"y", L"width", L"height", L"format"}},
        {L"line", {L"band", L"name", L"x1", L"y1", L"x2", L"y2", L"pen.style", L"pen.width", L"pen.color", L"visible"}},
        {L"rectangle", {L"band", L"name", L"x", L"y", L"width", L"height"}},
        {L"ellipse", {L"band", L"name", L"x", L"y", L"width", L"height"}},
        {L"roundrectangle", {L"band", L"name", L"x", L"y", L"width", L"height"}},
        {L"bitmap", {L"band", L"name", L"x", L"y", L"width", L"height"}},
        {L"report", {L"band", L"name", L"x", L"y", L"width", L"height"}},
        {L"graph", {L"band", L"name", L"x", L"y", L"width", L"height"}},
    };
    return kinds;
}

std::vector<std::wstring> RavelinProperties(const std::wstring& kind)
{
    for (const SyntaxKind& each : RavelinSyntax()) {
        if (EqualsNoCase(each.kind, kind))
            return {each.attributes.begin(), each.attributes.end()};
    }
    return {};
}

} // namespace kz::plugout
