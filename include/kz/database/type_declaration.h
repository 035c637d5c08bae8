#pragma once

// How the drivers declare a type of the data type table in SQL, so that every driver writes the same declaration.

#include "kz/database/types.h"

namespace kz::db {

// Whether a declaration of the type takes a length: "varchar(20)". Decimal and numeric take a precision and a scale.
constexpr bool TakesLength(int code)
{
    switch (code) {
    case type::VarBinary:
    case type::Binary:
    case type::Char:
    case type::Float:
    case type::NChar:
    case type::NVarChar:
    case type::VarChar:
    case type::UniChar:
    case type::UniVarChar: return true;
    default: return false;
    }
}

} // namespace kz::db
