// The Master/Detail Relationship dialog: the detail's rows follow the master's current row, related either by a
// foreign key of a detail table to a master table, or by up to four pairs of columns.

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/formpainter/dialogs.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/scripts.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/item_list.h"
#include "kz/shell/help.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/formpainter/exported_dialog.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/formpainter_resources.h"
#include "painters/formpainter/relation.h"
#include "painters/formpainter/script_compile.h"
#include "painters/surface/surface_context.h"
#include "support/handles.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

using namespace form;
namespace ftext = form::text;

// The combo boxes of the rows are reached as FirstFrom + row and FirstTo + row, so the dialog
// template needs this many consecutive ids on each side.
constexpr int kRows = 4;
constexpr UINT kHelpTopic = 56;

struct ObjectColumn {
    std::wstring name;   // in the object
    std::wstring dbName; // table.column
    std::wstring type;
    std::wstring Table() const
    {
        // Cuts at the last dot, so an owner stays with the table: "dbo.emp.id" gives "dbo.emp". A
        // name without a dot has no table and gives an empty text.
        return dbName.substr(0, dbName.rfind(L'.') == std::wstring::npos ? 0 : dbName.rfind(L'.'));
    }
    // When there is no dot, npos + 1 wraps to 0 and the whole name is returned.
    std::wstring Bare() const { return dbName.substr(dbName.rfind(L'.') + 1); }
};

// Asks the control for its columns one at a time, by numbers that count from 1. A count that is
// not a number reads as 0 and gives an empty list.
std::vector<ObjectColumn> ColumnsOf(HWND control)
{
    std::vector<ObjectColumn> columns;
    const int count = _wtoi(RavelinDescribe(control, L"ravelin.column.count").c_str());
    for (int i = 1; i <= count; ++i) {
        const std::wstring id = L"#" + std::to_wstring(i);
        ObjectColumn column{RavelinDescribe(control, id + L".name"), RavelinDescribe(control, id + L".dbname"),
                            RavelinDescribe(control, id + L".type")};
        // Columns without a usable database name are left out, so a position in the result need
        // not be the column's number in the control.
        if (!column.dbName.empty() && column.dbName[0] != L'?')
            columns.push_back(std::move(column));
    }
    return columns;
}

// The distinct tables in order of first appearance, compared without regard to case and kept in
// the first spelling met.
std::vector<std::wstring> TablesOf(const std::vector<ObjectColumn>& columns)
{
    std::vector<std::wstring> tables;
    for (const ObjectColumn& column : columns) {
        const std::wstring table = column.Table();
        if (!table.empty()
            && std::ranges::none_of(tables, [&](const std::wstring& t) { return EqualsNoCase(t, table); }))
            tables.push_back(table);
    }
    return tables;
}

// Turns a foreign key's column position, counted from 1, into a name by walking the table's column
// list. A position outside the list gives an empty text, which PairsOfKey takes as a missing
// column.
std::wstring ColumnNameAt(const db::tagDBTableInfo& table, int position)
{
    auto* list = static_cast<ItemList*>(table.columnList);
    int at = 1;
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list), ++at) {
        if (at == position)
            return OrEmpty(static_cast<const db::tagDBColumnInfo*>(item)->name);
    }
    return {};
}

RavelinType RavelinTypeOf(ArgumentType type)
{
    switch (type) {
    case ArgumentType::Number: return RavelinType::Number;
    case ArgumentType::Date: return RavelinType::Date;
    case ArgumentType::DateTime: return RavelinType::DateTime;
    case ArgumentType::Time: return RavelinType::Time;
    // Every argument type without a case of its own is passed as a string.
    default: return RavelinType::String;
    }
}

// A column of a detail table, as the "To" lists show it: by its name alone when the detail reads one table, else
// after its table's name as the detail's columns write it.
struct DetailColumn {
    std::wstring table;
    std::wstring column;
    std::wstring shown;
};

// The column after its table, if any.
std::wstring_view BareName(std::wstring_view name)
{
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring_view::npos ? name : name.substr(dot + 1);
}

