#pragma once

// Library access as an outside tool has it: loaded by name, with nothing linked.

#include "kz/libaccess/kzkelp.h"
#include "support/path.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

// KELP(LibraryCreate)(session, ...)
#define KELP(name) ::kz::FindExport<decltype(KZKELP_##name)>(::kz::test::KelpModule(), "KZKELP_" #name)

namespace kz::test {

inline HMODULE KelpModule()
{
    static const HMODULE module = LoadLibraryW(L"kzklp170.dll");
    return module;
}

using Texts = std::vector<std::wstring>;

// A callback that collects one text of each record into the Texts that its user data points at.
template <auto Field, typename Record>
void CALLBACK Collect(const Record* record, void* texts)
{
    static_cast<Texts*>(texts)->push_back(record->*Field);
}

} // namespace kz::test
