#pragma once

// The shared library's list, tree and tab controls: the system's, under names of the product's own, registered for the
// whole process while the library is loaded.

namespace kz {

constexpr wchar_t kSharedListClass[] = L"KZListView32_100";
constexpr wchar_t kSharedTreeClass[] = L"KZTreeView32_100";
constexpr wchar_t kSharedTabClass[] = L"KZTabControl32_100";

} // namespace kz
