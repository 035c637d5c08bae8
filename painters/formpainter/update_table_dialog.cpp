// Select Update Table: which table of a form control's data source its Update writes to. A table qualifies when it
// has a primary key and every column of it is a column of the object; its columns become the updatable ones, and its
// key columns the key of the rows written.

#include "kz/formpainter/dialogs.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/sql_scanner.h"
#include "kz/ravelin/control.h"
#include "kz/shared/item_list.h"
#include "kz/shell/help.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/formpainter_resources.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

using namespace form;
namespace ftext = form::text;

constexpr UINT kHelpTopic = 53;

struct DataColumn {
    std::wstring name;  // in the object
    std::wstring table; // of its database name
    std::wstring column;
};

std::vector<DataColumn> DataColumnsOf(HWND control)
{
    std::vector<DataColumn> columns;
    const int count = _wtoi(RavelinValue(control, L"ravelin.column.count").c_str());
    for (int i = 1; i <= count; ++i) {
        const std::wstring id = L"#" + std::to_wstring(i);
        const std::wstring dbName = RavelinValue(control, id + L".dbname");
        const size_t dot = dbName.rfind(L'.');
        if (dot != std::wstring::npos && dot > 0)
            columns.push_back({RavelinValue(control, id + L".name"), dbName.substr(0, dot), dbName.substr(dot + 1)});
    }
    return columns;
}

// The names of the table's primary key columns; nothing when the table is unknown.
std::optional<std::vector<std::wstring>> KeyColumns(db::tagDBRequest* transaction, const std::wstring& table)
{
    const db::tagDBTableInfo* info = transaction ? db::shr_DbTableFind(transaction, table.c_str()) : nullptr;
    if (!info)
        return std::nullopt;
    std::vector<std::wstring> names;
    if (!info->primaryKey)
        return names;
    auto* list = static_cast<ItemList*>(info->columnList);
    for (int k = 0; k < info->primaryKey->keyCount && k < db::kKeyColumns; ++k) {
        int at = 1;
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list), ++at) {
            if (at == info->primaryKey->columns[k])
                names.push_back(OrEmpty(static_cast<const db::tagDBColumnInfo*>(item)->name));
        }
    }
    return names;
}

struct UpdateTableState {
    CKZWS_FormPainter* painter = nullptr;
    CDS_Object* control = nullptr;
};

UpdateTableState* StateOf(HWND dialog)
{
    return reinterpret_cast<UpdateTableState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// The tables of the control's SELECT; when it cannot be read, those that its columns come from.
std::vector<std::wstring> TablesOf(HWND control, db::tagDBRequest* transaction)
{
    std::vector<std::wstring> tables;
    const auto add = [&](const std::wstring& table) {
        if (!table.empty()
            && std::ranges::none_of(tables, [&](const std::wstring& t) { return EqualsNoCase(t, table); }))
            tables.push_back(table);
    };
    const std::wstring select = RavelinValue(control, L"ravelin.table.select");
    ItemList* from = nullptr;
    wchar_t* first = nullptr;
    if (transaction && !select.empty() && db::shr_SqlParseTables(transaction, select.c_str(), &from, &first) == 0) {
        for (void* item = shr_ListFirst(from); item; item = shr_ListNext(from))
            add(static_cast<const db::tagPDVFromItem*>(item)->table);
        db::shr_SqlTablesFree(transaction, from);
        shr_MemFree(transaction->heap, first);
    }
    if (tables.empty()) {
        for (const DataColumn& column : DataColumnsOf(control))
            add(column.table);
    }
    return tables;
}

void Start(HWND dialog, UpdateTableState& state)
{
    KZ_UtilDlgBoxCenter(nullptr, dialog);
    const HWND control = state.control->ControlWindow();
    const std::vector<std::wstring> tables =
        TablesOf(control, static_cast<db::tagDBRequest*>(state.painter->Context()->transaction));
    const HWND list = GetDlgItem(dialog, ctl::UpdateTables);
    for (const std::wstring& table : tables)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(table.c_str()));
    const std::wstring current = RavelinValue(control, L"ravelin.table.updatetable");
    const LRESULT at = current.empty() ? LB_ERR
                                       : SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(current.c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

void Confirm(HWND dialog, UpdateTableState& state)
{
    const HWND list = GetDlgItem(dialog, ctl::UpdateTables);
    const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (at < 0)
        return;
    std::wstring table(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0)) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(table.data()));
    table.resize(wcslen(table.c_str()));
    tagThis* context = state.painter->Context();
    bool done = false;
    {
        const WaitCursor wait;
        ShowStatus(context, micro::Plain, ftext::SettingUpdateTable);
        done = state.painter->SetUpdateTable(*state.control, table, dialog);
        ShowReady(context);
    }
    if (done)
        EndDialog(dialog, IDOK);
}

} // namespace

