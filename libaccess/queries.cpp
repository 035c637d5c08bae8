// An object's ancestors and references.

#include "kz/runtime/build.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "libaccess/entry_names.h"
#include "libaccess/session.h"

namespace kz::libaccess {
namespace {

bool CanInherit(int type)
{
    return type == KZKELP_MENU || type == KZKELP_USER_OBJECT || type == KZKELP_WINDOW;
}

Outcome PrepareQuery(const Session& session, const std::wstring& library)
{
    KZ_RETURN_FAILURE(session.RequireApplication());
    KZ_RETURN_FAILURE(session.RequireLibraryList());
    vm_SessionRefresh(session.Runtime());
    return session.RequireInLibraryList(library);
}

Outcome ReportAncestors(const Session& session, const std::wstring& library, const std::wstring& name, int type,
                        KZKELP_HierarchyCallback callback, void* userData)
{
    if (!CanInherit(type))
        return failure::NoAncestors(name);
    KZ_RETURN_FAILURE(PrepareQuery(session, library));

    RuntimeSession* runtime = session.Runtime();
    ClassHandle current =
        vm_GroupLoad(runtime, name.c_str(), LongPath(library).c_str(), nullptr, KindOfType(type).objectKind);
    if (!current)
        return failure::NotFound(name);

    Outcome outcome = failure::NoAncestors(name);
    auto convertor = session.Convertor();
    while ((current = vm_ClassGetAncestor(runtime, current)) && !current.IsSystem()) {
        const KZKELP_HierarchyInfo ancestor{convertor.Out(vm_ClassGetName(runtime, current))};
        callback(&ancestor, userData);
        outcome = {};
    }
    return outcome;
}

Outcome ReportReferences(const Session& session, const std::wstring& library, const std::wstring& name, int type,
                         KZKELP_ReferenceCallback callback, void* userData)
{
    if (!CanInherit(type) && type != KZKELP_APPLICATION && type != KZKELP_FUNCTION)
        return failure::NoReferences(name);
    KZ_RETURN_FAILURE(PrepareQuery(session, library));

    int count = 0;
    const HeapBlock<ObjectReference> references(vm_GetObjectReferences(
        session.Runtime(), LongPath(library).c_str(), name.c_str(), KindOfType(type).objectKind, &count));
    if (count < 0)
        return failure::NoReferences(name);

    auto convertor = session.Convertor();
    for (const ObjectReference& reference : std::span(references.get(), count)) {
        const KZKELP_ReferenceInfo record{convertor.Out(reference.name), convertor.Out(reference.library),
                                          TypeOfObjectKind(reference.kind), reference.isAncestor};
        callback(&record, userData);
    }
    return {};
}

} // namespace

KZ_API int WINAPI KZKELP_ObjectQueryHierarchy(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                              KZKELP_HierarchyCallback callback, void* userData)
{
    if (!session || !library || !name || !callback)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    return session->Finish(ReportAncestors(*session, text.In(library), text.In(name), type, callback, userData));
}

KZ_API int WINAPI KZKELP_ObjectQueryReference(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                              KZKELP_ReferenceCallback callback, void* userData)
{
    if (!session || !library || !name || !callback)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    return session->Finish(ReportReferences(*session, text.In(library), text.In(name), type, callback, userData));
}

} // namespace kz::libaccess
