// Editing, selection, line and undo exports.

#include "richtext/exports_internal.h"
#include "support/profile.h"
#include "support/text.h"

#include <shellapi.h>

#include <cwctype>

using namespace kz;
using namespace kz::rtc;

namespace {

int TextLength(CKZTxText& text)
{
    const int start = text.SelStart();
    const int length = text.SelLength();
    const int end = text.CaretToEnd();
    text.SetSelStart(start);
    text.SetSelLength(length);
    return end;
}

wchar_t CharacterAt(CKZTxText& text, int position)
{
    text.SetSelStart(position);
    text.SetSelLength(1);
    const wchar_t* selected = text.GetText(L"SelText");
    return selected && *selected ? selected[0] : 0;
}

bool IsWordCharacter(wchar_t c)
{
    return std::iswalnum(c) || c == L'\'' || c == L'_';
}

int LineLength(CKZTxText& text, int line, int total)
{
    const int a = text.GetCharFromLine(line);
    const int b = text.GetCharFromLine(line + 1);
    return a < b ? b - a - 1 : total - a;
}

// Cut or copy of what is selected; the answer is its length.
int ClipSelection(HWND window, short operation)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    const int length = TextOf(*instance).SelLength();
    if (length > 0)
        WithHeldFocus(*instance, [&] { TextOf(*instance).Clip(operation); });
    return length;
}

// Whether a bitmap alone on the clipboard goes in as a picture; read once a process.
bool PasteImageAsCharacter()
{
    static const bool paste =
        !EqualsNoCase(ReadProfileText(L"KZ", L"KZRTC_PasteImageAsChar", L"true").substr(0, 9), L"false");
    return paste;
}

// A bitmap of the clipboard, through a file of its own, as a picture at the caret; false when it cannot be written.
bool PasteBitmap(tagRTCInstance& instance, HWND window)
{
    if (!OpenClipboard(window))
        return false;
    std::string file;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        const SIZE_T size = GlobalSize(data);
        if (const auto* dib = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
            dib && size >= sizeof(BITMAPINFOHEADER)) {
            // The file header in front of the bitmap, its pixels after the header and the colour table.
            DWORD offset = 14 + dib->biSize;
            if (dib->biBitCount <= 8)
                offset += 4 * (dib->biClrUsed ? dib->biClrUsed : (1u << dib->biBitCount));
            else if (dib->biCompression == BI_BITFIELDS && dib->biSize == sizeof(BITMAPINFOHEADER))
                offset += 12;
            BITMAPFILEHEADER header{0x4D42, static_cast<DWORD>(14 + size), 0, 0, offset};
            file.assign(reinterpret_cast<const char*>(&header), 14);
            file.append(reinterpret_cast<const char*>(dib), size);
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    if (file.empty())
        return false;
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"RTC", 0, path))
        return false;
    const HANDLE handle = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool saved = handle != INVALID_HANDLE_VALUE
                       && WriteFile(handle, file.data(), static_cast<DWORD>(file.size()), &written, nullptr)
                       && written == file.size();
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    bool inserted = false;
    if (saved) {
        CKZTxText& text = TextOf(instance);
        CallArguments arguments;
        arguments.Text(path).Int(-1).Int(100, VT_I2).Int(100, VT_I2);
        VARIANT result;
        inserted =
            text.CallMethod(L"ImageInsertAsChar", arguments.Data(), arguments.Count(), &result) && V_I2(&result) > 0;
    }
    DeleteFileW(path);
    return inserted;
}

} // namespace

namespace kz::rtc {

int AbsoluteLine(CKZTxText& text, const int position[3])
{
    if (position[0] <= 1)
        return position[1] - 1;
    const int start = text.SelStart();
    const int length = text.SelLength();
    const int first[3] = {position[0], 1, 0};
    text.WriteInputPosition(first);
    const int line = text.GetLineFromChar(text.SelStart()) + position[1] - 1;
    text.SetSelStart(start);
    text.SetSelLength(length);
    return line;
}

} // namespace kz::rtc

int RTC_Cut(HWND window)
{
    const int result = ClipSelection(window, 1);
    if (tagRTCInstance* instance = WithText(window); instance && instance->rv_bound)
        RefreshComputedFields(*instance, false);
    return result;
}

int RTC_Copy(HWND window)
{
    return ClipSelection(window, 2);
}

