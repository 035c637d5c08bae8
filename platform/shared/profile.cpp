#include "kz/shared/profile.h"

#include "platform/shared/caches.h"
#include "platform/shared/ini_text.h"
#include "support/file.h"
#include "support/key.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <mutex>
#include <shlobj.h>

namespace kz {
namespace {

constexpr wchar_t kFileName[] = L"kz.ini";
constexpr wchar_t kInitPath[] = L"InitPath";

std::wstring ProfileFolder()
{
    const std::wstring chosen = Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_READ).Text(kInitPath).value_or(L"");
    if (!chosen.empty())
        return chosen;
    wchar_t localData[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, localData);
    return JoinPath(localData, L"Orlwick\\Korvane 17.0");
}

// The file's text, read again whenever somebody else has changed it.
class Profile {
public:
    IniText Read()
    {
        const std::lock_guard lock(m_lock);
        Refresh();
        return m_text;
    }

    std::optional<std::wstring> Value(const wchar_t* section, const wchar_t* key)
    {
        const std::lock_guard lock(m_lock);
        Refresh();
        return m_text.Value(OrEmpty(section), OrEmpty(key));
    }

    bool Change(const std::function<void(IniText&)>& change)
    {
        const std::lock_guard lock(m_lock);
        if (!Refresh() || IsFileReadOnly(m_path))
            return false;
        IniText changed = m_text;
        change(changed);
        if (changed.Text() == m_text.Text())
            return true;
        if (!CreateFolder(FolderOf(m_path)) || FAILED(SaveTextFile(m_path, changed.Text(), Encoding::Utf16LE)))
            return false;
        m_text = std::move(changed);
        m_stamp = Stamp();
        return true;
    }

    void Forget()
    {
        const std::lock_guard lock(m_lock);
        m_path.clear();
        m_stamp.reset();
    }

private:
    using FileStamp = std::array<DWORD, 3>;

    FileStamp Stamp() const
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data);
        return {data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime, data.nFileSizeLow};
    }

    // False for a file that is there but cannot be read, which must not be overwritten.
    bool Refresh()
    {
        if (m_path.empty())
            m_path = JoinPath(ProfileFolder(), kFileName);
        const FileStamp stamp = Stamp();
        if (stamp == m_stamp)
            return true;

        std::wstring text;
        if (FAILED(LoadTextFile(m_path, text)) && FileExists(m_path))
            return false;
        m_text = IniText(text);
        m_stamp = stamp;
        return true;
    }

    std::mutex m_lock;
    std::wstring m_path;
    std::optional<FileStamp> m_stamp;
    IniText m_text;
} g_profile;

int ListKeys(const wchar_t* section, wchar_t* buffer, int size)
{
    std::wstring list;
    for (const std::wstring& key : g_profile.Read().Keys(OrEmpty(section)))
        list += key + L'\0';
    if (size < 2)
        return static_cast<int>(CopyText(buffer, size, L""));
    const size_t length = CopyText(buffer, size - 1, list);
    buffer[length + 1] = 0;
    return static_cast<int>(length);
}

// What would break the file's lines.
bool IsStorable(const wchar_t* text, const wchar_t* forbidden)
{
    return !wcspbrk(OrEmpty(text), forbidden);
}

} // namespace

void ForgetProfile()
{
    g_profile.Forget();
}

KZ_API int shr_ProfileGetInt(const wchar_t* section, const wchar_t* key, int fallback)
{
    return ParseInt(g_profile.Value(section, key).value_or(L"")).value_or(fallback);
}

KZ_API int shr_ProfileGetString(const wchar_t* section, const wchar_t* key, const wchar_t* fallback, wchar_t* buffer,
                                int size)
{
    if (!buffer || size <= 0)
        return 0;
    if (!key)
        return ListKeys(section, buffer, size);
    return static_cast<int>(CopyText(buffer, size, g_profile.Value(section, key).value_or(OrEmpty(fallback))));
}

KZ_API BOOL shr_ProfilePutString(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    // Every change is written at once, so a flush only has to drop what was read.
    if (!section) {
        ForgetProfile();
        return TRUE;
    }
    if (!IsStorable(section, L"\r\n") || !IsStorable(key, L"\r\n=") || !IsStorable(value, L"\r\n"))
        return FALSE;

    return g_profile.Change([=](IniText& text) {
        if (!key)
            text.RemoveSection(section);
        else if (!value)
            text.RemoveKey(section, key);
        else
            text.Set(section, key, value);
    });
}

KZ_API HRESULT shr_GetProfileFileName(IKZ_String** path)
{
    return ReturnText(JoinPath(ProfileFolder(), kFileName), path);
}

KZ_API HRESULT shr_GetInitPath(IKZ_String** folder)
{
    return ReturnText(ProfileFolder(), folder);
}

KZ_API BOOL shr_SetInitPath(const wchar_t* folder)
{
    if (!FolderExists(OrEmpty(folder)))
        return FALSE;
    // A folder that has no profile yet takes over the present settings.
    const std::wstring path = JoinPath(FullPath(folder), kFileName);
    const bool usable = FileExists(path) ? !IsFileReadOnly(path)
                                         : SUCCEEDED(SaveTextFile(path, g_profile.Read().Text(), Encoding::Utf16LE));
    return usable && shr_RegSetProductString(kInitPath, FolderOf(path).c_str());
}

} // namespace kz
