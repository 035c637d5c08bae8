#pragma once

// The product's help, and the micro-help bar at the bottom of the frame.

#include "kz/shell/message_boxes.h"

namespace kz {

// The data of HELP_CONTEXTPOPUP.
struct HelpPopup {
    HWND control;
    UINT topic;
    POINT position;
    // The window's own rectangle, whose centre is the position.
    RECT area;
};

// `kind` is a HELP_ command of Windows: HELP_CONTEXT with a topic's number, HELP_KEY with a word, HELP_FINDER ...
KZ_API void KZ_HelpCommand(tagThis* context, UINT kind, ULONG_PTR data);
KZ_API BOOL KZ_HelpForDialogEx(tagThis* context, UINT topic);
KZ_API const wchar_t* KZ_HelpFile(tagThis* context);
// The number of a topic such as "Abs_func"; 0 when there is none.
KZ_API UINT KZ_HelpDescriptor(const wchar_t* topicKey);

namespace micro {
constexpr UINT Plain = 0;
constexpr UINT Highlighted = 0x20000000;
constexpr UINT Alert = 0x40000000;
} // namespace micro

// Shows a string of `instance`, formatted as wsprintf does. Id 0 gives "Ready".
KZ_API HRESULT _KZ_HelpSetMicro(tagThis* context, HINSTANCE instance, UINT textId, UINT flags, ...);
KZ_API int KZ_SetStatusBarText(tagThis* context, const wchar_t* text, UINT flags);

// A string of the calling module.
template <class... Arguments>
void ShowStatus(tagThis* context, UINT flags, UINT textId, const Arguments&... arguments)
{
    _KZ_HelpSetMicro(context, ThisModule(), textId, flags, detail::FormatArgument(arguments)...);
}

inline void ShowReady(tagThis* context)
{
    _KZ_HelpSetMicro(context, nullptr, 0, micro::Plain);
}

struct MicroPane {
    int x;
    int width;
    // On the context heap, or null. The shell replaces it as the text changes.
    wchar_t* text;
    BOOL disabled;
};

// A sheet's division of the bar: the status text, and panes to the right of it. The record has room for kMaxPanes
// panes; a layout of more is a longer block (MicroBarSize), whose panes follow on beyond the record's.
struct tagMicroBar {
    static constexpr int kMaxPanes = 8;

    int textWidth;
    int paneCount;
    MicroPane panes[kMaxPanes];
};

// The bytes of a layout of `count` panes.
constexpr size_t MicroBarSize(int count)
{
    return sizeof(tagMicroBar) + sizeof(MicroPane) * static_cast<size_t>(std::max(count - tagMicroBar::kMaxPanes, 0));
}

// The status line of a host that shows the environment's status in its own bar (mode::EclipseHosted). The host's
// status service (HostStatusService, kz/sqlpainter/host_services.h) gives it.
struct IKZ_HostStatusBar : IUnknown {
    // The flags are those of _KZ_HelpSetMicro.
    virtual HRESULT KZ_CALL SetText(BSTR text, UINT flags) = 0;
    virtual HRESULT KZ_CALL SetPaneWidths(int count, const int* widths) = 0;
    virtual HRESULT KZ_CALL SetPaneText(int pane, BSTR text) = 0;
};
KZ_INTERFACE_ID(IKZ_HostStatusBar, "{7C3A51E2-64B8-4F0D-9A27-E1B5C80D3F46}")

struct IKZ_HostStatusBars : IUnknown {
    virtual HRESULT KZ_CALL GetStatusBar(IKZ_HostStatusBar** bar) = 0;
};
KZ_INTERFACE_ID(IKZ_HostStatusBars, "{2E9F06B4-D153-47A8-8C6E-5B0A9F21E7D3}")

// The document of a designer's host (mode::DesignerPlugin, DesignerDocumentService) shows the status text too.
struct IKZ_DesignerStatus : IUnknown {
    virtual HRESULT KZ_CALL SetStatusText(BSTR text, BOOL emphasised) = 0;
};
KZ_INTERFACE_ID(IKZ_DesignerStatus, "{B6D42C19-8E07-4F53-A1C4-3D79E0F258AB}")

// The painter's answer to msg::MicroBarLayout. The layout lies on the context heap, and the sheet takes it over.
// A pane without a text keeps the one it had. Answers 0.
KZ_API int KZ_MicroBarSetSize(tagThis* context, HWND workWindow, tagMicroBar* layout);
KZ_API void KZ_MicroBarSetItem(tagThis* context, HWND workWindow, int pane, const wchar_t* text);
KZ_API void KZ_MicroBarEnableItem(tagThis* context, HWND workWindow, int pane, BOOL enable);
// KZ_MicroBarSetSize for panes of the given widths, side by side at the right end of a bar of `barWidth`.
KZ_API void KZ_MicroBarSetPanes(tagThis* context, HWND workWindow, int barWidth, const int* widths, int count);

KZ_API LRESULT CALLBACK KZ_HelpWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
