#include "shell/tools/file_list_page.h"

#include "kz/devservices/images.h"
#include "kz/shell/settings_dialogs.h"
#include "kz/shell/util.h"
#include "shell/tools/stores.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::tools {
namespace {

enum Button { kNew, kDelete, kUp, kDown };
// By Button: the tips, and the pictures in the bar's strip.
constexpr TextId kButtonTips[] = {text::NewItemTip, text::DeleteItemTip, text::MoveItemUpTip, text::MoveItemDownTip};
constexpr int kButtonPictures[] = {0, 1, 3, 2};
constexpr int kPictureSize = 16;
constexpr COLORREF kPictureGround = RGB(255, 0, 255);
constexpr int kBrowseWidth = 30;
constexpr int kEditorHeight = 20;
// What a browse button sends its page when it is clicked; the button itself is the message's window.
constexpr int kBrowseCommand = 510;
constexpr wchar_t kFallbackTitle[] = L"Choose a file";
constexpr wchar_t kFallbackFilter[] = L"All files(*.*),*.*";

UniqueImageList MakeImageList(HINSTANCE module, UINT pictures, int count)
{
    const UniqueBitmap strip(
        static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(pictures), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!strip)
        return nullptr;
    UniqueImageList list(ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR24 | ILC_MASK, count, 1));
    if (list)
        ImageList_AddMasked(list.get(), strip.get(), kPictureGround);
    return list;
}

std::wstring TextOr(TextId id, const wchar_t* fallback)
{
    std::wstring text = LoadText(id);
    return text.empty() ? fallback : text;
}

} // namespace

LRESULT CDlgFileList::CCP_List::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM) {
        SendMessageW(m_page.m_window, message, wParam, lParam);
    } else if (message == WM_COMMAND) {
        // The editor's changes are told by its commit, and the browse buttons tell the page themselves; the list view
        // would hand them on as the page's own.
        return 0;
    } else if (message == WM_VSCROLL || message == WM_MOUSEWHEEL) {
        if (SendMessageW(m_page.m_window, WM_VSCROLL, wParam, AsParam(m_window)))
            return 0;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDlgFileList::CCP_ODButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == BM_SETSTYLE) {
        if (LOWORD(wParam) == BS_PUSHBUTTON)
            m_madeDefault = true;
        return KZWnd::WindowProc(message, BS_OWNERDRAW, lParam);
    }
    if (message == WM_GETDLGCODE)
        return std::exchange(m_madeDefault, false) ? DLGC_BUTTON | DLGC_DEFPUSHBUTTON
                                                   : DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return KZWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDlgFileList::CCP_BrowseChild::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM)
        return SendMessageW(m_page.m_window, message, wParam, lParam);
    // The button lets the mouse go before the page opens its dialog.
    const LRESULT result = KZWnd::WindowProc(message, wParam, lParam);
    if (message == WM_LBUTTONUP)
        SendMessageW(m_page.m_window, WM_COMMAND, kBrowseCommand, AsParam(m_window));
    return result;
}

CDlgFileList::CDlgFileList(tagThis* context, UINT helpTopic, const Controls& controls)
    : OptionPage(context, helpTopic), m_controls(controls)
{
}

INT_PTR CDlgFileList::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_DRAWITEM: OnDrawItem(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), FromParam<HWND__>(lParam)))
            return TRUE;
        break;
    case WM_VSCROLL:
        if (FromParam<HWND__>(lParam) == m_list.Window())
            return Reply(m_committing || !EndEdit());
        break;
    case WM_NOTIFY: {
        const auto& header = *FromParam<NMHDR>(lParam);
        if (header.code == static_cast<UINT>(PSN_KILLACTIVE))
            return Reply(!EndEdit());
        if (header.hwndFrom == m_list.Window())
            return OnListNotify(header.code);
        break;
    }
    default: break;
    }
    return OptionPage::DialogProc(message, wParam, lParam);
}

