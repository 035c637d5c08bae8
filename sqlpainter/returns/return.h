#pragma once

// Handing the statement back to the painter that opened this one: the statement's text goes to the caller, which
// then shows its sheet again, and this painter closes.

#include "kz/sqlpainter/context.h"

#include <string>

namespace kz {

// A SELECT painted for a data source: a form, report or pipeline, or a caller that keeps the design.
bool PDV_IsDataSource(const tagPDVContext* context);
// The caller's sheet is hidden while this painter works for it (the caller's message 1061).
void PDV_LinkCaller(HWND callerSheet, tagPDVContext* context);
// Ends a statement text with the terminator where the caller takes one.
void PDV_AddTerminator(tagPDVContext* context, std::wstring& text);
// The messages of a host that holds the painter's sheet: modified state (1104, 1105), a result by name (1106) and
// the check before it saves (1120). Answers whether the message was one of them, and its answer.
bool PDV_HostMessage(UINT message, WPARAM wParam, LPARAM lParam, tagPDVContext* context, LRESULT* answer);
// A data source's SELECT as the caller will retrieve it, read by the database (prepared, never run): 1 when it may go
// back, 0 when the user corrects it, 2 when the user declined to (returnCancelled). Signs on when there is no
// connection.
int PDV_CheckDataSource(tagPDVContext* context);
// A statement that reads into program variables has one for each column it reads; a FETCH keeps only the columns
// that have one. False (after the message) when it has not.
bool PDV_IntoVariablesReady(tagPDVContext* context);
// The text handed back: the statement as the caller keeps it, with the terminator where the caller wants one.
std::wstring PDV_BuildReturnText(tagPDVContext* context);
// 1 when handed back (or when there is no caller), 0 when nothing could be.
int PDV_ReturnToCaller(int mode, tagPDVContext* context);
// A view's return: its log also holds what registering it in the catalog wrote.
int PDV_ReturnViewToCaller(int mode, const std::wstring& catalogLog, tagPDVContext* context);
// The Return command: hands back and closes; the painter stays open when nothing could be handed back.
void PDV_Return(tagPDVContext* context);
// Tells the caller, once, that this painter is done with it.
void PDV_ReleaseCaller(tagPDVContext* context);

} // namespace kz
