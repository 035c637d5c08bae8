#pragma once

// How a painter ends for its caller or host: the view's name dialog and its creation, and the host's Finish.

#include "kz/sqlpainter/context.h"

#include <string>

namespace kz {

// Whether a close has anything to hand back or to ask about.
bool PDV_HasSomethingToReturn(tagPDVContext* context);
// The close question of a painter with something to hand back: which painter it returns to, with what.
std::wstring PDV_ReturnQuestion(const tagPDVContext* context);
// The name dialog of a view: IDOK for "Create", the "Log Only" button's id, or IDCANCEL.
int PDV_ViewNameDialog(tagPDVContext* context);
// Creates the view ("Create") or only hands its statement back ("Log Only"); 0 when the database refused it.
int PDV_FinishView(int mode, tagPDVContext* context);
// Registers a new view in the catalog: it takes its first table's attributes and its columns' as their tables have
// them, through the connection's catalog requests. What the database writes for it runs ("Create") or is only
// logged (the "Log Only" button's id); either way the statements are appended to log. False when the database
// refused them; its error is in the transaction record.
bool PDV_RegisterView(int mode, tagPDVContext* context, std::wstring& log);
// The host's Finish: 1 when the painter ends, 0 when it stays.
int PDV_Finish(WPARAM save, LPARAM prompt, tagPDVContext* context);

} // namespace kz