void CDlgFileList::OnInitDialog()
{
    m_toolbarImages = MakeImageList(m_module, m_controls.toolbarPictures, 4);
    m_browseImages = MakeImageList(m_module, m_controls.browsePictures, 2);

    const HWND list = Item(m_controls.list);
    const LVCOLUMNW column{.mask = LVCF_WIDTH, .cx = ClientRect(list).right - 1};
    ListView_InsertColumn(list, 0, &column);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    HIMAGELIST shared = nullptr;
    if (const auto images = FindService<IKZ_ImageListService>(m_context->services);
        images && SUCCEEDED(images->GetSmallImageList(&shared)))
        ListView_SetImageList(list, shared, LVSIL_SMALL);
    m_list.Subclass(list);

    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].Subclass(Item(m_controls.buttons[i]));
        SendMessageW(m_buttons[i].Window(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }

    m_tips = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ProductTipClass(), nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                             0, 0, 0, m_window, nullptr, m_module, nullptr);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        AddToolTip(m_buttons[i].Window(), kButtonTips[i]);
}

void CDlgFileList::OnDestroy()
{
    for (const CCP_ODButton& button : m_buttons)
        RemoveToolTip(button.Window());
    m_destroying = true;
    ListView_SetImageList(m_list.Window(), nullptr, LVSIL_SMALL);
    m_toolbarImages.reset();
    m_browseImages.reset();
}

bool CDlgFileList::OnCommand(int control, HWND window)
{
    if (control != kBrowseCommand)
        return false;
    if (window == m_browse[0].Window() || window == m_browse[1].Window())
        Browse(window);
    return true;
}

void CDlgFileList::OnClicked(int control)
{
    const auto button = std::ranges::find(m_controls.buttons, control) - m_controls.buttons.begin();
    switch (button) {
    case kNew: Add(); break;
    case kDelete: Delete(); break;
    case kUp: Move(-1); break;
    case kDown: Move(1); break;
    default: break;
    }
}

INT_PTR CDlgFileList::OnListNotify(UINT code)
{
    if (code == static_cast<UINT>(LVN_BEGINLABELEDITW)) {
        StartEdit();
        // Refuses the list view's own editor.
        return Reply(TRUE);
    }
    if (code == static_cast<UINT>(NM_DBLCLK)) {
        StartEdit();
    } else if (code == static_cast<UINT>(NM_CLICK) && m_editing) {
        EndEdit();
        InvalidateRect(m_list.Window(), nullptr, TRUE);
    }
    return FALSE;
}

void CDlgFileList::OnDrawItem(const DRAWITEMSTRUCT& item) const
{
    const bool pressed = item.itemState & ODS_SELECTED;
    RECT place = item.rcItem;
    DrawEdge(item.hDC, &place, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
    InflateRect(&place, -3, -3);
    const int shift = pressed ? 1 : 0;
    const auto bar = std::ranges::find(m_controls.buttons, static_cast<int>(item.CtlID));
    if (bar != m_controls.buttons.end()) {
        // Centred in what the edge leaves.
        const int x = (place.left + place.right - kPictureSize) / 2 + shift;
        const int y = (place.top + place.bottom - kPictureSize) / 2 + shift;
        ImageList_Draw(m_toolbarImages.get(), kButtonPictures[bar - m_controls.buttons.begin()], item.hDC, x, y,
                       ILD_TRANSPARENT);
    } else {
        const int picture = item.CtlID == file_list_picture::BrowseFolder ? 0 : 1;
        ImageList_Draw(m_browseImages.get(), picture, item.hDC, place.left + 2 + 1 - shift, place.top - 3 + 1 - shift,
                       ILD_TRANSPARENT);
    }
    if (item.itemState & ODS_FOCUS) {
        InflateRect(&place, 1, 1);
        DrawFocusRect(item.hDC, &place);
    }
}

void CDlgFileList::AddToolTip(HWND control, TextId text) const
{
    const TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE,
                         .uFlags = TTF_IDISHWND | TTF_SUBCLASS,
                         .hwnd = m_window,
                         .uId = reinterpret_cast<UINT_PTR>(control),
                         .rect = ClientRect(control),
                         .hinst = m_module,
                         .lpszText = MAKEINTRESOURCEW(text)};
    SendMessageW(m_tips, TTM_ADDTOOLW, 0, AsParam(&tool));
}

