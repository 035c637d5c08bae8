#pragma once

#include "painters/framework/extra_props.h"
#include "painters/framework/shared_painter.h"

namespace kz {

// The painter of visual and non-visual user objects, and the base of the application painter.
class CKZWS_UserObjectPainter : public CKZWS_SharedPainter {
public:
    explicit CKZWS_UserObjectPainter(tagThis* owner, PainterKind kind = PainterKind::UserObject);

    HWND Open(int painterCommand, EntryPtr entry) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;

    // Offers to save a modified object. True when the caller may go on: it was saved, or, where the buttons include
    // Cancel, the user said No.
    bool AskSave(UINT buttons);

    ComPtr<CKZWS_UOExtraProps> m_extraProps; // a subclass may put in its own

private:
    bool RunFileCommand(CommandId command);
    void CreateNewObject();

    CreationMode m_newMode = CreationMode::New; // the kind of object that cmd::NewUserObject makes
};

} // namespace kz
