#include "kz/library/dialogs.h"
#include "kz/shell/context.h"
#include "kz/shell/tools.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

// Runs wizards and other dialogs by name. The library manager has the ones that are installed.
class CKZ_DevApp : public ComObject<IKZ_DevApp> {
public:
    HRESULT KZ_CALL DoDialog(IKZ_String* name, int* result) override
    {
        return CreateChildWindow(name, nullptr, result);
    }

    HRESULT KZ_CALL CreateChildWindow(IKZ_String* name, HWND parent, int* result) override
    {
        if (result)
            *result = 0;
        tagThis* context = KZ_GetKzThis();
        const HWND owner = parent ? parent : GetLastActivePopup(context->hwndFrame);
        return name ? lib_RunToolDialog(context, TextOf(name).data(), owner, result) : E_INVALIDARG;
    }
};

} // namespace

HRESULT KZ_CreateDevApp(IKZ_ServiceTable*, IKZ_DevApp** automation)
{
    return CreateCom<CKZ_DevApp>(automation);
}

} // namespace kz
