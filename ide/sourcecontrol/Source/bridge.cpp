#include "ide/sourcecontrol/Source/bridge.h"

#include "ide/sourcecontrol/Source/context.h"
#include "ide/sourcecontrol/Source/status.h"
#include "support/encoding.h"
#include "support/text.h"

#include <cstdarg>
#include <ctime>
#include <map>
#include <mutex>

namespace kz::scc {
namespace {

using WriteOutputFunction = void(const wchar_t* text, int kind, int level);

WriteOutputFunction* OutputFunction()
{
    static WriteOutputFunction* const function =
        FindExport<WriteOutputFunction>(LoadProductLibrary(L"KZLIB170.dll"), "PL_UtilWriteSmsLog");
    return function;
}

bool LoggingOn()
{
    if (!IsInitialised() || !State().services)
        return false;
    auto* manager = GetStatusManager();
    return manager && ParseInt(manager->Data().GetValue(setting::LogAllActivity)).value_or(0) != 0;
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
    if (!machine.module)
        machine.module = LoadProductLibrary(L"kzvm170.dll");
    return FindExport<Function>(machine.module, name);
}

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

struct ErrorRow {
    int family;
    int code;
    unsigned id;
};

// Codes that share a text share its string.
constexpr ErrorRow kErrorRows[] = {
    {1, 0, 700},      {1, -1, 701},     {1, -3, 702},     {1, -4, 703},     {1, -5, 704},     {1, -6, 705},
    {1, -7, 706},     {1, -8, 707},     {1, -9, 708},     {1, -10, 709},    {1, -11, 710},    {1, -12, 711},
    {1, -13, 712},    {1, -14, 713},    {1, -15, 714},    {1, -16, 715},    {1, -17, 716},    {1, -18, 717},
    {1, -19, 718},    {1, -20, 719},    {1, -21, 720},    {1, -22, 721},    {1, -23, 722},    {1, -24, 723},
    {1, -30, 724},    {1, -31, 725},    {1, -32, 724},    {1, -33, 726},    {1, -301, 727},   {1, -302, 728},
    {1, -303, 729},   {1, -304, 701},   {1, -305, 731},   {1, -306, 732},   {1, -307, 733},   {2, 0, 700},
    {2, 155000, 785}, {2, 155004, 770}, {2, 155007, 771}, {2, 155009, 772}, {2, 155010, 773}, {2, 155011, 774},
    {2, 155015, 775}, {2, 155022, 776}, {2, 160005, 795}, {2, 160013, 777}, {2, 160035, 793}, {2, 160042, 794},
    {2, 170000, 778}, {2, 170001, 779}, {2, 170013, 780}, {2, 175008, 781}, {2, 175012, 782}, {2, 175013, 783},
    {2, 155037, 787}, {2, 195022, 788}, {2, 195023, 789}, {2, 720183, 811}, {2, 720032, 790}, {2, 200009, 791},
    {2, 200030, 784}, {2, 200007, 792}, {2, 200033, 796}, {2, 150000, 797}, {2, 175015, 798}, {3, 0, 700},
    {3, 300, 810},    {3, 301, 811},    {3, 302, 812},    {3, 303, 813},    {3, 304, 814},    {3, 305, 815},
    {3, 306, 816},    {3, 307, 817},    {3, 308, 818},    {3, 309, 819},    {3, 310, 820},    {3, 311, 821},
    {3, 312, 822},    {3, 313, 823},    {3, 314, 824},    {3, 315, 825},    {3, 316, 826},    {3, 317, 827},
    {3, 318, 828},    {3, 319, 829},
};

constexpr UINT kPostedOutput = WM_APP;
constexpr wchar_t kOutputWindowClass[] = L"KZSourceControlOutput170";

struct PostedLine {
    std::wstring text;
    int level;
};

// The output window belongs to the user-interface thread: lines from workers travel there in order.
struct OutputRoute {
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
    const std::unique_ptr<PostedLine> line(reinterpret_cast<PostedLine*>(lParam));
    if (auto* write = OutputFunction())
        write(line->text.c_str(), 4, line->level);
    return 0;
}

} // namespace

void StartOutputRoute()
{
    auto& route = Route();
    if (route.window)
        return;
    const WNDCLASSW windowClass{
        .lpfnWndProc = OutputWindowProcedure, .hInstance = State().module, .lpszClassName = kOutputWindowClass};
    RegisterClassW(&windowClass);
    route.window =
        CreateWindowW(kOutputWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, State().module, nullptr);
    route.thread = GetCurrentThreadId();
}

void StopOutputRoute()
{
    auto& route = Route();
    if (route.window && route.thread == GetCurrentThreadId()) {
        MSG message;
        while (PeekMessageW(&message, route.window, kPostedOutput, kPostedOutput, PM_REMOVE))
            DispatchMessageW(&message);
        DestroyWindow(std::exchange(route.window, nullptr));
    }
}

void WriteSourceControlOutput(const std::wstring& text, int level)
{
    const auto& route = Route();
    if (route.window && route.thread != GetCurrentThreadId()) {
        auto line = std::make_unique<PostedLine>(PostedLine{text, level});
        if (PostMessageW(route.window, kPostedOutput, 0, reinterpret_cast<LPARAM>(line.get())))
            line.release();
    } else if (auto* write = OutputFunction()) {
        write(text.c_str(), 4, level);
    }
    if (LoggingOn())
        AppendActivityLog(GetStatusManager()->Data().GetValue(setting::LogFilePath), 1, text);
}

std::wstring LoadSourceControlString(unsigned id, const wchar_t* fallback)
{
    HMODULE module = State().module;
    if (!module)
        return fallback && *fallback ? fallback : L" ";
    const wchar_t* text = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring(L" ");
}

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
            if (!Trim(text).empty())
                return text;
        }
    return std::to_wstring(code);
}

int EnableIde(int flag)
{
    const auto enable = MachineFunction<int(int)>("KZ_EnableIDE");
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
    if (machine.module)
        FreeLibrary(std::exchange(machine.module, nullptr));
}

bool PrepareActivityLog(const std::wstring& path, int mode)
{
    if (mode != 1 && mode != 2)
        return false;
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
    if (!file || SetFilePointer(file.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
        return;
    char stamp[64] = {};
    const time_t now = time(nullptr);
    tm local{};
    localtime_s(&local, &now);
    strftime(stamp, sizeof stamp, "%y-%m-%d %H:%M:%S", &local);
    std::wstring record = FromAnsi(stamp) + L" " + LevelLabel(level) + L" " + text + L"\r\n";
    if (record.size() > 1024)
        record.resize(1024);
    record.insert(record.begin(), L'\xFEFF');
    DWORD written = 0;
    WriteFile(file.get(), record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written, nullptr);
}

} // namespace kz::scc
