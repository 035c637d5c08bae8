#pragma once

#include "kz/library/dialogs.h"
#include "painters/framework/extra_props.h"
#include "painters/framework/shared_painter.h"

namespace kz {

class CKZWS_WindowPainter : public CKZWS_SharedPainter {
public:
    explicit CKZWS_WindowPainter(tagThis* owner);

    HWND Open(int painterCommand, EntryPtr entry) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The objects of data presentation controls that were changed inside the control.
    bool StoreDataObjects(bool final) override;

private:
    LRESULT Initialize() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;

    TextId QuestionCaption() const override;
    // For what needs the changes saved: offers to save a modified window, and tells whether the caller may go on.
    bool RequireSave();

    bool RunFileCommand(CommandId command);
    void OpenKeptEntry();
    void ShowChoice(const EntryChoice& choice);
    void ShowNewWindow();
    void Inherit();
    void Preview();

    EntryPtr m_keptEntry; // until the sheet is up
    ComPtr<CKZWS_WinExtraProps> m_extraProps;
};

} // namespace kz
