// Find and replace: the exports and the two dialogs.

#include "richtext/exports_internal.h"
#include "richtext/resource.h"
#include "support/text.h"

#include "kz/shared/dialogs.h"

using namespace kz;
using namespace kz::rtc;

namespace {

constexpr wchar_t kDialogProperty[] = L"PFINDDLG";
constexpr int kTextLimit = 254;

// Answers the length of the match, 0 when Find gives -1, and -1 for other negative results. The
// length comes from the control's selection. A forward search also moves find_from past the match:
// one at 10 of length 3 leaves 13.
int Search(tagRTCInstance& instance, const std::wstring& text)
{
    CKZTxText& control = instance.text_ctl->text;
    const int found = control.Find(text.c_str(), instance.find_from, instance.find_flags);
    if (found == -1)
        return 0;
    if (found < 0)
        return -1;
    const int length = control.SelLength();
    if (!(instance.find_flags & 1))
        instance.find_from = control.SelStart() + length;
    return length;
}

tagRTCInstance* DialogInstance(HWND dialog)
{
    return HeldRecord(dialog, kDialogProperty);
}

void Attach(HWND dialog, tagRTCInstance* instance)
{
    HoldRecord(dialog, kDialogProperty, instance);
}

// Takes the property off and frees the block it held. The block holds just the record's address,
// so the record itself lives on, and a second call finds no property and does nothing.
void Detach(HWND dialog)
{
    if (HANDLE holder = RemovePropW(dialog, kDialogProperty))
        GlobalFree(holder);
}

std::wstring ItemText(HWND dialog, int item)
{
    wchar_t text[kTextLimit + 1] = {};
    GetDlgItemTextW(dialog, item, text, kTextLimit + 1);
    return text;
}

void EnableSearch(HWND dialog, bool replace)
{
    const bool any = GetWindowTextLengthW(GetDlgItem(dialog, IDC_RTC_FIND_WHAT)) > 0;
    static constexpr int kReplaceButtons[] = {IDC_RTC_FIND_NEXT_BUTTON, IDC_RTC_REPLACE_BUTTON, IDC_RTC_REPLACE_ALL};
    static constexpr int kFindButtons[] = {IDOK};
    for (int item : replace ? std::span<const int>(kReplaceButtons) : std::span<const int>(kFindButtons))
        EnableWindow(GetDlgItem(dialog, item), any);
}

void SetUp(HWND dialog, tagRTCInstance& instance, bool replace)
{
    // Filling the controls can send WM_COMMAND to the dialog procedure, which turns commands down
    // until it finds the record, so the record goes in first.
    Attach(dialog, &instance);
    FindState& state = instance.find_state;
    CheckDlgButton(dialog, IDC_RTC_MATCH_CASE, state.matchCase ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_RTC_WHOLE_WORD, state.wholeWord ? BST_CHECKED : BST_UNCHECKED);
    const HWND direction = GetDlgItem(dialog, IDC_RTC_DIRECTION);
    for (UINT text : {IDS_RTC_DOWN, IDS_RTC_UP, IDS_RTC_ALL})
        SendMessageW(direction, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(text).c_str()));
    // Index 2 is the third text added, IDS_RTC_ALL, if the box does not sort. The stored direction
    // is not read here, so the choice starts afresh with each opening.
    SendMessageW(direction, CB_SETCURSEL, 2, 0);
    SetDlgItemTextW(dialog, IDC_RTC_FIND_WHAT, state.text.c_str());
    EnableSearch(dialog, replace);
    shr_DlgCenter(dialog);
}

void ReadDialog(HWND dialog, FindState& state)
{
    state.matchCase = IsDlgButtonChecked(dialog, IDC_RTC_MATCH_CASE) == BST_CHECKED;
    state.wholeWord = IsDlgButtonChecked(dialog, IDC_RTC_WHOLE_WORD) == BST_CHECKED;
    state.text = ItemText(dialog, IDC_RTC_FIND_WHAT);
    const std::wstring direction = ItemText(dialog, IDC_RTC_DIRECTION);
    // The direction is told by the entry's text, not its index, so the order of the entries in
    // SetUp does not matter here. Text that is neither up nor down gives 1.
    state.direction = EqualsNoCase(direction, LoadText(IDS_RTC_UP))     ? 3
                      : EqualsNoCase(direction, LoadText(IDS_RTC_DOWN)) ? 2
                                                                        : 1;
}

// One search as the dialog's direction says; "continue" goes on from the last match.
int Step(tagRTCInstance& instance, bool continuing)
{
    const FindState& state = instance.find_state;
    const HWND window = state.window;
    switch (state.direction) {
    // In direction 1 a first search starts at the beginning of the text, and later ones go through
    // RTC_FindNext with the flags already stored. Directions 2 and 3 pass fromCaret each time, so
    // for them continuing makes no difference.
    case 1:
        if (continuing && !instance.find_text.empty())
            return RTC_FindNext(window);
        return RTC_Find(window, state.text.c_str(), 1, !state.matchCase, state.wholeWord, 0);
    case 2: return RTC_Find(window, state.text.c_str(), 1, !state.matchCase, state.wholeWord, 1);
    case 3: return RTC_Find(window, state.text.c_str(), 0, !state.matchCase, state.wholeWord, 1);
    default: return 0;
    }
}

