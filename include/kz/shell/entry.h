#pragma once

// The two forms in which an object is addressed, the entry record and the entry URL, and the launching of painters.

#include "kz/runtime/commands.h"
#include "kz/shell/context.h"

#include <memory>

namespace kz {

enum class EntryAction : WORD {
    Open = 0,
    New = 1,
    Run = 2,
    RunOnly = 3,
    File = 4,
    Inherit = 6,
    OpenSource = 7,
    Plugin = 8,
    OpenSourceReadOnly = 9,
    FromUrl = 10,
};

// The record and its argument lie on the context heap and pass with the request: the painter frees them. It is
// packed, as peers that are handed it (plug-ins, the URL exports' callers) lay it out.
#pragma pack(push, 2)
struct tagLibEntry {
    wchar_t name[MAX_PATH];
    // The file itself for EntryAction::File.
    wchar_t library[MAX_PATH];
    EntryAction action;
    // The URL that the entry was made from, or the argument of the command line. May be null.
    wchar_t* argument;
    // 0 takes the command of the request.
    WORD painterCommand;
    int result;
};
#pragma pack(pop)
static_assert(sizeof(tagLibEntry)
                  == 2 * MAX_PATH * sizeof(wchar_t) + sizeof(WORD) + sizeof(wchar_t*) + sizeof(WORD) + sizeof(int),
              "the entry record is packed: 1052 bytes with 32-bit pointers");

// What a painter library's create export is asked to make. It is also what msg::FindPainter looks for.
enum class PainterCommand : int {
    Application = 1012,
    Window = 1013,
    Menu = 1014,
    Function = 1015,
    Script = 1016,
    Debugger = 1017,
    FileEditor = 1018,
    ObjectFunction = 1019,
    Structure = 1022,
    // A structure that is declared inside another object.
    NestedStructure = 1023,
    UserObject = 1024,
    SystemTree = 1025,
    Form = 1027,
    Report = 1028,
    Query = 1029,
    // The painter libraries that come with other products: the report runner (in the reporting variant its own
    // kind), the project painter, the environment painter and the web painters.
    RunReport = 1032,
    ReportingRunReport = 1034,
    Project = 1036,
    Environment = 1038,
    Html = 1050,
    Css = 1051,
    WebScript = 1052,
    Frameset = 1053,
    WebDebugger = 1054,
    SourceEditor = 1060,
    ProductNews = 1061,
};

// The number that the create export and messages carry.
constexpr int Number(PainterCommand command)
{
    return static_cast<int>(command);
}

// A painter library's create export. It owns the entry, which may be null, and answers the painter window.
using PainterCreateProc = HWND (*)(HWND caller, int painterKind, int flag, tagLibEntry* entry, tagThis* context);

// Null texts are empty; longer ones are cut to the record's fields.
KZ_API tagLibEntry* KZ_EntryCreate(tagThis* context, CommandId painterCommand, EntryAction action,
                                   const wchar_t* library, const wchar_t* name);
// Frees the record and its argument. Null is allowed.
KZ_API void KZ_EntryFree(tagThis* context, tagLibEntry* entry);

// The one owner of an entry record on its way from the URL that names it to the painter that takes it.
struct EntryDeleter {
    tagThis* context = nullptr;
    void operator()(tagLibEntry* entry) const { KZ_EntryFree(context, entry); }
};
using EntryPtr = std::unique_ptr<tagLibEntry, EntryDeleter>;

inline EntryPtr OwnEntry(tagThis* context, tagLibEntry* entry)
{
    return EntryPtr(entry, {context});
}

// Texts that these hand out, the entry's argument too, lie on the context heap.
KZ_API HRESULT KZ_EntryToURL(tagThis* context, const tagLibEntry* entry, wchar_t** url);
KZ_API HRESULT KZ_URLToEntry(tagThis* context, const wchar_t* url, tagLibEntry* entry);
KZ_API HRESULT KZ_GetActiveEntryURL(tagThis* context, wchar_t** url);
KZ_API HRESULT KZ_GetWindowEntryURL(tagThis* context, tagLibEntry* entry, wchar_t** url);

// S_OK when the URL could be read, whether or not something opened.
KZ_API HRESULT KZ_Hyperlink(tagThis* context, const wchar_t* url);
// S_OK only when a window shows the entry.
KZ_API HRESULT KZ_OpenWindow(tagThis* context, const wchar_t* url, HWND* window);
// Whether the file can be opened, in a painter or by its Windows association; with `open` it is opened too.
KZ_API BOOL KZ_OpenFile(const wchar_t* path, BOOL open);

// Opens a painter or runs a service, and answers the window that shows the result.
// It takes the entry over on every path, with two exceptions: running a project (cmd::ProjectPainter with a run action)
// leaves the entry, and its result, with the caller; and for cmd::Debug the pointer is the debugger's launch record,
// which is handed on untouched.
KZ_API HWND KZ_SysPainterCmd(tagThis* context, CommandId command, LPARAM argument, tagLibEntry* entry);

// The service names of entry URLs. With `prefix` the name may be abbreviated. 0 or null when unknown.
KZ_API CommandId KZ_PainterServiceCommand(tagThis* context, const wchar_t* name, BOOL prefix);
KZ_API const wchar_t* KZ_PainterServiceName(tagThis* context, CommandId command);
KZ_API BOOL KZ_PainterInstalled(tagThis* context, CommandId command);

} // namespace kz
