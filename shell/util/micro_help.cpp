#include "shell/util/micro_help.h"

#include "kz/runtime/toolbar.h"
#include "kz/shared/service_table.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/host_services.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/core/web_links.h"
#include "shell/toolbars/command_texts.h"
#include "support/dispatch_call.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/window.h"

namespace kz {
namespace {

// Above and below the line of text: the gap, the pane's edge, and a pixel inside it.
constexpr int kPadding = 5;
constexpr int kPaneGap = 2;
// The size grip: made this size, then laid out at this place and size.
constexpr int kGripMadeSize = 16;
constexpr int kGripSize = 12;
constexpr int kGripTop = 6;
constexpr size_t kLongestPaneText = 127;

struct MicroHelpBar {
    tagThis* root = nullptr;
    HWND window = nullptr;
    HWND grip = nullptr;
    int height = 0;
    std::wstring text;
    UINT flags = micro::Plain;
    // The help of the command that ran last, while it shows.
    std::wstring commandHelp;
} g_bar;

int MeasureHeight(tagThis* context)
{
    const WindowDC screen(nullptr);
    const SelectedObject font(screen, KZ_UtilGetProfFont(context));
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    return metrics.tmHeight + kPadding;
}

void DrawPane(HDC dc, RECT rect, const wchar_t* text, COLORREF color, COLORREF background)
{
    rect.top += kPaneGap;
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    SetTextColor(dc, color);
    SetBkColor(dc, background);
    ExtTextOutW(dc, rect.left + 3, rect.top + 1, ETO_OPAQUE | ETO_CLIPPED, &rect, text, lstrlenW(text), nullptr);
    ExcludeClipRect(dc, rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
}

// The bar keeps its device context from one paint to the next, so each paint starts and ends with the panes'
// clipping undone.
class PaneClipping : NonCopyable {
public:
    explicit PaneClipping(HDC dc) : m_dc(dc) { SelectClipRgn(m_dc, nullptr); }
    ~PaneClipping() { SelectClipRgn(m_dc, nullptr); }

private:
    HDC m_dc;
};

void Paint()
{
    const PaintDC dc(g_bar.window);
    const PaneClipping clipping(dc);
    const SelectedObject font(dc, KZ_UtilGetProfFont(g_bar.root));
    const RECT bar = ClientRect(g_bar.window);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);

    const tagSheet* sheet = ActiveSheet(g_bar.root);
    const tagMicroBar layout = sheet && sheet->microBar ? *sheet->microBar : tagMicroBar{bar.right};
    for (const MicroPane& pane : std::span(layout.panes, layout.paneCount)) {
        // Where a pane lies over the status text and has nothing to say, the status text shows.
        if (pane.x < layout.textWidth && !*OrEmpty(pane.text))
            continue;
        DrawPane(dc, {pane.x, 0, pane.x + pane.width, bar.bottom}, OrEmpty(pane.text),
                 pane.disabled ? GetSysColor(COLOR_GRAYTEXT) : ink, face);
    }
    const COLORREF background = g_bar.flags & micro::Highlighted ? RGB(0, 0, 128)
                                : g_bar.flags & micro::Alert     ? RGB(128, 0, 0)
                                                                 : face;
    DrawPane(dc, {0, 0, layout.textWidth, bar.bottom}, g_bar.text.c_str(),
             background == face ? ink : RGB(255, 255, 255), background);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_BTNFACE));
}

