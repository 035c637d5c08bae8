// The text control's events as the rich text window handles them, and the notifications they raise.

#include "richtext/exports_internal.h"
#include "richtext/resource.h"
#include "support/text.h"

#include <cwctype>
#include <utility>

namespace kz::rtc {

namespace {

// Field protection: with names shown, a named field takes no typing.
bool RefuseKey(tagRTCInstance& instance, int key, int modifiers)
{
    CKZTxText& text = instance.text_ctl->text;
    if (!text.fieldNamesVisible)
        return false;
    const int field = text.GetShort(L"FieldAtInputPos", -1);
    if (field <= 0)
        return false;
    if ((modifiers & 2) && key == 'V')
        return true;
    if (modifiers == 0) {
        const bool typing = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == VK_TAB
                            || key == VK_RETURN || key == VK_SPACE || (key >= 186 && key <= 192)
                            || (key >= 219 && key <= 222);
        if (typing)
            return true;
        if (key == VK_BACK) {
            text.SetFieldCurrent(field);
            const int start = text.FieldStart() - 1;
            const int end = text.FieldEnd();
            const int selStart = text.SelStart();
            const int selEnd = selStart + text.SelLength();
            const bool inside = selStart >= start && selEnd <= end;
            const bool whole = selStart == start && selEnd == end;
            return inside && !whole;
        }
    }
    return false;
}

// With names shown, a field that takes no typing is entered first by the keys that would type: it takes typing just
// long enough for the caret to go into it.
void EnterClosedField(CKZTxText& text, int key)
{
    const bool typing = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == VK_SPACE || key == VK_RETURN;
    const int field = text.fieldNamesVisible && typing ? text.GetShort(L"FieldAtInputPos", -1) : -1;
    if (field <= 0)
        return;
    const short attribute = text.GetIndexedShort(L"FieldEditAttr", field, 1);
    if (attribute & 1)
        return;
    text.PutIndexedShort(L"FieldEditAttr", field, static_cast<short>(attribute | 1));
    text.SetFieldCurrent(field);
    text.FieldSetInputPos(2);
    text.PutIndexedShort(L"FieldEditAttr", field, attribute);
}

// Backspace over exactly one whole field, while names are shown, takes the field away.
bool DeleteSelectedField(HWND window, tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    int field = text.GetShort(L"FieldAtInputPos", -1);
    if (field <= 0)
        field = text.FieldNext(text.FieldCurrent() > 0 ? text.FieldCurrent() : 0);
    if (static_cast<short>(field) <= 0)
        return false;
    text.SetFieldCurrent(field);
    if (text.SelStart() != text.FieldStart() - 1 || text.SelLength() != text.FieldEnd() - text.FieldStart() + 1)
        return false;
    RTC_IFDeleteCurrent(window);
    text.PutInt(L"TextBkColor", text.GetInt(L"BackColor", 0xFFFFFF), VT_UI4);
    return true;
}

LRESULT OnKey(HWND window, tagRTCInstance& instance, LPARAM value)
{
    CKZTxText& text = instance.text_ctl->text;
    const int key = LOWORD(value);
    int modifiers = HIWORD(value);
    // The page count a key starts from, for the page numbers of a window that shows rows.
    if (instance.rv_object && text.PartAtInput() == part::Main && instance.text_ctl->pages == 0)
        instance.text_ctl->pages = text.GetInt(L"CurrentPages", 0);
    if (RefuseKey(instance, key, modifiers))
        return 1;
    EnterClosedField(text, key);
    if (instance.rv_bound) {
        if (FireRavelinEvent(window, instance, ravelin_event::Key, {key, modifiers}) != 0)
            return 1;
    } else {
        instance.event_data[0] = key;
        instance.event_data[1] = modifiers;
        if (Notify(window, instance, rtnotify::Key) != 0)
            return 1;
    }
    if (key == VK_BACK && !(modifiers & 3) && !instance.painter_context && text.fieldNamesVisible
        && text.SelLength() > 0 && DeleteSelectedField(window, instance))
        return 1;
    if (GetKeyState(VK_RMENU) < 0 || (modifiers & 1))
        modifiers &= ~2;
    if (!(modifiers & 2))
        return 0;
    auto toggle = [&](const wchar_t* name) { text.PutInt(name, text.GetShort(name, 0) ? 0 : 1, VT_I2); };
    switch (key) {
    case 'A': RTC_SelectTextAll(window); return 0;
    case 'B': toggle(L"FontBold"); return 0;
    case 'D':
        if (!instance.painter_context)
            text.CallBool(L"FontDialog", {});
        return 0;
    case 'E': RTC_SetAlignment(window, 2); return 0;
    case 'I': toggle(L"FontItalic"); return 1;
    case 'J': RTC_SetAlignment(window, 3); return 0;
    case 'K': toggle(L"FontStrikethru"); return 0;
    case 'L': RTC_SetAlignment(window, 0); return 0;
    case 'P':
        // A presentation prints its control's rows, quietly; a window its own document with its own settings.
        if (instance.rv_bound)
            SendMessageW(window, rtcmsg::PrintRows, 1, 0);
        else
            RTC_Print(window, nullptr, nullptr, instance.print.options[1]);
        return 0;
    case 'R': RTC_SetAlignment(window, 1); return 0;
    case 'U': toggle(L"FontUnderline"); return 0;
    default:
        if (GetKeyState(VK_F2) < 0 && !instance.painter_context)
            RTC_Preview(window, !RTC_IsPreview(window));
        return 0;
    }
}

void OnTextChanged(HWND window, tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    if (instance.rtf_limit > 0 && RTC_CopyRTFLength(window, 0) > instance.rtf_limit) {
        Notify(window, instance, rtnotify::TooLong);
        return;
    }
    if (instance.max_text_length > 0) {
        const int length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
        if (length > instance.max_text_length && length > instance.text_length) {
            text.CallBool(L"Undo", {});
            instance.text_length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
            text.PutInt(L"AllowUndo", 0, VT_I2);
            text.PutInt(L"AllowUndo", 1, VT_I2);
            return;
        }
        // What is undone next must not be a change counted before this one.
        instance.text_length = length;
        text.PutInt(L"AllowUndo", 0, VT_I2);
        text.PutInt(L"AllowUndo", 1, VT_I2);
    }
    if (!text.modified) {
        CallPainter(instance, painter_entry::SetNeedSave);
        text.modified = true;
        if (!instance.rv_bound)
            Notify(window, instance, rtnotify::Modified);
    }
}

void OnFormatChanged(HWND window, tagRTCInstance& instance)
{
    if (!instance.floating_toolbar || !instance.track_format)
        return;
    CKZTxText& text = instance.text_ctl->text;
    const short bold = text.GetShort(L"FontBold", 0);
    const short italic = text.GetShort(L"FontItalic", 0);
    const short size = text.GetShort(L"FontSize", 0);
    const short underline = text.GetShort(L"FontUnderline", 0);
    const short strike = text.GetShort(L"FontStrikethru", 0);
    const wchar_t* name = text.GetText(L"FontName");
    const int color = text.GetInt(L"ForeColor", 0);
    const int back = text.GetInt(L"TextBkColor", 0);
    const bool changed = bold != instance.last_bold || italic != instance.last_italic || size != instance.last_size
                         || underline != instance.last_underline || strike != instance.last_strikeout
                         || wcscmp(name ? name : L"", instance.last_font_name) != 0 || color != instance.last_color
                         || back != instance.last_back_color;
    instance.last_bold = bold;
    instance.last_italic = italic;
    instance.last_size = size;
    instance.last_underline = underline;
    instance.last_strikeout = strike;
    lstrcpynW(instance.last_font_name, name ? name : L"", 32);
    instance.last_color = color;
    instance.last_back_color = back;
    if (changed)
        Notify(window, instance, rtnotify::FormatChanged);
}

// The column of the named field at the caret in the given part, or 0.
int ColumnAtCaret(tagRTCInstance& instance, int part)
{
    CKZTxText& text = instance.text_ctl->text;
    const int field = text.GetShort(L"FieldAtInputPos", -1);
    const int id = field > 0 ? instance.fields.AtPosition(field, part) : -1;
    const FieldEntry* entry = id >= 10 ? instance.fields.Find(id) : nullptr;
    return entry ? entry->column : 0;
}

// The caret as the control reports it: the column in its line and the line in its page.
std::pair<LPARAM, LPARAM> CaretColumnAndLine(CKZTxText& text)
{
    int position[3] = {};
    if (!text.ReadInputPosition(position))
        return {0, 0};
    return {position[2], position[1]};
}

// A click in a presentation: into a field of another column the control's current column changes; outside the
// fields, or in a field of no column the control has, the click is on the row.
void RavelinClick(HWND window, tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    const int column = ColumnAtCaret(instance, text.PartAtInput());
    const bool known = column > 0 && column <= instance.rv_column_count;
    if (known && column != instance.current_column)
        FireRavelinEvent(window, instance, ravelin_event::CellChanged, {instance.current_row, column});
    instance.current_column = column;
    if (known)
        return;
    const auto [at, line] = CaretColumnAndLine(text);
    FireRavelinEvent(window, instance, ravelin_event::RowClicked, {at, line, instance.current_row, column});
}

constexpr wchar_t kClickProperty[] = L"RTC_CLICK";

// A click in the painter: the parent is told where it was and what the selection looks like, and the painter's
// window takes the focus again.
void PainterClick(HWND window, tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    const HWND parent = GetParent(window);
    auto* click = static_cast<tagRTCClick*>(GetPropW(parent, kClickProperty));
    if (!click) {
        instance.click_record = std::make_unique<tagRTCClick>();
        click = instance.click_record.get();
        SetPropW(parent, kClickProperty, click);
    }
    *click = {};
    click->window = window;
    int position[3] = {};
    if (text.ReadInputPosition(position)) {
        click->column = static_cast<int16_t>(position[2]);
        click->line = AbsoluteLine(text, position);
    }
    click->font.lfHeight = text.GetShort(L"FontSize", 10);
    click->font.lfWeight = text.GetShort(L"FontBold", 0) ? FW_BOLD : FW_NORMAL;
    click->font.lfItalic = text.GetShort(L"FontItalic", 0) != 0;
    click->font.lfUnderline = text.GetShort(L"FontUnderline", 0) != 0;
    click->font.lfStrikeOut = text.GetShort(L"FontStrikethru", 0) != 0;
    if (const wchar_t* face = text.GetText(L"FontName"))
        lstrcpynW(click->font.lfFaceName, face, LF_FACESIZE);
    const int field = text.GetShort(L"FieldAtInputPos", -1);
    const int id = field > 0 ? instance.fields.AtPosition(field, text.PartAtInput()) : -1;
    const FieldEntry* entry = id >= 10 ? instance.fields.Find(id) : nullptr;
    click->inField = entry ? 1 : 0;
    click->backColor = entry ? instance.field_back_color : instance.back_color;
    click->textColor = text.GetInt(L"ForeColor", 0);
    click->alignment = text.GetShort(L"Alignment", 0);
    static thread_local std::wstring status;
    status = entry ? LoadText(IDS_RTC_COLUMN) + ToLower(entry->name.substr(1, entry->name.size() - 2))
                   : LoadText(text.GetBool(L"CanCopy", true) ? IDS_RTC_TEXT_SELECTED : IDS_RTC_NOTHING_SELECTED);
    SendMessageW(parent, 5555, 0, reinterpret_cast<LPARAM>(status.c_str()));
    SendMessageW(parent, WM_COMMAND, 0x00180001, reinterpret_cast<LPARAM>(window));
    if (const HWND grandparent = GetParent(parent))
        SetFocus(grandparent);
}

// The field under the caret in the main text takes the input field colour as its background.
void ColorFieldAtCaret(tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    if (text.PartAtInput() != part::Main)
        return;
    const int field = text.GetShort(L"FieldAtInputPos", -1);
    if (field <= 0)
        return;
    const int current = text.FieldCurrent();
    const int start = text.SelStart();
    const int length = text.SelLength();
    text.SetFieldCurrent(field);
    text.SetSelStart(text.FieldStart() - 1);
    text.SetSelLength(text.FieldEnd() - text.FieldStart() + 1);
    text.PutInt(L"TextBkColor", static_cast<int>(text.inputFieldBackColor), VT_UI4);
    text.SetFieldCurrent(current);
    text.SetSelStart(start);
    text.SetSelLength(length);
}

// A field became the current one: it shows its name, its data or nothing, as the window shows fields.
void OnFieldActivated(HWND window, tagRTCInstance& instance, int field)
{
    CKZTxText& text = instance.text_ctl->text;
    text.SetFieldCurrent(field);
    const int id = instance.fields.AtPosition(field, text.PartAtInput());
    FieldEntry* entry = id >= 10 ? instance.fields.Find(id) : nullptr;
    if (!entry)
        return;
    if (!text.fieldsVisible) {
        text.PutText(L"FieldText", L" ");
    } else if (text.fieldNamesVisible) {
        const wchar_t* shown = text.GetText(L"FieldText");
        if (!shown || std::wstring_view(shown) != L"\t")
            text.PutText(L"FieldText", entry->name.c_str());
    } else {
        // A bound field's value goes to its row first; the row's answer is what it shows.
        if (instance.rv_bound && entry->column > 0)
            SendMessageW(window, rtcmsg::SaveField, static_cast<WPARAM>(id), 0);
        SendMessageW(window, WM_SETREDRAW, FALSE, 0);
        WriteFieldData(instance, id, entry->data.c_str());
        SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    }
}

// The page count may have changed: page numbers of computed fields follow it.
void OnPagesChanged(tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    if (!instance.rv_object || text.PartAtInput() != part::Main)
        return;
    const int pages = text.GetInt(L"CurrentPages", 0);
    if (pages == instance.text_ctl->pages)
        return;
    WithHeldFocus(instance, [&] {
        const int scroll = text.GetInt(L"ScrollPosY", 0);
        const int start = text.SelStart();
        const int length = text.SelLength();
        const int field = text.FieldCurrent();
        RefreshComputedFields(instance, true);
        text.SelectHeaderFooter(part::Main, false);
        text.PutInt(L"ScrollPosY", scroll, VT_I4);
        text.SetSelStart(start);
        text.SetSelLength(length);
        text.SetFieldCurrent(field);
    });
    instance.text_ctl->pages = pages;
    text.CallMethod(L"Refresh", nullptr, 0, nullptr);
}

} // namespace

LRESULT HandleEvent(HWND window, tagRTCInstance& instance, int code, LPARAM value)
{
    if (!instance.text_ctl)
        return 0;
    CKZTxText& text = instance.text_ctl->text;
    switch (code) {
    case event::TextChanged: OnTextChanged(window, instance); return 0;
    case event::RightUp:
        if (instance.painter_context && GetParent(GetParent(window)))
            SetFocus(GetParent(GetParent(window)));
        if (!instance.rv_bound)
            Notify(window, instance, rtnotify::RightButtonUp);
        return 0;
    case event::LeftUp:
        if (instance.painter_context)
            PainterClick(window, instance);
        else if (instance.rv_bound)
            RavelinClick(window, instance);
        else
            Notify(window, instance, rtnotify::ButtonUp);
        return 0;
    case event::MiddleUp:
        if (!instance.rv_bound)
            Notify(window, instance, rtnotify::ButtonUp);
        return 0;
    case event::RightDown:
        if (instance.popup_enabled) {
            PopupMenu(window, instance, value);
            return 0;
        }
        ReleaseCapture();
        if (instance.rv_bound)
            FireRavelinEvent(window, instance, ravelin_event::RightClicked,
                             {static_cast<short>(LOWORD(value)), static_cast<short>(HIWORD(value)),
                              instance.current_row, ColumnAtCaret(instance, part::Main)});
        else
            Notify(window, instance, rtnotify::RightButtonDown);
        return 0;
    case event::LeftDown:
    case event::MiddleDown:
        if (!instance.rv_bound)
            Notify(window, instance, rtnotify::ButtonDown);
        return 0;
    case event::DoubleClick:
        if (instance.rv_bound) {
            const auto [at, line] = CaretColumnAndLine(text);
            FireRavelinEvent(window, instance, ravelin_event::DoubleClicked, {at, line, instance.current_row, 0});
        } else
            Notify(window, instance, rtnotify::DoubleClicked);
        return 0;
    case event::MouseMove:
        if (!instance.rv_bound)
            Notify(window, instance, rtnotify::MouseMove);
        return 0;
    case event::Click: {
        instance.text_ctl->objectKind = 0;
        instance.text_ctl->internalFocus = true;
        instance.text_ctl->focus = true;
        int part = text.PartAtInput();
        if (part == 1 || part == 4) {
            text.ActivateHeaderFooter(part);
        } else {
            SetFocus(instance.hwnd_text);
            part = 16;
        }
        text.HeaderFooterSelect(0);
        text.HeaderFooterSelect(part);
        instance.text_ctl->internalFocus = false;
        return 0;
    }
    case event::FocusLost:
        if (instance.rv_bound) {
            FireRavelinEvent(window, instance, ravelin_event::FocusLost);
            return 0;
        }
        instance.focus_info = event::FocusLost;
        Notify(window, instance, rtnotify::LostFocus);
        return 0;
    case event::Key: return OnKey(window, instance, value);
    case event::FileExists:
        if (instance.rv_bound)
            return 0;
        instance.event_data[0] = value;
        return Notify(window, instance, rtnotify::FileExists);
    case event::ObjectKind:
        instance.text_ctl->objectKind = static_cast<short>(value);
        if (!instance.rv_bound)
            Notify(window, instance, rtnotify::ObjectSelected);
        return 0;
    case event::FieldEntered: {
        const int id = instance.fields.AtPosition(static_cast<int>(value), text.PartAtInput());
        const FieldEntry* entry = id >= 10 ? instance.fields.Find(id) : nullptr;
        if (entry && (!instance.rv_bound || instance.painter_context)) {
            static thread_local std::wstring name;
            name = ToLower(entry->name.substr(1, entry->name.size() - 2));
            instance.event_data[0] = reinterpret_cast<intptr_t>(name.c_str());
            Notify(window, instance, rtnotify::FieldEntered);
        } else if (entry && instance.rv_bound && entry->column != instance.current_column) {
            // Into the field of another column: the control's current column changes.
            instance.current_column = entry->column;
            FireRavelinEvent(window, instance, ravelin_event::CellChanged, {instance.current_row, entry->column});
        }
        return 0;
    }
    case event::Changed:
        if (instance.rv_bound) {
            FireRavelinEvent(window, instance, ravelin_event::Changed);
            RefreshComputedFields(instance, false);
        } else {
            Notify(window, instance, rtnotify::Changed);
        }
        return 0;
    case event::ObjectChanged:
        if (instance.rv_bound)
            FireRavelinEvent(window, instance, ravelin_event::ObjectChanged, {1});
        else
            Notify(window, instance, rtnotify::ObjectChanged);
        return 0;
    case event::FieldColored: ColorFieldAtCaret(instance); return 0;
    case event::FieldActivated: OnFieldActivated(window, instance, static_cast<int>(value)); return 0;
    case event::FieldLeft: text.SetFieldCurrent(0); return 0;
    case event::FormatChanged:
    case event::FormatChanged2: OnFormatChanged(window, instance); return 0;
    case event::PartShown: {
        // The part's own window (header first, footer second, below the text's) passes its keys through the
        // rich text window as the text's do.
        text.HeaderFooterSelect(0);
        text.HeaderFooterSelect(static_cast<int>(value));
        HWND partWindow = GetWindow(instance.hwnd_text, GW_CHILD);
        if (partWindow && value == part::Footer)
            partWindow = GetWindow(partWindow, GW_HWNDNEXT);
        if (partWindow)
            instance.text_ctl->SubclassWindow(partWindow);
        return 0;
    }
    case event::PagesChanged: OnPagesChanged(instance); return 0;
    case event::Error: instance.engine_error = static_cast<int>(value); return 0;
    default: return 0;
    }
}

} // namespace kz::rtc