// A kept relation names the detail column as it was shown; earlier forms kept it after its table.
bool SameDetailColumn(std::wstring_view kept, std::wstring_view column)
{
    // The second test lets a kept "emp.dept_id" match a column now shown as plain "dept_id", and
    // the other way round.
    return EqualsNoCase(kept, column) || EqualsNoCase(BareName(kept), BareName(column));
}

// A key of the list: the foreign key of a detail table that refers to a master table.
struct KeyChoice {
    std::wstring master;
    std::wstring detail;
    // Both pointers lead into the table information found by shr_DbTableFind and are read again
    // when the pairs are built, so that information must stay in place while the dialog is open.
    const db::tagDBForeignKeyInfo* key;
    const db::tagDBTableInfo* detailTable;
};

// Offers two ways to relate that exclude each other: a key selected in the list, or rows of combo
// boxes. OnInit fills both sources and shows the kept relation, OnCommand keeps the two sides from
// being set together, and ChosenPairs turns whichever is in use into the same list of pairs for
// Relate. The painter and the two objects are held by reference and must outlive the dialog.
class MasterDetailDialog : public KZDialog {
public:
    MasterDetailDialog(CKZWS_FormPainter& painter, CDS_Object& master, CDS_Object& detail)
        : KZDialog(painter.Context(), ThisModule(), dlg::MasterDetail),
          m_painter(painter),
          m_master(master),
          m_detail(detail)
    {
        SetOwner(painter.windows.painter);
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return TRUE;
        case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default: return FALSE;
        }
    }

