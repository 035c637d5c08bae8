#pragma once

// What every declaration in include/kz/ is written with.

#include <windows.h>

#include <unknwn.h>

#include <cstddef>
#include <cstdint>

// An export: undecorated and cdecl in both builds. The DLL's .def file lists it.
#define KZ_API extern "C"

// The calling convention of interface operations.
#define KZ_CALL STDMETHODCALLTYPE

namespace kz {

// A menu, accelerator or toolbar command.
using CommandId = UINT;

// An entry of a module's string table.
using TextId = UINT;

// Reads "{00E541B0-AF00-11D1-BB3E-000086095DDA}"; the braces may be left out.
consteval GUID MakeGuid(const char* text)
{
    const auto hex = [&text](int digits) {
        uint32_t value = 0;
        while (digits > 0) {
            const char c = *text++;
            if (c == '{' || c == '-')
                continue;
            value = value * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            --digits;
        }
        return value;
    };
    GUID id{hex(8), static_cast<uint16_t>(hex(4)), static_cast<uint16_t>(hex(4)), {}};
    for (auto& byte : id.Data4)
        byte = static_cast<uint8_t>(hex(2));
    return id;
}

} // namespace kz

// Gives an interface of namespace kz its id, for __uuidof. Write it inside that namespace, after the interface.
// clang-format off
#define KZ_INTERFACE_ID(Interface, text)                                                                              \
    inline constexpr GUID IID_##Interface = ::kz::MakeGuid(text);                                                     \
    }                                                                                                                 \
    template <> constexpr const GUID& __mingw_uuidof<kz::Interface>() { return kz::IID_##Interface; }                 \
    template <> constexpr const GUID& __mingw_uuidof<kz::Interface*>() { return kz::IID_##Interface; }                \
    namespace kz {
// clang-format on
