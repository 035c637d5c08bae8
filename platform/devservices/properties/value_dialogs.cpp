/*
 * Edits one value, passed in and handed back as text, in a modal dialog chosen by the row's style.
 * Long texts and dates share a base dialog that calls Load when it opens and Store when it ends;
 * colours and files use the system's common dialogs, and tables go to EditTable. Dates are brought
 * into their stored form by NormalizeDate, which converts them to a typed value and back.
 */
#include "platform/devservices/properties/value_dialogs.h"

#include "kz/runtime/debug.h"
#include "kz/runtime/units.h"
#include "kz/shared/dialogs.h"
#include "platform/devservices/properties/resources.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// A dialog that is titled after its row and ends with OK or Cancel.
class ValueDialog : public KZDialog {
public:
    // Keeps a reference to the descriptor, which must live until Run returns, but its own copy of
    // the value.
    ValueDialog(UINT templateId, HWND owner, const Descriptor& descriptor, std::wstring value)
        : KZDialog(nullptr, ThisModule(), templateId), m_descriptor(descriptor), m_value(std::move(value))
    {
        SetOwner(owner);
    }

    std::optional<std::wstring> Run() { return DoModal() == IDOK ? std::optional(m_value) : std::nullopt; }

protected:
    // Load moves m_value into the controls and Store moves the controls back into m_value; Run
    // looks at nothing else.
    virtual void Load() = 0;
    virtual void Store() = 0;

    const Descriptor& m_descriptor;
    std::wstring m_value;

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            SetWindowTextW(Window(), m_descriptor.label.c_str());
            Load();
            return TRUE;
        }
        if (message != WM_COMMAND || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL))
            return FALSE;
        // This runs for Cancel too. It does no harm there, because Run hands out m_value only
        // after IDOK.
        Store();
        return EndDialog(Window(), LOWORD(wParam));
    }
};

class TextDialog : public ValueDialog {
public:
    using ValueDialog::ValueDialog;

private:
    void Load() override
    {
        // A maxLength of 0 sets no limit beyond the control's own maximum. The limit applies to
        // typing only, so a longer value that is already stored still appears whole.
        SendItem(value_dialog::Text, EM_SETLIMITTEXT, m_descriptor.maxLength);
        SetItemText(value_dialog::Text, m_value);
    }

    void Store() override { m_value = ItemText(value_dialog::Text); }
};

class DateDialog : public ValueDialog {
public:
    using ValueDialog::ValueDialog;

private:
    bool HasDate() const { return m_descriptor.dateKind != DateKind::Time; }
    bool HasTime() const { return m_descriptor.dateKind != DateKind::Date; }

    void Load() override
    {
        SYSTEMTIME time{};
        // Parts that the value does not contain keep the current time, so the pickers get a
        // complete time even for an empty value. From "14:30" the hour and minute are taken, and
        // the second stays that of now.
        GetLocalTime(&time);
        if (HasDate())
            swscanf(m_value.c_str(), L"%hu-%hu-%hu %hu:%hu:%hu", &time.wYear, &time.wMonth, &time.wDay, &time.wHour,
                    &time.wMinute, &time.wSecond);
        else
            swscanf(m_value.c_str(), L"%hu:%hu:%hu", &time.wHour, &time.wMinute, &time.wSecond);
        // Both pickers are filled whatever the kind is; the one that does not apply is disabled
        // below.
        for (const int picker : {value_dialog::Date, value_dialog::Time})
            DateTime_SetSystemtime(Item(picker), GDT_VALID, &time);
        EnableItem(value_dialog::Date, HasDate());
        EnableItem(value_dialog::Time, HasTime());
    }

