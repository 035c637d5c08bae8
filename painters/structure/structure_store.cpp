#include "painters/structure/structure_store.h"

#include "kz/compiler/compiler.h"
#include "kz/devservices/editable_session.h"
#include "kz/library/entries.h"
#include "kz/painters/exports.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shared/collections.h"
#include "kz/shell/message_boxes.h"
#include "painters/framework/painter.h"
#include "painters/scriptviews/script_host.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/structure/structure_resources.h"
#include "painters/surface/runtime_owners.h"
#include "support/bytes.h"
#include "support/clipboard.h"
#include "support/string_ptr.h"

#include <cstring>
#include <memory>

namespace kz {
namespace {

// What PST_UpdateStructureGetChar reads: the declaration that was handed to the compiler last.
struct DeclarationReader {
    std::wstring text;
    size_t next = 0;
} g_declarationReader;

void PointReaderAt(std::wstring text)
{
    g_declarationReader = {std::move(text), 0};
}

std::wstring TypeText(RuntimeSession* session, const tagVariableInfo& member)
{
    const std::wstring type = OrEmpty(vm_ClassGetName(session, vm_TypeResolve(session, member.type)));
    if (EqualsNoCase(type, L"blob") && member.precision > 0)
        return Format(L"%s{%d}", type.c_str(), member.precision);
    // A decimal without its number of places keeps the plain type, which a paste or a save reads back as it was.
    return EqualsNoCase(type, L"decimal") && member.precision >= 0
               ? Format(L"%s { %d }", type.c_str(), member.precision)
               : type;
}

std::wstring CommentOf(RuntimeSession* session, ClassHandle structure, const tagVariableInfo& member)
{
    ComPtr<IKZ_PropertySet> descriptors;
    KZStringPtr comment;
    shr_CollectionCreate(&descriptors);
    vm_VariableFillProperties(session, structure, &member, descriptors.Get());
    descriptors->Get(KZStringPtr(L"comment"), comment.Out());
    return comment.ToString();
}

} // namespace

UINT PST_UpdateStructureGetChar()
{
    DeclarationReader& reader = g_declarationReader;
    return reader.next < reader.text.size() ? reader.text[reader.next++] : 0;
}

KZWS_StructureRecord ReadStructure(RuntimeSession* session, ClassHandle structure)
{
    KZWS_StructureRecord record{OrEmpty(vm_ClassGetName(session, structure))};
    for (const tagVariableInfo& member :
         TakeList(session, [&](int* count) { return vm_ClassListVariables(session, structure, count); })) {
        if (!(member.flags & (variableflag::Hidden | variableflag::Inherited)))
            record.rows.push_back({TypeText(session, member), std::wstring(member.name) + OrEmpty(member.bounds),
                                   CommentOf(session, structure, member)});
    }
    return record;
}

std::vector<NamedClass> NestedStructures::List() const
{
    return TakeList(m_host.Session(), [&](int* count) {
        return vm_GroupListClasses(m_host.Session(), m_host.MainObject().group, objectkind::Structure, count);
    });
}

ClassHandle NestedStructures::Find(const std::wstring& structureName) const
{
    const ClassHandle found = vm_ClassFind(m_host.Session(), m_host.MainObject().group, structureName.c_str());
    return found && vm_ClassGetType(m_host.Session(), found) == objectkind::Structure ? found : kNoClass;
}

TextId NestedStructures::FaultOfName(const std::wstring& structureName) const
{
    if (structureName.empty())
        return text::StructureNeedsName;
    const ClassHandle bearer = vm_ClassFind(m_host.Session(), m_host.MainObject().group, structureName.c_str());
    if (bearer == m_host.MainObject())
        return text::StructureNameIsParent;
    // A name that another kind of class of the object bears is refused too: the structure would take that class's
    // place in the object.
    const bool good =
        bearer == Find(structureName) && lib_IsValidName(m_host.Context(), structureName.c_str(), 0, TRUE);
    return good ? 0 : text::BadStructureName;
}

bool NestedStructures::Store(const KZWS_StructureRecord& structure) const
{
    const ClassHandle existing = Find(structure.name);
    const ClassHandle target = existing ? existing
                                        : vm_ClassCreate(m_host.Session(), m_host.MainObject().group,
                                                         structure.name.c_str(), objectkind::Structure, kNoType);
    PointReaderAt(WriteDeclaration(structure, false));
    if (!cmp_CompileScript(m_host.Context()->compiler, target, g_declarationReader.text.c_str())) {
        if (!existing)
            vm_ClassDelete(m_host.Session(), target);
        return false;
    }
    // The declaration is the class's source, and the descriptions of the painter's types follow the class.
    vm_GroupSetSource(m_host.Session(), target, g_declarationReader.text.c_str());
    if (const auto types = FindService<IDS_EditableSession>(m_host.Services()))
        types->RefreshTypes(target, target);
    AnnounceChange(existing ? Listing::Unchanged : Listing::Changed);
    return true;
}

void NestedStructures::Delete(const std::wstring& structureName) const
{
    if (const ClassHandle structure = Find(structureName); structure && vm_ClassDelete(m_host.Session(), structure))
        AnnounceChange(Listing::Changed);
}

// The structure list is filled again only when a structure has come or gone, so that its selection stays.
void NestedStructures::AnnounceChange(Listing listing) const
{
    const ListRefresh refresh{view_code::StructureList};
    if (listing == Listing::Changed)
        m_host.Publish(event::RefreshList, &refresh);
    m_host.Publish(event::MembersChanged);
    m_host.Publish(event::Modified);
}

std::string StructureBlock(const KZWS_StructureRecord& structure)
{
    const size_t count = structure.rows.size();
    const size_t further = count > kRecordMembers ? count - kRecordMembers : 0;
    std::string block(std::max(count * 200 + 1312, sizeof(KZWS_StructureRecordBlock) + further * 3 * sizeof(wchar_t*)),
                      '\0');
    auto* record = reinterpret_cast<KZWS_StructureRecordBlock*>(block.data());
    const auto past = reinterpret_cast<const wchar_t**>(record + 1);
    record->name = structure.name.c_str();
    record->count = static_cast<std::uint32_t>(count);
    record->processId = GetCurrentProcessId();
    for (size_t member = 0; member < count; ++member) {
        const KZWS_StructureRow& row = structure.rows[member];
        const size_t beyond = (member - kRecordMembers) * 3;
        (member < kRecordMembers ? record->names[member] : past[beyond]) = row.name.c_str();
        (member < kRecordMembers ? record->types[member] : past[beyond + 1]) = row.type.c_str();
        (member < kRecordMembers ? record->comments[member] : past[beyond + 2]) = row.comment.c_str();
    }
    return block;
}

KZWS_StructureRecord StructureFromBlock(const void* block)
{
    const auto* record = static_cast<const KZWS_StructureRecordBlock*>(block);
    const auto past = reinterpret_cast<const wchar_t* const*>(record + 1);
    KZWS_StructureRecord structure{OrEmpty(record->name)};
    for (size_t member = 0; member < record->count; ++member) {
        const size_t beyond = (member - kRecordMembers) * 3;
        const bool inRecord = member < kRecordMembers;
        structure.rows.push_back({OrEmpty(inRecord ? record->types[member] : past[beyond + 1]),
                                  OrEmpty(inRecord ? record->names[member] : past[beyond]),
                                  OrEmpty(inRecord ? record->comments[member] : past[beyond + 2])});
    }
    return structure;
}

namespace {

// The texts of the block last put on the clipboard. Only a block that points at them is read.
std::unique_ptr<const KZWS_StructureRecord> g_clipped;

} // namespace

bool PutStructureOnClipboard(const ScriptHost& host, const KZWS_StructureRecord& structure)
{
    Clipboard clipboard(host.PainterWindow());
    if (!clipboard.Empty())
        return false;
    auto texts = std::make_unique<const KZWS_StructureRecord>(structure);
    if (!clipboard.Put(StructureListClipboardFormat(), StructureBlock(*texts)))
        return false;
    g_clipped = std::move(texts);
    return true;
}

std::optional<KZWS_StructureRecord> TakeStructureFromClipboard(const ScriptHost& host, HWND owner, TextId caption)
{
    const std::optional<std::string> block = Clipboard(host.PainterWindow()).Get(StructureListClipboardFormat());
    if (!block || block->size() < sizeof(KZWS_StructureRecordBlock))
        return std::nullopt;
    KZWS_StructureRecordBlock record;
    std::memcpy(&record, block->data(), sizeof(record));
    if (record.processId != GetCurrentProcessId()) {
        _KZ_UtilMsgBox(host.Context(), owner, LoadText(caption).c_str(), MB_ICONWARNING, ThisModule(),
                       text::ObjectsFromOtherProcess);
        return std::nullopt;
    }
    if (!g_clipped || record.name != g_clipped->name.c_str() || record.count != g_clipped->rows.size())
        return std::nullopt;
    return *g_clipped;
}

} // namespace kz
