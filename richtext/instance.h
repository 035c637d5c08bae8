#pragma once

// The per-window record of a rich text window, reached through its window property "RTC", and the control windows
// it owns.

#include "kz/richtext/rich_text.h"
#include "richtext/control_windows.h"
#include "richtext/field_table.h"

#include <deque>
#include <memory>
#include <string>

namespace kz::rtc {

struct PrintSettings {
    std::wstring range;
    std::wstring documentName;
    std::wstring device;
    std::wstring port;
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
    short copies = 1;
    short paperSize = 0;
    short orientation = 0; // 1 landscape, 2 portrait; 0 until a printer says
    short paperSource = 0; // the printer's bin code; 0 its default
    bool prompt = false;   // the print dialog comes first
    int collate = 1;
    int options[5] = {};
    // The printer and port that the print dialog last chose, which a caller's block is given to read.
    std::wstring chosenDevice;
    std::wstring chosenPort;
};

struct FindState {
    HWND window = nullptr;
    std::wstring text;
    std::wstring replacement;
    short direction = 1; // 0 none, 1 all, 2 down, 3 up
    bool matchCase = false;
    bool wholeWord = false;
};

struct tagRTCInstance {
    HWND hwnd_text = nullptr;
    HWND hwnd_ruler = nullptr;
    HWND hwnd_toolbar = nullptr;
    HWND hwnd_statusbar = nullptr;
    HINSTANCE creator_instance = nullptr;
    FieldTable fields;
    HBRUSH back_brush = nullptr;
    HMENU popup_menu = nullptr;
    HMENU popup_menu_bar = nullptr;
    intptr_t rv_object = 0; // the Ravelin control whose rows the fields show
    bool shared_data = false;
    int rv_column_count = 0;
    bool data_filled = false;
    int current_row = 0;
    int back_color = 0;
    int print_page = 0;
    int find_flags = 0;
    int find_from = 0;
    int popup_enabled = 1; // as the runtime set it: nonzero allows the context menu
    bool hscroll = false;
    bool vscroll = false;
    bool header_footer = false;
    bool printing = false;
    bool rv_bound = false;
    int display_only = 0; // as the runtime set it: nonzero takes no editing
    int engine_error = 0;
    void* painter_context = nullptr;
    std::wstring pointer_name = L"ARROW!";
    intptr_t event_data[6] = {};
    PrintSettings print;
    std::wstring find_text;
    FindState find_state;
    std::unique_ptr<tagRTCMargins> preview_margins;
    std::unique_ptr<CKZTxTextCtl> text_ctl;
    std::unique_ptr<CKZTxBarCtl> toolbar_ctl;
    std::unique_ptr<CKZTxBarCtl> ruler_ctl;
    std::unique_ptr<CKZTxBarCtl> statusbar_ctl;
    int field_back_color = 0;
    bool statusbar_visible = false;
    bool toolbar_visible = false;
    bool ruler_visible = false;
    bool floating_toolbar = false;
    bool bare = false;
    int rtf_limit = 0;
    intptr_t focus_info = 0;
    int max_text_length = 0;
    int text_length = 0;
    bool track_format = false;
    short last_bold = -1;
    short last_italic = 0;
    short last_size = 0;
    short last_strikeout = 0;
    short last_underline = 0;
    int last_color = 0;
    int last_back_color = 0;
    wchar_t last_font_name[32] = {};
    short transparency = 0;
    int unit = 1000; // 1000 thousandths of an inch, 2540 or 2541 of a centimetre
    // The Ravelin painter's entry points, bound by name for a window that the painter made; null ones are skipped.
    HMODULE painter_library = nullptr;
    HMODULE shell_library = nullptr;
    FARPROC help_entry = nullptr;
    FARPROC painter_entries[25] = {};
    std::unique_ptr<tagRTCClick> click_record;
    int current_column = 0;
    bool data_attached = false;
    // Texts handed to the runtime as new strings of the window: they live as long as the window.
    std::deque<std::wstring> handed_out;
    const wchar_t* HandOut(std::wstring text) { return handed_out.emplace_back(std::move(text)).c_str(); }

    CKZTxText* Text() { return text_ctl ? &text_ctl->text : nullptr; }
};

// The record of a rich text window, or null.
tagRTCInstance* InstanceOf(HWND window);
// A record kept under a window property, in a movable block holding its address; false when there is no memory.
bool HoldRecord(HWND window, const wchar_t* property, tagRTCInstance* instance);
// The record kept under a window property, or null.
tagRTCInstance* HeldRecord(HWND window, const wchar_t* property);
// The record and its text control, or null when either is missing.
tagRTCInstance* WithText(HWND window);
// The text of a record that has its text control (one that WithText gave).
inline CKZTxText& TextOf(tagRTCInstance& instance)
{
    return instance.text_ctl->text;
}

HINSTANCE Module();
// Sends the runtime notification and answers the return code the runtime gave.
int Notify(HWND window, tagRTCInstance& instance, int code);
// Twips to the window's unit and back.
int ToUnits(const tagRTCInstance& instance, int twips);
int ToTwips(const tagRTCInstance& instance, int units);
// The runtime's colour encoding resolved to RGB.
COLORREF ResolveColor(int color);
void LayOut(HWND window, tagRTCInstance& instance);
// Runs with the focus on the text control's window, the window that had it getting it back afterwards.
void WithHeldFocus(tagRTCInstance& instance, const std::function<void()>& work);
LRESULT HandleEvent(HWND window, tagRTCInstance& instance, int code, LPARAM value);
void ShowWarning(HWND window, UINT text);

} // namespace kz::rtc
