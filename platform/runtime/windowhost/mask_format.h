// What an edit mask lets through and how it shows it. No window is involved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kz/runtime/control_blocks.h"

namespace kz::vm {

class MaskFormat {
public:
    MaskFormat(MaskDataType type, std::wstring_view mask);

    // A string, date or time mask has one place for each character, and is typed over. Numbers are typed freely and
    // formatted afterwards.
    bool HasPlaces() const { return !m_places.empty(); }
    bool IsNumber() const { return m_type == MaskDataType::Numeric || m_type == MaskDataType::Decimal; }

    // Any text as the mask shows it.
    std::wstring Apply(std::wstring_view text) const;
    // Types a character at the first place from `position` on. Gives the position after it, or nothing when the
    // character does not fit there.
    std::optional<size_t> Type(std::wstring& shown, size_t position, wchar_t character) const;
    // Empties the places from `first` up to `last`.
    void Erase(std::wstring& shown, size_t first, size_t last) const;
    size_t NextPlace(size_t position) const;
    size_t PreviousPlace(size_t position) const;

    // False for a date or time that does not exist. One that is all zeros counts as empty, and passes.
    bool IsValid(std::wstring_view shown) const;
    std::wstring FormatDate(const SYSTEMTIME& date) const;
    std::wstring FormatNumber(double number) const;
    static double ParseNumber(std::wstring_view text);

private:
    enum class Field { Literal, Character, Day, Month, MonthName, Year, DayOfYear, Hour, Minute, Second, Fraction };
    struct Place {
        Field field;
        wchar_t symbol;
    };

    void ReadMomentMask(std::wstring_view mask);
    wchar_t Blank(const Place& place) const;
    std::optional<wchar_t> Accept(const Place& place, wchar_t character) const;
    std::optional<int> FieldValue(std::wstring_view shown, Field field) const;

    MaskDataType m_type;
    std::wstring m_mask;
    std::vector<Place> m_places;
};

} // namespace kz::vm
