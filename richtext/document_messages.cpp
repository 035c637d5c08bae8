// Messages through which the runtime selects, copies and replaces parts of the document with records of its own,
// and defines computed fields.

#include "richtext/exports_internal.h"
#include "richtext/resource.h"
#include "support/encoding.h"
#include "support/text.h"

namespace kz::rtc {

void ApplyCharacterFormat(CKZTxText& text, const LOGFONTW& font)
{
    text.PutInt(L"FontSize", std::abs(font.lfHeight), VT_I2);
    text.PutInt(L"FontItalic", font.lfItalic != 0, VT_I2);
    text.PutInt(L"FontUnderline", font.lfUnderline != 0, VT_I2);
    text.PutInt(L"FontStrikethru", font.lfStrikeOut != 0, VT_I2);
    text.PutText(L"FontName", font.lfFaceName);
    text.PutInt(L"FontBold", font.lfWeight == FW_BOLD, VT_I2);
}

namespace {

// What message 3012 and 3095 point at, pointer-sized on x64.
struct PositionRecord {
    int32_t line1, column1, line2, column2, mode;
};
struct ComputeRecord {
    const wchar_t* name;
    const wchar_t* expression;
    const void* reserved[2];
    const wchar_t* text;
};
struct RtfBuffer {
    wchar_t* buffer;
    int32_t size;
};

// In the painter, what is selected goes to the status line as a text.
void TellSelection(HWND window, tagRTCInstance& instance, UINT textId)
{
    if (!instance.painter_context)
        return;
    if (textId == 0)
        textId = TextOf(instance).GetBool(L"CanCopy", true) ? IDS_RTC_TEXT_SELECTED : IDS_RTC_NOTHING_SELECTED;
    static thread_local std::wstring status;
    status = LoadText(textId);
    if (const HWND grandparent = GetParent(GetParent(window)))
        SendMessageW(grandparent, 5555, 0, reinterpret_cast<LPARAM>(status.c_str()));
}

std::wstring SelectionRtf(HWND window)
{
    const int length = RTC_CopyRTFLength(window, 1);
    if (length <= 0)
        return {};
    std::wstring rtf(static_cast<size_t>(length) + 1, L'\0');
    RTC_CopyRTF(window, rtf.data(), 1);
    rtf.resize(wcslen(rtf.c_str()));
    return rtf;
}

// The RTF of message 3160: all of the main text in the main text, else the whole document.
std::wstring PartRtf(HWND window, tagRTCInstance& instance)
{
    CKZTxText& text = TextOf(instance);
    const int display = instance.display_only;
    instance.display_only = 0;
    std::wstring rtf;
    const bool whole = text.PartAtInput() != part::Main || (instance.text_ctl->objectKind && !instance.header_footer);
    if (whole) {
        const int length = RTC_CopyRTFLength(window, 0);
        if (length > 0) {
            rtf.assign(static_cast<size_t>(length) + 1, L'\0');
            RTC_CopyRTF(window, rtf.data(), 0);
            rtf.resize(wcslen(rtf.c_str()));
        }
    } else {
        const int start = text.SelStart();
        const int length = text.SelLength();
        text.PutInt(L"LockWindowUpdate", 1, VT_I4);
        const int end = text.CaretToEnd();
        text.SetSelStart(0);
        text.SetSelLength(end);
        rtf = SelectionRtf(window);
        text.SetSelStart(start);
        text.SetSelLength(length);
        text.PutInt(L"LockWindowUpdate", 0, VT_I4);
    }
    instance.display_only = display;
    return rtf;
}

} // namespace

bool DocumentMessage(HWND window, tagRTCInstance& instance, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    CKZTxText& text = TextOf(instance);
    result = 0;
    switch (message) {
    case rtcmsg::Position: {
        auto* record = reinterpret_cast<PositionRecord*>(lParam);
        result = record ? RTC_Position(window, &record->line1, &record->column1, &record->line2, &record->column2,
                                       record->mode)
                        : -1;
        return true;
    }
    case rtcmsg::SelectAll:
        RTC_SetCursorPosition(window, 1, 1);
        result = RTC_SelectTextAll(window);
        TellSelection(window, instance, IDS_RTC_ALL_SELECTED);
        return true;
    case rtcmsg::SelectLine:
    case rtcmsg::SelectWord:
        result = message == rtcmsg::SelectLine ? RTC_SelectTextLine(window) : RTC_SelectTextWord(window);
        TellSelection(window, instance, 0);
        return true;
    case rtcmsg::LineLength: {
        // The length of line lParam, counted from 1.
        const int line = static_cast<int>(lParam);
        const int start = text.GetCharFromLine(line - 1);
        const int next = text.GetCharFromLine(line);
        result = next > start ? next - start - 1 : std::max(0, text.CaretToEnd() - start);
        return true;
    }
    case rtcmsg::SetFont: {
        const auto* font = reinterpret_cast<const LOGFONTW*>(lParam);
        if (!font)
            return true;
        ApplyCharacterFormat(text, *font);
        return true;
    }
    case rtcmsg::DeleteFields: result = RTC_IFDeleteAll(window, reinterpret_cast<const wchar_t*>(lParam)); return true;
    case rtcmsg::DefineComputedField: {
        const auto* record = reinterpret_cast<const ComputeRecord*>(lParam);
        if (record && record->name && *record->name)
            result = DefineComputedField(instance, {record->name, OrEmpty(record->expression), OrEmpty(record->text)});
        return true;
    }
    case rtcmsg::ObjectName: {
        const int field = text.GetShort(L"FieldAtInputPos", -1);
        const int id = field > 0 ? instance.fields.AtPosition(field, text.PartAtInput()) : -1;
        const FieldEntry* entry = id >= 10 ? instance.fields.Find(id) : nullptr;
        result = reinterpret_cast<LRESULT>(
            instance.HandOut(entry ? ToLower(entry->name.substr(1, entry->name.size() - 2)) : L"rte text"));
        return true;
    }
    case rtcmsg::NewText: result = reinterpret_cast<LRESULT>(instance.HandOut({})); return true;
    case rtcmsg::SelectToCaret:
    case rtcmsg::SelectFromCaret: {
        RTC_SetCursorPosition(window, static_cast<int>(wParam) + 1, static_cast<int>(lParam) + 1);
        const int caret = text.SelStart();
        if (message == rtcmsg::SelectToCaret) {
            text.SetSelStart(0);
            text.SetSelLength(caret);
        } else {
            const int end = text.CaretToEnd();
            text.SetSelStart(caret);
            text.SetSelLength(end - caret);
        }
        result = text.SelLength();
        TellSelection(window, instance, 0);
        return true;
    }
    case rtcmsg::SelectCount:
        // From the caret, as many characters as asked.
        text.SetSelStart(text.SelStart());
        text.SetSelLength(static_cast<int>(wParam));
        result = text.SelLength();
        TellSelection(window, instance, 0);
        return true;
    case rtcmsg::SelectRestOfLine: {
        const int line = RTC_SelectedLine(window) - 1;
        const int start = text.GetCharFromLine(std::max(line, 0)) + static_cast<int>(wParam);
        text.SetSelStart(start);
        text.SetSelLength(std::max(0, RTC_LineLength(window) - static_cast<int>(wParam)));
        result = text.SelLength();
        TellSelection(window, instance, 0);
        return true;
    }
    case rtcmsg::CopySelectionRtf: {
        auto* record = reinterpret_cast<RtfBuffer*>(lParam);
        if (record && record->buffer && record->size > 0) {
            record->buffer[0] = 0;
            const std::wstring rtf = SelectionRtf(window);
            if (!rtf.empty() && rtf.size() < static_cast<size_t>(record->size))
                wcscpy(record->buffer, rtf.c_str());
        }
        return true;
    }
    case rtcmsg::SelectionRtfLength: result = RTC_CopyRTFLength(window, 1); return true;
    case 3133:
        if (instance.hwnd_toolbar)
            for (HWND child = GetWindow(instance.hwnd_toolbar, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return true;
    case rtcmsg::LoadRtf: {
        // The whole document goes, quietly: the format it ends with is told once, after the load.
        const bool tracking = instance.track_format;
        instance.track_format = false;
        text.CallMethod(L"ResetContents", nullptr, 0, nullptr);
        const std::wstring rtf = FromAnsi(ToAnsi(OrEmpty(reinterpret_cast<const wchar_t*>(lParam))));
        text.LoadFromMemory(rtf, 5, 0);
        ScanDocumentFields(instance, true);
        instance.track_format = tracking;
        HandleEvent(window, instance, event::FormatChanged, 0);
        return true;
    }
    case rtcmsg::SetPageWidth: {
        const bool tracking = instance.track_format;
        instance.track_format = false;
        text.PutInt(L"PageWidth", static_cast<int>(lParam), VT_I4);
        instance.track_format = tracking;
        return true;
    }
    case rtcmsg::CopyPartRtf:
        if (lParam) {
            const std::wstring rtf = PartRtf(window, instance);
            wcscpy(reinterpret_cast<wchar_t*>(lParam), rtf.c_str());
        }
        return true;
    case rtcmsg::PartRtfLength: {
        const std::wstring rtf = PartRtf(window, instance);
        result = rtf.empty() ? 0 : static_cast<LRESULT>(rtf.size() + 1);
        return true;
    }
    case rtcmsg::InsertRtf: result = RTC_PasteRTF(window, reinterpret_cast<const wchar_t*>(lParam), 16, 1); return true;
    default: return false;
    }
}

} // namespace kz::rtc
