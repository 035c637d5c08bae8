#pragma once

// One progress line for each path that the Subversion client reports while it works.

#include <string>

namespace kz::scc {

// Empty when the action has no line.
std::wstring FormatNotifyMessage(const std::wstring& path, unsigned action, int nodeKind);

// The notify callbacks of the handlers: each writes the line of the path, if it has one. The update's callback
// leaves libraries out.
void __cdecl WriteCommitNotify(const wchar_t* path, int nodeKind, int action, void* context);
void __cdecl WriteUpdateNotify(const wchar_t* path, int nodeKind, int action, void* context);

} // namespace kz::scc
