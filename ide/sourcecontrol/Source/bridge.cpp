/*
 * Carries text from the source-control library to the product's output window and to a log file,
 * and looks up strings, error texts and virtual machine functions. StartOutputRoute makes a
 * message-only window on its calling thread; from then on WriteSourceControlOutput posts the lines
 * of other threads to that window, while the owning thread first drains what is queued and then
 * writes directly. Without a route, a line is written on whichever thread has it. StopOutputRoute
 * takes effect on the thread that started the route.
 */
#include "ide/sourcecontrol/Source/bridge.h"

#include "ide/sourcecontrol/Source/context.h"
#include "ide/sourcecontrol/Source/status.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/sourcecontrol/library_manager.h"
#include "support/encoding.h"
#include "support/text.h"

#include <cstdarg>
#include <ctime>
#include <map>
#include <mutex>

namespace kz::scc {
namespace {

using WriteOutputFunction = decltype(PL_UtilWriteSmsLog);

WriteOutputFunction* OutputFunction()
{
    // Looked up once, at the first call. A failed lookup is kept as null as well, so callers test
    // the pointer before they write.
    static WriteOutputFunction* const function =
        FindExport<WriteOutputFunction>(LoadProductLibrary(L"KZLIB170.dll"), "PL_UtilWriteSmsLog");
    return function;
}

bool LoggingOn()
{
    // The switch is a setting held by the status manager, so nothing is logged before the library
    // is initialised; a value that is not a number counts as off.
    if (!IsInitialised() || !State().services)
        return false;
    auto* manager = GetStatusManager();
    return manager && TextToInt(manager->Data().GetValue(setting::LogAllActivity)).value_or(0) != 0;
}

struct VirtualMachine {
    std::mutex mutex;
    HMODULE module = nullptr;
};

VirtualMachine& Machine()
{
    static VirtualMachine machine;
    return machine;
}

template <typename Function>
Function* MachineFunction(const char* name)
{
    auto& machine = Machine();
    const std::lock_guard lock(machine.mutex);
    // A failed load leaves the module null, so the next call tries again; a loaded module is kept
    // until ReleaseVirtualMachine.
    if (!machine.module)
        machine.module = LoadProductLibrary(L"kzvm170.dll");
    return FindExport<Function>(machine.module, name);
}

// This scale is the log's own and differs from OutputLevel: 1 is INFO here, but kLine there.
const wchar_t* LevelLabel(int level)
{
    switch (level) {
    case 0: return L"DEBUG:";
    case 1: return L"INFO:";
    case 2: return L"WARNING:";
    case 3: return L"ERROR:";
    default: return L"UnknowLogType:";
    }
}

// The family holds an ErrorFamily value. Family and code form the key together, since code 0
// occurs in all three families.
struct ErrorRow {
    int family;
    int code;
    unsigned id;
};

// Codes that share a text share its string.
constexpr ErrorRow kErrorRows[] = {
    {1, 0, text::NoError},
    {1, -1, text::GitGenericError},
    {1, -3, text::GitNotFound},
    {1, -4, text::GitExists},
    {1, -5, text::GitAmbiguous},
    {1, -6, text::GitBufferTooShort},
    {1, -7, text::GitUserError},
    {1, -8, text::GitBareRepository},
    {1, -9, text::GitUnbornBranch},
    {1, -10, text::GitUnmerged},
    {1, -11, text::GitNotFastForward},
    {1, -12, text::GitInvalidSpec},
    {1, -13, text::GitConflict},
    {1, -14, text::GitLocked},
    {1, -15, text::GitModified},
    {1, -16, text::GitAuthentication},
    {1, -17, text::GitCertificate},
    {1, -18, text::GitApplied},
    {1, -19, text::GitPeel},
    {1, -20, text::GitEndOfFile},
    {1, -21, text::GitInvalid},
    {1, -22, text::GitUncommitted},
    {1, -23, text::GitDirectory},
    {1, -24, text::GitMergeConflict},
    {1, -30, text::GitPassthrough},
    {1, -31, text::GitIterationOver},
    {1, -32, text::GitPassthrough},
    {1, -33, text::GitMismatch},
    {1, -301, text::GitCredentials},
    {1, -302, text::GitBadUrl},
    {1, -303, text::GitCancelled},
    {1, -304, text::GitGenericError},
    {1, -305, text::GitAdvapiMissing},
    {1, -306, text::GitStatusConflict},
    {1, -307, text::GitNoFileUpdated},
    {2, 0, text::NoError},
    {2, 155000, text::SvnOtherUrl},
    {2, 155004, text::SvnLocked},
    {2, 155007, text::SvnNotWorkingCopy},
    {2, 155009, text::SvnWorkQueueFailed},
    {2, 155010, text::SvnNodeNotFound},
    {2, 155011, text::SvnOutOfDate},
    {2, 155015, text::SvnObstructed},
    {2, 155022, text::SvnBadPath},
    {2, 160005, text::SvnInvalidTarget},
    {2, 160013, text::SvnUrlMissing},
    {2, 160035, text::SvnPathLocked},
    {2, 160042, text::SvnNewerVersion},
    {2, 170000, text::SvnBadUrl},
    {2, 170001, text::SvnAuthorization},
    {2, 170013, text::SvnConnectRepositoryFailed},
    {2, 175008, text::SvnPropPatchFailed},
    {2, 175012, text::SvnTimedOut},
    {2, 175013, text::SvnForbidden},
    {2, 155037, text::SvnCleanupNeeded},
    {2, 195022, text::SvnLockedElsewhere},
    {2, 195023, text::SvnServerForbids},
    {2, 720183, text::ObjectCreateFolderFailed},
    {2, 720032, text::SvnFileInUse},
    {2, 200009, text::SvnIllegalTarget},
    {2, 200030, text::SvnSqliteError},
    {2, 200007, text::SvnUnsupported},
    {2, 200033, text::SvnDatabaseBlocked},
    {2, 150000, text::SvnNoParent},
    {2, 175015, text::SvnMethodNotAllowed},
    {3, 0, text::NoError},
    {3, 300, text::ObjectNullPointer},
    {3, 301, text::ObjectCreateFolderFailed},
    {3, 302, text::ObjectOpenLibraryFailed},
    {3, 303, text::ObjectListBoxFailed},
    {3, 304, text::ObjectNoObject},
    {3, 305, text::ObjectNoMemory},
    {3, 306, text::ObjectGenerateKzgFailed},
    {3, 307, text::ObjectExportFailed},
    {3, 308, text::ObjectSaveFailed},
    {3, 309, text::ObjectFileMissing},
    {3, 310, text::ObjectNamesFailed},
    {3, 311, text::ObjectIllegalName},
    {3, 312, text::ObjectLocked},
    {3, 313, text::ObjectImportFailed},
    {3, 314, text::ObjectCompileFailed},
    {3, 315, text::ObjectOpenKzgFailed},
    {3, 316, text::ObjectCreateLibraryFailed},
    {3, 317, text::ObjectDeleteFailed},
    {3, 318, text::ObjectOpenWorkspaceFailed},
    {3, 319, text::ObjectOpenProjectFailed},
};

constexpr UINT kPostedOutput = WM_APP;
constexpr wchar_t kOutputWindowClass[] = L"KZSourceControlOutput170";

// Travels as the lParam of a posted message, and whoever takes the message out of the queue has to
// free it.
struct PostedLine {
    std::wstring text;
    int level;
};

// The output window belongs to the user-interface thread: lines from workers travel there in order.
struct OutputRoute {
    // Null means that no route is open; the thread counts only while the window is set.
    HWND window = nullptr;
    DWORD thread = 0;
};

OutputRoute& Route()
{
    static OutputRoute route;
    return route;
}

LRESULT CALLBACK OutputWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kPostedOutput)
        return DefWindowProcW(window, message, wParam, lParam);
    // Takes over the line that the worker released, so it is freed even when there is no output
    // function to write it.
    const std::unique_ptr<PostedLine> line(reinterpret_cast<PostedLine*>(lParam));
    if (auto* write = OutputFunction())
        write(line->text.c_str(), 4, line->level);
    return 0;
}

