#pragma once

// A field of an in-process record that its layout puts at an odd offset. It reads and writes as its type, through a
// byte copy, so the record keeps its natural alignment everywhere else.

#include "kz/base.h"

#include <cstring>

namespace kz::db {

template <typename T>
struct Unaligned {
    unsigned char bytes[sizeof(T)];

    T get() const
    {
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    void set(T value) { std::memcpy(bytes, &value, sizeof(T)); }

    operator T() const { return get(); }
    Unaligned& operator=(T value)
    {
        set(value);
        return *this;
    }
};

} // namespace kz::db
