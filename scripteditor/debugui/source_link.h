#pragma once

#include "scripteditor/debugui/source_history.h"

namespace kz {

struct tagThis;

// Asks the frame to open the object's painter on that line, once the debugger's sheet has gone.
void OpenInPainterLater(tagThis* context, const SourceLocation& location);

} // namespace kz
