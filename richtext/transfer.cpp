// Whole documents and RTF fragments in and out of a rich text window.

#include "richtext/exports_internal.h"
#include "richtext/resource.h"
#include "richtext/text_file.h"
#include "support/encoding.h"
#include "support/text.h"

#include "kz/shared/memory.h"
#include "support/handles.h"

using namespace kz;
using namespace kz::rtc;

namespace {

// The name must have at least one character before the extension: "a.docx" has six characters and
// passes, ".docx" has five and does not. Case does not matter.
bool IsDocx(const wchar_t* file)
{
    const std::wstring_view name = OrEmpty(file);
    return name.size() >= 6 && EndsWithNoCase(name, L".docx");
}

// The control's format for a document type, for files and for memory, in and out.
int ControlFormat(int type, const wchar_t* file)
{
    // Type 8 is the one case that looks at the file: "a.docx" gives 13, another name 9. A type
    // without a format of its own, such as 4 or 6, gives -1, which callers must test for before
    // they hand the number to the control.
    switch (type) {
    case 1:
    case 2: return 1;
    case 3: return 5;
    case 5: return 6;
    case 7: return 4;
    case 8: return IsDocx(file) ? 13 : 9;
    case 9: return 10;
    case 10: return 11;
    case 11: return 12;
    default: return -1;
    }
}

// Reads a global block of the control's as text: wide for format 6, else ANSI.
std::wstring BlockText(HGLOBAL block, int format)
{
    // The block stays the caller's to free; this function locks it just long enough to copy the
    // text out.
    if (!block)
        return {};
    // GlobalSize may round up, and the block need not end in a NUL, so the length is cut at the
    // first NUL or at the block's end, whichever comes first. A block of 10 bytes in format 6 is
    // read as at most 5 characters.
    const SIZE_T size = GlobalSize(block);
    const void* data = GlobalLock(block);
    std::wstring text;
    if (data && format == 6)
        text.assign(static_cast<const wchar_t*>(data),
                    wcsnlen(static_cast<const wchar_t*>(data), size / sizeof(wchar_t)));
    else if (data)
        text =
            FromAnsi(std::string_view(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), size)));
    GlobalUnlock(block);
    return text;
}

// Copies an HTML file without the table cells that its author hid; false when there is nothing to take out or the
// file is not in the code page (the caller then loads it as it is).
bool DropHiddenCells(const std::wstring& source, const std::wstring& target)
{
    CTextFileRead reader(source);
    if (!reader.IsOpen() || reader.Encoding() != TextEncoding::Ansi)
        return false;
    std::wstring html;
    if (!reader.ReadAll(html, L"\r\n") || html.find(L"visibility:hidden;") == std::wstring::npos)
        return false;
    std::wstring kept;
    // Everything before pending is either copied to kept or dropped; the text from pending on is
    // still to be decided.
    size_t pending = 0;
    size_t cell = html.find(L"<TD");
    while (cell != std::wstring::npos) {
        const size_t close = html.find(L'>', cell);
        if (close == std::wstring::npos)
            break;
        const size_t hidden = html.find(L"visibility:hidden;", cell);
        // The style must stand inside the cell's own opening tag. One found beyond the closing
        // bracket belongs to something later and leaves this cell in.
        if (hidden != std::wstring::npos && hidden < close) {
            const size_t end = html.find(L"</TD>", cell);
            // A hidden cell with no end tag cannot be cut out, so the whole attempt ends and the
            // caller loads the source unchanged.
            if (end == std::wstring::npos)
                return false;
            // Copies what stands before the cell and skips past its end tag, which is five
            // characters long. In a<TD style=visibility:hidden;>x</TD>b the cell starts at 1 and
            // its end tag at 31, so "a" is kept and pending becomes 36, the "b".
            kept.append(html, pending, cell - pending);
            pending = end + 5;
            cell = html.find(L"<TD", pending);
        } else {
            cell = html.find(L"<TD", close);
        }
    }
    kept.append(html, pending);
    CTextFileWrite writer(target, TextEncoding::Ansi);
    // The text reaches the target when Close succeeds, so all three steps must hold before the
    // caller may load the target in place of the source.
    return writer.IsOpen() && writer.Write(kept) && writer.Close();
}