int RTC_Paste(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !OpenClipboard(window))
        return -1;
    int result = -1;
    bool textPaste = false;
    bool bitmapOnly = false;
    std::wstring dropped;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            const size_t length = wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t));
            result = static_cast<int>(length - std::count(chars, chars + length, L'\r'));
            GlobalUnlock(data);
        }
        textPaste = true;
    } else if (GetClipboardData(CF_BITMAP)) {
        bitmapOnly = true;
        for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
            if (format != CF_BITMAP && format != CF_DIB && format != CF_DIBV5)
                bitmapOnly = false;
    }
    if (HANDLE data = GetClipboardData(CF_HDROP)) {
        wchar_t name[MAX_PATH] = {};
        if (DragQueryFileW(static_cast<HDROP>(data), 0xFFFFFFFF, nullptr, 0) > 0
            && DragQueryFileW(static_cast<HDROP>(data), 0, name, MAX_PATH))
            dropped = ToUpper(name);
    }
    CloseClipboard();
    WithHeldFocus(*instance, [&] {
        if (textPaste)
            TextOf(*instance).Clip(3);
        else if (dropped.ends_with(L".JPG") || dropped.ends_with(L".JPEG"))
            RTC_InsertPicture(window, dropped.c_str(), 0);
        else if (!bitmapOnly || !PasteImageAsCharacter() || !PasteBitmap(*instance, window))
            SendMessageW(instance->hwnd_text, WM_PASTE, 0, 0);
    });
    // A picture alone on the clipboard answers -1, whatever was done with it.
    if (bitmapOnly)
        result = -1;
    ScanDocumentFields(*instance, false);
    if (instance->rv_bound)
        RefreshComputedFields(*instance, false);
    return result;
}

int RTC_Clear(HWND window, int rows)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    const int start = text.SelStart();
    const int length = text.SelLength();
    if (rows) {
        // Whole table rows inside the selection go first, from the last.
        struct Row {
            int start, length;
        };
        std::vector<Row> found;
        for (int p = start; p < start + length;) {
            text.SetSelStart(p);
            text.SetSelLength(0);
            const int table = text.GetShort(L"TableAtInputPos", 0);
            const int row = text.GetShort(L"TableRowAtInputPos", 0);
            if (!table || !row)
                break;
            const int columns = text.CallShort(L"TableColumns", {}, 0);
            (void)columns;
            VARIANT arguments[3];
            auto cell = [&](const wchar_t* name, int column) {
                for (auto& a : arguments)
                    VariantInit(&a);
                V_VT(&arguments[2]) = VT_I2;
                V_I2(&arguments[2]) = static_cast<SHORT>(table);
                V_VT(&arguments[1]) = VT_I2;
                V_I2(&arguments[1]) = static_cast<SHORT>(row);
                V_VT(&arguments[0]) = VT_I2;
                V_I2(&arguments[0]) = static_cast<SHORT>(column);
                VARIANT value;
                return text.GetPropertyWithArguments(name, &value, arguments, 3) ? V_I4(&value) : 0;
            };
            VARIANT index;
            VariantInit(&index);
            V_VT(&index) = VT_I2;
            V_I2(&index) = static_cast<SHORT>(table);
            VARIANT count;
            const int c = text.GetProperty(L"TableColumns", &count, &index) ? V_I2(&count) : 0;
            const int rowStart = cell(L"TableCellStart", 1);
            const int rowEnd = cell(L"TableCellStart", c) + cell(L"TableCellLength", c);
            if (rowEnd <= start + length && rowStart >= p)
                found.push_back({rowStart, rowEnd - rowStart});
            p = std::max(p + 1, rowEnd + 1);
        }
        int removed = 0;
        for (auto row = found.rbegin(); row != found.rend(); ++row) {
            text.SetSelStart(row->start);
            text.SetSelLength(0);
            text.CallBool(L"TableDeleteLines", {});
            removed += row->length + 1;
        }
        text.SetSelStart(start);
        if (length - removed >= 0)
            text.SetSelLength(length - removed);
    }
    const int field = text.GetShort(L"FieldAtInputPos", -1);
    const int current = text.FieldCurrent();
    if (field > 0) {
        text.SetFieldCurrent(field);
        text.FieldDelete(true);
        text.SetFieldCurrent(current);
    }
    const int deleted = text.SelLength();
    if (deleted > 0)
        WithHeldFocus(*instance, [&] { text.Clip(4); });
    ScanDocumentFields(*instance, true);
    if (instance->rv_bound)
        RefreshComputedFields(*instance, false);
    return rows ? length : std::max(0, deleted);
}

int RTC_InsertPicture(HWND window, const wchar_t* file, int exportFormat)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !file)
        return -1;
    CKZTxText& text = TextOf(*instance);
    instance->engine_error = 0;
    const int object = text.InsertObject(file, -1, 100, 100, text.GetShort(L"ImageDisplayMode", 0));
    if (exportFormat)
        text.PutInt(L"ImageExportFormat", exportFormat, VT_I2);
    RTC_SetCursor(window, instance->pointer_name.c_str());
    if (instance->engine_error == 321)
        return -2;
    return object > 0 ? 1 : -1;
}

