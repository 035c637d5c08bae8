#pragma once

// The server's classes, as the class factories and the other objects make them.

#include "plugout/automation.h"

namespace kz {
struct tagThis;
}

namespace kz::plugout {

// Each makes a new object and queries it for `id`.
HRESULT CreatePlugOut(REFIID id, void** object);
HRESULT CreateSheetWindow(REFIID id, void** object);
HRESULT CreateCommandInfo(REFIID id, void** object);
HRESULT CreateDBProfile(REFIID id, void** object);
HRESULT CreateDialogs(REFIID id, void** object);
HRESULT CreateDBAccess(REFIID id, void** object);

// A dialogs object works on the context that Connect gave it.
void BindDialogs(IKZVSX_Dialogs* dialogs, tagThis* context);

// Loading a profile object: the default profile, or one by name. The status is that of the load; on failure the
// object carries the reason as error information.
HRESULT LoadDefaultProfile(IKZVSX_DBProfile* profile, tagThis* context);
HRESULT LoadNamedProfile(IKZVSX_DBProfile* profile, const wchar_t* name);

struct ClassRow {
    const CLSID* id;
    HRESULT (*create)(REFIID id, void** object);
    const wchar_t* name;   // the key's default value: "<name> Class"
    const wchar_t* progId; // version-independent
    const wchar_t* versionedProgId;
    bool writesAppId;
};
extern const ClassRow kClasses[6];

} // namespace kz::plugout
