#pragma once

// Removing one object source file from version control when its object is deleted.

namespace kz::scc {

// 1 when the file was removed, else 0.
int GitDeleteSource(const wchar_t* path, void* object);
int SvnDeleteSource(const wchar_t* path, void* object);

} // namespace kz::scc
