#include "kz/shell/settings_dialogs.h"
#include "shell/tools/option_ids.h"
#include "shell/tools/option_page.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/secret.h"

namespace kz::tools {
namespace {

constexpr UINT kHelpTopic = 390;
constexpr wchar_t kProxyKey[] = L"ProxyServer";

constexpr std::pair<int, const wchar_t*> kPlainValues[] = {
    {firewall_page::Host, L"Host"}, {firewall_page::Port, L"Port"}, {firewall_page::UserName, L"UserName"}};

std::wstring ReadPassword(const Key& key)
{
    const std::wstring stored = key.Text(L"PassWord").value_or(L"");
    const auto bytes = key.Text(L"Encryption") == L"YES" ? FromHex(stored) : std::nullopt;
    const auto plain = bytes ? UnprotectSecret(*bytes) : std::nullopt;
    return plain ? *plain : stored;
}

// One that cannot be protected is not stored.
void WritePassword(const Key& key, const std::wstring& password)
{
    const auto stored = password.empty() ? std::optional<std::string>("") : ProtectSecret(password);
    if (stored && SUCCEEDED(key.SetText(L"PassWord", ToHex(*stored))))
        key.SetText(L"Encryption", password.empty() ? L"NO" : L"YES");
}

class FirewallPage final : public OptionPage {
public:
    explicit FirewallPage(tagThis* context) : OptionPage(context, kHelpTopic) {}

private:
    void Load() override
    {
        const Key key = m_product.Open(kProxyKey);
        for (const auto& [edit, name] : kPlainValues)
            SetItemText(edit, key.Text(name).value_or(L""));
        SetItemText(firewall_page::Password, ReadPassword(key));
        SetChecked(firewall_page::UseProxy, key.Text(L"UseProxy") == L"YES");
    }

    bool Apply() override
    {
        const Key key = m_product.Create(kProxyKey);
        for (const auto& [edit, name] : kPlainValues)
            key.SetText(name, ItemText(edit));
        WritePassword(key, ItemText(firewall_page::Password));
        key.SetText(L"UseProxy", IsChecked(firewall_page::UseProxy) ? L"YES" : L"NO");
        return true;
    }

    const Key m_product = Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS);
};

} // namespace

KZ_API INT_PTR CALLBACK KZ_SysOptFirewall(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunOptionPage<FirewallPage>(page, message, wParam, lParam);
}

} // namespace kz::tools
