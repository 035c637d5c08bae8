#include "tests/shell/probe_painter.h"

#include "kz/shared/profile.h"
#include "kz/shell/entry.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/shell/probe_painter_ids.h"

namespace kz::test {
namespace {

constexpr CommandId kMainBar[] = {cmd::Save,         cmd::Separator,     cmd::Copy,
                                  cmd::ControlsTool, cmd::BackColorTool, cmd::CloseSheet};
constexpr CommandId kStyleBar[] = {cmd::StyleText, cmd::StyleFontName, cmd::StyleFontSize, cmd::StyleBold};

std::shared_ptr<ProbePainter> g_waiting;
std::map<HWND, std::shared_ptr<ProbePainter>> g_painters;

LRESULT Handle(ProbePainter& painter, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case msg::ToolbarCommands:
        if (wParam == toolbar::Picture)
            painter.pictureRequests.push_back(static_cast<CommandId>(lParam));
        if (wParam == toolbar::StyleBar)
            return AnswerToolbarCommands(lParam, kStyleBar);
        return wParam == toolbar::MainBar || wParam == toolbar::Palette ? AnswerToolbarCommands(lParam, kMainBar) : 0;
    case msg::FindPainter:
        return painter.isDebugger && wParam == Number(SheetKind::Debugger) ? AsParam(painter.window) : 0;
    case WM_INITMENU:
        EnableMenuItem(FromParam<HMENU__>(wParam), cmd::Save, painter.canSave ? MF_ENABLED : MF_GRAYED);
        break;
    case WM_COMMAND:
        if (!lParam)
            painter.commands.push_back(LOWORD(wParam));
        else
            painter.controlNotifications.emplace_back(LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_NOTIFY:
        if (FromParam<NMHDR>(lParam)->code == StyleBarNotification::kCode)
            painter.lastStyle = *FromParam<StyleBarNotification>(lParam);
        else if (FromParam<NMHDR>(lParam)->code == ToolbarColorChoice::kCode)
            painter.lastColor = *FromParam<ToolbarColorChoice>(lParam);
        break;
    }
    return painter.answers[message];
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        g_waiting->window = window;
        g_painters[window] = g_waiting;
    }
    const std::shared_ptr<ProbePainter> painter = g_painters.at(window);
    if (message == WM_NCDESTROY)
        g_painters.erase(window);
    ++painter->received[message];
    return Handle(*painter, message, wParam, lParam);
}

} // namespace

std::shared_ptr<ProbePainter> ProbePainter::Open(tagThis* context, const wchar_t* title)
{
    g_waiting = std::make_shared<ProbePainter>();
    const tagSheetCreate request = {
        title,        probe_sheet::Resources, 0, probe_sheet::Resources, COLOR_WINDOW, 0, Procedure,
        ThisModule(), SheetKind::Window};
    const bool opened = KZ_SheetCreateEx(context, &request);
    return opened ? std::move(g_waiting) : nullptr;
}

int CountWindows(HWND parent)
{
    int count = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        count += 1 + CountWindows(child);
    return count;
}

std::wstring PrepareShell(HostedIde&)
{
    shr_ProfilePutString(L"kz", L"WebLink1", L"&Home,https://home.invalid/");
    shr_ProfilePutString(L"kz", L"WebLink3", L"Nowhere");
    shr_ProfilePutString(L"kz", L"WebLink5", L"&Forum,https://forum.invalid/");
    return L"";
}

void ShellTest::TearDown()
{
    ide.Run([this](tagThis* context) {
        for (const auto& painter : m_painters) {
            if (painter && IsWindow(painter->window))
                SendMessageW(context->hwndClient, WM_MDIDESTROY, AsParam(painter->Sheet()), 0);
        }
    });
}

std::shared_ptr<ProbePainter> ShellTest::OpenPainter(const wchar_t* title)
{
    ide.Run([&](tagThis* context) { m_painters.push_back(ProbePainter::Open(context, title)); });
    return m_painters.back();
}

void ShellTest::OpenTooManyToolbars()
{
    constexpr ptrdiff_t kMostToolbars = 200;
    ptrdiff_t toolbars = 0;
    while (toolbars <= kMostToolbars) {
        const auto painter = OpenPainter(L"busy");
        ASSERT_TRUE(painter) << toolbars;
        const WORD(&slots)[kSheetToolbarCount] = KZ_GetSheet(painter->Sheet())->toolbars;
        const ptrdiff_t made = kSheetToolbarCount - std::ranges::count(slots, 0);
        ASSERT_GT(made, 0);
        toolbars += made;
    }
}

tagThis* ShellTest::Context() const
{
    return FromParam<tagThis>(GetWindowLongPtrW(ide.Frame(), 0));
}

} // namespace kz::test
