// Keeps the style bar, the script command and the status bar in step with the selection.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Show a border style or a pair of colours, and remember it for new controls of that family.
void KZWS_SurfaceSetBorderTool(SurfaceContext& surface, BorderGroup group, int borderStyle);
// The same for a control, which cannot have the underline style. The style alone decides what is shown; the border
// and thick-frame bits come along with it.
void KZWS_SurfaceSetBorderToolCB(SurfaceContext& surface, BorderGroup group, bool border, int borderStyle,
                                 bool thickFrame);
void KZWS_SurfaceSetToolColors(SurfaceContext& surface, ColorKind kind, ToolColors colors);

// Shows the application's default font and colours.
void KZWS_PainterResetFontTools(SurfaceContext& surface);

// Shows the one selected object's settings, or else the defaults.
void KZWS_SurfaceRefreshTools(SurfaceContext& surface);

// The buttons that place and arrange controls, and those that set colours, border, font and alignment.
void EnableControlTools(const SurfaceContext& surface, bool enable);
void EnableStyleTools(const SurfaceContext& surface, bool enable);

// Switches the script button and menu item between their two commands.
void KZWS_SurfaceToggleMenuCommand(SurfaceContext& surface, bool hasScript);
void KZWS_SurfaceRefreshScriptTool(SurfaceContext& surface);

void KZWS_SurfaceMicroBarLayout(SurfaceContext& surface, int width);

// Shows or hides the controls whose Visible property is off, as showInvisibles says.
void KZWS_SurfaceApplyShowInvisibles(SurfaceContext& surface);

} // namespace kz
