#include "sqlpainter/dialogs/alias_dialog.h"
#include "kz/database/site.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "sqlpainter/dialogs/row_scroll.h"
#include "sqlpainter/dialogs/run_dialog.h"
#include "sqlpainter/model/aliases.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/texts.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

#include <cwctype>
#include <vector>

namespace kz {

namespace {

constexpr int kRows = 4;
constexpr UINT kViewHelp = 175;
constexpr UINT kAliasHelp = 176;
constexpr UINT kAliasesHelp = 177;
constexpr wchar_t kDialogProperty[] = L"KZ.AliasesDialog";

// A name proposed for an expression: its letters and digits, everything else an underscore, trimmed.
std::wstring Proposal(const wchar_t* expression)
{
    std::wstring proposal(PDV_Trim(expression));
    for (wchar_t& c : proposal) {
        if (!(c < 128 && iswalnum(c)))
            c = L'_';
    }
    const size_t first = proposal.find_first_not_of(L'_');
    if (first == std::wstring::npos)
        return {};
    return proposal.substr(first, proposal.find_last_not_of(L'_') - first + 1);
}

void Warn(HWND owner, UINT id, tagPDVContext* context)
{
    PDV_MessageBox(owner, id, nullptr, MB_OK | MB_ICONWARNING, context);
}

class AliasDialog : public KZDialog {
public:
    AliasDialog(tagPDVContext* context, tagPDVColumn* column)
        : KZDialog(context->shellContext, ThisModule(), PDV_DIALOG_ALIAS), m_painter(context), m_column(column)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return FALSE;
        case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default: return FALSE;
        }
    }

private:
    void OnInit()
    {
        const bool computed = (m_column->flags & column_flag::Computed) != 0;
        if (computed) {
            SetItemText(PDV_ALIAS_LABEL, LoadText(PDV_ALIAS_LABEL));
            ShowItem(PDV_ALIAS_COLUMN, false);
            SetItemText(PDV_ALIAS_EDIT, m_column->alias ? m_column->alias : Proposal(m_column->name));
        } else {
            SetItemText(PDV_ALIAS_COLUMN, PDV_ColumnRefName(m_column, m_painter));
        }
        if (m_painter->dbMaxNameLength > 0)
            SendItem(PDV_ALIAS_EDIT, EM_LIMITTEXT, static_cast<WPARAM>(m_painter->dbMaxNameLength));
        EnableItem(IDOK, !ItemText(PDV_ALIAS_EDIT).empty());
        KZ_UtilDlgBoxCenter(nullptr, m_window);
        FocusItem(PDV_ALIAS_EDIT);
    }

    INT_PTR OnCommand(int id, int notification)
    {
        switch (id) {
        case PDV_ALIAS_EDIT:
            if (notification == EN_CHANGE)
                EnableItem(IDOK, !ItemText(PDV_ALIAS_EDIT).empty());
            return TRUE;
        case IDOK: OnOk(); return TRUE;
        case IDCANCEL: EndDialog(m_window, IDCANCEL); return TRUE;
        case PDV_ARG_HELP:
            KZ_HelpForDialogEx(m_context, m_painter->statementKind == stmt::View ? kViewHelp : kAliasHelp);
            return TRUE;
        default: return FALSE;
        }
    }

    void OnOk()
    {
        std::wstring name = ItemText(PDV_ALIAS_EDIT);
        while (!name.empty() && name.back() == L' ')
            name.pop_back();
        if (!PDV_CheckName(m_window, name.c_str(), true, m_painter)) {
            FocusItem(PDV_ALIAS_EDIT);
            return;
        }
        tagPDVStatement* statement = m_painter->statement;
        const bool own = m_column->alias && name == m_column->alias;
        if (!own && PDV_NameFind(statement->columnNames, name.c_str())) {
            Warn(m_window, PDV_TEXT_ALIAS_EXISTS, m_painter);
            FocusItem(PDV_ALIAS_EDIT);
            return;
        }
        if (!own) {
            PDV_DropColumnAlias(m_column, m_painter);
            PDV_NameAdd(&statement->columnNames, name.c_str(), m_painter->heap);
            m_column->alias = PDV_HeapText(m_painter, name);
        }
        EndDialog(m_window, IDOK);
    }

    tagPDVContext* m_painter;
    tagPDVColumn* m_column;
};