// At once: the text often announces work during which nothing else is painted.
void Repaint()
{
    if (g_bar.window)
        RedrawWindow(g_bar.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void ChangePane(HWND workWindow, int index, const std::function<bool(tagThis*, MicroPane&)>& change)
{
    tagSheet* sheet = SheetOf(workWindow);
    if (sheet && sheet->microBar && index >= 0 && index < sheet->microBar->paneCount
        && change(sheet->context, sheet->microBar->panes[index]) && KZ_SheetIsActive(workWindow))
        Repaint();
}

std::wstring HelpOf(tagThis* context, HINSTANCE module, CommandId command)
{
    if (IsWebLinkCommand(command))
        return LoadText(text::WebLinkHelp);
    if (command >= cmd::FirstRecentItem && command <= cmd::LastRecentItem)
        return LoadText(text::RecentItemHelp);
    if (command >= cmd::FirstSheet && command <= cmd::LastSheet)
        return LoadText(text::SheetItemHelp);
    return KZ_ToolBarCommandString(context, module, command, CommandString::Help);
}

// The status line of the host that shows the status itself; null when the host gives none.
ComPtr<IKZ_HostStatusBar> HostStatusBar(tagThis* context)
{
    ComPtr<IKZ_HostStatusBar> bar;
    if (const auto bars = FindService<IKZ_HostStatusBars>(context->services, HostStatusService))
        bars->GetStatusBar(bar.GetAddressOf());
    return bar;
}

class OwnedBstr {
public:
    explicit OwnedBstr(const std::wstring& text)
        : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    ~OwnedBstr() { SysFreeString(m_text); }
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

// Hosts show the text themselves, each through a service that comes with it.
HRESULT ShowInHost(tagThis* context, const std::wstring& text, UINT flags)
{
    const OwnedBstr shown(text.empty() ? LoadText(text::Ready) : text);
    if (context->InMode(mode::EclipseHosted)) {
        const auto bar = HostStatusBar(context);
        return bar ? bar->SetText(shown, flags) : E_NOINTERFACE;
    }
    if (context->InMode(mode::DesignerPlugin)) {
        const auto document = FindService<IKZ_DesignerStatus>(context->services, DesignerDocumentService);
        return document ? document->SetStatusText(shown, flags != 0) : E_NOINTERFACE;
    }
    // The plug-out's document window, reached by name as its other operations are.
    ComPtr<IUnknown> document;
    context->services->Query(service::HostDocumentWindow, document.GetAddressOf());
    if (!document)
        return E_NOINTERFACE;
    return CallByName(document.Get(), L"SetStatusbarText", {StringArgument(shown), LongArgument(flags != 0 ? 1 : 0)});
}

void ShowOrReady(tagThis* context, const std::wstring& text, UINT flags)
{
    KZ_SetStatusBarText(context, (text.empty() ? LoadText(text::Ready) : text).c_str(),
                        text.empty() ? micro::Plain : flags);
}

} // namespace

int KZ_MicroHelpCreate(tagThis* context)
{
    g_bar = {context, nullptr, nullptr, MeasureHeight(context), LoadText(text::Ready)};
    g_bar.window = CreateWindowExW(0, kMicroHelpClass, g_bar.text.c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                   context->hwndFrame, nullptr, context->resInstance, nullptr);
    g_bar.grip =
        CreateWindowExW(0, WC_SCROLLBARW, nullptr, WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                        0, 0, kGripMadeSize, kGripMadeSize, g_bar.window, nullptr, context->resInstance, nullptr);
    return g_bar.height;
}

void KZ_MicroHelpDestroy()
{
    g_bar = {};
}

void KZ_MicroHelpLayout(tagThis* context)
{
    const RECT frame = ClientRect(context->hwndFrame);
    if (!g_bar.window || IsRectEmpty(&frame))
        return;
    MoveTo(g_bar.window, {0, frame.bottom - g_bar.height, frame.right, frame.bottom});
    SetWindowPos(g_bar.grip, nullptr, frame.right - kGripSize, kGripTop, kGripSize, kGripSize,
                 SWP_NOZORDER | SWP_NOACTIVATE | (IsZoomed(context->hwndFrame) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
    if (context->hwndActiveSheet)
        SendMessageW(context->hwndActiveSheet, msg::MicroBarLayout, frame.right, 0);
    InvalidateRect(g_bar.window, nullptr, FALSE);
}

void KZ_MicroHelpFontChanged(tagThis* context)
{
    g_bar.height = MeasureHeight(context);
    KZ_MicroHelpLayout(context);
    vm_ToolbarSetStatusHeight(context->toolThis, g_bar.height);
    vm_ToolbarLayout(context->toolThis);
}

int KZ_SetStatusBarText(tagThis*, const wchar_t* text, UINT flags)
{
    flags &= micro::Highlighted | micro::Alert;
    if (g_bar.window && (g_bar.text != OrEmpty(text) || g_bar.flags != flags)) {
        g_bar.text = OrEmpty(text);
        g_bar.flags = flags;
        // For screen readers.
        SetWindowTextW(g_bar.window, g_bar.text.c_str());
        Repaint();
    }
    return 0;
}

HRESULT _KZ_HelpSetMicro(tagThis* context, HINSTANCE instance, UINT textId, UINT flags, ...)
{
    // A popup, or a menu that closed (WM_MENUSELECT's 0xFFFF), shows "Ready".
    const bool isIdle = textId == 0 || (flags & MF_POPUP) || LOWORD(flags) == 0xFFFF;
    std::wstring text = isIdle ? L"" : KZ_ToolBarCommandString(context, instance, LOWORD(textId), CommandString::Help);
    // The user writes the texts of custom commands, and they are no formats.
    if (!IsCustomCommand(textId)) {
        va_list arguments;
        va_start(arguments, flags);
        text = FormatList(text.c_str(), arguments);
        va_end(arguments);
    }
    if (context->InMode(mode::Hosted))
        return ShowInHost(context, text, flags);
    ShowOrReady(context, text, flags);
    return S_OK;
}

void CALLBACK EndCommandHelp(HWND bar, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(bar, timer);
    if (g_bar.root && g_bar.text == g_bar.commandHelp)
        ShowOrReady(g_bar.root, L"", micro::Plain);
}

void ShowCommandHelp(tagThis* context, HINSTANCE module, CommandId command)
{
    // It tells what has just been done, so it gives way to "Ready" after a moment.
    constexpr UINT_PTR kTimer = 1;
    constexpr UINT kShownFor = 1500;
    const std::wstring text = HelpOf(context, module, command);
    if (text.empty())
        return;
    ShowOrReady(context, text, micro::Plain);
    g_bar.commandHelp = g_bar.text;
    if (g_bar.window)
        SetTimer(g_bar.window, kTimer, kShownFor, EndCommandHelp);
}

void ShowMenuHelp(tagThis* context, HINSTANCE module, WPARAM selection)
{
    const bool isCommand = !(HIWORD(selection) & (MF_POPUP | MF_SEPARATOR));
    ShowOrReady(context, isCommand ? HelpOf(context, module, LOWORD(selection)) : L"", micro::Plain);
}

void KZ_MicroBarFree(tagThis* context, tagMicroBar* layout)
{
    for (int pane = 0; layout && pane < layout->paneCount; ++pane)
        shr_MemFree(context->heap, layout->panes[pane].text);
    shr_MemFree(context->heap, layout);
}

int KZ_MicroBarSetSize(tagThis* context, HWND workWindow, tagMicroBar* layout)
{
    if (layout) {
        // No more panes than the block has room for.
        const auto room = static_cast<int>((shr_MemSize(layout) - offsetof(tagMicroBar, panes)) / sizeof(MicroPane));
        layout->paneCount = std::clamp(layout->paneCount, 0, room);
    }
    if (const auto bar = context->InMode(mode::EclipseHosted) && layout ? HostStatusBar(context) : nullptr) {
        std::vector<int> widths;
        for (int pane = 0; pane < layout->paneCount; ++pane)
            widths.push_back(layout->panes[pane].width);
        bar->SetPaneWidths(layout->paneCount, widths.data());
    }
    tagSheet* sheet = SheetOf(workWindow);
    // A layout that no sheet takes is freed all the same: it was handed over.
    KZ_MicroBarFree(context, sheet ? std::exchange(sheet->microBar, layout) : layout);
    if (g_bar.window)
        InvalidateRect(g_bar.window, nullptr, FALSE);
    return 0;
}

// Panes of the same place keep what they showed: a painter lays its panes out again whenever the frame's width changes,
// and tells their texts only when they change.
void KZ_MicroBarSetPanes(tagThis* context, HWND workWindow, int barWidth, const int* widths, int count)
{
    auto* layout = static_cast<tagMicroBar*>(shr_MemAlloc(context->heap, MicroBarSize(count)));
    layout->paneCount = std::max(count, 0);
    int right = barWidth;
    for (int pane = layout->paneCount - 1; pane >= 0; --pane) {
        layout->panes[pane] = {right - widths[pane], widths[pane]};
        right -= widths[pane] + kPaneGap;
    }
    layout->textWidth = right;
    const tagSheet* sheet = SheetOf(workWindow);
    for (int pane = 0; sheet && sheet->microBar && pane < std::min(layout->paneCount, sheet->microBar->paneCount);
         ++pane)
        std::swap(layout->panes[pane].text, sheet->microBar->panes[pane].text);
    KZ_MicroBarSetSize(context, workWindow, layout);
}

void KZ_MicroBarSetItem(tagThis* context, HWND workWindow, int pane, const wchar_t* text)
{
    if (context && context->InMode(mode::EclipseHosted)) {
        if (const auto bar = HostStatusBar(context))
            bar->SetPaneText(pane, OwnedBstr(OrEmpty(text)));
        return;
    }
    const std::wstring shown = std::wstring(OrEmpty(text)).substr(0, kLongestPaneText);
    ChangePane(workWindow, pane, [&shown](tagThis* context, MicroPane& item) {
        if (shown == OrEmpty(item.text))
            return false;
        shr_MemFree(context->heap, std::exchange(item.text, shr_StrDup(context->heap, shown.c_str())));
        return true;
    });
}

void KZ_MicroBarEnableItem(tagThis*, HWND workWindow, int pane, BOOL enable)
{
    ChangePane(workWindow, pane,
               [enable](tagThis*, MicroPane& item) { return std::exchange(item.disabled, !enable) != !enable; });
}

LRESULT CALLBACK KZ_HelpWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window != g_bar.window)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: Paint(); return 0;
    // The size grip asks its parent to be sized: that is the frame, not the bar.
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_SIZE)
            return SendMessageW(GetParent(window), message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace kz
