#include "kz/shared/tracing.h"

#include "support/encoding.h"
#include "support/handles.h"
#include "support/text.h"

namespace kz {

struct TraceOptions {
    std::wstring path;
    bool append = false;
    std::set<int> categories;
    UniqueHandle file;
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
    return options && options->file && options->categories.contains(category);
}

void shr_TraceWrite(TraceOptions* options, int category, const wchar_t* line)
{
    if (!shr_TraceIsOn(options, category))
        return;
    const std::string bytes = ToUtf8(line) + "\r\n";
    DWORD written = 0;
    WriteFile(options->file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

TraceOptions* shr_DiagLog()
{
    static TraceOptions s_log;
    return &s_log;
}

} // namespace kz
