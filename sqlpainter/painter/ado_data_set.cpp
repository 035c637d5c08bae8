// The wizard page that picks one table of a data set and describes its columns for the wizard: for each column its
// name, type, size and scale, "K," for a column of the primary key, and a tab written as backslash and "t".

#include "kz/shared/data_sets.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/resources.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kz {

namespace {

// Size in characters of the reason buffer. Run uses the same length when it copies into the
// caller's buffer, so a caller that passes one must give room for 256 characters.
constexpr size_t kErrorTextLength = 256;
constexpr UINT kHelpTopic = 186;
// Name of the window property that ties the dialog to its painter; WM_INITDIALOG sets it, each
// later message reads it and WM_DESTROY removes it.
constexpr wchar_t kPainterProperty[] = L"ADOTAB";
constexpr size_t kCaptionNameLength = 60;
constexpr wchar_t kCancelled[] = L"cancel";
constexpr RECT kPicturePlace{10, 10, 140, 280};

// Takes ownership of the string: the text is copied by its stored length and the BSTR freed, so
// the caller must not use or free it afterwards. Null gives an empty string.
std::wstring Taken(BSTR text)
{
    std::wstring copy = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return copy;
}

// Lives for one call of PDVADO_Create; it never makes a painter window.
class CPDV_ADOPainter {
public:
    CPDV_ADOPainter(tagThis* context, HWND owner, const wchar_t* dataSetName)
        : m_context(context),
          m_owner(owner),
          m_dataSetName(dataSetName ? dataSetName : L""),
          m_picture(static_cast<HBITMAP>(
              LoadImageW(ThisModule(), MAKEINTRESOURCEW(PDV_BITMAP_DATA_SET), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)))
    {
    }

    // LoadImageW without LR_SHARED gives a bitmap that belongs to this object, so it is deleted
    // here. It is null when loading failed, and the page then works without a picture.
    ~CPDV_ADOPainter()
    {
        if (m_picture)
            DeleteObject(m_picture);
    }

    // The description, or null with the reason in `errorText`.
    wchar_t* Run(const wchar_t* source, wchar_t* errorText);

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Fill(HWND dialog);
    void Paint(HWND dialog) const;
    bool Describe(HWND dialog);
    void ReleaseTable();

