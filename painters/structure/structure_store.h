// Structures in the runtime session and on the clipboard.
#pragma once

#include "kz/runtime/types.h"
#include "painters/structure/structure.h"

namespace kz {

class ScriptHost;

// What the structure painter's events before and after a save of a global structure carry.
struct StructureSaveRecord {
    ClassHandle classHandle;
    const wchar_t* name;
};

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
    enum class Listing { Changed, Unchanged };
    void AnnounceChange(Listing listing) const;

    const ScriptHost& m_host;
};

// A whole structure as event 700 carries it and the structure list's clipboard block holds it. The texts are those of
// the process that made it. Members past the hundredth follow the record, three pointers each (name, type, comment),
// so that none is lost on the way.
struct KZWS_StructureRecordBlock {
    const wchar_t* name;
    std::uint32_t count;
    const wchar_t* names[100];
    const wchar_t* types[100];
    const wchar_t* comments[100];
    std::uint32_t processId;
};
constexpr size_t kRecordMembers = 100;

// It points at the structure's texts, which outlive it.
std::string StructureBlock(const KZWS_StructureRecord& structure);
KZWS_StructureRecord StructureFromBlock(const void* block);

// "STRUCTURELISTCLIP170". Taking tells the user when the structure comes from another process.
bool PutStructureOnClipboard(const ScriptHost& host, const KZWS_StructureRecord& structure);
std::optional<KZWS_StructureRecord> TakeStructureFromClipboard(const ScriptHost& host, HWND owner, TextId caption);

} // namespace kz
