// Set Grid Column Text: the text of a heading, or of any text object, of a form control; Ctrl+Enter starts a line.

#include "kz/ravelin/control.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/formpainter_resources.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_resources.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

using namespace form;

constexpr UINT kHelpTopic = 50;

class GridTextDialog : public KZDialog {
public:
    GridTextDialog(CKZWS_FormPainter& painter, CDS_Object& control, const std::wstring& name)
        : KZDialog(painter.Context(), ThisModule(), dlg::GridText), m_painter(painter), m_control(control), m_name(name)
    {
        SetOwner(painter.windows.painter);
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        if (message == WM_INITDIALOG) {
            KZ_UtilDlgBoxCenter(nullptr, Window());
            SetItemText(ctl::GridText,
                        ReplaceAll(RavelinValue(m_control.ControlWindow(), m_name + L".text"), L"\n", L"\r\n"));
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK: Apply(); return TRUE;
        case IDCANCEL: EndDialog(Window(), IDCANCEL); return TRUE;
        case ctl::Help: KZ_HelpForDialogEx(m_painter.Context(), kHelpTopic); return TRUE;
        default: return FALSE;
        }
    }

private:
    void Apply()
    {
        const std::wstring text = ReplaceAll(ItemText(ctl::GridText), L"\r\n", L"\n");
        const std::wstring statement = m_name + L".text='" + QuoteForModify(text) + L"'";
        // A text that the engine refuses has been shown in its boxes; the dialog ends all the same.
        m_painter.ApplyEdit(m_control, statement, kz::text::UndoPropertyChange, Window());
        EndDialog(Window(), IDOK);
    }

    CKZWS_FormPainter& m_painter;
    CDS_Object& m_control;
    std::wstring m_name;
};

} // namespace

// The text object that the user picked inside a form control; a beep when none is picked.
void CKZWS_FormPainter::EditGridText()
{
    auto* text = dynamic_cast<CDS_RVObject*>(selection.Inner());
    CDS_Object* control = text ? text->m_pParent : nullptr;
    if (!text || text->m_innerKind != InnerKind::StaticText || !control || !RecordOf(control)) {
        MessageBeep(MB_OK);
        return;
    }
    GridTextDialog dialog(*this, *control, text->m_szName);
    dialog.DoModal();
}

// The object picked inside a form control is destroyed there; a grid's column takes its heading with it. False when
// nothing inside a form control is picked.
bool CKZWS_FormPainter::DeleteInnerObject()
{
    auto* inner = dynamic_cast<CDS_RVObject*>(selection.Inner());
    CDS_Object* control = inner ? inner->m_pParent : nullptr;
    const FormRecord* record = control ? RecordOf(control) : nullptr;
    if (!record || !control->ControlWindow())
        return false;
    const HWND window = control->ControlWindow();
    std::wstring statement = L"destroy " + inner->m_szName;
    const std::wstring heading = inner->m_szName + L"_t";
    if (inner->m_innerKind == InnerKind::Column && (record->kind & kind::Grid)
        && RavelinValue(window, heading + L".band") == L"header")
        statement += L" destroy " + heading;
    const std::wstring before = SourceOf(window);
    const bool applied = ApplyModify(window, statement);
    InvalidateRect(window, nullptr, TRUE);
    if (!applied)
        return true;
    selection.ShowInner(nullptr);
    MarkModified(*control);
    RecordEdit(*control, before, kz::text::UndoControlDelete);
    KZWS_PainterSelectedObjects(*this);
    return true;
}

} // namespace kz
