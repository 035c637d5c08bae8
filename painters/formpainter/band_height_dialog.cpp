// Set Detail Height and Set Header Height: the height of a form control's band, shown in inches or centimetres as the
// user's measurement system has it; the objects of the picked object's kind follow it.

#include "kz/formpainter/dialogs.h"
#include "kz/ravelin/control.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/ravelin_control.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/formpainter/band_units.h"
#include "painters/formpainter/exported_dialog.h"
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

// The least height that a band takes, and what its objects keep free of it.
constexpr int kLeastHeight = 49;
// Entries below 49 become 48: 30 gives 48, while 49 stays 49.
constexpr int kRaisedHeight = 48;
// As a band gets at least 48, the objects that follow it get at least 48 - 16 = 32.
constexpr int kObjectMargin = 16;

// Splits the control's tab-separated list of objects. Two tabs in a row add no empty name, and an
// empty list gives no names.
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

// Edits one band of one form control: the detail band when the picked object is a column, else the
// header band. The control holds the height in its object units; it is converted to the user's
// unit for the edit box and back in Apply. The control and the picked object are only referred to,
// so both must outlive the dialog.
class BandHeightDialog : public KZDialog {
public:
    BandHeightDialog(CKZWS_FormPainter& painter, CDS_Object& control, const CDS_RVObject* current)
        : KZDialog(painter.Context(), ThisModule(), dlg::BandHeight),
          m_painter(painter),
          m_control(control),
          m_current(current),
          m_detail(current && current->m_innerKind == InnerKind::Column),
          m_property(m_detail ? L"ravelin.detail.height" : L"ravelin.header.height"),
          m_unit(BandUnitOfUser())
    {
        SetOwner(painter.windows.painter);
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        if (message == WM_INITDIALOG) {
            KZ_UtilDlgBoxCenter(nullptr, Window());
            SetWindowTextW(Window(), LoadText(m_detail ? ftext::DetailHeight : ftext::HeaderHeight).c_str());
            const HWND control = m_control.ControlWindow();
            // A height that cannot be read as a number is shown as 0.
            const std::optional<int> height = ParseInt(RavelinValue(control, m_property));
            SetItemText(ctl::BandHeight, BandLengthText(height.value_or(0), UnitsOf(control), m_unit));
            SendItem(ctl::BandHeight, EM_LIMITTEXT, 12);
            SetItemText(ctl::BandUnits, LoadText(m_unit == BandUnit::Inches ? ftext::Inches : ftext::Centimeters));
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK: Apply(); return TRUE;
        case IDCANCEL: EndDialog(Window(), IDCANCEL); return TRUE;
        case ctl::Help: KZ_HelpForDialogEx(m_painter.Context(), m_detail ? 48 : 49); return TRUE;
        default: return FALSE;
        }
    }

private:
    // Units that cannot be read count as 0, which the conversion takes as 96 to the inch.
    static int UnitsOf(HWND control) { return ParseInt(RavelinValue(control, L"ravelin.units")).value_or(0); }

    // Puts the band and its objects into one statement, so that ApplyEdit gets them as a single
    // edit. With a picked column and a height of 60 it reads like ravelin.detail.height=60
    // id.height='44' name.height='44', with a part for each object of the column's kind.
    void Apply()
    {
        const HWND control = m_control.ControlWindow();
        // An entry that is no length counts as 0 and is then raised like other small heights.
        int height = BandLengthFromText(ItemText(ctl::BandHeight), UnitsOf(control), m_unit).value_or(0);
        if (height < kLeastHeight)
            height = kRaisedHeight;
        std::wstring statement = Format(L"%s=%d", m_property.c_str(), height);
        // Null when the control is of another class; then only the band's height is set.
        auto* ravelin = dynamic_cast<CDS_Ravelin*>(&m_control);
        for (const std::wstring& name : Names(RavelinValue(control, L"ravelin.objects"))) {
            // Without a picked object there is no kind to match, so the objects keep their
            // heights. A name without a design object is passed over.
            const CDS_RVObject* inner = m_current && ravelin ? ravelin->InnerObject(name) : nullptr;
            if (inner && inner->m_innerKind == m_current->m_innerKind)
                statement += Format(L" %s.height='%d'", name.c_str(), height - kObjectMargin);
        }
        // A height that the engine refuses has been shown in its boxes; the dialog ends all the same.
        m_painter.ApplyEdit(m_control, statement, kz::text::UndoPropertyChange, Window());
        EndDialog(Window(), IDOK);
    }

    CKZWS_FormPainter& m_painter;
    CDS_Object& m_control;
    const CDS_RVObject* m_current;
    // Must stay declared before m_property: members are initialised in the order of declaration,
    // and m_property is chosen by this one.
    bool m_detail;
    std::wstring m_property;
    BandUnit m_unit;
};

} // namespace

// A null current object selects the header band.
INT_PTR RunBandHeightDialog(CKZWS_FormPainter& painter, CDS_Object& control, const CDS_RVObject* current)
{
    BandHeightDialog dialog(painter, control, current);
    return dialog.DoModal();
}

// The band of the picked object's form control, else the header of the current form control.
INT_PTR CALLBACK PF_DlgGridHgtProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunExportedDialog(dialog, message, wParam, lParam, [](CKZWS_FormPainter& painter) {
        // A picked object goes first, and its parent is then the control to edit, whichever
        // control is current.
        if (const CDS_RVObject* picked = painter.PickedInnerObject())
            return std::make_unique<BandHeightDialog>(painter, *picked->m_pParent, picked);
        CDS_Object* control = painter.CurrentFormControl();
        const FormRecord* record = control ? painter.RecordOf(control) : nullptr;
        // The fallback takes only a control whose record has content; otherwise no dialog object
        // is made.
        return record && record->hasContent ? std::make_unique<BandHeightDialog>(painter, *control, nullptr) : nullptr;
    });
}

} // namespace kz
