#include "platform/library/objects.h"

#include "kz/devservices/application.h"
#include "kz/shell/targets.h"
#include "platform/library/texts.h"
#include "support/path.h"

namespace kz {

std::wstring LibraryObject::Url(const wchar_t* action) const
{
    return FormatUrl({{L"service", kind->service}, {L"path", library}, {L"entry", name}, {L"action", action}});
}

const ObjectKindInfo* KindOfEntry(std::wstring_view entryName)
{
    const auto found = std::ranges::find_if(
        kObjectKinds, [&](const ObjectKindInfo& kind) { return EndsWithNoCase(entryName, kind.sourceExtension); });
    return found == std::end(kObjectKinds) ? nullptr : found;
}

std::vector<const ObjectKindInfo*> StoredKinds(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::UserObjectForUserObject:
    case ObjectKind::UserObjectForWindow:
    case ObjectKind::ToolbarUserObject:
    case ObjectKind::Proxy: return {FindObjectKind(ObjectKind::UserObject)};
    case ObjectKind::Form: return {FindObjectKind(ObjectKind::Window)};
    case ObjectKind::Report:
    case ObjectKind::ToolbarReport: return {FindObjectKind(ObjectKind::Ravelin)};
    case ObjectKind::ToolbarQuery: return {FindObjectKind(ObjectKind::Query)};
    case ObjectKind::Runnable: return {FindObjectKind(ObjectKind::Ravelin), FindObjectKind(ObjectKind::Window)};
    default: break;
    }
    if (const ObjectKindInfo* own = FindObjectKind(kind))
        return {own};
    std::vector<const ObjectKindInfo*> all;
    for (const ObjectKindInfo& row : kObjectKinds)
        all.push_back(&row);
    return all;
}

std::wstring KindName(ObjectKind kind)
{
    const auto kinds = StoredKinds(kind);
    return kinds.size() == 1 ? kinds.front()->name : LoadText(text::AnyObject);
}

std::vector<LibraryObject> ListObjects(const std::wstring& library, LibStatus* status)
{
    const Library file(library, LibMode::Read);
    if (status)
        *status = file.Status();
    std::vector<LibraryObject> objects;
    for (LibraryEntry& entry : file.Entries()) {
        if (const ObjectKindInfo* kind = KindOfEntry(entry.name))
            objects.push_back({kind, StemOf(entry.name), library, std::move(entry.comment)});
    }
    std::ranges::sort(objects, [](const LibraryObject& left, const LibraryObject& right) {
        return left.kind != right.kind ? left.kind < right.kind : CompareNoCase(left.name, right.name) < 0;
    });
    return objects;
}

LibStatus DeleteObjectEntries(const LibraryObject& object)
{
    Library library(object.library, LibMode::Write);
    const wchar_t* extra = object.kind->kind == ObjectKind::Application ? L".inf" : L".bin";
    for (const wchar_t* extension : {object.kind->sourceExtension, object.kind->compiledExtension, extra}) {
        if (library.Has(object.name + extension))
            library.Delete(object.name + extension);
    }
    return library.Commit();
}

std::vector<std::wstring> LibrariesOf(RuntimeContext* context)
{
    return SplitLibraryList(OrEmpty(HeapBlock<wchar_t>(dev_LibListGet(context, nullptr, nullptr)).get()));
}

} // namespace kz
