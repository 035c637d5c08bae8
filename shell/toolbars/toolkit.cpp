#include "shell/toolbars/toolkit.h"

#include "kz/shell/frame.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/toolbars.h"
#include "shell/toolbars/custom_commands.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/path.h"
#include "support/services.h"
#include "support/text.h"

#include <shellapi.h>
#include <shlobj.h>
#include <xmllite.h>

namespace kz {
namespace {

constexpr wchar_t kToolbarPath[] = L"Toolbar\\1000 15";
constexpr wchar_t kSeparatorId[] = L"-1";
constexpr wchar_t kFolderPlaceholder[] = L"$|DEV|$";
constexpr const wchar_t* kValueNames[] = {L"RefCount", L"RunMin", L"Cmd", L"PicPath", L"IsAdmin", L"Text", L"Micro"};
constexpr CommandId kToolkitCommands[] = {2424, 2426, 2456, 2530, 2566, 2570, 2588, 2592, 2610, 2680, 2756, 2768};
constexpr GUID kXmlReaderId = MakeGuid("{7279FC81-709D-4095-B63D-69FE4B0D9030}");

struct ConfiguredCommand {
    std::wstring id;
    std::map<std::wstring, std::wstring, LessNoCase> values;
};

// Collects the commands from the file's attributes, in document order.
class Configuration {
public:
    Configuration(std::wstring folder, const Toolkit& toolkit)
        : m_folder(std::move(folder)), m_location(toolkit.location), m_language(toolkit.language)
    {
    }

    // By their position on the toolbar.
    std::map<int, ConfiguredCommand>& Commands() { return m_commands; }

