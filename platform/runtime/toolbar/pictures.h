#pragma once

// The pictures of commands: icon resources, and glyphs for the things that the icon set has no picture of.

#include "support/handles.h"

#include <span>
#include <string>

namespace kz {

constexpr int kPictureSize = 16;

// A square of 32-bit pixels to draw on.
class PictureCanvas {
public:
    PictureCanvas();

    operator HDC() const { return m_dc.get(); }
    std::span<DWORD> Pixels() const;
    // The pixels of that colour become transparent.
    UniqueIcon ToIcon(DWORD transparent) const;

private:
    DWORD* m_pixels = nullptr;
    UniqueBitmap m_bitmap;
    UniqueDC m_dc;
};

// A disabled picture is grey and faint. Null draws nothing.
void DrawPicture(HDC dc, POINT position, HICON icon, bool enabled);

// Null when the file is no picture.
UniqueIcon LoadPictureFile(const std::wstring& path);

// Null when the picture is not one of the glyphs.
UniqueIcon DrawGlyph(UINT pictureId);

} // namespace kz