    tagThis* m_context;
    HWND m_owner;
    std::wstring m_dataSetName;
    HBITMAP m_picture;
    ComPtr<DSI_ADOConnection> m_connection;
    ComPtr<DSI_ADOSchema> m_schema;
    ComPtr<DSI_ADOTable> m_table;
    ComPtr<DSI_ADOKey> m_keys;
    // Tells an answer from none, which m_result alone cannot: a table without columns gives an
    // empty description that is still returned as text, while Back leaves this false and Run
    // returns null.
    bool m_hasResult = false;
    std::wstring m_result;
    std::vector<std::wstring> m_keyNames;
    wchar_t m_errorText[kErrorTextLength] = {};
};

// The outcome of the dialog is read from m_hasResult and m_result, not from the dialog's return
// value. A returned text is allocated on the context's heap; without a context the answer is null.
wchar_t* CPDV_ADOPainter::Run(const wchar_t* source, wchar_t* errorText)
{
    if (FAILED(shr_AdoConnect(source, m_dataSetName.c_str(), m_errorText, &m_connection)) || !m_connection) {
        // The connection's own message has precedence; the general one only fills an empty buffer.
        if (!m_errorText[0])
            CopyText(m_errorText, LoadText(PDV_TEXT_DATA_SET_CONNECT_FAILED));
    } else if (FAILED(m_connection->GetSchema(&m_schema))) {
        CopyText(m_errorText, LoadText(PDV_TEXT_DATA_SET_NO_SCHEMA));
    }
    // A missing schema does not keep the dialog from opening: the list is then empty and OK starts
    // disabled.
    if (m_connection) {
        shr_DialogBoxParam(ThisModule(), PDV_DIALOG_DATA_SET_TABLE, m_owner, DialogProc, AsParam(this));
        // Released from the inside out: keys and table, then schema, then connection, all before
        // shr_AdoDone. The members' destructors would run only after that call, too late for this
        // order.
        ReleaseTable();
        m_schema.Reset();
        m_connection.Reset();
        shr_AdoDone();
    }
    if (m_hasResult && m_context)
        return shr_StrDup(m_context->heap, m_result.c_str());
    // The reason reaches the caller only when no text does: a Next without a choice, then Cancel, answers "cancel".
    if (m_errorText[0] && errorText)
        CopyText(errorText, kErrorTextLength, m_errorText);
    return nullptr;
}

void CPDV_ADOPainter::ReleaseTable()
{
    m_keys.Reset();
    m_table.Reset();
}

// Prepares the caption, the list and the OK button. A data set with exactly one table has it
// chosen at once, so OK is enabled from the start.
void CPDV_ADOPainter::Fill(HWND dialog)
{
    std::wstring shown = m_dataSetName;
    // The end of a long name is kept: one of 75 characters is shown as "..." and its last 60.
    if (shown.size() > kCaptionNameLength)
        shown = L"..." + shown.substr(shown.size() - kCaptionNameLength);
    SetWindowTextW(dialog, (LoadText(PDV_TEXT_DATA_SET_CAPTION) + shown).c_str());
    const HWND list = GetDlgItem(dialog, PDV_DATA_SET_LIST);
    int count = 0;
    if (m_schema)
        m_schema->TableCount(&count);
    for (int number = 1; number <= count; ++number) {
        BSTR name = nullptr;
        m_schema->TableName(number, &name);
        // The list box answers with the index where it put the name, which in a sorted list need
        // not be the last, so the number is attached at that index. The temporary text lives until
        // the synchronous call returns.
        const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, AsParam(Taken(name).c_str()));
        SendMessageW(list, LB_SETITEMDATA, at, number);
    }
    if (count == 1)
        SendMessageW(list, LB_SETCURSEL, 0, 0);
    EnableWindow(GetDlgItem(dialog, IDOK), count == 1);
}

void CPDV_ADOPainter::Paint(HWND dialog) const
{
    if (!m_picture)
        return;
    BITMAP size{};
    GetObjectW(m_picture, sizeof size, &size);
    const WindowDC screen(dialog);
    const UniqueDC source(CreateCompatibleDC(screen));
    const HGDIOBJ old = SelectObject(source.get(), m_picture);
    SetStretchBltMode(screen, COLORONCOLOR);
    StretchBlt(screen, kPicturePlace.left, kPicturePlace.top, kPicturePlace.right - kPicturePlace.left,
               kPicturePlace.bottom - kPicturePlace.top, source.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    // The bitmap has to leave the memory DC before the destructor can delete it, as GDI does not
    // delete a bitmap that is still selected.
    SelectObject(source.get(), old);
}

// Writes the chosen table's column description; false, with the reason kept, when nothing is chosen.
bool CPDV_ADOPainter::Describe(HWND dialog)
{
    // May run several times in one dialog, as a failed attempt leaves it open, so everything kept
    // from the previous attempt is dropped first.
    ReleaseTable();
    m_result.clear();
    m_keyNames.clear();
    m_hasResult = false;
    m_errorText[0] = 0;
    const HWND list = GetDlgItem(dialog, PDV_DATA_SET_LIST);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR
        || FAILED(m_connection->GetTable(ListBoxText(list, static_cast<int>(selected)).c_str(), &m_table))) {
        CopyText(m_errorText, LoadText(PDV_TEXT_DATA_SET_NO_TABLE));
        return false;
    }
    ComPtr<DSI_ADOColumnTypes> types;
    // When the table does not offer this interface, `types` stays null and each column is
    // described as "char" with size and scale 0.
    m_table.As(&types);
    int columns = 0;
    m_table->ColumnCount(&columns);

    std::vector<int> keyColumns;
    if (columns > 0) {
        int keyCount = 0;
        // Any answer but S_OK, S_FALSE included, counts as no primary key; the table's first key,
        // if it has one, then marks the "K," columns instead.
        if (m_table->PrimaryKey(&m_keys) != S_OK && SUCCEEDED(m_table->KeyCount(&keyCount)) && keyCount > 0)
            m_table->Key(1, &m_keys);
        int keyColumnCount = 0;
        if (m_keys)
            m_keys->ColumnCount(&keyColumnCount);
        for (int number = 1; number <= keyColumnCount; ++number) {
            int column = 0;
            BSTR name = nullptr;
            m_keys->ColumnNumber(number, &column);
            m_keys->ColumnName(number, &name);
            keyColumns.push_back(column);
            m_keyNames.push_back(Taken(name));
        }
    }
    for (int column = 1; column <= columns; ++column) {
        BSTR name = nullptr;
        m_table->ColumnName(column, &name);
        BSTR typeName = nullptr;
        std::wstring type = types && types->TypeName(column, &typeName) == S_OK ? Taken(typeName) : L"";
        if (type.empty())
            type = L"char";
        int length = 0, precision = 0, scale = 0;
        if (types)
            types->Size(column, &length, &precision, &scale);
        // The length comes first and the precision stands in when it is 0: a column "price" of
        // type "decimal" with length 0, precision 10 and scale 2 gives "price,decimal,10,2,".
        m_result += Taken(name) + L"," + type + L"," + std::to_wstring(length ? length : precision) + L","
                    + std::to_wstring(scale) + L",";
        if (std::find(keyColumns.begin(), keyColumns.end(), column) != keyColumns.end())
            m_result += L"K,";
        m_result += L"\\t";
    }
    m_table.Reset();
    m_hasResult = true;
    return true;
}

