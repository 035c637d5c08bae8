#include "kz/shell/message_boxes.h"
#include "shell/util/message_boxes.h"

#include "kz/shared/dialogs.h"
#include "kz/shell/frame.h"
#include "kz/shell/util.h"
#include "shell/util/dialog_ids.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kGap = 8;
constexpr int kMargin = 12;

struct Box {
    tagThis* context;
    const wchar_t* text;
    const wchar_t* caption;
    UINT type;
    // From left to right.
    std::vector<int> buttons;
    std::vector<std::wstring> captions;
    const wchar_t* section;
    const wchar_t* key;

    size_t DefaultIndex() const { return (type & MB_DEFMASK) / MB_DEFBUTTON2; }
};

std::vector<int> StandardButtons(UINT type)
{
    const std::vector<int> sets[] = {
        {IDOK},        {IDOK, IDCANCEL},   {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
    const size_t set = type & MB_TYPEMASK;
    return sets[set < std::size(sets) ? set : 0];
}

int DefaultAnswer(const Box& box)
{
    if (box.DefaultIndex() < box.buttons.size())
        return box.buttons[box.DefaultIndex()];
    return box.buttons.front() == IDABORT ? IDABORT : IDCANCEL;
}

// Its size; nothing when the box has no icon.
SIZE ShowIcon(HWND dialog, UINT type)
{
    const UINT kind = type & MB_ICONMASK;
    if (kind == 0) {
        DestroyWindow(GetDlgItem(dialog, message_box::Icon));
        return {};
    }
    const wchar_t* icon = kind == MB_ICONHAND          ? IDI_HAND
                          : kind == MB_ICONQUESTION    ? IDI_QUESTION
                          : kind == MB_ICONEXCLAMATION ? IDI_EXCLAMATION
                                                       : IDI_ASTERISK;
    SendDlgItemMessageW(dialog, message_box::Icon, STM_SETICON, AsParam(LoadIconW(nullptr, icon)), 0);
    return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
}

SIZE MeasureText(HWND control, const std::wstring& text)
{
    const WindowDC dc(control);
    const SelectedObject font(dc, FromParam<void>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT rect{};
    DrawTextW(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_NOPREFIX);
    return {rect.right, rect.bottom};
}

void Place(HWND dialog, int id, POINT at, SIZE size)
{
    if (const HWND control = GetDlgItem(dialog, id))
        MoveWindow(control, at.x, at.y, size.cx, size.cy, FALSE);
}

// The size of each, which the longest caption decides.
SIZE PrepareButtons(HWND dialog, const Box& box)
{
    SIZE size{};
    for (int id = IDOK; id < custom_button::First + custom_button::Count; ++id) {
        const HWND button = GetDlgItem(dialog, id);
        const size_t index = std::ranges::find(box.buttons, id) - box.buttons.begin();
        if (!button)
            continue;
        if (index < box.captions.size())
            SetWindowTextW(button, box.captions[index].c_str());
        const RECT rect = ScreenRect(button);
        size = {std::max<LONG>({size.cx, Width(rect), MeasureText(button, WindowText(button)).cx + 2 * kGap}),
                Height(rect)};
        if (index == box.buttons.size())
            DestroyWindow(button);
    }
    return size;
}

void LayOut(HWND dialog, const Box& box)
{
    const SIZE button = PrepareButtons(dialog, box);
    const SIZE icon = ShowIcon(dialog, box.type);
    const SIZE text = MeasureText(GetDlgItem(dialog, message_box::Text), box.text);
    const HWND checkBox = GetDlgItem(dialog, message_box::CheckBox);
    const RECT check = checkBox ? ScreenRect(checkBox) : RECT{};

    const int textLeft = icon.cx ? icon.cx + 2 * kGap : kGap;
    const int widestRow = checkBox ? 3 : custom_button::Count;
    const int width =
        std::max<int>(textLeft + std::max<int>(text.cx, Width(check)) + kGap, widestRow * (button.cx + kGap) + kGap);
    const int content = std::max(text.cy, icon.cy);
    Place(dialog, message_box::Icon, {kGap, (content - icon.cy) / 2 + kMargin}, icon);
    Place(dialog, message_box::Text, {textLeft, (content - text.cy) / 2 + kMargin}, text);
    Place(dialog, message_box::CheckBox, {textLeft, content + 2 * kMargin}, {Width(check), Height(check)});
    const int count = static_cast<int>(box.buttons.size());
    POINT at = {(width - count * (button.cx + kGap) + kGap) / 2, content + Height(check) + 3 * kMargin};
    for (const int id : box.buttons) {
        Place(dialog, id, at, button);
        at.x += button.cx + kGap;
    }

    RECT outer = {0, 0, width, at.y + button.cy + kMargin};
    AdjustWindowRectEx(&outer, GetWindowLongW(dialog, GWL_STYLE), FALSE, GetWindowLongW(dialog, GWL_EXSTYLE));
    MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - Width(outer)) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - Height(outer)) / 2, Width(outer), Height(outer), FALSE);
}

