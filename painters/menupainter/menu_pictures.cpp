/*
 * Turns picture names and ids into positions in the image list service's small list, and those
 * positions into icons. A name is looked up in a cache first and loaded only the first time, from
 * the runtime's stock pictures, the system's icons or a file. Icons made from the list are kept
 * here as well, so that drawing again costs no new handle.
 */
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
    // The index stays kNone if the service does not set it.
    m_stock->GetImageIndex(pictureId, &index);
    return index;
}

int MenuPictures::IndexOf(const std::wstring& pictureName)
{
    // The entry is made before loading, so a failure is remembered as kNone and the next call with
    // that name does not try again. An empty name gives kNone without loading.
    const auto [entry, isNew] = m_indexes.emplace(pictureName, kNone);
    if (isNew && !pictureName.empty())
        entry->second = Load(pictureName);
    return entry->second;
}

int MenuPictures::Load(const std::wstring& pictureName) const
{
    constexpr WORD kFirstSystemIcon = 0x7F00; // IDI_APPLICATION
    constexpr WORD kLastSystemIcon = 0x7F05;  // IDI_WINLOGO
    constexpr COLORREF kNoMask = 0xFFFFFFFF;
    const wchar_t* name = pictureName.c_str();
    ob_this* session = SessionOf(m_surface);
    int index = kNone;
    if (pictureName.find(L'!') != std::wstring::npos) {
        // One of the runtime's stock pictures, else one of the icons; the environment's own picture for a name that
        // is neither.
        WORD id = vm_StockBitmapId(name);
        if (id || (id = vm_StockBitmapIdEx(name)) != 0) {
            m_stock->GetImageIndex(id, &index);
        } else if ((id = vm_StockIconId(name)) != 0 || (id = vm_StockIconIdEx(name)) != 0) {
            // Icons that LoadIconW takes from the system are shared and must not be destroyed, so
            // they get no UniqueIcon. The ones loaded below are owned and freed once they have
            // been added.
            if (id >= kFirstSystemIcon && id <= kLastSystemIcon)
                m_images->AddIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(id)), &index);
            else if (const UniqueIcon icon{vm_LoadIconPicture(session, nullptr, name, 0, 0)})
                m_images->AddIcon(icon.get(), &index);
        } else {
            m_stock->GetNamedImageIndex(KZStringPtr(pictureName), &index);
        }
        return index;
    }
    // A file: its kind is told by the extension as it is written.
    const auto names = [&](const wchar_t* extension) { return pictureName.find(extension) != std::wstring::npos; };
    if (names(L".ico") || names(L".gif") || names(L".png")) {
        if (const UniqueIcon icon{vm_LoadToolbarPicture(session, name)})
            m_images->AddIcon(icon.get(), &index);
    } else if (const UniqueBitmap bitmap{vm_LoadBitmapPicture(session, nullptr, name, 0)}) {
        m_images->AddBitmap(bitmap.get(), kNoMask, &index);
    }
    return index;
}

HICON MenuPictures::Icon(int index)
{
    // The handle stays owned by this cache, so callers must not destroy it. A failed GetIcon
    // leaves the entry empty and is tried again next time; kNone gives null.
    UniqueIcon& kept = m_icons[index];
    if (HICON made = nullptr; !kept && index != kNone && SUCCEEDED(m_images->GetIcon(index, &made)))
        kept.reset(made);
    return kept.get();
}

} // namespace kz