INT_PTR CALLBACK CPDV_ADOPainter::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* painter = static_cast<CPDV_ADOPainter*>(GetPropW(dialog, kPainterProperty));
    switch (message) {
    case WM_INITDIALOG:
        painter = FromParam<CPDV_ADOPainter>(lParam);
        SetPropW(dialog, kPainterProperty, painter);
        painter->Fill(dialog);
        SetFocus(GetDlgItem(dialog, PDV_DATA_SET_LIST));
        // FALSE keeps the focus just set on the list; TRUE would let the dialog manager move it to
        // the default control.
        return FALSE;
    case WM_PAINT:
        // The dialog paints itself first; the picture goes over it.
        DefWindowProcW(dialog, message, wParam, lParam);
        painter->Paint(dialog);
        return TRUE;
    case WM_DESTROY: RemovePropW(dialog, kPainterProperty); return FALSE;
    case WM_COMMAND:
        if (!painter)
            return FALSE;
        switch (LOWORD(wParam)) {
        case PDV_DATA_SET_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
            else if (HIWORD(wParam) == LBN_DBLCLK && painter->Describe(dialog))
                EndDialog(dialog, IDOK);
            return TRUE;
        case IDOK:
            if (painter->Describe(dialog))
                EndDialog(dialog, IDOK);
            return TRUE;
        // Back ends without an answer, so Run returns null, whereas Cancel leaves the text
        // "cancel" as its result.
        case PDV_DATA_SET_BACK:
            painter->m_result.clear();
            painter->m_hasResult = false;
            painter->m_schema.Reset();
            EndDialog(dialog, 0);
            return TRUE;
        case IDCANCEL:
            painter->m_result = kCancelled;
            painter->m_hasResult = true;
            painter->m_schema.Reset();
            EndDialog(dialog, 0);
            return TRUE;
        case PDV_DATA_SET_HELP: KZ_HelpForDialogEx(painter->m_context, kHelpTopic); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

} // namespace

KZ_API wchar_t* PDVADO_Create(tagThis* context, HWND owner, int, const wchar_t* dataSetName,
                              const wchar_t* dataSetSource, wchar_t* errorText)
{
    // The dialog is modal, so this local object outlives each message that reaches it through the
    // window property.
    CPDV_ADOPainter painter(context, owner, dataSetName);
    return painter.Run(dataSetSource, errorText);
}

} // namespace kz
