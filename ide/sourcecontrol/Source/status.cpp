#include "ide/sourcecontrol/Source/status.h"

#include "kz/sourcecontrol/library_manager.h"
#include "support/path.h"

#include <algorithm>

namespace kz::scc {

std::optional<int32_t> TextToInt(std::wstring_view text)
{
    size_t at = text.find_first_not_of(L" \t\n\v\f\r");
    if (at == std::wstring_view::npos)
        return std::nullopt;
    const bool negative = text[at] == L'-';
    if (negative || text[at] == L'+')
        ++at;
    const size_t first = at;
    int64_t value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        value = value * 10 + (text[at] - L'0');
        if (value > int64_t{INT32_MAX} + negative)
            return std::nullopt;
    }
    if (at == first)
        return std::nullopt;
    return static_cast<int32_t>(negative ? -value : value);
}

void SourceControlData::SetValue(const std::wstring& key, const std::wstring& value)
{
    const std::lock_guard lock(m_mutex);
    m_values[key] = value;
}

std::wstring SourceControlData::GetValue(const std::wstring& key) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::wstring() : found->second;
}

void SourceControlData::RemoveValue(const std::wstring& key)
{
    const std::lock_guard lock(m_mutex);
    if (m_cursor != m_values.end() && m_cursor->first == key)
        ++m_cursor;
    m_values.erase(key);
}

void SourceControlData::ClearValues()
{
    const std::lock_guard lock(m_mutex);
    m_values.clear();
    m_cursor = m_values.end();
}

void SourceControlData::RewindValues()
{
    const std::lock_guard lock(m_mutex);
    m_cursor = m_values.begin();
}

std::wstring SourceControlData::NextValueName()
{
    const std::lock_guard lock(m_mutex);
    if (m_cursor == m_values.end())
        return {};
    return (m_cursor++)->first;
}

bool SourceControlData::HasMoreValues() const
{
    const std::lock_guard lock(m_mutex);
    return m_cursor != m_values.end();
}

int32_t GitFileStatusConverter::ToClientStatus(int32_t status) const
{
    switch (status) {
    case kModified: return 0x100;
    case kNotCommitted: return 0x80;
    case kUnchanged: return 0;
    case kConflicted: return 0x8000;
    default: return -1;
    }
}

int32_t GitFileStatusConverter::FromClientStatus(int32_t code) const
{
    const auto flags = static_cast<uint32_t>(code);
    if (flags & (0x80 | 0x200 | 0x1))
        return kNotCommitted;
    if (flags & (0x100 | 0x2))
        return kModified;
    if (flags & 0x1000)
        return kNotCommitted;
    if (flags & 0x8000)
        return kConflicted;
    if (flags & 0x4)
        return kDeleted;
    return flags == 0 ? kUnchanged : kNoStatus;
}

int32_t SVNFileStatusConverter::ToClientStatus(int32_t status) const
{
    switch (status) {
    case kModified: return 8;
    case kUnchanged: return 3;
    case kConflicted: return 10;
    case kDeleted: return 6;
    default: return 2;
    }
}

int32_t SVNFileStatusConverter::FromClientStatus(int32_t code) const
{
    switch (code) {
    case 2:
    case 4:
    case 5: return kNotCommitted;
    case 3: return kUnchanged;
    case 6: return kDeleted;
    case 8: return kModified;
    case 10: return kConflicted;
    case 15: return kLockedHere;
    default: return kNoStatus;
    }
}

int TreeviewStatusObserver::Notify(const wchar_t*, int)
{
    const UniqueModule library(LoadProductLibrary(L"KZLIB170.dll"));
    const auto notify = FindExport<decltype(KZ_TreeBrowser_OnNotify)>(library.get(), "KZ_TreeBrowser_OnNotify");
    return notify && m_tree && notify(m_tree) >= 0 ? 1 : 0;
}

StatusManager::~StatusManager() = default;

StatusClient* StatusManager::Client() const
{
    switch (GetSourceControlType()) {
    case kGit: return GetContextService<StatusClient>(service::GitClient);
    case kSubversion: return GetContextService<StatusClient>(service::SvnClient);
    default: return nullptr;
    }
}

int StatusManager::SetStatus(const std::wstring& path, int32_t status)
{
    auto* client = Client();
    auto* converter = GetContextService<FileStatusConverter>(service::StatusConverter);
    return client && converter ? client->SetFileStatus(path, converter->ToClientStatus(status)) : 0;
}

int32_t StatusManager::GetStatus(const std::wstring& path)
{
    auto* client = Client();
    auto* converter = GetContextService<FileStatusConverter>(service::StatusConverter);
    int32_t code = 0;
    if (!client || !converter || client->GetFileStatus(path, code) != 0)
        return kNoStatus;
    return converter->FromClientStatus(code);
}

int StatusManager::RefreshStatus(const std::wstring& path, int32_t& status)
{
    auto* client = Client();
    auto* converter = GetContextService<FileStatusConverter>(service::StatusConverter);
    int32_t code = 0;
    if (!client || !converter || client->RefreshFileStatus(path, code) != 0)
        return 0;
    status = converter->FromClientStatus(code);
    return 1;
}

SourceControlType StatusManager::GetSourceControlType() const
{
    const std::wstring type = m_data.GetValue(setting::Type);
    if (type == L"Git")
        return kGit;
    if (type == L"Subversion (SVN)")
        return kSubversion;
    return kNone;
}

void StatusManager::SetSourceControlType(int type)
{
    m_data.SetValue(setting::Type, type == kSubversion ? L"Subversion (SVN)" : type == kGit ? L"Git" : L"None");
}

void StatusManager::Attach(StatusObserver* observer)
{
    const std::lock_guard lock(m_mutex);
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void StatusManager::Detach(StatusObserver* observer)
{
    const std::lock_guard lock(m_mutex);
    if (const auto found = std::find(m_observers.begin(), m_observers.end(), observer); found != m_observers.end())
        m_observers.erase(found);
}

void StatusManager::Notify(const wchar_t* first, int second)
{
    std::vector<StatusObserver*> observers;
    {
        const std::lock_guard lock(m_mutex);
        observers = m_observers;
    }
    for (auto* observer : observers)
        observer->Notify(first, second);
}

void StatusManager::Own(std::unique_ptr<StatusObserver> observer)
{
    Attach(observer.get());
    m_owned.push_back(std::move(observer));
}

StatusManager* GetStatusManager()
{
    return GetContextService<StatusManager>(service::StatusManager);
}

void NotifyTreeview()
{
    if (auto* observer = GetContextService<TreeviewStatusObserver>(service::TreeObserver))
        observer->Notify(L"", 1);
}

} // namespace kz::scc
