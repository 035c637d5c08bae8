// The statements that add a drawing, a text, a picture or a computed field inside a form control, with the
// defaults that every new object of its kind gets. Positions and sizes are in the control's pixels.
#pragma once

#include <cstdint>
#include <string>

namespace kz::form {

enum class DrawingTool { Line, Oval, Rectangle, RoundRectangle, Text, Picture, ComputedField, Column };

struct NewInnerObject {
    DrawingTool tool = DrawingTool::Line;
    std::wstring name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    unsigned long textColor = 0; // a line's and a shape's pen, a shape's fill
    unsigned long backColor = 0; // a shape's outline
    std::wstring band = L"detail";
    std::wstring text;
    int columnId = 0; // a column's place in the object's table, from 1
    int tabSequence = 0;
};

std::wstring CreateStatement(const NewInnerObject& object);

// The class whose name prefix names a new object of the tool (a computed field has no class name of its own).
struct ToolClass {
    std::uint16_t type;
    const wchar_t* className;
};
ToolClass ClassOf(DrawingTool tool);

// A border setting by its name ("Box", "3-D Raised" and the like, in any case); 0 for "None" and anything else.
int BorderByName(std::wstring_view name);

} // namespace kz::form
