#pragma once

// What the workspace's dialogs do alike with their controls.

#include "kz/shared/service_table.h"

#include <commctrl.h>

namespace kz {

// Gives a dialog the size that it had last time, unless that is nonsense, and centres it.
void ResizeDialog(HWND dialog, int width, int height);

HIMAGELIST SmallImages(IKZ_ServiceTable* services);
// Of a command or a kind of object, in the shared image lists; -1 for none.
int PictureIndex(IKZ_ServiceTable* services, UINT picture);

// The items of owner-drawn lists and combo boxes: a small picture, and the item's text after it.
struct PictureItem {
    static constexpr int kTextIndent = 22;

    static UINT Height(HWND dialog);
    void Draw(const DRAWITEMSTRUCT& item) const;

    HIMAGELIST images = nullptr;
    int image = -1;
    int indent = 0;
};

} // namespace kz
