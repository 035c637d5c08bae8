#include "painters/structure/structure_store.h"

#include "kz/compiler/compiler.h"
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
    if (type == L"blob" && member.precision > 0)
        return Format(L"blob{%d}", member.precision);
    return type == L"decimal" && member.precision >= 0 ? Format(L"decimal { %d }", member.precision) : type;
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
    AnnounceChange();
    return true;
}

void NestedStructures::Delete(const std::wstring& structureName) const
{
    if (const ClassHandle structure = Find(structureName); structure && vm_ClassDelete(m_host.Session(), structure))
        AnnounceChange();
}

void NestedStructures::AnnounceChange() const
{
    const ListRefresh refresh{view_code::StructureList};
    m_host.Publish(event::RefreshList, &refresh);
    m_host.Publish(event::MembersChanged);
    m_host.Publish(event::Modified);
}

bool PutStructureOnClipboard(const ScriptHost& host, const KZWS_StructureRecord& structure)
{
    ByteWriter writer;
    writer.Put<uint32_t>(GetCurrentProcessId());
    writer.PutText(structure.name);
    writer.PutText(RowsToText(structure.rows));
    Clipboard clipboard(host.PainterWindow());
    return clipboard.Empty() && clipboard.Put(StructureListClipboardFormat(), writer.Bytes());
}

std::optional<KZWS_StructureRecord> TakeStructureFromClipboard(const ScriptHost& host, TextId caption)
{
    const std::optional<std::string> bytes = Clipboard(host.PainterWindow()).Get(StructureListClipboardFormat());
    if (!bytes)
        return std::nullopt;
    ByteReader reader(*bytes);
    if (reader.Get<uint32_t>() != GetCurrentProcessId()) {
        _KZ_UtilMsgBox(host.Context(), host.PainterWindow(), LoadText(caption).c_str(), MB_ICONWARNING, ThisModule(),
                       text::ObjectsFromOtherProcess);
        return std::nullopt;
    }
    const KZWS_StructureRecord structure{reader.GetText(), RowsFromText(reader.GetText())};
    return reader.Failed() ? std::nullopt : std::optional(structure);
}

} // namespace kz
