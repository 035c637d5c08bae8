#pragma once

// The product's version, as every window, message and switch shows it.
//
// The registry key and the profile folder keep the name "17.0" that the first release of this line gave them: the
// settings and initialization files of every build since live there.

#define KZ_RELEASE L"17.2"
#define KZ_BUILD L"1858"

namespace kz {

// What the command line's version switch prints.
inline constexpr wchar_t kVersionNumber[] = KZ_RELEASE L".0." KZ_BUILD;
// The line that the About box, the logo and the frame's banner show: the release under its marketing name.
inline constexpr wchar_t kVersionLine[] = L"Version 2017 R3 Build " KZ_BUILD;
inline constexpr wchar_t kDesignerVersionLine[] = L"Version 3.0 Build " KZ_BUILD;

} // namespace kz
