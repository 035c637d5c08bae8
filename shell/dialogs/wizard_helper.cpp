#include "kz/shell/entry.h"
#include "kz/shell/help.h"
#include "kz/shell/settings.h"
#include "kz/shell/tools.h"
#include "shell/workspace/commands.h"
#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/window.h"

#include <new>

namespace kz {
namespace {

class WizardHelperImpl : public ComObject<ICVX_WizardHelper> {
public:
    HRESULT KZ_CALL OpenURL(const wchar_t* url) override { return KZ_Hyperlink(KZ_GetKzThis(), url); }

    HRESULT KZ_CALL AddToDoItem(const wchar_t* text, const wchar_t* link) override
    {
        return KZ_ToDoListAddToTarget(KZ_GetContext(), GetForegroundWindow(), KZStringPtr(text), KZStringPtr(link));
    }

    HRESULT KZ_CALL ShowHelp(HWND window, UINT topic) override
    {
        const RECT rect = ScreenRect(window);
        const HelpPopup popup{window, topic, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, rect};
        KZ_HelpCommand(KZ_GetKzThis(), HELP_CONTEXTPOPUP, reinterpret_cast<ULONG_PTR>(&popup));
        return S_OK;
    }
};

} // namespace

HRESULT KZ_CreateWizardHelper(IKZ_ServiceTable* services)
{
    ComPtr<WizardHelperImpl> helper;
    *helper.GetAddressOf() = new (std::nothrow) WizardHelperImpl;
    return helper ? services->Register(IID_ICVX_WizardHelper, helper.Get()) : E_FAIL;
}

} // namespace kz
