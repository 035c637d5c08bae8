#pragma once

// Making and emptying a painter context, with or without a painter window around it.

#include "kz/sqlpainter/context.h"

namespace kz {

// The values a context holds before start-up: capabilities and options on until read, nothing else.
void PDV_ContextInit(tagPDVContext* context, tagThis* shellContext);
// Frees what the context holds: the statement and its record, the arguments, the texts, the caches.
void PDV_ContextFree(tagPDVContext* context);
// The database site of the connection, asked once.
void PDV_ContextConnectSite(tagPDVContext* context);
// Gives back the sign-on the painter made with a profile that a host named (signedOnConnection). The last painter
// to give a connection back ends it, unless it is the development connection, which is the IDE's; a context left
// on the ended connection goes back to the development connection.
void PDV_ReleaseSignOn(tagPDVContext* context);
// Frees the painter's own context block (ownContext) once the sheet made on it has gone: the sheet reads its block
// until its last message.
void PDV_FreeOwnContext(tagPDVContext* context);

// Runs one of the painter's dialogs modally over the owner, its procedure given the context (or the parameter given
// in its place). The pointer waits while the dialog readies itself; the pointer it replaced is kept in savedCursor
// and comes back once the mouse is over the dialog, or when the dialog ends. With skip set nothing runs and the
// answer is 0.
INT_PTR PDV_RunDialog(HWND owner, UINT templateId, int skip, DLGPROC procedure, tagPDVContext* context);
INT_PTR PDV_RunDialog(HWND owner, UINT templateId, int skip, DLGPROC procedure, tagPDVContext* context,
                      LPARAM parameter);
// Puts back the pointer that a dialog's wait replaced, when one is kept, and forgets it.
void PDV_RestoreCursor(tagPDVContext* context);
// Of a dialog's row controls first, first + step, ... up to last, the one whose height holds a point of the dialog's
// client area, when the point lies left of the marker band's edge (control PDV_ROW_MARKER_EDGE); 0 otherwise, and for a
// dialog without that control.
int PDV_RowControlAt(HWND dialog, POINT point, int first, int step, int last);

} // namespace kz
