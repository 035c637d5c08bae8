// The database trace: the lines that a driver sends with request 241 while its DBMS starts with "tra" or its
// connection traces its statements, appended to one file.

#include "kz/shared/profile.h"
#include "platform/database/layer_state.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/string_ptr.h"

#include <mutex>

namespace kz::db {
namespace {

constexpr wchar_t kSection[] = L"Database";
constexpr wchar_t kTraceFileKey[] = L"TraceFile";
constexpr wchar_t kDefaultName[] = L"dbtrace.log";

// The profile's [Database] TraceFile, else dbtrace.log in the product's settings folder.
std::wstring TraceFile()
{
    wchar_t chosen[1024] = L"";
    shr_ProfileGetString(kSection, kTraceFileKey, L"", chosen, static_cast<int>(std::size(chosen)));
    if (*chosen)
        return chosen;
    KZStringPtr folder;
    if (FAILED(shr_GetInitPath(folder.Out())) || !folder.Text() || !*folder.Text())
        return {};
    return JoinPath(folder.Text(), kDefaultName);
}

} // namespace

void WriteTraceLine(const tagDBRequest* request)
{
    const auto* text = reinterpret_cast<const wchar_t*>(request->data);
    if (!text)
        return;
    const std::wstring path = TraceFile();
    if (path.empty())
        return;
    const std::string line = ToUtf8(text) + "\r\n";
    // Lines of several transactions go in whole, one after another.
    static std::mutex s_lock;
    const std::lock_guard lock(s_lock);
    const UniqueHandle file = AdoptFile(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    DWORD written = 0;
    WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

} // namespace kz::db
