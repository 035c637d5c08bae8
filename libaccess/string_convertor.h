#pragma once

#include "kz/libaccess/kzkelp.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kz::libaccess {

// Between the caller's texts and wide ones, for the length of one call. This library is compiled with the wide
// declarations, so in an 8-bit session a KZKELP_Text really points at 8-bit text.
class KZKELP_String_Convertor {
public:
    explicit KZKELP_String_Convertor(bool wide) : m_wide(wide) {}

    // Empty for null.
    std::wstring In(KZKELP_Text text) const;
    std::optional<std::wstring> InOptional(KZKELP_Text text) const;

    // Valid while the convertor and the given text live.
    KZKELP_Text Out(const wchar_t* text);
    // The size counts the caller's characters.
    void OutTo(void* buffer, size_t size, std::wstring_view text) const;

    // For the two records that begin with a comment: moves the other fields up behind its 8-bit form.
    template <typename Record>
    void OutRecord(const Record& record, void* to) const
    {
        constexpr size_t kCommentLength = ARRAYSIZE(record.Comment);
        const size_t commentSize = m_wide ? sizeof record.Comment : kCommentLength;
        OutTo(to, kCommentLength, record.Comment);
        memcpy(static_cast<char*>(to) + commentSize, reinterpret_cast<const char*>(&record) + sizeof record.Comment,
               sizeof record - sizeof record.Comment);
    }

private:
    bool m_wide;
    std::deque<std::string> m_converted;
};

} // namespace kz::libaccess
