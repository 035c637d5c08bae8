// Set Grid Column Text: the text of a heading, or of any text object, of a form control; Ctrl+Enter starts a line.

#include "kz/devservices/undo.h"
#include "kz/formpainter/dialogs.h"
#include "kz/ravelin/control.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/formpainter/exported_dialog.h"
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

// The text object that the user picked inside a form control; null when none is picked.
CDS_RVObject* CKZWS_FormPainter::PickedText()
{
    auto* text = dynamic_cast<CDS_RVObject*>(selection.Inner());
    CDS_Object* control = text ? text->m_pParent : nullptr;
    return text && text->m_innerKind == InnerKind::StaticText && control && RecordOf(control) ? text : nullptr;
}

// A beep when no text is picked.
void CKZWS_FormPainter::EditGridText()
{
    CDS_RVObject* text = PickedText();
    if (!text) {
        MessageBeep(MB_OK);
        return;
    }
    GridTextDialog dialog(*this, *text->m_pParent, text->m_szName);
    dialog.DoModal();
}

INT_PTR CALLBACK PF_DlgGridTextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunExportedDialog(dialog, message, wParam, lParam, [](CKZWS_FormPainter& painter) {
        CDS_RVObject* text = painter.PickedText();
        return text ? std::make_unique<GridTextDialog>(painter, *text->m_pParent, text->m_szName) : nullptr;
    });
}

// The objects selected inside form controls are destroyed there, as one step. False when none is selected.
bool CKZWS_FormPainter::DeleteInnerObject()
{
    const std::vector<CDS_RVObject*> inner = SelectedFormObjects();
    if (inner.empty())
        return false;
    const UndoGroup group(*undo, LoadText(kz::text::UndoControlDelete));
    for (CDS_RVObject* object : inner)
        DeleteInside(*object);
    return true;
}

// A grid's column has its heading in the header band at the same x: the first text there goes with it.
void CKZWS_FormPainter::DeleteInside(CDS_RVObject& inner)
{
    CDS_Object& control = *inner.m_pParent;
    const HWND window = control.ControlWindow();
    std::wstring statement = L"destroy " + inner.m_szName;
    if (inner.m_innerKind == InnerKind::Column && (RecordOf(&control)->kind & kind::Grid)) {
        const std::wstring x = RavelinValue(window, inner.m_szName + L".x");
        for (const std::wstring& name : InnerObjectNames(window)) {
            if (RavelinValue(window, name).starts_with(L"text(")
                && _wtoi(RavelinValue(window, name + L".x").c_str()) == _wtoi(x.c_str())) {
                statement = L"destroy " + name + L"\t" + statement;
                break;
            }
        }
    }
    const std::wstring before = SourceOf(window);
    const bool applied = ApplyModify(window, statement);
    InvalidateRect(window, nullptr, TRUE);
    if (!applied)
        return;
    selection.Forget(inner);
    MarkModified(control);
    RecordEdit(control, before, kz::text::UndoControlDelete);
    KZWS_PainterSelectedObjects(*this);
}

} // namespace kz
