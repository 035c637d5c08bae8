// Select Data Source: on a master/detail form, whether a data source command is meant for the master or the detail.

#include "kz/formpainter/dialogs.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/formpainter/exported_dialog.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/formpainter_resources.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

using namespace form;

constexpr UINT kHelpTopic = 51;

class DataSourceChoice : public KZDialog {
public:
    explicit DataSourceChoice(CKZWS_FormPainter& painter)
        : KZDialog(painter.Context(), ThisModule(), dlg::MasterOrDetail), m_painter(painter)
    {
        SetOwner(painter.windows.painter);
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        if (message == WM_INITDIALOG) {
            KZ_UtilDlgBoxCenter(nullptr, Window());
            SetChecked(ctl::ChooseMaster, true);
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        const int id = LOWORD(wParam);
        if ((id == ctl::ChooseMaster || id == ctl::ChooseDetail) && HIWORD(wParam) == BN_DOUBLECLICKED)
            PostMessageW(Window(), WM_COMMAND, IDOK, 0);
        else if (id == IDOK)
            EndDialog(Window(), IsChecked(ctl::ChooseMaster) ? IDYES : IDNO);
        else if (id == IDCANCEL)
            EndDialog(Window(), IDCANCEL);
        else if (id == ctl::Help)
            KZ_HelpForDialogEx(m_painter.Context(), kHelpTopic);
        else
            return FALSE;
        return TRUE;
    }

private:
    CKZWS_FormPainter& m_painter;
};

} // namespace

INT_PTR RunDataSourceChoice(CKZWS_FormPainter& painter)
{
    DataSourceChoice dialog(painter);
    return dialog.DoModal();
}

INT_PTR CALLBACK PF_DlgMstDtlProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunExportedDialog(dialog, message, wParam, lParam,
                             [](CKZWS_FormPainter& painter) { return std::make_unique<DataSourceChoice>(painter); });
}

} // namespace kz
