// The painters' custom colours, the choice of a display format and of a Ravelin object.

#include <commdlg.h>

#include <span>

#include "kz/library/dialogs.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// Reading and writing share this section and the key below, so a change to either loses sight of
// the colours already saved.
constexpr wchar_t kSection[] = L"Ravelin";
constexpr wchar_t kCustomColorsKey[] = L"CustomColors";

// The formats offered, in the engine's notation: numbers, dates, times and both.
constexpr const wchar_t* kFormats[] = {
    L"[General]", L"#,##0",    L"#,##0.00",         L"$#,##0.00",           L"0%",         L"0.00%",
    L"0.00E+00",  L"mm/dd/yy", L"mm/dd/yyyy",       L"dd/mm/yyyy",          L"yyyy-mm-dd", L"dd mmm yyyy",
    L"hh:mm",     L"hh:mm:ss", L"mm/dd/yyyy hh:mm", L"yyyy-mm-dd hh:mm:ss",
};

// Sixteen numbers between blanks; what is missing or damaged is white.
void ReadCustomColors(COLORREF (&colors)[16])
{
    // Large enough for what WriteCustomColors stores: sixteen colours of at most eight digits
    // (16777215) and fifteen blanks make 143 characters.
    wchar_t text[256] = L"";
    shr_ProfileGetString(kSection, kCustomColorsKey, L"", text, static_cast<int>(std::size(text)));
    const std::vector<std::wstring> words = Split(Trim(text), L' ');
    for (size_t index = 0; index < std::size(colors); ++index) {
        const auto value = index < words.size() ? ParseInt(words[index]) : std::nullopt;
        // The mask keeps the 24 bits of a colour: 16777471, which is 0x10000FF, becomes 255, pure
        // red. A negative number counts as damaged.
        colors[index] = value && *value >= 0 ? static_cast<COLORREF>(*value) & 0xFFFFFF : RGB(255, 255, 255);
    }
}

void WriteCustomColors(const COLORREF (&colors)[16])
{
    std::wstring text;
    for (const COLORREF color : colors)
        text += (text.empty() ? L"" : L" ") + std::to_wstring(color);
    shr_ProfilePutString(kSection, kCustomColorsKey, text.c_str());
}

// The functions of the expression language, as a custom command names them.
constexpr const wchar_t* kFunctions[] = {
    L"abs",   L"avg",      L"count",  L"getrow", L"if",   L"integer",  L"isnull", L"left", L"len",
    L"lower", L"match",    L"max",    L"mid",    L"min",  L"mod",      L"number", L"pos",  L"right",
    L"round", L"rowcount", L"string", L"sum",    L"trim", L"truncate", L"upper",
};

// A name chosen from one of the two lists.
struct NameChoice {
    // The views lead to the constant tables above, so nothing is copied or freed.
    std::span<const wchar_t* const> names;
    int caption;
    // Stays empty unless NameProc confirms a selected row.
    std::wstring chosen;
};

INT_PTR CALLBACK NameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Keeps the address of the caller's NameChoice for the later WM_COMMAND. It stays valid
        // because ChooseName waits in the modal dialog while its parameter is alive.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto* choice = reinterpret_cast<const NameChoice*>(lParam);
        SetWindowTextW(dialog, LoadText(choice->caption).c_str());
        const HWND list = GetDlgItem(dialog, rvp::item::FormatList);
        // The row number is used later as an index into the names, so the list box must keep this
        // order; a sorting one would hand back the wrong name.
        for (const wchar_t* name : choice->names)
            SendMessageW(list, LB_ADDSTRING, 0, AsParam(name));
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND: {
        const int item = LOWORD(wParam);
        // A double click on a row counts as OK.
        const bool chosen = item == IDOK || (item == rvp::item::FormatList && HIWORD(wParam) == LBN_DBLCLK);
        if (chosen) {
            auto* choice = reinterpret_cast<NameChoice*>(GetWindowLongPtrW(dialog, DWLP_USER));
            const int selected =
                static_cast<int>(SendDlgItemMessageW(dialog, rvp::item::FormatList, LB_GETCURSEL, 0, 0));
            // LB_GETCURSEL gives -1 when no row is selected. The choice then stays empty, and
            // ChooseName answers null although the dialog ended with IDOK.
            if (selected >= 0 && selected < static_cast<int>(choice->names.size()))
                choice->chosen = choice->names[selected];
            EndDialog(dialog, IDOK);
        } else if (item == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

} // namespace

BOOL rvp_CustomColorsDialog(HWND owner)
{
    COLORREF colors[16];
    ReadCustomColors(colors);
    // The dialog changes the array of sixteen colours in place, and that array is what is kept.
    // The single colour picked is not read; the first custom colour only serves as the one
    // selected at the start.
    CHOOSECOLORW choice{.lStructSize = sizeof(choice),
                        .hwndOwner = owner,
                        .rgbResult = colors[0],
                        .lpCustColors = colors,
                        .Flags = CC_FULLOPEN | CC_RGBINIT};
    // After a cancel nothing is written, so the profile keeps the earlier colours.
    if (!ChooseColorW(&choice))
        return FALSE;
    WriteCustomColors(colors);
    return TRUE;
}

// Takes the choice by value, so that there is a local record for the dialog procedure to write
// into through its address.
wchar_t* ChooseName(HWND owner, NameChoice choice)
{
    if (shr_DialogBoxParam(ThisModule(), rvp::dialog::DisplayFormat, owner, NameProc, AsParam(&choice)) != IDOK
        || choice.chosen.empty())
        return nullptr;
    // The local record ends with this call, so the caller gets a copy of its own.
    return shr_StrDup(nullptr, choice.chosen.c_str());
}

wchar_t* rvp_SelectDisplayFormat(tagThis*, HWND owner)
{
    return ChooseName(owner, {kFormats, rvp::text::DisplayFormatsCaption});
}

wchar_t* rvp_SelectFunction(tagThis*, HWND owner)
{
    return ChooseName(owner, {kFunctions, rvp::text::FunctionsCaption});
}

// The library manager's own choice of an entry, which lists the libraries of the context's application.
BOOL rvp_SelectRavelinObject(HWND owner, RuntimeContext* context, wchar_t* buffer, int size)
{
    if (!buffer || size <= 0)
        return FALSE;
    // Only finds the module if the process has already loaded it; it neither loads it nor holds a
    // reference. Without the module the choice is refused.
    const HMODULE library = GetModuleHandleW(L"kzlib170.dll");
    // The type comes from the declaration of the function, so the call is checked by the compiler
    // although the address is looked up at run time.
    auto* select = library ? FindExport<decltype(lib_SelectEntryDialog)>(library, "lib_SelectEntryDialog") : nullptr;
    if (!select)
        return FALSE;
    EntryChoice choice{};
    select(context, ObjectKind::Ravelin, owner, &choice);
    if (choice.status != ChoiceStatus::Chosen || !choice.name[0])
        return FALSE;
    std::wstring name = choice.name;
    // Cuts at the last dot only: "d_list.rvo" becomes "d_list" and "a.b.rvo" becomes "a.b". The
    // result suits rve_ObjectLoad, which adds the extension itself.
    if (const size_t dot = name.rfind(L'.'); dot != name.npos)
        name.erase(dot);
    CopyText(buffer, static_cast<size_t>(size), name);
    return TRUE;
}

} // namespace kz
