#pragma once

namespace kz {

struct AppRecord;
struct SurfaceContext;

// The "Additional Properties" sheet: default fonts, icon, variable types and rich text. A page that is applied with
// changes writes them into the record and marks the painter as modified.
void ShowApplicationProperties(SurfaceContext& surface, AppRecord& record);

} // namespace kz
