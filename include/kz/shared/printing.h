#pragma once

// Prints running text. Lines that are too long wrap, and pages break by themselves.

#include "kz/base.h"

namespace kz {

struct Heap;
struct PrintJob;

// On the printer that shr_PrinterSetup chose, or the default one. Null when there is none, which the user is told.
KZ_API PrintJob* shr_PrintOpen(HWND owner, const wchar_t* documentName);
KZ_API void shr_PrintSelectFont(PrintJob* job, const wchar_t* face, int points, int weight, BOOL italic,
                                COLORREF color);
// Continues the current line; "\r\n" ends it.
KZ_API BOOL shr_PrintText(PrintJob* job, const wchar_t* text);
KZ_API BOOL shr_PrintClose(PrintJob* job);

KZ_API BOOL shr_PrinterSetup(HWND owner);

// A copy of the chosen printer and its settings, in a block of the heap; that none is chosen is kept too. Null when
// the memory runs out.
struct PrinterCopy;
KZ_API PrinterCopy* shr_PrinterGetDevMode(Heap* heap);
// Makes the copy the chosen printer again and lets go of what it holds; the block stays the caller's to free.
KZ_API void shr_RunStateFree(PrinterCopy* copy);

} // namespace kz
