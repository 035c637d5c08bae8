#pragma once

// What the shell calls in the painters' library.

#include "kz/shell/entry.h"

namespace kz {

// Opens a painter (painter::) on the entry, which it takes over. Gives the painter's sheet, or null.
KZ_API HWND KZWS_Create(HWND caller, int painterCommand, int flag, tagLibEntry* entry, tagThis* context);

// The sheet that shows the product's news page. It is not counted, and lives as long as the process.
struct IIBD {
    virtual HWND Open(tagThis* context) = 0;
    virtual BOOL IsEnabled(tagThis* context) = 0;
    virtual BOOL IsNewsPending(tagThis* context) = 0;
    // Puts the page's command in front of About, when the page is enabled.
    virtual BOOL InsertNewsItem(tagThis* context, HINSTANCE texts, HMENU menu) = 0;
    virtual BOOL SetNewsPending(tagThis* context, BOOL pending) = 0;
    // The sheet that Open gave last.
    virtual HWND GetWindow() = 0;
};

// Null unless `kind` is 0.
KZ_API IIBD* CreateUDOInterface(int kind);

} // namespace kz
