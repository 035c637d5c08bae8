#include "sqlpainter/dialogs/argument_dialog.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "sqlpainter/dialogs/row_marker.h"
#include "sqlpainter/dialogs/row_scroll.h"
#include "sqlpainter/dialogs/run_dialog.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/texts.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace kz {

namespace {

constexpr int kRows = 4;
// The dialog takes shorter names than an argument record holds.
constexpr int kNameRoom = 32;
constexpr int kValueRoom = kPDVArgValueLength - 1;
constexpr int kNameRuleLength = 41;
// A global block holding the dialog's state, attached to the dialog while it runs.
constexpr wchar_t kDialogProperty[] = L"PARGDLG";
constexpr wchar_t kPreviousProperty[] = L"KZ.ArgumentKeys";
constexpr UINT kHelpTopic = 178;

struct TypeChoice {
    const wchar_t* text;
    BYTE code;
};

// In the order the lists offer them.
constexpr TypeChoice kTypes[] = {
    {L"Number", arg_type::Number},
    {L"String", arg_type::String},
    {L"Date", arg_type::Date},
    {L"Time", arg_type::Time},
    {L"Datetime", arg_type::Datetime},
    {L"Decimal", arg_type::Decimal},
    {L"Number array", arg_type::NumberList},
    {L"String array", arg_type::StringList},
    {L"Date array", arg_type::DateList},
    {L"Time array", arg_type::TimeList},
    {L"Datetime array", arg_type::DatetimeList},
    {L"Decimal array", arg_type::DecimalList},
};

int PositionBox(int row)
{
    return PDV_ARG_ROW_FIRST + PDV_ARG_ROW_STEP * row;
}
int NumberText(int row)
{
    return PositionBox(row) + 1;
}
int NameEdit(int row)
{
    return PositionBox(row) + 2;
}
int TypeList(int row)
{
    return PositionBox(row) + 3;
}
int ValueEdit(int row)
{
    return PDV_ARG_VALUE_FIRST + row;
}

class ArgumentDialog : public KZDialog {
public:
    ArgumentDialog(tagPDVContext* context, bool valueMode)
        : KZDialog(context->shellContext, ThisModule(), DialogFor(context, valueMode)),
          m_painter(context),
          m_valueMode(valueMode)
    {
        const tagPDVArgList* args = context->retrievalArgs;
        for (int i = 0; args && i < args->count; ++i)
            m_args.push_back(args->args[i]);
        if (m_args.empty())
            m_args.push_back(Empty());
    }

    ~ArgumentDialog() override
    {
        if (m_marker)
            DeleteObject(m_marker);
    }

    ArgumentDialog(const ArgumentDialog&) = delete;
    ArgumentDialog& operator=(const ArgumentDialog&) = delete;

    static UINT DialogFor(const tagPDVContext* context, bool valueMode)
    {
        return valueMode || context->sourceKind == source_kind::Parameters ? PDV_DIALOG_ARGUMENT_VALUES
                                                                           : PDV_DIALOG_ARGUMENTS;
    }

    tagPDVArgList* Result() const
    {
        if (m_args.empty())
            return kPDVNoArguments;
        tagPDVArgList* list = PDV_NewArgList(static_cast<short>(m_args.size() + kPDVArgGrowth), m_painter);
        for (const tagPDVArgument& arg : m_args)
            *PDV_AppendArgument(&list, m_painter) = arg;
        return list;
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return FALSE;
        case WM_DESTROY: Detach(); return FALSE;
        case WM_VSCROLL: OnScroll(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default: return FALSE;
        }
    }

private:
    static tagPDVArgument Empty()
    {
        tagPDVArgument arg{};
        arg.type = arg_type::Number;
        return arg;
    }

    void Attach()
    {
        m_block = GlobalAlloc(GMEM_MOVEABLE, sizeof(ArgumentDialog*));
        if (!m_block)
            return;
        if (auto** slot = static_cast<ArgumentDialog**>(GlobalLock(m_block))) {
            *slot = this;
            GlobalUnlock(m_block);
        }
        SetPropW(m_window, kDialogProperty, m_block);
    }

    void Detach()
    {
        if (!m_block)
            return;
        RemovePropW(m_window, kDialogProperty);
        GlobalFree(m_block);
        m_block = nullptr;
    }

    static ArgumentDialog* FromWindow(HWND dialog)
    {
        const HGLOBAL block = GetPropW(dialog, kDialogProperty);
        auto** slot = block ? static_cast<ArgumentDialog**>(GlobalLock(block)) : nullptr;
        ArgumentDialog* state = slot ? *slot : nullptr;
        if (slot)
            GlobalUnlock(block);
        return state;
    }

