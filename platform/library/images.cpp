#include "platform/library/images.h"

#include "support/services.h"
#include "support/text.h"

namespace kz {

Images::Images(IKZ_ServiceTable* services)
    : m_images(FindService<IKZ_ImageListService>(services)), m_pictures(FindService<IKZ_PictureService>(services))
{
}

HIMAGELIST Images::List() const
{
    HIMAGELIST list = nullptr;
    if (m_images)
        m_images->GetSmallImageList(&list);
    return list;
}

int Images::IndexOf(Icon icon) const
{
    GUID key = MakeGuid("{00000000-8B46-4F0A-B7D2-3A91C64E1F06}");
    key.Data1 = icon;
    int index = -1;
    if (m_images && FAILED(m_images->FindIndex(key, &index))
        && SUCCEEDED(m_images->AddIconResource(ThisModule(), icon, &index)))
        m_images->RecordIndex(key, index);
    return index;
}

int Images::IndexOf(const ObjectKindInfo& kind) const
{
    int index = -1;
    if (m_pictures)
        m_pictures->GetImageIndex(kind.picture, &index);
    return index;
}

} // namespace kz
