#pragma once

// The painter's dialogs that are objects of their own run as its other dialogs do: modally over the owner, the
// pointer waiting while they ready themselves.

#include "sqlpainter/painter/context.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {

inline INT_PTR PDV_RunDialogObject(KZDialog& dialog, HWND owner, UINT templateId, tagPDVContext* context)
{
    return PDV_RunDialog(owner, templateId, 0, KZ_DialogBoxProc, context, AsParam(&dialog));
}

} // namespace kz