    bool ShowsValues() const { return m_valueMode || m_painter->sourceKind == source_kind::Parameters; }
    int Count() const { return static_cast<int>(m_args.size()); }

    void OnInit()
    {
        const int choices = m_painter->sourceKind == source_kind::Parameters ? 2 : static_cast<int>(std::size(kTypes));
        for (int row = 0; row < kRows; ++row) {
            for (int i = 0; i < choices; ++i)
                SendItem(TypeList(row), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kTypes[i].text));
            SendItem(NameEdit(row), EM_LIMITTEXT, kNameRoom);
            SendItem(ValueEdit(row), EM_LIMITTEXT, kValueRoom);
            ShowItem(ValueEdit(row), ShowsValues());
            EnableItem(NameEdit(row), !m_valueMode);
            EnableItem(TypeList(row), !m_valueMode);
        }
        if (m_valueMode) {
            SetItemText(PDV_ARG_VALUE_HEADING, LoadText(PDV_TEXT_VALUE));
            for (int id : {PDV_ARG_ADD, PDV_ARG_INSERT, PDV_ARG_DELETE})
                ShowItem(id, false);
        }
        if (m_painter->conversionOnly && m_painter->sourceKind != source_kind::Normal)
            SetWindowTextW(m_window, LoadText(m_painter->sourceKind == source_kind::Arguments ? PDV_TEXT_ARGUMENTS
                                                                                              : PDV_TEXT_PARAMETERS)
                                         .c_str());
        m_marker = PDV_LoadRowMarker();
        ShowRows();
        KZ_UtilDlgBoxCenter(nullptr, m_window);
        Attach();
        for (int row = 0; row < kRows; ++row) {
            for (int id : {NameEdit(row), TypeList(row), ValueEdit(row)}) {
                HWND control = Item(id);
                SetPropW(control, kPreviousProperty,
                         reinterpret_cast<HANDLE>(
                             SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GridKeyProc))));
            }
        }
        FocusItem(m_valueMode ? ValueEdit(0) : NameEdit(0));
        Mark(0);
    }

    // The controls of a row that take keys, in the order Tab goes through them.
    std::vector<int> RowControls(int row) const
    {
        if (m_valueMode)
            return {ValueEdit(row)};
        std::vector<int> ids{NameEdit(row), TypeList(row)};
        if (m_painter->sourceKind == source_kind::Parameters)
            ids.push_back(ValueEdit(row));
        return ids;
    }

    // Focus on a control of an item, scrolling it into view.
    void FocusAt(int index, size_t part)
    {
        index = std::clamp(index, 0, std::max(Count() - 1, 0));
        if (index < m_top)
            ScrollTo(index);
        else if (index >= m_top + kRows)
            ScrollTo(index - kRows + 1);
        const std::vector<int> ids = RowControls(index - m_top);
        FocusItem(ids[std::min(part, ids.size() - 1)]);
    }

    // Keys in the rows: the arrows and Tab go from row to row, the page keys and Ctrl+Home and Ctrl+End scroll,
    // Ctrl+Insert and Ctrl+Delete insert and delete, Enter and Escape end the dialog. Answers whether it took the key.
    bool OnGridKey(HWND control, WPARAM key)
    {
        const int id = GetDlgCtrlID(control);
        const int row = RowOf(id);
        if (row < 0)
            return false;
        const int index = m_top + row;
        const std::vector<int> ids = RowControls(row);
        const size_t part = static_cast<size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
        const bool withControl = IsKeyDown(VK_CONTROL);
        const bool shift = IsKeyDown(VK_SHIFT);
        switch (key) {
        case VK_UP:
            if (index > 0)
                FocusAt(index - 1, part);
            return true;
        case VK_DOWN:
            if (index + 1 < Count())
                FocusAt(index + 1, part);
            return true;
        case VK_TAB:
            if (!shift) {
                if (part + 1 < ids.size())
                    FocusItem(ids[part + 1]);
                else if (index + 1 < Count())
                    FocusAt(index + 1, 0);
                else
                    FocusItem(IDOK);
            } else if (part > 0) {
                FocusItem(ids[part - 1]);
            } else if (index > 0) {
                FocusAt(index - 1, ids.size());
            } else {
                FocusItem(m_valueMode ? IDCANCEL : PDV_ARG_ADD);
            }
            return true;
        case VK_PRIOR: OnScroll(SB_PAGEUP, 0); return true;
        case VK_NEXT: OnScroll(SB_PAGEDOWN, 0); return true;
        case VK_HOME:
        case VK_END:
            if (!withControl)
                return false;
            OnScroll(key == VK_HOME ? SB_TOP : SB_BOTTOM, 0);
            FocusAt(key == VK_HOME ? 0 : Count() - 1, part);
            return true;
        case VK_INSERT:
        case VK_DELETE:
            if (!withControl || m_valueMode)
                return false;
            if (key == VK_INSERT)
                Add(m_marked);
            else
                Delete();
            return true;
        case VK_RETURN: PostMessageW(m_window, WM_COMMAND, IDOK, 0); return true;
        case VK_ESCAPE: PostMessageW(m_window, WM_COMMAND, IDCANCEL, 0); return true;
        default: return false;
        }
    }

    static LRESULT CALLBACK GridKeyProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const auto previous = reinterpret_cast<WNDPROC>(GetPropW(control, kPreviousProperty));
        ArgumentDialog* dialog = FromWindow(GetParent(control));
        if (message == WM_GETDLGCODE)
            return CallWindowProcW(previous, control, message, wParam, lParam) | DLGC_WANTALLKEYS;
        if (message == WM_KEYDOWN && dialog && dialog->OnGridKey(control, wParam))
            return 0;
        if (message == WM_CHAR && (wParam == L'\t' || wParam == L'\r' || wParam == 27))
            return 0;
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            RemovePropW(control, kPreviousProperty);
        }
        return CallWindowProcW(previous, control, message, wParam, lParam);
    }

    void ShowRows()
    {
        m_top = PDV_ShowRowScroll(Item(PDV_ARG_SCROLL), Count(), kRows, m_top);
        for (int row = 0; row < kRows; ++row) {
            const int index = m_top + row;
            const bool shown = index < Count();
            for (int id : {PositionBox(row), NumberText(row), NameEdit(row), TypeList(row)})
                ShowItem(id, shown);
            ShowItem(ValueEdit(row), shown && ShowsValues());
            if (!shown)
                continue;
            const tagPDVArgument& arg = m_args[static_cast<size_t>(index)];
            SetItemText(NumberText(row), std::to_wstring(index + 1));
            SetItemText(NameEdit(row), arg.name);
            SetItemText(ValueEdit(row), arg.value);
            int choice = -1;
            for (int i = 0; i < static_cast<int>(std::size(kTypes)); ++i) {
                if (kTypes[i].code == arg.type)
                    choice = i;
            }
            SendItem(TypeList(row), CB_SETCURSEL, static_cast<WPARAM>(choice));
        }
    }

    // The visible rows go back into the arguments before anything moves them.
    void StoreRows()
    {
        for (int row = 0; row < kRows; ++row) {
            const int index = m_top + row;
            if (index >= Count())
                break;
            tagPDVArgument& arg = m_args[static_cast<size_t>(index)];
            const std::wstring name = ItemText(NameEdit(row));
            const std::wstring value = ItemText(ValueEdit(row));
            std::wmemset(arg.name, 0, kPDVArgNameLength);
            std::wmemset(arg.value, 0, kPDVArgValueLength);
            name.copy(arg.name, kNameRoom);
            value.copy(arg.value, kValueRoom);
            const LRESULT choice = SendItem(TypeList(row), CB_GETCURSEL);
            if (choice >= 0 && choice < static_cast<LRESULT>(std::size(kTypes)))
                arg.type = kTypes[choice].code;
        }
    }

    void ShowMarker(int row)
    {
        for (int r = 0; r < kRows; ++r)
            PDV_ShowRowMarker(Item(PositionBox(r)), m_marker, r == row);
    }

    void Mark(int row)
    {
        ShowMarker(row);
        m_marked = row >= 0 ? m_top + row : -1;
    }

    // The focus left a row: when it went outside the rows the marker goes. The row stays the one Insert and Delete
    // act on, since pressing either button takes the focus out of the rows first.
    void OnRowLeft()
    {
        const HWND focus = GetFocus();
        if (!focus || GetParent(focus) != m_window || RowOf(GetDlgCtrlID(focus)) < 0)
            ShowMarker(-1);
    }

    int RowOf(int id) const
    {
        for (int row = 0; row < kRows; ++row) {
            if (id == NameEdit(row) || id == TypeList(row) || id == ValueEdit(row))
                return row;
        }
        return -1;
    }

    void ScrollTo(int top)
    {
        StoreRows();
        m_top = top;
        if (m_marked >= 0)
            m_marked = std::clamp(m_marked, m_top, m_top + kRows - 1);
        ShowRows();
        Mark(m_marked >= 0 ? m_marked - m_top : -1);
    }

    void OnScroll(int code, int position)
    {
        switch (code) {
        case SB_LINEUP: ScrollTo(m_top - 1); break;
        case SB_LINEDOWN: ScrollTo(m_top + 1); break;
        case SB_PAGEUP: ScrollTo(m_top - kRows); break;
        case SB_PAGEDOWN: ScrollTo(m_top + kRows); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(Count()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollTo(position); break;
        default: return;
        }
        // After a jump the focus goes to the first row in sight, after the bottom to the last one.
        if (code == SB_PAGEUP || code == SB_PAGEDOWN || code == SB_TOP || code == SB_THUMBPOSITION)
            FocusItem(RowControls(0).front());
        else if (code == SB_BOTTOM)
            FocusItem(RowControls(std::clamp(Count() - m_top, 1, kRows) - 1).front());
    }

    void Add(int at)
    {
        StoreRows();
        const int index = at < 0 ? Count() : at;
        m_args.insert(m_args.begin() + index, Empty());
        m_top = index < m_top || index >= m_top + kRows ? index - kRows + 1 : m_top;
        ShowRows();
        const int row = index - m_top;
        FocusItem(NameEdit(std::clamp(row, 0, kRows - 1)));
        Mark(row);
    }

    void Delete()
    {
        if (m_marked < 0 || m_marked >= Count())
            return;
        StoreRows();
        m_args.erase(m_args.begin() + m_marked);
        ShowRows();
        Mark(m_marked < Count() ? m_marked - m_top : -1);
    }

    bool Validate()
    {
        for (int i = 0; i < Count(); ++i) {
            if (!PDV_IsValidArgName(m_args[static_cast<size_t>(i)].name)) {
                Error(Format(LoadText(PDV_TEXT_ARG_INVALID), i + 1));
                return false;
            }
        }
        for (int i = 1; i < Count(); ++i) {
            for (int j = 0; j < i; ++j) {
                if (PDV_EqualNoCase(m_args[static_cast<size_t>(i)].name, m_args[static_cast<size_t>(j)].name)) {
                    Error(Format(LoadText(PDV_TEXT_ARG_DUPLICATE), i + 1, j + 1));
                    return false;
                }
            }
        }
        return true;
    }

    void Error(const std::wstring& text) const
    {
        wchar_t caption[256] = {};
        GetWindowTextW(m_window, caption, 256);
        MessageBoxW(m_window, text.c_str(), caption, MB_OK | MB_ICONSTOP);
    }

    INT_PTR OnCommand(int id, int notification)
    {
        const int row = RowOf(id);
        if (row >= 0 && (notification == EN_SETFOCUS || notification == CBN_SETFOCUS)) {
            Mark(row);
            return TRUE;
        }
        if (row >= 0 && (notification == EN_KILLFOCUS || notification == CBN_KILLFOCUS)) {
            PostMessageW(m_window, WM_COMMAND, PDV_ARG_UNMARK, 0);
            return TRUE;
        }
        switch (id) {
        case PDV_ARG_UNMARK: OnRowLeft(); return TRUE;
        case PDV_ARG_ADD: Add(-1); return TRUE;
        case PDV_ARG_INSERT: Add(m_marked); return TRUE;
        case PDV_ARG_DELETE: Delete(); return TRUE;
        case PDV_ARG_HELP: KZ_HelpForDialogEx(m_context, kHelpTopic); return TRUE;
        case IDOK:
            StoreRows();
            if (!m_valueMode && !Validate())
                return TRUE;
            if (!m_valueMode) {
                m_painter->structureModified = 1;
                m_painter->argumentsModified = 1;
            }
            Detach();
            EndDialog(m_window, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(m_window, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    }

    tagPDVContext* m_painter;
    bool m_valueMode;
    std::vector<tagPDVArgument> m_args;
    int m_top = 0;
    int m_marked = -1;
    HBITMAP m_marker = nullptr;
    HGLOBAL m_block = nullptr;
};

tagPDVArgList* Run(HWND owner, tagPDVContext* context, bool valueMode)
{
    ArgumentDialog dialog(context, valueMode);
    if (PDV_RunDialogObject(dialog, owner, ArgumentDialog::DialogFor(context, valueMode), context) != IDOK)
        return nullptr;
    return dialog.Result();
}

} // namespace

bool PDV_IsValidArgName(const wchar_t* name)
{
    const std::wstring_view text = name ? name : L"";
    if (text.empty() || text.size() > kNameRuleLength || PDV_EqualNoCase(text, L"column")
        || PDV_EqualNoCase(text, L"ravelin") || !iswalpha(text.front()))
        return false;
    for (wchar_t c : text) {
        if (!iswalnum(c) && c != L'_' && c != L'$')
            return false;
    }
    return true;
}

tagPDVArgList* PDV_EditArguments(HWND owner, tagPDVContext* context)
{
    return Run(owner, context, false);
}

tagPDVArgList* PDV_EditArgumentValues(HWND owner, tagPDVContext* context)
{
    return Run(owner, context, true);
}

} // namespace kz
