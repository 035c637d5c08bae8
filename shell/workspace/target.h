#pragma once

#include "kz/shell/context.h"
#include "kz/shell/target.h"
#include "support/com_object.h"
#include "support/key.h"

#include <span>

namespace kz {

// What all kinds of target share: the file, the context block with its service table, and the registry keys. The table
// holds a reference to the target, so a target that was opened lives until it is closed.
class CKZ_Target : public ComObject<IKZ_Target, IKZ_TargetUI> {
public:
    CKZ_Target(IKZ_ServiceTable* parent, TargetKind kind, REFGUID iconKey, UINT iconId);

    HRESULT KZ_CALL Close() override;
    HRESULT KZ_CALL Save() override;
    HRESULT KZ_CALL GetPath(IKZ_String** path) override;
    HRESULT KZ_CALL GetServiceContainer(IKZ_ServiceTable** services) override;
    HRESULT KZ_CALL GetKind(TargetKind* kind) override;

    HRESULT KZ_CALL GetName(IKZ_String** name) override;
    HRESULT KZ_CALL GetTitle(IKZ_String** title) override;
    HRESULT KZ_CALL GetIconIndex(int* index) override;
    HRESULT KZ_CALL ShowProperties() override;

protected:
    // Makes the context block, and registers the target, its file and its registry keys there.
    HRESULT InitContext(std::wstring path, Key store);
    void Activate();

    std::wstring Name() const;
    std::wstring Folder() const;
    std::vector<std::wstring> ReadList(const wchar_t* name) const;
    HRESULT WriteList(const wchar_t* name, std::span<const std::wstring> items) const;

    tagThis* m_context = nullptr;
    std::wstring m_path;
    Key m_store;

private:
    ComPtr<IKZ_ServiceTable> m_parent;
    TargetKind m_kind;
    int m_iconIndex;
};

// Makes the texts the subkey's values "0", "1", ..., and deletes those of higher numbers.
HRESULT WriteNumberedTexts(const Key& parent, const wchar_t* name, std::span<const std::wstring> texts);

} // namespace kz
