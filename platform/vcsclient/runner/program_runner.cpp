/*
 * Runs a program to its end and collects its output, errors and exit code. Under Wine, RunOnHost
 * starts it through the host's shell and exchanges data in temporary files; elsewhere,
 * RunWithPipes creates a process with three pipes. Both register a stop flag before the start and
 * look at it while they wait, which is how CancelRunningPrograms and CancelProgramsOfThread reach
 * a run from another thread. HostPath, HostUrl and WindowsUrl translate names between the two
 * systems.
 */
#include "platform/vcsclient/runner/program_runner.h"

#include "support/encoding.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/host_path.h"
#include "support/path.h"

#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>

namespace kz::vcs {
namespace {

using SpawnFunction = LONG __cdecl(char* const arguments[], int wait);
using UnixNameFunction = char* __cdecl(const wchar_t* path);
using DosNameFunction = wchar_t* __cdecl(const char* path);

struct WineEntries {
    SpawnFunction* spawn = nullptr;
    UnixNameFunction* unixName = nullptr;
    DosNameFunction* dosName = nullptr;
};

// Looked up on first use and kept for the life of the process. Windows itself lacks these exports,
// so a null spawn doubles as the sign that Wine is absent.
const WineEntries& Wine()
{
    static const WineEntries entries = [] {
        WineEntries found;
        found.spawn = FindExport<SpawnFunction>(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp");
        found.unixName = FindExport<UnixNameFunction>(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
        found.dosName = FindExport<DosNameFunction>(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name");
        // A non-null spawn thus means that unixName was found too. dosName may be missing on its
        // own, and WindowsUrl checks for it.
        if (!found.spawn || !found.unixName)
            found = {};
        return found;
    }();
    return entries;
}

// Runs in progress, each with the thread that waits for it, so that a cancel reaches them wherever they wait.
class RunningSet {
public:
    void Add(std::atomic<bool>* stop)
    {
        const std::lock_guard lock(m_mutex);
        m_stops[stop] = GetCurrentThreadId();
    }
    // Waits for a Stop in progress, which holds the same lock, so that no flag is written after
    // its owner is gone.
    void Remove(std::atomic<bool>* stop)
    {
        const std::lock_guard lock(m_mutex);
        m_stops.erase(stop);
    }
    // Every run, or those of one thread (0: every run).
    void Stop(DWORD thread)
    {
        const std::lock_guard lock(m_mutex);
        for (auto& [stop, waiting] : m_stops)
            if (!thread || waiting == thread)
                stop->store(true);
    }

private:
    std::mutex m_mutex;
    std::map<std::atomic<bool>*, DWORD> m_stops;
};

RunningSet& Running()
{
    static RunningSet running;
    return running;
}

// Keeps a run in the set for the length of a scope, early returns included. The set holds the
// address of m_stop, so the object has to stay where it was built.
class RunRegistration : NonCopyable {
public:
    RunRegistration() { Running().Add(&m_stop); }
    ~RunRegistration() { Running().Remove(&m_stop); }
    bool Stopped() const { return m_stop.load(); }

private:
    std::atomic<bool> m_stop{false};
};

// A set of files for one run, removed afterwards.
class RunFiles : NonCopyable {
public:
    RunFiles()
    {
        // The counter tells apart successive runs of one thread, which share the process and
        // thread numbers in the name.
        static std::atomic<unsigned> counter{0};
        const std::wstring base = TempFolder() + L"kzvcs" + std::to_wstring(GetCurrentProcessId()) + L"_"
                                  + std::to_wstring(GetCurrentThreadId()) + L"_" + std::to_wstring(++counter);
        // The accessors below pick by position, so this order and their indexes must agree.
        for (const wchar_t* suffix : {L".in", L".out", L".err", L".rc", L".pid", L".key"})
            m_paths.push_back(base + suffix);
    }
    ~RunFiles()
    {
        for (const auto& path : m_paths)
            DeleteFileW(path.c_str());
        // The script writes the exit code under this name before it renames the file; it is left
        // over if the script ends in between.
        DeleteFileW((m_paths[3] + L".tmp").c_str());
    }
    const std::wstring& Input() const { return m_paths[0]; }
    const std::wstring& Output() const { return m_paths[1]; }
    const std::wstring& Errors() const { return m_paths[2]; }
    const std::wstring& Result() const { return m_paths[3]; }
    const std::wstring& Process() const { return m_paths[4]; }
    const std::wstring& Secret() const { return m_paths[5]; }

private:
    std::vector<std::wstring> m_paths;
};

// A short write counts as a failure. The file is opened without sharing and closed on return,
// before the shell has to read it.
bool WriteBytes(const std::wstring& path, std::string_view bytes)
{
    const UniqueHandle file = AdoptFile(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
           && written == bytes.size();
}

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    if (FAILED(LoadFile(path, bytes)))
        bytes.clear();
    return bytes;
}

// The host shell starts the program in its folder with the files as its standard handles, and writes its exit code
// last, so that a complete result file means the program has ended. Every value arrives as an argument of the
// script, never inside it, so no text of a path or an argument is read as shell syntax.
constexpr char kRunScript[] = R"(d=$1 i=$2 o=$3 e=$4 r=$5 p=$6 k=$7 n=$8
shift 8
if [ -n "$n" ]; then IFS= read -r v <"$k"; rm -f "$k"; export "$n=$v"; unset v; fi
if cd -- "$d" 2>"$e"; then
    "$@" <"$i" >"$o" 2>>"$e" &
    echo $! >"$p"
    wait $!
    c=$?
else
    c=126
fi
echo $c >"$r.tmp" && mv -f "$r.tmp" "$r"
)";

void StopHostProcess(const RunFiles& files)
{
    const std::string pid = ReadBytes(files.Process());
    // Cuts the line end that echo adds: 1234 and a newline become 1234.
    const std::string process = pid.substr(0, pid.find_first_not_of("0123456789"));
    if (process.empty())
        return;
    std::string kill = "/bin/kill";
    std::string signal = "-TERM";
    char* arguments[] = {kill.data(), signal.data(), const_cast<char*>(process.c_str()), nullptr};
    // Waits for kill itself and not for the program it signals; the loop in RunOnHost goes on
    // until the result file appears.
    Wine().spawn(arguments, 1);
}

// While started is false, the program was not launched and the other fields mean nothing. Once it
// is true, the exit code is the one the script wrote, which is 126 when the shell could not enter
// the folder, with the reason in the errors.
ProgramResult RunOnHost(const ProgramRun& run)
{
    ProgramResult result;
    RunFiles files;
    if (!WriteBytes(files.Input(), run.input))
        return result;
    const bool withSecret = !run.secretName.empty();
    // The newline ends the one line that the script reads. The script deletes the file before it
    // starts the program, and RunFiles removes it if the shell did not get that far.
    if (withSecret && !WriteBytes(files.Secret(), run.secret + "\n"))
        return result;

    // The last sh becomes $0 of the script. The seven paths and the variable name that follow fill
    // $1 to $8 in this order, and shift 8 leaves the program with its arguments in $@.
    std::vector<std::string> texts = {"/bin/sh", "-c", kRunScript, "sh"};
    for (const std::wstring* path : {&run.folder, &files.Input(), &files.Output(), &files.Errors(), &files.Result(),
                                     &files.Process(), &files.Secret()}) {
        const std::string host = HostPath(*path);
        if (host.empty())
            return result;
        texts.push_back(host);
    }
    texts.push_back(withSecret ? run.secretName : std::string());
    if (!run.environment.empty()) {
        // env sets the variables and then becomes the program, so the process number that the
        // script stores is still the program's own.
        texts.push_back("env");
        for (const auto& [name, value] : run.environment)
            texts.push_back(name + "=" + value);
    }
    texts.insert(texts.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> arguments;
    // The pointers lead into texts, which must not change from here until the spawn.
    for (auto& text : texts)
        arguments.push_back(text.data());
    arguments.push_back(nullptr);

    RunRegistration registration;
    // The 0 means not to wait for the shell; the loop below watches for the result file instead
    // and can notice a cancel meanwhile.
    if (Wine().spawn(arguments.data(), 0) != 0)
        return result;
    result.started = true;

    // Doubles from 1 ms through 2, 4, 8 and 16 to at most 20, so a short run is answered quickly
    // and a long one costs little.
    DWORD pause = 1;
    std::string code;
    for (;;) {
        if (GetFileAttributesW(files.Result().c_str()) != INVALID_FILE_ATTRIBUTES) {
            code = ReadBytes(files.Result());
            if (!code.empty())
                break;
        }
        if (registration.Stopped() && !result.cancelled) {
            result.cancelled = true;
            StopHostProcess(files);
        }
        Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 20);
    }
    result.exitCode = atoi(code.c_str());
    result.output = ReadBytes(files.Output());
    result.errors = ReadBytes(files.Errors());
    return result;
}

// Windows' rules for one argument of a command line.
void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    if (!line.empty())
        line += L' ';
    // An empty argument needs quotes as well, or it would vanish from the line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are plain unless a quote follows. Before a quote they are doubled and one
        // more escapes the quote, so one backslash and a quote become three backslashes and a
        // quote.
        line.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += character;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// The block replaces the environment that the child would inherit, so the current variables are
// copied in first. Entries end with a NUL, and one more NUL ends the block.
std::wstring EnvironmentBlock(const ProgramRun& run)
{
    std::wstring block;
    if (const auto strings = std::unique_ptr<wchar_t, decltype(&FreeEnvironmentStringsW)>(GetEnvironmentStringsW(),
                                                                                          FreeEnvironmentStringsW)) {
        for (const wchar_t* entry = strings.get(); *entry; entry += wcslen(entry) + 1)
            block.append(entry).push_back(L'\0');
    }
    for (const auto& [name, value] : run.environment)
        block.append(FromUtf8(name + "=" + value)).push_back(L'\0');
    if (!run.secretName.empty())
        block.append(FromUtf8(run.secretName + "=" + run.secret)).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// Drains a pipe without blocking.
bool Drain(HANDLE pipe, std::string& bytes)
{
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
        return false;
    // Asks for no more than the pipe reported, since ReadFile on an empty pipe would wait. 100000
    // bytes take at least two reads of up to 65536.
    while (available) {
        char buffer[65536];
        DWORD read = 0;
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &read, nullptr) || !read)
            return false;
        bytes.append(buffer, read);
        available -= read;
    }
    return true;
}

ProgramResult RunWithPipes(const ProgramRun& run)
{
    ProgramResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE inputRead, inputWrite, outputRead, outputWrite, errorRead, errorWrite;
    if (!CreatePipe(&inputRead, &inputWrite, &inherit, 0))
        return result;
    UniqueHandle ownInputRead(inputRead), ownInputWrite(inputWrite);
    if (!CreatePipe(&outputRead, &outputWrite, &inherit, 0))
        return result;
    UniqueHandle ownOutputRead(outputRead), ownOutputWrite(outputWrite);
    if (!CreatePipe(&errorRead, &errorWrite, &inherit, 0))
        return result;
    UniqueHandle ownErrorRead(errorRead), ownErrorWrite(errorWrite);
    // The child must not inherit our ends: if it held a copy of inputWrite, its own input would
    // not end when we close ours.
    for (HANDLE own : {inputWrite, outputRead, errorRead})
        SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);

    std::wstring line;
    for (const auto& argument : run.arguments)
        AppendQuoted(line, FromUtf8(argument));
    std::wstring environment = EnvironmentBlock(run);
    STARTUPINFOW startup{sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead;
    startup.hStdOutput = outputWrite;
    startup.hStdError = errorWrite;
    PROCESS_INFORMATION process{};
    // Registered before the start, so that a cancel during CreateProcessW is seen on the first
    // turn of the loop.
    RunRegistration registration;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), run.folder.c_str(), &startup, &process))
        return result;
    result.started = true;
    const UniqueHandle processHandle(process.hProcess), thread(process.hThread);
    // The child has its own copies by now, and ours would keep the pipes open after it has ended.
    ownInputRead.reset();
    ownOutputWrite.reset();
    ownErrorWrite.reset();

