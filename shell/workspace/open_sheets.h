#pragma once

// The painters that are open, as the workspace deals with them.

#include "kz/shell/context.h"
#include "support/key.h"

#include <vector>

namespace kz {

// From the top down. Running forms are not among them.
std::vector<HWND> ListSheets(const tagThis* context);

// The block that the sheet's painter works in, or null.
tagThis* SheetContext(HWND sheet);
// Lets the painter save. False when it refuses to close.
bool MayClose(HWND sheet);
// Closes it without a further question.
void CloseSheet(HWND sheet);

// The URL of what the sheet shows; empty when it has none.
std::wstring SheetUrl(HWND sheet, tagThis* context, tagLibEntry& entry);

// What the "Painters" subkey of a workspace's registry key holds.
struct PainterState {
    static PainterState Collect(const std::vector<HWND>& sheets);
    void Save(const Key& workspaceKey) const;

    static void Reopen(tagThis* root, const Key& workspaceKey);

    std::vector<std::wstring> records;
    int sheetCount = 0;
    bool toDoListOpen = false;
};

} // namespace kz
