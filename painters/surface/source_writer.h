// Writes the source of the painted object and hands it to the runtime, block by block.
#pragma once

#include "painters/surface/surface_context.h"
#include "support/handles.h"

namespace kz {

void KZWS_WriteObjectSource(SurfaceContext& surface);

// An MDI frame declares, creates and destroys its client itself, unless it inherits it.
bool DeclaresMdiClient(const SurfaceContext& surface);

// Appends the rest of a create event, from the creation of the container's controls to its last line.
// A descendant adds its controls to the array that it inherits.
void KZWS_WriteCreateEvent(SurfaceContext& surface, const CDS_Object& container, std::wstring& out, bool descendant);

// The type blocks of the container's controls. The writers of tabs and pages call it for theirs.
void KZWS_WriteChildTypes(SurfaceContext& surface, const CDS_Object& container);

// The key "debug" of a profile section may name a file that gets a copy of the source. Null when it does not.
UniqueHandle OpenSourceTraceFile(const wchar_t* section);

enum class SourceBlock { Forward, Declaration, CreateEvent, DestroyEvent };

// Hands one block of a class to the runtime and copies it to the trace file. An empty text clears the block.
void StoreSource(SurfaceContext& surface, ClassHandle handle, SourceBlock block, const std::wstring& source);

} // namespace kz
