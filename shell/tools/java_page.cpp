// The Java page with its two dialogs.

#include "kz/devservices/selection.h"
#include "kz/shell/help.h"
#include "kz/shell/settings.h"
#include "kz/shell/settings_dialogs.h"
#include "shell/tools/file_list_page.h"
#include "shell/tools/option_ids.h"
#include "shell/tools/stores.h"
#include "support/file.h"
#include "support/path.h"
#include "support/window.h"

namespace kz::tools {
namespace {

// What the product's Java support says, once something has loaded it.
std::optional<std::wstring> AskJavaMachine(const char* question)
{
    KZStringPtr answer;
    const auto ask = FindExport<HRESULT(IKZ_String**)>(GetModuleHandleW(L"kzjvm170.dll"), question);
    return ask && SUCCEEDED(ask(answer.Out())) ? std::optional(answer.ToString()) : std::nullopt;
}

class JdkLocationDialog final : public KZDialog {
public:
    explicit JdkLocationDialog(tagThis* context) : KZDialog(context, ThisModule(), option_page::JdkLocation) {}

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG)
            Load();
        else if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            OnClicked(LOWORD(wParam));
        return message == WM_INITDIALOG || message == WM_COMMAND;
    }

private:
    static constexpr UINT kHelpTopic = 561;

    static constexpr struct Location {
        int edit;
        int browse;
        const wchar_t* value;
        const wchar_t* defaultValue;
        const wchar_t* belowJavaHome;
    } kLocations[] = {
        {java_page::JdkFolder, java_page::BrowseJdkFolder, L"JDKLocation", L"JDKLocationDef", L""},
        {java_page::JreFolder, java_page::BrowseJreFolder, L"JREBinLocation", L"JREBinLocationDef", L"\\bin"},
    };

    // Nothing installs the key, so the first visit fills it from the environment, where the user may write to it.
    void Load() const
    {
        const std::wstring javaHome = OrEmpty(_wgetenv(L"JAVA_HOME"));
        for (const Location& location : kLocations) {
            const std::wstring folder =
                Stored(location.value).value_or(javaHome.empty() ? L"" : javaHome + location.belowJavaHome);
            for (const wchar_t* name : {location.value, location.defaultValue}) {
                if (!Stored(name))
                    m_writable.SetText(name, folder);
            }
            SetItemText(location.edit, folder);
        }
    }

    void OnClicked(int control) const
    {
        for (const Location& location : kLocations) {
            if (wchar_t path[MAX_PATH]; control == location.browse && KZ_SelectFolder(m_window, path)) {
                SetItemText(location.edit, path);
                FocusItem(location.edit);
            } else if (control == java_page::RestoreDefault && Stored(location.defaultValue)) {
                SetItemText(location.edit, *Stored(location.defaultValue));
            }
        }
        if (control == java_page::Help)
            KZ_HelpForDialogEx(m_context, kHelpTopic);
        else if (control == IDCANCEL || (control == IDOK && Store()))
            EndDialog(m_window, control);
    }

    bool Store() const
    {
        const auto isUnchanged = [this](const Location& location) {
            return EqualsNoCase(ItemText(location.edit), Stored(location.value).value_or(L""));
        };
        if (std::ranges::all_of(kLocations, isUnchanged))
            return true;
        const bool stored = std::ranges::all_of(kLocations, [this](const Location& location) {
            return SUCCEEDED(m_writable.SetText(location.value, ItemText(location.edit)));
        });
        MessageBoxW(m_window, LoadText(stored ? text::RestartForJdk : text::JdkNotStored).c_str(),
                    WindowText(m_window).c_str(), stored ? MB_ICONINFORMATION : MB_ICONERROR);
        return stored;
    }

    std::optional<std::wstring> Stored(const wchar_t* name) const
    {
        return Key::Registry(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ).Open(L"Java").Text(name);
    }

    const Key m_writable = KeyService(m_context->services, service::MachineKey).Create(L"Java");
};

class JvmClassPathDialog final : public KZDialog {
public:
    JvmClassPathDialog(tagThis* context, std::wstring classPath)
        : KZDialog(context, ThisModule(), option_page::JvmClassPath), m_classPath(std::move(classPath))
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG && !Item(java_page::ClassPathText))
            EndDialog(m_window, -1);
        else if (message == WM_INITDIALOG)
            SetItemText(java_page::ClassPathText, WrappedClassPath(Item(java_page::ClassPathText), m_classPath));
        else if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL))
            EndDialog(m_window, wParam);
        return message == WM_INITDIALOG || message == WM_COMMAND;
    }

private:
    const std::wstring m_classPath;
};

class SysOptClassPath final : public CDlgFileList {
public:
    explicit SysOptClassPath(tagThis* context)
        : CDlgFileList(context, kHelpTopic,
                       {java_page::List,
                        {java_page::New, java_page::Delete, java_page::Up, java_page::Down},
                        text::ChooseClassPathFile,
                        text::ClassPathArchiveFilter})
    {
    }

private:
    static constexpr UINT kHelpTopic = 627;
    static constexpr wchar_t kListKey[] = L"ClassPath";

    void Load() override
    {
        LoadList(kListKey);
        const auto version = AskJavaMachine("KZ_JvmGetVersion");
        SetItemText(java_page::Status, LoadText(version ? text::JvmLoaded : text::JvmUnloaded));
        if (version)
            SetItemText(java_page::Version, *version);
        EnableItem(java_page::ViewClassPath, m_machineClassPath.has_value());
    }

    bool Apply() override
    {
        if (!EndEdit())
            return false;
        SaveList(kListKey);
        if (const auto events = FindService<ISelectionService>(m_context->services, service::ShellEvents))
            Publish(*events.Get(), nullptr, event::ClassPathChanged);
        KZ_ShowRestartNotice();
        return true;
    }

    void OnClicked(int control) override
    {
        if (control == java_page::SetJdk)
            Run(JdkLocationDialog(m_context));
        else if (control == java_page::ViewClassPath && m_machineClassPath)
            Run(JvmClassPathDialog(m_context, *m_machineClassPath));
        else
            CDlgFileList::OnClicked(control);
    }

    bool ValidateEntry(const std::wstring& path) override
    {
        if (FolderExists(path)
            || (FileExists(path) && (EndsWithNoCase(path, L".jar") || EndsWithNoCase(path, L".zip"))))
            return true;
        ShowMessage(m_context, m_window, MB_ICONQUESTION,
                    FileExists(path) ? text::NotAClassPath : text::ClassPathFileMissing, path);
        return false;
    }

    void Run(KZDialog&& dialog) const
    {
        dialog.SetOwner(m_window);
        dialog.DoModal();
    }

    const std::optional<std::wstring> m_machineClassPath = AskJavaMachine("KZ_JvmGetClassPath");
};

} // namespace

INT_PTR CALLBACK KZ_FileListPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunOptionPage<SysOptClassPath>(page, message, wParam, lParam);
}

} // namespace kz::tools
