#pragma once

#include <map>

#include "kz/devservices/images.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/text.h"

namespace kz {

struct SurfaceContext;

// The pictures that menu items name: stock pictures such as "Save!", and files. Each is loaded once, into the
// environment's shared image list.
class MenuPictures {
public:
    static constexpr int kNone = -1;

    explicit MenuPictures(const SurfaceContext& surface);

    HIMAGELIST ImageList() const;
    int IndexOf(UINT pictureId) const;
    // kNone when there is no such picture.
    int IndexOf(const std::wstring& pictureName);
    // It stays this object's. Null for kNone.
    HICON Icon(int index);

private:
    int Load(const std::wstring& pictureName) const;

    const SurfaceContext& m_surface;
    ComPtr<IKZ_ImageListService> m_images;
    ComPtr<IKZ_PictureService> m_stock;
    std::map<std::wstring, int, LessNoCase> m_indexes;
    std::map<int, UniqueIcon> m_icons;
};

} // namespace kz