int RTC_ReplaceText(HWND window, const wchar_t* replacement)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    const std::wstring value = OrEmpty(replacement);
    const bool format = text.GetBool(L"FormatSelection");
    text.PutInt(L"FormatSelection", 1, VT_I4);
    const wchar_t* name = text.GetText(L"FontName");
    const std::wstring font = name ? name : L"";
    const short size = text.GetShort(L"FontSize", 0);
    const int start = text.SelStart();
    text.PutText(L"SelText", value.c_str());
    if (!value.empty() && !font.empty()) {
        const int end = text.SelStart();
        text.SetSelStart(start);
        text.SetSelLength(static_cast<int>(value.size()));
        text.PutText(L"FontName", font.c_str());
        text.PutInt(L"FontSize", size, VT_I2);
        text.SetSelStart(end);
        text.SetSelLength(0);
    }
    text.PutInt(L"FormatSelection", format, VT_I4);
    RefreshComputedFields(*instance, false);
    return static_cast<int>(value.size());
}

int RTC_ClearAll(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    const int length = text.CaretToEnd();
    text.CallMethod(L"ResetContents", nullptr, 0, nullptr);
    ScanDocumentFields(*instance, true);
    return length;
}

int RTC_SelectTextAll(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    const int length = text.CaretToEnd();
    text.SetSelStart(0);
    text.SetSelLength(length);
    return length;
}

int RTC_SelectTextLine(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    text.SetSelLength(0);
    const int start = text.SelStart();
    const int line = start < 0 ? -1 : text.GetLineFromChar(start);
    const int a = text.GetCharFromLine(line);
    const int length = LineLength(text, line, TextLength(text));
    text.SetSelStart(a);
    text.SetSelLength(length);
    return length;
}

int RTC_SelectTextWord(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    const int n = text.SelLength();
    text.SetSelLength(0);
    int p = text.SelStart() + std::max(0, n);
    if (!IsWordCharacter(CharacterAt(text, p))) {
        text.SetSelStart(p);
        text.SetSelLength(0);
        return -1;
    }
    const int line = text.GetLineFromChar(p);
    const int lineStart = text.GetCharFromLine(line);
    int s = p;
    while (s > lineStart && IsWordCharacter(CharacterAt(text, s - 1)))
        --s;
    int end = text.GetCharFromLine(line + 1);
    if (end <= lineStart)
        end = TextLength(text);
    while (p < end && IsWordCharacter(CharacterAt(text, p)))
        ++p;
    text.SetSelStart(s);
    text.SetSelLength(p - s);
    return p - s;
}

int RTC_SelectText(HWND window, int characters, int lines)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    const int c = text.SelStart();
    const int d = text.CaretToEnd();
    text.SetSelStart(c);
    int l = text.GetLineFromChar(c);
    if (l < 0)
        return 0;
    l += lines;
    int result = d - c;
    const int count = text.CallInt(L"GetLineCount", {}, -1);
    if (l < count) {
        const bool last = l == count - 1;
        if (lines <= 0) {
            if (!last)
                result = text.GetCharFromLine(l + 1) - c;
            result = std::min(result, characters);
        } else {
            const int e = last ? d : text.GetCharFromLine(l + 1);
            const int lineStart = text.GetCharFromLine(l);
            result = lineStart + std::min(e - lineStart, characters) - c;
        }
    }
    text.SetSelLength(result);
    return result;
}

int RTC_SetCursorPosition(HWND window, int column, int line)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    if (column <= 0 || line <= 0)
        return -1;
    CKZTxText& text = TextOf(*instance);
    const int n = text.CallInt(L"GetLineCount", {}, -1);
    line = std::min(line, n);
    text.SetSelLength(0);
    int target;
    if (line < n)
        target = std::min(text.GetCharFromLine(line - 1) + column - 1, text.GetCharFromLine(line) - 1);
    else
        target = text.GetCharFromLine(n - 1) + column - 1;
    text.SetSelStart(target);
    return 1;
}

int RTC_Position(HWND window, int* line1, int* column1, int* line2, int* column2, int mode)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !line1 || !column1 || !line2 || !column2)
        return -1;
    *line1 = *column1 = *line2 = *column2 = 0;
    CKZTxText& text = TextOf(*instance);
    int position[3];
    if (!text.ReadInputPosition(position))
        return -1;
    *line1 = AbsoluteLine(text, position) + 1;
    *column1 = position[2] + 1;
    const int s = text.SelStart();
    const int n = text.SelLength();
    if (mode == 2 || n <= 0)
        return 1;
    const int startLine = text.GetLineFromChar(s);
    const int endLine = text.GetLineFromChar(s + n - 1);
    const int startColumn = s - text.GetCharFromLine(startLine) + 1;
    const int endColumn = s + n - 1 - text.GetCharFromLine(endLine) + 1;
    const bool caretAtStart = *line1 == startLine + 1 && *column1 == startColumn;
    if (caretAtStart) {
        *line1 = endLine + 1, *column1 = endColumn, *line2 = startLine + 1, *column2 = startColumn;
    } else {
        *line1 = startLine + 1, *column1 = startColumn, *line2 = endLine + 1, *column2 = endColumn;
    }
    return 1;
}

