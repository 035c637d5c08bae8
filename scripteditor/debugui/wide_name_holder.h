#pragma once

#include "support/string_ptr.h"

#include <string>

namespace kz {

// A text held as one of the shared string objects, for the calls that take one. An empty holder passes null.
class WideNameHolder {
public:
    WideNameHolder() = default;
    explicit WideNameHolder(const wchar_t* text) { Assign(text); }
    explicit WideNameHolder(const std::wstring& text) { Assign(text.c_str()); }

    // A null text, or one that no string object could be made for, leaves the holder empty.
    void Assign(const wchar_t* text);
    // Null when the holder is empty.
    const wchar_t* GetText() const { return m_string.Text(); }
    // The other's text follows this one's; an empty holder takes the other's object. `out` gets the result too.
    void Append(const WideNameHolder& other, WideNameHolder& out);

    operator IKZ_String*() const { return m_string; }

private:
    KZStringPtr m_string;
};

} // namespace kz
