#pragma once

// The cursors and procedures that a script declares for its embedded SQL, as the compiler reads them from the
// script's text: what a statement painter started from that script offers to fetch from.

#include "kz/compiler/compiler.h"

namespace kz {

enum class SqlDeclarationKind : int { Cursor = 15, Procedure = 16 };

struct tagSqlDeclaration {
    SqlDeclarationKind kind;
    const wchar_t* name;      // as the script writes it
    const wchar_t* text;      // the whole declaration, from DECLARE to its ";"
    const wchar_t* procedure; // of a procedure: the procedure it calls, with its owner when written; else empty
    int columns;              // of a cursor: the columns of its select list; of a procedure 0
};

struct tagSqlDeclarations {
    const tagSqlDeclaration* items;
    int count;

    const tagSqlDeclaration* begin() const { return items; }
    const tagSqlDeclaration* end() const { return items + count; }
};

// The declarations in the order the script holds them; a later one of the same name replaces the earlier, as it does
// when the script runs. The compiler session gives the language options and may be null. Never null; free it with
// cmp_FreeSqlDeclarations.
KZ_API tagSqlDeclarations* cmp_ListSqlDeclarations(CompilerSession* compiler, const wchar_t* script);
KZ_API void cmp_FreeSqlDeclarations(tagSqlDeclarations* declarations);

// The declaration of a cursor or procedure variable, from DECLARE to its ";": an instance variable of the main
// class (kNoClass: none), else a shared or global variable of the group, else a global one of any group. `columns`
// (may be null) gets the columns of a cursor's select list, 0 for a procedure. Null when no such variable is
// declared; free it with vm_MemFree.
KZ_API wchar_t* cmp_GetCursorSource(RuntimeSession* session, GroupId group, const wchar_t* name, int* columns,
                                    ClassHandle mainClass);

} // namespace kz
