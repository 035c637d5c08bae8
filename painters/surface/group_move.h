#pragma once

#include <string>

#include "kz/runtime/types.h"
#include "support/handles.h"

namespace kz {

// Takes the group that a painter holds open for editing to another name and library, for a save. An untitled group is
// renamed. A stored one is copied, and the painter goes on with the copy. Unless the move is kept, the session ends
// up as it was when this object was made.
class GroupMove : NonCopyable {
public:
    GroupMove(RuntimeSession* session, ClassHandle mainClass, TypeId objectKind, bool untitled);
    ~GroupMove();

    // Gives the main class at its new place, or none.
    ClassHandle To(const std::wstring& name, const std::wstring& library);
    void Keep() { m_kept = true; }

private:
    void Rename(const std::wstring& name, const std::wstring& library) const;

    RuntimeSession* m_session;
    ClassHandle m_class;
    TypeId m_kind;
    bool m_untitled;
    std::wstring m_name;
    std::wstring m_library;
    GroupId m_copy = kNoGroup;
    bool m_kept = false;
};

} // namespace kz
