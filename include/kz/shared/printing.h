#pragma once

// Print jobs on the chosen printer: pages of text lines, figures and pictures.
//
// A job measures its page in page units, thousandths of an inch, from the top left corner of the area inside the
// margins. It keeps a current position: text continues there, "\r\n" ends the line, and a line that would pass the
// page's bottom starts a new page. Text that would pass the right edge wraps, so nothing is ever cut off. Pages start
// when something is drawn on them. A job that failed draws nothing more; what it had not sent is dropped.

#include "kz/base.h"

namespace kz {

struct Heap;
struct PrintJob;

enum class PrintMetric : int { PageWidth = 0, PageHeight = 1, Spacing = 2, CurrentFont = 3 };
enum class PrintAxis : int { Horizontal = 1, Vertical = 2 };

// Font slots: 0 is the job's own font, a 10 point fixed face; 1 to 3 are the caller's.
constexpr int kPrintFontSlots = 4;

struct PrintRect {
    int x, y, width, height;
};

// On the printer that shr_PrinterSetup chose, or the default one. Null, without a message, when there is none or it
// refuses the job: the caller tells the user.
KZ_API PrintJob* shr_PrintOpen(HWND owner, const wchar_t* documentName);
// How a job's pages are laid out: the margins from the paper's edges in page units, below 0 the job's own half inch
// (a margin never reaches into what the printer cannot print), and the printer's orientation (1 landscape, 2
// portrait), paper size and paper source as DEVMODE codes, each 0 as the printer is set.
struct PrintPageSetup {
    int marginLeft;
    int marginRight;
    int marginTop;
    int marginBottom;
    int orientation;
    int paperSize;
    int paperSource;
};
// As shr_PrintOpen, with its pages laid out so; null setup is shr_PrintOpen.
KZ_API PrintJob* shr_PrintOpenPage(HWND owner, const wchar_t* documentName, const PrintPageSetup* setup);
// Sends the job; false when it failed on the way. A job that printed nothing sends nothing.
KZ_API BOOL shr_PrintClose(PrintJob* job);
// Drops the job: nothing of it reaches the printer.
KZ_API void shr_PrintAbort(PrintJob* job);

// How large the design measures of shr_PrintToDevice print: page units for 100 design units. The default, 300, is a
// little larger than the screen shows them.
KZ_API void shr_PrintSetScale(PrintJob* job, int scale);
KZ_API int shr_PrintToDevice(PrintJob* job, int value, PrintAxis axis);
// Page width and height in page units, the line spacing in tenths (10 is single), the current font slot.
KZ_API int shr_PrintGetMetric(PrintJob* job, PrintMetric which);

// A height above 0 is in page units, below 0 in points. Pitch and family are those of LOGFONT; an empty face takes the
// job's own font. False for a slot out of range.
KZ_API BOOL shr_PrintDefineFont(PrintJob* job, int slot, const wchar_t* face, int height, int weight, int pitch,
                                int family, BOOL italic, BOOL underline);
// Makes the slot current and gives its height in page units; an undefined slot selects slot 0.
KZ_API int shr_PrintSelectFont(PrintJob* job, int slot);
KZ_API int shr_PrintTextWidth(PrintJob* job, const wchar_t* text);
KZ_API int shr_PrintLineHeight(PrintJob* job);

// At the current position, "\r\n" ending lines and a TAB moving to the next stop of 300 page units. 0, or -1 when the
// job failed or was cancelled.
KZ_API int shr_PrintText(PrintJob* job, const wchar_t* text);
// At a position of the page, on one line. With `stay` 0 the current position moves to the text's end; with -1 it stays.
KZ_API int shr_PrintTextAt(PrintJob* job, const wchar_t* text, int x, int y, int stay);
// At x on the current line; the position moves to the text's end.
KZ_API int shr_PrintTextAtColumn(PrintJob* job, int x, const wchar_t* text, int stay);
KZ_API int shr_PrintGetX(PrintJob* job);
KZ_API int shr_PrintGetY(PrintJob* job);
// Ends the page; the next line starts at the top of a new one.
KZ_API int shr_PrintNewPage(PrintJob* job);
KZ_API int shr_PrintPageNumber(PrintJob* job);
// A line at the top of every page that starts from now on, with "Page: n" at its right end and a blank line below.
// Null or empty prints none.
KZ_API void shr_PrintSetPageHeader(PrintJob* job, const wchar_t* text);

KZ_API int shr_PrintBox(PrintJob* job, const PrintRect* rect, int lineWidth);
KZ_API int shr_PrintSegment(PrintJob* job, POINT from, POINT to, int lineWidth);
KZ_API int shr_PrintRoundRect(PrintJob* job, const PrintRect* rect, int cornerWidth, int cornerHeight, int lineWidth);
KZ_API int shr_PrintEllipse(PrintJob* job, const PrintRect* rect, int lineWidth);
// Through the points in turn.
KZ_API int shr_PrintLine(PrintJob* job, const POINT* points, int count, int lineWidth);
// A picture file (BMP, PNG, JPEG, GIF, ICO) stretched into the rectangle; -1 when it cannot be read or drawn.
KZ_API int shr_PrintPicture(Heap* heap, PrintJob* job, const wchar_t* file, int x, int y, int width, int height);

// The printer's device context, in page units, on a started page, for those who draw their own pages. It stays the
// job's.
KZ_API HDC shr_PrintGetJobHandle(PrintJob* job);
// The current date and time in the user's short forms, for page headers. Each buffer holds kDateTimeTextLength
// characters, the terminator included; a longer form is cut to fit.
constexpr int kDateTimeTextLength = 16;
KZ_API void shr_GetDateTimeText(wchar_t* date, wchar_t* time);
// The open job that prints on a device context shr_PrintGetJobHandle gave, for a library that is handed the context
// and prints on with the job's own pages; null when no open job has it.
KZ_API PrintJob* shr_PrintJobOfHandle(HDC dc);

// A window "Printing" with a Cancel button, owned by `owner`, that the job keeps answering while it prints. Cancel
// makes every later call fail, so the caller ends with shr_PrintAbort. The window goes with the job.
KZ_API HWND shr_PrintShowCancel(PrintJob* job, HWND owner, const wchar_t* status);
KZ_API void shr_PrintSetStatus(PrintJob* job, const wchar_t* status);
KZ_API BOOL shr_PrintIsCancelled(PrintJob* job);
// Stops the job as its Cancel button does.
KZ_API void shr_PrintCancel(PrintJob* job);

KZ_API BOOL shr_PrinterSetup(HWND owner);

// The print dialog: choose the printer, the copies and collation. The device context that a confirmed dialog gives
// is the caller's to delete.
struct PrintChoice {
    HDC printer;
    int copies;
    BOOL collate;
    BOOL landscape;
    wchar_t printerName[256];
};
KZ_API BOOL shr_PrintDialog(HWND owner, PrintChoice* choice);
// The default printer's name; false when there is none.
KZ_API BOOL shr_PrinterGetDefault(wchar_t* name, int capacity);

// A copy of the chosen printer and its settings, in a block of the heap; that none is chosen is kept too. Null when
// the memory runs out.
struct PrinterCopy;
KZ_API PrinterCopy* shr_PrinterGetDevMode(Heap* heap);
// Makes the copy the chosen printer again and lets go of what it holds; the block stays the caller's to free.
KZ_API void shr_RunStateFree(PrinterCopy* copy);

} // namespace kz
