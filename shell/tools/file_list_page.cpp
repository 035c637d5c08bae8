#include "shell/tools/file_list_page.h"

#include "kz/shell/settings_dialogs.h"
#include "kz/shell/util.h"
#include "shell/tools/option_ids.h"
#include "shell/tools/stores.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::tools {
namespace {

enum Button { kNew, kDelete, kUp, kDown };
// By Button. The icons have the same ids as the tips.
constexpr TextId kButtonTips[] = {text::NewItemTip, text::DeleteItemTip, text::MoveItemUpTip, text::MoveItemDownTip};
static_assert(kButtonTips[kNew] == file_list_picture::New && kButtonTips[kDelete] == file_list_picture::Delete
              && kButtonTips[kUp] == file_list_picture::Up && kButtonTips[kDown] == file_list_picture::Down);
constexpr int kBrowseWidth = 30;
constexpr int kEditorHeight = 20;

} // namespace

LRESULT CDlgFileList::CCP_List::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        m_page.Browse(LOWORD(wParam));
        return 0;
    }
    if ((message == WM_VSCROLL || message == WM_MOUSEWHEEL) && !m_page.EndEdit())
        return 0;
    return KZWnd::WindowProc(message, wParam, lParam);
}

CDlgFileList::CDlgFileList(tagThis* context, UINT helpTopic, const Controls& controls)
    : OptionPage(context, helpTopic), m_controls(controls)
{
}

INT_PTR CDlgFileList::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetUpControls();
    if (const auto* header = message == WM_NOTIFY ? FromParam<NMHDR>(lParam) : nullptr) {
        if (header->code == static_cast<UINT>(PSN_KILLACTIVE))
            return Reply(!EndEdit());
        if (header->hwndFrom == m_list.Window())
            return OnListNotify(header->code);
    }
    return OptionPage::DialogProc(message, wParam, lParam);
}

void CDlgFileList::SetUpControls()
{
    m_list.Subclass(Item(m_controls.list));
    const LVCOLUMNW column{};
    ListView_InsertColumn(m_list.Window(), 0, &column);
    ListView_SetExtendedListViewStyle(m_list.Window(), LVS_EX_FULLROWSELECT);

    m_tips = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ProductTipClass(), nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                             0, 0, 0, m_window, nullptr, m_module, nullptr);
    for (size_t i = 0; i < m_controls.buttons.size(); ++i) {
        const HWND button = Item(m_controls.buttons[i]);
        SetIcon(button, kButtonTips[i]);
        AddTip(button, kButtonTips[i]);
    }
}

void CDlgFileList::AddTip(HWND control, TextId text) const
{
    const TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE,
                         .uFlags = TTF_IDISHWND | TTF_SUBCLASS,
                         .hwnd = m_window,
                         .uId = reinterpret_cast<UINT_PTR>(control),
                         .hinst = m_module,
                         .lpszText = MAKEINTRESOURCEW(text)};
    SendMessageW(m_tips, TTM_ADDTOOLW, 0, AsParam(&tool));
}

void CDlgFileList::RemoveTip(HWND control) const
{
    const TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE, .hwnd = m_window, .uId = reinterpret_cast<UINT_PTR>(control)};
    SendMessageW(m_tips, TTM_DELTOOLW, 0, AsParam(&tool));
}

void CDlgFileList::SetIcon(HWND button, UINT icon)
{
    constexpr int kSize = 16;
    m_icons.emplace_back(static_cast<HICON>(LoadImageW(m_module, MAKEINTRESOURCEW(icon), IMAGE_ICON, kSize, kSize, 0)));
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, AsParam(m_icons.back().get()));
}

INT_PTR CDlgFileList::OnListNotify(UINT code)
{
    if (code == static_cast<UINT>(NM_CLICK)) {
        EndEdit();
    } else if (code == static_cast<UINT>(NM_DBLCLK) || code == static_cast<UINT>(LVN_BEGINLABELEDITW)) {
        if (m_editor.empty() && SelectedRow() >= 0)
            BeginEdit(SelectedRow());
        // Refuses the list view's own editor.
        return Reply(TRUE);
    }
    return FALSE;
}

void CDlgFileList::OnClicked(int control)
{
    const auto button = std::ranges::find(m_controls.buttons, control) - m_controls.buttons.begin();
    if (!m_editor.empty())
        return;
    if (button == kNew) {
        m_paths.emplace_back();
        BeginEdit(static_cast<int>(m_paths.size()) - 1);
    } else if (button == kDelete && SelectedRow() >= 0) {
        m_paths.erase(m_paths.begin() + SelectedRow());
        ShowRows(SelectedRow());
        MarkChanged();
    } else if (button == kUp || button == kDown) {
        Move(button == kUp ? -1 : 1);
    }
}

