#pragma once

#include "kz/library/dialogs.h"
#include "platform/library/dialog_ids.h"
#include "platform/library/images.h"
#include "platform/library/objects.h"
#include "support/list_view.h"
#include "support/winbase/dialog.h"

namespace kz {

// A name field, the application's libraries, and the objects of one kind in those that are selected.
class ObjectListDialog : public KZDialog {
public:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    ObjectListDialog(RuntimeContext* context, UINT templateId, TextId caption, ObjectKind kind, HWND owner);

    // Selects the libraries to start with.
    virtual void OnInit() = 0;
    virtual void OnButton(int id) = 0;
    virtual void OnObjectSelected(const LibraryObject& object);
    virtual void OnNameChanged() {}

    std::wstring TypedName() const;
    std::vector<std::wstring> SelectedLibraries() const;

    RuntimeContext* m_runtime;
    ObjectKind m_kind;
    std::vector<std::wstring> m_libraries;
    // Row by row.
    std::vector<LibraryObject> m_objects;
    ListView m_list;

private:
    void Initialize();
    void FillObjects();
    void OnCommand(int id, int code);
    void OnListNotify(LPARAM notification);

    TextId m_caption;
    Images m_images;
};

// The dialog with which the user picks an object to delete: the choice is Chosen or Cancelled.
EntryChoice ChooseObjectToDelete(RuntimeContext* context, ObjectKind kind, HWND owner);

} // namespace kz
