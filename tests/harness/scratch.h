#pragma once

#include "support/handles.h"

#include <string>
#include <string_view>
#include <utility>

namespace kz::test {

// A new, empty folder that is deleted afterwards.
class ScratchFolder : NonCopyable {
public:
    ScratchFolder();
    ~ScratchFolder();

    const std::wstring& Path() const { return m_path; }
    std::wstring Path(std::wstring_view name) const;

    // Creates the folders on the way, and returns the path.
    std::wstring Write(std::wstring_view name, std::string_view bytes) const;
    // Empty for a file that is missing.
    std::string Read(std::wstring_view name) const;

private:
    std::wstring m_path;
};

// What a program writes to its standard output, or to its standard error, before it ends, and its exit code; empty
// and STILL_ACTIVE when it could not start.
enum class Stream { Output, Error };
std::pair<std::string, DWORD> OutputOf(const std::wstring& program, const std::wstring& arguments,
                                       Stream stream = Stream::Output);

// The bytes of a BMP file: a square of one colour.
std::string SquarePicture(int side, COLORREF color);

// Its standard handles are the test's, so that the backtrace of a crash lands in the test's output.
UniqueHandle StartProgram(std::wstring commandLine, const std::wstring& folder, DWORD* thread = nullptr);

// Empties the user's product key and the profile. It refuses to run outside tools/isolated, where they are real.
void ResetSettings();

} // namespace kz::test
