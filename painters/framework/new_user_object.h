#pragma once

// The dialogs with which user objects are made and styled.

#include "painters/surface/surface_context.h"

#include <optional>

namespace kz {

// Lets the user choose the system class on which a new standard user object is built.
std::optional<TypeId> ChooseStandardClass(SurfaceContext& surface, bool visual);

// The data of that dialog.
struct StandardClassChoice {
    SurfaceContext& surface;
    bool visual;
    TypeId type = kNoType;
};
KZ_API INT_PTR CALLBACK PU_MainNewStdProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The style of a custom or external visual user object. The caller supplies the template; the data is the surface.
KZ_API INT_PTR CALLBACK PU_MainStyleProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Lets the user choose a custom control's library: its path in lower case on the context's heap, or null.
KZ_API wchar_t* PU_UtilGetDLLName(tagThis* context, HWND owner, const wchar_t* initialPath);
KZ_API UINT_PTR CALLBACK PU_UtilGetDLLNameProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);

// Reads a text, which stays the caller's, one character at a time; 0 at its end.
KZ_API wchar_t PU_MainCompNextChar();
decltype(&PU_MainCompNextChar) PU_MainCompSetSource(const wchar_t* text);

} // namespace kz
