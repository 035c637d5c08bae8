#pragma once

// Library reports: the painters' Print commands, and the directory of a whole library, on the chosen printer.

#include "kz/shared/item_list.h"
#include "kz/shared/library_file.h"
#include "kz/shell/context.h"

namespace kz {

// An entry name carries its source extension: ".srw" window, ".sru" user object, ".srx" proxy, ".srm" menu,
// ".sra" application, ".srf" function, ".srq" query, ".srs" structure, ".srp" pipeline, ".srd" Ravelin object.
struct PrintListItem {
    const wchar_t* library;
    const wchar_t* entry;
};

struct PrintList {
    const PrintListItem* items;
    int count;
};

// The object kinds of PW_DoPrintReport, which give the extension added to the name.
namespace print_kind {
constexpr int Window = 1;
constexpr int Menu = 2;
constexpr int UserObject = 3;
constexpr int Application = 4;
constexpr int Function = 5;
} // namespace print_kind

// Prints the report of every entry of the list, the whole list `copies` times, with a window that can cancel it.
// With no printer it says so. Always 0.
KZ_API int PW_Print(tagThis* context, HWND owner, const PrintList* list, int copies);
// One object, owned by the frame; another kind adds no extension to the name.
KZ_API int PW_DoPrintReport(tagThis* context, const wchar_t* name, const wchar_t* library, int kind, int copies);
// The directory of the library: 1 when the job was sent, 0 when it could not start or was cancelled.
KZ_API int PW_PrintLibrary(tagThis* context, HWND owner, const wchar_t* library);

// The window procedure of a run's cancel window (class "WPrtQuit"): Cancel or the system menu's Close stop the run.
KZ_API LRESULT CALLBACK PW_PrtQuitProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the directory report's walk of a library collects: the names of its pipelines, projects and queries (".srp",
// ".srj", ".srq", whatever their case), each a copy on the context's heap appended to the list.
struct PrintLibDirNames {
    ItemList* names;
    tagThis* context;
};
// The walk's callback for shr_LibDirEnum; the user data is a PrintLibDirNames.
KZ_API void PW_PrintLibDirEnum(const LibDirEntry* entry, void* names);

} // namespace kz
