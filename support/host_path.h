#pragma once

// Windows paths as the host names them, for the host's programs and drivers that Wine runs beside the product.

#include <string>

namespace kz {

// Under Wine the Unix path of a Windows path (the file need not exist); on Windows the path itself. Empty when Wine
// has no name for it.
std::wstring HostFileName(const std::wstring& path);

} // namespace kz
