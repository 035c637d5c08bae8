#include "shell/toolwindows/clip_description_dialog.h"

#include "kz/shell/help.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

class ClipDescriptionDialog : public KZDialog {
public:
    ClipDescriptionDialog(tagThis* context, tagClipEntry& clip)
        : KZDialog(context, ThisModule(), kTemplate), m_clip(clip)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            SetItemText(kName, m_clip.name);
            SetItemText(kDescription, m_clip.description);
            SendItem(kDescription, EM_LIMITTEXT, kMaxClipCellLength);
        } else if (message == WM_COMMAND) {
            OnCommand(LOWORD(wParam));
        }
        return message == WM_INITDIALOG || message == WM_COMMAND;
    }

private:
    static constexpr UINT kTemplate = 1106;
    static constexpr UINT kHelpTopic = 664;
    static constexpr int kDescription = 1107;
    static constexpr int kName = 1108;

    void OnCommand(int id)
    {
        if (id == IDOK)
            m_clip.description = ItemText(kDescription);
        if (id == IDOK || id == IDCANCEL)
            EndDialog(m_window, id);
        else if (id == IDHELP)
            KZ_HelpForDialogEx(m_context, kHelpTopic);
    }

    tagClipEntry& m_clip;
};

} // namespace

bool EditClipDescription(tagThis* context, tagClipEntry& clip)
{
    return ClipDescriptionDialog(context, clip).DoModal() == IDOK;
}

} // namespace kz
