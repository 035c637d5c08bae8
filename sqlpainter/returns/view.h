#pragma once

// How a painter ends for its caller or host: the view's name dialog and its creation, and the host's Finish.

#include "kz/sqlpainter/context.h"

#include <string>
#include <vector>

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
bool PDV_CreateView(int mode, tagPDVContext* context, std::wstring& log);
// The view's columns as the catalog describes them, each numbered by its place in the selection and named as the
// view shows it; computed columns have none. The catalog's answers, which hold them, are added to answers.
ItemList* PDV_CollectViewColumns(tagPDVContext* context, std::vector<void*>& answers);
// Runs the statements that a catalog request logged, each made ready for the connection first; false at the first
// that fails.
bool PDV_RunLoggedStatements(tagPDVContext* context, const std::vector<std::wstring>& logged);
// Appends each logged statement to log, with the terminator and a line feed.
void PDV_AppendLoggedStatements(const std::vector<std::wstring>& logged, std::wstring& log);
// The host's Finish: 1 when the painter ends, 0 when it stays.
int PDV_Finish(WPARAM save, LPARAM prompt, tagPDVContext* context);

} // namespace kz
