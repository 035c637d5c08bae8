#pragma once

#include "kz/devservices/images.h"
#include "kz/library/object_kinds.h"
#include "platform/library/dialog_ids.h"
#include "support/com_object.h"

namespace kz {

// The library manager's pictures in the shared image list.
class Images {
public:
    // The values are resource ids.
    enum Icon {
        LibraryIcon = library_picture::Library,
        DriveIcon = library_picture::Drive,
        FolderIcon = library_picture::Folder,
        FileIcon = library_picture::File,
        TargetIcon = library_picture::Target,
        WorkspaceIcon = library_picture::Workspace
    };

    explicit Images(IKZ_ServiceTable* services);

    HIMAGELIST List() const;
    int IndexOf(Icon icon) const;
    int IndexOf(const ObjectKindInfo& kind) const;

private:
    ComPtr<IKZ_ImageListService> m_images;
    ComPtr<IKZ_PictureService> m_pictures;
};

} // namespace kz
