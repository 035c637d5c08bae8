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

// A sheet's division of the bar: the status text, and panes to the right of it.
struct tagMicroBar {
    static constexpr int kMaxPanes = 8;

    int textWidth;
    int paneCount;
    MicroPane panes[kMaxPanes];
};

// The painter's answer to msg::MicroBarLayout. The layout lies on the context heap, and the sheet takes it over.
// A pane without a text keeps the one it had.
KZ_API void KZ_MicroBarSetSize(tagThis* context, HWND workWindow, tagMicroBar* layout);
KZ_API void KZ_MicroBarSetItem(tagThis* context, HWND workWindow, int pane, const wchar_t* text);
KZ_API void KZ_MicroBarEnableItem(tagThis* context, HWND workWindow, int pane, BOOL enable);
// KZ_MicroBarSetSize for panes of the given widths, side by side at the right end of a bar of `barWidth`.
KZ_API void KZ_MicroBarSetPanes(tagThis* context, HWND workWindow, int barWidth, const int* widths, int count);

KZ_API LRESULT CALLBACK KZ_HelpWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
