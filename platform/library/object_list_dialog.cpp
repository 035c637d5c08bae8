#include "platform/library/object_list_dialog.h"

#include "kz/shared/shell_site.h"
#include "platform/library/texts.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

ObjectListDialog::ObjectListDialog(RuntimeContext* context, UINT templateId, TextId caption, ObjectKind kind,
                                   HWND owner)
    : KZDialog(context, ThisModule(), templateId),
      m_runtime(context),
      m_kind(kind),
      m_libraries(LibrariesOf(context)),
      m_caption(caption),
      m_images(context->services)
{
    IKZ_ShellSite* site = shr_GetShellSite();
    SetOwner(owner || !site ? owner : site->FrameWindow());
}

INT_PTR ObjectListDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        Initialize();
    else if (message == WM_COMMAND)
        OnCommand(LOWORD(wParam), HIWORD(wParam));
    else if (message == WM_NOTIFY && wParam == object_list::Objects)
        OnListNotify(lParam);
    return message == WM_INITDIALOG || message == WM_COMMAND;
}

void ObjectListDialog::Initialize()
{
    SetWindowTextW(m_window, FormatText(m_caption, KindName(m_kind)).c_str());
    m_list = ListView(Item(object_list::Objects));
    ListView_SetImageList(m_list, m_images.List(), LVSIL_SMALL);
    ListView_SetExtendedListViewStyle(m_list, LVS_EX_FULLROWSELECT);
    const int half = (ClientRect(m_list).right - GetSystemMetrics(SM_CXVSCROLL)) / 2;
    m_list.AddColumn(LoadText(text::NameColumn), half);
    m_list.AddColumn(LoadText(text::CommentColumn), half);

    for (const std::wstring& library : m_libraries)
        SendItem(object_list::Libraries, LB_ADDSTRING, 0, AsParam(library.c_str()));
    FitListBoxWidth(Item(object_list::Libraries));
    OnInit();
    FillObjects();
}

void ObjectListDialog::FillObjects()
{
    m_list.Select(-1);
    m_objects.clear();
    const auto kinds = StoredKinds(m_kind);
    for (const std::wstring& library : SelectedLibraries()) {
        for (LibraryObject& object : ListObjects(library)) {
            if (std::ranges::count(kinds, object.kind))
                m_objects.push_back(std::move(object));
        }
    }
    std::ranges::stable_sort(m_objects, LessNoCase(), &LibraryObject::name);
    ListView_SetItemCountEx(m_list, m_objects.size(), 0);
    InvalidateRect(m_list, nullptr, TRUE);
    OnNameChanged();
}

void ObjectListDialog::OnCommand(int id, int code)
{
    if (id == object_list::Libraries && code == LBN_SELCHANGE)
        FillObjects();
    else if (id == object_list::Name && code == EN_CHANGE)
        OnNameChanged();
    else if (id == IDCANCEL)
        EndDialog(m_window, IDCANCEL);
    else if (code == BN_CLICKED)
        OnButton(id);
}

void ObjectListDialog::OnListNotify(LPARAM notification)
{
    const UINT code = FromParam<NMHDR>(notification)->code;
    if (code == LVN_GETDISPINFOW) {
        LVITEMW& item = FromParam<NMLVDISPINFOW>(notification)->item;
        LibraryObject& object = m_objects.at(item.iItem);
        if (item.mask & LVIF_TEXT)
            CopyText(item.pszText, item.cchTextMax, item.iSubItem == 0 ? object.name : object.comment);
        item.iImage = m_images.IndexOf(*object.kind);
    } else if (code == LVN_ITEMCHANGED && m_list.Selected() >= 0) {
        OnObjectSelected(m_objects.at(m_list.Selected()));
    } else if (code == NM_DBLCLK && m_list.Selected() >= 0) {
        OnButton(IDOK);
    }
}

void ObjectListDialog::OnObjectSelected(const LibraryObject& object)
{
    SetItemText(object_list::Name, object.name);
}

std::wstring ObjectListDialog::TypedName() const
{
    return std::wstring(Trim(ItemText(object_list::Name)));
}

std::vector<std::wstring> ObjectListDialog::SelectedLibraries() const
{
    std::vector<std::wstring> selected;
    for (size_t i = 0; i < m_libraries.size(); ++i) {
        if (SendItem(object_list::Libraries, LB_GETSEL, i) > 0)
            selected.push_back(m_libraries[i]);
    }
    return selected;
}

} // namespace kz