int RTC_SelectedLength(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    return instance ? TextOf(*instance).SelLength() : -1;
}

int RTC_SelectedText(HWND window, wchar_t* buffer)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    const wchar_t* selected = TextOf(*instance).GetText(L"SelText");
    if (buffer)
        wcscpy(buffer, selected ? selected : L"");
    return selected ? 0 : -1;
}

int RTC_SelectedStart(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    int s = text.SelStart();
    // With the caret at the selection's start (selected backwards), the column is that of its last character.
    const int startLine = s < 1 ? 0 : text.GetLineFromChar(s);
    const int startColumn = s < 1 ? 0 : s - text.GetCharFromLine(startLine);
    int position[3];
    if (text.ReadInputPosition(position) && AbsoluteLine(text, position) == startLine && position[2] == startColumn)
        s = s + text.SelLength() - 1;
    if (s < 1)
        return 1;
    return std::max(0, s - text.GetCharFromLine(text.GetLineFromChar(s)) + 1);
}

int RTC_SelectedLine(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    int position[3];
    if (!TextOf(*instance).ReadInputPosition(position))
        return -1;
    return AbsoluteLine(TextOf(*instance), position) + 1;
}

int RTC_SelectedColumn(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    int position[3];
    return TextOf(*instance).ReadInputPosition(position) ? position[2] + 1 : -1;
}

int RTC_SelectedPage(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    int position[3];
    return TextOf(*instance).ReadInputPosition(position) ? position[0] : -1;
}

int RTC_TextLine(HWND window, wchar_t* buffer)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    const int length = text.SelLength();
    const int start = text.SelStart();
    int position[3];
    if (!text.ReadInputPosition(position))
        return 0;
    text.SetSelLength(0);
    text.WriteInputPosition(position);
    int line = position[1] - 1;
    if (line < 0)
        return -1;
    if (position[0] > 1)
        line = text.GetLineFromChar(text.SelStart());
    const int a = text.GetCharFromLine(line);
    const int size = LineLength(text, line, TextLength(text));
    text.SetSelStart(a);
    text.SetSelLength(size);
    const wchar_t* selected = text.GetText(L"SelText");
    if (buffer)
        wcscpy(buffer, selected ? selected : L"");
    text.SetSelLength(length);
    text.SetSelStart(start);
    text.SetSelLength(length);
    return size;
}

int RTC_LineCount(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    return instance ? TextOf(*instance).CallInt(L"GetLineCount", {}, -1) : -1;
}

int RTC_LineLength(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    int position[3];
    if (!text.ReadInputPosition(position))
        return 0;
    const int line = AbsoluteLine(text, position);
    if (line < 0)
        return -1;
    return LineLength(text, line, TextLength(text));
}

int RTC_PageCount(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    const int pages = TextOf(*instance).GetInt(L"CurrentPages", -1);
    // Shown for a Ravelin control, the document repeats for each of its rows.
    const HWND ravelin = reinterpret_cast<HWND>(instance->rv_object);
    if (pages > 0 && IsWindow(ravelin))
        return pages * std::max(1, static_cast<int>(SendMessageW(ravelin, 1320, 0, 0)));
    return pages;
}

// The page of the input position; shown for a Ravelin control, counted on over the pages of the rows before.
int RTC_PageNo(HWND window)
{
    const int page = RTC_SelectedPage(window);
    tagRTCInstance* instance = WithText(window);
    if (page < 0 || !instance || !instance->rv_bound || instance->current_row <= 1)
        return page;
    return page + TextOf(*instance).GetInt(L"CurrentPages", 0) * (instance->current_row - 1);
}

int RTC_ShowHeadFoot(HWND window, int show, int header)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = TextOf(*instance);
    if (text.GetShort(L"ViewMode", -1) != 2)
        return -1;
    int target = 0;
    if (show) {
        const int first = header ? 1 : 4;
        if (text.ActivateHeaderFooter(first))
            target = first;
        else if (text.ActivateHeaderFooter(first * 2))
            target = first * 2;
        else
            return 1;
    } else {
        if (!text.ActivateHeaderFooter(0))
            return 1;
        target = 16;
    }
    text.HeaderFooterSelect(0);
    text.HeaderFooterSelect(target);
    return 1;
}

int RTC_UNDOCanUndo(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    return instance ? (TextOf(*instance).GetShort(L"CanUndo", 0) != 0 ? 1 : 0) : -1;
}

int RTC_UNDOUndo(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    return instance ? (TextOf(*instance).CallBool(L"Undo", {}) ? 1 : -1) : -1;
}
