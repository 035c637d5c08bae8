#pragma once

#include "kz/devservices/application.h"
#include "painters/framework/user_object_painter.h"

namespace kz {

// The painter of the target's application object: a user object painter without a layout, which also keeps the
// application's fonts, icon and the types of its five predefined global variables.
class CKZWS_ApplicationPainter : public CKZWS_UserObjectPainter {
public:
    explicit CKZWS_ApplicationPainter(tagThis* context);

    HWND Open(int painterCommand, EntryPtr entry) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The painter's own copy, which is stored with the object.
    AppRecord& Record() { return m_record; }

private:
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    bool SwitchToApplication(const tagLibEntry& entry);
    void LoadRecord(const wchar_t* name, const wchar_t* library);
    void ReloadClass();
    bool IsPasteRequester(HWND sheet) const;
    void TakeBackFromRequester();
    bool SaveApplication(bool saveAs);

    AppRecord m_record{};
};

// A message box of this library's texts: the message's string, used as the format of the argument when one is given, or
// the argument alone when there is no message. The owner is repainted after it; the answer is the button.
int KZWS_AppMessage(tagThis* context, HWND owner, TextId caption, TextId message, const wchar_t* argument, UINT type);

} // namespace kz
