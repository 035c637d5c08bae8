// Undo and redo of the edits made inside a form control. An edit may add or destroy several objects at once (a grid
// column and its heading), so a step keeps the control's whole source from before and after the edit and puts one or
// the other back.

#include "kz/ravelin/control.h"
#include "painters/designobjects/design_object.h"
#include "painters/formpainter/form_painter.h"
#include "painters/surface/ravelin_commands.h"
#include "painters/surface/selection.h"
#include "painters/surface/undo_base.h"
#include "support/ravelin_text.h"

namespace kz {
namespace {

class CKZWS_UndoFormEdit : public CKZWS_Undo<> {
public:
    CKZWS_UndoFormEdit(CKZWS_FormPainter& painter, CDS_Object& control, std::wstring before, std::wstring after,
                       TextId description)
        : CKZWS_Undo(description),
          m_painter(painter),
          m_control(control),
          m_before(std::move(before)),
          m_after(std::move(after))
    {
    }

    HRESULT KZ_CALL Undo() override { return m_painter.RestoreSource(m_control, m_before) ? S_OK : E_FAIL; }
    HRESULT KZ_CALL Redo() override { return m_painter.RestoreSource(m_control, m_after) ? S_OK : E_FAIL; }

private:
    CKZWS_FormPainter& m_painter;
    CDS_Object& m_control;
    std::wstring m_before;
    std::wstring m_after;
};

} // namespace

std::wstring CKZWS_FormPainter::SourceOf(HWND window)
{
    return RavelinDescribe(window, L"ravelin.syntax");
}

void CKZWS_FormPainter::RecordEdit(CDS_Object& control, const std::wstring& before, TextId description)
{
    if (!control.ControlWindow() || !IsRecording(UndoService()))
        return;
    std::wstring after = SourceOf(control.ControlWindow());
    if (after == before)
        return;
    UndoService().Add(MakeCom<CKZWS_UndoFormEdit>(*this, control, before, std::move(after), description).Get());
}

bool CKZWS_FormPainter::ApplyEdit(CDS_Object& control, const std::wstring& statement, TextId description, HWND owner)
{
    const HWND window = control.ControlWindow();
    const std::wstring before = SourceOf(window);
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    const bool applied = ApplyModify(window, statement, owner);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
    if (!applied)
        return false;
    MarkModified(control);
    RecordEdit(control, before, description);
    return true;
}

// A control that has left the painter since cannot be given its source; the step fails and the history is dropped.
bool CKZWS_FormPainter::RestoreSource(CDS_Object& control, const std::wstring& source)
{
    const HWND window = control.ControlWindow();
    if (!RecordOf(&control) || !window)
        return false;
    // What was picked inside the control may be gone with the source it belonged to.
    selection.ShowInner(nullptr);
    const LRESULT rows = SendMessageW(window, rvm::GetRowCount, 0, 0);
    if (!ApplyModify(window, L"ravelin.syntax=\"" + form::QuoteForModify(source) + L"\""))
        return false;
    KZWS_KeepDesignRows(window, rows);
    InvalidateRect(window, nullptr, TRUE);
    MarkModified(control);
    KZWS_PainterSelectedObjects(*this);
    return true;
}

} // namespace kz
