/*
 * Keeps a small and a large image list side by side and hands out indexes into them. Icons, icon
 * resources and masked bitmaps are all brought into the form of an icon and added through AddIcon.
 * The picture and registry services share one image list service, but each has its own ImageCache,
 * so a repeated request gets the first index back without loading again. An index of -1 stands for
 * no picture and is returned with E_FAIL.
 */
#include "kz/devservices/images.h"
#include "kz/runtime/toolbar.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <shellapi.h>

namespace kz {
namespace {

constexpr int kSmall = 16;
constexpr int kLarge = 32;

// The index is written even when it is -1, so the caller finds a value to test as well as the
// error.
HRESULT AnswerIndex(int* out, int index)
{
    KZ_RETURN_IF_FAILED(Answer(out, index));
    return index >= 0 ? S_OK : E_FAIL;
}

UniqueIcon LoadSmallIcon(HINSTANCE module, UINT id)
{
    return UniqueIcon(static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, kSmall, kSmall, 0)));
}

class ImageListService : public ComObject<IKZ_ImageListService> {
public:
    HRESULT KZ_CALL AddIcon(HICON icon, int* index) override
    {
        // The large list is tried only after the small one has taken the icon, so a refused or
        // null icon changes neither.
        const int added = icon ? ImageList_AddIcon(m_small.get(), icon) : -1;
        if (added >= 0)
            ImageList_AddIcon(m_large.get(), icon);
        return AnswerIndex(index, added);
    }

    HRESULT KZ_CALL AddIconResource(HINSTANCE instance, UINT iconId, int* index) override
    {
        // The temporary icon is destroyed after AddIcon returns, which is fine because an image
        // list keeps its own copy of the picture.
        return AddIcon(LoadSmallIcon(instance, iconId).get(), index);
    }

    HRESULT KZ_CALL AddBitmap(HBITMAP bitmap, COLORREF mask, int* index) override
    {
        // By way of an icon, which both lists can scale. Masking changes the bitmap, hence the copy.
        const UniqueImageList scratch(ImageList_Create(kSmall, kSmall, ILC_COLOR32 | ILC_MASK, 1, 1));
        const UniqueBitmap copy(
            static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, kSmall, kSmall, LR_CREATEDIBSECTION)));
        ImageList_AddMasked(scratch.get(), copy.get(), mask);
        // The bitmap was scaled to a single 16 by 16 picture, so index 0 is the whole of it.
        return AddIcon(UniqueIcon(ImageList_GetIcon(scratch.get(), 0, ILD_NORMAL)).get(), index);
    }

    HRESULT KZ_CALL GetSmallImageList(HIMAGELIST* list) override { return Answer(list, m_small.get()); }
    HRESULT KZ_CALL GetLargeImageList(HIMAGELIST* list) override { return Answer(list, m_large.get()); }

    HRESULT KZ_CALL GetIcon(int index, HICON* icon) override
    {
        // ImageList_GetIcon makes a new icon, which the caller has to destroy.
        KZ_RETURN_IF_FAILED(Answer(icon, ImageList_GetIcon(m_small.get(), index, ILD_NORMAL)));
        return *icon ? S_OK : E_INVALIDARG;
    }

    HRESULT KZ_CALL FindIndex(REFGUID key, int* index) override
    {
        const auto found = std::ranges::find_if(m_recorded, [&key](const auto& each) { return each.first == key; });
        return AnswerIndex(index, found != m_recorded.end() ? found->second : -1);
    }

    HRESULT KZ_CALL RecordIndex(REFGUID key, int index) override
    {
        // New records go to the front, where FindIndex looks first: after 3 and then 7 are
        // recorded for one key, it finds 7.
        m_recorded.emplace(m_recorded.begin(), key, index);
        return S_OK;
    }