    // The input is small (a message, a list of paths); what the pipe cannot take at once is written as it drains.
    size_t sent = 0;
    for (;;) {
        if (sent < run.input.size()) {
            DWORD written = 0;
            // A failed write, as when the program has closed its input, counts as everything sent,
            // so that the loop goes on to collect the output.
            if (!WriteFile(inputWrite, run.input.data() + sent, static_cast<DWORD>(run.input.size() - sent), &written,
                           nullptr))
                sent = run.input.size();
            sent += written;
        }
        // Closing our end tells the program that its input is complete; with an empty input this
        // happens on the first turn.
        if (sent >= run.input.size())
            ownInputWrite.reset();
        // Both pipes are emptied on each turn, because a program that fills one of them stops
        // until it is read.
        Drain(outputRead, result.output);
        Drain(errorRead, result.errors);
        if (registration.Stopped() && !result.cancelled) {
            result.cancelled = true;
            TerminateProcess(process.hProcess, 1);
        }
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0)
            break;
    }
    // Picks up what the program wrote between the last turn's drain and its end.
    Drain(outputRead, result.output);
    Drain(errorRead, result.errors);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    result.exitCode = static_cast<int>(code);
    return result;
}

} // namespace

std::wstring TempFolder()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // GetTempPathW ends the path with a backslash, and so does the fallback; RunFiles appends its
    // file name directly.
    return length ? std::wstring(buffer, length) : std::wstring(L".\\");
}

