// The create and destroy events of a graph control, which make its axis and text objects and set what differs from
// the ancestor's graph; and the reading of such an event back into the settings, when a window is opened again.
#pragma once

#include <string>

#include "kz/ravelin/graph.h"

namespace kz {

class CDS_Object;
struct SurfaceContext;

// The assignments, one a line, of the settings that differ from `reference`.
std::wstring GraphCreateLines(const GraphSettings& settings, const GraphSettings& reference);
// Takes the assignments of a create event into the settings; lines that set nothing of the graph's are passed over.
void ReadGraphCreateLines(std::wstring_view source, GraphSettings& settings);

// Stores the graph's create event and, unless it is inherited, its destroy event. An inherited graph that changes
// nothing of its ancestor's has no create event.
void CDS_GraphWriteCreateEvent(SurfaceContext& surface, CDS_Object& graph, const GraphSettings& settings,
                               const GraphSettings& reference);

} // namespace kz