private:
    static constexpr int kGrowth = 32;

    UniqueImageList m_small{ImageList_Create(kSmall, kSmall, ILC_COLOR32 | ILC_MASK, kGrowth, kGrowth)};
    UniqueImageList m_large{ImageList_Create(kLarge, kLarge, ILC_COLOR32 | ILC_MASK, kGrowth, kGrowth)};
    std::vector<std::pair<GUID, int>> m_recorded;
};

// Adds each picture to the shared lists once.
template <typename Key>
class ImageCache {
public:
    explicit ImageCache(IKZ_ImageListService* images) : m_images(images) {}

    HRESULT IndexOf(const Key& key, int* index, const std::function<UniqueIcon()>& load)
    {
        // The entry starts at -1 and is stored before loading. If the load or the add fails it
        // stays -1, and later calls for that key fail at once without another try.
        const auto [entry, isNew] = m_indexes.try_emplace(key, -1);
        if (isNew && m_images)
            m_images->AddIcon(load().get(), &entry->second);
        return AnswerIndex(index, entry->second);
    }

private:
    ComPtr<IKZ_ImageListService> m_images;
    std::map<Key, int> m_indexes;
};

UniqueIcon CommandIcon(UINT pictureId)
{
    // UniqueIcon destroys the handle it holds, so it is given a copy and the handle from
    // vm_PictureIcon stays intact.
    return UniqueIcon(CopyIcon(vm_PictureIcon(pictureId)));
}

class PictureService : public ComObject<IKZ_PictureService> {
public:
    explicit PictureService(IKZ_ImageListService* images) : m_cache(images) {}

    HRESULT KZ_CALL GetImageIndex(UINT pictureId, int* index) override
    {
        return m_cache.IndexOf(pictureId, index, [pictureId] { return CommandIcon(pictureId); });
    }

    // The runtime's other stock pictures are its own to load.
    HRESULT KZ_CALL GetNamedImageIndex(IKZ_String* name, int* index) override
    {
        return EqualsNoCase(TextOf(name), L"NotFound!") ? GetImageIndex(picture::NotFound, index)
                                                        : AnswerIndex(index, -1);
    }

private:
    ImageCache<UINT> m_cache;
};

class RegistryImageService : public ComObject<IKZ_RegistryImageService> {
public:
    explicit RegistryImageService(IKZ_ImageListService* images) : m_cache(images) {}

    HRESULT KZ_CALL ImageIndexFromIcon(IKZ_String* file, int icon, int* index) override
    {
        // Lower case lets spellings of a path that differ only in case share one cache entry, and
        // lets Load compare with "system" directly.
        const std::wstring path = ToLower(ReplaceAll(TextOf(file), L"%2", InstallFolder()));
        return m_cache.IndexOf({path, icon}, index, [&] { return Load(path, icon); });
    }

private:
    static UniqueIcon Load(const std::wstring& path, int icon)
    {
        // For this name the icon number is a picture id, not a position in a file.
        if (path == L"system")
            return CommandIcon(icon);
        // A negative number is a resource id: -5 loads resource 5 from a module already in the
        // process. Other cases go to ExtractIconExW, which takes zero and up as positions.
        if (const HMODULE loaded = GetModuleHandleW(path.c_str()); loaded && icon < 0)
            return LoadSmallIcon(loaded, -icon);
        HICON extracted = nullptr;
        ExtractIconExW(path.c_str(), icon, nullptr, &extracted, 1);
        return UniqueIcon(extracted);
    }

    ImageCache<std::pair<std::wstring, int>> m_cache;
};

} // namespace

HRESULT dev_CreateImageListService(IKZ_ImageListService** service)
{
    return CreateCom<ImageListService>(service);
}

HRESULT dev_CreatePictureService(IKZ_ImageListService* images, IKZ_PictureService** service)
{
    return CreateCom<PictureService>(service, images);
}

HRESULT dev_CreateRegistryImageService(IKZ_ImageListService* images, IKZ_RegistryImageService** service)
{
    return CreateCom<RegistryImageService>(service, images);
}

} // namespace kz
