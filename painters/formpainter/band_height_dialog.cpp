// Set Detail Height and Set Header Height: the height of a grid's rows or of its heading band, in pixels, which the
// columns or the headings of that band follow.

#include "kz/ravelin/control.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/formpainter_resources.h"
#include "painters/surface/surface_resources.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

using namespace form;
namespace ftext = form::text;

// The objects of a band keep this much room to its edges.
constexpr int kBandMargin = 4;

std::vector<std::wstring> Names(const std::wstring& objects)
{
    std::vector<std::wstring> names;
    size_t start = 0;
    while (start < objects.size()) {
        const size_t tab = objects.find(L'\t', start);
        const std::wstring name = objects.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start);
        if (!name.empty())
            names.push_back(name);
        if (tab == std::wstring::npos)
            break;
        start = tab + 1;
    }
    return names;
}

class BandHeightDialog : public KZDialog {
public:
    BandHeightDialog(CKZWS_FormPainter& painter, CDS_Object& control, bool detail)
        : KZDialog(painter.Context(), ThisModule(), dlg::BandHeight),
          m_painter(painter),
          m_control(control),
          m_band(detail ? L"detail" : L"header")
    {
        SetOwner(painter.windows.painter);
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        if (message == WM_INITDIALOG) {
            KZ_UtilDlgBoxCenter(nullptr, Window());
            SetWindowTextW(Window(), LoadText(m_band == L"detail" ? ftext::DetailHeight : ftext::HeaderHeight).c_str());
            SetItemText(ctl::BandHeight, RavelinValue(m_control.ControlWindow(), L"ravelin." + m_band + L".height"));
            SendItem(ctl::BandHeight, EM_LIMITTEXT, 12);
            SetItemText(ctl::BandUnits, LoadText(ftext::Pixels));
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK: Apply(); return TRUE;
        case IDCANCEL: EndDialog(Window(), IDCANCEL); return TRUE;
        case ctl::Help: KZ_HelpForDialogEx(m_painter.Context(), m_band == L"detail" ? 48 : 49); return TRUE;
        default: return FALSE;
        }
    }

private:
    void Apply()
    {
        const int height = std::max(_wtoi(ItemText(ctl::BandHeight).c_str()), 2 * kBandMargin + 1);
        const HWND control = m_control.ControlWindow();
        std::wstring statement = Format(L"ravelin.%s.height=%d", m_band.c_str(), height);
        for (const std::wstring& name : Names(RavelinValue(control, L"ravelin.objects"))) {
            if (EqualsNoCase(RavelinValue(control, name + L".band"), m_band))
                statement += Format(L" %s.height=%d", name.c_str(), height - kBandMargin);
        }
        if (m_painter.ApplyEdit(m_control, statement, kz::text::UndoPropertyChange, Window()))
            EndDialog(Window(), IDOK);
    }

    CKZWS_FormPainter& m_painter;
    CDS_Object& m_control;
    std::wstring m_band;
};

} // namespace

INT_PTR RunBandHeightDialog(CKZWS_FormPainter& painter, CDS_Object& control, bool detail)
{
    BandHeightDialog dialog(painter, control, detail);
    return dialog.DoModal();
}

} // namespace kz
