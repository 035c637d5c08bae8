// The list of painters and tools from which the user picks one.

#include "kz/runtime/toolbar.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/resource_ids.h"
#include "shell/toolbars/command_texts.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

class PainterPanel : public KZDialog {
public:
    explicit PainterPanel(tagThis* context) : KZDialog(context, ThisModule(), shell_dialog::PainterPanel) {}

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG)
            Fill();
        else if (message == WM_NOTIFY)
            OnNotify(*FromParam<NMHDR>(lParam));
        else if (message == WM_COMMAND && LOWORD(wParam) == painter_panel::Help)
            KZ_HelpForDialogEx(m_context, kHelpTopic);
        else if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
            EndDialog(m_window, LOWORD(wParam) == IDOK ? Selected() : IDCANCEL);
        return message == WM_INITDIALOG;
    }

private:
    static constexpr UINT kHelpTopic = 5;
    static constexpr int kPicture = 16;
    static constexpr COLORREF kPictureBackground = RGB(192, 192, 192);

    // The command's picture on a light grey square; a command without one shows the square alone.
    static int AddPicture(HIMAGELIST images, CommandId command)
    {
        const WindowDC screen(nullptr);
        const UniqueBitmap picture(CreateCompatibleBitmap(screen, kPicture, kPicture));
        const UniqueDC dc(CreateCompatibleDC(screen));
        {
            const SelectedObject selected(dc.get(), picture.get());
            const RECT square = {0, 0, kPicture, kPicture};
            const UniqueBrush background(CreateSolidBrush(kPictureBackground));
            FillRect(dc.get(), &square, background.get());
            if (const HICON icon = vm_PictureIcon(vm_CommandPictureId(command)))
                DrawIconEx(dc.get(), 0, 0, icon, kPicture, kPicture, 0, nullptr, DI_NORMAL);
        }
        return ImageList_Add(images, picture.get(), nullptr);
    }

    void Fill()
    {
        const HWND list = Item(painter_panel::List);
        const int width = ClientRect(list).right;
        for (const int columnWidth : {width / 3 - GetSystemMetrics(SM_CXVSCROLL), width * 2 / 3}) {
            const LVCOLUMNW column = {LVCF_WIDTH, 0, columnWidth};
            ListView_InsertColumn(list, 0, &column);
        }
        // The list owns its pictures, and frees them with itself.
        ListView_SetImageList(list, ImageList_Create(kPicture, kPicture, ILC_COLOR24, 20, 10), LVSIL_SMALL);

        const UniqueMenu menu(LoadMenuW(
            m_module,
            MAKEINTRESOURCEW(m_context->InMode(mode::Ide) ? frame_menu::IdePainters : frame_menu::VariantPainters)));
        for (int position = 0; position < GetMenuItemCount(menu.get()); ++position) {
            if (const CommandId command = GetMenuItemID(menu.get(), position); IsCommandAvailable(m_context, command))
                AddRow(command, Split(MenuItemText(menu.get(), command), L'\t'));
        }
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    void AddRow(CommandId command, std::vector<std::wstring> columns)
    {
        columns.resize(2);
        const HWND list = Item(painter_panel::List);
        LVITEMW item = {.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM,
                        .iItem = ListView_GetItemCount(list),
                        .pszText = columns[0].data(),
                        .lParam = static_cast<LPARAM>(command)};
        item.iImage = AddPicture(ListView_GetImageList(list, LVSIL_SMALL), command);
        const int row = ListView_InsertItem(list, &item);
        ListView_SetItemText(list, row, 1, columns[1].data());
    }

    CommandId Selected() const
    {
        LVITEMW item = {LVIF_PARAM, ListView_GetNextItem(Item(painter_panel::List), -1, LVNI_SELECTED)};
        return ListView_GetItem(Item(painter_panel::List), &item) ? static_cast<CommandId>(item.lParam) : IDCANCEL;
    }

    void OnNotify(const NMHDR& header)
    {
        if (header.code == LVN_ITEMCHANGED)
            SetItemText(painter_panel::Description,
                        KZ_ToolBarCommandString(m_context, m_module, Selected(), CommandString::Help));
        else if (header.code == NM_DBLCLK
                 || (header.code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_SPACE))
            EndDialog(m_window, Selected());
    }
};

} // namespace

void KZ_SysShowPanel(tagThis* context)
{
    if (const INT_PTR command = PainterPanel(context).DoModal(); command > IDCANCEL)
        PostMessageW(context->hwndFrame, WM_COMMAND, command, 0);
}

} // namespace kz
