#pragma once

#include "kz/painters/document.h"
#include "painters/menupainter/menu_item.h"
#include "painters/menupainter/menu_resources.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/surface_context.h"
#include "support/handles.h"

namespace kz {

// Where an item goes, in relation to another.
enum class MenuPosition { Behind, InFront, FirstChild };

// The menu that a painter edits: its item tree, the group of the runtime that holds its classes, and which items
// are selected. Every change is published, and the views follow.
class CKZWS_MenuDocument : NonCopyable {
public:
    explicit CKZWS_MenuDocument(SurfaceContext& surface);
    ~CKZWS_MenuDocument() { Close(); }

    // These tell the user why they fail.
    bool New();
    // The caller checks for orphans once the controls are loaded.
    bool Open(const std::wstring& menuName, const std::wstring& library);
    // Removes the items whose ancestor items are gone, and saves, when the user agrees. False when the menu is not
    // to be opened.
    bool CheckOrphans();
    bool Inherit(const std::wstring& ancestorName, std::wstring library);
    // A null comment keeps the stored one. Nothing when a view refused the save.
    std::optional<CommitOutcome> SaveAs(const std::wstring& menuName, const std::wstring& library,
                                        const wchar_t* comment);
    void Close();

    SurfaceContext& Surface() const { return m_surface; }
    RuntimeSession* Session() const;
    // Null until a menu has been opened.
    CKZWS_MenuItemInfo* Root() const { return m_root.Get(); }
    bool IsUntitled() const { return m_untitled; }
    bool IsInherited() const { return m_root && m_root->IsInherited(); }
    const std::wstring& Library() const { return m_library; }
    std::wstring AncestorName() const;

    // The start of the names that new items get; the user's choice if that can start a name.
    const std::wstring& Prefix() const { return m_prefix; }
    void LoadPrefix();
    // No other item, nor the menu or one of its ancestors, has it.
    bool IsNameUnique(const std::wstring& itemName, const CKZWS_MenuItemInfo* asking) const;
    std::wstring MakeUniqueName() const;
    void RenameItem(CKZWS_MenuItemInfo& item, const std::wstring& itemName);

    // Each is one undo step. Null when the runtime refuses the class.
    CKZWS_MenuItemInfo* InsertItem(CKZWS_MenuItemInfo& anchor, MenuPosition position, bool cascade = false,
                                   const std::wstring& wantedName = {});
    void DeleteItem(CKZWS_MenuItemInfo& item);

    // The controls on the menu's toolbars, in the order of the control list. The surface owns their design objects,
    // and its undo items put them on and take them off; the items follow.
    const std::vector<ComPtr<CKZWS_MenuItemInfo>>& ControlItems() const { return m_controls; }
    void SyncControlItems();
    // Makes the design objects of the menu's controls, once, after the items. The painted object must be in the
    // control list.
    void LoadControlItems();
    // Places a control of the tool, as one undo step, and makes it current. Null when that failed.
    CKZWS_MenuItemInfo* InsertControlItem(CommandId tool, HWND parentWindow, POINT point);
    CKZWS_MenuItemInfo* ItemOfControl(const CDS_Object& control) const;
    void DropControlItems() { m_controls.clear(); }

    // The item that commands act on; the root when there is no other.
    CKZWS_MenuItemInfo& Current() const { return m_current ? *m_current : *Root(); }
    void SetCurrent(CKZWS_MenuItemInfo& item);
    // The multi-selection: children of one parent. It is empty when the current item alone is selected.
    const MenuItems& Marked() const { return m_marked; }
    void Mark(MenuItems siblings);
    // The marked items in the order shown, or else the current one unless that is the root.
    MenuItems SelectedItems() const;

    void OnItemChanged(CKZWS_MenuItemInfo& item, IKZ_String* property);
    LONG Publish(EventCode code, const void* data = nullptr) const;

private:
    friend class CKZWS_MenuUndoItem;

    std::wstring MakeUntitledName() const;
    bool Start(ClassHandle menuClass, bool fromAncestor);
    bool BuildItems(ClassHandle menuClass, bool fromAncestor);
    void RegisterInitialValues(RuntimeObject* instance) const;
    void ShareAppearance();
    // Whether an item came or went.
    bool FollowControlList();
    void RebindControls(GroupId oldGroup, ClassHandle newClass);
    CommitOutcome CompileAndSave(GroupId group, const std::wstring& menuName, const std::wstring& library,
                                 const wchar_t* comment);
    void Link(CKZWS_MenuItemInfo& item, CKZWS_MenuItemInfo& parent, size_t sourceIndex);
    void Unlink(CKZWS_MenuItemInfo& item);

    SurfaceContext& m_surface;
    ComPtr<CKZWS_MenuItemInfo> m_root;
    std::vector<ComPtr<CKZWS_MenuItemInfo>> m_controls;
    UniqueInstance m_instance; // the items are read from it, and then the controls
    GroupId m_group = kNoGroup;
    GroupId m_ancestorGroup = kNoGroup;
    std::wstring m_library;
    std::wstring m_prefix;
    bool m_untitled = true;
    bool m_fromAncestor = false;     // the menu's class has no source yet, so its instance is one of the ancestor
    bool m_quiet = false;            // values are being written that are no edits
    bool m_renamedSinceSave = false; // names have no undo items
    bool m_deleting = false;         // the Delete command leaves the item behind a deleted one current
    CKZWS_MenuItemInfo* m_current = nullptr;
    MenuItems m_marked;
};

} // namespace kz
