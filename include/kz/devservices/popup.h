#pragma once

// A borderless window that shows a list box beside the caret.

#include "kz/base.h"

namespace kz {

struct IKZ_ServiceTable;

namespace popup_style {
constexpr DWORD Border = 0x01;
constexpr DWORD CloseOnMove = 0x02; // when the owner's top-level window moves
constexpr DWORD CloseOnDeactivate = 0x08;
constexpr DWORD TakeFocus = 0x10; // otherwise the keyboard stays with the owner
} // namespace popup_style

struct PopupRequest {
    HWND owner;
    RECT bounds; // in screen coordinates
    DWORD style;
    HFONT font;
    HWND list;
};

// Moves the list into a popup that passes its notifications and owner-draw messages on to the owner.
// The popup goes when the list is destroyed. When it closes by itself it clears the list's selection,
// sends the owner LBN_SELCANCEL and destroys the list.
KZ_API HRESULT dev_ShowPopupWindow(IKZ_ServiceTable* services, const PopupRequest* request);

} // namespace kz
