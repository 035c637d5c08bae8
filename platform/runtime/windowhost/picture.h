// A picture that a control shows, loaded from a file or from the system's icons ("Information!").
#pragma once

#include <string>

#include "kz/runtime/control_blocks.h"
#include "support/handles.h"

namespace kz::vm {

struct PictureOptions {
    RuntimeColor maskColor = color::Transparent; // pixels of this colour are left out
    bool map3DColors = false;
    bool invert = false;
};

class Picture {
public:
    // Empty when the name is empty or nothing can be loaded under it.
    static Picture Load(RuntimeSession* session, const std::wstring& name, const PictureOptions& options = {});

    explicit operator bool() const { return m_bitmap != nullptr; }
    SIZE Size() const { return m_size; }
    void Draw(HDC dc, const RECT& area, BYTE opacity = 255) const;
    // A copy of another size, for an image list.
    UniqueBitmap Scaled(SIZE size) const;

private:
    UniqueBitmap m_bitmap; // premultiplied
    SIZE m_size{};
};

// A relative name is looked for in the current folder, and then beside each library of the application.
std::wstring FindResourceFile(RuntimeSession* session, const std::wstring& name);

// Null for an empty list. A picture that is missing keeps its place, as a blank.
UniqueImageList LoadImageList(RuntimeSession* session, const PictureList& list, int defaultSize);

// Shared handles; null for the default.
HICON LoadNamedIcon(RuntimeSession* session, const std::wstring& name);
HCURSOR LoadNamedCursor(RuntimeSession* session, const std::wstring& name);

} // namespace kz::vm
