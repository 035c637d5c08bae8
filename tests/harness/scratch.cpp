/*
 * Gives tests folders of their own that go away with the object, starts programs with or without
 * catching their output, resets the user's settings and makes bitmap files in memory. Most
 * failures to set something up end in Fail, while OutputOf reports a program that did not start
 * through its exit code.
 */
#include "tests/harness/scratch.h"

#include "kz/shared/keys.h"
#include "kz/shared/profile.h"
#include "support/file.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "tests/harness/wait.h"

#include <filesystem>

namespace kz::test {
namespace {

void DeleteProfile()
{
    KZStringPtr profile;
    shr_GetProfileFileName(profile.Out());
    // DeleteFileW refuses a read-only file, so the attribute is cleared first.
    SetFileAttributesW(profile.Text(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(profile.Text());
}

} // namespace

ScratchFolder::ScratchFolder()
{
    static int count = 0;
    wchar_t temporary[MAX_PATH];
    GetTempPathW(MAX_PATH, temporary);
    // The process id, in hexadecimal, and the count keep folders apart: the second one of process
    // 420 is kz1a4_2.
    m_path = JoinPath(temporary, Format(L"kz%lx_%d", GetCurrentProcessId(), ++count));
    if (!CreateFolder(m_path))
        Fail(L"Cannot create " + m_path);
}

ScratchFolder::~ScratchFolder()
{
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do. A file still held open may stay behind.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::wstring ScratchFolder::Path(std::wstring_view name) const
{
    return JoinPath(m_path, name);
}

std::wstring ScratchFolder::Write(std::wstring_view name, std::string_view bytes) const
{
    const std::wstring path = Path(name);
    // Folders within the name are made as needed, so "a/b.txt" works without a step before it.
    if (!CreateFolder(FolderOf(path)) || FAILED(SaveFile(path, bytes)))
        Fail(L"Cannot write " + path);
    return path;
}

std::string ScratchFolder::Read(std::wstring_view name) const
{
    std::string bytes;
    LoadFile(Path(name), bytes);
    return bytes;
}

// The command line is taken by value because CreateProcessW may write into it. The caller owns the
// process handle returned; the thread id is stored only when asked for.
UniqueHandle StartProgram(std::wstring commandLine, const std::wstring& folder, DWORD* thread)
{
    STARTUPINFOW startup{sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // On a busy machine Wine now and then loses a program while it starts, before any of the program's own code has
    // run; such a start is made again, and each failure is told with its error.
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                           &process))
            break;
        const std::wstring failure = Format(L"Cannot start %s (error %u)", commandLine, GetLastError());
        // The first failure waits 100 ms and the second 200 ms; the third ends in Fail.
        if (attempt == kAttempts)
            Fail(failure);
        std::fputws((failure + L", starting it again\n").c_str(), stderr);
        Sleep(100 * attempt);
    }
    CloseHandle(process.hThread);
    if (thread)
        *thread = process.dwThreadId;
    return UniqueHandle(process.hProcess);
}

void ResetSettings()
{
    if (!_wgetenv(L"KZ_DISPOSABLE_PROFILE"))
        Fail(L"This test replaces the user's settings. Run it through ./kz test.");
    // The variants of the product keep their settings beside its own, under the maker's key.
    const std::wstring product(kProductKey);
    // Cuts at the second backslash, so a key like "One\Two\Three" gives "One\Two", and everything
    // under that is deleted.
    SHDeleteKeyW(HKEY_CURRENT_USER, product.substr(0, product.find(L'\\', product.find(L'\\') + 1)).c_str());
    DeleteProfile();
    shr_ProfilePutString(nullptr, nullptr, nullptr);
}

std::pair<std::string, DWORD> OutputOf(const std::wstring& program, const std::wstring& arguments, Stream stream)
{
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    CreatePipe(&reading, &writing, &inherited, 0);
    const UniqueHandle readEnd(reading);
    UniqueHandle writeEnd(writing);
    // The program must inherit only the writing end; the reading end stays with this process.
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
    (stream == Stream::Output ? startup.hStdOutput : startup.hStdError) = writing;
    PROCESS_INFORMATION process{};
    std::wstring line = L'"' + program + L"\" " + arguments;
    // A program that cannot be started gives STILL_ACTIVE, the same code as one that has not ended
    // in time.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return {std::string(), STILL_ACTIVE};
    CloseHandle(process.hThread);
    const UniqueHandle running(process.hProcess);
    // A pipe ends only when its last writer is closed. With this copy open, the reading loop would
    // wait forever after the program had ended.
    writeEnd.reset();
    std::string output;
    char buffer[256];
    // Reads to the end before waiting for the exit: a program that filled the pipe would otherwise
    // block and never finish.
    for (DWORD read = 0; ReadFile(reading, buffer, sizeof buffer, &read, nullptr) && read > 0;)
        output.append(buffer, read);
    WaitForSingleObject(running.get(), kPatienceMs);
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(running.get(), &exitCode);
    return {output, exitCode};
}

// For a side of 2, the 6 bytes of a row are padded to 8, and the file is 54 bytes of headers and
// 16 of pixels, 70 in all. Pixels are stored blue, green, red. All rows are alike, so their
// bottom-up order does not matter.
std::string SquarePicture(int side, COLORREF color)
{
    BITMAPFILEHEADER file{};
    const BITMAPINFOHEADER info{sizeof info, side, side, 1, 24, BI_RGB};
    // Rows of 24-bit pixels are padded to whole 32-bit words.
    const size_t row = (static_cast<size_t>(side) * 3 + 3) / 4 * 4;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(row * side);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    std::string line;
    for (int pixel = 0; pixel < side; ++pixel)
        line += {static_cast<char>(GetBValue(color)), static_cast<char>(GetGValue(color)),
                 static_cast<char>(GetRValue(color))};
    line.resize(row, '\0');
    for (int each = 0; each < side; ++each)
        bytes += line;
    return bytes;
}

} // namespace kz::test