// Lines that workers posted and the queue still holds go out before the user-interface thread writes its own.
void DeliverPostedLines(const OutputRoute& route)
{
    MSG message;
    // The filter on window and message leaves everything else in the queue untouched. PeekMessageW
    // sees only windows of the calling thread, so this has to run on the route's thread.
    while (PeekMessageW(&message, route.window, kPostedOutput, kPostedOutput, PM_REMOVE))
        DispatchMessageW(&message);
}

} // namespace

void StartOutputRoute()
{
    auto& route = Route();
    if (route.window)
        return;
    const WNDCLASSW windowClass{
        .lpfnWndProc = OutputWindowProcedure, .hInstance = State().module, .lpszClassName = kOutputWindowClass};
    // The result is not looked at: after a stop and a new start the class is still registered, and
    // the window can be made from it all the same.
    RegisterClassW(&windowClass);
    route.window =
        CreateWindowW(kOutputWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, State().module, nullptr);
    route.thread = GetCurrentThreadId();
}

void StopOutputRoute()
{
    auto& route = Route();
    // A window can be destroyed only by the thread that created it, so a call from another thread
    // changes nothing.
    if (route.window && route.thread == GetCurrentThreadId()) {
        // Queued lines go out first, because destroying the window discards its messages, and with
        // them the text and the memory they point to.
        DeliverPostedLines(route);
        DestroyWindow(std::exchange(route.window, nullptr));
    }
}

