// What other processes ask of a running shell.

#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/rv_project.h"
#include "shell/core/command_line.h"
#include "shell/core/frame_window.h"
#include "support/file.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr ULONG_PTR kOpenProjectRequest = msg::OpenEntry;
constexpr ULONG_PTR kOpenReportRequest = cmd::ReportPainter;

std::optional<std::wstring_view> TextIn(const COPYDATASTRUCT& request)
{
    if (!request.lpData || request.cbData % sizeof(wchar_t) != 0)
        return std::nullopt;
    const std::wstring_view block(static_cast<const wchar_t*>(request.lpData), request.cbData / sizeof(wchar_t));
    const size_t end = block.find(L'\0');
    return end != block.npos ? std::optional(block.substr(0, end)) : std::nullopt;
}

bool OpenReport(tagThis* context, std::wstring_view commandLine)
{
    const std::optional<EntryRequest> report = KZ_SysParseCommandLine(context, commandLine).entry;
    if (!report || (report->painterCommand != cmd::ReportPainter && report->painterCommand != cmd::RunReport))
        return false;
    if (IsIconic(context->hwndFrame)) {
        ShowWindow(context->hwndFrame, SW_RESTORE);
        UpdateWindow(context->hwndFrame);
    }
    return PostMessageW(context->hwndFrame, msg::OpenEntry, report->painterCommand,
                        AsParam(report->CreateEntry(context)));
}

// The text is a project, a library and an entry of it, separated by tabs. Without an entry the project alone opens.
bool OpenProject(tagThis* context, std::wstring_view text)
{
    const std::vector<std::wstring> fields = Split(std::wstring(text), L'\t');
    if (fields.size() != 3)
        return false;
    const std::wstring& project = fields[0];
    const std::wstring& library = fields[1];
    const std::wstring& name = fields[2];
    if (project.empty() || !FileExists(project) || OpenRVProject(context, project.c_str()) != 0) {
        MessageBoxW(nullptr, L"The specified project cannot be opened.", L"Ravelin Designer",
                    MB_TASKMODAL | MB_ICONWARNING);
        return true;
    }
    if (!name.empty())
        KZ_SysPainterCmd(
            context, cmd::RavelinPainter, 0,
            KZ_EntryCreate(context, cmd::RavelinPainter, EntryAction::Open, library.c_str(), name.c_str()));
    return true;
}

} // namespace

bool OnCopyData(tagThis* context, const COPYDATASTRUCT& request)
{
    const std::optional<std::wstring_view> text = TextIn(request);
    if (text && request.dwData == kOpenReportRequest)
        return OpenReport(context, *text);
    return text && request.dwData == kOpenProjectRequest && context->InMode(mode::Designer)
           && OpenProject(context, *text);
}

BOOL KZ_SysInitReport(const wchar_t* commandLine)
{
    const HWND frame = FindWindowW(kFrameClass, nullptr);
    std::wstring text = OrEmpty(commandLine);
    COPYDATASTRUCT request = {kOpenReportRequest, static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), text.data()};
    return frame && SendMessageW(frame, WM_COPYDATA, 0, AsParam(&request));
}

} // namespace kz
