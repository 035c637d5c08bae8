#pragma once

namespace kz {

class PDDebugger;
struct DebugLaunchRecord;

// Starts the program that requests a web target's page, waits for the web server's worker process and attaches the
// session to it. True when it is attached.
bool StartWebWorkerAttach(PDDebugger& debugger, const DebugLaunchRecord& launch);

} // namespace kz