// The whole change is one statement: the engine takes all of it or none. Columns of the other tables stop being
// updated, so that a changed choice does not leave them written as well.
bool CKZWS_FormPainter::SetUpdateTable(CDS_Object& formControl, const std::wstring& table, HWND owner)
{
    const HWND control = formControl.ControlWindow();
    const auto keys = KeyColumns(static_cast<db::tagDBRequest*>(context->transaction), table);
    const std::vector<DataColumn> columns = DataColumnsOf(control);
    const auto present = [&](const std::wstring& key) {
        return std::ranges::any_of(
            columns, [&](const DataColumn& c) { return EqualsNoCase(c.table, table) && EqualsNoCase(c.column, key); });
    };
    // Rows of a table without a key cannot be told apart, so that an update could write to more than the row meant.
    if (!keys || keys->empty() || !std::ranges::all_of(*keys, present)) {
        // Said in the words of the window that asked: the dialog's caption.
        if (owner)
            _KZ_UtilMsgBox(context, owner, WindowText(owner).c_str(), MB_OK | MB_ICONSTOP, ThisModule(),
                           ftext::TableNotUpdatable);
        return false;
    }
    // A column that the control shows is in the tab order when it is of the update table (one that had no place
    // gets ten times its number), and out of it when it is of another table.
    const std::vector<std::wstring> shown = InnerObjectNames(control);
    const auto isShown = [&](const std::wstring& name) {
        return std::ranges::any_of(shown, [&](const std::wstring& object) { return EqualsNoCase(object, name); });
    };
    std::wstring statement;
    for (const DataColumn& column : columns) {
        const wchar_t* name = column.name.c_str();
        if (!EqualsNoCase(column.table, table)) {
            statement += Format(L"%s.key=no %s.update=no ", name, name);
            if (isShown(column.name))
                statement += Format(L"%s.tabsequence=0 ", name);
            continue;
        }
        const bool key =
            std::ranges::any_of(*keys, [&](const std::wstring& k) { return EqualsNoCase(k, column.column); });
        // A column of the update table keeps a key that was given it by hand.
        if (key)
            statement += Format(L"%s.key=yes ", name);
        statement += Format(L"%s.update=yes ", name);
        if (isShown(column.name) && _wtoi(RavelinDescribe(control, column.name + L".tabsequence").c_str()) == 0)
            statement += Format(L"%s.tabsequence=%i ", name, 10 * rve_ColumnNumber(control, name));
    }
    statement += L"ravelin.table.updatewhere=1 ravelin.table.updatekeyinplace=no ravelin.table.updatetable=\""
                 + QuoteForModify(table) + L"\"";
    const std::wstring before = SourceOf(control);
    if (!ApplyModify(control, statement, owner))
        return false;
    MarkModified(formControl);
    if (owner)
        RecordEdit(formControl, before, kz::text::UndoPropertyChange);
    return true;
}

// Run with the form painter's surface as the parameter; it works on the painter's current form control.
INT_PTR CALLBACK PF_DlgUpdateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const auto* surface = reinterpret_cast<SurfaceContext*>(lParam);
        auto* painter = surface ? dynamic_cast<CKZWS_FormPainter*>(surface->painter) : nullptr;
        CDS_Object* control = painter ? painter->CurrentFormControl() : nullptr;
        const FormRecord* record = control ? painter->RecordOf(control) : nullptr;
        if (!record || !record->hasContent || !control->ControlWindow()) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        auto* state = new UpdateTableState{painter, control};
        SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
        Start(dialog, *state);
        return TRUE;
    }
    UpdateTableState* state = StateOf(dialog);
    if (message == WM_DESTROY) {
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        delete state;
        return FALSE;
    }
    if (!state || message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: Confirm(dialog, *state); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case ctl::Help: KZ_HelpForDialogEx(state->painter->Context(), kHelpTopic); return TRUE;
    case ctl::UpdateTables:
        if (HIWORD(wParam) == LBN_DBLCLK)
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    default: return FALSE;
    }
}

} // namespace kz
