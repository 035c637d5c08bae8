#include "painters/surface/object_names.h"

#include <set>

#include "kz/library/entries.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/system_types.h"
#include "painters/surface/captions.h"
#include "painters/surface/name_prefixes.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/options.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/surface_resources.h"
#include "support/profile.h"
#include "support/ravelin_text.h"

namespace kz {
namespace {

using NameSet = std::set<std::wstring, LessNoCase>;

// The names of the painted object's controls, non-visual objects and structures.
NameSet DeclaredNames(const SurfaceContext& surface, ClassHandle except)
{
    RuntimeSession* session = SessionOf(surface);
    NameSet names;
    for (const NamedClass& declared : TakeList(session, [&](int* count) {
             return vm_GroupListClasses(session, surface.document.Main()->m_groupId, kRootClass, count);
         })) {
        if (declared.handle != except)
            names.emplace(declared.name);
    }
    return names;
}

// A control that took the name of a user object in use would hide that class.
NameSet PlacedUserObjectNames(const SurfaceContext& surface)
{
    NameSet names;
    for (const CDS_Object* object : surface.document.Controls()) {
        if (!object->HasState(state_bit::HasCounterpart))
            continue;
        const ClassHandle userObject = vm_ClassGetInheritedFrom(SessionOf(surface), object->m_hClass);
        names.emplace(OrEmpty(vm_ClassGetName(SessionOf(surface), userObject)));
    }
    return names;
}

// The id of the message that refuses the name, or 0.
TextId ObjectionTo(const wchar_t* name, const SurfaceContext& surface)
{
    if (!lib_IsValidName(surface.context, name, 0, TRUE))
        return text::InvalidObjectName;
    if (DeclaredNames(surface, surface.selection.Current() ? surface.selection.Current()->m_hClass : kNoClass)
            .contains(name))
        return text::DuplicateObjectName;
    return PlacedUserObjectNames(surface).contains(name) ? text::InvalidObjectName : 0;
}

void RemoveOrphans(SurfaceContext& surface)
{
    RuntimeSession* session = SessionOf(surface);
    const auto orphans = TakeList(
        session, [&](int* count) { return vm_GroupListOrphans(session, surface.document.Main()->m_groupId, count); });
    if (orphans.empty())
        return;
    Warn(surface, text::OrphansRemoved);
    for (const NamedClass& orphan : orphans)
        vm_ClassDelete(session, orphan.handle);
    surface.document.MarkModified();
}

} // namespace

std::wstring KZWS_ObjectUniqueName(SurfaceContext& surface, TypeId type, const wchar_t* className, bool isTabPage,
                                   bool avoidPlacedClass)
{
    RuntimeSession* session = SessionOf(surface);
    const std::wstring key = className   ? className
                             : isTabPage ? LoadText(text::TabPageKey)
                                         : OrEmpty(vm_ClassGetName(session, SystemClassHandle(type)));
    std::wstring prefix = ReadProfileText(kPainterSection, key.c_str());
    if (prefix.empty())
        prefix = DefaultNamePrefix(type, isTabPage);
    if (prefix.empty() && className)
        prefix = std::wstring(className) + L"_";
    // A prefix that makes no name, such as a typed one that begins with a digit, would leave the control
    // undeclarable.
    if (!lib_IsValidName(surface.context, (prefix + L"1").c_str(), 0, TRUE))
        prefix = ToLower(key) + L"_";

    NameSet taken = PlacedUserObjectNames(surface);
    // An object inside a Ravelin control of the window keeps its name too.
    for (const CDS_Object* object : surface.document.Controls()) {
        if (object->m_typeId != systype::Ravelin || !object->ControlWindow())
            continue;
        const std::wstring inner = RavelinValue(object->ControlWindow(), L"ravelin.objects");
        for (size_t start = 0; start < inner.size();) {
            const size_t tab = std::min(inner.find(L'\t', start), inner.size());
            if (tab > start)
                taken.emplace(inner.substr(start, tab - start));
            start = tab + 1;
        }
    }
    if (avoidPlacedClass)
        taken.insert(surface.tools.userObjectName);
    for (int number = 1;; ++number) {
        std::wstring candidate = prefix + std::to_wstring(number);
        if (!taken.contains(candidate) && !vm_ClassFind(session, surface.document.Main()->m_groupId, candidate.c_str()))
            return candidate;
    }
}

bool KZWS_DlgVerObjectNameCallBack(const wchar_t* name, const NameCheck* checkRecord)
{
    const NameCheck& check = *checkRecord;
    const TextId objection = ObjectionTo(name, *check.surface);
    if (objection) {
        _KZ_UtilMsgBox(check.context, GetActiveWindow(), OrEmpty(check.caption), MB_ICONEXCLAMATION,
                       check.instance ? check.instance : ThisModule(), objection, name);
    }
    return !objection;
}

bool KZWS_ObjectNameIsValid(SurfaceContext& surface, std::wstring_view name)
{
    RuntimeSession* session = SessionOf(surface);
    const CDS_Object& painted = *surface.document.Main();
    NameSet taken = DeclaredNames(surface, painted.m_hClass);
    taken.merge(PlacedUserObjectNames(surface));
    taken.insert(painted.m_szMenuName);
    for (ClassHandle ancestor = painted.m_hClass; (ancestor = vm_ClassGetAncestor(session, ancestor));)
        taken.emplace(OrEmpty(vm_ClassGetName(session, ancestor)));
    return !taken.contains(name);
}

void KZWS_SurfaceCheckDuplicateNames(SurfaceContext& surface, bool interactive)
{
    // Each object is compared with those before it in the group; every pair that shares a name counts.
    const ObjectList objects = surface.document.Snapshot();
    for (auto object = objects.begin(); object != objects.end(); ++object) {
        if (!IsDeclaredHere(**object) || IsInherited(**object))
            continue;
        for (auto earlier = objects.begin(); earlier != object && IsDeclaredHere(**earlier); ++earlier) {
            if (!EqualsNoCase((*earlier)->m_szName, (*object)->m_szName))
                continue;
            // An object goes into the selection once, however many it shares its name with.
            if (!interactive) {
                surface.selection.Add(**object);
                break;
            }
            if (KZWS_SurfaceMessageBox(surface, surface.windows.painter, text::DuplicateControlNames,
                                       MB_YESNO | MB_ICONQUESTION)
                == IDYES)
                PostMessageW(surface.windows.painter, WM_COMMAND, cmd::CheckDuplicateNames, 0);
        }
    }
    if (interactive)
        RemoveOrphans(surface);
}

void KZWS_SurfaceRebindClasses(SurfaceContext& surface)
{
    surface.selection.Clear();
    for (CDS_Object* object : surface.document.Controls()) {
        if (!IsDeclaredHere(*object))
            continue;
        if (const ClassHandle handle = vm_ClassFind(SessionOf(surface), object->m_groupId, object->m_szName.c_str()))
            object->m_hClass = handle;
    }
}

} // namespace kz