// The document types the control reads itself; the others come in as text.
bool ControlReads(int type)
{
    return type == 3 || type == 7 || type == 8 || type == 9 || type == 10;
}

// The record of a window that is to take a document from source; null when it cannot, after the display-only
// warning where that is why.
tagRTCInstance* Receiving(HWND window, const wchar_t* source)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !source)
        return nullptr;
    // An EditMode other than 0 marks a window the user may not change, so no document is let in
    // and the caller returns its error.
    if (TextOf(*instance).GetShort(L"EditMode", 0) != 0) {
        ShowWarning(window, IDS_RTC_DISPLAY_ONLY);
        return nullptr;
    }
    return instance;
}

// Works on the values of the load just done, so it must follow the load directly. A negative value
// means no margin to take: the control keeps the one it has. The print margins are then read back
// from the control, so they match the page in either case.
void TakeDocumentMargins(tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    // The numbers run left, top, right, bottom from 2 to 5, not in the order in which they are
    // read here.
    const int left = text.GetLoadSaveInt(2), right = text.GetLoadSaveInt(4);
    const int top = text.GetLoadSaveInt(3), bottom = text.GetLoadSaveInt(5);
    if (left >= 0)
        text.PutInt(L"PageMarginL", left, VT_I4);
    if (right >= 0)
        text.PutInt(L"PageMarginR", right, VT_I4);
    if (top >= 0)
        text.PutInt(L"PageMarginT", top, VT_I4);
    if (bottom >= 0)
        text.PutInt(L"PageMarginB", bottom, VT_I4);
    // The control counts in twips, the print settings in the window's unit: 1440 twips become 1000
    // when the unit is 1000.
    instance.print.marginLeft = ToUnits(instance, text.GetInt(L"PageMarginL", 0));
    instance.print.marginRight = ToUnits(instance, text.GetInt(L"PageMarginR", 0));
    instance.print.marginTop = ToUnits(instance, text.GetInt(L"PageMarginT", 0));
    instance.print.marginBottom = ToUnits(instance, text.GetInt(L"PageMarginB", 0));
}

// Switches a transparent view to page view for the length of a call.
class ViewModeGuard {
public:
    explicit ViewModeGuard(CKZTxText& text) : m_text(text), m_transparent(text.GetShort(L"ViewMode", -1) == 4)
    {
        if (m_transparent)
            text.PutInt(L"ViewMode", 2, VT_I2);
    }
    // Runs on each way out of the call, so a load that fails early also gets its transparent view
    // back.
    ~ViewModeGuard()
    {
        if (m_transparent)
            m_text.PutInt(L"ViewMode", 4, VT_I2);
    }

private:
    CKZTxText& m_text;
    bool m_transparent;
};

// Reads the setting for visible input fields and sets the same value again, so that fields which
// have just come in take it too.
void Reapply(HWND window)
{
    int visible = 0;
    RTC_Attr_InputFieldsVisible(window, &visible, 0);
    RTC_Attr_InputFieldsVisible(window, &visible, 1);
}

} // namespace

// Gives the RTF through the buffer but returns the length of the plain text, so the result does
// not tell how much room the RTF needs. The buffer may be null; otherwise it must hold the RTF and
// its NUL, as no size is passed.
int RTC_CopyRTF(HWND window, wchar_t* buffer, int selection)
{
    if (buffer)
        buffer[0] = 0;
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    if (selection && text.SelLength() == 0)
        return 0;
    HGLOBAL block = text.SaveToMemory(5, selection != 0);
    std::wstring rtf = BlockText(block, 5);
    if (block)
        GlobalFree(block);
    // Takes off a closing paragraph mark, so that {a\par } becomes {a}. The length test leaves a
    // text alone that consists of nothing but those six characters.
    if (rtf.size() + 1 > 7 && rtf.ends_with(L"\\par }"))
        rtf.replace(rtf.size() - 6, 6, L"}");
    if (buffer)
        wcscpy(buffer, rtf.c_str());
    const wchar_t* plain = text.GetText(selection ? L"SelText" : L"Text");
    return plain ? static_cast<int>(wcslen(plain)) : 0;
}