private:
    db::tagDBRequest* Transaction() const { return static_cast<db::tagDBRequest*>(m_painter.Context()->transaction); }

    void OnInit()
    {
        const WaitCursor wait;
        ShowStatus(m_painter.Context(), micro::Plain, ftext::LoadingTables);
        m_masterColumns = ColumnsOf(m_master.ControlWindow());
        // This must be set before the detail columns and the keys are loaded: the number of tables
        // decides whether a detail column is named with its table.
        m_detailTables = TablesOf(ColumnsOf(m_detail.ControlWindow()));
        ShowStatus(m_painter.Context(), micro::Plain, ftext::LoadingColumns);
        LoadDetailColumns();
        for (const std::wstring& master : TablesOf(m_masterColumns)) {
            for (const std::wstring& detail : m_detailTables)
                AddKeys(master, detail);
        }
        ShowReady(m_painter.Context());
        // OK stays off until a key is selected or a row is filled in.
        EnableItem(IDOK, false);
        if (m_keys.empty())
            EnableItem(ctl::Keys, false);
        // The relation is stored as text in the master's tag property, where Relate writes it.
        const std::vector<RelationPair> kept = ParseRelationText(m_master.StringProperty(name::Tag));
        // A master without a relation starts on the first key. A kept relation is looked for among
        // the keys, and if none fits, the rows are opened instead; they are also opened when there
        // is neither a relation nor a key.
        if (kept.empty() && !m_keys.empty()) {
            SendItem(ctl::Keys, LB_SETCURSEL, 0);
            EnableItem(IDOK, true);
        } else if (!SelectKeptKey(kept)) {
            ShowRows();
            ShowKeptRows(kept);
        }
        // Centred last, because ShowRows may have changed the window's height.
        KZ_UtilDlgBoxCenter(nullptr, Window());
    }

    // Every column of the detail's tables, those that the detail does not show too.
    void LoadDetailColumns()
    {
        for (const std::wstring& table : m_detailTables) {
            const db::tagDBTableInfo* info = db::shr_DbTableFind(Transaction(), table.c_str());
            if (!info)
                continue;
            auto* list = static_cast<ItemList*>(info->columnList);
            for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
                const std::wstring column = OrEmpty(static_cast<const db::tagDBColumnInfo*>(item)->name);
                m_detailColumns.push_back({table, column, m_detailTables.size() > 1 ? table + L"." + column : column});
            }
        }
    }

    // The relationship that the master has is shown as it was made: its key when every pair of one is kept.
    bool SelectKeptKey(const std::vector<RelationPair>& kept)
    {
        if (kept.empty())
            return false;
        const LRESULT count = SendItem(ctl::Keys, LB_GETCOUNT);
        for (LRESULT at = 0; at < count; ++at) {
            const auto index = static_cast<size_t>(SendItem(ctl::Keys, LB_GETITEMDATA, static_cast<WPARAM>(at)));
            const std::vector<RelationPair> pairs = PairsOfKey(m_keys[index]);
            // The test for an empty list matters: all_of is true for no pairs, so a key that
            // cannot be resolved would otherwise be selected as a match.
            const bool all = !pairs.empty() && std::ranges::all_of(pairs, [&](const RelationPair& pair) {
                return std::ranges::any_of(kept, [&](const RelationPair& k) {
                    return EqualsNoCase(k.masterColumn, pair.masterColumn)
                           && SameDetailColumn(k.detailColumn, pair.detailColumn);
                });
            });
            if (all) {
                SendItem(ctl::Keys, LB_SETCURSEL, static_cast<WPARAM>(at));
                EnableItem(IDOK, true);
                return true;
            }
        }
        return false;
    }

    // Otherwise row by row, as far as the columns are still there.
    void ShowKeptRows(const std::vector<RelationPair>& kept)
    {
        for (int row = 0; row < kRows && static_cast<size_t>(row) < kept.size(); ++row) {
            const RelationPair& pair = kept[static_cast<size_t>(row)];
            const auto master = std::ranges::find_if(
                m_masterColumns, [&](const ObjectColumn& c) { return EqualsNoCase(c.name, pair.masterColumn); });
            const auto detail = std::ranges::find_if(m_detailColumns, [&](const DetailColumn& c) {
                return EqualsNoCase(c.shown, pair.detailColumn)
                       || EqualsNoCase(c.table + L"." + c.column, pair.detailColumn);
            });
            // A pair is shown whole or not at all; its row then stays at the "none" entry and the
            // later pairs keep their own rows.
            if (master == m_masterColumns.end() || detail == m_detailColumns.end())
                continue;
            // The relation keeps the column's name in the object, while the list holds bare column
            // names, so the found column is translated before it is selected.
            SelectExact(ctl::FirstFrom + row, master->Bare());
            SelectExact(ctl::FirstTo + row, detail->shown);
        }
        UpdateOk();
    }

    void SelectExact(int id, const std::wstring& text)
    {
        const LRESULT at = SendItem(id, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Entry 0 is the "none" entry and a failed search gives a negative result; neither changes
        // the selection.
        if (at > 0)
            SendItem(id, CB_SETCURSEL, static_cast<WPARAM>(at));
    }

    // Called for each pair of a master table and a detail table; adds the foreign keys that lead
    // from the second to the first.
    void AddKeys(const std::wstring& master, const std::wstring& detail)
    {
        // A key refers to the master table's primary key, which the master must have.
        const db::tagDBTableInfo* masterTable = db::shr_DbTableFind(Transaction(), master.c_str());
        const db::tagDBTableInfo* table = db::shr_DbTableFind(Transaction(), detail.c_str());
        if (!masterTable || !masterTable->primaryKey || !table)
            return;
        auto* keys = static_cast<ItemList*>(table->foreignKeys);
        for (void* item = shr_ListFirst(keys); item; item = shr_ListNext(keys)) {
            const auto* key = static_cast<const db::tagDBForeignKeyInfo*>(item);
            if (!EqualsNoCase(key->referencedTable, master))
                continue;
            const std::wstring text = master + L" -> " + detail;
            // The list shows tables, not key names, so of several keys between the same two tables
            // the first one found is listed.
            if (SendItem(ctl::Keys, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()))
                >= 0)
                continue;
            const LRESULT at = SendItem(ctl::Keys, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            // The item data is the key's index in m_keys, which makes the order of the list box
            // irrelevant. It is taken before the push_back, when the size is still the index of
            // the coming entry.
            SendItem(ctl::Keys, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(m_keys.size()));
            m_keys.push_back({master, detail, key, table});
        }
    }

    void ShowRows()
    {
        // Filled combo boxes mean that the rows are already open, so a second call would only add
        // every entry twice.
        if (SendItem(ctl::FirstFrom, CB_GETCOUNT) > 0)
            return;
        RECT dialog;
        GetWindowRect(Window(), &dialog);
        RECT last;
        GetWindowRect(Item(ctl::FirstTo + kRows - 1), &last);
        // The window grows to half an icon's height below the last row: with its top at 100, the
        // last box ending at 420 and icons 32 high, the new height is 336.
        SetWindowPos(Window(), nullptr, 0, 0, dialog.right - dialog.left,
                     last.bottom - dialog.top + GetSystemMetrics(SM_CYICON) / 2, SWP_NOMOVE | SWP_NOZORDER);
        // Posted so that it passes through the message loop, where a dialog turns Tab into a
        // change of focus; a sent message would go straight to the button. It is handled after
        // this method returns, when the combo boxes are enabled.
        PostMessageW(Item(IDOK), WM_KEYDOWN, VK_TAB, 0);
        const std::wstring none = LoadText(ftext::NoColumn);
        for (int row = 0; row < kRows; ++row) {
            const HWND from = Item(ctl::FirstFrom + row);
            const HWND to = Item(ctl::FirstTo + row);
            EnableWindow(from, TRUE);
            EnableWindow(to, TRUE);
            // The "none" entry has to be added first: the other methods take index 0 for no choice
            // and test for an index above 0.
            SendMessageW(from, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.c_str()));
            SendMessageW(to, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.c_str()));
            for (const ObjectColumn& column : m_masterColumns)
                SendMessageW(from, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(column.Bare().c_str()));
            for (const DetailColumn& column : m_detailColumns)
                SendMessageW(to, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(column.shown.c_str()));
            SendMessageW(from, CB_SETCURSEL, 0, 0);
            SendMessageW(to, CB_SETCURSEL, 0, 0);
        }
        EnableItem(ctl::More, false);
        SendItem(ctl::Keys, LB_SETCURSEL, static_cast<WPARAM>(-1));
        // No row is set yet, so this selects the first key again if there is one. ShowKeptRows
        // calls it once more after filling rows, which clears the key.
        UpdateOk();
    }

    std::wstring ComboText(int id) const
    {
        const LRESULT at = SendItem(id, CB_GETCURSEL);
        if (at < 0)
            return {};
        // One character more than the text length, for the terminator that CB_GETLBTEXT writes;
        // the resize below takes it off again.
        std::wstring text(static_cast<size_t>(SendItem(id, CB_GETLBTEXTLEN, static_cast<WPARAM>(at))) + 1, L'\0');
        SendItem(id, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
        text.resize(wcslen(text.c_str()));
        return text;
    }

    // Looks at the master side alone. An unopened combo box has no selection and gives a negative
    // index, so this also works before ShowRows.
    bool RowIsSet(int row) const { return SendItem(ctl::FirstFrom + row, CB_GETCURSEL) > 0; }

    void UpdateOk()
    {
        bool anyRow = false;
        for (int row = 0; row < kRows; ++row)
            anyRow = anyRow || RowIsSet(row);
        // A filled row takes precedence over the list: the key is deselected, which is what makes
        // ChosenPairs read the rows.
        if (anyRow) {
            SendItem(ctl::Keys, LB_SETCURSEL, static_cast<WPARAM>(-1));
            EnableItem(IDOK, true);
            return;
        }
        // Without pairs the relationship is a key's: the first one unless another is chosen.
        if (SendItem(ctl::Keys, LB_GETCURSEL) < 0)
            SendItem(ctl::Keys, LB_SETCURSEL, 0);
        EnableItem(IDOK, SendItem(ctl::Keys, LB_GETCOUNT) > 0);
    }

    // A column chosen on one side of a row picks the column of the same name on the other side, or else the first
    // one; "(None)" on one side clears the other.
    void Follow(int changed, int other)
    {
        if (SendItem(changed, CB_GETCURSEL) <= 0) {
            // Setting a selection from code sends no CBN_SELCHANGE, so changing the other side
            // does not call Follow again.
            SendItem(other, CB_SETCURSEL, 0);
        } else if (SendItem(other, CB_GETCURSEL) <= 0) {
            // A side that already has a column is left as it is; only one still at "none" is
            // filled in. When no entry of the same name is found, entry 1, the first real column,
            // is taken.
            const LRESULT same =
                SendItem(other, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(ComboText(changed).c_str()));
            SendItem(other, CB_SETCURSEL, static_cast<WPARAM>(same > 0 ? same : 1));
        }
    }

    // Pairs the key's referenced column names with its own column positions, index by index: a
    // referenced "dept_id" and position 3 join the master's dept_id with the third column of the
    // detail table.
    std::vector<RelationPair> PairsOfKey(const KeyChoice& choice) const
    {
        std::vector<RelationPair> pairs;
        for (int j = 0; j < choice.key->keyCount; ++j) {
            const std::wstring masterKey =
                choice.key->referencedColumns ? OrEmpty(choice.key->referencedColumns[j]) : L"";
            const std::wstring detailColumn = ColumnNameAt(*choice.detailTable, choice.key->columns[j]);
            const auto master = std::ranges::find_if(m_masterColumns, [&](const ObjectColumn& column) {
                return EqualsNoCase(column.Table(), choice.master) && EqualsNoCase(column.Bare(), masterKey);
            });
            // One unresolved column voids the whole key, since relating by part of a key would let
            // through detail rows that belong to other master rows.
            if (master == m_masterColumns.end() || detailColumn.empty())
                return {};
            // Named after its table only where the detail reads more than one, which could share the name.
            pairs.push_back({master->name,
                             m_detailTables.size() > 1 ? choice.detail + L"." + detailColumn : detailColumn,
                             ArgumentTypeOf(master->type), IsDecimalType(master->type)});
        }
        return pairs;
    }

    std::vector<RelationPair> PairsOfRows() const
    {
        std::vector<RelationPair> pairs;
        for (int row = 0; row < kRows; ++row) {
            // Rows need not be filled without gaps: the first and third rows alone give two pairs.
            // A row with a choice on one side only is passed over.
            if (!RowIsSet(row) || SendItem(ctl::FirstTo + row, CB_GETCURSEL) <= 0)
                continue;
            const std::wstring from = ComboText(ctl::FirstFrom + row);
            const std::wstring to = ComboText(ctl::FirstTo + row);
            const auto master = std::ranges::find_if(
                m_masterColumns, [&](const ObjectColumn& c) { return EqualsNoCase(c.Bare(), from); });
            const bool listed =
                std::ranges::any_of(m_detailColumns, [&](const DetailColumn& c) { return EqualsNoCase(c.shown, to); });
            if (master != m_masterColumns.end() && listed)
                pairs.push_back({master->name, to, ArgumentTypeOf(master->type), IsDecimalType(master->type)});
        }
        return pairs;
    }

    std::vector<RelationPair> ChosenPairs() const
    {
        const LRESULT at = SendItem(ctl::Keys, LB_GETCURSEL);
        if (at >= 0) {
            const auto index = static_cast<size_t>(SendItem(ctl::Keys, LB_GETITEMDATA, static_cast<WPARAM>(at)));
            // If the item data cannot be read, the negative result becomes a very large index, and
            // the comparison turns it into an empty list that Relate refuses.
            return index < m_keys.size() ? PairsOfKey(m_keys[index]) : std::vector<RelationPair>{};
        }
        return PairsOfRows();
    }

    // The script, the detail's data source and the relation text change together, or none of them does.
    void Apply()
    {
        const WaitCursor wait;
        ShowStatus(m_painter.Context(), micro::Plain, ftext::Relating);
        // On failure the dialog stays open with its choices, so the user can pick other columns;
        // the status line is reset in both cases.
        const bool applied = Relate(ChosenPairs());
        ShowReady(m_painter.Context());
        if (applied)
            EndDialog(Window(), IDOK);
    }

    // The steps that can fail come first: compiling the script, generating the syntax and applying
    // the table. The script's source text and the relation are written once all three have
    // succeeded.
    bool Relate(const std::vector<RelationPair>& pairs)
    {
        tagThis* context = m_painter.Context();
        const std::wstring caption = WindowText(Window());
        if (pairs.empty())
            return Refuse(caption);
        const std::wstring script = RowFocusScript(m_master.m_szName, m_detail.m_szName, pairs);
        const ScriptIndex index = CompileGenerated(context, m_master.m_hClass, script).value_or(kNoScript);
        if (index == kNoScript)
            return Refuse(caption);

        const HWND detail = m_detail.ControlWindow();
        const std::wstring select = DetailSelect(RavelinDescribe(detail, L"ravelin.table.select"), pairs);
        // Filled completely before the arguments are built, because they hold pointers into these
        // strings; a later push_back could move the strings and leave the pointers dangling.
        std::vector<std::wstring> names;
        for (const RelationPair& pair : pairs)
            names.push_back(ArgumentName(pair));
        std::vector<RavelinArgument> arguments;
        for (size_t i = 0; i < pairs.size(); ++i)
            arguments.push_back({names[i].c_str(), RavelinTypeOf(pairs[i].type), nullptr});
        wchar_t style[2048] = L"";
        const bool grid = (m_painter.RecordOf(&m_detail)->kind & kind::Grid) != 0;
        rvp_GetStyleSpec(context, static_cast<int>(grid ? RavelinStyle::Grid : RavelinStyle::Freeform), style, 2048);
        const std::wstring spec = AddStyleOptions(style, L"table_qualify_names=yes");
        wchar_t error[512] = L"";
        wchar_t* source = rve_SyntaxFromSelect(context->heap, Transaction(), select.c_str(), arguments.data(),
                                               static_cast<int>(arguments.size()), spec.c_str(), error, 512);
        if (!source) {
            MessageBoxW(GetActiveWindow(), error, LoadText(ftext::SetDetailError).c_str(), MB_OK);
            return false;
        }
        // Copied out before the source is released to the heap it came from. Only the table
        // statement goes to the detail, so its laid out objects are not replaced by generated
        // ones.
        const std::wstring table = StatementOf(source, L"table");
        rve_FreeSyntax(context->heap, source);
        // The detail is drawn again once its new table stands and it is set up for it.
        SendMessageW(detail, WM_SETREDRAW, FALSE, 0);
        const bool applied = ApplyModify(detail, table, Window());
        if (applied)
            m_painter.SetupControl(detail, m_painter.RecordOf(&m_detail)->kind);
        // Drawing is turned on again before the result is checked, or a refused table would leave
        // the detail unable to paint. Nothing was painted in the meantime, so the whole window is
        // invalidated.
        SendMessageW(detail, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(detail, nullptr, TRUE);
        if (!applied)
            return false;
        vm_ScriptSetSource(context->session, m_master.m_hClass, index, script.c_str());
        m_master.SetStringProperty(name::Tag, RelationText(pairs));
        // Both objects have changed: the master has a new script and relation text, the detail a
        // new table.
        m_painter.MarkModified(m_master);
        m_painter.MarkModified(m_detail);
        return true;
    }

    // Always returns false, so that Relate can show the message and give up in one statement;
    // having no pairs and failing to compile get the same message.
    bool Refuse(const std::wstring& caption) const
    {
        _KZ_UtilMsgBox(m_painter.Context(), Window(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION, ThisModule(),
                       ftext::NoRelation);
        return false;
    }

    static std::wstring WindowText(HWND window)
    {
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        // GetWindowTextW returns the length without the terminator, so the resize drops the extra
        // character reserved for it.
        text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    INT_PTR OnCommand(int id, UINT code)
    {
        if (id == IDOK) {
            Apply();
        } else if (id == IDCANCEL) {
            EndDialog(Window(), IDCANCEL);
        } else if (id == ctl::Help) {
            KZ_HelpForDialogEx(m_painter.Context(), kHelpTopic);
        } else if (id == ctl::More) {
            ShowRows();
        } else if (id == ctl::Keys && code == LBN_SELCHANGE) {
            // Choosing a key sets every row back to "none", the counterpart of UpdateOk
            // deselecting the key. The count is 0 until the rows are opened, and then there is
            // nothing to reset.
            for (int row = 0; row < kRows && SendItem(ctl::FirstFrom, CB_GETCOUNT) > 0; ++row) {
                SendItem(ctl::FirstFrom + row, CB_SETCURSEL, 0);
                SendItem(ctl::FirstTo + row, CB_SETCURSEL, 0);
            }
            EnableItem(IDOK, SendItem(ctl::Keys, LB_GETCURSEL) >= 0);
        } else if (id == ctl::Keys && code == LBN_DBLCLK) {
            // Posted, so the list box finishes handling the double click before Apply runs and
            // perhaps closes the dialog.
            PostMessageW(Window(), WM_COMMAND, IDOK, 0);
        } else if (id >= ctl::FirstFrom && id < ctl::FirstFrom + kRows && code == CBN_SELCHANGE) {
            // The distance from the first id is the row: FirstFrom + 1 belongs with FirstTo + 1.
            Follow(id, ctl::FirstTo + (id - ctl::FirstFrom));
            UpdateOk();
        } else if (id >= ctl::FirstTo && id < ctl::FirstTo + kRows && code == CBN_SELCHANGE) {
            Follow(id, ctl::FirstFrom + (id - ctl::FirstTo));
        } else {
            return FALSE;
        }
        return TRUE;
    }

    CKZWS_FormPainter& m_painter;
    CDS_Object& m_master;
    CDS_Object& m_detail;
    std::vector<ObjectColumn> m_masterColumns;
    std::vector<DetailColumn> m_detailColumns;
    // Fixed once OnInit has read it; its size is consulted again when pairs are built, so changing
    // it later would make the names differ from those in the lists.
    std::vector<std::wstring> m_detailTables;
    // The list box stores indexes into this vector, so entries may be added at the end but not
    // removed or reordered.
    std::vector<KeyChoice> m_keys;
};

} // namespace

// Returns both objects or two null pointers, never one of them, so callers need to test only the
// first.
std::pair<CDS_Object*, CDS_Object*> CKZWS_FormPainter::MasterAndDetail()
{
    CDS_Object* master = LastFormControl(kind::Master);
    CDS_Object* detail = LastFormControl(kind::Detail);
    if (!master || !detail || !RecordOf(master)->hasContent || !RecordOf(detail)->hasContent)
        return {};
    return {master, detail};
}

// Run with the form painter's surface context as the parameter; it ends at once when the form has no master and
// detail with content.
INT_PTR CALLBACK PF_StyleJoinProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunExportedDialog(dialog, message, wParam, lParam, [](CKZWS_FormPainter& painter) {
        const auto [master, detail] = painter.MasterAndDetail();
        // A null dialog is how the factory reports that there is nothing to relate.
        return std::unique_ptr<KZDialog>(master ? new MasterDetailDialog(painter, *master, *detail) : nullptr);
    });
}

void CKZWS_FormPainter::RelateMasterAndDetail()
{
    if (!MasterAndDetail().first)
        return;
    // The cast to the base class comes before the conversion to a number: an LPARAM carries no
    // type, and the base part of the painter may lie at another address than the painter itself.
    shr_DialogBoxParam(ThisModule(), dlg::MasterDetail, windows.painter, PF_StyleJoinProc,
                       reinterpret_cast<LPARAM>(static_cast<SurfaceContext*>(this)));
}

} // namespace kz
