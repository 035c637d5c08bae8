#pragma once

// The suite's databases on the checkout's server, made once through the client library alone.

#include <string>

namespace kz::test {

// Makes the database unless it is there; statements run in it afterwards, each on its own.
void MakeDatabase(const std::wstring& name, const std::wstring& afterwards = {});

} // namespace kz::test
