#pragma once

#include <windows.h>

namespace kz {

// The system tree's tab control answers the product tab control's style message (msg::TabSetStyle) with the style
// word of the runtime's tab controls: the layout styles of its low word, pictures alone with tab_style::HideText (the
// labels are kept and still answered), and each tab's label as its tip with tab_style::GlintTips. Its tabs stay
// along its top: the word's positions are those of a window's tab controls.
void AttachTabHost(HWND host);

} // namespace kz
