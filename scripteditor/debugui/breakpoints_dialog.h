#pragma once

namespace kz {

class PDDebugger;
struct PD_StopRecord;

// The Edit Breakpoints dialog. It starts on the given stop, which may be null.
void ShowBreakpointsDialog(PDDebugger& sheet, const PD_StopRecord* first);

} // namespace kz