// Puts the replacement in place of the selection. Upwards the caret goes to its start, so that the next search
// looks before it and never into what was just put in.
void Replace(tagRTCInstance& instance)
{
    const FindState& state = instance.find_state;
    CKZTxText& text = instance.text_ctl->text;
    const int start = text.SelStart();
    RTC_ReplaceText(state.window, state.replacement.c_str());
    if (state.direction == 3) {
        text.SetSelStart(start);
        text.SetSelLength(0);
    }
}

void ReplaceSelection(tagRTCInstance& instance)
{
    const FindState& state = instance.find_state;
    if (RTC_SelectedLength(state.window) <= 0)
        return;
    std::wstring selected(static_cast<size_t>(RTC_SelectedLength(state.window)) + 1, L'\0');
    RTC_SelectedText(state.window, selected.data());
    // The string was made one longer for the terminator. Cut back to its text, it can equal
    // state.text; with the spare null it would not, as the comparison counts every character.
    selected.resize(wcslen(selected.c_str()));
    if (selected == state.text)
        Replace(instance);
}

} // namespace

// Starts a new search and answers as Search does, or -1 without a record, a text or a text
// control. RTC_FindNext goes on with the text and flags stored here.
int RTC_Find(HWND window, const wchar_t* text, int forward, int ignoreCase, int wholeWord, int fromCaret)
{
    tagRTCInstance* instance = InstanceOf(window);
    if (!instance || !text)
        return -1;
    instance->find_text = text;
    if (!WithText(window))
        return -1;
    // Searching forwards with case and whole words gives 0 + 4 + 16 + 32 = 52; upwards, ignoring
    // case, 1 + 16 = 17.
    instance->find_flags = (forward ? 0 : 1) + (ignoreCase ? 0 : 4) + 16 + (wholeWord ? 32 : 0);
    instance->find_from = fromCaret ? -1 : 0;
    return Search(*instance, instance->find_text);
}

int RTC_FindNext(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || instance->find_text.empty())
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    const int length = text.SelLength();
    // With a selection from 10 to 13, the next search starts at 13 forwards and at 10 upwards, so
    // the present match is not met again. Without a selection -1 is passed, as RTC_Find does for
    // fromCaret.
    instance->find_from = length > 0 ? text.SelStart() + length : -1;
    if (instance->find_flags & 1)
        instance->find_from = length > 0 ? text.SelStart() : -1;
    return Search(*instance, instance->find_text);
}

// The dialog just collects the choices into find_state; OpenFind searches once it has closed.
INT_PTR __stdcall RTC_Find_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetUp(dialog, *reinterpret_cast<tagRTCInstance*>(lParam), false);
        return TRUE;
    }
    tagRTCInstance* instance = DialogInstance(dialog);
    if (!instance || message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_RTC_FIND_WHAT:
        if (HIWORD(wParam) == EN_CHANGE)
            EnableSearch(dialog, false);
        return TRUE;
    case IDOK: ReadDialog(dialog, instance->find_state); break;
    case IDCANCEL: instance->find_state.direction = 0; break;
    default: return FALSE;
    }
    Detach(dialog);
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
}

// This dialog stays open while it searches and replaces; IDCANCEL alone closes it.
INT_PTR __stdcall RTC_Replace_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetUp(dialog, *reinterpret_cast<tagRTCInstance*>(lParam), true);
        return TRUE;
    }
    tagRTCInstance* instance = DialogInstance(dialog);
    if (!instance || message != WM_COMMAND)
        return FALSE;
    FindState& state = instance->find_state;
    switch (LOWORD(wParam)) {
    case IDC_RTC_FIND_WHAT:
        if (HIWORD(wParam) == EN_CHANGE)
            EnableSearch(dialog, true);
        return TRUE;
    case IDCANCEL:
        state.direction = 0;
        Detach(dialog);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDC_RTC_FIND_NEXT_BUTTON:
        ReadDialog(dialog, state);
        // A search after an earlier one goes on from it, in every direction.
        Step(*instance, instance->find_text == state.text && RTC_SelectedLength(state.window) > 0);
        return TRUE;
    case IDC_RTC_REPLACE_BUTTON:
        ReadDialog(dialog, state);
        state.replacement = ItemText(dialog, IDC_RTC_REPLACE_WITH);
        ReplaceSelection(*instance);
        Step(*instance, true);
        return TRUE;
    case IDC_RTC_REPLACE_ALL: {
        ReadDialog(dialog, state);
        state.replacement = ItemText(dialog, IDC_RTC_REPLACE_WITH);
        // The first search is a fresh one, so direction 1 covers the text from its start. No match
        // (0) and a failure (-1) both end the loop.
        for (int found = Step(*instance, false); found > 0; found = Step(*instance, true))
            Replace(*instance);
        return TRUE;
    }
    default: return FALSE;
    }
}

namespace kz::rtc {

void OpenFind(HWND window, tagRTCInstance& instance, bool replace)
{
    // Step and the replace helpers call the exports by this window, so it must be set before the
    // dialog runs.
    instance.find_state.window = window;
    shr_DialogBoxParam(Module(), replace ? IDD_RTC_REPLACE : IDD_RTC_FIND, window,
                       replace ? RTC_Replace_Proc : RTC_Find_Proc, reinterpret_cast<LPARAM>(&instance));
    // A cancelled Find dialog leaves no direction to search in.
    if (!replace)
        Step(instance, false);
}

} // namespace kz::rtc
