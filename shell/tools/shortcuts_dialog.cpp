#include "kz/shared/dialogs.h"
#include "kz/shell/help.h"
#include "kz/shell/settings.h"
#include "shell/core/sheet.h"
#include "shell/tools/key_capture_edit.h"
#include "shell/tools/recent_lists.h"
#include "shell/tools/shortcuts.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz::tools {
namespace {

constexpr UINT kHelpTopic = 372;
constexpr int kNumberedCommands = 9;

std::wstring LabelOf(std::wstring_view menuText)
{
    std::wstring label;
    menuText = menuText.substr(0, menuText.find(L'\t'));
    for (size_t i = 0; i < menuText.size(); ++i) {
        if (menuText[i] != L'&' || ++i < menuText.size())
            label += menuText[i];
    }
    return label;
}

// Edits copies of the frame's and the active sheet's tables, which take effect at Apply; only a reset shows in the
// menu at once.
class CKeyShortsDlg final : public KZDialog {
public:
    explicit CKeyShortsDlg(tagThis* context)
        : KZDialog(context, ThisModule(), tool_dialog::Shortcuts),
          m_sheet(ActiveSheet(context)),
          m_frameTable(context->sheetBlock->frameAccelerators),
          m_sheetTable(m_sheet ? m_sheet->accelerators : nullptr)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG:
            shr_DlgCenter(m_window);
            m_keys.Subclass(Item(shortcuts_dialog::Keys));
            BuildTree();
            SetFocus(Item(shortcuts_dialog::Tree));
            return FALSE;
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_NOTIFY:
            if (FromParam<NMHDR>(lParam)->code == TVN_SELCHANGEDW)
                ShowSelection();
            return FALSE;
        default: return FALSE;
        }
    }

    void Apply() const
    {
        if (m_sheet) {
            WriteKeyTexts(m_sheet->menu, m_frameTable, m_sheetTable);
            Save(m_sheet, m_sheetTable);
        }
        Save(nullptr, m_frameTable);
        KZ_ShowShortcutsInMenu(m_context, m_context->frameBlock->mainMenu);
        for (const HWND child : MdiChildren(m_context))
            KZ_ShowShortcutsInMenu(m_context, KZ_GetSheetMenu(child));
    }

