// What one kind of control is like, as far as data can say it. CDS_DragObject does the rest.
#pragma once

#include <optional>
#include <span>

#include "kz/runtime/window_host.h"
#include "painters/designobjects/property_rules.h"
#include "painters/surface/surface_context.h"

namespace kz {

constexpr auto kStyleWord = &CDS_Object::m_style;
constexpr auto kStateWord = &CDS_Object::m_state;

// A Boolean property that is a flag of the design object, and the window styles that the flag stands for.
struct FlagProperty {
    InternedName property;
    DWORD CDS_Object::*word;
    DWORD flag;
    DWORD style = 0;
    DWORD exStyle = 0;
};

// When a restyle gives the control a new window.
enum class Rebuild { Never, OnNewStyle, Always };

namespace trait {
constexpr unsigned Framed = 0x1;          // it has Border, and BorderStyle counts only while that is on
constexpr unsigned Accelerator = 0x2;     // it offers the row "Accelerator"
constexpr unsigned RefusesFocus = 0x4;    // its window would show a caret
constexpr unsigned RebuildsOnTop = 0x8;   // a new window goes above its siblings
constexpr unsigned FocusesSurface = 0x10; // a double click leaves the focus on the surface
constexpr unsigned ToolbarFont = 0x20;    // a new control takes the style bar's font
constexpr unsigned ToolbarBorder = 0x40;  // and its border
constexpr unsigned ToolbarLook = ToolbarFont | ToolbarBorder;
} // namespace trait

// The style_bit presets: which of the common properties the class has.
namespace has {
constexpr DWORD Pointer = style_bit::HasPointer;
constexpr DWORD Input = Pointer | style_bit::HasEnabled;
constexpr DWORD Font = Input | style_bit::HasFont;
constexpr DWORD Text = Font | style_bit::HasText;
} // namespace has

struct ControlClass {
    const ControlClass* base = nullptr; // its flags and rules count too
    DWORD presets = 0;
    unsigned traits = 0;
    DWORD style = 0;     // the window styles that it always has
    DWORD keptStyle = 0; // the styles that live in the record alone
    DWORD keptExStyle = 0;
    std::span<const FlagProperty> flags{};
    std::span<const PropertyRule> rules{};
    Rebuild rebuild = Rebuild::Never;
    std::optional<Fade> fade{}; // how it paints when its transparency is above 0
    SIZE dialogUnits{};         // the size of a new control; 0 by 0 for the general one
    std::optional<ColorKind> colors{};
};

inline constexpr FlagProperty kHScrollBarFlag{name::HScrollBar, kStyleWord, style_bit::HScrollBar, WS_HSCROLL};
inline constexpr FlagProperty kVScrollBarFlag{name::VScrollBar, kStyleWord, style_bit::VScrollBar, WS_VSCROLL};

constexpr FlagProperty RightToLeftFlag(DWORD style, DWORD exStyle)
{
    return {name::RightToLeft, kStateWord, state_bit::RightToLeft, style, exStyle};
}

} // namespace kz