// Measures the raw block in bytes. That can be more than the text RTC_CopyRTF hands out, which
// ends at the first NUL and loses a closing paragraph mark.
int RTC_CopyRTFLength(HWND window, int selection)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    if (selection && text.SelLength() == 0)
        return 0;
    HGLOBAL block = text.SaveToMemory(5, selection != 0);
    const int size = block ? static_cast<int>(GlobalSize(block)) : 0;
    if (block)
        GlobalFree(block);
    return size;
}

int RTC_PasteRTF(HWND window, const wchar_t* rtf, int part, int insert)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !rtf)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    // A caller that has already locked the drawing keeps its lock: only a lock taken here is
    // released at the end.
    const bool lock = !text.GetBool(L"LockWindowUpdate");
    if (lock)
        text.PutInt(L"LockWindowUpdate", 1, VT_I4);
    // Part 1 is the header, part 2 the footer, and any other number, such as the 16 that OnCreate
    // passes, goes to the main text.
    text.SelectHeaderFooter(part == 1 ? 1 : part == 2 ? 4 : 16, false);
    const std::string ansi = ToAnsi(rtf);
    // The load can fail by its result or by an error noted in the record while it runs. The note
    // is cleared before the load, so an old one does not count, and after it, so the next call
    // does not see it.
    instance->engine_error = 0;
    int result = static_cast<int>(ansi.size()) + 1;
    if (!text.LoadFromMemory(FromAnsi(ansi), 5, insert) || instance->engine_error != 0) {
        result = -1;
        instance->engine_error = 0;
    }
    // Puts the window's stored margins back on the page, whatever the pasted RTF brought with it.
    const tagRTCMargins margins{instance->print.marginLeft, instance->print.marginRight, instance->print.marginTop,
                                instance->print.marginBottom};
    RTC_SetMargins(window, &margins);
    ScanDocumentFields(*instance, false);
    // The fields that came in take the columns of their names.
    if (instance->rv_object) {
        TieFieldsToColumns(*instance);
        RefreshComputedFields(*instance, false);
    }
    int names = text.fieldNamesVisible;
    RTC_Attr_InputFieldNamesVisible(window, &names, 1);
    if (lock)
        text.PutInt(L"LockWindowUpdate", 0, VT_I4);
    return result;
}

int RTC_LoadFromMemory(HWND window, const wchar_t* data, int whole, int type)
{
    tagRTCInstance* instance = Receiving(window, data);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    // A type that the control does not read itself is taken as plain text.
    const int format = ControlReads(type) ? ControlFormat(type, nullptr) : 1;
    if (whole)
        text.PutInt(L"HeaderFooter", 0, VT_I4);
    instance->engine_error = 0;
    // Plain text goes in as the wide text it is: converting it to the code page first lost what that cannot hold.
    const bool wide = format == 1;
    bool loaded = text.LoadFromMemory(wide ? std::wstring(data) : FromAnsi(ToAnsi(data)), wide ? 6 : format, 1);
    if (instance->engine_error != 0) {
        loaded = false;
        instance->engine_error = 0;
    }
    if (whole)
        TakeDocumentMargins(*instance);
    if (!loaded)
        return -1;
    Reapply(window);
    return 1;
}

int RTC_SaveDocument(HWND window, const wchar_t* file, int type)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    if (!file || !*file)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    // The window is asked first when the file already exists; an answer of 1 calls the save off
    // before anything is written.
    if (GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES
        && SendMessageW(window, WM_COMMAND, MAKEWPARAM(kTextControlId, event::FileExists),
                        reinterpret_cast<LPARAM>(file))
               == 1)
        return -1;
    // The main text is selected for the save, and the part that held the input position comes back
    // afterwards, also when the save failed.
    const int part = text.PartAtInput();
    text.HeaderFooterSelect(0);
    // The event record keeps a pointer to this text after the call has returned, so it cannot be a
    // local; it holds until the next save on the same thread.
    static thread_local std::wstring name;
    name = file;
    instance->event_data[0] = reinterpret_cast<intptr_t>(name.c_str());
    int result = 1;
    if (type == 4 || type == 6) {
        HGLOBAL block = text.SaveToMemory(6, false);
        const std::wstring wide = BlockText(block, 6);
        if (block)
            GlobalFree(block);
        CTextFileWrite writer(file, type == 4 ? TextEncoding::Utf8 : TextEncoding::Utf16BE);
        // A missing block still leaves the writer unclosed by hand, and the order matters: Close
        // is what puts the finished file in place.
        if (!block || !writer.IsOpen() || !writer.Write(wide) || !writer.Close())
            result = -1;
    } else {
        const int format = ControlFormat(type, file);
        if (format < 0 || text.Save(file, format) == -1)
            result = -1;
    }
    text.HeaderFooterSelect(part);
    return result;
}

