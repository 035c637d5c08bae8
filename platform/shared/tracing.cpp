#include "kz/shared/tracing.h"

#include "support/encoding.h"
#include "support/handles.h"
#include "support/text.h"

#include <map>
#include <memory>

namespace kz {

struct TraceOptions {
    std::wstring path;
    bool append = false;
    std::set<int> categories;
    UniqueHandle file;
    // Writes only while diagnostics are on.
    bool diagnostic = false;
};

struct DiagManager {
    bool enabled = false;
    std::map<std::wstring, std::unique_ptr<TraceOptions>, LessNoCase> logs;
};

TraceOptions* shr_TraceOptsCreate()
{
    return new TraceOptions;
}

void shr_TraceOptsFree(TraceOptions* options)
{
    delete options;
}

void shr_TraceOptsSetFile(TraceOptions* options, const wchar_t* path, BOOL append)
{
    options->path = EqualsNoCase(path, L"nul") ? L"" : path;
    options->append = append;
}

void shr_TraceOptsEnable(TraceOptions* options, int category)
{
    options->categories.insert(category);
}

void shr_TraceOptsEnableList(TraceOptions* options, const wchar_t* categories)
{
    constexpr wchar_t kDigits[] = L"0123456789";
    for (const wchar_t* at = wcspbrk(categories, kDigits); at; at = wcspbrk(at + wcsspn(at, kDigits), kDigits))
        options->categories.insert(_wtoi(at));
}

BOOL shr_TraceOptsApply(TraceOptions* options)
{
    options->file.reset();
    if (options->path.empty())
        return TRUE;
    // The diagnostic log and a run's trace may be one file, so both only ever add to its end.
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const wchar_t* path = options->path.c_str();
    if (!options->append)
        AdoptFile(CreateFileW(path, GENERIC_WRITE, sharing, nullptr, TRUNCATE_EXISTING, 0, nullptr));
    options->file = AdoptFile(CreateFileW(path, FILE_APPEND_DATA, sharing, nullptr, OPEN_ALWAYS, 0, nullptr));
    return options->file != nullptr;
}

BOOL shr_TraceIsOn(const TraceOptions* options, int category)
{
    return options && options->file && (!options->diagnostic || shr_DiagManagerGet()->enabled)
           && options->categories.contains(category);
}

void shr_TraceWrite(TraceOptions* options, int category, const wchar_t* line)
{
    if (!shr_TraceIsOn(options, category))
        return;
    const std::string bytes = ToUtf8(line) + "\r\n";
    DWORD written = 0;
    WriteFile(options->file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

DiagManager* shr_DiagManagerGet()
{
    static DiagManager s_manager;
    return &s_manager;
}

HRESULT shr_DiagLogOpen(const wchar_t* file, TraceOptions** log)
{
    *log = nullptr;
    auto opened = std::make_unique<TraceOptions>();
    shr_TraceOptsSetFile(opened.get(), file, FALSE);
    if (opened->path.empty() || !shr_TraceOptsApply(opened.get()))
        return E_FAIL;
    opened->diagnostic = true;
    *log = opened.release();
    return S_OK;
}

void shr_DiagEnable(BOOL enable)
{
    shr_DiagManagerGet()->enabled = enable != FALSE;
}

void shr_DiagManagerRegister(DiagManager* manager, const wchar_t* name, TraceOptions* log)
{
    manager->logs[name].reset(log);
}

TraceOptions* shr_DiagManagerFind(DiagManager* manager, const wchar_t* name)
{
    const auto found = manager->logs.find(name);
    return found != manager->logs.end() ? found->second.get() : nullptr;
}

} // namespace kz
