// Structures in the runtime session and on the clipboard.
#pragma once

#include "kz/runtime/types.h"
#include "painters/structure/structure.h"

namespace kz {

class ScriptHost;

KZWS_StructureRecord ReadStructure(RuntimeSession* session, ClassHandle structure);

// The structures that are declared inside the object which a painter edits.
class NestedStructures {
public:
    explicit NestedStructures(const ScriptHost& host) : m_host(host) {}

    std::vector<NamedClass> List() const;
    ClassHandle Find(const std::wstring& structureName) const;
    // 0 when a structure may have the name, though another may have it already.
    TextId FaultOfName(const std::wstring& structureName) const;

    // Declares it, or replaces the one of its name. When the compiler refuses it nothing has changed, and the
    // compiler keeps its messages.
    bool Store(const KZWS_StructureRecord& structure) const;
    void Delete(const std::wstring& structureName) const;

private:
    void AnnounceChange() const;

    const ScriptHost& m_host;
};

// "STRUCTURELISTCLIP170". Taking tells the user when the structure comes from another process.
bool PutStructureOnClipboard(const ScriptHost& host, const KZWS_StructureRecord& structure);
std::optional<KZWS_StructureRecord> TakeStructureFromClipboard(const ScriptHost& host, HWND owner, TextId caption);

} // namespace kz
