// What the wizard library's scripts call: the dialogs of this library, run over the window that the wizard
// application's owner is.

#include "kz/library/dialogs.h"
#include "kz/runtime/context.h"
#include "kz/runtime/external_calls.h"
#include "kz/runtime/session.h"
#include "kz/shell/context.h"
#include "support/services.h"

namespace kz {
namespace {

// The block of the active target, whose services the dialogs work with; else the one whose table the wizard
// application's session was given.
RuntimeContext* ContextOf(RuntimeSession* session)
{
    if (RuntimeContext* active = KZ_GetKzThis())
        return active;
    const auto context = session ? FindService<RuntimeContext>(session->services) : nullptr;
    return context.Get();
}

// A dialog that the owner has open already owns the next one, which then stays in front of it.
HWND OwnerOf(RuntimeSession* session)
{
    const HWND owner = session ? session->ownerWindow : nullptr;
    return IsWindow(owner) ? GetLastActivePopup(owner) : nullptr;
}

} // namespace

// What of_dodialog and of_createwindow call: the dialog of that name over the application's owner window. Gives the
// dialog's result: IDOK when it was completed, IDCANCEL when not, 0 when there is no such dialog.
KZ_API int __stdcall lib_WizardDialog(tagExternalCall* call, int count)
{
    bool isNull = false;
    const wchar_t* name = count >= 1 ? vm_ValueGetString(call, &isNull) : nullptr;
    int result = 0;
    if (name && !isNull)
        lib_RunToolDialog(ContextOf(call->session), name, OwnerOf(call->session), &result);
    tagValueCell answer;
    answer.integer = result;
    answer.type = datatype::Long;
    vm_SetReturnValue(call, &answer);
    return 1;
}

} // namespace kz