void OnInit(HWND dialog, const Box& box)
{
    SetWindowTextW(dialog, box.caption ? box.caption : box.context->sheetBlock->title);
    SetDlgItemTextW(dialog, message_box::Text, box.text);
    LayOut(dialog, box);
    if (!box.buttons.empty()) {
        const int first = box.buttons[box.DefaultIndex() < box.buttons.size() ? box.DefaultIndex() : 0];
        SendMessageW(dialog, DM_SETDEFID, first, 0);
        SetFocus(GetDlgItem(dialog, first));
    }
    MessageBeep(box.type & MB_ICONMASK);
}

// Escape gives Cancel, except in an optional box that has no such answer.
bool IsAnswer(const Box& box, WPARAM id)
{
    const bool mustChoose = box.key && box.buttons.size() > 1;
    return std::ranges::count(box.buttons, static_cast<int>(id)) > 0 || (id == IDCANCEL && !mustChoose);
}

INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        OnInit(dialog, *FromParam<Box>(lParam));
    }
    const Box* box = FromParam<Box>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message != WM_COMMAND || !box || !IsAnswer(*box, wParam))
        return FALSE;
    if (IsDlgButtonChecked(dialog, message_box::CheckBox))
        KZ_UtilPutProfStr(box->context, box->section, box->key, L"1");
    return EndDialog(dialog, wParam);
}

int Show(const Box& box, UINT templateId, HWND owner, DLGPROC procedure)
{
    return static_cast<int>(
        shr_DialogBoxParam(ThisModule(), templateId, owner ? owner : box.context->hwndFrame, procedure, AsParam(&box)));
}

} // namespace

int ShowMessageText(tagThis* context, HWND owner, const wchar_t* caption, UINT type, const std::wstring& text)
{
    // Over whatever dialog is up, so that the user cannot reach that meanwhile.
    if (!owner && context && IsWindow(context->hwndFrame))
        owner = IsWindowEnabled(context->hwndFrame) ? context->hwndFrame : GetLastActivePopup(context->hwndFrame);
    const int answer =
        MessageBoxW(owner, text.c_str(), caption || !context ? caption : context->sheetBlock->title, LOWORD(type));
    if (owner)
        UpdateWindow(owner);
    return answer;
}

int _KZ_UtilMsgBox(tagThis* context, HWND owner, const wchar_t* caption, UINT type, HINSTANCE instance, UINT textId,
                   ...)
{
    const std::wstring format = LoadText(LOWORD(textId), instance);
    va_list arguments;
    va_start(arguments, textId);
    const std::wstring text =
        format.empty() ? Format(L"Message %d not in string table!", textId) : FormatList(format.c_str(), arguments);
    va_end(arguments);
    return ShowMessageText(context, owner, caption, type, text);
}

int KZ_UtilOptionalMessageBox(tagThis* context, HWND owner, const wchar_t* text, const wchar_t* caption, UINT type,
                              const wchar_t* section, const wchar_t* key)
{
    const Box box = {context, OrEmpty(text), caption, type, StandardButtons(type), {}, section, key};
    if (shr_ProfileGetInt(section, key, 0) == 1)
        return DefaultAnswer(box);
    return Show(box, util_dialog::OptionalMessageBox, owner, KZ_OptionalMessageBoxDlg);
}

INT_PTR CALLBACK KZ_OptionalMessageBoxDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return BoxProc(dialog, message, wParam, lParam);
}

int KZ_UtilNonStandardMessageBox(tagThis* context, HWND owner, const wchar_t* text, const wchar_t* caption,
                                 const wchar_t* buttons, UINT type)
{
    Box box = {context, OrEmpty(text), caption, type};
    for (const std::wstring& label : Split(OrEmpty(buttons), L'\n')) {
        if (!label.empty() && box.buttons.size() < custom_button::Count) {
            box.buttons.push_back(custom_button::First + static_cast<int>(box.buttons.size()));
            box.captions.push_back(label);
        }
    }
    return Show(box, util_dialog::NonStandardMessageBox, owner, KZ_NonStandardMessageBoxDlg);
}

INT_PTR CALLBACK KZ_NonStandardMessageBoxDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return BoxProc(dialog, message, wParam, lParam);
}

} // namespace kz