void CDlgFileList::RemoveToolTip(HWND control) const
{
    const TOOLINFOW tool{.cbSize = TTTOOLINFOW_V2_SIZE, .hwnd = m_window, .uId = reinterpret_cast<UINT_PTR>(control)};
    SendMessageW(m_tips, TTM_DELTOOLW, 0, AsParam(&tool));
}

void CDlgFileList::MarkModified() const
{
    if (!m_destroying)
        MarkChanged();
}

int CDlgFileList::SelectedRow() const
{
    return ListView_GetNextItem(m_list.Window(), -1, LVNI_SELECTED);
}

int CDlgFileList::RowCount() const
{
    return ListView_GetItemCount(m_list.Window());
}

std::wstring CDlgFileList::RowText(int row) const
{
    // Paths are not cut to a fixed room: a shortened one would be stored back shortened.
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        LVITEMW item{.iSubItem = 0, .pszText = text.data(), .cchTextMax = static_cast<int>(text.size())};
        const auto length = static_cast<size_t>(
            SendMessageW(m_list.Window(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), AsParam(&item)));
        if (length + 1 < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

void CDlgFileList::SetRowText(int row, const std::wstring& text) const
{
    ListView_SetItemText(m_list.Window(), row, 0, const_cast<wchar_t*>(text.c_str()));
}

void CDlgFileList::AppendRow(const std::wstring& text) const
{
    const LVITEMW item{.mask = LVIF_TEXT | LVIF_IMAGE,
                       .iItem = RowCount(),
                       .pszText = const_cast<wchar_t*>(text.c_str()),
                       .iImage = I_IMAGECALLBACK};
    ListView_InsertItem(m_list.Window(), &item);
}

void CDlgFileList::NarrowColumn() const
{
    const int width = ClientRect(m_list.Window()).right;
    if (ListView_GetColumnWidth(m_list.Window(), 0) > width)
        ListView_SetColumnWidth(m_list.Window(), 0, width);
}

void CDlgFileList::WidenColumn() const
{
    const int width = ClientRect(m_list.Window()).right;
    if (ListView_GetColumnWidth(m_list.Window(), 0) < width)
        ListView_SetColumnWidth(m_list.Window(), 0, width);
}

void CDlgFileList::Add()
{
    if (m_editing)
        return;
    AppendRow(L"");
    ListView_EnsureVisible(m_list.Window(), RowCount() - 1, FALSE);
    NarrowColumn();
    OpenEditor(RowCount() - 1);
    m_editing = true;
    m_adding = true;
    m_savedText.clear();
}

void CDlgFileList::StartEdit()
{
    const int row = SelectedRow();
    if (row < 0 || m_editing)
        return;
    m_editing = true;
    OpenEditor(row);
    m_savedText = RowText(row);
    SetWindowTextW(m_edit.Window(), m_savedText.c_str());
    SendMessageW(m_edit.Window(), EM_SETSEL, 0, -1);
}

void CDlgFileList::OpenEditor(int row)
{
    const HWND list = m_list.Window();
    m_editedRow = row;
    RECT above{};
    ListView_GetItemRect(list, std::max(row - 1, 0), &above, LVIR_BOUNDS);
    const int top = row > 0 ? above.bottom : above.top;

    const bool folder = m_controls.mode != EditorMode::File;
    const bool file = m_controls.mode != EditorMode::Folder;
    const int width = std::max(ClientRect(list).right - kBrowseWidth * (folder + file), 0L);
    m_edit.Subclass(CreateWindowExW(0, WC_EDITW, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, top,
                                    width, kEditorHeight, list, nullptr, m_module, nullptr));
    SendMessageW(m_edit.Window(), WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), FALSE);

    int x = width;
    const auto addBrowse = [&](CCP_BrowseChild& button, int id) {
        button.Subclass(CreateWindowExW(0, WC_BUTTONW, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | BS_OWNERDRAW, x,
                                        top, kBrowseWidth, kEditorHeight, list, reinterpret_cast<HMENU>(INT_PTR{id}),
                                        m_module, nullptr));
        x += kBrowseWidth;
    };
    if (folder)
        addBrowse(m_browse[0], file_list_picture::BrowseFolder);
    if (file)
        addBrowse(m_browse[1], file_list_picture::BrowseFile);
    SetFocus(m_edit.Window());
}

void CDlgFileList::CloseEditor()
{
    for (KZWnd* window : std::initializer_list<KZWnd*>{&m_edit, &m_browse[0], &m_browse[1]}) {
        if (const HWND each = window->Window())
            DestroyWindow(each);
    }
}

bool CDlgFileList::EndEdit()
{
    if (!m_editing || m_committing)
        return !m_committing;
    const ScopedValue committing(m_committing, true);
    const std::wstring text = WindowText(m_edit.Window());
    const int row = m_adding ? RowCount() - 1 : m_editedRow;
    if (!text.empty()) {
        if (!ValidateEntry(text)) {
            SetFocus(m_edit.Window());
            return false;
        }
        if (text != m_savedText)
            MarkModified();
        CloseEditor();
        SetRowText(row, text);
    } else {
        CloseEditor();
        ListView_DeleteItem(m_list.Window(), row);
        WidenColumn();
        if (!m_savedText.empty())
            MarkModified();
    }
    m_editing = false;
    m_adding = false;
    return true;
}

void CDlgFileList::Delete()
{
    const int row = SelectedRow();
    if (m_editing || row < 0)
        return;
    ListView_DeleteItem(m_list.Window(), row);
    MarkModified();
    WidenColumn();
}

void CDlgFileList::Move(int step)
{
    if (m_editing)
        return;
    const int row = SelectedRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= RowCount()) {
        MessageBeep(MB_OK);
        return;
    }
    const std::wstring text = RowText(row);
    SetRowText(row, RowText(other));
    SetRowText(other, text);
    const HWND list = m_list.Window();
    ListView_SetItemState(list, row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list, other, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    MarkModified();
}

void CDlgFileList::Browse(HWND button)
{
    wchar_t path[MAX_PATH] = L"";
    const bool chosen =
        button == m_browse[0].Window()
            ? KZ_SelectFolder(m_window, path)
            : KZ_FileOpenDlg(m_context, m_window, TextOr(m_controls.fileDialogTitle, kFallbackTitle).c_str(), nullptr,
                             TextOr(m_controls.fileDialogFilter, kFallbackFilter).c_str(), path, nullptr, FALSE);
    if (!chosen || !m_editing)
        return;
    SetWindowTextW(m_edit.Window(), path);
    SetFocus(m_edit.Window());
}

void CDlgFileList::LoadList(const wchar_t* keyName)
{
    const Key key = KeyService(m_context->services, service::UserKey).Open(keyName);
    const int count = key.Int(L"Count").value_or(0);
    // A damaged count ends with the values that the key holds.
    const size_t values = key.ValueNames().size();
    size_t found = 0;
    for (int index = 0; index < count && found < values; ++index) {
        if (const auto text = key.Text(std::to_wstring(index))) {
            AppendRow(*text);
            ++found;
        }
    }
    NarrowColumn();
    InvalidateRect(m_list.Window(), nullptr, TRUE);
}

void CDlgFileList::SaveList(const wchar_t* keyName) const
{
    std::vector<std::wstring> texts;
    for (int row = 0; row < RowCount(); ++row)
        texts.push_back(RowText(row));
    WriteCountedValues(KeyService(m_context->services, service::UserKey), keyName, texts);
}

} // namespace kz::tools