    bool Load(const std::wstring& path)
    {
        // Loaded only here, since few installations have the file.
        const UniqueModule library(LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        auto* createReader = FindExport<decltype(CreateXmlReader)>(library.get(), "CreateXmlReader");
        ComPtr<IStream> file;
        ComPtr<IXmlReader> reader;
        if (!createReader || FAILED(SHCreateStreamOnFileW(path.c_str(), STGM_READ | STGM_SHARE_DENY_NONE, &file))
            || FAILED(createReader(kXmlReaderId, &reader, nullptr)) || FAILED(reader->SetInput(file.Get())))
            return false;
        XmlNodeType node;
        HRESULT status;
        while ((status = reader->Read(&node)) == S_OK) {
            if (node == XmlNodeType_Element)
                ReadElement(*reader.Get());
        }
        return SUCCEEDED(status);
    }

private:
    void ReadElement(IXmlReader& reader)
    {
        const wchar_t* text = nullptr;
        reader.GetLocalName(&text, nullptr);
        const std::wstring element = ToLower(OrEmpty(text));
        m_isOurLanguage = false;
        while (reader.MoveToNextAttribute() == S_OK) {
            reader.GetLocalName(&text, nullptr);
            const std::wstring attribute = ToLower(OrEmpty(text));
            reader.GetValue(&text, nullptr);
            Take(element, attribute, OrEmpty(text));
        }
    }

    void Take(const std::wstring& element, const std::wstring& attribute, const std::wstring& value)
    {
        if (element == L"version" && attribute == L"lan") {
            m_language = value;
        } else if (element == L"item" && attribute == L"id") {
            m_current = {value};
            m_index = -1;
            m_complete = value == kSeparatorId;
        } else if (element == L"item" && attribute == L"index") {
            m_index = ParseInt(value).value_or(-1);
            StoreIfComplete();
        } else if (element == L"la" && attribute == L"name") {
            m_isOurLanguage = EqualsNoCase(value, m_language);
        } else if (attribute == L"value") {
            TakeValue(element, value);
        }
    }

    void TakeValue(const std::wstring& element, const std::wstring& value)
    {
        if (element == L"cmd") {
            // The placeholder stands for the toolkit's folder once, at its first place.
            std::wstring line = value;
            if (const size_t at = line.find(kFolderPlaceholder); at != line.npos)
                line.replace(at, std::size(kFolderPlaceholder) - 1, m_location);
            m_current.values[element] = line;
        } else if (element == L"picpath") {
            m_current.values[element] = JoinPath(m_folder, value);
        } else if (element != L"la") {
            m_current.values[element] = value;
            m_complete = m_complete || element == L"text";
        } else if (m_isOurLanguage) {
            if (!value.empty())
                m_current.values[L"Micro"] = value;
            StoreIfComplete();
        }
    }

    void StoreIfComplete()
    {
        if (std::exchange(m_complete, false) && m_index != -1)
            m_commands.try_emplace(m_index, m_current);
    }

    std::wstring m_folder;
    std::wstring m_location;
    std::wstring m_language;
    std::map<int, ConfiguredCommand> m_commands;
    ConfiguredCommand m_current;
    int m_index = -1;
    bool m_complete = false;
    bool m_isOurLanguage = false;
};

void KZ_ToolbarConfigApply(const Key& product, std::map<int, ConfiguredCommand>& commands, const Toolkit& toolkit)
{
    const Key toolbar = product.Create(kToolbarPath);
    const std::optional<std::wstring> previous = toolbar.Text(L"Items");
    if (!previous) {
        toolbar.SetText(L"FloatW", L"0");
        toolbar.SetText(L"FloatH", L"0");
    }
    // The ids become parts of key paths, so nothing but numbers is taken for one.
    for (const std::wstring& id : Split(previous.value_or(L""), L' ')) {
        if (ParseInt(id))
            product.DeleteKey(CustomCommandPath(id));
    }
    std::vector<std::wstring> ids;
    for (auto& [index, command] : commands) {
        if (!ParseInt(command.id))
            continue;
        ids.push_back(command.id);
        if (command.values[L"RefCount"] == L"0") {
            product.DeleteKey(CustomCommandPath(command.id));
        } else if (command.id != kSeparatorId) {
            const Key key = product.Create(CustomCommandPath(command.id));
            for (const wchar_t* name : kValueNames)
                key.SetText(name, command.values[name]);
        }
    }
    toolbar.SetText(L"Items", Join(ids, L" "));
    toolbar.SetText(L"Version", toolkit.version);
}

} // namespace

std::optional<Toolkit> KZ_DetectToolkit()
{
    const std::optional<std::wstring> release =
        Key::Registry(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ).Text(L"PelliumToolkitVersion");
    if (!release)
        return std::nullopt;
    const Key key = Key::Registry(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tamsley\\TKZ\\" + *release + L"\\QTK", KEY_READ);
    const auto version = key.Text(L"Version");
    const auto language = key.Text(L"multi_language");
    const auto location = key.Text(L"Location");
    return version && language && location ? std::optional(Toolkit{*version, *language, *location}) : std::nullopt;
}

void ImportToolkitToolbar(tagThis* context)
{
    const std::wstring folder = JoinPath(FolderOf(ModulePath(nullptr)), L"Toolbar");
    const std::wstring path = JoinPath(folder, L"ToolbarConfig.xml");
    if (!FileExists(path))
        return;
    const std::optional<Toolkit> detected = KZ_DetectToolkit();
    context->sheetBlock->toolkitInstalled = detected.has_value();
    const Toolkit toolkit = detected.value_or(Toolkit());
    if (Configuration configuration(folder, toolkit); configuration.Load(path))
        KZ_ToolbarConfigApply(Key(FindService<IKZ_Key>(context->services, service::UserKey)), configuration.Commands(),
                              toolkit);
}

void KZ_ToolBarApplyToolkit(tagThis* context)
{
    tagSheetBlock& shared = *context->sheetBlock;
    shared.toolkitToolbar = context->frameBlock->toolbars[toolbar::LastFrameKind];
    // The toolkit's toolbar is offered exactly when the toolkit was found, whatever is stored in its place.
    vm_ToolbarSetBarAvailable(context->toolThis, shared.toolkitToolbar, shared.toolkitInstalled);
    vm_ToolbarSetItemAvailable(context->toolThis, shared.toolkitToolbar, cmd::ToolkitAbout, TRUE);
}

bool KZ_IsToolkitCommand(CommandId command)
{
    return std::ranges::count(kToolkitCommands, command) > 0;
}

// The toolkit's tools are handed a file that shows them who started them.
bool RunToolkitCommand(const std::wstring& command, bool asAdministrator)
{
    wchar_t documents[MAX_PATH] = L"";
    SHGetSpecialFolderPathW(nullptr, documents, CSIDL_COMMON_DOCUMENTS, FALSE);
    const std::wstring marker = JoinPath(documents, L"tamsleyToolKit");
    if (FAILED(SaveFile(marker, ""))) {
        MessageBoxW(nullptr, L"Fail to run toolkit", L"error", MB_ICONERROR | MB_TASKMODAL);
        return true;
    }
    constexpr std::wstring_view kProgramEnd = L"exe\" ";
    const std::wstring line = command + L" \"" + marker + L'"';
    const size_t end = line.find(kProgramEnd);
    if (end == line.npos)
        return false;
    const std::wstring program = line.substr(0, end + kProgramEnd.size() - 1);
    const std::wstring parameters = line.substr(end + kProgramEnd.size());
    SHELLEXECUTEINFOW request = {
        sizeof request,     0,       GetForegroundWindow(), asAdministrator ? L"RunAs" : L"open", program.c_str(),
        parameters.c_str(), nullptr, SW_SHOWNORMAL};
    return ShellExecuteExW(&request);
}

} // namespace kz