class AliasesDialog : public KZDialog {
public:
    explicit AliasesDialog(tagPDVContext* context)
        : KZDialog(context->shellContext, ThisModule(), PDV_DIALOG_ALIASES), m_painter(context)
    {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->statement->selection))
            m_rows.push_back({column, column->alias ? column->alias : L""});
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CTLCOLORSTATIC: return RowColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_INITDIALOG:
            m_painter->aliasCancelDown = 0;
            m_painter->aliasValidating = 0;
            WatchCancel();
            for (int row = 0; row < kRows; ++row) {
                if (m_painter->dbMaxNameLength > 0)
                    SendItem(Edit(row), EM_LIMITTEXT, static_cast<WPARAM>(m_painter->dbMaxNameLength));
            }
            ShowRows();
            KZ_UtilDlgBoxCenter(nullptr, m_window);
            FocusItem(Edit(0));
            return FALSE;
        case WM_VSCROLL: OnScroll(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
        case PDV_MSG_ALIAS_REFUSED: OnRefused(HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return TRUE;
        case WM_SYSCOMMAND:
            // Closing from the system menu leaves a bad alias without a word, as Cancel does.
            if ((wParam & 0xFFF0) == SC_CLOSE)
                m_painter->aliasCancelDown = 1;
            return FALSE;
        case WM_DESTROY:
            if (m_cancelProc)
                SetWindowLongPtrW(Item(IDCANCEL), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_cancelProc));
            RemovePropW(Item(IDCANCEL), kDialogProperty);
            return FALSE;
        default: return FALSE;
        }
    }

private:
    struct Row {
        tagPDVColumn* column;
        std::wstring alias;
    };

    static int Frame(int row) { return PDV_ALIASES_ROW_FIRST + 3 * row; }
    static int Label(int row) { return Frame(row) + 1; }
    static int Edit(int row) { return Frame(row) + 2; }
    int Count() const { return static_cast<int>(m_rows.size()); }

    void ShowRows()
    {
        m_top = PDV_ShowRowScroll(Item(PDV_ALIASES_SCROLL), Count(), kRows, m_top);
        for (int row = 0; row < kRows; ++row) {
            const int index = m_top + row;
            const bool shown = index < Count();
            for (int id : {Frame(row), Label(row), Edit(row)})
                ShowItem(id, shown);
            if (!shown)
                continue;
            SetItemText(Label(row), PDV_ColumnRefName(m_rows[static_cast<size_t>(index)].column, m_painter));
            SetItemText(Edit(row), m_rows[static_cast<size_t>(index)].alias);
        }
    }

    // A mouse press on Cancel comes before the edit it leaves hears of it: a bad alias then goes without a word.
    static LRESULT CALLBACK CancelProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* dialog = static_cast<AliasesDialog*>(GetPropW(button, kDialogProperty));
        if (!dialog)
            return DefWindowProcW(button, message, wParam, lParam);
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            dialog->m_painter->aliasCancelDown = 1;
        return CallWindowProcW(dialog->m_cancelProc, button, message, wParam, lParam);
    }

    void WatchCancel()
    {
        HWND cancel = Item(IDCANCEL);
        SetPropW(cancel, kDialogProperty, this);
        m_cancelProc =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(cancel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CancelProc)));
    }

    // A row's edit into its working alias; false when the name is refused, whose message then comes posted, with
    // the focus back in the edit.
    bool StoreRow(int row)
    {
        if (row < 0 || m_top + row >= Count())
            return true;
        std::wstring alias = ItemText(Edit(row));
        while (!alias.empty() && alias.back() == L' ')
            alias.pop_back();
        Row& entry = m_rows[static_cast<size_t>(m_top + row)];
        if (alias == entry.alias)
            return true;
        UINT refusal = 0;
        if (!PDV_CheckName(m_window, alias.c_str(), false, m_painter)) {
            refusal = PDV_TEXT_INVALID_NAME;
        } else {
            for (const Row& other : m_rows) {
                if (&other != &entry && other.alias == alias)
                    refusal = PDV_TEXT_ALIAS_EXISTS;
            }
        }
        if (refusal) {
            m_painter->aliasValidating = 1;
            PostMessageW(m_window, PDV_MSG_ALIAS_REFUSED, MAKEWPARAM(0, refusal), AsParam(Item(Edit(row))));
            return false;
        }
        entry.alias = alias;
        return true;
    }

    // The visible edits go back into the rows; false when one holds a name that cannot be.
    bool StoreRows()
    {
        if (m_painter->aliasValidating)
            return false;
        for (int row = 0; row < kRows; ++row) {
            if (!StoreRow(row))
                return false;
        }
        return true;
    }

    // An edit left for another control stores itself, unless the way out is Cancel or a refusal is pending.
    void OnEditLeft(int row)
    {
        if (m_painter->aliasCancelDown || m_painter->aliasValidating || GetFocus() == Item(IDCANCEL))
            return;
        StoreRow(row);
    }

    void OnRefused(UINT text, HWND edit)
    {
        SetFocus(edit);
        Warn(m_window, text, m_painter);
        m_painter->aliasCancelDown = 0;
        m_painter->aliasValidating = 0;
    }

    void ScrollTo(int top)
    {
        if (!StoreRows())
            return;
        m_top = top;
        ShowRows();
    }

    void OnScroll(int code, int position)
    {
        switch (code) {
        case SB_LINEUP: ScrollTo(m_top - 1); break;
        case SB_LINEDOWN: ScrollTo(m_top + 1); break;
        case SB_PAGEUP: ScrollTo(m_top - 3); break;
        case SB_PAGEDOWN: ScrollTo(m_top + 3); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollTo(position); break;
        default: break;
        }
    }

    // The row whose edit has the focus stands out in the highlight colours.
    INT_PTR RowColours(HDC dc, HWND control)
    {
        const int id = GetDlgCtrlID(control);
        if (m_focusRow < 0 || (id != Frame(m_focusRow) && id != Label(m_focusRow)))
            return FALSE;
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_HIGHLIGHT));
    }

    void HighlightRow(int row)
    {
        if (row == m_focusRow)
            return;
        for (int r : {m_focusRow, row}) {
            if (r < 0)
                continue;
            for (int id : {Frame(r), Label(r)})
                InvalidateRect(Item(id), nullptr, TRUE);
        }
        m_focusRow = row;
    }

    INT_PTR OnCommand(int id, int notification)
    {
        for (int row = 0; row < kRows; ++row) {
            if (id == Label(row) && notification == STN_CLICKED) {
                FocusItem(Edit(row));
                return TRUE;
            }
            if (id == Edit(row) && (notification == EN_SETFOCUS || notification == EN_KILLFOCUS)) {
                HighlightRow(notification == EN_SETFOCUS ? row : (m_focusRow == row ? -1 : m_focusRow));
                if (notification == EN_KILLFOCUS)
                    OnEditLeft(row);
                return TRUE;
            }
        }
        switch (id) {
        case IDOK:
            if (!StoreRows())
                return TRUE;
            m_painter->aliasCancelDown = 1;
            Apply();
            EndDialog(m_window, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(m_window, IDCANCEL); return TRUE;
        case PDV_ARG_HELP: KZ_HelpForDialogEx(m_context, kAliasesHelp); return TRUE;
        default: return FALSE;
        }
    }

    void Apply()
    {
        tagPDVStatement* statement = m_painter->statement;
        for (Row& row : m_rows)
            PDV_DropColumnAlias(row.column, m_painter);
        for (Row& row : m_rows) {
            if (row.alias.empty())
                continue;
            PDV_NameAdd(&statement->columnNames, row.alias.c_str(), m_painter->heap);
            row.column->alias = PDV_HeapText(m_painter, row.alias);
        }
        m_painter->structureModified = 1;
        if (m_painter->statementKind == stmt::Query && m_painter->titleModified != 1) {
            m_painter->titleModified = 1;
            PDV_Retitle(m_painter);
        }
    }

    tagPDVContext* m_painter;
    std::vector<Row> m_rows;
    int m_top = 0;
    int m_focusRow = -1;
    WNDPROC m_cancelProc = nullptr;
};

} // namespace

