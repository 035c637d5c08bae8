// The objects inside the OLE controls are stored beside the painted object, in the entry "name.bin": for each
// control, in the order of their BinaryIndex, a 32-bit length and that many bytes.
#pragma once

#include <map>

#include "painters/surface/surface_context.h"

namespace kz {

using OleDataByControl = std::map<const CDS_Object*, std::string>;

// To be called before the source is written, which numbers the controls anew.
OleDataByControl CollectOleData(const SurfaceContext& surface);

// Writes the entry, or deletes one that is not needed any more. It tells the user when data could not be stored.
void KZWS_SaveOleBinaryData(const SurfaceContext& surface, const OleDataByControl& contents);

// For a save under another name: the controls whose data lay under the one key get the other.
void ReplaceBinaryKeys(SurfaceContext& surface, const std::wstring& oldKey, const std::wstring& newKey);

} // namespace kz
