/*
 * Moves an open group to another name and library in To, and settles the result in the destructor.
 * The constructor notes the old name and library and takes a backup, which the destructor restores
 * unless Keep was called before. One To per object fits this, as m_copy remembers a single copy.
 */
#include "painters/surface/group_move.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "support/text.h"

namespace kz {

GroupMove::GroupMove(RuntimeSession* session, ClassHandle mainClass, TypeId objectKind, bool untitled)
    : m_session(session),
      m_class(mainClass),
      m_kind(objectKind),
      m_untitled(untitled),
      m_name(OrEmpty(vm_GroupGetName(session, mainClass.group))),
      m_library(OrEmpty(vm_GroupGetLibrary(session, mainClass.group)))
{
    vm_GroupBackup(m_session, m_class.group);
}

GroupMove::~GroupMove()
{
    // The group that is left behind is read from its library again when it is next needed.
    if (m_copy != kNoGroup) {
        // Once kept, the painter goes on with the copy, so the old group is closed; otherwise the
        // copy is.
        const GroupId left = m_kept ? m_class.group : m_copy;
        vm_GroupClose(m_session, left);
        vm_GroupDestroy(m_session, left);
    }
    if (m_kept) {
        vm_GroupBackupDiscard(m_session);
        return;
    }
    if (m_untitled)
        Rename(m_name, m_library);
    vm_GroupBackupRestore(m_session);
}

ClassHandle GroupMove::To(const std::wstring& name, const std::wstring& library)
{
    if (m_untitled) {
        vm_GroupDrop(m_session, library.c_str(), name.c_str(), m_kind);
        Rename(name, library);
        return m_class;
    }

    if (!vm_GroupSaveAs(m_session, m_class.group, name.c_str(), library.c_str()))
        return kNoClass;
    // Set before the steps that may still fail, so that the destructor can remove the copy.
    m_copy = vm_GroupFind(m_session, library.c_str(), name.c_str(), m_kind);
    // The copy's main class goes by the old name until the rename below.
    const ClassHandle copied = vm_ClassFind(m_session, m_copy, m_name.c_str());
    return vm_GroupOpen(m_session, m_copy, true) && vm_ClassRename(m_session, copied, name.c_str()) ? copied : kNoClass;
}

void GroupMove::Rename(const std::wstring& name, const std::wstring& library) const
{
    vm_GroupSetLibrary(m_session, m_class.group, library.c_str());
    vm_GroupRename(m_session, m_class.group, name.c_str());
    vm_ClassRename(m_session, m_class, name.c_str());
}

} // namespace kz
