// A band's height as the band height dialog shows it: in inches or centimetres, whatever units the form control's
// object keeps its lengths in (pixels of a 96 dpi screen, or thousandths of an inch or of a centimetre).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kz::form {

enum class BandUnit { Inches = 1, Centimeters = 2 };

// As the user's measurement system has it.
BandUnit BandUnitOfUser();
// `objectUnits` is the object's "units" setting: 0 pixels, 2 thousandths of an inch, 3 thousandths of a centimetre.
std::wstring BandLengthText(int length, int objectUnits, BandUnit unit);
// Empty for a text that is no number.
std::optional<int> BandLengthFromText(std::wstring_view text, int objectUnits, BandUnit unit);

} // namespace kz::form
