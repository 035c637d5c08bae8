/*
 * Keeps clips as registry keys under one common key: the key's name is the clip's name, and its
 * text and description are values in it, which read as empty when they are missing.
 */
#include "shell/toolwindows/clip_store.h"

#include "kz/shell/service_ids.h"
#include "shell/workspace/object_keys.h"

namespace kz {
namespace {

constexpr wchar_t kClipsKey[] = L"Clip";
constexpr wchar_t kTextValue[] = L"Text";
constexpr wchar_t kDescriptionValue[] = L"Desc";

} // namespace

ClipStore::ClipStore(IKZ_ServiceTable* services) : m_product(FindKeyService(services, service::UserKey)) {}

std::vector<tagClipEntry> ClipStore::Load() const
{
    std::vector<tagClipEntry> clips;
    const Key all = m_product.Open(kClipsKey);
    for (const std::wstring& name : all.KeyNames()) {
        const Key key = all.Open(name);
        clips.push_back({name, key.Text(kTextValue).value_or(L""), key.Text(kDescriptionValue).value_or(L"")});
    }
    return clips;
}

bool ClipStore::Has(const std::wstring& name) const
{
    return static_cast<bool>(m_product.Open(kClipsKey).Open(name));
}

HRESULT ClipStore::Save(const tagClipEntry& clip) const
{
    const Key key = m_product.Create(kClipsKey).Create(clip.name);
    // If the text cannot be written, the description is not tried and the key remains.
    KZ_RETURN_IF_FAILED(key.SetText(kTextValue, clip.text));
    return key.SetText(kDescriptionValue, clip.description);
}

void ClipStore::Remove(const std::wstring& name) const
{
    // An unnamed clip has no key yet, so there is nothing to delete for it.
    if (!name.empty())
        m_product.Open(kClipsKey, KEY_ALL_ACCESS).DeleteKey(name);
}

} // namespace kz
