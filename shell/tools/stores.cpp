#include "shell/tools/stores.h"

#include "support/text.h"

namespace kz::tools {

Key KeyService(IKZ_ServiceTable* services, REFGUID id)
{
    return Key(FindService<IKZ_Key>(services, id));
}

ComPtr<IKZ_Target> FindTarget(const tagThis* context, const std::wstring& path)
{
    ComPtr<IKZ_Target> target;
    if (const auto workspace = OpenWorkspace(context); workspace && !path.empty())
        workspace->FindTarget(KZStringPtr(path), target.GetAddressOf());
    return target;
}

std::vector<std::wstring> ReadCountedValues(const Key& key)
{
    // A damaged count must not make a long search.
    constexpr int kMostMissing = 100;
    std::vector<std::wstring> texts;
    for (int index = 0, missing = 0, count = key.Int(L"Count").value_or(0); index < count && missing < kMostMissing;
         ++index) {
        const auto text = key.Text(std::to_wstring(index));
        missing += !text;
        texts.push_back(text.value_or(L""));
    }
    return texts;
}

Key WriteCountedValues(const Key& parent, const wchar_t* name, const std::vector<std::wstring>& texts)
{
    // Written over the old values, so that the list is never absent.
    const Key key = parent.Create(name);
    for (size_t index = 0; index < texts.size(); ++index)
        key.SetText(std::to_wstring(index), texts[index]);
    key.SetInt(L"Count", static_cast<int>(texts.size()));
    for (const std::wstring& value : key.ValueNames()) {
        if (ParseInt(value).value_or(-1) >= static_cast<int>(texts.size()))
            key.DeleteValue(value);
    }
    return key;
}

} // namespace kz::tools
