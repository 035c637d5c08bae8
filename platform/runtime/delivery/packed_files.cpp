#include "platform/runtime/delivery/packed_files.h"

#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::delivery {
namespace {

// By library and name.
struct Copies : std::map<std::wstring, std::wstring, LessNoCase> {
    ~Copies()
    {
        for (const auto& [key, path] : *this)
            DeleteFileW(path.c_str());
    }
} g_copies;

} // namespace

std::wstring UnpackFile(const std::wstring& library, const std::wstring& name)
{
    const std::wstring key = JoinPath(library, name);
    if (g_copies.contains(key))
        return g_copies[key];

    std::string bytes;
    wchar_t folder[MAX_PATH];
    if (Library(library, LibMode::Read).Read(name, bytes) != LibStatus::Ok || !GetTempPathW(MAX_PATH, folder))
        return {};
    const std::wstring path = JoinPath(
        folder, Format(L"kz%lx_%u%s", GetCurrentProcessId(), static_cast<UINT>(g_copies.size()), ExtensionOf(name)));
    return SUCCEEDED(SaveFile(path, bytes)) ? g_copies[key] = path : L"";
}

} // namespace kz::delivery
