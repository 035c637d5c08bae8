#pragma once

// A script's arguments as one block of fixed-width entries, which the painters walk without allocating: source
// writers, code completion and the function lists read it.

#include "kz/runtime/scripts.h"
#include "support/winbase/dialog.h"

#include <cstdint>
#include <span>

namespace kz {

// How an entry's argument is passed; source text shows 1 as "ref " and 2 as "readonly " in front of the type.
enum class ArgumentPassing : int32_t { Value, Reference, ReadOnly };

struct tagArgumentEntry {
    static constexpr size_t kNameLimit = 40; // characters of the name, and again of its array bounds
    static constexpr size_t kTypeLimit = 40;

    wchar_t name[2 * kNameLimit + 1]; // "..." where a variable argument list begins
    wchar_t typeName[kTypeLimit + 1];
    ArgumentPassing passing;
};
static_assert(sizeof(tagArgumentEntry) == 248);

// The entries follow the header, and an entry of zeros follows them.
struct tagArgumentList {
    int32_t reserved;
    int32_t count;
    int32_t reserved2;

    std::span<const tagArgumentEntry> Entries() const
    {
        return {reinterpret_cast<const tagArgumentEntry*>(this + 1), static_cast<size_t>(count)};
    }
};
static_assert(sizeof(tagArgumentList) == 12);

// A dialog object that never shows a window: its work is done as it is made.
class FuncGetArgsServiceImp : public KZDialog {
public:
    // The block on the context's session heap, where the caller frees it; null for a script without arguments.
    // The runtime's records are freed in every case.
    static tagArgumentList* Run(tagThis* context, ArgumentInfo* arguments, int count);

private:
    FuncGetArgsServiceImp(tagThis* context, ArgumentInfo* arguments, int count);

    tagArgumentList* m_block = nullptr;
};

} // namespace kz
