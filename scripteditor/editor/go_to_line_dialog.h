#pragma once

#include "scripteditor/editor/edit_control.h"
#include "support/winbase/dialog.h"

namespace kz {

// Asks for a line of an edit control. DoModal answers the line, from 1, or 0.
class PEGoToLineDialog : public KZDialog {
public:
    // What a number below 1 does: the editor asks again; a read-only view takes it as "nowhere".
    enum class BelowFirstLine { AskAgain, Close };

    PEGoToLineDialog(tagThis* context, EditControl control, BelowFirstLine below = BelowFirstLine::AskAgain);

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOk();

    EditControl m_control;
    BelowFirstLine m_below;
};

} // namespace kz
