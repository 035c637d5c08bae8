// Carries the classic help commands out with HTML Help.

#include "kz/shell/help.h"

#include "kz/runtime/classes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/util.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/util/micro_help.h"
#include "support/dispatch_call.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/path.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

#include <htmlhelp.h>
#include <optional>

namespace kz {
namespace {

HMODULE g_engine = nullptr;

struct Topic {
    std::wstring key;
    UINT number;
};

constexpr UINT kFirstTopic = 1000;

// Rows of the help file that keep their numbers wherever the runtime's topics fall.
constexpr std::pair<const wchar_t*, UINT> kFixedTopics[] = {
    {L"Abs_func", 1000},
    {L"AcceptText_func", 1001},
    {L"adddata_func_syn1", 1006},
};
constexpr std::pair<const wchar_t*, UINT> kEndOfList{L"end_of_list", 3000};

std::optional<UINT> FixedNumber(std::wstring_view key)
{
    for (const auto& [fixed, number] : kFixedTopics) {
        if (EqualsNoCase(fixed, key))
            return number;
    }
    return std::nullopt;
}

// A fixed row that the runtime does not give goes after the topics of its function.
void AddMissingFixedTopics(std::vector<std::wstring>& keys)
{
    for (const auto& [fixed, number] : kFixedTopics) {
        if (std::ranges::any_of(keys, [&](const std::wstring& key) { return EqualsNoCase(key, fixed); }))
            continue;
        const std::wstring_view key = fixed;
        const std::wstring_view function = key.substr(0, key.find(L"_func") + std::size(L"_func") - 1);
        auto at = std::ranges::find_if(keys, [&](const std::wstring& each) { return EqualsNoCase(each, function); });
        while (at != keys.end() && StartsWithNoCase(*at, function) && CompareNoCase(*at, key) < 0)
            ++at;
        keys.insert(at, fixed);
    }
}

// The system functions and classes of the runtime, numbered from 1000 in their order; the fixed rows keep theirs.
const std::vector<Topic>& Topics()
{
    static const std::vector<Topic> topics = [] {
        int count = 0;
        const wchar_t* const* given = vm_SystemHelpTopics(&count);
        std::vector<std::wstring> keys(given, given + count);
        AddMissingFixedTopics(keys);

        std::vector<Topic> made;
        UINT next = kFirstTopic;
        const auto reserved = [](UINT number) {
            return std::ranges::any_of(kFixedTopics, [=](const auto& fixed) { return fixed.second == number; });
        };
        for (std::wstring& key : keys) {
            UINT number = 0;
            if (const std::optional<UINT> fixed = FixedNumber(key)) {
                number = *fixed;
            } else {
                while (reserved(next))
                    ++next;
                number = next;
            }
            next = std::max(next, number + 1);
            made.push_back({std::move(key), number});
        }
        made.push_back({kEndOfList.first, kEndOfList.second});
        return made;
    }();
    return topics;
}

std::wstring Describe(UINT kind, ULONG_PTR data)
{
    const auto word = FromParam<const wchar_t>(data);
    const auto number = static_cast<DWORD>(data);
    switch (kind) {
    case HELP_CONTEXT: return Format(L"HELP_CONTEXT %ld", number);
    case HELP_QUIT: return L"HELP_QUIT";
    case HELP_INDEX: return L"HELP_INDEX";
    case HELP_HELPONHELP: return L"HELP_HELPONHELP";
    case HELP_SETINDEX: return Format(L"HELP_SETINDEX %lu", number);
    case HELP_CONTEXTPOPUP:
        return Format(L"HELP_CONTEXTPOPUP - controlId: %d, contextId: %d\n",
                      GetDlgCtrlID(FromParam<HelpPopup>(data)->control), FromParam<HelpPopup>(data)->topic);
    case HELP_FORCEFILE: return L"HELP_FORCEFILE";
    case HELP_CONTEXTMENU: return L"HELP_CONTEXTMENU";
    case HELP_FINDER: return L"HELP_FINDER";
    case HELP_WM_HELP: return L"HELP_WM_HELP - 4.0 only!";
    case HELP_SETPOPUP_POS: return L"";
    case HELP_KEY: return Format(L"HELP_KEY %s", word);
    case HELP_COMMAND: return Format(L"HELP_COMMAND %s", word);
    case HELP_PARTIALKEY: return Format(L"HELP_PARTIALKEY %s", word);
    case HELP_MULTIKEY:
        return Format(L"HELP_MULTIKEY %c %s", FromParam<MULTIKEYHELPW>(data)->mkKeylist,
                      FromParam<MULTIKEYHELPW>(data)->szKeyphrase);
    case HELP_SETWINPOS: {
        const auto& place = *FromParam<HELPWININFOW>(data);
        return Format(L"HELP_SETWINPOS %d %d %d %d %d %s", place.x, place.y, place.dx, place.dy, place.wMax,
                      place.rgchMember);
    }
    default: return Format(L"Unknown help %d %lu", LOWORD(kind), number);
    }
}

void CallEngine(HWND caller, const wchar_t* file, UINT command, DWORD_PTR data)
{
    if (!g_engine && command != HH_CLOSE_ALL)
        g_engine = LoadLibraryExW(L"hhctrl.ocx", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (auto* htmlHelp = FindExport<decltype(HtmlHelpW)>(g_engine, "HtmlHelpW"))
        htmlHelp(caller, file, command, data);
}

void ShowHelp(tagThis* context, UINT command, DWORD_PTR data, HWND caller = nullptr, const wchar_t* part = L"")
{
    const std::wstring file = KZ_HelpFile(context);
    if (!FileExists(file)) {
        ShowMessage(context, nullptr, MB_ICONINFORMATION, text::HelpFileMissing, file);
        return;
    }
    const WaitCursor wait;
    CallEngine(caller, (file + part).c_str(), command, data);
}

void ShowPopup(tagThis* context, const HelpPopup& request)
{
    const HH_POPUP popup = {
        .cbStruct = sizeof popup, .idString = request.topic, .pt = request.position, .rcMargins = {-1, -1, -1, -1}};
    ShowHelp(context, HH_DISPLAY_TEXT_POPUP, AsParam(&popup), request.control, L"::/wizard.txt");
}

void LookUp(tagThis* context, const wchar_t* keyword)
{
    const HH_AKLINK link = {.cbStruct = sizeof link, .pszKeywords = keyword, .fIndexOnFail = TRUE};
    ShowHelp(context, HH_KEYWORD_LOOKUP, AsParam(&link));
}

// In the plug-out host the host's help shows the topics, by keyword or by number; without it there is no help.
void AskHost(tagThis* context, const wchar_t* keyword, UINT topic)
{
    ComPtr<IUnknown> host;
    if (FAILED(context->services->Query(service::HostShellCallback, host.GetAddressOf())) || !host)
        return;
    const BSTR word = keyword ? SysAllocString(keyword) : nullptr;
    CallByName(host.Get(), L"ContextHelp", {StringArgument(word), LongArgument(static_cast<LONG>(topic))});
    SysFreeString(word);
}

} // namespace

void KZ_HelpCommand(tagThis* context, UINT kind, ULONG_PTR data)
{
    if (SettingInt(L"DebugHTMLHelp", 0))
        MessageBoxW(context->hwndFrame, Describe(kind, data).c_str(), L"Help Call", MB_OK);
    if (context->InMode(mode::PlugOut) && (kind == HELP_CONTEXT || kind == HELP_KEY)) {
        const bool isKey = kind == HELP_KEY;
        return AskHost(context, isKey ? FromParam<const wchar_t>(data) : nullptr, isKey ? 0 : static_cast<UINT>(data));
    }
    switch (kind) {
    case HELP_CONTEXT: return ShowHelp(context, HH_HELP_CONTEXT, data);
    case HELP_QUIT: return CallEngine(nullptr, nullptr, HH_CLOSE_ALL, 0);
    case HELP_INDEX: return ShowHelp(context, HH_DISPLAY_TOPIC, 0);
    case HELP_CONTEXTMENU: return ShowHelp(context, HH_TP_HELP_CONTEXTMENU, data);
    case HELP_FINDER: return ShowHelp(context, HH_DISPLAY_TOC, 0);
    case HELP_WM_HELP: return ShowHelp(context, HH_TP_HELP_WM_HELP, data);
    case HELP_MULTIKEY: return ShowHelp(context, HH_ALINK_LOOKUP, data);
    case HELP_PARTIALKEY: return ShowHelp(context, HH_DISPLAY_INDEX, data);
    case HELP_KEY: return LookUp(context, FromParam<const wchar_t>(data));
    case HELP_CONTEXTPOPUP: return ShowPopup(context, *FromParam<HelpPopup>(data));
    }
}

BOOL KZ_HelpForDialogEx(tagThis* context, UINT topic)
{
    KZ_HelpCommand(context, HELP_CONTEXT, topic);
    return TRUE;
}

const wchar_t* KZ_HelpFile(tagThis* context)
{
    static std::wstring s_path;
    const TextId name = context->InMode(mode::EclipseHosted) ? text::HostedHelpFile
                        : context->InMode(mode::Ide)         ? text::IdeHelpFile
                        : context->InMode(mode::Reporting)   ? text::ReportingHelpFile
                                                             : text::DesignerHelpFile;
    if (s_path.empty()) {
        const Key product(FindService<IKZ_Key>(context->services, service::MachineKeyReadOnly));
        s_path = JoinPath(product.Open(L"Help").Text(L"").value_or(InstallFolder()), LoadText(name));
    }
    return s_path.c_str();
}

UINT KZ_HelpDescriptor(const wchar_t* topicKey)
{
    const std::vector<Topic>& topics = Topics();
    const auto topic =
        std::ranges::find_if(topics, [=](const Topic& each) { return EqualsNoCase(each.key, OrEmpty(topicKey)); });
    return topic != topics.end() ? topic->number : 0;
}

void KZ_HelpPainterOverview(tagThis* context)
{
    const tagSheet* sheet = ActiveSheet(context);
    if (!sheet || SendMessageW(sheet->window, msg::PainterHelp, 0, 0))
        return;
    const std::wstring painter = MenuItemText(sheet->menu, cmd::HelpOnPainter).erase(0, LoadText(text::HelpOn).size());
    KZ_HelpCommand(context, HELP_KEY, AsParam((painter + LoadText(text::Overview)).c_str()));
}

} // namespace kz
