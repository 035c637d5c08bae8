/*
 * Turns an event or function into a self-contained value and back, so that a script can leave its
 * class and be made again elsewhere. A definition is filled from the runtime, from a message
 * record or from clipboard bytes, and goes out again as a record or as bytes. An event's call of
 * its ancestor's script travels apart from the body as a flag: reading a stored script or a record
 * splits it off, and building a message writes it back. The byte writer and reader share one field
 * order and have to change together. Removal looks the script up again, since a definition keeps
 * no script index.
 */
#include "painters/scriptviews/script_definition.h"

#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_host.h"
#include "painters/scriptviews/script_text.h"
#include "support/bytes.h"

namespace kz {
namespace {

// Values past the last enumerator become the last one, so a damaged byte still gives a valid
// choice: with a last value of 2, a byte of 200 reads as 2.
template <typename Enumeration>
Enumeration ReadChoice(ByteReader& reader, Enumeration last)
{
    return static_cast<Enumeration>(std::min(reader.Get<uint8_t>(), static_cast<uint8_t>(last)));
}

} // namespace

ScriptDefinition ScriptDefinition::Read(RuntimeSession* session, ClassHandle object, ScriptIndex index)
{
    const Routine routine(session, object, index);
    ScriptDefinition definition{object, !routine.IsEvent(), routine.Prototype(), routine.PrototypeLine()};
    // The second argument is true only for an event whose class has user-defined ancestors, the
    // one case in which a call of the ancestor's script is looked for.
    EventBody body =
        ExtractScriptBody(routine.StoredText(), routine.IsEvent() && !UserAncestorsOf(session, object).empty());
    definition.body = std::move(body.text);
    definition.callsAncestor = body.callsAncestor;
    // A function keeps the default number 0.
    if (routine.IsEvent())
        definition.eventNumber = vm_ScriptGetEventId(session, object, index);
    return definition;
}

ScriptDefinition ScriptDefinition::FromRecord(RuntimeSession* session, const ScriptDefinitionRecord& record,
                                              ClassHandle object)
{
    ScriptDefinition definition{object, record.kind != definition_kind::Event};
    ScriptPrototype& prototype = definition.prototype;
    prototype.name = OrEmpty(record.name);
    prototype.returnType = OrEmpty(record.returnType);
    // The unsigned comparison handles both ends: a negative access becomes a huge number and so
    // ends as Protected, like one that is too large.
    prototype.access =
        static_cast<Access>(std::min<std::uint32_t>(record.access, static_cast<std::uint32_t>(Access::Protected)));
    prototype.throws = OrEmpty(record.throws);
    prototype.eventId = OrEmpty(record.eventIdText);
    // A nonzero event id marks the event as mapped to a system event; a function is never marked
    // here, whatever id the record carries.
    prototype.external = !definition.isFunction && record.eventId != 0;
    definition.eventNumber = record.eventId;
    definition.prototypeLine = OrEmpty(record.prototype);
    if (const std::int32_t* block = record.arguments) {
        // The entries start right after the 32-bit count. A negative count is taken as 0 and gives
        // no arguments.
        const auto* entries = reinterpret_cast<const ScriptArgumentEntry*>(block + 1);
        for (const ScriptArgumentEntry& entry : std::span(entries, static_cast<size_t>(std::max(*block, 0))))
            prototype.arguments.push_back(
                {entry.name, entry.type, static_cast<PassBy>(std::clamp(entry.passing, 0, 2))});
    }
    // An event of a descendant starts with the call of its ancestor's script when it extends it; one of a class
    // without ancestors of its own is taken as an event written anew.
    const bool inherited = !definition.isFunction && !UserAncestorsOf(session, record.object).empty();
    // The body is read as the stored script that it came from: a header, the body and a closing line.
    EventBody body = ExtractScriptBody(L";" + std::wstring(OrEmpty(record.body)) + L"\nend event", inherited);
    definition.body = std::move(body.text);
    // Without such ancestors the flag is set whatever the body holds.
    definition.callsAncestor = !inherited || body.callsAncestor;
    return definition;
}

// The record borrows the name, return type, throws text, event id and prototype line from the
// definition, which must therefore outlive the message and stay unchanged. Only the body and the
// argument block are the message's own. The call of the ancestor's script is put in front of the
// body under the same test of ancestors that reading the record applies.
ScriptDefinitionMessage::ScriptDefinitionMessage(RuntimeSession* session, const ScriptDefinition& definition,
                                                 std::int32_t kind, bool pasted)
    : m_body(!definition.isFunction && definition.callsAncestor && !UserAncestorsOf(session, definition.object).empty()
                 ? L"call super::" + definition.prototype.name + L";" + definition.body
                 : definition.body)
{
    const ArgumentList& arguments = definition.prototype.arguments;
    if (!arguments.empty()) {
        // One element holds the count and each entry takes 248 / 4 = 62 more, so two arguments
        // need 1 + 2 * 62 = 125. The block gets its full size before any pointer into it is taken.
        m_arguments.resize(1 + arguments.size() * sizeof(ScriptArgumentEntry) / sizeof(std::int32_t));
        m_arguments[0] = static_cast<std::int32_t>(arguments.size());
        auto* entries = reinterpret_cast<ScriptArgumentEntry*>(m_arguments.data() + 1);
        for (size_t each = 0; each < arguments.size(); ++each) {
            // Longer texts are cut to fit with their terminating null: 80 characters of a name, 40
            // of a type.
            lstrcpynW(entries[each].name, arguments[each].name.c_str(), std::size(entries[each].name));
            lstrcpynW(entries[each].type, arguments[each].type.c_str(), std::size(entries[each].type));
            entries[each].passing = static_cast<std::int32_t>(arguments[each].passBy);
        }
    }
    const ScriptPrototype& prototype = definition.prototype;
    m_record = {.name = prototype.name.c_str(),
                .body = m_body.c_str(),
                .returnType = prototype.returnType.c_str(),
                .access = static_cast<std::int32_t>(prototype.access),
                .eventIdText = definition.isFunction ? nullptr : prototype.eventId.c_str(),
                .eventId = definition.isFunction ? 0 : definition.eventNumber,
                .arguments = m_arguments.empty() ? nullptr : m_arguments.data(),
                .kind = kind,
                .object = definition.object,
                .prototype = pasted ? definition.prototypeLine.c_str() : nullptr,
                .processId = pasted ? GetCurrentProcessId() : 0,
                .throws = prototype.throws.c_str()};
}

// Functions can share a name and differ in their arguments, so only the whole prototype line tells
// them apart.
ScriptIndex ScriptDefinition::Find(RuntimeSession* session) const
{
    return isFunction ? FindFunctionByLine(session, object, prototypeLine)
                      : vm_ScriptFindByName(session, object, prototype.name.c_str());
}

bool ScriptDefinition::Remove(const ScriptHost& host) const
{
    const SectionKind section = isFunction ? host.FunctionSection() : SectionKind::Event;
    // The index is looked up before the deletion, and the same selection then serves as the
    // notice. Its text points into this definition, so it holds only while the notice is being
    // published.
    ScriptSelection script = host.Select(section, object, Find(host.Session()));
    // The notice names the event by its name, the function by its whole prototype.
    script.routineText = isFunction ? prototypeLine.c_str() : prototype.name.c_str();
    // The first test keeps kNoScript from reaching the runtime. On either failure no view is told
    // and the lists stay as they are.
    if (script.routine == kNoScript || !vm_ScriptDelete(host.Session(), object, script.routine))
        return false;
    // The notices go out only once the runtime has deleted the script, and the lists are refreshed
    // last.
    host.Publish(event::ScriptDeleted, &script);
    host.Publish(event::Modified);
    host.RefreshLists(section, object);
    return true;
}

std::string ScriptDefinition::ToBytes() const
{
    ByteWriter writer;
    // The process id comes first so that it can be checked without reading the rest.
    writer.Put<uint32_t>(GetCurrentProcessId());
    for (const bool flag : {isFunction, callsAncestor, prototype.external})
        writer.Put<uint8_t>(flag);
    writer.Put(static_cast<uint8_t>(prototype.access));
    for (const auto* text :
         {&prototype.name, &prototype.returnType, &prototype.throws, &prototype.eventId, &prototypeLine, &body})
        writer.PutText(*text);
    // The count goes ahead of the arguments because the reader needs it to know where they end.
    writer.Put(static_cast<uint32_t>(prototype.arguments.size()));
    for (const PrototypeArgument& argument : prototype.arguments) {
        writer.PutText(argument.name);
        writer.PutText(argument.type);
        writer.Put(static_cast<uint8_t>(argument.passBy));
    }
    writer.Put(eventNumber);
    writer.Put(object.group);
    writer.Put(object.index);
    return writer.Bytes();
}

// Takes the fields in the order in which ToBytes puts them, with the same widths. The reader
// remembers a failure, so one test at the end covers every field.
std::optional<ScriptDefinition> ScriptDefinition::FromBytes(std::string_view bytes)
{
    ByteReader reader(bytes);
    // Steps over the process id, which is no part of the definition.
    reader.Get<uint32_t>();
    ScriptDefinition definition;
    ScriptPrototype& prototype = definition.prototype;
    for (bool* flag : {&definition.isFunction, &definition.callsAncestor, &prototype.external})
        *flag = reader.Get<uint8_t>() != 0;
    prototype.access = ReadChoice(reader, Access::Protected);
    for (auto* text : {&prototype.name, &prototype.returnType, &prototype.throws, &prototype.eventId,
                       &definition.prototypeLine, &definition.body})
        *text = reader.GetText();
    // The failure test ends the loop early when a damaged count promises more arguments than the
    // bytes hold. The braces matter too: they fix the order of the reads as name, type, passing,
    // which plain function arguments would not.
    for (auto count = reader.Get<uint32_t>(); count > 0 && !reader.Failed(); --count)
        prototype.arguments.push_back({reader.GetText(), reader.GetText(), ReadChoice(reader, PassBy::ReadOnly)});
    definition.eventNumber = reader.Get<std::int32_t>();
    definition.object.group = reader.Get<GroupId>();
    definition.object.index = reader.Get<TypeId>();
    if (reader.Failed())
        return std::nullopt;
    return definition;
}

bool ScriptDefinition::IsFromThisProcess(std::string_view bytes)
{
    return ByteReader(bytes).Get<uint32_t>() == GetCurrentProcessId();
}

} // namespace kz
