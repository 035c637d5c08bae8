#pragma once

// The scripts that the form painter generates (a button's action, a window's open script, a master's
// rowfocuschanged script) are compiled from the text that this character source hands out.

#include "kz/base.h"

namespace kz {

// The next character of the script being compiled, and the cursor moves on; 0 at its end, and when none is set.
KZ_API unsigned short PF_UtilCompileNextChar();

} // namespace kz