bool PDV_CheckName(HWND owner, const wchar_t* name, bool report, tagPDVContext* context)
{
    std::wstring trimmed = name ? name : L"";
    while (!trimmed.empty() && trimmed.back() == L' ')
        trimmed.pop_back();
    BOOL valid = !trimmed.empty();
    if (valid && context->dbSite)
        context->dbSite->CheckName(trimmed.c_str(), FALSE, &valid);
    if (!valid && report)
        Warn(owner, PDV_TEXT_INVALID_NAME, context);
    return valid != FALSE;
}

int PDV_AskColumnAlias(tagPDVColumn* column, tagPDVContext* context)
{
    // Without a painter window nobody can be asked: the column goes without an output name of its own.
    if (!context->painterWindow || context->conversionOnly)
        return 1;
    context->currentColumn = column;
    AliasDialog dialog(context, column);
    return PDV_RunDialogObject(dialog, context->painterWindow, PDV_DIALOG_ALIAS, context) == IDOK ? 1 : 0;
}

bool PDV_EditColumnAliases(HWND owner, tagPDVContext* context)
{
    if (context->activePage)
        SendMessageW(context->activePage, PDV_MSG_COMMIT_EDIT, 0, 0);
    AliasesDialog dialog(context);
    return PDV_RunDialogObject(dialog, owner, PDV_DIALOG_ALIASES, context) == IDOK;
}

} // namespace kz
