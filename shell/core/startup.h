#pragma once

// The steps from a bare root block to a frame that shows what the command line asked for.

#include "kz/shell/context.h"
#include "kz/shell/version.h"

namespace kz {

// False after the user has been told why.
bool KZ_SysStartup(tagThis* context, int show);
// Closes what a failed start-up had opened.
void AbandonStartup(tagThis* context);

void KZ_SysRegisterServices(tagThis* context);
// Offers the environment's automation object in the block's table, as every start-up does.
void RegisterAutomation(tagThis* context);

// It stays until the frame's logo timer has run.
void KZ_SysShowLogo(tagThis* context);
void KZ_SysHideLogo(tagThis* context);
LRESULT CALLBACK KZ_LogoWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
constexpr wchar_t kLogoClass[] = L"KZLOGO170";
// The diagnostic log's name with the diagnostics manager.
constexpr wchar_t kSystemDebugLog[] = L"System Debug Log";

} // namespace kz