    void Store() override
    {
        SYSTEMTIME date{}, time{};
        DateTime_GetSystemtime(Item(value_dialog::Date), &date);
        DateTime_GetSystemtime(Item(value_dialog::Time), &time);
        std::wstring text;
        // The blank separates the date from the time. When no time follows, NormalizeDate trims it
        // off again.
        if (HasDate())
            text = Format(L"%04d-%02d-%02d ", date.wYear, date.wMonth, date.wDay);
        if (HasTime())
            text += Format(L"%02d:%02d:%02d", time.wHour, time.wMinute, time.wSecond);
        // A text that cannot be converted leaves the earlier value as it was.
        m_value = NormalizeDate(m_descriptor.dateKind, text).value_or(m_value);
    }
};

std::optional<std::wstring> PickColor(HWND owner, const std::wstring& value)
{
    // Static, so the custom colours a user mixes are offered again the next time, for as long as
    // the process runs.
    static COLORREF customColors[16];
    CHOOSECOLORW request{.lStructSize = sizeof request, .hwndOwner = owner};
    // The value is a number in decimal; a text that is none starts the dialog at colour 0. The
    // choice comes back as a plain RGB number, so pure red gives "255".
    request.rgbResult = vm_ColorToRGB(ParseInt(value).value_or(0));
    request.lpCustColors = customColors;
    request.Flags = CC_RGBINIT | CC_FULLOPEN;
    return ChooseColorW(&request) ? std::optional(std::to_wstring(request.rgbResult)) : std::nullopt;
}

std::optional<std::wstring> PickFile(HWND owner, const Descriptor& descriptor, const std::wstring& value)
{
    // The dialog expects names and patterns separated by nulls, with two nulls at the end. The
    // bars become those nulls, and the last one together with the string's own terminator closes
    // the list.
    std::wstring filter =
        (descriptor.filter.empty() ? L"" : descriptor.filter + L'|') + LoadText(text::AllFiles) + L'|';
    std::ranges::replace(filter, L'|', L'\0');
    wchar_t path[MAX_PATH];
    // The dialog reads this buffer as the initial file name, so it must be filled beforehand. A
    // value that ends in an exclamation mark is not offered and gives an empty name.
    CopyText(path, value.ends_with(L'!') ? L"" : value);
    OPENFILENAMEW request{.lStructSize = sizeof request, .hwndOwner = owner};
    request.lpstrFilter = filter.c_str();
    request.lpstrFile = path;
    request.nMaxFile = ARRAYSIZE(path);
    request.lpstrTitle = descriptor.label.c_str();
    // OFN_NOCHANGEDIR keeps browsing from changing the current directory of the process.
    request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return shr_GetOpenFileName(&request) ? std::optional<std::wstring>(path) : std::nullopt;
}

} // namespace

std::optional<std::wstring> EditValueInDialog(HWND owner, const Descriptor& descriptor, const std::wstring& value)
{
    switch (descriptor.style) {
    case RowStyle::Color: return PickColor(owner, value);
    case RowStyle::File: return PickFile(owner, descriptor, value);
    case RowStyle::Table: return EditTable(owner, descriptor, value);
    case RowStyle::DateTime: return DateDialog(dialog::PropertyDate, owner, descriptor, value).Run();
    default: return TextDialog(dialog::PropertyText, owner, descriptor, value).Run();
    }
}

std::optional<std::wstring> NormalizeDate(DateKind kind, const std::wstring& typed)
{
    // The kind decides both conversions, so a text is accepted only if it can be read as exactly
    // that type.
    const TypeId type = kind == DateKind::Date   ? datatype::Date
                        : kind == DateKind::Time ? datatype::Time
                                                 : datatype::DateTime;
    tagValueCell cell;
    wchar_t text[64];
    // The cell is read only after the first conversion has filled it. Typed text may vary in form,
    // but what comes back is always the form that vm_ValueToText writes.
    if (!vm_ValueFromText(std::wstring(Trim(typed)).c_str(), type, &cell)
        || !vm_ValueToText(nullptr, &cell, text, ARRAYSIZE(text)))
        return std::nullopt;
    return text;
}

} // namespace kz
