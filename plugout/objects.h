#pragma once

// The server's classes, as the class factories and the other objects make them.

#include "plugout/automation.h"

namespace kz {
struct tagThis;
}

namespace kz::plugout {

// Each makes a new object, plain or as a part of `outer`, and queries it for `id`.
HRESULT CreatePlugOut(REFIID id, void** object, IUnknown* outer = nullptr);
HRESULT CreateSheetWindow(REFIID id, void** object, IUnknown* outer = nullptr);
HRESULT CreateCommandInfo(REFIID id, void** object, IUnknown* outer = nullptr);
HRESULT CreateDBProfile(REFIID id, void** object, IUnknown* outer = nullptr);
HRESULT CreateDialogs(REFIID id, void** object, IUnknown* outer = nullptr);
HRESULT CreateDBAccess(REFIID id, void** object, IUnknown* outer = nullptr);

// A dialogs object works on the context that Connect gave it.
void BindDialogs(IKZVSX_Dialogs* dialogs, tagThis* context);

// Loading a profile object: the default profile, or one by name. The status is that of the load; on failure the
// object carries the reason as error information.
HRESULT LoadDefaultProfile(IKZVSX_DBProfile* profile, tagThis* context);
HRESULT LoadNamedProfile(IKZVSX_DBProfile* profile, const wchar_t* name);

struct ClassRow {
    const CLSID* id;
    HRESULT (*create)(REFIID id, void** object, IUnknown* outer);
    const wchar_t* name;   // the key's default value: "<name> Class"
    const wchar_t* progId; // version-independent
    const wchar_t* versionedProgId;
    bool writesAppId;
};
extern const ClassRow kClasses[6];

} // namespace kz::plugout
