#pragma once

namespace kz {

struct AppRecord;
struct SurfaceContext;

// The "Additional Properties" sheet: default fonts, icon, variable types and rich text. A page that is applied writes
// into the record and marks the painter as modified. With a page index (0 to 6) the sheet holds that page alone.
constexpr int kAllApplicationPages = -1;
void ShowApplicationProperties(SurfaceContext& surface, AppRecord& record, int onlyPage = kAllApplicationPages);

} // namespace kz
