#pragma once

#include "scripteditor/editor/edit_control.h"
#include "support/winbase/dialog.h"

namespace kz {

// Asks for a line of an edit control. DoModal answers the line, from 1, or 0.
class PEGoToLineDialog : public KZDialog {
public:
    PEGoToLineDialog(tagThis* context, EditControl control);

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOk();

    EditControl m_control;
};

} // namespace kz
