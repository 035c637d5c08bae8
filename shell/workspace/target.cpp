/*
 * Implements what the kinds of target have in common: a context block derived from the parent's, a
 * table of services inside it, and the store that holds the target's settings. InitContext has to
 * succeed before the services can be handed out, and Close undoes it by dropping the store and
 * freeing the block. The getters answer from the path, the kind and the icon index, while the list
 * helpers go through the store.
 */
#include "shell/workspace/target.h"

#include "kz/shell/targets.h"
#include "shell/workspace/key_names.h"
#include "shell/workspace/object_keys.h"
#include "shell/workspace/presentation.h"
#include "shell/workspace/texts.h"
#include "support/path.h"

namespace kz {

CKZ_Target::CKZ_Target(IKZ_ServiceTable* parent, TargetKind kind, REFGUID iconKey, UINT iconId)
    : m_parent(parent), m_kind(kind), m_iconIndex(RegisterIcon(parent, iconKey, iconId))
{
}

HRESULT CKZ_Target::Close()
{
    // The context's table holds a reference to this target, and freeing the context may drop the
    // last one. The local reference keeps the object alive until the method has returned.
    const ComPtr<IKZ_Target> alive(this);
    m_store = Key();
    // The member is emptied before the block is freed, so a second Close, even one made during the
    // free, finds null and frees nothing.
    if (tagThis* context = std::exchange(m_context, nullptr))
        KZ_FreeSecondaryKZThis(context);
    return S_OK;
}

HRESULT CKZ_Target::Save()
{
    return m_store.Flush();
}

HRESULT CKZ_Target::GetPath(IKZ_String** path)
{
    return ReturnText(m_path, path);
}

HRESULT CKZ_Target::GetServiceContainer(IKZ_ServiceTable** services)
{
    return HandOut(m_context ? m_context->services : nullptr, services);
}

HRESULT CKZ_Target::GetKind(TargetKind* kind)
{
    return kind ? Answer(kind, m_kind) : E_INVALIDARG;
}

HRESULT CKZ_Target::GetName(IKZ_String** name)
{
    return ReturnText(Name(), name);
}

HRESULT CKZ_Target::GetTitle(IKZ_String** title)
{
    return ReturnText(DisplayTitle(m_path, text::TemporaryTarget), title);
}

HRESULT CKZ_Target::GetIconIndex(int* index)
{
    return Answer(index, m_iconIndex);
}

HRESULT CKZ_Target::ShowProperties()
{
    Activate();
    return RunToolDialog(m_parent.Get(), GetPropertiesUrl());
}

HRESULT CKZ_Target::InitContext(std::wstring path, Key store)
{
    tagThis* parent = ContextOf(m_parent.Get());
    m_context = parent ? KZ_CreateSecondaryKZThis(parent) : nullptr;
    // Path and store are assigned after this check, so a failure here leaves both members as they
    // were.
    if (!m_context)
        return E_FAIL;
    m_path = std::move(path);
    m_store = std::move(store);

    IKZ_ServiceTable* services = m_context->services;
    services->Register(IID_IKZ_Target, Identity());
    services->Register(service::TargetStoreRead, m_store.Get());
    services->Register(service::TargetStoreWrite, m_store.Get());
    ObjectKeys::Open(services, kTargetKeys, m_path).Register(services, service::TargetKeyWrite, service::TargetKeyRead);
    return S_OK;
}

void CKZ_Target::Activate()
{
    if (const auto workspace = FindService<IKZ_Workspace>(m_parent.Get()))
        workspace->SetActiveTarget(this);
}

std::wstring CKZ_Target::Name() const
{
    return DisplayName(m_path, text::TemporaryTarget);
}

std::wstring CKZ_Target::Folder() const
{
    return FolderOf(m_path);
}

std::vector<std::wstring> CKZ_Target::ReadList(const wchar_t* name) const
{
    return m_store.Open(name).NumberedTexts();
}

HRESULT CKZ_Target::WriteList(const wchar_t* name, std::span<const std::wstring> items) const
{
    KZ_RETURN_IF_FAILED(WriteNumberedTexts(m_store, name, items));
    return m_store.Flush();
}

HRESULT WriteNumberedTexts(const Key& parent, const wchar_t* name, std::span<const std::wstring> texts)
{
    // Written in place where it exists, so that an unchanged list leaves its file unchanged.
    const Key list = parent.Create(name);
    if (!list)
        return E_FAIL;
    for (size_t i = 0; i < texts.size(); ++i)
        KZ_RETURN_IF_FAILED(list.SetText(std::to_wstring(i), texts[i]));
    for (const std::wstring& value : list.ValueNames()) {
        // With two texts, values "0" and "1" stay and "2" is deleted. A value whose name is not a
        // number counts as -1 and is kept.
        if (ParseInt(value).value_or(-1) >= std::ssize(texts))
            list.DeleteValue(value);
    }
    return S_OK;
}

} // namespace kz
