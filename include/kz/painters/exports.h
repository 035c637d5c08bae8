#pragma once

// What the shell calls in the painters' library.

#include "kz/shell/entry.h"

namespace kz {

// Opens a painter (PainterCommand) on the entry, which it takes over. Gives the painter's sheet, or null. The caller
// kind is the painter command of the painter that has this one opened, which then offers a way back to it; else 0.
KZ_API HWND KZWS_Create(HWND caller, int painterCommand, int callerKind, tagLibEntry* entry, tagThis* context);

// The declaration of the structure that was compiled last, a character at each call (in the low word), up to and
// then always its terminating 0. A compiler that reads its source by characters reads it from here.
KZ_API UINT PST_UpdateStructureGetChar();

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
