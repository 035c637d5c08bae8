#pragma once

// The micro-help bar, as the frame and the sheets need it.

#include "kz/shell/help.h"

namespace kz {

constexpr wchar_t kMicroHelpClass[] = L"KZHELP170";

// Answers the bar's height.
int KZ_MicroHelpCreate(tagThis* context);
void KZ_MicroHelpDestroy();
// Fits the bar to the frame, and shows the active sheet's panes in it.
void KZ_MicroHelpLayout(tagThis* context);
void KZ_MicroHelpFontChanged(tagThis* context);
void KZ_MicroBarFree(tagThis* context, tagMicroBar* layout);

// The micro-help of a command, if it has one, and of the item of a WM_MENUSELECT.
void ShowCommandHelp(tagThis* context, HINSTANCE module, CommandId command);
void ShowMenuHelp(tagThis* context, HINSTANCE module, WPARAM selection);

void KZ_HelpPainterOverview(tagThis* context);

} // namespace kz
