#pragma once

// The image lists that all trees and lists share, and the ways to a picture's index in them.

#include "kz/base.h"

#include <commctrl.h>

namespace kz {

struct IKZ_ServiceTable;
struct IKZ_String;

// A small and a large list with the same pictures at the same indexes. A list view that uses one of them needs
// LVS_SHAREIMAGELISTS.
struct IKZ_ImageListService : IUnknown {
    virtual HRESULT KZ_CALL AddIcon(HICON icon, int* index) = 0;
    virtual HRESULT KZ_CALL AddIconResource(HINSTANCE instance, UINT iconId, int* index) = 0;
    virtual HRESULT KZ_CALL AddBitmap(HBITMAP bitmap, COLORREF mask, int* index) = 0;
    virtual HRESULT KZ_CALL GetSmallImageList(HIMAGELIST* list) = 0;
    virtual HRESULT KZ_CALL GetLargeImageList(HIMAGELIST* list) = 0;
    // A new small icon, which the caller destroys.
    virtual HRESULT KZ_CALL GetIcon(int index, HICON* icon) = 0;
    // Indexes kept under a key, so that a picture is added only once.
    virtual HRESULT KZ_CALL FindIndex(REFGUID key, int* index) = 0;
    virtual HRESULT KZ_CALL RecordIndex(REFGUID key, int index) = 0;
};
KZ_INTERFACE_ID(IKZ_ImageListService, "{C025C04A-9402-11D1-9847-0060B01AC697}")

// Both give -1 and fail when there is no such picture.
struct IKZ_PictureService : IUnknown {
    // A command, or a kind of object (picture:: in kz/runtime/toolbar.h).
    virtual HRESULT KZ_CALL GetImageIndex(UINT pictureId, int* index) = 0;
    // A stock picture such as "Save!".
    virtual HRESULT KZ_CALL GetNamedImageIndex(IKZ_String* name, int* index) = 0;
};
KZ_INTERFACE_ID(IKZ_PictureService, "{64077670-A7C2-11D1-BB2A-000086095DDA}")

// Icons as the registry names them.
struct IKZ_RegistryImageService : IUnknown {
    // The file is a module ("%2" stands for the installation folder), or "system" for a command's picture. The icon is
    // a position in the file; a negative one is a resource id.
    virtual HRESULT KZ_CALL ImageIndexFromIcon(IKZ_String* file, int icon, int* index) = 0;
};
KZ_INTERFACE_ID(IKZ_RegistryImageService, "{00E541AF-AF00-11D1-BB3E-000086095DDA}")

KZ_API HRESULT dev_CreateImageListService(IKZ_ImageListService** service);
KZ_API HRESULT dev_CreatePictureService(IKZ_ImageListService* images, IKZ_PictureService** service);
KZ_API HRESULT dev_CreateRegistryImageService(IKZ_ImageListService* images, IKZ_RegistryImageService** service);

} // namespace kz