std::wstring JoinMessageParts(std::initializer_list<std::wstring> parts)
{
    std::wstring message;
    for (const auto& part : parts) {
        // The space goes in only where neither side has white space: "Error" and "12" give "Error
        // 12", while "Path: " and "a" stay "Path: a". An empty part adds nothing.
        if (!message.empty() && !part.empty() && !iswspace(message.back()) && !iswspace(part.front()))
            message += L' ';
        message += part;
    }
    return message;
}

// The level goes to the output window alone; the log gets every line as level 1, INFO. The log
// record is written on the calling thread, even when the window's line is posted.
void WriteSourceControlOutput(const std::wstring& text, int level)
{
    const auto& route = Route();
    if (route.window && route.thread != GetCurrentThreadId()) {
        auto line = std::make_unique<PostedLine>(PostedLine{text, level});
        // Ownership passes to the message only when the post succeeds; otherwise the pointer still
        // frees the line here.
        if (PostMessageW(route.window, kPostedOutput, 0, reinterpret_cast<LPARAM>(line.get())))
            line.release();
    } else if (auto* write = OutputFunction()) {
        if (route.window)
            DeliverPostedLines(route);
        write(text.c_str(), 4, level);
    }
    if (LoggingOn())
        AppendActivityLog(GetStatusManager()->Data().GetValue(setting::LogFilePath), 1, text);
}

std::wstring LoadSourceControlString(unsigned id)
{
    HMODULE module = State().module;
    if (!module)
        return L" ";
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself and returns its
    // length. That text need not end in a null, so the string is built from pointer and length. A
    // string that is not found becomes a single space.
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring(L" ");
}

// The arguments have to match the placeholders of the loaded string in number, order and type; the
// compiler cannot check them, as the format is known only at run time.
std::wstring FormatSourceControlString(unsigned id, ...)
{
    const std::wstring format = LoadSourceControlString(id);
    va_list arguments;
    va_start(arguments, id);
    std::wstring text = FormatList(format.c_str(), arguments);
    va_end(arguments);
    return text;
}

std::wstring GetErrorText(int family, int code)
{
    for (const auto& row : kErrorRows)
        if (row.family == family && row.code == code) {
            const std::wstring text = LoadSourceControlString(row.id);
            // A string that could not be loaded comes back as one space, so a blank text falls
            // through to the number. Family 1 with code -3 gives the text of GitNotFound; code -2
            // has no row and gives "-2".
            if (!Trim(text).empty())
                return text;
        }
    return std::to_wstring(code);
}

int EnableIde(int flag)
{
    const auto enable = MachineFunction<int(int)>("KZ_EnableIDE");
    // A missing module or function answers 0, the same as a 0 from the function itself.
    return enable ? enable(flag) : 0;
}

int IsIdeEnabled()
{
    const auto enabled = MachineFunction<int()>("KZ_IsEnableIDE");
    return enabled ? enabled() : 0;
}

void ReleaseVirtualMachine()
{
    auto& machine = Machine();
    const std::lock_guard lock(machine.mutex);
    // The module is set back to null, so a later EnableIde or IsIdeEnabled loads it again.
    // Function pointers obtained earlier must no longer be used.
    if (machine.module)
        FreeLibrary(std::exchange(machine.module, nullptr));
}

bool PrepareActivityLog(const std::wstring& path, int mode)
{
    if (mode != 1 && mode != 2)
        return false;
    // Mode 1 keeps what an existing file holds and mode 2 empties it; both create a missing file.
    // The handle closes on return, so the answer only tells that the file could be opened for
    // writing.
    const UniqueHandle file =
        AdoptFile(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, mode == 2 ? CREATE_ALWAYS : OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    return file != nullptr;
}

void AppendActivityLog(const std::wstring& path, int level, const std::wstring& text)
{
    if (path.empty())
        return;
    const UniqueHandle file =
        AdoptFile(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // OPEN_ALWAYS leaves the position at the start of the file, so without this move a record
    // would overwrite the oldest ones.
    if (!file || SetFilePointer(file.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
        return;
    char stamp[64] = {};
    const time_t now = time(nullptr);
    tm local{};
    localtime_s(&local, &now);
    strftime(stamp, sizeof stamp, "%y-%m-%d %H:%M:%S", &local);
    std::wstring record = FromAnsi(stamp) + L" " + LevelLabel(level) + L" " + text + L"\r\n";
    // The limit counts characters and applies before the mark is put in front: at most 1025
    // characters, or 2050 bytes, are written.
    if (record.size() > 1024)
        record.resize(1024);
    record.insert(record.begin(), L'\xFEFF');
    DWORD written = 0;
    WriteFile(file.get(), record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written, nullptr);
}

} // namespace kz::scc
