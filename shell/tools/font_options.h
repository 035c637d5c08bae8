#pragma once

#include "kz/shared/font_page.h"

namespace kz::tools {

// What the System Font and Printer Font pages start from.
FontPageRecord SystemFontRecord(tagThis* context, LOGFONTW& font);
FontPageRecord PrinterFontRecord(tagThis* context, LOGFONTW& font);

} // namespace kz::tools
