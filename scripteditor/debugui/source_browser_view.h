#pragma once

namespace kz {

class PDDebugger;

// The source browser as a dialog. The script chosen there goes to the source view.
void ShowSelectScriptDialog(PDDebugger& sheet);

} // namespace kz
