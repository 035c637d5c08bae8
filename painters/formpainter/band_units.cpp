/*
 * Converts lengths between a control's object units and the inches or centimetres that the user
 * reads and types. Both directions go through inches, with PerInch giving the scale. A text has to
 * be read back with the same unit and object units that it was written with.
 */
#include "painters/formpainter/band_units.h"

#include <windows.h>

#include <cmath>
#include <cwchar>

namespace kz::form {
namespace {

constexpr double kPixelsPerInch = 96;
constexpr double kCentimetersPerInch = 2.54;

// Object units in one inch.
double PerInch(int objectUnits)
{
    return objectUnits == 2 ? 1000 : objectUnits == 3 ? 1000 * kCentimetersPerInch : kPixelsPerInch;
}

} // namespace

BandUnit BandUnitOfUser()
{
    // If the query fails the text stays empty, which counts as centimetres.
    wchar_t system[4] = L"";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, system, 4);
    return system[0] == L'1' ? BandUnit::Inches : BandUnit::Centimeters;
}

std::wstring BandLengthText(int length, int objectUnits, BandUnit unit)
{
    double shown = length / PerInch(objectUnits);
    if (unit == BandUnit::Centimeters)
        shown *= kCentimetersPerInch;
    wchar_t text[32] = L"";
    swprintf(text, 32, L"%.3f", shown);
    std::wstring result = text;
    // Three decimals are always written, so the erasing stops at the point at the latest: 100.000
    // becomes "100." and then 100.
    result.erase(result.find_last_not_of(L'0') + 1);
    if (result.back() == L'.')
        result.pop_back();
    return result;
}

std::optional<int> BandLengthFromText(std::wstring_view text, int objectUnits, BandUnit unit)
{
    const std::wstring typed(text);
    wchar_t* end = nullptr;
    double value = std::wcstod(typed.c_str(), &end);
    while (end && (*end == L' ' || *end == L'\t'))
        ++end;
    // Refuses an entry with no number, with anything but blanks after it, or beyond a million
    // either way.
    if (end == typed.c_str() || (end && *end) || !std::isfinite(value) || std::fabs(value) > 1e6)
        return std::nullopt;
    if (unit == BandUnit::Centimeters)
        value /= kCentimetersPerInch;
    // Rounded, because the shown text has only three decimals: 32 pixels show as 0.333 inch, and
    // 0.333 * 96 = 31.968 comes back as 32.
    return static_cast<int>(std::lround(value * PerInch(objectUnits)));
}

} // namespace kz::form
