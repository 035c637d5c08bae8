/*
 * Turns a name and library, or the wish for a new object, into a class handle that a painter can
 * work on. Stored objects pass through LoadCurrent, which loads and refreshes their group, and
 * then through tests for other painters at work on them or on what they depend on. New and
 * inherited objects are created in a group with a temporary name, which is remembered in TempNames
 * so that a later untitled object can use it again. A copy is opened like a stored object, saved
 * as a new group and renamed there.
 */
#include "painters/surface/open_object.h"

#include "kz/devservices/application.h"
#include "kz/library/dialogs.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shell/help.h"
#include "painters/surface/captions.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/painter_traits.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/surface_resources.h"
#include "support/path.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

// The temporary names handed out, with the groups that were made under them.
struct TempName {
    RuntimeSession* session;
    GroupId group;
    TypeId kind;
    // The name the group was made under. When the group's present name differs, the object has
    // been saved under a name of its own.
    std::wstring name;
};

std::vector<TempName>& TempNames()
{
    // One list for the surfaces of all sessions, which is why each entry carries its session.
    static std::vector<TempName> names;
    return names;
}

void KeepTempName(const SurfaceContext& surface, GroupId group, const std::wstring& name)
{
    if (group == kNoGroup)
        return;
    RuntimeSession* session = SessionOf(surface);
    // A name that is used again can bring back a group that is already listed, and it must not be
    // listed twice.
    const auto same = [&](const TempName& each) { return each.session == session && each.group == group; };
    if (std::ranges::none_of(TempNames(), same))
        TempNames().push_back({session, group, TraitsOf(surface).objectKind, name});
}

// A session keeps every group it made, so an untitled object that was closed without being saved left its group
// behind. Its name is taken again, and with it that group, so that the session does not grow by a group for every
// untitled sheet. A group that was saved under another name, or is open, is not taken.
std::wstring ReleasedTempName(const SurfaceContext& surface, const std::wstring& library)
{
    RuntimeSession* session = SessionOf(surface);
    const PainterTraits& traits = TraitsOf(surface);
    // Saved or renamed groups leave the list for good. Entries of other sessions are kept, as
    // their groups cannot be looked up in this one.
    std::erase_if(TempNames(), [&](const TempName& each) {
        return each.session == session && !EqualsNoCase(OrEmpty(vm_GroupGetName(session, each.group)), each.name);
    });
    // A nonzero answer from vm_LibraryFindEntry means that the library has no such entry. A name
    // that was saved as it stood is therefore passed over, even though its group is closed.
    for (const TempName& each : TempNames()) {
        if (each.session == session && each.kind == traits.objectKind
            && IsSamePath(OrEmpty(vm_GroupGetLibrary(session, each.group)), library)
            && !vm_GroupIsOpenForRead(session, each.group) && !vm_GroupIsOpenForWrite(session, each.group)
            && vm_LibraryFindEntry(session, library.c_str(), (each.name + traits.entrySuffix).c_str()) != 0)
            return each.name;
    }
    return {};
}

// Unlike every stored object of the library, and every other untitled one. Empty when none was found.
std::wstring KZWS_NewObjectTempName(const SurfaceContext& surface, const std::wstring& library)
{
    constexpr int kTries = 1000;
    // Shared by all calls, so that names differ even when their objects have not been stored yet.
    static DWORD lastNumber = 0;
    constexpr size_t kLongestPrefix = 5;
    const PainterTraits& traits = TraitsOf(surface);
    if (std::wstring released = ReleasedTempName(surface, library); !released.empty())
        return released;
    // The loaded prefixes are cut to five characters and a DWORD has at most ten digits, so those
    // names stay within fifteen characters before the suffix.
    const std::wstring prefix = surface.painterKind == PainterKind::Menu ? std::wstring(traits.namePrefix)
                                : surface.painterKind == PainterKind::UserObject
                                    ? LoadText(text::UserObjectNamePrefix).substr(0, kLongestPrefix)
                                    : LoadText(text::WindowNamePrefix).substr(0, kLongestPrefix);
    for (int tried = 0; tried < kTries; ++tried) {
        // Keeps the numbers rising when the clock has not moved. Two calls at tick 5000 give 5000
        // and 5001, and each further try after a taken name goes up by at least one.
        lastNumber = std::max(GetTickCount(), lastNumber + 1);
        std::wstring name = prefix + std::to_wstring(lastNumber);
        if (vm_LibraryFindEntry(SessionOf(surface), library.c_str(), (name + traits.entrySuffix).c_str()) != 0)
            return name;
    }
    return {};
}