bool IsUnderWine()
{
    return Wine().spawn != nullptr;
}

std::string HostPath(const std::wstring& path)
{
    if (!IsUnderWine())
        return ToUtf8(path);
    return ToUtf8(HostFileName(FullPath(path)));
}

ProgramResult RunProgram(const ProgramRun& run)
{
    if (run.arguments.empty())
        return {};
    return IsUnderWine() ? RunOnHost(run) : RunWithPipes(run);
}

std::string HostUrl(const std::string& url)
{
    std::string path = url;
    if (path.starts_with("file:///"))
        path = path.substr(8);
    else if (path.starts_with("file://"))
        path = path.substr(7);
    const bool drive = path.size() > 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':'
                       && (path[2] == '\\' || path[2] == '/');
    const bool share = path.starts_with("\\\\");
    if (!drive && !share)
        return url;
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::string host = HostPath(FromUtf8(path));
    if (host.empty() || !IsUnderWine())
        return url;
    return "file://" + host;
}

std::string WindowsUrl(const std::string& url)
{
    if (!IsUnderWine() || !Wine().dosName || !url.starts_with("file:///"))
        return url;
    wchar_t* name = Wine().dosName(url.substr(7).c_str());
    if (!name)
        return url;
    std::string path = ToUtf8(name);
    // Wine allocates the name on the process heap, so it is released there, after the copy above.
    HeapFree(GetProcessHeap(), 0, name);
    return path.starts_with("\\\\?\\") ? path.substr(4) : path;
}

void CancelRunningPrograms()
{
    Running().Stop(0);
}

void CancelProgramsOfThread(unsigned long thread)
{
    // Stop takes 0 as every run, so a thread number of 0 is ignored here.
    if (thread)
        Running().Stop(thread);
}

} // namespace kz::vcs
