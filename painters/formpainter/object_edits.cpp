/*
 * Turns a change to one object of a form into text that assigns new values to the object's named
 * properties. The object's kind selects which properties are written, and a kind to which a change
 * does not apply yields an empty text. The functions keep no state and may be called in any order;
 * the caller passes in the values and does what it will with the returned text. ReadColumnEdit
 * goes the other way and reads a described column back into a code and two flags.
 */
#include "painters/formpainter/object_edits.h"

#include "painters/formpainter/form_text.h"
#include "support/text.h"

#include <cwctype>

namespace kz::form {
namespace {

// Makes a terminated copy: %s in Format reads up to a null character, which a string_view does not
// promise.
std::wstring Name(std::wstring_view name)
{
    return std::wstring(name);
}

// Replaces a colour carrying the transparent bit, whatever its other bits, by the one value
// written for transparent.
unsigned long Shown(unsigned long color)
{
    return color & kTransparent ? kTransparentValue : color;
}

bool IsFilled(int kind)
{
    return kind == object_kind::Oval || kind == object_kind::Rectangle || kind == object_kind::RoundRectangle;
}

std::wstring LineStatement(const std::wstring& name, int x1, int y1, int x2, int y2)
{
    return Format(L"%s.x1='%i'\t%s.x2='%i'\t%s.y1='%i'\t%s.y2='%i'", name.c_str(), x1, name.c_str(), x2, name.c_str(),
                  y1, name.c_str(), y2);
}

} // namespace

int HatchOfFill(int fill)
{
    // Indexed by the style bar's position: fill 3 gives hatch 4, fill 0 gives the solid 6, and 7
    // or a negative index gives -1.
    constexpr int kHatches[] = {kSolidHatch, 0, 2, 4, 1, 3, 5};
    return fill >= 0 && fill < static_cast<int>(std::size(kHatches)) ? kHatches[fill] : -1;
}

std::wstring MoveStatement(std::wstring_view object, int kind, POINT at, POINT lineEnd)
{
    const std::wstring name = Name(object);
    // A line needs both ends written, since moving one alone would change its length or slope. For
    // other kinds lineEnd is ignored.
    if (kind == object_kind::Line)
        return LineStatement(name, at.x, at.y, lineEnd.x, lineEnd.y);
    return Format(L"%s.x='%i'\t%s.y='%i'", name.c_str(), at.x, name.c_str(), at.y);
}

std::wstring ResizeStatement(std::wstring_view object, int kind, const RECT& place)
{
    const std::wstring name = Name(object);
    // A line's record keeps its second end where other objects keep their size.
    if (kind == object_kind::Line)
        return LineStatement(name, place.left, place.top, place.right, place.bottom);
    // The right and bottom members hold the width and height here, not edges: {10, 20, 100, 50}
    // writes width 100 and height 50.
    return Format(L"%s.x='%i'\t%s.y='%i'\t%s.width='%i'\t%s.height='%i'", name.c_str(), place.left, name.c_str(),
                  place.top, name.c_str(), place.right, name.c_str(), place.bottom);
}

std::wstring ColorStatement(std::wstring_view object, int kind, const ObjectColors& colors)
{
    const std::wstring name = Name(object);
    const wchar_t* n = name.c_str();
    // Mode 1 marks the background as transparent and 0 as opaque; it is written each time, so a
    // solid colour also ends an earlier transparency.
    if (kind == object_kind::Column || kind == object_kind::Compute || kind == object_kind::Text)
        return Format(L"%s.color='%lu'\t%s.background.mode='%lu'\t%s.background.color='%lu'", n, colors.text, n,
                      colors.back & kTransparent ? 1UL : 0UL, n, Shown(colors.back));
    if (kind == object_kind::Line)
        return Format(L"%s.pen.color='%lu'", n, colors.pen);
    if (IsFilled(kind)) {
        // The colours trade places with the hatch. With pen 255 and brush 65280, a solid fill
        // writes brush 65280 and background 255, while another hatch writes brush 255 and
        // background 65280. The hatch itself is not written here but by FillStatement.
        const bool solid = colors.hatch == kSolidHatch;
        return Format(L"%s.pen.color='%lu'\t%s.brush.color='%lu'\t%s.background.color='%lu'", n, colors.pen, n,
                      solid ? colors.brush : colors.pen, n, Shown(solid ? colors.pen : colors.brush));
    }
    return {};
}

std::wstring GridBandColorStatement(int kind, unsigned long back)
{
    if (back & kTransparent)
        return {};
    if (kind == object_kind::Text)
        return Format(L"ravelin.header.color='%lu'", back);
    // Kinds other than text count as columns. A colour of 255 goes to the detail band and to the
    // control as a whole.
    return Format(L"ravelin.detail.color='%lu'\travelin.color=%lu", back, back);
}

std::wstring BorderStatement(std::wstring_view object, int border)
{
    return Format(L"%s.border='%i'", Name(object).c_str(), border);
}

std::wstring FontStatement(std::wstring_view object, const LOGFONTW& font)
{
    const std::wstring name = Name(object);
    const wchar_t* n = name.c_str();
    // lfPitchAndFamily packs two values: 0x22 is written as family 32 and pitch 2. The style bytes
    // are reduced to 0 or 1, as LOGFONT allows any nonzero value for on. The face name is quoted
    // because it stands between single quotes.
    return Format(L"%s.font.face='%s'\t%s.font.charset='%i'\t%s.font.height='%i'\t%s.font.italic='%i'\t"
                  L"%s.font.family='%i'\t%s.font.pitch='%i'\t%s.font.weight='%i'\t%s.font.underline='%i'\t"
                  L"%s.font.strikethrough='%i'",
                  n, QuoteForModify(font.lfFaceName).c_str(), n, font.lfCharSet, n, font.lfHeight, n,
                  font.lfItalic ? 1 : 0, n, font.lfPitchAndFamily & 0xF0, n, font.lfPitchAndFamily & 0x0F, n,
                  font.lfWeight, n, font.lfUnderline ? 1 : 0, n, font.lfStrikeOut ? 1 : 0);
}

// Every tilde is doubled too, not only one that ends the text: the engine reads a tilde as the escape of the
// character after it, so a tilde left single inside a text would be lost.
std::wstring TextStatement(std::wstring_view object, std::wstring_view text)
{
    return Name(object) + L".text='" + QuoteForModify(text) + L"'";
}

std::wstring FillStatement(std::wstring_view object, int hatch, unsigned long pen, unsigned long brush)
{
    const std::wstring name = Name(object);
    // Trades pen and brush in the same way as ColorStatement, so that a change of hatch and a
    // later change of colour agree.
    const bool solid = hatch == kSolidHatch;
    return Format(L"%s.brush.hatch='%i'\t%s.brush.color='%lu'\t%s.background.color='%lu'", name.c_str(), hatch,
                  name.c_str(), solid ? brush : pen, name.c_str(), solid ? pen : brush);
}

std::wstring LineStyleStatement(std::wstring_view object, int penStyle, int penWidth)
{
    const std::wstring name = Name(object);
    return Format(L"%s.pen.style='%i'\t%s.pen.width='%i'", name.c_str(), penStyle, name.c_str(), penWidth);
}

std::wstring PictureStatement(std::wstring_view object, std::wstring_view file)
{
    return Name(object) + L".filename='" + QuoteForModify(file) + L"'";
}

std::wstring InvertStatement(std::wstring_view object, bool invert)
{
    return Format(L"%s.invert='%i'", Name(object).c_str(), invert ? 1 : 0);
}

std::wstring AlignmentStatement(std::wstring_view object, int alignment)
{
    return Format(L"%s.alignment='%i'", Name(object).c_str(), alignment == 1 || alignment == 2 ? alignment : 0);
}

std::wstring TabOrderStatement(const std::vector<TabStop>& columns)
{
    std::wstring statement;
    // A tab follows the last assignment too, and an empty list gives an empty text.
    for (const TabStop& column : columns)
        statement += Format(L"%s.tabsequence=%i\t", column.name.c_str(), column.tab);
    return statement;
}

std::wstring ToggleStatement(std::wstring_view setting, std::wstring_view value)
{
    const bool on = !value.empty() && std::towlower(value.front()) == L'y';
    return Name(setting) + (on ? L"=no" : L"=yes");
}

ColumnEdit ReadColumnEdit(std::wstring_view described)
{
    ColumnEdit edit;
    const size_t firstBreak = described.find(L'\n');
    std::wstring style(described.substr(0, firstBreak));
    for (wchar_t& c : style)
        c = static_cast<wchar_t>(std::towlower(c));
    // The first letter decides, and the length or third letter separates styles that share it:
    // "ddlb" gives 2 and "dddw" 16, "edit" gives 1 and "editmask" 32.
    switch (style.empty() ? L'\0' : style.front()) {
    case L'c': edit.code = 4; break;
    case L'd': edit.code = style.size() > 2 && style[2] == L'l' ? 2 : 16; break;
    case L'e': edit.code = style.size() > 4 ? 32 : 1; break;
    case L'i': edit.code = 64; break;
    case L'r': edit.code = 8; break;
    default: edit.code = 0; break;
    }
    // A position past the end counts as no, so a text that stops right after a line break is read
    // without overrunning it.
    const auto startsWithY = [&](size_t at) { return at < described.size() && std::towlower(described[at]) == L'y'; };
    if (firstBreak == std::wstring_view::npos)
        return edit;
    // "ddlb\nyes\nno" gives code 2, overrideEdit true and required false. A flag whose line is
    // absent stays false.
    edit.overrideEdit = startsWithY(firstBreak + 1);
    const size_t secondBreak = described.find(L'\n', firstBreak + 1);
    if (secondBreak != std::wstring_view::npos)
        edit.required = startsWithY(secondBreak + 1);
    return edit;
}

} // namespace kz::form
