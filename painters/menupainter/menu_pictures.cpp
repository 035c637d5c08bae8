#include "painters/menupainter/menu_pictures.h"

#include "kz/runtime/toolbar.h"
#include "painters/surface/object_facts.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {

MenuPictures::MenuPictures(const SurfaceContext& surface)
    : m_surface(surface),
      m_images(FindService<IKZ_ImageListService>(surface.services)),
      m_stock(FindService<IKZ_PictureService>(surface.services))
{
}

HIMAGELIST MenuPictures::ImageList() const
{
    HIMAGELIST list = nullptr;
    m_images->GetSmallImageList(&list);
    return list;
}

int MenuPictures::IndexOf(UINT pictureId) const
{
    int index = kNone;
    m_stock->GetImageIndex(pictureId, &index);
    return index;
}

int MenuPictures::IndexOf(const std::wstring& pictureName)
{
    const auto [entry, isNew] = m_indexes.emplace(pictureName, kNone);
    if (isNew && !pictureName.empty())
        entry->second = Load(pictureName);
    return entry->second;
}

int MenuPictures::Load(const std::wstring& pictureName) const
{
    int index = kNone;
    if (FAILED(m_stock->GetNamedImageIndex(KZStringPtr(pictureName), &index))) {
        if (const UniqueIcon icon{vm_LoadToolbarPicture(SessionOf(m_surface), pictureName.c_str())})
            m_images->AddIcon(icon.get(), &index);
    }
    return index;
}

HICON MenuPictures::Icon(int index)
{
    UniqueIcon& kept = m_icons[index];
    if (HICON made = nullptr; !kept && index != kNone && SUCCEEDED(m_images->GetIcon(index, &made)))
        kept.reset(made);
    return kept.get();
}

} // namespace kz
