#pragma once

// What a painted statement may refer to besides its tables: a data source's retrieval arguments, or the variables of
// the script that started the painter as host variables, and the cursors and procedures that script declares.

#include "kz/runtime/types.h"
#include "kz/sqlpainter/context.h"

#include <string>
#include <vector>

namespace kz {

// The texts the "Program Variables" lists offer, in order: ":name", ":object.name" or ":variable.member" for a
// script, the prefixed argument names for a data source; nothing otherwise.
std::vector<std::wstring> PDV_HostVariableNames(tagPDVContext* context);
// Fills the dialog's list (and its label 4267, where it has one) and fits its width; answers the entries.
int PDV_FillHostVariables(HWND dialog, tagPDVContext* context, int listId);
// Whether the paste list of arguments has entries.
bool PDV_HasPasteArguments(tagPDVContext* context);
// A new, never saved object is named by the letter of its kind ("w" a window, "m" a menu, "u" any other) and a
// number only: it has no name to qualify its variables.
bool PDV_IsUntitledObjectName(std::wstring_view name, RuntimeSession* session, ClassHandle type);

// Replaces the edit's selection with "table.text " (or "text "); with `caret`, a text ending in ") " leaves the caret
// inside the brackets. The edit gets the focus.
void PDV_InsertPasteText(HWND dialog, int editId, const wchar_t* text, const wchar_t* table, bool caret);

// A cursor or procedure that the caller's object declares.
struct PDV_Declaration {
    std::wstring name;
    std::wstring text;      // the declaration
    std::wstring procedure; // of a procedure: the one it calls
    int columns = 0;        // of a cursor: its select list's
};

// The cursor (or procedure) variables that the object of the painter's caller reaches: the instance ones of its
// main class, its shared ones, then the global ones, each name once (at most 120 characters).
std::vector<std::wstring> PDV_DeclaredVariableNames(tagPDVContext* context, bool procedures);
// The declaration of such a variable as the compiler keeps it; `columns` gets its select list's columns (0 for a
// procedure). Empty when it has none.
std::wstring PDV_DeclaredVariableSource(tagPDVContext* context, const std::wstring& name, int* columns);

// In the plug-out host the script is the host's: its document window names the variables, cursors and procedures
// and gives a cursor's or a procedure's declaration. Nothing when the window or its SQL provider is not there.
bool PDV_InPlugOutHost(const tagPDVContext* context);
enum class PDV_HostNames { Variables, Cursors, Procedures };
std::vector<std::wstring> PDV_HostScriptNames(tagPDVContext* context, PDV_HostNames which);
std::wstring PDV_HostCursorText(tagPDVContext* context, const std::wstring& name);
std::wstring PDV_HostProcedureText(tagPDVContext* context, const std::wstring& name);

} // namespace kz
