/*
 * Shows a clip's name and description in a modal dialog and writes the edited description into the
 * caller's clip when OK is pressed; saving the clip is left to the caller, which learns from the
 * result whether OK was chosen.
 */
#include "shell/toolwindows/clip_description_dialog.h"

#include "kz/shell/help.h"
#include "shell/toolwindows/texts.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

class ClipDescriptionDialog : public KZDialog {
public:
    ClipDescriptionDialog(tagThis* context, tagClipEntry& clip)
        : KZDialog(context, ThisModule(), clip_description::Template), m_clip(clip)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            SetItemText(clip_description::Name, m_clip.name);
            SetItemText(clip_description::Description, m_clip.description);
            // The limit holds for what the user types; a longer description set just before is not
            // cut.
            SendItem(clip_description::Description, EM_LIMITTEXT, kMaxClipCellLength);
        } else if (message == WM_COMMAND) {
            OnCommand(LOWORD(wParam));
        }
        return message == WM_INITDIALOG || message == WM_COMMAND;
    }

private:
    static constexpr UINT kHelpTopic = 664;

    void OnCommand(int id)
    {
        if (id == IDOK)
            m_clip.description = ItemText(clip_description::Description);
        if (id == IDOK || id == IDCANCEL)
            EndDialog(m_window, id);
        else if (id == IDHELP)
            KZ_HelpForDialogEx(m_context, kHelpTopic);
    }

    // The caller's own clip, so it must outlive the dialog; Cancel leaves it unchanged.
    tagClipEntry& m_clip;
};

} // namespace

bool EditClipDescription(tagThis* context, tagClipEntry& clip)
{
    return ClipDescriptionDialog(context, clip).DoModal() == IDOK;
}

} // namespace kz
