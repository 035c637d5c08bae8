// Opening, saving and closing a menu. menu_editing.cpp has the operations on its items.

#include "painters/menupainter/menu_document.h"

#include "kz/compiler/compiler.h"
#include "kz/devservices/application.h"
#include "kz/devservices/undo.h"
#include "kz/library/dialogs.h"
#include "kz/painters/document.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shell/compiler_output.h"
#include "painters/menupainter/menu_appearance.h"
#include "painters/menupainter/menu_source.h"
#include "painters/surface/captions.h"
#include "painters/surface/control_list.h"
#include "painters/surface/group_move.h"
#include "painters/surface/group_save.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/type_access.h"
#include "support/path.h"
#include "support/services.h"

namespace kz {
namespace {

// Allows the names untitled0 to untitled999.
constexpr int kMostUntitledMenus = 1000;
constexpr wchar_t kEntrySuffix[] = L".men";

bool IsBeingEdited(RuntimeSession* session, ClassHandle menuClass)
{
    return vm_GroupIsOpenForModify(session, menuClass.group, GroupMode::Write);
}

} // namespace

CKZWS_MenuDocument::CKZWS_MenuDocument(SurfaceContext& surface) : m_surface(surface)
{
    LoadPrefix();
}

RuntimeSession* CKZWS_MenuDocument::Session() const
{
    return SessionOf(m_surface);
}

LONG CKZWS_MenuDocument::Publish(EventCode code, const void* data) const
{
    return PublishToViews(m_surface, code, data);
}

std::wstring CKZWS_MenuDocument::AncestorName() const
{
    return OrEmpty(vm_ClassGetName(Session(), vm_ClassGetAncestor(Session(), m_root->Class())));
}

// Empty, after a message, when every name is taken.
std::wstring CKZWS_MenuDocument::MakeUntitledName() const
{
    // A name is free only when neither a loaded group nor a library entry has it: a new menu that
    // was never saved exists just as a group, and a saved one may not be loaded.
    for (int number = 0; number < kMostUntitledMenus; ++number) {
        std::wstring candidate = L"untitled" + std::to_wstring(number);
        // This finds the untitled menus of other painters too.
        if (vm_GroupFind(Session(), m_library.c_str(), candidate.c_str(), objectkind::Menu) == kNoGroup
            && vm_LibraryFindEntry(Session(), m_library.c_str(), (candidate + kEntrySuffix).c_str()) != 0)
            return candidate;
    }
    Warn(m_surface, text::TooManyTemporaryNames);
    return {};
}

bool CKZWS_MenuDocument::New()
{
    KZStringPtr library;
    if (FAILED(dev_GetDefaultLibrary(m_surface.context, library.Out())))
        return false;
    m_library = library.ToString();
    const std::wstring untitled = MakeUntitledName();
    // MakeUntitledName has already told the user, so nothing more is shown.
    if (untitled.empty())
        return false;
    const GroupId group = vm_GroupCreate(Session(), m_library.c_str(), untitled.c_str(), objectkind::Menu);
    return Start(vm_ClassCreate(Session(), group, untitled.c_str(), systype::Menu, kNoType), true);
}

bool CKZWS_MenuDocument::Open(const std::wstring& menuName, const std::wstring& library)
{
    m_library = library;
    m_untitled = false;
    const ClassHandle loaded = vm_GroupLoad(Session(), menuName.c_str(), library.c_str(), nullptr, objectkind::Menu);
    // The menu is refused when the session already has its group open, for reading or writing.
    // This has to be asked before Start, which opens the group itself.
    const bool available = loaded && !vm_GroupIsOpenForRead(Session(), loaded.group)
                           && !IsBeingEdited(Session(), loaded)
                           && !vm_GroupIsOpenInMode(Session(), loaded.group, GroupMode::Write);
    if (available)
        vm_GroupRefresh(Session(), loaded.group);
    if (available && Start(loaded, false))
        return true;
    lib_ReportError(m_surface.context, ObjectKind::Menu, m_surface.context->hwndFrame, menuName.c_str(),
                    library.c_str());
    return false;
}

bool CKZWS_MenuDocument::Inherit(const std::wstring& ancestorName, std::wstring library)
{
    const ClassHandle ancestor =
        vm_GroupLoad(Session(), ancestorName.c_str(), library.c_str(), nullptr, objectkind::Menu);
    // Less strict than Open: an ancestor that is open for reading can still be inherited from, but
    // not one that is being modified.
    if (ancestor && !IsBeingEdited(Session(), ancestor)) {
        vm_GroupRefresh(Session(), ancestor.group);
        // The new menu goes to the library that the ancestor's group belongs to, which replaces
        // the one set before.
        m_library = OrEmpty(vm_GroupGetLibrary(Session(), ancestor.group));
        const std::wstring untitled = MakeUntitledName();
        if (untitled.empty())
            return false;
        const GroupId group = vm_GroupCreate(Session(), m_library.c_str(), untitled.c_str(), objectkind::Menu);
        // The result of Start becomes the modified mark, which is then tested as the answer. A new
        // descendant thus counts as modified from the beginning, and a failed start falls through
        // to the message below.
        m_surface.document.MarkModified(
            Start(vm_ClassCreateInherited(Session(), group, untitled.c_str(), ancestor, kNoType), true));
        if (m_surface.document.Modified())
            return true;
    }
    _KZ_UtilMsgBox(m_surface.context, m_surface.windows.painter, LoadText(text::InheritFailedCaption).c_str(),
                   MB_ICONWARNING, ThisModule(), text::MenuInheritFailed, ancestorName.c_str());
    return false;
}

// Opens the menu's group, and its ancestor's when that is not a system class, then builds the
// items. m_group is set only once the group is open, since Close takes it as the sign that there
// is something to close. A failure in BuildItems leaves it set, so Close still has to run.
bool CKZWS_MenuDocument::Start(ClassHandle menuClass, bool fromAncestor)
{
    if (!menuClass || !vm_GroupOpen(Session(), menuClass.group, true))
        return false;
    m_group = menuClass.group;
    m_fromAncestor = fromAncestor;
    const ClassHandle ancestor = vm_ClassGetAncestor(Session(), menuClass);
    if (ancestor && !ancestor.IsSystem() && vm_GroupOpen(Session(), ancestor.group, false))
        m_ancestorGroup = ancestor.group;
    return BuildItems(menuClass, fromAncestor);
}

// The source names only the values that differ from those of an item's ancestor.
void CKZWS_MenuDocument::RegisterInitialValues(RuntimeObject* instance) const
{
    if (const auto type = TypeOf(m_surface.services, vm_ObjectGetClass(Session(), instance)))
        LoadValues(*type.Get(), instance);
    // Goes down through the nested items, so that each element's class has its values loaded as
    // well as the menu's.
    for (RuntimeObject* element : ItemInstancesOf(Session(), instance))
        RegisterInitialValues(element);
}

// A class that has just been declared has no source yet, and is read from its ancestor.
bool CKZWS_MenuDocument::BuildItems(ClassHandle menuClass, bool fromAncestor)
{
    // These three hold until the method returns by any path: the session is in design mode,
    // building the items leaves nothing to undo, and m_quiet gets its former value back.
    const DesignMode mode(Session());
    const UndoSuspension unrecorded(*m_surface.undo);
    const ScopedValue quiet(m_quiet, true);

    const ClassHandle ancestor = vm_ClassGetAncestor(Session(), menuClass);
    // Besides the ancestor, the two system classes are needed for items that have no ancestor of
    // their own in the menu above. Each instance is only a source of values and is released at the
    // end of its turn.
    for (const ClassHandle base :
         {ancestor, SystemClassHandle(systype::Menu), SystemClassHandle(systype::MenuCascade)}) {
        if (const UniqueInstance instance = CreateInstance(Session(), base))
            RegisterInitialValues(instance.get());
    }

    // For a new class the values come from an instance of the ancestor, yet the root is bound to
    // the new class itself.
    UniqueInstance instance = CreateInstance(Session(), fromAncestor ? ancestor : menuClass);
    const auto root = MakeCom<CKZWS_MenuItemInfo>(*this);
    if (!instance || !root->BindToClass(menuClass, instance.get()))
        return false;
    m_root = root;
    m_root->LoadChildren(instance.get());
    // No text size together with no face name is taken to mean that the menu has no appearance
    // yet. If either is set, the stored values stay. This comes before ShareAppearance so that the
    // items get the filled-in values.
    if (m_root->GetPropertyInt(name::TextSize) == 0 && m_root->GetPropertyString(name::FaceName).empty())
        ResetAppearance(*Root());
    ShareAppearance();
    m_instance = std::move(instance);
    return true;
}

// False when the menu is not to be opened.
bool CKZWS_MenuDocument::CheckOrphans()
{
    if (!m_root->IsInherited())
        return true;
    const auto orphans =
        TakeList(Session(), [&](int* count) { return vm_GroupListOrphans(Session(), m_group, count); });
    if (orphans.empty())
        return true;

    const auto ask = [&](TextId question, UINT buttons) {
        return _KZ_UtilMsgBox(m_surface.context, m_surface.windows.painter, LoadText(text::MenuWarningCaption).c_str(),
                              buttons, ThisModule(), question, m_root->Name().c_str());
    };
    // An ancestor that inherits itself may still name the items its own ancestor lost.
    if (vm_ClassIsInherited(Session(), vm_ClassGetAncestor(Session(), m_root->Class()))
        && vm_LibraryEntryHasOrphans(Session(), vm_GroupGetLibrary(Session(), m_ancestorGroup),
                                     (AncestorName() + kEntrySuffix).c_str())) {
        // Such orphans cannot be removed from this menu, so the user is only told and the menu is
        // not opened.
        ask(text::MenuAncestorHasOrphans, MB_OK);
        return false;
    }
    if (ask(text::MenuOrphans, MB_OKCANCEL) != IDOK)
        return false;

    for (const NamedClass& orphan : orphans) {
        // Taken anew for each orphan, since deleting an item changes the tree and an earlier list
        // could hold items that are gone.
        const MenuItems items = m_root->Subtree();
        if (const auto item = std::ranges::find(items, orphan.handle, &CKZWS_MenuItemInfo::Class); item != items.end())
            DeleteItem(**item);
        // Done whether or not an item was found, so an orphan class with no item in the tree goes
        // too.
        vm_ClassDeleteOrphan(Session(), orphan.handle);
    }
    // Marked before saving, so that the menu stays modified if SaveAs gives up; SaveAs takes the
    // mark away when it succeeds.
    m_surface.document.MarkModified();
    // Copies are passed because SaveAs takes references, and assigns m_library and rebinds the
    // root while it still uses them.
    SaveAs(std::wstring(m_root->Name()), std::wstring(m_library), nullptr);
    return true;
}

// Gives nothing when a view refuses the save by a negative answer to BeforeSave, and otherwise the
// outcome of the commit. The document's own group, library and flags change only after the commit
// has succeeded.
std::optional<CommitOutcome> CKZWS_MenuDocument::SaveAs(const std::wstring& menuName, const std::wstring& library,
                                                        const wchar_t* comment)
{
    const ClassHandle oldClass = m_root->Class();
    // Any untitled menu moves, even if it keeps its name and library. Otherwise a different name
    // or path is needed: saving m_main as M_MAIN in the same library is no move.
    const bool moving = m_untitled || !EqualsNoCase(menuName, m_root->Name()) || !IsSamePath(library, m_library);
    SaveNotification notification{m_untitled, moving, m_group, oldClass, menuName.c_str(), library.c_str()};
    if (Publish(event::BeforeSave, &notification) < 0)
        return std::nullopt;

    const WaitCursor wait;
    // The history holds the classes of deleted items, which must not reach the compiler.
    m_surface.undo->Clear();
    const UndoSuspension unrecorded(*m_surface.undo);
    std::optional<GroupMove> move;
    if (moving)
        move.emplace(Session(), oldClass, objectkind::Menu, m_untitled);
    WriteMenuSource(*this, menuName);
    const ClassHandle newClass = move ? move->To(menuName, library) : oldClass;
    // On failure the method leaves here, and the move is destroyed without Keep having been
    // called.
    if (const CommitOutcome outcome = CompileAndSave(newClass.group, menuName, library, comment);
        outcome != CommitOutcome::Saved)
        return outcome;

    {
        // The types are refreshed first, then the root and its items are bound to the new group,
        // and the controls last.
        const ScopedValue quiet(m_quiet, true);
        if (const auto types = FindService<IDS_EditableSession>(m_surface.services))
            types->RefreshTypes(oldClass, newClass);
        m_root->BindToClass(newClass, nullptr);
        m_root->Rebind(newClass.group);
        RebindControls(oldClass.group, newClass);
    }
    m_fromAncestor = false;
    // Keep must come before reset, which ends the move. Both happen before the views hear of the
    // save.
    if (move)
        move->Keep();
    move.reset();
    // The same notification is used again, so AfterSave carries the new group and class where
    // BeforeSave had the old ones.
    m_group = notification.group = newClass.group;
    notification.classHandle = newClass;
    m_library = library;
    m_untitled = m_renamedSinceSave = false;
    Publish(event::AfterSave, &notification);
    m_surface.document.MarkModified(false);
    return CommitOutcome::Saved;
}

CommitOutcome CKZWS_MenuDocument::CompileAndSave(GroupId group, const std::wstring& menuName,
                                                 const std::wstring& library, const wchar_t* comment)
{
    const CommitRequest request{group, library.c_str(), comment, m_surface.windows.painter};
    // No group means the move gave no class to save, and is reported like a failed write. Only
    // that outcome gets a message here; the caller receives the others as they are.
    const CommitOutcome outcome =
        group != kNoGroup ? CommitGroup(m_surface.context, request) : CommitOutcome::WriteFailed;
    if (outcome == CommitOutcome::WriteFailed)
        Warn(m_surface, text::MenuSaveFailed, menuName);
    return outcome;
}

void CKZWS_MenuDocument::RebindControls(GroupId oldGroup, ClassHandle newClass)
{
    CDS_Object* painted = m_surface.document.Main();
    if (!painted)
        return;
    // The main object takes the new class and group before its subtree is moved over from the old
    // group, and then each control's item is bound to its control again.
    painted->m_hClass = newClass;
    painted->m_groupId = newClass.group;
    KZWS_SubtreeRebindClass(m_surface, *painted, oldGroup, newClass.group);
    for (const auto& item : m_controls)
        item->BindToControl(*item->Control());
}

void CKZWS_MenuDocument::Close()
{
    // Released before any group is closed, as it is an instance of a class from one of them. With
    // no group open, nothing else is left to do.
    m_instance.reset();
    if (m_group == kNoGroup)
        return;
    // The history goes before the items and the group, since it holds classes of deleted items
    // that belong to them.
    m_surface.undo->Clear();
    m_current = nullptr;
    m_marked.clear();
    m_controls.clear();
    m_root = nullptr;
    // Set only when the ancestor's group was opened. The exchange clears the field, so a later
    // Close does not close it twice.
    if (m_ancestorGroup != kNoGroup)
        vm_GroupClose(Session(), std::exchange(m_ancestorGroup, kNoGroup));
    vm_GroupClose(Session(), m_group);
    // The group is closed first and then destroyed, and m_group is cleared so that another call
    // returns early.
    vm_GroupDestroy(Session(), std::exchange(m_group, kNoGroup));
}

} // namespace kz