int CDlgFileList::SelectedRow() const
{
    return ListView_GetNextItem(m_list.Window(), -1, LVNI_SELECTED);
}

void CDlgFileList::ShowRows(int selected) const
{
    const HWND list = m_list.Window();
    ListView_DeleteAllItems(list);
    for (std::wstring path : m_paths) {
        const LVITEMW item{.mask = LVIF_TEXT, .iItem = INT_MAX, .pszText = path.data()};
        ListView_InsertItem(list, &item);
    }
    ListView_SetColumnWidth(list, 0, ClientRect(list).right - 1);
    if (selected >= 0) {
        ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, selected, FALSE);
    }
}

void CDlgFileList::Move(int step)
{
    const int row = SelectedRow();
    if (row < 0 || static_cast<size_t>(row + step) >= m_paths.size()) {
        MessageBeep(MB_OK);
        return;
    }
    std::swap(m_paths[row], m_paths[row + step]);
    ShowRows(row + step);
    MarkChanged();
}

void CDlgFileList::BeginEdit(int row)
{
    const HWND list = m_list.Window();
    m_editedRow = row;
    ShowRows(row);
    RECT place{};
    ListView_GetItemRect(list, row, &place, LVIR_BOUNDS);
    const int top = std::min(place.top, ClientRect(list).bottom - kEditorHeight);

    int x = 0;
    const auto add = [&](const wchar_t* className, DWORD style, int width, INT_PTR id) {
        const HWND control = CreateWindowW(className, nullptr, WS_CHILD | WS_VISIBLE | style, x, top, width,
                                           kEditorHeight, list, reinterpret_cast<HMENU>(id), m_module, nullptr);
        x += width;
        return m_editor.emplace_back(control);
    };
    const HWND edit =
        add(WC_EDITW, WS_BORDER | ES_AUTOHSCROLL, std::max(ClientRect(list).right - 2L * kBrowseWidth, 0L), 0);
    for (const auto& [id, tip] : {std::pair{file_list_picture::BrowseFolder, text::BrowseFolderTip},
                                  {file_list_picture::BrowseFile, m_controls.fileDialogTitle}}) {
        const HWND button = add(WC_BUTTONW, BS_ICON, kBrowseWidth, id);
        SetIcon(button, id);
        AddTip(button, tip);
    }

    SendMessageW(edit, WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), FALSE);
    SetWindowTextW(edit, m_paths[row].c_str());
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

bool CDlgFileList::EndEdit()
{
    if (m_editor.empty() || m_committing)
        return !m_committing;
    const ScopedValue committing(m_committing, true);
    const std::wstring path = WindowText(m_editor.front());
    if (!path.empty() && !ValidateEntry(path)) {
        SetFocus(m_editor.front());
        return false;
    }

    SetFocus(m_list.Window());
    for (const HWND window : m_editor)
        RemoveTip(window);
    std::ranges::for_each(std::exchange(m_editor, {}), DestroyWindow);
    if (std::exchange(m_paths[m_editedRow], path) != path)
        MarkChanged();
    std::erase(m_paths, L"");
    ShowRows(m_editedRow);
    return true;
}

void CDlgFileList::Browse(int button)
{
    wchar_t path[MAX_PATH] = L"";
    const bool chosen = button == file_list_picture::BrowseFolder
                            ? KZ_SelectFolder(m_window, path)
                            : KZ_FileOpenDlg(m_context, m_window, LoadText(m_controls.fileDialogTitle).c_str(), nullptr,
                                             LoadText(m_controls.fileDialogFilter).c_str(), path, nullptr, FALSE);
    if (m_editor.empty())
        return;
    if (chosen)
        SetWindowTextW(m_editor.front(), path);
    SetFocus(m_editor.front());
}

void CDlgFileList::LoadList(const wchar_t* keyName)
{
    m_paths = ReadCountedValues(KeyService(m_context->services, service::UserKey).Open(keyName));
    std::erase(m_paths, L"");
    ShowRows(-1);
}

void CDlgFileList::SaveList(const wchar_t* keyName) const
{
    WriteCountedValues(KeyService(m_context->services, service::UserKey), keyName, m_paths);
}

} // namespace kz::tools
