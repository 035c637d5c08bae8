#pragma once

// The makers of the module's four controls, for its class factory.

#include <windows.h>

namespace kz::wp {

HRESULT MakeTextControl(REFIID id, void** object);
HRESULT MakeButtonBar(REFIID id, void** object);
HRESULT MakeRuler(REFIID id, void** object);
HRESULT MakeStatusBar(REFIID id, void** object);

} // namespace kz::wp
