// The modify statements through which the form painter changes one object inside a form control: its place, size,
// colours, border, font, text, fill, line style, picture, alignment and tab order. Each assignment of a statement
// stands apart from the next by a tab. No window is needed to write them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace kz::form {

// The engine's kinds of the objects inside a form control, as the painter numbers them.
namespace object_kind {
constexpr int Picture = 0;
constexpr int Column = 1;
constexpr int Compute = 2;
constexpr int Oval = 3;
constexpr int Line = 4;
constexpr int Rectangle = 5;
constexpr int RoundRectangle = 6;
constexpr int Text = 7;
} // namespace object_kind

// The style bar's fill index (0 to 6) as the engine's brush hatch: 0 is solid (6); -1 for any other index.
int HatchOfFill(int fill);
constexpr int kSolidHatch = 6;

// A line is moved and sized by its two ends, any other object by its place (and size).
std::wstring MoveStatement(std::wstring_view name, int kind, POINT at, POINT lineEnd);
std::wstring ResizeStatement(std::wstring_view name, int kind, const RECT& place);

// The colours that a colour change writes. For a line and a filled shape, `pen` and `brush`; for the others the
// text and background colours (a background with the transparent bit is written as transparent).
struct ObjectColors {
    unsigned long text = 0;
    unsigned long back = 0;
    unsigned long pen = 0;
    unsigned long brush = 0;
    int hatch = kSolidHatch;
};
// Empty for a picture, whose colours do not change.
std::wstring ColorStatement(std::wstring_view name, int kind, const ObjectColors& colors);
// What a grid's band takes of a background colour given to its columns (the detail band and the control) or its
// headings (the header band); empty for a transparent colour.
std::wstring GridBandColorStatement(int kind, unsigned long back);

std::wstring BorderStatement(std::wstring_view name, int border);
// The font's height goes to the engine as the records keep it: negative points.
std::wstring FontStatement(std::wstring_view name, const LOGFONTW& font);
std::wstring TextStatement(std::wstring_view name, std::wstring_view text);
// The brush of a filled shape: for the solid hatch the brush colour and then the pen colour as background, for
// another hatch the pen colour and then the brush colour.
std::wstring FillStatement(std::wstring_view name, int hatch, unsigned long pen, unsigned long brush);
std::wstring LineStyleStatement(std::wstring_view name, int penStyle, int penWidth);
std::wstring PictureStatement(std::wstring_view name, std::wstring_view file);
std::wstring InvertStatement(std::wstring_view name, bool invert);
// 1 right, 2 centred, else 0 (left).
std::wstring AlignmentStatement(std::wstring_view name, int alignment);

// The columns of a freeform control in their drawing order with their tab values, as one statement.
struct TabStop {
    std::wstring name;
    int tab = 0;
};
std::wstring TabOrderStatement(const std::vector<TabStop>& columns);

// A yes-or-no criteria setting turned over: "=no" when the value now starts with y (in any case), else "=yes".
std::wstring ToggleStatement(std::wstring_view setting, std::wstring_view value);

// A column's edit style as a code (1 edit, 2 drop-down list box, 4 check box, 8 radio buttons, 16 drop-down Ravelin
// object, 32 edit mask, 64 ink edit; 0 for none), from the description of "%s.edit.style", "%s.criteria.override_edit"
// and "%s.criteria.required", one a line; and whether the criteria override the edit style and are required.
struct ColumnEdit {
    int code = 0;
    bool overrideEdit = false;
    bool required = false;
};
ColumnEdit ReadColumnEdit(std::wstring_view described);

} // namespace kz::form