private:
    void Save(tagSheet* sheet, const ShortcutTable& table) const
    {
        const std::span<const ACCEL> records = table.Records();
        KZ_WriteShortcuts(m_context, ShortcutTableId(sheet), static_cast<int>(records.size()), records.data());
        PutInEffect(m_context, sheet, table);
    }

    struct Leaf {
        HTREEITEM item;
        CommandId command;
        std::wstring label;
    };

    void OnCommand(int id, int notification)
    {
        switch (id) {
        case IDOK: EndDialog(m_window, id); break;
        case IDCANCEL:
            RestoreMenus();
            EndDialog(m_window, id);
            break;
        case shortcuts_dialog::Help: KZ_HelpForDialogEx(m_context, kHelpTopic); break;
        case shortcuts_dialog::Reset: Reset(); break;
        case shortcuts_dialog::Remove: Remove(); break;
        case shortcuts_dialog::Keys:
            if (notification == CKeyShortsEdit::kCaptured)
                Assign();
            break;
        }
    }

    void BuildTree()
    {
        m_leaves.clear();
        TreeView_DeleteAllItems(Item(shortcuts_dialog::Tree));
        AddPopups(m_sheet ? m_sheet->menu : m_context->frameBlock->mainMenu, INT_MAX);
        if (m_sheet && m_sheet->secondMenu)
            AddPopups(m_sheet->secondMenu, 1);
        AddPopups(UniqueMenu(LoadMenuW(m_module, MAKEINTRESOURCEW(tool_dialog::GlobalCommandsMenu))).get(), 1);
        ShowSelection();
    }

    // A maximised sheet puts its own icon and buttons on the bar; those have no text.
    void AddPopups(HMENU bar, int most)
    {
        for (int position = 0; position < std::min(GetMenuItemCount(bar), most); ++position) {
            const std::wstring label = LabelOf(MenuItemText(bar, position, true));
            if (const HMENU popup = GetSubMenu(bar, position); popup && !label.empty())
                AddItems(AddNode(TVI_ROOT, label), popup);
        }
    }

    void AddItems(HTREEITEM parent, HMENU menu)
    {
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_ID | MIIM_SUBMENU};
            GetMenuItemInfoW(menu, position, TRUE, &item);
            const std::wstring label = LabelOf(MenuItemText(menu, position, true));
            const auto recent = std::ranges::find(kRecentLists, item.wID, &RecentList::menuItem);
            if (recent != std::end(kRecentLists))
                AddNumbered(AddNode(parent, label), recent->numberedText, recent->firstCommand);
            else if (item.hSubMenu)
                AddItems(AddNode(parent, label), item.hSubMenu);
            else if (item.wID == cmd::FirstSheet)
                AddNumbered(parent, text::WindowNumber, cmd::FirstSheet);
            else if (!label.empty() && (item.wID < cmd::FirstSheet || item.wID >= cmd::LastSheet))
                AddLeaf(parent, item.wID, label);
        }
    }

    void AddNumbered(HTREEITEM parent, TextId format, CommandId first)
    {
        for (int number = 1; number <= kNumberedCommands; ++number)
            AddLeaf(parent, first + number - 1, FormatText(format, number));
    }

    void AddLeaf(HTREEITEM parent, CommandId command, const std::wstring& label)
    {
        m_leaves.push_back({AddNode(parent, label), command, label});
        ShowKeys(m_leaves.back());
    }

    HTREEITEM AddNode(HTREEITEM parent, std::wstring text) const
    {
        TVINSERTSTRUCTW insert{parent, TVI_LAST};
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = text.data();
        return TreeView_InsertItem(Item(shortcuts_dialog::Tree), &insert);
    }

    std::wstring KeysOf(CommandId command) const
    {
        const ACCEL* shortcut = m_frameTable.Find(command) ? m_frameTable.Find(command) : m_sheetTable.Find(command);
        return shortcut ? KZ_ShortcutKeyText(*shortcut) : L"";
    }

    void ShowKeys(const Leaf& leaf) const
    {
        const std::wstring keys = KeysOf(leaf.command);
        std::wstring text = keys.empty() ? leaf.label : Format(L"%s [%s]", leaf.label, keys);
        TVITEMW item{.mask = TVIF_TEXT, .hItem = leaf.item, .pszText = text.data()};
        TreeView_SetItem(Item(shortcuts_dialog::Tree), &item);
    }

    const Leaf* SelectedLeaf() const
    {
        const auto leaf = std::ranges::find(m_leaves, TreeView_GetSelection(Item(shortcuts_dialog::Tree)), &Leaf::item);
        return leaf == m_leaves.end() ? nullptr : &*leaf;
    }

    void ShowSelection() const
    {
        const Leaf* leaf = SelectedLeaf();
        const std::wstring keys = leaf ? KeysOf(leaf->command) : L"";
        EnableItem(shortcuts_dialog::Keys, leaf);
        SetItemText(shortcuts_dialog::Keys, keys);
        EnableItem(shortcuts_dialog::Remove, !keys.empty());
        SetItemText(shortcuts_dialog::Conflict, L"");
    }

    // A command may stand in several menus.
    void ShowChange(CommandId command) const
    {
        for (const Leaf& leaf : m_leaves) {
            if (leaf.command == command)
                ShowKeys(leaf);
        }
        ShowSelection();
    }

    void Assign()
    {
        const Leaf* leaf = SelectedLeaf();
        if (!leaf)
            return;
        ShortcutTable& table = !m_sheet || KZ_IsFrameCommand(leaf->command) ? m_frameTable : m_sheetTable;
        table.Set({m_keys.Captured().fVirt, m_keys.Captured().key, static_cast<WORD>(leaf->command)});
        ShowChange(leaf->command);

        const auto rival = std::ranges::find_if(m_leaves, [&, keys = KeysOf(leaf->command)](const Leaf& other) {
            return other.command != leaf->command && KeysOf(other.command) == keys;
        });
        if (rival != m_leaves.end())
            SetItemText(shortcuts_dialog::Conflict, FormatText(text::ShortcutAssignedTo, rival->label));
    }

    void Remove()
    {
        const Leaf* leaf = SelectedLeaf();
        if (!leaf)
            return;
        m_frameTable.Remove(leaf->command);
        m_sheetTable.Remove(leaf->command);
        FocusItem(shortcuts_dialog::Tree);
        ShowChange(leaf->command);
    }

    void Reset()
    {
        const UINT buttons = m_sheet ? MB_YESNOCANCEL : MB_OKCANCEL;
        const int answer =
            _KZ_UtilMsgBox(m_context, m_window, LoadText(text::ShortcutsTitle).c_str(), buttons | MB_ICONQUESTION,
                           m_module, m_sheet ? text::ResetBothShortcuts : text::ResetGlobalShortcuts);
        if (answer == IDCANCEL)
            return;
        if (answer != IDNO) {
            m_frameTable = BuiltInFrameShortcuts(m_context);
            m_frameReset = true;
        }
        // The menu shows the defaults at once; Cancel puts the saved texts back.
        if (m_sheet) {
            m_sheetTable = ShortcutTable(m_sheet->builtInAccelerators);
            WriteKeyTexts(m_sheet->menu, m_frameTable, m_sheetTable);
            m_sheetReset = true;
        } else {
            WriteKeyTexts(m_context->frameBlock->mainMenu, m_frameTable);
        }
        BuildTree();
    }

    void RestoreMenus() const
    {
        if (m_sheetReset)
            KZ_LoadAccelerators(m_context, m_sheet);
        else if (m_frameReset)
            KZ_LoadAccelerators(m_context, nullptr);
    }

    tagSheet* const m_sheet;
    ShortcutTable m_frameTable;
    ShortcutTable m_sheetTable;
    bool m_sheetReset = false;
    bool m_frameReset = false;
    CKeyShortsEdit m_keys;
    std::vector<Leaf> m_leaves;
};

} // namespace

KZ_API void KZ_KeyboardShortcutsDlg(tagThis* context)
{
    CKeyShortsDlg dialog(context);
    if (dialog.DoModal() == IDOK)
        dialog.Apply();
}

} // namespace kz::tools