wchar_t* RTC_SaveToMemory(HWND window, int type)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return nullptr;
    CKZTxText& text = instance->text_ctl->text;
    int format = ControlFormat(type, nullptr);
    // Text of types 4 to 6 keeps all its characters: the control gives it as wide text.
    if (type == 4 || type == 5 || type == 6)
        format = 6;
    if (format < 0)
        return nullptr;
    const int part = text.PartAtInput();
    text.HeaderFooterSelect(0);
    HGLOBAL block = text.SaveToMemory(format, false);
    // Comes before the test for a missing block, so that a failed save also restores the input
    // position.
    text.HeaderFooterSelect(part);
    if (!block)
        return nullptr;
    const std::wstring data = BlockText(block, format);
    GlobalFree(block);
    return NewSharedText(data);
}

int RTC_InsertDocument(HWND window, const wchar_t* file, int whole, int type)
{
    tagRTCInstance* instance = Receiving(window, file);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    const ViewModeGuard guard(text);
    int answer = 0;
    // Text files are read here, so that their encoding is recognised and the control gets wide
    // text with uniform line breaks.
    if (!ControlReads(type)) {
        CTextFileRead reader(file);
        if (!reader.IsOpen())
            return -1;
        std::wstring content;
        if (!reader.ReadAll(content, L"\r\n"))
            return -1;
        instance->engine_error = 0;
        answer = text.LoadFromMemory(content, 6, whole ? 0 : 1) && instance->engine_error == 0 ? 0 : -1;
    } else {
        const int format = ControlFormat(type, file);
        if (whole) {
            text.PutInt(L"HeaderFooter", 0, VT_I4);
            text.HeaderFooterSelect(0);
        }
        if (format == 5)
            text.SetLoadSaveFlag(16, true);
        if (whole)
            text.SelectHeaderFooter(0, false);
        if (format == 4) {
            wchar_t folder[MAX_PATH] = {}, filtered[MAX_PATH] = {};
            // GetTempFileNameW creates the file when its number argument is 0, so it must be
            // deleted below even when no filtered copy was written. Without a copy the original is
            // loaded.
            const bool made = GetTempPathW(MAX_PATH, folder) && GetTempFileNameW(folder, L"RTC", 0, filtered);
            answer = text.Load(made && DropHiddenCells(file, filtered) ? filtered : file, 0, format, whole ? 0 : 1);
            if (made)
                DeleteFileW(filtered);
        } else {
            answer = text.Load(file, 0, format, whole ? 0 : 1);
        }
        if (whole)
            TakeDocumentMargins(*instance);
    }
    if (answer == -1)
        return -1;
    // A whole document rebuilds the field table; an insertion scans for what has been added and
    // keeps the rest.
    ScanDocumentFields(*instance, whole != 0);
    if (instance->painter_context) {
        CallPainter(*instance, painter_entry::SetNeedSave);
        if (instance->rv_object)
            ScanRavelinFields(*instance);
    }
    // A whole document starts the field table anew: its fields take the bound control's columns and current row
    // again, or they would show no data until the window is bound once more.
    if (whole && instance->rv_object) {
        TieFieldsToColumns(*instance);
        FillCurrentRow(*instance);
    }
    Reapply(window);
    RefreshComputedFields(*instance, false);
    text.SetFieldCurrent(text.GetShort(L"FieldAtInputPos", 0));
    return 1;
}