// Whether the class or one of its ancestors is being edited.
bool KZWS_ClassAncestryOpenIn(RuntimeSession* session, ClassHandle handle)
{
    // Climbs from the class itself to its ancestors and stops at a system class or at the end of
    // the chain.
    for (; handle && !handle.IsSystem(); handle = vm_ClassGetAncestor(session, handle)) {
        if (vm_GroupIsOpenForWrite(session, handle.group))
            return true;
    }
    return false;
}

bool HoldsUserObjectBeingEdited(RuntimeSession* session, GroupId group)
{
    return std::ranges::any_of(
        TakeList(session,
                 [&](int* count) { return vm_GroupListClasses(session, group, systype::WindowObject, count); }),
        [&](const NamedClass& control) {
            // The search starts at the class the control inherits from, because the control's own
            // class belongs to the group being examined.
            return KZWS_ClassAncestryOpenIn(session, vm_ClassGetInheritedFrom(session, control.handle));
        });
}

// The id of the message that refuses the object, or 0.
TextId ObjectionToOpening(const SurfaceContext& surface, ClassHandle handle)
{
    RuntimeSession* session = SessionOf(surface);
    // A group that is open at all is being read by a painter on whose surface the object is placed.
    if (vm_GroupIsOpenInMode(session, handle.group, GroupMode::Read)
        || vm_GroupIsOpenInMode(session, handle.group, GroupMode::Write) || KZWS_ClassAncestryOpenIn(session, handle)
        || vm_GroupIsOpenForRead(session, handle.group))
        return TraitsOf(surface).alreadyOpen;
    // Reached when the object itself is free. The separate message tells the user that something
    // placed on it is being edited.
    return HoldsUserObjectBeingEdited(session, handle.group) ? text::PlacedUserObjectIsOpen : 0;
}

// With the controls that its ancestors have gained since it was saved.
ClassHandle LoadCurrent(const SurfaceContext& surface, const std::wstring& name, const std::wstring& library,
                        bool showProgress = true)
{
    RuntimeSession* session = SessionOf(surface);
    if (showProgress)
        ShowStatus(surface.context, micro::Plain, TraitsOf(surface).opening);
    const ClassHandle handle =
        vm_GroupLoad(session, name.c_str(), library.c_str(), nullptr, TraitsOf(surface).objectKind);
    // A group open for writing is left untouched, as refreshing it would interfere with the
    // painter that is editing it. The callers refuse such an object afterwards.
    if (handle && !vm_GroupIsOpenForWrite(session, handle.group)) {
        vm_GroupRefresh(session, handle.group);
        if (vm_ClassNeedsUpdate(session, handle))
            vm_ClassUpdate(session, handle);
    }
    if (showProgress)
        ShowReady(surface.context);
    return handle;
}

} // namespace

ClassHandle KZWS_SurfaceOpenObject(SurfaceContext& surface, const std::wstring& name, const std::wstring& library)
{
    const ClassHandle handle = LoadCurrent(surface, name, library);
    if (!handle) {
        lib_ReportError(surface.context, TraitsOf(surface).dialogKind, surface.windows.painter, name.c_str(),
                        library.c_str());
        return kNoClass;
    }
    // The test needs the group of the loaded class, so it can run only after loading.
    if (const TextId objection = ObjectionToOpening(surface, handle)) {
        Warn(surface, objection, LoadText(TraitsOf(surface).kindWord), name);
        return kNoClass;
    }
    return handle;
}

