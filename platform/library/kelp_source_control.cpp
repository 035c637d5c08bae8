// The library manager's source-control object for library access: a target's libraries take in the object sources
// that the workspace keeps below its local root.

#include "kz/libaccess/kelp_source_control.h"
#include "kz/shell/targets.h"
#include "platform/library/tree_source_control.h"
#include "support/com_object.h"
#include "support/file.h"
#include "support/key.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

// The interface codes that library access maps to its own.
constexpr HRESULT Failed(int code)
{
    return static_cast<HRESULT>(0x80040000u | (static_cast<uint32_t>(code) & 0xFFFFu));
}
constexpr int kNoProject = -26;
constexpr int kNoTarget = -27;
constexpr int kBadTarget = -28;
constexpr int kNeedsImportOnly = -30;
constexpr int kNoServer = -22;
constexpr int kLibraryError = -7;

class ResultItem final : public ComObject<IKZ_KelpSourceControlItem> {
public:
    explicit ResultItem(std::wstring text) : m_text(std::move(text)) {}
    HRESULT KZ_CALL Reserved1() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved2() override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetText(const wchar_t** text) override
    {
        if (!text)
            return E_POINTER;
        *text = m_text.c_str();
        return S_OK;
    }

private:
    std::wstring m_text;
};

class Results final : public ComObject<IEnumUnknown> {
public:
    explicit Results(std::vector<std::wstring> texts) : m_texts(std::move(texts)) {}
    HRESULT KZ_CALL Next(ULONG count, IUnknown** items, ULONG* fetched) override
    {
        ULONG given = 0;
        for (; given < count && m_next < m_texts.size(); ++given)
            items[given] = MakeCom<ResultItem>(m_texts[m_next++]).Detach();
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT KZ_CALL Skip(ULONG count) override
    {
        m_next = std::min(m_texts.size(), m_next + static_cast<size_t>(count));
        return m_next < m_texts.size() ? S_OK : S_FALSE;
    }
    HRESULT KZ_CALL Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    HRESULT KZ_CALL Clone(IEnumUnknown**) override { return E_NOTIMPL; }

private:
    std::vector<std::wstring> m_texts;
    size_t m_next = 0;
};

class KelpSourceControl final : public ComObject<IKZ_KelpSourceControl> {
public:
    KelpSourceControl(const KZKELP_SccConnectProperties& properties, bool offline)
        : m_localRoot(properties.LocalRoot), m_offline(offline)
    {
    }

    HRESULT KZ_CALL Open() override { return FolderExists(m_localRoot) ? S_OK : Failed(kNoProject); }
    HRESULT KZ_CALL SetTarget(IKZ_String* target, long flags, IEnumUnknown** results) override
    {
        if (results)
            *results = nullptr;
        m_target = FullPath(std::wstring(TextOf(target)));
        if (!FileExists(m_target))
            return Failed(kNoTarget);
        Key store;
        if (FAILED(shr_KeyFileOpen(m_target.c_str(), KEY_READ, store.Out())))
            return Failed(kBadTarget);
        m_libraries.clear();
        for (const auto& library :
             SplitLibraryList(MakeAbsolute(store.Text(L"liblist").value_or(L""), FolderOf(m_target))))
            m_libraries.push_back(library);
        if (m_libraries.empty())
            return Failed(kBadTarget);
        std::vector<std::wstring> refreshed;
        if (const HRESULT result = Refresh(flags, refreshed); FAILED(result))
            return result;
        if (results)
            *results = MakeCom<Results>(std::move(refreshed)).Detach();
        return S_OK;
    }
    HRESULT KZ_CALL ExcludeLibraries(const wchar_t* const* libraries, int count) override
    {
        for (int i = 0; libraries && i < count; ++i)
            if (libraries[i])
                m_excluded.push_back(FullPath(libraries[i]));
        return S_OK;
    }
    HRESULT KZ_CALL RefreshTarget(long flags) override
    {
        std::vector<std::wstring> refreshed;
        return m_libraries.empty() ? Failed(kNoTarget) : Refresh(flags, refreshed);
    }
    HRESULT KZ_CALL Reserved1() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved2() override { return E_NOTIMPL; }
    HRESULT KZ_CALL Close() override { return S_OK; }
    // Getting the latest versions asks a server: this object works on the object sources of the local root alone,
    // so it has none to ask.
    HRESULT KZ_CALL GetLatestVersions(int, const wchar_t* const*) override { return Failed(kNoServer); }
    HRESULT KZ_CALL Reserved3() override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetWorkspacePath(const wchar_t* path) override
    {
        m_workspacePath = path ? path : L"";
        return S_OK;
    }

private:
    bool IsExcluded(const std::wstring& library) const
    {
        return std::ranges::any_of(m_excluded,
                                   [&](const std::wstring& excluded) { return IsSamePath(excluded, library); });
    }
    HRESULT Refresh(long flags, std::vector<std::wstring>& refreshed)
    {
        if (m_offline && !(flags & KZKELP_SCC_IMPORTONLY))
            return Failed(kNeedsImportOnly);
        const std::wstring folder = m_workspacePath.empty() ? m_localRoot : FolderOf(m_workspacePath);
        // A library that could not take its sources in fails the refresh; the others are still brought in line.
        bool whole = true;
        for (const auto& library : m_libraries) {
            if (IsExcluded(library))
                continue;
            if (ImportLibrarySources(library, folder))
                refreshed.push_back(library);
            else
                whole = false;
        }
        return whole ? S_OK : Failed(kLibraryError);
    }

    std::wstring m_localRoot;
    bool m_offline;
    std::wstring m_target;
    std::wstring m_workspacePath;
    std::vector<std::wstring> m_libraries;
    std::vector<std::wstring> m_excluded;
};

HRESULT Create(const KZKELP_SccConnectProperties* properties, IKZ_KelpSourceControl** object, BOOL offline)
{
    if (!properties || !object)
        return E_POINTER;
    *object = MakeCom<KelpSourceControl>(*properties, offline != FALSE).Detach();
    return S_OK;
}

} // namespace

KZ_API HRESULT KZ_CreateKelpSourceControlUsingExtendedInfo(IKZ_ServiceTable*,
                                                           const KZKELP_SccConnectProperties* properties,
                                                           IKZ_KelpSourceControl** object, const wchar_t*, BOOL offline)
{
    return Create(properties, object, offline);
}

KZ_API HRESULT KZ_CreateKelpSourceControlExUsingExtendedInfo(IKZ_ServiceTable*,
                                                             const KZKELP_SccConnectProperties* properties,
                                                             IKZ_KelpSourceControl** object, const wchar_t*,
                                                             BOOL offline)
{
    return Create(properties, object, offline);
}

} // namespace kz
