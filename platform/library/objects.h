#pragma once

// The objects in libraries, as the library manager lists and addresses them.

#include "kz/library/object_kinds.h"
#include "kz/runtime/context.h"
#include "support/library.h"

namespace kz {

struct LibraryObject {
    const ObjectKindInfo* kind = nullptr;
    std::wstring name;
    std::wstring library;
    std::wstring comment;

    // The entry URL that does the action, such as "open", in the object's own painter.
    std::wstring Url(const wchar_t* action) const;
};

// Of a source entry such as "w_main.srw"; null for other entries.
const ObjectKindInfo* KindOfEntry(std::wstring_view entryName);

// The kinds under which the objects that a dialog asks for are stored.
std::vector<const ObjectKindInfo*> StoredKinds(ObjectKind kind);
std::wstring KindName(ObjectKind kind);

// By kind, then by name.
std::vector<LibraryObject> ListObjects(const std::wstring& library, LibStatus* status = nullptr);
// With its compiled form and its binary data.
LibStatus DeleteObjectEntries(const LibraryObject& object);

// The library list of the context's application.
std::vector<std::wstring> LibrariesOf(RuntimeContext* context);

} // namespace kz