ClassHandle KZWS_SurfaceNewObject(SurfaceContext& surface, const std::wstring& library)
{
    RuntimeSession* session = SessionOf(surface);
    const std::wstring name = KZWS_NewObjectTempName(surface, library);
    if (name.empty())
        return kNoClass;
    const GroupId group = vm_GroupCreate(session, library.c_str(), name.c_str(), TraitsOf(surface).objectKind);
    // Noted before the class is created, so that the group can be used again even if that step
    // fails.
    KeepTempName(surface, group, name);
    return vm_ClassCreate(session, group, name.c_str(), surface.newObjectKind, kNoType);
}

ClassHandle KZWS_SurfaceInheritObject(SurfaceContext& surface, const std::wstring& ancestorName, std::wstring library)
{
    RuntimeSession* session = SessionOf(surface);
    const PainterTraits& traits = TraitsOf(surface);
    const ClassHandle listed = vm_ClassFindGlobal(session, ancestorName.c_str(), nullptr);
    // Filled in before the temporary name is chosen, because the new object goes into this library
    // too.
    if (library.empty() && listed)
        library = OrEmpty(vm_GroupGetLibrary(session, listed.group));

    // The descendant's source will name its ancestor, which is then looked for along the library list.
    // The form painter shows no progress while it inherits.
    const ClassHandle ancestor = LoadCurrent(surface, ancestorName, library, surface.painterKind != PainterKind::Form);
    // The name may lead to one class in the given library and to another along the library list.
    // If their types differ, the descendant could not be built on the class its source will find.
    if (ancestor && vm_ClassGetType(session, ancestor) != vm_ClassGetType(session, listed)) {
        lib_ReportInheritError(traits.dialogKind, surface.context, surface.context->hwndFrame, ancestorName.c_str());
        return kNoClass;
    }
    // Milder than the test for opening: an ancestor that is merely open for reading can be
    // inherited from.
    if (!ancestor || KZWS_ClassAncestryOpenIn(session, ancestor)
        || HoldsUserObjectBeingEdited(session, ancestor.group)) {
        _KZ_UtilMsgBox(surface.context, surface.windows.painter, LoadText(text::InheritFailedCaption).c_str(),
                       MB_ICONEXCLAMATION, ThisModule(), text::InheritFailed, ancestorName.c_str(),
                       LoadText(traits.kindWord).c_str());
        return kNoClass;
    }

    const std::wstring name = KZWS_NewObjectTempName(surface, library);
    if (name.empty())
        return kNoClass;
    const GroupId group = vm_GroupCreate(session, library.c_str(), name.c_str(), traits.objectKind);
    KeepTempName(surface, group, name);
    return vm_ClassCreateInherited(session, group, name.c_str(), ancestor, kNoType);
}

ClassHandle KZWS_SurfaceCopyObject(SurfaceContext& surface, const std::wstring& name, const std::wstring& library)
{
    RuntimeSession* session = SessionOf(surface);
    KZStringPtr defaultLibrary;
    if (FAILED(dev_GetDefaultLibrary(surface.context, defaultLibrary.Out())))
        return kNoClass;
    const std::wstring target = defaultLibrary.ToString();
    // The original must pass the same tests as for painting, and a refusal has already been shown
    // to the user by this call.
    const ClassHandle original = KZWS_SurfaceOpenObject(surface, name, library);
    if (!original)
        return kNoClass;
    const std::wstring copyName = KZWS_NewObjectTempName(surface, target);
    if (copyName.empty() || !vm_GroupSaveAs(session, original.group, copyName.c_str(), target.c_str()))
        return kNoClass;
    const GroupId copy = vm_GroupFind(session, target.c_str(), copyName.c_str(), TraitsOf(surface).objectKind);
    // The class in the copied group still bears the original's name, so it is looked up by that.
    const ClassHandle copied = vm_ClassFind(session, copy, name.c_str());
    // The order matters: the copied group is opened before its class is renamed, and a failed step
    // keeps the later ones from running.
    if (!copied || !vm_GroupOpen(session, copy, true) || !vm_ClassRename(session, copied, copyName.c_str()))
        return kNoClass;
    return copied;
}

} // namespace kz
