/*
 * Finds the longest form of a name that fits, measuring each candidate in the font selected into
 * the DC. It tries the whole name, then the file name behind an ellipsis, and last a start of the
 * text cut letter by letter.
 */
#include "platform/runtime/windowhost/placeholder_label.h"

namespace kz::vm {
namespace {

constexpr std::wstring_view kEllipsis = L"...";
constexpr int kMargin = 2; // inside the placeholder's frame, on each side

SIZE Extent(HDC dc, std::wstring_view text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// The longest start of the text that fits with the ellipsis after it.
std::wstring Elided(HDC dc, int width, std::wstring_view text)
{
    for (size_t kept = text.size() - 1; kept > 0; --kept) {
        std::wstring label = std::wstring(text.substr(0, kept)).append(kEllipsis);
        if (Extent(dc, label).cx <= width)
            return label;
    }
    return {};
}

} // namespace

std::wstring FitPlaceholderLabel(HDC dc, const RECT& area, std::wstring_view name)
{
    const int width = area.right - area.left - 2 * kMargin;
    const int height = area.bottom - area.top - 2 * kMargin;
    // Height is settled first, as no shortening makes a line of text lower.
    if (name.empty() || Extent(dc, name).cy > height)
        return {};
    if (Extent(dc, name).cx <= width)
        return std::wstring(name);
    const size_t separator = name.find_last_of(L"\\/");
    if (separator == name.npos)
        return Elided(dc, width, name);
    // The separator stays with the file name, so C:\art\logo.bmp is tried as ...\logo.bmp.
    const std::wstring_view fileName = name.substr(separator);
    if (Extent(dc, fileName).cx <= width - Extent(dc, kEllipsis).cx)
        return std::wstring(kEllipsis).append(fileName);
    return Elided(dc, width, fileName.substr(1));
}

} // namespace kz::vm
